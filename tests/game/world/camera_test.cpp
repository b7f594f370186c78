// The camera: the view centre's clamp, the camera point's clamp, a view snapshot's round trip, the
// shake, flash and transition sequences, and the camera point entering and leaving the HUD bar.
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/script/actions.h"
#include "game/world/camera.h"
#include "tests/game/drawing/drawing_test_support.h"

namespace {

class CameraTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The scene band over a scene 1000 wide and 400 high.
        Game::setViewport(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
        statics.scrollLeft = 0;
        statics.scrollRight = 1000;
        statics.sceneHeight = 400;
        statics.eventCount = 0;
    }
    std::vector<int32_t> events() const {
        std::vector<int32_t> codes;
        for (int32_t i = 0; i < statics.eventCount; ++i) {
            codes.push_back((*statics.references.eventQueue)[i]);
        }
        return codes;
    }
};

TEST_F(CameraTest, TheViewCentreStaysInsideTheScrollRangeLowerBoundFirst) {
    struct Case {
        const char* name;
        int32_t scrollRight;
        int32_t x, y;
        int32_t centreX, centreY;
    };
    const std::vector<Case> cases = {
        {"inside", 1000, 500, 200, 500, 200},
        {"left of and above the range", 1000, 10, 5, 400, 162},
        {"right of and below the range", 1000, 990, 399, 600, 238},
        {"a scene narrower than the view: below the lower bound", 600, 100, 200, 400, 200},
        {"a scene narrower than the view: every other centre", 600, 450, 200, 200, 200},
        {"a scene narrower than the view: on the lower bound", 600, 400, 200, 200, 200},
    };
    for (const Case& c : cases) {
        statics.scrollRight = c.scrollRight;
        Game::setViewCentre(c.x, c.y);
        EXPECT_EQ(statics.viewCentreX, c.centreX) << c.name;
        EXPECT_EQ(statics.viewCentreY, c.centreY) << c.name;
        EXPECT_EQ(statics.viewCentreXFixed, c.centreX * 256) << c.name;
    }
    // Sub-pixel motion survives a centre whose pixel did not change.
    statics.scrollRight = 1000;
    statics.viewCentreXFixed = 500 * 256 + 77;
    Game::setViewCentre(500, 200);
    EXPECT_EQ(statics.viewCentreXFixed, 500 * 256 + 77);
}

TEST_F(CameraTest, TheCameraPointStopsAtTheLimitLessHalfTheCursor) {
    statics.cursorWidth = 40;
    statics.cursorHeight = 30;
    Game::setCamera(2000, -500);
    EXPECT_EQ(statics.cameraX, 1000 - 20);
    EXPECT_EQ(statics.cameraY, kSceneBandY - 64);
    // Put there at once, the point has no speed and the cursor and the tool cursor no size.
    statics.cameraSpeedX = 5;
    statics.cameraSpeedY = 6;
    statics.toolCursorWidth = 7;
    statics.toolCursorHeight = 8;
    Game::setCameraNow(-5, 900);
    EXPECT_EQ(statics.cameraX, 20);
    EXPECT_EQ(statics.cameraY, kSceneBandY + kSceneBandHeight - 30 + 20);
    EXPECT_EQ(statics.previousCameraX, 980);
    EXPECT_EQ((std::vector<int32_t>{statics.cameraSpeedX, statics.cameraSpeedY, statics.toolCursorWidth,
                                    statics.toolCursorHeight, statics.cursorWidth, statics.cursorHeight}),
              (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(statics.viewCentreX, 400);
    EXPECT_TRUE(Game::isCameraAtRest());
}

TEST_F(CameraTest, ASnapshotBringsTheViewBack) {
    statics.scrollLeft = 20;
    statics.scrollRight = 40000;  // a low half above 32767 comes back unchanged
    Game::setCameraNow(700, 150);
    Game::clampCameraTarget(720, 160);
    statics.hintWord = 0x1234;
    Game::saveViewSnapshot(1);
    const std::vector<int32_t> before = {statics.cameraX,       statics.cameraY,     statics.cameraTargetX,
                                         statics.cameraTargetY, statics.viewCentreX, statics.viewCentreY,
                                         statics.scrollLeft,    statics.scrollRight};

    statics.scrollLeft = 0;
    statics.scrollRight = 1000;
    Game::setCameraNow(100, 100);
    statics.hintWord = 7;
    statics.cursorOff = 1;
    Game::restoreView(1);
    EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY, statics.cameraTargetX, statics.cameraTargetY,
                                    statics.viewCentreX, statics.viewCentreY, statics.scrollLeft,
                                    statics.scrollRight}),
              before);
    EXPECT_EQ(statics.hintWord, 0x1234);

    // A field of -1 leaves its part of the view alone.
    auto* fields = static_cast<IntArray*>((*statics.references.viewSnapshots)[1]);
    for (int32_t field = 0; field < kSnapshotFields; ++field) {
        (*fields)[field] = -1;
    }
    (*fields)[SNAPSHOT_CAMERA] = (300 << 16) | 120;
    Game::restoreView(1);
    EXPECT_EQ(statics.cameraX, 300);
    EXPECT_EQ(statics.scrollRight, 40000);
    EXPECT_EQ(statics.viewCentreX, before[4]);
}

