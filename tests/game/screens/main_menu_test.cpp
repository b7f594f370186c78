// The main menu: its button count from the saved game and the mode values, the down key that wraps,
// the first tap that only arms it, the confirmation that runs the action twelve updates after the
// select key, the parameter that decides whether the title page opens after loading, and the arrows'
// looks.
#include <map>
#include <string>
#include <vector>

#include "game/drawing/sprite_instances.h"
#include "game/screens/main_menu.h"
#include "game/script/script.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "tests/game/game_statics.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/game/sounds_heard.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

namespace {

constexpr int32_t kSelect = 23;
constexpr int32_t kDown = 20;
constexpr int32_t kUp = 19;
constexpr int16_t kFirstScript = 60;

class MainMenuTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GuiTables tables = guiTables();
        // Seven items: continue, four fixed ones, the bonus item, one more; each starts script
        // kFirstScript + i, which leaves the menu where it is.
        std::vector<int16_t> items;
        for (int16_t i = 0; i < 7; ++i) {
            items.insert(items.end(), {4, i, static_cast<int16_t>(kFirstScript + i), 0x1000});
        }
        tables.listSources[0] = items;
        tables.layers[8] = guiLayerShorts(std::vector<GuiElementDefinition>(8));
        serve(tables);
        Game::loadGuiTables();
        statics.references.saveSectionSizes = shortArrayOf({4});
        statics.references.saveBuffer = byteArrayOf({0, 0, 0, 0});
        statics.gameFlags = 0;  // a save that is not a new game's
    }
    // The menu as the sound question leaves it (with the title page) or a quit from the game.
    void openMenu(bool titlePage) {
        Game::switchState(STATE_UNHANDLED_9, true);
        states::writeMainMenuParams({.titlePage = titlePage});
        Game::switchState(STATE_MAIN_MENU);
    }
    // The item scripts, each waiting long before its first command; the one that runs, -1 none.
    static void loadItemScripts() {
        ScriptTrack track;
        track.keyframes = {{3000, {scriptCommand(OP_ALLOW_TOOL_VIEW_EXIT)}}};
        std::vector<ScriptDefinition> scripts;
        for (uint16_t i = 0; i < 7; ++i) {
            scripts.push_back({static_cast<uint16_t>(kFirstScript + i), {track}});
        }
        Game::loadScripts(byteArrayOf(buildScripts(scripts)));
    }
    static int32_t runningItemScript() {
        int32_t running = -1;
        for (int32_t id = kFirstScript; id < kFirstScript + 7; ++id) {
            running = Game::isScriptRunning(Game::findScript(id)) ? id : running;
        }
        return running;
    }
    std::vector<int32_t> program() const {
        std::vector<int32_t> steps;
        for (int32_t i = 0; i < statics.loadingCount; ++i) {
            steps.push_back((*statics.references.loadingOps)[i]);
        }
        return steps;
    }
};

TEST_F(MainMenuTest, TheSavedGameAndTheModeValuesAddButtons) {
    struct Case {
        const char* name;
        bool saved;
        int16_t modeValue;
        int32_t mode;  // whose first value is set
        int32_t buttons;
    };
    const Case cases[] = {
        {"neither", false, 0, 2, 5},
        {"a mode value", false, 3, 2, 6},
        {"the first mode's value", false, 3, 0, 6},
        {"the second mode's value", false, 3, 1, 6},
        {"a saved game", true, 0, 2, 6},
        {"both", true, 3, 2, 7},
    };
    ObjectArray* modes = statics.references.modeValues;
    ASSERT_GE(modes->length, 3);
    for (const Case& c : cases) {
        (*statics.references.saveBuffer)[2] = c.saved ? 1 : 0;
        for (int32_t mode = 0; mode < 3; ++mode) {
            (*static_cast<ShortArray*>((*modes)[mode]))[0] = static_cast<int16_t>(mode == c.mode ? c.modeValue : 0);
        }
        openMenu(false);
        EXPECT_EQ(screens::mainMenuButtonCount(), c.buttons) << c.name;
    }
}

