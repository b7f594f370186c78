// What the menu list draws around its items, variant by variant: the leading icons, the bars, the
// bands with their arrows, the arrow tabs and their greyed kind, the item flag icon; and the tab row,
// whose selected tab lies on top of its neighbours.
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "game/drawing/menu_list.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "tests/game/drawing/drawing_test_support.h"

namespace {

using lcdui::Graphics;

// The RGB565 pixel of a 24-bit colour.
uint16_t pixel565(uint32_t rgb) {
    return static_cast<uint16_t>(((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 | ((rgb >> 3) & 0x1F));
}

constexpr uint32_t kBarLit = 0xFFDD55;
constexpr uint32_t kBarPlain = 0xEEEEDD;
constexpr uint32_t kTabGrey = 0xAAAA99;
constexpr uint32_t kBandPlain = 0xFF7722;
constexpr uint32_t kBandLit = 0xEEEE33;

class MenuItemDecorationsTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // uiSprites[5]: frame 0 a red-green arrow, 8 blue, 24 cyan, 27 white, every other frame yellow.
        SpriteDefinition definition;
        definition.palettes = {{0, kRed, kGreen, kBlue, kCyan, kWhite, kYellow}};
        definition.modules = {SpriteModule{2, 2, {1, 2, 1, 2}, {}}, solidModule(2, 2, 3), solidModule(2, 2, 4),
                              solidModule(2, 2, 5), solidModule(2, 2, 6)};
        for (uint8_t module = 0; module < 5; ++module) {
            definition.elements.push_back({module, 0, 0, 0});
        }
        for (int32_t frame = 0; frame < 28; ++frame) {
            const int16_t element = frame == 0 ? 0 : frame == 8 ? 1 : frame == 24 ? 2 : frame == 27 ? 3 : 4;
            definition.frames.push_back({1, element});
        }
        (*statics.references.uiSprites)[kMarkerSprite] = spriteOf(definition);
        statics.currentDrawList = 0;
        statics.compactList = 0;
        takeDebugOutput();
    }
    Sprite* markers() const { return static_cast<Sprite*>((*statics.references.uiSprites)[kMarkerSprite]); }
    // List 0 of the given kinds, each item text 0 ("AB"), with the selection.
    void list(const std::vector<int32_t>& kinds, int32_t selection) {
        Game::resetDrawList(0);
        for (int32_t kind : kinds) {
            Game::addListItem(0, 0, kind, 0);
        }
        (*statics.references.drawListSelection)[0] = selection;
    }
    std::vector<int32_t> drawItem(int32_t variant, std::vector<int32_t> rect, int32_t index, int32_t& flags) {
        IntArray* frameRect = statics.references.frameRect;
        for (int32_t i = 0; i < 4; ++i) {
            (*frameRect)[i] = rect[i];
        }
        flags = Game::drawMenuItem(variant, frameRect, 0x40, index);
        return {(*frameRect)[0], (*frameRect)[1], (*frameRect)[2], (*frameRect)[3]};
    }
};

TEST_F(MenuItemDecorationsTest, TheIconVariantsLeadTheItemWithTheirIconWhenALineFits) {
    struct Case {
        const char* name;
        int32_t variant;
        int32_t height;
        std::vector<int32_t> rect;  // afterwards
        std::string row;            // row 6 from x 10
    };
    const std::vector<Case> cases = {
        {"1: the wide icon", MENU_VARIANT_ICON_WIDE, 20, {42, 5, 68, 20}, "CC.."},
        {"2: the narrow icon", MENU_VARIANT_ICON, 20, {31, 5, 79, 20}, "BB.."},
        {"4: the narrow icon", MENU_VARIANT_ICON_ALT, 20, {31, 5, 79, 20}, "BB.."},
        {"1 with room for exactly a line", MENU_VARIANT_ICON_WIDE, 10, {42, 5, 68, 10}, "CC.."},
        {"1 with no room for a line", MENU_VARIANT_ICON_WIDE, 9, {10, 5, 100, 9}, "...."},
        {"0: nothing", MENU_VARIANT_PLAIN, 20, {10, 5, 100, 20}, "...."},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(120, 30);
        list({4, 4}, 0);
        int32_t flags = 0;
        EXPECT_EQ(drawItem(c.variant, {10, 5, 100, c.height}, 0, flags), c.rect) << c.name;
        EXPECT_EQ(flags, 0x40) << c.name;
        EXPECT_EQ(row(canvas, 6, 10, 4), c.row) << c.name;
    }
}

TEST_F(MenuItemDecorationsTest, ABarIsLitForTheSelectedItemAndOutlinedInBlack) {
    struct Case {
        const char* name;
        int32_t index;
        bool compact;
        int32_t blinkingRow;  // on the question list, -1 elsewhere
        int32_t tick;
        uint32_t colour;
    };
    const std::vector<Case> cases = {
        {"selected", 1, false, -1, 0, kBarLit},
        {"not selected", 0, false, -1, 0, kBarPlain},
        {"selected in a compact list", 1, true, -1, 0, kBarPlain},
        {"a question that blinks, lit phase", 0, false, 0, 6, kBarLit},
        {"a question that blinks, plain phase", 0, false, 0, 7, kBarPlain},
        {"a question that blinks, plain to the end of its twelve ticks", 0, false, 0, 11, kBarPlain},
        {"a question that blinks, lit again in its second cycle", 0, false, 0, 18, kBarLit},
    };
    const int32_t level = statics.stateLevel;
    const int32_t layer = (*statics.references.stateLayer)[level];
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(120, 70);
        fill(canvas, kWhite);
        list({4, 4}, 1);
        statics.compactList = c.compact ? 1 : 0;
        statics.gameTick = c.tick;
        (*statics.references.stateLayer)[level] = c.blinkingRow >= 0 ? 4 : layer;
        (*statics.references.questionBlink)[0] = c.blinkingRow == 0;
        auto* second = static_cast<Sprite*>((*statics.references.fonts)[1]);
        Sprite::setCharSpacing(second, 5);
        int32_t flags = 0;
        EXPECT_EQ(drawItem(MENU_VARIANT_BARS, {0, 0, 100, 60}, c.index, flags), (std::vector<int32_t>{0, 0, 100, 60}))
            << c.name;
        EXPECT_EQ(second->charSpacing, 0) << c.name << ": the bar measures its text in the second font, unspaced";
        // The bar: (2, 8) to (97, 49), its edge outlined.
        EXPECT_EQ(canvas.pixel(50, 29), pixel565(c.colour)) << c.name;
        EXPECT_EQ(canvas.pixel(50, 9), pixel565(c.colour)) << c.name;
        EXPECT_EQ(canvas.pixel(50, 8), 0) << c.name << ": the outline";
        EXPECT_EQ(canvas.pixel(50, 49), 0) << c.name << ": the outline";
        EXPECT_EQ(canvas.pixel(50, 48), pixel565(c.colour)) << c.name;
        EXPECT_EQ(canvas.pixel(97, 29), 0) << c.name << ": the outline";
        EXPECT_EQ(canvas.pixel(98, 29), kWhite565) << c.name;
        EXPECT_EQ(canvas.pixel(50, 7), kWhite565) << c.name;
        EXPECT_EQ(canvas.pixel(50, 50), kWhite565) << c.name;
        EXPECT_EQ(canvas.pixel(1, 29), kWhite565) << c.name;
        EXPECT_EQ(canvas.pixel(2, 29), 0) << c.name;
    }
    (*statics.references.stateLayer)[level] = layer;
    (*statics.references.questionBlink)[0] = false;
}

