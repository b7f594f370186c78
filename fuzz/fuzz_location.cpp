// Arbitrary location records (the data entry 54 that loading step 22 reads) and an arbitrary level
// actor entry and script entry for them, run as the game runs them: the records are read by a
// program of steps 22, 47 and 13, then a location program is built for a location the input
// chooses (a full one, a sub-location or a re-entry, with or without a save and a previous
// location) and run one step a frame through the loading state to its tap-to-continue end; going to
// the location, the loading tip, the level-record walker and unloading follow.
//
// The input: byte 0 the location (mod 18), byte 1 option bits, byte 2 the first byte of the script
// entry (its script count), byte 3 the length n of the actor entry, then n bytes of it, then the
// location entry. The entries are put in "data.bar" as entries 40 (actors), 41 (scripts) and 54,
// with a GUI entry whose loading screen (layer 14) has fourteen elements and two loading tips in
// entry 58. The seeds are location entries the fixture builder writes (fuzz/make_seed_corpora.cpp).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_host.h"
#include "game/drawing/gui.h"
#include "game/game.h"
#include "game/input.h"
#include "game/states.h"
#include "game/world/location.h"
#include "runtime/arrays.h"
#include "tests/support/fixture_builder.h"

namespace {

constexpr std::size_t kPrefixSize = 4;
constexpr int32_t kActorEntry = 40;
constexpr int32_t kScriptEntry = 41;
constexpr int32_t kLastEntry = 58;
// The game's instance makes an 800 x 480 back buffer.
constexpr FuzzRuntime kRuntime{1024 * 1024, 4 * 1024 * 1024, registerGameClasses};
// A program holds at most 60 steps and its end waits for one tap, so this many frames finish it.
constexpr int32_t kMaximumFrames = 2 * kLoadingCapacity + 4;

// Option bits of byte 1.
constexpr int kSave = 1;
constexpr int kPrevious = 2;
constexpr int kProgramShift = 2;  // 2 bits: full, sub-location, re-entry, full after the tables
constexpr int kGoToShift = 4;     // 3 bits: the kind of goToLocation, less 1

void writeGameData(uint8_t scriptCount, const Bytes& actors, const Bytes& locations) {
    std::vector<Bytes> entries(kLastEntry + 1);
    GuiTables gui;
    gui.softkeyPairs.assign(kGuiLayerCount, {-1, -1, 0});
    gui.layers.assign(kGuiLayerCount, {});
    gui.layers[GUI_LAYER_LOADING] = guiLayerShorts(std::vector<GuiElementDefinition>(14));
    gui.listSources.assign(kDrawListCount, {});
    entries[53] = buildGuiTables(gui);
    entries[kActorEntry] = actors;
    entries[kScriptEntry] = {scriptCount, 0, 0};
    entries[54] = locations;
    ByteWriter tips;
    writeShortArrays(tips, {{1, 2, 3, 0, 4}, {1, 2, 3, 0, 4, 1, 5}}, 1);
    entries[kLastEntry] = tips.data();
    std::vector<uint32_t> words;
    for (int index = 0; index <= kLastEntry; ++index) {
        words.push_back(dataIndexWord(0, index));
    }
    const Bytes archive = buildArchive({{"", buildDataIndex(1, words)}, {"0", buildDataPack(entries)}});
    writeProgramFile("data.bar", archive.data(), archive.size());
}

void runProgram() {
    Game::switchState(STATE_LOCATION_VIEW, true);
    Game::pushState(STATE_LOADING_PROGRAM);
    for (int32_t frame = 0; frame < kMaximumFrames && Game::topStateId() == STATE_LOADING_PROGRAM; ++frame) {
        if (Game::statics.loadingAwaitTap != 0) {
            Game::statics.keysPressed = KEY_SELECT;
        }
        Game::sendStateMessage(Game::statics.stateLevel, MSG_UPDATE);
        Game::sendStateMessage(Game::statics.stateLevel, MSG_PAINT);
        Game::statics.keysPressed = 0;
    }
}

// What no input changes: the game's instance with its back buffer, the count of data entries, the
// GUI tables and the loading tips. Every input starts from the state this leaves (fuzz_host.h).
void startUp() {
    Game* game = newObject<Game>();
    if (game == nullptr) {
        return;
    }
    Game::_init_(game);
    Game::countDataEntries();
    Game::loadGuiTables();
    Game::loadTipTable();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < kPrefixSize) {
        return 0;
    }
    const std::size_t actorLength = std::min<std::size_t>(data[3], size - kPrefixSize);
    const Bytes actors(data + kPrefixSize, data + kPrefixSize + actorLength);
    const Bytes locationEntry(data + kPrefixSize + actorLength, data + size);
    writeGameData(data[2], actors, locationEntry);
    runKeptInput(
        kRuntime, startUp,
        [data] {
            GameStatics& statics = Game::statics;
            if (statics.references.instance == nullptr || statics.references.guiLayers == nullptr) {
                return;
            }
            // The pack is held in memory, as a loading program's step holds one: the entries are
            // then read from it, not each from the archive file again (the file reading has its
            // own targets).
            Game::loadDataPack(0);
            const int32_t location = data[0] % kLocationCount;
            const int options = data[1];

            // The records, the actor counts and the section sizes, as the start-up program reads them.
            statics.loadingMode = LOADING_MENU;
            for (int32_t op : {STEP_LOCATIONS, STEP_ACTOR_COUNTS, STEP_SECTION_SIZES, STEP_END}) {
                Game::addLoadingStep(op, -1);
            }
            runProgram();

            statics.previousLocation = (options & kPrevious) != 0 ? 1 : -1;
            statics.currentLocation = location;
            const bool save = (options & kSave) != 0;
            switch ((options >> kProgramShift) & 3) {
                case 0: Game::buildLocationProgram(location, save); break;
                case 1: Game::buildSubLocationProgram(location, save); break;
                case 2: Game::buildReenterProgram(location, save); break;
                default:
                    Game::addTableSteps();
                    Game::buildLocationProgram(location, save);
                    break;
            }
            if (location == LOCATION_AFTER_SCROLLER) {
                Game::removeLoadingStep(STEP_SAVE, -1);
            }
            world::insertLoadingStepBeforeEnd(STEP_PAUSE, -1);
            runProgram();

            statics.gameTick = data[1];
            Game::pickLoadingTip();
            world::countLevelRecords(world::locationValue(location, LOCATION_ACTORS));
            Game::goToLocation(((options >> kGoToShift) & 7) - 1, location);
            Game::unloadScenes();
        });
    return 0;
}
