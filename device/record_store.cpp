/*
 * Keeps named stores of byte records on disk and reports failures through the application's
 * pending exception. Opening turns a name into an index path, answers the object already held
 * under that path, or reads the id list from the index; record bytes stay in their own files and
 * are read on demand. Changes go through a replacement file, with the record written before the
 * index when adding and the index written before the record is emptied when deleting, so a listed
 * id has had its bytes written. Enumerations hold just a store and a position, and walk the
 * store's live list.
 */
#include "device/record_store.h"

#include <string>

#include "device/device_statics.h"
#include "device/files.h"
#include "platform/file_replacement.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/java_util.h"
#include "runtime/string.h"

namespace {

// String constants of the file names and messages.
constexpr int32_t kEmptyText = 0;
constexpr int32_t kStoreFullMessage = 5;
// Constants 6, 7, 8 and 10 become parts of file names on disk, so changing their text would leave
// existing stores under names that are no longer looked up.
constexpr int32_t kNameSeparator = 6;
constexpr int32_t kStorePrefix = 7;
constexpr int32_t kFileSuffix = 8;
constexpr int32_t kStoreFailedMessage = 9;
constexpr int32_t kRecordInfix = 10;

using rms::RecordStore;
using rms::RecordEnumerationImpl;

DeviceReferenceStatics& statics() { return deviceStatics().references; }

// Each operation works with nothing pending, so that a failure of its own file work can be told
// from whatever the caller left pending; the caller's comes back unless the operation raised.
class PendingExceptionScope {
public:
    PendingExceptionScope() : m_application(Application::getInstance()), m_earlier(m_application->m_pendingException) {
        m_application->m_pendingException = nullptr;
    }
    ~PendingExceptionScope() {
        // An exception raised by the operation wins and the earlier one is dropped. Scopes nest:
        // getRecord called from stepEnumeration saves a null, and what it raises stays pending for
        // stepEnumeration to test.
        if (m_application->m_pendingException == nullptr) {
            m_application->m_pendingException = m_earlier;
        }
    }
    // A copy would run the destructor twice and could bring the earlier exception back after it
    // had been dealt with.
    PendingExceptionScope(const PendingExceptionScope&) = delete;
    PendingExceptionScope& operator=(const PendingExceptionScope&) = delete;

private:
    // Must stay declared before m_earlier: members are initialised in declaration order, and
    // m_earlier is read through this pointer.
    Application* m_application;
    java_lang_Throwable* m_earlier;
};

bool raised() { return Application::getInstance()->m_pendingException != nullptr; }
// Clears whatever is pending, so a caller that needs the outcome must take it from raised() first.
// Inside a PendingExceptionScope the caller's own exception cannot be lost here, because the scope
// holds it.
void dropRaised() { Application::getInstance()->m_pendingException = nullptr; }

void throwStoreFailed() {
    throwNewException(ClassId::javax_microedition_rms_RecordStoreException, StaticClass::getStringConstant(kStoreFailedMessage));
}

void throwStoreFull() {
    throwNewException(ClassId::javax_microedition_rms_RecordStoreFullException,
                      StaticClass::getStringConstant(kStoreFullMessage));
}

void throwInvalidId(int32_t id) {
    throwNewException(ClassId::javax_microedition_rms_InvalidRecordIDException, String::valueOf(id));
}

// The space left never depends on which file asks.
int32_t freeSpace() { return javax_microedition_io_File::availableSize(nullptr); }

// The 8-bit path the file functions see.
std::string nativePath(String* path) {
    // Keeps the low byte of each UTF-16 unit. The file-name part loses nothing by this, since
    // safeFileName has already cut it to 8 bits.
    std::string bytes(static_cast<std::size_t>(path->length()), '\0');
    for (int32_t i = 0; i < path->length(); ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(path->m_chars[i] & 0xFF);
    }
    return bytes;
}

// Expects a character already cut to 8 bits. The default arm catches 0x00 to 0x1F, so no zero byte
// can end the path early once it is used as a C string; 0x80 to 0xFF pass unchanged.
bool isReservedInFileName(uint32_t byte) {
    switch (byte) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '<':
        case '>':
        case '|':
        case 0x7F:
            return true;
        default:
            return byte < 0x20;
    }
}

