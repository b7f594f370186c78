// The case file: a page of the evidence kind, paging round both ends, the flag list's order, the
// selector with nothing to show, a chosen category's action and flags, and its left/right stepping
// past greyed categories, the first category's rule, pages of objects without a flag table, with
// nothing to show or without a layer, the selector keeping the pages' arrows down and holding the
// scripts, the left soft key of the pages, a portrait page's list, the hand-over to an
// interrogation, and the page button's values.
#include <functional>
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/script/actions.h"
#include "game/states.h"
#include "game/world/camera.h"
#include "game/script/script.h"
#include "runtime/virtual_memory_manager.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/support/java_values.h"

namespace {

// The softkeys of the tables run no action (-1): the screens here are left by the softkeys.
void withoutSoftkeyActions(GuiTables& tables) {
    for (std::size_t entry = 1; entry < tables.softkeyTable.size(); entry += 3) {
        tables.softkeyTable[entry] = -1;
    }
}

constexpr int32_t kBaseState = STATE_UNHANDLED_9;  // a state without a handler lies below
constexpr int32_t kPortraitEntry = 67 + 61;
constexpr int32_t kEvidenceEntry = 131;
constexpr int32_t kCaseObjectWords = 12;
constexpr int32_t kCaseObjectCount = 70;

// A case object: its state word, its flag table, and that table's entries as (level, value).
struct CaseObjectDefinition {
    int32_t record;
    int16_t state;
    std::vector<std::pair<int16_t, int16_t>> flags;
};

class BrowserTest : public DrawingTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = DrawingTest::gameData();
        std::vector<Bytes>& pack = packs[0];
        pack.resize(kEvidenceEntry + 1, buildTextPack({}));
        SpriteDefinition picture;
        picture.modules = {{4, 4, std::vector<uint8_t>(16, 1), std::nullopt}};
        picture.elements = {{0, 0, 0, 0}};
        picture.frames = {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}};
        picture.palettes = {{0, 0xFFFFFFFF}};
        pack[kPortraitEntry] = buildSprite(picture);
        pack[kEvidenceEntry] = buildSprite(picture);
        return packs;
    }
    void SetUp() override {
        DrawingTest::SetUp();
        GuiTables tables = guiTables();
        for (int32_t layer : {0, 1, 2}) {
            tables.layers[static_cast<std::size_t>(layer)] = guiLayerShorts(std::vector<GuiElementDefinition>(12));
        }
        tables.layers[GUI_LAYER_BAR] = guiLayerShorts(std::vector<GuiElementDefinition>(8));
        tables.listSources.resize(15);
        // The three categories: bits, text, action and its flags.
        tables.listSources[14] = {0, 0x301, ACTION_BROWSE_NAMES,     0, 0, 0x302, ACTION_BROWSE_PORTRAITS, 0,
                                  0, 0x303, ACTION_BROWSE_EVIDENCE, 0};
        withoutSoftkeyActions(tables);
        serve(tables);
        Game::loadGuiTables();
        Game::switchState(kBaseState, true);
        takeDebugOutput();
    }

    // Records 0..69: the given ones with their flag tables, the others in state 0 without one.
    void setCaseObjects(const std::vector<CaseObjectDefinition>& objects) {
        std::vector<int16_t> words(kCaseObjectCount * kCaseObjectWords, 0);
        for (int32_t record = 0; record < kCaseObjectCount; ++record) {
            words[static_cast<std::size_t>(record * kCaseObjectWords + 1)] = static_cast<int16_t>(0xFF00);
        }
        std::vector<std::vector<int16_t>> tables;
        for (const CaseObjectDefinition& object : objects) {
            words[static_cast<std::size_t>(object.record * kCaseObjectWords)] = object.state;
            words[static_cast<std::size_t>(object.record * kCaseObjectWords + 1)] =
                static_cast<int16_t>(tables.size() << 8);
            std::vector<int16_t> table;
            for (const auto& [level, value] : object.flags) {
                table.insert(table.end(), {level, value});
            }
            tables.push_back(table);
        }
        statics.references.caseObjects = shortArrayOf(words);
        ObjectArray* flagTables = newObjectArray(0, static_cast<int32_t>(tables.size()));
        statics.references.flagTables = flagTables;
        for (std::size_t t = 0; t < tables.size(); ++t) {
            ShortArray* table = shortArrayOf(tables[t]);
            (*statics.references.flagTables)[static_cast<int32_t>(t)] = table;
        }
    }
    // What the activation collects: the stand-in of the case-object area keeps these, the real
    // query collects the same records from the objects set above.
    void setCollected(const std::vector<uint32_t>& records) {
        IntArray* collected = intArrayOf(records);
        statics.references.collectedObjects = collected;
        statics.collectedObjectCount = static_cast<int32_t>(records.size());
    }
    // The browser opened on one collected object, updated once and painted on a screen-sized canvas.
    Canvas paintOneObjectBrowser() {
        setCaseObjects({evidence(4, 4, -1, -1, 0)});
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        setCollected({4});
        openBrowser(2, 0, -1, 0);
        update();
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        return canvas;
    }
    // An evidence object: its name 0x100 + record, a script, a picture frame and a category.
    static CaseObjectDefinition evidence(int32_t record, int16_t state, int16_t script, int16_t frame,
                                         int16_t category) {
        return {record,
                state,
                {{0, static_cast<int16_t>(0x100 + record)}, {0, script}, {0, -1}, {0, -1}, {0, 0}, {0, frame},
                 {0, category}}};
    }

    void openBrowser(int32_t mode, int32_t mask, int32_t value, int32_t keep) {
        states::writePagedBrowserParams({.mode = mode, .mask = mask, .value = value, .keepSoftkey = keep != 0});
        Game::pushState(STATE_PAGED_BROWSER);
    }
    void update(int32_t keys = 0) {
        statics.keysPressed = keys;
        Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
        statics.keysPressed = 0;
    }
    // A stylus tap released inside the game rectangle's middle.
    void tap(int32_t x, int32_t y, int32_t w, int32_t h) {
        statics.pointerState = POINTER_RELEASED;
        statics.lastTapTime = -1000;  // no tap just before
        statics.pointerX = 480 - y - h / 2;
        statics.pointerY = x + w / 2;
    }
    int32_t param(int32_t layer, int32_t element) const { return Game::getElementParam(layer, element); }
    std::vector<int32_t> stateStack() const {
        std::vector<int32_t> ids;
        for (int32_t level = 0; level <= statics.stateLevel; ++level) {
            ids.push_back((*statics.references.stateStack)[level] & ~kStateActivated);
        }
        return ids;
    }
    std::vector<int32_t> listTexts(int32_t list) const {
        std::vector<int32_t> texts;
        auto* text = static_cast<ShortArray*>((*statics.references.drawListText)[list]);
        for (int32_t i = 0; i < (*statics.references.drawListCount)[list]; ++i) {
            texts.push_back((*text)[i]);
        }
        return texts;
    }
    // Opens the selector with its second category highlighted on the second tab, that category
    // actionable and its action closing the selector; gives the level the selector stands on.
    int32_t openSelectorOnAClosingCategory() {
        openBrowser(3, 0, -1, 0);
        update();
        const int32_t level = statics.stateLevel;
        auto* items = static_cast<ShortArray*>((*statics.references.listSources)[14]);
        (*items)[4] = 4;  // the second category, actionable
        (*items)[4 + 2] = 11;
        (*items)[4 + 3] = 0x2000;  // its action closes the selector
        statics.browserEmpty = 0;
        (*statics.references.drawListSelection)[2] = 1;
        statics.browserTab = 1;
        return level;
    }
};

TEST_F(BrowserTest, AnEvidencePageShowsItsObject) {
    setCaseObjects({evidence(4, 4, -1, 3, 0), evidence(9, 4, -1, -1, 0), evidence(12, 4, -1, 2, 0)});
    setCollected({4, 9, 12});
    openBrowser(2, 0, -1, 0);
    ASSERT_EQ(Game::topStateId(), STATE_PAGED_BROWSER);
    const int32_t level = statics.stateLevel;
    EXPECT_EQ((*statics.references.stateLayer)[level], 1);
    EXPECT_EQ(field(1, 11, GuiElement::WIDTH), 64) << "the evidence layout";
    EXPECT_EQ(field(1, 9, GuiElement::X), 100);

    Game::showBrowserPage(2, level);
    EXPECT_EQ(statics.browserPage, 2);
    EXPECT_EQ(statics.browserObject, 12);
    EXPECT_EQ(param(1, 8), 0x100 + 12) << "the name";
    EXPECT_EQ(param(1, 3), 3) << "the page number";
    EXPECT_EQ(param(1, 5), 3) << "the number of objects";
    EXPECT_NE(statics.references.browserPicture, nullptr);
    EXPECT_EQ(statics.browserPictureFrame, 2);
    EXPECT_EQ(field(1, 9, GuiElement::FLAGS), 2) << "the list element's flags";

    Game::showBrowserPage(1, level);
    EXPECT_EQ(statics.browserObject, 9);
    EXPECT_EQ(statics.references.browserPicture, nullptr) << "an object without a picture frame";
}

TEST_F(BrowserTest, PagingPastEitherEndContinuesAtTheOther) {
    setCaseObjects({evidence(4, 4, -1, 3, 0), evidence(9, 4, -1, -1, 0), evidence(12, 4, -1, 2, 0)});
    setCollected({4, 9, 12});
    openBrowser(2, 0, -1, 0);
    update();  // activation shows page 0
    struct Case {
        const char* name;
        int32_t from;
        int32_t keys;
        int32_t page;
        int32_t object;
    };
    const Case cases[] = {
        {"next from the last", 2, KEY_RIGHT, 0, 4},
        {"previous from the first", 0, KEY_LEFT, 2, 12},
        {"next inside", 0, KEY_RIGHT, 1, 9},
    };
    for (const Case& c : cases) {
        Game::showBrowserPage(c.from, statics.stateLevel);
        update(c.keys);
        EXPECT_EQ(statics.browserPage, c.page) << c.name;
        EXPECT_EQ(statics.browserObject, c.object) << c.name;
        EXPECT_EQ(param(1, 3), c.page + 1) << c.name;
    }
}

