// The cursor over the sub-views: the comparison hides it, the board's frames put the main cursor
// away, and the view below places its cursor afresh once a sub-view is left.
#include <string>

#include "game/world/camera.h"
#include "tests/game/minigames/sub_view_test_support.h"

namespace {

class SubViewCursorTest : public SubViewTest {};

// The comparison's activation hides the cursor: the pictures are looked at, not pointed at.
TEST_F(SubViewCursorTest, TheComparisonsActivationHidesTheCursor) {
    statics.sceneSlot = 0;
    setBackground();
    ShortArray* cursor = statics.references.cursorInstances;
    ASSERT_NE(cursor, nullptr);
    statics.cursorOff = 0;
    statics.cursorBlocked = 0;
    Game::comparisonViewState(level(), MSG_ACTIVATE);
    for (int32_t i = 0; i < cursor->length; ++i) {
        EXPECT_FALSE(Game::isSpriteInstanceVisible((*cursor)[i])) << i;
    }
    EXPECT_NE(statics.hintWord & HINT_CURSOR_HIDDEN, 0) << "the cursor stays hidden";
}

// The board is played on its cards: each of its frames puts the main cursor away and leaves its
// companion as it is.
TEST_F(SubViewCursorTest, EachBoardFrameHidesTheMainCursor) {
    statics.sceneSlot = 0;
    setBackground();
    Game::resetCursor();
    ShortArray* cursor = statics.references.cursorInstances;
    for (const int32_t index : {CURSOR_MAIN, CURSOR_COMPANION}) {
        ASSERT_GE((*cursor)[index], 0) << index;
        Game::setSpriteInstanceVisible((*cursor)[index], true);
    }
    statics.minigamePhase = 5;  // won: no timer step
    Game::pairGameViewState(level(), MSG_UPDATE);
    EXPECT_FALSE(Game::isSpriteInstanceVisible((*cursor)[CURSOR_MAIN]));
    EXPECT_TRUE(Game::isSpriteInstanceVisible((*cursor)[CURSOR_COMPANION]));
}

// Each sub-view, deactivated or left, has the view below place its cursor afresh when it comes back.
TEST_F(SubViewCursorTest, EachSubViewLeavesTheViewBelowToPlaceItsCursorAfresh) {
    for (const SubView& c : kSubViews) {
        for (const int32_t message : {MSG_DEACTIVATE, MSG_EXIT}) {
            SCOPED_TRACE(std::string(c.name) + (message == MSG_EXIT ? ", left" : ", deactivated"));
            statics.viewInitialised = 1;
            c.handler(level(), message);
            EXPECT_EQ(statics.viewInitialised, 0);
        }
    }
}

}  // namespace