TEST_F(MenuItemDecorationsTest, ABandIsLitForTheSelectedItemBetweenTwoArrowsPointingAtItsText) {
    struct Case {
        const char* name;
        int32_t index;
        uint32_t colour;
        int32_t flags;
        bool arrows;
    };
    const std::vector<Case> cases = {
        {"not selected", 0, kBandPlain, 0x40, false},
        {"selected", 1, kBandLit, 0xA11, true},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(120, 60);
        list({4, 4}, 1);
        int32_t flags = 0;
        drawItem(MENU_VARIANT_BANDS, {10, 0, 100, 40}, c.index, flags);
        EXPECT_EQ(flags, c.flags) << c.name;
        // The reference: the band (10, 6, 100, 28); the arrows (frame 0) half the text's width and 9
        // pixels either side of the middle, the left one mirrored. The text "AB" is 10 wide in font 1.
        Canvas expected(120, 60);
        Graphics::setColor(expected.g, static_cast<int32_t>(c.colour));
        Graphics::fillRect(expected.g, 10, 6, 100, 28);
        if (c.arrows) {
            Sprite::paintFrame(markers(), expected.g, 0, 60 + 14, 12, 0, 0, 0);
            Sprite::paintFrame(markers(), expected.g, 0, 60 - 14, 12, Sprite::FLIP_HORIZONTAL, 0, 0);
        }
        EXPECT_TRUE(canvas.pixels() == expected.pixels()) << c.name << "\n" << row(canvas, 12) << "\n"
                                                          << row(expected, 12);
    }
}

