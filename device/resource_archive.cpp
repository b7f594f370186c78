// "data.bar": a big-endian 16-bit entry count, then per entry its name (as readUTF reads it), the
// offset of its first byte in the file and its size (signed 32-bit each), then the entries' bytes.
// The index is read once, at the first lookup; every open reopens the file.
#include "device/resource_archive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "device/device_statics.h"
#include "device/files.h"
#include "device/program_paths.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "runtime/translated.h"

namespace {

constexpr int32_t kWholeStreamChunk = 512;
constexpr int32_t kSmallestIndexRecord = 2 + 4 + 4;

DeviceReferenceStatics& statics() { return deviceStatics().references; }

char16_t foldCase(char16_t unit) { return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit; }

// The name's text from `skip` equals the entry's name, case ignored, over the longer of the two.
bool sameName(String* name, int32_t skip, String* entry) {
    int32_t length = name->length() - skip;
    if (entry == nullptr || length != entry->length()) {
        return false;
    }
    for (int32_t i = 0; i < length; ++i) {
        if (foldCase(name->m_chars[skip + i]) != foldCase(entry->m_chars[i])) {
            return false;
        }
    }
    return true;
}

// A ".bar" resource is a file of its own, but only a plain file name inside the program's folder:
// one leading "/" is dropped, and a name that still holds a separator or "..", or is empty, is
// refused. The full path is the program's folder followed by the name, valid until the next
// allocation; null when refused.
String* barFilePath(String* name) {
    int32_t skip = name->length() > 0 && name->m_chars[0] == u'/' ? 1 : 0;
    int32_t length = name->length() - skip;
    if (length <= 0) {
        return nullptr;
    }
    for (int32_t i = skip; i < name->length(); ++i) {
        char16_t unit = name->m_chars[i];
        if (unit == u'/' || unit == u'\\' || unit == 0 || (unit == u'.' && i + 1 < name->length() && name->m_chars[i + 1] == u'.')) {
            return nullptr;
        }
    }
    StringBuffer* path = StringBuffer::make(kPathCapacity);
    StringBuffer::append(path, programFolder);
    String* fileName = String::substring(name, skip);
    StringBuffer::append(path, fileName);
    return StringBuffer::toString(path);
}

// ---------------------------------------------------------------------------------------------
// ResourceInputStream
// ---------------------------------------------------------------------------------------------

javax_microedition_io_ResourceInputStream* entryOf(java_io_InputStream* self) {
    return static_cast<javax_microedition_io_ResourceInputStream*>(self);
}

int32_t entryRead(java_io_InputStream* self) {
    javax_microedition_io_ResourceInputStream* stream = entryOf(self);
    if (stream->position + 1 > stream->size) {
        return -1;
    }
    stream->position += 1;
    return streamRead(stream->in);
}

int32_t entryReadInto(java_io_InputStream* self, ByteArray* b, int32_t off, int32_t len) {
    javax_microedition_io_ResourceInputStream* stream = entryOf(self);
    if (stream->position + 1 > stream->size) {
        throwNewException(ClassId::java_io_EOFException);
        return 0;
    }
    int32_t n = streamRead(stream->in, b, off, len < stream->size - stream->position ? len : stream->size - stream->position);
    if (checkPendingException(0) != 0) {
        return 0;
    }
    // A file cut short answers fewer bytes, or none: that is the end of this entry too.
    if (n > 0) {
        stream->position += n;
    }
    return n;
}

int32_t entryReadArray(java_io_InputStream* self, ByteArray* b) {
    if (b == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return 0;
    }
    return entryReadInto(self, b, 0, b->length);
}

int64_t entrySkip(java_io_InputStream* self, int64_t n) {
    javax_microedition_io_ResourceInputStream* stream = entryOf(self);
    int64_t left = stream->size - stream->position;
    if (n > left) {
        n = left;
    }
    int64_t skipped = java_io_InputStream::table(stream->in)->skip(stream->in, n);
    stream->position += static_cast<int32_t>(skipped);
    return skipped;
}

int32_t entryAvailable(java_io_InputStream* self) { return entryOf(self)->size - entryOf(self)->position; }

void entryClose(java_io_InputStream* self) {
    java_io_InputStream* in = entryOf(self)->in;
    java_io_InputStream::table(in)->close(in);
}

void entryMark(java_io_InputStream* self, int32_t limit) {
    java_io_InputStream* in = entryOf(self)->in;
    java_io_InputStream::table(in)->mark(in, limit);
}

void entryReset(java_io_InputStream* self) {
    java_io_InputStream* in = entryOf(self)->in;
    java_io_InputStream::table(in)->reset(in);
}

bool entryMarkSupported(java_io_InputStream* self) {
    java_io_InputStream* in = entryOf(self)->in;
    return java_io_InputStream::table(in)->markSupported(in);
}

}  // namespace

const java_io_InputStream::VirtualTable javax_microedition_io_ResourceInputStream::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    entryReadInto, entryReadArray, entryRead, entrySkip, entryAvailable, entryClose, entryMark, entryReset, entryMarkSupported,
};

