// The start-up screens: each logo stays three seconds and until its animation has ended, the frame
// counter parks instead of counting back through the jobs, a missing logo is reported and passed, and
// the notice hands over to the start-up loading program.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/frame.h"
#include "game/game.h"
#include "game/script/actions.h"
#include "game/states.h"
#include "game/world/location.h"
#include "game/input.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/location.h"
#include "tests/game/game_statics.h"
#include "tests/game/screens/screen_test_support.h"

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
        std::vector<std::string> loadingTexts(0x18, "");
        loadingTexts[0x17] = "NOTICE";
        packs[0][21] = buildTextPack(loadingTexts);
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
    // Each logo's instance ends with its phase.
    Sprite* logo = statics.references.logoSprite;
    std::vector<bool> logoEnded;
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
            if (statics.logoPhase == 2) {
                EXPECT_NE(Game::getText(0x1517), nullptr) << "the title's jobs loaded the notice's text";
            }
            const int32_t slot = Game::findSpriteInstance(logo, -1);
            logoEnded.push_back(slot < 0 || ((*statics.references.spriteInstanceFlags)[slot] & INSTANCE_ENDING) != 0);
            logo = statics.references.logoSprite;
            phases.emplace_back(statics.logoPhase, elapsed);
            updatesInPhase = 0;
        } else if (updatesInPhase >= 4) {
            counters[statics.logoPhase].push_back(statics.loadingCount);
        }
    }
    // The 1 s logo waits for the three seconds; the 4 s logo goes when its animation ends.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {1, 3000}, {2, 7000}, {3, 10000}};
    EXPECT_EQ(phases, expected);
    EXPECT_EQ(logoEnded, (std::vector<bool>{true, true}));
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

// The notice stays its three whole seconds: not a millisecond less.
TEST_F(StartupTest, TheNoticeStaysThreeWholeSeconds) {
    for (int32_t i = 0; i < 200 && statics.logoPhase != 2; ++i) {
        update();
    }
    ASSERT_EQ(statics.logoPhase, 2);
    ASSERT_EQ(Game::topStateId(), STATE_STARTUP);
    statics.frameDelta = 2999;
    Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
    EXPECT_EQ(Game::topStateId(), STATE_STARTUP) << "after 2999 ms";
    statics.frameDelta = 1;
    Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
    EXPECT_NE(Game::topStateId(), STATE_STARTUP) << "after 3000 ms";
}

// Data whose third pack is damaged: the title logo's jobs read that pack whole, the loading texts' own,
// and say that it is damaged.
class DamagedTextsPackTest : public StartupTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = StartupTest::gameData();
        packs.push_back({Bytes{1}});
        packs.push_back({Bytes{1, 2, 3}});
        return packs;
    }
    // The third pack's one entry loses its bytes: its length no longer fits.
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        StartupTest::prepareResources(resources);
        Bytes& pack = resources[gameDataPackName(2)];
        pack.resize(pack.size() - 3);
    }
};

TEST_F(DamagedTextsPackTest, TheTitleLogosJobsReadTheLoadingTextsPack) {
    takeDebugOutput();
    for (int32_t elapsed = 0; statics.logoPhase != 2 && elapsed < 20000; elapsed += kUpdateMs) {
        update();
    }
    ASSERT_EQ(statics.logoPhase, 2);
    const std::string output = takeDebugOutput();
    EXPECT_NE(output.find("data pack: entry length 3 does not fit"), std::string::npos) << output;
    EXPECT_NE(Game::getText(0x1517), nullptr) << "the notice's text, from its own pack";
}

// Data of nine packs: the logos' screen holds pack 8 while it shows, and lets go of that one only.
class LogoPackTest : public StartupTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = StartupTest::gameData();
        packs.resize(9, {Bytes{1, 2}});
        return packs;
    }
};

TEST_F(LogoPackTest, TheLogosHoldTheirPackWhileTheyShow) {
    ObjectArray* held = statics.references.dataPacks;
    ASSERT_NE(held, nullptr);
    ASSERT_GE(held->length, 9);
    Game::loadDataPack(7);
    ASSERT_NE((*held)[7], nullptr);
    Game::switchState(STATE_STARTUP, true);
    EXPECT_NE((*held)[8], nullptr) << "held while the logos show";
    for (int32_t i = 0; i < 200 && Game::topStateId() == STATE_STARTUP; ++i) {
        update();
    }
    ASSERT_NE(Game::topStateId(), STATE_STARTUP);
    EXPECT_EQ((*held)[8], nullptr) << "let go afterwards";
    EXPECT_NE((*held)[7], nullptr) << "another pack stays";
}

// Data without the two logos: each phase says so and lasts its three seconds.
class MissingLogosTest : public StartupTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = DrawingTest::gameData();
        packs[0][47] = Bytes{};
        packs[0][48] = Bytes{};
        return packs;
    }
};