// A copy of the file-name part cut to 8 bits, with everything that could name another folder, or
// could not be a file name on the device, replaced by "_". Alone, "." and ".." would name a folder.
String* safeFileName(String* name) {
    // The loops below write into m_chars, so they work on a copy and not on the argument.
    String* copy = newObject<String>();
    if (copy == nullptr) {
        return nullptr;
    }
    String::_init_(copy, name);
    const int32_t length = copy->length();
    for (int32_t i = 0; i < length; ++i) {
        // The cut must come before the test, because a wide character can turn into a separator:
        // 0x012F becomes 0x2F, which is '/', and is then replaced by '_'.
        const uint32_t byte = copy->m_chars[i] & 0xFF;
        copy->m_chars[i] = static_cast<char16_t>(isReservedInFileName(byte) ? '_' : byte);
    }
    if (String::equalsText(copy, ".") || String::equalsText(copy, "..")) {
        for (int32_t i = 0; i < length; ++i) {
            copy->m_chars[i] = u'_';
        }
    }
    return copy;
}

void appendConstant(StringBuffer* buffer, int32_t n) { StringBuffer::append(buffer, StaticClass::getStringConstant(n)); }

// The store folder as it is, then the file name from the name parts. Null when the heap is full.
String* indexPathOf(String* name, String* vendor, String* suite) {
    // The long form needs both vendor and suite; one alone is ignored. Writing the constants as
    // c6, c7 and c8, the plain file name is c7 name c8 in the store folder, and the long one is c6
    // vendor c6 suite c6 c7 name c8 in the suite folder.
    const bool plain = vendor == nullptr || vendor->length() == 0 || suite == nullptr || suite->length() == 0;
    StringBuffer* fileName = StringBuffer::make(16);
    if (fileName == nullptr) {
        return nullptr;
    }
    if (!plain) {
        appendConstant(fileName, kNameSeparator);
        StringBuffer::append(fileName, vendor);
        appendConstant(fileName, kNameSeparator);
        StringBuffer::append(fileName, suite);
        appendConstant(fileName, kNameSeparator);
    }
    appendConstant(fileName, kStorePrefix);
    StringBuffer::append(fileName, name);
    appendConstant(fileName, kFileSuffix);
    // Only the file name is cleaned. The folder is joined afterwards, so that its own separators
    // survive.
    String* safeName = safeFileName(StringBuffer::toString(fileName));
    String* folder = plain ? javax_microedition_io_File::getStoreFolder() : javax_microedition_io_File::getSuiteStoreFolder();
    if (safeName == nullptr || folder == nullptr) {
        return nullptr;
    }
    return String::concat(folder, safeName);
}

// A record's path is the store's whole index path, suffix included, followed by constant 10, the
// id and constant 8. The file therefore lies beside its index, and only the ending needs cleaning,
// because storePath was cleaned when it was built. Null when a string could not be made.
String* recordPathOf(RecordStore* store, int32_t id) {
    StringBuffer* ending = StringBuffer::make(16);
    if (ending == nullptr) {
        return nullptr;
    }
    appendConstant(ending, kRecordInfix);
    StringBuffer::append(ending, id);
    appendConstant(ending, kFileSuffix);
    String* safeEnding = safeFileName(StringBuffer::toString(ending));
    return safeEnding != nullptr ? String::concat(store->storePath, safeEnding) : nullptr;
}

javax_microedition_io_File* recordFileOf(RecordStore* store, int32_t id) {
    String* path = recordPathOf(store, id);
    return path != nullptr ? javax_microedition_io_File::make(path) : nullptr;
}

// The index must lie within the list. The cast relies on the list holding nothing but
// java_lang_Integer objects, which is what readStoreFile and addRecord put there.
int32_t idAt(RecordStore* store, int32_t index) {
    return static_cast<java_lang_Integer*>(java_util_Vector::elementAt(store->recordIds, index))->value;
}

