// The MIDlet, the canvas and one frame: the life-cycle messages, frame time and game ticks, the
// turned draw of the back buffer onto the screen, and the statics after construction.
#include <functional>
#include <vector>

#include "game/frame.h"
#include "game/input.h"
#include "game/script/script.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "tests/game/actor_records.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"
#include "tests/support/java_values.h"

namespace {

StateCall call(int32_t id, int32_t level, int32_t message) { return {id, level, message}; }

class FrameTest : public GameTest {};

TEST_F(FrameTest, TheFirstStartMakesOneGameAndResumesItsFirstState) {
    startGame();
    Game* first = game();
    java_lang_Thread* thread = statics.references.gameThread;
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(m_application.m_currentDisplayable, first);
    EXPECT_EQ(statics.paused, 0);
    EXPECT_EQ(takeStateCalls(), (std::vector<StateCall>{call(4, 0, MSG_ENTER), call(4, 0, MSG_RESUME),
                                                         call(4, 0, MSG_ACTIVATE)}));

    // A later start while running makes nothing and sends nothing.
    javax_microedition_midlet_MIDlet::tableOf(midlet()).startApp(midlet());
    EXPECT_EQ(game(), first);
    EXPECT_EQ(statics.references.gameThread, thread);
    EXPECT_TRUE(takeStateCalls().empty());
}

TEST_F(FrameTest, TheGameIsARunnableCanvas) {
    startGame();
    for (int32_t classId : {ClassId::Game, ClassId::javax_microedition_lcdui_Canvas,
                            ClassId::javax_microedition_lcdui_Displayable, ClassId::Object, ClassId::java_lang_Runnable}) {
        EXPECT_TRUE(instanceOf(game(), classId)) << classId;
    }
    EXPECT_FALSE(instanceOf(game(), ClassId::java_util_Enumeration));
}

TEST_F(FrameTest, PauseOnceAndResume) {
    startGame();
    takeStateCalls();
    auto& table = javax_microedition_midlet_MIDlet::tableOf(midlet());
    table.pauseApp(midlet());
    EXPECT_EQ(statics.paused, 1);
    EXPECT_EQ(takeStateCalls(), (std::vector<StateCall>{call(4, 0, MSG_PAUSE), call(4, 0, MSG_DEACTIVATE)}));
    table.pauseApp(midlet());
    EXPECT_TRUE(takeStateCalls().empty());
    table.startApp(midlet());
    EXPECT_EQ(statics.paused, 0);
    EXPECT_EQ(takeStateCalls(), (std::vector<StateCall>{call(4, 0, MSG_RESUME), call(4, 0, MSG_ACTIVATE)}));
}

TEST_F(FrameTest, HideAndShowPauseAndResumeThroughTheMidlet) {
    startGame();
    auto& canvas = javax_microedition_lcdui_Canvas::tableOf(game());
    canvas.hideNotify(game());
    EXPECT_EQ(statics.paused, 1);
    canvas.showNotify(game());
    EXPECT_EQ(statics.paused, 0);
    EXPECT_EQ(statics.pointerState, POINTER_NONE);
    EXPECT_EQ(statics.pointerX, -1);
}

// Keys pressed before the canvas is hidden or shown again never reach the next frame, whether or not
// the notice pauses or resumes the game (a show while running, a hide while paused).
TEST_F(FrameTest, HidingOrShowingTheCanvasDropsTheKeysPressed) {
    startGame();
    Game::pushState(9);  // a state of no handler, activated by its first frame
    paintFrame();
    auto& canvas = javax_microedition_lcdui_Canvas::tableOf(game());
    const struct {
        const char* name;
        bool pausedBefore;
        void (*notice)(javax_microedition_lcdui_Canvas*);
    } cases[] = {
        {"shown while running", false, canvas.showNotify},
        {"hidden while paused", true, canvas.hideNotify},
        {"shown while paused", true, canvas.showNotify},
        {"hidden while running", false, canvas.hideNotify},
    };
    for (const auto& c : cases) {
        auto& table = javax_microedition_midlet_MIDlet::tableOf(midlet());
        if (c.pausedBefore) {
            table.pauseApp(midlet());
        } else {
            table.startApp(midlet());
        }
        Game::keyPressed(game(), 8);  // select
        c.notice(game());
        table.startApp(midlet());
        m_clock.advance(40);
        paintFrame();
        EXPECT_EQ(statics.keysPressed, 0) << c.name;
        EXPECT_EQ(statics.keysHeld, 0) << c.name;
    }
}

TEST_F(FrameTest, FrameTimeTurnsIntoAtMostOneTickPerFrame) {
    struct Case {
        const char* name;
        std::vector<int32_t> deltas;  // milliseconds before each frame; negative: the clock went back
        std::vector<int32_t> ticks;   // gameTick after each frame
    };
    const Case cases[] = {
        {"a long frame, then short ones", {200, 33, 33, 33}, {1, 2, 3, 3}},
        {"exactly 83", {83}, {0}},
        {"just over 83", {84}, {1}},
        {"a clock that went back starts counting again", {50, -100, 84}, {0, 0, 1}},
        {"a clock that went back starts counting from nothing", {50, -100, 83, 1}, {0, 0, 0, 1}},
    };
    startGame();
    for (const Case& c : cases) {
        statics.gameTick = 0;
        statics.tickAccumulator = 0;
        statics.frameStartTime = m_clock.milliseconds();
        for (std::size_t i = 0; i < c.deltas.size(); ++i) {
            m_clock.advance(static_cast<uint32_t>(c.deltas[i]));
            paintFrame();
            EXPECT_EQ(statics.frameDelta, c.deltas[i]) << c.name << ", frame " << i;
            EXPECT_EQ(statics.gameTick, c.ticks[i]) << c.name << ", frame " << i;
            EXPECT_GE(statics.tickAccumulator, 0) << c.name;
        }
    }
}

// The synthetic hold presses its key on each of its frames; once they run out the key is released
// and later frames press nothing and leave the last key alone.
TEST_F(FrameTest, ASyntheticHoldPressesItsKeyUntilItsFramesRunOut) {
    startGame();
    m_clock.advance(40);
    paintFrame();  // the first state's activation frame, which clears input
    statics.keyHoldCode = 19;
    statics.keyHoldFrames = 2;
    for (int32_t frame = 0; frame < 2; ++frame) {
        m_clock.advance(40);
        paintFrame();
        EXPECT_EQ(statics.keysPressed & KEY_UP, KEY_UP) << "frame " << frame;
        EXPECT_EQ(statics.keyHoldFrames, 1 - frame) << "frame " << frame;
    }
    m_clock.advance(40);
    paintFrame();
    EXPECT_EQ(statics.keysPressed, 0);
    EXPECT_EQ(statics.keysReleased & KEY_UP, KEY_UP);
    EXPECT_EQ(statics.keyHoldCode, -1);
    javax_microedition_lcdui_Canvas::tableOf(game()).keyPressed(game(), 53);  // a key without a bit
    for (int32_t frame = 0; frame < 3; ++frame) {
        m_clock.advance(40);
        paintFrame();
        EXPECT_EQ(statics.keyHoldFrames, 0) << "after, frame " << frame;
        EXPECT_EQ(statics.lastKeyCode, 53) << "after, frame " << frame;
    }
}

TEST_F(FrameTest, TheFirstFrameAfterAPauseDoesNotGetThePause) {
    startGame();
    m_clock.advance(40);
    paintFrame();
    auto& table = javax_microedition_midlet_MIDlet::tableOf(midlet());
    table.pauseApp(midlet());
    m_clock.advance(10 * 60 * 1000);
    table.startApp(midlet());
    m_clock.advance(35);
    const int32_t ticksBefore = statics.gameTick;
    paintFrame();
    EXPECT_EQ(statics.frameDelta, 35);
    EXPECT_EQ(statics.gameTick, ticksBefore);
}

// The frame loop on the fake clock. Every wait of the loop (its event pump) comes here: the clock
// moves by the wait, and the script acts on the time reached.
struct LoopRun {
    FakeClock* clock = nullptr;
    std::function<void(uint32_t now)> script;
    std::vector<std::pair<uint32_t, uint32_t>> waits;  // (time, milliseconds)
    std::vector<uint32_t> frameStarts;
    std::vector<uint32_t> updates;  // noteUpdate's times
    uint32_t slowFrameStart = 0;
    uint32_t slowFrameMilliseconds = 0;
};
LoopRun* loopRun = nullptr;

void noteFrameStart() {
    const auto start = static_cast<uint32_t>(statics.frameStartTime);
    if (loopRun->frameStarts.empty() || loopRun->frameStarts.back() != start) {
        loopRun->frameStarts.push_back(start);
    }
}

void pumpAndWait(int32_t milliseconds) {
    noteFrameStart();
    loopRun->waits.emplace_back(loopRun->clock->milliseconds(), static_cast<uint32_t>(milliseconds));
    loopRun->clock->advance(static_cast<uint32_t>(milliseconds));
    loopRun->script(loopRun->clock->milliseconds());
}

// The frame that starts at slowFrameStart takes its time in the top state's update.
void slowDownOneFrame(int32_t, int32_t, int32_t message) {
    if (message == MSG_UPDATE && static_cast<uint32_t>(statics.frameStartTime) == loopRun->slowFrameStart) {
        loopRun->clock->advance(loopRun->slowFrameMilliseconds);
    }
}

TEST_F(FrameTest, TheLoopDrawsEachFrameWhenItIsDueAndWaitsInShortStepsMeanwhile) {
    startGame();
    const uint32_t begin = 1000;
    m_clock.advance(begin - m_clock.milliseconds());
    LoopRun loop;
    loop.clock = &m_clock;
    loop.frameStarts.push_back(begin);  // where the loop starts counting
    loop.slowFrameStart = 1099;
    loop.slowFrameMilliseconds = 40;
    auto& midletTable = javax_microedition_midlet_MIDlet::tableOf(midlet());
    bool pausedOnce = false;
    loop.script = [&](uint32_t now) {
        if (now >= 1210 && !pausedOnce) {  // after the frame at 1205
            pausedOnce = true;
            midletTable.pauseApp(midlet());
        } else if (now >= 1400 && statics.paused != 0) {
            midletTable.startApp(midlet());
        } else if (now >= 1600) {
            statics.references.gameThread = nullptr;  // the menu's quit
        }
    };
    loopRun = &loop;
    runtimeHooks().processEvents = pumpAndWait;
    Game::stateObserver = slowDownOneFrame;

    Game::run(&game()->m_runnableInterface);
    noteFrameStart();
    runtimeHooks().processEvents = nullptr;
    loopRun = nullptr;

    // A frame every 33 ms, drawn at the very millisecond it is due; the 40 ms frame is followed at
    // once; nothing while paused, and the first frame after the pause at once.
    EXPECT_EQ(loop.frameStarts, (std::vector<uint32_t>{begin, 1033, 1066, 1099, 1139, 1172, 1205, 1400, 1433, 1466,
                                                      1499, 1532, 1565, 1598}));
    // Meanwhile the loop waits in steps of at most 5 ms, paused or not, and never spins: only the
    // turn after the slow frame, whose successor is already due, does not wait.
    std::vector<uint32_t> turnsWithoutWait;
    for (const auto& [time, wait] : loop.waits) {
        EXPECT_LE(wait, 5u) << "at " << time;
        if (wait == 0) {
            turnsWithoutWait.push_back(time);
        }
    }
    EXPECT_EQ(turnsWithoutWait, std::vector<uint32_t>{1139});
    EXPECT_EQ(m_clock.milliseconds(), 1603u);
    // The quit destroys the MIDlet, which takes the game off the display.
    EXPECT_EQ(m_application.m_currentDisplayable, nullptr);
}

// The times of the top state's updates, one per frame drawn.
void noteUpdate(int32_t, int32_t level, int32_t message) {
    if (message == MSG_UPDATE && level == statics.stateLevel) {
        loopRun->updates.push_back(loopRun->clock->milliseconds());
    }
}

// A paused loop makes two waits a turn: its turn's wait, then the pause's own. A resume in either
// counts the first frame from the resume: it is drawn a full frame later, not at once.
TEST_F(FrameTest, AResumeInEitherWaitOfAPausedTurnDrawsAFullFrameLater) {
    startGame();
    auto& midletTable = javax_microedition_midlet_MIDlet::tableOf(midlet());
    midletTable.pauseApp(midlet());
    LoopRun loop;
    loop.clock = &m_clock;
    int32_t pumps = 0;
    int32_t pausedAt = 0;  // the pump that paused again
    uint32_t firstResume = 0;
    uint32_t secondResume = 0;
    loop.script = [&](uint32_t now) {
        ++pumps;
        if (pumps == 2) {  // the pause's wait of the first paused turn
            firstResume = now;
            midletTable.startApp(midlet());
        } else if (pausedAt == 0 && loop.updates.size() == 2) {
            pausedAt = pumps;
            midletTable.pauseApp(midlet());
        } else if (pausedAt != 0 && pumps == pausedAt + 2) {  // the next turn's own wait
            secondResume = now;
            midletTable.startApp(midlet());
        } else if (secondResume != 0 && now >= secondResume + 40) {
            statics.references.gameThread = nullptr;
        }
    };
    loopRun = &loop;
    runtimeHooks().processEvents = pumpAndWait;
    Game::stateObserver = noteUpdate;
    Game::run(&game()->m_runnableInterface);
    runtimeHooks().processEvents = nullptr;
    Game::stateObserver = nullptr;
    loopRun = nullptr;

    ASSERT_NE(secondResume, 0u);
    EXPECT_EQ(loop.updates, (std::vector<uint32_t>{firstResume + 33, firstResume + 66, secondResume + 33}));
}

TEST_F(FrameTest, TheBackBufferReachesTheScreenTurned) {
    // Game point (x, y) lands on screen point (479 - y, x).
    struct Point {
        int32_t x, y;
        uint16_t value;
    };
    const Point points[] = {{10, 20, 0x1234}, {0, 0, 0x0F0F}, {799, 0, 0x4321}, {0, 479, 0x7E0}, {799, 479, 0xF800}};
    startGame();
    // A screen without a handler draws nothing over the pixels written here.
    Game::switchState(STATE_UNHANDLED_9, true);
    for (const Point& p : points) {
        backBufferPixel(p.x, p.y) = p.value;
    }
    m_clock.advance(40);
    paintFrame();
    for (const Point& p : points) {
        EXPECT_EQ(screenPixel(479 - p.y, p.x), p.value) << p.x << ", " << p.y;
    }
}

TEST_F(FrameTest, AnUnchangedBackBufferIsNotTurnedAgainAndAChangedOneIs) {
    startGame();
    Game::switchState(STATE_UNHANDLED_9, true);
    backBufferPixel(10, 20) = 0x1234;
    m_clock.advance(40);
    paintFrame();
    ASSERT_EQ(screenPixel(459, 10), 0x1234);

    // A mark on the screen stays while the back buffer is as it was turned last.
    auto* screen = static_cast<javax_microedition_lcdui_Image*>(m_application.m_screenImage);
    static_cast<uint16_t*>(screen->m_pixels->m_data)[0] = 0x5555;
    for (int frame = 0; frame < 3; ++frame) {
        m_clock.advance(40);
        paintFrame();
    }
    EXPECT_EQ(screenPixel(0, 0), 0x5555);

    // One changed pixel anywhere turns the whole picture again.
    backBufferPixel(799, 479) = 0xF800;
    m_clock.advance(40);
    paintFrame();
    EXPECT_EQ(screenPixel(0, 799), 0xF800);
    EXPECT_EQ(screenPixel(459, 10), 0x1234);
    EXPECT_EQ(screenPixel(0, 0), backBufferPixel(0, 479));

    // A frame drawn into a part of the screen only is no turned picture: the next whole frame is
    // turned again, over a mark outside that part.
    auto* g = static_cast<javax_microedition_lcdui_Graphics*>(m_application.m_screenGraphics);
    javax_microedition_lcdui_Graphics::setClip(g, 0, 0, 100, 100);
    m_clock.advance(40);
    Game::paint(game(), g);
    static_cast<uint16_t*>(screen->m_pixels->m_data)[200 * screen->m_stride / 2 + 200] = 0x5555;
    m_clock.advance(40);
    paintFrame();
    EXPECT_EQ(screenPixel(200, 200), backBufferPixel(200, 279));
}

// Each frame runs the debug overlay: with its frame-rate line on, a frame at a sampled tick writes it.
TEST_F(FrameTest, EachFrameRunsTheDebugOverlay) {
    startGame();
    // A screen without a handler draws nothing over the black written here.
    Game::switchState(STATE_UNHANDLED_9, true);
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            backBufferPixel(x, y) = 0;
        }
    }
    (*statics.references.debugFlags)[0] = true;
    (*statics.references.debugLines)[0] = nullptr;
    statics.gameTick = 16;
    m_clock.advance(40);
    paintFrame();
    EXPECT_NE((*statics.references.debugLines)[0], nullptr);
    // The line's white box lands in the top left corner, and the next frame takes it to the screen.
    EXPECT_EQ(backBufferPixel(0, 0), 0xFFFF);
    EXPECT_EQ(backBufferPixel(0, 39), 0) << "below the line";
    m_clock.advance(40);
    paintFrame();
    EXPECT_EQ(screenPixel(479, 0), 0xFFFF);
}

