// The examine panel's stylus and keys: a drag moves the frame to the touched row, the arrows and the
// up and down keys step it a row, and a tap in the list confirms only after a drag. What the player
// sees of it is the HUD label, which names the item under the frame, and the frame itself, hidden
// while another screen is over the panel.
#include <algorithm>
#include <string>
#include <vector>

#include "game/events.h"
#include "game/screens/screens.h"
#include "game/world/camera.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/support/java_values.h"

namespace {

// Five held items, each one's HUD label 200 + its place in the list.
constexpr int32_t kItems = 5;
constexpr int32_t kFirstLabel = 200;
// The cursor at (200, 230) of an 800 x 480 view: five rows of 54 pixels in a panel at (211, 73),
// its list from y 100, its lower arrow from y 361, its upper arrow from y 46.
constexpr int32_t kPanelX = 211;
constexpr int32_t kPanelY = 73;
constexpr int32_t kListTop = kPanelY + 27;

class ExaminePanelTest : public ScreenOverLocationTest {
protected:
    void SetUp() override {
        ScreenOverLocationTest::SetUp();
        useWholePictureView();
        statics.cameraX = 200;
        statics.cameraY = 230;
        std::vector<int16_t> records;
        for (int16_t i = 0; i < kItems; ++i) {
            records.insert(records.end(), {1, static_cast<int16_t>(100 + i), static_cast<int16_t>(kFirstLabel + i),
                                           static_cast<int16_t>(300 + i), static_cast<int16_t>(10 + i), 0});
        }
        ShortArray* objects = shortArrayOf(records);
        statics.references.objectRecords = objects;
        Game::rebuildHeldItems();
    }
    void openPanel() {
        Game::pushState(STATE_EXAMINE_PANEL);
        update();  // the first update activates the panel
        ASSERT_EQ(statics.examinePanelX[0], kPanelX);
        ASSERT_EQ(statics.examinePanelX[1], kPanelY);
    }
    // The frame's half steps run out and the label follows in the updates after the input.
    int32_t labelAfterwards() {
        stylusUp();
        update();
        update();
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 4), statics.hudLabel) << "the label shown";
        return statics.hudLabel;
    }
};

