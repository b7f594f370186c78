// The state stack: message sequences of pushes, pops and frames, the dispatcher's common work, the
// bounds of the stack and of the parameter buffer, and the parameters a pushed state reads.
#include <functional>
#include <tuple>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/frame.h"
#include "game/input.h"
#include "game/states.h"
#include "game/world/camera.h"
#include "runtime/object_model.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/game/game_test_support.h"

namespace {

StateCall call(int32_t id, int32_t level, int32_t message) { return {id, level, message}; }

class StatesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        takeStateCalls();
    }

public:
    using GameTest::takeStateCalls;
    void frame() {
        Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    }
};

// Each of the game's classes can be made by class id, as the runtime makes instances.
class GameClassesTest : public GameTest {};

TEST_F(GameClassesTest, EachIsMadeByItsFactory) {
    for (const int32_t id :
         {ClassId::QuorvTDWM, ClassId::Game, ClassId::CActor, ClassId::SoundServer, ClassId::Sprite}) {
        SCOPED_TRACE(id);
        Object* made = NewInstanceFactory(id);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_classId, id);
    }
}

TEST_F(StatesTest, MessageSequences) {
    struct Case {
        const char* name;
        std::function<void(StatesTest&)> steps;
        std::vector<StateCall> calls;
    };
    // The stack starts as state 4 at level 0, entered and not yet updated. States 9, 10 and 13 stand for
    // any state: they have no handler, so nothing but the dispatcher hears their messages.
    const std::vector<Case> cases = {
        {"a paint before the first update is dropped", [](StatesTest&) { Game::sendStateMessage(0, MSG_PAINT); }, {}},
        {"the first frame activates",
         [](StatesTest& t) { t.frame(); },
         {call(4, 0, MSG_ACTIVATE), call(4, 0, MSG_UPDATE), call(4, 0, MSG_PAINT)}},
        {"a push over a state never updated does not deactivate it",
         [](StatesTest&) {
             Game::pushState(9);
             Game::pushState(10);
         },
         {call(9, 1, MSG_ENTER), call(10, 2, MSG_ENTER)}},
        {"a push over an activated state deactivates it",
         [](StatesTest& t) {
             Game::pushState(9);
             t.frame();
             Game::pushState(10);
             t.frame();
         },
         {call(9, 1, MSG_ENTER), call(9, 1, MSG_ACTIVATE), call(9, 1, MSG_UPDATE), call(9, 1, MSG_PAINT),
          call(9, 1, MSG_DEACTIVATE), call(10, 2, MSG_ENTER), call(10, 2, MSG_ACTIVATE), call(10, 2, MSG_UPDATE),
          call(10, 2, MSG_PAINT)}},
        {"a pop; the state below hears nothing until the next frame",
         [](StatesTest& t) {
             Game::pushState(9);
             t.frame();
             Game::pushState(10);
             t.frame();
             t.takeStateCalls();
             Game::popState();
             t.frame();
         },
         {call(10, 2, MSG_DEACTIVATE), call(10, 2, MSG_EXIT), call(9, 1, MSG_ACTIVATE), call(9, 1, MSG_UPDATE),
          call(9, 1, MSG_PAINT)}},
        {"popping until a state that is not there stops at level 0",
         [](StatesTest& t) {
             Game::pushState(9);
             Game::pushState(10);
             t.takeStateCalls();
             Game::popStatesUntil(13);
         },
         {call(10, 2, MSG_EXIT), call(9, 1, MSG_EXIT)}},
        {"switching replaces the top", [](StatesTest&) { Game::switchState(10); },
         {call(4, 0, MSG_EXIT), call(10, 0, MSG_ENTER)}},
        {"switching with clearAll empties the stack first",
         [](StatesTest& t) {
             Game::pushState(9);
             t.takeStateCalls();
             Game::switchState(13, true);
         },
         {call(9, 1, MSG_EXIT), call(4, 0, MSG_EXIT), call(13, 0, MSG_ENTER)}},
        {"a pause deactivates and a resume activates; the activated bit stays",
         [](StatesTest& t) {
             t.frame();
             t.takeStateCalls();
             Game::sendStateMessage(0, MSG_PAUSE);
             Game::sendStateMessage(0, MSG_RESUME);
             t.frame();
         },
         {call(4, 0, MSG_PAUSE), call(4, 0, MSG_DEACTIVATE), call(4, 0, MSG_RESUME), call(4, 0, MSG_ACTIVATE),
          call(4, 0, MSG_UPDATE), call(4, 0, MSG_PAINT)}},
        {"messages for ids without a handler reach the dispatcher and nothing else",
         [](StatesTest&) { Game::pushState(13); }, {call(13, 1, MSG_ENTER)}},
    };
    for (const Case& c : cases) {
        // Back to the starting stack.
        Game::switchState(4, true);
        takeStateCalls();
        c.steps(*this);
        EXPECT_EQ(takeStateCalls(), c.calls) << c.name;
    }
}

