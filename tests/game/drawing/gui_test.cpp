// GUI layers and elements: what the element operations do to the dirty set and the flags, what a
// layer draw draws (hidden, blinking, late and clipped-away elements, parents), the redraw modes,
// the number, colour and gradient types, the progress type, the draw lists, the state layers with
// their softkeys, the reader's 27 layers, and an incremental redraw against a full one.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/text_box.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/states.h"
#include "runtime/application.h"
#include "runtime/object_manager.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/game/game_statics.h"
#include "tests/support/sample_story.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;

constexpr int32_t kLayer = 3;

constexpr int16_t kRed12 = 0xF00;
constexpr int16_t kGreen12 = 0x0F0;
constexpr int16_t kBlue12 = 0x00F;
constexpr int16_t kWhite12 = 0xFFF;
constexpr int16_t kYellow12 = 0xFF0;

class GuiTest : public DrawingTest {
protected:
    std::vector<std::string> texts() const override { return {"AB", "ABCDEFGH"}; }

    int32_t flagsOf(int32_t index) const { return field(kLayer, index, GuiElement::FLAGS); }
    void setDirty(int32_t layer, int32_t bits) { (*statics.references.guiDirty)[layer] = bits; }
    void setMode(int32_t layer, int32_t mode) { (*statics.references.guiRedrawMode)[layer] = mode; }
    int32_t mode(int32_t layer) const { return (*statics.references.guiRedrawMode)[layer]; }
    void setTopStateLayer(int32_t layer) { (*statics.references.stateLayer)[statics.stateLevel] = layer; }
    void setListSource(int32_t source, const std::vector<int16_t>& items) {
        ShortArray* array = shortArrayOf(items);
        (*statics.references.listSources)[source] = array;
    }
    int32_t listValue(ObjectArray* lists, int32_t list, int32_t item) const {
        return (*static_cast<ShortArray*>((*lists)[list]))[item];
    }
};

TEST_F(GuiTest, ElementOperationsMarkTheElementDirtyOnlyWhenTheyChangeIt) {
    struct Case {
        const char* name;
        int16_t flags;  // of elements 1 and 33 before
        std::function<void()> operation;
        int32_t index;  // the element looked at afterwards
        int32_t dirty;
        int32_t flagsAfter;
    };
    const std::vector<Case> cases = {
        {"showing a hidden element", GUI_HIDDEN, [] { Game::showElement(kLayer, 1); }, 1, 0b10, 0},
        {"showing a shown element", 0, [] { Game::showElement(kLayer, 1); }, 1, 0, 0},
        {"hiding a shown element", 0, [] { Game::hideElement(kLayer, 1); }, 1, 0b10, GUI_HIDDEN},
        {"hiding a hidden element", GUI_HIDDEN, [] { Game::hideElement(kLayer, 1); }, 1, 0, GUI_HIDDEN},
        {"setting and clearing flags", 0x3, [] { Game::setElementFlags(kLayer, 1, 0x40, 0x3); }, 1, 0b10, 0x40},
        {"clearing flags alone", 0x43, [] { Game::clearElementFlags(kLayer, 1, 0x3); }, 1, 0, 0x40},
        {"a new parameter", 0, [] { Game::setElementParam(kLayer, 1, 8); }, 1, 0b10, GUI_CHANGED},
        {"the parameter it has", 0, [] { Game::setElementParam(kLayer, 1, 7); }, 1, 0, 0},
        {"a new type", 0, [] { Game::setElementType(kLayer, 1, GUI_TYPE_TEXT); }, 1, 0b10, GUI_CHANGED},
        {"the type it has", 0, [] { Game::setElementType(kLayer, 1, GUI_TYPE_NOTHING); }, 1, 0, 0},
        {"a new rectangle", 0, [] { Game::setElementRect(kLayer, 1, 1, 2, 3, 4); }, 1, 0b10, 0},
        {"element 33 has no dirty bit", GUI_HIDDEN, [] { Game::showElement(kLayer, 33); }, 33, 0, 0},
        {"only the first element of a type", 0, [] { Game::dirtyFirstOfType(kLayer, GUI_TYPE_NOTHING); }, 1, 0b10, 0},
        {"the first element of a type at 0", 0, [] { Game::dirtyFirstOfType(kLayer, GUI_TYPE_COLOUR_RECT); }, 0, 0b1,
         1},
        {"a type the layer does not have", 0, [] { Game::dirtyFirstOfType(kLayer, GUI_TYPE_TEXT); }, 1, 0, 0},
        {"an element the layer does not hold", 0, [] { Game::showElement(kLayer, 40); }, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<GuiElementDefinition> elements(34, GuiElementDefinition{GUI_TYPE_NOTHING, 7, c.flags});
        elements[0] = colourRect(kRed12, 0, 0, 1, 1);
        setLayer(kLayer, elements);
        c.operation();
        EXPECT_EQ(dirty(kLayer), c.dirty) << c.name;
        EXPECT_EQ(flagsOf(c.index), c.flagsAfter) << c.name;
    }
    EXPECT_TRUE(debugOutputContains("showElement: layer 3 has no element 40"));
    // A layer past the table holds no element at all, not even a first one.
    Game::showElement(kGuiLayerCount, 0);
    EXPECT_TRUE(debugOutputContains("showElement: layer " + std::to_string(kGuiLayerCount) + " has no element 0"));
    Game::setElementRect(kLayer, 1, 5, 6, 7, 8);
    Game::getElementRect(kLayer, 1);
    EXPECT_EQ((std::vector<int32_t>{(*statics.references.frameRect)[0], (*statics.references.frameRect)[1],
                                    (*statics.references.frameRect)[2], (*statics.references.frameRect)[3]}),
              (std::vector<int32_t>{5, 6, 7, 8}));
    EXPECT_EQ(Game::getElementParam(kLayer, 1), 7);
    // An element the layer does not hold has parameter 0 and no flags, so it counts as shown.
    EXPECT_EQ(Game::getElementParam(kLayer, 40), 0);
    EXPECT_FALSE(Game::testElementFlags(kLayer, 40, 0xFFFF));
    EXPECT_TRUE(Game::isElementVisible(kLayer, 40));
    EXPECT_TRUE(Game::isElementVisible(kLayer, 0));
    EXPECT_TRUE(Game::testElementFlags(kLayer, 0, 0x3));
}

TEST_F(GuiTest, OnlyElements0To31OfALayerHaveADirtyBit) {
    setDirty(kLayer, static_cast<int32_t>(0x80000001u));
    EXPECT_TRUE(drawing::isDirty(kLayer, 0));
    EXPECT_TRUE(drawing::isDirty(kLayer, 31));
    EXPECT_FALSE(drawing::isDirty(kLayer, 1));
    EXPECT_FALSE(drawing::isDirty(kLayer, 32));
    EXPECT_FALSE(drawing::isDirty(kLayer, 63));
    EXPECT_FALSE(drawing::isDirty(kLayer, -1));
    EXPECT_FALSE(drawing::isDirty(kGuiLayerCount, 0));
}

TEST_F(GuiTest, AHiddenDirtyElementIsClearedWithoutDrawingAndShowingItDrawsIt) {
    Canvas canvas = useCanvas();
    setLayer(kLayer, {colourRect(kRed12, 0, 0, 4, 4, -1, GUI_HIDDEN)});
    setDirty(kLayer, 1);
    Game::drawGuiLayer(kLayer, false);
    EXPECT_EQ(row(canvas, 1, 0, 4), "....");
    EXPECT_EQ(dirty(kLayer), 0);
    Game::showElement(kLayer, 0);
    EXPECT_EQ(dirty(kLayer), 1);
    Game::drawGuiLayer(kLayer, false);
    EXPECT_EQ(row(canvas, 1, 0, 4), "RRRR");
    EXPECT_EQ(dirty(kLayer), 0);
}

TEST_F(GuiTest, ABlinkingElementIsDarkForTicks7To11AndStaysDirty) {
    struct Case {
        const char* name;
        int32_t layer;
        int8_t raisedMenu;
        std::string litTicks;  // tick 0..11: 'R' drawn, '.' dark
    };
    const Case cases[] = {
        {"any layer", 5, 0, "RRRRRRR....."},
        {"the overlay layer", GUI_LAYER_OVERLAY, 0, "RRRRRRR....."},
        {"the overlay layer under a raised menu", GUI_LAYER_OVERLAY, 1, "RRRRRRRRRRRR"},
        {"another layer under a raised menu", 5, 1, "RRRRRRR....."},
    };
    for (const Case& c : cases) {
        statics.raisedMenu = c.raisedMenu;
        setLayer(c.layer, {colourRect(kRed12, 0, 0, 4, 4, -1, GUI_BLINK)});
        std::string lit;
        for (int32_t tick = 0; tick < 12; ++tick) {
            Canvas canvas = useCanvas(8, 8);
            statics.gameTick = 24 + tick;
            setDirty(c.layer, 1);
            Game::drawGuiLayer(c.layer, false);
            lit += row(canvas, 1, 1, 1);
            EXPECT_EQ(dirty(c.layer), 1) << c.name << " tick " << tick;
        }
        EXPECT_EQ(lit, c.litTicks) << c.name;
    }
}

TEST_F(GuiTest, ElementsFrom32OnAreDrawnOnEveryDrawOfTheirLayer) {
    std::vector<GuiElementDefinition> elements(34);
    elements[33] = colourRect(kGreen12, 0, 0, 4, 4);
    elements[31] = colourRect(kRed12, 4, 0, 4, 4);
    setLayer(kLayer, elements);
    for (int pass = 0; pass < 2; ++pass) {
        Canvas canvas = useCanvas(8, 8);
        Game::drawGuiLayer(kLayer, false);
        EXPECT_EQ(row(canvas, 1), "GGGG....") << pass;  // element 31 is not dirty
        EXPECT_EQ(dirty(kLayer), 0) << pass;
    }
    // Drawing element 32 leaves element 0's dirty bit alone: outside the clip, it is still to draw.
    std::vector<GuiElementDefinition> many(33);
    many[0] = colourRect(kRed12, 50, 50, 4, 4);
    many[32] = colourRect(kGreen12, 0, 0, 4, 4);
    setLayer(kLayer, many);
    Canvas canvas = useCanvas(8, 8);
    setDirty(kLayer, 1);
    Graphics::setClip(canvas.g, 0, 0, 8, 8);
    Game::drawGuiLayer(kLayer, true);
    EXPECT_EQ(row(canvas, 1), "GGGG....");
    EXPECT_EQ(dirty(kLayer), 1);
}

TEST_F(GuiTest, AnElementOutsideTheClipOfAClippedDrawIsNotDrawnAndStaysDirty) {
    Canvas canvas = useCanvas(80, 80);
    setLayer(kLayer, {colourRect(kRed12, 50, 50, 10, 10)});
    setDirty(kLayer, 1);
    Graphics::setClip(canvas.g, 0, 0, 40, 40);  // the rectangle grown by 2 starts at 48
    Game::drawGuiLayer(kLayer, true);
    EXPECT_EQ(canvas.inkBox()[2], 0);
    EXPECT_EQ(dirty(kLayer), 1);
    Graphics::setClip(canvas.g, 0, 0, 55, 55);
    Game::drawGuiLayer(kLayer, true);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{50, 50, 5, 5}));
    EXPECT_EQ(dirty(kLayer), 0);
}

