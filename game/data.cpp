// Game data: every table, text, sprite and sound is a numbered data entry. The data index says
// which numbered pack holds each entry; an entry is fetched from a pack held in memory or by reading
// through the pack file. Text packs are arrays of byte strings, and the typed readers turn entries
// into tables of 16-bit values. Everything here is big-endian (DataInputStream).
//
// The readers catch java.lang.Exception and carry on with null, as the game's resource readers do.
// A truncated or corrupt entry or pack gives null rather than a partly filled array, and every walk
// over the data is bounded by the bytes that are really there. Every count and length is checked
// against the bytes left before anything is allocated for it: one larger than they can hold is
// damaged data, said so in the debug output.
#include <algorithm>

#include "game/drawing/gui.h"
#include "game/game.h"
#include "game/resource_errors.h"
#include "runtime/application.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "runtime/translated.h"

namespace {

// String constants naming the resources: the path prefix, the index, the leading zeros of a pack
// number, and a pack name's prefix and suffix.
constexpr int32_t kResourcePrefix = 137;
constexpr int32_t kDataIndexName = 138;
constexpr int32_t kPackNumberZeros = 139;
constexpr int32_t kPackNamePrefix = 140;
constexpr int32_t kPackNameSuffix = 141;

// The number of characters a pack number keeps in its file name; dataPackName cuts the padded
// number down to its last three.
constexpr int32_t kPackNumberDigits = 3;
// A length byte of 255 is a marker, not a length: the real length follows as an unsigned short. A
// text of exactly 255 bytes therefore needs the long form too.
constexpr int32_t kTextLengthEscape = 255;
constexpr int32_t kTextCountLimit = 8;  // packs 0..7 hold the text-bearing entries

// Entry ids, looked up through the data index. Each table loader below depends on the layout of
// its own entry, so a number here and the loader's sequence of reads must change together.
constexpr int32_t kGuiTablesEntry = 53;
constexpr int32_t kCaseTablesEntry = 55;
constexpr int32_t kObjectRecordsEntry = 56;
constexpr int32_t kTopicListsEntry = 57;
constexpr int32_t kTipTableEntry = 58;

int32_t available(java_io_DataInputStream* stream) { return java_io_InputStream::table(stream)->available(stream); }

void close(java_io_DataInputStream* stream) { java_io_InputStream::table(stream)->close(stream); }

// A count read from the data whose items, each of at least itemBytes, the rest of the stream can
// hold; otherwise the data is damaged, and the message names what the count was for.
bool fits(java_io_DataInputStream* stream, int64_t count, int64_t itemBytes, const char* what) {
    // The check takes available() as all the bytes still to come. A stream that reported only part
    // of them would have good data refused as damaged.
    const int32_t left = available(stream);
    // The product is worked out in 64 bits, so a huge count cannot wrap to a small one: 0x7FFFFFFF
    // items of 4 bytes give 8589934588, which is refused. A negative count is refused first, and a
    // count of 0 fits even at the end of the data.
    if (count >= 0 && count * itemBytes <= left) {
        return true;
    }
    reportDamagedData("Game data: %s %lld does not fit the %d bytes left", what, static_cast<long long>(count),
                      static_cast<int>(left));
    return false;
}

// Also answers false for a null array, so callers can test a table that was not loaded and an
// index into it in one step.
template <class ArrayType>
bool inRange(ArrayType* array, int32_t index) {
    return array != nullptr && index >= 0 && index < array->length;
}

// Reads n shorts into a fresh array; null when the data ends first.
ShortArray* readShortsInto(java_io_DataInputStream* stream, int32_t count, int32_t label) {
    // The count is not checked here: the caller must already have passed it through fits, which
    // also rules out a negative one.
    ShortArray* array = newShortArray(count);
    if (array == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t value = java_io_DataInputStream::readShort(stream);
        // Asked after each read and before the value is stored, because a failed read has no
        // usable value. The label comes from the caller, so that it follows on from the caller's
        // own labels.
        if (readFailed(label)) {
            return nullptr;
        }
        (*array)[i] = static_cast<int16_t>(value);
    }
    return array;
}

// The game has exactly 27 layers and addresses them by number: a layer the data leaves out (or cuts
// short) is empty, and any beyond the 27 are dropped.
void keepGuiLayers(ObjectArray* read) {
    // A null list counts as 0 layers, so even a GUI entry that could not be read ends in 27 empty
    // layers rather than a null table.
    const int32_t count = read != nullptr ? read->length : 0;
    if (count != kGuiLayerCount) {
        reportDamagedData("GUI data: %d layers instead of %d", static_cast<int>(count),
                          static_cast<int>(kGuiLayerCount));
    }
    ObjectArray* layers = newObjectArray(0, kGuiLayerCount);
    Game::statics.references.guiLayers = layers;
    for (int32_t i = 0; layers != nullptr && i < kGuiLayerCount; ++i) {
        // With 25 layers read, layers 25 and 26 come out empty; with 30 read, 27 to 29 are not
        // copied. A slot whose own read failed is null and becomes empty as well.
        ShortArray* layer = i < count ? static_cast<ShortArray*>((*read)[i]) : nullptr;
        if (layer == nullptr) {
            layer = newShortArray(0);
        }
        (*layers)[i] = layer;
    }
}

}  // namespace