// Each of the three snapshots keeps its own view; an index outside them, or a snapshot too short for
// its fields, keeps nothing and brings nothing back.
TEST_F(CameraTest, EachSnapshotKeepsItsOwnView) {
    statics.scrollLeft = 0;
    statics.scrollRight = 1000;
    for (int32_t index = -1; index <= 3; ++index) {
        Game::setCameraNow(200 + 100 * index, 150);
        Game::saveViewSnapshot(index);
    }
    struct Case {
        int32_t index;
        int32_t cameraX;  // after restoring it from 50
    };
    const Case cases[] = {{-1, 50}, {0, 200}, {1, 300}, {2, 400}, {3, 50}};
    for (const Case& c : cases) {
        Game::setCameraNow(50, 150);
        Game::restoreView(c.index);
        EXPECT_EQ(statics.cameraX, c.cameraX) << c.index;
    }

    auto* kept = static_cast<IntArray*>((*statics.references.viewSnapshots)[2]);
    IntArray* shortened = intArrayOf({(700u << 16) | 150u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});
    (*statics.references.viewSnapshots)[2] = shortened;
    Game::setCameraNow(50, 150);
    Game::restoreView(2);
    EXPECT_EQ(statics.cameraX, 50) << "a short snapshot";
    (*statics.references.viewSnapshots)[2] = kept;
}

TEST_F(CameraTest, AShakeFallsToNothingFlippingSidesThenEndsWithItsEvent) {
    struct Case {
        const char* name;
        int32_t duration;
        std::vector<std::vector<int32_t>> offsets;  // per tick: x, y, events queued
    };
    const std::vector<Case> cases = {
        {"four ticks",
         4,
         {{3, 2, 0}, {2, 1, 0}, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}}},
        {"no length: one tick without offsets", 0, {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}}},
        {"seven ticks flip sides every 2.5 ticks",
         7,
         {{3, 2, 0}, {2, 1, 0}, {2, 1, 0}, {-1, -1, 0}, {-1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        statics.eventCount = 0;
        statics.shakeDuration = c.duration;
        statics.shakeTick = 0;
        std::vector<std::vector<int32_t>> seen;
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            Game::updateShake();
            seen.push_back({statics.shakeX, statics.shakeY, statics.eventCount});
        }
        EXPECT_EQ(seen, c.offsets) << c.name;
        EXPECT_EQ(events(), std::vector<int32_t>{0x10C}) << c.name;
    }
}