// A state covered or left hears its deactivation and its exit as no longer active (a paint then would
// be dropped, and a state it opens would not deactivate it twice); a pause deactivates it and leaves it
// active, so that the resume finds it so.
std::vector<std::pair<int32_t, bool>> g_heardActive;  // (message, the state's entry active when heard)

TEST_F(StatesTest, ADeactivatedOrLeftStateHearsItAsNoLongerActive) {
    using Heard = std::vector<std::pair<int32_t, bool>>;
    const struct {
        const char* name;
        void (*change)();
        Heard heard;
    } cases[] = {
        {"covered by a push", [] { Game::pushState(10); }, {{MSG_DEACTIVATE, false}, {MSG_ENTER, false}}},
        {"popped", [] { Game::popState(); }, {{MSG_DEACTIVATE, false}, {MSG_EXIT, false}}},
        {"switched out", [] { Game::switchState(10); }, {{MSG_DEACTIVATE, false}, {MSG_EXIT, false}, {MSG_ENTER, false}}},
        {"paused", [] { Game::sendStateMessage(statics.stateLevel, MSG_PAUSE); },
         {{MSG_PAUSE, true}, {MSG_DEACTIVATE, true}}},
    };
    for (const auto& c : cases) {
        Game::switchState(4, true);
        Game::pushState(9);
        frame();  // state 9 active
        Game::stateObserver = [](int32_t, int32_t level, int32_t message) {
            g_heardActive.emplace_back(message, ((*statics.references.stateStack)[level] & kStateActivated) != 0);
        };
        g_heardActive.clear();
        c.change();
        Game::stateObserver = nullptr;
        EXPECT_EQ(g_heardActive, c.heard) << c.name;
    }
}

TEST_F(StatesTest, ActivationAndDeactivationClearInput) {
    statics.pendingPressed = KEY_UP;
    statics.keysHeld = KEY_DOWN;
    frame();  // activates state 4
    EXPECT_EQ(statics.pendingPressed, 0);
    EXPECT_EQ(statics.keysHeld, 0);
    // A state pushed over it deactivates it: what was pressed for it goes before the new one runs.
    statics.pendingPressed = KEY_UP;
    statics.keysHeld = KEY_DOWN;
    Game::pushState(9);
    EXPECT_EQ(statics.pendingPressed, 0);
    EXPECT_EQ(statics.keysHeld, 0);
}

// Only an activation asks for the whole screen again; a deactivation leaves the redraw alone.
TEST_F(StatesTest, OnlyActivationAsksForAWholeRedraw) {
    frame();
    Game::pushState(9);  // a state of no handler
    for (const auto& [message, redraw] : {std::pair{MSG_DEACTIVATE, 0}, std::pair{MSG_ACTIVATE, kRedrawEverything}}) {
        statics.redrawBits = 0;
        Game::sendStateMessage(statics.stateLevel, message);
        EXPECT_EQ(statics.redrawBits, redraw) << message;
    }
}

// A stylus release left over from one screen is no tap on the next, anywhere, and a first tap does not
// make the next screen's first press a double tap: whether the next screen is pushed, popped back to
// or switched in.
TEST_F(StatesTest, TheNextScreenGetsNoTapOfTheLastOne) {
    const struct {
        const char* name;
        void (*change)();
    } cases[] = {
        {"a push", [] { Game::pushState(9); }},
        {"a pop", [] { Game::popState(); }},
        {"a switch", [] { Game::switchState(10); }},
    };
    auto& canvas = javax_microedition_lcdui_Canvas::tableOf(game());
    for (const auto& c : cases) {
        Game::switchState(4, true);
        Game::pushState(13);
        m_clock.advance(1000);
        canvas.pointerPressed(game(), 240, 400);
        canvas.pointerReleased(game(), 240, 400);
        ASSERT_TRUE(Game::isAreaTapped(0, 0, kGameWidth, kGameHeight, false)) << c.name;
        c.change();
        EXPECT_FALSE(Game::isAreaTapped(0, 0, kGameWidth, kGameHeight, false)) << c.name;
        canvas.pointerPressed(game(), 240, 400);
        EXPECT_NE(statics.tapState, 3) << c.name << ": no double tap";
        canvas.pointerReleased(game(), 240, 400);
    }
}

