// Record stores as plain files in the record-store folder: one index file per store and one file
// per record, named from string constants 6, 7, 8 and 10.
//
// Index file, big-endian: the last record id given, the record count N, then the N record ids in
// the store's order. A record file holds exactly the record's bytes; a deleted record's file stays
// as an empty file, and a deleted store's index as an empty file.
//
// Saved data is never lost: every index and record file is written to a temporary file beside it,
// forced to the disk and renamed over the old one, and any failure on the way is a
// RecordStoreException with the old file left as it was; a temporary file that a killed write left
// behind is removed when the store is next opened. Names from the game or from data never
// leave the folder: the file name part is cut to 8 bits and every separator, device-reserved
// character and control byte in it becomes "_". One object stands for each store however often it
// is opened, so no stale copy can write an older index over a newer one.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"

struct ByteArray;
struct ObjectArray;
struct java_util_Vector;
struct javax_microedition_rms_RecordEnumerationImpl;

// Appended to a file's path to name the temporary file its new contents are written to. No store
// or record file name can hold ':', so the two never meet.
inline constexpr char kReplacementSuffix[] = ":new";

struct javax_microedition_rms_RecordStore : Object {
    String* storePath;             // path of the index file
    java_util_Vector* recordIds;   // java_lang_Integer ids, in the order they were added
    int32_t lastRecordId;          // the highest id given so far; 0 for a new store
    int32_t openFlag;              // 1 once opened; nothing depends on it

    struct VirtualTable : ObjectVirtualTable {
        int32_t (*getSize)(javax_microedition_rms_RecordStore* self);
    };

    static constexpr int32_t kClassId = ClassId::javax_microedition_rms_RecordStore;
    static const VirtualTable virtualTable;

    static void registerFields(javax_microedition_rms_RecordStore* self);

    // Opening. Without create, a store that has no index file raises RecordStoreNotFoundException
    // with the index path as message; an index file that cannot be read raises RecordStoreException.
    static javax_microedition_rms_RecordStore* openRecordStore(String* name, bool create);
    // authmode and writable are not used.
    static javax_microedition_rms_RecordStore* openRecordStore(String* name, bool create, int32_t authmode,
                                                               bool writable);
    // Never creates.
    static javax_microedition_rms_RecordStore* openRecordStore(String* name, String* vendor, String* suite);
    // The vendor and suite form of the index path when both are given, else the plain form.
    static javax_microedition_rms_RecordStore* openRecordStore(String* name, String* vendor, String* suite, bool create);

    // Rewrites the index file; the store stays usable.
    static void closeRecordStore(javax_microedition_rms_RecordStore* self);

    // Records. An id the store does not hold raises InvalidRecordIDException with the id in
    // decimal; a failed write raises RecordStoreException and leaves the store as it was.
    static int32_t addRecord(javax_microedition_rms_RecordStore* self, ByteArray* data, int32_t offset, int32_t numBytes);
    static void setRecord(javax_microedition_rms_RecordStore* self, int32_t id, ByteArray* data, int32_t offset,
                          int32_t numBytes);
    // Null when the record's file has disappeared.
    static ByteArray* getRecord(javax_microedition_rms_RecordStore* self, int32_t id);
    // The bytes copied; 0 when the file is missing or does not fit the buffer.
    static int32_t getRecord(javax_microedition_rms_RecordStore* self, int32_t id, ByteArray* buffer, int32_t offset);
    static int32_t getRecordSize(javax_microedition_rms_RecordStore* self, int32_t id);
    static int32_t getSize(javax_microedition_rms_RecordStore* self);
    static int32_t getNumRecords(javax_microedition_rms_RecordStore* self);
    static int32_t getNextRecordID(javax_microedition_rms_RecordStore* self);
    // An id the store does not hold is ignored.
    static void deleteRecord(javax_microedition_rms_RecordStore* self, int32_t id);
    // Deletes every record, then empties the index file; opening the store again gives an empty store.
    static void deleteRecordStore(String* name);
    // The store names found in the record-store folder (the file listing answers none).
    static ObjectArray* listRecordStores();
    // Walks the live id list in order; the arguments are not used.
    static javax_microedition_rms_RecordEnumerationImpl* enumerateRecords(javax_microedition_rms_RecordStore* self,
                                                                          Object* filter, Object* comparator,
                                                                          bool keepUpdated);