TEST_F(MenuItemDecorationsTest, AnArrowTabIsLitWhenSelectedAndAlwaysGreyForItsGreyedKind) {
    struct Case {
        const char* name;
        int32_t index;
        uint32_t colour;
        int32_t flags;
    };
    const std::vector<Case> cases = {
        {"selected", 1, kBarPlain, 0xA08},
        {"not selected", 0, kTabGrey, 0xA08},
        {"greyed, though selected", 2, kTabGrey, 0xA10},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(120, 40);
        fill(canvas, kWhite);
        list({4, 4, ITEM_KIND_GREYED_TAB}, c.index == 0 ? 1 : c.index);
        int32_t flags = 0;
        drawItem(MENU_VARIANT_ARROW_TABS, {0, 0, 100, 20}, c.index, flags);
        EXPECT_EQ(flags, c.flags) << c.name;
        // The body from x 30 (its outline's left side cut by the clip), the slanted end before it.
        EXPECT_EQ(canvas.pixel(60, 10), pixel565(c.colour)) << c.name;
        EXPECT_EQ(canvas.pixel(30, 10), pixel565(c.colour)) << c.name;
        EXPECT_EQ(canvas.pixel(99, 10), 0) << c.name << ": the outline's right side";
        EXPECT_EQ(canvas.pixel(60, 0), 0) << c.name << ": the outline's top";
        EXPECT_EQ(canvas.pixel(25, 15), pixel565(c.colour)) << c.name << ": inside the slant";
        EXPECT_EQ(canvas.pixel(5, 5), kWhite565) << c.name << ": outside the slant";
        EXPECT_EQ(canvas.pixel(60, 25), kWhite565) << c.name << ": below the tab";
    }
}

TEST_F(MenuItemDecorationsTest, TheFlagIconStandsRightOfTheMiddleAndOnlyTheSelectedOneIsRemembered) {
    struct Case {
        const char* name;
        int32_t index;
        std::vector<int32_t> remembered;
    };
    const std::vector<Case> cases = {
        {"a flagged item", 0, {-1, -1}},
        {"the flagged item selected", 1, {148, 28}},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(200, 60);
        list({ITEM_KIND_FLAGGED, ITEM_KIND_FLAGGED}, 1);
        statics.itemFlagPos[0] = -1;
        statics.itemFlagPos[1] = -1;
        // The flag measures the item's text in the first font, or the second for the selected item,
        // with no letter spacing.
        auto* font = static_cast<Sprite*>((*statics.references.fonts)[c.index]);
        Sprite::setCharSpacing(font, 5);
        int32_t flags = 0;
        drawItem(MENU_VARIANT_BUTTONS, {10, 20, 100, 40}, c.index, flags);
        EXPECT_EQ(font->charSpacing, 0) << c.name;
        // The icon (frame 27) at (10 + 50 + 88, 20 + 20 - 12).
        EXPECT_EQ(row(canvas, 28, 146, 6), "..WW..") << c.name;
        EXPECT_EQ(row(canvas, 27, 146, 6), "......") << c.name;
        EXPECT_EQ((std::vector<int32_t>{statics.itemFlagPos[0], statics.itemFlagPos[1]}), c.remembered) << c.name;
    }
    // A plain item has none.
    Canvas plain = useCanvas(200, 60);
    list({4, 4}, 1);
    int32_t flags = 0;
    drawItem(MENU_VARIANT_BUTTONS, {10, 20, 100, 40}, 0, flags);
    EXPECT_EQ(row(plain, 28, 146, 6), "......");
}

