// The list arrows' touch areas: a stylus held inside an area shows the pressed look of its arrow
// while the list can move that way; where the button list's arrows stand beside its rows.
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/input.h"
#include "tests/game/drawing/drawing_test_support.h"

namespace {

constexpr int32_t kLayer = 3;

// The markers' sprite: frame 0 a red block 4 wide and 2 high, and 36 looping animations of it.
Sprite* markerSprite() {
    SpriteDefinition definition;
    definition.palettes = {{0, kRed}};
    definition.modules = {solidModule(4, 2, 1)};
    definition.elements = {{0, 0, 0, 0}};
    definition.frames = {{1, 0}};
    definition.steps = {{0, 1, 0, 0, 0}};
    definition.animations.assign(36, {1, 0});
    return spriteOf(definition);
}

class ListArrowAreasTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        (*statics.references.uiSprites)[kMarkerSprite] = markerSprite();
        makeMarkers();
        statics.currentDrawList = 0;
        takeDebugOutput();
    }
    // A list of 10 items showing 3 to 5 with item 4 selected: it can move both ways.
    void listInTheMiddle() {
        (*statics.references.drawListCount)[0] = 10;
        (*statics.references.drawListFirst)[0] = 3;
        (*statics.references.drawListLast)[0] = 5;
        (*statics.references.drawListSelection)[0] = 4;
    }
    void stylus(int32_t state, int32_t x, int32_t y) {
        statics.pointerState = state;
        statics.pointerX = 480 - y;
        statics.pointerY = x;
    }
    // The looks shown, in marker order: up, up pressed, down, down pressed.
    std::string looks() const {
        std::string text;
        for (int32_t marker = 0; marker < 4; ++marker) {
            text += Game::isSpriteInstanceVisible((*statics.references.markerInstances)[marker]) ? 'V' : '.';
        }
        return text;
    }
};

TEST_F(ListArrowAreasTest, AStylusInsideAnArrowsAreaShowsItPressed) {
    struct Case {
        const char* name;
        int32_t state, x, y;
        std::string looks;
    };
    const std::vector<Case> cases = {
        {"no stylus", POINTER_NONE, 380, 350, "V.V."},
        {"down area, near corner", POINTER_PRESSED, 376, 346, "V..V"},
        {"down area, far corner", POINTER_PRESSED, 389, 354, "V..V"},
        {"down area, dragged", POINTER_DRAGGED, 380, 350, "V..V"},
        {"down area's left edge is outside", POINTER_PRESSED, 375, 350, "V.V."},
        {"down area's right edge is outside", POINTER_PRESSED, 390, 350, "V.V."},
        {"down area's bottom edge is outside", POINTER_PRESSED, 380, 355, "V.V."},
        {"up area, near corner", POINTER_PRESSED, 376, 241, ".VV."},
        {"up area, far corner", POINTER_PRESSED, 389, 249, ".VV."},
        {"up area's top edge is outside", POINTER_PRESSED, 380, 240, "V.V."},
        {"released in the down area", POINTER_RELEASED, 380, 350, "V.V."},
    };
    for (const Case& c : cases) {
        [[maybe_unused]] Canvas canvas = useCanvas();
        listInTheMiddle();
        stylus(c.state, c.x, c.y);
        setLayer(kLayer, {{GUI_TYPE_LIST_ARROWS, 0, 0, 300, 200, 20, 100, -1}});
        Game::drawGuiElement(kLayer, 0, false);
        EXPECT_EQ(looks(), c.looks) << c.name;
        // Pressed or not, an up arrow sits on the element's top-left corner, a down arrow's bottom on
        // its bottom edge.
        for (int32_t marker = 0; marker < 4; ++marker) {
            const int32_t slot = (*statics.references.markerInstances)[marker];
            if (Game::isSpriteInstanceVisible(slot)) {
                EXPECT_EQ((*statics.references.spriteInstanceX)[slot], 300) << c.name << ", marker " << marker;
                EXPECT_EQ((*statics.references.spriteInstanceY)[slot], marker < 2 ? 200 : 298)
                    << c.name << ", marker " << marker;
            }
        }
    }
}