    // The steps the operations share. Each answers false with the exception raised.
    static bool readStoreFile(javax_microedition_rms_RecordStore* self, String* path, bool exists);
    static bool writeStoreFile(javax_microedition_rms_RecordStore* self);
    static bool writeRecordFile(javax_microedition_rms_RecordStore* self, int32_t id, ByteArray* data, int32_t offset,
                                int32_t numBytes);
    static int32_t readRecordInto(javax_microedition_rms_RecordStore* self, int32_t id, ByteArray* buffer,
                                  int32_t offset);
    static void deleteAllRecords(javax_microedition_rms_RecordStore* self);
};

// The table behind a javax_microedition_rms_RecordEnumeration interface pointer; its operations take
// that pointer.
struct javax_microedition_rms_RecordEnumeration_Interface {
    int32_t (*numRecords)(const void** self);
    ByteArray* (*nextRecord)(const void** self);
    int32_t (*nextRecordId)(const void** self);
    ByteArray* (*previousRecord)(const void** self);
    int32_t (*previousRecordId)(const void** self);
    bool (*hasNextElement)(const void** self);
    bool (*hasPreviousElement)(const void** self);
    void (*reset)(const void** self);
    void (*rebuild)(const void** self);
    void (*keepUpdated)(const void** self, bool keepUpdated);
    bool (*isKeptUpdated)(const void** self);
    void (*destroy)(const void** self);
};

// Interface calls on an enumeration: the pointer that queryInterface answered for id 98.
struct javax_microedition_rms_RecordEnumeration {
    static constexpr int32_t kClassId = ClassId::javax_microedition_rms_RecordEnumeration;

    static const javax_microedition_rms_RecordEnumeration_Interface* table(const void** self) {
        return static_cast<const javax_microedition_rms_RecordEnumeration_Interface*>(*self);
    }
};

// No filter, no ordering and no copy: the enumeration reads the store's live id list.
struct javax_microedition_rms_RecordEnumerationImpl : Object {
    const void* m_recordEnumerationInterface;
    int32_t index;
    javax_microedition_rms_RecordStore* store;

    static constexpr int32_t kClassId = ClassId::javax_microedition_rms_RecordEnumerationImpl;
    static const ObjectVirtualTable virtualTable;
    static const javax_microedition_rms_RecordEnumeration_Interface enumerationTable;

    static void writeInterfaceTables(javax_microedition_rms_RecordEnumerationImpl* self);
    static void registerFields(javax_microedition_rms_RecordEnumerationImpl* self);
    static const void** queryInterface(Object* self, int32_t classId);

    // The id at the index; outside the list, InvalidRecordIDException with string constant 0
    // followed by the index.
    static int32_t currentRecordId(javax_microedition_rms_RecordEnumerationImpl* self);

    static int32_t numRecords(const void** self);
    static ByteArray* nextRecord(const void** self);
    static int32_t nextRecordId(const void** self);
    static ByteArray* previousRecord(const void** self);
    static int32_t previousRecordId(const void** self);
    static bool hasNextElement(const void** self);
    static bool hasPreviousElement(const void** self);
    static void reset(const void** self);
    static void rebuild(const void** self);
    static void keepUpdated(const void** self, bool keepUpdated);
    static bool isKeptUpdated(const void** self);
    static void destroy(const void** self);
};

// Registers RecordStore and RecordEnumerationImpl with the class-id factory.
void registerRecordStoreClasses();

// Short names for the classes above.
namespace rms {
using RecordStore = javax_microedition_rms_RecordStore;
using RecordEnumerationImpl = javax_microedition_rms_RecordEnumerationImpl;
}  // namespace rms
