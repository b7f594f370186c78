// The object model: the object header, class ids, tables of virtual operations, interface lookup,
// type tests, the Class records and the registration of reference fields.
//
// Every object starts with the header below; for a class that implements interfaces one pointer per
// interface (to the class's table for that interface) follows the header, then the instance fields,
// superclass fields first. Objects are plain structs that derive from Object; translated code reaches
// fields directly and virtual operations through the table pointer.
#pragma once

#include <cstdint>

#include "runtime/word_size.h"

struct Object;
struct String;
struct Class;
struct java_io_InputStream;
struct javax_microedition_io_ResourceInputStream;

// ---------------------------------------------------------------------------------------------
// Class ids
// ---------------------------------------------------------------------------------------------

namespace ClassId {
inline constexpr int32_t Object = 0;
inline constexpr int32_t Class = 1;
inline constexpr int32_t String = 2;
inline constexpr int32_t StringBuffer = 3;
inline constexpr int32_t ObjectArray = 4;
inline constexpr int32_t BoolArray = 5;
inline constexpr int32_t ByteArray = 6;
inline constexpr int32_t CharArray = 7;
inline constexpr int32_t ShortArray = 8;
inline constexpr int32_t IntArray = 9;
inline constexpr int32_t Long64Array = 10;
inline constexpr int32_t FloatArray = 11;
inline constexpr int32_t DoubleArray = 12;
inline constexpr int32_t com_samsung_util_AudioClip = 13;
inline constexpr int32_t com_sun_cldc_i18n_uclc_DefaultCaseConverter = 14;
inline constexpr int32_t java_io_ByteArrayInputStream = 15;
inline constexpr int32_t java_io_ByteArrayOutputStream = 16;
inline constexpr int32_t java_io_ConsoleOutputStream = 17;
inline constexpr int32_t java_io_DataInputStream = 18;
inline constexpr int32_t java_io_DataOutputStream = 19;
inline constexpr int32_t java_io_EOFException = 20;
inline constexpr int32_t java_io_InputStream = 21;
inline constexpr int32_t java_io_IOException = 22;
inline constexpr int32_t java_io_OutputStream = 23;
inline constexpr int32_t java_io_PrintStream = 24;
inline constexpr int32_t java_io_UTFDataFormatException = 25;
inline constexpr int32_t java_lang_ArithmeticException = 26;
inline constexpr int32_t java_lang_ArrayIndexOutOfBoundsException = 27;
inline constexpr int32_t java_lang_ArrayStoreException = 28;
inline constexpr int32_t java_lang_Boolean = 29;
inline constexpr int32_t java_lang_Character = 30;
inline constexpr int32_t java_lang_ClassNotFoundException = 31;
inline constexpr int32_t java_lang_Error = 32;
inline constexpr int32_t java_lang_Exception = 33;
inline constexpr int32_t java_lang_Float = 34;
inline constexpr int32_t java_lang_IllegalArgumentException = 35;
inline constexpr int32_t java_lang_IllegalStateException = 36;
inline constexpr int32_t java_lang_IndexOutOfBoundsException = 37;
inline constexpr int32_t java_lang_Integer = 38;
inline constexpr int32_t java_lang_InterruptedException = 39;
inline constexpr int32_t java_lang_Long = 40;
inline constexpr int32_t java_lang_Math = 41;
inline constexpr int32_t java_lang_NullPointerException = 42;
inline constexpr int32_t java_lang_Runnable = 43;
inline constexpr int32_t java_lang_Runtime = 44;
inline constexpr int32_t java_lang_RuntimeException = 45;
inline constexpr int32_t java_lang_StringDecoder = 46;
inline constexpr int32_t java_lang_System = 47;
inline constexpr int32_t java_lang_Thread = 48;
inline constexpr int32_t java_lang_Throwable = 49;
inline constexpr int32_t java_util_Calendar = 50;
inline constexpr int32_t java_util_CalendarImpl = 51;
inline constexpr int32_t java_util_Date = 52;
inline constexpr int32_t java_util_EmptyStackException = 53;
inline constexpr int32_t java_util_Enumeration = 54;
inline constexpr int32_t java_util_Hashtable_Entry = 55;
inline constexpr int32_t java_util_Hashtable_HashtableEnumerator = 56;
inline constexpr int32_t java_util_Hashtable = 57;
inline constexpr int32_t java_util_HashtableEntry = 58;
inline constexpr int32_t java_util_NoSuchElementException = 59;
inline constexpr int32_t java_util_Random = 60;
inline constexpr int32_t java_util_Stack = 61;
inline constexpr int32_t java_util_TimeZone = 62;
inline constexpr int32_t java_util_TimeZoneImpl = 63;
inline constexpr int32_t java_util_Vector = 64;
inline constexpr int32_t javax_microedition_io_Connection = 65;
inline constexpr int32_t javax_microedition_io_ConnectionNotFoundException = 66;
inline constexpr int32_t javax_microedition_io_Connector = 67;
inline constexpr int32_t javax_microedition_io_ContentConnection = 68;
inline constexpr int32_t javax_microedition_io_File = 69;
inline constexpr int32_t javax_microedition_io_HttpConnection = 70;
inline constexpr int32_t javax_microedition_io_InputConnection = 71;
inline constexpr int32_t javax_microedition_io_OutputConnection = 72;
inline constexpr int32_t javax_microedition_io_ResourceInputStream = 73;
inline constexpr int32_t javax_microedition_io_StreamConnection = 74;
inline constexpr int32_t javax_microedition_lcdui_Canvas = 75;
inline constexpr int32_t javax_microedition_lcdui_Command = 76;
inline constexpr int32_t javax_microedition_lcdui_CommandListener = 77;
inline constexpr int32_t javax_microedition_lcdui_Display = 78;
inline constexpr int32_t javax_microedition_lcdui_Displayable = 79;
inline constexpr int32_t javax_microedition_lcdui_Font = 80;
inline constexpr int32_t javax_microedition_lcdui_Graphics = 81;
inline constexpr int32_t javax_microedition_lcdui_Image = 82;
inline constexpr int32_t javax_microedition_lcdui_game_GameCanvas = 83;
inline constexpr int32_t javax_microedition_lcdui_game_Sprite = 84;
inline constexpr int32_t javax_microedition_media_Control = 85;
inline constexpr int32_t javax_microedition_media_Controllable = 86;
inline constexpr int32_t javax_microedition_media_Manager = 87;
inline constexpr int32_t javax_microedition_media_MediaException = 88;
inline constexpr int32_t javax_microedition_media_Player = 89;
inline constexpr int32_t javax_microedition_media_PlayerListener = 90;
inline constexpr int32_t javax_microedition_media_control_MIDIControl = 91;
inline constexpr int32_t javax_microedition_media_control_RateControl = 92;
inline constexpr int32_t javax_microedition_media_control_TempoControl = 93;
inline constexpr int32_t javax_microedition_media_control_VolumeControl = 94;
inline constexpr int32_t javax_microedition_midlet_MIDlet = 95;
inline constexpr int32_t javax_microedition_rms_InvalidRecordIDException = 96;
inline constexpr int32_t javax_microedition_rms_RecordComparator = 97;
inline constexpr int32_t javax_microedition_rms_RecordEnumeration = 98;
inline constexpr int32_t javax_microedition_rms_RecordEnumerationImpl = 99;
inline constexpr int32_t javax_microedition_rms_RecordFilter = 100;
inline constexpr int32_t javax_microedition_rms_RecordListener = 101;
inline constexpr int32_t javax_microedition_rms_RecordStore = 102;
inline constexpr int32_t javax_microedition_rms_RecordStoreException = 103;
inline constexpr int32_t javax_microedition_rms_RecordStoreFullException = 104;
inline constexpr int32_t javax_microedition_rms_RecordStoreNotFoundException = 105;
inline constexpr int32_t javax_microedition_rms_RecordStoreNotOpenException = 106;
inline constexpr int32_t CActor = 107;
inline constexpr int32_t Game = 108;
inline constexpr int32_t QuorvTDWM = 109;
inline constexpr int32_t SoundServer = 110;
inline constexpr int32_t Sprite = 111;
}  // namespace ClassId

