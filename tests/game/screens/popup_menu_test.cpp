// The popup menu: the opening animation at 33 ms frames and no input while it opens, re-activation
// at full size, the centring option, choosing by key and by a row tap one frame later, the list
// selection over items that cannot be selected, and the list drawing stopping at an item that does
// not fit.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/input.h"
#include "game/sound_server.h"
#include "game/world/camera.h"
#include "tests/game/actor_records.h"
#include "tests/game/game_statics.h"
#include "tests/game/screens/menu_test_support.h"
#include "tests/game/sounds_heard.h"

namespace {

class PopupMenuTest : public MenuTest {
protected:
    // The template served after the menu tables' own: a popup in the soft key style.
    static constexpr int32_t kSoftkeyStyleTemplate = 11;

    void loadTablesWithTheSoftkeyStyle() {
        GuiTables tables = menuTables();
        const std::vector<int16_t> record = menuTemplate(kTitleText, MENU_OPTION_SOFTKEY_STYLE, 0, -1);
        tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
        serve(tables);
        Game::loadGuiTables();
    }
};

TEST_F(PopupMenuTest, ThePanelOpensInWidthThenInHeightIgnoringInput) {
    screens::openPopup(kChoiceTemplate);
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    // 400 px wide at 862/256 of its size a second: 11371 / 256 px a frame from 36 px, so the width is
    // full after 9 updates. The height (a 19 px title, the 6 px gap, three 10 px items 12 px apart and
    // the 118 px frame: 197 px, and the 100 / 256 px that a popup with softkeys adds) grows 5609 / 256
    // px a frame, full after 8 more.
    frame();
    EXPECT_EQ(statics.popupWidth, 36 * 256 + 11371);
    EXPECT_EQ(statics.popupHeight, 36 * 256);
    pressKey(23);
    frame();
    EXPECT_EQ(statics.confirmArmed, 0) << "the select key while the panel opens";
    EXPECT_EQ(framesUntilOpen() + 2, 17);
    EXPECT_EQ(statics.popupHeight, statics.popupTargetHeight);
    EXPECT_EQ(statics.popupTargetHeight, 197 * 256 + 100);
    EXPECT_EQ(Game::topStateId(), STATE_POPUP_MENU);
}

TEST_F(PopupMenuTest, AReactivatedPopupIsAtFullSizeAtOnce) {
    screens::openPopup(kChoiceTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    Game::pushState(STATE_GUI_PAGE);
    frame();
    Game::popState();
    frame();
    EXPECT_EQ(statics.popupWidth, kPanelWidth * 256);
    EXPECT_FALSE(Game::animatePopup()) << "nothing is left to open";
}

TEST_F(PopupMenuTest, OverTheMainMenuThePanelsContentsAreDrawnWhenItHasOpened) {
    statics.inMainMenu = 1;
    screens::openPopup(kChoiceTemplate);
    (*statics.references.drawListLast)[1] = -1;
    ASSERT_GT(framesUntilOpen(), 0);
    EXPECT_EQ((*statics.references.drawListLast)[1], 2) << "the list was drawn";
}

// Over the main menu an open panel is painted again only when its choice moves or a choice carried
// out keeps it open: a dot left on it stays until then. Over any other screen it is painted every
// frame.
TEST_F(PopupMenuTest, OverTheMainMenuAnOpenPanelIsPaintedAgainOnlyOnAChange) {
    struct Case {
        const char* name;
        std::vector<int32_t> keysBefore;  // one a frame, before the dot
        int32_t key;                      // pressed in the dot's frame, -1 none
        bool dotStays;
        int8_t mainMenu = 1;
    };
    const Case cases[] = {
        {"nothing pressed", {}, -1, true},
        {"the down key", {}, 20, false},
        {"choice B carried out, which keeps the popup", {20, 23}, -1, false},
        {"nothing pressed, not over the main menu", {}, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.inMainMenu = c.mainMenu;
        screens::openPopup(kChoiceTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        frame();
        for (int32_t key : c.keysBefore) {
            pressKey(key);
            frame();
        }
        const int32_t x = kPanelX + 5;
        const int32_t y = statics.popupY + 5;
        const uint16_t panel = backBufferPixel(x, y);
        backBufferPixel(x, y) = static_cast<uint16_t>(panel ^ 0xFFFF);
        if (c.key >= 0) {
            pressKey(c.key);
        }
        frame();
        ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
        EXPECT_EQ(backBufferPixel(x, y), c.dotStays ? panel ^ 0xFFFF : panel);
        Game::popState();
        frame();
    }
    statics.inMainMenu = 0;
}

// A popup in the soft key style puts its soft keys' layer under its panel only once it has opened,
// not while it grows in height.
TEST_F(PopupMenuTest, TheSoftkeyStylesKeysComeUnderThePanelOnceItHasOpened) {
    loadTablesWithTheSoftkeyStyle();
    // The keys' layer: a red bar at its origin, 10 x 2, drawn at (676, the panel's bottom + 2).
    std::vector<GuiElementDefinition> keys(24);
    keys[0] = colourRect(0xF00, 0, 0, 10, 2);
    setLayer(GUI_LAYER_SOFTKEY_MENU, keys);
    auto redRows = [this] {
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < 480; ++y) {
            if (backBufferPixel(680, y) == kRed565) {
                rows.push_back(y);
            }
        }
        return rows;
    };
    screens::openPopup(kSoftkeyStyleTemplate);
    int32_t heightFrames = 0;
    for (int32_t frame = 0; frame < 30 && statics.popupHeight < statics.popupTargetHeight; ++frame) {
        this->frame();
        if (statics.popupWidth >= kPanelWidth * 256 && statics.popupHeight < statics.popupTargetHeight) {
            heightFrames += 1;
            EXPECT_EQ(redRows(), std::vector<int32_t>{}) << "frame " << frame;
        }
    }
    EXPECT_GE(heightFrames, 3);
    frame();
    const int32_t below = statics.popupY + (statics.popupHeight >> 8) + 2;
    EXPECT_EQ(redRows(), (std::vector<int32_t>{below, below + 1}));
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < 800; ++x) {
        if (backBufferPixel(x, below) == kRed565) {
            columns.push_back(x);
        }
    }
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front(), 676);
    EXPECT_EQ(columns.back(), 685);
}

// Over the main menu, where nothing else is painted again, the popup's soft key buttons are painted
// every frame: the left one looks pressed while the stylus holds it.
TEST_F(PopupMenuTest, OverTheMainMenuThePopupsSoftKeyLooksPressedWhileHeld) {
    // The buttons' sprite: frame 15 (the left key) red, frame 16 (pressed) green, 4 x 4 each.
    SpriteDefinition buttons;
    buttons.palettes = {{0, kRed, kGreen}};
    buttons.modules = {solidModule(4, 4, 1), solidModule(4, 4, 2)};
    buttons.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    buttons.frames.assign(15, {0, 0});
    buttons.frames.push_back({1, 0});
    buttons.frames.push_back({1, 1});
    (*statics.references.uiSprites)[0] = spriteOf(buttons);
    // A popup over list source 4 with its own keys: entry 2 on the right, entry 3 (labelled with text
    // 2) on the left.
    GuiTables tables = menuTables();
    tables.softkeyTable[3 * 3] = kItemA;
    std::vector<int16_t> record = menuTemplate(kTitleText, 0, MENU_VARIANT_BUTTONS, 4);
    record[MenuTemplate::rightSoftkey] = 2;
    record[MenuTemplate::leftSoftkey] = 3;
    tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
    tables.listSources[4] = listItem(4, kItemA, ACTION_NONE, 0);
    serve(tables);
    Game::loadGuiTables();
    statics.inMainMenu = 1;
    screens::openPopup(kSoftkeyStyleTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    frame();
    ASSERT_EQ(statics.leftSoftkeyFrame, 15);
    EXPECT_EQ(backBufferPixel(16 + 1, 397 + 1), kRed565) << "released";
    touch(50, 440);
    frame();
    EXPECT_EQ(backBufferPixel(16 + 1, 397 + 1), kGreen565) << "held";
    lift(1, 1);
    frame();
    EXPECT_EQ(backBufferPixel(16 + 1, 397 + 1), kRed565) << "let go";
    Game::popState();
    frame();
    statics.inMainMenu = 0;
}

TEST_F(PopupMenuTest, TheCentringOptionPlacesThePanelInTheView) {
    struct Case {
        int32_t viewX, viewY, viewWidth, viewHeight;
    };
    const Case cases[] = {{0, 64, 800, 320}, {40, 30, 600, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a view at " << c.viewX << ", " << c.viewY);
        statics.viewX = c.viewX;
        statics.viewY = c.viewY;
        statics.viewWidth = c.viewWidth;
        statics.viewHeight = c.viewHeight;
        screens::openPopup(kCentredTemplate);
        frame();
        const int32_t height = (statics.popupTargetHeight - 100) / 256;
        const int32_t x = c.viewX + c.viewWidth / 2 - kPanelWidth / 2;
        const int32_t y = c.viewY + c.viewHeight / 2 - height / 2;
        EXPECT_EQ(topRecord(MenuTemplate::x), x);
        EXPECT_EQ(topRecord(MenuTemplate::y), y);
        EXPECT_EQ(statics.popupX, x);
        EXPECT_EQ(statics.popupY, y);
        Game::popState();
        frame();
    }
}

// A popup over list source 0 shows that source's items, not those a popup before it showed.
TEST_F(PopupMenuTest, APopupOverListSourceZeroShowsItsItems) {
    GuiTables tables = menuTables();
    tables.listSources[0] = listItem(4, kItemA, ACTION_CLOSE, 0);
    const std::vector<int16_t> record = menuTemplate(kTitleText, 0, MENU_VARIANT_BUTTONS, 0);
    tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
    serve(tables);
    Game::loadGuiTables();
    screens::openPopup(kChoiceTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    ASSERT_EQ((*statics.references.drawListCount)[1], 3);
    Game::popState();
    frame();
    screens::openPopup(kSoftkeyStyleTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    EXPECT_EQ((*statics.references.drawListCount)[1], 1);
    (*statics.references.drawListLast)[1] = -1;
    frame();
    EXPECT_EQ((*statics.references.drawListLast)[1], 0) << "its item drawn";
}

// A popup whose list comes from list source 0 carries out its items' actions like any other.
TEST_F(PopupMenuTest, ThePopupOfListSourceZeroCarriesOutItsChoice) {
    screens::openPopup(kChoiceTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    const int32_t level = statics.stateLevel;
    int16_t& source = (*statics.references.menuStack)[(statics.menuDepth - 1) * MenuTemplate::SIZE +
                                                       MenuTemplate::listSource];
    ObjectArray* sources = statics.references.listSources;
    (*sources)[0] = (*sources)[source];  // the same items, first of which closes
    source = 0;
    pressKey(23);
    frame();
    frame();
    EXPECT_EQ(statics.stateLevel, level - 1) << "closed by its first item";
}

TEST_F(PopupMenuTest, ChoosingHappensOneFrameAfterTheKeyOrTheTap) {
    struct Case {
        const char* name;
        std::function<void(PopupMenuTest&)> choose;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"the select key on the first item (ACTION_CLOSE closes)", [](PopupMenuTest& t) { t.pressKey(23); }, true},
        {"a tap on the second row (its action does nothing)",
         [](PopupMenuTest& t) {
             t.tap(400, statics.popupListY + 60 + 30);
             t.frame();  // the row becomes current and presses the select key
         },
         false},
        {"the down key, then select on the second item",
         [](PopupMenuTest& t) {
             t.pressKey(20);
             t.frame();
             t.pressKey(23);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens::openPopup(kChoiceTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        const int32_t level = statics.stateLevel;
        c.choose(*this);
        frame();
        EXPECT_EQ(statics.confirmArmed, 1);
        EXPECT_EQ(statics.stateLevel, level) << "not yet chosen";
        frame();
        EXPECT_EQ(statics.confirmArmed, 0);
        EXPECT_EQ(statics.stateLevel, c.closes ? level - 1 : level);
        while (statics.stateLevel > 0) {
            Game::popState();
        }
        EXPECT_EQ(statics.menuDepth, 0);
        frame();
    }
}

TEST_F(PopupMenuTest, AListSourceTheDataDoesNotHoldChoosesNothing) {
    screens::openPopup(kBadSourceTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    const int32_t level = statics.stateLevel;
    pressKey(23);
    frame();
    frame();
    EXPECT_EQ(statics.stateLevel, level) << "only list source -1 closes on select";
    EXPECT_EQ(statics.confirmArmed, 0);
}

// A template the data does not hold opens nothing and is said.
TEST_F(PopupMenuTest, ATemplateTheDataDoesNotHoldOpensNothingAndIsSaid) {
    const int32_t level = statics.stateLevel;
    const int32_t missing = static_cast<int32_t>(menuTables().menuTemplates.size() / MenuTemplate::SIZE);
    takeDebugOutput();
    screens::openPopup(missing);
    EXPECT_EQ(statics.stateLevel, level);
    const std::string output = takeDebugOutput();
    EXPECT_NE(output.find("popup menu: there is no menu template " + std::to_string(missing)), std::string::npos)
        << output;
}

TEST_F(PopupMenuTest, ARowTapMakesItCurrentBeforeChoosing) {
    screens::openPopup(kChoiceTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    tap(400, statics.popupListY + 60 + 30);
    frame();
    EXPECT_EQ(selection(), 1);
    EXPECT_EQ(statics.listScroll, 1);
}

TEST_F(PopupMenuTest, TheRowCounterWrapsWithTheSelectionSoATapChoosesTheTappedRow) {
    // Three choices: A (the first row) closes the popup, B does nothing, C cannot be chosen. Going
    // once round the list and one or two more lands on B or C; a tap on the first row then chooses A.
    constexpr int32_t kDownKey = 20;
    constexpr int32_t kUpKey = 19;
    struct Case {
        int32_t key;
        int32_t presses;
        int32_t selected;
    };
    const Case cases[] = {{kDownKey, 4, 1}, {kDownKey, 5, 2}, {kUpKey, 4, 2}, {kUpKey, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key == kDownKey ? "down" : "up") + " x" + std::to_string(c.presses));
        const int32_t key = c.key;
        screens::openPopup(kChoiceTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        const int32_t level = statics.stateLevel;
        for (int32_t step = 0; step < c.presses; ++step) {
            pressKey(key);
            frame();
        }
        EXPECT_EQ(selection(), c.selected);
        tap(400, statics.popupListY + 30);
        frame();  // the row becomes current and presses the select key
        EXPECT_EQ(selection(), 0);
        frame();
        frame();
        EXPECT_EQ(statics.stateLevel, level - 1) << "choice A was carried out";
        while (statics.stateLevel > 0) {
            Game::popState();
        }
        frame();
    }
}

TEST_F(PopupMenuTest, ListVariantsNamingAThirdOrFourthFontMeasureWithTheFirst) {
    screens::openPopup(kChoiceTemplate);
    frame();
    auto measure = [this](int32_t variant) {
        (*statics.references.menuStack)[MenuTemplate::listVariant] = static_cast<int16_t>(variant);
        return Game::measurePopupHeight(kPanelWidth, -1, -1, 0, -1, kChoiceSource);
    };
    const int32_t withoutList = Game::measurePopupHeight(kPanelWidth, -1, -1, 0, -1, -1);
    EXPECT_EQ(measure(0), withoutList + 6 + 54);
    EXPECT_EQ(measure(2), measure(0));
    EXPECT_EQ(measure(3), measure(0));
    EXPECT_EQ(measure(1), measure(0)) << "the second font, of the same glyphs";
}

// The first font with a '!' (its second module) 13 high over the space's and the other glyphs' 10,
// and eight palettes: the panel measures its lines by the space, the font's first module.
class PopupMenuTallMarkTest : public PopupMenuTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = PopupMenuTest::gameData();
        SpriteDefinition font;
        font.modules = {solidModule(kTestSpaceWidth, kTestGlyphHeight, 0)};
        font.elements = {{0, 0, 0, 0}};
        for (int c = 33; c <= 126; ++c) {
            font.modules.push_back(solidModule(kTestGlyphWidth, c == '!' ? 13 : kTestGlyphHeight, 1));
            font.elements.push_back({static_cast<uint8_t>(c - 32), 0, 0, 0});
        }
        font.frames = {{static_cast<uint8_t>(font.elements.size()), 0}};
        font.palettes = {{0, kRed}, {0, kGreen}, {0, kBlue}, {0, kWhite}, {0, kRed}, {0, kRed}, {0, kRed}, {0, kRed}};
        font.encoding = 0x64F0;
        packs[0][51] = buildSprite(font);
        return packs;
    }
};

// A title or a body of one line takes 10 + 9; a list of three one-line items 10 + 12 each, the last 10.
TEST_F(PopupMenuTallMarkTest, LinesAreAsHighAsTheFontsSpace) {
    screens::openPopup(kChoiceTemplate);
    frame();
    const int32_t bare = Game::measurePopupHeight(kPanelWidth, -1, -1, 0, -1, -1);
    EXPECT_EQ(Game::measurePopupHeight(kPanelWidth, kTitleText, -1, 0, -1, -1), bare + 19);
    EXPECT_EQ(Game::measurePopupHeight(kPanelWidth, -1, kItemA, 0, -1, -1), bare + 19);
    EXPECT_EQ(Game::measurePopupHeight(kPanelWidth, -1, -1, 0, -1, kChoiceSource), bare + 6 + 54);
}

// A title is measured in its own palette's spacing (palette 5), a body in palette 0's: with 3 px
// between the letters in palette 5 only, text 5 ("W W W W W W W W", 68 px) takes two lines as a
// title in a panel 100 wide (82 for the text) and one as a body.
TEST_F(PopupMenuTallMarkTest, ATitleIsMeasuredInItsPalettesSpacing) {
    ShortArray* spacing = shortArrayOf({0, 0, 0, 0, 0, 3, 0, 0});
    statics.references.fontSpacingFont0 = spacing;
    screens::openPopup(kChoiceTemplate);
    frame();
    const int32_t bare = Game::measurePopupHeight(100, -1, -1, 0, -1, -1);
    EXPECT_EQ(Game::measurePopupHeight(100, kLongItem, -1, 0, -1, -1), bare + 10 + 7 + 10 + 9);
    EXPECT_EQ(Game::measurePopupHeight(100, -1, kLongItem, 0, -1, -1), bare + 10 + 9);
}

TEST_F(PopupMenuTest, ListSelection) {
    struct Case {
        const char* name;
        std::vector<int16_t> kinds;
        int32_t from;
        int32_t index;
        bool wrap;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"clamped at the end", {4, 4, 4}, 1, 7, false, 2},
        {"clamped at the start", {4, 4, 4}, 1, -3, false, 0},
        {"wrapped past the end", {4, 4, 4}, 2, 3, true, 0},
        {"wrapped before the start", {4, 4, 4}, 0, -1, true, 2},
        {"a kind-2 item is jumped over downwards", {4, 2, 4}, 0, 1, false, 2},
        {"a kind-2 item is jumped over upwards", {4, 2, 4}, 2, 1, false, 0},
        {"two kind-2 items are jumped over", {4, 2, 2, 4}, 0, 1, false, 3},
        {"wrapping round over kind-2 items", {2, 4, 4, 2}, 1, 0, true, 2},
        {"no selectable item that way keeps the selection", {4, 4, 2}, 1, 2, false, 1},
        {"every item of kind 2 keeps the selection", {2, 2, 2}, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.currentDrawList = 1;
        Game::resetDrawList(1);
        for (int16_t kind : c.kinds) {
            Game::addListItem(kItemA, 0, kind, 1);
        }
        (*statics.references.drawListSelection)[1] = c.from;
        (*statics.references.drawListLast)[1] = static_cast<int32_t>(c.kinds.size()) - 1;
        // A list cursor's instance goes when the selection moves.
        const int32_t cursor = Game::newSpriteInstance(spriteOf(blockSprite(4, 4, {kRed})), 0, 0, 0, 0, 0, END_LOOP, false);
        ASSERT_GE(cursor, 0);
        statics.listCursorInstance = static_cast<int16_t>(cursor);
        const bool changed = Game::setListSelection(c.index, c.wrap);
        EXPECT_EQ(selection(), c.expected);
        EXPECT_EQ(changed, c.expected != c.from);
        EXPECT_EQ(statics.listCursorInstance, changed ? -1 : cursor);
        EXPECT_EQ(((*statics.references.spriteInstanceFlags)[cursor] & INSTANCE_ENDING) != 0, changed);
        Game::endSpriteInstance(cursor);
        statics.listCursorInstance = -1;
    }
}

TEST_F(PopupMenuTest, AnItemThatDoesNotFitEndsTheList) {
    const Canvas canvas = useCanvas(800, 480);
    ASSERT_NE(canvas.g, nullptr);
    statics.currentDrawList = 0;
    Game::resetDrawList(0);
    // Plain text, wrapping: 10 px lines 17 px apart, 12 px between items; the long item takes
    // several lines in a 40 px wide box.
    for (int16_t text : {kItemA, kItemB, kLongItem, kItemC}) {
        Game::addListItem(text, TextBoxFlags::WRAP, 4, 0);
    }
    // A flag's place a list drawn before remembered is forgotten: none of these items is flagged.
    statics.itemFlagPos[0] = 5;
    statics.itemFlagPos[1] = 6;
    Game::drawMenuList(0, 0, 40, 60, MENU_VARIANT_PLAIN);
    EXPECT_EQ((*statics.references.drawListLast)[0], 1);
    EXPECT_EQ((std::vector<int32_t>{statics.itemFlagPos[0], statics.itemFlagPos[1]}), (std::vector<int32_t>{-1, -1}));

    Game::drawMenuList(0, 0, 40, 400, MENU_VARIANT_PLAIN);
    EXPECT_EQ((*statics.references.drawListLast)[0], 3) << "with room for all";

    Game::addListItem(kItemA, 0, 4, 0);
    Game::addListItem(kItemB, 0, 4, 0);
    Game::addListItem(kItemC, 0, 4, 0);
    Game::drawMenuList(0, 0, 400, 400, MENU_VARIANT_BUTTONS);
    EXPECT_EQ((*statics.references.drawListLast)[0], 2) << "the button list of 7 shows three";
}

// An item left less than a pixel of room is measured and drawn (as nothing) with no text flags of
// its own: it leaves the first font on its first palette, the second font as it was; with a pixel of
// room it takes its own flags (palette 2).
TEST_F(PopupMenuTest, AnItemWithNoRoomTakesNoTextFlags) {
    const Canvas canvas = useCanvas(800, 480);
    ASSERT_NE(canvas.g, nullptr);
    auto* font0 = static_cast<Sprite*>((*statics.references.fonts)[0]);
    auto* font1 = static_cast<Sprite*>((*statics.references.fonts)[1]);
    struct Case {
        int32_t height;  // the list's; its first row starts 3 px down
        int32_t palette0;
    };
    for (const Case& c : {Case{3, 0}, Case{4, 2}}) {
        SCOPED_TRACE(c.height);
        statics.currentDrawList = 0;
        Game::resetDrawList(0);
        Game::addListItem(kItemA, 2 << TextBoxFlags::PALETTE_SHIFT, 4, 0);
        Sprite::setCurrentPalette(font0, 3);
        Sprite::setCurrentPalette(font1, 3);
        Game::drawMenuList(0, 0, 400, c.height, MENU_VARIANT_PLAIN);
        EXPECT_EQ((*statics.references.drawListLast)[0], -1) << "nothing shown";
        EXPECT_EQ(Sprite::getCurrentPalette(font0), c.palette0);
        EXPECT_EQ(Sprite::getCurrentPalette(font1), 3);
    }
}

TEST_F(PopupMenuTest, MovingTheSelectionRedrawsTheListItsTabRowAndArrows) {
    constexpr int32_t kLayer = 7;
    setLayer(kLayer, {{GUI_TYPE_NOTHING}, {GUI_TYPE_MENU_LIST}, {GUI_TYPE_MENU_LIST}, {GUI_TYPE_TAB_ROW},
                      {GUI_TYPE_LIST_ARROWS}});
    (*statics.references.stateLayer)[statics.stateLevel] = kLayer;
    statics.currentDrawList = 2;
    Game::resetDrawList(2);
    for (int32_t i = 0; i < 3; ++i) {
        Game::addListItem(kItemA, 0, 4, 2);
    }
    (*statics.references.drawListSelection)[2] = 0;
    (*statics.references.drawListLast)[2] = 2;
    (*statics.references.guiDirty)[kLayer] = 0;
    ASSERT_TRUE(Game::setListSelection(1, false));
    EXPECT_EQ(dirty(kLayer), 0b11010);  // the first menu list, the tab row and the list arrows
}

// In the soft key style a tap anywhere on the scene band (y 64 to 388, edges included) chooses, once
// the panel has opened; a popup in the plain style takes no such tap.
TEST_F(PopupMenuTest, InTheSoftkeyStyleATapOnTheSceneChooses) {
    loadTablesWithTheSoftkeyStyle();
    struct Case {
        const char* name;
        int32_t popup;
        bool opened;  // tapped once the panel has opened, else in its first frame
        int32_t x, y;
        bool chosen;
    };
    const Case cases[] = {
        {"the middle", kSoftkeyStyleTemplate, true, 400, 200, true},
        {"the left", kSoftkeyStyleTemplate, true, 20, 200, true},
        {"above the band", kSoftkeyStyleTemplate, true, 400, 63, false},
        {"the band's top row", kSoftkeyStyleTemplate, true, 400, 64, true},
        {"the band's bottom edge", kSoftkeyStyleTemplate, true, 400, 388, true},
        {"below the band", kSoftkeyStyleTemplate, true, 400, 389, false},
        {"while the panel opens", kSoftkeyStyleTemplate, false, 400, 200, false},
        {"the plain style", kCentredTemplate, true, 400, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens::openPopup(c.popup);
        frame();
        if (c.opened) {
            ASSERT_GT(framesUntilOpen(), 0);
        }
        const int32_t level = statics.stateLevel;
        m_clock.advance(1000);
        tap(c.x, c.y);
        frame();
        frame();
        EXPECT_EQ(statics.stateLevel, c.chosen ? level - 1 : level);
        while (statics.stateLevel >= level) {
            Game::popState();
        }
        frame();
    }
}

// A popup without the soft key style puts its hint in the bar and stands 100 / 256 pixels taller for
// the soft keys; one in the soft key style leaves the bar's text alone.
TEST_F(PopupMenuTest, OnlyAPopupWithoutTheSoftkeyStyleShowsTheBarHint) {
    loadTablesWithTheSoftkeyStyle();
    struct Case {
        const char* name;
        int32_t popup;
        int32_t barText;
        int32_t extraHeight;
    };
    const Case cases[] = {
        {"the plain style", kCentredTemplate, 0x1706, 100},
        {"the soft key style", kSoftkeyStyleTemplate, 0x55, 0},
    };
    for (const Case& c : cases) {
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, 0x55);
        screens::openPopup(c.popup);
        frame();
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT), c.barText) << c.name;
        EXPECT_EQ(statics.popupTargetHeight % 256, c.extraHeight) << c.name;
        Game::popState();
        frame();
    }
}

// The panel's text wraps in the panel's width less 9 px each side: text 5, "W W W W W W W W", takes a
// line more in a panel 1 px narrower at each of two widths.
TEST_F(PopupMenuTest, TheTextWrapsInThePanelsWidthLessItsMargins) {
    struct Case {
        int16_t width;
        int32_t lines;
    };
    // Four of its "W"s take 32 px, all eight 68.
    const Case cases[] = {{49, 3}, {50, 2}, {85, 2}, {86, 1}};
    GuiTables tables = menuTables();
    const int32_t first = static_cast<int32_t>(tables.menuTemplates.size() / MenuTemplate::SIZE);
    for (const Case& c : cases) {
        std::vector<int16_t> record = menuTemplate(-1, 0, 0, -1);
        record[MenuTemplate::body] = kLongItem;
        record[MenuTemplate::width] = c.width;
        tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
    }
    serve(tables);
    Game::loadGuiTables();
    int32_t popup = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        screens::openPopup(popup++);
        frames(30);
        ASSERT_EQ(statics.popupWidth, c.width * 256);
        ASSERT_EQ(statics.popupHeight, statics.popupTargetHeight);
        // The lines: the bands of rows with the text's red ink.
        int32_t lines = 0;
        bool inLine = false;
        for (int32_t y = statics.popupY; y < statics.popupY + (statics.popupHeight >> 8); ++y) {
            bool ink = false;
            for (int32_t x = statics.popupX; x < statics.popupX + c.width; ++x) {
                ink = ink || backBufferPixel(x, y) == toRGB565(kRed);
            }
            lines += ink && !inLine ? 1 : 0;
            inLine = ink;
        }
        EXPECT_EQ(lines, c.lines);
        Game::popState();
        frame();
    }
}

// A title alone stands in the middle of the panel's text height; over a body or a list (list source
// 0 too) it stands at the top.
TEST_F(PopupMenuTest, ATitleAloneStandsInTheMiddleAndOverMoreAtTheTop) {
    struct Case {
        const char* name;
        int16_t body;
        int16_t listSource;
        bool middle;
    };
    const Case cases[] = {
        {"alone", -1, -1, true}, {"over a body", kItemB, -1, false}, {"over list source 0", -1, 0, false}};
    GuiTables tables = menuTables();
    const int32_t first = static_cast<int32_t>(tables.menuTemplates.size() / MenuTemplate::SIZE);
    for (const Case& c : cases) {
        std::vector<int16_t> record = menuTemplate(kTitleText, 0, 0, c.listSource);
        record[MenuTemplate::body] = c.body;
        tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
    }
    serve(tables);
    Game::loadGuiTables();
    int32_t popup = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens::openPopup(popup++);
        ASSERT_GT(framesUntilOpen(), 0);
        frame();
        // The title's white ink: its first row.
        const int32_t textY = statics.popupY + 14;
        const int32_t textHeight = (statics.popupHeight >> 8) - 28;
        int32_t top = -1;
        for (int32_t y = textY - 4; y < textY + textHeight && top < 0; ++y) {
            for (int32_t x = kPanelX + 9; x < kPanelX + kPanelWidth - 9 && top < 0; ++x) {
                top = backBufferPixel(x, y) == kWhite565 ? y : -1;
            }
        }
        EXPECT_EQ(top, c.middle ? textY + (textHeight - kTestGlyphHeight) / 2 : textY);
        Game::popState();
        frame();
    }
}

// A title or a body of text 0 (here empty) still takes its line: what follows it (a body's red ink,
// a plain list's green) starts a line and the 9 px gap lower, and the panel is as much taller.
TEST_F(PopupMenuTest, ATitleOrBodyOfTextZeroTakesItsPlace) {
    struct Case {
        const char* name;
        int16_t title, body, listSource;
    };
    // In pairs: without the text 0, then with it.
    const Case cases[] = {
        {"a body", -1, kItemB, -1},
        {"a body under a title of text 0", 0, kItemB, -1},
        {"a list", -1, -1, kChoiceSource},
        {"a list under a body of text 0", -1, 0, kChoiceSource},
    };
    GuiTables tables = menuTables();
    const int32_t first = static_cast<int32_t>(tables.menuTemplates.size() / MenuTemplate::SIZE);
    for (const Case& c : cases) {
        std::vector<int16_t> record = menuTemplate(c.title, 0, MENU_VARIANT_PLAIN, c.listSource);
        record[MenuTemplate::body] = c.body;
        tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
    }
    serve(tables);
    Game::loadGuiTables();
    int32_t popup = first;
    std::vector<int32_t> tops;
    std::vector<int32_t> heights;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens::openPopup(popup++);
        ASSERT_GT(framesUntilOpen(), 0);
        frame();
        const int32_t textY = statics.popupY + 14;
        int32_t top = -1;
        for (int32_t y = textY - 4; y < statics.popupY + (statics.popupHeight >> 8) && top < 0; ++y) {
            for (int32_t x = kPanelX + 9; x < kPanelX + kPanelWidth - 9 && top < 0; ++x) {
                const uint16_t pixel = backBufferPixel(x, y);
                top = pixel == toRGB565(kRed) || pixel == toRGB565(kGreen) ? y - textY : -1;
            }
        }
        tops.push_back(top);
        heights.push_back(statics.popupTargetHeight >> 8);
        Game::popState();
        frame();
    }
    EXPECT_EQ(tops[0], 0) << "the body at the text's top";
    for (std::size_t pair = 0; pair < 4; pair += 2) {
        EXPECT_EQ(tops[pair + 1], tops[pair] + 19) << cases[pair + 1].name;
        EXPECT_EQ(heights[pair + 1], heights[pair] + 19) << cases[pair + 1].name << ": the panel";
    }
}

// The popups over list sources 1, 5, 11 and 13, and those in the soft key style, blank both soft
// keys; one over list source 4 shows its template's own; any other leaves them as they were.
TEST_F(PopupMenuTest, SomeListSourcesBlankTheSoftKeysAndSourceFourBringsItsOwn) {
    struct Case {
        int16_t source;
        int16_t options;
        int32_t right, left;
    };
    const Case cases[] = {{1, 0, 0, 0},  {5, 0, 0, 0},  {11, 0, 0, 0}, {13, 0, 0, 0}, {3, 0, 7, 7},
                          {10, 0, 7, 7}, {12, 0, 7, 7}, {4, 0, 2, 3},  {3, MENU_OPTION_SOFTKEY_STYLE, 0, 0}};
    GuiTables tables = menuTables();
    tables.listSources.resize(14);
    const int32_t first = static_cast<int32_t>(tables.menuTemplates.size() / MenuTemplate::SIZE);
    for (const Case& c : cases) {
        const std::vector<int16_t> item = listItem(4, kItemA, ACTION_NONE, 0);
        tables.listSources[c.source] = item;
        std::vector<int16_t> record = menuTemplate(-1, c.options, MENU_VARIANT_BUTTONS, c.source);
        record[MenuTemplate::rightSoftkey] = 2;
        record[MenuTemplate::leftSoftkey] = 3;
        tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
    }
    serve(tables);
    Game::loadGuiTables();
    int32_t popup = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "list source " << c.source << (c.options != 0 ? ", soft key style" : ""));
        statics.rightSoftkey = 7;
        statics.leftSoftkey = 7;
        screens::openPopup(popup++);
        frame();
        EXPECT_EQ(statics.rightSoftkey, c.right);
        EXPECT_EQ(statics.leftSoftkey, c.left);
        Game::popState();
        frame();
    }
}

// A popup covered by a screen while it still opens is back at its full size when it is on top again.
TEST_F(PopupMenuTest, APopupCoveredWhileOpeningComesBackAtFullSize) {
    screens::openPopup(kChoiceTemplate);
    frame();
    frame();
    ASSERT_LT(statics.popupWidth, kPanelWidth * 256) << "still opening";
    Game::pushState(STATE_GUI_PAGE);
    frame();
    Game::popState();
    frame();
    EXPECT_EQ(statics.popupWidth, kPanelWidth * 256);
    EXPECT_EQ(statics.popupHeight, statics.popupTargetHeight);
    EXPECT_FALSE(Game::animatePopup()) << "nothing is left to open";
}

// The in-game menu (list source 1) of more than four items stands at y 75, 300 high, whatever its
// template says; one of four stands where its template puts it (y 100 to 300).
TEST_F(PopupMenuTest, ALongInGameMenuStandsHigher) {
    struct Case {
        const char* name;
        int16_t items;
        int32_t top;
        int32_t bottom;
    };
    const Case cases[] = {{"four items", 4, 100, 300}, {"five items", 5, 75, 375}};
    for (const Case& c : cases) {
        GuiTables tables = menuTables();
        tables.listSources[1].clear();
        for (int16_t item = 0; item < c.items; ++item) {
            const std::vector<int16_t> entry = listItem(4, static_cast<int16_t>(kItemA + item % 3), ACTION_CLOSE, 0);
            tables.listSources[1].insert(tables.listSources[1].end(), entry.begin(), entry.end());
        }
        serve(tables);
        Game::loadGuiTables();
        screens::openPopup(7);
        ASSERT_GT(framesUntilOpen(), 0) << c.name;
        frame();
        // The panel's orange border is drawn a pixel outside it.
        EXPECT_EQ(backBufferPixel(kPanelX + 100, c.top - 1), toRGB565(0xFFFF9911)) << c.name << ": the top edge";
        EXPECT_NE(backBufferPixel(kPanelX + 100, c.top - 2), toRGB565(0xFFFF9911)) << c.name << ": above it";
        EXPECT_EQ(backBufferPixel(kPanelX + 100, c.bottom), toRGB565(0xFFFF9911)) << c.name << ": the bottom edge";
        EXPECT_NE(backBufferPixel(kPanelX + 100, c.bottom - 1), toRGB565(0xFFFF9911)) << c.name << ": inside it";
        Game::popState();
        frame();
    }
}

// Covered by another screen, a popup whose first item is the option toggle (text 0x1104) goes back
// to its first item; any other keeps its selection.
TEST_F(PopupMenuTest, ACoveredOptionsPopupGoesBackToItsFirstItem) {
    struct Case {
        const char* name;
        int16_t firstText;
        int32_t selection;
    };
    const Case cases[] = {{"the option toggle first", 0x1104, 0}, {"another first item", kItemA, 1}};
    for (const Case& c : cases) {
        GuiTables tables = menuTables();
        tables.listSources[1].clear();
        for (int16_t item = 0; item < 3; ++item) {
            const std::vector<int16_t> entry =
                listItem(4, item == 0 ? c.firstText : static_cast<int16_t>(kItemA + item), ACTION_CLOSE, 0);
            tables.listSources[1].insert(tables.listSources[1].end(), entry.begin(), entry.end());
        }
        serve(tables);
        Game::loadGuiTables();
        screens::openPopup(7);
        ASSERT_GT(framesUntilOpen(), 0) << c.name;
        pressKey(20);  // down
        frame();
        ASSERT_EQ((*statics.references.drawListSelection)[1], 1) << c.name;
        Game::pushState(STATE_GUI_PAGE);
        EXPECT_EQ((*statics.references.drawListSelection)[1], c.selection) << c.name;
        Game::popState();
        Game::popState();
        frame();
    }
}

// Moving the choice up or down asks for the whole screen to be drawn again, the list's scroll with it
// (over the main menu nothing else would repaint more than the panel).
TEST_F(PopupMenuTest, MovingTheChoiceRedrawsEverything) {
    for (const int32_t keys : {KEY_DOWN, KEY_UP}) {
        SCOPED_TRACE(keys == KEY_DOWN ? "down" : "up");
        screens::openPopup(kChoiceTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        statics.redrawBits = 0;
        updateWithKeys(keys);
        EXPECT_EQ(statics.redrawBits & kRedrawEverything, kRedrawEverything);
        Game::popState();
        frame();
    }
}

// The bar's buttons keep working under an open popup: the right one opens the case file over it,
// the left one popup 3.
TEST_F(PopupMenuTest, TheBarButtonsOpenTheirScreensOverThePopup) {
    struct Case {
        const char* name;
        int32_t keys;
        int32_t top;
    };
    const Case cases[] = {
        {"the right bar button", KEY_RIGHT_BAR_BUTTON, STATE_PAGED_BROWSER},
        {"the left bar button", KEY_LEFT_BAR_BUTTON, STATE_POPUP_MENU},
        {"no key", 0, STATE_POPUP_MENU},
    };
    for (const Case& c : cases) {
        screens::openPopup(kChoiceTemplate);
        ASSERT_GT(framesUntilOpen(), 0) << c.name;
        const int32_t popupLevel = level();
        statics.hudBarShown = 1;
        statics.leftBarButtonShown = 1;
        statics.rightBarButtonShown = 1;
        updateWithKeys(c.keys);
        EXPECT_EQ(level(), popupLevel + (c.keys != 0 ? 1 : 0)) << c.name;
        EXPECT_EQ(Game::topStateId(), c.top) << c.name;
        while (level() > 0) {
            Game::popState();
        }
        frame();
    }
}

// The stylus on a row makes it current and asks for the whole screen once; held there, the row is
// current already and nothing more is asked for.
TEST_F(PopupMenuTest, TheStylusHeldOnARowRedrawsOnlyWhenItBecomesCurrent) {
    screens::openPopup(kChoiceTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    touch(400, statics.popupListY + 60 + 30);
    statics.redrawBits = 0;
    update();
    ASSERT_EQ(selection(), 1);
    EXPECT_EQ(statics.redrawBits & kRedrawEverything, kRedrawEverything);
    statics.redrawBits = 0;
    update();
    EXPECT_EQ(selection(), 1);
    EXPECT_EQ(statics.redrawBits & kRedrawEverything, 0) << "the held row is current already";
    EXPECT_EQ(statics.listScroll, 1);
}

// The rows of a list of three take the stylus only strictly below y 150, though the first row starts
// higher, and strictly inside x 200 to 600.
TEST_F(PopupMenuTest, AListOfThreeTakesTheStylusBelowY150Only) {
    struct Case {
        int32_t x, y;
        int32_t selected;  // from the second item
    };
    const Case cases[] = {{400, 150, 1}, {400, 151, 0}, {200, 160, 1}, {201, 160, 0}, {599, 160, 0}, {600, 160, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "the stylus at " << c.x << ", " << c.y);
        screens::openPopup(kChoiceTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        pressKey(20);  // down
        frame();
        ASSERT_EQ(selection(), 1);
        ASSERT_LT(statics.popupListY, 150) << "the first row starts above y 150";
        touch(c.x, c.y);
        frame();
        EXPECT_EQ(selection(), c.selected);
        lift(1, 1);
        frame();
        Game::popState();
        frame();
    }
}

// A list of three low on the screen takes the stylus on its first row only strictly above y 330.
TEST_F(PopupMenuTest, ALowListOfThreeTakesTheStylusAboveY330Only) {
    GuiTables tables = menuTables();
    std::vector<int16_t> record = menuTemplate(kTitleText, 0, MENU_VARIANT_BUTTONS, kChoiceSource);
    record[MenuTemplate::y] = 280;
    tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
    serve(tables);
    Game::loadGuiTables();
    struct Case {
        int32_t y;
        int32_t selected;  // from the second item
    };
    for (const Case& c : {Case{329, 0}, Case{330, 1}}) {
        screens::openPopup(kSoftkeyStyleTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        pressKey(20);  // down
        frame();
        ASSERT_EQ(selection(), 1);
        ASSERT_LT(statics.popupListY, 325) << "the first row reaches past y 330";
        ASSERT_GT(statics.popupListY, 270);
        touch(400, c.y);
        frame();
        EXPECT_EQ(selection(), c.selected) << "the stylus at y " << c.y;
        lift(1, 1);
        frame();
        Game::popState();
        frame();
    }
}

// A list of two stands lower: its rows take the stylus strictly inside y 187 to 247 and 247 to 307.
TEST_F(PopupMenuTest, ATwoItemListsRowsStandLower) {
    GuiTables tables = menuTables();
    tables.listSources[4].clear();
    for (int16_t item = 0; item < 2; ++item) {
        const std::vector<int16_t> entry = listItem(4, static_cast<int16_t>(kItemA + item), ACTION_NONE, 0);
        tables.listSources[4].insert(tables.listSources[4].end(), entry.begin(), entry.end());
    }
    const std::vector<int16_t> record = menuTemplate(kTitleText, 0, MENU_VARIANT_BUTTONS, 4);
    tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
    serve(tables);
    Game::loadGuiTables();
    struct Case {
        int32_t y;
        int32_t selected;
    };
    const Case cases[] = {{188, 0}, {246, 0}, {247, 0}, {248, 1}, {306, 1}};
    for (const Case& c : cases) {
        screens::openPopup(kSoftkeyStyleTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        touch(400, c.y);
        frame();
        EXPECT_EQ(selection(), c.selected) << "the stylus at y " << c.y;
        lift(1, 1);
        frame();
        Game::popState();
        frame();
    }
}

// The popup with the scene's music among the data (sound 121) and a sound output the test drives.
class PopupMenuMusicTest : public WithSoundsHeard<PopupMenuTest> {
protected:
    static constexpr int32_t kMusic = 121;
    std::vector<int32_t> soundEntries() const override { return {kMusic}; }
    // The scene's room record, with its music, none (-1), or without the music word (kNoMusicWord).
    static constexpr int16_t kNoMusicWord = -2;
    static void setRoomMusic(int16_t music) {
        CActor* room = music == kNoMusicWord
                           ? ActorRecord(0).with(ActorWord::id, 1).build()
                           : ActorRecord(kBackgroundWords).with(ActorWord::id, 1).with(BackgroundWord::music, music).build();
        room->linkIndex = -1;
        ObjectArray* slots = newObjectArray(0, 4);
        statics.references.backgroundActors = slots;
        statics.sceneSlot = 0;
        (*slots)[0] = room;
    }
};

// Closing the in-game menu (which silenced the scene) starts the room's music again and leaves none
// pending for the screen below; a room without music stays silent; a popup opened otherwise, even
// over the in-game menu's list, leaves the sound and the waiting scripts as they are.
TEST_F(PopupMenuMusicTest, ClosingTheInGameMenuStartsTheRoomsMusicAgain) {
    struct Case {
        const char* name;
        int32_t action;  // -1: a popup opened without it, over a playing sound
        int32_t popup;   // its template then
        int16_t music;
        bool heard;
        bool playedInMenu = false;  // the sound started again while the menu is open
    };
    const Case cases[] = {
        {"the location's menu", ACTION_OPEN_LOCATION_MENU, -1, kMusic, true},
        {"the map's menu", ACTION_OPEN_MAP_MENU, -1, kMusic, true},
        {"a room without music", ACTION_OPEN_LOCATION_MENU, -1, -1, false},
        {"a room without a music word, a sound started in the menu", ACTION_OPEN_LOCATION_MENU, -1, kNoMusicWord, false,
         true},
        {"an ordinary popup", -1, kChoiceTemplate, kMusic, true},
        {"the in-game menu's list opened as an ordinary popup", -1, MENU_TEMPLATE_IN_GAME, kMusic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRoomMusic(c.music);
        m_clock.advance(1000);
        SoundServer::playSound(kMusic, 1);
        ASSERT_TRUE(SoundServer::isPlaying(kMusic));
        m_clock.advance(1000);
        statics.scriptWaitKind = -1;
        statics.scriptWaiting = 1;
        if (c.action >= 0) {
            Game::doAction(c.action, 0);
            EXPECT_FALSE(SoundServer::isPlaying(kMusic)) << "the menu silences the scene";
        } else {
            screens::openPopup(c.popup);
        }
        ASSERT_GT(framesUntilOpen(), 0);
        m_clock.advance(1000);
        if (c.playedInMenu) {
            SoundServer::playSound(kMusic, 1);
            ASSERT_TRUE(SoundServer::isPlaying(kMusic));
            m_clock.advance(1000);
        }
        Game::popState();
        EXPECT_EQ(SoundServer::isPlaying(kMusic), c.heard);
        EXPECT_EQ(statics.musicPending, 0);
        EXPECT_EQ(statics.raisedMenu, 0);
        EXPECT_EQ(statics.scriptWaiting, c.action >= 0 ? 0 : 1) << "the scripts go on";
        SoundServer::stopSound();
        statics.scriptWaiting = 0;
        frame();
    }
}

}  // namespace

namespace {

// Opening a popup hides both bar buttons, their frames too, and the scene's cursor.
TEST_F(PopupMenuTest, OpeningHidesBothBarButtons) {
    Game::showLeftBarButton();
    Game::showRightBarButton();
    statics.cursorOff = 0;
    statics.hintWord = 0;
    screens::openPopup(kChoiceTemplate);
    frame();
    EXPECT_EQ(statics.hintWord & HINT_CURSOR_HIDDEN, HINT_CURSOR_HIDDEN) << "the cursor";
    struct Case {
        const char* name;
        int32_t element;
    };
    const Case cases[] = {
        {"the left button", GUI_BAR_LEFT_BUTTON},
        {"the left button's frame", GUI_BAR_LEFT_BUTTON_FRAME},
        {"the right button", GUI_BAR_RIGHT_BUTTON},
        {"the right button's frame", GUI_BAR_RIGHT_BUTTON_FRAME},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_BAR, c.element)) << c.name;
    }
    EXPECT_EQ(statics.leftBarButtonShown + statics.rightBarButtonShown, 0);
}

// A choice carried out that keeps the popup starts the rows' count again from the current choice:
// a tap on the first row then takes the current choice (B) again, not the first item (A, which
// would close the popup).
TEST_F(PopupMenuTest, AfterAChoiceTheRowsCountFromTheCurrentChoice) {
    screens::openPopup(kChoiceTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    const int32_t level = statics.stateLevel;
    pressKey(20);
    frame();
    pressKey(23);
    frame();
    frame();  // choice B carried out
    ASSERT_EQ(statics.stateLevel, level);
    ASSERT_EQ(selection(), 1);
    m_clock.advance(1000);
    tap(400, statics.popupListY + 30);
    frame();  // the row becomes current and presses the select key
    EXPECT_EQ(selection(), 1);
    frame();
    ASSERT_EQ(statics.confirmArmed, 1) << "the tap chose";
    frame();
    EXPECT_EQ(statics.confirmArmed, 0);
    EXPECT_EQ(statics.stateLevel, level) << "B carried out again";
}

// Carrying out a choice lets the stylus go: a stylus held outside the list while the select key
// chooses B, which keeps the popup, is not down any more; a blink another screen left is over, and
// a tap on a row right after the choice is not taken.
TEST_F(PopupMenuTest, CarryingOutAChoiceLetsTheStylusGo) {
    screens::openPopup(kChoiceTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    const int32_t level = statics.stateLevel;
    pressKey(20);
    frame();
    touch(20, 20);
    pressKey(23);
    frame();
    statics.confirmBlink = 1;
    frame();  // choice B carried out
    ASSERT_EQ(statics.stateLevel, level);
    EXPECT_EQ(statics.pointerState, POINTER_NONE);
    EXPECT_EQ(statics.confirmBlink, 0);
    tap(400, statics.popupListY + 30);
    frame();
    frame();
    EXPECT_EQ(statics.confirmArmed, 0) << "the tap right after the choice";
}

// Each update of an open popup puts the bar's idle icon back and its text in the bar's palette.
TEST_F(PopupMenuTest, EachUpdatePutsTheBarsIdleIconAndTextPaletteBack) {
    screens::openPopup(kChoiceTemplate);
    ASSERT_GT(framesUntilOpen(), 0);
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, 99);
    Game::setElementFlags(GUI_LAYER_BAR, GUI_BAR_TEXT, 0x24, TextBoxFlags::PALETTE);
    update();
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE), BAR_ICON_IDLE);
    EXPECT_TRUE(Game::testElementFlags(GUI_LAYER_BAR, GUI_BAR_TEXT, BAR_TEXT_PALETTE));
    EXPECT_FALSE(Game::testElementFlags(GUI_LAYER_BAR, GUI_BAR_TEXT, 0x24 & ~BAR_TEXT_PALETTE));
}

// The shading option lays black lines over every other row of the view (x 40 to 639, y 30 to 429
// here), from its top row, before the panel is drawn; without it the view stays as it is.
TEST_F(PopupMenuTest, TheShadingOptionStripesTheView) {
    GuiTables tables = menuTables();
    const std::vector<int16_t> shaded = menuTemplate(kTitleText, MENU_OPTION_SHADE, 0, -1);
    tables.menuTemplates.insert(tables.menuTemplates.end(), shaded.begin(), shaded.end());
    serve(tables);
    Game::loadGuiTables();
    constexpr int32_t kShadedTemplate = 11;
    statics.viewX = 40;
    statics.viewY = 30;
    statics.viewWidth = 600;
    statics.viewHeight = 400;
    const uint16_t black = toRGB565(0xFF000000);
    struct Point {
        int32_t x, y;
        bool striped;
    };
    const Point points[] = {{40, 30, true},   {40, 31, false},  {39, 30, false}, {639, 428, true},
                            {639, 429, false}, {640, 428, false}, {100, 29, false}, {100, 430, false}};
    for (const bool shade : {true, false}) {
        SCOPED_TRACE(shade ? "shaded" : "plain");
        screens::openPopup(shade ? kShadedTemplate : kChoiceTemplate);
        ASSERT_GT(framesUntilOpen(), 0);
        frame();
        for (const Point& p : points) {
            EXPECT_EQ(backBufferPixel(p.x, p.y) == black, shade && p.striped) << p.x << ", " << p.y;
        }
        Game::popState();
        frame();
    }
}

// Sixteen popups may stand open on one another: a seventeenth is not opened, and said.
TEST_F(PopupMenuTest, NoMoreThanSixteenPopupsStandOpen) {
    for (const int32_t depth : {15, 16}) {
        statics.menuDepth = depth;
        takeDebugOutput();
        EXPECT_EQ(screens::copyMenuTemplate(kChoiceTemplate), depth < 16) << depth;
        EXPECT_EQ(takeDebugOutput().find("popup menu: 16 popups are open already") != std::string::npos, depth == 16)
            << depth;
    }
    statics.menuDepth = 0;
}

}  // namespace
