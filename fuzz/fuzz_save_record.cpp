// An arbitrary saved game: the input's first 64 bytes are the 32 section sizes (big-endian, kept
// below 1024 either way), the rest is record 1 of the game's store. The record is loaded, every
// section is read into small game tables and written back, and when bit 14 of the first size (a
// bit the size does not use) is set, the buffer is stored again: storing replaces two files,
// each written, forced and renamed, which would otherwise take most of every input's time.
//
// The fuzz host's string constants are all empty; the store's name is set to "save", so its index
// is the file "save" and record 1 the file "save1".
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_host.h"
#include "game/world/actor.h"
#include "game/game.h"
#include "runtime/application.h"
#include "runtime/string.h"
#include "tests/support/fixture_builder.h"

namespace {

constexpr FuzzRuntime kRuntime{256 * 1024, 512 * 1024, registerGameClasses};

constexpr std::size_t kSizeBytes = 64;
constexpr int32_t kSections = 32;
constexpr int32_t kStoreName = 61;
constexpr uint8_t kStoreAgain = 0x40;  // in the first size's high byte

ShortArray* shortsOf(int32_t length) { return newShortArray(length); }

ObjectArray* arraysOf(int32_t count, int32_t length) {
    ObjectArray* arrays = newObjectArray(0, count);
    for (int32_t i = 0; arrays != nullptr && i < count; ++i) {
        ShortArray* array = newShortArray(length);
        (*arrays)[i] = array;
    }
    return arrays;
}

// The tables the sections copy, small and of the shapes the game gives them.
void makeTables(const uint8_t* sizes) {
    GameReferenceStatics& r = Game::statics.references;
    r.saveSectionSizes = newShortArray(kSections);
    for (int32_t i = 0; i < kSections; ++i) {
        const auto value = static_cast<int16_t>(sizes[2 * i] << 8 | sizes[2 * i + 1]);
        (*r.saveSectionSizes)[i] = static_cast<int16_t>(value % 1024);
    }
    r.statistics = shortsOf(17);
    r.progressValues = shortsOf(4);
    r.modeValues = arraysOf(3, 4);
    r.progressFlags = shortsOf(3);
    r.locationTable = shortsOf(4 * 8);
    r.objectRecords = shortsOf(5 * 6);
    r.caseObjects = shortsOf(67 * 12 + 36);
    r.flagTables = arraysOf(3, 5);
    r.locationScriptFlags = newObjectArray(0, 4);
    for (int32_t i = 0; i < 4; ++i) {
        ByteArray* flags = newByteArray(i + 1);
        (*r.locationScriptFlags)[i] = flags;
    }
    r.levelActors = newObjectArray(0, 4);
    ObjectArray* actors = newObjectArray(0, 3);
    (*r.levelActors)[0] = actors;
    for (int32_t i = 0; i < 2; ++i) {  // the last stays null, as unbuilt kinds do
        CActor* actor = newObject<CActor>();
        (*actors)[i] = actor;
        CActor::_init_(actor);
        CActor::allocParams(actor, 1);
    }
    Game::statics.currentLocation = 2;
    Game::statics.sceneSlot = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < kSizeBytes) {
        return 0;
    }
    const Bytes index = buildRecordStoreIndex(1, {1});
    writeProgramFile("save", index.data(), index.size());
    writeProgramFile("save1", data + kSizeBytes, size - kSizeBytes);
    runInput(kRuntime, [data] {
        String* name = String::fromCString("save");
        (*getStaticClass()->m_stringConstants)[kStoreName] = name;
        makeTables(data);
        Game::loadSaveData();
        Game::hasSaveData();
        for (int32_t section = -1; section <= kSections + 1; ++section) {
            Game::readSaveSection(section);
        }
        for (int32_t section = -1; section <= kSections + 1; ++section) {
            Game::writeSaveSection(section);
        }
        if ((data[0] & kStoreAgain) != 0) {
            Game::writeSaveData();
        }
    });
    return 0;
}