TEST_F(CameraTest, AFlashIsWhiteForAPeriodThenClearThenEndsWithItsEvent) {
    struct Case {
        const char* name;
        int32_t duration;
        int32_t period;
        int32_t selectorOpen;  // the browser's selector
        std::string white;     // per tick: W when the view was filled
        bool ended;
    };
    const std::vector<Case> cases = {
        {"period 2 over 5 ticks", 5, 2, 0, "WW..WW..", true},
        {"period 0 is never white", 3, 0, 0, "......", true},
        {"the browser's selector open holds it on its tick", 5, 2, 1, "WWWWWWWW", false},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(16, 16);
        statics.references.currentGraphics = canvas.g;
        Game::setViewport(4, 4, 8, 8);
        statics.eventCount = 0;
        statics.flashDuration = c.duration;
        statics.flashPeriod = c.period;
        statics.flashTick = 0;
        statics.browserSelectorOpen = c.selectorOpen;
        std::string white;
        for (std::size_t i = 0; i < c.white.size(); ++i) {
            canvas.clear();
            Game::updateFlash();
            white += canvas.pixel(8, 8) == kWhite565 ? 'W' : '.';
            EXPECT_EQ(canvas.pixel(2, 2), 0) << c.name << ": only the view";
        }
        EXPECT_EQ(white, c.white) << c.name;
        EXPECT_EQ(statics.flashTick, c.ended ? -1 : 0) << c.name;
        EXPECT_EQ(events(), c.ended ? std::vector<int32_t>{0x10D} : std::vector<int32_t>{}) << c.name;
    }
    statics.browserSelectorOpen = 0;
    statics.flashTick = -1;
}

TEST_F(CameraTest, ATransitionMovesExactlyItsChangeThenWrites666) {
    IntArray* transitions = statics.references.transitions;
    IntArray* values = statics.references.highlightBars;
    // Record 1: A moves +10 over 3 ticks, B -6 over 3 ticks.
    for (int32_t i = 0; i < 12; ++i) {
        (*transitions)[i] = 0;
        (*values)[i] = 0;
    }
    (*transitions)[3] = kTransitionFinished;
    const std::vector<int32_t> record = {3, 3, 0, 10, -6, 0};
    for (int32_t i = 0; i < 6; ++i) {
        (*transitions)[6 + i] = record[i];
    }
    std::vector<std::vector<int32_t>> seen;
    for (int32_t tick = 0; tick < 5; ++tick) {
        (*statics.references.guiRedrawMode)[GUI_LAYER_BAR] = 0;
        Game::updateTransitions();
        seen.push_back({(*values)[9], (*values)[10], (*transitions)[9], statics.eventCount,
                        (*statics.references.guiRedrawMode)[GUI_LAYER_BAR]});
    }
    const std::vector<std::vector<int32_t>> expected = {
        {3, -2, 10, 0, GUI_REDRAW_FULL},
        {6, -4, 10, 0, GUI_REDRAW_FULL},
        {10, -6, 10, 0, GUI_REDRAW_FULL},
        {10, -6, kTransitionFinished, 1, GUI_REDRAW_FULL},
        {10, -6, kTransitionFinished, 1, 0},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(events(), std::vector<int32_t>{0x108});
    EXPECT_EQ((*values)[3], 0) << "a finished record moves nothing";
}

// The HUD bar (layer 10) with its elements 0..7 and the top bar (layer 12) with 0..4; the cursor
// sprite has seven animations of one step.
class CameraBarTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        setLayer(GUI_LAYER_BAR, std::vector<GuiElementDefinition>(8));
        setLayer(GUI_LAYER_OVERLAY, std::vector<GuiElementDefinition>(5));
        SpriteDefinition definition = blockSprite(4, 1, {kRed});
        for (int16_t animation = 0; animation < 7; ++animation) {
            definition.steps.push_back({0, 5, 0, 0, 0});
            definition.animations.push_back({1, animation});
        }
        Sprite* cursor = spriteOf(definition);
        (*statics.references.uiSprites)[kCursorSprite] = cursor;
        statics.scrollRight = 800;
        Game::setViewCentre(400, 162);  // the scene point (x, y) is on the screen at (x, y + 64)
        Game::resetCursor();
        Game::setInteractionMode(5);
    }
    int32_t label() const { return Game::getElementParam(GUI_LAYER_BAR, 7); }
    int32_t cursorAnimation() const { return Game::getSpriteInstanceAnim((*statics.references.cursorInstances)[0]); }
    int32_t hint() const { return statics.hintWord & kHintValueBits; }
};