TEST_F(MenuItemDecorationsTest, TheSelectedTabLiesOnTopOfItsNeighbours) {
    // Three tabs over 300: each 133 wide, 88 apart, the last at the right end. Tab 0 covers the left
    // end of tab 1, unless tab 1 is selected.
    struct Case {
        const char* name;
        int32_t selection;
        uint32_t overlap;  // at x 115, where tabs 0 and 1 overlap
        uint32_t right;    // at x 290, tab 2 alone
    };
    const std::vector<Case> cases = {
        {"tab 1 selected", 1, kBarPlain, kTabGrey},
        {"tab 0 selected", 0, kBarPlain, kTabGrey},
        {"tab 2 selected", 2, kTabGrey, kBarPlain},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(320, 60);
        list({4, 4, 4}, c.selection);
        Game::drawTabRow(0, 10, 300, 40, MENU_VARIANT_ARROW_TABS);
        EXPECT_EQ(canvas.pixel(115, 46), pixel565(c.overlap)) << c.name;
        EXPECT_EQ(canvas.pixel(290, 46), pixel565(c.right)) << c.name;
        EXPECT_EQ((*statics.references.drawListLast)[0], 0) << c.name << ": every tab fitted";
    }
    // In a row too low for a line the last tab, drawn first, does not fit: the tabs before it are left
    // out too.
    {
        [[maybe_unused]] Canvas canvas = useCanvas(320, 60);
        list({4, 4, 4}, 0);
        Game::drawTabRow(0, 10, 300, 5, MENU_VARIANT_ARROW_TABS);
        EXPECT_EQ((*statics.references.drawListLast)[0], 1) << "no tab fitted";
    }
    // Under the case file the row stands 30 px higher and as much taller: its bottom stays.
    IntArray& stack = *statics.references.stateStack;
    const int32_t entry = stack[statics.stateLevel];
    for (const bool browser : {false, true}) {
        Canvas canvas = useCanvas(320, 60);
        fill(canvas, kWhite);
        list({4, 4, 4}, 0);
        stack[statics.stateLevel] = browser ? STATE_PAGED_BROWSER : entry;
        Game::drawTabRow(0, 40, 300, 15, MENU_VARIANT_ARROW_TABS);
        // Down the last tab at x 290: its outline's top row and the body below it to the tab's
        // bottom, where the clip cuts the outline off.
        std::string column;
        for (int32_t y = 9; y <= 56; ++y) {
            const uint16_t ink = canvas.pixel(290, y);
            column += ink == kWhite565 ? '.' : ink == 0 ? '#' : ink == pixel565(kTabGrey) ? 'g' : '?';
        }
        const std::string expected = browser ? "." + std::string(1, '#') + std::string(44, 'g') + ".."
                                             : std::string(31, '.') + "#" + std::string(14, 'g') + "..";
        EXPECT_EQ(column, expected) << (browser ? "the case file" : "elsewhere");
    }
    stack[statics.stateLevel] = entry;
}

// A tab row without items, of either empty variant, or with no rectangle to lay its tabs in draws
// nothing and leaves the list as it was.
TEST_F(MenuItemDecorationsTest, ATabRowWithNothingToShowDrawsNothing) {
    struct Case {
        const char* name;
        std::vector<int32_t> kinds;
        int32_t variant;
        bool frameRect;
    };
    const std::vector<Case> cases = {
        {"no items", {}, MENU_VARIANT_ARROW_TABS, true},
        {"first empty variant", {4, 4, 4}, MENU_VARIANT_NONE_A, true},
        {"second empty variant", {4, 4, 4}, MENU_VARIANT_NONE_B, true},
        {"no frame rectangle", {4, 4, 4}, MENU_VARIANT_ARROW_TABS, false},
    };
    IntArray* frameRect = statics.references.frameRect;
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(320, 60);
        fill(canvas, kWhite);
        list(c.kinds, 0);
        (*statics.references.drawListLast)[0] = 7;
        statics.references.frameRect = c.frameRect ? frameRect : nullptr;
        Game::drawTabRow(0, 10, 300, 40, c.variant);
        statics.references.frameRect = frameRect;
        int32_t inked = 0;
        for (int32_t y = 0; y < 60; ++y) {
            for (int32_t x = 0; x < 320; ++x) {
                inked += canvas.pixel(x, y) != kWhite565 ? 1 : 0;
            }
        }
        EXPECT_EQ(inked, 0) << c.name;
        EXPECT_EQ((*statics.references.drawListLast)[0], 7) << c.name;
    }
}

