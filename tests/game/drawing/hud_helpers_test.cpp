// The HUD's other pieces: the flag counter's counts by case stage, the bar buttons' animations, the
// 22 markers as the loading program makes them and which of them a deactivated state hides, and
// what the screens paint with the shared helpers: the rounded panel and its tail, the browser's
// picture, the comparison's pips, the location figures, the tool cursor's clipped slot and the
// actors painted into the tile cache.
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "game/frame.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/states.h"
#include "game/world/camera.h"
#include "tests/game/drawing/drawing_test_support.h"

namespace {

using lcdui::Graphics;

// A sprite of 2 x 2 blocks: frame f is a block of colour colours[f]; animation a is one looping step
// of frame 0.
Sprite* blocksSprite(const std::vector<uint32_t>& colours, int32_t animations) {
    // Palette index 0 is kept out of the blocks: frame f draws with index f + 1, so colours[9]
    // sits at palette index 10 and is painted by module 9 through element 9. Module, element and
    // frame numbers stay equal, which lets a test pick a colour by frame number alone.
    SpriteDefinition definition;
    definition.palettes = {{0}};
    for (std::size_t frame = 0; frame < colours.size(); ++frame) {
        definition.palettes[0].push_back(colours[frame]);
        definition.modules.push_back(solidModule(2, 2, static_cast<uint8_t>(frame + 1)));
        definition.elements.push_back({static_cast<uint8_t>(frame), 0, 0, 0});
        definition.frames.push_back({1, static_cast<int16_t>(frame)});
    }
    definition.steps = {{0, 1, 0, 0, 0}};
    // Every animation points at the same single step, so animations look alike on a canvas and
    // tests must tell them apart by their index.
    for (int32_t animation = 0; animation < animations; ++animation) {
        definition.animations.push_back({1, 0});
    }
    return spriteOf(definition);
}

// Adds to the drawing fixture the sprites that the HUD pieces paint with, and readers for what
// they leave behind. Each frame that matters has its own colour, so a letter in a row of pixels
// tells which frame was painted.
class HudPiecesTest : public DrawingTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the lines below store into uiSprites, which
        // this class does not create.
        DrawingTest::SetUp();
        // uiSprites[5]: 15 frames, white but for the tails (9 red, 10 green) and the pip (14 blue);
        // 36 animations for the markers.
        std::vector<uint32_t> colours(15, kWhite);
        colours[9] = kRed;
        colours[10] = kGreen;
        colours[14] = kBlue;
        (*statics.references.uiSprites)[kMarkerSprite] = blocksSprite(colours, 36);
        (*statics.references.uiSprites)[0] = blocksSprite({kYellow}, 2);
        takeDebugOutput();
    }
    // The cast is unchecked, so the slot asked for must hold a Sprite or null.
    Sprite* uiSprite(int32_t slot) const { return static_cast<Sprite*>((*statics.references.uiSprites)[slot]); }
    // Gives x then y, so a place can be compared in one expectation and a failure prints both
    // numbers.
    std::vector<int32_t> placed(int32_t slot) const {
        return {(*statics.references.spriteInstanceX)[slot], (*statics.references.spriteInstanceY)[slot]};
    }
    // Builds the text from pieces one pixel wide, top to bottom, so a column uses the same colour
    // letters as row and can be compared with the same kind of string.
    static std::string column(const Canvas& canvas, int32_t x, int32_t y, int32_t height) {
        std::string text;
        for (int32_t i = y; i < y + height; ++i) {
            text += row(canvas, i, x, 1);
        }
        return text;
    }
};