TEST_F(CameraBarTest, TheCameraPointJumpsOntoTheBarAndOffItAgain) {
    Game::setElementParam(GUI_LAYER_BAR, 7, 300);
    Game::setCamera(400, 330);  // on the screen at y 394: on the bar
    Game::updateCameraBar();
    EXPECT_EQ(statics.cameraY, 330 - 49) << "entering moves the point up";
    EXPECT_EQ(hint(), HINT_ON_BAR);
    EXPECT_EQ(label(), -1);
    EXPECT_EQ(cursorAnimation(), 1);
    EXPECT_EQ(statics.hudButtonAction, -1);

    Game::setCamera(400, 290);  // at y 354: still counted on the bar, the label untouched
    Game::setElementParam(GUI_LAYER_BAR, 7, 301);
    Game::updateCameraBar();
    EXPECT_EQ(hint(), HINT_ON_BAR);
    EXPECT_EQ(label(), 301);

    Game::setCamera(400, 260);  // at y 324: leaving
    Game::updateCameraBar();
    EXPECT_EQ(statics.cameraY, 260 + 49);
    EXPECT_EQ(hint(), 5) << "the hint word from before the bar";
    EXPECT_EQ(label(), 5891);
    EXPECT_EQ(cursorAnimation(), 0);
}

// Entering the bar moves the point up first: a point that entered over a shortcut button (y 410) is
// above it after the move (y 361) and presses nothing on that frame, unless the cursor below it
// still reaches the button.
TEST_F(CameraBarTest, EnteringTheBarOverAButtonPressesOnlyWhatTheCursorStillReaches) {
    statics.leftBarButtonShown = 1;
    Game::setCamera(190, 346);  // on the screen at y 410
    Game::updateCameraBar();
    EXPECT_EQ(hint(), HINT_ON_BAR);
    EXPECT_EQ(statics.cameraY, 346 - 49);
    EXPECT_EQ(statics.hudButtonAction, -1);
    EXPECT_EQ(cursorAnimation(), 1);
    // A cursor tall enough to reach the button after the move (its bottom at 361 + 60) presses it
    // at once; entering marks the bar's centre changed all the same.
    Game::setCamera(190, 200);
    Game::updateCameraBar();  // off the bar again
    ASSERT_NE(hint(), HINT_ON_BAR);
    statics.cursorHeight = 60;
    Game::setCamera(190, 346);
    Game::clearElementFlags(GUI_LAYER_BAR, GUI_BAR_CENTRE, GUI_CHANGED);
    Game::updateCameraBar();
    EXPECT_EQ(statics.hudButtonAction, ACTION_OPEN_POPUP_3);
    EXPECT_TRUE(Game::testElementFlags(GUI_LAYER_BAR, GUI_BAR_CENTRE, GUI_CHANGED));
    // The move also holds the point inside the scroll range: a point right of it (x 300, between the
    // buttons) is brought back to x 190 and presses the left button from there.
    Game::setCamera(190, 200);
    Game::updateCameraBar();  // off the bar again
    ASSERT_NE(hint(), HINT_ON_BAR);
    statics.hudButtonAction = -1;
    statics.scrollRight = 190;
    statics.cameraX = 300;
    statics.cameraY = 346;
    Game::updateCameraBar();
    EXPECT_EQ(statics.cameraX, 190);
    EXPECT_EQ(statics.hudButtonAction, ACTION_OPEN_POPUP_3);
}

// The bar starts at screen row 388: a point on that row enters it, one row above does not.
TEST_F(CameraBarTest, TheBarStartsAtRow388) {
    Game::setCamera(400, 323);  // on the screen at y 387
    Game::updateCameraBar();
    EXPECT_EQ(statics.cameraY, 323);
    EXPECT_EQ(hint(), 5);
    Game::setCamera(400, 324);  // at y 388
    Game::updateCameraBar();
    EXPECT_EQ(statics.cameraY, 324 - 49) << "entering moves the point up";
    EXPECT_EQ(hint(), HINT_ON_BAR);
}