TEST_F(MainMenuTest, TheParameterDecidesWhatFollowsTheLoading) {
    struct Case {
        const char* name;
        bool titlePage;
        std::vector<int32_t> program;
    };
    const Case cases[] = {
        {"the title page first", true, {STEP_ICON_SPRITE, STEP_TITLE_PAGE}},
        {"back to the menu", false, {STEP_ICON_SPRITE, STEP_END}},
    };
    for (const Case& c : cases) {
        openMenu(c.titlePage);
        EXPECT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM) << c.name;
        EXPECT_EQ(statics.loadingMode, LOADING_MENU) << c.name;
        EXPECT_EQ(program(), c.program) << c.name;
        EXPECT_EQ(statics.showLayer12 + statics.showLayer10, 0) << c.name;
    }

    // The quit to the menu writes its parameters for the next level and empties the stack: the menu
    // gets them, not what an earlier screen left at the start of the parameters.
    openMenu(true);
    Game::pushState(STATE_UNHANDLED_9);
    Game::beginStateParams();
    Game::writeStateParam(5);
    Game::pushState(STATE_UNHANDLED_9);
    states::writeMainMenuParams({.titlePage = false});
    Game::switchState(STATE_MAIN_MENU, true);
    EXPECT_EQ(program(), (std::vector<int32_t>{STEP_ICON_SPRITE, STEP_END}));

    // A GUI page on the stack reads its own parameters as it leaves; the menu still reads its own.
    openMenu(false);
    Game::openGuiPage(GUI_PAGE_TITLE, 0, false);
    states::writeMainMenuParams({.titlePage = true});
    Game::switchState(STATE_MAIN_MENU, true);
    EXPECT_EQ(program(), (std::vector<int32_t>{STEP_ICON_SPRITE, STEP_TITLE_PAGE}));
}