// Keys typed one a frame are watched for the overlay's sequences: the frame-rate one (right soft key,
// up, left soft key, up, right soft key) brings its line up on the frame of its last key.
TEST_F(FrameTest, EachFrameWatchesTheKeysForTheOverlaysSequences) {
    startGame();
    Game::switchState(STATE_UNHANDLED_9, true);
    m_clock.advance(40);
    paintFrame();
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            backBufferPixel(x, y) = 0;
        }
    }
    auto& canvas = javax_microedition_lcdui_Canvas::tableOf(game());
    const int32_t codes[] = {-7, 1, -6, 1, -7};
    for (int32_t code : codes) {
        EXPECT_EQ(backBufferPixel(0, 0), 0) << "no line before the sequence ends";
        canvas.keyPressed(game(), code);
        canvas.keyReleased(game(), code);
        statics.gameTick = 16;
        m_clock.advance(40);
        paintFrame();
    }
    EXPECT_EQ(backBufferPixel(0, 0), 0xFFFF);
}

TEST_F(FrameTest, APausedGameDrawsNothing) {
    startGame();
    m_clock.advance(40);
    paintFrame();
    const uint16_t before = screenPixel(479, 0);
    javax_microedition_midlet_MIDlet::tableOf(midlet()).pauseApp(midlet());
    backBufferPixel(0, 0) = static_cast<uint16_t>(before ^ 0xFFFF);
    const int32_t delta = statics.frameDelta;
    m_clock.advance(40);
    paintFrame();
    EXPECT_EQ(screenPixel(479, 0), before);
    EXPECT_EQ(statics.frameDelta, delta);
}