// Gives null when the resource does not exist, which callers test before reading. The caller owns
// the stream and has to close it on every way out.
java_io_DataInputStream* Game::openResourceStream(String* name) {
    String* path = String::concat(StaticClass::getStringConstant(kResourcePrefix), name);
    java_io_InputStream* resource = Class::getResourceAsStream(path);
    return resource != nullptr ? java_io_DataInputStream::make(resource) : nullptr;
}

// Builds the two parallel tables that turn an entry id into a pack number and a position in that
// pack. The index is one byte for the pack count, an int for the entry count, then one int for
// each entry. This has to run before getDataEntry, loadDataPack or reloadTextPacks can find
// anything, since they treat missing tables as out of range.
void Game::loadDataIndex() {
    java_io_DataInputStream* stream = openResourceStream(StaticClass::getStringConstant(kDataIndexName));
    if (stream == nullptr) {
        return;
    }
    const int32_t packCount = java_io_DataInputStream::readUnsignedByte(stream);
    if (readFailed(0)) {
        close(stream);
        return;
    }
    const int32_t entryCount = java_io_DataInputStream::readInt(stream);
    if (readFailed(1) || !fits(stream, entryCount, 4, "data index: entry count")) {
        close(stream);
        return;
    }
    GameReferenceStatics& references = statics.references;
    // One slot for each pack, filled by loadDataPack. An empty slot means that the pack's entries
    // are read from its file.
    references.dataPacks = newObjectArray(0, packCount);
    references.entryPack = newByteArray(entryCount);
    references.entryIndex = newIntArray(entryCount);
    for (int32_t id = 0; id < entryCount && references.entryPack != nullptr && references.entryIndex != nullptr; ++id) {
        // The word packs two numbers: bits 24 to 30 are the pack, the low 24 bits the entry's
        // position in it. 0x0500000C means pack 5, position 12. The top bit is masked off, which
        // keeps the pack within 0 to 127 and so not negative in its signed byte.
        const auto word = static_cast<uint32_t>(java_io_DataInputStream::readInt(stream));
        if (readFailed(2)) {
            close(stream);
            return;
        }
        (*references.entryPack)[id] = static_cast<int8_t>((word >> 24) & 0x7F);
        (*references.entryIndex)[id] = static_cast<int32_t>(word & 0xFFFFFF);
    }
    close(stream);
}

// Pads by putting the zeros in front and keeping the last three characters. With two zeros, pack 7
// becomes 007, and pack 12 becomes 0012 and then 012. The result has no path prefix;
// openResourceStream adds that.
String* Game::dataPackName(int32_t pack) {
    String* number = String::concat(StaticClass::getStringConstant(kPackNumberZeros), String::valueOf(pack));
    if (number == nullptr) {
        return nullptr;
    }
    const int32_t length = number->length();
    String* digits = String::substring(number, length > kPackNumberDigits ? length - kPackNumberDigits : 0);
    String* name = String::concat(StaticClass::getStringConstant(kPackNamePrefix), digits);
    return String::concat(name, StaticClass::getStringConstant(kPackNameSuffix));
}

java_io_DataInputStream* Game::openDataPack(int32_t pack) { return openResourceStream(dataPackName(pack)); }