inline constexpr int32_t kClassCount = 112;

// The superclass id of Object, and the class id written into a freed object.
inline constexpr int32_t kNoSuperclass = 0xFEEE;
inline constexpr uint16_t kFreedClassId = 0xFEEE;

// 112 zero-terminated names packed one after another in id order.
extern const char ClassNameTable[];
extern const uint32_t SuperclassTable[kClassCount];

// The name of a class id out of ClassNameTable, or "?" for an id outside 0..111.
const char* classNameOf(int32_t classId);

// ---------------------------------------------------------------------------------------------
// The object header and the base virtual operations
// ---------------------------------------------------------------------------------------------

// Slots 0-5, the same in every class's table. A class's own operations follow in a struct that
// derives from this one (superclass slots first).
struct ObjectVirtualTable {
    void (*destroy)(Object* self);
    bool (*equals)(Object* self, Object* other);
    Object* (*clone)(Object* self);
    String* (*toString)(Object* self);
    int32_t (*hashCode)(Object* self);
    // The address, inside the object, of its pointer to the table for interface classId, or null.
    const void** (*queryInterface)(Object* self, int32_t classId);
};

struct Object {
    const ObjectVirtualTable* m_vtable;
    uint16_t m_classId;
    uint8_t m_collectable;
    uint8_t m_marked;

