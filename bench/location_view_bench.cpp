// One whole frame of the sample's Harbour Office in its view, the busiest screen of the sample: the
// input latch, the view's update (scene input with the cursor sweeping the 1280-pixel harbour from
// end to end and the view gliding after it, the hotspot pick, the scripts idle), its paint (the
// tile-map background scrolling, the clerk and the cursor's sprite instances, the HUD's top and
// bottom bars), the back buffer drawn turned onto the screen, the present and the collection. The
// office is entered as a player enters it, by the sample's opening steps that the story tests take
// too (tests/support/sample_opening.h). Target: under 3 ms, a tenth of the 33 ms frame;
// "share_of_33ms" is the time per frame as a share of those 33 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "device/lcdui.h"
#include "game/game.h"
#include "game/input.h"
#include "game/states.h"
#include "tests/support/sample_opening.h"

namespace {

class Player {
public:
    Player(javax_microedition_lcdui_Canvas* game, FakeClock& clock) : m_game(game), m_clock(clock) {}

    void frame() {
        m_clock.advance(34);
        javax_microedition_lcdui_Canvas::repaint(m_game);
    }
    // Clicks the game's point as the device sees the game screen, turned: pressed for a few frames,
    // as a player's click is, then let go.
    void tap(SamplePoint point) {
        Game::pointerPressed(m_game, 480 - point.y, point.x);
        for (int held = 0; held < 4; ++held) {
            frame();
        }
        Game::pointerReleased(m_game, 480 - point.y, point.x);
        frame();
    }
    // Plays until the screen is reached and has been up for a moment (30 frames, as the story tests
    // wait).
    bool settleOn(const std::function<bool()>& reached) {
        int shown = 0;
        for (int frames = 0; frames < 3000 && shown < 30; ++frames) {
            frame();
            shown = reached() ? shown + 1 : 0;
        }
        return shown == 30;
    }

private:
    javax_microedition_lcdui_Canvas* m_game;
    FakeClock& m_clock;
};

// The name of the opening step that did not come up; empty when the office is up and at rest.
std::string playIntoTheOffice(Player& player) {
    for (const SampleOpeningStep& step : sampleOpeningSteps()) {
        if (!player.settleOn(step.reached)) {
            return step.name;
        }
        if (step.taps) {
            player.tap(step.tap);
        }
    }
    const GameStatics& s = Game::statics;
    if (!player.settleOn([&s] {
            return Game::topStateId() == STATE_LOCATION_VIEW && s.currentLocation == sample::kHarbourOffice &&
                   !Game::isAnyScriptRunning();
        })) {
        return "the office at rest";
    }
    return {};
}

// The frame's picture is painted: the harbour's sky in the scene and the HUD's bottom bar.
bool sceneAndHudPainted() {
    Game* game = Game::statics.references.instance;
    if (game == nullptr || game->backBuffer == nullptr) {
        return false;
    }
    const auto* pixels = static_cast<const uint16_t*>(game->backBuffer->m_pixels->m_data);
    const int32_t stride = game->backBuffer->m_stride / 2;
    return pixels[80 * stride + 100] != 0 && pixels[440 * stride + 400] != 0;
}

void LocationFrame(benchmark::State& state) {
    BenchProgram program(buildSampleArchive());
    auto* game = program.start();
    if (game == nullptr) {
        state.SkipWithError("the shell did not start");
        return;
    }
    Player player(game, program.clock);
    if (const std::string missed = playIntoTheOffice(player); !missed.empty()) {
        const std::string error = "the Harbour Office did not come up: the opening stopped before \"" + missed + "\"";
        state.SkipWithError(error.c_str());
        return;
    }
    if (!sceneAndHudPainted()) {
        state.SkipWithError("the harbour or the HUD is not painted");
        return;
    }
    // The cursor keys are held towards one end of the harbour until the view is there, then towards
    // the other.
    const GameStatics& s = Game::statics;
    int32_t key = KEY_RIGHT;
    int frames = 0;
    int selectedFrames = 0;
    int64_t scrolled = 0;
    int ends = 0;
    for (auto _ : state) {
        const bool viewAtRight = s.viewCentreX == s.scrollRight - s.viewWidth / 2;
        const bool viewAtLeft = s.viewCentreX == s.scrollLeft + s.viewWidth / 2;
        if ((key == KEY_RIGHT && viewAtRight) || (key == KEY_LEFT && viewAtLeft)) {
            key = key == KEY_RIGHT ? KEY_LEFT : KEY_RIGHT;
            ++ends;
            Game::statics.pendingPressed = key;
        }
        Game::statics.pendingHeld = key;
        const int32_t centre = s.viewCentreX;
        player.frame();
        scrolled += std::abs(s.viewCentreX - centre);
        selectedFrames += s.selectedActor >= 0 ? 1 : 0;
        ++frames;
    }
    state.counters["share_of_33ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 0.033, benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
    // How far the view moved a frame, how often it reached an end of the harbour, and the share of
    // frames in which the cursor was on the door, so that a run that stands still or never picks shows.
    state.counters["scrolled_px_per_frame"] = frames > 0 ? static_cast<double>(scrolled) / frames : 0.0;
    state.counters["ends_reached"] = ends;
    state.counters["on_a_hotspot"] = frames > 0 ? static_cast<double>(selectedFrames) / frames : 0.0;
}
BENCHMARK(LocationFrame)->Unit(benchmark::kMillisecond);

}  // namespace
