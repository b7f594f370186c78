// The popup panel's layout: where its icon stands in its box beside the text, how the icon and the box
// narrow the text, and how tall the panel is for its texts, its icon and its list.
#include "tests/game/screens/popup_list_test_support.h"

namespace {

class PopupPanelLayoutTest : public PopupListTest {};

TEST_F(PopupPanelLayoutTest, TheIconStandsInItsBoxBesideTheText) {
    struct Case {
        const char* name;
        int32_t animation;
        int32_t width, height;
    };
    const std::vector<Case> cases = {
        {"an icon smaller than the box is centred in it", 0, 4, 4},
        {"an icon larger than the box starts at the text's left and the box's middle", 1, 12, 16},
    };
    for (const Case& c : cases) {
        Game::openMenu(kTitleText, -1, kIconSprite, c.animation);
        frame();
        ASSERT_GT(statics.popupIconInstance, 0) << c.name;
        EXPECT_FALSE(Game::isSpriteInstanceVisible(statics.popupIconInstance)) << c.name << ": while the panel opens";
        ASSERT_GT(framesUntilOpen(), 0) << c.name;
        frame();
        const int32_t slot = statics.popupIconInstance;
        ASSERT_GE(slot, 0) << c.name;
        EXPECT_TRUE(Game::isSpriteInstanceVisible(slot)) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim(slot), c.animation) << c.name;
        const int32_t textX = statics.popupX + 9;
        const int32_t textY = statics.popupY + 14;
        const int32_t textHeight = (statics.popupHeight >> 8) - 28;
        const std::vector<int32_t> expected =
            c.width < 10 ? std::vector<int32_t>{textX + (10 - c.width) / 2, textY + (textHeight - c.height) / 2}
                         : std::vector<int32_t>{textX, textY + textHeight / 2 - 10 / 2};
        EXPECT_EQ(place(slot), expected) << c.name;
        // The icon's instance is on a draw layer of its own, which the frame's instance drawing (layers 0
        // and 1) leaves alone: the panel draws it in its place, all of it.
        frame();
        int32_t iconInk = 0;
        for (int32_t y = expected[1]; y < expected[1] + c.height; ++y) {
            for (int32_t x = expected[0]; x < expected[0] + c.width; ++x) {
                iconInk += backBufferPixel(x, y) == toRGB565(kRed) ? 1 : 0;
            }
        }
        EXPECT_EQ(iconInk, c.width * c.height) << c.name;
        Game::popState();
        EXPECT_EQ(statics.popupIconInstance, -1) << c.name << ": the icon is ended with the popup";
        frame();
    }
}

