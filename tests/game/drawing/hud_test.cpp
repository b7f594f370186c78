// The shared drawing helpers: the triangle filler and the arrow head against hand-made grids, the
// aligned frame and the pips; the HUD bar's buttons, the timer bar, the highlight rectangles, the
// state-change popup and the clue counter.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "device/lcdui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite_instances.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/script/actions.h"
#include "game/script/script.h"
#include "game/world/camera.h"
#include "tests/game/drawing/drawing_test_support.h"

namespace {

using lcdui::Graphics;

class HudTest : public DrawingTest {
protected:
    static std::vector<std::string> grid(const Canvas& canvas) {
        std::vector<std::string> rows;
        for (int32_t y = 0; y < canvas.image->m_height; ++y) {
            rows.push_back(row(canvas, y));
        }
        return rows;
    }
};

TEST_F(HudTest, TrianglesFillOneLinePerRow) {
    struct Case {
        const char* name;
        std::vector<int32_t> vertices;
        std::vector<std::string> grid;
        int32_t clipTop = 0;  // the rows the clip lets through
        int32_t clipHeight = 8;
    };
    const std::vector<std::string> general = {
        "........", ".R......", ".RRR....", ".RRRRRR.", ".RRRRR..", ".RRRR...", "..R.....", "........",
    };
    // The clip cuts the general triangle: each half only where the clip lets it through.
    std::vector<std::string> clipped(8, "........");
    std::copy(general.begin() + 2, general.begin() + 6, clipped.begin() + 2);
    std::vector<std::string> lowerHalf(8, "........");
    std::copy(general.begin() + 4, general.begin() + 7, lowerHalf.begin() + 4);
    std::vector<std::string> upperHalf(8, "........");
    std::copy(general.begin() + 1, general.begin() + 3, upperHalf.begin() + 1);
    const std::vector<Case> cases = {
        {"the top vertex first", {1, 1, 6, 3, 2, 6}, general},
        {"the top vertex second", {2, 6, 1, 1, 6, 3}, general},
        {"the top vertex third", {6, 3, 2, 6, 1, 1}, general},
        {"two vertices on the top row",
         {0, 0, 4, 0, 2, 4},
         {"RRRRR...", "RRRRR...", ".RRR....", ".RRR....", "..R.....", "........", "........", "........"}},
        {"all three on one row", {1, 2, 5, 2, 3, 2}, std::vector<std::string>(8, "........")},
        {"clipped to rows 2 to 5", {1, 1, 6, 3, 2, 6}, clipped, 2, 4},
        {"clipped to the lower half's rows", {2, 6, 1, 1, 6, 3}, lowerHalf, 4, 4},
        {"clipped to the upper half's rows", {6, 3, 2, 6, 1, 1}, upperHalf, 0, 3},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(8, 8);
        Graphics::setClip(canvas.g, 0, c.clipTop, 8, c.clipHeight);
        Graphics::setColor(canvas.g, static_cast<int32_t>(kRed));
        const std::vector<int32_t>& v = c.vertices;
        Game::fillTriangle(canvas.g, v[0], v[1], v[2], v[3], v[4], v[5]);
        EXPECT_EQ(grid(canvas), c.grid) << c.name;
    }
}

TEST_F(HudTest, ArrowHeadsHaveAnEdgeAroundTheirFill) {
    struct Case {
        const char* name;
        int32_t cx;
        int32_t cy;
        int32_t size;
        int32_t direction;
        bool halfClip;
        std::vector<std::string> grid;
    };
    // The arrow tabs' left end: only the upper half, its cut row closed with the edge colour.
    const std::vector<std::string> leftHalf = {
        "........", "........", ".....RR.", "....RGR.", "...RGGR.", "..RRRRR.", "........", "........",
    };
    const std::vector<Case> cases = {
        {"up, whole",
         4, 4, 3, 0, false,
         {"........", "....R...", "...RGR..", "..RGGGR.", ".RRRRRRR", "........", "........", "........"}},
        {"right, whole",
         3, 4, 3, 1, false,
         {"........", "...R....", "...RR...", "...RGR..", "...RGGR.", "...RGR..", "...RR...", "...R...."}},
        {"down, whole",
         4, 4, 3, 2, false,
         {"........", "........", "........", "........", ".RRRRRRR", "..RGGGR.", "...RGR..", "....R..."}},
        {"up, its tip on the top row",
         4, 3, 3, 0, false,
         {"....R...", "...RGR..", "..RGGGR.", ".RRRRRRR", "........", "........", "........", "........"}},
        {"left, upper half", 6, 5, 4, 3, true, leftHalf},
        {"right, upper half",
         1, 5, 4, 1, true,
         {"........", "........", ".RR.....", ".RGR....", ".RGGR...", ".RRRRR..", "........", "........"}},
        {"any direction above 3 points left", 6, 5, 4, 5, true, leftHalf},
        {"right, upper half, from the left edge",
         0, 5, 4, 1, true,
         {"........", "........", "RR......", "RGR.....", "RGGR....", "RRRRR...", "........", "........"}},
        // Up and down heads cut to their middle columns: the base row's two end pixels go.
        {"up, middle columns, its tip on the top row",
         4, 3, 3, 0, true,
         {"....R...", "...RGR..", "..RGGGR.", "..RRRRR.", "........", "........", "........", "........"}},
        {"down, middle columns",
         4, 4, 3, 2, true,
         {"........", "........", "........", "........", "..RRRRR.", "..RGGGR.", "...RGR..", "....R..."}},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(8, 8);
        Game::drawArrowHead(canvas.g, c.cx, c.cy, c.size, c.direction, static_cast<int32_t>(kRed),
                            static_cast<int32_t>(kGreen), c.halfClip);
        EXPECT_EQ(grid(canvas), c.grid) << c.name;
    }
}

TEST_F(HudTest, AFrameIsAlignedInItsRectangleByTheFlags) {
    SpriteDefinition definition;
    definition.palettes = {{0, kRed}};
    definition.modules = {solidModule(4, 2, 1)};
    definition.elements = {{0, 0, 0, 0}};
    definition.frames = {{1, 0}};
    Sprite* sprite = spriteOf(definition);
    struct Case {
        const char* name;
        int32_t flags;
        std::vector<int32_t> box;
    };
    const Case cases[] = {
        {"top left", 0, {10, 20, 4, 2}},
        {"right", 0x100, {26, 20, 4, 2}},
        {"centred", 0x200, {18, 20, 4, 2}},
        {"bottom", 0x400, {10, 28, 4, 2}},
        {"middle", 0x800, {10, 24, 4, 2}},
        {"centred in both", 0xA00, {18, 24, 4, 2}},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(40, 40);
        Game::drawFrameAligned(sprite, 0, 10, 20, 20, 10, c.flags);
        EXPECT_EQ(canvas.inkBox(), c.box) << c.name;
    }
    Canvas canvas = useCanvas(40, 40);
    Game::drawFrameAligned(sprite, -1, 10, 20, 20, 10, 0);
    Game::drawFrameAligned(nullptr, 0, 10, 20, 20, 10, 0);
    EXPECT_EQ(canvas.inkBox()[2], 0);
    // Neither a frame that is not there nor a call with nothing to draw on measures anything: the
    // shared frame rectangle keeps what it held.
    const struct {
        const char* name;
        int32_t frame;
        bool graphics;
    } refused[] = {{"frame -1", -1, true}, {"no graphics", 0, false}};
    for (const auto& c : refused) {
        IntArray* rect = statics.references.frameRect;
        for (int32_t i = 0; i < 4; ++i) {
            (*rect)[i] = 70 + i;
        }
        Graphics* saved = statics.references.drawGraphics;
        if (!c.graphics) {
            statics.references.drawGraphics = nullptr;
        }
        Game::drawFrameAligned(sprite, c.frame, 10, 20, 20, 10, 0);
        statics.references.drawGraphics = saved;
        EXPECT_EQ((std::vector<int32_t>{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]}),
                  (std::vector<int32_t>{70, 71, 72, 73}))
            << c.name;
    }
    EXPECT_EQ(canvas.inkBox()[2], 0);
}

