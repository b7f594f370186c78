// The saved game: one byte array of 32 sections, stored whole as record 1 of the game's record store.
// Section 0 says which sections hold data; a byte never written holds 'B'; 16-bit values are stored
// low byte first. Every write goes through a cursor bounded by its own section and the buffer, so a
// table larger than its section, or a buffer of the wrong size, can never spill into another section.
#include <initializer_list>

#include "device/program.h"
#include "device/record_store.h"
#include "game/script/script.h"
#include "game/world/actor.h"
#include "game/game.h"
#include "game/resource_errors.h"
#include "game/world/location.h"
#include "runtime/application.h"
#include "runtime/debug.h"
#include "runtime/translated.h"

namespace {

constexpr int32_t kSectionCount = 32;
constexpr int32_t kStoreName = 61;
constexpr int32_t kSaveRecord = 1;
constexpr int8_t kUnwritten = 'B';
constexpr int32_t kUnwrittenShort = 0x4242;  // a 16-bit field never written: two 'B' bytes

constexpr int32_t kHeaderSection = 0;
constexpr int32_t kLastLocationSection = 28;

constexpr int32_t kCaseObjectRecordSize = 12;
constexpr int32_t kSavedCaseObjects = 67;
constexpr int32_t kCaseObjectTail = 36;

int32_t sectionSize(int32_t section) {
    ShortArray* sizes = Game::statics.references.saveSectionSizes;
    if (sizes == nullptr || section < 0 || section >= sizes->length) {
        return 0;
    }
    return (*sizes)[section];
}

int32_t totalSize() {
    const int32_t total = Game::saveSectionOffset(kSectionCount);
    return total > 0 ? total : 0;
}

// Reads and writes within [position, end) of the save buffer; anything outside is dropped, but the
// position still moves so that each field keeps its place.
struct Cursor {
    int32_t position;
    int32_t end;

    explicit Cursor(int32_t section) {
        position = Game::saveSectionOffset(section);
        const int32_t size = sectionSize(section);
        end = position + (size > 0 ? size : 0);
        ByteArray* buffer = Game::statics.references.saveBuffer;
        const int32_t length = buffer != nullptr ? buffer->length : 0;
        if (end > length) {
            end = length;
        }
    }

    bool holds(int32_t at) const { return at >= 0 && at < end; }

    void putByte(int32_t value) {
        if (holds(position)) {
            (*Game::statics.references.saveBuffer)[position] = static_cast<int8_t>(value);
        }
        ++position;
    }
    void putShort(int32_t value) {
        putByte(value);
        putByte(value >> 8);
    }
    void skip(int32_t bytes) { position += bytes; }
    // False for a byte outside the section; else the byte as stored (signed).
    bool takeByte(int32_t& value) {
        const bool inside = holds(position);
        if (inside) {
            value = (*Game::statics.references.saveBuffer)[position];
        }
        ++position;
        return inside;
    }
    bool takeShort(int32_t& value) {
        int32_t low = 0;
        int32_t high = 0;
        const bool lowInside = takeByte(low);
        const bool inside = takeByte(high) && lowInside;
        value = static_cast<int16_t>((low & 0xFF) | (high << 8));
        return inside;
    }
};

// Pack: the low byte (or the 16-bit value) of count elements of a short array, every stride-th from
// start on. Elements beyond the array leave their bytes unwritten.
void packBytes(Cursor& cursor, ShortArray* array, int32_t start, int32_t stride, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        const int32_t at = start + k * stride;
        if (array != nullptr && at < array->length) {
            cursor.putByte((*array)[at]);
        } else {
            cursor.skip(1);
        }
    }
}

void packShorts(Cursor& cursor, ShortArray* array, int32_t start, int32_t stride, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        const int32_t at = start + k * stride;
        if (array != nullptr && at < array->length) {
            cursor.putShort((*array)[at]);
        } else {
            cursor.skip(2);
        }
    }
}

// Unpack: a byte replaces only the low byte of its element. A section is written whole, so a byte of
// a record the table held when the section was written is a value, 66 ('B') too; only past what the
// table held then does a 'B' mark a byte never written, which is skipped. `written` answers for the
// k-th byte.
template <class WrittenTest>
void unpackBytes(Cursor& cursor, ShortArray* array, int32_t start, int32_t stride, int32_t count,
                 WrittenTest written) {
    for (int32_t k = 0; k < count; ++k) {
        int32_t value = 0;
        const int32_t at = start + k * stride;
        if (cursor.takeByte(value) && (value != kUnwritten || written(k)) && array != nullptr && at < array->length) {
            (*array)[at] = static_cast<int16_t>(((*array)[at] & 0xFF00) | (value & 0xFF));
        }
    }
}

