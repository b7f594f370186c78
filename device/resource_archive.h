// The resource archive "data.bar" beside the program, the bounded stream over one of its entries,
// and the reading of whole resources. The Class operations that open resources are declared with
// the runtime's Class record and defined here, where the archive lives.
#pragma once

#include <cstdint>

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