// A deactivated state leaves the focused pin hidden and forgets it: a pin shown again later stays.
TEST_F(StatesTest, DeactivationHidesTheFocusedPinOnce) {
    constexpr int32_t kPin = 5;
    ByteArray& flags = *statics.references.spriteInstanceFlags;
    frame();
    flags[kPin] = 4;
    statics.focusedPinInstance = kPin;
    Game::pushState(9);
    EXPECT_EQ(flags[kPin], 8);
    EXPECT_EQ(statics.focusedPinInstance, -1);
    frame();
    flags[kPin] = 4;
    Game::pushState(10);
    EXPECT_EQ(flags[kPin], 4);
}

// An exit forgets the level's layer and is no frame: the wave does not move.
TEST_F(StatesTest, ExitForgetsTheLevelsLayer) {
    Game::pushState(9);
    (*statics.references.stateLayer)[1] = 12;
    statics.waveCounter = 10;
    Game::popState();
    EXPECT_EQ((*statics.references.stateLayer)[1], -1);
    EXPECT_EQ(statics.waveCounter, 10);
}

TEST_F(StatesTest, EnteringTheLocationViewResetsTheIdleHint) {
    statics.idleTime = 5000;
    statics.idleHintShown = 1;
    Game::pushState(2);
    EXPECT_EQ(statics.idleTime, 0);
    EXPECT_EQ(statics.idleHintShown, 0);
}

TEST_F(StatesTest, TheStackHoldsFifteenLevels) {
    for (int32_t level = 1; level <= kMaximumStateLevel; ++level) {
        Game::pushState(10);
    }
    EXPECT_EQ(statics.stateLevel, 14);
    takeDebugOutput();
    Game::pushState(2);
    EXPECT_EQ(statics.stateLevel, 14);
    std::string output = takeDebugOutput();
    EXPECT_NE(output.find("pushState 2: the state stack is full"), std::string::npos);
    EXPECT_NE(output.find("stacktrace:"), std::string::npos);
    EXPECT_TRUE(takeStateCalls().size() == 14u);

    for (int32_t level = 14; level >= 0; --level) {
        Game::popState();
    }
    EXPECT_EQ(statics.stateLevel, -1);
    takeStateCalls();
    takeDebugOutput();
    Game::popState();
    EXPECT_EQ(statics.stateLevel, -1);
    output = takeDebugOutput();
    EXPECT_NE(output.find("popState: the state stack is empty"), std::string::npos);
    EXPECT_NE(output.find("stacktrace:"), std::string::npos);
    EXPECT_TRUE(takeStateCalls().empty());
    // Messages to an empty stack go nowhere.
    Game::sendStateMessage(-1, MSG_UPDATE);
    EXPECT_TRUE(takeStateCalls().empty());
}