TEST_F(HudTest, PipsAreFullUpToTheRatingStep) {
    SpriteDefinition definition;
    definition.palettes = {{0, kRed, kGreen}};
    definition.modules = {solidModule(2, 2, 1), solidModule(2, 2, 2)};
    definition.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    definition.frames = {{1, 0}, {1, 1}};
    Sprite* pips = spriteOf(definition);
    (*statics.references.iconSprites)[1] = pips;
    statics.ratingStep = 2;
    Canvas canvas = useCanvas(20, 4);
    // A pips element at (1, 2): one pip every 4 pixels.
    setLayer(3, {{GUI_TYPE_PIPS, 4, 0, 1, 2, 40, 2, -1}});
    Game::drawGuiElement(3, 0, false);
    EXPECT_EQ(row(canvas, 1), "....................");
    EXPECT_EQ(row(canvas, 2), ".RR..RR..GG..GG.....");
    Canvas none = useCanvas(20, 4);
    Game::drawPips(0, 0, 40, 2, 0);
    EXPECT_EQ(none.inkBox()[2], 0);
    // A mirrored column gradient of the same parameter draws its gradient and no pips.
    Canvas gradient = useCanvas(20, 4);
    setLayer(3, {{GUI_TYPE_MIRRORED_COLUMN_GRADIENT, 4, 0, 0, 0, 40, 2, -1}});
    Game::drawGuiElement(3, 0, false);
    EXPECT_EQ(row(gradient, 0).find_first_of("RG"), std::string::npos) << row(gradient, 0);
}

// A released stylus at the game point (x, y), as a tap test sees it.
void tapAt(GameStatics& statics, int32_t x, int32_t y) {
    statics.pointerState = POINTER_RELEASED;
    statics.pointerX = statics.pointerPrevX = 480 - y;
    statics.pointerY = statics.pointerPrevY = x;
    statics.lastTapTime = std::numeric_limits<int32_t>::min();
}