void javax_microedition_io_ResourceInputStream::registerFields(javax_microedition_io_ResourceInputStream* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->in)};
    registerReferenceFields(self, fields, 1);
}

// ---------------------------------------------------------------------------------------------
// Class's resource operations
// ---------------------------------------------------------------------------------------------

String* Class::getArchivePath() { return String::fromCString(archivePath); }

void Class::loadResourceIndex() {
    // Failures here are the index's own business: whatever the caller had pending waits meanwhile.
    Application* application = Application::getInstance();
    java_lang_Throwable* earlier = application->m_pendingException;
    application->m_pendingException = nullptr;
    javax_microedition_io_File* archive = javax_microedition_io_File::make(getArchivePath());
    statics().Class_archiveFile = archive;
    java_io_InputStream* file = archive != nullptr ? javax_microedition_io_File::openInputStream(archive) : nullptr;
    if (file == nullptr) {
        debugPrint("%s not found", archivePath);
        application->m_pendingException = earlier;
        return;
    }
    java_io_DataInputStream* in = java_io_DataInputStream::make(file);
    int32_t count = java_io_DataInputStream::readShort(in);
    if (checkPendingException(0) != 0 || count < 0) {
        count = 0;
    }
    // Every index record takes at least its name's length, the offset and the size: a count the
    // rest of the file cannot hold is a damaged index, and none of it is taken.
    const int32_t left = java_io_InputStream::table(in)->available(in);
    if (static_cast<int64_t>(count) * kSmallestIndexRecord > left) {
        reportDamagedData("%s: an index of %d entries does not fit the %d bytes left", archivePath,
                          static_cast<int>(count), static_cast<int>(left));
        count = 0;
    }
    statics().Class_entryNames = newObjectArray(0, count);
    statics().Class_entryOffsets = newIntArray(count);
    statics().Class_entrySizes = newIntArray(count);
    for (int32_t i = 0; i < count && getPendingException() == nullptr; ++i) {
        String* name = java_io_DataInputStream::readUTF(in);
        if (checkPendingException(1) != 0) {
            break;
        }
        int32_t offset = java_io_DataInputStream::readInt(in);
        int32_t size = java_io_DataInputStream::readInt(in);
        if (checkPendingException(2) != 0) {
            break;
        }
        (*statics().Class_entryNames)[i] = name;
        (*statics().Class_entryOffsets)[i] = offset;
        (*statics().Class_entrySizes)[i] = size;
    }
    // A damaged index keeps what was read before the damage.
    application->m_pendingException = nullptr;
    java_io_InputStream::table(file)->close(file);
    application->m_pendingException = earlier;
}

javax_microedition_io_ResourceInputStream* Class::openArchiveEntry(String* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (statics().Class_archiveFile == nullptr) {
        loadResourceIndex();
    }
    ObjectArray* names = statics().Class_entryNames;
    if (names == nullptr) {
        return nullptr;
    }
    int32_t skip = name->length() > 0 && name->m_chars[0] == u'/' ? 1 : 0;
    int32_t found = -1;
    for (int32_t i = 0; i < names->length; ++i) {
        if (sameName(name, skip, static_cast<String*>((*names)[i]))) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        return nullptr;
    }
    java_io_InputStream* file = javax_microedition_io_File::openInputStream(statics().Class_archiveFile);
    if (file == nullptr) {
        return nullptr;
    }
    java_io_InputStream::table(file)->skip(file, (*statics().Class_entryOffsets)[found]);
    auto* stream = newObject<javax_microedition_io_ResourceInputStream>();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->in = file;
    stream->size = (*statics().Class_entrySizes)[found];
    stream->position = 0;
    return stream;
}

java_io_InputStream* Class::getResourceAsStream(String* name) {
    if (name == nullptr) {
        return nullptr;
    }
    int32_t length = name->length();
    static const char16_t suffix[] = u".bar";
    bool isBar = length >= 4 && std::memcmp(name->m_chars + length - 4, suffix, 4 * sizeof(char16_t)) == 0;
    if (isBar) {
        if (String* path = barFilePath(name); path != nullptr) {
            javax_microedition_io_File* file = javax_microedition_io_File::make(path);
            if (file != nullptr && javax_microedition_io_File::exists(file)) {
                return javax_microedition_io_File::openInputStream(file);
            }
        }
    }
    return openArchiveEntry(name);
}

ByteArray* readWholeStream(java_io_InputStream* stream) {
    if (stream == nullptr) {
        return nullptr;
    }
    Application* application = Application::getInstance();
    java_lang_Throwable* earlier = application->m_pendingException;
    application->m_pendingException = nullptr;
    java_io_ByteArrayOutputStream* out = java_io_ByteArrayOutputStream::make();
    ByteArray* buffer = newByteArray(kWholeStreamChunk);
    while (java_io_InputStream::table(stream)->available(stream) > 0) {
        int32_t k = java_io_InputStream::table(stream)->readArray(stream, buffer);
        // Nothing read while the stream still claims more: the data ends early.
        if (checkPendingException(0) != 0 || k <= 0) {
            break;
        }
        java_io_OutputStream::table(out)->writeFrom(out, buffer, 0, k);
    }
    application->m_pendingException = earlier;
    return java_io_ByteArrayOutputStream::toByteArray(out);
}