TEST_F(MainMenuTest, TheDownAndUpKeysWrapRoundTheButtons) {
    openMenu(false);
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    ASSERT_EQ(screens::mainMenuButtonCount(), 5);
    std::vector<int32_t> highlighted;
    std::vector<int32_t> selected;
    for (int32_t step = 0; step < 5; ++step) {
        typeKey(kDown);
        frame();
        highlighted.push_back(statics.listSelection);
        selected.push_back((*statics.references.drawListSelection)[statics.currentDrawList]);
    }
    EXPECT_EQ(highlighted, (std::vector<int32_t>{1, 2, 3, 4, 0}));
    EXPECT_EQ(selected, highlighted) << "the list's own selection goes along";

    // The up key goes back through them and wraps from the first to the last.
    highlighted.clear();
    selected.clear();
    for (int32_t step = 0; step < 5; ++step) {
        typeKey(kUp);
        frame();
        highlighted.push_back(statics.listSelection);
        selected.push_back((*statics.references.drawListSelection)[statics.currentDrawList]);
    }
    EXPECT_EQ(highlighted, (std::vector<int32_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(selected, highlighted);

    // Each step repaints the highlighted button's rectangle; the stylus over another button too.
    struct Step {
        const char* name;
        int32_t keys;
        int32_t stylusY;  // -1: none
    };
    const Step steps[] = {{"down", KEY_DOWN, -1}, {"up", KEY_UP, -1}, {"the stylus on the third button", 0, 247 + 2 * 60 + 30}};
    statics.menuTouchArmed = 1;
    // The rectangle repainted is the menu layer's highlight element (its eighth).
    Game::setElementRect(GUI_LAYER_MAIN_MENU, 7, 33, 247, 414, 58);
    IntArray* rect = statics.references.frameRect;
    for (const Step& step : steps) {
        (*statics.references.guiRedrawMode)[GUI_LAYER_MAIN_MENU] = 0;
        for (int32_t i = 0; i < 4; ++i) {
            (*rect)[i] = -5;
        }
        if (step.stylusY >= 0) {
            stylusAt(400, step.stylusY, POINTER_PRESSED);
        }
        updateWithKeys(step.keys);
        stylusUp();
        EXPECT_NE((*statics.references.guiRedrawMode)[GUI_LAYER_MAIN_MENU] & GUI_REDRAW_FRAME_RECT, 0) << step.name;
        EXPECT_EQ((std::vector<int32_t>{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]}),
                  (std::vector<int32_t>{33, 247, 414, 58}))
            << step.name;
    }
}

TEST_F(MainMenuTest, EachArrowShowsItsPressedLookUnderTheStylusAndItsNormalLookOtherwise) {
    // Layer 8 of this menu has no button list element, so only the menu's update shows the arrows.
    if (statics.references.markerInstances == nullptr) {
        std::vector<int16_t> slots;
        for (int32_t marker = 0; marker < 8; ++marker) {
            const int32_t slot = Game::newSpriteInstance(nullptr, 0, 0, 0, 0, 0, END_LOOP, false);
            slots.push_back(static_cast<int16_t>(slot));
        }
        ShortArray* markers = shortArrayOf(slots);
        statics.references.markerInstances = markers;
    }
    openMenu(false);
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    auto shown = [](int32_t marker) {
        return Game::isSpriteInstanceVisible((*statics.references.markerInstances)[marker]);
    };
    struct Case {
        const char* name;
        int32_t x, y;
        bool upNormal, upPressed, downNormal, downPressed;
    };
    const Case cases[] = {
        {"the stylus away from both", 700, 300, true, false, true, false},
        {"the stylus on the up arrow", 400, 200, false, true, true, false},
        {"the stylus on the down arrow", 400, 450, true, false, false, true},
    };
    for (const Case& c : cases) {
        touch(c.x, c.y);
        frame();
        EXPECT_EQ(shown(4), c.upNormal) << c.name;
        EXPECT_EQ(shown(5), c.upPressed) << c.name;
        EXPECT_EQ(shown(6), c.downNormal) << c.name;
        EXPECT_EQ(shown(7), c.downPressed) << c.name;
        lift(c.x, c.y);
        frame();
    }
}

// Without marker instances the menu's arrows are no one: the sprite in the first instance slot stays
// shown where it stands.
TEST_F(MainMenuTest, WithoutMarkersTheArrowsTouchNoOtherSprite) {
    statics.references.markerInstances = nullptr;
    const int32_t slot = Game::newSpriteInstance(nullptr, 0, 7, 9, 0, 0, END_LOOP, false);
    ASSERT_EQ(slot, 0);
    Game::setSpriteInstanceVisible(slot, true);
    openMenu(false);
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    ASSERT_EQ(statics.references.markerInstances, nullptr);
    EXPECT_TRUE(Game::isSpriteInstanceVisible(slot));
    EXPECT_EQ((std::vector<int32_t>{(*statics.references.spriteInstanceX)[slot], (*statics.references.spriteInstanceY)[slot]}),
              (std::vector<int32_t>{7, 9}));
}

TEST_F(MainMenuTest, TheFirstTapArmsAndTheActionFiresTwelveUpdatesAfterSelect) {
    loadItemScripts();
    openMenu(false);
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    ASSERT_EQ(statics.menuTouchArmed, 0);
    // The first tap on a button only arms the menu.
    tap(400, 280);
    frame();
    EXPECT_EQ(statics.menuTouchArmed, 1);
    EXPECT_EQ(statics.pendingPressed & KEY_SELECT, 0);
    EXPECT_EQ(statics.confirmArmed, 0);

    // The second presses select; the blink starts when it is latched.
    m_clock.advance(200);
    touch(400, 280);
    frame();
    lift(400, 280);
    frame();
    EXPECT_NE(statics.pendingPressed & KEY_SELECT, 0) << "pressed for the next frame";
    statics.menuActionFired = 0;
    std::vector<int32_t> blink;
    int32_t fired = -1;
    for (int32_t update = 1; update <= 14 && fired == -1; ++update) {
        frame();
        blink.push_back(statics.confirmBlink);
        if (statics.menuActionFired != 0) {
            fired = update;
        }
    }
    EXPECT_EQ(fired, 13) << "13 updates after the tap, 12 after the select key is latched";
    EXPECT_EQ(blink, (std::vector<int32_t>{0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0}));
    EXPECT_EQ(statics.confirmArmed + statics.confirmCounter, 0);
    EXPECT_EQ(runningItemScript(), kFirstScript + 1) << "the top button's item: item 0 is off without a save";

    // The select key itself: 12 updates, on the item highlighted by the down key.
    Game::endAllScripts();
    typeKey(kDown);
    frame();
    statics.menuActionFired = 0;
    typeKey(kSelect);
    int32_t updates = 0;
    while (statics.menuActionFired == 0 && updates < 20) {
        frame();
        ++updates;
    }
    EXPECT_EQ(updates, 13) << "latched on the first, fired on the thirteenth";
    EXPECT_EQ(runningItemScript(), kFirstScript + 2);
}

// Once armed, a tap on a button (pressed and lifted within one frame) highlights that button and
// chooses its item: buttons of 60 rows from y 247, showing items 1, 2 and 4 (without a save and
// without the mode values that add the others).
TEST_F(MainMenuTest, ATapOnAButtonChoosesThatButtonsItem) {
    loadItemScripts();
    const int32_t items[] = {1, 2, 4};
    for (int32_t button : {2, 1, 0}) {
        SCOPED_TRACE(button);
        Game::endAllScripts();
        openMenu(false);
        frames(3);
        ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
        tap(400, 280);  // arms only
        frame();
        ASSERT_EQ(statics.menuTouchArmed, 1);
        m_clock.advance(200);
        tap(400, 247 + 60 * button + 30);
        frame();
        EXPECT_EQ(statics.listSelection, button);
        statics.menuActionFired = 0;
        for (int32_t update = 0; update < 20 && statics.menuActionFired == 0; ++update) {
            frame();
        }
        EXPECT_EQ(runningItemScript(), kFirstScript + items[button]);
    }
}

// Once armed, the buttons take taps from x 201 to 599 and from y 248 to 426, those edges too: such a
// tap presses select.
TEST_F(MainMenuTest, TheButtonsTakeTapsToTheEdgesOfTheirZone) {
    openMenu(false);
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    statics.menuTouchArmed = 1;
    struct Case {
        int32_t x, y;
        bool pressed;
    };
    const Case cases[] = {
        {201, 280, true},  {599, 280, true},  {200, 280, false}, {600, 280, false},
        {400, 248, true},  {400, 426, true},  {400, 247, false}, {400, 427, false},
    };
    for (const Case& c : cases) {
        statics.pendingPressed = 0;
        stylusAt(c.x, c.y, POINTER_RELEASED);
        update();
        stylusUp();
        EXPECT_EQ((statics.pendingPressed & KEY_SELECT) != 0, c.pressed) << "a tap at " << c.x << ", " << c.y;
    }
}

// A tap on a button wins over the down key pressed in the same frame: the tapped button's item is
// chosen and the highlight stays on it.
TEST_F(MainMenuTest, ATapOnAButtonWinsOverTheDownKeyOfTheSameFrame) {
    loadItemScripts();
    openMenu(false);
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    tap(400, 280);  // arms only
    frame();
    m_clock.advance(200);
    typeKey(kDown);
    tap(400, 247 + 60 + 30);  // the second button, item 2
    frame();
    EXPECT_EQ(statics.listSelection, 1);
    statics.menuActionFired = 0;
    for (int32_t update = 0; update < 20 && statics.menuActionFired == 0; ++update) {
        frame();
    }
    EXPECT_EQ(runningItemScript(), kFirstScript + 2);
}

// The menu writes in the first palette of the first font; leaving it gives the buttons' font (font 1)
// its second palette back, each with that palette's letter spacing.
TEST_F(MainMenuTest, TheMenuSetsTheFontsPalettesOnEntryAndLeaving) {
    Game::loadFonts();
    const auto font = [](int32_t index) {
        ObjectArray* fonts = statics.references.fonts;
        return fonts != nullptr && index < fonts->length ? static_cast<Sprite*>((*fonts)[index]) : nullptr;
    };
    ASSERT_NE(font(1), nullptr);
    ASSERT_EQ(font(0)->paletteCount, 4);
    ASSERT_EQ(font(1)->paletteCount, 2);
    Sprite::setCurrentPalette(font(0), 3);
    statics.savedFontPalette = 2;  // as a highlight in an earlier text left it
    openMenu(false);
    ASSERT_NE(font(0), nullptr);
    EXPECT_EQ(Sprite::getCurrentPalette(font(0)), 0) << "entering";
    EXPECT_EQ(statics.savedFontPalette, 0) << "the palette a text's highlight goes back to";
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    Game::loadFonts();  // as the loading program left them
    ASSERT_NE(font(1), nullptr);
    Sprite::setCurrentPalette(font(0), 3);
    Sprite::setCurrentPalette(font(1), 0);
    font(1)->charSpacing = -7;
    Game::switchState(STATE_UNHANDLED_9);
    EXPECT_EQ(Sprite::getCurrentPalette(font(0)), 0) << "leaving";
    EXPECT_EQ(Sprite::getCurrentPalette(font(1)), 1) << "leaving";
    ShortArray* spacing = statics.references.fontSpacingFont1;
    ASSERT_NE(spacing, nullptr);
    ASSERT_GE(spacing->length, 2);
    ASSERT_NE((*spacing)[0], (*spacing)[1]);
    EXPECT_EQ(font(1)->charSpacing, (*spacing)[1]) << "the second palette's spacing";
    // A buttons' font of one palette is left on that palette.
    openMenu(false);
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    (*statics.references.fonts)[1] = spriteOf(blockSprite(2, 1, {kRed}));
    ASSERT_EQ(font(1)->paletteCount, 1);
    Game::switchState(STATE_UNHANDLED_9);
    EXPECT_EQ(Sprite::getCurrentPalette(font(1)), 0) << "a font of one palette";
}

// Entering, the menu lists its buttons from its own list source at once, as the damaged-data notice
// stays quiet: the five buttons without a save and mode values.
TEST_F(MainMenuTest, EnteringTheMenuListsItsButtonsFromItsSource) {
    takeDebugOutput();
    openMenu(false);
    ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    EXPECT_EQ((*statics.references.drawListCount)[0], 5);
    EXPECT_EQ(takeDebugOutput().find("list source"), std::string::npos) << "no damaged data reported";
}

// Leaving the menu lets go of its icon (icon slot 4); the other icons stay.
TEST_F(MainMenuTest, LeavingTheMenuLetsGoOfItsIcon) {
    openMenu(false);
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    ObjectArray* icons = statics.references.iconSprites;
    ASSERT_GE(icons->length, 5);
    for (int32_t icon : {3, 4}) {
        (*statics.references.iconSprites)[icon] = spriteOf(blockSprite(2, 1, {kRed}));
    }
    Game::switchState(STATE_UNHANDLED_9);
    EXPECT_EQ((*statics.references.iconSprites)[4], nullptr) << "the menu's icon";
    EXPECT_NE((*statics.references.iconSprites)[3], nullptr) << "another icon";
}

// The menu paints its layer where the layer puts its elements: a red bar of layer 8 at (20, 420),
// 10 x 2, stands on rows 420 and 421 from x 20, whole every frame.
TEST_F(MainMenuTest, TheMenuPaintsItsLayerInPlace) {
    GuiTables tables = guiTables();
    std::vector<GuiElementDefinition> elements(8);
    elements[1] = colourRect(0xF00, 20, 420, 10, 2);
    tables.layers[8] = guiLayerShorts(elements);
    serve(tables);
    Game::loadGuiTables();
    openMenu(false);
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    for (int32_t frame = 0; frame < 2; ++frame) {
        backBufferPixel(25, 420) = 0;  // a hole the next paint fills again
        this->frame();
        std::vector<std::string> rows;
        for (int32_t y = 419; y < 423; ++y) {
            std::string row;
            for (int32_t x = 18; x < 32; ++x) {
                row += backBufferPixel(x, y) == kRed565 ? 'R' : '.';
            }
            rows.push_back(row);
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"..............", "..RRRRRRRRRR..", "..RRRRRRRRRR..", ".............."}))
            << "frame " << frame;
    }
}