// The position of the id in the store's list, searched from the end; -1 when the store lacks it.
int32_t positionOf(RecordStore* store, int32_t id) {
    // Ids are appended as they are given, so searching from the end finds recent records first. If
    // an index listed an id twice, the later position would be the answer.
    for (int32_t i = java_util_Vector::size(store->recordIds) - 1; i >= 0; --i) {
        if (idAt(store, i) == id) {
            return i;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Replacing a file: the new contents go to `path` + kReplacementSuffix, and only a complete file
// that reached the disk is renamed over the old one.
// ---------------------------------------------------------------------------------------------

java_io_OutputStream* beginReplacement(String* path) {
    // The temporary file stands in the same folder as its target, which lets the closing rename
    // stay within one file system. A null answer leaves nothing to finish; any other stream must
    // go to finishReplacement, which closes it and renames or removes the file.
    String* temporaryPath = String::concat(path, String::fromCString(kReplacementSuffix));
    javax_microedition_io_File* file = temporaryPath != nullptr ? javax_microedition_io_File::make(temporaryPath) : nullptr;
    return file != nullptr ? javax_microedition_io_File::openOutputStream(file) : nullptr;
}

// `written` says whether every write went through. False, with the old file untouched and the
// temporary file gone, when anything failed.
bool finishReplacement(java_io_OutputStream* out, String* path, bool written) {
    const std::string target = nativePath(path);
    const std::string temporary = target + kReplacementSuffix;
    // The sync needs the file still open and must precede the rename, or the new name could reach
    // the disk before the contents. The cast requires the very stream beginReplacement answered,
    // not a data stream wrapped around it.
    bool complete = written && syncFileToDisk(static_cast<FileOutputStream*>(out)->file);
    java_io_OutputStream::table(out)->close(out);
    // Both callers clear the pending exception before calling, so one found here comes from this
    // function's own work and makes the replacement fail. It is dropped because the callers raise
    // RecordStoreException on false.
    if (raised()) {
        dropRaised();
        complete = false;
    }
    if (complete && replaceFile(temporary.c_str(), target.c_str())) {
        return true;
    }
    // Reached both when the contents are incomplete and when the rename itself failed.
    removeFile(temporary.c_str());
    return false;
}

// A temporary file lives only while its replacement runs, and the rename that ends it is one step:
// one still there when a store is opened is what a killed write left, and its old file is whole.
// The store's writes name its index, the records it lists and the next record it would add.
void removeStaleReplacements(RecordStore* store) {
    auto removeReplacementOf = [](String* path) {
        if (path != nullptr) {
            removeFile((nativePath(path) + kReplacementSuffix).c_str());
        }
    };
    removeReplacementOf(store->storePath);
    for (int32_t i = 0; i < java_util_Vector::size(store->recordIds); ++i) {
        removeReplacementOf(recordPathOf(store, idAt(store, i)));
    }
    // addRecord writes the record before the index lists it, so a killed add can leave a temporary
    // file for an unlisted id. With a last id of 7, this looks for the one of record 8.
    removeReplacementOf(recordPathOf(store, store->lastRecordId + 1));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// RecordStore
// ---------------------------------------------------------------------------------------------

const RecordStore::VirtualTable RecordStore::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    RecordStore::getSize,
};

// Tells the runtime where the object's references are; lastRecordId and openFlag are plain numbers
// and stay out. A new reference field needs an entry here and a higher count.
void RecordStore::registerFields(RecordStore* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->storePath), reinterpret_cast<Object**>(&self->recordIds)};
    registerReferenceFields(self, fields, 2);
}

RecordStore* RecordStore::openRecordStore(String* name, bool create) { return openRecordStore(name, create, 0, true); }

RecordStore* RecordStore::openRecordStore(String* name, bool create, int32_t, bool) {
    String* none = StaticClass::getStringConstant(kEmptyText);
    return openRecordStore(name, none, none, create);
}

RecordStore* RecordStore::openRecordStore(String* name, String* vendor, String* suite) {
    return openRecordStore(name, vendor, suite, false);
}

RecordStore* RecordStore::openRecordStore(String* name, String* vendor, String* suite, bool create) {
    PendingExceptionScope scope;
    // The table is made at the first open and then shared by all stores.
    if (statics().javax_microedition_rms_RecordStore_openStores == nullptr) {
        statics().javax_microedition_rms_RecordStore_openStores = java_util_Hashtable::make(4);
    }
    String* path = indexPathOf(name, vendor, suite);
    java_util_Hashtable* openStores = statics().javax_microedition_rms_RecordStore_openStores;
    if (path == nullptr || openStores == nullptr) {
        return nullptr;
    }
    // The lookup comes before any disk access, so an open store is found whether or not create is
    // set. Names that clean to the same text share one path and so one object: "a/b" and "a:b"
    // both become "a_b".
    if (Object* open = java_util_Hashtable::get(openStores, path); open != nullptr) {
        return static_cast<RecordStore*>(open);
    }
    javax_microedition_io_File* index = javax_microedition_io_File::make(path);
    const bool exists = index != nullptr && javax_microedition_io_File::exists(index);
    if (!exists && !create) {
        throwNewException(ClassId::javax_microedition_rms_RecordStoreNotFoundException, path);
        return nullptr;
    }
    auto* store = newObject<RecordStore>();
    if (store == nullptr || !readStoreFile(store, path, exists)) {
        return nullptr;
    }
    // Needs the path, the id list and the last id, so it can run only after readStoreFile has
    // filled them.
    removeStaleReplacements(store);
    // A store enters the table only after it was read in full, so a failed open leaves no
    // half-read object and the next attempt goes to the disk again.
    java_util_Hashtable::put(openStores, path, store);
    return store;
}

bool RecordStore::readStoreFile(RecordStore* self, String* path, bool exists) {
    self->storePath = path;
    // These defaults make the early successful returns below valid empty stores, whose first
    // record gets id 1.
    self->lastRecordId = 0;
    self->openFlag = 1;
    auto* ids = newObject<java_util_Vector>();
    if (ids == nullptr) {
        return false;
    }
    java_util_Vector::_init_(ids, 10, 0);
    self->recordIds = ids;
    // Nothing is written for a new store here; its index file appears with the first index write,
    // such as the one in addRecord or closeRecordStore.
    if (!exists) {
        if (freeSpace() < 0) {
            throwStoreFull();
            return false;
        }
        return true;
    }
    javax_microedition_io_File* index = javax_microedition_io_File::make(path);
    java_io_InputStream* file = index != nullptr ? javax_microedition_io_File::openInputStream(index) : nullptr;
    if (file == nullptr) {
        throwStoreFailed();
        return false;
    }
    // An empty index file is what deleting a store leaves: the store is empty and starts afresh.
    if (java_io_InputStream::table(file)->available(file) == 0) {
        java_io_InputStream::table(file)->close(file);
        return true;
    }
    java_io_DataInputStream* in = java_io_DataInputStream::make(file);
    // Kept in a local and stored in the object only after the whole list was read.
    int32_t lastRecordId = java_io_DataInputStream::readInt(in);
    int32_t count = java_io_DataInputStream::readInt(in);
    bool complete = !raised() && count >= 0;
    // Four bytes per id: a count the rest of the file cannot hold is a damaged index.
    const int32_t left = java_io_InputStream::table(in)->available(in);
    // An index with last id 5 and ids 2 and 5 holds the ints 5, 2, 2, 5: after the first two, 8
    // bytes are left and 2 * 4 fits. The product is taken in 64 bits because a damaged count such
    // as 0x40000000 would overflow 32 bits and could slip past the test.
    if (complete && static_cast<int64_t>(count) * 4 > left) {
        std::string where = toUtf8(path);
        debugPrint("record store %s: %d record ids do not fit the %d bytes left", where.c_str(),
                   static_cast<int>(count), static_cast<int>(left));
        complete = false;
    }
    for (int32_t i = 0; complete && i < count; ++i) {
        const int32_t id = java_io_DataInputStream::readInt(in);
        // raised() is tested before boxing, so the value of a failed read never enters the list.
        java_lang_Integer* boxed = raised() ? nullptr : java_lang_Integer::make(id);
        if (boxed == nullptr) {
            complete = false;
            break;
        }
        java_util_Vector::addElement(self->recordIds, boxed);
    }
    // Whatever the reads raised is already recorded in complete, and the caller gets a
    // RecordStoreException in its place.
    dropRaised();
    java_io_InputStream::table(file)->close(file);
    // A cut or damaged index must not pass for an empty store: its ids would be given out again
    // and the records behind them overwritten.
    if (!complete) {
        throwStoreFailed();
        return false;
    }
    self->lastRecordId = lastRecordId;
    return true;
}

bool RecordStore::writeStoreFile(RecordStore* self) {
    java_io_OutputStream* file = beginReplacement(self->storePath);
    if (file == nullptr) {
        throwStoreFailed();
        return false;
    }
    java_io_DataOutputStream* out = java_io_DataOutputStream::make(file);
    if (out != nullptr) {
        // The last id cannot be derived from the list: after adding 1, 2 and 3 and deleting 3, the
        // list is 1, 2 but the next id must still be 4.
        java_io_DataOutputStream::writeInt(out, self->lastRecordId);
        const int32_t count = java_util_Vector::size(self->recordIds);
        java_io_DataOutputStream::writeInt(out, count);
        for (int32_t i = 0; i < count && !raised(); ++i) {
            java_io_DataOutputStream::writeInt(out, idAt(self, i));
        }
    }
    // Taken before the exception is dropped. Even when the data stream could not be made,
    // finishReplacement must run with false, to close the file stream and remove the temporary
    // file.
    const bool written = out != nullptr && !raised();
    dropRaised();
    if (!finishReplacement(file, self->storePath, written)) {
        throwStoreFailed();
        return false;
    }
    return true;
}

bool RecordStore::writeRecordFile(RecordStore* self, int32_t id, ByteArray* data, int32_t offset, int32_t numBytes) {
    String* path = recordPathOf(self, id);
    java_io_OutputStream* out = path != nullptr ? beginReplacement(path) : nullptr;
    if (out == nullptr) {
        throwStoreFailed();
        return false;
    }
    // A null data gives an empty record.
    if (data != nullptr) {
        java_io_OutputStream::table(out)->writeFrom(out, data, offset, numBytes);
    }
    // Any exception from the write, whatever its class, counts as a failed write and reaches the
    // caller as RecordStoreException.
    const bool written = !raised();
    dropRaised();
    if (!finishReplacement(out, path, written)) {
        throwStoreFailed();
        return false;
    }
    return true;
}

// Reads the whole file or reports nothing; a record is not cut to fit the buffer. Zero also stands
// for an empty record, and no exception tells the cases apart, because a failed read is dropped
// here.
int32_t RecordStore::readRecordInto(RecordStore* self, int32_t id, ByteArray* buffer, int32_t offset) {
    javax_microedition_io_File* record = recordFileOf(self, id);
    if (record == nullptr || !javax_microedition_io_File::exists(record)) {
        return 0;
    }
    const int32_t size = javax_microedition_io_File::fileSize(record);
    java_io_InputStream* file = javax_microedition_io_File::openInputStream(record);
    if (file == nullptr) {
        return 0;
    }
    java_io_DataInputStream* in = java_io_DataInputStream::make(file);
    if (in != nullptr) {
        java_io_DataInputStream::readFully(in, buffer, offset, size);
    }
    const bool complete = in != nullptr && !raised();
    dropRaised();
    java_io_InputStream::table(file)->close(file);
    return complete ? size : 0;
}

// The object stays in the table of open stores, so the next open of the same store answers it
// without reading the index.
void RecordStore::closeRecordStore(RecordStore* self) {
    PendingExceptionScope scope;
    writeStoreFile(self);
}

int32_t RecordStore::addRecord(RecordStore* self, ByteArray* data, int32_t offset, int32_t numBytes) {
    PendingExceptionScope scope;
    if (freeSpace() < numBytes) {
        throwStoreFull();
        return 0;
    }
    // Boxed before anything changes, so that a failure here leaves the store as it was.
    java_lang_Integer* boxed = java_lang_Integer::make(self->lastRecordId + 1);
    if (boxed == nullptr) {
        return 0;
    }
    // The last id and the list change before the writes, because writeStoreFile takes both from
    // the object.
    self->lastRecordId += 1;
    java_util_Vector::addElement(self->recordIds, boxed);
    // The record goes first, so the index never lists bytes that were not written. If the index
    // write fails, the record's file stays unlisted and the next add, which gets the same id,
    // replaces it.
    if (!writeRecordFile(self, boxed->value, data, offset, numBytes) || !writeStoreFile(self)) {
        // What is on the disk still holds the store without the record; so does the object.
        java_util_Vector::removeElementAt(self->recordIds, java_util_Vector::size(self->recordIds) - 1);
        // With a last id of 7, the attempt used 8 and a failure puts 7 back, in step with the
        // index on disk.
        self->lastRecordId -= 1;
        return 0;
    }
    return boxed->value;
}

void RecordStore::setRecord(RecordStore* self, int32_t id, ByteArray* data, int32_t offset, int32_t numBytes) {
    PendingExceptionScope scope;
    if (positionOf(self, id) < 0) {
        throwInvalidId(id);
        return;
    }
    const int32_t oldSize = getRecordSize(self, id);
    if (freeSpace() < numBytes - oldSize) {
        throwStoreFull();
        return;
    }
    // The index is rewritten only once the record's new bytes are in place. The method returns
    // nothing, so a pending exception is the sole sign that either write failed.
    if (writeRecordFile(self, id, data, offset, numBytes)) {
        writeStoreFile(self);
    }
}

ByteArray* RecordStore::getRecord(RecordStore* self, int32_t id) {
    PendingExceptionScope scope;
    if (positionOf(self, id) < 0) {
        throwInvalidId(id);
        return nullptr;
    }
    javax_microedition_io_File* record = recordFileOf(self, id);
    if (record == nullptr || !javax_microedition_io_File::exists(record)) {
        return nullptr;
    }
    // Sized from the file, so the record fits exactly from offset 0; an empty record gives an
    // array of length 0.
    ByteArray* bytes = newByteArray(javax_microedition_io_File::fileSize(record));
    if (bytes != nullptr) {
        readRecordInto(self, id, bytes, 0);
    }
    return bytes;
}

int32_t RecordStore::getRecord(RecordStore* self, int32_t id, ByteArray* buffer, int32_t offset) {
    PendingExceptionScope scope;
    if (positionOf(self, id) < 0) {
        throwInvalidId(id);
        return 0;
    }
    return readRecordInto(self, id, buffer, offset);
}

// The index stores no lengths, so the size comes from the record's file at each call.
int32_t RecordStore::getRecordSize(RecordStore* self, int32_t id) {
    if (positionOf(self, id) < 0) {
        throwInvalidId(id);
        return 0;
    }
    javax_microedition_io_File* record = recordFileOf(self, id);
    return record != nullptr ? javax_microedition_io_File::fileSize(record) : 0;
}

int32_t RecordStore::getSize(RecordStore* self) {
    PendingExceptionScope scope;
    int32_t total = 0;
    for (int32_t i = 0; i < java_util_Vector::size(self->recordIds); ++i) {
        total += getRecordSize(self, idAt(self, i));
        // An exception from one record must not end the sum or reach the caller. The total counts
        // record bytes only, without the index: records of 10, 0 and 25 bytes give 35.
        dropRaised();
    }
    return total;
}

int32_t RecordStore::getNumRecords(RecordStore* self) { return java_util_Vector::size(self->recordIds); }

// Must agree with the id addRecord gives. Deleting a record does not lower it, while a failed add
// hands its id back.
int32_t RecordStore::getNextRecordID(RecordStore* self) { return self->lastRecordId + 1; }

void RecordStore::deleteRecord(RecordStore* self, int32_t id) {
    PendingExceptionScope scope;
    const int32_t position = positionOf(self, id);
    if (position < 0) {
        return;
    }
    // Kept so that a failed index write can put the same object back at the same position, which
    // preserves the store's order.
    Object* boxed = java_util_Vector::elementAt(self->recordIds, position);
    java_util_Vector::removeElementAt(self->recordIds, position);
    // The index goes first: until it no longer lists the record, the record's bytes must stay.
    if (!writeStoreFile(self)) {
        java_util_Vector::insertElementAt(self->recordIds, boxed, position);
        return;
    }
    // A stop between the index write and this step leaves the old bytes in a file that is no
    // longer listed. That does not disturb later adds, because lastRecordId is unchanged and the
    // id is not given again.
    if (javax_microedition_io_File* record = recordFileOf(self, id); record != nullptr) {
        javax_microedition_io_File::create(record);
    }
}

// Must be entered with nothing pending, since the test in the loop would take an older exception
// for a failed delete; deleteRecordStore's scope sees to that. Walking from the end keeps the
// lower positions valid while entries are removed.
void RecordStore::deleteAllRecords(RecordStore* self) {
    for (int32_t i = java_util_Vector::size(self->recordIds) - 1; i >= 0; --i) {
        deleteRecord(self, idAt(self, i));
        // Stops at the first failure, with the records not yet deleted still listed and their
        // files whole.
        if (raised()) {
            return;
        }
    }
    // Emptied last, when no ids are left in it. This also discards the saved last id, so numbering
    // starts at 1 again once the store is reopened.
    if (javax_microedition_io_File* index = javax_microedition_io_File::make(self->storePath); index != nullptr) {
        javax_microedition_io_File::create(index);
    }
}

void RecordStore::deleteRecordStore(String* name) {
    PendingExceptionScope scope;
    // The records can be found only through the index, so the store is opened first. A missing
    // store thus raises RecordStoreNotFoundException, and a damaged index RecordStoreException.
    RecordStore* store = openRecordStore(name, false);
    if (store == nullptr) {
        return;
    }
    deleteAllRecords(store);
    // After a failure the object stays in the table, still matching the records that remain.
    if (raised()) {
        return;
    }
    // The next open reads the emptied index afresh.
    java_util_Hashtable::remove(statics().javax_microedition_rms_RecordStore_openStores, store->storePath);
}

ObjectArray* RecordStore::listRecordStores() {
    String* prefix = StaticClass::getStringConstant(kStorePrefix);
    String* suffix = StaticClass::getStringConstant(kFileSuffix);
    javax_microedition_io_File* folder = javax_microedition_io_File::make(javax_microedition_io_File::getStoreFolder());
    ObjectArray* files = folder != nullptr ? javax_microedition_io_File::list(folder, prefix, suffix) : nullptr;
    // A missing folder object or listing counts as no files, which gives an empty array and not
    // null.
    const int32_t count = files != nullptr ? files->length : 0;
    ObjectArray* names = newObjectArray(0, count);
    for (int32_t i = 0; names != nullptr && i < count; ++i) {
        auto* file = static_cast<String*>((*files)[i]);
        // Relies on each listed name having both the prefix and the suffix. With lengths 2 and 3,
        // a file name of 9 characters yields substring(2, 6), the 4 characters between. Characters
        // that safeFileName replaced come back as "_".
        String* name = String::substring(file, prefix->length(), file->length() - suffix->length());
        (*names)[i] = name;
    }
    return names;
}

RecordEnumerationImpl* RecordStore::enumerateRecords(RecordStore* self, Object*, Object*, bool) {
    auto* enumeration = newObject<RecordEnumerationImpl>();
    if (enumeration != nullptr) {
        enumeration->index = 0;
        enumeration->store = self;
    }
    return enumeration;
}

// ---------------------------------------------------------------------------------------------
// RecordEnumerationImpl
// ---------------------------------------------------------------------------------------------

const ObjectVirtualTable RecordEnumerationImpl::virtualTable = {
    Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, RecordEnumerationImpl::queryInterface,
};

// The entries are matched to the interface struct by position. nextRecord and previousRecord have
// the same signature, so swapping them would still compile.
const javax_microedition_rms_RecordEnumeration_Interface RecordEnumerationImpl::enumerationTable = {
    RecordEnumerationImpl::numRecords,
    RecordEnumerationImpl::nextRecord,
    RecordEnumerationImpl::nextRecordId,
    RecordEnumerationImpl::previousRecord,
    RecordEnumerationImpl::previousRecordId,
    RecordEnumerationImpl::hasNextElement,
    RecordEnumerationImpl::hasPreviousElement,
    RecordEnumerationImpl::reset,
    RecordEnumerationImpl::rebuild,
    RecordEnumerationImpl::keepUpdated,
    RecordEnumerationImpl::isKeptUpdated,
    RecordEnumerationImpl::destroy,
};

void RecordEnumerationImpl::writeInterfaceTables(RecordEnumerationImpl* self) {
    self->m_recordEnumerationInterface = &enumerationTable;
}

void RecordEnumerationImpl::registerFields(RecordEnumerationImpl* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->store)};
    registerReferenceFields(self, fields, 1);
}

