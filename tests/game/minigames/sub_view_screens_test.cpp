// What the sub-views show and how their rounds end: the comparison's pictures, start signal, pips,
// timer bar and skip key; the pair game's timer bar, found-pairs strip, time-up notice and board
// title and its timer's place; the slider's figure, which a dialog box over the slider hides; the
// scene's actors the pair game and the slider paint; the scripts running under each; and the
// comparison's scan waiting for the tile cache after its activation.
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/game.h"
#include "game/input.h"
#include "game/minigames/minigames.h"
#include "game/states.h"
#include "game/world/location.h"
#include "tests/game/minigames/minigame_scene.h"
#include "tests/game/screens/screen_test_support.h"

namespace {

// A sprite of `frames` frames, each a solid square of palette index 1; palette p draws colour p.
Sprite* squares(int32_t frames, uint8_t side, const std::vector<uint32_t>& colours) {
    SpriteDefinition definition;
    for (uint32_t colour : colours) {
        definition.palettes.push_back({0, colour});
    }
    definition.modules = {solidModule(side, side, 1)};
    definition.elements = {{0, 0, 0, 0}};
    for (int32_t i = 0; i < frames; ++i) {
        definition.frames.push_back({1, 0});
    }
    return spriteOf(definition);
}

class SubViewScreensTest : public ScreenOverLocationTest {
protected:
    void setCandidates(int32_t count) {
        std::vector<uint32_t> values(static_cast<std::size_t>(count), 0);
        IntArray* objects = intArrayOf(values);
        statics.references.compareObjects = objects;
        IntArray* maps = intArrayOf(values);
        statics.references.compareMaps = maps;
    }
    // Three popup templates whose first words (their titles) are 0x1B00, 0x1B01 and 0x1B02.
    void setMenuTemplates() {
        ShortArray* templates = newShortArray(3 * 14);
        statics.references.menuTemplates = templates;
        for (int32_t t = 0; t < 3; ++t) {
            (*templates)[t * 14] = static_cast<int16_t>(0x1B00 + t);
        }
    }
    int32_t topMenuTitle() const {
        return statics.menuDepth >= 1 ? (*statics.references.menuStack)[(statics.menuDepth - 1) * 14] : -1;
    }
    // The pair game in `phase`, running 10 ms short of its time limit, updated once.
    void updatePairGameNearItsTimeLimit(int32_t phase) {
        setMenuTemplates();
        buildCardScene(0);
        statics.minigamePhase = phase;
        statics.minigameRunning = 1;
        statics.minigameTimeLimit = 1000;
        statics.minigameElapsed = 990;
        statics.timeUpHandled = 0;
        Game::pairGameViewState(level(), MSG_UPDATE);
    }
    // A card scene of `cards` under the sub-views, in the first comparison round of three candidates,
    // the board in `phase`, at location 2.
    void setUpSubViewScene(int32_t cards, int32_t phase) {
        buildCardScene(cards);
        setCandidates(3);
        statics.compareRound = 1;
        statics.minigamePhase = phase;
        statics.currentLocation = 2;
    }
};

TEST_F(SubViewScreensTest, TheStartSignalStripesFourByFourTilesOverOnePictureAtATime) {
    Canvas cache = useCanvas(40, 20);
    statics.references.tileCacheGraphics = cache.g;
    IntArray* widths = intArrayOf({2});
    statics.references.sceneTileWidth = widths;
    IntArray* heights = intArrayOf({3});
    statics.references.sceneTileHeight = heights;
    statics.sceneSlot = 0;
    struct Case {
        const char* name;
        int8_t active;
        int8_t on;
        int32_t count;
        std::vector<std::string> rows;  // rows 0..12, x 0..19
    };
    // The square is 8 x 12 pixels; a line every third row from the blink count's row.
    const std::string left = "RRRRRRRR............";
    const std::string right = "........RRRRRRRR....";
    const std::string none = "....................";
    const Case cases[] = {
        {"on: over the first picture, from row 0", 1, 1, 0,
         {left, none, none, left, none, none, left, none, none, left, none, none, none}},
        {"off: over the second, one row lower for the second blink", 1, 0, 1,
         {none, right, none, none, right, none, none, right, none, none, right, none, none}},
        {"no signal: nothing", 0, 1, 0, std::vector<std::string>(13, none)},
    };
    // The comparison's paint draws the signal the same way, the screen drawn elsewhere.
    [[maybe_unused]] const Canvas screen = useBackBuffer();
    for (const bool painted : {false, true}) {
        for (const Case& c : cases) {
            cache.clear();
            statics.blinkActive = c.active;
            statics.blinkOn = c.on;
            statics.blinkCount = c.count;
            statics.blinkColour = static_cast<int32_t>(kRed);
            if (painted) {
                Game::comparisonViewState(level(), MSG_PAINT);
            } else {
                Game::drawStartSignal();
            }
            for (int32_t y = 0; y < 13; ++y) {
                EXPECT_EQ(row(cache, y, 0, 20), c.rows[static_cast<std::size_t>(y)])
                    << c.name << (painted ? ", painted" : "") << ", row " << y;
            }
        }
    }
}

TEST_F(SubViewScreensTest, TheComparisonShowsAPipForEachCandidateLeft) {
    Canvas screen = useBackBuffer();
    ObjectArray* sprites = statics.references.uiSprites;
    (*sprites)[5] = squares(15, 2, {kGreen});
    struct Case {
        const char* name;
        int32_t candidates;
        int32_t round;
        int32_t pips;
    };
    const Case cases[] = {
        {"three candidates, the first shown", 3, 1, 2},
        {"three candidates, the last shown", 3, 2, 1},
        {"four candidates, the first shown", 4, 1, 3},
    };
    for (const Case& c : cases) {
        screen.clear();
        setCandidates(c.candidates);
        statics.compareRound = c.round;
        Game::comparisonViewState(level(), MSG_PAINT);
        // Frame 14 is a 2 x 2 square: each pip at 382 + 10 i, 359; x 380..419 looked at.
        std::string expected(40, '.');
        for (int32_t i = 0; i < c.pips; ++i) {
            expected.replace(static_cast<std::size_t>(2 + 10 * i), 2, "GG");
        }
        EXPECT_EQ(row(screen, 359, 380, 40), expected) << c.name;
        EXPECT_EQ(row(screen, 360, 380, 40), expected) << c.name;
        EXPECT_EQ(row(screen, 358, 380, 40), std::string(40, '.')) << c.name;
    }
}

TEST_F(SubViewScreensTest, TheComparisonShowsItsTwoPicturesFortyPixelsApart) {
    Canvas screen = useBackBuffer();
    statics.references.drawGraphics = screen.g;
    // The tile cache holds the two pictures side by side: 2 tiles of 10 pixels each, 3 rows of 10;
    // the reference red, the candidate green, and blue past them and below them.
    Canvas cache(60, 32);
    statics.references.tileCache = cache.image;
    fill(cache, kBlue);
    lcdui::Graphics::setColor(cache.g, static_cast<int32_t>(kRed));
    lcdui::Graphics::fillRect(cache.g, 0, 0, 20, 30);
    lcdui::Graphics::setColor(cache.g, static_cast<int32_t>(kGreen));
    lcdui::Graphics::fillRect(cache.g, 20, 0, 20, 30);
    statics.sceneSlot = 0;
    IntArray* pieceWidths = intArrayOf({2});
    statics.references.scenePieceWidth = pieceWidths;
    IntArray* mapWidths = intArrayOf({4});
    statics.references.sceneMapWidth = mapWidths;
    IntArray* mapHeights = intArrayOf({3});
    statics.references.sceneMapHeight = mapHeights;
    IntArray* tileWidths = intArrayOf({10});
    statics.references.sceneTileWidth = tileWidths;
    IntArray* tileHeights = intArrayOf({10});
    statics.references.sceneTileHeight = tileHeights;
    setCandidates(0);
    Game::comparisonViewState(level(), MSG_PAINT);
    // The reference at x 236, the candidate 40 pixels right of it, both from y 162.
    // Nothing past the second picture.
    const std::string band = std::string(6, '.') + std::string(20, 'R') + std::string(40, '.') +
                             std::string(20, 'G') + std::string(54, '.');
    EXPECT_EQ(row(screen, 162, 230, 140), band);
    EXPECT_EQ(row(screen, 191, 230, 140), band);
    EXPECT_EQ(row(screen, 161, 230, 140), std::string(140, '.'));
    EXPECT_EQ(row(screen, 192, 230, 140), std::string(140, '.'));
    // A scene without piece widths shows no pictures.
    screen.clear();
    IntArray* noWidths = intArrayOf({});
    statics.references.scenePieceWidth = noWidths;
    Game::comparisonViewState(level(), MSG_PAINT);
    EXPECT_EQ(row(screen, 162, 230, 140), std::string(140, '.'));
}

TEST_F(SubViewScreensTest, EachSubViewDrawsTheTimerBarBelowItsStoredPlace) {
    // The bar's frame (element 0) green at (40, 0), 10 x 2.
    const GuiElementDefinition frame = colourRect(0x0F0, 40, 0, 10, 2);
    struct Case {
        const char* name;
        void (*handler)(int32_t, int32_t);
        bool fullRedraw;
        int32_t y;
    };
    // The comparison draws the frame every frame, also without a full redraw of the bar's layer.
    const Case cases[] = {
        {"the comparison, 334 lower", &Game::comparisonViewState, false, 334},
        {"the pair game, 27 lower", &Game::pairGameViewState, true, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas screen = useBackBuffer();
        statics.references.drawGraphics = screen.g;
        setLayer(GUI_LAYER_TIMER, {frame, GuiElementDefinition{}});
        if (c.fullRedraw) {
            (*statics.references.guiRedrawMode)[GUI_LAYER_TIMER] |= 1;
        }
        setCandidates(0);
        c.handler(level(), MSG_PAINT);
        EXPECT_EQ(row(screen, c.y, 38, 14), "..GGGGGGGGGG..");
        EXPECT_EQ(row(screen, c.y + 1, 38, 14), "..GGGGGGGGGG..");
        EXPECT_EQ(row(screen, c.y - 1, 38, 14), std::string(14, '.'));
        EXPECT_EQ(row(screen, c.y + 2, 38, 14), std::string(14, '.'));
    }
}

// The comparison draws its own screen's layer where its elements stand.
TEST_F(SubViewScreensTest, TheComparisonDrawsItsScreensLayerInPlace) {
    const GuiElementDefinition mark = colourRect(0x0F0, 300, 20, 4, 2);
    Canvas screen = useBackBuffer();
    statics.references.drawGraphics = screen.g;
    setLayer(GUI_LAYER_COMPARISON, {mark});
    (*statics.references.stateLayer)[level()] = GUI_LAYER_COMPARISON;
    (*statics.references.guiRedrawMode)[GUI_LAYER_COMPARISON] |= 1;
    setCandidates(0);
    Game::comparisonViewState(level(), MSG_PAINT);
    EXPECT_EQ(row(screen, 20, 298, 8), "..GGGG..");
    EXPECT_EQ(row(screen, 22, 298, 8), std::string(8, '.'));
}

// Entering the comparison clears its screen's soft key pair (pair 5): the screen names none until
// its look runs. Leaving it lets its data pack go.
TEST_F(SubViewScreensTest, TheComparisonsEntryClearsItsScreensSoftkeys) {
    ObjectArray* pairs = newObjectArray(0, 6);
    statics.references.softkeyPairs = pairs;
    ShortArray* pair = shortArrayOf({5, 6, 7});
    (*pairs)[5] = pair;
    states::writeSceneParams({.location = LOCATION_COMPARISON});
    Game::pushState(STATE_PICTURE_COMPARISON);
    EXPECT_EQ((std::vector<int32_t>{(*pair)[0], (*pair)[1], (*pair)[2]}), (std::vector<int32_t>{0, 0, 7}));
    // Its running look names its own: texts 2 on the right and 14 on the left.
    const int32_t comparison = Game::topStateId() == STATE_LOADING_PROGRAM ? level() - 1 : level();
    setCandidates(3);
    statics.compareRound = 1;
    statics.minigamePhase = -1;
    Game::comparisonViewState(comparison, MSG_UPDATE);
    EXPECT_EQ((std::vector<int32_t>{(*pair)[0], (*pair)[1], (*pair)[2]}), (std::vector<int32_t>{2, 14, 7}));
    // It names them only while the pair's first is unnamed, whatever the second holds.
    struct Look {
        std::vector<int16_t> before;
        std::vector<int32_t> after;
    };
    const Look looks[] = {{{0, 9, 7}, {2, 14, 7}}, {{9, 0, 7}, {9, 0, 7}}};
    for (const Look& look : looks) {
        for (int32_t i = 0; i < 3; ++i) {
            (*pair)[i] = look.before[i];
        }
        Game::comparisonViewState(comparison, MSG_UPDATE);
        EXPECT_EQ((std::vector<int32_t>{(*pair)[0], (*pair)[1], (*pair)[2]}), look.after) << look.before[0];
    }
    // Leaving it lets its pictures' data pack go.
    ObjectArray* packs = newObjectArray(0, 16);
    statics.references.dataPacks = packs;
    ObjectArray* pictures = newObjectArray(0, 1);
    (*statics.references.dataPacks)[12] = pictures;
    Game::comparisonViewState(comparison, MSG_EXIT);
    EXPECT_EQ((*statics.references.dataPacks)[12], nullptr);
}

// A soft key table of only five pairs has no pair for the comparison's screen: neither its entry nor
// its running look writes one. (A sixth pair lies just past the table's end, where a reader that
// went one too far would find it.)
TEST_F(SubViewScreensTest, AShortSoftkeyTableHasNoComparisonPairToSet) {
    ObjectArray* pairs = newObjectArray(0, 6);
    statics.references.softkeyPairs = pairs;
    ShortArray* pair = shortArrayOf({0, 6, 7});
    (*pairs)[5] = pair;
    pairs->length = 5;
    states::writeSceneParams({.location = LOCATION_COMPARISON});
    Game::pushState(STATE_PICTURE_COMPARISON);
    EXPECT_EQ((std::vector<int32_t>{(*pair)[0], (*pair)[1], (*pair)[2]}), (std::vector<int32_t>{0, 6, 7})) << "entry";
    const int32_t comparison = Game::topStateId() == STATE_LOADING_PROGRAM ? level() - 1 : level();
    setCandidates(3);
    statics.compareRound = 1;
    statics.minigamePhase = -1;
    Game::comparisonViewState(comparison, MSG_UPDATE);
    EXPECT_EQ((std::vector<int32_t>{(*pair)[0], (*pair)[1], (*pair)[2]}), (std::vector<int32_t>{0, 6, 7})) << "look";
    pairs->length = 6;
}

// A comparison left before its look begins has no look to answer: a signal still blinking from an
// earlier one, ending later over the slider, asks for no answer.
TEST_F(SubViewScreensTest, AComparisonLeftBeforeItsLookLeavesNoLookToAnswer) {
    setMenuTemplates();
    statics.blinkActive = 1;
    statics.blinkOn = 0;
    statics.blinkCount = 1;  // its next turn is the last
    statics.minigameRunning = 1;
    states::writeSceneParams({.location = LOCATION_COMPARISON});
    Game::pushState(STATE_PICTURE_COMPARISON);
    const int32_t comparison = Game::topStateId() == STATE_LOADING_PROGRAM ? level() - 1 : level();
    statics.keysPressed = KEY_RIGHT_SOFTKEY;
    Game::comparisonViewState(comparison, MSG_UPDATE);
    statics.keysPressed = 0;
    const int32_t menus = statics.menuDepth;
    Game::sliderViewState(level(), MSG_UPDATE);
    EXPECT_EQ(statics.blinkActive, 0);
    EXPECT_EQ(statics.menuDepth, menus) << "no answer popup";
    EXPECT_NE(Game::topStateId(), STATE_POPUP_MENU);
}

TEST_F(SubViewScreensTest, TheComparisonsSkipEndsTheLookAtOnce) {
    struct Case {
        const char* name;
        int32_t keys;
        int32_t tapX;  // -1 no tap
        int32_t tapY;
        bool skipped;
    };
    const Case cases[] = {
        {"the left soft key", KEY_LEFT_SOFTKEY, -1, 0, true},
        {"the select key", KEY_SELECT, -1, 0, true},
        {"a tap on the left soft key's button", 0, 5, 470, true},
        {"a tap on the button's far corner", 0, 99, 397, true},
        {"a tap just right of the button", 0, 101, 440, false},
        {"a tap just above the button", 0, 50, 396, false},
        {"nothing", 0, -1, 0, false},
    };
    for (const Case& c : cases) {
        setCandidates(3);
        statics.compareRound = 1;
        statics.minigamePhase = -1;
        statics.minigameRunning = 1;
        statics.minigameTimeLimit = 5000;
        statics.minigameElapsed = 0;
        statics.timeUpHandled = 0;
        statics.blinkActive = 0;
        if (c.tapX >= 0) {
            stylusAt(c.tapX, c.tapY, POINTER_RELEASED);
        } else {
            stylusUp();
        }
        statics.keysPressed = c.keys;
        Game::comparisonViewState(level(), MSG_UPDATE);
        statics.keysPressed = 0;
        EXPECT_EQ(statics.timeUpHandled, c.skipped ? 1 : 0) << c.name;
        EXPECT_EQ(statics.blinkActive, c.skipped ? 1 : 0) << c.name << ": the signal before the answer";
        EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << c.name << ": the screen stays";
    }
}

TEST_F(SubViewScreensTest, AWrongAnswerInTheComparisonOffersTheLossPopup) {
    setMenuTemplates();
    setCandidates(3);
    statics.compareRound = 1;
    statics.minigamePhase = 4;
    statics.minigameRunning = 1;
    statics.minigameTimeLimit = 5000;
    statics.minigameElapsed = 100;
    Game::comparisonViewState(level(), MSG_UPDATE);
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    EXPECT_EQ(topMenuTitle(), 0x1B02) << "popup template 2";
    EXPECT_EQ(statics.minigameElapsed, 100) << "the update ends there: no timer step";
}

TEST_F(SubViewScreensTest, TheFoundPairsStripIsCentredWithTheFoundSymbolsInTheirColours) {
    Canvas screen = useBackBuffer();
    buildCardScene(0);
    ObjectArray* sprites = newObjectArray(0, 2);
    statics.references.levelSprites = sprites;
    // The strip's picture: a white column 1 pixel wide and 40 high, taller than the strip.
    SpriteDefinition stripDefinition;
    stripDefinition.palettes = {{0, kWhite}};
    stripDefinition.modules = {solidModule(1, 40, 1)};
    stripDefinition.elements = {{0, 0, 0, 0}};
    stripDefinition.frames = {{1, 0}};
    (*sprites)[0] = spriteOf(stripDefinition);
    // Frame 11 (a free slot) draws white in every palette, frame 12 (a found one) symbol p in palette p.
    SpriteDefinition symbolsDefinition;
    for (uint32_t colour : {kRed, kGreen, kBlue, kYellow}) {
        symbolsDefinition.palettes.push_back({0, kWhite, colour});
    }
    symbolsDefinition.modules = {solidModule(3, 3, 1), solidModule(3, 3, 2)};
    symbolsDefinition.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    symbolsDefinition.frames = std::vector<SpriteRange>(12, {1, 0});
    symbolsDefinition.frames.push_back({1, 1});
    (*sprites)[1] = spriteOf(symbolsDefinition);
    newSceneActor(75, 75, 6)->spriteId = 0;
    newSceneActor(76, 76, 6)->spriteId = 1;
    struct Case {
        const char* name;
        std::vector<uint32_t> symbols;
        int32_t firstX;
        std::string slots;  // the first pixel of each slot, 25 apart
    };
    const uint32_t free = static_cast<uint32_t>(-1);
    const Case cases[] = {
        {"six pairs start at x 325", {free, 2, free, free, 3, free}, 325, "WBWWYW"},
        {"eight pairs start at x 300", {1, free, free, free, free, free, free, 2}, 300, "GWWWWWWB"},
    };
    for (const Case& c : cases) {
        screen.clear();
        IntArray* symbols = intArrayOf(c.symbols);
        statics.references.matchedSymbols = symbols;
        statics.currentLocation = LOCATION_PAIRS;
        Game::pairGameViewState(level(), MSG_PAINT);
        std::string slots;
        for (std::size_t i = 0; i < c.symbols.size(); ++i) {
            slots += row(screen, 60, c.firstX + 25 * static_cast<int32_t>(i), 1);
        }
        EXPECT_EQ(slots, c.slots) << c.name;
        EXPECT_EQ(row(screen, 60, c.firstX - 1, 1), ".") << c.name << ": nothing before the first slot";
        EXPECT_EQ(row(screen, 59, c.firstX, 1), ".") << c.name << ": the slots' top row";
        EXPECT_EQ(row(screen, 51, 0, 2), "W.") << c.name << ": the strip's picture";
        // The strip is 37 rows from y 51: the picture is cut below row 87.
        std::string column;
        for (int32_t y = 49; y < 92; ++y) {
            column += row(screen, y, 0, 1);
        }
        EXPECT_EQ(column, ".." + std::string(37, 'W') + "....") << c.name << ": the strip's rows";
    }
    // A full strip of 32 slots starts at x 0; its last slot, given a 30 pixel wide picture, is drawn
    // up to the screen's last column.
    SpriteDefinition wideDefinition = symbolsDefinition;
    wideDefinition.modules = {solidModule(30, 3, 1), solidModule(30, 3, 2)};
    (*sprites)[1] = spriteOf(wideDefinition);
    screen.clear();
    IntArray* full = intArrayOf(std::vector<uint32_t>(32, free));
    statics.references.matchedSymbols = full;
    Game::pairGameViewState(level(), MSG_PAINT);
    EXPECT_EQ(row(screen, 60, 794, 6), "WWWWWW") << "the last slot reaches column 799";
}

TEST_F(SubViewScreensTest, ThePairGamesTimeRunsOutIntoTheNoticeThenTheLossPopup) {
    updatePairGameNearItsTimeLimit(-1);
    EXPECT_EQ(statics.minigamePhase, 4);
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    EXPECT_EQ(topMenuTitle(), 0x1B03) << "the time-up notice";
    // The notice is closed: the next update offers the loss popup.
    Game::popState();
    Game::pairGameViewState(level(), MSG_UPDATE);
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    EXPECT_EQ(topMenuTitle(), 0x1B02) << "popup template 2";
}

// Each frame of the running board redraws the HUD and the timer bar whole.
TEST_F(SubViewScreensTest, EachBoardFrameRedrawsTheHudAndTheTimer) {
    buildCardScene(0);
    statics.minigamePhase = -1;
    statics.minigameRunning = 1;
    statics.minigameTimeLimit = 100000;
    statics.minigameElapsed = 0;
    statics.timeUpHandled = 0;
    (*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] = 0;
    (*statics.references.guiRedrawMode)[GUI_LAYER_TIMER] = 0;
    Game::pairGameViewState(level(), MSG_UPDATE);
    EXPECT_NE((*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] & GUI_REDRAW_FULL, 0) << "the HUD";
    EXPECT_NE((*statics.references.guiRedrawMode)[GUI_LAYER_TIMER] & GUI_REDRAW_FULL, 0) << "the timer bar";
}

// The select key (or 5) over the board uses the card selected: its hotspot's script runs.
TEST_F(SubViewScreensTest, TheSelectKeyUsesTheSelectedCard) {
    loadLongScripts({77});
    struct Case {
        const char* name;
        int32_t keys;
        bool used;
    };
    const Case cases[] = {{"select", KEY_SELECT, true}, {"5", KEY_NUM5, true}, {"no key", 0, false}};
    for (const Case& c : cases) {
        buildCardScene(2);
        CActor* hotspot = static_cast<CActor*>((*static_cast<ObjectArray*>((*statics.references.hotspotActors)[0]))[1]);
        setRecordWord(hotspot, HotspotWord::script, 77);
        setRecordWord(hotspot, HotspotWord::objectRecord, -1);
        Game::endAllScripts();
        statics.minigamePhase = 5;  // won: no timer step
        statics.selectedActor = 1;
        statics.keysPressed = c.keys;
        Game::pairGameViewState(level(), MSG_UPDATE);
        statics.keysPressed = 0;
        EXPECT_EQ(Game::isScriptRunning(Game::findScript(77)), c.used) << c.name;
    }
}

// Each sub-view's frame picks what lies under the cursor: with no hotspot there, a hotspot selected
// before is no longer selected.
TEST_F(SubViewScreensTest, EachSubViewPicksWhatLiesUnderTheCursor) {
    for (const SubView& c : kSubViews) {
        SCOPED_TRACE(c.name);
        setUpSubViewScene(2, 5);  // hotspots of no size: nothing lies under the cursor; the pair game won
        statics.minigameTimeLimit = 100000;
        statics.minigameElapsed = 0;
        statics.cursorOff = 0;
        statics.hintWord = 0;
        statics.pickLayer = 0;
        statics.selectedActor = 1;
        c.handler(level(), MSG_UPDATE);
        EXPECT_EQ(statics.selectedActor, -1);
    }
}

// The bar's case-file button works over each sub-view: its key opens the case file's browser.
TEST_F(SubViewScreensTest, EachSubViewsCaseFileButtonOpensTheBrowser) {
    constexpr int32_t kCaseFileKey = 0x4000;
    for (const SubView& c : kSubViews) {
        SCOPED_TRACE(c.name);
        setUpSubViewScene(0, 5);  // the pair game won: no timer step
        statics.minigameTimeLimit = 100000;
        statics.minigameElapsed = 0;
        statics.hudBarShown = 1;
        statics.rightBarButtonShown = 1;
        statics.keysPressed = kCaseFileKey;
        const int32_t below = level();
        c.handler(below, MSG_UPDATE);
        statics.keysPressed = 0;
        EXPECT_EQ(Game::topStateId(), STATE_PAGED_BROWSER);
        while (level() > below) {
            Game::popState();
        }
    }
}

// The board's time runs from the first frame after the deal: a limit that runs out on that frame
// brings the time-up notice at once.
TEST_F(SubViewScreensTest, ThePairGamesTimeRunsFromTheFirstFrameAfterTheDeal) {
    updatePairGameNearItsTimeLimit(1);  // dealt
    EXPECT_EQ(statics.minigamePhase, 4);
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    EXPECT_EQ(topMenuTitle(), 0x1B03) << "the time-up notice";
}

TEST_F(SubViewScreensTest, ThePairGameShowsItsBoardTitleWhenTheCursorAnimationEnds) {
    buildCardScene(0);
    statics.minigamePhase = 5;  // won: the board waits
    struct Case {
        const char* name;
        bool posted;
        int32_t label;
    };
    const Case cases[] = {{"event 4 posted", true, 0x1E09}, {"no event", false, 0x77}};
    for (const Case& c : cases) {
        statics.hudLabel = 0x77;
        Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TEXT + 1);
        (*statics.references.guiRedrawMode)[GUI_LAYER_TIMER] = 0;
        if (c.posted) {
            Game::postEvent(4);
        }
        Game::pairGameViewState(level(), MSG_UPDATE);
        EXPECT_EQ(statics.hudLabel, c.label) << c.name;
        EXPECT_EQ((*statics.references.guiRedrawMode)[GUI_LAYER_TIMER] & 1, c.posted ? 1 : 0)
            << c.name << ": the timer bar redrawn with the title";
        if (c.posted) {
            EXPECT_EQ(field(GUI_LAYER_OVERLAY, 4, GuiElement::PARAM), 0x1E09) << c.name << ": the HUD title";
            EXPECT_EQ(field(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GuiElement::TYPE), GUI_TYPE_TEXT)
                << c.name << ": drawn as a text";
            EXPECT_FALSE(Game::removeEvent(4)) << c.name << ": the event is taken";
        }
    }
}

TEST_F(SubViewScreensTest, TheSlidersFigureIsHiddenUnderADialogBox) {
    Canvas screen = useBackBuffer();
    statics.references.drawGraphics = screen.g;
    // The figure: a 4 x 1 frame.
    SpriteDefinition definition;
    definition.palettes = {{0, kRed, kGreen}};
    definition.modules = {{4, 1, {1, 1, 2, 2}, std::nullopt}};
    definition.elements = {{0, 0, 0, 0}};
    definition.frames = {{1, 0}};
    // The slider draws figure 0; entry 1 keeps the figure for the cases that load it.
    ObjectArray* figures = newObjectArray(0, 2);
    statics.references.locationFigures = figures;
    (*figures)[1] = spriteOf(definition);
    struct Case {
        const char* name;
        int32_t location;
        int32_t top;
        bool loaded;  // the figure loaded
        bool drawn;   // the frame drawn to the screen (else with nothing to draw on)
        bool shown;
    };
    const Case cases[] = {
        {"the slider on top", LOCATION_SLIDER, STATE_LOCATION_VIEW, true, true, true},
        {"a dialog box on top", LOCATION_SLIDER, STATE_DIALOG_BOX, true, true, false},
        {"another location", 2, STATE_LOCATION_VIEW, true, true, false},
        {"no figure loaded", LOCATION_SLIDER, STATE_LOCATION_VIEW, false, true, false},
        {"nothing to draw on", LOCATION_SLIDER, STATE_LOCATION_VIEW, true, false, false},
    };
    IntArray* stack = statics.references.stateStack;
    const int32_t below = (*stack)[level()];
    for (const Case& c : cases) {
        screen.clear();
        statics.currentLocation = c.location;
        (*figures)[0] = c.loaded ? (*figures)[1] : nullptr;
        statics.references.drawGraphics = c.drawn ? screen.g : nullptr;
        (*stack)[level()] = c.top;
        Game::sliderViewState(level(), MSG_PAINT);
        (*stack)[level()] = below;
        statics.references.drawGraphics = screen.g;
        const std::vector<int32_t> box = screen.inkBox();
        if (!c.shown) {
            EXPECT_EQ(box[2], 0) << c.name;
            continue;
        }
        // Mirrored around its point (141, 187): the frame reaches left from it.
        EXPECT_EQ(box, (std::vector<int32_t>{137, 187, 4, 1})) << c.name;
    }
}

// Each sub-view paints the scene's actors of its paint layer: here an object whose picture is a
// 4 x 4 red block at (200, 100) of the scene.
TEST_F(SubViewScreensTest, EachSubViewPaintsTheScenesActors) {
    struct Case {
        const char* name;
        void (*handler)(int32_t, int32_t);
    };
    const Case cases[] = {
        {"the comparison", &Game::comparisonViewState},
        {"the pair game", &Game::pairGameViewState},
        {"the slider", &Game::sliderViewState},
    };
    SpriteDefinition definition = blockSprite(4, 1, {kRed});
    definition.steps = {{0, 1, 0, 0, 0}};
    definition.animations = {{1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas screen = useBackBuffer();
        statics.references.drawGraphics = screen.g;
        buildCardScene(0);
        ObjectArray* sprites = newObjectArray(0, 1);
        statics.references.levelSprites = sprites;
        (*sprites)[0] = spriteOf(definition);
        CActor* object = newSceneActor(5, 5, 13);
        object->kind = ACTOR_OBJECT;
        object->spriteId = 0;
        object->typeFlag = 1;
        setRecordWord(object, ActorWord::state, ACTOR_VISIBLE);
        setRecordWord(object, ActorWord::x, 200);
        setRecordWord(object, ActorWord::y, 100);
        setRecordWord(object, ActorWord::animation, 0);
        setRecordWord(object, ObjectWord::layer, 3);
        setRecordWord(object, ObjectWord::palette, 0);
        setRecordWord(object, ObjectWord::animationMode, 1);
        statics.paintLayer = 3;
        statics.actorLayerMask = -1;
        for (int32_t i = 0; i < 4; ++i) {
            statics.sceneViewport[i] = i == 2 ? 800 : i == 3 ? 480 : 0;
        }
        statics.currentLocation = 2;
        c.handler(level(), MSG_PAINT);
        EXPECT_EQ(screen.inkBox(), (std::vector<int32_t>{200, 164, 4, 4}));
        EXPECT_EQ(row(screen, 164, 198, 8), "..RRRR..");
    }
}

// The scripts go on under each sub-view: a short one started before its updates has ended after them.
TEST_F(SubViewScreensTest, TheScriptsRunUnderEachSubView) {
    ScriptTrack track;
    track.keyframes = {{0, {}}, {1, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{77, {track}}})));
    for (const SubView& c : kSubViews) {
        SCOPED_TRACE(c.name);
        setUpSubViewScene(0, minigames::PHASE_RUNNING);
        statics.minigameRunning = 0;
        Game::endAllScripts();
        Game::startScript(Game::findScript(77));
        ASSERT_TRUE(Game::isScriptRunning(Game::findScript(77)));
        for (int32_t frame = 0; frame < 10; ++frame) {
            c.handler(level(), MSG_UPDATE);
        }
        EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << "the screen stays";
        EXPECT_FALSE(Game::isScriptRunning(Game::findScript(77)));
    }
}