// Each tab's text is centred in the tab less the arrow's inset (h + h / 2): the last of three tabs
// over 300 px (x 167, 133 wide, 40 high) centres "AB" (10 x 10 px) in x 227 to 299, its outline at
// 299, and a pixel below the row's top in its height.
TEST_F(MenuItemDecorationsTest, ATabsTextIsCentredRightOfItsArrow) {
    Canvas canvas = useCanvas(320, 60);
    list({4, 4, 4}, 0);
    Game::drawTabRow(0, 10, 300, 40, MENU_VARIANT_ARROW_TABS);
    std::string line;
    for (int32_t x = 220; x < 300; ++x) {
        line += canvas.pixel(x, 30) == pixel565(kTabGrey) ? '.' : '#';
    }
    EXPECT_EQ(line, std::string(38, '.') + std::string(10, '#') + std::string(31, '.') + "#");
    std::string column;
    for (int32_t y = 11; y < 50; ++y) {
        column += canvas.pixel(260, y) == pixel565(kTabGrey) ? '.' : '#';
    }
    EXPECT_EQ(column, std::string(15, '.') + std::string(10, '#') + std::string(14, '.')) << "rows 26 to 35";
}

// Where each list variant puts its first row and its buttons (frame 11 of the buttons' sprite, x 221),
// and how far apart its rows stand: the main menu's three buttons, the button list's rows for two
// items (lower in a raised menu), three (from its second item on the options list's third row) and
// five, the bars' and bands' wide gaps, the plain list's narrow one. The main menu and the lists of
// two and three paint their buttons over the whole screen; the long list keeps the clip it is given.
TEST_F(MenuItemDecorationsTest, EachVariantPlacesItsRowsAndButtons) {
    constexpr uint32_t kButtonInk = 0xFF8000;
    SpriteDefinition buttons;
    buttons.palettes = {{0, 0xFF000000 | kButtonInk}};
    buttons.modules = {solidModule(4, 2, 1)};
    buttons.elements = {{0, 0, 0, 0}};
    buttons.frames.assign(11, {0, 0});
    buttons.frames.push_back({1, 0});
    (*statics.references.uiSprites)[0] = spriteOf(buttons);
    struct Case {
        const char* name;
        int32_t variant;
        int32_t count;
        bool raised;
        int32_t layer;  // the top state's, 0 for the test's own
        int32_t pageRow;
        std::vector<int32_t> buttonRows;
        std::vector<int32_t> textRows;  // the first three rows' tops
    };
    // The list from y 100; a row of text is 10 high and the next starts 17 + gap below it less 7.
    const std::vector<Case> cases = {
        {"the main menu", MENU_VARIANT_MAIN_MENU, 3, false, 0, 0, {252, 312, 372}, {115, 167, 219}},
        {"two buttons", MENU_VARIANT_BUTTONS, 2, false, 0, 0, {192, 252}, {119, 171}},
        {"two buttons in a raised menu", MENU_VARIANT_BUTTONS, 2, true, 0, 0, {192, 252}, {134, 186}},
        {"three buttons", MENU_VARIANT_BUTTONS, 3, false, 0, 2, {202, 262}, {103, 155, 207}},
        {"three buttons on the options list's second row", MENU_VARIANT_BUTTONS, 3, false, GUI_PAGE_OPTIONS_LIST, 1,
         {202, 262}, {103, 155, 207}},
        {"three buttons on the options list's third row", MENU_VARIANT_BUTTONS, 3, false, GUI_PAGE_OPTIONS_LIST, 2,
         {202, 262},
         {103, 155}},
        {"five buttons", MENU_VARIANT_BUTTONS, 5, false, 0, 0, {154}, {157, 209, 261}},
        {"bars", MENU_VARIANT_BARS, 3, false, 0, 0, {}, {113, 169, 225}},
        {"bands", MENU_VARIANT_BANDS, 3, false, 0, 0, {}, {103, 159, 215}},
        {"plain", MENU_VARIANT_PLAIN, 3, false, 0, 0, {}, {103, 125, 147}},
    };
    const int32_t level = statics.stateLevel;
    const int32_t layer = (*statics.references.stateLayer)[level];
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(800, 480);
        list(std::vector<int32_t>(static_cast<std::size_t>(c.count), 4), -1);
        (*statics.references.drawListFirst)[0] = 0;
        statics.raisedMenu = c.raised ? 1 : 0;
        (*statics.references.stateLayer)[level] = c.layer != 0 ? c.layer : layer;
        statics.pageRow = c.pageRow;
        Graphics::setClip(canvas.g, 0, 0, 800, 200);  // a clip left by what was drawn before
        Game::drawMenuList(500, 100, 200, 380, c.variant);
        std::vector<int32_t> buttonRows;
        std::vector<int32_t> textRows;
        for (int32_t y = 1; y < 480; ++y) {
            if (canvas.pixel(222, y) == pixel565(kButtonInk) && canvas.pixel(222, y - 1) != pixel565(kButtonInk)) {
                buttonRows.push_back(y);
            }
            if (canvas.pixel(501, y) == kRed565 && canvas.pixel(501, y - 1) != kRed565 && textRows.size() < 3) {
                textRows.push_back(y);
            }
        }
        EXPECT_EQ(buttonRows, c.buttonRows) << c.name;
        for (const int32_t y : buttonRows) {
            std::string columns;
            for (int32_t x = 219; x < 227; ++x) {
                columns += canvas.pixel(x, y) == pixel565(kButtonInk) ? '#' : '.';
            }
            EXPECT_EQ(columns, "..####..") << c.name << ": the button at y " << y << " from x 221";
        }
        EXPECT_EQ(textRows, c.textRows) << c.name;
        EXPECT_EQ((*statics.references.drawListFirst)[0], c.textRows.size() == 2 && c.count == 3 ? 1 : 0) << c.name;
    }
    statics.raisedMenu = 0;
    statics.pageRow = 0;
    (*statics.references.stateLayer)[level] = layer;
}

