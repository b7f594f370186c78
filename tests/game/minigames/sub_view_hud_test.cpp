// What each sub-view's activation puts up over the scene: its bar (text and centre icon), the timer
// bar and the HUD drawn whole, the cursor's hotspot indicators made afresh, the games' hint and title,
// the slider's overlay and bar.
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite_instances.h"
#include "game/world/camera.h"
#include "tests/game/minigames/sub_view_test_support.h"

namespace {

class SubViewHudTest : public SubViewTest {};

// On activation each sub-view shows its own bar (its text and its centre icon), starts its scroll at
// the scene's left edge, redraws its timer bar (the slider has none) and makes the cursor's four
// hotspot indicators afresh, hidden, each with its own animation.
TEST_F(SubViewHudTest, EachSubViewShowsItsBarAndMakesTheCursorIndicatorsHidden) {
    struct Case {
        const char* name;
        void (*handler)(int32_t, int32_t);
        int32_t barText;
        int32_t scrollRight;  // the scroll starts at 0
        bool timerRedrawn;
        bool overlayRedrawn;
        bool softkeysDrawn;
        int32_t sceneWidth;
        bool tilesAfresh;  // the tile cache drawn afresh
    };
    // The pair game's board is one screen wide; the others scroll over the scene (1200 wide here).
    const Case cases[] = {
        {"the picture comparison", &Game::comparisonViewState, 0x1B07, 1200, true, true, true, 1200, true},
        {"the pair game", &Game::pairGameViewState, 0x1B07, 800, true, true, true, 800, true},
        {"the slider", &Game::sliderViewState, 0x1709, 1200, false, false, false, 1200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.sceneSlot = 0;
        setBackground();
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, -1);
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, -1);
        ShortArray* slots = statics.references.cursorInstances;
        for (int32_t index = CURSOR_FIRST_INDICATOR; index < kCursorSlots; ++index) {
            (*slots)[index] = -1;
        }
        statics.sceneWidth = 1200;
        statics.scrollLeft = 50;
        statics.scrollRight = -1;
        (*statics.references.guiRedrawMode)[GUI_LAYER_TIMER] = 0;
        (*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] = 0;
        statics.softkeyLayerActive = -1;  // as the loading state leaves it
        statics.lastTileColumn = 7;
        // The cursor showing another look (a tool's) before: the view starts it afresh, idle.
        Game::showCursorInstance(static_cast<Sprite*>((*statics.references.uiSprites)[kCursorSprite]), CURSOR_MAIN, 3,
                                 END_LOOP, 0);
        c.handler(level(), MSG_ACTIVATE);
        EXPECT_EQ(Game::getSpriteInstanceAnim((*slots)[CURSOR_MAIN]), 0) << "the cursor idle";
        EXPECT_EQ((std::vector<int32_t>{statics.scrollLeft, statics.scrollRight}),
                  (std::vector<int32_t>{0, c.scrollRight}));
        EXPECT_EQ(((*statics.references.guiRedrawMode)[GUI_LAYER_TIMER] & GUI_REDRAW_FULL) != 0, c.timerRedrawn);
        EXPECT_EQ(((*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] & GUI_REDRAW_FULL) != 0, c.overlayRedrawn)
            << "the HUD drawn whole";
        EXPECT_EQ(statics.sceneWidth, c.sceneWidth) << "the pair game's board is one screen wide";
        EXPECT_EQ(statics.lastTileColumn != 7, c.tilesAfresh) << "the tile cache drawn afresh";
        EXPECT_EQ(statics.softkeyLayerActive, c.softkeysDrawn ? 0 : -1) << "the soft key bar drawn again (the slider leaves it as it is)";
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT), c.barText);
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE), BAR_ICON_IDLE);
        for (int32_t index = CURSOR_FIRST_INDICATOR; index < kCursorSlots; ++index) {
            const int32_t slot = (*slots)[index];
            ASSERT_GE(slot, 0) << "indicator " << index;
            EXPECT_EQ(Game::getSpriteInstanceAnim(slot), index + 4) << "indicator " << index;
            EXPECT_FALSE(Game::isSpriteInstanceVisible(slot)) << "indicator " << index;
        }
    }
    // The board is one screen wide also when the view comes back with a scroll of its own.
    statics.scrollLeft = 50;
    statics.scrollRight = 900;
    Game::pairGameViewState(level(), MSG_ACTIVATE);
    EXPECT_EQ((std::vector<int32_t>{statics.scrollLeft, statics.scrollRight}), (std::vector<int32_t>{0, 800}));
}

// The comparison and the pair game show the HUD's hint and its parameter (none) over the scene, and
// the scene's title as the label.
TEST_F(SubViewHudTest, TheGameSubViewsShowTheHintWithoutParameterAndTheTitle) {
    struct Case {
        const char* name;
        void (*handler)(int32_t, int32_t);
    };
    const Case cases[] = {
        {"the picture comparison", &Game::comparisonViewState},
        {"the pair game", &Game::pairGameViewState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.sceneSlot = 0;
        setBackground();
        setRecordWord(static_cast<CActor*>((*statics.references.backgroundActors)[0]), BackgroundWord::title, 77);
        for (const int32_t element : {GUI_OVERLAY_HINT, GUI_OVERLAY_HINT_PARAM}) {
            Game::hideElement(GUI_LAYER_OVERLAY, element);
        }
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM, 5);
        Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TEXT + 1);
        c.handler(level(), MSG_ACTIVATE);
        EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT));
        EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM));
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM), -1);
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL), 77);
        EXPECT_EQ(field(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GuiElement::TYPE), GUI_TYPE_TEXT) << "drawn as a text";
        EXPECT_EQ(statics.hudLabel, 77);
    }
}

// The slider shows the HUD's overlay and its bottom bar.
TEST_F(SubViewHudTest, TheSliderShowsTheOverlayAndTheBar) {
    statics.sceneSlot = 0;
    setBackground();
    statics.showLayer12 = 0;
    statics.showLayer10 = 0;
    Game::sliderViewState(level(), MSG_ACTIVATE);
    EXPECT_EQ(statics.showLayer12, 1);
    EXPECT_EQ(statics.showLayer10, 1);
}

}  // namespace