// A cut-scene under each sub-view glides the camera to the point its script names and holds the script
// until the camera is there: the script then ends, with the camera on the point.
TEST_F(SubViewScreensTest, ACutSceneUnderEachSubViewGoesOnOnceTheCameraHasGlidedThere) {
    ScriptTrack track;
    // The point (88, 44) of the 176 x 204 map is the scene's (400, 103), three pixels below the camera.
    track.keyframes = {{0, {scriptCommand(OP_BEGIN_CUT_SCENE), scriptCommand(OP_GLIDE_CAMERA, {88, 44})}},
                       {1, {scriptCommand(OP_END_CUT_SCENE)}}};
    Game::loadScripts(byteArrayOf(buildScripts({{78, {track}}})));
    for (const SubView& c : kSubViews) {
        SCOPED_TRACE(c.name);
        setUpSubViewScene(0, minigames::PHASE_RUNNING);
        statics.minigameRunning = 0;
        statics.scrollLeft = 0;
        statics.scrollRight = 800;
        statics.viewY = 64;
        statics.viewHeight = 324;
        statics.hintWord = 0;  // no cursor input, the camera on its target
        statics.cursorWidth = 0;
        statics.cursorHeight = 0;
        Game::setCameraNow(400, 100);
        Game::endAllScripts();
        Game::startScript(Game::findScript(78));
        c.handler(level(), MSG_UPDATE);
        EXPECT_TRUE(Game::isScriptRunning(Game::findScript(78))) << "held while the camera glides";
        for (int32_t frame = 0; frame < 30 && Game::isScriptRunning(Game::findScript(78)); ++frame) {
            c.handler(level(), MSG_UPDATE);
        }
        EXPECT_FALSE(Game::isScriptRunning(Game::findScript(78)));
        EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY}), (std::vector<int32_t>{400, 103}));
        EXPECT_EQ(statics.cursorOff, 0) << "the cut-scene ended";
    }
}