// Finds the entry's pack and position in the index, then takes one of two routes: the pack held in
// memory, or a walk through the pack file from its start. A held pack gives out its own array, not
// a copy, so changing the bytes changes them for later callers too. Null stands for an unknown id
// as well as for damaged data.
ByteArray* Game::getDataEntry(int32_t id) {
    GameReferenceStatics& references = statics.references;
    if (!inRange(references.entryPack, id) || !inRange(references.entryIndex, id)) {
        return nullptr;
    }
    const int32_t pack = (*references.entryPack)[id];
    const int32_t index = (*references.entryIndex)[id];
    if (inRange(references.dataPacks, pack)) {
        // A held pack settles the matter: if the position lies outside it, the answer is null and
        // the file is not tried.
        if (auto* held = static_cast<ObjectArray*>((*references.dataPacks)[pack]); held != nullptr) {
            return inRange(held, index) ? static_cast<ByteArray*>((*held)[index]) : nullptr;
        }
    }
    java_io_DataInputStream* stream = openDataPack(pack);
    if (stream == nullptr) {
        return nullptr;
    }
    // The count is read just to move past it; the walk below finds the end of the data by itself.
    java_io_DataInputStream::readInt(stream);  // the pack's entry count
    if (readFailed(0)) {
        reportDamagedData("Game data: data pack: the data ends before its entry count");
        close(stream);
        return nullptr;
    }
    // Entries have no offset table, so each one before the wanted one is stepped over by its
    // length. For position 2 after entries of 10 and 6 bytes, the walk passes 4 + 14 + 10 = 28
    // bytes before it reaches the wanted length. The cost grows with the position, which is why
    // loadDataPack helps when many entries are needed.
    for (int32_t skipped = 0; skipped < index; ++skipped) {
        const int32_t length = java_io_DataInputStream::readInt(stream);
        if (readFailed(1)) {
            reportDamagedData("Game data: data pack: the data ends before entry %d of it", static_cast<int>(skipped));
            close(stream);
            return nullptr;
        }
        if (!fits(stream, length, 1, "data pack: entry length")) {
            close(stream);
            return nullptr;
        }
        java_io_DataInputStream::skipBytes(stream, length);
        if (readFailed(2)) {
            close(stream);
            return nullptr;
        }
    }
    const int32_t length = java_io_DataInputStream::readInt(stream);
    if (readFailed(3)) {
        reportDamagedData("Game data: data pack: the data ends before entry %d of it", static_cast<int>(index));
        close(stream);
        return nullptr;
    }
    if (!fits(stream, length, 1, "data pack: entry length")) {
        close(stream);
        return nullptr;
    }
    ByteArray* entry = newByteArray(length);
    if (entry == nullptr) {
        close(stream);
        return nullptr;
    }
    java_io_DataInputStream::readFully(stream, entry);
    // The outcome is noted before the close, so the stream is closed whether or not the entry was
    // read in full.
    const bool complete = !readFailed(4);
    close(stream);
    return complete ? entry : nullptr;
}

// Reads a whole pack into its slot, after which getDataEntry serves its entries from memory. Does
// nothing for a pack already held or a number outside the index's range, so calling it twice costs
// no second read. On failure the slot stays empty and entries still come from the file.
void Game::loadDataPack(int32_t pack) {
    if (!inRange(statics.references.dataPacks, pack) || (*statics.references.dataPacks)[pack] != nullptr) {
        return;
    }
    java_io_DataInputStream* stream = openDataPack(pack);
    if (stream == nullptr) {
        return;
    }
    const int32_t count = java_io_DataInputStream::readInt(stream);
    if (readFailed(0) || !fits(stream, count, 4, "data pack: entry count")) {
        close(stream);
        return;
    }
    // Held only on this frame until it is complete: a truncated pack is not kept.
    ObjectArray* entries = newObjectArray(0, count);
    for (int32_t i = 0; entries != nullptr && i < count; ++i) {
        const int32_t length = java_io_DataInputStream::readInt(stream);
        if (readFailed(1)) {
            // Each entry takes at least its length, so the count fitted the bytes, but not the entries.
            reportDamagedData("Game data: data pack: entry count %d does not fit: the data ends after %d entries",
                              static_cast<int>(count), static_cast<int>(i));
            close(stream);
            return;
        }
        if (!fits(stream, length, 1, "data pack: entry length")) {
            close(stream);
            return;
        }
        ByteArray* entry = newByteArray(length);
        (*entries)[i] = entry;
        java_io_DataInputStream::readFully(stream, entry);
        if (readFailed(2)) {
            close(stream);
            return;
        }
    }
    close(stream);
    (*statics.references.dataPacks)[pack] = entries;
}