TEST_F(BrowserTest, TheFlagListNamesRaisedFlagsLastFirst) {
    // Levels of entries 7..10: 1, 0, 1, 2.
    ShortArray* table = shortArrayOf({0, 0x100, 0, -1, 0, -1, 0, -1, 0, 0, 0, -1, 0, 0, 1, 0x207, 0, 0x208, 1, 0x209,
                                      2, 0x20A});
    openBrowser(1, 0, -1, 0);
    Game::resetDrawList(0);
    Game::setElementFlags(1, 9, 0x41, 0xFFFF);
    Game::buildFlagList(table, statics.stateLevel);
    EXPECT_EQ(listTexts(0), (std::vector<int32_t>{0x209, 0x207}));
    EXPECT_EQ(field(1, 9, GuiElement::FLAGS), 2) << "the list element gets the list's own flags";
    EXPECT_EQ((*static_cast<ShortArray*>((*statics.references.drawListFlags)[0]))[0], 0x48);
    EXPECT_EQ((*static_cast<ShortArray*>((*statics.references.drawListKind)[0]))[0], 4);

    // A lone word at the end of a table (an odd length) is no entry, whatever it holds.
    ShortArray* odd = shortArrayOf({0, 0x100, 0, -1, 0, -1, 0, -1, 0, 0, 0, -1, 0, 0, 1, 0x207, 0, 0x208, 1, 0x209,
                                    2, 0x20A, 1});
    Game::resetDrawList(0);
    Game::buildFlagList(odd, statics.stateLevel);
    EXPECT_EQ(listTexts(0), (std::vector<int32_t>{0x209, 0x207})) << "an odd length";

    // A selection below the list's first item comes to its first.
    (*statics.references.drawListSelection)[0] = -1;
    Game::resetDrawList(0);
    Game::buildFlagList(table, statics.stateLevel);
    EXPECT_EQ((*statics.references.drawListSelection)[0], 0) << "from below the first";

    // Without a table the list stays empty, its element with the list's own flags all the same.
    Game::resetDrawList(0);
    Game::setElementFlags(1, 9, 0x41, 0xFFFF);
    Game::buildFlagList(nullptr, statics.stateLevel);
    EXPECT_EQ(listTexts(0), std::vector<int32_t>{}) << "no table";
    EXPECT_EQ(field(1, 9, GuiElement::FLAGS), 2) << "no table";
}

// The browser in every mode shows the bar and takes its two buttons away while it is open.
TEST_F(BrowserTest, EveryModeHidesTheBarsButtons) {
    for (int32_t mode : {0, 1, 2, 3}) {
        for (int32_t element : {GUI_BAR_LEFT_BUTTON, GUI_BAR_RIGHT_BUTTON}) {
            Game::showElement(GUI_LAYER_BAR, element);
        }
        statics.showLayer10 = 0;
        statics.cursorOff = 0;
        statics.hintWord &= ~HINT_CURSOR_HIDDEN;
        openBrowser(mode, 0, -1, 0);
        update();
        EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON)) << "mode " << mode;
        EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON)) << "mode " << mode;
        EXPECT_EQ(statics.showLayer10, 1) << "mode " << mode << ": the bar is shown";
        EXPECT_NE(statics.hintWord & HINT_CURSOR_HIDDEN, 0) << "mode " << mode << ": the cursor is hidden";
        statics.hintWord &= ~HINT_CURSOR_HIDDEN;
        Game::popStatesUntil(kBaseState);
    }
}

// The left soft key of the browser's layer: none while a page browser is open, unless it was opened
// to hand a value over (kept); back to entry 5 when it closes.
TEST_F(BrowserTest, TheLeftSoftkeyEntryOfItsLayer) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t value;
        int32_t keep;
        int32_t entry;  // while open
    };
    const Case cases[] = {
        {"the names", 0, -1, 0, 0},
        {"the pictures", 2, -1, 0, 0},
        {"kept without a value", 2, -1, 1, 0},
        {"kept for a value", 2, 1, 1, 7},
    };
    auto leftEntry = [](int32_t layer) {
        return static_cast<int32_t>((*static_cast<ShortArray*>((*statics.references.softkeyPairs)[layer]))[1]);
    };
    for (const Case& c : cases) {
        const int32_t layer = c.mode == 0 ? GUI_LAYER_BROWSER_NAMES : GUI_LAYER_BROWSER_PICTURES;
        for (int32_t each : {GUI_LAYER_BROWSER_NAMES, GUI_LAYER_BROWSER_PICTURES}) {
            (*static_cast<ShortArray*>((*statics.references.softkeyPairs)[each]))[1] = 7;
        }
        openBrowser(c.mode, 0, c.value, c.keep);
        EXPECT_EQ(leftEntry(layer), c.entry) << c.name;
        EXPECT_EQ(leftEntry(layer == 0 ? 1 : 0), 7) << c.name << ": the other layer's";
        Game::popStatesUntil(kBaseState);
        EXPECT_EQ(leftEntry(layer), 5) << c.name << ": closed";
    }
}

TEST_F(BrowserTest, ASelectorWithNothingToShowOnlyLeaves) {
    openBrowser(3, 0, -1, 0);
    const int32_t level = statics.stateLevel;
    ASSERT_EQ(statics.browserEmpty, 1);
    EXPECT_EQ(statics.browserSelectorOpen, 1);
    EXPECT_EQ((*statics.references.stateLayer)[level], 2);
    auto* items = static_cast<ShortArray*>((*statics.references.listSources)[14]);
    EXPECT_EQ(((*items)[0] << 16) | ((*items)[4] << 8) | (*items)[8], (16 << 16) | (16 << 8) | 16)
        << "every category greyed out";
    update();
    ASSERT_EQ(listTexts(2), (std::vector<int32_t>{0x301, 0x302, 0x303}));

    tap(283, 330, 233, 67);
    update();
    update(KEY_RIGHT);
    update(KEY_LEFT);
    update(KEY_SELECT);
    tap(0, 397, 100, 82);
    update();
    EXPECT_EQ(Game::topStateId(), STATE_PAGED_BROWSER);
    EXPECT_EQ(statics.browserTab, 0);
    EXPECT_EQ((*statics.references.drawListSelection)[2], 0);

    update(KEY_RIGHT_SOFTKEY);
    EXPECT_EQ(Game::topStateId(), kBaseState);
    EXPECT_EQ(statics.browserSelectorOpen, 0);
    EXPECT_EQ(listTexts(2), (std::vector<int32_t>{})) << "the tabs' list is emptied";
}

// Choosing a category carries out its item's action with the item's own flags: an item flagged as a
// script starts that script, one flagged to close closes the selector.
TEST_F(BrowserTest, ChoosingACategoryRunsItsActionWithItsFlags) {
    ScriptTrack track;
    track.keyframes = {{3000, {scriptCommand(OP_ALLOW_TOOL_VIEW_EXIT)}}};
    Game::loadScripts(byteArrayOf(buildScripts({{77, {track}}})));
    struct Case {
        const char* name;
        int32_t category;
        int16_t action, flags;
        bool script;
        bool closes;
    };
    const Case cases[] = {
        {"a script item starts its script", 1, 77, 0x1000, true, false},
        {"an item flagged to close closes the selector", 1, 11, 0x2000, false, true},
        {"the first category's item too", 0, 11, 0x2000, false, true},
    };
    for (const Case& c : cases) {
        Game::endAllScripts();
        openBrowser(3, 0, -1, 0);
        update();
        const int32_t level = statics.stateLevel;
        auto* items = static_cast<ShortArray*>((*statics.references.listSources)[14]);
        const int32_t at = c.category * 4;
        (*items)[at] = 4;  // actionable
        (*items)[at + 2] = c.action;
        (*items)[at + 3] = c.flags;
        statics.browserEmpty = 0;
        (*statics.references.drawListSelection)[2] = c.category;
        statics.browserTab = c.category;
        update(KEY_SELECT);
        EXPECT_EQ(Game::isScriptRunning(Game::findScript(77)), c.script) << c.name;
        EXPECT_EQ(statics.stateLevel, c.closes ? level - 1 : level) << c.name;
        while (statics.stateLevel >= level) {
            Game::popState();
        }
    }
}

TEST_F(BrowserTest, StepsBetweenTabsSkipGreyedCategoriesAndPutBothBack) {
    openBrowser(3, 0, -1, 0);
    update();
    struct Case {
        const char* name;
        std::vector<int16_t> kinds;
        int32_t from;
        int32_t keys;
        int32_t selection;
        int32_t tab;
    };
    const Case cases[] = {
        {"right over a greyed one", {4, 16, 4}, 0, KEY_RIGHT, 2, 2},
        {"left over a greyed one", {4, 16, 4}, 2, KEY_LEFT, 0, 0},
        {"right with only greyed ones after", {16, 4, 16}, 1, KEY_RIGHT, 1, 1},
        {"left with only greyed ones before", {16, 4, 16}, 1, KEY_LEFT, 1, 1},
        {"left from the first", {4, 4, 4}, 0, KEY_LEFT, 0, 0},
    };
    for (const Case& c : cases) {
        statics.browserEmpty = 0;  // as when some category has objects
        auto* kinds = static_cast<ShortArray*>((*statics.references.drawListKind)[2]);
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            (*kinds)[static_cast<int32_t>(i)] = c.kinds[i];
        }
        (*statics.references.drawListSelection)[2] = c.from;
        statics.browserTab = c.from;
        update(c.keys);
        EXPECT_EQ((*statics.references.drawListSelection)[2], c.selection) << c.name;
        EXPECT_EQ(statics.browserTab, c.tab) << c.name;
    }
}

// A tap on a category's tab chooses it; the tabs' row takes taps from y 330 to 397, both edges too.
TEST_F(BrowserTest, TheTabsTakeTapsOnTheirRowToItsEdges) {
    struct Case {
        int32_t y;
        bool chosen;
    };
    const Case cases[] = {{330, true}, {397, true}, {329, false}, {398, false}};
    for (const Case& c : cases) {
        const int32_t level = openSelectorOnAClosingCategory();
        tap(400, c.y, 1, 1);  // on the second tab (283 to 516)
        update();
        Game::resetPointer();
        EXPECT_EQ(statics.stateLevel < level, c.chosen) << "a tap at y " << c.y;
        Game::popStatesUntil(kBaseState);
    }
    // Across, the row runs from the first tab's left edge (x 50) to the third's right one (x 749); a
    // tap on any tab chooses the highlighted category.
    struct Across {
        int32_t x;
        bool chosen;
    };
    const Across across[] = {{50, true}, {749, true}, {49, false}, {750, false}};
    for (const Across& c : across) {
        const int32_t level = openSelectorOnAClosingCategory();
        tap(c.x, 360, 1, 1);
        update();
        Game::resetPointer();
        EXPECT_EQ(statics.stateLevel < level, c.chosen) << "a tap at x " << c.x;
        Game::popStatesUntil(kBaseState);
    }
}