// A clipped draw draws an element whose rectangle grown by 2 meets the clip by a single column or
// row, over its parent, and leaves one the clip misses on any side dirty.
TEST_F(GuiTest, AClippedDrawDrawsAnElementTheClipMeetsByOneLineAndNotOneItMisses) {
    struct Case {
        const char* name;
        std::vector<int32_t> clip;
        std::vector<int32_t> ink;  // width 0: not drawn
    };
    // The child covers 50..59 both ways, grown: 48..61.
    const Case cases[] = {
        {"the clip's last column is the grown left edge", {0, 0, 49, 80}, {48, 48, 1, 14}},
        {"the clip ends just before it", {0, 0, 48, 80}, {0, 0, 0, 0}},
        {"the clip's first column is the grown right edge", {61, 0, 19, 80}, {61, 48, 1, 14}},
        {"the clip starts just after it", {62, 0, 18, 80}, {0, 0, 0, 0}},
        {"the clip's last row is the grown top edge", {0, 0, 80, 49}, {48, 48, 14, 1}},
        {"the clip ends just above it", {0, 0, 80, 48}, {0, 0, 0, 0}},
        {"the clip's first row is the grown bottom edge", {0, 61, 80, 19}, {48, 61, 14, 1}},
        {"the clip starts just below it", {0, 62, 80, 18}, {0, 0, 0, 0}},
        {"a clip inside it", {52, 53, 3, 4}, {52, 53, 3, 4}},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(80, 80);
        setLayer(kLayer, {colourRect(kBlue12, 0, 0, 80, 80), colourRect(kRed12, 50, 50, 10, 10, 0)});
        setDirty(kLayer, 0b10);
        Graphics::setClip(canvas.g, c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        Game::drawGuiLayer(kLayer, true);
        EXPECT_EQ(canvas.inkBox(), c.ink) << c.name;
        EXPECT_EQ(dirty(kLayer), c.ink[2] == 0 ? 0b10 : 0) << c.name;
    }
}

// A changed element is drawn whole by the next clipped draw, and cut to the clip again after that.
TEST_F(GuiTest, AChangedElementIsDrawnWholeOnceThenCutToTheClipAgain) {
    setLayer(kLayer, {colourRect(kRed12, 10, 10, 20, 20)});
    Game::setElementParam(kLayer, 0, kGreen12);
    const std::vector<int32_t> boxes[] = {{10, 10, 20, 20}, {10, 10, 5, 5}};
    for (const std::vector<int32_t>& box : boxes) {
        Canvas canvas = useCanvas(60, 60);
        Graphics::setClip(canvas.g, 0, 0, 15, 15);
        setDirty(kLayer, 1);
        Game::drawGuiLayer(kLayer, true);
        EXPECT_EQ(canvas.inkBox(), box);
        EXPECT_EQ(row(canvas, 12, 10, 1), "G");
    }
}

// A blinking or animating element is drawn whole by every clipped draw, as a changed one is once.
TEST_F(GuiTest, ABlinkingOrAnimatingElementIsDrawnWholeByAClippedDraw) {
    statics.gameTick = 0;  // lit
    for (const int16_t flag : {GUI_CHANGED, GUI_BLINK, GUI_ANIMATING}) {
        setLayer(kLayer, {colourRect(kRed12, 10, 10, 20, 20, -1, flag)});
        Canvas canvas = useCanvas(60, 60);
        Graphics::setClip(canvas.g, 0, 0, 15, 15);
        setDirty(kLayer, 1);
        Game::drawGuiLayer(kLayer, true);
        EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{10, 10, 20, 20})) << flag;
    }
}

// Each element of a clipped draw is cut to the draw's clip, not to the element drawn before it.
TEST_F(GuiTest, EachElementOfAClippedDrawStartsFromTheDrawsClip) {
    Canvas canvas = useCanvas(80, 80);
    setLayer(kLayer, {colourRect(kRed12, 10, 10, 10, 10), colourRect(kGreen12, 50, 50, 10, 10)});
    setDirty(kLayer, 0b11);
    Graphics::setClip(canvas.g, 0, 0, 70, 70);
    Game::drawGuiLayer(kLayer, true);
    EXPECT_EQ(row(canvas, 15, 10, 10), std::string(10, 'R'));
    EXPECT_EQ(row(canvas, 55, 50, 10), std::string(10, 'G'));
}

TEST_F(GuiTest, AParentIsRedrawnUnderItsChildAndADirtyParentRedrawsItsChildren) {
    Canvas canvas = useCanvas(60, 40);
    setLayer(kLayer, {colourRect(kBlue12, 0, 0, 60, 40), colourRect(kRed12, 20, 10, 10, 10, 0)});
    fill(canvas, kWhite);
    setDirty(kLayer, 0b10);
    Game::drawGuiLayer(kLayer, false);
    // The child's clip is its rectangle with a spare row above and below, where the parent shows.
    EXPECT_EQ(row(canvas, 8, 18, 14), "WWWWWWWWWWWWWW");
    EXPECT_EQ(row(canvas, 9, 18, 14), "WWBBBBBBBBBBWW");
    EXPECT_EQ(row(canvas, 10, 18, 14), "WWRRRRRRRRRRWW");
    EXPECT_EQ(row(canvas, 19, 18, 14), "WWRRRRRRRRRRWW");
    EXPECT_EQ(row(canvas, 20, 18, 14), "WWBBBBBBBBBBWW");
    EXPECT_EQ(row(canvas, 21, 18, 14), "WWWWWWWWWWWWWW");

    fill(canvas, kWhite);
    setDirty(kLayer, 0b01);
    Game::drawGuiLayer(kLayer, false);
    EXPECT_EQ(row(canvas, 15, 18, 14), "BBRRRRRRRRRRBB");
    EXPECT_EQ(row(canvas, 30, 18, 14), "BBBBBBBBBBBBBB");

    // In a clipped draw the child's clip is its rectangle grown by 2 on every side.
    fill(canvas, kWhite);
    setDirty(kLayer, 0b10);
    Game::drawGuiLayer(kLayer, true);
    EXPECT_EQ(row(canvas, 7, 17, 16), "WWWWWWWWWWWWWWWW");
    EXPECT_EQ(row(canvas, 8, 17, 16), "WBBBBBBBBBBBBBBW");
    EXPECT_EQ(row(canvas, 15, 17, 16), "WBBRRRRRRRRRRBBW");
    EXPECT_EQ(row(canvas, 21, 17, 16), "WBBBBBBBBBBBBBBW");
    EXPECT_EQ(row(canvas, 22, 17, 16), "WWWWWWWWWWWWWWWW");
}

TEST_F(GuiTest, ParentsInACycleStopAtAFixedDepthAndAParentOutsideTheLayerIsNone) {
    Canvas canvas = useCanvas(20, 10);
    setLayer(kLayer, {colourRect(kBlue12, 0, 0, 4, 4, 1), colourRect(kGreen12, 4, 0, 4, 4, 0),
                      colourRect(kRed12, 8, 0, 4, 4, 50), colourRect(kWhite12, 12, 0, 4, 4, -7)});
    setDirty(kLayer, 0b1111);
    Game::drawGuiLayer(kLayer, false);
    // The cycle ends (each parent drawn within its child's clip narrows it); the other two are whole.
    EXPECT_EQ(row(canvas, 1, 8, 8), "RRRRWWWW");
    EXPECT_EQ(dirty(kLayer), 0);
    EXPECT_TRUE(debugOutputContains("GUI layer 3: element 0's parents go deeper than 8"));
}

// A parent just past the layer, or one from 32 on (which has no dirty bit), never brings its child
// along, whatever dirty bit stands at its number.
TEST_F(GuiTest, AParentPastTheLayerOrWithoutADirtyBitBringsNoChild) {
    for (const int16_t parent : {2, 32}) {
        std::vector<GuiElementDefinition> elements(parent == 2 ? 2 : 33);
        elements[1] = colourRect(kRed12, 0, 0, 4, 4, parent);
        setLayer(kLayer, elements);
        Canvas canvas = useCanvas(8, 8);
        setDirty(kLayer, 0b101);  // element 0, and bit 2
        Game::drawGuiLayer(kLayer, false);
        EXPECT_EQ(row(canvas, 1, 0, 4), "....") << parent;
    }
}

// A chain of 8 parents is drawn to its end; a ninth is too deep and is said so.
TEST_F(GuiTest, AChainOfEightParentsIsDrawnWholeAndANinthIsNot) {
    for (const int16_t parents : {8, 9}) {
        // Elements 0..parents - 1 draw nothing, each over the next; the last is red.
        std::vector<GuiElementDefinition> chain;
        for (int16_t i = 0; i < parents; ++i) {
            chain.push_back({GUI_TYPE_NOTHING, 0, 0, 0, 0, 4, 4, static_cast<int16_t>(i + 1)});
        }
        chain.push_back(colourRect(kRed12, 0, 0, 4, 4));
        setLayer(kLayer, chain);
        Canvas canvas = useCanvas(8, 8);
        takeDebugOutput();
        setDirty(kLayer, 1);
        Game::drawGuiLayer(kLayer, false);
        EXPECT_EQ(row(canvas, 1, 0, 4), parents == 8 ? "RRRR" : "....") << parents;
        EXPECT_EQ(debugOutputContains("parents go deeper than 8"), parents == 9) << parents;
    }
}

TEST_F(GuiTest, ATypewriterElementKeepsBeingRedrawnUntilItsTextIsRevealed) {
    Canvas canvas = useCanvas();
    setLayer(kLayer, {{GUI_TYPE_TYPEWRITER, 1, 0, 0, 0, 100, 20}});
    setDirty(kLayer, 1);
    Game::restartTextReveal(kDialogueRevealSpeed);
    statics.frameDelta = 33;
    std::vector<int32_t> dirtyAfter;
    std::vector<int32_t> widths;
    for (int frame = 0; frame < 6; ++frame) {
        Game::advanceTextReveal();
        Game::redrawGuiLayer(kLayer, 0, 0);
        dirtyAfter.push_back(dirty(kLayer));
        widths.push_back(canvas.inkBox()[2]);
    }
    // 8 letters at about two a frame: revealed in the fifth frame, which clears the bit.
    EXPECT_EQ(dirtyAfter, (std::vector<int32_t>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(widths, (std::vector<int32_t>{5, 15, 25, 35, 40, 40}));
    EXPECT_EQ(flagsOf(0), 0);  // the animating bit is the draw's own
}

TEST_F(GuiTest, ATypewriterElementShowsAnyTextItNamesAndNothingForNone) {
    struct Case {
        int16_t text;
        int32_t width;  // of the ink once revealed
    };
    for (const Case& c : {Case{0, 10}, Case{1, 40}, Case{-1, 0}}) {
        Canvas canvas = useCanvas();
        setLayer(kLayer, {{GUI_TYPE_TYPEWRITER, c.text, 0, 0, 0, 100, 20}});
        Game::restartTextReveal(kDialogueRevealSpeed);
        statics.frameDelta = 33;
        for (int frame = 0; frame < 6; ++frame) {
            setDirty(kLayer, 1);
            Game::advanceTextReveal();
            Game::redrawGuiLayer(kLayer, 0, 0);
        }
        EXPECT_EQ(canvas.inkBox()[2], c.width) << "text " << c.text;
    }
}

TEST_F(GuiTest, RedrawModes) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t dirty;
        int32_t offsetX;
        std::vector<int32_t> frameRect;
        std::string row;
        int32_t dirtyAfter;  // of the two elements
    };
    const Case cases[] = {
        {"the dirty elements", 0, 0b10, 0, {}, "..........GGGGGGGGGG", 0},
        {"nothing dirty", 0, 0, 0, {}, "....................", 0},
        {"a full redraw", GUI_REDRAW_FULL, 0, 0, {}, "RRRRRRRRRRGGGGGGGGGG", 0},
        {"a full redraw at an offset", GUI_REDRAW_FULL, 0, 4, {}, "....RRRRRRRRRRGGGGGG", 0},
        {"the frame rectangle", GUI_REDRAW_FRAME_RECT, 0, 0, {2, 0, 5, 8}, "..RRRRR.............", 0b10},
        // The cursor's box before and after the camera's move: from x 1, 4 + 3 wide.
        {"the cursor's box", GUI_REDRAW_CURSOR, 0, 0, {}, ".RRRRRRR............", 0b10},
    };
    // The view is the canvas, its centre at (10, 4); the camera moved from x 3 to 6 and stayed at y 0.
    statics.viewX = 0;
    statics.viewY = 0;
    statics.viewWidth = 20;
    statics.viewHeight = 8;
    statics.viewCentreX = 10;
    statics.viewCentreY = 4;
    statics.previousCameraX = 6;
    statics.cameraX = 3;
    statics.previousCameraY = 0;
    statics.cameraY = 0;
    statics.cursorWidth = 4;
    statics.cursorHeight = 8;
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(20, 8);
        setLayer(kLayer, {colourRect(kRed12, 0, 0, 10, 8), colourRect(kGreen12, 10, 0, 10, 8)});
        setDirty(kLayer, c.dirty);
        setMode(kLayer, c.mode);
        for (std::size_t i = 0; i < c.frameRect.size(); ++i) {
            (*statics.references.frameRect)[static_cast<int32_t>(i)] = c.frameRect[i];
        }
        statics.softkeyBarDirty = 0;
        Game::redrawGuiLayer(kLayer, c.offsetX, 0);
        EXPECT_EQ(row(canvas, 4), c.row) << c.name;
        EXPECT_EQ(dirty(kLayer) & 0b11, c.dirtyAfter) << c.name;
        EXPECT_EQ(mode(kLayer), 0) << c.name;
        EXPECT_EQ(statics.softkeyBarDirty, c.mode == GUI_REDRAW_FULL ? 1 : 0) << c.name;
    }
}