// Answers the address of the field inside the object, not the table it points to. Callers read the
// table through it, and enumerationOf gets from that same address back to the object.
const void** RecordEnumerationImpl::queryInterface(Object* self, int32_t classId) {
    if (classId != ClassId::javax_microedition_rms_RecordEnumeration) {
        return nullptr;
    }
    return &static_cast<RecordEnumerationImpl*>(self)->m_recordEnumerationInterface;
}

namespace {

RecordEnumerationImpl* enumerationOf(const void** self) { return objectFromInterface<RecordEnumerationImpl>(self); }

}  // namespace

int32_t RecordEnumerationImpl::currentRecordId(RecordEnumerationImpl* self) {
    // The position can leave the list by stepping past either end, or because records were deleted
    // meanwhile, as the list is live.
    if (self->index < 0 || self->index >= RecordStore::getNumRecords(self->store)) {
        StringBuffer* message = StringBuffer::make(16);
        if (message != nullptr) {
            appendConstant(message, kEmptyText);
            StringBuffer::append(message, self->index);
        }
        throwNewException(ClassId::javax_microedition_rms_InvalidRecordIDException,
                          message != nullptr ? StringBuffer::toString(message) : nullptr);
        // Zero is only a filler here; callers must test raised() before using the id.
        return 0;
    }
    return idAt(self->store, self->index);
}

