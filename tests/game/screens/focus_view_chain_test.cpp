// What the focus view shows in the code-entry chain: the hotspot of the chain's current actor
// selected, and its message box over the picture, whatever clip the layer's hotspots left.
#include "device/lcdui.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

namespace {

constexpr int32_t kFocusLayer = 3;

class FocusViewChainTest : public ScreenOverLocationTest {};

TEST_F(FocusViewChainTest, TheChainSelectsTheHotspotOfItsActorAndShowsItsMessage) {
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