// The cursor's box: from the view's centre on screen, the camera's lower point of before and now,
// half the cursor to the left; as wide and high as the cursor and the camera's move together.
TEST_F(GuiTest, ACursorRedrawDrawsTheCursorsBoxOverTheCamerasMove) {
    statics.viewX = 1;
    statics.viewY = 2;
    statics.viewWidth = 20;
    statics.viewHeight = 12;
    statics.viewCentreX = 6;
    statics.viewCentreY = 5;
    statics.cursorWidth = 6;
    statics.cursorHeight = 4;
    struct Case {
        const char* name;
        int32_t previousX, x, previousY, y;
        std::vector<int32_t> box;
    };
    const Case cases[] = {
        {"moved left and down", 9, 4, 3, 7, {6, 6, 11, 8}},
        {"moved right and up", 4, 9, 7, 3, {6, 6, 11, 8}},
        {"not moved", 4, 4, 3, 3, {6, 6, 6, 4}},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(40, 30);
        setLayer(kLayer, {colourRect(kRed12, 0, 0, 40, 30)});
        setMode(kLayer, GUI_REDRAW_CURSOR);
        statics.previousCameraX = c.previousX;
        statics.cameraX = c.x;
        statics.previousCameraY = c.previousY;
        statics.cameraY = c.y;
        Game::redrawGuiLayer(kLayer, 0, 0);
        EXPECT_EQ(canvas.inkBox(), c.box) << c.name;
        EXPECT_EQ(mode(kLayer), 0) << c.name;
    }
}

// A full redraw opens the whole screen: what is drawn after it without a clip of its own is not cut
// to the clip that was there before, even when the layer has no elements to set one.
TEST_F(GuiTest, AFullRedrawOfAnEmptyLayerLeavesTheWholeScreenOpen) {
    Canvas canvas = useCanvas(20, 8);
    Graphics::setClip(canvas.g, 2, 2, 3, 3);
    setLayer(kLayer, {});
    setMode(kLayer, GUI_REDRAW_FULL);
    Game::redrawGuiLayer(kLayer, 0, 0);
    Graphics::setColor(canvas.g, static_cast<int32_t>(kRed));
    Graphics::fillRect(canvas.g, 0, 0, 20, 8);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{0, 0, 20, 8}));
}

TEST_F(GuiTest, ARedrawOfALayerOutsideTheSetOrWithoutItsArraysDrawsNothing) {
    struct Case {
        const char* name;
        int32_t layer;
        bool dropModes;
        bool dropDirty;
    };
    const Case cases[] = {
        {"layer -1", -1, false, false},
        {"layer 27", kGuiLayerCount, false, false},
        {"no redraw modes", kLayer, true, false},
        {"no dirty set", kLayer, false, true},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(20, 8);
        setLayer(kLayer, {colourRect(kRed12, 0, 0, 10, 8)});
        IntArray* modes = statics.references.guiRedrawMode;
        IntArray* dirtyBits = statics.references.guiDirty;
        for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
            (*modes)[layer] = GUI_REDRAW_FULL;
            (*dirtyBits)[layer] = 0;
        }
        if (c.dropModes) {
            statics.references.guiRedrawMode = nullptr;
        }
        if (c.dropDirty) {
            statics.references.guiDirty = nullptr;
        }
        statics.softkeyBarDirty = 0;
        EXPECT_FALSE(Game::redrawGuiLayer(c.layer, 0, 0)) << c.name;
        statics.references.guiRedrawMode = modes;
        statics.references.guiDirty = dirtyBits;
        EXPECT_EQ(row(canvas, 4), "....................") << c.name;
        EXPECT_EQ(statics.softkeyBarDirty, 0) << c.name;
        EXPECT_EQ(mode(kLayer), GUI_REDRAW_FULL) << c.name << ": the layer's mode stays";
        EXPECT_EQ(dirty(kLayer), 0) << c.name;
    }
    // Drawn straight without a dirty set, none of its first 32 elements counts as dirty.
    Canvas canvas = useCanvas(20, 8);
    setLayer(kLayer, {colourRect(kRed12, 0, 0, 10, 8)});
    IntArray* dirtyBits = statics.references.guiDirty;
    statics.references.guiDirty = nullptr;
    Game::drawGuiLayer(kLayer, false);
    statics.references.guiDirty = dirtyBits;
    EXPECT_EQ(row(canvas, 4), "....................");
}

TEST_F(GuiTest, FormatDigits) {
    struct Case {
        int32_t value;
        int32_t minDigits;
        int32_t separator;
        std::string bytes;
    };
    const std::string zeros(8, '\0');
    const Case cases[] = {
        {1234, 1, ',', std::string(3, '\0') + "1,234"},
        {7, 2, 0, std::string(6, '\0') + "07"},
        {0, 1, ',', std::string(7, '\0') + "0"},
        {1, 1, ',', std::string(7, '\0') + "1"},
        {0, 0, ',', zeros},
        {5, 3, ',', std::string(5, '\0') + "005"},
        {5, 4, ',', std::string(4, '\0') + ",005"},
        {0, 2, 0, std::string(6, '\0') + "00"},
        {999, 1, ',', std::string(5, '\0') + "999"},
        {1000, 1, ',', std::string(3, '\0') + "1,000"},
        {123456, 1, ',', std::string(1, '\0') + "123,456"},
        {1000000, 1, ',', ",000,000"},
        {12345678, 1, 0, "12345678"},
    };
    ByteArray* text = newByteArray(8);
    for (const Case& c : cases) {
        Game::formatDigits(c.value, text, c.minDigits, c.separator);
        EXPECT_EQ(stringOf(text), c.bytes) << c.value << " with " << c.minDigits << " digits";
    }
    // A longer array gets its first 8 bytes written, the rest left as they were.
    ByteArray* longer = newByteArray(9);
    (*longer)[8] = 'x';
    Game::formatDigits(7, longer, 2, 0);
    EXPECT_EQ(stringOf(longer), std::string(6, '\0') + "07x");
}

TEST_F(GuiTest, NumberElementsDrawTheirDigits) {
    Canvas canvas = useCanvas(120, 12);
    setLayer(kLayer, {{GUI_TYPE_NUMBER, 7, 0, 0, 0, 30, 10},
                      {GUI_TYPE_GROUPED_NUMBER, 1234, 0, 30, 0, 30, 10},
                      {GUI_TYPE_GROUPED_NUMBER, 5, 0, 60, 0, 20, 10},
                      {GUI_TYPE_NUMBER, 12345, 0, 80, 0, 40, 10}});
    setDirty(kLayer, 0b1111);
    Game::drawGuiLayer(kLayer, false);
    // "07", then "1,234": solid glyphs, one after another.
    EXPECT_EQ(row(canvas, 5, 0, 60), "RRRRRRRRRR....................RRRRRRRRRRRRRRRRRRRRRRRRR.....");
    // A grouped number has no leading zero ("5"), a plain one no separator ("12345").
    EXPECT_EQ(row(canvas, 5, 60, 60), std::string(5, 'R') + std::string(15, '.') + std::string(25, 'R') +
                                          std::string(15, '.'));
}

TEST_F(GuiTest, ColoursExpandEachDigitOfTheirTwelveBits) {
    EXPECT_EQ(Game::expandColor12(0xABC), 0xAABBCC);
    EXPECT_EQ(Game::expandColor12(0x000), 0x000000);
    EXPECT_EQ(Game::expandColor12(0xFFF), 0xFFFFFF);
    EXPECT_EQ(Game::expandColor12(0x123), 0x112233);
    Canvas canvas = useCanvas(8, 4);
    setLayer(kLayer, {colourRect(0xABC, 0, 0, 4, 4), colourRect(-1, 4, 0, 4, 4)});
    setDirty(kLayer, 0b11);
    Game::drawGuiLayer(kLayer, false);
    EXPECT_EQ(canvas.pixel(1, 1), toRGB565(0xAABBCC));
    EXPECT_EQ(canvas.pixel(5, 1), 0);  // a negative colour draws nothing
}

// A colour rectangle's shape is the low four bits of its flags.
TEST_F(GuiTest, AColourRectangleDrawsItsShape) {
    struct Case {
        const char* name;
        int16_t shape;
        std::vector<std::string> grid;  // rows 1 to 8 from x 1; the rectangle is 8 x 6 at (2, 2)
    };
    const std::string none(10, '.');
    const std::string full = "." + std::string(8, 'R') + ".";
    const std::string sides = ".R......R.";
    const std::vector<std::string> filled = {none, full, full, full, full, full, full, none};
    const Case cases[] = {
        {"fill", 1, filled},
        {"outline", 2, {none, full, sides, sides, sides, sides, full, none}},
        // Two smaller each way, its corners of radius 0.
        {"round outline", 4, {none, ".RRRRRR...", ".R....R...", ".R....R...", ".RRRRRR...", none, none, none}},
        {"round fill", 8, filled},
        {"stripes", 12, {none, full, none, full, none, full, none, none}},
        {"fill, the high bits aside", 0x31, filled},
        {"a shape of none", 3, std::vector<std::string>(8, none)},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(12, 10);
        setLayer(kLayer, {{GUI_TYPE_COLOUR_RECT, kRed12, c.shape, 2, 2, 8, 6, -1}});
        setDirty(kLayer, 1);
        Game::drawGuiLayer(kLayer, false);
        std::vector<std::string> grid;
        for (int32_t y = 1; y < 9; ++y) {
            grid.push_back(row(canvas, y, 1, 10));
        }
        EXPECT_EQ(grid, c.grid) << c.name;
    }
}

TEST_F(GuiTest, GradientsStepEachChannelAndAZeroSpanDrawsNothing) {
    Canvas canvas = useCanvas(8, 12);
    // Rows from black to white over 4 rows; the second colour is the flags', of which only the low 12
    // bits count (here the changed bit is set too). Columns likewise over 4 columns.
    setLayer(kLayer, {{GUI_TYPE_ROW_GRADIENT, 0x000, static_cast<int16_t>(GUI_CHANGED | 0xFFF), 0, 0, 4, 4},
                      {GUI_TYPE_COLUMN_GRADIENT, 0x000, 0xFFF, 4, 0, 4, 4},
                      {GUI_TYPE_ROW_GRADIENT, 0xFFF, 0xFFF, 0, 4, 4, 0},
                      {GUI_TYPE_COLUMN_GRADIENT, 0xFFF, 0xFFF, 4, 4, 0, 4},
                      {GUI_TYPE_MIRRORED_ROW_GRADIENT, 0x000, 0xFFF, 0, 6, 4, 5}});
    setDirty(kLayer, 0b11111);
    takeDebugOutput();
    Game::drawGuiLayer(kLayer, false);
    const uint16_t steps[] = {toRGB565(0x000000), toRGB565(0x3F3F3F), toRGB565(0x7F7F7F),
                              toRGB565(0xBFBFBF)};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(canvas.pixel(1, i), steps[i]) << "row " << i;
        EXPECT_EQ(canvas.pixel(4 + i, 1), steps[i]) << "column " << i;
    }
    EXPECT_EQ(canvas.pixel(1, 4), 0);
    EXPECT_EQ(canvas.pixel(5, 5), 0);
    EXPECT_EQ(takeDebugOutput(), "");  // no division by a zero span
    // Mirrored: up towards the middle, then back down.
    EXPECT_LT(canvas.pixel(1, 6), canvas.pixel(1, 7));
    EXPECT_LT(canvas.pixel(1, 8), canvas.pixel(1, 9));
    EXPECT_GT(canvas.pixel(1, 9), canvas.pixel(1, 10));
    // A longer one keeps going down after its turn: rows 6 and 7 repeat rows 4 and 3.
    Canvas mirrored = useCanvas(1, 8);
    setLayer(kLayer, {{GUI_TYPE_MIRRORED_ROW_GRADIENT, 0x000, 0xFFF, 0, 0, 1, 8}});
    setDirty(kLayer, 1);
    Game::drawGuiLayer(kLayer, false);
    EXPECT_LT(mirrored.pixel(0, 3), mirrored.pixel(0, 5));
    EXPECT_EQ(mirrored.pixel(0, 6), mirrored.pixel(0, 4));
    EXPECT_EQ(mirrored.pixel(0, 7), mirrored.pixel(0, 3));
    // Mirrored columns likewise: columns 6 and 7 repeat columns 4 and 3.
    Canvas columns = useCanvas(8, 1);
    setLayer(kLayer, {{GUI_TYPE_MIRRORED_COLUMN_GRADIENT, 0x000, 0xFFF, 0, 0, 8, 1}});
    setDirty(kLayer, 1);
    Game::drawGuiLayer(kLayer, false);
    EXPECT_LT(columns.pixel(3, 0), columns.pixel(5, 0));
    EXPECT_EQ(columns.pixel(6, 0), columns.pixel(4, 0));
    EXPECT_EQ(columns.pixel(7, 0), columns.pixel(3, 0));

    // Each channel steps its own way: red up, green and blue down on the left; the other way on the right.
    Canvas channels = useCanvas(8, 4);
    setLayer(kLayer, {{GUI_TYPE_ROW_GRADIENT, 0x2C8, 0xE40, 0, 0, 4, 4},
                      {GUI_TYPE_ROW_GRADIENT, 0x648, 0x0CC, 4, 0, 4, 4}});
    setDirty(kLayer, 0b11);
    Game::drawGuiLayer(kLayer, false);
    // The RGB565 channels of a pixel, and whether each went up from the first row to the last.
    auto ups = [&channels](int32_t x) {
        const uint16_t top = channels.pixel(x, 0);
        const uint16_t bottom = channels.pixel(x, 3);
        return std::vector<bool>{(bottom >> 11) > (top >> 11), ((bottom >> 5) & 0x3F) > ((top >> 5) & 0x3F),
                                 (bottom & 0x1F) > (top & 0x1F)};
    };
    EXPECT_EQ(ups(1), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(ups(5), (std::vector<bool>{false, true, true}));
    // The first row is the first colour, each channel its own.
    EXPECT_EQ(channels.pixel(1, 0), toRGB565(0x22CC88));
    EXPECT_EQ(channels.pixel(5, 0), toRGB565(0x664488));
}

