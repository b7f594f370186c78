// How the focus view is left: event 16 always; the right soft key or its button only when no script
// runs or the running one waits, except that in the code-entry chain the key runs the pending scripts
// to their end and leaves; the scene's exit hotspot, when there is one, is run instead. And what the
// chain shows: the hotspot of its current actor selected, and its message box over the picture,
// whatever clip the layer's hotspots left.
#include <vector>

#include "device/lcdui.h"
#include "game/screens/screens.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

namespace {

constexpr int32_t kFocusLayer = 3;
constexpr uint16_t kLongScript = 7;  // runs for a long while: its one keyframe is far off
constexpr uint16_t kExitScript = 8;
constexpr int16_t kExitBits = 16;

class FocusViewExitTest : public ScreenOverLocationTest {
protected:
    void SetUp() override {
        ScreenOverLocationTest::SetUp();
        loadLongScripts({kLongScript, kExitScript});
    }
    static bool scriptRunning(int32_t id) { return Game::isScriptRunning(Game::findScript(id)); }
};

TEST_F(FocusViewExitTest, TheViewIsLeftByItsEventOrBySoftkeyWhenNoScriptHoldsIt) {
    struct Case {
        const char* name;
        bool chain;
        bool scriptRuns;
        int8_t scriptWaits;
        bool event;
        int32_t keys;
        int32_t tapX;  // -1 no tap
        bool exitHotspot;
        bool left;
        bool scriptAfter;  // the long script still runs
    };
    const Case cases[] = {
        {"event 16", false, false, 0, true, 0, -1, false, true, false},
        {"event 16 while a script runs", false, true, 0, true, 0, -1, false, true, true},
        {"the right soft key", false, false, 0, false, KEY_RIGHT_SOFTKEY, -1, false, true, false},
        {"a tap on the right soft key's button", false, false, 0, false, 0, 750, false, true, false},
        {"a tap on the button's left edge", false, false, 0, false, 0, 700, false, true, false},
        {"a tap just left of the button", false, false, 0, false, 0, 699, false, false, false},
        {"the right soft key while a script runs", false, true, 0, false, KEY_RIGHT_SOFTKEY, -1, false, false, true},
        {"the right soft key while the script waits", false, true, 1, false, KEY_RIGHT_SOFTKEY, -1, false, true, true},
        {"the button while a script runs", false, true, 0, false, 0, 750, false, false, true},
        {"the chain's right soft key ends the running script", true, true, 0, false, KEY_RIGHT_SOFTKEY, -1, false,
         true, false},
        {"the chain's button waits for the script", true, true, 0, false, 0, 750, false, false, true},
        {"nothing", false, false, 0, false, 0, -1, false, false, false},
        {"an exit hotspot is run instead", false, false, 0, false, KEY_RIGHT_SOFTKEY, -1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::resetScripts();
        statics.eventCount = 0;
        // Hotspot 1 is the scene's exit when the case has one.
        setSlotTable(statics.references.hotspotActors,
                     {makeActor(hotspotRecord(1, 100, 100, 40, 40)),
                      makeActor(hotspotRecord(2, 300, 100, 40, 40)
                                    .with(ActorWord::state, ACTOR_SELECTABLE | (c.exitHotspot ? kExitBits : 0))
                                    .with(HotspotWord::script, kExitScript))});
        pushFocusView(kFocusLayer);
        statics.focusChainMode = c.chain ? 1 : 0;
        if (c.scriptRuns) {
            Game::runScript(kLongScript);
        }
        statics.scriptWaiting = c.scriptWaits;
        if (c.event) {
            Game::postEvent(16);
        }
        if (c.tapX >= 0) {
            stylusAt(c.tapX, 440, POINTER_RELEASED);
        } else {
            stylusUp();
        }
        statics.scrollLeft = 120;  // as a restored view may leave it
        updateWithKeys(c.keys);
        EXPECT_EQ(Game::topStateId() != STATE_FOCUS_VIEW, c.left);
        if (c.left) {
            // The scroll bounds are left for the view below to set again.
            EXPECT_EQ(statics.scrollLeft, 0);
            EXPECT_EQ(statics.scrollRight, -1);
            EXPECT_EQ(statics.focusLayer, -1);
            EXPECT_EQ(statics.focusChainMode, 0) << "the chain ends with the view";
        }
        EXPECT_EQ(scriptRunning(kLongScript), c.scriptAfter);
        if (c.exitHotspot) {
            EXPECT_TRUE(scriptRunning(kExitScript)) << "the exit hotspot's script";
            EXPECT_EQ(statics.selectedActor, 1);
        }
        statics.scriptWaiting = 0;
        statics.focusChainMode = 0;
        while (Game::topStateId() == STATE_FOCUS_VIEW) {
            Game::popState();
        }
    }
}

TEST_F(FocusViewExitTest, TheChainSelectsTheHotspotOfItsActorAndShowsItsMessage) {
    // The chain's second actor is level actor 5, whose id 42 is hotspot 1's.
    setSlotTable(statics.references.hotspotActors,
                 {makeActor(hotspotRecord(41, 100, 100, 40, 40).with(HotspotWord::pickLayer, kFocusLayer)),
                  makeActor(hotspotRecord(42, 300, 100, 40, 40).with(HotspotWord::pickLayer, kFocusLayer))});
    // Held in locals, where the collector's stack scan sees them, until the table holds them.
    CActor* chainFirst = makeActor(ActorRecord().with(ActorWord::id, 41));
    CActor* chainSecond = makeActor(ActorRecord().with(ActorWord::id, 42));
    // A striped hotspot of the layer, painted before the message, leaves its small clip behind.
    CActor* striped = makeActor(hotspotRecord(43, 10, 10, 4, 4)
                                    .with(ActorWord::state, ACTOR_SELECTABLE | ACTOR_VISIBLE)
                                    .with(ActorWord::layerBits, 0x7FFF)
                                    .with(HotspotWord::pickLayer, kFocusLayer));
    striped->kind = ACTOR_HOTSPOT;
    striped->highlight = 2;  // striped
    lcdui::Image* snapshot = lcdui::Image::createImage(4, 4);
    striped->snapshot = snapshot;
    setSlotTable(statics.references.levelActors,
                 {nullptr, nullptr, chainFirst, nullptr, nullptr, chainSecond, striped});
    ShortArray* chain = shortArrayOf({2, 5});
    statics.references.chainActors = chain;
    struct Case {
        const char* name;
        int8_t chainMode;
        int32_t selected;
        bool message;
    };
    const Case cases[] = {{"in the chain", 1, 1, true}, {"outside it", 0, -1, false}};
    Game::clearViewSnapshots();  // as a location's loading leaves them: no view to restore
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas screen = useBackBuffer();
        statics.references.drawGraphics = screen.g;
        statics.chainPosition = 1;
        states::writeFocusViewParams({.layer = kFocusLayer});
        Game::pushState(STATE_FOCUS_VIEW);
        statics.focusChainMode = c.chainMode;
        statics.cameraTargetX = 0;
        statics.cameraTargetY = 0;
        Game::sendStateMessage(level(), MSG_ACTIVATE);
        EXPECT_EQ(statics.selectedActor, c.selected);
        if (c.chainMode != 0) {
            EXPECT_EQ(statics.hintWord & 0xFFF, 101) << "the chain's hint value";
            EXPECT_EQ(statics.cameraTargetX, 320) << "the camera heads for the hotspot's middle";
            EXPECT_EQ(statics.cameraTargetY, 120);
        }
        update();  // the first update marks the view activated, so that it paints
        screen.clear();
        paint();
        // The message box: a black line, a white one, then the black inside.
        EXPECT_EQ(screen.pixel(400, 69) == kWhite565, false);
        EXPECT_EQ(screen.pixel(400, 70) == kWhite565, c.message) << "the white outline's top";
        EXPECT_EQ(screen.pixel(18, 100) == kWhite565, c.message) << "its left side";
        EXPECT_EQ(screen.pixel(782, 100) == kWhite565, c.message) << "its right side";
        statics.focusChainMode = 0;
        Game::popState();
    }
}

}  // namespace
