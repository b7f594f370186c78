// Entering a sub-view: the comparison's loading program (its pack, the location's views kept) and
// the location back once it is left; the comparison's activation checks the scene's triggers.
#include <algorithm>
#include <utility>
#include <vector>

#include "game/drawing/gui.h"
#include "game/states.h"
#include "game/world/location.h"
#include "tests/game/minigames/sub_view_test_support.h"

namespace {

class SubViewEntryTest : public SubViewTest {};

// Entering the comparison loads its pictures' pack (12) in a program that keeps the location's views,
// over the comparison's own screen layer, with no hotspot selected; leaving it brings the location
// below back.
TEST_F(SubViewEntryTest, EnteringTheComparisonLoadsItsPackAndLeavingBringsTheLocationBack) {
    statics.currentLocation = 2;
    statics.selectedActor = 5;
    states::writeSceneParams({.location = LOCATION_COMPARISON});
    Game::pushState(STATE_PICTURE_COMPARISON);
    ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    std::vector<std::pair<int32_t, int32_t>> program;
    for (int32_t i = 0; i < statics.loadingCount; ++i) {
        program.emplace_back((*statics.references.loadingOps)[i], (*statics.references.loadingArgs)[i]);
    }
    EXPECT_NE(std::find(program.begin(), program.end(), std::make_pair(STEP_LOAD_PACK, 12)), program.end());
    EXPECT_EQ(std::count_if(program.begin(), program.end(), [](const auto& step) { return step.first == STEP_CLEAR_SNAPSHOTS; }), 0);
    EXPECT_EQ((*statics.references.stateLayer)[level() - 1], GUI_LAYER_COMPARISON);
    EXPECT_EQ(statics.selectedActor, -1);
    EXPECT_EQ(statics.currentLocation, LOCATION_COMPARISON);
    Game::popState();
    Game::popState();
    EXPECT_EQ(statics.currentLocation, 2);
}

// The comparison's activation checks the scene's triggers: a rule without conditions on a selectable
// actor starts its script.
TEST_F(SubViewEntryTest, TheComparisonsActivationChecksTheTriggers) {
    loadLongScripts({77});
    Game::endAllScripts();
    statics.sceneSlot = 0;
    setBackground();
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.kind8Actors = slots;
    ObjectArray* triggers = newObjectArray(0, 1);
    (*slots)[0] = triggers;
    CActor* trigger = ActorRecord(9).with(ActorWord::state, ACTOR_SELECTABLE).build();
    (*triggers)[0] = trigger;
    ObjectArray* rules = newObjectArray(0, 1);
    statics.references.actorTriggers = rules;
    IntArray* rule = intArrayOf({0, 77});
    (*rules)[0] = rule;
    Game::comparisonViewState(level(), MSG_ACTIVATE);
    EXPECT_TRUE(Game::isScriptRunning(Game::findScript(77)));
}

}  // namespace
