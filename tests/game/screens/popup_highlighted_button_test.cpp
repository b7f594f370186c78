// Where a popup's button list paints its highlighted button: on the row the item's place, the list's
// length and the item's top give.
#include "tests/game/screens/popup_list_test_support.h"

namespace {

class PopupHighlightedButtonTest : public PopupListTest {};

// The highlighted item of a button list is painted as the highlighted button (frame 12 of the
// buttons' sprite) at x 220, on the button row its place and the list's length give.
TEST_F(PopupHighlightedButtonTest, TheHighlightedButtonStandsOnItsRow) {
    constexpr int32_t kDownKey = 20;
    (*statics.references.uiSprites)[0] = highlightedButtonSprite();
    struct Case {
        const char* name;
        int32_t popup;
        int32_t downs;  // presses of Down after opening
        int32_t buttonY;
    };
    const std::vector<Case> cases = {
        {"three items", kChoiceTemplate, 0, 204},
        {"four items: the item's own row", kFourTemplate, 0, 117},
        {"five items", kFiveTemplate, 0, 154},
        {"five items, the second highlighted", kFiveTemplate, 1, 214},
        {"five items, the third highlighted", kFiveTemplate, 2, 274},
        {"six items", kLongTemplate, 0, 154},
    };
    for (const Case& c : cases) {
        screens::openPopup(c.popup);
        ASSERT_GT(framesUntilOpen(), 0) << c.name;
        for (int32_t i = 0; i < c.downs; ++i) {
            pressKey(kDownKey);
            frame();
        }
        frame();
        std::vector<int32_t> found;
        for (int32_t y = 0; y < 480 && found.empty(); ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                if (backBufferPixel(x, y) == toRGB565(kButtonInk)) {
                    found = {x, y};
                    break;
                }
            }
        }
        EXPECT_EQ(found, (std::vector<int32_t>{220, c.buttonY})) << c.name;
        Game::popState();
        frame();
    }
}

// The highlighted button's row goes by the item's top. In a long list: above 210 the first row (154),
// from 210 to 270 the second (214), from 271 the third (274); in a list of three: above 247 at 204,
// else at 264; in a list of two: above 247 at 192, else at 252. The popup is moved down to put its
// first item's top (171 in the long list and 136 in the titled list of three, 152 in the titled list
// of two, for a popup at y 100) on each side of each bound.
TEST_F(PopupHighlightedButtonTest, TheButtonRowFollowsTheItemsTop) {
    constexpr int16_t kTwoSource = 9;
    struct Case {
        int16_t source;
        int32_t itemTop;
        int32_t buttonY;
    };
    const Case cases[] = {
        {kLongSource, 209, 154},   {kLongSource, 210, 214},   {kLongSource, 270, 214},
        {kLongSource, 271, 274},   {kChoiceSource, 246, 204}, {kChoiceSource, 247, 264},
        {kTwoSource, 246, 192},    {kTwoSource, 247, 252},
    };
    GuiTables tables = menuTables();
    tables.listSources.resize(10);
    for (int16_t item = 0; item < 2; ++item) {
        const std::vector<int16_t> entry = listItem(4, static_cast<int16_t>(kItemA + item), ACTION_CLOSE, 0);
        tables.listSources[kTwoSource].insert(tables.listSources[kTwoSource].end(), entry.begin(), entry.end());
    }
    for (const Case& c : cases) {
        const bool longList = c.source == kLongSource;
        std::vector<int16_t> record = menuTemplate(longList ? -1 : kTitleText, 0, MENU_VARIANT_BUTTONS, c.source);
        record[8] = static_cast<int16_t>(kPanelY + c.itemTop - (longList ? 171 : c.source == kTwoSource ? 152 : 136));
        tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
    }
    serve(tables);
    Game::loadGuiTables();
    (*statics.references.uiSprites)[0] = highlightedButtonSprite();
    int32_t popup = static_cast<int32_t>(menuTables().menuTemplates.size() / MenuTemplate::SIZE);
    for (const Case& c : cases) {
        screens::openPopup(popup++);
        ASSERT_GT(framesUntilOpen(), 0) << c.itemTop;
        frame();
        int32_t found = -1;
        for (int32_t y = 0; y < 480 && found < 0; ++y) {
            if (backBufferPixel(220, y) == toRGB565(kButtonInk)) {
                found = y;
            }
        }
        EXPECT_EQ(found, c.buttonY) << "the first item's top at " << c.itemTop;
        Game::popState();
        frame();
    }
}

}  // namespace
