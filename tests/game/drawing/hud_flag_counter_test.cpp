// The HUD's flag counter: the flags at level two and the flags set of the case stage's list, and
// its icon lit from the first stage on.
#include <vector>

#include "game/drawing/gui.h"
#include "tests/game/drawing/hud_test_fixture.h"

namespace {

// Checks how Game::updateFlagCounter turns the flag tables and the case stage into the params of
// overlay elements 9, 10 and 12. The test fills the shared statics with two flag tables and five
// flag lists, then for each case sets at most one stage flag, resets the elements, runs the update
// once and reads the params back. Tables and lists must be in place before the first update, and
// the reset is per case because the layer carries over from one case to the next.
class HudFlagCounterTest : public HudPiecesTest {};

TEST_F(HudFlagCounterTest, TheFlagCounterCountsTheFlagsOfTheCaseStage) {
    setLayer(GUI_LAYER_OVERLAY, std::vector<GuiElementDefinition>(13));
    // Table 1: entries at levels 2, 1, 0, 2, 1, 2, 2. Table 0 holds the stage flags 6..11.
    std::vector<int16_t> levels = {2, 0, 1, 0, 0, 0, 2, 0, 1, 0, 2, 0, 2, 0};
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
        int32_t atTwo, set;
        bool iconLit;
    };
    // A list entry such as 0x103 names table 1, entry 3. Stage flag 9 picks list 3, whose entries
    // 0, 1 and 3 are at levels 2, 1 and 2: two at level two, three set.
    const std::vector<Case> cases = {
        {"no stage flag: list 1", -1, 0, 1, false},
        {"stage flag 6: list 0", 6, 1, 1, true},
        {"stage flag 9: list 3", 9, 2, 3, true},
        {"stage flag 10: list 4", 10, 4, 5, true},
        {"stage flag 11: still list 4", 11, 4, 5, true},
    };
    for (const Case& c : cases) {
        auto* stages = static_cast<ShortArray*>((*statics.references.flagTables)[0]);
        for (int32_t flag = 6; flag <= 11; ++flag) {
            (*stages)[2 * flag] = static_cast<int16_t>(flag == c.stageFlag ? 1 : 0);
        }
        for (int32_t element = 9; element <= 12; ++element) {
            Game::hideElement(GUI_LAYER_OVERLAY, element);
        }
        // Param 7 differs from the lit value 20, so an unlit icon shows as a 7 left alone.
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

}  // namespace