// The tables of sections 4 to 7 (the progress flags, the location records, the object records) have
// the length the game's data gives them, the same when the section was written as now: every byte
// read into them was written.
bool everyByteWritten(int32_t) { return true; }

// Section 8 writes a case object's byte and its first word for the same records, those its table
// held: a record whose word reads as two unwritten bytes was not in the table. A word the section
// has no room for says nothing, and the record counts as written.
bool caseObjectWritten(int32_t record) {
    Cursor words(8);
    words.skip(kSavedCaseObjects + 2 * record);
    int32_t word = 0;
    return !words.takeShort(word) || word != kUnwrittenShort;
}

// A 16-bit value is skipped only when both its bytes are unwritten ones: a 66 that was really
// written is kept.
void unpackShorts(Cursor& cursor, ShortArray* array, int32_t start, int32_t stride, int32_t count, bool skipUnwritten) {
    for (int32_t k = 0; k < count; ++k) {
        const int32_t at = start + k * stride;
        int32_t value = 0;
        if (!cursor.takeShort(value) || array == nullptr || at >= array->length) {
            continue;
        }
        if (skipUnwritten && value == kUnwrittenShort) {
            continue;
        }
        (*array)[at] = static_cast<int16_t>(value);
    }
}

int32_t recordCount(ShortArray* array, int32_t recordSize) { return array != nullptr ? array->length / recordSize : 0; }

ShortArray* shortsAt(ObjectArray* arrays, int32_t index) {
    if (arrays == nullptr || index < 0 || index >= arrays->length) {
        return nullptr;
    }
    return static_cast<ShortArray*>((*arrays)[index]);
}

ByteArray* currentScriptFlags() {
    ObjectArray* flags = Game::statics.references.locationScriptFlags;
    const int32_t location = Game::statics.currentLocation;
    if (flags == nullptr || location < 0 || location >= flags->length) {
        return nullptr;
    }
    return static_cast<ByteArray*>((*flags)[location]);
}

ObjectArray* currentSlotActors() { return world::slotTable(Game::statics.references.levelActors); }

// The header byte of a section: byte section - 1 of section 0.
int32_t headerAt(int32_t section) {
    const int32_t at = section - 1;
    return at >= 0 && at < sectionSize(kHeaderSection) && Game::statics.references.saveBuffer != nullptr &&
                   at < Game::statics.references.saveBuffer->length
               ? at
               : -1;
}

void writeLocation(Cursor& cursor) {
    if (ByteArray* flags = currentScriptFlags(); flags != nullptr) {
        for (int32_t i = 0; i < flags->length; ++i) {
            cursor.putByte((*flags)[i]);
        }
    }
    if (ObjectArray* actors = currentSlotActors(); actors != nullptr) {
        for (int32_t i = 0; i < actors->length; ++i) {
            if (CActor* actor = world::actorAt(actors, i); world::hasWord(actor, world::ActorWord::state)) {
                cursor.putByte(world::word(actor, world::ActorWord::state));
            } else {
                cursor.skip(1);
            }
        }
    }
}

void readLocation(Cursor& cursor) {
    int32_t value = 0;
    if (ByteArray* flags = currentScriptFlags(); flags != nullptr) {
        for (int32_t i = 0; i < flags->length; ++i) {
            if (cursor.takeByte(value)) {
                (*flags)[i] = static_cast<int8_t>(value);
            }
        }
    }
    if (ObjectArray* actors = currentSlotActors(); actors != nullptr) {
        for (int32_t i = 0; i < actors->length; ++i) {
            if (cursor.takeByte(value)) {
                world::setWord(world::actorAt(actors, i), world::ActorWord::state, value);
            }
        }
    }
}

void packStatistics(Cursor& cursor) {
    GameReferenceStatics& references = Game::statics.references;
    packShorts(cursor, references.statistics, 0, 1,
               references.statistics != nullptr ? references.statistics->length : 0);
    packShorts(cursor, references.progressValues, 0, 1,
               references.progressValues != nullptr ? references.progressValues->length : 0);
    for (int32_t mode = 0; references.modeValues != nullptr && mode < references.modeValues->length; ++mode) {
        ShortArray* values = shortsAt(references.modeValues, mode);
        packShorts(cursor, values, 0, 1, values != nullptr ? values->length : 0);
    }
}

void unpackStatistics(Cursor& cursor) {
    GameReferenceStatics& references = Game::statics.references;
    unpackShorts(cursor, references.statistics, 0, 1,
                 references.statistics != nullptr ? references.statistics->length : 0, false);
    unpackShorts(cursor, references.progressValues, 0, 1,
                 references.progressValues != nullptr ? references.progressValues->length : 0, false);
    for (int32_t mode = 0; references.modeValues != nullptr && mode < references.modeValues->length; ++mode) {
        ShortArray* values = shortsAt(references.modeValues, mode);
        unpackShorts(cursor, values, 0, 1, values != nullptr ? values->length : 0, false);
    }
}