// One update per case reads the stage flags, picks a list and counts over table 1; the
// expectations read the counts from the params of elements 10 and 12 and the icon from element 9.
TEST_F(HudPiecesTest, TheFlagCounterCountsTheFlagsOfTheCaseStage) {
    // Thirteen elements are the fewest that make index 12, the last one the test uses, exist.
    setLayer(GUI_LAYER_OVERLAY, std::vector<GuiElementDefinition>(13));
    // Table 1: entries at levels 2, 1, 0, 2, 1, 2, 2. Table 0 holds the stage flags 6..11.
    std::vector<int16_t> levels = {2, 0, 1, 0, 0, 0, 2, 0, 1, 0, 2, 0, 2, 0};
    // A flag takes two shorts with its level in the first, so the 24 shorts of table 0 hold flags
    // 0 to 11 and flag 11 is the last that fits.
    ObjectArray* tables = newObjectArray(0, 2);
    statics.references.flagTables = tables;
    (*statics.references.flagTables)[1] = shortArrayOf(levels);
    (*statics.references.flagTables)[0] = shortArrayOf(std::vector<int16_t>(24, 0));
    ObjectArray* lists = newObjectArray(0, 5);
    statics.references.stageFlagLists = lists;
    (*statics.references.stageFlagLists)[0] = shortArrayOf({0x100});
    (*statics.references.stageFlagLists)[1] = shortArrayOf({0x101, 0x102});
    (*statics.references.stageFlagLists)[2] = shortArrayOf({0x102});
    (*statics.references.stageFlagLists)[3] = shortArrayOf({0x100, 0x101, 0x103});
    (*statics.references.stageFlagLists)[4] = shortArrayOf({0x100, 0x103, 0x104, 0x105, 0x106});
    struct Case {
        const char* name;
        int32_t stageFlag;  // the highest stage flag of table 0 set, -1 none
        // Expected params of elements 10 and 12. A flag counts as set from level 1 on, so atTwo is
        // never above set.
        int32_t atTwo, set;
        bool iconLit;
    };
    // Traced for list 4: entries 0, 3, 4, 5 and 6 of table 1 are at levels 2, 2, 1, 2 and 2, which
    // gives four at level two and five set. List 1 has entries at levels 1 and 0, so none at two
    // and one set.
    const std::vector<Case> cases = {
        {"no stage flag: list 1", -1, 0, 1, false},
        {"stage flag 6: list 0", 6, 1, 1, true},
        {"stage flag 9: list 3", 9, 2, 3, true},
        {"stage flag 10: list 4", 10, 4, 5, true},
        {"stage flag 11: still list 4", 11, 4, 5, true},
    };
    for (const Case& c : cases) {
        auto* stages = static_cast<ShortArray*>((*statics.references.flagTables)[0]);
        // All six stage flags are rewritten, which also clears the one the previous case set.
        for (int32_t flag = 6; flag <= 11; ++flag) {
            (*stages)[2 * flag] = static_cast<int16_t>(flag == c.stageFlag ? 1 : 0);
        }
        // Hidden first, so that finding them visible afterwards shows that the update itself
        // turned them on, in the unlit case too.
        for (int32_t element = 9; element <= 12; ++element) {
            Game::hideElement(GUI_LAYER_OVERLAY, element);
        }
        // The unlit case expects this 7 to survive, while the other cases expect 20 in its place.
        Game::setElementParam(GUI_LAYER_OVERLAY, 9, 7);
        Game::updateFlagCounter();
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 10), c.atTwo) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 12), c.set) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 9), c.iconLit ? 20 : 7) << c.name;
        for (int32_t element = 9; element <= 12; ++element) {
            EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_OVERLAY, element)) << c.name << ", element " << element;
        }
    }
}

