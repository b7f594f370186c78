// The popup's list arrows (a normal and a pressed look for each way, shown for long lists and
// pressed while the stylus holds their area), where its icon stands beside the text, and where a
// button list's highlighted button stands.
#include <string>
#include <vector>

#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/script/actions.h"
#include "tests/game/screens/menu_test_support.h"

namespace {

// The button-list arrows the popup shows: up, up pressed, down, down pressed.
constexpr int32_t kArrowMarkers[] = {4, 5, 6, 7};
constexpr int32_t kIconSprite = 6;

// The buttons' sprite: frames 0 to 11 draw nothing, frame 12 (the highlighted button) a 4 x 2 block
// of kButtonInk.
constexpr uint32_t kButtonInk = 0xFFFF8000;
Sprite* highlightedButtonSprite() {
    SpriteDefinition buttons;
    buttons.palettes = {{0, kButtonInk}};
    buttons.modules = {solidModule(4, 2, 1)};
    buttons.elements = {{0, 0, 0, 0}};
    buttons.frames.assign(12, {0, 0});
    buttons.frames.push_back({1, 0});
    return spriteOf(buttons);
}

// A sprite of solid blocks: frame f is sizes[f] (width, height); animation a shows frame a.
Sprite* blocks(const std::vector<std::pair<uint8_t, uint8_t>>& sizes, int32_t animations) {
    SpriteDefinition definition;
    definition.palettes = {{0, kRed}};
    for (std::size_t frame = 0; frame < sizes.size(); ++frame) {
        definition.modules.push_back(solidModule(sizes[frame].first, sizes[frame].second, 1));
        definition.elements.push_back({static_cast<uint8_t>(frame), 0, 0, 0});
        definition.frames.push_back({1, static_cast<int16_t>(frame)});
    }
    for (int32_t animation = 0; animation < animations; ++animation) {
        const auto frame = static_cast<uint8_t>(std::min<std::size_t>(animation, sizes.size() - 1));
        definition.steps.push_back({frame, 1, 0, 0, 0});
        definition.animations.push_back({1, static_cast<int16_t>(animation)});
    }
    return spriteOf(definition);
}

// Templates 11 and 12: lists of five and of four items (sources 7 and 8); 13 the five in the soft key
// style.
constexpr int32_t kFiveTemplate = 11;
constexpr int32_t kFourTemplate = 12;
constexpr int32_t kSoftkeyFiveTemplate = 13;

class PopupArrowsIconTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        GuiTables tables = menuTables();
        tables.listSources.resize(9);
        for (int16_t source = 7; source <= 8; ++source) {
            for (int16_t item = 0; item < 12 - source; ++item) {
                const std::vector<int16_t> entry = listItem(4, static_cast<int16_t>(kItemA + item % 3), ACTION_CLOSE, 0);
                tables.listSources[source].insert(tables.listSources[source].end(), entry.begin(), entry.end());
            }
            const std::vector<int16_t> record = menuTemplate(-1, 0, MENU_VARIANT_BUTTONS, source);
            tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
        }
        const std::vector<int16_t> softkeyStyle = menuTemplate(-1, MENU_OPTION_SOFTKEY_STYLE, MENU_VARIANT_BUTTONS, 7);
        tables.menuTemplates.insert(tables.menuTemplates.end(), softkeyStyle.begin(), softkeyStyle.end());
        serve(tables);
        Game::loadGuiTables();
        // uiSprites[5]: frame 19 (the icon box) is 10 x 10, the others 4 x 4; 36 animations.
        std::vector<std::pair<uint8_t, uint8_t>> sizes(20, {4, 4});
        sizes[19] = {10, 10};
        (*statics.references.uiSprites)[kMarkerSprite] = blocks(sizes, 36);
        // The icons: animation 0 a 4 x 4 frame, 1 a 12 x 16 one.
        (*statics.references.uiSprites)[kIconSprite] = blocks({{4, 4}, {12, 16}}, 2);
        makeMarkers();
    }
    int32_t arrow(int32_t which) const { return (*statics.references.markerInstances)[kArrowMarkers[which]]; }
    // The four looks, V shown or '.', in the order up, up pressed, down, down pressed.
    std::string looks() const {
        std::string text;
        for (int32_t which = 0; which < 4; ++which) {
            text += Game::isSpriteInstanceVisible(arrow(which)) ? 'V' : '.';
        }
        return text;
    }
    std::vector<int32_t> place(int32_t slot) const {
        return {(*statics.references.spriteInstanceX)[slot], (*statics.references.spriteInstanceY)[slot]};
    }
    // The red ink (the body text's and the icon's) in the back buffer's rows y0 to y1 - 1: left, top,
    // right and bottom, or {-1} when there is none.
    std::vector<int32_t> redInk(int32_t y0, int32_t y1) const {
        std::vector<int32_t> box = {800, 480, -1, -1};
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                if (backBufferPixel(x, y) == toRGB565(kRed)) {
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
                }
            }
        }
        return box[2] < 0 ? std::vector<int32_t>{-1} : box;
    }
    void showAllArrows() {
        for (int32_t which = 0; which < 4; ++which) {
            Game::setSpriteInstanceVisible(arrow(which), true);
        }
    }
    void hold(int32_t x, int32_t y) {
        javax_microedition_lcdui_Canvas::tableOf(game()).pointerPressed(game(), 480 - y, x);
    }
    void lift(int32_t x, int32_t y) {
        javax_microedition_lcdui_Canvas::tableOf(game()).pointerReleased(game(), 480 - y, x);
    }
};