// Just empties the slot: later requests go back to the pack file. Texts already made by
// loadTextPack are separate arrays and stay usable.
void Game::freeDataPack(int32_t pack) {
    if (inRange(statics.references.dataPacks, pack)) {
        (*statics.references.dataPacks)[pack] = nullptr;
    }
}

// The stream runs over the entry's bytes in memory, so the file is already closed and the readers
// below leave this stream open. A null result may be passed straight to readShortArray and
// readShortArrays, which answer null for it.
java_io_DataInputStream* Game::openDataEntry(int32_t id) {
    ByteArray* bytes = getDataEntry(id);
    if (bytes == nullptr) {
        return nullptr;
    }
    return java_io_DataInputStream::make(java_io_ByteArrayInputStream::make(bytes));
}

// Makes the empty text cache, with one slot for each entry in the text-bearing packs: packs of 20
// and 30 entries give 50 slots, for ids 0 to 49. The slots are addressed by entry id, so text
// entries must have the lowest ids. Any texts cached before are dropped. Counting ends at the
// first pack that is missing or unreadable, keeping the total so far.
void Game::countDataEntries() {
    statics.references.textPacks = nullptr;
    int32_t total = 0;
    for (int32_t pack = 0; pack < kTextCountLimit; ++pack) {
        java_io_DataInputStream* stream = openDataPack(pack);
        if (stream == nullptr) {
            break;
        }
        // Every entry of the pack takes at least its 4-byte length.
        const int32_t count = java_io_DataInputStream::readInt(stream);
        // The order matters: fits has ruled out a negative count by the time the last test runs,
        // and that test subtracts instead of adding, so it cannot overflow itself.
        const bool unreadable =
            readFailed(0) || !fits(stream, count, 4, "data pack: entry count") || count > 0x7FFFFFFF - total;
        close(stream);
        if (unreadable) {
            break;
        }
        total += count;
    }
    statics.references.textPacks = newObjectArray(0, total);
}

// Splits a text entry into byte strings and caches them under the entry's id, where getText looks
// for them. The entry is a count byte followed by the texts, each with its length in front.
// countDataEntries must have run first, or there is no cache and the answer is null.
ObjectArray* Game::loadTextPack(int32_t entry) {
    if (!inRange(statics.references.textPacks, entry)) {
        return nullptr;
    }
    // A cached entry is returned as it is; to have it read again, call unloadTextPack first.
    if (auto* cached = static_cast<ObjectArray*>((*statics.references.textPacks)[entry]); cached != nullptr) {
        return cached;
    }
    java_io_DataInputStream* stream = openDataEntry(entry);
    if (stream == nullptr) {
        return nullptr;
    }
    // Every text takes at least its length byte.
    const int32_t count = java_io_DataInputStream::readUnsignedByte(stream);
    if (readFailed(0) || !fits(stream, count, 1, "text pack: text count")) {
        return nullptr;
    }
    ObjectArray* texts = newObjectArray(0, count);
    for (int32_t i = 0; texts != nullptr && i < count; ++i) {
        int32_t length = java_io_DataInputStream::readUnsignedByte(stream);
        if (readFailed(1)) {
            return nullptr;
        }
        // The bytes FF 01 2C announce a text of 300 bytes, while 2C alone announces one of 44.
        if (length == kTextLengthEscape) {
            length = java_io_DataInputStream::readUnsignedShort(stream);
            if (readFailed(2)) {
                return nullptr;
            }
        }
        if (!fits(stream, length, 1, "text pack: text length")) {
            return nullptr;
        }
        ByteArray* text = newByteArray(length);
        (*texts)[i] = text;
        java_io_DataInputStream::readFully(stream, text);
        if (readFailed(3)) {
            return nullptr;
        }
    }
    // Cached only now that every text is complete. The early returns above leave the slot empty,
    // so a later call tries again.
    if (texts != nullptr) {
        (*statics.references.textPacks)[entry] = texts;
    }
    return texts;
}