// Runs both buttons through the same steps: start, check the new instance, let it loop, start
// again and count what is left. The last part covers a slot that is already being held.
TEST_F(HudPiecesTest, EachBarButtonAnimatesOverItsOwnElementAndAStartReplacesTheLast) {
    setLayer(GUI_LAYER_BAR, std::vector<GuiElementDefinition>(8));
    struct Case {
        const char* name;
        int32_t (*start)();
        // A pointer to the statics member that remembers the button's running instance; a later
        // start looks there for the one to end.
        int16_t GameStatics::*instance;
        int32_t element, otherElement;
        std::vector<int32_t> place;
        int32_t animation;
    };
    // The elements are crossed over: the left button belongs to element 4 and the right one to
    // element 3. Each case names the other's element as well, to show that it is not marked as
    // animating.
    const std::vector<Case> cases = {
        {"left", &Game::animateLeftBarButton, &GameStatics::leftButtonInstance, 4, 3, {158, 400}, 0},
        {"right", &Game::animateRightBarButton, &GameStatics::rightButtonInstance, 3, 4, {575, 400}, 1},
    };
    for (const Case& c : cases) {
        std::vector<GuiElementDefinition> bar(8);
        bar[static_cast<std::size_t>(c.element)].flags = 0x1;  // a flag of its own, which it keeps
        // A fresh layer per case removes the GUI_ANIMATING flag that the case before left on its
        // element.
        setLayer(GUI_LAYER_BAR, bar);
        const int32_t first = c.start();
        ASSERT_GE(first, 0) << c.name;
        EXPECT_EQ(statics.*c.instance, first) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceSprite(first), uiSprite(0)) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim(first), c.animation) << c.name;
        EXPECT_EQ(placed(first), c.place) << c.name;
        EXPECT_EQ((*statics.references.spriteInstanceLayer)[first], 1) << c.name;
        EXPECT_EQ((*statics.references.spriteInstancePalette)[first], 0) << c.name;
        EXPECT_TRUE(Game::isSpriteInstanceVisible(first)) << c.name;
        EXPECT_NE(field(GUI_LAYER_BAR, c.element, 2) & GUI_ANIMATING, 0) << c.name;
        // The animating flag has to be added to the element's flags, not stored over them, or the
        // 0x1 set above would be lost.
        EXPECT_EQ(field(GUI_LAYER_BAR, c.element, 2) & 0x1, 0x1) << c.name;
        EXPECT_EQ(field(GUI_LAYER_BAR, c.otherElement, 2) & GUI_ANIMATING, 0) << c.name;
        // It loops; a second start ends the first slot.
        for (int32_t tick = 0; tick < 10; ++tick) {
            Game::updateSpriteInstances(-1);
        }
        EXPECT_EQ(Game::getSpriteInstanceSprite(first), uiSprite(0)) << c.name << ": still looping";
        const int32_t second = c.start();
        EXPECT_EQ(statics.*c.instance, second) << c.name;
        // The updates run before the count so that the replaced instance has been taken out of the
        // order list by then.
        Game::updateSpriteInstances(-1);
        Game::updateSpriteInstances(-1);
        int32_t live = 0;
        // Slot numbers are not positions: the live instances are found through
        // spriteInstanceOrder, whose first spriteInstanceCount entries are in use.
        for (int32_t position = 0; position < statics.spriteInstanceCount; ++position) {
            const int32_t slot = (*statics.references.spriteInstanceOrder)[position];
            live += Game::getSpriteInstanceSprite(slot) == uiSprite(0) ? 1 : 0;
        }
        EXPECT_EQ(live, 1) << c.name << ": the first slot ended";
        // The count above takes in every instance of uiSprites[0], and both buttons use that
        // sprite. A left button still running would make the right one's case count two.
        Game::endSpriteInstance(second);
    }
    // A start ends the slot it names for good even while that slot holds its last step.
    drawing::resetSpriteInstances();
    // Made by hand with END_HOLD, since the buttons' own animations loop and would not come to
    // rest on a last step.
    const int32_t held = Game::newSpriteInstance(uiSprite(0), 0, 0, 0, 0, 1, END_HOLD, false, false, -1, -1, 0, 0);
    ASSERT_GE(held, 0);
    (*statics.references.spriteInstanceFlags)[held] |= INSTANCE_HELD;
    // The start ends whatever slot this member names, so the held slot has to be recorded here
    // first.
    statics.leftButtonInstance = static_cast<int16_t>(held);
    Game::animateLeftBarButton();
    Game::updateSpriteInstances(-1);
    Game::updateSpriteInstances(-1);
    EXPECT_EQ(statics.spriteInstanceCount, 1);
    // The held slot is empty while the count is one, so the surviving instance is the new one and
    // sits in another slot.
    EXPECT_EQ(Game::getSpriteInstanceSprite(held), nullptr);
}

