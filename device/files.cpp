/*
 * Connects C stdio files to the runtime's stream tables and builds the File class on top of them.
 * A File keeps its own copy of the path; its open calls turn that into 8-bit text and pass it to a
 * stream class, which ties a FILE to a new collected object. Later calls arrive through the
 * virtual tables, cast the base pointer back and work on the FILE, which is null once the stream
 * is closed. Reading a closed stream quietly answers end or zero, while writing bytes to one
 * raises IOException.
 */
#include "device/files.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "device/program_paths.h"
#include "device/resource_archive.h"
#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/java_util.h"
#include "runtime/string.h"

namespace {

// The error_code overload reports a failed status query as false instead of throwing a C++
// exception.
bool isRegularFile(const char* path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// ---------------------------------------------------------------------------------------------
// FileInputStream
// ---------------------------------------------------------------------------------------------

FileInputStream* inputOf(java_io_InputStream* self) { return static_cast<FileInputStream*>(self); }

// The null pointer left behind marks the stream as closed for the read and position operations,
// and makes a second close do nothing.
void closeInput(java_io_InputStream* self) {
    FileInputStream* stream = inputOf(self);
    if (stream->file != nullptr) {
        std::fclose(stream->file);
        stream->file = nullptr;
    }
}

void destroyInput(Object* self) { closeInput(static_cast<java_io_InputStream*>(self)); }

int32_t readByte(java_io_InputStream* self) {
    FileInputStream* stream = inputOf(self);
    if (stream->file == nullptr) {
        return -1;
    }
    // Unsigned, so that a 0xFF byte comes back as 255 and cannot be mistaken for the -1 that means
    // the end.
    unsigned char byte;
    return std::fread(&byte, 1, 1, stream->file) == 1 ? byte : -1;
}

// The count read: 0 at the end of the file (never -1).
int32_t readBytes(java_io_InputStream* self, ByteArray* b, int32_t off, int32_t len) {
    FileInputStream* stream = inputOf(self);
    // Tested before the array, so a zero or negative length answers 0 even when b is null.
    if (len < 1) {
        return 0;
    }
    if (!checkRange(b, off, len) || stream->file == nullptr) {
        return 0;
    }
    return static_cast<int32_t>(std::fread(b->elements() + off, 1, static_cast<std::size_t>(len), stream->file));
}

int32_t fileReadArray(java_io_InputStream* self, ByteArray* b) {
    if (b == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return 0;
    }
    return readBytes(self, b, 0, b->length);
}

// Skips up to this many bytes by reading them through the stream's buffer: the game walks a
// pack by skipping entry after entry, and each seek would be a system call.
constexpr int64_t kShortSkip = 4096;

// Moves forward and answers n itself, even past the end of the file.
int64_t skipBytes(java_io_InputStream* self, int64_t n) {
    FileInputStream* stream = inputOf(self);
    // A zero or negative n, or a closed stream, moves nothing, yet n is still the answer.
    if (n <= 0 || stream->file == nullptr) {
        return n;
    }
    // The limit is also the size of the stack buffer, so the read below cannot overrun it.
    if (n <= kShortSkip) {
        char skipped[kShortSkip];
        const std::size_t read = std::fread(skipped, 1, static_cast<std::size_t>(n), stream->file);
        // Where the file ends first, the position still goes past its end, as a seek puts it.
        if (read < static_cast<std::size_t>(n)) {
            // With n = 100 and 30 bytes left, the read takes 30 and this seek moves 70 more,
            // leaving the position 70 past the end.
            std::fseek(stream->file, static_cast<long>(n - static_cast<int64_t>(read)), SEEK_CUR);
        }
        return n;
    }
    std::fseek(stream->file, static_cast<long>(n), SEEK_CUR);
    return n;
}

int32_t availableBytes(java_io_InputStream* self) {
    FileInputStream* stream = inputOf(self);
    if (stream->file == nullptr) {
        return 0;
    }
    // Counts from the length taken when the stream was opened; a later change of the file's size
    // does not show here.
    return stream->fileLength - static_cast<int32_t>(std::ftell(stream->file));
}

// The read limit argument is ignored: a mark holds however far the stream is read afterwards.
// Without a mark, reset goes back to position 0, which open stores.
void markPosition(java_io_InputStream* self, int32_t) {
    FileInputStream* stream = inputOf(self);
    if (stream->file != nullptr) {
        stream->savedPosition = static_cast<int32_t>(std::ftell(stream->file));
    }
}

void resetPosition(java_io_InputStream* self) {
    FileInputStream* stream = inputOf(self);
    if (stream->file != nullptr) {
        // The seek also clears the end-of-file state, so a stream read to its end can be read
        // again.
        std::fseek(stream->file, stream->savedPosition, SEEK_SET);
    }
}

bool supportsMark(java_io_InputStream*) { return true; }

// ---------------------------------------------------------------------------------------------
// FileOutputStream
// ---------------------------------------------------------------------------------------------

FileOutputStream* outputOf(java_io_OutputStream* self) { return static_cast<FileOutputStream*>(self); }

void failWrite() { throwNewException(ClassId::java_io_IOException); }

void closeOutput(java_io_OutputStream* self) {
    FileOutputStream* stream = outputOf(self);
    if (stream->file != nullptr) {
        // fclose gives up the FILE even when it fails, so the pointer is cleared in both cases;
        // closing it again would be undefined.
        bool closed = std::fclose(stream->file) == 0;
        stream->file = nullptr;
        // Buffered bytes reach the disk here: a failure means data was lost.
        if (!closed) {
            failWrite();
        }
    }
}

// The collector's way to close. Unlike closeOutput it drops the result of fclose, so no exception
// is raised in the middle of a collection.
void destroyOutput(Object* self) {
    FileOutputStream* stream = static_cast<FileOutputStream*>(self);
    if (stream->file != nullptr) {
        std::fclose(stream->file);
        stream->file = nullptr;
    }
}

void writeByte(java_io_OutputStream* self, int32_t value) {
    FileOutputStream* stream = outputOf(self);
    // Keeps the low eight bits: 0x1FF is written as 0xFF.
    auto byte = static_cast<unsigned char>(value);
    if (stream->file == nullptr || std::fwrite(&byte, 1, 1, stream->file) != 1) {
        failWrite();
    }
}

void writeBytes(java_io_OutputStream* self, ByteArray* b, int32_t off, int32_t len) {
    FileOutputStream* stream = outputOf(self);
    // Writing zero bytes returns before the closed test, so it is no error even on a closed
    // stream.
    if (!checkRange(b, off, len) || len == 0) {
        return;
    }
    // A short write counts as a failure, though some of the bytes may already have been taken.
    // Success only means that stdio accepted them; the disk may refuse them later, when
    // closeOutput runs.
    if (stream->file == nullptr ||
        std::fwrite(b->elements() + off, 1, static_cast<std::size_t>(len), stream->file) != static_cast<std::size_t>(len)) {
        failWrite();
    }
}

void fileWriteArray(java_io_OutputStream* self, ByteArray* b) {
    if (b == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return;
    }
    writeBytes(self, b, 0, b->length);
}


}  // namespace

// The entries are matched by position, so they must keep the order of the base table's slots.
// destroyInput replaces Object's destroy so that the collector closes the FILE of a stream nobody
// closed.
const java_io_InputStream::VirtualTable FileInputStream::virtualTable = {
    {destroyInput, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    readBytes, fileReadArray, readByte, skipBytes, availableBytes, closeInput, markPosition, resetPosition, supportsMark,
};

const java_io_OutputStream::VirtualTable FileOutputStream::virtualTable = {
    {destroyOutput, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    closeOutput, java_io_OutputStream::flush, writeByte, writeBytes, fileWriteArray,
};

FileInputStream* FileInputStream::open(const char* path) {
    // The path must be used before newObject below: File passes text that is valid only until the
    // next allocation. Each failure after this line has to close the FILE, since no stream owns it
    // yet.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    // A folder opens as a file on this platform, but it is not one. One status call answers that
    // and the length (the game opens its archive for every entry it reads).
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    FileInputStream* stream = newObject<FileInputStream>();
    if (stream == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    stream->file = file;
    stream->savedPosition = 0;
    stream->fileLength = static_cast<int32_t>(status.st_size);
    return stream;
}

FileOutputStream* FileOutputStream::open(const char* path) {
    // This mode creates the file or empties an existing one at once, so the old content is gone
    // even if the allocation below fails.
    std::FILE* file = std::fopen(path, "wb+");
    if (file == nullptr) {
        return nullptr;
    }
    FileOutputStream* stream = newObject<FileOutputStream>();
    if (stream == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    stream->file = file;
    return stream;
}

// ---------------------------------------------------------------------------------------------
// File
// ---------------------------------------------------------------------------------------------

const ObjectVirtualTable& javax_microedition_io_File::virtualTable = Object::virtualTable;

// Tells the runtime where the object's one reference sits, so that the collector can follow it.
void javax_microedition_io_File::registerFields(javax_microedition_io_File* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->path)};
    registerReferenceFields(self, fields, 1);
}

void javax_microedition_io_File::_init_(javax_microedition_io_File* self, String* path) {
    // Registered and set to null before the String is allocated, so a collection started by that
    // allocation finds a valid field.
    registerFields(self);
    self->path = nullptr;
    if (path == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return;
    }
    // A private copy, so the File does not share the caller's String object. If the allocation
    // fails, path stays null and pathOf treats it as an empty path.
    String* copy = newObject<String>();
    if (copy != nullptr) {
        String::_init_(copy, path);
    }
    self->path = copy;
}

// Null only when the File itself cannot be allocated. For a null path the exception is raised and
// the object still comes back, with a null path.
javax_microedition_io_File* javax_microedition_io_File::make(String* path) {
    javax_microedition_io_File* file = newObject<javax_microedition_io_File>();
    if (file != nullptr) {
        _init_(file, path);
    }
    return file;
}

namespace {

// The 8-bit path, valid until the next allocation.
const char* pathOf(javax_microedition_io_File* self) { return self->path != nullptr ? String::toCString(self->path) : ""; }

}  // namespace

java_io_InputStream* javax_microedition_io_File::openInputStream(javax_microedition_io_File* self) {
    return FileInputStream::open(pathOf(self));
}

java_io_OutputStream* javax_microedition_io_File::openOutputStream(javax_microedition_io_File* self) {
    return FileOutputStream::open(pathOf(self));
}

// Asks two questions: whether the path names a regular file, and whether it can be opened for
// reading. A file that exists but cannot be read therefore answers false.
bool javax_microedition_io_File::exists(javax_microedition_io_File* self) {
    const char* path = pathOf(self);
    if (!isRegularFile(path)) {
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

bool javax_microedition_io_File::create(javax_microedition_io_File* self) {
    // An existing file is emptied, and that also answers true.
    std::FILE* file = std::fopen(pathOf(self), "w");
    if (file == nullptr) {
        return false;
    }
    return std::fclose(file) == 0;
}

// Answers 0 for a file that cannot be opened as well as for an empty one; exists tells them apart.
int32_t javax_microedition_io_File::fileSize(javax_microedition_io_File* self) {
    std::FILE* file = std::fopen(pathOf(self), "rb");
    if (file == nullptr) {
        return 0;
    }
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fclose(file);
    return size < 0 ? 0 : static_cast<int32_t>(size);
}

Object* javax_microedition_io_File::listNative(javax_microedition_io_File*) { return java_util_Vector::make(); }

// Goes over the names twice because the array needs its exact length up front: the first pass
// counts the matches, the second stores them. Both passes must apply the same test, or the second
// would store more or fewer names than the array has room for.
ObjectArray* javax_microedition_io_File::list(javax_microedition_io_File* self, String* prefix, String* suffix) {
    auto* names = static_cast<java_util_Vector*>(listNative(self));
    int32_t matching = 0;
    int32_t count = names != nullptr ? java_util_Vector::size(names) : 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* name = static_cast<String*>(java_util_Vector::elementAt(names, i));
        if (String::startsWith(name, prefix) && String::endsWith(name, suffix)) {
            ++matching;
        }
    }
    // When this allocation fails, the loop below does not run and null is the answer.
    ObjectArray* result = newObjectArray(0, matching);
    for (int32_t i = 0, at = 0; result != nullptr && i < count; ++i) {
        auto* name = static_cast<String*>(java_util_Vector::elementAt(names, i));
        if (String::startsWith(name, prefix) && String::endsWith(name, suffix)) {
            (*result)[at++] = name;
        }
    }
    return result;
}

// A fixed answer, the largest int32_t; the disk is not asked.
int32_t javax_microedition_io_File::availableSize(javax_microedition_io_File*) { return 0x7FFFFFFF; }

String* javax_microedition_io_File::getStoreFolder() { return String::fromCString(programFolder); }

String* javax_microedition_io_File::getSuiteStoreFolder() { return String::fromCString(recordStoreFolder); }

ByteArray* javax_microedition_io_File::readAll(javax_microedition_io_File* self) { return readWholeStream(openInputStream(self)); }