TEST_F(HudTest, TheRightShortcutButtonWinsAndTheActionWordEndsAtMinusOne) {
    enum Tap { NONE, LEFT, RIGHT };
    constexpr int32_t kHeldAction = ACTION_CHOOSE_NEW_GAME_MODE;  // any action the word held before
    struct Case {
        const char* name;
        int8_t bar, left, right;
        int32_t keys;
        Tap tap;
        int32_t action;      // hudButtonAction afterwards (kHeldAction is what it held)
        bool tapRemains;     // the tap was not taken by a button
    };
    const Case cases[] = {
        {"the bar hidden: nothing is read or reset", 0, 1, 1, 0x4000, LEFT, kHeldAction, true},
        {"nothing used still resets the word", 1, 1, 1, 0, NONE, -1, false},
        {"a tap on the left button", 1, 1, 1, 0, LEFT, -1, false},
        {"a tap on a hidden left button stays", 1, 0, 1, 0, LEFT, -1, true},
        {"the right key beats a tap on the left button", 1, 1, 1, 0x4000, LEFT, -1, true},
        {"the left key with the right button hidden", 1, 1, 0, 0x8000, RIGHT, -1, true},
        {"a tap on the right button", 1, 1, 1, 0, RIGHT, -1, false},
    };
    for (const Case& c : cases) {
        statics.hudBarShown = c.bar;
        statics.leftBarButtonShown = c.left;
        statics.rightBarButtonShown = c.right;
        statics.keysPressed = c.keys;
        statics.hudButtonAction = kHeldAction;
        statics.pointerState = POINTER_NONE;
        if (c.tap == LEFT) {
            tapAt(statics, 190, 420);
        } else if (c.tap == RIGHT) {
            tapAt(statics, 600, 420);
        }
        Game::updateHudButtons();
        EXPECT_EQ(statics.hudButtonAction, c.action) << c.name;
        if (c.tap != NONE) {
            EXPECT_EQ(statics.pointerState == POINTER_RELEASED, c.tapRemains) << c.name;
        }
    }
}

// A start empties the bar and, over the full bar an earlier game left on the screen, the layer's next
// draw shows it empty in its frame (blue) as a full redraw would.
TEST_F(HudTest, TheTimerBarShowsTheTimeLeftAndTheEndStays) {
    GuiElementDefinition frame;
    frame.type = GUI_TYPE_COLOUR_RECT;
    frame.param = 0x00F;
    frame.flags = 1;  // filled
    frame.x = 8;
    frame.y = 18;
    frame.width = 103;
    frame.height = 10;
    GuiElementDefinition bar = frame;
    bar.param = 0xF00;
    bar.x = 10;
    bar.y = 20;
    bar.width = 99;
    bar.height = 6;
    setLayer(GUI_LAYER_TIMER, {frame, bar});
    struct Case {
        const char* name;
        int16_t mode;
        int32_t limit;
        int32_t expectedLimit;
    };
    const Case cases[] = {
        {"mode 0 keeps the limit", 0, 20000, 20000},
        {"mode 1 takes a tenth off", 1, 20000, 18000},
        {"mode 2 takes a fifth off", 2, 20000, 16000},
        {"a mode above 2 counts as 2", 9, 20000, 16000},
        {"a negative mode counts as 0", -4, 20000, 20000},
    };
    for (const Case& c : cases) {
        const Canvas canvas = useCanvas(120, 40);
        Game::setElementRect(GUI_LAYER_TIMER, GUI_TIMER_BAR, 10, 20, 99, 6);
        (*statics.references.guiDirty)[GUI_LAYER_TIMER] = -1;
        Game::drawGuiLayer(GUI_LAYER_TIMER, false);
        ASSERT_EQ(row(canvas, 22, 10, 99), std::string(99, 'R')) << c.name << ": the bar an earlier game left";
        (*statics.references.statistics)[STAT_GAME_MODE] = c.mode;
        Game::startMinigameTimer(c.limit, 400);
        EXPECT_EQ(statics.minigameTimeLimit, c.expectedLimit) << c.name;
        EXPECT_EQ(field(GUI_LAYER_TIMER, 1, GuiElement::WIDTH), 0) << c.name << ": the bar starts empty";
        Game::drawGuiLayer(GUI_LAYER_TIMER, false);
        EXPECT_EQ(row(canvas, 22, 10, 99), std::string(99, 'B')) << c.name << ": the next draw shows it empty";
    }
    // Without a statistics table, or with one too short to hold the mode (any four-entry table here),
    // the mode counts as 0.
    ShortArray* statistics = statics.references.statistics;
    for (ShortArray* table : {static_cast<ShortArray*>(nullptr), statics.references.dialogArrowInstances}) {
        statics.references.statistics = table;
        Game::startMinigameTimer(20000, 400);
        EXPECT_EQ(statics.minigameTimeLimit, 20000) << (table == nullptr ? "no table" : "a short table");
    }
    statics.references.statistics = statistics;
    // A quarter of 16000 ms gone: 3/4 of 200 shown.
    (*statics.references.statistics)[STAT_GAME_MODE] = 2;
    Game::startMinigameTimer(20000, 200);
    statics.frameDelta = 4000;
    EXPECT_TRUE(Game::stepMinigameTimer());
    EXPECT_EQ(field(GUI_LAYER_TIMER, 1, GuiElement::WIDTH), 150);
    EXPECT_EQ(field(GUI_LAYER_TIMER, 1, GuiElement::X), 10);
    EXPECT_EQ(field(GUI_LAYER_TIMER, 1, GuiElement::Y), 20);
    EXPECT_EQ(field(GUI_LAYER_TIMER, 1, GuiElement::HEIGHT), 6);
    // The limit reached exactly: false, and the bar keeps its width; false for good afterwards.
    statics.frameDelta = 12000;
    EXPECT_FALSE(Game::stepMinigameTimer());
    EXPECT_EQ(field(GUI_LAYER_TIMER, 1, GuiElement::WIDTH), 150);
    statics.frameDelta = 0;
    EXPECT_FALSE(Game::stepMinigameTimer());
}

