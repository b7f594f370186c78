// One whole frame of the sample's first location in its view: the input latch, the view's update
// (scene input with the cursor sweeping, the hotspot pick, the scripts idle), its paint, the back
// buffer drawn turned onto the screen, the present and the collection. The sample archive as the
// fixture builder writes it, with a room of sixteen hotspots as the location's actors (the sample has
// no scene yet). Target: under 3 ms, a tenth of the 33 ms frame; "share_of_33ms" is the time per
// frame as a share of those 33 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_program.h"
#include "game/game.h"
#include "game/input.h"
#include "game/states.h"
#include "game/world/location.h"

namespace {

constexpr int32_t kFirstLocation = 9;
constexpr int kSoundPackIndex = 8;       // entries 47.. of the sample
constexpr int kActorEntryInPack = 13;    // entry 60: the first location's actors
constexpr int kHotspots = 16;

Bytes sampleWithARoom() {
    BackgroundRecord room;
    room.cameraX = 100;
    room.cameraY = 70;  // along the first row of hotspots
    std::vector<std::vector<int16_t>> records = {backgroundRecord(room)};
    for (int i = 0; i < kHotspots; ++i) {
        HotspotRecord hotspot;
        hotspot.id = static_cast<int16_t>(20 + i);
        hotspot.x = static_cast<int16_t>(40 + (i % 8) * 95);
        hotspot.y = static_cast<int16_t>(30 + (i / 8) * 150);
        hotspot.width = 60;
        hotspot.height = 80;
        hotspot.name = 0x0002;
        records.push_back(hotspotRecord(hotspot));
    }
    std::vector<std::vector<Bytes>> packs = sampleGamePacks();
    packs[kSoundPackIndex][kActorEntryInPack] = buildLevelRecords(records);
    std::vector<ArchiveEntry> entries = {
        {"constants.bin", buildConstantsPool(sampleArchiveConstants())},
        {"app.jad", buildAppDescriptor({{"MIDlet-Name", "Tidewatch"}, {"MIDlet-Version", "1.0"}})},
    };
    for (ArchiveEntry& entry : buildGameData(packs)) {
        entries.push_back(std::move(entry));
    }
    return buildArchive(entries);
}

// Loads what the location's program expects to find and enters the location through it.
bool enterFirstLocation(javax_microedition_lcdui_Canvas* game, FakeClock& clock) {
    Game::countDataEntries();
    Game::loadTextPack(0);
    Game::loadFonts();
    Game::loadGuiTables();
    Game::loadTipTable();
    // The location records first, as the new-game program reads them before the first location.
    Game::switchState(STATE_UNHANDLED_9, true);
    Game::statics.loadingCount = 0;
    Game::statics.loadingMode = LOADING_MENU;
    for (int32_t step : {STEP_LOCATIONS, STEP_SECTION_SIZES, STEP_END}) {
        Game::addLoadingStep(step, -1);
    }
    Game::pushState(STATE_LOADING_PROGRAM);
    auto runUntil = [&](int32_t state) {
        for (int frame = 0; frame < 100 && Game::topStateId() != state; ++frame) {
            clock.advance(34);
            javax_microedition_lcdui_Canvas::repaint(game);
        }
        return Game::topStateId() == state;
    };
    if (!runUntil(STATE_UNHANDLED_9)) {
        return false;
    }
    Game::goToLocation(1, kFirstLocation);
    return runUntil(STATE_LOCATION_VIEW);
}

void LocationFrame(benchmark::State& state) {
    BenchProgram program(sampleWithARoom());
    auto* game = program.start();
    if (game == nullptr) {
        state.SkipWithError("the shell did not start");
        return;
    }
    if (!enterFirstLocation(game, program.clock)) {
        state.SkipWithError("the location view did not come up");
        return;
    }
    // The cursor sweeps the room right and back, over and off the hotspots.
    int frame = 0;
    int selectedFrames = 0;
    for (auto _ : state) {
        program.clock.advance(34);
        const int32_t key = (frame / 60) % 2 == 0 ? KEY_RIGHT : KEY_LEFT;
        Game::statics.pendingHeld = key;
        Game::statics.pendingPressed = key;
        javax_microedition_lcdui_Canvas::repaint(game);
        selectedFrames += Game::statics.selectedActor >= 0 ? 1 : 0;
        ++frame;
    }
    state.counters["share_of_33ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 0.033, benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
    // The share of frames in which the cursor was on a hotspot, so a run that never picks shows.
    state.counters["on_a_hotspot"] = frame > 0 ? static_cast<double>(selectedFrames) / frame : 0.0;
}
BENCHMARK(LocationFrame)->Unit(benchmark::kMillisecond);

}  // namespace
