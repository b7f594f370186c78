// The sample story's casework: the case file browsed from the office's HUD, the quay swept with the
// scanner and the lens, and the night watchman questioned in the harbour master's house until the
// right piece of evidence from the case file makes him talk.
#include <cstdio>
#include <memory>

#include "game/game.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "tests/game/story/story_host.h"

namespace {

class CaseworkTest : public StoryTest {};

TEST_F(CaseworkTest, Explore) {
    GameStatics& s = Game::statics;
    auto top = [] { return Game::topStateId(); };
    std::vector<StoryStop> stops = openingStops();
    stops.back().act = tapAt(600, 425);
    stops.push_back({"case file", [=] { return top() == STATE_PAGED_BROWSER; }, pressAt(640, 360), 400, 200,
                     [&s] { std::printf("mode %d empty %d tab %d\n", s.browserMode, s.browserEmpty, s.browserTab); }});
    stops.push_back({"evidence tab", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserTab == 2; }, releaseAt(640, 360), 400, 200, {}});
    stops.push_back({"evidence", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserMode == 2; }, tapAt(700, 360), 400, 200,
                     [&s] { std::printf("page %d count %d\n", s.browserPage, s.collectedObjectCount); }});
    stops.push_back({"evidence 2", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserPage == 1; }, tapAt(750, 440), 400, 200, {}});
    stops.push_back({"selector again", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserMode == 3; }, pressAt(400, 360), 400, 200, {}});
    stops.push_back({"people tab", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserTab == 1; }, releaseAt(400, 360), 400, 200, {}});
    stops.push_back({"people", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserMode == 1; }, tapAt(750, 440), 400, 200, {}});
    stops.push_back({"selector 3", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserMode == 3; }, tapAt(750, 440), 400, 200, {}});
    stops.push_back({"office", [=] { return top() == STATE_LOCATION_VIEW; }, pressAt(790, 250), 400, 200, {}});
    stops.push_back({"scrolled", [=, &s] { return s.viewCentreX >= 880; }, releaseAt(790, 250), 400, 200,
                         [&s] { std::printf("centre %d camera %d %d\n", s.viewCentreX, s.cameraX, s.cameraY); }});
    stops.push_back({"quay", [=] { return top() == STATE_LOCATION_VIEW; }, pressAt(592, 264), 400, 200, {}});
    stops.push_back({"crates picked", [=, &s] { return top() == STATE_LOCATION_VIEW && s.selectedActor >= 0; }, releaseAt(592, 264), 400, 200, {}});
    // The stylus held under the scanner pulls it down a step at a time.
    auto pullDown = [&s, heldY = std::make_shared<int>(-1)] {
        if (*heldY >= 0) {
            ScriptedInput::release(300, *heldY);
        }
        *heldY = s.cameraY + 64 + 45;
        ScriptedInput::press(300, *heldY);
    };
    stops.push_back({"scanner", [=, &s] { return top() == STATE_TOOL_VIEW && s.toolViewMode == 4 && s.toolReady != 0; }, pullDown, 400, 200,
                     [&s] { std::printf("scanner camera %d %d\n", s.cameraX, s.cameraY); }});
    for (int step = 0; step < 8; ++step) {
        stops.push_back({"pull " + std::to_string(step), [=, &s] { return top() == STATE_TOOL_VIEW; }, pullDown, 400, 200,
                         [&s] { std::printf("pull camera %d %d sel %d run %d done %d\n", s.cameraX, s.cameraY, s.selectedActor, s.scanRunning, s.scanDone); }});
    }
    stops.push_back({"key found", [=] { return top() == STATE_POPUP_MENU && Game::getObjectState(23) == 4; }, tapAt(400, 200), 400, 200, {}});
    stops.push_back({"key noted", [=] { return top() == STATE_POPUP_MENU && Game::getFlagLevel(0x1207) == 1; }, tapAt(400, 200), 400, 200, {}});
    stops.push_back({"quay again", [=, &s] { static int n = 0; if (++n % 100 == 0) std::printf("top %d script %d cursorOff %d wait %d\n", top(), Game::isAnyScriptRunning(), s.cursorOff, s.scriptWaiting); return top() == STATE_LOCATION_VIEW && !Game::isAnyScriptRunning(); }, pressAt(720, 300), 400, 200, {}});
    stops.push_back({"edge picked", [=, &s] { return top() == STATE_LOCATION_VIEW && s.selectedActor >= 0; }, releaseAt(720, 300), 400, 200, {}});
    stops.push_back({"lens", [=, &s] { static int n = 0; if (++n % 100 == 0) std::printf("top %d mode %d ready %d sel %d\n", top(), s.toolViewMode, s.toolReady, s.selectedActor); return top() == STATE_TOOL_VIEW && s.toolViewMode == 1 && s.toolReady != 0; }, pressAt(620, 234), 400, 200,
                     [&s] { std::printf("lens camera %d %d\n", s.cameraX, s.cameraY); }});
    stops.push_back({"ticket found", [=, &s] { static int n = 0; if (++n % 100 == 0) {
  auto* hs = static_cast<ObjectArray*>((*s.references.hotspotActors)[s.sceneSlot]);
  for (int i = 0; i < hs->length; ++i) { auto* a = static_cast<CActor*>((*hs)[i]); std::printf("hs %d id %d st %d:", i, (*a->params)[1], (*a->params)[6]); for (int k = 0; k < a->extraParams->length; ++k) std::printf(" %d", (*a->extraParams)[k]); std::printf("\n"); }
  CActor* f = CActor::findById(34); std::printf("follow %p %d\n", (void*)f, f ? (*f->params)[6] : -9); }
  if (n % 100 == 0) std::printf("top %d cam %d %d centre %d sel %d reach %d pick %d tw %d %d cw %d scroll %d %d\n", top(), s.cameraX, s.cameraY, s.viewCentreX, s.selectedActor, s.toolReach, s.pickLayer, s.toolCursorWidth, s.toolCursorHeight, s.cursorWidth, s.scrollLeft, s.scrollRight); return top() == STATE_POPUP_MENU && Game::getObjectState(22) == 4; }, tapAt(400, 200), 400, 200, {}});
    stops.push_back({"ticket noted", [=] { return top() == STATE_POPUP_MENU && Game::getFlagLevel(0x1107) == 1; }, tapAt(400, 200), 400, 200, {}});
    stops.push_back({"quay swept", [=] { return top() == STATE_LOCATION_VIEW && !Game::isAnyScriptRunning(); }, pressAt(480, 280), 400, 200, {}});
    stops.push_back({"path picked", [=, &s] { return top() == STATE_LOCATION_VIEW && s.selectedActor >= 0; }, releaseAt(480, 280), 400, 200, {}});
    auto dbg = [=, &s](const char* name) { static int n = 0; if (++n % 200 == 0) std::printf("%s: top %d loc %d tap %d phase %d sel %d\n", name, top(), s.currentLocation, s.loadingAwaitTap, s.interrogationPhase, s.selectedActor); };
    stops.push_back({"house loading", [=, &s] { dbg("hl"); return top() == STATE_LOADING_PROGRAM && s.currentLocation == 6 && s.loadingAwaitTap != 0; }, tapAt(400, 450), 400, 200, {}});
    stops.push_back({"house", [=, &s] { dbg("h"); return top() == STATE_LOCATION_VIEW && s.currentLocation == 6; }, pressAt(468, 250), 400, 200, {}});
    stops.push_back({"door picked", [=, &s] { return top() == STATE_LOCATION_VIEW && s.selectedActor >= 0; }, releaseAt(468, 250), 400, 200, {}});
    stops.push_back({"room loading", [=, &s] { dbg("rl"); return top() == STATE_LOADING_PROGRAM && s.currentLocation == 15 && s.loadingAwaitTap != 0; }, tapAt(400, 450), 400, 200, {}});
    stops.push_back({"interview", [=, &s] { dbg("i"); return top() == STATE_INTERROGATION_VIEW && s.interrogationPhase == 0; }, tapAt(310, 130), 400, 200, {}});
    stops.push_back({"approaches", [=, &s] { dbg("a"); return top() == STATE_INTERROGATION_VIEW && s.interrogationPhase == 1; }, tapAt(310, 131), 400, 200, {}});
    stops.push_back({"wrong approach", [=, &s] { dbg("wa"); return top() == STATE_DIALOG_BOX; }, tapAt(400, 200), 400, 200, {}});

    stops.push_back({"topics again", [=, &s] { dbg("ta"); return top() == STATE_INTERROGATION_VIEW && s.interrogationPhase == 0; }, tapAt(310, 130), 400, 200, {}});
    stops.push_back({"approaches again", [=, &s] { dbg("aa"); return top() == STATE_INTERROGATION_VIEW && s.interrogationPhase == 1; }, pressAt(310, 185), 400, 200, {}});
    stops.push_back({"ferry question", [=, &s] { return top() == STATE_INTERROGATION_VIEW && (*s.references.drawListSelection)[3] == 1; }, releaseAt(310, 185), 400, 200, {}});
    stops.push_back({"proof asked", [=, &s] { static int m = 0; if (++m % 200 == 0) std::printf("di %d ready %d open %d phase %d topic %d\n", s.dialogInterrogation, s.dialogQuestionsReady, s.dialogTopicOpen, s.interrogationPhase, s.topicIndex); return top() == STATE_DIALOG_BOX && s.dialogInterrogation != 0 && s.dialogQuestionsReady != 0; }, tapAt(310, 130), 400, 200, {}});
    stops.push_back({"evidence to show", [=, &s] { dbg("es"); return top() == STATE_PAGED_BROWSER && s.browserMode == 2; }, tapAt(700, 360), 400, 200,
                     [&s] { std::printf("collected %d\n", s.collectedObjectCount); }});
    stops.push_back({"latch", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserPage == 1; }, tapAt(400, 430), 400, 200, {}});
    stops.push_back({"latch refused", [=, &s] { dbg("lr"); return top() == STATE_DIALOG_BOX && s.dialogInterrogation == 0; }, tapAt(400, 200), 400, 200, {}});
    stops.push_back({"proof asked again", [=, &s] { dbg("pa2"); return top() == STATE_DIALOG_BOX && s.dialogInterrogation != 0 && s.dialogQuestionsReady != 0; }, tapAt(310, 130), 400, 200, {}});
    stops.push_back({"evidence again", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserMode == 2; }, tapAt(700, 360), 400, 200, {}});
    stops.push_back({"latch again", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserPage == 1; }, tapAt(700, 360), 400, 200, {}});
    stops.push_back({"ticket", [=, &s] { return top() == STATE_PAGED_BROWSER && s.browserPage == 2; }, tapAt(400, 430), 400, 200, {}});
    stops.push_back({"confession", [=, &s] { dbg("c"); return top() == STATE_DIALOG_BOX; }, tapAt(400, 200), 400, 200, {}});
    stops.push_back({"house loading again", [=, &s] { return top() == STATE_LOADING_PROGRAM && s.currentLocation == 6 && s.loadingAwaitTap != 0; }, tapAt(400, 450), 400, 200, {}});
    stops.push_back({"house again", [=, &s] { dbg("h2"); return top() == STATE_LOCATION_VIEW && s.currentLocation == 6; }, {}, 400, 200, {}});

    const StoryRun run = play(stops, 60000);

    EXPECT_EQ(run.reached, names(stops));
    EXPECT_EQ(run.debugText.find("xception"), std::string::npos) << run.debugText;
    std::printf("%s\n", run.debugText.c_str());
}

}  // namespace