// A new game is the instance the MIDlet draws, paused until started, with its 800 x 480 picture; its
// first state (the start-up) waits at the bottom of the stack to be entered; no key, tap, event or
// script is pending, no location is loaded and nothing is selected; the options are on and no saved
// game is known.
TEST_F(FrameTest, ANewGameWaitsOnItsFirstStateWithNothingPending) {
    Game* created = newObject<Game>();
    ASSERT_NE(created, nullptr);
    Game::_init_(created);
    EXPECT_EQ(game(), created);
    EXPECT_EQ(statics.paused, 1);
    EXPECT_EQ((std::vector<int32_t>{created->backBuffer->m_width, created->backBuffer->m_height}),
              (std::vector<int32_t>{kGameWidth, kGameHeight}));
    EXPECT_EQ(statics.stateLevel, 0);
    EXPECT_EQ(Game::topStateId(), STATE_STARTUP);
    EXPECT_EQ((*statics.references.stateStack)[0] & kStateActivated, 0) << "entered by the first start";
    EXPECT_FALSE(Game::isKeyPressed(-1));
    EXPECT_FALSE(Game::isKeyHeld(-1));
    EXPECT_FALSE(Game::isAreaTapped(0, 0, kGameWidth, kGameHeight, false));
    std::vector<int32_t> pending;
    for (int32_t event = 0; event < 64; ++event) {
        if (Game::findEvent(event) != -1) {
            pending.push_back(event);
        }
    }
    EXPECT_EQ(pending, std::vector<int32_t>{}) << "events";
    EXPECT_FALSE(Game::isAnyScriptRunning());
    EXPECT_EQ(statics.currentLocation, -1);
    EXPECT_EQ(statics.selectedActor, -1);
    EXPECT_EQ(statics.gameFlags & GAME_FLAG_OPTIONS, GAME_FLAG_OPTIONS);
    EXPECT_NE(statics.gameFlags & GAME_FLAG_NO_SAVED_GAME, 0);
    EXPECT_EQ(statics.gameFlags & GAME_FLAG_MODE_ONE_SOLVED, 0) << "the third mode is not offered";
}