// On the bar the point leaves it only above screen row 339: at 339 it stays on the bar.
TEST_F(CameraBarTest, TheBarIsLeftAboveRow339) {
    Game::setCamera(400, 330);  // enters the bar
    Game::updateCameraBar();
    ASSERT_EQ(hint(), HINT_ON_BAR);
    Game::setCamera(400, 275);  // at y 339
    Game::updateCameraBar();
    EXPECT_EQ(hint(), HINT_ON_BAR);
    EXPECT_EQ(statics.cameraY, 275);
    Game::setCamera(400, 274);  // at y 338
    (*statics.references.guiRedrawMode)[GUI_LAYER_BAR] = 0;
    Game::updateCameraBar();
    EXPECT_EQ(hint(), 5);
    EXPECT_EQ(statics.cameraY, 274 + 49);
    EXPECT_EQ((*statics.references.guiRedrawMode)[GUI_LAYER_BAR], GUI_REDRAW_FULL)
        << "the bar left behind is drawn again whole, without the cursor";
}

// On the bar with a tall cursor (60): the point leaves only with the cursor's bottom above row 388.
TEST_F(CameraBarTest, ATallCursorLeavesTheBarOnlyWithItsBottomAboveIt) {
    statics.cursorHeight = 60;
    Game::setCamera(400, 330);  // enters the bar
    Game::updateCameraBar();
    ASSERT_EQ(hint(), HINT_ON_BAR);
    Game::setCamera(400, 264);  // at y 328: the bottom at 388
    Game::updateCameraBar();
    EXPECT_EQ(hint(), HINT_ON_BAR);
    EXPECT_EQ(statics.cameraY, 264);
    Game::setCamera(400, 263);  // at y 327: the bottom at 387
    Game::updateCameraBar();
    EXPECT_EQ(hint(), 5);
    EXPECT_EQ(statics.cameraY, 263 + 49);
}

// On the bar below row 339 the point stays on it: while the cursor's bottom (here 30 below the
// point) is above row 388 the label and the button action stay as they were; from row 388 on the
// bar takes them (clears both over no button).
TEST_F(CameraBarTest, OnTheBarTheCursorsBottomDecidesWhetherTheBarTakesTheLabel) {
    statics.cursorHeight = 30;
    struct Case {
        int32_t cameraY;
        int32_t label;
        int32_t action;
    };
    const Case cases[] = {{293, 301, 9}, {294, -1, -1}};  // the bottom at 387, at 388
    for (const Case& c : cases) {
        Game::setCamera(400, 330);  // enters the bar
        Game::updateCameraBar();
        Game::setElementParam(GUI_LAYER_BAR, 7, 301);
        statics.hudButtonAction = 9;
        Game::setCamera(400, c.cameraY);
        Game::updateCameraBar();
        EXPECT_EQ(hint(), HINT_ON_BAR) << c.cameraY;
        EXPECT_EQ(label(), c.label) << c.cameraY;
        EXPECT_EQ(statics.hudButtonAction, c.action) << c.cameraY;
    }
}

