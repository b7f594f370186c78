// The case file: a page of the evidence kind, paging round both ends, the flag list's order, the
// selector with nothing to show, a chosen category's action and flags, and its left/right stepping
// past greyed categories, the hand-over to an interrogation, and the page button's values.
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/game.h"
#include "game/input.h"
#include "game/script/actions.h"
#include "game/states.h"
#include "game/script/script.h"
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
    // An evidence object: its name 0x100 + record, a script, a picture frame and a category.
    static CaseObjectDefinition evidence(int32_t record, int16_t state, int16_t script, int16_t frame,
                                         int16_t category) {
        return {record,
                state,
                {{0, static_cast<int16_t>(0x100 + record)}, {0, script}, {0, -1}, {0, -1}, {0, 0}, {0, frame},
                 {0, category}}};
    }

    void openBrowser(int32_t mode, int32_t mask, int32_t value, int32_t keep) {
        Game::beginStateParams();
        Game::writeStateParam(mode);
        Game::writeStateParam(mask);
        Game::writeStateParam(value);
        (*statics.references.stateParams)[statics.stateParamsPos] = static_cast<int8_t>(keep);
        statics.stateParamsPos += 1;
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
    Game::buildFlagList(table, statics.stateLevel);
    EXPECT_EQ(listTexts(0), (std::vector<int32_t>{0x209, 0x207}));
    EXPECT_EQ((*static_cast<ShortArray*>((*statics.references.drawListFlags)[0]))[0], 0x48);
    EXPECT_EQ((*static_cast<ShortArray*>((*statics.references.drawListKind)[0]))[0], 4);
}

// The browser in every mode shows the bar and takes its two buttons away while it is open.
TEST_F(BrowserTest, EveryModeHidesTheBarsButtons) {
    for (int32_t mode : {0, 1, 2, 3}) {
        for (int32_t element : {GUI_BAR_LEFT_BUTTON, GUI_BAR_RIGHT_BUTTON}) {
            Game::showElement(GUI_LAYER_BAR, element);
        }
        statics.showLayer10 = 0;
        openBrowser(mode, 0, -1, 0);
        update();
        EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON)) << "mode " << mode;
        EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON)) << "mode " << mode;
        EXPECT_EQ(statics.showLayer10, 1) << "mode " << mode << ": the bar is shown";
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
        int16_t action, flags;
        bool script;
        bool closes;
    };
    const Case cases[] = {
        {"a script item starts its script", 77, 0x1000, true, false},
        {"an item flagged to close closes the selector", 11, 0x2000, false, true},
    };
    for (const Case& c : cases) {
        Game::endAllScripts();
        openBrowser(3, 0, -1, 0);
        update();
        const int32_t level = statics.stateLevel;
        auto* items = static_cast<ShortArray*>((*statics.references.listSources)[14]);
        (*items)[4] = 4;  // the second category, actionable
        (*items)[4 + 2] = c.action;
        (*items)[4 + 3] = c.flags;
        statics.browserEmpty = 0;
        (*statics.references.drawListSelection)[2] = 1;
        statics.browserTab = 1;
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
    // Scripts 0..7, each running for a while, so that a start shows.
    ScriptTrack track;
    track.keyframes = {{0, {}}, {50, {}}};
    std::vector<ScriptDefinition> scripts;
    for (uint16_t id = 0; id < 8; ++id) {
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
            EXPECT_TRUE(Game::isScriptRunning(c.script)) << c.name << ": the object's script";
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
    Game::beginReadingStateParams(level + 1);
    EXPECT_EQ(Game::readStateParam(), 0x96A);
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