TEST_F(HudTest, HighlightRectanglesFlipNegativeSizesAndShowTheirLabelOnceStill) {
    struct Case {
        const char* name;
        std::vector<int32_t> record;  // colour, x, y, width, height of rectangle 0
        bool ended;
        std::vector<int32_t> box;
    };
    const Case cases[] = {
        {"a plain rectangle", {static_cast<int32_t>(kBlue), 2, 3, 10, 4}, false, {2, 3, 10, 4}},
        {"a height of -12 at the bottom edge fills the 12 rows above it",
         {static_cast<int32_t>(kBlue), 0, 40, 60, -12}, false, {0, 28, 60, 12}},
        {"a negative width extends to the left", {static_cast<int32_t>(kBlue), 30, 5, -20, 3}, false, {10, 5, 20, 3}},
        {"a zero width draws nothing, label or not", {static_cast<int32_t>(kBlue), 0, 0, 0, 9}, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(60, 40);
        statics.references.currentGraphics = canvas.g;
        IntArray& bars = *statics.references.highlightBars;
        for (int32_t i = 0; i < 12; ++i) {
            bars[i] = i < 5 ? c.record[i] : 0;
        }
        (*statics.references.transitions)[3] = c.ended ? kTransitionFinished : 0;
        statics.softkeyBarDirty = 0;
        Game::drawHighlightRects();
        EXPECT_EQ(canvas.inkBox(), c.box) << c.name;
        EXPECT_EQ(statics.softkeyBarDirty, c.box[2] > 0 ? 1 : 0) << c.name;
    }

    // The label (text 0, font 0's red) shows only after the motion has ended.
    (*statics.references.highlightBarLabels)[0] = 0;
    IntArray& bars = *statics.references.highlightBars;
    const int32_t wide[5] = {static_cast<int32_t>(kBlue), 0, 0, 120, 30};
    for (int32_t i = 0; i < 5; ++i) {
        bars[i] = wide[i];
    }
    for (bool ended : {false, true}) {
        Canvas canvas = useCanvas(120, 30);
        statics.references.currentGraphics = canvas.g;
        (*statics.references.transitions)[3] = ended ? kTransitionFinished : 0;
        Game::drawHighlightRects();
        bool red = false;
        for (int32_t y = 0; y < 30; ++y) {
            red = red || row(canvas, y).find('R') != std::string::npos;
        }
        EXPECT_EQ(red, ended);
    }
    // The label keeps 31 columns of the bar on its left and 27 on its right: in a bar 60 wide, two
    // columns of "AB" show.
    bars[3] = 60;
    {
        Canvas canvas = useCanvas(120, 30);
        statics.references.currentGraphics = canvas.g;
        Game::drawHighlightRects();
        std::string columns;
        for (int32_t x = 29; x < 43; ++x) {
            bool red = false;
            for (int32_t y = 0; y < 30; ++y) {
                red = red || canvas.pixel(x, y) == kRed565;
            }
            columns += red ? 'R' : '.';
        }
        EXPECT_EQ(columns, "..RR..........");
    }
    // With no picture to draw on (no back buffer was made) the bars are left for a later frame.
    statics.references.currentGraphics = nullptr;
    statics.softkeyBarDirty = 0;
    Game::drawHighlightRects();
    EXPECT_EQ(statics.softkeyBarDirty, 0);
    statics.highlightBarsEnabled = 0;
    Canvas off = useCanvas(120, 30);
    statics.references.currentGraphics = off.g;
    Game::drawHighlightRects();
    EXPECT_EQ(off.inkBox()[2], 0) << "switched off on the summary page";
}

// The second highlight bar stays off while the topics page is on top, at any state level, the
// first state's included; the first bar shows all the same.
TEST_F(HudTest, TheSecondHighlightBarIsHiddenUnderTheTopicsPage) {
    IntArray& bars = *statics.references.highlightBars;
    const int32_t blue = static_cast<int32_t>(kBlue);
    const int32_t records[2][5] = {{blue, 2, 3, 10, 4}, {blue, 30, 20, 8, 6}};
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t i = 0; i < 5; ++i) {
            bars[r * drawing::kHighlightRecordSize + i] = records[r][i];
        }
    }
    const struct {
        int32_t level;
        int32_t page;
        std::vector<int32_t> box;
    } cases[] = {
        {0, GUI_PAGE_TOPICS, {2, 3, 10, 4}},
        {2, GUI_PAGE_TOPICS, {2, 3, 10, 4}},
        {0, GUI_PAGE_TOPICS - 1, {2, 3, 36, 23}},
    };
    for (const auto& c : cases) {
        Canvas canvas = useCanvas(60, 40);
        statics.references.currentGraphics = canvas.g;
        statics.stateLevel = c.level;
        (*statics.references.stateLayer)[c.level] = c.page;
        Game::drawHighlightRects();
        EXPECT_EQ(canvas.inkBox(), c.box) << "level " << c.level << ", page " << c.page;
    }
    // There are two bars only: a table longer than the game's, with a third record after them,
    // still draws the two.
    std::vector<uint32_t> longer(3 * drawing::kHighlightRecordSize, 0);
    const int32_t third[5] = {blue, 50, 35, 5, 3};
    for (int32_t i = 0; i < 5; ++i) {
        longer[i] = static_cast<uint32_t>(records[0][i]);
        longer[2 * drawing::kHighlightRecordSize + i] = static_cast<uint32_t>(third[i]);
    }
    statics.references.highlightBars = intArrayOf(longer);
    Canvas canvas = useCanvas(60, 40);
    statics.references.currentGraphics = canvas.g;
    Game::drawHighlightRects();
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{2, 3, 10, 4})) << "no third bar";
}