// Without the box's sprite, or the icon's, the missing one counts as empty, whatever an earlier
// measure left in the frame rectangle: the icon stands at the text's left in the middle of its
// height, and the body text stands centred in the width right of the icon's column and a 2 px gap.
TEST_F(PopupPanelLayoutTest, AMissingIconBoxOrIconCountsAsEmpty) {
    auto* box = static_cast<Sprite*>((*statics.references.uiSprites)[kMarkerSprite]);
    struct Case {
        const char* name;
        bool boxThere;
        bool iconThere;
        int32_t column;  // the icon's column: the wider of the box and the icon
    };
    const Case cases[] = {{"no box", false, true, 4}, {"no icon", true, false, 10}, {"neither", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (*statics.references.uiSprites)[kMarkerSprite] = c.boxThere ? box : nullptr;
        Sprite* icon = blocks({{4, 4}}, 1);
        (*statics.references.uiSprites)[kIconSprite] = c.iconThere ? icon : nullptr;
        Game::openMenu(-1, kItemA, kIconSprite, 0);
        ASSERT_GT(framesUntilOpen(), 0);
        (*statics.references.frameRect)[2] = 60;
        (*statics.references.frameRect)[3] = 60;
        frame();
        const int32_t textX = statics.popupX + 9;
        const int32_t textY = statics.popupY + 14;
        if (c.iconThere) {
            ASSERT_GE(statics.popupIconInstance, 0);
            EXPECT_EQ(place(statics.popupIconInstance),
                      (std::vector<int32_t>{textX, textY + ((statics.popupHeight >> 8) - 28) / 2}));
        }
        // The body, "AA": two glyphs, 10 px wide, on the first line.
        const int32_t width = kPanelWidth - 18 - c.column - 2;
        EXPECT_EQ(redInk(textY, textY + kTestGlyphHeight),
                  (std::vector<int32_t>{textX + c.column + 2 + (width - 10) / 2, textY,
                                        textX + c.column + 2 + (width - 10) / 2 + 9, textY + 9}));
        Game::popState();
        frame();
    }
}

// The panel is as tall as its texts or its icon, whichever is taller, with the 118 px frame: the
// title "TITLE" takes 19 px.
TEST_F(PopupPanelLayoutTest, ThePanelIsAsTallAsItsTextOrItsIcon) {
    (*statics.references.uiSprites)[kIconSprite] = blocks({{4, 4}, {4, 30}, {4, 19}, {4, 20}}, 4);
    struct Case {
        int32_t animation;  // -1 no icon
        int32_t height;
    };
    const Case cases[] = {{-1, 19 + 118}, {0, 19 + 118}, {1, 30 + 118}, {2, 19 + 118}, {3, 20 + 118}};
    for (const Case& c : cases) {
        EXPECT_EQ(Game::measurePopupHeight(kPanelWidth, kTitleText, -1, kIconSprite, c.animation, -1), c.height)
            << "icon animation " << c.animation;
    }
    // Without the icon's sprite the icon is no height, whatever the last measure left in the frame
    // rectangle.
    (*statics.references.uiSprites)[kIconSprite] = nullptr;
    (*statics.references.frameRect)[3] = 300;
    EXPECT_EQ(Game::measurePopupHeight(kPanelWidth, kTitleText, -1, kIconSprite, 0, -1), 19 + 118) << "no icon";
    EXPECT_EQ(Game::measurePopupHeight(kPanelWidth, -1, -1, kIconSprite, 0, -1), 118) << "no icon, no text";
    // The title's palette (5) is past the first font's four: the measure leaves the font on its last;
    // a body, measured after the title, leaves it on the body's first palette.
    auto* font = static_cast<Sprite*>((*statics.references.fonts)[0]);
    ASSERT_EQ(font->paletteCount, 4);
    EXPECT_EQ(Sprite::getCurrentPalette(font), 3);
    Game::measurePopupHeight(kPanelWidth, kTitleText, kItemA, -1, -1, -1);
    EXPECT_EQ(Sprite::getCurrentPalette(font), 0) << "after a body";
    // Text 0 is a text like any other (here empty, still a line): only a negative id is no text.
    EXPECT_EQ(Game::measurePopupHeight(kPanelWidth, 0, -1, -1, -1, -1), 19 + 118) << "text 0 as the title";
    EXPECT_EQ(Game::measurePopupHeight(kPanelWidth, -1, 0, -1, -1, -1), 19 + 118) << "text 0 as the body";
}

// Any list source, 0 as well, adds the shown list's rows to the panel's height; none (-1) adds nothing.
TEST_F(PopupPanelLayoutTest, EveryListSourceAddsTheListsRowsToThePanel) {
    screens::openPopup(kFourTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    frame();
    const int32_t textOnly = Game::measurePopupHeight(kPanelWidth, kTitleText, -1, -1, -1, -1);
    const int32_t withList = Game::measurePopupHeight(kPanelWidth, kTitleText, -1, -1, -1, 8);
    EXPECT_GT(withList, textOnly);
    EXPECT_EQ(Game::measurePopupHeight(kPanelWidth, kTitleText, -1, -1, -1, 0), withList) << "list source 0";
    // Rows that would take the panel's text and list past its template's list height are left out
    // (the 118 of the panel's frame are added after); a row that reaches the height exactly stays. The
    // rows but the last take 22 px (a 10 px line and the 12 px gap).
    int16_t& limit = (*statics.references.menuStack)[(statics.menuDepth - 1) * MenuTemplate::SIZE +
                                                      MenuTemplate::maxListHeight];
    struct Case {
        const char* name;
        int32_t room;  // the list height left for rows
        int32_t rows;  // the rows' height kept
    };
    const Case cases[] = {{"no row fits", 0, 0},
                          {"a px short of the first row", 21, 0},
                          {"the first row exactly", 22, 22},
                          {"a px short of the second", 43, 22},
                          {"the second row exactly", 44, 44}};
    for (const Case& c : cases) {
        limit = static_cast<int16_t>(textOnly - 118 + 6 + c.room);
        EXPECT_EQ(Game::measurePopupHeight(kPanelWidth, kTitleText, -1, -1, -1, 8), textOnly + 6 + c.rows) << c.name;
    }
    Game::popState();
    frame();
}

// The text beside an icon is narrowed by the icon and by its box (frame 19 of the markers' sprite,
// read as a frame, not as a step of an animation): a title that fits one line at a width wraps once
// the box takes its room, and a smaller icon stands centred in the box.
TEST_F(PopupPanelLayoutTest, TheIconsBoxNarrowsTheText) {
    // The markers' sprite again, every animation step showing frame 0: only frame 19 itself is 10 wide.
    SpriteDefinition markers;
    markers.palettes = {{0, kRed}};
    for (uint8_t frame = 0; frame < 20; ++frame) {
        markers.modules.push_back(solidModule(frame == 19 ? 10 : 4, frame == 19 ? 10 : 4, 1));
        markers.elements.push_back({frame, 0, 0, 0});
        markers.frames.push_back({1, static_cast<int16_t>(frame)});
    }
    for (int16_t animation = 0; animation < 36; ++animation) {
        markers.steps.push_back({0, 1, 0, 0, 0});
        markers.animations.push_back({1, animation});
    }
    (*statics.references.uiSprites)[kMarkerSprite] = spriteOf(markers);
    // Text 5, "W W W W W W W W", beside the 4 x 4 icon (animation 0) or the 12 x 16 one (animation 1,
    // wider than the box): a line fewer at each step up in width.
    struct Case {
        int32_t animation;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {{0, 71, 171}, {0, 72, 154}, {0, 111, 154}, {0, 112, 137},
                          {1, 81, 171}, {1, 82, 154}, {1, 121, 154}, {1, 122, 137}};
    for (const Case& c : cases) {
        EXPECT_EQ(Game::measurePopupHeight(c.width, 5, -1, kIconSprite, c.animation, -1), c.height)
            << "animation " << c.animation << ", width " << c.width;
    }
    // Without the icon's sprite the icon takes no width: the same lines at 4 px less.
    Sprite* icon = static_cast<Sprite*>((*statics.references.uiSprites)[kIconSprite]);
    (*statics.references.uiSprites)[kIconSprite] = nullptr;
    for (const Case& c : {Case{0, 67, 171}, Case{0, 68, 154}}) {
        EXPECT_EQ(Game::measurePopupHeight(c.width, 5, -1, kIconSprite, 0, -1), c.height)
            << "no icon, width " << c.width;
    }
    (*statics.references.uiSprites)[kIconSprite] = icon;
    // The 4 x 4 icon stands centred in the 10 x 10 box.
    Game::openMenu(kTitleText, -1, kIconSprite, 0);
    ASSERT_GT(framesUntilOpen(), 0);
    frame();
    ASSERT_GE(statics.popupIconInstance, 0);
    EXPECT_EQ(place(statics.popupIconInstance)[0], statics.popupX + 9 + 3);
    Game::popState();
    frame();
}

// Beside an icon box taller than the title, the list starts below the box and has only the room left
// under it: a box 1 px taller than the list needs leaves the third item out.
TEST_F(PopupPanelLayoutTest, BesideATallIconBoxTheListHasTheRoomBelowTheBox) {
    struct Case {
        int32_t boxHeight;
        int32_t lastShown;
    };
    const Case cases[] = {{43, 2}, {44, 1}};
    for (const Case& c : cases) {
        std::vector<std::pair<uint8_t, uint8_t>> sizes(20, {4, 4});
        sizes[19] = {10, static_cast<uint8_t>(c.boxHeight)};
        (*statics.references.uiSprites)[kMarkerSprite] = blocks(sizes, 36);
        GuiTables tables = menuTables();
        std::vector<int16_t> record = menuTemplate(kTitleText, 0, MENU_VARIANT_BUTTONS, kChoiceSource);
        record[MenuTemplate::iconSprite] = kIconSprite;
        record[MenuTemplate::iconAnim] = 0;
        tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
        serve(tables);
        Game::loadGuiTables();
        screens::openPopup(static_cast<int32_t>(tables.menuTemplates.size() / MenuTemplate::SIZE) - 1);
        ASSERT_GT(framesUntilOpen(), 0) << c.boxHeight;
        frame();
        EXPECT_EQ((*statics.references.drawListLast)[1], c.lastShown) << "a box " << c.boxHeight << " high";
        // The list's first row starts 3 px below the box's bottom and the 9 px gap; its 10 px text
        // (the only ink right of the box below the title) stands in the middle of the row's 22 px.
        const uint16_t fill = backBufferPixel(230, statics.popupY + 30);
        int32_t firstRow = -1;
        for (int32_t y = statics.popupY + 30; y < statics.popupY + 200 && firstRow < 0; ++y) {
            for (int32_t x = 230; x < 590; ++x) {
                if (backBufferPixel(x, y) != fill) {
                    firstRow = y;
                    break;
                }
            }
        }
        EXPECT_EQ(firstRow, statics.popupY + 14 + c.boxHeight + 9 + 3 + 6) << "a box " << c.boxHeight << " high";
        Game::popState();
        frame();
    }
}

}  // namespace