// Holds the pack in memory while its texts are made, so that each entry does not need its own walk
// through the file, then lets the raw pack go. An entry of 0 or more loads that one; a negative
// entry loads the whole pack. Texts already cached are kept, not read again.
void Game::reloadTextPacks(int32_t pack, int32_t entry) {
    loadDataPack(pack);
    GameReferenceStatics& references = statics.references;
    int32_t first = -1;
    for (int32_t id = 0; references.entryPack != nullptr && id < references.entryPack->length; ++id) {
        if ((*references.entryPack)[id] == pack) {
            first = id;
            break;
        }
    }
    if (entry >= 0) {
        loadTextPack(entry);
    } else if (first >= 0 && inRange(references.dataPacks, pack)) {
        auto* held = static_cast<ObjectArray*>((*references.dataPacks)[pack]);
        const int32_t count = held != nullptr ? held->length : 0;
        // Relies on the pack's entries having consecutive ids: if the first is 40 and the pack
        // holds 12, ids 40 to 51 are loaded. If the pack could not be held, the count is 0 and
        // nothing is loaded.
        for (int32_t id = first; id < first + count; ++id) {
            loadTextPack(id);
        }
    }
    // The raw pack is dropped even if it was already held before the call.
    if (inRange(references.dataPacks, pack)) {
        (*references.dataPacks)[pack] = nullptr;
    }
}

// The id's low byte is the text's number and the rest is the entry: 0x0312 is text 18 of entry 3.
// Nothing is loaded here, so the entry must have gone through loadTextPack, or the answer is null.
// A negative id gives a negative entry and is refused. The array returned is the cached one, to be
// treated as read-only.
ByteArray* Game::getText(int32_t textId) {
    ObjectArray* packs = statics.references.textPacks;
    const int32_t entry = textId >> 8;
    if (!inRange(packs, entry)) {
        return nullptr;
    }
    auto* texts = static_cast<ObjectArray*>((*packs)[entry]);
    const int32_t index = textId & 0xFF;
    return inRange(texts, index) ? static_cast<ByteArray*>((*texts)[index]) : nullptr;
}

