// The 22 markers as the loading program makes them, each hidden with its own animation, and which
// of them a deactivated state hides.
#include <vector>

#include "game/drawing/sprite_instances.h"
#include "game/states.h"
#include "tests/game/drawing/hud_test_fixture.h"

namespace {

// Checks the markers in two passes over one table: first as they stand right after creation, then
// after a deactivate message reaches the current state level. The first pass collects the instance
// slots that the second pass reads, so their order must stay the marker order.
class HudMarkersTest : public HudPiecesTest {};

// The markers by index: the animation each shows, and whether a deactivated state hides it.
struct MarkerCase {
    const char* name;
    int32_t animation;
    // False means the marker must still be visible after the message, not that its visibility goes
    // unchecked.
    bool hiddenOnDeactivate;
};
// A row's position is its marker index, so rows can't be reordered freely: row 12, the left row
// bracket, must show animation 3.
const MarkerCase kMarkers[kMarkerCount] = {
    {"list up arrow", 11, true},
    {"list up arrow, pressed", 12, false},
    {"list down arrow", 13, true},
    {"list down arrow, pressed", 14, false},
    {"button-list up arrow", 26, false},
    {"button-list up arrow, pressed", 27, false},
    {"button-list down arrow", 28, false},
    {"button-list down arrow, pressed", 29, false},
    {"text up arrow, shown pair", 32, true},
    {"text up arrow, hidden pair", 33, false},
    {"text down arrow, shown pair", 34, true},
    {"text down arrow, hidden pair", 35, false},
    {"row bracket, left", 3, true},
    {"row bracket, left, second look", 4, true},
    {"row bracket, right", 0, true},
    {"row bracket, right, second look", 1, true},
    {"page arrow, left", 22, true},
    {"page arrow, left, second look", 23, false},
    {"page arrow, right", 24, true},
    {"page arrow, right, second look", 25, false},
    {"spare bracket, left", 5, true},
    {"spare bracket, right", 2, true},
};

TEST_F(HudMarkersTest, TheMarkersAreMadeHiddenEachWithItsAnimationAndADeactivationHidesSome) {
    makeMarkers();
    ShortArray* markers = statics.references.markerInstances;
    // These two assertions end the test before a null or wrongly sized array is indexed.
    ASSERT_NE(markers, nullptr);
    ASSERT_EQ(markers->length, kMarkerCount);
    std::vector<int32_t> slots;
    for (int32_t marker = 0; marker < kMarkerCount; ++marker) {
        const MarkerCase& c = kMarkers[marker];
        const int32_t slot = (*statics.references.markerInstances)[marker];
        // A negative slot ends the test here, before it is used to look up an instance.
        ASSERT_GE(slot, 0) << c.name;
        slots.push_back(slot);
        EXPECT_EQ(Game::getSpriteInstanceSprite(slot), uiSprite(kMarkerSprite)) << c.name;
        EXPECT_EQ(Game::getSpriteInstanceAnim(slot), c.animation) << c.name;
        EXPECT_FALSE(Game::isSpriteInstanceVisible(slot)) << c.name;
        EXPECT_EQ(placed(slot), (std::vector<int32_t>{0, 0})) << c.name;
    }
    // Every marker starts hidden, so without this step the ones expected to be hidden would pass
    // even if the message did nothing.
    for (int32_t slot : slots) {
        Game::setSpriteInstanceVisible(slot, true);
    }
    Game::sendStateMessage(statics.stateLevel, MSG_DEACTIVATE);
    for (int32_t marker = 0; marker < kMarkerCount; ++marker) {
        const MarkerCase& c = kMarkers[marker];
        // Marker 0 has true and must now be hidden; marker 1 has false and must still show.
        EXPECT_EQ(Game::isSpriteInstanceVisible(slots[marker]), !c.hiddenOnDeactivate) << c.name;
    }
}

}  // namespace