TEST_F(MissingLogosTest, AMissingLogoIsReportedAndTheScreenGoesOn) {
    ASSERT_EQ(Game::topStateId(), STATE_STARTUP);
    ASSERT_EQ(statics.references.logoSprite, nullptr);
    std::vector<std::pair<int32_t, int32_t>> phases = {{0, 0}};
    int32_t elapsed = 0;
    while (Game::topStateId() == STATE_STARTUP && elapsed < 20000) {
        update();
        elapsed += kUpdateMs;
        const int32_t phase = Game::topStateId() == STATE_STARTUP ? statics.logoPhase : 3;
        if (phase != phases.back().first) {
            phases.emplace_back(phase, elapsed);
        }
    }
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {1, 3000}, {2, 6000}, {3, 9000}};
    EXPECT_EQ(phases, expected);

    // Frames of three seconds each: the maker's phase still waits for its counter, parked after the
    // second update, and the title's for its three jobs; the notice needs only its time.
    Game::switchState(STATE_STARTUP, true);
    std::vector<std::pair<int32_t, int32_t>> updates = {{0, 0}};
    for (int32_t count = 1; Game::topStateId() == STATE_STARTUP && count < 20; ++count) {
        statics.frameDelta = 3000;
        Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
        const int32_t phase = Game::topStateId() == STATE_STARTUP ? statics.logoPhase : 3;
        if (phase != updates.back().first) {
            updates.emplace_back(phase, count);
        }
    }
    EXPECT_EQ(updates, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 3}, {2, 7}, {3, 8}}))
        << "(phase, the update it began with)";
    // (The maker's logo was reported while the test was set up.)
    const std::string output = takeDebugOutput();
    EXPECT_NE(output.find("sprite entry 48 is missing"), std::string::npos) << output;
    EXPECT_NE((*statics.references.fonts)[0], nullptr) << "the title phase's jobs have run";
}

// The logos lie on white, the notice's text on black; the logos' screens show no text.
TEST_F(StartupTest, TheLogosLieOnWhiteAndTheNoticeOnBlack) {
    Canvas canvas = useCanvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = canvas.g;
    // The fonts and the loading screens' texts, as the title logo's jobs load them.
    Game::loadFonts();
    Game::loadTextPack(21);
    // Pixels of the picture other than the ground's, outside the logo (8 x 6 at 396, 237).
    auto inked = [&canvas](uint16_t ground) {
        int32_t count = 0;
        for (int32_t y = 0; y < kGameHeight; ++y) {
            for (int32_t x = 0; x < kGameWidth; ++x) {
                const bool logo = x >= 396 && x < 404 && y >= 237 && y < 243;
                count += !logo && canvas.pixel(x, y) != ground ? 1 : 0;
            }
        }
        return count;
    };
    update();
    fill(canvas, kGreen);  // what an earlier screen left
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(row(canvas, 10, 10, 3), "WWW");
    EXPECT_EQ(row(canvas, 0, 0, 2), "WW") << "the whole screen";
    EXPECT_EQ(row(canvas, kGameHeight - 1, kGameWidth - 2, 2), "WW") << "the whole screen";
    EXPECT_EQ(row(canvas, 240, 396, 8), "RRRRRRRR") << "the logo's instance in the middle";
    EXPECT_EQ(inked(canvas.pixel(10, 10)), 0) << "no text over the logo";
    // Hidden (under a pause), the logo shows again when the screen is back on top.
    const int32_t logo = Game::findSpriteInstance(statics.references.logoSprite, -1);
    ASSERT_GE(logo, 0);
    Game::setSpriteInstanceVisible(logo, false);
    Game::sendStateMessage(statics.stateLevel, MSG_ACTIVATE);
    EXPECT_TRUE(Game::isSpriteInstanceVisible(logo));
    statics.logoPhase = 2;
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(row(canvas, 10, 10, 3), "...");
    EXPECT_GT(inked(0), 0) << "the notice's text";
    // The notice's one line stands in the middle of the screen: its ink's rows around y 240.
    int32_t top = kGameHeight;
    int32_t bottom = -1;
    int32_t left = kGameWidth;
    int32_t right = -1;
    for (int32_t y = 0; y < kGameHeight; ++y) {
        for (int32_t x = 0; x < kGameWidth; ++x) {
            const bool onLogo = x >= 396 && x < 404 && y >= 237 && y < 243;
            if (!onLogo && canvas.pixel(x, y) != 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_EQ(bottom - top + 1, kTestGlyphHeight);
    EXPECT_EQ(top, kGameHeight / 2 - kTestGlyphHeight / 2);
    EXPECT_EQ(left, (kGameWidth - (right - left + 1)) / 2) << "centred across";
}

// From the start to a new game on a small archive of its own: both logos, the notice, the start-up
// loading program, the sound question answered with a tap, the menu under the title page, the tap
// that closes the title page, the menu's arming tap and the chosen item, which starts the game.
class StartToMenuTest : public ScreenTest {
protected:
    static constexpr int32_t kButtonsEntry = 30;

    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = ScreenTest::gameData();
        std::vector<Bytes>& pack = packs[0];
        pack[47] = logoLasting(10);
        pack[48] = logoLasting(10);
        // The interface sprites the start-up program loads: only sprite 0, whose frames 11 and 12
        // are the sound question's plain and highlighted buttons.
        ByteWriter interfaceSprites;
        writeShortArray(interfaceSprites, {kButtonsEntry}, 1);
        pack[49] = interfaceSprites.data();
        SpriteDefinition buttons;
        buttons.palettes = {{0, kGreen, kBlue}};
        buttons.modules = {solidModule(200, 40, 1), solidModule(200, 40, 2)};
        buttons.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}};
        for (int32_t frame = 0; frame < 13; ++frame) {
            buttons.frames.push_back({1, static_cast<int16_t>(frame == 12 ? 1 : 0)});
        }
        pack[kButtonsEntry] = buildSprite(buttons);
        std::vector<std::string> loadingTexts(0x18, "");
        loadingTexts[0] = "Sound?";
        loadingTexts[0x17] = "Notice";
        pack[21] = buildTextPack(loadingTexts);
        std::vector<std::string> labels(10, "");
        labels[4] = "No";
        labels[9] = "Yes";
        pack[17] = buildTextPack(labels);
        return packs;
    }
};