// With its left soft key up, the selector takes a tap on the left soft key's zone (x 0 to 100, y 397
// to 479, both edges too) as the choice of the highlighted category; without that soft key, nothing.
TEST_F(BrowserTest, TheLeftSoftkeyZoneChoosesTheHighlightedCategoryToItsEdges) {
    struct Case {
        int32_t x, y;
        int32_t leftSoftkey;
        bool chosen;
    };
    const Case cases[] = {
        {0, 397, 1, true},   {100, 479, 1, true},  {90, 479, 1, true},  {100, 420, 1, true},
        {101, 479, 1, false}, {0, 396, 1, false}, {50, 440, 0, false},
    };
    for (const Case& c : cases) {
        const int32_t level = openSelectorOnAClosingCategory();
        statics.leftSoftkey = c.leftSoftkey;
        tap(c.x, c.y, 1, 1);
        update();
        Game::resetPointer();
        EXPECT_EQ(statics.stateLevel < level, c.chosen) << "a tap at " << c.x << ", " << c.y;
        Game::popStatesUntil(kBaseState);
    }
}

// The stylus held on a tab highlights that tab's category: the tabs lie from x 50, 283 and 516, 233
// wide, from y 330, 67 high, and a held stylus counts only strictly inside them.
TEST_F(BrowserTest, TheStylusHeldOnATabHighlightsItStrictlyInside) {
    const CaseObjectDefinition recordTwo{2, 4, {{0, 0x100}, {0, -1}, {0, -1}, {0, -1}, {0, 0}, {0, -1}, {0, 0}, {1, 0x207}}};
    setCaseObjects({recordTwo, evidence(4, 4, -1, -1, 0), evidence(67, 4, -1, -1, 0)});
    openBrowser(3, 0, -1, 0);
    update();
    struct Case {
        int32_t x, y;
        int32_t from;
        int32_t tab;  // the category and tab highlighted afterwards
    };
    const Case cases[] = {
        {51, 350, 1, 0},  {50, 350, 1, 1},  {282, 350, 1, 0}, {283, 350, 1, 1}, {284, 350, 0, 1},
        {283, 350, 0, 0}, {515, 350, 0, 1}, {516, 350, 0, 0}, {517, 350, 0, 2}, {748, 350, 0, 2},
        {749, 350, 0, 0}, {400, 331, 0, 1}, {400, 330, 0, 0}, {400, 396, 0, 1}, {400, 397, 0, 0},
        {600, 360, 0, 2}, {100, 360, 2, 0},
    };
    for (const Case& c : cases) {
        (*statics.references.drawListSelection)[2] = c.from;
        statics.browserTab = c.from;
        statics.pointerState = POINTER_PRESSED;
        statics.pointerX = 480 - c.y;
        statics.pointerY = c.x;
        update();
        Game::resetPointer();
        EXPECT_EQ((std::vector<int32_t>{(*statics.references.drawListSelection)[2], statics.browserTab}),
                  (std::vector<int32_t>{c.tab, c.tab}))
            << "the stylus at " << c.x << ", " << c.y << " from tab " << c.from;
    }
    Game::popStatesUntil(kBaseState);
}

// A selector left with the right soft key opens again on its first tab: the stylus on the third tab
// then selects the third category.
TEST_F(BrowserTest, TheSelectorLeftWithTheSoftkeyOpensAgainOnItsFirstTab) {
    const CaseObjectDefinition recordTwo{2, 4, {{0, 0x100}, {0, -1}, {0, -1}, {0, -1}, {0, 0}, {0, -1}, {0, 0}, {1, 0x207}}};
    setCaseObjects({recordTwo, evidence(4, 4, -1, -1, 0), evidence(67, 4, -1, -1, 0)});
    openBrowser(3, 0, -1, 0);
    update();
    // The tabs' texts are drawn with the selector's own text flags.
    auto* flags = static_cast<ShortArray*>((*statics.references.drawListFlags)[2]);
    EXPECT_EQ((std::vector<int32_t>{(*flags)[0], (*flags)[1], (*flags)[2]}), (std::vector<int32_t>(3, 0xA15)));
    update(KEY_RIGHT);
    ASSERT_EQ(statics.browserTab, 1);
    (*statics.references.drawListFirst)[2] = 1;  // as a list scrolled on
    (*statics.references.drawListLast)[2] = 2;
    const int32_t level = statics.stateLevel;
    update(KEY_RIGHT_SOFTKEY);
    ASSERT_LT(statics.stateLevel, level) << "left";
    EXPECT_EQ((std::vector<int32_t>{(*statics.references.drawListSelection)[2], (*statics.references.drawListFirst)[2],
                                    (*statics.references.drawListLast)[2]}),
              (std::vector<int32_t>{0, 0, 0}))
        << "the selector's list is left at its start";
    openBrowser(3, 0, -1, 0);
    update();
    tap(600, 350, 1, 1);  // on the third tab
    statics.pointerState = POINTER_PRESSED;
    update();
    Game::resetPointer();
    EXPECT_EQ((*statics.references.drawListSelection)[2], 2);
    Game::popStatesUntil(kBaseState);
}

TEST_F(BrowserTest, FromAnInterrogationThePageButtonHandsTheObjectOver) {
    setCaseObjects({evidence(4, 4, -1, 3, 0), evidence(9, 4, -1, -1, 0), evidence(12, 4, -1, 2, 0)});
    setCollected({4, 9, 12});
    statics.dialogInterrogation = 1;
    openBrowser(2, 0, -1, 1);
    const int32_t level = statics.stateLevel;
    update();
    update(KEY_RIGHT);
    ASSERT_EQ(statics.browserObject, 9);
    EXPECT_EQ(statics.dialogCloseRequest, -1);
    update(KEY_SELECT);
    EXPECT_EQ(statics.dialogCloseRequest, 9);
    EXPECT_EQ(statics.stateLevel, level - 1);
    EXPECT_EQ(statics.browserMode, 3) << "a selector below gets its mode back";
    EXPECT_EQ(statics.references.collectedObjects, nullptr);
    statics.dialogInterrogation = 0;
}

// Only a whole record gives an object its flag table: an object whose record the table cuts short
// (two of its twelve words there) shows no name.
TEST_F(BrowserTest, AnObjectCutShortByTheTableHasNoFlags) {
    struct Case {
        int32_t object;
        int32_t name;
    };
    const Case cases[] = {{4, 0x104}, {kCaseObjectCount, -1}};
    for (const Case& c : cases) {
        setCaseObjects({evidence(4, 4, -1, 3, 0)});
        std::vector<int16_t> words;
        ShortArray* objects = statics.references.caseObjects;
        for (int32_t i = 0; i < objects->length; ++i) {
            words.push_back((*objects)[i]);
        }
        words.insert(words.end(), {4, 0});  // a state and object 4's flag table
        statics.references.caseObjects = shortArrayOf(words);
        setCollected({static_cast<uint32_t>(c.object)});
        openBrowser(2, 0, -1, 0);
        const int32_t level = statics.stateLevel;
        Game::showBrowserPage(0, level);
        EXPECT_EQ(param(1, 8), c.name) << "object " << c.object;
        Game::popState();
    }
}

// A page past the collected objects (the list rebuilt shorter while the browser is open) shows no
// object: the page button hands none over.
TEST_F(BrowserTest, APagePastTheCollectedObjectsHandsNoneOver) {
    struct Case {
        int32_t rights;  // presses of Right after opening
        int32_t countAfter;
        int32_t handed;
    };
    const Case cases[] = {{2, 3, 12}, {2, 2, -1}, {1, 2, 9}};
    for (const Case& c : cases) {
        setCaseObjects({evidence(4, 4, -1, 3, 0), evidence(9, 4, -1, -1, 0), evidence(12, 4, -1, 2, 0)});
        setCollected({4, 9, 12});
        statics.dialogInterrogation = 1;
        statics.dialogCloseRequest = -1;
        openBrowser(2, 0, -1, 1);
        update();
        for (int32_t i = 0; i < c.rights; ++i) {
            update(KEY_RIGHT);
        }
        statics.collectedObjectCount = c.countAfter;
        update(KEY_SELECT);
        EXPECT_EQ(statics.dialogCloseRequest, c.handed) << c.rights << " pages on, " << c.countAfter << " left";
        statics.dialogInterrogation = 0;
    }
}

// The selector's first category (the one object of record 2) is open when that object has a flag
// raised; a marked record 1 before it does not count.
TEST_F(BrowserTest, TheFirstCategoryFollowsTheFlagsOfRecordTwo) {
    struct Case {
        const char* name;
        int16_t recordTwoLevel;  // of its flag entry 7
        int16_t recordOneLevel;
        int32_t records;  // the case objects kept
        int32_t bits;     // of the first category's item: 4 open, 16 greyed
        int32_t evidenceBits;
    };
    const Case cases[] = {
        {"record 2 with a raised flag", 1, 0, kCaseObjectCount, 4, 4},
        {"record 2 without one, record 1 with one", 0, 1, kCaseObjectCount, 16, 4},
        {"record 2 with a raised flag, the last of three objects", 1, 0, 3, 4, 16},
    };
    for (const Case& c : cases) {
        auto withFlag = [](int32_t record, int16_t level) {
            return CaseObjectDefinition{record, 4, {{0, 0x100}, {0, -1}, {0, -1}, {0, -1}, {0, 0}, {0, -1}, {0, 0},
                                                    {level, 0x207}}};
        };
        setCaseObjects({withFlag(1, c.recordOneLevel), withFlag(2, c.recordTwoLevel), evidence(4, 4, -1, -1, 0)});
        if (c.records < kCaseObjectCount) {
            ShortArray* kept = newShortArray(c.records * kCaseObjectWords);
            for (int32_t i = 0; i < kept->length; ++i) {
                (*kept)[i] = (*statics.references.caseObjects)[i];
            }
            statics.references.caseObjects = kept;
        }
        openBrowser(3, 0, -1, 0);
        auto* items = static_cast<ShortArray*>((*statics.references.listSources)[14]);
        EXPECT_EQ((*items)[0], c.bits) << c.name;
        EXPECT_EQ((*items)[8], c.evidenceBits) << c.name << ": the evidence category";
        Game::popState();
    }
}

