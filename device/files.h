// The runtime's own file class and the two stream classes that plug C files into the InputStream and
// OutputStream tables. Paths are 8-bit: each UTF-16 unit of a path String is cut to its low byte.
#pragma once

#include <cstdint>
#include <cstdio>

#include "runtime/java_io.h"

struct ObjectArray;

struct javax_microedition_io_File : Object {
    String* path;

    static constexpr int32_t kClassId = ClassId::javax_microedition_io_File;
    static const ObjectVirtualTable& virtualTable;

    static void registerFields(javax_microedition_io_File* self);
    static void _init_(javax_microedition_io_File* self, String* path);
    static javax_microedition_io_File* make(String* path);

    static java_io_InputStream* openInputStream(javax_microedition_io_File* self);
    static java_io_OutputStream* openOutputStream(javax_microedition_io_File* self);
    static bool exists(javax_microedition_io_File* self);
    static bool create(javax_microedition_io_File* self);
    static int32_t fileSize(javax_microedition_io_File* self);
    static ObjectArray* list(javax_microedition_io_File* self, String* prefix, String* suffix);
    static Object* listNative(javax_microedition_io_File* self);
    static int32_t availableSize(javax_microedition_io_File* self);
    static String* getStoreFolder();
    static String* getSuiteStoreFolder();
    static ByteArray* readAll(javax_microedition_io_File* self);
};

// Class id 21 with a table of its own. The FILE belongs to the stream: close, or the collector's
// destroy, closes it once.
struct FileInputStream : java_io_InputStream {
    std::FILE* file;
    int32_t savedPosition;
    int32_t fileLength;

    static constexpr int32_t kClassId = ClassId::java_io_InputStream;
    static const VirtualTable virtualTable;

    static FileInputStream* open(const char* path);
};

// Class id 23 with a table of its own.
struct FileOutputStream : java_io_OutputStream {
    std::FILE* file;

    static constexpr int32_t kClassId = ClassId::java_io_OutputStream;
    static const VirtualTable virtualTable;

    static FileOutputStream* open(const char* path);
};
