// The resource archive "data.bar" beside the program, the bounded stream over one of its entries,
// and the reading of whole resources. The Class operations that open resources are declared with
// the runtime's Class record and defined here, where the archive lives.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/java_io.h"

struct ByteArray;

// A stream over one entry: the inner file stream starts at the entry's first byte.
struct javax_microedition_io_ResourceInputStream : java_io_InputStream {
    java_io_InputStream* in;
    int32_t size;
    int32_t position;

    static constexpr int32_t kClassId = ClassId::javax_microedition_io_ResourceInputStream;
    static const VirtualTable virtualTable;

    static void registerFields(javax_microedition_io_ResourceInputStream* self);
};

// Everything the stream still holds, or null for a null stream.
ByteArray* readWholeStream(java_io_InputStream* stream);

// The text of "app.jad", one character per byte, or null.
String* loadAppDescriptor();

// What the start-up check finds wrong with the archive file before the runtime reads it. The
// runtime's own reading of the index forgives a damaged file (it keeps what it read), so the
// program looks first and can tell the user what is wrong.
enum class ArchiveFault { None, NotFound, NotReadable, Folder, Empty, CutShort, NotAnArchive };

struct ArchiveCheck {
    ArchiveFault fault = ArchiveFault::None;
    int64_t fileBytes = 0;
    // CutShort: the bytes the index promises; 0 when the file ends inside the index itself.
    int64_t promisedBytes = 0;
    // NotReadable: the system's words for why.
    std::string reason;
};

// Reads the file's index with plain file reads (no runtime needed) and holds it against the
// file's size: a count of at least one entry, names that are text, no negative offset or size,
// and every entry inside the file.
ArchiveCheck checkArchiveFile(const std::string& path);