// Each category is open by its own objects: record 2 with a raised flag, a person (records 67 to 70),
// an evidence object (records 4 to 66); the selector is empty only when all three are greyed.
TEST_F(BrowserTest, EachCategoryIsOpenByItsOwnObjectsAndTheSelectorIsEmptyOnlyWithNone) {
    const CaseObjectDefinition recordTwo{2, 4, {{0, 0x100}, {0, -1}, {0, -1}, {0, -1}, {0, 0}, {0, -1}, {0, 0}, {1, 0x207}}};
    struct Case {
        const char* name;
        std::vector<CaseObjectDefinition> objects;
        std::vector<int32_t> bits;  // of the three categories' items: 4 open, 16 greyed
        int32_t empty;
    };
    const Case cases[] = {
        {"none", {}, {16, 16, 16}, 1},
        {"record 2", {recordTwo}, {4, 16, 16}, 0},
        {"a person", {evidence(67, 4, -1, -1, 0)}, {16, 4, 16}, 0},
        {"an evidence object", {evidence(4, 4, -1, -1, 0)}, {16, 16, 4}, 0},
        // The evidence is objects 4 to 65, the persons 67 to 69 (the last record); 66 is neither.
        {"the last evidence object", {evidence(65, 4, -1, -1, 0)}, {16, 16, 4}, 0},
        {"object 66", {evidence(66, 4, -1, -1, 0)}, {16, 16, 16}, 1},
        {"the last person", {evidence(69, 4, -1, -1, 0)}, {16, 4, 16}, 0},
        {"an object before the evidence", {evidence(3, 4, -1, -1, 0)}, {16, 16, 16}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCaseObjects(c.objects);
        openBrowser(3, 0, -1, 0);
        auto* items = static_cast<ShortArray*>((*statics.references.listSources)[14]);
        EXPECT_EQ((std::vector<int32_t>{(*items)[0], (*items)[4], (*items)[8]}), c.bits);
        EXPECT_EQ(statics.browserEmpty, c.empty);
        Game::popState();
    }
}

// A list source of two categories: the selector marks those two, and says the third is missing.
TEST_F(BrowserTest, ASelectorOverTwoCategoriesSaysTheThirdIsMissing) {
    const CaseObjectDefinition recordTwo{2, 4, {{0, 0x100}, {0, -1}, {0, -1}, {0, -1}, {0, 0}, {0, -1}, {0, 0}, {1, 0x207}}};
    setCaseObjects({recordTwo, evidence(4, 4, -1, -1, 0)});
    ShortArray* two = shortArrayOf({0, 0x301, ACTION_BROWSE_NAMES, 0, 0, 0x302, ACTION_BROWSE_PORTRAITS, 0});
    (*statics.references.listSources)[14] = two;
    takeDebugOutput();
    openBrowser(3, 0, -1, 0);
    const std::string output = takeDebugOutput();
    auto* items = static_cast<ShortArray*>((*statics.references.listSources)[14]);
    EXPECT_EQ((std::vector<int32_t>{(*items)[0], (*items)[4]}), (std::vector<int32_t>{4, 16}));
    EXPECT_NE(output.find("browser: list source 14 has no item 2"), std::string::npos) << output;
    EXPECT_EQ(output.find("has no item 1"), std::string::npos) << output;
    Game::popStatesUntil(kBaseState);
}

// A page of a record that names no flag table, or one past the tables, or of any record while there
// are no tables, shows no name and no flags.
TEST_F(BrowserTest, APageOfAnObjectWithoutAFlagTableShowsNoName) {
    setCaseObjects({evidence(4, 4, -1, 3, 0)});
    // Record 9 without a table (0xFF), record 12 naming table 5 of the one there is.
    (*statics.references.caseObjects)[9 * kCaseObjectWords] = 4;
    (*statics.references.caseObjects)[12 * kCaseObjectWords] = 4;
    (*statics.references.caseObjects)[12 * kCaseObjectWords + 1] = 5 << 8;
    // Record 0 names table 0, the one of record 4, as record 4 does.
    (*statics.references.caseObjects)[0] = 4;
    (*statics.references.caseObjects)[1] = 0;
    setCollected({4, 9, 12, 0});
    openBrowser(2, 0, -1, 0);
    const int32_t level = statics.stateLevel;
    for (int32_t page : {1, 2}) {
        Game::setElementParam(1, 8, 0x77);
        Game::showBrowserPage(page, level);
        EXPECT_EQ(param(1, 8), -1) << "page " << page;
        EXPECT_EQ(statics.references.browserPicture, nullptr) << "page " << page;
        EXPECT_EQ(listTexts(0), std::vector<int32_t>{}) << "page " << page;
    }
    Game::showBrowserPage(0, level);
    EXPECT_EQ(param(1, 8), 0x100 + 4) << "an object with its table";
    Game::setElementParam(1, 8, 0x77);
    Game::showBrowserPage(3, level);
    EXPECT_EQ(param(1, 8), 0x100 + 4) << "record 0 with its table";

    // No flag tables at all: the object naming table 0 has none either.
    statics.references.flagTables = nullptr;
    Game::showBrowserPage(0, level);
    EXPECT_EQ(param(1, 8), -1) << "no tables";
    EXPECT_EQ(listTexts(0), std::vector<int32_t>{}) << "no tables";
}

// Without the GUI tables' soft key pairs the pages get no layer of their own: a page then touches no
// layer's redraw mode, and the heap block of the modes keeps its owner.
TEST_F(BrowserTest, APageWithoutALayerLeavesTheRedrawModesAlone) {
    statics.references.softkeyPairs = nullptr;
    (*statics.references.stateLayer)[statics.stateLevel + 1] = -1;
    setCaseObjects({evidence(4, 4, -1, -1, 0)});
    openBrowser(2, 0, -1, 0);
    const int32_t level = statics.stateLevel;
    ASSERT_EQ((*statics.references.stateLayer)[level], -1);
    IntArray* modes = statics.references.guiRedrawMode;
    std::vector<int32_t> before(modes->elements(), modes->elements() + modes->length);
    setCollected({4});
    Game::showBrowserPage(0, level);
    EXPECT_EQ(statics.browserPage, 0);
    EXPECT_EQ(std::vector<int32_t>(modes->elements(), modes->elements() + modes->length), before);
    EXPECT_EQ(m_application.m_bufferHeap->ownerOf(modes->m_data), &modes->m_data);
}

// The selector keeps the pages' four arrows (instances 4 to 7) down on every update.
TEST_F(BrowserTest, TheSelectorKeepsThePagesArrowsDown) {
    makeMarkers();
    ShortArray* arrows = statics.references.pageArrowInstances;
    ASSERT_NE(arrows, nullptr);
    ASSERT_GE(arrows->length, 8);
    openBrowser(3, 0, -1, 0);
    for (int32_t arrow = 4; arrow < 8; ++arrow) {
        Game::setSpriteInstanceVisible((*arrows)[arrow], true);
    }
    update();
    for (int32_t arrow = 4; arrow < 8; ++arrow) {
        EXPECT_FALSE(Game::isSpriteInstanceVisible((*arrows)[arrow])) << "arrow " << arrow;
    }
}

// The selector holds the running scripts with its own wait (kind 8), unless a script waits already:
// that wait keeps its kind.
TEST_F(BrowserTest, TheSelectorHoldsTheRunningScripts) {
    ScriptTrack track;
    track.keyframes = {{0, {}}, {1000, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{77, {track}}})));
    struct Case {
        const char* name;
        int8_t waiting;
        int32_t kindAfter;
    };
    const Case cases[] = {{"no wait yet", 0, 8}, {"a script waits already", 1, 5}};
    for (const Case& c : cases) {
        Game::endAllScripts();
        Game::startScript(Game::findScript(77));
        statics.scriptWaiting = c.waiting;
        statics.scriptWaitKind = 5;
        openBrowser(3, 0, -1, 0);
        EXPECT_EQ(statics.scriptWaiting, 1) << c.name;
        EXPECT_EQ(statics.scriptWaitKind, c.kindAfter) << c.name;
        Game::popState();
    }
    Game::endAllScripts();
}

// The scripts go on running, a tick an update, while the pages are up.
TEST_F(BrowserTest, TheScriptsRunOnUnderThePages) {
    ScriptTrack track;
    track.keyframes = {{0, {}}, {100, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{78, {track}}})));
    setCaseObjects({evidence(4, 4, -1, -1, 0)});
    setCollected({4});
    const int32_t script = Game::findScript(78);
    Game::startScript(script);
    openBrowser(2, 0, -1, 0);
    update();
    const int32_t before = (*statics.references.scriptTime)[script];
    for (int32_t frame = 0; frame < 2; ++frame) {
        update();
    }
    ASSERT_EQ(Game::topStateId(), STATE_PAGED_BROWSER);
    EXPECT_EQ((*statics.references.scriptTime)[script], before + 2) << "the script's clock";
    Game::endAllScripts();
}

// Closing the selector tells a waiting script that the screen closed; with none waiting nothing is
// told.
TEST_F(BrowserTest, ClosingTheSelectorTellsAWaitingScript) {
    for (const int8_t waiting : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "waiting " << static_cast<int>(waiting));
        Game::removeEvent(EVENT_SCREEN_CLOSED);
        openBrowser(3, 0, -1, 0);
        statics.scriptWaiting = waiting;
        Game::popState();
        EXPECT_EQ(Game::findEvent(EVENT_SCREEN_CLOSED) >= 0, waiting != 0);
        statics.scriptWaiting = 0;
    }
}

// A collected entry that names no object is said, and shows nothing.
TEST_F(BrowserTest, ACollectedEntryOfNoObjectIsSaid) {
    setCaseObjects({evidence(4, 4, -1, -1, 0)});
    setCollected({4, 0xFFFFFFFFU});
    openBrowser(2, 0, -1, 0);
    takeDebugOutput();
    Game::showBrowserPage(1, statics.stateLevel);
    const std::string output = takeDebugOutput();
    EXPECT_NE(output.find("browser: page 1 of 2 objects"), std::string::npos) << output;
    EXPECT_EQ(statics.references.browserPicture, nullptr);
}

// A page with nothing to show still gives its list element the list's own flags.
TEST_F(BrowserTest, APageWithNothingToShowResetsTheListFlags) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t layer;
        int32_t list;  // its list element
    };
    const Case cases[] = {{"names", 0, 0, 6}, {"portraits", 1, 1, 9}, {"evidence", 2, 1, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openBrowser(c.mode, 0, -1, 0);
        setCollected({});
        for (int32_t element : {6, 7, 9}) {
            Game::setElementFlags(c.layer, element, 0x41, 0xFFFF);
        }
        Game::showBrowserPage(0, statics.stateLevel);
        EXPECT_EQ(statics.browserPage, -1);
        for (int32_t element : {6, 7, 9}) {
            EXPECT_EQ(field(c.layer, element, GuiElement::FLAGS), element == c.list ? 2 : 0x41) << "element " << element;
        }
        Game::popStatesUntil(kBaseState);
    }
}