// Before the fonts are there the menu comes and goes without setting any font's palette.
TEST_F(MainMenuTest, WithoutFontsTheMenuComesAndGoes) {
    ObjectArray* fonts = statics.references.fonts;
    statics.references.fonts = nullptr;
    openMenu(false);
    EXPECT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    Game::switchState(STATE_UNHANDLED_9, true);
    EXPECT_EQ(Game::topStateId(), STATE_UNHANDLED_9);
    statics.references.fonts = fonts;
}

// On top, the menu's view and its clip are the whole 800 x 480 picture, whatever a scene left, the
// cursor is hidden and the soft keys' layer is drawn again after a page that went without it.
TEST_F(MainMenuTest, TheMenuViewsTheWholePicture) {
    openMenu(false);
    ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    Game::popState();
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    statics.viewX = 5;
    statics.viewY = 64;
    statics.viewWidth = 30;
    statics.viewHeight = 324;
    for (int32_t i = 0; i < 4; ++i) {
        statics.viewClip[i] = 7;
    }
    Game::showCursor();
    ASSERT_EQ(statics.hintWord & HINT_CURSOR_HIDDEN, 0);
    statics.softkeyLayerActive = -1;
    update();
    EXPECT_NE(statics.hintWord & HINT_CURSOR_HIDDEN, 0) << "the cursor hidden";
    EXPECT_EQ(statics.softkeyLayerActive, 0) << "the soft keys' layer";
    EXPECT_EQ((std::vector<int32_t>{statics.viewX, statics.viewY, statics.viewWidth, statics.viewHeight}),
              (std::vector<int32_t>{0, 0, 800, 480}));
    EXPECT_EQ((std::vector<int32_t>{statics.viewClip[0], statics.viewClip[1], statics.viewClip[2], statics.viewClip[3]}),
              (std::vector<int32_t>{0, 0, 800, 480}));
}