TEST_F(ExaminePanelTest, TheStylusAndTheKeysMoveTheFrameOverTheItems) {
    struct Case {
        const char* name;
        int32_t keys;
        int32_t pointerState;  // POINTER_NONE: keys only
        int32_t x;
        int32_t y;
        int32_t label;
        int32_t rows;  // the frame's move, in rows
    };
    // The frame starts on the middle row, on the first item; the rows above it show the last two.
    const Case cases[] = {
        {"nothing", 0, POINTER_NONE, 0, 0, kFirstLabel, 0},
        {"dragged to the top row", 0, POINTER_DRAGGED, kPanelX + 20, kListTop + 10, kFirstLabel + 3, -2},
        {"pressed on the second row", 0, POINTER_PRESSED, kPanelX + 20, kListTop + 54 + 10, kFirstLabel + 4, -1},
        {"pressed on the top row's last line", 0, POINTER_PRESSED, kPanelX + 20, kListTop + 53, kFirstLabel + 3, -2},
        {"pressed on the middle row", 0, POINTER_PRESSED, kPanelX + 20, kListTop + 108 + 10, kFirstLabel, 0},
        {"dragged to the fourth row", 0, POINTER_DRAGGED, kPanelX + 20, kListTop + 162 + 10, kFirstLabel + 1, 1},
        {"dragged to the bottom of the last row", 0, POINTER_DRAGGED, kPanelX + 57, kListTop + 260, kFirstLabel + 2, 2},
        {"pressed just below the list, on the lower arrow", 0, POINTER_PRESSED, kPanelX + 20, kListTop + 261,
         kFirstLabel, 0},
        {"pressed just left of the list", 0, POINTER_PRESSED, kPanelX, kListTop + 10, kFirstLabel, 0},
        {"pressed just right of the list", 0, POINTER_PRESSED, kPanelX + 58, kListTop + 10, kFirstLabel, 0},
        {"the down key", KEY_DOWN, POINTER_NONE, 0, 0, kFirstLabel + 1, 1},
        {"the up key", KEY_UP, POINTER_NONE, 0, 0, kFirstLabel + 4, -1},
        {"a tap on the lower arrow", 0, POINTER_RELEASED, kPanelX + 30, kPanelY + 315 - 5, kFirstLabel + 1, 1},
        {"a tap on the upper arrow", 0, POINTER_RELEASED, kPanelX + 30, kPanelY - 20, kFirstLabel + 4, -1},
        {"a tap on the upper arrow's lower part", 0, POINTER_RELEASED, kPanelX + 30, kPanelY + 15, kFirstLabel + 4, -1},
        {"a tap on the upper arrow's top line", 0, POINTER_RELEASED, kPanelX + 30, kPanelY - 27, kFirstLabel + 4, -1},
        {"a tap above the upper arrow", 0, POINTER_RELEASED, kPanelX + 30, kPanelY - 28, kFirstLabel, 0},
        {"a tap on the lower arrow's top line", 0, POINTER_RELEASED, kPanelX + 30, kPanelY + 288, kFirstLabel + 1, 1},
        {"a tap just above the lower arrow", 0, POINTER_RELEASED, kPanelX + 30, kPanelY + 287, kFirstLabel, 0},
        {"a tap on the lower arrow's lowest line", 0, POINTER_RELEASED, kPanelX + 30, kPanelY + 315, kFirstLabel + 1, 1},
        {"a tap below the lower arrow", 0, POINTER_RELEASED, kPanelX + 30, kPanelY + 315 + 5, kFirstLabel, 0},
        {"a tap on the lower arrow's right column", 0, POINTER_RELEASED, kPanelX + 58, kPanelY + 300, kFirstLabel + 1, 1},
        {"a tap right of the lower arrow", 0, POINTER_RELEASED, kPanelX + 59, kPanelY + 300, kFirstLabel, 0},
        {"a tap on the upper arrow's right column", 0, POINTER_RELEASED, kPanelX + 58, kPanelY - 20, kFirstLabel + 4, -1},
        {"a tap right of the upper arrow", 0, POINTER_RELEASED, kPanelX + 59, kPanelY - 20, kFirstLabel, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPanel();
        const int32_t frameY = statics.examineFrameX[1];
        if (c.pointerState == POINTER_NONE) {
            stylusUp();
        } else {
            stylusAt(c.x, c.y, c.pointerState);
        }
        updateWithKeys(c.keys);
        EXPECT_EQ(labelAfterwards(), c.label);
        EXPECT_EQ(statics.examineFrameX[1] - frameY, 54 * c.rows) << "the frame's place";
        Game::popState();
    }
}

TEST_F(ExaminePanelTest, ATapInTheListConfirmsOnlyAfterADrag) {
    struct Case {
        const char* name;
        bool dragFirst;
        int32_t tapY;
        int32_t confirmed;
    };
    const Case cases[] = {
        {"a tap alone", false, kListTop + 162 + 10, 0},
        {"a tap after a drag", true, kListTop + 162 + 10, 1},
        {"a tap on the list's last line after a drag", true, kListTop + 260, 1},
        {"a tap just above the list after a drag", true, kListTop - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPanel();
        if (c.dragFirst) {
            stylusAt(kPanelX + 20, kListTop + 162 + 10, POINTER_DRAGGED);
            update();
            EXPECT_EQ(statics.examineDragActive, 1);
        }
        stylusAt(kPanelX + 20, c.tapY, POINTER_RELEASED);
        update();
        EXPECT_EQ(statics.examineConfirmed, c.confirmed);
        EXPECT_EQ(statics.examineDragActive, c.dragFirst && c.confirmed == 0 ? 1 : 0) << "a choice ends the drag";
        // A confirmed choice holds the frame where it is.
        stylusUp();
        updateWithKeys(KEY_DOWN);
        EXPECT_EQ(statics.examinePendingStep != 0 || statics.examineTurning != 0, c.confirmed == 0);
        Game::popState();
    }
}

TEST_F(ExaminePanelTest, TheLeftSoftkeyConfirmsOnlyWhileItHasAnEntry) {
    struct Case {
        const char* name;
        int16_t leftSoftkey;
        int32_t confirmed;
    };
    const Case cases[] = {{"with an entry", 2, 1}, {"without", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPanel();
        statics.leftSoftkey = c.leftSoftkey;
        stylusAt(50, 440, POINTER_RELEASED);
        update();
        EXPECT_EQ(statics.examineConfirmed, c.confirmed);
        Game::popState();
    }
}

// The panel's layer brings its own soft keys: with a left entry there, a tap on the left soft key
// confirms the item under the frame.
TEST_F(ExaminePanelTest, ThePanelTakesTheSoftkeysOfItsLayer) {
    auto* pair = static_cast<ShortArray*>((*statics.references.softkeyPairs)[GUI_LAYER_EXAMINE_PANEL]);
    (*pair)[0] = 6;
    (*pair)[1] = 2;
    statics.rightSoftkey = 3;
    statics.leftSoftkey = 0;
    openPanel();
    EXPECT_EQ(statics.rightSoftkey, 6);
    EXPECT_EQ(statics.leftSoftkey, 2);
    stylusAt(50, 440, POINTER_RELEASED);
    update();
    EXPECT_EQ(statics.examineConfirmed, 1);
    Game::popState();
}

// A panel left in the middle of a turn leaves the turn behind: the next one opens still on the item it
// selects, and no turn runs on.
TEST_F(ExaminePanelTest, APanelOpensStillOnItsItemAfterOneLeftMidTurn) {
    statics.examineSelected = 2;
    statics.examineTarget = 4;
    statics.examineTurning = 1;
    statics.savedBarText = 0x77;  // a bar text a hotspot's own text put aside
    openPanel();
    EXPECT_EQ(statics.savedBarText, -1) << "the text put aside does not come back over the panel's";
    for (int32_t tick = 0; tick < 12; ++tick) {
        update();
        ASSERT_EQ(statics.hudLabel, kFirstLabel + 2) << "tick " << tick;
    }
    EXPECT_EQ(statics.examineSelected, 2);
    Game::popState();
}

// The expected item's hint picture ends, and is forgotten, when the panel selects its item on opening
// and when a screen comes over the panel.
TEST_F(ExaminePanelTest, TheHintPictureEndsWhenThePanelSelectsAndUnderAScreen) {
    auto newHint = [] {
        const int32_t slot = Game::newSpriteInstance(nullptr, 0, 0, 0, 0, 0, END_HOLD, false);
        EXPECT_GE(slot, 0);
        statics.examineHintInstance = static_cast<int16_t>(slot);
        return slot;
    };
    auto ending = [](int32_t slot) { return ((*statics.references.spriteInstanceFlags)[slot] & INSTANCE_ENDING) != 0; };
    const int32_t opened = newHint();
    openPanel();
    EXPECT_TRUE(ending(opened)) << "opened";
    EXPECT_EQ(statics.examineHintInstance, -1) << "opened";
    const int32_t covered = newHint();
    Game::pushState(STATE_UNHANDLED_9);
    EXPECT_TRUE(ending(covered)) << "under a screen";
    EXPECT_EQ(statics.examineHintInstance, -1) << "under a screen";
    Game::popState();
    Game::popState();
}

// With nothing held the panel names nothing, and remembers no label, so the next hotspot without a
// name is no new label to reveal.
TEST_F(ExaminePanelTest, WithNothingHeldThePanelNamesNothing) {
    statics.references.objectRecords = shortArrayOf(std::vector<int16_t>{});
    Game::rebuildHeldItems();
    Game::pushState(STATE_EXAMINE_PANEL);
    update();
    EXPECT_EQ(labelAfterwards(), -1);
}

// The item the selected hotspot expects: the frame of its object record; none (-1) without a
// selection, for a hotspot without a script, or without a record.
TEST_F(ExaminePanelTest, TheExpectedItemIsTheSelectedHotspotsRecordFrame) {
    struct Case {
        const char* name;
        int32_t selected;
        int32_t script;
        int32_t record;
        int32_t expected;
    };
    const Case cases[] = {
        {"no hotspot selected", -1, 7, 2, -1},
        {"a hotspot without a script", 0, world::kNoWord, 2, -1},
        {"a hotspot without a record", 0, 7, -1, -1},
        {"record 2", 0, 7, 2, 12},
        {"record 0", 0, 7, 0, 10},
    };
    for (const Case& c : cases) {
        CActor* hotspot = makeActor(ActorRecord(kHotspotWords)
                                        .with(HotspotWord::script, c.script)
                                        .with(HotspotWord::objectRecord, c.record));
        setSlotTable(statics.references.hotspotActors, {hotspot});
        statics.selectedActor = c.selected;
        EXPECT_EQ(Game::getSelectedHotspotItem(), c.expected) << c.name;
    }
}

// A confirmed choice is judged after its delay: the bar's centre shows the chosen icon (7) for that
// frame; the right item counts as a right choice
// and closes the panel, a wrong one opens a dialogue. Painting the panel paints the scene below it.
TEST_F(ExaminePanelTest, AConfirmedChoiceIsJudgedAndTheSceneStaysBelow) {
    struct Case {
        const char* name;
        int32_t record;  // the hotspot's record; the frame starts on record 0
        int32_t rightChoices;
        int32_t topState;
    };
    const Case cases[] = {
        {"the right item", 0, 1, STATE_LOCATION_VIEW},
        {"a wrong item", 3, 0, STATE_DIALOG_BOX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CActor* hotspot =
            makeActor(ActorRecord(kHotspotWords).with(HotspotWord::script, 7).with(HotspotWord::objectRecord, c.record));
        setSlotTable(statics.references.hotspotActors, {hotspot});
        statics.selectedActor = 0;
        (*statics.references.statistics)[STAT_RIGHT_ITEMS] = 0;
        (*statics.references.statistics)[STAT_ITEM_CHOICES] = 0;
        openPanel();
        takeStateCalls();
        paint();
        const std::vector<StateCall> paints = takeStateCalls();
        EXPECT_TRUE(std::find(paints.begin(), paints.end(), StateCall{STATE_LOCATION_VIEW, 0, MSG_PAINT}) != paints.end())
            << "the scene below is painted";
        updateWithKeys(KEY_SELECT);
        for (int32_t tick = 0; tick < 16 && Game::topStateId() == STATE_EXAMINE_PANEL; ++tick) {
            update();
        }
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE), 7);
        EXPECT_EQ((*statics.references.statistics)[STAT_ITEM_CHOICES], 1);
        EXPECT_EQ((*statics.references.statistics)[STAT_RIGHT_ITEMS], c.rightChoices);
        if (c.topState == STATE_DIALOG_BOX) {
            ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
            const DialogBoxParams box = states::readDialogBoxParams(statics.stateLevel);
            EXPECT_NE(box.text, -1);
            EXPECT_EQ((std::vector<int32_t>{box.flags, box.speaker}), (std::vector<int32_t>{0, -1}))
                << "a plain box, nobody speaking";
        } else {
            update();  // the proceed event closes the panel
            EXPECT_EQ(Game::topStateId(), c.topState);
        }
        Game::popStatesUntil(STATE_LOCATION_VIEW);
    }
}

// Opening the panel takes the bar's right button away and shows the description of the item under
// the frame in the bar; the scene's interaction mode is the examine hint.
TEST_F(ExaminePanelTest, OpeningThePanelSetsUpTheBar) {
    Game::showElement(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON);
    statics.rightBarButtonShown = 1;
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, 0x55);
    statics.cursorOff = 0;
    statics.hintWord &= ~HINT_CURSOR_HIDDEN;
    openPanel();
    EXPECT_NE(statics.hintWord & HINT_CURSOR_HIDDEN, 0) << "the scene's cursor goes while the reel is up";
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON));
    EXPECT_EQ(statics.rightBarButtonShown, 0);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT), 300) << "the first item's description";
    EXPECT_EQ(statics.hintWord & ~kHintFlagBits, 0x421) << "the examine hint";
}

