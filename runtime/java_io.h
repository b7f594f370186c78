// The java.io stream classes. Errors travel as pending exceptions (IOException, EOFException,
// UTFDataFormatException): after a call that can raise one, the caller checks and returns a zero
// result. A read that answers 0 bytes for a request of one or more is the end of the data, as -1 is,
// so no loop over a truncated stream spins.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"

// A forward declaration is enough because both types appear here only as pointers. Code that
// passes one of them as an Object* needs the full definition, since that conversion depends on
// knowing the base class.
struct ByteArray;
struct CharArray;

struct java_io_InputStream : Object {
    // The Object slots come first through inheritance, so the same m_vtable pointer serves generic
    // object calls and stream calls alike.
    struct VirtualTable : ObjectVirtualTable {
        // Java's three read overloads need three distinct names here, because members that hold
        // function pointers cannot be overloaded.
        int32_t (*readInto)(java_io_InputStream* self, ByteArray* b, int32_t off, int32_t len);  // read(byte[], int, int)
        int32_t (*readArray)(java_io_InputStream* self, ByteArray* b);                           // read(byte[])
        int32_t (*read)(java_io_InputStream* self);                                              // read()
        int64_t (*skip)(java_io_InputStream* self, int64_t n);
        int32_t (*available)(java_io_InputStream* self);
        void (*close)(java_io_InputStream* self);
        void (*mark)(java_io_InputStream* self, int32_t readLimit);
        void (*reset)(java_io_InputStream* self);
        bool (*markSupported)(java_io_InputStream* self);
    };
    static constexpr int32_t kClassId = ClassId::java_io_InputStream;
    static const VirtualTable virtualTable;

    // The cast is unchecked. m_vtable must already point to an input stream table, or to one
    // derived from it, and self must not be null.
    static const VirtualTable* table(java_io_InputStream* self) { return static_cast<const VirtualTable*>(self->m_vtable); }

    // The defaults.
    static int32_t readInto(java_io_InputStream* self, ByteArray* b, int32_t off, int32_t len);
    static int32_t readArray(java_io_InputStream* self, ByteArray* b);
    // These functions share their names with the table slots but do not dispatch.
    // java_io_InputStream::read(s) runs the default body even if the class of s overrides it,
    // whereas table(s)->read(s) runs the override.
    static int32_t read(java_io_InputStream* self);
    static int64_t skip(java_io_InputStream* self, int64_t n);
    static int32_t available(java_io_InputStream* self);
    static void close(java_io_InputStream* self);
    static void mark(java_io_InputStream* self, int32_t readLimit);
    static void reset(java_io_InputStream* self);
    static bool markSupported(java_io_InputStream* self);
};

struct java_io_OutputStream : Object {
    // A subclass that does not declare its own VirtualTable inherits this type by name, so its
    // table has these same slots after the Object ones.
    struct VirtualTable : ObjectVirtualTable {
        void (*close)(java_io_OutputStream* self);
        void (*flush)(java_io_OutputStream* self);
        void (*write)(java_io_OutputStream* self, int32_t b);
        void (*writeFrom)(java_io_OutputStream* self, ByteArray* b, int32_t off, int32_t len);  // write(byte[], int, int)
        void (*writeArray)(java_io_OutputStream* self, ByteArray* b);                          // write(byte[])
    };
    static constexpr int32_t kClassId = ClassId::java_io_OutputStream;
    static const VirtualTable virtualTable;

    static const VirtualTable* table(java_io_OutputStream* self) { return static_cast<const VirtualTable*>(self->m_vtable); }

    static void close(java_io_OutputStream* self);
    static void flush(java_io_OutputStream* self);
    static void write(java_io_OutputStream* self, int32_t b);
    static void writeFrom(java_io_OutputStream* self, ByteArray* b, int32_t off, int32_t len);
    static void writeArray(java_io_OutputStream* self, ByteArray* b);
};

// Wraps another stream and is itself an input stream, so it can be wrapped in turn. It adds no
// table slots: the typed readers are plain static functions picked at compile time, and only the
// inherited operations dispatch on the object.
struct java_io_DataInputStream : java_io_InputStream {
    java_io_InputStream* in;

    static constexpr int32_t kClassId = ClassId::java_io_DataInputStream;
    static const VirtualTable virtualTable;

    static void registerFields(java_io_DataInputStream* self);
    // Works on an object that already exists, while make hands back the stream as its result.
    static void _init_(java_io_DataInputStream* self, java_io_InputStream* in);
    static java_io_DataInputStream* make(java_io_InputStream* in);

    // For this and the other typed readers, false or 0 may be real data or the result of a failed
    // read. Only the pending exception tells the two apart, so check it before using the value.
    static bool readBoolean(java_io_DataInputStream* self);
    static int32_t readByte(java_io_DataInputStream* self);
    static int32_t readUnsignedByte(java_io_DataInputStream* self);
    static int32_t readShort(java_io_DataInputStream* self);
    static int32_t readUnsignedShort(java_io_DataInputStream* self);
    static char16_t readChar(java_io_DataInputStream* self);
    static int32_t readInt(java_io_DataInputStream* self);
    static int64_t readLong(java_io_DataInputStream* self);
    static void readFully(java_io_DataInputStream* self, ByteArray* b);
    static void readFully(java_io_DataInputStream* self, ByteArray* b, int32_t off, int32_t len);
    static int32_t skipBytes(java_io_DataInputStream* self, int32_t n);
    static String* readUTF(java_io_DataInputStream* self);
    static String* readUTF(java_io_DataInputStream* self, java_io_DataInputStream* in);  // the static readUTF(DataInput)
};

// The writing counterpart, built the same way: the typed writers have no table slots, so a
// subclass cannot override them through the table.
struct java_io_DataOutputStream : java_io_OutputStream {
    java_io_OutputStream* out;