TEST_F(GuiTest, TheOptionButtonsShowOnTheOptionsLayerWithTheElementsRowHighlighted) {
    // Frame 11 of ui sprite 0 is a button (red here), frame 12 the highlighted one (green).
    SpriteDefinition buttons;
    buttons.palettes = {{0, kRed, kGreen}};
    buttons.modules = {solidModule(4, 2, 1), solidModule(4, 2, 2)};
    buttons.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    buttons.frames.assign(11, {0, 0});
    buttons.frames.push_back({1, 0});
    buttons.frames.push_back({1, 1});
    Sprite* sprite = spriteOf(buttons);
    (*statics.references.uiSprites)[0] = sprite;
    struct Case {
        const char* name;
        int32_t layer;
        int16_t y;
        int8_t raisedMenu;
        std::string rows;  // at x 221 on rows 208, 268, 328, 388, then 143, 203, 263, 323
    };
    const Case cases[] = {
        {"above 264: the first row", GUI_PAGE_OPTIONS, 263, 0, "GRRR...."},
        {"from 264: the second row", GUI_PAGE_OPTIONS, 264, 0, "RGRR...."},
        {"below 324: the second row", GUI_PAGE_OPTIONS, 323, 0, "RGRR...."},
        {"from 324: the third row", GUI_PAGE_OPTIONS, 324, 0, "RRGR...."},
        {"up to 384: the third row", GUI_PAGE_OPTIONS, 384, 0, "RRGR...."},
        {"below 384: the last row", GUI_PAGE_OPTIONS, 385, 0, "RRRG...."},
        {"under a raised menu everything is 65 higher", GUI_PAGE_OPTIONS, 200, 1, "....RGRR"},
        {"under a raised menu, above 264 - 65", GUI_PAGE_OPTIONS, 198, 1, "....GRRR"},
        {"under a raised menu, below 384 - 65", GUI_PAGE_OPTIONS, 320, 1, "....RRRG"},
        {"another layer draws a gradient", 23, 200, 0, "........"},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(230, 400);
        statics.references.currentGraphics = canvas.g;
        statics.raisedMenu = c.raisedMenu;
        setTopStateLayer(c.layer);
        setLayer(c.layer, {{GUI_TYPE_COLUMN_GRADIENT, 0x000, 0x000, 0, c.y, 4, 4}});
        setDirty(c.layer, 1);
        Game::drawGuiLayer(c.layer, false);
        std::string rows;
        for (int32_t y : {208, 268, 328, 388, 143, 203, 263, 323}) {
            rows += row(canvas, y, 221, 1);
        }
        EXPECT_EQ(rows, c.rows) << c.name;
        if (c.layer == GUI_PAGE_OPTIONS) {
            // Each button is its two rows exactly: nothing just above or below.
            const int32_t lift = c.raisedMenu != 0 ? 65 : 0;
            for (int32_t y : {208, 268, 328, 388}) {
                EXPECT_EQ(row(canvas, y - lift - 1, 221, 1) + row(canvas, y - lift + 2, 221, 1), "..") << c.name << y;
                // and its four columns from x 220: nothing just left or right.
                EXPECT_EQ(row(canvas, y - lift, 219, 1) + row(canvas, y - lift, 224, 1), "..") << c.name << y;
                EXPECT_NE(row(canvas, y - lift, 220, 1) + row(canvas, y - lift, 223, 1), "..") << c.name << y;
            }
            // The buttons leave the whole screen open to what is drawn next.
            EXPECT_EQ((std::vector<int32_t>{Graphics::getClipX(canvas.g), Graphics::getClipY(canvas.g)}),
                      (std::vector<int32_t>{0, 0}))
                << c.name;
        }
    }
    statics.raisedMenu = 0;
    // The buttons need the options layer on top: the options layer under another, or another layer
    // under the options layer, draws its gradient.
    for (const bool optionsOnTop : {false, true}) {
        Canvas canvas = useCanvas(230, 400);
        statics.references.currentGraphics = canvas.g;
        const int32_t layer = optionsOnTop ? 23 : GUI_PAGE_OPTIONS;
        setTopStateLayer(optionsOnTop ? GUI_PAGE_OPTIONS : 23);
        setLayer(layer, {{GUI_TYPE_COLUMN_GRADIENT, 0x000, 0x000, 0, 300, 4, 4}});
        setDirty(layer, 1);
        Game::drawGuiLayer(layer, false);
        EXPECT_EQ(row(canvas, 208, 221, 1) + row(canvas, 328, 221, 1), "..") << optionsOnTop;
    }
    // On a picture of the whole screen they leave all of it open.
    [[maybe_unused]] Canvas layer = useCanvas(230, 400);
    Canvas screen(kGameWidth, kGameHeight);
    Graphics::setClip(screen.g, 1, 2, 3, 4);
    statics.references.currentGraphics = screen.g;
    setTopStateLayer(GUI_PAGE_OPTIONS);
    setLayer(GUI_PAGE_OPTIONS, {{GUI_TYPE_COLUMN_GRADIENT, 0x000, 0x000, 0, 300, 4, 4}});
    setDirty(GUI_PAGE_OPTIONS, 1);
    Game::drawGuiLayer(GUI_PAGE_OPTIONS, false);
    EXPECT_EQ((std::vector<int32_t>{Graphics::getClipX(screen.g), Graphics::getClipY(screen.g),
                                    Graphics::getClipWidth(screen.g), Graphics::getClipHeight(screen.g)}),
              (std::vector<int32_t>{0, 0, kGameWidth, kGameHeight}));
    statics.references.currentGraphics = nullptr;
}

// Without the buttons' sprite, or without a picture to draw them on, the options layer's buttons
// are left out and the picture's clip stays as it was.
TEST_F(GuiTest, TheOptionButtonsWithoutTheirSpriteOrAPictureAreLeftOut) {
    Sprite* buttons = spriteOf(blockSprite(4, 13, {kRed}));
    for (const bool withSprite : {false, true}) {
        Canvas layer = useCanvas(230, 400);
        Canvas picture(230, 400);
        Graphics::setClip(picture.g, 1, 2, 3, 4);
        (*statics.references.uiSprites)[0] = withSprite ? buttons : nullptr;
        statics.references.currentGraphics = withSprite ? nullptr : picture.g;
        setTopStateLayer(GUI_PAGE_OPTIONS);
        setLayer(GUI_PAGE_OPTIONS, {{GUI_TYPE_COLUMN_GRADIENT, 0x000, 0x000, 0, 300, 4, 4}});
        setDirty(GUI_PAGE_OPTIONS, 1);
        Game::drawGuiLayer(GUI_PAGE_OPTIONS, false);
        EXPECT_EQ(layer.inkBox(), (std::vector<int32_t>{0, 0, 0, 0})) << withSprite;
        EXPECT_EQ(picture.inkBox(), (std::vector<int32_t>{0, 0, 0, 0})) << withSprite;
        EXPECT_EQ((std::vector<int32_t>{Graphics::getClipX(picture.g), Graphics::getClipY(picture.g)}),
                  (std::vector<int32_t>{1, 2}))
            << withSprite;
    }
    statics.references.currentGraphics = nullptr;
}

TEST_F(GuiTest, ProgressShowsTheStepOfTheLoadingProgramAndNothingBeforeItHasSteps) {
    SpriteDefinition bar;
    bar.palettes = {{0, kRed, kGreen, kBlue, kWhite}};
    for (uint8_t step = 0; step < 4; ++step) {
        bar.modules.push_back(solidModule(static_cast<uint8_t>(step + 1), 4, static_cast<uint8_t>(step + 1)));
        bar.elements.push_back({step, 0, 0, 0});
        bar.frames.push_back({1, step});
        bar.steps.push_back({step, 1});
    }
    bar.animations = {{4, 0}, {0, 0}, {1, 0}};
    Sprite* sprite = spriteOf(bar);
    (*statics.references.uiSprites)[11] = sprite;
    struct Case {
        const char* name;
        int8_t count;
        int8_t step;
        int16_t animation;
        std::string shown;
        std::vector<int32_t> box;  // the width and height left in the frame rectangle
    };
    const Case cases[] = {
        {"before the program has steps", 0, 0, 0, ".", {-1, -1}},
        {"the first step", 8, 0, 0, "R", {1, 4}},
        {"step 4 of 8: half the animation", 8, 3, 0, "B", {3, 4}},
        {"the last step", 8, 7, 0, "W", {4, 4}},
        {"the only step of a one-step program", 1, 0, 0, "W", {4, 4}},
        {"a step before the first", 8, -5, 0, "R", {1, 4}},
        {"an animation without steps", 8, 3, 1, ".", {-1, -1}},
        {"an animation of one step shows it throughout", 8, 7, 2, "R", {1, 4}},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(8, 8);
        statics.loadingCount = c.count;
        statics.loadingStep = c.step;
        setLayer(kLayer, {{GUI_TYPE_PROGRESS, c.animation, 0, 2, 2, 4, 4}});
        setDirty(kLayer, 1);
        IntArray* frameRect = statics.references.frameRect;
        for (int32_t i = 0; i < 4; ++i) {
            (*frameRect)[i] = -1;
        }
        Game::drawGuiLayer(kLayer, false);
        EXPECT_EQ(row(canvas, 3, 2, 1), c.shown) << c.name;
        // The drawn step's box is left for a frame-rectangle redraw.
        EXPECT_EQ((std::vector<int32_t>{(*frameRect)[2], (*frameRect)[3]}), c.box) << c.name;
        // A step drawn is cut to the element's rectangle, which what is drawn next is cut to too.
        if (c.box[0] != -1) {
            EXPECT_EQ((std::vector<int32_t>{Graphics::getClipX(canvas.g), Graphics::getClipY(canvas.g),
                                            Graphics::getClipWidth(canvas.g), Graphics::getClipHeight(canvas.g)}),
                      (std::vector<int32_t>{2, 2, 4, 4}))
                << c.name;
        }
    }
}