// Over a shown shortcut button the first frame sets its action, shows it pressed with the centre frame
// and names it on the bar; the next frame clears all of that again (the buttons idle, the centre
// frame hidden), and so on frame by frame. Each frame asks for the cursor's part of the bar
// to be drawn again, and the frame that lets the button go marks the bar's centre changed, so that
// the centre is painted again over the cursor. Leaving the bar from a pressed button lets it go.
TEST_F(CameraBarTest, OverAShortcutButtonActionAndCursorAlternateFrameByFrame) {
    struct Case {
        const char* name;
        int32_t x;
        int32_t action, text, pressedFrame;
    };
    const Case cases[] = {
        {"the left button", 190, ACTION_OPEN_POPUP_3, 7698, BAR_LEFT_BUTTON_PRESSED},
        {"the right button", 600, ACTION_OPEN_CASE_FILE, 5888, BAR_RIGHT_BUTTON_PRESSED},
    };
    for (const Case& c : cases) {
        statics.leftBarButtonShown = 1;
        statics.rightBarButtonShown = 1;
        Game::setCamera(c.x, 330);
        Game::updateCameraBar();    // enters the bar at y 345
        Game::setCamera(c.x, 346);  // y 410: over the button
        std::vector<std::vector<int32_t>> frames;
        for (int32_t frame = 0; frame < 3; ++frame) {
            (*statics.references.guiRedrawMode)[GUI_LAYER_BAR] = 0;
            Game::clearElementFlags(GUI_LAYER_BAR, GUI_BAR_CENTRE, GUI_CHANGED);
            Game::updateCameraBar();
            frames.push_back({statics.hudButtonAction, cursorAnimation(), label(),
                              Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME),
                              Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME),
                              Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME) ? 1 : 0,
                              (*statics.references.guiRedrawMode)[GUI_LAYER_BAR],
                              Game::testElementFlags(GUI_LAYER_BAR, GUI_BAR_CENTRE, GUI_CHANGED) ? 1 : 0});
        }
        const bool left = c.pressedFrame == BAR_LEFT_BUTTON_PRESSED;
        const std::vector<int32_t> pressed = {c.action,
                                              3,
                                              c.text,
                                              left ? BAR_LEFT_BUTTON_PRESSED : BAR_LEFT_BUTTON_IDLE,
                                              left ? BAR_RIGHT_BUTTON_IDLE : BAR_RIGHT_BUTTON_PRESSED,
                                              1,
                                              GUI_REDRAW_CURSOR,
                                              0};
        const std::vector<int32_t> released = {
            -1, 1, -1, BAR_LEFT_BUTTON_IDLE, BAR_RIGHT_BUTTON_IDLE, 0, GUI_REDRAW_CURSOR, 1};
        EXPECT_EQ(frames, (std::vector<std::vector<int32_t>>{pressed, released, pressed})) << c.name;
        // Leaving straight from the pressed button lets it go and hides the centre frame.
        Game::setCamera(c.x, 200);
        Game::updateCameraBar();
        EXPECT_EQ((std::vector<int32_t>{Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME),
                                        Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME),
                                        Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME) ? 1 : 0}),
                  (std::vector<int32_t>{BAR_LEFT_BUTTON_IDLE, BAR_RIGHT_BUTTON_IDLE, 0}))
            << c.name << " left behind";
    }
}

// The bar's buttons take the cursor's bottom edge (the point plus the cursor's height) from 400 to 459
// on the screen, and the point from 158 to 220 across (the left button) or from 575 to 637 (the right).
TEST_F(CameraBarTest, AShortcutButtonTakesTheCursorsBottomEdge) {
    struct Case {
        int32_t cursorHeight;
        int32_t x, y;  // the point on the screen
        int32_t action;
    };
    const int32_t left = ACTION_OPEN_POPUP_3;
    const int32_t right = ACTION_OPEN_CASE_FILE;
    const Case cases[] = {{20, 190, 380, left}, {20, 190, 379, -1},  {20, 190, 439, left}, {20, 190, 440, -1},
                          {0, 190, 400, left},  {0, 190, 399, -1},   {0, 190, 459, left},  {0, 190, 460, -1},
                          {0, 158, 420, left},  {0, 157, 420, -1},   {0, 220, 420, left},  {0, 221, 420, -1},
                          {0, 575, 420, right}, {0, 574, 420, -1},   {0, 637, 420, right}, {0, 638, 420, -1}};
    for (const Case& c : cases) {
        statics.leftBarButtonShown = 1;
        statics.rightBarButtonShown = 1;
        statics.hudButtonAction = -1;
        statics.cursorHeight = c.cursorHeight;
        statics.hintWord = HINT_ON_BAR;  // already on the bar
        statics.cameraX = c.x;
        statics.cameraY = c.y - 64;
        statics.previousCameraY = statics.cameraY;
        Game::updateCameraBar();
        EXPECT_EQ(statics.hudButtonAction, c.action) << c.cursorHeight << " " << c.x << "," << c.y;
    }
}