void packFlagTables(Cursor& cursor, bool write) {
    ObjectArray* tables = Game::statics.references.flagTables;
    for (int32_t t = 0; tables != nullptr && t < tables->length; ++t) {
        ShortArray* table = shortsAt(tables, t);
        const int32_t count = table != nullptr ? table->length : 0;
        if (write) {
            packShorts(cursor, table, 0, 1, count);
        } else {
            unpackShorts(cursor, table, 0, 1, count, false);
        }
    }
}

// Writes the save buffer as record 1 of the game's store; null when it is stored, else what failed.
const char* storeSaveRecord() {
    using rms::RecordStore;
    RecordStore* store = RecordStore::openRecordStore(StaticClass::getStringConstant(kStoreName), true);
    if (readFailed(0) || store == nullptr) {
        return "the record store could not be opened";
    }
    ByteArray* buffer = Game::statics.references.saveBuffer;
    RecordStore::setRecord(store, kSaveRecord, buffer, 0, buffer->length);
    const bool stored = !readFailed(1);
    RecordStore::closeRecordStore(store);
    const bool closed = !readFailed(2);
    if (!stored) {
        return "its record could not be written";
    }
    return closed ? nullptr : "the record store's index could not be written as it closed";
}

}  // namespace

int32_t Game::saveSectionOffset(int32_t section) {
    int32_t offset = 0;
    for (int32_t i = 0; i < section && i < kSectionCount; ++i) {
        offset += sectionSize(i);
    }
    return offset;
}

void Game::writeSaveSection(int32_t section) {
    if (statics.references.saveBuffer == nullptr) {
        return;
    }
    GameReferenceStatics& references = statics.references;
    Cursor cursor(section);
    switch (section) {
        case 1: cursor.putShort(statics.gameFlags); break;
        case 2: cursor.putShort(statics.currentLocation); break;
        case 3: packStatistics(cursor); break;
        case 4:
            packBytes(cursor, references.progressFlags, 0, 1,
                      references.progressFlags != nullptr ? references.progressFlags->length : 0);
            break;
        case 5:
            packBytes(cursor, references.locationTable, 0, kLocationRecordSize,
                      recordCount(references.locationTable, kLocationRecordSize));
            break;
        case 6:
            packBytes(cursor, references.locationTable, 1, kLocationRecordSize,
                      recordCount(references.locationTable, kLocationRecordSize));
            break;
        case 7:
            packBytes(cursor, references.objectRecords, 0, kObjectRecordWords,
                      recordCount(references.objectRecords, kObjectRecordWords));
            break;
        case 8:
            packBytes(cursor, references.caseObjects, 2, kCaseObjectRecordSize, kSavedCaseObjects);
            packShorts(cursor, references.caseObjects, 0, kCaseObjectRecordSize, kSavedCaseObjects);
            packShorts(cursor, references.caseObjects, kSavedCaseObjects * kCaseObjectRecordSize, 1, kCaseObjectTail);
            break;
        case 9: packFlagTables(cursor, true); break;
        default:
            if (section >= kFirstLocationSection && section <= kLastLocationSection) {
                writeLocation(cursor);
            }
            break;
    }
    if (const int32_t at = headerAt(section); at >= 0) {
        (*statics.references.saveBuffer)[at] = 1;
    }
}

void Game::readSaveSection(int32_t section) {
    const int32_t at = headerAt(section);
    if (at < 0 || (*statics.references.saveBuffer)[at] == 0) {
        return;
    }
    GameReferenceStatics& references = statics.references;
    Cursor cursor(section);
    int32_t value = 0;
    switch (section) {
        case 1:
            if (cursor.takeShort(value) && value != kUnwrittenShort) {
                statics.gameFlags = value & 0xFFFF;
            }
            break;
        case 2:
            if (cursor.takeShort(value) && value != kUnwrittenShort) {
                statics.currentLocation = value;
            }
            break;
        case 3: unpackStatistics(cursor); break;
        case 4:
            unpackBytes(cursor, references.progressFlags, 0, 1,
                        references.progressFlags != nullptr ? references.progressFlags->length : 0, everyByteWritten);
            break;
        case 5:
            unpackBytes(cursor, references.locationTable, 0, kLocationRecordSize,
                        recordCount(references.locationTable, kLocationRecordSize), everyByteWritten);
            break;
        case 6:
            unpackBytes(cursor, references.locationTable, 1, kLocationRecordSize,
                        recordCount(references.locationTable, kLocationRecordSize), everyByteWritten);
            break;
        case 7:
            unpackBytes(cursor, references.objectRecords, 0, kObjectRecordWords,
                        recordCount(references.objectRecords, kObjectRecordWords), everyByteWritten);
            break;
        case 8:
            unpackBytes(cursor, references.caseObjects, 2, kCaseObjectRecordSize, kSavedCaseObjects, caseObjectWritten);
            unpackShorts(cursor, references.caseObjects, 0, kCaseObjectRecordSize, kSavedCaseObjects, true);
            unpackShorts(cursor, references.caseObjects, kSavedCaseObjects * kCaseObjectRecordSize, 1, kCaseObjectTail,
                         true);
            break;
        case 9: packFlagTables(cursor, false); break;
        default:
            if (section >= kFirstLocationSection && section <= kLastLocationSection) {
                readLocation(cursor);
            }
            break;
    }
}

