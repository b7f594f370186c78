// The focus view's OK button: with select or the hotspot's own zone, the way to the context action,
// which marks the bar's icon as used and runs the selected hotspot's script (its pressed look is
// checked with the other screens' in ok_button_look_test).
#include <vector>

#include "game/drawing/gui.h"
#include "game/screens/screens.h"
#include "game/script/actions.h"
#include "game/world/camera.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/support/fixture_builder.h"

namespace {

constexpr int32_t kFocusLayer = 3;
constexpr uint16_t kHotspotScript = 7;
constexpr int32_t kBarLayer = 10;
constexpr int32_t kIconElement = 5;
constexpr int32_t kLabelElement = 7;
constexpr int32_t kLabelFlagBits = 0x3C;
constexpr int32_t kIconUsed = 7;

class FocusViewOkButtonTest : public ScreenOverLocationTest {
protected:
    void SetUp() override {
        ScreenOverLocationTest::SetUp();
        loadLongScripts({kHotspotScript});
    }
    // Hotspot 0, not an item's, selected and kept so: with the cursor off nothing picks again.
    void selectHotspot() {
        setSlotTable(statics.references.hotspotActors,
                     {makeActor(hotspotRecord(1, 100, 100, 40, 24)
                                    .with(HotspotWord::pickLayer, kFocusLayer)
                                    .with(HotspotWord::script, kHotspotScript)
                                    .with(HotspotWord::barText, 9))});
        statics.selectedActor = 0;
        statics.cursorOff = 1;
    }
    int32_t icon() const { return Game::getElementParam(kBarLayer, kIconElement); }
    int32_t labelFlags() const { return field(kBarLayer, kLabelElement, GuiElement::FLAGS) & kLabelFlagBits; }
    static bool scriptRunning(int32_t id) { return Game::isScriptRunning(Game::findScript(id)); }
};

TEST_F(FocusViewOkButtonTest, SelectTheOkButtonOrTheHotspotsZoneRunTheContextAction) {
    struct Case {
        const char* name;
        int32_t keys;
        bool inZone;  // the tap's point counts from the hotspot's zone's top left corner
        int32_t x;    // a tap; -1 none
        int32_t y;
        bool runs;
    };
    // The OK button at (333, 408, 133, 33); taps take its edges too.
    const Case cases[] = {
        {"select", KEYS_SELECT, false, -1, -1, true},
        {"the fire key alone", 0x20, false, -1, -1, true},
        {"a tap on the OK button", 0, false, 400, 425, true},
        {"a tap on the OK button's left edge", 0, false, 333, 425, true},
        {"a tap just left of the OK button", 0, false, 332, 425, false},
        {"a tap on the hotspot's zone", 0, true, 10, 10, true},
        {"a tap just left of the hotspot's zone", 0, true, -1, 10, false},
        {"a tap elsewhere in the view", 0, false, 700, 300, false},
        {"nothing", 0, false, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pushFocusView(kFocusLayer);
        selectHotspot();
        update();  // the scene input keeps the selected hotspot's zone
        const int32_t zoneX = statics.highlightRect[0];
        const int32_t zoneY = statics.highlightRect[1];
        ASSERT_GT(statics.highlightRect[2], 10);
        ASSERT_FALSE(scriptRunning(kHotspotScript));
        if (c.inZone) {
            stylusAt(zoneX + c.x, zoneY + c.y, POINTER_RELEASED);
        } else if (c.x >= 0) {
            stylusAt(c.x, c.y, POINTER_RELEASED);
        }
        updateWithKeys(c.keys);
        stylusUp();
        EXPECT_EQ(scriptRunning(kHotspotScript), c.runs) << "the hotspot's script";
        EXPECT_EQ(icon() == kIconUsed, c.runs) << "the bar's icon marked as used";
        EXPECT_EQ(labelFlags(), c.runs ? 0 : 0x18);
        Game::endAllScripts();
        while (Game::topStateId() == STATE_FOCUS_VIEW) {
            Game::popState();
        }
    }

    // The zone's bottom edge takes the tap too; the row below it does not.
    for (const bool onEdge : {true, false}) {
        SCOPED_TRACE(onEdge ? "on the zone's bottom edge" : "below the zone");
        pushFocusView(kFocusLayer);
        selectHotspot();
        update();
        ASSERT_NE(statics.highlightRect[2], statics.highlightRect[3]) << "a zone wider than high";
        const int32_t bottom = statics.highlightRect[1] + statics.highlightRect[3];
        stylusAt(statics.highlightRect[0] + 10, onEdge ? bottom : bottom + 1, POINTER_RELEASED);
        update();
        stylusUp();
        EXPECT_EQ(scriptRunning(kHotspotScript), onEdge);
        Game::endAllScripts();
        while (Game::topStateId() == STATE_FOCUS_VIEW) {
            Game::popState();
        }
    }
}

// With no hotspot selected, the context action runs the bar's shortcut action while the camera
// stands on the bar, once; elsewhere the shortcut waits.
TEST_F(FocusViewOkButtonTest, WithoutAHotspotTheContextActionRunsTheBarsShortcutOnTheBar) {
    struct Case {
        const char* name;
        int32_t hint;
        bool runs;
    };
    const Case cases[] = {
        {"on the bar", HINT_ON_BAR, true},
        {"on the bar, with flag bits", 0x1000 | HINT_ON_BAR, true},
        {"elsewhere", HINT_ON_BAR + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.selectedActor = -1;
        statics.hintWord = c.hint;
        statics.hudButtonAction = ACTION_TOGGLE_OPTION;  // shows on the options page
        statics.pageRow = 1;
        Game::setElementParam(24, 13, 0x1109);
        Game::contextAction();
        EXPECT_EQ(Game::getElementParam(24, 13), c.runs ? 0x1104 : 0x1109) << "the shortcut's action";
        EXPECT_EQ(statics.hudButtonAction, c.runs ? -1 : ACTION_TOGGLE_OPTION) << "a shortcut runs once";
    }
}

// The shortcut runs with no argument: the comparison's answer action takes it as "no".
TEST_F(FocusViewOkButtonTest, TheBarsShortcutRunsWithoutAnArgument) {
    statics.selectedActor = -1;
    statics.hintWord = HINT_ON_BAR;
    statics.hudButtonAction = ACTION_ANSWER_COMPARISON;
    statics.compareAnswer = 5;
    Game::contextAction();
    EXPECT_EQ(statics.minigamePhase, 2) << "the action ran";
    EXPECT_EQ(statics.compareAnswer, 0);
}

// With no hotspot selected and no shortcut to run, the cursor answers: "no" (animation 4) from its
// plain looks (0, 2, 4, 13), "nothing here" (5) from any look of its own; on the bar or off it.
TEST_F(FocusViewOkButtonTest, WithNothingToDoTheCursorAnswers) {
    (*statics.references.uiSprites)[kCursorSprite] = spriteOf(markerSprite(22, kRed));
    Game::resetCursor();
    struct Case {
        const char* name;
        int32_t hint;
        int32_t before;
        int32_t after;
    };
    const Case cases[] = {
        {"on the bar, plain", HINT_ON_BAR, 0, 4},
        {"on the bar, animation 13", HINT_ON_BAR, 13, 4},
        {"elsewhere, animation 2", HINT_ON_BAR + 1, 2, 4},
        {"on the bar, its own look", HINT_ON_BAR, 7, 5},
        {"elsewhere, its own look", HINT_ON_BAR + 1, 3, 5},
    };
    const int32_t cursor = (*statics.references.cursorInstances)[0];
    ASSERT_GE(cursor, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.selectedActor = -1;
        statics.hintWord = c.hint;
        statics.hudButtonAction = -1;
        Game::setSpriteInstanceAnim(cursor, c.before, 0);
        Game::contextAction();
        EXPECT_EQ(Game::getSpriteInstanceAnim(cursor), c.after);
    }
}

}  // namespace