// The bar is drawn again whole on the frame after the camera point was over it (where the cursor
// was drawn onto it); a point that stays above it leaves the bar alone.
TEST_F(CameraBarTest, TheBarIsRedrawnWholeAfterThePointWasOverIt) {
    statics.hintWord = HINT_BAR_IGNORED;
    statics.cursorHeight = 10;
    auto redraw = [] { return (*statics.references.guiRedrawMode)[GUI_LAYER_BAR] & GUI_REDRAW_FULL; };
    struct Step {
        int32_t fromY, toY;
        int32_t fullRedraw;
    };
    const Step steps[] = {
        {314, 200, GUI_REDRAW_FULL},  // from y 378 (its bottom 388) on the bar's top line
        {313, 200, 0},                // from y 377: its bottom above the bar
        {200, 320, 0},                // moving onto it: the point was not on it before
    };
    for (const Step& step : steps) {
        Game::setCamera(400, step.fromY);
        Game::setCamera(400, step.toY);
        (*statics.references.guiRedrawMode)[GUI_LAYER_BAR] = 0;
        Game::updateCameraBar();
        EXPECT_EQ(redraw(), step.fullRedraw) << step.fromY << " to " << step.toY;
    }
}

// Above the bar a prompting cursor (the cursor sprite's animation 4) puts its hint text on the bar in
// place of the label, which comes back when it stops; a bar that ignores the cursor, another
// animation and a tool showing as the cursor leave the label as it is.
TEST_F(CameraBarTest, AboveTheBarAPromptingCursorPutsItsHintOnTheBar) {
    constexpr int32_t kHint = 11794;
    Sprite* cursor = static_cast<Sprite*>((*statics.references.uiSprites)[kCursorSprite]);
    SpriteDefinition definition = blockSprite(4, 1, {kGreen});
    for (int16_t animation = 0; animation < 7; ++animation) {
        definition.steps.push_back({0, 5, 0, 0, 0});
        definition.animations.push_back({1, animation});
    }
    Sprite* tool = spriteOf(definition);
    struct Case {
        const char* name;
        int32_t hint;
        bool toolShown;
        int32_t animation;
        int32_t labelBefore;
        int32_t labelWhile, labelAfter;  // while shown and after the cursor's animation 0
    };
    const Case cases[] = {
        {"prompting", 5, false, 4, 300, kHint, 300},
        {"prompting, the hint already there", 5, false, 4, kHint, kHint, 302},
        {"the hint left there without a prompt", 5, false, 0, kHint, 302, 302},
        {"the bar ignoring the cursor", HINT_BAR_IGNORED, false, 4, 300, 300, 300},
        {"another animation", 5, false, 3, 300, 300, 300},
        {"a tool as the cursor", 5, true, 4, 300, 300, 300},
    };
    for (const Case& c : cases) {
        statics.hintWord = c.hint;
        statics.savedHudLabel = 302;
        Game::setElementParam(GUI_LAYER_BAR, 7, c.labelBefore);
        Game::showCursorInstance(c.toolShown ? tool : cursor, 0, c.animation, END_LOOP, 0);
        Game::setCamera(400, 200);  // on the screen at y 264: above the bar
        Game::updateCameraBar();
        EXPECT_EQ(label(), c.labelWhile) << c.name;
        Game::showCursorInstance(cursor, 0, 0, END_LOOP, 0);
        Game::updateCameraBar();
        EXPECT_EQ(label(), c.labelAfter) << c.name;
        EXPECT_EQ(hint(), c.hint) << c.name;
    }
}

