// The tip pages: where the first one leads when it is left (the summary or the second tip page), the
// picture they show while open, and that picture taken down by a loading screen over them.
#include <vector>

#include "game/script/actions.h"
#include "game/world/location.h"
#include "tests/game/screens/screen_test_support.h"

namespace {

class GuiPageTipsTest : public GuiPageOverLocationTest {
protected:
    int32_t shownPage() const { return (*statics.references.stateLayer)[statics.stateLevel]; }
    // The case's progress: the highest of flags 6..11 of flag table 0 that is raised, less 7.
    void setProgress(int32_t progress) {
        ShortArray* table = newShortArray(24);
        ObjectArray* tables = newObjectArray(0, 1);
        statics.references.flagTables = tables;
        (*tables)[0] = table;
        if (progress > 0) {
            (*table)[2 * (progress + 7)] = 1;
        }
        ASSERT_EQ(Game::caseProgress(), progress);
    }
};

// Where the first tip page leads when it is left: the summary page in its place, or the second tip
// page at the end of a first case whose summary has not been shown.
void leaveTipPage(GameStatics& statics, int16_t mode, int16_t summaryShown) {
    (*statics.references.statistics)[16] = mode;
    (*statics.references.summaryWords)[1] = summaryShown;
    Game::openGuiPage(GUI_PAGE_CASE_RESULT, 0, false);
    Game::leavePage(GUI_PAGE_CASE_RESULT);
}

TEST_F(GuiPageTipsTest, TheFirstTipPageGivesWayToTheSummary) {
    struct Case {
        const char* name;
        int16_t mode;
        int16_t summaryShown;
        int32_t progress;
    };
    const Case cases[] = {
        {"another mode", 0, 0, 4},
        {"mode 2", 2, 0, 4},
        {"the summary shown already", 1, 1, 4},
        {"before the case's end", 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLocationView();
        setProgress(c.progress);
        leaveTipPage(statics, c.mode, c.summaryShown);
        ASSERT_EQ(Game::topStateId(), STATE_GUI_PAGE);
        EXPECT_EQ(shownPage(), GUI_PAGE_SUMMARY);
        EXPECT_EQ(statics.stateLevel, 1) << "the tip page is not kept below";
    }
}

TEST_F(GuiPageTipsTest, TheFirstTipPageGivesWayToTheSecondAtTheEndOfAFirstCase) {
    enterLocationView();
    setProgress(4);
    leaveTipPage(statics, 1, 0);
    ASSERT_EQ(Game::topStateId(), STATE_GUI_PAGE);
    EXPECT_EQ(shownPage(), GUI_PAGE_SECOND_TIP_PICTURE);
    EXPECT_EQ(statics.stateLevel, 1) << "the tip page is not kept below";
}

TEST_F(GuiPageTipsTest, TheTipPagesShowTheirPictureWhileOpen) {
    // The picture's sprite, data entry 77, is loaded already.
    SpriteDefinition definition = markerSprite(2, kRed);
    Sprite* picture = spriteOf(definition);
    statics.references.tipSprite = picture;
    statics.tipSpriteEntry = 77;
    ObjectArray* tips = newObjectArray(0, 4);
    statics.references.loadingTips = tips;
    struct Case {
        const char* name;
        int32_t page;
        int32_t tip;  // the one tip whose picture is entry 77; the others name an entry there is not
        int32_t x;
        int32_t animation;
    };
    const Case cases[] = {{"the first tip page", GUI_PAGE_CASE_RESULT, 0, 631, 1}, {"the second", GUI_PAGE_SECOND_TIP_PICTURE, 3, 608, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t tip = 0; tip < 4; ++tip) {
            ShortArray* record = shortArrayOf({0, 0, static_cast<int16_t>(tip == c.tip ? 77 : 76)});
            (*tips)[tip] = record;
        }
        enterLocationView();
        Game::openGuiPage(c.page, 0, false);
        const int32_t slot = statics.tipPictureInstance;
        ASSERT_GE(slot, 0);
        EXPECT_EQ(Game::getSpriteInstanceSprite(slot), picture);
        EXPECT_EQ((*statics.references.spriteInstanceX)[slot], c.x);
        EXPECT_EQ((*statics.references.spriteInstanceY)[slot], 199);
        EXPECT_EQ(Game::getSpriteInstanceAnim(slot), c.animation);
        Game::popState();
        EXPECT_EQ(statics.tipPictureInstance, -1) << "the picture goes with the page";
    }
    // A tip page opened over another ends the other's picture: one picture shows at a time.
    enterLocationView();
    Game::openGuiPage(GUI_PAGE_CASE_RESULT, 0, false);
    const int32_t first = statics.tipPictureInstance;
    Game::openGuiPage(GUI_PAGE_SECOND_TIP_PICTURE, 0, false);
    ASSERT_NE(statics.tipPictureInstance, first);
    EXPECT_NE((*statics.references.spriteInstanceFlags)[first] & INSTANCE_ENDING, 0) << "the first page's picture";
    EXPECT_EQ((*statics.references.spriteInstanceFlags)[statics.tipPictureInstance] & INSTANCE_ENDING, 0);
    Game::popStatesUntil(STATE_LOCATION_VIEW);
}

// A loading screen over a tip page, whose picture stands still at its end, takes that picture down as
// it gives way to a screen over it: the picture is gone after the next ticks.
TEST_F(GuiPageTipsTest, ALoadingScreenOverATipPageTakesItsHeldPictureDown) {
    Sprite* picture = spriteOf(markerSprite(2, kRed));
    statics.references.tipSprite = picture;
    statics.tipSpriteEntry = 77;
    ObjectArray* tips = newObjectArray(0, 1);
    statics.references.loadingTips = tips;
    (*tips)[0] = shortArrayOf({0, 0, 77});
    enterLocationView();
    Game::openGuiPage(GUI_PAGE_CASE_RESULT, 0, false);
    const int32_t held = statics.tipPictureInstance;
    ASSERT_GE(held, 0);
    ASSERT_EQ(Game::getSpriteInstanceSprite(held), picture);
    (*statics.references.spriteInstanceFlags)[held] |= INSTANCE_HELD;  // as its animation's end leaves it
    statics.loadingCount = 0;
    Game::addLoadingStep(STEP_PAUSE, -1);
    Game::addLoadingStep(STEP_END, -1);
    Game::pushState(STATE_LOADING_PROGRAM);
    update();  // activates it
    ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    Game::pushState(STATE_UNHANDLED_9);
    EXPECT_EQ(statics.tipPictureInstance, -1);
    Game::updateSpriteInstances(-1);
    Game::updateSpriteInstances(-1);
    EXPECT_EQ(Game::findSpriteInstance(picture, -1), -1);
    Game::popStatesUntil(STATE_LOCATION_VIEW);
}

}  // namespace