// The first values of what no caller sees until a screen, a script or the data uses it (each area's
// tests and the story's play see those uses); the statics that nothing reads are left out.
TEST_F(FrameTest, StaticsAfterConstruction) {
    Game* created = newObject<Game>();
    ASSERT_NE(created, nullptr);
    Game::_init_(created);
    auto actor = [&](int32_t i) { return static_cast<CActor*>((*statics.references.backgroundActors)[i]); };
    struct Value {
        const char* name;
        int64_t actual;
        int64_t expected;
    };
    const Value values[] = {
        {"frameCapEnabled", statics.frameCapEnabled, 1},
        {"menuActionFired", statics.menuActionFired, 1},
        {"jitterAmplitude", statics.jitterAmplitude, 1},
        {"pointerX: the first push clears the pointer history", statics.pointerX, 0},
        {"doubleTapY", statics.doubleTapY, 0},
        {"leftSoftkeyFrame", statics.leftSoftkeyFrame, -1},
        {"tipPictureInstance", statics.tipPictureInstance, -1},
        {"scriptWaitKind", statics.scriptWaitKind, -1},
        {"queuedScript", statics.queuedScript, -1},
        {"gameTick: no frame has ticked", statics.gameTick, 0},
        {"scriptSkipping", statics.scriptSkipping, 0},
        {"waitTimer", statics.waitTimer, -1},
        {"scriptStartLocation", statics.scriptStartLocation, -1},
        {"scriptWaitArg", statics.scriptWaitArg, -1},
        {"topicIds", statics.references.topicIds->length, 64},
        {"approachIds", statics.references.approachIds->length, 64},
        {"dialogueQueue", statics.references.dialogueQueue->length, 12},
        {"previousPickLayer", statics.previousPickLayer, 0},
        {"previousPaintLayer", statics.previousPaintLayer, 0},
        {"focusLayer", statics.focusLayer, -1},
        {"stateParams", statics.references.stateParams->length, 256},
        {"previousLocation", statics.previousLocation, -1},
        {"hudBarShown", statics.hudBarShown, 1},
        {"showLayer10", statics.showLayer10, 1},
        {"showLayer12", statics.showLayer12, 1},
        {"textDrawFrom", statics.textDrawFrom, -1},
        {"highlightBarsEnabled", statics.highlightBarsEnabled, 1},
        {"viewSnapshots", statics.references.viewSnapshots->length, 3},
        {"viewSnapshots[2]", static_cast<IntArray*>((*statics.references.viewSnapshots)[2])->length, 5},
        {"backgroundActors", statics.references.backgroundActors->length, 4},
        {"room actor extraParams", actor(3)->extraParams->length, 13},
        {"room actor params", actor(0)->params->length, 7},
        {"room actor animTimer", actor(1)->animTimer, 255},
        {"uiSprites", statics.references.uiSprites->length, 13},
        {"tooltip[1]", (*statics.references.tooltip)[1], -1},
        {"currentWitness", statics.currentWitness, -1},
        {"statistics", statics.references.statistics->length, 17},
        {"modeValues[2]", static_cast<ShortArray*>((*statics.references.modeValues)[2])->length, 4},
        {"cursorInstances[5]", (*statics.references.cursorInstances)[5], -1},
        {"fullRedrawFrames", statics.fullRedrawFrames, -1},
        {"scrollLeft: no scroll limits until a script sets them", statics.scrollLeft, 0},
        {"scrollRight", statics.scrollRight, 0},
        {"stateLayer[15]", (*statics.references.stateLayer)[15], -1},
        {"guiDirty", statics.references.guiDirty->length, 27},
        {"softkeyLayerActive", statics.softkeyLayerActive, -1},
        {"hintWord", statics.hintWord, 0},
        {"previousHintWord", statics.previousHintWord, -1},
        {"drawListText[3]", static_cast<ShortArray*>((*statics.references.drawListText)[3])->length, 64},
        {"rightSoftkey", statics.rightSoftkey, -1},
        {"leftSoftkey", statics.leftSoftkey, -1},
        {"examineItems", statics.references.examineItems->length, 13},
        {"loadingOps", statics.references.loadingOps->length, 60},
        {"boardHeight", statics.boardHeight, 4},
        {"boardWidth", statics.boardWidth, 6},
        {"firstCard", statics.firstCard, -1},
        {"menuStack", statics.references.menuStack->length, 224},
        {"gameFlags: kept in the save as they are", statics.gameFlags, 0xFEFF},
        {"badgeInstance", statics.badgeInstance, -1},
        {"rightSoftkeyOffsetX", statics.rightSoftkeyOffsetX, 0},
        {"rightSoftkeyOffsetY", statics.rightSoftkeyOffsetY, 0},
        {"blinkListLayers[24]", (*statics.references.blinkListLayers)[24], -1},
        {"operand bytes of command 159", (*statics.references.scriptOperandSizes)[59], 18},
        {"eventQueue", statics.references.eventQueue->length, 20},
        {"spriteInstanceSprite", statics.references.spriteInstanceSprite->length, 64},
        {"lineBreaks", statics.references.lineBreaks->length, 200},
        {"interrogationLayout[2]", (*statics.references.interrogationLayout)[2], 260},
        // What stands for none.
        {"rightSoftkeyFrame", statics.rightSoftkeyFrame, -1},
        {"leftButtonInstance", statics.leftButtonInstance, -1},
        {"rightButtonInstance", statics.rightButtonInstance, -1},
        {"topicIndex", statics.topicIndex, -1},
        {"dialogCloseRequest", statics.dialogCloseRequest, -1},
        {"hotspotLabelIndex", statics.hotspotLabelIndex, -1},
        {"textRevealEnd", statics.textRevealEnd, -1},
        {"dialogArrowInstances, last", (*statics.references.dialogArrowInstances)[4 - 1], -1},
        {"dialogPortraitInstance", statics.dialogPortraitInstance, -1},
        {"dialogNextInstance", statics.dialogNextInstance, -1},
        {"examineHintInstance", statics.examineHintInstance, -1},
        {"listCursorInstance", statics.listCursorInstance, -1},
        {"examineFrameInstance", statics.examineFrameInstance, -1},
        {"savedBarText", statics.savedBarText, -1},
        {"tipSpriteEntry", statics.tipSpriteEntry, -1},
        {"focusedActor", statics.focusedActor, -1},
        {"focusedPinInstance", statics.focusedPinInstance, -1},
        {"shakeTick", statics.shakeTick, -1},
        {"flashTick", statics.flashTick, -1},
        {"jitterTick", statics.jitterTick, -1},
        {"hudLabel", statics.hudLabel, -1},
        {"savedHudLabel", statics.savedHudLabel, -1},
        {"hudHintIndex", statics.hudHintIndex, -1},
        {"hudButtonAction", statics.hudButtonAction, -1},
        {"focusedHotspot", statics.focusedHotspot, -1},
        {"popupIconInstance", statics.popupIconInstance, -1},
        {"highlightBarLabels, last", (*statics.references.highlightBarLabels)[2 - 1], -1},
        {"blinkListElements, last", (*statics.references.blinkListElements)[kBlinkListSize - 1], -1},
        // Every other first value and table length the two initialisers give.
        {"tickAccumulator", statics.tickAccumulator, 0},
        {"frameDelta", statics.frameDelta, 0},
        {"fpsTimeAccumulator", statics.fpsTimeAccumulator, 0},
        {"fonts", statics.references.fonts->length, 2},
        {"keySequenceNames", statics.references.keySequenceNames->length, 16},
        {"keySequences", statics.references.keySequences->length, 16},
        {"debugLines", statics.references.debugLines->length, 16},
        {"keySequenceProgress", statics.references.keySequenceProgress->length, 16},
        {"debugFlags", statics.references.debugFlags->length, 16},
        {"savedClip", statics.references.savedClip->length, 5},
        {"interrogationLayout", statics.references.interrogationLayout->length, 3},
        {"interrogationLayout[0]", (*statics.references.interrogationLayout)[0], 109},
        {"interrogationLayout[1]", (*statics.references.interrogationLayout)[1], 180},
        {"arrowDownPressed", statics.arrowDownPressed, 0},
        {"arrowUpPressed", statics.arrowUpPressed, 0},
        {"locationMusicStarted", statics.locationMusicStarted, 0},
        {"sceneSlot", statics.sceneSlot, 0},
        {"textScrollArea, last", statics.textScrollArea[4], 0},
        {"textScrollUp", statics.textScrollUp, 0},
        {"textScrollDown", statics.textScrollDown, 0},
        {"spriteInstanceOrder", statics.references.spriteInstanceOrder->length, 64},
        {"spriteInstancePalette", statics.references.spriteInstancePalette->length, 64},
        {"spriteInstanceX", statics.references.spriteInstanceX->length, 64},
        {"spriteInstanceY", statics.references.spriteInstanceY->length, 64},
        {"spriteInstanceAnimation", statics.references.spriteInstanceAnimation->length, 64},
        {"spriteInstanceStep", statics.references.spriteInstanceStep->length, 64},
        {"spriteInstanceTimer", statics.references.spriteInstanceTimer->length, 64},
        {"spriteInstanceLayer", statics.references.spriteInstanceLayer->length, 64},
        {"spriteInstanceEndMode", statics.references.spriteInstanceEndMode->length, 64},
        {"spriteInstanceDrawnX", statics.references.spriteInstanceDrawnX->length, 64},
        {"spriteInstanceDrawnY", statics.references.spriteInstanceDrawnY->length, 64},
        {"spriteInstanceBoxX", statics.references.spriteInstanceBoxX->length, 64},
        {"spriteInstanceBoxY", statics.references.spriteInstanceBoxY->length, 64},
        {"spriteInstanceBoxWidth", statics.references.spriteInstanceBoxWidth->length, 64},
        {"spriteInstanceBoxHeight", statics.references.spriteInstanceBoxHeight->length, 64},
        {"spriteInstanceNextAnimation", statics.references.spriteInstanceNextAnimation->length, 64},
        {"spriteInstanceNextEndMode", statics.references.spriteInstanceNextEndMode->length, 64},
        {"spriteInstanceEndEvent", statics.references.spriteInstanceEndEvent->length, 64},
        {"spriteInstanceStepEventA", statics.references.spriteInstanceStepEventA->length, 64},
        {"spriteInstanceStepEventB", statics.references.spriteInstanceStepEventB->length, 64},
        {"spriteInstanceFlags", statics.references.spriteInstanceFlags->length, 64},
        {"spriteInstanceTransform", statics.references.spriteInstanceTransform->length, 64},
        {"spriteInstanceClipArea", statics.references.spriteInstanceClipArea->length, 64},
        {"spriteInstanceRect", statics.references.spriteInstanceRect->length, 4},
        {"actorTypes", statics.references.actorTypes->length, 256},
        {"actorTypeRow", statics.references.actorTypeRow->length, 64},
        {"scriptOperandSizes", statics.references.scriptOperandSizes->length, kScriptCommandCount},
        {"cursorPulls, last", statics.cursorPulls[3], 0},
        {"listSelection", statics.listSelection, 0},
        {"confirmCounter", statics.confirmCounter, 0},
        {"confirmBlink", statics.confirmBlink, 0},
        {"confirmArmed", statics.confirmArmed, 0},
        {"listScroll", statics.listScroll, 0},
        {"pageScroll", statics.pageScroll, 0},
        {"lastTapTime", statics.lastTapTime, 0},
        {"lastPressTime", statics.lastPressTime, 0},
        {"tapState", statics.tapState, 0},
        {"keyHoldFrames", statics.keyHoldFrames, 0},
        {"stateLevelStarts", statics.references.stateLevelStarts->length, kStateStackSize},
        {"stateStack", statics.references.stateStack->length, kStateStackSize},
        {"scriptsLocation", statics.scriptsLocation, 0},
        {"numberText", statics.references.numberText->length, 8},
        {"dialoguePageLines", statics.references.dialoguePageLines->length, 12},
        {"highlightBars", statics.references.highlightBars->length, 12},
        {"transitions", statics.references.transitions->length, 12},
        {"frameRect", statics.references.frameRect->length, 4},
        {"examineItemCount", statics.examineItemCount, 0},
        {"examineSelected", statics.examineSelected, 0},
        {"iconSprites", statics.references.iconSprites->length, 7},
        {"tooltip", statics.references.tooltip->length, 3},
        {"portraitCacheSprites", statics.references.portraitCacheSprites->length, 1},
        {"portraitCacheIds", statics.references.portraitCacheIds->length, 1},
        {"portraitCacheSlot", statics.portraitCacheSlot, 0},
        {"dialogArrowInstances", statics.references.dialogArrowInstances->length, 4},
        {"hideListArrows", statics.hideListArrows, 0},
        {"pendingMode", statics.pendingMode, 0},
        {"progressFlags", statics.references.progressFlags->length, 3},
        {"progressValues", statics.references.progressValues->length, 4},
        {"modeValues", statics.references.modeValues->length, 3},
        {"cursorInstances", statics.references.cursorInstances->length, 6},
        {"musicRestartDelay", statics.musicRestartDelay, 0},
        {"inMainMenu", statics.inMainMenu, 0},
        {"titleMusicPending", statics.titleMusicPending, 0},
        {"raisedMenu", statics.raisedMenu, 0},
        {"stateLayer", statics.references.stateLayer->length, kStateStackSize},
        {"underlayPaintDepth", statics.underlayPaintDepth, 0},
        {"guiRedrawMode", statics.references.guiRedrawMode->length, 27},
        {"drawListText", statics.references.drawListText->length, 4},
        {"drawListFlags", statics.references.drawListFlags->length, 4},
        {"drawListFlags[3]", static_cast<ShortArray*>((*statics.references.drawListFlags)[3])->length, 64},
        {"drawListKind", statics.references.drawListKind->length, 4},
        {"drawListKind[3]", static_cast<ShortArray*>((*statics.references.drawListKind)[3])->length, 64},
        {"drawListCount", statics.references.drawListCount->length, 4},
        {"drawListSelection", statics.references.drawListSelection->length, 4},
        {"drawListSavedSelection", statics.references.drawListSavedSelection->length, 4},
        {"drawListFirst", statics.references.drawListFirst->length, 4},
        {"drawListLast", statics.references.drawListLast->length, 4},
        {"currentDrawList", statics.currentDrawList, 0},
        {"pickLayer", statics.pickLayer, 0},
        {"paintLayer", statics.paintLayer, 0},
        {"loadingArgs", statics.references.loadingArgs->length, 60},
        {"loadingCount", statics.loadingCount, 0},
        {"stateParamsPos", statics.stateParamsPos, 0},
        {"frameStartTime", statics.frameStartTime, 0},
        {"comparePairIds", statics.references.comparePairIds->length, 2},
        {"minigameObject", statics.minigameObject, 0},
        {"minigamePhase", statics.minigamePhase, 0},
        {"compareRound", statics.compareRound, 0},
        {"compareStep", statics.compareStep, 0},
        {"compareSum", statics.compareSum, 0},
        {"ratingStep", statics.ratingStep, 0},
        {"cardsLeft", statics.cardsLeft, 0},
        {"codeDigits", statics.references.codeDigits->length, 4},
        {"codeTargets", statics.references.codeTargets->length, 8},
        {"codeDigitActors", statics.references.codeDigitActors->length, 4},
        {"chainActors", statics.references.chainActors->length, 12},
        {"menuDepth", statics.menuDepth, 0},
        {"highlightBarLabels", statics.references.highlightBarLabels->length, 2},
        {"blinkListLayers", statics.references.blinkListLayers->length, kBlinkListSize},
        {"blinkListElements", statics.references.blinkListElements->length, kBlinkListSize},
    };
    for (const Value& value : values) {
        EXPECT_EQ(value.actual, value.expected) << value.name;
    }
    // The letter spacing of each palette of the two fonts: palettes 0..5 of font 0, 0..6 of font 1,
    // the rest none.
    const std::vector<int32_t> spacings[] = {{0, 1, 0, 1, 0, 1, 0, 0}, {0, -1, -1, -1, 0, -1, -1, 0}};
    ShortArray* tables[] = {statics.references.fontSpacingFont0, statics.references.fontSpacingFont1};
    for (int32_t font = 0; font < 2; ++font) {
        ASSERT_EQ(tables[font]->length, 25) << "font " << font;
        std::vector<int32_t> spacing;
        for (int32_t palette = 0; palette < 8; ++palette) {
            spacing.push_back((*tables[font])[palette]);
        }
        EXPECT_EQ(spacing, spacings[font]) << "font " << font;
    }
}