// The overlay layer's redraw brings the highlight bars over it, while the layer is shown.
TEST_F(HudTest, TheOverlaysRedrawDrawsTheHighlightBarsOverIt) {
    setLayer(GUI_LAYER_OVERLAY, {});
    IntArray& bars = *statics.references.highlightBars;
    const int32_t record[5] = {static_cast<int32_t>(kBlue), 2, 3, 10, 4};
    for (int32_t i = 0; i < 5; ++i) {
        bars[i] = record[i];
    }
    for (const int8_t shown : {1, 0}) {
        Canvas canvas = useCanvas(60, 40);
        statics.references.currentGraphics = canvas.g;
        statics.showLayer12 = shown;
        Game::redrawOverlayLayer();
        EXPECT_EQ(canvas.inkBox(), shown != 0 ? (std::vector<int32_t>{2, 3, 10, 4}) : (std::vector<int32_t>{0, 0, 0, 0}))
            << static_cast<int>(shown);
    }
}

class ObjectChangeTest : public HudTest {
protected:
    static constexpr int16_t kName = 0x0305;
    void SetUp() override {
        HudTest::SetUp();
        // Seventy case objects; all but object 11 use flag table 0 (its name text kName, its picture
        // frame 42), object 11 has none.
        std::vector<int16_t> objects(70 * 12, 0);
        objects[11 * 12 + 1] = static_cast<int16_t>(0xFF00);
        statics.references.caseObjects = shortArrayOf(objects);
        ObjectArray* tables = newObjectArray(0, 1);
        statics.references.flagTables = tables;
        std::vector<int16_t> table(12, 0);
        table[1] = kName;
        table[11] = 42;
        (*statics.references.flagTables)[0] = shortArrayOf(table);
    }
};

TEST_F(ObjectChangeTest, APopupFollowsTheObjectsNewState) {
    struct Case {
        const char* name;
        int32_t object, oldState, newState;
        bool fastForward;
        ObjectChangePopup popup;
    };
    const ObjectChangePopup none = {false, -1, -1, -1, -1};
    const Case cases[] = {
        {"an old low byte of 0x10 shows nothing", 10, 0x10, 0x14, false, none},
        {"the same low byte shows nothing", 10, 0x108, 0x208, false, none},
        {"found", 10, 0x00, 0x08, false, {true, 0x2809, kName, 133, 10}},
        {"noted", 10, 0x00, 0x20, false, {true, 0x2800, kName, 133, 10}},
        {"none of solved, found and noted shows nothing", 10, 0x00, 0x01, false, none},
        {"solved shows the picture of the flag table", 10, 0x00, 0x04, false, {true, 0x2802, kName, 140, 42}},
        {"solved without a flag table keeps the template's body and icon", 11, 0x00, 0x04, false,
         {true, 0x2802, -1, 140, -1}},
        {"a place solved", 68, 0x00, 0x04, false, {true, 0x2806, kName, 133, 31}},
        {"a place found shows nothing", 68, 0x00, 0x08, false, none},
        {"outside the ranges", 66, 0x00, 0x04, false, none},
        {"the first case object", 4, 0x00, 0x04, false, {true, 0x2802, kName, 140, 42}},
        {"the last case object", 65, 0x00, 0x04, false, {true, 0x2802, kName, 140, 42}},
        {"before the first case object", 3, 0x00, 0x04, false, none},
        {"the first place", 67, 0x00, 0x04, false, {true, 0x2806, kName, 133, 31}},
        {"the last place", 69, 0x00, 0x04, false, {true, 0x2806, kName, 133, 31}},
        {"after the last place", 70, 0x00, 0x04, false, none},
        {"fast-forwarding shows nothing", 10, 0x00, 0x08, true, none},
    };
    for (const Case& c : cases) {
        statics.scriptFastForward = c.fastForward ? 1 : 0;
        const ObjectChangePopup popup = script::objectChangePopup(c.object, c.oldState, c.newState);
        const std::vector<int32_t> got = {popup.opened, popup.title, popup.body, popup.iconSprite, popup.iconAnimation};
        const std::vector<int32_t> expected = {c.popup.opened, c.popup.title, c.popup.body, c.popup.iconSprite,
                                               c.popup.iconAnimation};
        EXPECT_EQ(got, expected) << c.name;
    }
    // A solved object past a short object table has no picture either.
    statics.scriptFastForward = 0;
    ShortArray* twenty = shortArrayOf(std::vector<int16_t>(20 * 12, 0));
    statics.references.caseObjects = twenty;
    EXPECT_EQ(script::objectChangePopup(30, 0x00, 0x04).iconAnimation, -1);
}