TEST_F(PopupArrowsIconTest, ALongListShowsItsArrowsAndTheHeldOneLooksPressed) {
    screens::openPopup(kLongTemplate);
    frame();
    EXPECT_EQ(looks(), "V.V.") << "on opening";
    EXPECT_EQ(place(arrow(0)), (std::vector<int32_t>{400, 124}));
    EXPECT_EQ(place(arrow(1)), (std::vector<int32_t>{400, 124}));
    EXPECT_EQ(place(arrow(2)), (std::vector<int32_t>{400, 334}));
    EXPECT_EQ(place(arrow(3)), (std::vector<int32_t>{400, 334}));
    ASSERT_GT(framesUntilOpen(), 0);
    struct Case {
        const char* name;
        int32_t x, y;
        std::string looks;
    };
    const std::vector<Case> cases = {
        {"the down area", 400, 370, "V..V"},
        {"the down area's near corner", 334, 338, "V..V"},
        {"the down area's far corner", 465, 403, "V..V"},
        {"below the down area", 400, 404, "V.V."},
        {"the up area", 400, 115, ".VV."},
        {"the up area's near corner", 334, 86, ".VV."},
        {"the up area's far corner", 465, 144, ".VV."},
        {"right of the up area", 466, 115, "V.V."},
    };
    for (const Case& c : cases) {
        hold(c.x, c.y);
        frame();
        EXPECT_EQ(looks(), c.looks) << c.name;
        lift(1, 1);  // away from everything
        frame();
        statics.lastTapTime = 0;
        EXPECT_EQ(looks(), "V.V.") << c.name << ": let go";
    }
    // A pending choice hides them.
    pressKey(23);
    frame();
    EXPECT_EQ(looks(), "....") << "choosing";
}