TEST_F(GuiTest, BuildingADrawListTakesTheEnabledItemsOfItsSourceWithTheirBits) {
    // Items: bits, text, action, action flags.
    setListSource(1, {0, 0x101, 0, 0, 1, 0x102, 0, 0, 2, 0x103, 0, 0, 4, 0x104, 0, 0, 8, 0x105, 0, 0});
    setLayer(7, {{GUI_TYPE_NOTHING}, {GUI_TYPE_MENU_LIST}, {GUI_TYPE_MENU_LIST}, {GUI_TYPE_TAB_ROW},
                 {GUI_TYPE_LIST_ARROWS}});
    setTopStateLayer(7);
    (*statics.references.drawListSelection)[2] = 5;
    (*static_cast<ShortArray*>((*statics.references.drawListFlags)[2]))[4] = 0x2C;  // from an earlier list
    (*statics.references.drawListFirst)[2] = 3;
    (*statics.references.drawListLast)[2] = 7;
    statics.pageRow = 3;  // only the options list starts on it
    Game::buildDrawList(1, 0x2C, 2);
    ASSERT_EQ((*statics.references.drawListCount)[2], 4);
    const int32_t texts[] = {0x101, 0x103, 0x104, 0x105};
    const int32_t flags[] = {0x2C, 0x10, 0x2C, 0x2C};  // bit 2 puts palette 4 in place of the flags'
    const int32_t kinds[] = {0, 2, 4, 8};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(listValue(statics.references.drawListText, 2, i), texts[i]) << i;
        EXPECT_EQ(listValue(statics.references.drawListFlags, 2, i), flags[i]) << i;
        EXPECT_EQ(listValue(statics.references.drawListKind, 2, i), kinds[i]) << i;
    }
    EXPECT_EQ(listValue(statics.references.drawListText, 2, 4), -1);
    EXPECT_EQ(listValue(statics.references.drawListKind, 2, 4), 4);
    EXPECT_EQ(listValue(statics.references.drawListFlags, 2, 4), 0);
    EXPECT_EQ((*statics.references.drawListSelection)[2], 0);
    EXPECT_EQ((*statics.references.drawListFirst)[2], 0);
    EXPECT_EQ((*statics.references.drawListLast)[2], 0);
    EXPECT_EQ(dirty(7), 0b11010);  // the first menu list, tab row and list arrows of the top layer

    // The selected item's index in the source when it can act, else -1.
    statics.currentDrawList = 2;
    const int32_t found[] = {-1, -1, 3, 4};
    for (int32_t selection = 0; selection < 4; ++selection) {
        (*statics.references.drawListSelection)[2] = selection;
        EXPECT_EQ(Game::findListSourceItem(1), found[selection]) << selection;
    }
    EXPECT_EQ(Game::findListSourceItem(0), -1);  // not in that source
    // A source the table does not have, a selection past the list, or no list: none.
    EXPECT_EQ(Game::findListSourceItem(kDrawListCount), -1);
    EXPECT_EQ(Game::findListSourceItem(-1), -1);
    (*statics.references.drawListSelection)[2] = kDrawListCapacity;
    EXPECT_EQ(Game::findListSourceItem(1), -1);
    (*statics.references.drawListSelection)[2] = 3;
    for (const int32_t list : {-1, kDrawListCount}) {
        statics.currentDrawList = list;
        EXPECT_EQ(Game::findListSourceItem(1), -1) << list;
    }
    // An emptied list leaves nothing to act on, not even the item it held first.
    setListSource(3, {8, 0x201, 0, 0});
    statics.currentDrawList = 2;
    Game::buildDrawList(3, 0, 2);
    ASSERT_EQ(Game::findListSourceItem(3), 0);
    Game::resetDrawList(2);
    EXPECT_EQ(Game::findListSourceItem(3), -1);
    // An item added without a kind has the default one.
    Game::addListItemDefault(0x300, 5, 2);
    EXPECT_EQ((*statics.references.drawListCount)[2], 1);
    EXPECT_EQ((std::vector<int32_t>{listValue(statics.references.drawListText, 2, 0),
                                    listValue(statics.references.drawListFlags, 2, 0),
                                    listValue(statics.references.drawListKind, 2, 0)}),
              (std::vector<int32_t>{0x300, 5, kDefaultItemKind}));
}

TEST_F(GuiTest, ADrawListHoldsAtMost64Items) {
    std::vector<int16_t> items;
    for (int16_t i = 0; i < 70; ++i) {
        items.insert(items.end(), {0, static_cast<int16_t>(0x100 + i), 0, 0});
    }
    setListSource(3, items);
    Game::buildDrawList(3, 0, 1);
    EXPECT_EQ((*statics.references.drawListCount)[1], kDrawListCapacity);
    EXPECT_EQ(listValue(statics.references.drawListText, 1, 63), 0x100 + 63);
    EXPECT_TRUE(debugOutputContains("list source 3 has more than 64 items"));
    Game::addListItem(0x200, 0, 4, 1);
    EXPECT_EQ((*statics.references.drawListCount)[1], kDrawListCapacity);
    EXPECT_TRUE(debugOutputContains("draw list 1 is full"));
    // A list the game does not have is named in the report, by the operation that met it.
    for (const int32_t list : {-1, kDrawListCount}) {
        const std::string number = std::to_string(list);
        takeDebugOutput();
        Game::resetDrawList(list);
        Game::addListItem(0x200, 0, 4, list);
        Game::buildDrawList(3, 0, list);
        const std::string output = takeDebugOutput();
        for (const char* operation : {"resetDrawList", "addListItem", "buildDrawList"}) {
            EXPECT_NE(output.find(std::string(operation) + ": there is no draw list " + number), std::string::npos)
                << operation << " " << list << ": " << output;
        }
    }
}

// A source number one past the table is no source, whatever lies after the table's end.
TEST_F(GuiTest, ASourcePastTheTableBuildsAnEmptyList) {
    // The table is replaced by one a source longer, the source past the end also source 0.
    statics.references.listSources = newObjectArray(0, kDrawListCount + 1);
    ObjectArray* sources = statics.references.listSources;
    ShortArray* items = shortArrayOf({0, 0x101, 0, 0});
    (*sources)[0] = items;
    (*sources)[kDrawListCount] = items;
    sources->length = kDrawListCount;
    Game::buildDrawList(kDrawListCount, 0, 1);
    sources->length = kDrawListCount + 1;
    EXPECT_EQ((*statics.references.drawListCount)[1], 0);
    EXPECT_TRUE(debugOutputContains("there is no list source 4"));
}

TEST_F(GuiTest, TheOptionsListStartsOnTheOptionRow) {
    setListSource(2, {0, 0x101, 0, 0, 0, 0x102, 0, 0, 0, 0x103, 0, 0});
    statics.pageRow = 2;
    Game::buildDrawList(2, 0, 0);
    EXPECT_EQ((*statics.references.drawListSelection)[0], 2);
    (*statics.references.statistics)[16] = 1;  // the game mode, while a level below is painted
    statics.underlayPaintDepth = 1;
    Game::buildDrawList(2, 0, 0);
    EXPECT_EQ((*statics.references.drawListSelection)[0], 1);
    statics.underlayPaintDepth = 0;
}

// A menu list element draws the current list's items from its own corner.
TEST_F(GuiTest, AMenuListElementDrawsTheListInItsRectangle) {
    Canvas canvas = useCanvas(200, 100);
    statics.currentDrawList = 0;
    Game::resetDrawList(0);
    Game::addListItem(1, TextBoxFlags::WRAP | TextBoxFlags::TOP, 4, 0);
    setLayer(kLayer, {{GUI_TYPE_MENU_LIST, 0, 0, 20, 50, 100, 20, -1}});
    Game::drawGuiElement(kLayer, 0, false);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{20, 53, 40, 10}));
}

// An item of the palette-4 bit takes palette 4 in place of the flags' palette bits and keeps their others.
TEST_F(GuiTest, APaletteFourItemKeepsTheFlagsOtherBits) {
    setListSource(1, {LIST_ITEM_PALETTE_4, 0x101, 0, 0, 0, 0x102, 0, 0});
    struct Case {
        int32_t flags;
        int32_t paletteFour;  // the first item's flags; the second keeps the flags as they are
    };
    for (const Case& c : {Case{0x2C, 0x10}, Case{0x1EF, 0x1D3}, Case{0, 0x10}}) {
        Game::buildDrawList(1, c.flags, 0);
        EXPECT_EQ(listValue(statics.references.drawListFlags, 0, 0), c.paletteFour) << c.flags;
        EXPECT_EQ(listValue(statics.references.drawListFlags, 0, 1), c.flags) << c.flags;
    }
}

// The labels shown are the texts the softkey table gives the entries (entry n: text n % 2 here).
TEST_F(GuiTest, SoftkeysInstallTheirEntriesAndButtonFrames) {
    struct Case {
        const char* name;
        int32_t right;
        int32_t left;
        int32_t topicPage;  // 1: the topic page; 2: another page; 3: the topic layer of another state
        std::vector<int32_t> result;  // right, left, right frame, left frame, right offset y
        const char* labels;           // right label / left label, empty for none
    };
    const Case cases[] = {
        {"continue", 8, 0, false, {8, 0, 13, 15, 0}, "AB/AB"},
        {"continue while questioning", 10, -1, false, {10, -1, 13, 0, 0}, "AB/"},
        {"entry 9 continues too", 9, 3, false, {9, 3, 13, 15, 0}, "ABCDEFGH/ABCDEFGH"},
        {"any other right entry", 3, 2, false, {3, 2, 17, 15, 0}, "ABCDEFGH/AB"},
        {"the back entry", -1, 14, false, {-1, 14, 0, 19, 0}, "/AB"},
        {"left entry 5 is entry 0", 3, 5, false, {3, 0, 17, 15, 0}, "ABCDEFGH/AB"},
        {"left entry 11 is entry 0", 3, 11, false, {3, 0, 17, 15, 0}, "ABCDEFGH/AB"},
        {"none", -1, -1, false, {-1, -1, 0, 0, 0}, "/"},
        {"on the topic page the right button is lower", 3, -1, true, {3, -1, 17, 0, 15}, "ABCDEFGH/"},
        {"but not the continue button", 8, -1, true, {8, -1, 13, 0, 0}, "AB/"},
        {"another page's right button is not", 3, -1, 2, {3, -1, 17, 0, 0}, "ABCDEFGH/"},
        {"nor the topic layer of another state", 3, -1, 3, {3, -1, 17, 0, 0}, "ABCDEFGH/"},
    };
    std::vector<int16_t> table;
    for (int16_t entry = 0; entry < 16; ++entry) {
        table.insert(table.end(), {static_cast<int16_t>(entry % 2), entry, 0});
    }
    ShortArray* softkeyTable = shortArrayOf(table);
    statics.references.softkeyTable = softkeyTable;
    IntArray* stack = statics.references.stateStack;
    const int32_t savedState = (*stack)[statics.stateLevel];
    for (const Case& c : cases) {
        (*stack)[statics.stateLevel] = c.topicPage == 1 || c.topicPage == 2 ? STATE_GUI_PAGE : savedState;
        setTopStateLayer(c.topicPage == 1 || c.topicPage == 3 ? GUI_PAGE_TOPICS : GUI_PAGE_OPTIONS);
        statics.softkeyBarDirty = 0;
        statics.rightSoftkeyOffsetX = 7;
        statics.references.leftSoftkeyShown = statics.references.rightSoftkeyShown = Game::getText(1);
        Game::setSoftkeys(c.right, c.left);
        EXPECT_EQ(statics.rightSoftkeyOffsetX, 0) << c.name;
        EXPECT_EQ((std::vector<int32_t>{statics.rightSoftkey, statics.leftSoftkey, statics.rightSoftkeyFrame,
                                        statics.leftSoftkeyFrame, statics.rightSoftkeyOffsetY}),
                  c.result)
            << c.name;
        EXPECT_EQ(stringOf(statics.references.rightSoftkeyShown) + "/" + stringOf(statics.references.leftSoftkeyShown),
                  c.labels)
            << c.name;
        EXPECT_EQ(statics.softkeyBarDirty, 1) << c.name;
        // The same keys again, their labels already shown: the bar is still drawn anew.
        statics.softkeyBarDirty = 0;
        Game::setSoftkeys(c.right, c.left);
        EXPECT_EQ(statics.softkeyBarDirty, 1) << c.name << " again";
    }
    (*stack)[statics.stateLevel] = savedState;
}

// An entry just past the softkey table has no label, whatever lies after the table's end.
TEST_F(GuiTest, ASoftkeyEntryPastTheTableHasNoLabel) {
    std::vector<int16_t> table;
    for (int16_t entry = 0; entry < 4; ++entry) {
        table.insert(table.end(), {1, entry, 0});
    }
    ShortArray* softkeyTable = shortArrayOf(table);
    statics.references.softkeyTable = softkeyTable;
    softkeyTable->length = 9;
    statics.references.leftSoftkeyShown = statics.references.rightSoftkeyShown = nullptr;
    Game::setSoftkeys(3, 2);
    softkeyTable->length = 12;
    EXPECT_EQ(statics.references.rightSoftkeyShown, nullptr);
    EXPECT_EQ(stringOf(statics.references.leftSoftkeyShown), "ABCDEFGH");
}