// The pair game's entry places its timer: the frame along the top, 800 x 24, and the bar in it,
// 300 x 13 at (250, 6).
TEST_F(SubViewScreensTest, ThePairGamesEntryPlacesItsTimer) {
    Game::setElementRect(GUI_LAYER_TIMER, GUI_TIMER_FRAME, 1, 2, 3, 4);
    Game::setElementRect(GUI_LAYER_TIMER, GUI_TIMER_BAR, 1, 2, 3, 4);
    states::writeSceneParams({.location = LOCATION_PAIRS});
    Game::pushState(STATE_PAIR_GAME);
    auto rect = [](int32_t element) {
        Game::getElementRect(GUI_LAYER_TIMER, element);
        IntArray* r = statics.references.frameRect;
        return std::vector<int32_t>{(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
    };
    EXPECT_EQ(rect(GUI_TIMER_FRAME), (std::vector<int32_t>{0, 0, 800, 24}));
    EXPECT_EQ(rect(GUI_TIMER_BAR), (std::vector<int32_t>{250, 6, 300, 13}));
}

// The comparison's activation takes the tile cache as not drawn yet: the scan of the pictures waits
// for the cache to be drawn, whatever scroll the scene below left.
TEST_F(SubViewScreensTest, TheComparisonsScanWaitsForTheCacheAfterItsActivation) {
    statics.sceneSlot = 0;
    IntArray* tileWidths = intArrayOf({10});
    statics.references.sceneTileWidth = tileWidths;
    IntArray* tileHeights = intArrayOf({10});
    statics.references.sceneTileHeight = tileHeights;
    IntArray* mapWidths = intArrayOf({4});
    statics.references.sceneMapWidth = mapWidths;
    IntArray* mapHeights = intArrayOf({3});
    statics.references.sceneMapHeight = mapHeights;
    ObjectArray* maps = newObjectArray(0, 4);
    statics.references.sceneMap = maps;
    ShortArray* map = newShortArray(12);
    (*statics.references.sceneMap)[0] = map;
    setCandidates(3);
    statics.compareRound = 1;
    statics.lastTileColumn = 7;
    statics.lastTileRow = 7;
    Game::comparisonViewState(level(), MSG_ACTIVATE);
    statics.minigamePhase = minigames::PHASE_COMPARING;
    statics.compareStep = 0;
    Game::comparisonViewState(level(), MSG_UPDATE);
    EXPECT_EQ(statics.compareStep, 0);
    statics.references.sceneMap = nullptr;
}

// A scene slot without a tile size has no cache to wait for: the scan goes on at once. With a size,
// a cache whose last drawn tile is still the reset one is waited for.
TEST_F(SubViewScreensTest, TheComparisonsScanWaitsOnlyForACacheOfSizedTiles) {
    struct Case {
        int32_t tileWidth;
        int32_t tileHeight;
        bool scans;
    };
    const Case cases[] = {{10, 10, false}, {0, 10, true}, {10, 0, true}, {-1, 10, true}, {10, -1, true}};
    statics.sceneSlot = 0;
    setCandidates(3);
    for (const Case& c : cases) {
        IntArray* tileWidths = intArrayOf({static_cast<uint32_t>(c.tileWidth)});
        statics.references.sceneTileWidth = tileWidths;
        IntArray* tileHeights = intArrayOf({static_cast<uint32_t>(c.tileHeight)});
        statics.references.sceneTileHeight = tileHeights;
        statics.tileCacheWidth = 100;
        statics.tileCacheHeight = 100;
        statics.lastTileColumn = -10;
        statics.lastTileRow = -10;
        statics.compareRound = 1;
        statics.minigamePhase = minigames::PHASE_COMPARING;
        statics.compareStep = 0;
        Game::comparisonViewState(level(), MSG_UPDATE);
        EXPECT_EQ(statics.compareStep, c.scans ? 1 : 0) << c.tileWidth << " x " << c.tileHeight;
    }
}

}  // namespace