// On the bar, away from its buttons, a cursor whose prompt is ending (animation 5) keeps it and puts
// its hint text on the bar; any other look of the cursor becomes the look over the bar (1) and the
// bar's label is cleared.
TEST_F(CameraBarTest, OnTheBarAnEndingPromptKeepsItsLookAndHintText) {
    struct Case {
        int32_t animation;
        int32_t label;
        int32_t animationAfter;
    };
    const Case cases[] = {{5, 11794, 5}, {4, -1, 1}, {0, -1, 1}};
    Sprite* cursor = static_cast<Sprite*>((*statics.references.uiSprites)[kCursorSprite]);
    for (const Case& c : cases) {
        Game::setCamera(400, 330);
        Game::updateCameraBar();  // enters the bar at y 345
        Game::showCursorInstance(cursor, 0, c.animation, END_LOOP, 0);
        Game::setElementParam(GUI_LAYER_BAR, 7, 300);
        Game::setCamera(400, 330);  // y 394: on the bar, above the buttons
        Game::updateCameraBar();
        EXPECT_EQ(label(), c.label) << c.animation;
        EXPECT_EQ(cursorAnimation(), c.animationAfter) << c.animation;
        Game::setCamera(400, 100);  // off the bar for the next case
        Game::updateCameraBar();
    }
}

// On the bar, away from its buttons, with the cursor showing another sprite (a tool's), the bar's
// label is cleared and the tool stays the cursor.
TEST_F(CameraBarTest, OnTheBarWithAToolAsTheCursorTheLabelIsCleared) {
    SpriteDefinition definition;
    definition.modules = {solidModule(4, 4, 1)};
    definition.elements = {{0, 0, 0, 0}};
    definition.frames = {{1, 0}};
    definition.steps = {{0, 5, 0, 0, 0}};
    definition.animations = {{1, 0}};
    definition.palettes = {{0, kGreen}};
    Sprite* tool = spriteOf(definition);
    Game::setCamera(400, 330);
    Game::updateCameraBar();  // enters the bar at y 345
    Game::showCursorInstance(tool, 0, 0, END_LOOP, 0);
    Game::setElementParam(GUI_LAYER_BAR, 7, 300);
    Game::setCamera(400, 330);  // y 394: on the bar, above the buttons
    Game::updateCameraBar();
    EXPECT_EQ(label(), -1);
    EXPECT_EQ(Game::getSpriteInstanceSprite((*statics.references.cursorInstances)[0]), tool);
    EXPECT_EQ(cursorAnimation(), 0);
}

}  // namespace

// Showing the cursor's slot again with the animation it already runs keeps it running; another
// animation starts from its first step.
TEST_F(CameraTest, ShowingTheCursorsRunningAnimationAgainKeepsItsStep) {
    SpriteDefinition definition = blockSprite(4, 1, {kRed});
    definition.steps = {{0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}};
    definition.animations = {{3, 0}, {3, 0}};
    Sprite* cursor = spriteOf(definition);
    struct Case {
        const char* name;
        int32_t animationShownAgain;
        int32_t step;
        bool firstSlot = false;
    };
    const Case cases[] = {
        {"the same animation", 0, 1},
        {"another animation", 1, 0},
        {"the same animation in the pool's first slot", 0, 1, true},
    };
    for (const Case& c : cases) {
        if (c.firstSlot) {
            drawing::resetSpriteInstances();
            (*statics.references.cursorInstances)[0] = -1;
        } else {
            Game::showCursorInstance(cursor, 0, 1, END_LOOP, 0);  // a fresh slot for animation 0 below
        }
        Game::showCursorInstance(cursor, 0, 0, END_LOOP, 0);
        ASSERT_TRUE(!c.firstSlot || (*statics.references.cursorInstances)[0] == 0) << c.name;
        const int32_t slot = (*statics.references.cursorInstances)[0];
        Game::setSpriteInstanceAnim(slot, 0, 1);  // it has run on to its second step
        ASSERT_EQ((*statics.references.spriteInstanceStep)[slot], 1) << c.name;
        Game::showCursorInstance(cursor, 0, c.animationShownAgain, END_LOOP, 0);
        const int32_t shown = (*statics.references.cursorInstances)[0];
        EXPECT_EQ((*statics.references.spriteInstanceStep)[shown], c.step) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim(shown), c.animationShownAgain) << c.name;
    }
}