TEST_F(GuiTest, AStateLayerInstallsItsSoftkeyPairAndAsksForAFullRedraw) {
    GuiTables tables = guiTables();
    tables.softkeyPairs.resize(6);  // layers 6 and up have no pair array
    tables.softkeyPairs[0] = {6, 7, 0};
    tables.softkeyPairs[2] = {3, 4, 0};
    tables.softkeyPairs[5] = {};
    serve(tables);
    Game::loadGuiTables();
    struct Case {
        const char* name;
        int32_t layer;
        int32_t underlayPaintDepth;
        int32_t right;
        int32_t left;
    };
    const Case cases[] = {
        {"a layer with a pair", 2, 0, 3, 4},
        {"the first layer", 0, 0, 6, 7},
        {"an empty pair array", 5, 0, -1, -1},
        {"a layer past the pair arrays", 6, 0, -1, -1},
        {"while a level below is painted", 2, 1, 9, 9},
    };
    for (const Case& c : cases) {
        statics.rightSoftkey = statics.leftSoftkey = 9;
        statics.underlayPaintDepth = c.underlayPaintDepth;
        setMode(c.layer, 0);
        Game::setStateLayer(c.layer);
        EXPECT_EQ((*statics.references.stateLayer)[statics.stateLevel], c.layer) << c.name;
        EXPECT_EQ(mode(c.layer), GUI_REDRAW_FULL) << c.name;
        EXPECT_EQ(statics.rightSoftkey, c.right) << c.name;
        EXPECT_EQ(statics.leftSoftkey, c.left) << c.name;
    }
    statics.underlayPaintDepth = 0;
    Game::setStateLayer(-1);
    EXPECT_EQ((*statics.references.stateLayer)[statics.stateLevel], 2);

    statics.softkeyLayerActive = 5;
    statics.redrawBits = 0;
    Game::invalidateScreen(statics.stateLevel);
    EXPECT_EQ(statics.softkeyLayerActive, 0);
    EXPECT_EQ(mode(GUI_LAYER_OVERLAY), GUI_REDRAW_FULL);
    EXPECT_EQ(mode(GUI_LAYER_BAR), GUI_REDRAW_FULL);
    EXPECT_EQ(statics.redrawBits, 15);
}

TEST_F(GuiTest, TheSoftkeyLayerIsRedrawnOverAFullRedrawOnlyWhileItIsActive) {
    Canvas canvas = useCanvas(8, 8);
    setLayer(GUI_LAYER_SOFTKEYS, {colourRect(kRed12, 0, 0, 4, 4)});
    statics.rightSoftkey = 3;
    statics.softkeyBarDirty = 1;
    statics.softkeyLayerActive = -1;
    Game::redrawSoftkeyLayer();
    EXPECT_EQ(row(canvas, 1, 0, 4), "....");
    statics.softkeyLayerActive = 0;
    Game::redrawSoftkeyLayer();
    EXPECT_EQ(row(canvas, 1, 0, 4), "RRRR");
}

// A level past the state layer table has no layer: neither set nor redrawn.
TEST_F(GuiTest, ALevelPastTheStateLayerTableHasNoLayer) {
    IntArray* layers = statics.references.stateLayer;
    const int32_t level = statics.stateLevel;
    const int32_t length = layers->length;
    (*layers)[level] = 5;
    setMode(5, 0);
    layers->length = level;
    Game::setStateLayer(7);
    Game::invalidateStateLayer(level);
    layers->length = length;
    EXPECT_EQ((*layers)[level], 5);
    EXPECT_EQ(mode(5), 0);
    EXPECT_EQ(mode(7), 0);
}

TEST_F(GuiTest, TheSoftkeyLayerIsRedrawnWhenItsBarIsDirtyAndHasAKey) {
    struct Case {
        const char* name;
        int8_t barDirty;
        int8_t active;
        int32_t right, left;
        bool drawn;
    };
    const Case cases[] = {
        {"a right key", 1, 0, 3, -1, true},
        {"a left key", 1, 0, -1, 4, true},
        {"an active layer past 0", 1, 2, 3, 4, true},
        {"no key", 1, 0, -1, -1, false},
        {"the bar as drawn", 0, 0, 3, 4, false},
        {"the layer inactive", 1, -1, 3, 4, false},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(8, 8);
        setLayer(GUI_LAYER_SOFTKEYS, {colourRect(kRed12, 0, 0, 4, 4)});
        statics.softkeyBarDirty = c.barDirty;
        statics.softkeyLayerActive = c.active;
        statics.rightSoftkey = c.right;
        statics.leftSoftkey = c.left;
        Game::redrawSoftkeyLayer();
        EXPECT_EQ(row(canvas, 1, 0, 4), c.drawn ? "RRRR" : "....") << c.name;
    }
    // Without the redraw modes there is nothing to draw with.
    Canvas canvas = useCanvas(8, 8);
    IntArray* modes = statics.references.guiRedrawMode;
    statics.references.guiRedrawMode = nullptr;
    statics.softkeyBarDirty = 1;
    statics.softkeyLayerActive = 0;
    Game::redrawSoftkeyLayer();
    statics.references.guiRedrawMode = modes;
    EXPECT_EQ(row(canvas, 1, 0, 4), "....");
}

// The whole screen again: the top layer, the overlay and the bar layers each while shown, the
// softkey bar even while a level below is painted, and the softkey layer made active once more.
TEST_F(GuiTest, InvalidatingTheScreenRedrawsTheLayersShown) {
    struct Case {
        const char* name;
        int8_t overlay, bar;
        int32_t underlayPaintDepth;
        int8_t active, activeAfter;
    };
    const Case cases[] = {
        {"both shown", 1, 1, 0, 5, 0},
        {"the overlay alone", 1, 0, 0, 1, 0},
        {"the bar alone, a level below painted", 0, 1, 1, -1, -1},
        {"neither", 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        setTopStateLayer(2);
        for (const int32_t layer : {2, GUI_LAYER_OVERLAY, GUI_LAYER_BAR}) {
            setMode(layer, 0);
        }
        statics.showLayer12 = c.overlay;
        statics.showLayer10 = c.bar;
        statics.underlayPaintDepth = c.underlayPaintDepth;
        statics.softkeyLayerActive = c.active;
        statics.softkeyBarDirty = 0;
        statics.redrawBits = 0;
        Game::invalidateScreen(statics.stateLevel);
        EXPECT_EQ(mode(2), GUI_REDRAW_FULL) << c.name;
        EXPECT_EQ(mode(GUI_LAYER_OVERLAY), c.overlay != 0 ? GUI_REDRAW_FULL : 0) << c.name;
        EXPECT_EQ(mode(GUI_LAYER_BAR), c.bar != 0 ? GUI_REDRAW_FULL : 0) << c.name;
        EXPECT_EQ(statics.softkeyLayerActive, c.activeAfter) << c.name;
        EXPECT_EQ(statics.softkeyBarDirty, 1) << c.name;
        EXPECT_EQ(statics.redrawBits, 15) << c.name;
    }
    statics.showLayer12 = statics.showLayer10 = 1;
    statics.underlayPaintDepth = 0;
}

TEST_F(GuiTest, TheReaderKeepsExactly27Layers) {
    struct Case {
        const char* name;
        int32_t layers;
    };
    const Case cases[] = {{"three layers", 3}, {"thirty layers", 30}, {"none", 0}};
    for (const Case& c : cases) {
        GuiTables tables = guiTables();
        tables.layers.assign(static_cast<std::size_t>(c.layers), guiLayerShorts({colourRect(kRed12, 0, 0, 1, 1)}));
        tables.menuTemplates.assign(14, 5);
        serve(tables);
        takeDebugOutput();
        Game::loadGuiTables();
        ObjectArray* layers = statics.references.guiLayers;
        ASSERT_EQ(layers->length, kGuiLayerCount) << c.name;
        for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
            EXPECT_EQ(static_cast<ShortArray*>((*layers)[layer])->length, layer < c.layers ? 8 : 0)
                << c.name << " layer " << layer;
        }
        EXPECT_TRUE(debugOutputContains("layers instead of 27")) << c.name;
        ASSERT_NE(statics.references.menuTemplates, nullptr) << c.name;  // the tables after the layers
        EXPECT_EQ((*statics.references.menuTemplates)[13], 5) << c.name;
    }
}

// The changing elements each name a parent that covers them, lie at least 2 pixels apart and draw
// inside their rectangles: then redrawing what changed gives what a full redraw gives.
TEST_F(GuiTest, AnIncrementalRedrawEqualsAFullRedraw) {
    const std::vector<GuiElementDefinition> elements = {
        colourRect(kBlue12, 0, 0, 200, 100),
        colourRect(kGreen12, 10, 10, 80, 30, 0),
        {GUI_TYPE_NUMBER, 5, 0, 14, 14, 40, 12, 1},
        colourRect(kRed12, 60, 14, 20, 12, 1),
        colourRect(kWhite12, 100, 10, 90, 80, 0),
        {GUI_TYPE_GROUPED_NUMBER, 1234, TextBoxFlags::RIGHT, 104, 14, 80, 12, 4},
        {GUI_TYPE_ROW_GRADIENT, 0x00F, 0x0F0, 104, 40, 80, 20, 4},
        colourRect(kYellow12, 104, 70, 20, 10, 4),
        {GUI_TYPE_TEXT, 0, TextBoxFlags::CENTRE, 130, 66, 50, 14, 4},
    };
    const std::vector<std::function<void()>> changes = {
        [] { Game::setElementParam(kLayer, 2, 12345); },
        [] { Game::setElementParam(kLayer, 3, 0x0F0); },
        [] { Game::hideElement(kLayer, 7); },
        [] { Game::setElementParam(kLayer, 5, 99); },
        [] { Game::setElementParam(kLayer, 6, 0xF0F); },
        [] { Game::showElement(kLayer, 7); },
        [] { Game::setElementParam(kLayer, 2, 3); },
        [] { Game::setElementParam(kLayer, 8, -1); },
        [] { Game::setElementType(kLayer, 3, GUI_TYPE_ROW_GRADIENT); },
        [] { Game::setElementFlags(kLayer, 5, 1 << TextBoxFlags::PALETTE_SHIFT, 0); },
    };
    Canvas incremental = useCanvas();
    setLayer(kLayer, elements);
    setMode(kLayer, GUI_REDRAW_FULL);
    Game::redrawGuiLayer(kLayer, 0, 0);
    for (const auto& change : changes) {
        change();
        Game::redrawGuiLayer(kLayer, 0, 0);
    }
    Canvas full = useCanvas();
    setMode(kLayer, GUI_REDRAW_FULL);
    Game::redrawGuiLayer(kLayer, 0, 0);
    EXPECT_EQ(incremental.pixels(), full.pixels());
    EXPECT_NE(full.pixel(20, 20), full.pixel(20, 60));  // something was drawn
}