TEST_F(ObjectChangeTest, ASolvedObjectFlashesTheHudEvenWhileFastForwarding) {
    setLayer(GUI_LAYER_OVERLAY, std::vector<GuiElementDefinition>(13));
    statics.currentLocation = 2;
    statics.scriptFastForward = 1;
    Sprite* markers = spriteOf(markerSprite(16, kRed));
    (*statics.references.uiSprites)[kMarkerSprite] = markers;
    const int32_t before = statics.spriteInstanceCount;
    EXPECT_FALSE(Game::notifyObjectChange(11, 0, 4));
    EXPECT_EQ(statics.spriteInstanceCount, before + 1);
    const int32_t flash = Game::findSpriteInstance(markers, 15);
    EXPECT_EQ((std::vector<int32_t>{(*statics.references.spriteInstanceX)[flash],
                                    (*statics.references.spriteInstanceY)[flash]}),
              (std::vector<int32_t>{18, 31}))
        << "at the top bar's case counter";
    // On draw layer 0, in the markers' first palette, untransformed.
    EXPECT_EQ((std::vector<int32_t>{(*statics.references.spriteInstanceLayer)[flash],
                                    (*statics.references.spriteInstancePalette)[flash],
                                    (*statics.references.spriteInstanceTransform)[flash]}),
              (std::vector<int32_t>{0, 0, 0}));
    // The flash plays its animation once and goes, posting no event for the scripts.
    statics.eventCount = 0;
    for (int32_t frame = 0; frame < 10; ++frame) {
        Game::updateSpriteInstances(-1);
    }
    EXPECT_EQ(statics.spriteInstanceCount, before);
    EXPECT_EQ(statics.eventCount, 0);
    EXPECT_FALSE(Game::notifyObjectChange(11, 0, 4));
    statics.captionBarsShown = 1;
    EXPECT_FALSE(Game::notifyObjectChange(11, 0, 4));
    EXPECT_EQ(statics.spriteInstanceCount, before + 1) << "no flash under the caption bars";
    statics.scriptFastForward = 0;
    EXPECT_TRUE(Game::notifyObjectChange(11, 0, 4));
    // The first and the last case object flash it, the objects either side do not.
    statics.captionBarsShown = 0;
    statics.scriptFastForward = 1;
    const std::pair<int32_t, bool> objects[] = {
        {kFirstCaseObject - 1, false}, {kFirstCaseObject, true}, {kLastCaseObject, true}, {kLastCaseObject + 1, false}};
    for (const auto& [object, flashes] : objects) {
        const int32_t count = statics.spriteInstanceCount;
        Game::notifyObjectChange(object, 0, 4);
        EXPECT_EQ(statics.spriteInstanceCount, count + (flashes ? 1 : 0)) << object;
    }
    // Each of the HUD's conditions alone keeps the flash away, and so does a change that is none.
    struct Blocker {
        const char* name;
        std::function<void()> apply;
        int32_t oldState;
        int32_t newState;
    };
    const Blocker blockers[] = {
        {"the overlay hidden", [] { statics.showLayer12 = 0; }, 0, 4},
        {"the caption bars shown", [] { statics.captionBarsShown = 1; }, 0, 4},
        {"the cursor off", [] { statics.cursorOff = 1; }, 0, 4},
        {"location 5", [] { statics.currentLocation = 5; }, 0, 4},
        {"the same low byte", [] {}, 4, 4},
        {"from the unchanged mark", [] {}, 0x10, 4},
        {"not solved", [] {}, 0, 2},
    };
    for (const Blocker& b : blockers) {
        statics.showLayer12 = 1;
        statics.captionBarsShown = 0;
        statics.cursorOff = 0;
        statics.currentLocation = 2;
        const int32_t count = statics.spriteInstanceCount;
        b.apply();
        Game::notifyObjectChange(11, b.oldState, b.newState);
        EXPECT_EQ(statics.spriteInstanceCount, count) << b.name;
    }
    statics.currentLocation = 2;
    statics.scriptFastForward = 0;
}

TEST_F(ObjectChangeTest, TheClueCounterCountsTheLocationsOpenClues) {
    setLayer(GUI_LAYER_OVERLAY, std::vector<GuiElementDefinition>(13));
    ObjectArray* lists = newObjectArray(0, 3);
    statics.references.locationClueLists = lists;
    (*statics.references.locationClueLists)[1] = shortArrayOf({5});
    (*statics.references.locationClueLists)[2] = shortArrayOf({4, 5, 6});
    (*statics.references.locationClueLists)[0] = shortArrayOf({5, 6});
    (*statics.references.caseObjects)[5 * 12] = 1;  // object 5 is done
    struct Case {
        const char* name;
        int32_t clues;     // the location counted
        int32_t location;  // the location the player is at
        std::vector<int32_t> params;  // elements 5, 6 and 8
        bool shown;
    };
    const Case cases[] = {
        {"two of three open", 2, 2, {16, 2, 3}, true},
        {"none open leaves the icon unlit", 1, 2, {0, 0, 1}, true},
        {"one open lights it", 0, 2, {16, 1, 2}, true},
        {"location 5 hides the counter", 2, 5, {16, 2, 3}, false},
        {"location 6 hides it too", 2, 6, {16, 2, 3}, false},
    };
    for (const Case& c : cases) {
        statics.currentLocation = c.location;
        Game::setElementParam(GUI_LAYER_OVERLAY, 5, 0);
        // The counter's four elements (5..8) are shown or hidden together; 4 and 9 are left as they were.
        for (int32_t element = 4; element <= 9; ++element) {
            if (c.shown) {
                Game::hideElement(GUI_LAYER_OVERLAY, element);
            } else {
                Game::showElement(GUI_LAYER_OVERLAY, element);
            }
        }
        Game::updateCaseCounter(c.clues);
        EXPECT_EQ((std::vector<int32_t>{Game::getElementParam(GUI_LAYER_OVERLAY, 5), Game::getElementParam(GUI_LAYER_OVERLAY, 6),
                                        Game::getElementParam(GUI_LAYER_OVERLAY, 8)}),
                  c.params)
            << c.name;
        for (int32_t element = 4; element <= 9; ++element) {
            const bool counter = element >= 5 && element <= 8;
            EXPECT_EQ(Game::isElementVisible(GUI_LAYER_OVERLAY, element), counter ? c.shown : !c.shown)
                << c.name << ", element " << element;
        }
    }
}