// Every actor type loads as the level format's type table says: its kind, its sprite (an object's
// sprite, a background's map), its flag, and a background's tileset.
TEST_F(FrameTest, EveryActorTypeLoadsWithItsTableRow) {
    constexpr int32_t kTypes[64][4] = {
        {185, 173, 4, 0}, {186, 174, 4, 0}, {178, 168, 4, 0}, {184, 172, 4, 0}, {187, 175, 4, 0}, {183, 171, 4, 0},
        {182, 170, 4, 0}, {180, 169, 4, 0}, {189, 176, 4, 0}, {0, 0, 2, 0},     {0, 0, 1, 0},     {153, 0, 3, 0},
        {155, 0, 3, 0},   {0, 0, 7, 0},     {157, 0, 3, 0},   {160, 0, 3, 0},   {154, 0, 3, 0},   {157, 0, 3, 1},
        {158, 0, 3, 0},   {151, 0, 3, 0},   {163, 0, 3, 0},   {128, 0, 3, 0},   {129, 0, 3, 0},   {130, 0, 3, 0},
        {149, 0, 3, 0},   {150, 0, 3, 0},   {70, 0, 3, 0},    {161, 0, 3, 0},   {99, 0, 3, 0},    {100, 0, 3, 0},
        {101, 0, 3, 0},   {0, 0, 8, 0},     {96, 0, 3, 0},    {97, 0, 3, 0},    {0, 0, 3, 0},     {0, 0, 5, 0},
        {147, 0, 3, 0},   {138, 0, 3, 0},   {145, 0, 3, 0},   {190, 177, 4, 0}, {140, 0, 3, 0},   {179, 168, 4, 0},
        {0, 0, 9, 0},     {146, 0, 3, 0},   {139, 0, 3, 1},   {152, 0, 3, 0},   {144, 0, 3, 0},   {156, 0, 3, 0},
        {159, 0, 3, 1},   {129, 0, 3, 1},   {162, 0, 3, 0},   {167, 0, 3, 0},   {165, 0, 3, 1},   {181, 174, 4, 0},
        {143, 0, 3, 0},   {0, 0, 3, 0},     {188, 168, 4, 0}, {166, 0, 3, 0},   {164, 0, 3, 0},   {141, 0, 3, 2},
        {136, 0, 3, 2},   {142, 0, 3, 0},   {148, 0, 3, 0},   {137, 0, 3, 1},
    };
    for (int16_t type = 0; type < 64; ++type) {
        std::vector<int16_t> words(18, 0);
        words[0] = type;
        CActor* actor = newObject<CActor>();
        ASSERT_NE(actor, nullptr);
        CActor::_init_(actor);
        ASSERT_EQ(CActor::load(actor, byteArrayOf(buildLevelRecords({words})), 0), 37) << "type " << type;
        const int32_t* row = kTypes[type];
        EXPECT_EQ((std::vector<int32_t>{actor->kind, actor->spriteId, actor->typeFlag}),
                  (std::vector<int32_t>{row[2], row[0], row[3]}))
            << "type " << type << ": kind, sprite, flag";
        if (row[2] == ACTOR_BACKGROUND) {
            EXPECT_EQ(recordWord(actor, ActorWord::tileset), row[1]) << "type " << type << ": the tileset";
        }
    }
}

}  // namespace