// Opening the pages (unless told to keep them with a value) clears the left soft key of their layer,
// and leaving them gives it entry 5; the right one stays.
TEST_F(BrowserTest, ThePagesSetTheirLayersLeftSoftkey) {
    struct Case {
        const char* name;
        int32_t value;
        int32_t keep;
        int32_t leftOnEntry;
    };
    const Case cases[] = {
        {"opened afresh", -1, 0, 0},
        {"kept, without a value", -1, 1, 0},
        {"kept with a value", 2, 1, 9},
    };
    auto* pair = static_cast<ShortArray*>((*statics.references.softkeyPairs)[1]);
    for (const Case& c : cases) {
        (*pair)[0] = 3;
        (*pair)[1] = 9;
        openBrowser(2, 0, c.value, c.keep);
        EXPECT_EQ((std::vector<int32_t>{(*pair)[0], (*pair)[1]}), (std::vector<int32_t>{3, c.leftOnEntry})) << c.name;
        Game::invalidateStateLayer(statics.stateLevel);
        EXPECT_EQ(statics.rightSoftkey, 3) << c.name;
        EXPECT_EQ(statics.leftSoftkey, c.leftOnEntry) << c.name;
        Game::popState();
        EXPECT_EQ((std::vector<int32_t>{(*pair)[0], (*pair)[1]}), (std::vector<int32_t>{3, 5})) << c.name;
    }
}

TEST_F(BrowserTest, ThePageButtonLeavesForTheMapOnTheNextUpdate) {
    struct Case {
        const char* name;
        int32_t value;
        int16_t state;
        int16_t script;
        int32_t next;
    };
    const Case cases[] = {
        {"value 2 without a script", 2, 4, -1, STATE_PICTURE_COMPARISON},
        {"value 2 with a script", 2, 4, 7, STATE_PICTURE_COMPARISON},
        {"value 3", 3, 4, -1, STATE_PAIR_GAME},
        {"value 1 with objects in the category", 1, 0x404, -1, STATE_PICTURE_COMPARISON},
    };
    // Scripts of ids 7 down to 0, each running for a while, so that a start shows; the object names
    // its script by id.
    ScriptTrack track;
    track.keyframes = {{0, {}}, {50, {}}};
    std::vector<ScriptDefinition> scripts;
    for (uint16_t id = 8; id-- > 0;) {
        scripts.push_back({id, {track}});
    }
    Game::loadScripts(byteArrayOf(buildScripts(scripts)));
    for (const Case& c : cases) {
        Game::switchState(kBaseState, true);
        Game::resetScripts();
        setCaseObjects({evidence(4, c.state, c.script, -1, 5)});
        setCollected({4});
        openBrowser(2, 0, c.value, 1);
        update();
        EXPECT_EQ(param(GUI_LAYER_BAR, 7), c.value == 3 ? 0x1514 : (c.value == 2 ? 0x1515 : 0x1512)) << c.name;
        update(KEY_SELECT);
        EXPECT_EQ(statics.browserGoPending, 1) << c.name;
        EXPECT_EQ(Game::topStateId(), STATE_PAGED_BROWSER) << c.name;
        EXPECT_EQ(Game::isAnyScriptRunning(), c.script != -1) << c.name;
        if (c.script != -1) {
            EXPECT_TRUE(Game::isScriptRunning(Game::findScript(c.script))) << c.name << ": the object's script";
        }
        update();
        // The mini-game took the browser's place and loads its location above it.
        EXPECT_EQ(stateStack(), (std::vector<int32_t>{kBaseState, c.next, STATE_LOADING_PROGRAM})) << c.name;
    }
}

TEST_F(BrowserTest, ValueOneWithAnEmptyCategoryOpensTheNoticeAndStays) {
    setCaseObjects({evidence(4, 4, 7, -1, 5)});
    setCollected({4});
    openBrowser(2, 0, 1, 1);
    const int32_t level = statics.stateLevel;
    update();
    update(KEY_SELECT);
    ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
    EXPECT_EQ(statics.stateLevel, level + 1);
    // The notice's text, no flags, speaker 3, the panel's width and no animation.
    const DialogBoxParams notice = states::readDialogBoxParams(level + 1);
    EXPECT_EQ((std::vector<int32_t>{notice.text, notice.flags, notice.speaker, notice.width, notice.animation}),
              (std::vector<int32_t>{0x96A, 0, 3, 750, 0}));
    EXPECT_EQ(statics.browserGoPending, 0);
    Game::popState();
    update();
    EXPECT_EQ(Game::topStateId(), STATE_PAGED_BROWSER) << "the page stays";
}

TEST_F(BrowserTest, ThePageArrowsLookPressedWhileTouchedWhenThereArePagesToTurn) {
    struct Case {
        const char* name;
        std::vector<uint32_t> objects;
        int32_t stylusX;  // on a button's middle, or off both
        std::vector<bool> shown;  // previous released, pressed; next released, pressed
    };
    const Case cases[] = {
        {"on the previous button", {4, 9}, 83 + 50, {false, true, true, false}},
        {"on the next button", {4, 9}, 650 + 50, {true, false, false, true}},
        {"off both", {4, 9}, 400, {true, false, true, false}},
        {"one object: no arrow", {4}, 83 + 50, {false, false, false, false}},
    };
    makeMarkers();
    for (const Case& c : cases) {
        std::vector<CaseObjectDefinition> objects;
        for (uint32_t record : c.objects) {
            objects.push_back(evidence(static_cast<int32_t>(record), 4, -1, -1, 0));
        }
        setCaseObjects(objects);
        setCollected(c.objects);
        openBrowser(2, 0, -1, 0);
        update();  // activation places the arrows when there is more than one page
        statics.pointerState = POINTER_PRESSED;
        statics.pointerX = 480 - (337 + 25);
        statics.pointerY = c.stylusX;
        update();
        const std::vector<bool> shown = {pageArrowVisible(0), pageArrowVisible(1), pageArrowVisible(2),
                                         pageArrowVisible(3)};
        EXPECT_EQ(shown, c.shown) << c.name;
        Game::resetPointer();
        Game::popState();
    }
}

}  // namespace

namespace {

// The persons 67..69 with portraits of their own, for the portrait mode's pages.
class PortraitBrowserTest : public BrowserTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = BrowserTest::gameData();
        for (int32_t person : {68, 69}) {
            packs[0][static_cast<std::size_t>(person + 61)] = packs[0][kPortraitEntry];
        }
        return packs;
    }
    // A person marked as met (state bit 4), or one that is not, named 0x100 + record.
    static CaseObjectDefinition person(int32_t record, int16_t state) {
        return {record,
                state,
                {{0, static_cast<int16_t>(0x100 + record)}, {0, -1}, {0, -1}, {0, -1}, {0, 0}, {0, -1}, {0, 0}}};
    }
};

// A portrait page lists the person's entries 1 to 3, then the raised flags.
TEST_F(PortraitBrowserTest, APortraitPageListsThreeEntriesThenTheRaisedFlags) {
    setCaseObjects({{67,
                     4,
                     {{0, 0x100}, {0, 0x401}, {0, 0x402}, {0, 0x403}, {0, 0x404}, {0, -1}, {0, 0}, {1, 0x407},
                      {0, 0x408}, {1, 0x409}}}});
    openBrowser(1, 0, -1, 0);
    update();
    EXPECT_EQ(listTexts(0), (std::vector<int32_t>{0x401, 0x402, 0x403, 0x409, 0x407}));
}

// Person 67's portrait: frames 0 to 3 a red 4 x 4 block, frame 4 a white one.
class PortraitFrameTest : public PortraitBrowserTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = PortraitBrowserTest::gameData();
        SpriteDefinition portrait;
        portrait.modules = {{4, 4, std::vector<uint8_t>(16, 1), std::nullopt},
                            {4, 4, std::vector<uint8_t>(16, 2), std::nullopt}};
        portrait.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}};
        portrait.frames = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 0}};
        portrait.palettes = {{0, 0xFFFFFFFF, 0xFFFF0000}};
        packs[0][kPortraitEntry] = buildSprite(portrait);
        return packs;
    }
};

// A portrait page shows frame 4 of the person's portrait, in the middle of the picture element
// (22, 236, 227 x 120).
TEST_F(PortraitFrameTest, APortraitPageShowsFrameFourOfThePortrait) {
    setCaseObjects({person(67, 4)});
    Canvas canvas = useCanvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = canvas.g;
    openBrowser(1, 0, -1, 0);
    update();
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(row(canvas, 295, 132, 6), ".WWWW.");
}

TEST_F(PortraitBrowserTest, PagesThroughEveryMarkedPersonTheLastOneIncluded) {
    // Marked objects outside the persons' range stay out of the portrait pages.
    setCaseObjects({person(2, 4), person(66, 4), person(67, 4), person(68, 8), person(69, 4)});
    openBrowser(1, 0, -1, 0);
    update();  // the activation collects the persons and shows the first
    std::vector<int32_t> names{param(1, 8)};
    for (int32_t page = 0; page < 3; ++page) {
        update(KEY_RIGHT);
        names.push_back(param(1, 8));
    }
    EXPECT_EQ(names, (std::vector<int32_t>{0x100 + 67, 0x100 + 68, 0x100 + 69, 0x100 + 67}));
    EXPECT_NE(statics.references.browserPicture, nullptr) << "the portrait";

    // An unmarked person has no page.
    Game::popState();
    setCaseObjects({person(67, 4), person(68, 2), person(69, 4)});
    openBrowser(1, 0, -1, 0);
    update();
    names = {param(1, 8)};
    update(KEY_RIGHT);
    names.push_back(param(1, 8));
    EXPECT_EQ(names, (std::vector<int32_t>{0x100 + 67, 0x100 + 69}));
}

}  // namespace

