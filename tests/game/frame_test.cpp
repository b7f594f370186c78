// The MIDlet, the canvas and one frame: the life-cycle messages, frame time and game ticks, the
// turned draw of the back buffer onto the screen, and the statics after construction.
#include "game/input.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "tests/game/game_test_support.h"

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

TEST_F(FrameTest, TheBackBufferReachesTheScreenTurned) {
    // Game point (x, y) lands on screen point (479 - y, x).
    struct Point {
        int32_t x, y;
        uint16_t value;
    };
    const Point points[] = {{10, 20, 0x1234}, {0, 0, 0x0F0F}, {799, 0, 0x4321}, {0, 479, 0x7E0}, {799, 479, 0xF800}};
    startGame();
    for (const Point& p : points) {
        backBufferPixel(p.x, p.y) = p.value;
    }
    m_clock.advance(40);
    paintFrame();
    for (const Point& p : points) {
        EXPECT_EQ(screenPixel(479 - p.y, p.x), p.value) << p.x << ", " << p.y;
    }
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

TEST_F(FrameTest, StaticsAfterConstruction) {
    Game* created = newObject<Game>();
    ASSERT_NE(created, nullptr);
    Game::_init_(created);
    GameStatics& s = statics;
    GameReferenceStatics& r = s.references;
    auto actor = [&](int32_t i) { return static_cast<CActor*>((*r.backgroundActors)[i]); };
    struct Value {
        const char* name;
        int64_t actual;
        int64_t expected;
    };
    const Value values[] = {
        {"instance", r.instance == created, 1},
        {"paused", s.paused, 1},
        {"frameCapEnabled", s.frameCapEnabled, 1},
        {"menuActionFired", s.menuActionFired, 1},
        {"jitterAmplitude", s.jitterAmplitude, 1},
        {"keyHoldCode", s.keyHoldCode, -1},
        {"lastKeyCode", s.lastKeyCode, -1},
        {"pointerState", s.pointerState, POINTER_NONE},
        {"pointerX: the first push clears the pointer history", s.pointerX, 0},
        {"doubleTapY", s.doubleTapY, 0},
        {"leftSoftkeyFrame", s.leftSoftkeyFrame, -1},
        {"tipPictureInstance", s.tipPictureInstance, -1},
        {"scriptWaitKind", s.scriptWaitKind, -1},
        {"queuedScript", s.queuedScript, -1},
        {"stateLevel", s.stateLevel, 0},
        {"stateStack[0]: state 4, not activated", (*r.stateStack)[0], 4},
        {"stateParams", r.stateParams->length, 256},
        {"currentLocation", s.currentLocation, -1},
        {"previousLocation", s.previousLocation, -1},
        {"hudBarShown", s.hudBarShown, 1},
        {"showLayer10", s.showLayer10, 1},
        {"showLayer12", s.showLayer12, 1},
        {"textDrawFrom", s.textDrawFrom, -1},
        {"highlightBarsEnabled", s.highlightBarsEnabled, 1},
        {"viewSnapshots", r.viewSnapshots->length, 3},
        {"viewSnapshots[2]", static_cast<IntArray*>((*r.viewSnapshots)[2])->length, 5},
        {"backgroundActors", r.backgroundActors->length, 4},
        {"room actor extraParams", actor(3)->extraParams->length, 13},
        {"room actor params", actor(0)->params->length, 7},
        {"room actor animTimer", actor(1)->animTimer, 255},
        {"CActor static", s.CActor_unnamedStatic, -1},
        {"uiSprites", r.uiSprites->length, 13},
        {"tooltip[1]", (*r.tooltip)[1], -1},
        {"currentWitness", s.currentWitness, -1},
        {"statistics", r.statistics->length, 17},
        {"modeValues[2]", static_cast<ShortArray*>((*r.modeValues)[2])->length, 4},
        {"cursorInstances[5]", (*r.cursorInstances)[5], -1},
        {"fullRedrawFrames", s.fullRedrawFrames, -1},
        {"stateLayer[15]", (*r.stateLayer)[15], -1},
        {"guiDirty", r.guiDirty->length, 27},
        {"softkeyLayerActive", s.softkeyLayerActive, -1},
        {"hintWord", s.hintWord, 0},
        {"previousHintWord", s.previousHintWord, -1},
        {"drawListText[3]", static_cast<ShortArray*>((*r.drawListText)[3])->length, 64},
        {"rightSoftkey", s.rightSoftkey, -1},
        {"leftSoftkey", s.leftSoftkey, -1},
        {"examineItems", r.examineItems->length, 13},
        {"loadingOps", r.loadingOps->length, 60},
        {"boardHeight", s.boardHeight, 4},
        {"boardWidth", s.boardWidth, 6},
        {"firstCard", s.firstCard, -1},
        {"progressWord", s.progressWord, 0xFEFF},
        {"menuStack", r.menuStack->length, 224},
        {"badgeInstance", s.badgeInstance, -1},
        {"font 0 spacing of palette 5", (*r.fontSpacingFont0)[5], 1},
        {"font 1 spacing of palette 6", (*r.fontSpacingFont1)[6], -1},
        {"font 1 spacing of palette 7", (*r.fontSpacingFont1)[7], 0},
        {"blinkListLayers[24]", (*r.blinkListLayers)[24], -1},
        {"actor type 17's flag", (*r.actorTypes)[17 * 4 + 3], 1},
        {"actor type 59's row", (*r.actorTypeRow)[59], 236},
        {"operand bytes of command 159", (*r.scriptOperandSizes)[59], 18},
        {"eventQueue", r.eventQueue->length, 20},
        {"spriteInstanceSprite", r.spriteInstanceSprite->length, 64},
        {"lineBreaks", r.lineBreaks->length, 200},
        {"interrogationLayout[2]", (*r.interrogationLayout)[2], 260},
        {"backBuffer width", created->backBuffer->m_width, 800},
        {"backBuffer height", created->backBuffer->m_height, 480},
    };
    for (const Value& value : values) {
        EXPECT_EQ(value.actual, value.expected) << value.name;
    }
}

}  // namespace