// The markers by index: the animation each shows, and whether a deactivated state hides it.
struct MarkerCase {
    const char* name;
    int32_t animation;
    // Compared after MSG_DEACTIVATE has been sent with every marker visible; false means the
    // marker must still be showing.
    bool hiddenOnDeactivate;
};
// A row's position is the marker's index, so rows must keep the order in which makeMarkers fills
// markerInstances. The highest animation named is 35, which is why the fixture's marker sprite has
// 36. Of the 22 rows, 12 are hidden by a deactivation and 10 stay.
const MarkerCase kMarkers[kMarkerCount] = {
    {"list up arrow", 11, true},
    {"list up arrow, pressed", 12, false},
    {"list down arrow", 13, true},
    {"list down arrow, pressed", 14, false},
    {"button-list up arrow", 26, false},
    {"button-list up arrow, pressed", 27, false},
    {"button-list down arrow", 28, false},
    {"button-list down arrow, pressed", 29, false},
    {"text up arrow, shown pair", 32, true},
    {"text up arrow, hidden pair", 33, false},
    {"text down arrow, shown pair", 34, true},
    {"text down arrow, hidden pair", 35, false},
    {"row bracket, left", 3, true},
    {"row bracket, left, second look", 4, true},
    {"row bracket, right", 0, true},
    {"row bracket, right, second look", 1, true},
    {"page arrow, left", 22, true},
    {"page arrow, left, second look", 23, false},
    {"page arrow, right", 24, true},
    {"page arrow, right, second look", 25, false},
    {"spare bracket, left", 5, true},
    {"spare bracket, right", 2, true},
};

TEST_F(HudPiecesTest, TheMarkersAreMadeHiddenEachWithItsAnimationAndADeactivationHidesSome) {
    makeMarkers();
    ShortArray* markers = statics.references.markerInstances;
    // Fatal checks, because the loops below index the array up to kMarkerCount and would read
    // through null or past its end.
    ASSERT_NE(markers, nullptr);
    ASSERT_EQ(markers->length, kMarkerCount);
    std::vector<int32_t> slots;
    for (int32_t marker = 0; marker < kMarkerCount; ++marker) {
        const MarkerCase& c = kMarkers[marker];
        const int32_t slot = (*statics.references.markerInstances)[marker];
        ASSERT_GE(slot, 0) << c.name;
        slots.push_back(slot);
        EXPECT_EQ(Game::getSpriteInstanceSprite(slot), uiSprite(kMarkerSprite)) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim(slot), c.animation) << c.name;
        EXPECT_FALSE(Game::isSpriteInstanceVisible(slot)) << c.name;
        EXPECT_EQ(placed(slot), (std::vector<int32_t>{0, 0})) << c.name;
    }
    // The markers start out hidden. Without showing them all first, the ones expected to be hidden
    // would pass even if the message did nothing.
    for (int32_t slot : slots) {
        Game::setSpriteInstanceVisible(slot, true);
    }
    Game::sendStateMessage(statics.stateLevel, MSG_DEACTIVATE);
    for (int32_t marker = 0; marker < kMarkerCount; ++marker) {
        const MarkerCase& c = kMarkers[marker];
        EXPECT_EQ(Game::isSpriteInstanceVisible(slots[marker]), !c.hiddenOnDeactivate) << c.name;
    }
}