int32_t RecordEnumerationImpl::numRecords(const void** self) { return RecordStore::getNumRecords(enumerationOf(self)->store); }

namespace {

// Both results of one step, so that the four next and previous operations can share
// stepEnumeration and each take its half.
struct Stepped {
    int32_t id;
    ByteArray* record;
};

// Reads the id at the enumeration's position (and the record, when asked), then moves the position
// by direction. When either read raises, the position stays and the answer is zero and null.
Stepped stepEnumeration(const void** self, int32_t direction, bool readRecord) {
    PendingExceptionScope scope;
    RecordEnumerationImpl* enumeration = enumerationOf(self);
    const int32_t id = RecordEnumerationImpl::currentRecordId(enumeration);
    if (raised()) {
        return {0, nullptr};
    }
    ByteArray* record = nullptr;
    if (readRecord) {
        // A null record without an exception, as for a file that has disappeared, does not count
        // as a failure, and the position still moves.
        record = RecordStore::getRecord(enumeration->store, id);
        if (raised()) {
            return {0, nullptr};
        }
    }
    // The id is read before the move in both directions. With ids 2, 5, 9 and position 0,
    // nextRecordId gives 2 and moves to 1; previousRecordId then gives 5 and moves back to 0.
    enumeration->index += direction;
    return {id, record};
}

}  // namespace