TEST_F(StartToMenuTest, LogosSoundQuestionAndMainMenu) {
    GuiTables tables = guiTables();
    // Continue, then a new game in mode 1 (the top button while there is no save), then items that
    // do nothing.
    std::vector<int16_t> items = {4, 0, ACTION_CONTINUE_GAME, 0, 4, 1, ACTION_CHOOSE_NEW_GAME_MODE, 1};
    for (int16_t i = 2; i < 7; ++i) {
        items.insert(items.end(), {4, i, ACTION_NONE, 0});
    }
    tables.listSources[0] = items;
    tables.layers[8] = guiLayerShorts(std::vector<GuiElementDefinition>(8));
    serve(tables);
    SoundServer::statics.soundEnabled = 1;

    // The maker's logo on white.
    frames(5);
    EXPECT_EQ(Game::topStateId(), STATE_STARTUP);
    EXPECT_EQ(backBufferPixel(10, 10), kWhite565);
    EXPECT_EQ(backBufferPixel(400, 240), kRed565);
    // Each logo and the notice take three seconds; the program then loads one step a frame.
    int32_t frameCount = 5;
    while (Game::topStateId() != STATE_SOUND_QUESTION && frameCount < 400) {
        frame();
        ++frameCount;
    }
    ASSERT_EQ(Game::topStateId(), STATE_SOUND_QUESTION);
    EXPECT_GE(frameCount * kFrameCapMilliseconds, 9000);
    EXPECT_EQ(statics.loadingMode, LOADING_STARTUP);

    // The question: sound is on, so the upper button is highlighted.
    frame();
    EXPECT_EQ(backBufferPixel(300, 200), kBlue565);
    EXPECT_EQ(backBufferPixel(300, 260), kGreen565);
    EXPECT_EQ(backBufferPixel(10, 10), 0);
    // A tap on the lower button: the highlight follows the stylus, the release confirms.
    touch(400, 280);
    frame();
    EXPECT_EQ(backBufferPixel(300, 260), kBlue565);
    lift(400, 280);
    frames(3);
    EXPECT_EQ(SoundServer::statics.soundEnabled, 0);

    // The menu at the bottom loads its graphics; the title page (a screen of its own) opens over it.
    frames(3);
    EXPECT_EQ((*statics.references.stateStack)[0] & ~kStateActivated, STATE_MAIN_MENU);
    EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE);
    EXPECT_EQ(statics.inMainMenu, 1);

    // A tap anywhere closes the title page; it does not count as the menu's first tap.
    m_clock.advance(200);
    tap(700, 50);
    frames(2);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    EXPECT_EQ(statics.titleMusicPending, 0) << "the title music started";
    statics.menuActionFired = 0;
    // Quick taps, each between two frames: a press seen on its own in a frame would arm the menu too.
    for (int32_t taps = 0; taps < 2; ++taps) {
        EXPECT_EQ(statics.menuTouchArmed, taps) << "tap " << taps;
        EXPECT_EQ(statics.pendingPressed & KEY_SELECT, 0) << "tap " << taps;
        m_clock.advance(200);
        tap(400, 300);
        frame();
    }
    EXPECT_NE(statics.pendingPressed & KEY_SELECT, 0) << "the second tap presses select";
    int32_t updates = 0;
    while (statics.menuActionFired == 0 && updates < 20) {
        frame();
        ++updates;
    }
    EXPECT_EQ(updates, 13);
    // Without a saved game the new game starts at once, in the chosen mode, at its first location.
    EXPECT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    EXPECT_EQ((*statics.references.stateStack)[statics.stateLevel - 1] & ~kStateActivated, STATE_LOCATION_VIEW);
    EXPECT_EQ(statics.currentLocation, 9);
    EXPECT_EQ((*statics.references.statistics)[16], 1);
    EXPECT_EQ(statics.inMainMenu, 0) << "the menu has gone";
}

}  // namespace