TEST_F(ListArrowAreasTest, AnArrowThatCannotMoveTheListIsNeitherShownNorPressed) {
    struct Case {
        const char* name;
        int32_t first, last, selection;
        int32_t x, y;  // the stylus, held
        std::string looks;
    };
    const std::vector<Case> cases = {
        {"at the top, pressing up", 0, 2, 0, 380, 245, "..V."},
        {"at the bottom, pressing down", 7, 9, 9, 380, 350, "V..."},
        {"one item below the last shown: down", 7, 8, 8, 10, 10, "V.V."},
        {"all shown, pressing down", 0, 9, 0, 380, 350, "...."},
        {"the second item selected at the top: both", 0, 2, 1, 10, 10, "V.V."},
        {"all shown, the last selected", 0, 9, 9, 10, 10, "...."},
    };
    for (const Case& c : cases) {
        [[maybe_unused]] Canvas canvas = useCanvas();
        (*statics.references.drawListCount)[0] = 10;
        (*statics.references.drawListFirst)[0] = c.first;
        (*statics.references.drawListLast)[0] = c.last;
        (*statics.references.drawListSelection)[0] = c.selection;
        stylus(POINTER_PRESSED, c.x, c.y);
        setLayer(kLayer, {{GUI_TYPE_LIST_ARROWS, 0, 0, 300, 200, 20, 100, -1}});
        Game::drawGuiElement(kLayer, 0, false);
        EXPECT_EQ(looks(), c.looks) << c.name;
    }
}

// A current list the game does not have shows no arrows, whatever lies after the lists' tables.
TEST_F(ListArrowAreasTest, ACurrentListPastTheTablesShowsNoArrows) {
    [[maybe_unused]] Canvas canvas = useCanvas();
    // Each table is replaced by one an element longer, the list past the end able to move both ways;
    // the replacements stay (the tables are the game's, reached from the statics throughout).
    GameReferenceStatics& references = statics.references;
    IntArray** tables[] = {&references.drawListCount, &references.drawListFirst, &references.drawListLast,
                           &references.drawListSelection};
    const int32_t values[] = {10, 3, 5, 4};
    for (int32_t i = 0; i < 4; ++i) {
        *tables[i] = newIntArray(kDrawListCount + 1);
        (**tables[i])[kDrawListCount] = values[i];
        (*tables[i])->length = kDrawListCount;
    }
    stylus(POINTER_NONE, 0, 0);
    setLayer(kLayer, {{GUI_TYPE_LIST_ARROWS, 0, 0, 300, 200, 20, 100, -1}});
    for (const int32_t list : {kDrawListCount, -1}) {
        statics.currentDrawList = list;
        Game::drawGuiElement(kLayer, 0, false);
        EXPECT_EQ(looks(), "....") << list;
    }
    for (IntArray** table : tables) {
        (*table)->length = kDrawListCount + 1;
    }
}

// A panel drawn over a list draws in its own rectangle and leaves the list's arrows as they were.
TEST_F(ListArrowAreasTest, APanelLeavesTheListsArrowsAlone) {
    Canvas canvas = useCanvas(400, 400);
    listInTheMiddle();
    const std::string before = looks();
    setLayer(kLayer, {{GUI_TYPE_PANEL, 0, 0, 300, 200, 20, 100, -1}});
    Game::drawGuiElement(kLayer, 0, false);
    EXPECT_EQ(looks(), before);
    EXPECT_EQ(before, "....");
    // The panel's border rings its rectangle, cut at the sides by the element's own clip.
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{300, 199, 20, 102}));
}

// The button list's arrows span its rows: the down arrow's bottom sits on the last row shown, a
// list shorter than the rows pulling it up a row (38 pixels, or 20 in a compact list) per row
// missing.
TEST_F(ListArrowAreasTest, TheButtonListsDownArrowSitsOnItsLastRow) {
    struct Case {
        const char* name;
        int32_t compact;
        int32_t phase;  // the interrogation's; 3 presents evidence
        int32_t count;
        int32_t downY;
    };
    const std::vector<Case> cases = {
        {"four rows", 0, 0, 4, 298},
        {"more than four", 0, 0, 9, 298},
        {"two of four rows", 0, 0, 2, 298 - 2 * 38},
        {"compact: three rows", 1, 0, 3, 298},
        {"compact: two of three", 1, 0, 2, 298 - 20},
        {"compact: one of three", 1, 0, 1, 298 - 2 * 20},
        {"presenting evidence is compact", 0, 3, 2, 298 - 20},
        {"another phase is not", 0, 2, 3, 298 - 38},
    };
    for (const Case& c : cases) {
        [[maybe_unused]] Canvas canvas = useCanvas();
        statics.compactList = c.compact;
        statics.interrogationPhase = c.phase;
        (*statics.references.drawListCount)[0] = c.count;
        setLayer(kLayer, {{GUI_TYPE_BUTTON_LIST_ARROWS, 0, 0, 300, 200, 20, 100, -1}});
        Game::drawGuiElement(kLayer, 0, false);
        const int32_t up = (*statics.references.markerInstances)[4];
        const int32_t down = (*statics.references.markerInstances)[6];
        EXPECT_EQ((*statics.references.spriteInstanceY)[up], 200) << c.name;
        EXPECT_EQ((*statics.references.spriteInstanceY)[down], c.downY) << c.name;
        EXPECT_EQ((*statics.references.spriteInstanceX)[down], 300) << c.name;
    }
    statics.compactList = 0;
    statics.interrogationPhase = 0;
}

}  // namespace