// The panel is given as x 10, y 10, width 40, height 30. That box is the fill; the border lies one
// pixel outside it, and the tail is a separate sprite frame painted at its own position.
TEST_F(HudPiecesTest, ARoundPanelHasAOnePixelBorderRoundCornersAndItsTail) {
    struct Case {
        const char* name;
        int32_t tailX, tailY;
        bool tailLeft;
        // Red is frame 9, the left tail, and green is frame 10, the right one. Two dots lead, so
        // the 2 x 2 block begins at x 60, the tailX passed in.
        std::string tailRow;  // row 45 from x 58
    };
    // Either coordinate at -1 is enough to leave the tail out; the last two cases try each alone.
    const std::vector<Case> cases = {
        {"a left tail", 60, 45, true, "..RR.."},
        {"a right tail", 60, 45, false, "..GG.."},
        {"no tail: x -1", -1, 45, true, "......"},
        {"no tail: y -1", 60, -1, false, "......"},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(100, 60);
        Game::drawRoundPanel(10, 10, 40, 30, c.tailX, c.tailY, 255, c.tailLeft, false, 0x0000FF, 0xFFFF00);
        // Read from x 7: two empty pixels, border at 9, fill from 10 to 49, border at 50, two
        // empty again. The column check below does the same from y 7, with the fill from 10 to 39.
        EXPECT_EQ(row(canvas, 25, 7, 46), "..Y" + std::string(40, 'B') + "Y..") << c.name;
        EXPECT_EQ(column(canvas, 30, 7, 36), "..Y" + std::string(30, 'B') + "Y..") << c.name;
        EXPECT_EQ(canvas.pixel(9, 9), 0) << c.name << ": the corners are round";
        EXPECT_NE(canvas.pixel(10, 10), kBlue565) << c.name << ": so are the fill's";
        EXPECT_EQ(canvas.pixel(16, 16), kBlue565) << c.name;
        // The corner's curve: a circle of radius 5 (arcs 12 wide).
        std::vector<std::string> corner;
        for (int32_t y = 9; y < 13; ++y) {
            corner.push_back(row(canvas, y, 9, 8));
        }
        EXPECT_EQ(corner, (std::vector<std::string>{"...YYYYY", "..YYBBBB", ".YYBBBBB", "YYBBBBBB"})) << c.name;
        EXPECT_EQ(row(canvas, 45, 58, 6), c.tailRow) << c.name;
        if (c.tailRow == "......") {
            // The ink begins at 9 and is 40 + 2 wide and 30 + 2 high, so nothing was painted
            // beyond the border. With a tail the box would reach further down.
            EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{9, 9, 42, 32})) << c.name << ": the panel alone";
        }
    }
}