String* loadAppDescriptor() {
    java_io_InputStream* stream = Class::getResourceAsStream(String::fromCString("app.jad"));
    if (stream == nullptr) {
        return nullptr;
    }
    ByteArray* bytes = readWholeStream(stream);
    if (bytes == nullptr) {
        return nullptr;
    }
    String* text = newObject<String>();
    if (text != nullptr) {
        String::_init_(text, bytes);
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// The start-up check
// ---------------------------------------------------------------------------------------------

namespace {

// Big-endian reads from the start of the file; each answers nothing once the file has ended.
class IndexReader {
public:
    explicit IndexReader(std::FILE* file) : m_file(file) {}

    std::optional<uint32_t> unsigned16() { return number(2); }
    std::optional<int32_t> signed32() {
        const std::optional<uint32_t> value = number(4);
        return value ? std::optional<int32_t>(static_cast<int32_t>(*value)) : std::nullopt;
    }
    bool bytes(std::string& into, uint32_t count) {
        into.resize(count);
        const size_t read = std::fread(into.data(), 1, count, m_file);
        into.resize(read);
        return read == count;
    }

private:
    std::optional<uint32_t> number(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const int byte = std::fgetc(m_file);
            if (byte == EOF) {
                return std::nullopt;
            }
            value = value << 8 | static_cast<uint32_t>(byte);
        }
        return value;
    }

    std::FILE* m_file;
};

// An entry name as readUTF reads it: modified UTF-8 (no zero byte, no four-byte forms), and text,
// with no control characters. A file that is not an archive fails here almost at once.
bool isEntryName(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        uint32_t character = 0;
        size_t length = 1;
        if (lead >= 0x01 && lead <= 0x7F) {
            character = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            character = lead & 0x1Fu;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            character = lead & 0x0Fu;
            length = 3;
        } else {
            return false;
        }
        if (i + length > bytes.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            character = character << 6 | (next & 0x3Fu);
        }
        if (character < 0x20 || character == 0x7F) {
            return false;
        }
        i += length;
    }
    return true;
}

ArchiveCheck faultOf(ArchiveFault fault) {
    ArchiveCheck check;
    check.fault = fault;
    return check;
}

}  // namespace

ArchiveCheck checkArchiveFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return faultOf(ArchiveFault::NotFound);
    }
    if (error) {
        ArchiveCheck check = faultOf(ArchiveFault::NotReadable);
        check.reason = error.message();
        return check;
    }
    if (status.type() == fs::file_type::directory) {
        return faultOf(ArchiveFault::Folder);
    }
    // A pipe would keep the program waiting for a writer, and a device is no archive either.
    if (status.type() != fs::file_type::regular) {
        return faultOf(ArchiveFault::NotAnArchive);
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        ArchiveCheck check = faultOf(ArchiveFault::NotReadable);
        check.reason = std::strerror(errno);
        return check;
    }
    const uintmax_t size = fs::file_size(path, error);
    if (error) {
        ArchiveCheck check = faultOf(ArchiveFault::NotReadable);
        check.reason = error.message();
        return check;
    }
    ArchiveCheck check;
    check.fileBytes = static_cast<int64_t>(size);
    if (size == 0) {
        check.fault = ArchiveFault::Empty;
        return check;
    }

    // The file ending inside the index is a file cut short, unless what was read already shows that
    // it is no archive at all.
    IndexReader index(file.get());
    const std::optional<uint32_t> count = index.unsigned16();
    if (!count) {
        check.fault = ArchiveFault::CutShort;
        return check;
    }
    if (*count == 0 || *count > 0x7FFF) {
        check.fault = ArchiveFault::NotAnArchive;
        return check;
    }
    int64_t promised = 0;
    std::string name;
    for (uint32_t i = 0; i < *count; ++i) {
        name.clear();
        const std::optional<uint32_t> nameLength = index.unsigned16();
        const bool nameRead = nameLength && index.bytes(name, *nameLength);
        if (!isEntryName(name)) {
            check.fault = ArchiveFault::NotAnArchive;
            return check;
        }
        if (!nameRead) {
            check.fault = ArchiveFault::CutShort;
            return check;
        }
        const std::optional<int32_t> offset = index.signed32();
        const std::optional<int32_t> entrySize = offset ? index.signed32() : std::nullopt;
        if ((offset && *offset < 0) || (entrySize && *entrySize < 0)) {
            check.fault = ArchiveFault::NotAnArchive;
            return check;
        }
        if (!entrySize) {
            check.fault = ArchiveFault::CutShort;
            return check;
        }
        promised = std::max(promised, int64_t{*offset} + *entrySize);
    }
    if (promised > check.fileBytes) {
        check.fault = ArchiveFault::CutShort;
        check.promisedBytes = promised;
    }
    return check;
}