// The panel shows its frame and no other instance: instances made before the panel's, hidden, stay
// hidden through the opening, a screen over the panel (which hides the frame) and the return (which
// shows it again).
TEST_F(ExaminePanelTest, AScreenOverThePanelHidesItsFrame) {
    std::vector<int32_t> others;
    for (int32_t i = 0; i < 2; ++i) {
        others.push_back(Game::newSpriteInstance(nullptr, 0, 0, 0, 0, 0, END_HOLD, false));
        ASSERT_GE(others.back(), 0);
        Game::setSpriteInstanceVisible(others.back(), false);
    }
    auto othersHidden = [&others] {
        return std::none_of(others.begin(), others.end(), [](int32_t slot) { return Game::isSpriteInstanceVisible(slot); });
    };
    openPanel();
    const int32_t frame = statics.examineFrameInstance;
    ASSERT_NE(frame, -1);
    ASSERT_EQ(std::count(others.begin(), others.end(), frame), 0);
    EXPECT_TRUE(Game::isSpriteInstanceVisible(frame));
    EXPECT_TRUE(othersHidden()) << "opened";
    Game::pushState(STATE_UNHANDLED_9);
    EXPECT_FALSE(Game::isSpriteInstanceVisible(frame)) << "the frame, under the screen";
    EXPECT_TRUE(othersHidden()) << "under the screen";
    Game::popState();
    update();
    EXPECT_TRUE(Game::isSpriteInstanceVisible(frame)) << "the frame, back on top";
    EXPECT_TRUE(othersHidden()) << "back on top";
    Game::popState();
    for (int32_t slot : others) {
        Game::endSpriteInstance(slot);
    }
}