// Centring takes half the difference in size. The 2 x 2 frame lands at x 20 + (20 - 2) / 2 = 29
// and y 10 + (12 - 2) / 2 = 15. The 30 wide frame would start at 15 and end at 44, so the clip
// leaves x 20 to 39.
TEST_F(HudPiecesTest, TheBrowserPictureIsCentredInItsElementAndClippedToIt) {
    // Element 11 of layer 20 is the picture's place, (20, 10, 20, 12).
    std::vector<GuiElementDefinition> elements(12);
    elements[11].x = 20;
    elements[11].y = 10;
    elements[11].width = 20;
    elements[11].height = 12;
    setLayer(20, elements);
    (*statics.references.stateLayer)[3] = 20;
    (*statics.references.stateLayer)[0] = 20;
    // Frame 0 is a 2 x 2 block, frame 1 a 30 x 2 one (wider than the element).
    SpriteDefinition definition;
    definition.palettes = {{0, kRed, kGreen}};
    definition.modules = {solidModule(2, 2, 1), solidModule(30, 2, 2)};
    definition.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    definition.frames = {{1, 0}, {1, 1}};
    statics.references.browserPicture = spriteOf(definition);
    struct Case {
        const char* name;
        int32_t page;
        int32_t frame;
        std::vector<int32_t> ink;  // x, y, width, height
        // The default lets the first three cases leave the level out. Levels 3 and 0 are the two
        // that the set-up above maps to layer 20.
        int32_t level = 3;         // the state level whose layer holds the element
    };
    const std::vector<Case> cases = {
        {"a small frame in the middle", 0, 0, {29, 15, 2, 2}},
        {"a wide frame cut at the element's sides", 2, 1, {20, 15, 20, 2}},
        {"no page: nothing", -1, 0, {0, 0, 0, 0}},
        {"the first state level", 0, 0, {29, 15, 2, 2}, 0},
        {"level -1: nothing", 0, 0, {0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(60, 30);
        statics.browserPage = c.page;
        // The frame comes from this field and not from the page: the wide case has page 2 but
        // shows frame 1, and the sprite has no frame 2. The page matters here only in that -1
        // paints nothing.
        statics.browserPictureFrame = static_cast<int16_t>(c.frame);
        Game::drawBrowserPicture(c.level);
        EXPECT_EQ(canvas.inkBox(), c.ink) << c.name;
    }
}

// The number of pips is the length of compareObjects less compareRound: 5 - 2 gives three, 5 - 5
// gives none. They are blue because the fixture makes frame 14 blue, and they stand ten pixels
// apart, at x 382, 392 and 402.
TEST_F(HudPiecesTest, TheComparisonShowsOnePipPerCandidateLeft) {
    struct Case {
        const char* name;
        int32_t candidates, round;  // candidates -1: no list drawn up
        std::string pips;  // row 360 from x 380
    };
    const std::vector<Case> cases = {
        {"three left", 5, 2, "..BB........BB........BB........"},
        {"one left", 5, 4, "..BB............................"},
        {"none left", 5, 5, "................................"},
        {"no candidates drawn up", -1, 0, "................................"},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        // With this small clip left in force, pips near x 380 would not show at all.
        Graphics::setClip(canvas.g, 0, 0, 10, 10);  // the pips open the clip to the whole screen
        // A null list is a case of its own, different from an empty one: there is no length to
        // subtract the round from.
        statics.references.compareObjects = c.candidates >= 0 ? newIntArray(c.candidates) : nullptr;
        statics.compareRound = c.round;
        Game::drawCandidatePips();
        EXPECT_EQ(row(canvas, 360, 380, 32), c.pips) << c.name;
        EXPECT_EQ(row(canvas, 358, 380, 32), std::string(32, '.')) << c.name << ": from row 359";
        EXPECT_EQ((std::vector<int32_t>{Graphics::getClipX(canvas.g), Graphics::getClipY(canvas.g)}),
                  (std::vector<int32_t>{0, 0}))
            << c.name;
    }
}

// Paints the expected figures straight from their sprites onto one canvas and the whole scene onto
// another, then compares the two. Position, flip and choice of figure are all checked at once.
TEST_F(HudPiecesTest, TheLocationFiguresStandWhereTheLocationPutsThem) {
    // Figure A shows red then green, figure B blue then white.
    auto figure = [](uint32_t left, uint32_t right) {
        SpriteDefinition definition;
        definition.palettes = {{0, left, right}};
        // The left and right halves differ in colour, so a figure mirrored sideways cannot pass
        // for one that is not.
        definition.modules = {SpriteModule{4, 2, {1, 1, 2, 2, 1, 1, 2, 2}, {}}};
        definition.elements = {{0, 0, 0, 0}};
        definition.frames = {{1, 0}};
        return definition;
    };
    ObjectArray* figures = newObjectArray(0, 2);
    statics.references.locationFigures = figures;
    (*statics.references.locationFigures)[0] = spriteOf(figure(kRed, kGreen));
    (*statics.references.locationFigures)[1] = spriteOf(figure(kBlue, kWhite));
    Game::setViewport(0, 0, 0, 0);  // no view: only the figures
    struct Placement {
        int32_t figure, x, y, flips;
    };
    struct Case {
        const char* name;
        int32_t location;
        int32_t topState;
        std::vector<Placement> placements;
    };
    // Placements are listed in painting order, figure 1 before figure 0. An empty list leaves the
    // expected canvas blank, so the scene must paint nothing: this covers a location without
    // figures and a state other than STATE_LOCATION_VIEW on top.
    const std::vector<Case> cases = {
        {"location 2", 2, STATE_LOCATION_VIEW, {{1, 145, 187, 1}, {0, 630, 199, 0}}},
        {"location 4", 4, STATE_LOCATION_VIEW, {{1, 145, 187, 1}, {0, 630, 199, 0}}},
        {"location 13", 13, STATE_LOCATION_VIEW, {{1, 223, 198, 1}, {0, 630, 199, 0}}},
        {"location 3", 3, STATE_LOCATION_VIEW, {{0, 158, 187, 1}}},
        {"location 5 has none", 5, STATE_LOCATION_VIEW, {}},
        {"under a dialog box none", 2, STATE_DIALOG_BOX, {}},
    };
    IntArray* stack = statics.references.stateStack;
    // Each case overwrites the top of the state stack, so the entry is kept here and put back
    // after the loop.
    const int32_t entry = (*stack)[statics.stateLevel];
    for (const Case& c : cases) {
        (*statics.references.stateStack)[statics.stateLevel] = c.topState;
        statics.currentLocation = c.location;
        Canvas expected(kGameWidth, kGameHeight);
        for (const Placement& p : c.placements) {
            auto* sprite = static_cast<Sprite*>((*statics.references.locationFigures)[p.figure]);
            Sprite::paintFrame(sprite, expected.g, 0, p.x, p.y, p.flips, 0, 0);
        }
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        Game::paintScene();
        // The ink box comes first because its failure prints numbers; the pixel comparison is
        // exact but can only report true or false.
        EXPECT_EQ(canvas.inkBox(), expected.inkBox()) << c.name;
        EXPECT_TRUE(canvas.pixels() == expected.pixels()) << c.name;
    }
    (*statics.references.stateStack)[statics.stateLevel] = entry;
}

// Checks that the animation, end mode and end event passed in reach the instance unchanged, and
// that it is given the view as its clip area.
TEST_F(HudPiecesTest, TheToolCursorsSlotIsClippedToTheView) {
    // Four animations make 3, the one asked for below, the last valid index.
    statics.references.toolCursorSprite = blocksSprite({kCyan}, 4);
    Game::setViewport(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
    statics.scrollRight = kSceneBandWidth;
    statics.sceneHeight = kSceneBandHeight;
    Game::setCameraNow(100, 50);
    Game::showCursorSlotClipped(1, 3, END_HOLD, 0x105);
    const int32_t slot = (*statics.references.cursorInstances)[1];
    ASSERT_GE(slot, 0);
    EXPECT_EQ(Game::getSpriteInstanceSprite(slot), statics.references.toolCursorSprite);
    EXPECT_EQ(Game::getSpriteInstanceAnim(slot), 3);
    EXPECT_EQ((*statics.references.spriteInstanceEndMode)[slot], END_HOLD);
    EXPECT_EQ((*statics.references.spriteInstanceEndEvent)[slot], 0x105);
    EXPECT_EQ((*statics.references.spriteInstanceClipArea)[slot], CLIP_VIEW);
    // The y expected is the camera's 50 moved down by the top of the scene band, while x is the
    // camera's 100 as it stands.
    EXPECT_EQ(placed(slot), (std::vector<int32_t>{100, 50 + kSceneBandY}));
}

// The cache's own rows start at 0 while the view on the screen starts at kSceneBandY. After the
// call the view and its clip must have their screen values, yet drawGraphics must still be the
// cache.
TEST_F(HudPiecesTest, ActorsGoIntoTheTileCacheWithTheViewAtItsTop) {
    Game::setViewport(0, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
    Canvas cache(kSceneBandWidth, kSceneBandHeight);
    Graphics* tileCache = cache.g;
    statics.references.tileCacheGraphics = tileCache;
    Game::paintActorsToTileCache(-1);
    EXPECT_EQ(statics.references.drawGraphics, tileCache) << "the callers go on drawing into the cache";
    EXPECT_EQ(statics.viewY, kSceneBandY);
    // viewClip holds x, y, width and height in that order; comparing it as one vector shows all
    // four on a failure.
    EXPECT_EQ((std::vector<int32_t>{statics.viewClip[0], statics.viewClip[1], statics.viewClip[2], statics.viewClip[3]}),
              (std::vector<int32_t>{0, kSceneBandY, kSceneBandWidth, kSceneBandHeight}));
}

}  // namespace