// The menu with two tunes among the data (the title tune, sound 102, and another, 121), the click
// (115) and a sound output the test drives.
class MainMenuSoundTest : public WithSoundsHeard<MainMenuTest> {
protected:
    static constexpr int32_t kOtherTune = 121;
    std::vector<int32_t> soundEntries() const override { return {kTitleMusic, kOtherTune, kClickSound}; }
};

// Entering the menu silences what played before; once it is on top the title tune starts, once;
// leaving it silences the tune.
TEST_F(MainMenuSoundTest, TheMenuSilencesTheGameAndPlaysTheTitleTune) {
    m_clock.advance(1000);
    SoundServer::playSound(kOtherTune, 1);
    ASSERT_TRUE(SoundServer::isPlaying(kOtherTune));
    m_clock.advance(1000);
    openMenu(false);
    EXPECT_FALSE(SoundServer::isPlaying(kOtherTune)) << "entering";
    EXPECT_FALSE(SoundServer::isPlaying(kTitleMusic)) << "while it loads";
    m_clock.advance(1000);
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    EXPECT_TRUE(SoundServer::isPlaying(kTitleMusic)) << "on top";
    // Stopped, and on top again after another screen: the tune does not start a second time.
    SoundServer::stopSound();
    m_clock.advance(1000);
    Game::pushState(STATE_UNHANDLED_9);
    frame();
    Game::popState();
    frame();
    EXPECT_FALSE(SoundServer::isPlaying(kTitleMusic)) << "on top again";
    SoundServer::playSound(kTitleMusic, 1);
    m_clock.advance(1000);
    Game::switchState(STATE_UNHANDLED_9);
    EXPECT_FALSE(SoundServer::isPlaying(kTitleMusic)) << "leaving";
}