// Once the cursor's animation has run (after a choice was judged with the chosen icon), the bar's
// centre shows the examine icon again; the panel closing in that update leaves it so, and the chosen
// icon stays while the animation runs on.
TEST_F(ExaminePanelTest, TheBarGetsTheExamineIconBackWhenTheCursorsAnimationEnds) {
    for (const bool ended : {true, false}) {
        SCOPED_TRACE(ended ? "the animation ended" : "still running");
        openPanel();
        Game::setBarIcon(7);
        if (ended) {
            Game::postEvent(EVENT_CURSOR_ANIMATION_ENDED | EVENT_ONCE);
        }
        Game::postEvent(EVENT_PROCEED | EVENT_ONCE);
        update();
        ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << "the panel closed";
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE), ended ? 8 : 7);
        EXPECT_EQ(Game::findEvent(EVENT_CURSOR_ANIMATION_ENDED), -1) << "the event is taken";
    }
}

// The panel has a row for each held item, five at most, and stands centred on the cursor's height
// inside the scene band (y 64 to 388). Painted, its column (the column sprite's top, a row frame for
// each row and the foot) runs down from the panel's top; the frame stands on the middle row, or the
// row nearest it, and the item's name panel beside it.
TEST_F(ExaminePanelTest, ThePanelHasARowForEachHeldItemUpToFive) {
    struct Case {
        int32_t held;
        int32_t rows;
        int32_t y;         // the panel's top
        int32_t frameRow;  // the row the frame is on
    };
    const Case cases[] = {{1, 1, 181, 0}, {2, 2, 154, 1}, {3, 3, 127, 1}, {4, 4, 100, 2}, {6, 5, 73, 2}, {7, 5, 73, 2}};
    // The column sprite: every frame a 2 x 2 red block at the point it is painted at.
    (*statics.references.uiSprites)[4] = spriteOf(blockSprite(2, 14, {kRed}));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " held");
        std::vector<int16_t> records;
        for (int16_t i = 0; i < c.held; ++i) {
            records.insert(records.end(), {1, static_cast<int16_t>(100 + i), static_cast<int16_t>(kFirstLabel + i),
                                           static_cast<int16_t>(300 + i), static_cast<int16_t>(10 + i), 0});
        }
        statics.references.objectRecords = shortArrayOf(records);
        Game::rebuildHeldItems();
        Game::pushState(STATE_EXAMINE_PANEL);
        update();
        Canvas screen = useBackBuffer();
        statics.references.drawGraphics = screen.g;
        paint();
        std::vector<int32_t> column;
        for (int32_t y = 0; y < kGameHeight; ++y) {
            if (screen.pixel(kPanelX, y) == kRed565 && (y == 0 || screen.pixel(kPanelX, y - 1) != kRed565)) {
                column.push_back(y);
            }
        }
        std::vector<int32_t> expected = {c.y};
        for (int32_t row = 0; row <= c.rows; ++row) {
            expected.push_back(c.y + 23 + 54 * row);
        }
        EXPECT_EQ(column, expected) << "the column's top, rows and foot";
        const int32_t frameY = c.y + 147 + 54 * (c.frameRow - 2);
        EXPECT_EQ((*statics.references.spriteInstanceY)[statics.examineFrameInstance], frameY) << "the frame";
        EXPECT_EQ(screen.pixel(kPanelX + 63 + 83, frameY - 1), 0xDEFB) << "the name panel's rim";
        EXPECT_EQ(screen.pixel(kPanelX + 63 + 83, frameY + 11), 0) << "the name panel";
        EXPECT_EQ(screen.pixel(kPanelX + 63 + 83, frameY + 11 + 23), 0) << "below the name panel";
        Game::popState();
    }
}

