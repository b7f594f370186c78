// The start-up screens: each logo stays three seconds and until its animation has ended, the frame
// counter parks instead of counting back through the jobs, and the notice hands over to the start-up
// loading program.
#include <utility>
#include <vector>

#include "game/frame.h"
#include "game/game.h"
#include "game/states.h"
#include "game/world/location.h"
#include "tests/game/drawing/drawing_test_support.h"

namespace {

// A one-step logo whose animation ends after the given number of 100 ms updates.
Bytes logoLasting(uint8_t updates) {
    SpriteDefinition definition;
    definition.palettes = {{0, kRed}};
    definition.modules = {solidModule(8, 6, 1)};
    definition.elements = {{0, 0, 0, 0}};
    definition.frames = {{1, 0}};
    // A step of duration d lasts d x 30 / 12 updates.
    definition.steps = {{0, static_cast<uint8_t>(updates * 12 / 30), 0, 0, 0}};
    definition.animations = {{1, 0}};
    return buildSprite(definition);
}

class StartupTest : public DrawingTest {
protected:
    static constexpr int32_t kUpdateMs = 100;

    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = DrawingTest::gameData();
        packs[0][47] = logoLasting(10);  // the maker's logo: 1 s
        packs[0][48] = logoLasting(40);  // the title logo: 4 s
        return packs;
    }
    void update() {
        statics.frameDelta = kUpdateMs;
        Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
    }
};

TEST_F(StartupTest, EachLogoStaysThreeSecondsAndUntilItsAnimationHasEnded) {
    ASSERT_EQ(Game::topStateId(), STATE_STARTUP);
    ASSERT_NE(statics.references.logoSprite, nullptr);
    // (phase, ms since start when the phase began), and the counter's values once each phase's jobs
    // are done (from its fourth update on).
    std::vector<std::pair<int32_t, int32_t>> phases = {{0, 0}};
    std::vector<std::vector<int32_t>> counters(3);
    int32_t updatesInPhase = 0;
    int32_t elapsed = 0;
    while (Game::topStateId() == STATE_STARTUP && elapsed < 20000) {
        update();
        elapsed += kUpdateMs;
        ++updatesInPhase;
        if (Game::topStateId() != STATE_STARTUP) {
            phases.emplace_back(3, elapsed);
        } else if (statics.logoPhase != phases.back().first) {
            phases.emplace_back(statics.logoPhase, elapsed);
            updatesInPhase = 0;
        } else if (updatesInPhase >= 4) {
            counters[statics.logoPhase].push_back(statics.loadingCount);
        }
    }
    // The 1 s logo waits for the three seconds; the 4 s logo goes when its animation ends.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {1, 3000}, {2, 7000}, {3, 10000}};
    EXPECT_EQ(phases, expected);
    // Parked at 0x9C and counted once more: as a signed byte it would climb back through the jobs.
    for (int32_t phase = 0; phase < 2; ++phase) {
        ASSERT_FALSE(counters[phase].empty());
        EXPECT_EQ(counters[phase], std::vector<int32_t>(counters[phase].size(), -99)) << "phase " << phase;
    }
    EXPECT_EQ(statics.loadingMode, LOADING_STARTUP);
    EXPECT_GT(statics.loadingCount, 10) << "the start-up program is built";
    EXPECT_EQ(statics.references.logoSprite, nullptr);
    EXPECT_EQ((*statics.references.fonts)[1], nullptr) << "the start-up program loads the fonts again";
}

TEST_F(StartupTest, TheLogosLieOnWhiteAndTheNoticeOnBlack) {
    Canvas canvas = useCanvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = canvas.g;
    update();
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(row(canvas, 10, 10, 3), "WWW");
    EXPECT_EQ(row(canvas, 240, 396, 8), "RRRRRRRR") << "the logo's instance in the middle";
    statics.logoPhase = 2;
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(row(canvas, 10, 10, 3), "...");
}

}  // namespace
