// The sample story's beginning: a new game into the Harbour Office, where the arrival script runs once
// as a cut-scene and the stylus then picks the door.
#include <algorithm>

#include "game/drawing/gui.h"
#include "game/game.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "tests/game/game_statics.h"
#include "tests/game/story/player_host.h"
#include "tests/game/story/story_host.h"
#include "tests/game/story/tap_targets.h"
#include "tests/support/sample_ids.h"

using namespace sample;

namespace {

class HarbourOfficeTest : public StoryTest {};

TEST_F(HarbourOfficeTest, ANewGameLeadsIntoTheHarbourOfficeWhereTheDoorCanBePicked) {
    std::vector<StoryStop> stops = openingStops();
    // The arrival script: between caption bars the clerk walks to the door and waits there; the
    // bars hide the top bar's title and the HUD while the cursor is off.
    const StoryStop cutScene = {
        .name = "cut-scene",
        .reached = [] { return statics.cursorOff != 0 && statics.captionBarsShown != 0 && statics.scriptWaiting != 0; },
        .act = {},
        .litX = 400,
        .litY = 200,
        .check =
            [this] {
                EXPECT_EQ(shown(400, 30), 0) << "the upper bar covers the title";
                EXPECT_EQ(shown(400, 440), 0) << "the lower bar covers the HUD";
                EXPECT_EQ(Game::getFlagLevel(kClerkFlag), 0);
            }};
    const auto notification =
        std::find_if(stops.begin(), stops.end(), [](const StoryStop& stop) { return stop.name == "notification"; });
    stops.insert(notification, cutScene);
    // The stylus goes down on the door, whose hotspot the view shows at (608, 192, 64, 96): the door is
    // picked in the first frame of the press (the view then starts gliding after the stylus).
    stops.back().act = pressAt(640, 240);
    stops.push_back({.name = "door picked",
                     .reached = [] { return Game::topStateId() == STATE_LOCATION_VIEW && statics.selectedActor >= 0; },
                     .act = releaseAt(640, 240),
                     .litX = 640,
                     .litY = 240,
                     .frames = 1});

    const StoryRun run = play(stops);

    expectPlayedThrough(run, stops);
    EXPECT_EQ(statics.currentLocation, kHarbourOffice);
}

// The arrows at the view's edges: the middle of each (its tap), and its yellow head while the harbour
// goes on that way, grey at the harbour's end; a head points its way, with more ink at its base (the
// half by the screen's middle) than at its tip.
constexpr int kLeftEdgeArrowX = 18;
constexpr int kRightEdgeArrowX = 781;
constexpr int kEdgeArrowY = 226;

void expectEdgeArrow(const StoryTest& test, bool right, bool lit, const char* where) {
    constexpr uint16_t kLit = rgb565(0xFFE066);
    constexpr uint16_t kDimmed = rgb565(0x9A9A9A);
    const int left = right ? 769 : 6;
    const int inward = right ? left : left + 13;
    const int outward = right ? left + 13 : left;
    const char* side = right ? "the right edge's arrow " : "the left edge's arrow ";
    EXPECT_GT(test.pixelsIn(left, 202, 25, 49, lit ? kLit : kDimmed), 250) << side << (lit ? "lit " : "dimmed ") << where;
    EXPECT_GT(test.pixelsIn(inward, 202, 12, 49, lit ? kLit : kDimmed),
              test.pixelsIn(outward, 202, 12, 49, lit ? kLit : kDimmed) + 100)
        << side << "points outwards " << where;
}

// The harbour is 1280 pixels wide and the view 800, gliding after the cursor. An arrow at each edge of
// the view shows it: lit where the harbour goes on, dimmed at its end. The stylus held on the right
// one scrolls the harbour until its right end meets the screen's edge, and no further: what is shown
// has moved by the 480 pixels scrolled. A tap on the office door where the scroll put it picks the
// door, and the view comes to rest on it. The stylus held on the left arrow scrolls back to the left
// end, where the office is shown as on arrival.
TEST_F(HarbourOfficeTest, TheHarbourScrollsFromEndToEnd) {
    // The view's centre with the harbour's left end at the screen's left edge, and with its right end
    // at the right edge; the office door's place on arrival.
    constexpr int kLeftEnd = 400;
    constexpr int kRightEnd = 1280 - 400;
    constexpr int kScroll = kRightEnd - kLeftEnd;
    constexpr int kDoorX = 19 * 32;
    constexpr int kDoorY = 64 + 4 * 32;
    auto view = [] { return Game::topStateId() == STATE_LOCATION_VIEW; };
    std::vector<uint16_t> arrival;
    // The office from the sky to the foot of its door (screen rows 64 to 287) in columns [from, to)
    // shows what arrival showed `shift` pixels to the right.
    auto expectShownAsOnArrival = [&](int shift, int from, int to, const char* where) {
        int differing = 0;
        for (int y = 64; y < 288; ++y) {
            for (int x = from; x < to; ++x) {
                differing += shown(x, y) != arrival[static_cast<std::size_t>(y * 800 + x + shift)] ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << where;
    };
    std::vector<StoryStop> stops = openingStops();
    stops.back().act = pressAt(kRightEdgeArrowX, kEdgeArrowY);
    stops.back().check = [&] {
        EXPECT_EQ(statics.viewCentreX, kLeftEnd);
        expectEdgeArrow(*this, false, false, "on arrival");
        expectEdgeArrow(*this, true, true, "on arrival");
        arrival = shownScreen();
    };
    const std::vector<StoryStop> scrolling = {
        // Reached, the end holds while the stylus still pulls to the right; the arrow under it is dimmed.
        {.name = "right end",
         .reached = [=] { return view() && statics.viewCentreX == kRightEnd; },
         .act = releaseAt(kRightEdgeArrowX, kEdgeArrowY),
         .litX = 100,
         .litY = 150,
         .check =
             [&] {
                 expectEdgeArrow(*this, false, true, "at the right end");
                 expectEdgeArrow(*this, true, false, "at the right end");
                 // Columns from 40 on, clear of the left edge's arrow.
                 expectShownAsOnArrival(kScroll, 40, 800 - kScroll - 40, "at the right end");
                 // The path to the harbour master's house (its hotspot at 912, 160, 96, 96 of the harbour)
                 // is gravel up a green slope to the house's red roof.
                 EXPECT_GE(pixelsIn(912 - kScroll, 224, 96, 96, rgb565(0xE8DCC0)), 300) << "the path";
                 EXPECT_GE(pixelsIn(912 - kScroll, 160, 128, 64, rgb565(0x9E2F2F)), 200) << "the house's roof";
             }},
        // Let go with nothing under the cursor, the view at rest: the top bar names the place again, as
        // on arrival. The stylus then goes down on the door where the scroll has put it.
        {.name = "released at the right end",
         .reached = [=] { return view() && statics.viewCentreX == kRightEnd && Game::isCameraAtRest(); },
         .act = pressAt(kDoorX - kScroll + 32, kDoorY + 48),
         .litX = 100,
         .litY = 150,
         .check =
             [&] {
                 int differing = 0;
                 for (int y = 16; y < 48; ++y) {
                     for (int x = 200; x < 600; ++x) {
                         differing += shown(x, y) != arrival[static_cast<std::size_t>(y * 800 + x)] ? 1 : 0;
                     }
                 }
                 EXPECT_EQ(differing, 0) << "the place's name in the top bar, as on arrival";
             }},
        // The door is picked in the first frame of the press (the view starts gliding towards it).
        {.name = "door tapped at its new place",
         .reached = [=] { return view() && statics.selectedActor == 0; },
         .act = releaseAt(kDoorX - kScroll + 32, kDoorY + 48),
         .litX = 100,
         .litY = 150,
         .frames = 1},
        {.name = "view at rest on the door",
         .reached = [=] { return view() && statics.selectedActor == 0 && statics.viewCentreX == statics.cameraX; },
         .act = pressAt(kLeftEdgeArrowX, kEdgeArrowY),
         .litX = 400,
         .litY = 240,
         .check =
             [&] {
                 expectEdgeArrow(*this, false, true, "between the ends");
                 expectEdgeArrow(*this, true, true, "between the ends");
                 const int scrolled = statics.viewCentreX - kLeftEnd;
                 EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL), 0x0009)
                     << "the door's name in the top bar";
                 EXPECT_EQ(std::vector<int32_t>(statics.highlightRect, statics.highlightRect + 4),
                           (std::vector<int32_t>{kDoorX - scrolled, kDoorY, 64, 96}));
             }},
        // Columns from 420 on, clear of the cursor's place now (on the left) and on arrival (the middle).
        {.name = "left end",
         .reached = [=] { return view() && statics.viewCentreX == kLeftEnd; },
         .act = releaseAt(kLeftEdgeArrowX, kEdgeArrowY),
         .litX = 100,
         .litY = 150,
         .check = [&] { expectShownAsOnArrival(0, 420, 800, "back at the left end"); }},
    };
    stops.insert(stops.end(), scrolling.begin(), scrolling.end());

    const StoryRun run = play(stops);

    expectPlayedThrough(run, stops);
}

// An ordinary click glides the view until the point clicked stands about in the middle of the screen,
// as the README's "Playing" says: a click on the office's wall at x 740, right of the middle, moves the
// view some 340 pixels to the right (a little more, as the view already glides while the button is
// down), and the harbour is shown moved by as much.
TEST_F(HarbourOfficeTest, AClickGlidesTheViewToCentreThePointClicked) {
    std::vector<uint16_t> arrival;
    std::vector<StoryStop> stops = openingStops();
    // A click on the wall, off every place, on purpose: where the view glides after it is this test's point.
    stops.back().act = unchecked(tapAt(740, 150));
    stops.back().check = [&] {
        EXPECT_EQ(statics.viewCentreX, 400);
        arrival = shownScreen();
    };
    stops.push_back({.name = "view at rest on the point clicked",
                     .reached =
                         [] {
                             return Game::topStateId() == STATE_LOCATION_VIEW && statics.viewCentreX != 400 &&
                                    Game::isCameraAtRest() && statics.viewCentreX == statics.cameraX;
                         },
                     .act = {},
                     .litX = 400,
                     .litY = 150,
                     .check =
                         [&] {
                             const int moved = statics.viewCentreX - 400;
                             EXPECT_GE(moved, 340) << "the point clicked brought to the middle";
                             EXPECT_LE(moved, 380) << "the point clicked brought to the middle";
                             int differing = 0;
                             for (int x = 0; x < 800 - moved; ++x) {
                                 differing +=
                                     shown(x, 130) != arrival[static_cast<std::size_t>(130 * 800 + x + moved)] ? 1 : 0;
                             }
                             EXPECT_EQ(differing, 0) << "the office's row 130 shown " << moved << " pixels to the left";
                         }});

    const StoryRun run = play(stops);

    expectPlayedThrough(run, stops);
}

// The text id a hotspot's name has, -1 for none.
int hotspotName(int id) { return world::word(CActor::findById(id), world::HotspotWord::name); }

// How the player uses a place of the office with the mouse: the place's scene point (x on the harbour,
// y on the screen), what the hand does there, and what the place does when it is used.
struct PlaceUse {
    const char* name;
    int sceneX;
    int sceneY;
    std::function<void(int x, int y)> gesture;
    std::function<bool()> used;
};

// An ordinary click on a place uses it wherever the place stands on the screen (the view then glides
// to centre it). A press and a release that reach the program in one frame use it too.
TEST_F(HarbourOfficeTest, AnOrdinaryClickOnAPlaceUsesIt) {
    const auto click = [](int x, int y) { tapAt(x, y)(); };
    const auto withinOneFrame = [](int x, int y) {
        taptargets::expectOnControl("a tap", x, y);
        ScriptedInput::tap(x, y);
    };
    const auto clerkSpeaks = [] { return top() == STATE_DIALOG_BOX; };
    const auto keyBoxOpens = [] { return top() == STATE_FOCUS_VIEW && statics.focusChainMode != 0; };
    const std::vector<PlaceUse> uses = {
        {"a click on the counter window, right of the middle", 528, 208, click, clerkSpeaks},
        {"a click on the key box", 472, 220, click, keyBoxOpens},
        {"a press and release in one frame on the counter window", 528, 208, withinOneFrame, clerkSpeaks},
        {"a press and release in one frame on the key box", 472, 220, withinOneFrame, keyBoxOpens},
    };
    for (const PlaceUse& use : uses) {
        SCOPED_TRACE(use.name);
        std::vector<StoryStop> stops = openingStops();
        stops.back().act = [&use] {
            const int x = use.sceneX - statics.viewCentreX + 400;
            use.gesture(x, use.sceneY);
        };
        stops.push_back({.name = "used", .reached = use.used, .act = {}, .litX = -1, .litY = -1, .frames = 1});
        const StoryRun run = play(stops, 60000, 1);
        EXPECT_EQ(run.reached, names(stops));
        forgetSavedGame();
    }
}

// Held on a place, the stylus picks it and the top bar shows its name instead of the office's title.
TEST_F(HarbourOfficeTest, AHeldPressShowsThePlacesName) {
    // The middle of the top bar, where the office's title shows, and the name of a place picked.
    auto nameArea = [this] {
        std::vector<uint16_t> pixels;
        for (int y = 16; y < 48; ++y) {
            for (int x = 200; x < 600; ++x) {
                pixels.push_back(shown(x, y));
            }
        }
        return pixels;
    };
    std::vector<uint16_t> unpicked;
    std::vector<StoryStop> stops = openingStops();
    stops.back().act = pressAtScene(472, 220);
    stops.back().check = [&] { unpicked = nameArea(); };
    // Held for half a second, the key box stays picked and its name shows.
    stops.push_back({.name = "key box held",
                     .reached = [] { return onHotspot(kKeyBox); },
                     .act = releaseAtScene(472, 220),
                     .litX = -1,
                     .litY = -1,
                     .check =
                         [&] {
                             EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL), hotspotName(301));
                             EXPECT_NE(nameArea(), unpicked) << "the key box's name in the top bar";
                         },
                     .frames = 15});
    const StoryRun run = play(stops);
    expectPlayedThrough(run, stops);
}

}  // namespace