// Each screen's record of parameters lies in the buffer as the screens have always stored it (big-endian
// ints, the browser's last field a byte) at the start of the next level, and reads back whole there.
TEST_F(StatesTest, EachScreensParameterRecordKeepsItsStoredBytes) {
    using Bytes = std::vector<int8_t>;
    struct Case {
        const char* name;
        std::function<void()> write;
        Bytes bytes;
        std::function<void(int32_t level)> readBack;
    };
    const Case cases[] = {
        {"the paged browser",
         [] { states::writePagedBrowserParams({.mode = BROWSER_EVIDENCE, .mask = 0x102, .value = -1, .keepSoftkey = true}); },
         {0, 0, 0, 2, 0, 0, 1, 2, -1, -1, -1, -1, 1},
         [](int32_t level) {
             const PagedBrowserParams read = states::readPagedBrowserParams(level);
             EXPECT_EQ(std::tuple(read.mode, read.mask, read.value, read.keepSoftkey),
                       std::tuple(BROWSER_EVIDENCE, 0x102, -1, true));
         }},
        {"the dialog box",
         [] { states::writeDialogBoxParams({.text = 0x150B, .flags = 3, .speaker = -2, .width = 750, .animation = 9}); },
         {0, 0, 0x15, 0x0B, 0, 0, 0, 3, -1, -1, -1, -2, 0, 0, 2, -18, 0, 0, 0, 9},
         [](int32_t level) {
             const DialogBoxParams read = states::readDialogBoxParams(level);
             EXPECT_EQ(std::tuple(read.text, read.flags, read.speaker, read.width, read.animation),
                       std::tuple(0x150B, 3, -2, 750, 9));
         }},
        {"a GUI page", [] { states::writeGuiPageParams({.page = 24, .sprite = 0x10203}); },
         {0, 0, 0, 24, 0, 1, 2, 3},
         [](int32_t level) {
             const GuiPageParams read = states::readGuiPageParams(level);
             EXPECT_EQ(std::tuple(read.page, read.sprite), std::tuple(24, 0x10203));
         }},
        {"a location's screen", [] { states::writeSceneParams({.location = 7}); }, {0, 0, 0, 7},
         [](int32_t level) { EXPECT_EQ(states::readSceneParams(level).location, 7); }},
        {"the focus view", [] { states::writeFocusViewParams({.layer = 0x1020304}); }, {1, 2, 3, 4},
         [](int32_t level) { EXPECT_EQ(states::readFocusViewParams(level).layer, 0x1020304); }},
        {"the tool view, one 16-bit value as scripts give it", [] { states::writeToolViewParams({.tool = -2}); },
         {-1, -2}, [](int32_t level) { EXPECT_EQ(states::readToolViewParams(level).tool, -2); }},
        {"the main menu with the title page", [] { states::writeMainMenuParams({.titlePage = true}); }, {0, 0, 0, 1},
         [](int32_t level) { EXPECT_TRUE(states::readMainMenuParams(level).titlePage); }},
        {"the main menu without it", [] { states::writeMainMenuParams({.titlePage = false}); }, {0, 0, 0, 0},
         [](int32_t level) { EXPECT_FALSE(states::readMainMenuParams(level).titlePage); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t level = statics.stateLevel + 1;
        const int32_t start = (*statics.references.stateLevelStarts)[level];
        c.write();
        ASSERT_EQ(statics.stateParamsPos, start + static_cast<int32_t>(c.bytes.size()));
        const ByteArray& params = *statics.references.stateParams;
        EXPECT_EQ(Bytes(&params[start], &params[start] + c.bytes.size()), c.bytes);
        c.readBack(level);
    }
}

TEST_F(StatesTest, TheParameterBufferHolds256Bytes) {
    Game::beginStateParams();
    for (int32_t i = 0; i < kStateParamsSize / 4; ++i) {
        Game::writeStateParam(i);
    }
    EXPECT_EQ(statics.stateParamsPos, 256);
    takeDebugOutput();
    Game::writeStateParam(99);
    EXPECT_EQ(statics.stateParamsPos, 256);
    EXPECT_NE(takeDebugOutput().find("stacktrace:"), std::string::npos);
    EXPECT_EQ(Game::readStateParam(), 0);
}

TEST_F(StatesTest, ParametersOfEachWidthLieBigEndianOneAfterAnother) {
    Game::beginStateParams();
    const int32_t start = statics.stateParamsPos;
    states::writeParam<int32_t>(0x12345678);
    states::writeParam<int16_t>(-2);
    states::writeParam<int8_t>(-3);
    states::writeParam<int16_t>(0x1234);
    EXPECT_EQ(statics.stateParamsPos, start + 9);
    ByteArray& params = *statics.references.stateParams;
    const uint8_t stored[] = {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFE, 0xFD, 0x12, 0x34};
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(static_cast<uint8_t>(params[start + i]), stored[i]) << "byte " << i;
    }
    statics.stateParamsPos = start;
    EXPECT_EQ(states::readParam<int32_t>(), 0x12345678);
    EXPECT_EQ(states::readParam<int16_t>(), -2) << "sign-extended";
    EXPECT_EQ(states::readParam<int8_t>(), -3) << "sign-extended";
    EXPECT_EQ(states::readParam<int16_t>(), 0x1234);

    // At the buffer's end a value of any width that does not fit is reported and left out.
    struct Case {
        const char* name;
        int32_t at;
        std::function<void()> access;
        const char* report;
    };
    const Case cases[] = {
        {"an int in the last three bytes", kStateParamsSize - 3, [] { states::writeParam<int32_t>(1); },
         "state parameter at 253: the parameter buffer is full"},
        {"a short in the last byte", kStateParamsSize - 1, [] { states::writeParam<int16_t>(1); },
         "state parameter at 255: the parameter buffer is full"},
        {"a byte past the end", kStateParamsSize, [] { states::writeParam<int8_t>(1); },
         "state parameter at 256: the parameter buffer is full"},
        {"a short read from the last byte", kStateParamsSize - 1, [] { EXPECT_EQ(states::readParam<int16_t>(), 0); },
         "state parameter at 255: outside the parameter buffer"},
        {"a byte read past the end", kStateParamsSize, [] { EXPECT_EQ(states::readParam<int8_t>(), 0); },
         "state parameter at 256: outside the parameter buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        params[kStateParamsSize - 1] = 7;
        statics.stateParamsPos = c.at;
        takeDebugOutput();
        c.access();
        EXPECT_EQ(statics.stateParamsPos, c.at);
        EXPECT_EQ(params[kStateParamsSize - 1], 7);
        const std::string output = takeDebugOutput();
        EXPECT_NE(output.find(c.report), std::string::npos);
        EXPECT_NE(output.find("stacktrace:"), std::string::npos);
    }
}

TEST_F(StatesTest, TheDialogBoxReadsItsParametersFromItsOwnLevel) {
    Game::pushState(9);
    Game::beginStateParams();
    Game::writeStateParam(77);  // parameters of level 2
    Game::pushState(10);
    // The state of level 2 reads its own parameters again: the dialog's go after them all the same.
    Game::beginReadingStateParams(2);
    Game::openDialogBox(0x1203, 0x110, 4, 9);
    ASSERT_EQ(statics.stateLevel, 3);
    EXPECT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
    const int32_t start = (*statics.references.stateLevelStarts)[3];
    EXPECT_EQ(start, 4);
    ByteArray& params = *statics.references.stateParams;
    // Big-endian: 750 is 00 00 02 EE.
    EXPECT_EQ(static_cast<uint8_t>(params[start + 12 + 2]), 0x02);
    EXPECT_EQ(static_cast<uint8_t>(params[start + 12 + 3]), 0xEE);
    Game::beginReadingStateParams(3);
    const int32_t expected[] = {0x1203, 0x110, 4, 750, 9};
    for (int32_t value : expected) {
        EXPECT_EQ(Game::readStateParam(), value);
    }
    Game::beginReadingStateParams(2);
    EXPECT_EQ(Game::readStateParam(), 77) << "level 2's own parameter";
    // Popping drops the level's parameters.
    Game::popState();
    EXPECT_EQ(statics.stateParamsPos, start);
}

// A state switched in over one with parameters takes the new ones down to its level; a state pushed
// over it then writes after them, leaving them whole.
// Whether or not the replaced state had parameters of its own.
TEST_F(StatesTest, ASwitchedStatesParametersStayItsOwnUnderTheNextLevel) {
    for (const bool replacedHadParameters : {true, false}) {
        SCOPED_TRACE(replacedHadParameters);
        Game::switchState(4, true);
        Game::pushState(9);
        Game::beginStateParams();
        Game::writeStateParam(11);
        Game::writeStateParam(12);
        if (replacedHadParameters) {
            Game::pushState(10);  // level 2 with two parameters
        } else {
            Game::beginStateParams();  // level 2 with none
            Game::pushState(10);
        }
        Game::beginStateParams();
        Game::writeStateParam(0x21222324);  // every byte its own, the first too
        Game::switchState(13, false);
        ASSERT_EQ(statics.stateLevel, 2);
        Game::beginStateParams();
        Game::writeStateParam(31);
        Game::pushState(10);
        Game::beginReadingStateParams(2);
        EXPECT_EQ(Game::readStateParam(), 0x21222324);
        Game::beginReadingStateParams(3);
        EXPECT_EQ(Game::readStateParam(), 31);
    }
}

TEST_F(StatesTest, AGuiPageCarriesPageAndArgument) {
    Game::beginStateParams();
    Game::writeStateParam(55);  // left behind: the page's parameters start afresh
    Game::openGuiPage(GUI_PAGE_OPTIONS, 3, false);
    EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE);
    const GuiPageParams page = states::readGuiPageParams(statics.stateLevel);
    EXPECT_EQ(std::tuple(page.page, page.sprite), std::tuple(GUI_PAGE_OPTIONS, 3));
    Game::openGuiPage(GUI_PAGE_OPTIONS_LIST, 0, false);
    EXPECT_EQ(statics.pageOptions[0], 1);
    // Any other page starts with no options.
    statics.pageOptions[1] = 3;
    Game::openGuiPage(GUI_PAGE_OPTIONS, 0, false);
    EXPECT_EQ(statics.pageOptions[0], 0);
    EXPECT_EQ(statics.pageOptions[1], 0);
}

TEST_F(StatesTest, PaintingTheLevelBelowSkipsTheDispatchersChecks) {
    Game::pushState(2);  // never activated
    Game::pushState(0);
    (*statics.references.stateLayer)[1] = 7;
    takeStateCalls();
    Game::paintLevelBelow(2, 15);
    EXPECT_EQ(takeStateCalls(), (std::vector<StateCall>{call(2, 1, MSG_PAINT)}));
    EXPECT_EQ((*statics.references.guiRedrawMode)[7] & 1, 1);
    EXPECT_EQ(statics.redrawBits, 0);
}

TEST_F(StatesTest, DeactivationSavesTheListSelectionAndResumeRestoresIt) {
    frame();
    statics.currentDrawList = 2;
    (*statics.references.drawListSelection)[2] = 5;
    Game::sendStateMessage(0, MSG_PAUSE);
    (*statics.references.drawListSelection)[2] = 0;
    statics.listScroll = 3;
    Game::sendStateMessage(0, MSG_RESUME);
    EXPECT_EQ((*statics.references.drawListSelection)[2], 5);
    EXPECT_EQ(statics.listScroll, 0) << "the list shown from its top again";
}

// The wave of waving texts moves 6 a frame, not while a menu is raised, and starts again past a
// million.
TEST_F(StatesTest, TheWaveMovesSixAFrameUnlessAMenuIsRaised) {
    const struct {
        const char* name;
        int8_t raised;
        int32_t before, after;
    } cases[] = {
        {"a frame", 0, 10, 16},
        {"a raised menu", 1, 10, 10},
        {"at a million", 0, 999994, 1000000},
        {"past a million", 0, 999995, 0},
    };
    for (const auto& c : cases) {
        statics.raisedMenu = c.raised;
        statics.waveCounter = c.before;
        frame();
        EXPECT_EQ(statics.waveCounter, c.after) << c.name;
    }
    statics.raisedMenu = 0;
}

// Every frame of any state moves the shake, the jitter and the bar transitions one tick on.
TEST_F(StatesTest, EveryFrameMovesTheShakeTheJitterAndTheBarTransitions) {
    statics.shakeTick = 0;
    statics.shakeDuration = 10;
    statics.jitterTick = 0;
    statics.jitterDuration = 10;
    statics.jitterAmplitude = 2;
    IntArray& transitions = *statics.references.transitions;
    // Record 0: its width over 2 ticks by 10, its height over 2 ticks by 4.
    const int32_t record[] = {2, 2, 0, 10, 4};
    for (int32_t i = 0; i < 5; ++i) {
        transitions[i] = record[i];
    }
    transitions[6 + 3] = kTransitionFinished;
    IntArray& bars = *statics.references.highlightBars;
    bars[3] = 100;
    bars[4] = 20;
    frame();
    EXPECT_EQ((std::vector<int32_t>{statics.shakeTick, statics.shakeX, statics.shakeY}),
              (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ((std::vector<int32_t>{statics.jitterTick, statics.jitterX, statics.jitterY}),
              (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ((std::vector<int32_t>{bars[3], bars[4], transitions[2]}), (std::vector<int32_t>{105, 22, 1}));
    frame();
    EXPECT_EQ(statics.shakeTick, 2);
    EXPECT_EQ(statics.jitterTick, 2);
    EXPECT_EQ((std::vector<int32_t>{bars[3], bars[4], transitions[2]}), (std::vector<int32_t>{110, 24, 2}));
    statics.shakeTick = -1;
    statics.jitterTick = -1;
    transitions[3] = kTransitionFinished;
}

// A GUI page resumed after a pause is updated and painted at once, before the next frame; other
// states wait for the frame.
TEST_F(StatesTest, AResumedGuiPageIsUpdatedAndPaintedAtOnce) {
    const struct {
        const char* name;
        bool guiPage;
    } cases[] = {{"a GUI page", true}, {"another state", false}};
    for (const auto& c : cases) {
        Game::switchState(4, true);
        if (c.guiPage) {
            Game::openGuiPage(GUI_PAGE_OPTIONS, 0, false);
        } else {
            Game::pushState(9);
        }
        frame();
        const int32_t id = Game::topStateId();
        const int32_t level = statics.stateLevel;
        Game::sendStateMessage(level, MSG_PAUSE);
        takeStateCalls();
        Game::sendStateMessage(level, MSG_RESUME);
        std::vector<StateCall> expected = {call(id, level, MSG_RESUME), call(id, level, MSG_ACTIVATE)};
        if (c.guiPage) {
            expected.push_back(call(id, level, MSG_UPDATE));
            expected.push_back(call(id, level, MSG_PAINT));
            expected.push_back(call(4, 0, MSG_PAINT));  // the page paints the state below it
        }
        EXPECT_EQ(takeStateCalls(), expected) << c.name;
    }
}

// The right soft key's button is drawn lowered by its offset (the topics page's 15).
class SoftkeyPaintTest : public DrawingTest {};

TEST_F(SoftkeyPaintTest, TheRightSoftkeyIsDrawnAtItsOffset) {
    Canvas screen(kGameWidth, kGameHeight);
    statics.references.currentGraphics = screen.g;
    Sprite* buttons = spriteOf(blockSprite(4, 3, {kRed}));
    (*statics.references.uiSprites)[0] = buttons;
    statics.references.rightSoftkeyShown = byteArrayOf("R");
    statics.rightSoftkeyFrame = 1;
    const struct {
        int32_t x, y;
    } offsets[] = {{0, 0}, {0, 15}, {-20, 8}};
    for (const auto& offset : offsets) {
        screen.clear();
        statics.rightSoftkeyOffsetX = offset.x;
        statics.rightSoftkeyOffsetY = offset.y;
        statics.softkeyBarDirty = 1;
        Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
        statics.softkeyBarDirty = 1;
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        const int32_t x = kRightSoftkeyFrameX + offset.x;
        const int32_t y = kSoftkeyBarY + offset.y;
        // The 4 x 4 block exactly: its corners red, the pixels just outside them not.
        for (const auto& [px, py, red] : {std::tuple{x, y, true}, std::tuple{x + 3, y + 3, true},
                                          std::tuple{x - 1, y, false}, std::tuple{x + 4, y, false},
                                          std::tuple{x, y - 1, false}, std::tuple{x, y + 4, false}}) {
            EXPECT_EQ(screen.pixel(px, py) == kRed565, red) << offset.x << ", " << offset.y << " at " << px << ", " << py;
        }
        EXPECT_EQ(screen.pixel(x + 1, y + 1), kRed565) << offset.x << ", " << offset.y;
        EXPECT_NE(screen.pixel(x + 1, y + 5), kRed565) << offset.x << ", " << offset.y;
        EXPECT_NE(screen.pixel(x + 5, y + 1), kRed565) << offset.x << ", " << offset.y;
    }
    statics.rightSoftkeyOffsetX = statics.rightSoftkeyOffsetY = 0;
    statics.references.rightSoftkeyShown = nullptr;
}

// Every state's paint draws the soft key layer over it while the bar is to be drawn again.
TEST_F(SoftkeyPaintTest, EveryStatesPaintDrawsTheSoftkeyLayer) {
    Canvas screen(kGameWidth, kGameHeight);
    statics.references.currentGraphics = screen.g;
    setLayer(GUI_LAYER_SOFTKEYS, {colourRect(0xF00, 0, 0, 4, 4)});  // red
    Game::setSoftkeys(3, -1);
    Game::pushState(9);  // a state that draws nothing of its own
    Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
    screen.clear();
    statics.softkeyLayerActive = 0;
    statics.softkeyBarDirty = 1;
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(row(screen, 1, 0, 6), "RRRR..");
}

// Every state's paint draws the highlight rectangles while they are on.
TEST_F(SoftkeyPaintTest, EveryStatesPaintDrawsTheHighlightRectangles) {
    Canvas screen(kGameWidth, kGameHeight);
    statics.references.currentGraphics = screen.g;
    Game::pushState(9);  // a state that draws nothing of its own
    Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
    IntArray& bars = *statics.references.highlightBars;
    const int32_t record[5] = {static_cast<int32_t>(kBlue), 2, 1, 3, 2};
    for (int32_t i = 0; i < 12; ++i) {
        bars[i] = i < 5 ? record[i] : 0;
    }
    for (const int8_t enabled : {int8_t{1}, int8_t{0}}) {
        screen.clear();
        statics.highlightBarsEnabled = enabled;
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(row(screen, 1, 0, 6), enabled != 0 ? "..BBB." : "......");
        EXPECT_EQ(row(screen, 3, 0, 6), "......");
    }
}

// After a resume the screen is drawn whole for four frames, the soft key bar with it; the fifth frame
// draws only what changed.
TEST_F(SoftkeyPaintTest, AResumeRedrawsTheSoftkeyBarForFourFrames) {
    Canvas screen(kGameWidth, kGameHeight);
    statics.references.currentGraphics = screen.g;
    (*statics.references.uiSprites)[0] = spriteOf(blockSprite(4, 3, {kRed}));
    statics.references.rightSoftkeyShown = byteArrayOf("R");
    statics.rightSoftkeyFrame = 1;
    Game::pushState(9);  // a state that draws nothing of its own
    Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
    Game::sendStateMessage(statics.stateLevel, MSG_PAUSE);
    Game::sendStateMessage(statics.stateLevel, MSG_RESUME);
    for (int32_t frame = 1; frame <= 5; ++frame) {
        screen.clear();
        Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(screen.pixel(kRightSoftkeyFrameX + 1, kSoftkeyBarY + 1) == kRed565, frame <= 4) << frame;
    }
    statics.references.rightSoftkeyShown = nullptr;
}

// A soft key's button shows its next frame while the stylus is down on its zone: here frame 1 at the
// button's place, frame 2 eight pixels to the right.
TEST_F(SoftkeyPaintTest, AButtonUnderTheStylusShowsItsPressedFrame) {
    Canvas screen(kGameWidth, kGameHeight);
    statics.references.currentGraphics = screen.g;
    SpriteDefinition definition = blockSprite(4, 3, {kRed});
    definition.elements.push_back({0, 8, 0, 0});
    definition.frames[2] = {1, 1};
    (*statics.references.uiSprites)[0] = spriteOf(definition);
    statics.references.leftSoftkeyShown = byteArrayOf("L");
    statics.references.rightSoftkeyShown = byteArrayOf("R");
    const struct {
        const char* name;
        int32_t pointerState, gameX;
        bool leftPressed, rightPressed;
    } cases[] = {
        {"no stylus", POINTER_NONE, 0, false, false},
        {"on the left zone", POINTER_PRESSED, 50, true, false},
        {"dragged on the right zone", POINTER_DRAGGED, 750, false, true},
        {"between the zones", POINTER_PRESSED, 400, false, false},
    };
    for (const auto& c : cases) {
        screen.clear();
        Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
        statics.leftSoftkeyFrame = 1;
        statics.rightSoftkeyFrame = 1;
        statics.pointerState = c.pointerState;
        statics.pointerY = c.gameX;
        statics.pointerX = 480 - 430;
        statics.softkeyBarDirty = 1;
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        for (const auto& [x, pressed] : {std::pair{kLeftSoftkeyFrameX, c.leftPressed}, std::pair{kRightSoftkeyFrameX, c.rightPressed}}) {
            EXPECT_EQ(screen.pixel(x + 1, kSoftkeyBarY + 1) == kRed565, !pressed) << c.name << " at " << x;
            EXPECT_EQ(screen.pixel(x + 9, kSoftkeyBarY + 1) == kRed565, pressed) << c.name << " at " << x;
        }
    }
    statics.pointerState = POINTER_NONE;
    statics.references.leftSoftkeyShown = nullptr;
    statics.references.rightSoftkeyShown = nullptr;
}

}  // namespace