// An element drawn over its parent shows over it whichever of the two the layer lists first, and so
// does one at the foot of a chain of parents: on a full redraw, and after the top of the chain, the
// element at its foot or both change, when the redraw of what changed gives what a full redraw gives.
TEST_F(GuiTest, AChildShowsOverItsParentsWhereverTheLayerListsThem) {
    struct Case {
        const char* name;
        std::vector<GuiElementDefinition> elements;
        int32_t top;   // the element under all the others
        int32_t foot;  // the element over all the others
    };
    const GuiElementDefinition back = colourRect(kBlue12, 0, 0, 60, 40);
    const GuiElementDefinition middle = colourRect(kWhite12, 10, 5, 40, 30);
    const GuiElementDefinition front = colourRect(kRed12, 20, 10, 10, 10);
    auto over = [](GuiElementDefinition element, int16_t parent) {
        element.parent = parent;
        return element;
    };
    const Case cases[] = {
        {"the parent first", {back, over(front, 0)}, 0, 1},
        {"the parent after its child", {over(front, 1), back}, 1, 0},
        {"a chain listed from its foot up", {over(front, 1), over(middle, 2), back}, 2, 0},
        {"a chain listed from its top down", {back, over(middle, 0), over(front, 1)}, 0, 2},
    };
    struct Change {
        const char* name;
        bool top, foot;
    };
    const Change changes[] = {{"the top changes", true, false}, {"the foot changes", false, true}, {"both", true, true}};
    // The foot's middle, the middle element's corner (or the top's, when there is none), the top's corner.
    const std::vector<std::pair<int32_t, int32_t>> points = {{25, 15}, {12, 7}, {2, 2}};
    auto seen = [&points](const Canvas& canvas) {
        std::string colours;
        for (const auto& [x, y] : points) {
            colours += row(canvas, y, x, 1);
        }
        return colours;
    };
    for (const Case& c : cases) {
        const std::string chain = c.elements.size() == 3 ? "RWB" : "RBB";
        for (const Change& change : changes) {
            Canvas incremental = useCanvas(60, 40);
            setLayer(kLayer, c.elements);
            setMode(kLayer, GUI_REDRAW_FULL);
            Game::redrawGuiLayer(kLayer, 0, 0);
            EXPECT_EQ(seen(incremental), chain) << c.name << ": the first full redraw";
            if (change.top) {
                Game::setElementParam(kLayer, c.top, kGreen12);
            }
            if (change.foot) {
                Game::setElementParam(kLayer, c.foot, kYellow12);
            }
            Game::redrawGuiLayer(kLayer, 0, 0);
            Canvas full = useCanvas(60, 40);
            setMode(kLayer, GUI_REDRAW_FULL);
            Game::redrawGuiLayer(kLayer, 0, 0);
            std::string expected = chain;
            expected[0] = change.foot ? 'Y' : 'R';
            expected[2] = change.top ? 'G' : 'B';
            expected[1] = chain == "RWB" ? 'W' : expected[2];
            EXPECT_EQ(seen(full), expected) << c.name << ", " << change.name;
            EXPECT_TRUE(incremental.pixels() == full.pixels()) << c.name << ", " << change.name << ": "
                                                               << seen(incremental) << " drawn incrementally";
        }
    }
}

}  // namespace

namespace {

// The elements that place sprite instances: the arrows of button lists and scrolling text move the
// marker instances and show the ones that apply; the tip picture and the badge make an instance once.
class GuiInstancesTest : public GuiTest {
protected:
    static constexpr int32_t kTipSpriteEntry = 40;
    static constexpr int32_t kOtherTipSpriteEntry = 41;
    static constexpr int32_t kArrowHeight = 4;

    // Every animation one step of a 6 x 4 block.
    static SpriteDefinition markerSprite(int32_t animations) {
        SpriteDefinition definition;
        definition.modules = {solidModule(6, kArrowHeight, 1)};
        definition.elements = {{0, 0, 0, 0}};
        definition.frames = {{1, 0}};
        for (int16_t animation = 0; animation < animations; ++animation) {
            definition.steps.push_back({0, 5, 0, 0, 0});
            definition.animations.push_back({1, animation});
        }
        definition.palettes = {{0, kRed}};
        return definition;
    }
    std::vector<std::string> texts() const override {
        return {"AB", "ABCDEFGH", "AB CD EF GH IJ KL MN OP QR ST UV WX YZ AB CD EF GH IJ KL MN"};
    }
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = GuiTest::gameData();
        packs[0][kTipSpriteEntry] = buildSprite(markerSprite(3));
        // A second picture with the most palettes.
        SpriteDefinition manyPalettes = markerSprite(1);
        manyPalettes.palettes.assign(16, {0, kRed});
        packs[0][kOtherTipSpriteEntry] = buildSprite(manyPalettes);
        return packs;
    }
    void SetUp() override {
        GuiTest::SetUp();
        Sprite* sprite = spriteOf(markerSprite(36));
        (*statics.references.uiSprites)[kMarkerSprite] = sprite;
        (*statics.references.uiSprites)[2] = sprite;
        ShortArray* markers = newShortArray(kMarkerCount);
        statics.references.markerInstances = markers;
        for (int32_t i = 0; i < kMarkerCount; ++i) {
            const int16_t slot = Game::newHiddenUiInstance(kMarkerAnimations[i]);
            (*statics.references.markerInstances)[i] = slot;
        }
    }
    int32_t markerSlot(int32_t marker) const { return (*statics.references.markerInstances)[marker]; }
    // Tips 0, 1 and 2 show the pictures of these data entries.
    static void setTipPictures(const std::vector<int16_t>& entries) {
        ObjectArray* tips = newObjectArray(0, static_cast<int32_t>(entries.size()));
        statics.references.loadingTips = tips;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ShortArray* record = shortArrayOf({0x10, 0x11, entries[i]});
            (*statics.references.loadingTips)[static_cast<int32_t>(i)] = record;
        }
    }
    // Where the marker is, or {} when it is hidden.
    std::vector<int32_t> shown(int32_t marker) const {
        const int32_t slot = markerSlot(marker);
        if (!Game::isSpriteInstanceVisible(slot)) {
            return {};
        }
        return {(*statics.references.spriteInstanceX)[slot], (*statics.references.spriteInstanceY)[slot]};
    }
    // x, y, animation, draw layer, palette, transform.
    std::vector<int32_t> instance(int32_t slot) const {
        const GameReferenceStatics& references = statics.references;
        return {(*references.spriteInstanceX)[slot],       (*references.spriteInstanceY)[slot],
                Game::getSpriteInstanceAnim(slot),         (*references.spriteInstanceLayer)[slot],
                (*references.spriteInstancePalette)[slot], (*references.spriteInstanceTransform)[slot]};
    }
};