TEST_F(HudTest, RowBracketsAndPageArrowsTakeTheirMarkers) {
    SpriteDefinition definition = markerSprite(1, kRed);
    Sprite* sprite = spriteOf(definition);
    std::vector<int16_t> slots;
    for (int32_t marker = 0; marker < kMarkerCount; ++marker) {
        slots.push_back(static_cast<int16_t>(
            Game::newSpriteInstance(sprite, 0, 0, 0, 0, 0, END_LOOP, false, false, -1, -1, 0, 0)));
    }
    statics.references.markerInstances = shortArrayOf(slots);
    auto placed = [this](int32_t marker) {
        const int32_t slot = (*statics.references.markerInstances)[marker];
        return std::vector<int32_t>{(*statics.references.spriteInstanceX)[slot],
                                    (*statics.references.spriteInstanceY)[slot], Game::isSpriteInstanceVisible(slot)};
    };
    // Hidden, but for three second looks: the brackets hide theirs, the page arrows keep theirs as
    // they are (17 shown, 19 hidden).
    for (int16_t slot : slots) {
        Game::setSpriteInstanceVisible(slot, false);
    }
    for (int32_t marker : {13, 15, 17}) {
        Game::setSpriteInstanceVisible(slots[marker], true);
    }
    Game::placeRowBrackets(20, 213, 766, 213, 1);
    Game::placeRowBrackets(100, 50, 300, 60, 2);
    struct Case {
        const char* name;
        int32_t marker;
        std::vector<int32_t> expected;  // x, y, shown
    };
    const Case cases[] = {
        {"left bracket", 12, {27, 213, 1}},
        {"left bracket, second look", 13, {27, 213, 0}},
        {"right bracket", 14, {773, 213, 1}},
        {"right bracket, second look", 15, {773, 213, 0}},
        {"left page arrow", 16, {106, 50, 1}},
        {"left page arrow, second look", 17, {106, 50, 1}},
        {"right page arrow", 18, {306, 60, 1}},
        {"right page arrow, second look", 19, {306, 60, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placed(c.marker), c.expected) << c.name;
    }
}

TEST_F(HudTest, AReelStepInsideTheRowsMovesTheFrameHalfway) {
    Sprite* frames = spriteOf(markerSprite(4, kRed));
    (*statics.references.uiSprites)[4] = frames;
    statics.examinePanelX[0] = 100;
    statics.examinePanelX[1] = 10;
    statics.examineRows = 4;
    statics.examineRowOffset = 0;
    Game::placeExamineFrame();
    ASSERT_EQ(statics.examineFrameX[0], 103);
    ASSERT_EQ(statics.examineFrameX[1], 157);
    // Ui sprite 4's, drawn with the instances of layer 0, over those of layer 1.
    EXPECT_EQ(Game::getSpriteInstanceSprite(statics.examineFrameInstance), frames);
    EXPECT_EQ((*statics.references.spriteInstancePalette)[statics.examineFrameInstance], 0);
    EXPECT_EQ((*statics.references.spriteInstanceLayer)[statics.examineFrameInstance], 0);
    // The first instance made, in slot 0, and kept to the scene's band.
    EXPECT_EQ(statics.examineFrameInstance, 0);
    EXPECT_EQ((*statics.references.spriteInstanceClipArea)[statics.examineFrameInstance], CLIP_SCENE_BAND);
    EXPECT_EQ(Game::getSpriteInstanceAnim(statics.examineFrameInstance), 3) << "the left-hand look";
    statics.examineConfirmed = 1;
    Game::stepExamineReel(1);
    EXPECT_EQ(statics.examineFrameX[1], 157) << "a confirmed choice stays";
    statics.examineConfirmed = 0;
    statics.examineTurning = 1;
    Game::stepExamineReel(1);
    EXPECT_EQ(statics.examineFrameX[1], 184);
    EXPECT_EQ(statics.examinePendingStep, 1);
    EXPECT_EQ(statics.examineTurning, 0) << "a turn under way stops";
    EXPECT_EQ(statics.waveCounter, -3);
    EXPECT_EQ((*statics.references.spriteInstanceY)[statics.examineFrameInstance], 184);
    // On the right of the panel the frame stands 50 in, in its right-hand look.
    statics.examineOnRight = 1;
    Game::placeExamineFrame();
    EXPECT_EQ((*statics.references.spriteInstanceX)[statics.examineFrameInstance], 150);
    EXPECT_EQ(Game::getSpriteInstanceAnim(statics.examineFrameInstance), 2);
    // The left-hand frame went: only the right-hand one is drawn.
    Canvas canvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = canvas.g;
    Game::drawSpriteInstances(0, true);
    EXPECT_EQ(canvas.inkBox()[0], 150);
}

// A step moves the frame only when it lands strictly between 19 below the panel's top and 19 below
// its last row; on either edge, or past it, the reel turns instead and the frame stays.
TEST_F(HudTest, AReelStepMovesTheFrameOnlyStrictlyInsideTheRowBand) {
    (*statics.references.uiSprites)[4] = spriteOf(markerSprite(4, kRed));
    statics.examinePanelX[0] = 100;
    statics.examinePanelX[1] = 10;
    statics.examineRows = 2;  // the band: y 29 .. 137 (10 + 19, 10 + 2 x 54 + 19), both edges out
    statics.examineRowOffset = 0;
    statics.examineRowLimit = 2;
    statics.examineItemCount = 3;
    Game::placeExamineFrame();
    struct Case {
        int32_t frameY;
        int32_t step;
        bool moves;
    };
    const Case cases[] = {
        {-25, 1, false}, {-24, 1, true}, {82, 1, true}, {83, 1, false},
        {83, -1, false}, {84, -1, true}, {190, -1, true}, {191, -1, false},
    };
    for (const Case& c : cases) {
        statics.examineConfirmed = 0;
        statics.examineSelected = 0;
        statics.examineTarget = 0;
        statics.examineTurning = 0;
        statics.examinePendingStep = 0;
        statics.examineFrameX[1] = c.frameY;
        Game::stepExamineReel(c.step);
        const int32_t expectedY = c.moves ? c.frameY + 27 * c.step : c.frameY;
        EXPECT_EQ((std::vector<int32_t>{statics.examineFrameX[1], statics.examinePendingStep, statics.examineTurning}),
                  (std::vector<int32_t>{expectedY, c.moves ? c.step : 0, c.moves ? 0 : 1}))
            << "from y " << c.frameY << ", step " << c.step;
    }
}

TEST_F(HudTest, TurningTheReelFlashesAtTheEdgeItTurnsTowards) {
    struct Case {
        const char* name;
        int32_t panelX;
        int32_t rows;
        int32_t rowOffset;
        int32_t itemCount;
        int32_t step;
        int32_t target;
        int32_t flashY;  // -1: no flash
        int32_t flashAnimation;
    };
    // The first item selected, the frame on the panel's row rowOffset (y 157 + 54 a row): a step that
    // takes the frame out of the rows turns the reel instead, the frame stays and the turn starts
    // afresh. A forward flash stands below the rows the limit and the offset give.
    const Case cases[] = {
        {"forward: at the panel's bottom", 100, 1, 0, 3, 1, 1, 10 + 2 * 54 + 297, 1},
        {"back from the first: at its top", 200, 1, 0, 3, -1, 2, 10 + 6, 0},
        {"two down past four rows: not the next one, at the top", 300, 4, 0, 3, 2, 2, 10 + 6, 0},
        {"three up past four rows onto the next one: at the bottom", 400, 4, 0, 4, -3, 1, 10 + 2 * 54 + 297, 1},
        {"three up over three items: onto itself, no flash", 500, 4, 0, 3, -3, 0, -1, 0},
        {"one item: onto itself, no flash", 600, 1, 0, 1, 1, 0, -1, 0},
        {"forward from the second row: a row lower", 700, 1, 1, 3, 1, 1, 10 + 3 * 54 + 297, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.examinePanelX[0] = static_cast<int16_t>(c.panelX);
        statics.examinePanelX[1] = 10;
        statics.examineRows = c.rows;
        statics.examineRowOffset = c.rowOffset;
        statics.examineRowLimit = 2;
        statics.examineItemCount = c.itemCount;
        statics.examineSelected = 0;
        statics.examineTarget = 0;
        statics.examinePendingStep = 0;
        statics.examineTurnTick = 4;
        statics.examineTurnOffset = 9;
        statics.waveCounter = 0;
        Game::placeExamineFrame();
        const int32_t frameY = 157 + 54 * c.rowOffset;
        ASSERT_EQ(statics.examineFrameX[1], frameY);
        ByteArray* clips = statics.references.spriteInstanceClipArea;
        std::vector<int32_t> clipsBefore(clips->elements(), clips->elements() + clips->length);
        Game::stepExamineReel(c.step);
        EXPECT_EQ(statics.examineTarget, c.target);
        EXPECT_EQ(statics.examineTurning, 1);
        EXPECT_EQ(statics.examinePendingStep, 0) << "no half step left for the panel's update";
        EXPECT_EQ(statics.examineFrameX[1], frameY) << "the frame stays";
        EXPECT_EQ((*statics.references.spriteInstanceY)[statics.examineFrameInstance], frameY);
        EXPECT_EQ(statics.examineTurnTick, 0);
        EXPECT_EQ(statics.examineTurnOffset, 0);
        EXPECT_EQ(statics.waveCounter, -3);
        int32_t flash = -1;
        for (int32_t slot = 0; slot < statics.references.spriteInstanceX->length; ++slot) {
            if ((*statics.references.spriteInstanceX)[slot] == c.panelX + 19) {
                flash = slot;
            }
        }
        // The frame keeps the scene band's clip; the flash is clipped to the screen; no other
        // instance's clip changes.
        EXPECT_EQ((*clips)[statics.examineFrameInstance], CLIP_SCENE_BAND);
        std::vector<int32_t> clipsAfter(clips->elements(), clips->elements() + clips->length);
        if (flash != -1) {
            EXPECT_EQ(clipsAfter[flash], CLIP_SCREEN);
            clipsAfter[flash] = clipsBefore[flash];
        }
        EXPECT_EQ(clipsAfter, clipsBefore);
        if (c.flashY == -1) {
            EXPECT_EQ(flash, -1);
            continue;
        }
        ASSERT_NE(flash, -1);
        EXPECT_EQ((*statics.references.spriteInstanceY)[flash], c.flashY);
        EXPECT_EQ(Game::getSpriteInstanceAnim(flash), c.flashAnimation);
        // Drawn with the layer-0 instances, unmirrored, played once through with nothing after it.
        const GameReferenceStatics& r = statics.references;
        EXPECT_EQ((std::vector<int32_t>{(*r.spriteInstanceLayer)[flash], (*r.spriteInstanceEndMode)[flash],
                                        (*r.spriteInstanceNextAnimation)[flash], (*r.spriteInstanceNextEndMode)[flash],
                                        (*r.spriteInstanceEndEvent)[flash], (*r.spriteInstanceTransform)[flash],
                                        (*r.spriteInstanceFlags)[flash] & INSTANCE_UNREAD_2}),
                  (std::vector<int32_t>{0, END_CHAIN, -1, -1, 0, 0, 0}));
    }
}

}  // namespace