void Game::unloadTextPack(int32_t entry) {
    if (inRange(statics.references.textPacks, entry)) {
        (*statics.references.textPacks)[entry] = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Typed readers
// ---------------------------------------------------------------------------------------------

void Game::readShorts(ShortArray* array, int32_t start, java_io_DataInputStream* stream, int32_t count) {
    // Stops at the first failed read or the first position outside the array; values stored before
    // that remain. Unlike the array readers below, it fills an array the caller already has and
    // does not report how far it got.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t value = java_io_DataInputStream::readShort(stream);
        if (readFailed(0) || !inRange(array, start + i)) {
            return;
        }
        (*array)[start + i] = static_cast<int16_t>(value);
    }
}

// Reads a count of records and then all their values into one flat array, multiplier shorts to a
// record. A count of 5 with a multiplier of 14 gives 70 shorts, and record r starts at index r *
// 14.
ShortArray* Game::readShortArray(java_io_DataInputStream* stream, int32_t multiplier) {
    if (stream == nullptr) {
        return nullptr;
    }
    const int32_t count = java_io_DataInputStream::readInt(stream);
    if (readFailed(0)) {
        return nullptr;
    }
    // Widened before multiplying: 0x20000000 records of 8 values would wrap to 0 in 32 bits and
    // pass as an empty array. Once fits accepts the total, it is small enough for the cast below.
    const int64_t values = int64_t{count} * multiplier;
    if (!fits(stream, values, 2, "short array: value count")) {
        return nullptr;
    }
    return readShortsInto(stream, static_cast<int32_t>(values), 1);
}

ObjectArray* Game::readShortArrays(java_io_DataInputStream* stream, int32_t multiplier) {
    if (stream == nullptr) {
        return nullptr;
    }
    const int32_t count = java_io_DataInputStream::readInt(stream);
    // Every array starts with its own 4-byte count.
    if (readFailed(0) || !fits(stream, count, 4, "array list: count")) {
        return nullptr;
    }
    ObjectArray* arrays = newObjectArray(0, count);
    for (int32_t i = 0; arrays != nullptr && i < count; ++i) {
        // An array that fails leaves null in its slot and the loop goes on, so users of the list
        // must expect null items as well as a null list.
        ShortArray* array = readShortArray(stream, multiplier);
        (*arrays)[i] = array;
    }
    return arrays;
}

// Counts records by hopping over them: each is a byte giving a number of 16-bit words, then the
// words. In a 9-byte entry whose records have 2, 0 and 1 words, the position goes 0, 5, 6, 9 and
// the answer is 3. A last record cut short by the end of the data still counts.
int32_t Game::countRecords(int32_t entry) {
    ByteArray* data = getDataEntry(entry);
    if (data == nullptr) {
        return 0;
    }
    int32_t records = 0;
    for (int32_t position = 0; position < data->length;) {
        // The byte is signed, so a value of 128 or more reads as negative and ends the count. A
        // record of 0 words still moves the position on by its own byte, so the loop cannot stall.
        const int32_t words = (*data)[position];
        if (words < 0) {
            break;
        }
        position += 1 + 2 * words;
        records += 1;
    }
    return records;
}

// ---------------------------------------------------------------------------------------------
// Table loaders
// ---------------------------------------------------------------------------------------------

void Game::loadGuiTables() {
    // The tables lie one after another in the entry with nothing to mark where each starts, so the
    // reads must keep this order and these record sizes; a wrong size would shift every table
    // after it.
    java_io_DataInputStream* stream = openDataEntry(kGuiTablesEntry);
    GameReferenceStatics& references = statics.references;
    ObjectArray* softkeyPairs = readShortArrays(stream, 3);
    references.softkeyPairs = softkeyPairs;
    ObjectArray* guiLayers = readShortArrays(stream, 8);
    keepGuiLayers(guiLayers);
    ShortArray* menuTemplates = readShortArray(stream, 14);
    references.menuTemplates = menuTemplates;
    ObjectArray* listSources = readShortArrays(stream, 4);
    references.listSources = listSources;
    ShortArray* softkeyTable = readShortArray(stream, 3);
    references.softkeyTable = softkeyTable;
    // Not part of the data: a fresh array made with each load of the tables.
    BoolArray* questionBlink = newBoolArray(3);
    references.questionBlink = questionBlink;
}

// Reads the case's tables in the order in which they lie in the entry, each read starting where
// the one before it stopped.
void Game::loadCaseTables() {
    java_io_DataInputStream* stream = openDataEntry(kCaseTablesEntry);
    GameReferenceStatics& references = statics.references;
    ObjectArray* flagTables = readShortArrays(stream, 2);
    references.flagTables = flagTables;
    ShortArray* caseObjects = readShortArray(stream, 12);
    references.caseObjects = caseObjects;
    // This read has to stay even if nothing uses the lists: without it, objectLists would be read
    // from these bytes.
    ObjectArray* unusedCaseLists = readShortArrays(stream, 1);
    references.unusedCaseLists = unusedCaseLists;
    ObjectArray* objectLists = readShortArrays(stream, 1);
    references.objectLists = objectLists;
}

void Game::loadObjectRecords() {
    java_io_DataInputStream* stream = openDataEntry(kObjectRecordsEntry);
    ShortArray* objectRecords = readShortArray(stream, 6);
    statics.references.objectRecords = objectRecords;
    // Every record may be held at once (a debug sequence marks them all), so the held-item list
    // has room for each of them, and never fewer than its first 13.
    const int32_t records = objectRecords != nullptr ? objectRecords->length / 6 : 0;
    // The list only ever grows: 5 records give 13 slots, 20 records replace that with 20, and a
    // later table of 8 keeps the 20.
    if (statics.references.examineItems == nullptr || statics.references.examineItems->length < records) {
        IntArray* items = newIntArray(std::max(records, 13));
        statics.references.examineItems = items;
    }
    // A reused list still has its old contents; setting the count to 0 is what empties it.
    statics.examineItemCount = 0;
    statics.examineSelected = 0;
}

void Game::loadTopicLists() {
    java_io_DataInputStream* stream = openDataEntry(kTopicListsEntry);
    ObjectArray* topicLists = readShortArrays(stream, 4);
    statics.references.topicLists = topicLists;
    // The same count and selection that loadObjectRecords resets, so loading the topic lists also
    // empties the held-item list.
    statics.examineItemCount = 0;
    statics.examineSelected = 0;
}

void Game::loadTipTable() {
    java_io_DataInputStream* stream = openDataEntry(kTipTableEntry);
    ObjectArray* loadingTips = readShortArrays(stream, 1);
    statics.references.loadingTips = loadingTips;
}

// The caller chooses the entry, and each call replaces both tables. The records, four values each,
// come first and the lists after them.
void Game::loadViewTable(int32_t entry) {
    java_io_DataInputStream* stream = openDataEntry(entry);
    ShortArray* viewRecords = readShortArray(stream, 4);
    statics.references.viewRecords = viewRecords;
    ObjectArray* viewLists = readShortArrays(stream, 1);
    statics.references.viewLists = viewLists;
}

// ---------------------------------------------------------------------------------------------
// Byte-array numbers (no caller in the game; each answers 0 outside the array)
// ---------------------------------------------------------------------------------------------

namespace {

// Subtracts from the length rather than adding to the offset, so an offset near 0x7FFFFFFF cannot
// overflow. An array shorter than the number makes the right side negative and no offset passes.
bool holds(ByteArray* data, int32_t offset, int32_t bytes) {
    return data != nullptr && offset >= 0 && offset <= data->length - bytes;
}

// Goes through uint8_t so that a stored -1 comes out as 255 and does not spread sign bits over the
// other bytes when combined. The caller must have checked the offset with holds.
uint32_t byteAt(ByteArray* data, int32_t offset) { return static_cast<uint8_t>((*data)[offset]); }

}  // namespace

int32_t Game::readUnsignedByte(ByteArray* data, int32_t offset) {
    return holds(data, offset, 1) ? static_cast<int32_t>(byteAt(data, offset)) : 0;
}

int32_t Game::readUnsignedByteAt(ByteArray* data, int32_t offset) { return readUnsignedByte(data, offset); }

// The bytes 12 34 (hex) give 0x1234, or 4660; readUnsignedShortLE makes 0x3412, or 13330, of them.
int32_t Game::readUnsignedShortBE(ByteArray* data, int32_t offset) {
    return holds(data, offset, 2) ? static_cast<int32_t>(byteAt(data, offset) << 8 | byteAt(data, offset + 1)) : 0;
}

int32_t Game::readUnsignedShortLE(ByteArray* data, int32_t offset) {
    return holds(data, offset, 2) ? static_cast<int32_t>(byteAt(data, offset) | byteAt(data, offset + 1) << 8) : 0;
}

// Combined as unsigned and cast at the end, so a first byte of 0x80 or more gives a negative
// number: FF FF FF FE is -2. A 0 can mean a stored zero or an offset outside the array.
int32_t Game::readIntBE(ByteArray* data, int32_t offset) {
    if (!holds(data, offset, 4)) {
        return 0;
    }
    return static_cast<int32_t>(byteAt(data, offset) << 24 | byteAt(data, offset + 1) << 16 |
                                byteAt(data, offset + 2) << 8 | byteAt(data, offset + 3));
}

int32_t Game::readIntLE(ByteArray* data, int32_t offset) {
    if (!holds(data, offset, 4)) {
        return 0;
    }
    return static_cast<int32_t>(byteAt(data, offset) | byteAt(data, offset + 1) << 8 | byteAt(data, offset + 2) << 16 |
                                byteAt(data, offset + 3) << 24);
}

// Returns the offset after the number, so that writes can be chained. It moves on by 4 even when
// the number did not fit and nothing was written, so the result does not tell whether the write
// took place.
int32_t Game::writeIntBE(ByteArray* data, int32_t offset, int32_t value) {
    if (holds(data, offset, 4)) {
        const auto word = static_cast<uint32_t>(value);
        (*data)[offset] = static_cast<int8_t>(word >> 24);
        (*data)[offset + 1] = static_cast<int8_t>(word >> 16);
        (*data)[offset + 2] = static_cast<int8_t>(word >> 8);
        (*data)[offset + 3] = static_cast<int8_t>(word);
    }
    return offset + 4;
}

// Keeps the low 16 bits of the value: 0x12345 is stored as 23 45, and by writeShortLE as 45 23.
// The returned offset moves on by 2 whether or not anything was written.
int32_t Game::writeShortBE(ByteArray* data, int32_t offset, int32_t value) {
    if (holds(data, offset, 2)) {
        (*data)[offset] = static_cast<int8_t>(value >> 8);
        (*data)[offset + 1] = static_cast<int8_t>(value);
    }
    return offset + 2;
}

int32_t Game::writeShortLE(ByteArray* data, int32_t offset, int32_t value) {
    if (holds(data, offset, 2)) {
        (*data)[offset] = static_cast<int8_t>(value);
        (*data)[offset + 1] = static_cast<int8_t>(value >> 8);
    }
    return offset + 2;
}