namespace {

// What the case file does alike as pages and as selector: each row opens it in both kinds, acts, and
// checks what the bar and the HUD show.
TEST_F(BrowserTest, AsPagesAndAsSelectorTheCaseFileDoesAlike) {
    struct Case {
        const char* what;
        std::function<void()> action;  // after the opening
        std::function<void()> check;
    };
    const Case cases[] = {
        {"entering stops the right bar button's animation", [] {},
         [this] {
             EXPECT_EQ(field(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON, GuiElement::FLAGS) & GUI_BLINK, 0);
             EXPECT_EQ(field(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME, GuiElement::FLAGS) & GUI_ANIMATING, 0);
         }},
        {"every update takes back what the HUD's buttons asked for",
         [this] {
             update();
             statics.hudBarShown = 1;
             statics.hudButtonAction = 5;
             update();
         },
         [] { EXPECT_EQ(statics.hudButtonAction, -1); }},
        {"the paint gives the bar's side buttons their look under the held stylus",
         [this] {
             update();
             statics.hudBarShown = 1;
             Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME, BAR_LEFT_BUTTON_IDLE);
             Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME, BAR_RIGHT_BUTTON_PRESSED);
             statics.pointerState = POINTER_PRESSED;
             statics.pointerX = 480 - 420;
             statics.pointerY = 190;  // on the left button
             Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
             Game::resetPointer();
         },
         [this] {
             EXPECT_EQ(param(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME), BAR_LEFT_BUTTON_PRESSED);
             EXPECT_EQ(param(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME), BAR_RIGHT_BUTTON_IDLE);
         }},
        {"leaving shows the bar again for the screen below",
         [this] {
             update();
             statics.showLayer10 = 0;
             Game::popState();
         },
         [] { EXPECT_EQ(statics.showLayer10, 1); }},
    };
    setCaseObjects({evidence(4, 4, -1, -1, 0)});
    for (const Case& c : cases) {
        for (int32_t mode : {2, 3}) {
            SCOPED_TRACE(testing::Message() << c.what << ", mode " << mode);
            Game::setElementFlags(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON, GUI_BLINK, 0);
            Game::setElementFlags(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME, GUI_ANIMATING, 0);
            setCollected({4});
            openBrowser(mode, 0, -1, 0);
            c.action();
            c.check();
            statics.hudBarShown = 0;
            Game::popStatesUntil(kBaseState);
        }
    }
}

// The paging arrows lie across element 2 of the pages' layer, 13 in from either side and halfway
// down less half their height (23); the activation places them, and every page again.
TEST_F(BrowserTest, ThePagingArrowsLieAcrossElementTwo) {
    makeMarkers();
    setCaseObjects({evidence(4, 4, -1, -1, 0), evidence(9, 4, -1, -1, 0)});
    struct Case {
        const char* name;
        int32_t x, y, w, h;
        int8_t paused;  // on activation: no page shown, the activation alone places them
        int32_t leftX, rightX, y2;  // markers 16 and 18 (the arrow sprite is 6 to the right)
    };
    const Case cases[] = {
        {"an odd height", 100, 200, 600, 63, 0, 100 + 13 + 6, 100 + 600 - 13 + 6, 200 + 20},
        {"an even height", 40, 150, 500, 64, 0, 40 + 13 + 6, 40 + 500 - 13 + 6, 150 + 20},
        {"paused: placed by the activation", 40, 151, 500, 64, 1, 40 + 13 + 6, 40 + 500 - 13 + 6, 151 + 20},
        {"a taller element", 30, 100, 700, 66, 1, 30 + 13 + 6, 30 + 700 - 13 + 6, 100 + 21},
    };
    auto placed = [](int32_t marker) {
        const int32_t slot = (*statics.references.markerInstances)[marker];
        return std::vector<int32_t>{(*statics.references.spriteInstanceX)[slot],
                                    (*statics.references.spriteInstanceY)[slot]};
    };
    for (const Case& c : cases) {
        setCollected({4, 9});
        openBrowser(2, 0, -1, 0);
        Game::setElementRect(1, 2, c.x, c.y, c.w, c.h);
        statics.paused = c.paused;
        update();
        statics.paused = 0;
        EXPECT_EQ(placed(16), (std::vector<int32_t>{c.leftX, c.y2})) << c.name;
        EXPECT_EQ(placed(18), (std::vector<int32_t>{c.rightX, c.y2})) << c.name;
        // Turning the page (two objects are enough) places them again, over the element as it now lies.
        Game::setElementRect(1, 2, c.x + 10, c.y, c.w, c.h);
        update(KEY_RIGHT);
        EXPECT_EQ(placed(16), (std::vector<int32_t>{c.leftX + 10, c.y2})) << c.name << ": page turned";
        Game::popStatesUntil(kBaseState);
    }
}

// The page button's look follows the stylus, on a page handing an object to an interrogation as on
// one of a value, and as painted: the icon 6 and the label's flags cleared while the stylus is on
// it, else the icon 5 and the label's flags 24 (the bits 4 to 32 of its flags are the look's own).
TEST_F(BrowserTest, ThePageButtonLooksPressedWhileTheStylusIsOnIt) {
    setCaseObjects({evidence(4, 4, -1, -1, 0)});
    struct Case {
        const char* name;
        int8_t interrogation;
        bool paint;
        bool on;
        int32_t icon;
        int32_t labelFlags;
    };
    const Case cases[] = {
        {"interrogation, on", 1, false, true, 6, 0xC3},
        {"interrogation, off", 1, false, false, 5, 0xDB},
        {"a value, on", 0, false, true, 6, 0xC3},
        {"a value, off", 0, false, false, 5, 0xDB},
        {"painted, on", 0, true, true, 6, 0xC3},
        {"painted, off", 0, true, false, 5, 0xDB},
    };
    // From every flag set and from none: no bit outside the look's own may be raised or dropped.
    for (const int32_t start : {0xFF, 0x00})
    for (const Case& c : cases) {
        SCOPED_TRACE(start);
        statics.dialogInterrogation = c.interrogation;
        setCollected({4});
        openBrowser(2, 0, 2, 1);
        update();  // the activation shows the page
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, 0x77);
        Game::setElementFlags(GUI_LAYER_BAR, 7, start, 0xFFFF);
        statics.pointerState = POINTER_PRESSED;
        statics.pointerX = 480 - (408 + 26);
        statics.pointerY = c.on ? 333 + 66 : 333 - 20;
        if (c.paint) {
            Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        } else {
            update();
        }
        Game::resetPointer();
        EXPECT_EQ(param(GUI_LAYER_BAR, GUI_BAR_CENTRE), c.icon) << c.name;
        EXPECT_EQ(field(GUI_LAYER_BAR, 7, GuiElement::FLAGS), (start & ~0x3C) | (c.labelFlags & 0x3C)) << c.name;
        EXPECT_EQ(Game::topStateId(), STATE_PAGED_BROWSER) << c.name;
        Game::popStatesUntil(kBaseState);
    }
    statics.dialogInterrogation = 0;
}

// Leaving the pages: the right soft key or bar button while the selector's list below has items
// (a page not shown yet); the right soft key, by key or tap, once a page emptied that list; and at
// once when there is nothing to page through.
TEST_F(BrowserTest, WhatLeavesThePages) {
    auto* items = static_cast<ShortArray*>((*statics.references.listSources)[14]);
    struct Case {
        const char* name;
        bool selectorItems;  // the pages opened paused over a selector: its list keeps its items
        std::vector<uint32_t> objects;
        int32_t keys;
        bool tapRightZone;
        bool leaves;
    };
    const Case cases[] = {
        {"selector items, right soft key", true, {4, 9}, KEY_RIGHT_SOFTKEY, false, true},
        {"selector items, right bar button", true, {4, 9}, KEY_RIGHT_BAR_BUTTON, false, true},
        {"selector items, the right zone tapped", true, {4, 9}, 0, true, false},
        {"selector items, no key", true, {4, 9}, 0, false, false},
        {"a page, right soft key", false, {4, 9}, KEY_RIGHT_SOFTKEY, false, true},
        {"a page, the right zone tapped", false, {4, 9}, 0, true, true},
        {"a page, right bar button", false, {4, 9}, KEY_RIGHT_BAR_BUTTON, false, false},
        {"nothing to page through", false, {}, 0, false, true},
    };
    for (const Case& c : cases) {
        for (int32_t item = 0; item < 3; ++item) {
            (*items)[item * 4] = 4;
        }
        openBrowser(3, 0, -1, 0);
        update();  // the selector's list: three items
        const int32_t selector = statics.stateLevel;
        statics.browserMode = 3;
        std::vector<CaseObjectDefinition> objects;
        for (uint32_t record : c.objects) {
            objects.push_back(evidence(static_cast<int32_t>(record), 4, -1, -1, 0));
        }
        setCaseObjects(objects);
        setCollected(c.objects);
        openBrowser(2, 0, -1, 0);
        statics.paused = c.selectorItems ? 1 : 0;
        update();  // the activation
        statics.paused = 0;
        if (!c.objects.empty()) {
            ASSERT_EQ(statics.stateLevel, selector + 1) << c.name;
            ASSERT_EQ((*statics.references.drawListCount)[2] > 0, c.selectorItems) << c.name;
            if (c.tapRightZone) {
                tap(700, 397, 100, 82);
            }
            update(c.keys);
            Game::resetPointer();
        }
        EXPECT_EQ(statics.stateLevel, c.leaves ? selector : selector + 1) << c.name;
        Game::popStatesUntil(kBaseState);
    }

    // The collected objects gone from under a page: nothing left to page through.
    setCaseObjects({evidence(4, 4, -1, -1, 0)});
    setCollected({4});
    openBrowser(2, 0, -1, 0);
    update();
    statics.references.collectedObjects = nullptr;
    update();
    EXPECT_EQ(Game::topStateId(), kBaseState) << "the objects gone";
}

// The layout of the pages by mode: the portraits hide elements 3 to 5 and give the picture
// (element 11) its frame and rectangle, the evidence shows them; the names change nothing. The
// elements beside them (2 and 6) are left as they were.
TEST_F(BrowserTest, EachModeLaysOutItsLayer) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t layer;
        bool shown;  // elements 3 to 5
        std::vector<int32_t> picture;  // element 11: param, x, y, w, h
        std::vector<int32_t> list;  // element 9: x, y, w, h
    };
    const Case cases[] = {
        {"names", 0, 0, false, {0x77, 1, 2, 3, 4}, {5, 6, 7, 8}},
        {"portraits", 1, 1, false, {0xA98, 22, 236, 227, 120}, {263, 244, 510, 100}},
        {"evidence", 2, 1, true, {0x77, 22, 243, 64, 64}, {100, 244, 673, 100}},
    };
    for (const Case& c : cases) {
        for (int32_t layer : {0, 1}) {
            for (int32_t element = 2; element <= 6; ++element) {
                // The opposite of what the mode wants; the names' a mix they keep.
                if (c.mode == 0 ? element == 4 : !c.shown) {
                    Game::showElement(layer, element);
                } else {
                    Game::hideElement(layer, element);
                }
            }
            Game::setElementParam(layer, 11, 0x77);
            Game::setElementRect(layer, 11, 1, 2, 3, 4);
            Game::setElementRect(layer, 9, 5, 6, 7, 8);
        }
        openBrowser(c.mode, 0, -1, 0);
        std::vector<bool> shown;
        for (int32_t element = 3; element <= 5; ++element) {
            shown.push_back(Game::isElementVisible(c.layer, element));
        }
        const std::vector<bool> expectedShown =
            c.mode == 0 ? std::vector<bool>{false, true, false} : std::vector<bool>(3, c.shown);
        EXPECT_EQ(shown, expectedShown) << c.name;
        const bool besideShown = c.mode != 0 && !c.shown;
        EXPECT_EQ(Game::isElementVisible(c.layer, 2), besideShown) << c.name << ": element 2";
        EXPECT_EQ(Game::isElementVisible(c.layer, 6), besideShown) << c.name << ": element 6";
        EXPECT_EQ((std::vector<int32_t>{param(c.layer, 11), field(c.layer, 11, GuiElement::X),
                                        field(c.layer, 11, GuiElement::Y), field(c.layer, 11, GuiElement::WIDTH),
                                        field(c.layer, 11, GuiElement::HEIGHT)}),
                  c.picture)
            << c.name;
        EXPECT_EQ((std::vector<int32_t>{field(c.layer, 9, GuiElement::X), field(c.layer, 9, GuiElement::Y),
                                        field(c.layer, 9, GuiElement::WIDTH), field(c.layer, 9, GuiElement::HEIGHT)}),
                  c.list)
            << c.name;
        Game::popStatesUntil(kBaseState);
    }
}