// With parameter 1 the loading ends on the title page over the menu: the page opens with both its
// option bytes cleared, and the title tune starts with it.
TEST_F(MainMenuSoundTest, AfterLoadingParameterOneOpensTheTitlePageOverTheMenu) {
    m_clock.advance(1000);
    statics.pageOptions[0] = 1;
    statics.pageOptions[1] = 3;
    openMenu(true);
    for (int32_t frame = 0; frame < 4 && Game::topStateId() == STATE_LOADING_PROGRAM; ++frame) {
        update();
    }
    ASSERT_EQ(Game::topStateId(), STATE_GUI_PAGE);
    EXPECT_EQ((*statics.references.stateStack)[statics.stateLevel - 1] & ~kStateActivated, STATE_MAIN_MENU);
    EXPECT_EQ((std::vector<int32_t>{statics.pageOptions[0], statics.pageOptions[1]}), (std::vector<int32_t>{0, 0}));
    EXPECT_TRUE(SoundServer::isPlaying(kTitleMusic));
    update();  // the page's first update reads its page
    EXPECT_EQ((*statics.references.stateLayer)[statics.stateLevel], GUI_PAGE_TITLE);
}

// The choice, once confirmed, clicks once (the click is not looped).
TEST_F(MainMenuSoundTest, TheConfirmedChoiceClicksOnce) {
    loadItemScripts();
    m_clock.advance(1000);
    openMenu(false);
    frames(3);
    ASSERT_EQ(Game::topStateId(), STATE_MAIN_MENU);
    statics.menuActionFired = 0;
    typeKey(kSelect);
    for (int32_t update = 0; update < 20 && statics.menuActionFired == 0; ++update) {
        frame();
    }
    ASSERT_NE(statics.menuActionFired, 0);
    EXPECT_TRUE(SoundServer::isPlaying(kClickSound));
    ASSERT_GE(SoundServer::statics.currentSound, 0);
    EXPECT_EQ((*SoundServer::statics.references.playerLoops)[SoundServer::statics.currentSound], 1);
}

}  // namespace