    // Object's own slots.
    static void destroy(Object* self);
    static bool equals(Object* self, Object* other);
    static Object* clone(Object* self);
    static String* toString(Object* self);
    static int32_t hashCode(Object* self);
    static const void** queryInterface(Object* self, int32_t classId);

    static Class* getClass(Object* self);

    static const ObjectVirtualTable virtualTable;
};

// Calls through slots 0-5.
inline void callDestroy(Object* self) { self->m_vtable->destroy(self); }
inline bool callEquals(Object* self, Object* other) { return self->m_vtable->equals(self, other); }
inline String* callToString(Object* self) { return self->m_vtable->toString(self); }
inline int32_t callHashCode(Object* self) { return self->m_vtable->hashCode(self); }
inline const void** callQueryInterface(Object* self, int32_t classId) {
    return self->m_vtable->queryInterface(self, classId);
}

// Recovers the object from the interface pointer an interface operation receives; the interface
// pointer lies `offset` bytes into the object (the size of the header for a single interface).
template <class T>
T* objectFromInterface(const void** interfacePointer, std::size_t offset = sizeof(Object)) {
    return reinterpret_cast<T*>(reinterpret_cast<char*>(interfacePointer) - offset);
}

// ---------------------------------------------------------------------------------------------
// Class records
// ---------------------------------------------------------------------------------------------

struct Class : Object {
    const char* m_name;
    int32_t m_classId;
    int32_t m_superClassId;
    int32_t* m_referenceOffsets;  // system heap; null until the first registration
    int32_t m_referenceCount;

    static String* getName(Class* self);
    static Class* forName(String* name);
    static bool isInstance(Class* self, Object* object);

    // Resources. The device layer, which owns the archive "data.bar", defines these.
    static java_io_InputStream* getResourceAsStream(String* name);
    static void loadResourceIndex();
    static javax_microedition_io_ResourceInputStream* openArchiveEntry(String* name);
    static String* getArchivePath();
};

// The Class record of a class id, by a search over the records; null when none has the id.
Class* getClassById(int32_t classId);

bool isSubclassOf(Class* record, Class* target);
bool instanceOf(Object* object, int32_t classId);

// Registers the byte offsets of an instance's reference fields with its Class record. The first
// registration of a class counts; later ones change nothing.
void registerReferenceFields(Object* object, Object** const* fields, int32_t count);

// Fills the Class records (names, ids and superclass ids) of a zeroed record array.
void fillClassRecords(Class* records);

// Frees the offset arrays of the Class records.
void freeClassRecordOffsets(Class* records);

// ---------------------------------------------------------------------------------------------
// Creating objects
// ---------------------------------------------------------------------------------------------

// Allocates size bytes with allocObject and writes the header: table, class id, collectable 1,
// marked 1. Null (already reported) when the heap has no room.
Object* newObjectOfClass(int32_t size, const ObjectVirtualTable* table, int32_t classId);

// Creation of a class T. T names its class id (kClassId) and table (virtualTable); a class with
// reference fields has registerFields(T*), which passes the addresses of all of them, inherited
// ones included, to registerReferenceFields; a class with interfaces has writeInterfaceTables(T*).
// Registering here as well as in the constructors means objects that no constructor touches
// (the instance factory, objects the device layer makes natively) are still scanned correctly.
template <class T>
T* newObject() {
    T* object = static_cast<T*>(newObjectOfClass(static_cast<int32_t>(sizeof(T)), &T::virtualTable, T::kClassId));
    if (object == nullptr) {
        return nullptr;
    }
    if constexpr (requires(T* instance) { T::writeInterfaceTables(instance); }) {
        T::writeInterfaceTables(object);
    }
    if constexpr (requires(T* instance) { T::registerFields(instance); }) {
        T::registerFields(object);
    }
    return object;
}

// The factory by class id: a new object with its header written and no constructor run, or null
// for a class id it does not make. Each layer registers the classes it makes at start-up.
using InstanceMaker = Object* (*)();
void registerInstanceFactory(int32_t classId, InstanceMaker maker);
Object* NewInstanceFactory(int32_t classId);

template <class T>
Object* makeInstance() {
    return newObject<T>();
}
