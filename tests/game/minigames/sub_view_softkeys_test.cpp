// The sub-views' soft keys: the two games' are the entries their background actor names, the right
// one from its eleventh extra word and the left one from its twelfth, and the comparison's scan offers
// only the right one; the slider offers the leaving entry on the right whatever its location's
// background names.
#include <vector>

#include "game/states.h"
#include "tests/game/minigames/sub_view_test_support.h"

namespace {

class SubViewSoftkeysTest : public SubViewTest {};

TEST_F(SubViewSoftkeysTest, EachSubViewTakesItsBackgroundsSoftkeysSideForSide) {
    for (const SubView& c : kSubViews) {
        if (c.handler == &Game::sliderViewState) {
            continue;
        }
        SCOPED_TRACE(c.name);
        statics.sceneSlot = 0;
        setBackground();
        Game::setSoftkeys(-1, -1);
        c.handler(level(), MSG_ACTIVATE);
        EXPECT_EQ(statics.rightSoftkey, kRightEntry);
        EXPECT_EQ(statics.leftSoftkey, kLeftEntry);
        EXPECT_NE(statics.rightSoftkeyFrame, 0) << "the right button's look";
        EXPECT_NE(statics.leftSoftkeyFrame, 0) << "the left button's look";
    }
}

// The slider is a screen over its location's own view, whose background names the location's soft
// keys ("Menu"): it offers entry 3 on the right, the one the screens left with the right softkey show
// ("Back" as in the games), and nothing on the left.
TEST_F(SubViewSoftkeysTest, TheSliderOffersTheLeavingSoftkeyNotItsLocations) {
    statics.sceneSlot = 0;
    setBackground();
    Game::setSoftkeys(-1, -1);
    Game::sliderViewState(level(), MSG_ACTIVATE);
    EXPECT_EQ(statics.rightSoftkey, 3);
    EXPECT_EQ(statics.leftSoftkey, 0);
}

// While the pictures are compared the comparison offers only its background's right soft key.
TEST_F(SubViewSoftkeysTest, TheComparisonsScanOffersOnlyTheRightSoftkey) {
    statics.sceneSlot = 0;
    setBackground();
    // A tile cache not drawn yet: the scan waits.
    IntArray* tileWidths = intArrayOf({10});
    statics.references.sceneTileWidth = tileWidths;
    IntArray* tileHeights = intArrayOf({10});
    statics.references.sceneTileHeight = tileHeights;
    statics.tileCacheWidth = 100;
    statics.tileCacheHeight = 100;
    statics.lastTileColumn = -10;
    statics.lastTileRow = -10;
    Game::setSoftkeys(7, 8);
    statics.minigamePhase = 2;
    Game::comparisonViewState(level(), MSG_UPDATE);
    EXPECT_EQ((std::vector<int32_t>{statics.rightSoftkey, statics.leftSoftkey}), (std::vector<int32_t>{kRightEntry, 0}));
}


}  // namespace