    static constexpr int32_t kClassId = ClassId::java_io_DataOutputStream;
    static const VirtualTable virtualTable;

    static void registerFields(java_io_DataOutputStream* self);
    static void _init_(java_io_DataOutputStream* self, java_io_OutputStream* out);
    static java_io_DataOutputStream* make(java_io_OutputStream* out);

    static void writeBoolean(java_io_DataOutputStream* self, bool v);
    // The narrow writers take int32_t, as their Java counterparts do, so callers need not cast a
    // computed value first.
    static void writeByte(java_io_DataOutputStream* self, int32_t v);
    static void writeShort(java_io_DataOutputStream* self, int32_t v);
    static void writeChar(java_io_DataOutputStream* self, int32_t v);
    static void writeInt(java_io_DataOutputStream* self, int32_t v);
    static void writeLong(java_io_DataOutputStream* self, int64_t v);
    static void writeChars(java_io_DataOutputStream* self, String* s);
    static void writeUTF(java_io_DataOutputStream* self, String* s);
};

struct java_io_ByteArrayInputStream : java_io_InputStream {
    ByteArray* buf;
    int32_t pos;
    // This field hides the inherited static function of the same name. To reach the function from
    // this class, write java_io_InputStream::mark or go through the table.
    int32_t mark;
    int32_t count;

    static constexpr int32_t kClassId = ClassId::java_io_ByteArrayInputStream;
    static const VirtualTable virtualTable;

    static void registerFields(java_io_ByteArrayInputStream* self);
    static void _init_(java_io_ByteArrayInputStream* self, ByteArray* buf);
    static void _init_(java_io_ByteArrayInputStream* self, ByteArray* buf, int32_t offset, int32_t length);
    static java_io_ByteArrayInputStream* make(ByteArray* buf);
};

struct java_io_ByteArrayOutputStream : java_io_OutputStream {
    ByteArray* buf;
    int32_t count;
    uint8_t closed;

    // Appends two slots to the output stream table, so code that knows only the base type still
    // finds its slots in place. The inherited table() returns the base type, so reaching reset or
    // size through the object needs a cast to this one.
    struct VirtualTable : java_io_OutputStream::VirtualTable {
        void (*reset)(java_io_ByteArrayOutputStream* self);
        int32_t (*size)(java_io_ByteArrayOutputStream* self);
    };
    static constexpr int32_t kClassId = ClassId::java_io_ByteArrayOutputStream;
    static const VirtualTable virtualTable;

    static void registerFields(java_io_ByteArrayOutputStream* self);
    static void _init_(java_io_ByteArrayOutputStream* self);
    static void _init_(java_io_ByteArrayOutputStream* self, int32_t size);
    static java_io_ByteArrayOutputStream* make();
    static void reset(java_io_ByteArrayOutputStream* self);
    static int32_t size(java_io_ByteArrayOutputStream* self);
    static ByteArray* toByteArray(java_io_ByteArrayOutputStream* self);
};

struct java_io_PrintStream : java_io_OutputStream {
    java_io_OutputStream* out;

    static constexpr int32_t kClassId = ClassId::java_io_PrintStream;
    static const VirtualTable virtualTable;

    static void registerFields(java_io_PrintStream* self);
    static void _init_(java_io_PrintStream* self, java_io_OutputStream* out);
    // The static type of the argument picks the overload. A char16_t selects this one, but a plain
    // char promotes to int32_t and selects the number version, and a string literal, being a
    // pointer to char, converts to bool.
    static void print(java_io_PrintStream* self, char16_t c);
    static void print(java_io_PrintStream* self, CharArray* s);
    static void print(java_io_PrintStream* self, String* s);
    static void print(java_io_PrintStream* self, Object* o);
    static void print(java_io_PrintStream* self, bool b);
    static void print(java_io_PrintStream* self, int32_t i);
    static void print(java_io_PrintStream* self, int64_t l);
    static void println(java_io_PrintStream* self);
    template <class Value>
    static void println(java_io_PrintStream* self, Value value) {
        // Value keeps the type the caller passed, so print resolves just as in a direct call. With
        // an int32_t i, println(out, i) runs print(out, i) and then the line end as a separate
        // step.
        print(self, value);
        println(self);
    }
};

// The sink under System.out and System.err: everything written is discarded.
struct java_io_ConsoleOutputStream : java_io_OutputStream {
    // Adds neither fields nor slots, so it differs from its base only in class id and in what its
    // table holds.
    static constexpr int32_t kClassId = ClassId::java_io_ConsoleOutputStream;
    static const VirtualTable virtualTable;
};

// Calls through the stream tables.
inline int32_t streamRead(java_io_InputStream* s) { return java_io_InputStream::table(s)->read(s); }
// Dispatches on the actual class of s, so a wrapper reaches the override of whatever stream it
// holds. The arguments go through unchecked, and the result can be less than len, so a caller that
// needs every byte has to loop.
inline int32_t streamRead(java_io_InputStream* s, ByteArray* b, int32_t off, int32_t len) {
    return java_io_InputStream::table(s)->readInto(s, b, off, len);
}
// Reads the table out of s, so s must not be null.
inline void streamWrite(java_io_OutputStream* s, int32_t b) { java_io_OutputStream::table(s)->write(s, b); }

// off and len must describe a range inside b: a null array raises NullPointerException, a range
// outside it IndexOutOfBoundsException, and the caller then reads or writes nothing.
bool checkRange(ByteArray* b, int32_t off, int32_t len);

// The factories for EOFException and UTFDataFormatException are registered by
// registerJavaLangInstanceFactories, together with the other throwables.
void registerJavaIoInstanceFactories();