ByteArray* RecordEnumerationImpl::nextRecord(const void** self) { return stepEnumeration(self, 1, true).record; }

// Asks for no record, so no record file is touched.
int32_t RecordEnumerationImpl::nextRecordId(const void** self) { return stepEnumeration(self, 1, false).id; }

ByteArray* RecordEnumerationImpl::previousRecord(const void** self) { return stepEnumeration(self, -1, true).record; }

int32_t RecordEnumerationImpl::previousRecordId(const void** self) { return stepEnumeration(self, -1, false).id; }

bool RecordEnumerationImpl::hasNextElement(const void** self) {
    RecordEnumerationImpl* enumeration = enumerationOf(self);
    // Compares with the live count, so a record added after the last step makes this true again.
    return enumeration->index < RecordStore::getNumRecords(enumeration->store);
}

bool RecordEnumerationImpl::hasPreviousElement(const void** self) { return enumerationOf(self)->index >= 1; }

void RecordEnumerationImpl::reset(const void** self) { enumerationOf(self)->index = 0; }

// Nothing to do: the enumeration keeps no copy of the ids that could fall behind the store.
void RecordEnumerationImpl::rebuild(const void**) {}

void RecordEnumerationImpl::keepUpdated(const void**, bool) {}

// False whatever keepUpdated was given, since that call stores nothing.
bool RecordEnumerationImpl::isKeptUpdated(const void**) { return false; }

// The interface's own destroy, separate from Object::destroy in the virtual table. It releases
// nothing, and the enumeration can still be used afterwards.
void RecordEnumerationImpl::destroy(const void**) {}

void registerRecordStoreClasses() {
    registerInstanceFactory(ClassId::javax_microedition_rms_RecordStore, makeInstance<RecordStore>);
    registerInstanceFactory(ClassId::javax_microedition_rms_RecordEnumerationImpl, makeInstance<RecordEnumerationImpl>);
}