// The panel stands 11 pixels right of the cursor, or 65 left of it where a panel that near would
// reach past x 672; the frame stands in its column's left or right side, and the item's name panel
// right of the panel or, with the panel in the screen's right half, left of it.
TEST_F(ExaminePanelTest, ThePanelStandsBesideTheCursorOnTheSideWithRoom) {
    struct Case {
        int32_t cursorX;
        int32_t x;      // the panel's column
        int32_t frameX;
        int32_t nameX;  // the name panel's left edge
    };
    const Case cases[] = {
        {200, 211, 214, 274}, {389, 400, 403, 463}, {390, 401, 451, 225}, {671, 682, 732, 506}, {672, 607, 657, 431},
    };
    (*statics.references.uiSprites)[4] = spriteOf(blockSprite(2, 14, {kRed}));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "the cursor at x " << c.cursorX);
        statics.cameraX = c.cursorX;
        Game::pushState(STATE_EXAMINE_PANEL);
        update();
        Canvas screen = useBackBuffer();
        statics.references.drawGraphics = screen.g;
        paint();
        const std::string top = row(screen, kPanelY, 0, kGameWidth);
        EXPECT_EQ(top.find('R'), static_cast<std::size_t>(c.x)) << "the column's top";
        const int32_t frameY = kPanelY + 147;
        EXPECT_EQ((*statics.references.spriteInstanceX)[statics.examineFrameInstance], c.frameX) << "the frame";
        int32_t nameX = -1;
        for (int32_t x = 0; x < kGameWidth && nameX < 0; ++x) {
            nameX = screen.pixel(x, frameY + 11) == 0xDEFB ? x + 1 : -1;  // the panel starts inside its rim
        }
        EXPECT_EQ(nameX, c.nameX) << "the name panel";
        Game::popState();
    }
}