// The pages paint the screen below them (here a selector whose layer is a red square) only when
// they serve a value or show the objects of mask 32; the selector itself always does.
TEST_F(BrowserTest, ThePagesPaintTheScreenBelowForAValueOrMaskThirtyTwo) {
    std::vector<GuiElementDefinition> selector(12);
    selector[0] = {GUI_TYPE_COLOUR_RECT, 0xF00, 1, 0, 0, 40, 40, -1};
    setLayer(GUI_LAYER_BROWSER_SELECTOR, selector);
    setCaseObjects({evidence(4, 0x25, -1, -1, 0)});  // shown for masks 0, 32 and 33, and value 0
    struct Case {
        const char* name;
        int32_t mode, mask, value;
        bool below;
    };
    const Case cases[] = {
        {"no value, mask 0", 2, 0, -1, false},
        {"no value, mask 32", 2, 32, -1, true},
        {"no value, mask 33", 2, 33, -1, false},
        {"a value", 2, 0, 0, true},
        {"a selector over the selector", 3, 0, -1, true},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        openBrowser(3, 0, -1, 0);
        update();
        setCollected({4});
        openBrowser(c.mode, c.mask, c.value, 1);
        update();
        ASSERT_EQ(statics.stateLevel, 2) << c.name << ": a page over the selector";
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(canvas.pixel(20, 20), c.below ? kRed565 : 0) << c.name;
        Game::popStatesUntil(kBaseState);
    }
}

// Whatever changes what the case file shows asks for everything to be painted again: a tab stepped
// to or hovered, the list stepped (its highlight moving), the pages closed.
TEST_F(BrowserTest, EveryChangeAsksForAFullRedraw) {
    setCaseObjects({evidence(4, 4, -1, -1, 0), evidence(9, 4, -1, -1, 0)});
    enum Action { kStepTab, kHoverTab, kListDown, kListUp, kClosePages };
    struct Case {
        const char* name;
        Action action;
    };
    const Case cases[] = {
        {"a tab stepped to", kStepTab}, {"a tab hovered", kHoverTab},     {"list down", kListDown},
        {"list up", kListUp},           {"the pages closed", kClosePages},
    };
    for (const Case& c : cases) {
        if (c.action == kStepTab || c.action == kHoverTab) {
            auto* items = static_cast<ShortArray*>((*statics.references.listSources)[14]);
            for (int32_t item = 0; item < 3; ++item) {
                (*items)[item * 4] = 4;
            }
            openBrowser(3, 0, -1, 0);
            update();
            statics.browserEmpty = 0;
            statics.fullRedrawFrames = 0;  // no frames of full redraw left from a resume
            statics.redrawBits = 0;
            if (c.action == kStepTab) {
                update(KEY_RIGHT);
            } else {
                statics.pointerState = POINTER_PRESSED;
                statics.pointerX = 480 - (330 + 30);
                statics.pointerY = 283 + 100;  // on the second tab
                update();
                Game::resetPointer();
            }
        } else {
            setCollected({4, 9});
            openBrowser(2, 0, -1, 0);
            update();
            ShortArray* list = shortArrayOf({0, 0x100, 0, -1, 0, -1, 0, -1, 0, 0, 0, -1, 0, 0, 1, 0x207, 1, 0x208, 1,
                                             0x209});
            Game::buildFlagList(list, statics.stateLevel);
            (*statics.references.drawListSelection)[0] = c.action == kListUp ? 2 : 1;
            statics.redrawBits = 0;
            if (c.action == kListDown) {
                update(KEY_DOWN);
            } else if (c.action == kListUp) {
                update(KEY_UP);
            } else {
                Game::popState();
            }
        }
        // Kept on the bits: the pages draw alike either way; only the screen painted after them reads them.
        EXPECT_EQ(statics.redrawBits & 15, 15) << c.name;
        if (c.action == kListDown || c.action == kListUp) {
            EXPECT_EQ((*statics.references.drawListSelection)[0], c.action == kListDown ? 2 : 1) << c.name;
        }
        Game::popStatesUntil(kBaseState);
    }
}

// Showing a page, in every mode of the pages, asks for everything to be painted again, its layer
// whole.
TEST_F(BrowserTest, ShowingAPageAsksForAFullRedrawOfItsLayer) {
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        setCaseObjects({evidence(4, 4, -1, -1, 0), evidence(9, 4, -1, -1, 0)});
        setCollected({4, 9});
        openBrowser(mode, 0, -1, 0);
        const int32_t level = statics.stateLevel;
        const int32_t layer = (*statics.references.stateLayer)[level];
        ASSERT_GE(layer, 0);
        statics.redrawBits = 0;
        (*statics.references.guiRedrawMode)[layer] = 0;
        Game::showBrowserPage(1, level);
        // Kept on the bits: the pages draw alike either way; only the screen painted after them reads them.
        EXPECT_EQ(statics.redrawBits & 15, 15);
        EXPECT_NE((*statics.references.guiRedrawMode)[layer] & GUI_REDRAW_FULL, 0);
        Game::popStatesUntil(kBaseState);
    }
}

// The zones of the pages, by a tap on each one's first and last point (a tap's edges count) and just
// outside them: the previous and next buttons turn the page, the list's up and down zones step the
// list (a full redraw), the page button hands the object over to an interrogation.
TEST_F(BrowserTest, TheZonesOfThePagesToTheirEdges) {
    setCaseObjects({evidence(4, 4, -1, -1, 0), evidence(9, 4, -1, -1, 0), evidence(12, 4, -1, -1, 0)});
    enum Effect { kNothing, kPrevious, kNext, kList, kHandOver };
    struct Case {
        int32_t x, y;
        Effect effect;
    };
    const Case cases[] = {
        {83, 337, kPrevious},  {183, 386, kPrevious}, {82, 337, kNothing},  {83, 336, kNothing},
        {650, 337, kNext},     {750, 386, kNext},     {649, 337, kNothing}, {650, 336, kNothing},
        {733, 225, kList},     {799, 277, kList},     {732, 225, kNothing}, {733, 224, kNothing},
        {733, 315, kList},     {799, 367, kList},     {732, 315, kNothing}, {733, 314, kNothing},
        {333, 408, kHandOver}, {466, 460, kHandOver}, {332, 408, kNothing}, {333, 407, kNothing},
        {467, 420, kNothing},  {400, 461, kNothing},  {184, 340, kNothing}, {751, 390, kNothing},
        {760, 278, kNothing},  {760, 368, kNothing},  {150, 387, kNothing}, {700, 387, kNothing},
        {800, 250, kNothing},  {800, 340, kNothing},
    };
    statics.dialogInterrogation = 1;
    for (const Case& c : cases) {
        setCollected({4, 9, 12});
        openBrowser(2, 0, -1, 1);
        const int32_t level = statics.stateLevel;
        update();
        statics.dialogCloseRequest = -1;
        statics.fullRedrawFrames = 0;
        statics.redrawBits = 0;
        tap(c.x, c.y, 1, 1);
        update();
        Game::resetPointer();
        Effect effect = kNothing;
        if (statics.stateLevel < level) {
            effect = statics.dialogCloseRequest == 4 ? kHandOver : kNothing;
        } else if (statics.browserPage == 2) {
            effect = kPrevious;
        } else if (statics.browserPage == 1) {
            effect = kNext;
        } else if ((statics.redrawBits & 15) == 15) {  // the list stepped: the pages draw alike either way
            effect = kList;
        }
        EXPECT_EQ(effect, c.effect) << "a tap at " << c.x << ", " << c.y;
        Game::popStatesUntil(kBaseState);
    }
    statics.dialogInterrogation = 0;
}

// Over the station, the pages (with no selector open) name the station on the bar; the selector
// names the case file there, over the station too. The bar (a red block of it at (100, 420)) is
// painted in every case.
TEST_F(BrowserTest, TheBarNamesTheStationUnderThePagesAndTheCaseFileUnderTheSelector) {
    setCaseObjects({evidence(4, 4, -1, -1, 0)});
    std::vector<GuiElementDefinition> bar(8);
    bar[0] = {GUI_TYPE_COLOUR_RECT, 0xF00, 1, 100, 420, 40, 20, -1};
    setLayer(GUI_LAYER_BAR, bar);
    Canvas canvas = useCanvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = canvas.g;
    struct Case {
        const char* name;
        int32_t mode;
        int8_t stationOpen;
        int8_t selectorOpen;
        int32_t label;
    };
    const Case cases[] = {
        {"the station, no selector", 2, 1, 0, 0x1706},
        {"the station, a selector open", 2, 1, 1, 0x77},
        {"no station", 2, 0, 0, 0x77},
        {"the selector", 3, 0, 1, 0x170A},
        {"the selector over the station", 3, 1, 1, 0x170A},
    };
    for (const Case& c : cases) {
        setCollected({4});
        statics.stationOpen = c.stationOpen;
        openBrowser(c.mode, 0, -1, 0);
        statics.browserSelectorOpen = c.selectorOpen;
        Game::setElementParam(GUI_LAYER_BAR, 7, 0x77);
        update();
        EXPECT_EQ(param(GUI_LAYER_BAR, 7), c.label) << c.name;
        fill(canvas, kWhite);
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(row(canvas, 430, 100, 1), "R") << c.name << ": the bar";
        Game::popStatesUntil(kBaseState);
        statics.browserSelectorOpen = 0;
    }
    statics.stationOpen = 0;
}