void Game::writeSaveSections() {
    for (int32_t section = 1; section <= 9; ++section) {
        writeSaveSection(section);
    }
}

void Game::readSaveSections() {
    for (int32_t section = 1; section <= 9; ++section) {
        readSaveSection(section);
    }
}

void Game::readLocationSections() {
    const int32_t location = statics.currentLocation;
    if (location < 0 || location > kLastLocationSection - kFirstLocationSection) {
        return;
    }
    for (int32_t section : {2, kFirstLocationSection + location, 5, 6, 7, 8, 9, 3, 4}) {
        readSaveSection(section);
    }
}

void Game::clearSaveBuffer() {
    ByteArray* buffer = statics.references.saveBuffer;
    if (buffer == nullptr) {
        return;
    }
    const int32_t header = sectionSize(kHeaderSection);
    for (int32_t i = 0; i < buffer->length; ++i) {
        (*buffer)[i] = i < header ? 0 : kUnwritten;
    }
}

bool Game::hasSaveData() {
    ByteArray* buffer = statics.references.saveBuffer;
    const int32_t header = sectionSize(kHeaderSection);
    if ((statics.gameFlags & GAME_FLAG_NO_SAVED_GAME) != 0 || buffer == nullptr || header <= 0) {
        return false;
    }
    for (int32_t i = 0; i < header && i < buffer->length; ++i) {
        if ((*buffer)[i] != 0) {
            return true;
        }
    }
    return false;
}

void Game::loadSaveData() {
    using rms::RecordStore;
    statics.references.saveBuffer = nullptr;
    const int32_t total = totalSize();
    RecordStore* store = RecordStore::openRecordStore(StaticClass::getStringConstant(kStoreName), true);
    if (!readFailed(0) && store != nullptr) {
        const int32_t records = RecordStore::getNumRecords(store);
        if (!readFailed(1)) {
            if (records > 0) {
                ByteArray* record = RecordStore::getRecord(store, kSaveRecord);
                // A record of another size (short, stale or damaged) would put sections in the wrong
                // places: the game starts clean instead.
                if (!readFailed(2) && record != nullptr && record->length == total) {
                    statics.references.saveBuffer = record;
                }
            } else {
                statics.references.saveBuffer = newByteArray(total);
                clearSaveBuffer();
                ByteArray* buffer = statics.references.saveBuffer;
                if (buffer != nullptr) {
                    RecordStore::addRecord(store, buffer, 0, total);
                    readFailed(3);
                }
            }
        }
        RecordStore::closeRecordStore(store);
        readFailed(4);
    }
    // Without a usable record the game plays on a cleared buffer that is not stored yet.
    if (statics.references.saveBuffer == nullptr) {
        statics.references.saveBuffer = newByteArray(total);
        clearSaveBuffer();
    }
}

bool Game::writeSaveData() {
    if (statics.references.saveBuffer == nullptr) {
        return false;
    }
    const char* failure = storeSaveRecord();
    if (failure == nullptr) {
        return true;
    }
    debugPrint("saved game: %s; the game was not saved", failure);
    noticeFailedSave();
    return false;
}

int32_t statistic(int32_t index) {
    ShortArray* values = Game::statics.references.statistics;
    return has(values, index) ? (*values)[index] : 0;
}

void setStatistic(int32_t index, int32_t value) {
    ShortArray* values = Game::statics.references.statistics;
    if (has(values, index)) {
        (*values)[index] = static_cast<int16_t>(value);
    }
}

void Game::clearStatistics() {
    ShortArray* statistics = statics.references.statistics;
    for (int32_t i = 0; statistics != nullptr && i < statistics->length; ++i) {
        if (i != STAT_GAME_MODE) {
            (*statistics)[i] = 0;
        }
    }
}