// A choice armed, covered while it blinks and chosen again once on top (the arrows back up): the
// arrows go as the choice is carried out, the popup staying.
TEST_F(PopupArrowsIconTest, AChoiceMadeAgainOverTheBlinkTakesTheArrowsDown) {
    auto* items = static_cast<ShortArray*>((*statics.references.listSources)[kLongSource]);
    for (int32_t item = 0; item * 4 + 2 < items->length; ++item) {
        (*items)[item * 4 + 2] = ACTION_NONE;
    }
    screens::openPopup(kLongTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    pressKey(23);
    frame();
    ASSERT_EQ(statics.confirmArmed, 1);
    Game::pushState(STATE_UNHANDLED_9);
    Game::popState();
    framesUntilOpen();
    ASSERT_EQ(statics.confirmArmed, 1);
    ASSERT_EQ(looks(), "V.V.") << "on top again";
    pressKey(23);
    frame();
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    ASSERT_EQ(statics.confirmArmed, 0) << "carried out";
    EXPECT_EQ(looks(), "....");
}

TEST_F(PopupArrowsIconTest, FiveItemsMakeAListLong) {
    struct Case {
        const char* name;
        int32_t popup;
        std::string looks;
    };
    const std::vector<Case> cases = {
        {"three items", kChoiceTemplate, "...."},
        {"four items", kFourTemplate, "...."},
        {"five items", kFiveTemplate, "V..V"},
    };
    for (const Case& c : cases) {
        screens::openPopup(c.popup);
        ASSERT_GT(framesUntilOpen(), 0) << c.name;
        hold(400, 370);  // in the down area
        frame();
        EXPECT_EQ(looks(), c.looks) << c.name;
        lift(1, 1);
        Game::popState();
        frame();
    }
}

// The arrows stand only beside a long list without the soft key style, from its first frame, and go as
// soon as a row is tapped; arrows another screen left up do not stay over a popup that shows none.
TEST_F(PopupArrowsIconTest, OnlyALongListWithoutTheSoftkeyStyleShowsItsArrowsUntilARowIsTapped) {
    struct Case {
        const char* name;
        int32_t popup;
        bool leftUp;    // all four looks up before the popup opens
        int32_t tapY;   // a row tapped after opening, -1 none
        int32_t holdY;  // a row held, -1 none
        std::string opening;  // the looks in the first frame, "" not checked
        std::string looks;
    };
    const std::vector<Case> cases = {
        {"five items", kFiveTemplate, false, -1, -1, "V.V.", "V.V."},
        {"five items, looks left up", kFiveTemplate, true, -1, -1, "V.V.", "V.V."},
        {"five items, a row held", kFiveTemplate, false, -1, 180, "V.V.", "V.V."},
        {"five items, a row tapped", kFiveTemplate, false, 180, -1, "V.V.", "...."},
        {"five items, the last row tapped", kFiveTemplate, false, 300, -1, "V.V.", "...."},
        {"four items, looks left up", kFourTemplate, true, -1, -1, "....", "...."},
        {"five in the soft key style, looks left up", kSoftkeyFiveTemplate, true, -1, -1, "", "...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.leftUp) {
            showAllArrows();
        }
        screens::openPopup(c.popup);
        frame();
        if (!c.opening.empty()) {
            EXPECT_EQ(looks(), c.opening) << "opening";
        }
        ASSERT_GT(framesUntilOpen(), 0);
        frame();
        if (c.tapY >= 0) {
            tap(400, c.tapY);
        }
        if (c.holdY >= 0) {
            hold(400, c.holdY);
        }
        frame();
        EXPECT_EQ(looks(), c.looks);
        lift(1, 1);
        statics.lastTapTime = 0;
        while (Game::topStateId() == STATE_POPUP_MENU) {
            Game::popState();
        }
        frame();
    }
}

// Covered by another screen or closed, also from below a screen that hid the bar's label and put up
// arrows, the popup ends its icon and the badge, takes down a long in-game menu's arrows and gives the
// bar its label back; on top again it hides the label and starts a new icon.
TEST_F(PopupArrowsIconTest, CoveredOrClosedThePopupTakesItsIconArrowsAndBarLabelAway) {
    GuiTables tables = menuTables();
    tables.listSources[1].clear();
    for (int16_t item = 0; item < 5; ++item) {
        const std::vector<int16_t> entry = listItem(4, static_cast<int16_t>(kItemA + item % 3), ACTION_CLOSE, 0);
        tables.listSources[1].insert(tables.listSources[1].end(), entry.begin(), entry.end());
    }
    serve(tables);
    Game::loadGuiTables();
    auto barLabel = [] {
        std::string shown;
        for (int32_t element : {GUI_BAR_CENTRE, GUI_BAR_TEXT, GUI_BAR_CENTRE_FRAME}) {
            shown += Game::isElementVisible(GUI_LAYER_BAR, element) ? 'V' : '.';
        }
        return shown;
    };
    auto ending = [this](int32_t slot) { return ((*statics.references.spriteInstanceFlags)[slot] & INSTANCE_ENDING) != 0; };
    enum How { COVERED, CLOSED, CLOSED_BELOW };
    struct Case {
        const char* name;
        bool inGameMenu;  // else a message with an icon
        How how;
    };
    const Case cases[] = {{"a message covered", false, COVERED},
                          {"a message closed", false, CLOSED},
                          {"a message closed below another screen", false, CLOSED_BELOW},
                          {"the long in-game menu covered", true, COVERED},
                          {"the long in-game menu closed", true, CLOSED},
                          {"the long in-game menu closed below another screen", true, CLOSED_BELOW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inGameMenu) {
            screens::openPopup(7);
        } else {
            Game::openMenu(kTitleText, -1, kIconSprite, 0);
        }
        ASSERT_GT(framesUntilOpen(), 0);
        frame();
        const int32_t icon = statics.popupIconInstance;
        ASSERT_EQ(icon >= 0, !c.inGameMenu);
        // A badge a GUI layer put up goes with the popup too.
        const int32_t badge = Game::newSpriteInstance(blocks({{4, 4}}, 1), 0, 0, 0, 0, 2, END_LOOP, false);
        statics.badgeInstance = static_cast<int16_t>(badge);
        int32_t lateBadge = -1;
        EXPECT_EQ(barLabel(), "...");
        EXPECT_EQ(looks(), c.inGameMenu ? "V.V." : "....");
        if (c.how == CLOSED) {
            Game::popState();
        } else {
            Game::pushState(STATE_UNHANDLED_9);
        }
        if (c.how == CLOSED_BELOW) {
            Game::hideBarLabel();
            showAllArrows();
            Game::popState();
            // Back on top but not yet activated, the popup closes at once; a badge put up again
            // meanwhile (by a layer painted below it) goes with it all the same.
            lateBadge = Game::newSpriteInstance(blocks({{4, 4}}, 1), 0, 0, 0, 0, 2, END_LOOP, false);
            statics.badgeInstance = static_cast<int16_t>(lateBadge);
            Game::popState();
            ASSERT_NE(Game::topStateId(), STATE_POPUP_MENU);
        }
        EXPECT_EQ(barLabel(), "VVV");
        if (c.inGameMenu || c.how != CLOSED_BELOW) {
            EXPECT_EQ(looks(), "....");  // a message leaves the arrows of the screen above as they are
        }
        EXPECT_EQ(statics.popupIconInstance, -1);
        if (icon >= 0) {
            EXPECT_TRUE(ending(icon)) << "the icon";
        }
        EXPECT_EQ(statics.badgeInstance, -1);
        EXPECT_TRUE(ending(badge)) << "the badge";
        if (lateBadge >= 0) {
            EXPECT_TRUE(ending(lateBadge)) << "the badge put up again";
        }
        if (c.how == COVERED) {
            Game::popState();
            frame();
            EXPECT_EQ(barLabel(), "...") << "on top again";
            EXPECT_EQ(looks(), c.inGameMenu ? "V.V." : "....") << "on top again";
            if (icon >= 0) {
                ASSERT_GE(statics.popupIconInstance, 0) << "on top again";
                EXPECT_FALSE(ending(statics.popupIconInstance)) << "the new icon";
            }
            Game::popState();
        }
        frame();
    }
}

// A long list's three rows take the stylus strictly inside x 200 to 600 and strictly inside their 60
// rows from y 150: a row's edge belongs to no row.
TEST_F(PopupArrowsIconTest, ALongListsRowsTakeTheStylusFromY150) {
    struct Case {
        int32_t x, y;
        int32_t selected;  // from the second item
    };
    const Case cases[] = {{400, 150, 1}, {400, 151, 0}, {400, 209, 0}, {400, 210, 1}, {400, 270, 1},
                          {400, 271, 2}, {400, 329, 2}, {200, 180, 1}, {201, 180, 0}, {599, 300, 2},
                          {600, 300, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "the stylus at " << c.x << ", " << c.y);
        screens::openPopup(kFiveTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        pressKey(20);  // down
        frame();
        ASSERT_EQ(selection(), 1);
        hold(c.x, c.y);
        frame();
        EXPECT_EQ(selection(), c.selected);
        lift(1, 1);
        statics.lastTapTime = 0;
        Game::popState();
        frame();
    }
}

// A tap on a long list's down arrow (x 333 to 466, y 337 to 404, edges included) moves the choice
// down, one on its up arrow (y 85 to 145) up, round the list's start; a tap beside them moves nothing.
TEST_F(PopupArrowsIconTest, ATapOnALongListsArrowMovesTheChoice) {
    struct Case {
        int32_t x, y;
        int32_t selected;  // from the first item
    };
    const Case cases[] = {{400, 370, 1}, {333, 337, 1}, {466, 404, 1}, {332, 370, 0}, {400, 405, 0},
                          {400, 115, 4}, {333, 85, 4},  {466, 145, 4}, {467, 115, 0}, {400, 84, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a tap at " << c.x << ", " << c.y);
        screens::openPopup(kFiveTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        ASSERT_EQ(selection(), 0);
        m_clock.advance(1000);
        tap(c.x, c.y);
        frame();
        EXPECT_EQ(selection(), c.selected);
        Game::popState();
        frame();
    }
}

TEST_F(PopupArrowsIconTest, TheIconStandsInItsBoxBesideTheText) {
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
TEST_F(PopupArrowsIconTest, AMissingIconBoxOrIconCountsAsEmpty) {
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
TEST_F(PopupArrowsIconTest, ThePanelIsAsTallAsItsTextOrItsIcon) {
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

// The stylus picks among the first three rows from the list's top only: in a list of four, a tap on
// the fourth row inside the rows' area (y 150 to 330) takes nothing.
TEST_F(PopupArrowsIconTest, AListOfFoursFourthRowTakesNoTap) {
    screens::openPopup(kFourTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    frame();
    const int32_t level = statics.stateLevel;
    const int32_t y = statics.popupListY + 3 * 60 + 20;
    ASSERT_GT(y, 150);
    ASSERT_LT(y, 330);
    m_clock.advance(1000);
    tap(400, y);
    frames(3);
    EXPECT_EQ(statics.stateLevel, level) << "nothing chosen";
    EXPECT_EQ((*statics.references.drawListSelection)[1], 0);
    while (statics.stateLevel >= level) {
        Game::popState();
    }
    frame();
}

// Any list source, 0 as well, adds the shown list's rows to the panel's height; none (-1) adds nothing.
TEST_F(PopupArrowsIconTest, EveryListSourceAddsTheListsRowsToThePanel) {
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

// The highlighted item of a button list is painted as the highlighted button (frame 12 of the
// buttons' sprite) at x 220, on the button row its place and the list's length give.
TEST_F(PopupArrowsIconTest, TheHighlightedButtonStandsOnItsRow) {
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

// The text beside an icon is narrowed by the icon and by its box (frame 19 of the markers' sprite,
// read as a frame, not as a step of an animation): a title that fits one line at a width wraps once
// the box takes its room, and a smaller icon stands centred in the box.
TEST_F(PopupArrowsIconTest, TheIconsBoxNarrowsTheText) {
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

// The highlighted button's row goes by the item's top. In a long list: above 210 the first row (154),
// from 210 to 270 the second (214), from 271 the third (274); in a list of three: above 247 at 204,
// else at 264; in a list of two: above 247 at 192, else at 252. The popup is moved down to put its
// first item's top (171 in the long list and 136 in the titled list of three, 152 in the titled list
// of two, for a popup at y 100) on each side of each bound.
TEST_F(PopupArrowsIconTest, TheButtonRowFollowsTheItemsTop) {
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

// Beside an icon box taller than the title, the list starts below the box and has only the room left
// under it: a box 1 px taller than the list needs leaves the third item out.
TEST_F(PopupArrowsIconTest, BesideATallIconBoxTheListHasTheRoomBelowTheBox) {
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