// The bar is painted over the pages where it lies, not a pixel off.
TEST_F(BrowserTest, TheBarIsPaintedInPlace) {
    std::vector<GuiElementDefinition> bar(8);
    bar[0] = {GUI_TYPE_COLOUR_RECT, 0xF00, 1, 100, 420, 40, 20, -1};
    setLayer(GUI_LAYER_BAR, bar);
    Canvas canvas = paintOneObjectBrowser();
    EXPECT_EQ(row(canvas, 430, 98, 4), "..RR");
    EXPECT_EQ(row(canvas, 430, 138, 4), "RR..");
    EXPECT_EQ(row(canvas, 419, 100, 1) + row(canvas, 420, 100, 1), ".R");
}

// The pages' own layer is painted in place too: a red bar of it at (100, 100), 40 x 20.
TEST_F(BrowserTest, ThePagesLayerIsPaintedInPlace) {
    for (int32_t layer : {0, 1, 2}) {
        std::vector<GuiElementDefinition> elements(12);
        elements[0] = {GUI_TYPE_COLOUR_RECT, 0xF00, 1, 100, 100, 40, 20, -1};
        setLayer(layer, elements);
    }
    Canvas canvas = paintOneObjectBrowser();
    EXPECT_EQ(row(canvas, 110, 98, 4), "..RR");
    EXPECT_EQ(row(canvas, 110, 138, 4), "RR..");
}

// Each mode shows the page's object in its own elements: the names its name in element 5 of their
// layer, the portraits in element 8 (their title), the evidence its name in element 8, the page's
// number in element 3 and the number of objects in element 5. The others stay as they were.
TEST_F(BrowserTest, EachModeShowsThePagesObjectInItsOwnElements) {
    setCaseObjects({evidence(4, 4, -1, -1, 0), evidence(9, 4, -1, -1, 0), evidence(12, 4, -1, -1, 0)});
    struct Case {
        const char* name;
        int32_t mode;
        int32_t layer;
        std::vector<int32_t> params;  // elements 3, 5 and 8 of the mode's layer, then of the other one
    };
    const Case cases[] = {
        {"names", 0, 0, {0x77, 0x109, 0x77, 0x77, 0x77, 0x77}},
        {"portraits", 1, 1, {0x77, 0x77, 0x109, 0x77, 0x77, 0x77}},
        {"evidence", 2, 1, {2, 3, 0x109, 0x77, 0x77, 0x77}},
    };
    for (const Case& c : cases) {
        setCollected({4, 9, 12});
        openBrowser(c.mode, 0, -1, 0);
        for (int32_t layer : {0, 1}) {
            for (int32_t element : {3, 5, 8}) {
                Game::setElementParam(layer, element, 0x77);
            }
        }
        Game::showBrowserPage(1, statics.stateLevel);
        std::vector<int32_t> params;
        for (int32_t layer : {c.layer, 1 - c.layer}) {
            for (int32_t element : {3, 5, 8}) {
                params.push_back(param(layer, element));
            }
        }
        EXPECT_EQ(params, c.params) << c.name;
        Game::popStatesUntil(kBaseState);
    }
}

// The bar's label names what the page button does with the page's object, by the value the pages
// serve: none without a value.
TEST_F(BrowserTest, TheBarsLabelNamesThePageButtonsValue) {
    setCaseObjects({evidence(4, 4, -1, -1, 0)});
    struct Case {
        int32_t value;
        int32_t label;
    };
    const Case cases[] = {{0, 0x1513}, {1, 0x1512}, {2, 0x1515}, {3, 0x1514}, {4, 0x77}, {-1, 0x77}};
    for (const Case& c : cases) {
        setCollected({4});
        openBrowser(2, 0, c.value, 1);
        Game::setElementParam(GUI_LAYER_BAR, 7, 0x77);
        Game::showBrowserPage(0, statics.stateLevel);
        EXPECT_EQ(param(GUI_LAYER_BAR, 7), c.label) << "value " << c.value;
        Game::popStatesUntil(kBaseState);
    }
}

// Every paint of the case file draws its layer whole, a frame after another too, and the top bar's
// overlay over it while that is shown.
TEST_F(BrowserTest, EveryPaintDrawsTheLayerWholeAndTheOverlayWhileShown) {
    for (int32_t layer : {1, 2}) {
        std::vector<GuiElementDefinition> elements(12);
        elements[0] = colourRect(0xF00, 100, 100, 4, 2);
        setLayer(layer, elements);
    }
    std::vector<GuiElementDefinition> overlay(15);
    overlay[0] = colourRect(0x0F0, 300, 10, 4, 2);
    setLayer(GUI_LAYER_OVERLAY, overlay);
    setCaseObjects({evidence(4, 4, -1, -1, 0)});
    for (int32_t mode : {2, 3}) {
        for (const int8_t overlayShown : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", overlay " << int{overlayShown});
            Canvas canvas = useCanvas(kGameWidth, kGameHeight);
            statics.references.currentGraphics = canvas.g;
            setCollected({4});
            openBrowser(mode, 0, -1, 0);
            update();
            statics.showLayer12 = overlayShown;
            for (int32_t paint = 0; paint < 2; ++paint) {
                fill(canvas, kBlue);  // what the frame before left
                (*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] |= GUI_REDRAW_FULL;
                Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
                EXPECT_EQ(row(canvas, 100, 98, 8), "BBRRRRBB") << "paint " << paint;
                EXPECT_EQ(row(canvas, 10, 298, 8), overlayShown != 0 ? "BBGGGGBB" : "BBBBBBBB") << "paint " << paint;
            }
            Game::popStatesUntil(kBaseState);
        }
    }
    statics.showLayer12 = 1;
}

// The paint puts back the list the case file shows, whatever a screen over it made current: the
// selector's tabs (list 2) then step with Right, the pages' flags (list 0) with Down.
TEST_F(BrowserTest, ThePaintMakesTheShownListCurrentAgain) {
    const CaseObjectDefinition recordTwo{2, 4, {{0, 0x100}, {0, -1}, {0, -1}, {0, -1}, {0, 0}, {0, -1}, {0, 0}, {1, 0x207}}};
    setCaseObjects({recordTwo, evidence(4, 4, -1, -1, 0), evidence(67, 4, -1, -1, 0)});
    openBrowser(3, 0, -1, 0);
    update();
    statics.currentDrawList = 0;
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    update(KEY_RIGHT);
    EXPECT_EQ((std::vector<int32_t>{(*statics.references.drawListSelection)[2], statics.browserTab}),
              (std::vector<int32_t>{1, 1}))
        << "the selector's tabs";

    setCollected({4});
    openBrowser(2, 0, -1, 0);
    update();
    ShortArray* flags = shortArrayOf({0, 0x100, 0, -1, 0, -1, 0, -1, 0, 0, 0, -1, 0, 0, 1, 0x207, 1, 0x208, 1, 0x209});
    Game::buildFlagList(flags, statics.stateLevel);
    (*statics.references.drawListSelection)[0] = 0;
    (*statics.references.drawListSelection)[2] = 1;
    statics.currentDrawList = 2;
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    update(KEY_DOWN);
    EXPECT_EQ((*statics.references.drawListSelection)[0], 1) << "the pages' flags";
    Game::popStatesUntil(kBaseState);
}

// The activation of the pages asks for everything to be painted again, even paused (no page shown
// then); the case file in both kinds gives the soft keys' layer back, which a loading screen took.
TEST_F(BrowserTest, TheActivationAsksForAFullRedrawAndGivesTheSoftkeysLayerBack) {
    setCaseObjects({evidence(4, 4, -1, -1, 0)});
    for (int32_t mode : {2, 3}) {
        setCollected({4});
        openBrowser(mode, 0, -1, 0);
        statics.fullRedrawFrames = 0;
        statics.redrawBits = 0;
        statics.softkeyLayerActive = -1;
        statics.paused = 1;
        update();
        statics.paused = 0;
        if (mode == 2) {
            // Kept on the bits: the pages draw alike either way; only the screen painted after them reads them.
            EXPECT_EQ(statics.redrawBits & 15, 15) << "mode " << mode;
        }
        EXPECT_EQ(statics.softkeyLayerActive, 0) << "mode " << mode;
        Game::popStatesUntil(kBaseState);
    }
}

// A go to the map left pending by pages closed before their next update does not carry over to the
// pages opened next: they stay until their own page button is pressed.
TEST_F(BrowserTest, PagesOpenedAfreshHaveNoGoPending) {
    setCaseObjects({evidence(4, 4, -1, -1, 0)});
    setCollected({4});
    statics.browserGoPending = 1;
    openBrowser(2, 0, 2, 1);
    update();
    update();
    EXPECT_EQ(Game::topStateId(), STATE_PAGED_BROWSER);
    Game::popStatesUntil(kBaseState);
}

// Leaving the pages lets their picture go: pages opened again and painted before a page is shown
// (the game paused as they open) show no picture left from the pages before. The picture element
// (22, 243, 64 x 64) holds the 4 x 4 white picture in its middle.
TEST_F(BrowserTest, LeavingThePagesLetsTheirPictureGo) {
    setCaseObjects({evidence(4, 4, -1, 3, 0)});
    struct Case {
        const char* name;
        int8_t paused;
        const char* middle;  // the picture element's row 273 from x 51
    };
    const Case cases[] = {
        {"a page with its picture", 0, ".WWWW."},
        {"opened again, paused", 1, "......"},
    };
    for (const Case& c : cases) {
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        setCollected({4});
        openBrowser(2, 0, -1, 0);
        statics.paused = c.paused;
        update();
        statics.paused = 0;
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(row(canvas, 273, 51, 6), c.middle) << c.name;
        Game::popStatesUntil(kBaseState);
    }
}

// A page of value 1 gives the page button its icon (5) and its label's flags (24) as it is shown, on
// turning the page too.
TEST_F(BrowserTest, AValueOnePageSetsThePageButtonsLook) {
    auto ofValueOne = [](int32_t record) {
        CaseObjectDefinition object = evidence(record, 4, -1, -1, 0);
        object.flags[4] = {0, 1};
        return object;
    };
    setCaseObjects({ofValueOne(4), ofValueOne(9)});
    setCollected({4, 9});
    openBrowser(2, 0, 1, 1);
    update();
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, 0x77);
    Game::setElementFlags(GUI_LAYER_BAR, 7, 0xFF, 0xFFFF);
    update(KEY_RIGHT);
    ASSERT_EQ(statics.browserPage, 1);
    EXPECT_EQ(param(GUI_LAYER_BAR, GUI_BAR_CENTRE), 5);
    EXPECT_EQ(field(GUI_LAYER_BAR, 7, GuiElement::FLAGS), 0xDB);
    EXPECT_EQ(param(GUI_LAYER_BAR, 7), 0x1512);
}

}  // namespace