// Over the main menu the selected item's highlighted button (frame 12 of the buttons' sprite, x 220)
// stands on the main menu's row its top falls in: above 307 at 252, from 307 to 367 at 312, from 368
// at 372; the item's text is written in its own box.
TEST_F(MenuItemDecorationsTest, TheMainMenusHighlightedButtonStandsOnTheRowOfItsItem) {
    constexpr uint32_t kButtonInk = 0xFF8000;
    SpriteDefinition buttons;
    buttons.palettes = {{0, 0xFF000000 | kButtonInk}};
    buttons.modules = {solidModule(4, 2, 1)};
    buttons.elements = {{0, 0, 0, 0}};
    buttons.frames.assign(12, {0, 0});
    buttons.frames.push_back({1, 0});
    (*statics.references.uiSprites)[0] = spriteOf(buttons);
    struct Case {
        int32_t itemTop;
        int32_t buttonY;
    };
    const Case cases[] = {{306, 252}, {307, 312}, {367, 312}, {368, 372}};
    const int32_t level = statics.stateLevel;
    const int32_t entry = (*statics.references.stateStack)[level];
    (*statics.references.stateStack)[level] = STATE_MAIN_MENU;
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(800, 480);
        list({4}, 0);
        int32_t flags = 0;
        drawItem(MENU_VARIANT_MAIN_MENU, {500, c.itemTop, 200, 40}, 0, flags);
        std::vector<int32_t> rows;
        for (int32_t y = 1; y < 480; ++y) {
            if (canvas.pixel(221, y) == pixel565(kButtonInk) && canvas.pixel(221, y - 1) != pixel565(kButtonInk)) {
                rows.push_back(y);
            }
        }
        EXPECT_EQ(rows, std::vector<int32_t>{c.buttonY}) << "the item's top at " << c.itemTop;
        // The item's own text, "AB" on one line, is written from its first line, centred in the box:
        // its two glyphs close up to 9 x 10 inked pixels.
        const uint16_t ground = canvas.pixel(799, 479);
        int32_t inked = 0;
        for (int32_t y = c.itemTop; y < c.itemTop + 40; ++y) {
            for (int32_t x = 500; x < 700; ++x) {
                inked += canvas.pixel(x, y) != ground ? 1 : 0;
            }
        }
        EXPECT_EQ(inked, 90) << "the item's top at " << c.itemTop;
        EXPECT_NE(canvas.pixel(600, c.itemTop + 20), ground) << "the item's top at " << c.itemTop;
    }
    (*statics.references.stateStack)[level] = entry;
}

}  // namespace