// The expected item's hint picture stands 14 pixels right of the panel's left and below the top of the
// reel row that shows the item; when the reel turns with the item in its first row (the one sliding
// out), the picture ends.
TEST_F(ExaminePanelTest, TheHintPictureStandsOnTheExpectedItemsRow) {
    struct Case {
        const char* name;
        int32_t record;  // the hotspot's record: rows 0 to 4 show records 3, 4, 0, 1 and 2
        bool turning;    // turning forward, at its start: every row a row higher, one more below
        int32_t y;       // the picture's place; -1 ended
    };
    const Case cases[] = {
        {"the first row", 3, false, kPanelY + 23 + 14},
        {"the middle row", 0, false, kPanelY + 23 + 2 * 54 + 14},
        {"the last row", 2, false, kPanelY + 23 + 4 * 54 + 14},
        {"turning, the middle row", 0, true, kPanelY + 23 + 54 + 14},
        {"turning, the first row", 3, true, -1},
    };
    (*statics.references.uiSprites)[3] = spriteOf(blockSprite(2, 15, {kRed, kGreen, kBlue}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CActor* hotspot =
            makeActor(ActorRecord(kHotspotWords).with(HotspotWord::script, 7).with(HotspotWord::objectRecord, c.record));
        setSlotTable(statics.references.hotspotActors, {hotspot});
        statics.selectedActor = 0;
        openPanel();
        const int32_t hint = Game::newSpriteInstance(nullptr, 0, 0, 0, 0, 0, END_HOLD, false);
        ASSERT_GE(hint, 0);
        statics.examineHintInstance = static_cast<int16_t>(hint);
        if (c.turning) {
            statics.examineTarget = 1;
            statics.examineTurning = 1;
            statics.examineTurnOffset = 0;
        }
        Canvas screen = useBackBuffer();
        statics.references.drawGraphics = screen.g;
        paint();
        if (c.y < 0) {
            EXPECT_EQ(statics.examineHintInstance, -1);
            EXPECT_NE((*statics.references.spriteInstanceFlags)[hint] & INSTANCE_ENDING, 0);
        } else {
            EXPECT_EQ(statics.examineHintInstance, hint);
            EXPECT_EQ((std::vector<int32_t>{(*statics.references.spriteInstanceX)[hint],
                                            (*statics.references.spriteInstanceY)[hint]}),
                      (std::vector<int32_t>{kPanelX + 14, c.y}));
            Game::endSpriteInstance(hint);
        }
        statics.examineTurning = 0;
        Game::popState();
    }
}

// While the panel is open the HUD label runs as a marquee; once it is closed the label is centred
// again. Closing ends the panel's frame and forgets it, so that the next panel ends no other picture,
// such as one that took the frame's slot since.
TEST_F(ExaminePanelTest, ClosingThePanelPutsTheLabelBackAndEndsOnlyItsFrame) {
    auto labelAlignment = [this] { return field(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GuiElement::FLAGS) & 0x300; };
    auto ending = [](int32_t slot) { return ((*statics.references.spriteInstanceFlags)[slot] & INSTANCE_ENDING) != 0; };
    openPanel();
    EXPECT_EQ(labelAlignment(), 0x300) << "a marquee";
    const int32_t frame = statics.examineFrameInstance;
    Game::popState();
    EXPECT_EQ(labelAlignment(), 0x200) << "centred";
    EXPECT_TRUE(ending(frame)) << "the frame";
    Game::updateSpriteInstances(-1);
    Game::updateSpriteInstances(-1);
    const int32_t other = Game::newSpriteInstance(nullptr, 0, 0, 0, 0, 0, END_HOLD, false);
    ASSERT_EQ(other, frame) << "the frame's slot, free again";
    openPanel();
    EXPECT_FALSE(ending(other)) << "the picture in the old frame's slot";
    Game::popState();
    Game::endSpriteInstance(other);
}

}  // namespace