TEST_F(GuiInstancesTest, ScrollArrowsShowWhereTheListOrTextCanMove) {
    using Places = std::vector<std::vector<int32_t>>;
    struct Case {
        const char* name;
        GuiElementDefinition element;
        std::function<void()> before;
        std::vector<int32_t> markers;
        Places places;
    };
    const GuiElementDefinition buttonList = {GUI_TYPE_BUTTON_LIST_ARROWS, 0, 0, 50, 20, 30, 100, -1};
    const GuiElementDefinition text = {GUI_TYPE_SCROLLING_TEXT, 2, 0, 0, 0, 23, 150, -1};
    const int32_t textBottom = 37 + 30 - kArrowHeight;  // the arrow span is the height less 120
    const std::vector<Case> cases = {
        {"a full button list: both arrows, none pressed", buttonList,
         [this] { (*statics.references.drawListCount)[0] = 4; }, {4, 5, 6, 7},
         Places{{50, 20}, {}, {50, 20 + 100 - kArrowHeight}, {}}},
        {"a button list pressed up, two rows short", buttonList,
         [this] {
             (*statics.references.drawListCount)[0] = 2;
             statics.arrowUpPressed = 1;
         },
         {4, 5, 6, 7}, Places{{50, 20}, {50, 20}, {50, 20 + 100 - 2 * 38 - kArrowHeight}, {}}},
        {"a full button list pressed down", buttonList,
         [this] {
             (*statics.references.drawListCount)[0] = 4;
             statics.arrowDownPressed = 1;
         },
         {4, 5, 6, 7}, Places{{50, 20}, {}, {50, 20 + 100 - kArrowHeight}, {50, 20 + 100 - kArrowHeight}}},
        {"text at its top: only the down arrow", text, [this] { statics.textScroll = 0; }, {8, 9, 10, 11},
         Places{{}, {}, {12, textBottom}, {}}},
        {"text scrolled on: both arrows of the shown pair", text, [this] { statics.textScroll = 2; }, {8, 9, 10, 11},
         Places{{12, 37}, {}, {12, textBottom}, {}}},
        {"text scrolled one line: both", text, [this] { statics.textScroll = 1; }, {8, 9, 10, 11},
         Places{{12, 37}, {}, {12, textBottom}, {}}},
        // Last: the font stays away.
        {"text without its font: none", text,
         [this] {
             statics.textScroll = 0;
             (*statics.references.fonts)[0] = nullptr;
         },
         {8, 9, 10, 11}, Places{{}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        [[maybe_unused]] Canvas canvas = useCanvas();  // held where the collector sees it
        statics.arrowUpPressed = statics.arrowDownPressed = 0;
        c.before();
        setLayer(kLayer, {c.element});
        Game::drawGuiElement(kLayer, 0, false);
        Places places;
        for (int32_t marker : c.markers) {
            places.push_back(shown(marker));
        }
        EXPECT_EQ(places, c.places) << c.name;
    }
    // The areas a page takes taps on the text's arrows in: the column at 725, 75 wide, rows 262 and
    // 331, 67 high.
    EXPECT_EQ(std::vector<int32_t>(std::begin(statics.textScrollArea), std::end(statics.textScrollArea)),
              (std::vector<int32_t>{725, 262, 331, 75, 67}));
}

// A down arrow in any slot of the pool, the first included, sits with its bottom on the bottom edge.
TEST_F(GuiInstancesTest, ADownArrowInAnySlotSitsOnTheBottomEdge) {
    [[maybe_unused]] Canvas canvas = useCanvas();  // held where the collector sees it
    for (const int32_t down : {0, 3}) {
        const int32_t slot = markerSlot(down);
        Game::placeScrollArrows(12, 20, 6, 100, false, true, markerSlot(1), slot);
        EXPECT_EQ(shown(down), (std::vector<int32_t>{12, 20 + 100 - kArrowHeight})) << "slot " << slot;
    }
}

// Each arrow is placed only when it is shown; a hidden one is hidden where it was.
TEST_F(GuiInstancesTest, AScrollArrowMovesOnlyWhenItIsShown) {
    [[maybe_unused]] Canvas canvas = useCanvas();  // held where the collector sees it
    struct Case {
        bool showUp;
        bool showDown;
        std::vector<int32_t> up;    // x, y, visible
        std::vector<int32_t> down;  // x, y, visible
    };
    const Case cases[] = {
        {false, false, {1, 2, 0}, {1, 2, 0}},
        {true, false, {12, 20, 1}, {1, 2, 0}},
        {false, true, {1, 2, 0}, {12, 20 + 100 - kArrowHeight, 1}},
        {true, true, {12, 20, 1}, {12, 20 + 100 - kArrowHeight, 1}},
    };
    auto place = [](int32_t slot) {
        return std::vector<int32_t>{(*statics.references.spriteInstanceX)[slot],
                                    (*statics.references.spriteInstanceY)[slot],
                                    Game::isSpriteInstanceVisible(slot) ? 1 : 0};
    };
    for (const Case& c : cases) {
        for (const int32_t marker : {1, 3}) {
            Game::setSpriteInstancePosition(markerSlot(marker), 1, 2);
            Game::setSpriteInstanceVisible(markerSlot(marker), !c.showUp);
        }
        Game::placeScrollArrows(12, 20, 6, 100, c.showUp, c.showDown, markerSlot(1), markerSlot(3));
        EXPECT_EQ(place(markerSlot(1)), c.up) << c.showUp << c.showDown;
        EXPECT_EQ(place(markerSlot(3)), c.down) << c.showUp << c.showDown;
    }
}

// While a level below is painted (a single level deep too), the scroll arrows stay where they are.
TEST_F(GuiInstancesTest, ALevelPaintedBelowLeavesTheScrollArrowsAsTheyAre) {
    [[maybe_unused]] Canvas canvas = useCanvas();  // held where the collector sees it
    Game::placeScrollArrows(12, 20, 6, 100, true, true, markerSlot(1), markerSlot(3));
    statics.underlayPaintDepth = 1;
    Game::placeScrollArrows(40, 60, 6, 100, false, false, markerSlot(1), markerSlot(3));
    statics.underlayPaintDepth = 0;
    EXPECT_EQ(shown(1), (std::vector<int32_t>{12, 20}));
    EXPECT_EQ(shown(3), (std::vector<int32_t>{12, 20 + 100 - kArrowHeight}));
}

// What a scrolling text leaves below its box: its 19 wrapped lines (a word a line in the 12 pixels
// left of the arrow column) less the 8 its box shows; and whether it can scroll up or down from the
// line it is scrolled to.
TEST_F(GuiInstancesTest, AScrollingTextCountsTheLinesLeftBelowItsBox) {
    struct Case {
        int32_t scroll;
        std::vector<int32_t> result;  // lines left, up, down
    };
    for (const Case& c : {Case{0, {11, 0, 1}}, Case{1, {11, 1, 1}}, Case{10, {11, 1, 1}}, Case{11, {11, 1, 0}}}) {
        [[maybe_unused]] Canvas canvas = useCanvas();  // held where the collector sees it
        statics.textScroll = c.scroll;
        setLayer(kLayer, {{GUI_TYPE_SCROLLING_TEXT, 2, TextBoxFlags::WRAP, 0, 0, 23, 150, -1}});
        Game::drawGuiElement(kLayer, 0, false);
        EXPECT_EQ((std::vector<int32_t>{statics.textScrollRest, statics.textScrollUp, statics.textScrollDown}),
                  c.result)
            << "scrolled to " << c.scroll;
    }
    // The hidden pair of arrows is placed where the shown pair is: its up arrow on the column's top,
    // its down arrow's bottom 30 rows lower (the height less 120).
    for (const int32_t marker : {9, 11}) {
        const int32_t slot = markerSlot(marker);
        EXPECT_EQ((std::vector<int32_t>{(*statics.references.spriteInstanceX)[slot],
                                        (*statics.references.spriteInstanceY)[slot]}),
                  (std::vector<int32_t>{12, marker == 9 ? 37 : 37 + 30 - kArrowHeight}))
            << "marker " << marker;
    }
}

// A scrolling text shows the text its parameter names, text 0 included; -1 shows none.
TEST_F(GuiInstancesTest, AScrollingTextShowsTheTextItNames) {
    for (const int16_t text : {0, -1}) {
        Canvas canvas = useCanvas();
        setLayer(kLayer, {{GUI_TYPE_SCROLLING_TEXT, text, 0, 0, 0, 60, 150, -1}});
        Game::drawGuiElement(kLayer, 0, false);
        EXPECT_EQ(canvas.inkBox()[2], text == 0 ? 2 * kTestGlyphWidth : 0) << text;
    }
}

TEST_F(GuiInstancesTest, TheTipPictureAndTheBadgeMakeTheirInstanceOnce) {
    Canvas canvas = useCanvas();
    ObjectArray* tips = newObjectArray(0, 1);
    statics.references.loadingTips = tips;
    ShortArray* tip = shortArrayOf({0x10, 0x11, kTipSpriteEntry, 2, 0x12});
    (*statics.references.loadingTips)[0] = tip;
    statics.tipAnim = 2;
    setLayer(kLayer, {{GUI_TYPE_TIP_PICTURE, 0, 0, 100, 80, 10, 10, -1}, {GUI_TYPE_BADGE, 0, 3, 30, 40, 10, 10, -1}});
    Game::drawGuiElement(kLayer, 0, false);
    // What is drawn next without a clip of its own is cut to the picture's box.
    EXPECT_EQ((std::vector<int32_t>{Graphics::getClipX(canvas.g), Graphics::getClipY(canvas.g),
                                    Graphics::getClipWidth(canvas.g), Graphics::getClipHeight(canvas.g)}),
              (std::vector<int32_t>{100 - 6, 80 - kArrowHeight, 6, kArrowHeight}));
    Game::drawGuiElement(kLayer, 1, false);
    Game::drawGuiElement(kLayer, 0, false);
    Game::drawGuiElement(kLayer, 1, false);

    ASSERT_NE(statics.tipPictureInstance, -1);
    EXPECT_EQ(Game::getSpriteInstanceSprite(statics.tipPictureInstance), statics.references.tipSprite);
    EXPECT_EQ(instance(statics.tipPictureInstance), (std::vector<int32_t>{100 - 6, 80 - kArrowHeight, 2, 2, 0, 0}));
    ASSERT_NE(statics.badgeInstance, -1);
    EXPECT_EQ(instance(statics.badgeInstance), (std::vector<int32_t>{30, 40, 3, 2, 0, 0}));
    EXPECT_EQ(statics.spriteInstanceCount, kMarkerCount + 2);
    // The picture comes loaded for its first palette, ready to paint: as images, its pixel data let go.
    Canvas picture(10, 10);
    Sprite::paintFrame(statics.references.tipSprite, picture.g, 0, 1, 2, 0, 0, 0);
    EXPECT_EQ(picture.inkBox(), (std::vector<int32_t>{1, 2, 6, kArrowHeight}));
    EXPECT_EQ(statics.references.tipSprite->moduleData, nullptr);
    EXPECT_NE(statics.references.tipSprite->imageCaches, nullptr);
    // Both loop for as long as they are shown, and their loops post no event for the scripts.
    statics.eventCount = 0;
    for (int32_t frame = 0; frame < 30; ++frame) {
        Game::updateSpriteInstances(-1);
    }
    EXPECT_EQ(statics.eventCount, 0);
    EXPECT_EQ(statics.spriteInstanceCount, kMarkerCount + 2);
}

// A loading screen without a tip animation shows the picture's first.
TEST_F(GuiInstancesTest, ATipPictureWithoutAnAnimationShowsTheFirst) {
    [[maybe_unused]] Canvas canvas = useCanvas();  // held where the collector sees it
    setTipPictures({kTipSpriteEntry});
    statics.tipAnim = -1;
    setLayer(kLayer, {{GUI_TYPE_TIP_PICTURE, 0, 0, 100, 80, 10, 10, -1}});
    Game::drawGuiElement(kLayer, 0, false);
    ASSERT_NE(statics.tipPictureInstance, -1);
    EXPECT_EQ(Game::getSpriteInstanceAnim(statics.tipPictureInstance), 0);
}

// One tip picture is kept: a tip of the same picture keeps it, a tip of another replaces it and lets
// the last one's images go, with a collection before the next is read; tip -1 answers the one kept.
TEST_F(GuiInstancesTest, ATipOfAnotherPictureReplacesTheOneKept) {
    setTipPictures({kTipSpriteEntry, kOtherTipSpriteEntry, kOtherTipSpriteEntry});
    Sprite* first = Game::spriteForElementType(GUI_TYPE_TIP_PICTURE, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(statics.references.tipSprite, first);
    EXPECT_EQ(statics.tipSpriteEntry, kTipSpriteEntry);
    EXPECT_EQ(Game::spriteForElementType(GUI_TYPE_TIP_PICTURE, -1), first);
    EXPECT_EQ(Game::spriteForElementType(GUI_TYPE_TIP_PICTURE, 0), first) << "the same picture is not read again";
    EXPECT_NE(first->imageCaches, nullptr);

    // The heap has room for the next picture, so only the change itself collects.
    const int32_t collections = getObjectManager()->m_collectionCount;
    Sprite* second = Game::spriteForElementType(GUI_TYPE_TIP_PICTURE, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(getObjectManager()->m_collectionCount, collections) << "the change collects";
    EXPECT_NE(second, first);
    EXPECT_EQ(first->imageCaches, nullptr) << "the last picture's images are let go";
    EXPECT_EQ(second->paletteCount, 16);
    EXPECT_EQ(statics.tipSpriteEntry, kOtherTipSpriteEntry);
    EXPECT_EQ(Game::spriteForElementType(GUI_TYPE_TIP_PICTURE, 2), second) << "another tip of the same picture";
    EXPECT_EQ(Game::spriteForElementType(GUI_TYPE_TIP_PICTURE, -1), second);
}

// A tip the table does not have, or whose record names no picture, shows none and says so.
TEST_F(GuiInstancesTest, ATipWithoutAPictureShowsNone) {
    struct Case {
        const char* what;
        int16_t tip;
        std::vector<int16_t> record;  // of tip 0, the only one
        const char* report;
    };
    const Case cases[] = {
        {"the tip after the last", 1, {0x10, 0x11, kTipSpriteEntry}, "loading tip 1: no picture"},
        {"a record too short to name one", 0, {0x10, 0x11}, "loading tip 0: no picture"},
    };
    for (const Case& c : cases) {
        [[maybe_unused]] Canvas canvas = useCanvas();  // held where the collector sees it
        ObjectArray* tips = newObjectArray(0, 1);
        statics.references.loadingTips = tips;
        ShortArray* record = shortArrayOf(c.record);
        (*statics.references.loadingTips)[0] = record;
        takeDebugOutput();
        setLayer(kLayer, {{GUI_TYPE_TIP_PICTURE, c.tip, 0, 100, 80, 10, 10, -1}});
        Game::drawGuiElement(kLayer, 0, false);
        EXPECT_EQ(statics.tipPictureInstance, -1) << c.what;
        EXPECT_TRUE(debugOutputContains(c.report)) << c.what << ": " << takeDebugOutput();
    }
}

class SampleGuiTest : public GameTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override { return sampleGamePacks(); }
};

TEST_F(SampleGuiTest, TheSampleArchivesLayersLoadAndDraw) {
    startGame();
    Game::countDataEntries();
    Game::loadTextPack(0);
    Game::loadFonts();
    Game::loadGuiTables();
    statics.references.drawGraphics = Image::getGraphics(game()->backBuffer);
    takeDebugOutput();
    struct Case {
        int32_t layer;
        int32_t top;     // the rows the layer draws in
        int32_t bottom;
        int32_t colours;  // at least this many colours there: its backgrounds and its text
        bool drawsNothing;  // the softkey bar's slots: what lies under an empty slot shows through it
    };
    const Case cases[] = {
        {10, 388, 480, 3, false}, {11, 400, 476, 0, true}, {12, 0, 64, 3, false}, {14, 0, 480, 4, false}};
    for (const Case& c : cases) {
        Graphics* g = statics.references.drawGraphics;
        Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
        Graphics::setColor(g, 0x123456);
        Graphics::fillRect(g, 0, 0, kGameWidth, kGameHeight);
        (*statics.references.guiRedrawMode)[c.layer] = GUI_REDRAW_FULL;
        Game::redrawGuiLayer(c.layer, 0, 0);
        std::set<uint16_t> colours;
        for (int32_t y = c.top; y < c.bottom; ++y) {
            for (int32_t x = 0; x < kGameWidth; x += 2) {
                colours.insert(backBufferPixel(x, y));
            }
        }
        colours.erase(toRGB565(0x123456));
        if (c.drawsNothing) {
            EXPECT_TRUE(colours.empty()) << "layer " << c.layer;
        } else {
            EXPECT_GE(static_cast<int32_t>(colours.size()), c.colours) << "layer " << c.layer;
        }
    }
    EXPECT_EQ(takeDebugOutput(), "");
}

// The bar texts of the sample's hotspots: word 17 of a hotspot record (type 10), word 12 of a linked
// hotspot's (type 9); -1 where a record has none.
std::vector<int16_t> sampleHotspotBarTexts(const SampleStory& story) {
    constexpr int16_t kHotspotType = 10;
    constexpr std::size_t kHotspotBarText = 17;
    constexpr int16_t kLinkedHotspotType = 9;
    constexpr std::size_t kLinkedHotspotBarText = 12;
    std::vector<int16_t> texts;
    for (const auto& [entry, actors] : story.actors) {
        for (const std::vector<int16_t>& actor : actors) {
            const std::size_t word = actor.empty()                   ? 0
                                     : actor[0] == kHotspotType       ? kHotspotBarText
                                     : actor[0] == kLinkedHotspotType ? kLinkedHotspotBarText
                                                                      : 0;
            if (word != 0 && actor.size() > word && actor[word] != -1) {
                texts.push_back(actor[word]);
            }
        }
    }
    return texts;
}

// The HUD bar's label shows a picked hotspot's own text on one line of its box, which cuts what is
// wider: each of the sample's hotspot texts fits, measured in the label's font by the game's own
// width routine.
TEST_F(SampleGuiTest, EveryHotspotsBarTextFitsTheBarLabel) {
    startGame();
    Game::countDataEntries();
    Game::loadFonts();
    Game::loadGuiTables();
    takeDebugOutput();
    ShortArray* bar = drawing::elementLayer(GUI_LAYER_BAR, GUI_BAR_TEXT, "EveryHotspotsBarTextFitsTheBarLabel");
    ASSERT_NE(bar, nullptr);
    Sprite* font = drawing::textFont(drawing::elementField(bar, GUI_BAR_TEXT, GuiElement::FLAGS));
    ASSERT_NE(font, nullptr);
    const int32_t room = drawing::elementField(bar, GUI_BAR_TEXT, GuiElement::WIDTH);
    const std::vector<int16_t> texts = sampleHotspotBarTexts(sampleStory());
    EXPECT_GE(texts.size(), 10u);
    for (int16_t id : texts) {
        Game::loadTextPack(id >> 8);
        ByteArray* text = Game::getText(id);
        ASSERT_NE(text, nullptr) << "text " << id;
        const std::string words(reinterpret_cast<const char*>(text->m_data), static_cast<std::size_t>(text->length));
        EXPECT_LE(Sprite::stringWidthRange(font, text, 0, text->length, false, false), room) << '"' << words << '"';
    }
    EXPECT_EQ(takeDebugOutput(), "");
}

}  // namespace
