// The sample story's casework: the case file browsed from the office's HUD, the quay swept with the
// scanner and the lens, and the night watchman questioned in the harbour master's house until the
// right piece of evidence from the case file makes him talk.
#include <algorithm>
#include <memory>

#include "game/drawing/gui.h"
#include "game/game.h"
#include "game/script/script.h"
#include "game/states.h"
#include "tests/game/game_statics.h"
#include "tests/game/story/chapters.h"
#include "tests/game/story/player_host.h"
#include "tests/support/sample_ids.h"
#include "tests/support/sample_story.h"

using namespace sample;

namespace {

// The page button of the case file, its next-page arrow (drawn right of the page's list) and the right
// softkey that leaves a page.
constexpr int kPageButtonX = 400;
constexpr int kPageButtonY = 430;
constexpr int kNextPageX = 739;
constexpr int kNextPageY = 361;
constexpr int kLeaveX = 750;
constexpr int kLeaveY = 440;
// The middle of the arrow at the view's right edge.
constexpr int kRightEdgeArrowX = 781;
constexpr int kEdgeArrowY = 226;

class CaseworkTest : public StoryTest {};

// How many pixels of the game rectangle show one of the sample fonts' inks: words written there.
int inkIn(const StoryTest& test, int x, int y, int w, int h) {
    std::vector<uint16_t> inks;
    for (int font : {0, 1}) {
        for (uint32_t ink : sampleFontInks(font)) {
            inks.push_back(rgb565(ink));
        }
    }
    int count = 0;
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            count += std::find(inks.begin(), inks.end(), test.shown(column, row)) != inks.end() ? 1 : 0;
        }
    }
    return count;
}

// The popup that tells of a find while its case flag is not yet raised: the find's own.
bool findShown(int16_t object, int flag) {
    return top() == STATE_POPUP_MENU && Game::getObjectState(object) == 4 && Game::getFlagLevel(flag) == 0;
}

int shownObject() {
    IntArray* objects = statics.references.collectedObjects;
    const int page = statics.browserPage;
    return objects != nullptr && page >= 0 && page < objects->length ? (*objects)[page] : -1;
}

}  // namespace

void addCaseworkStops(StoryTest& test, std::vector<StoryStop>& stops) {
    auto browsing = [](int mode) { return top() == STATE_PAGED_BROWSER && statics.browserMode == mode; };
    // A dialogue line shown whole, in or out of the interview's question mode, for a second: its
    // question list takes input half a second after it opened.
    auto dialogue = [](bool questions) {
        return [questions, frames = std::make_shared<int>(0)] {
            const bool shown = top() == STATE_DIALOG_BOX && (statics.dialogInterrogation != 0) == questions &&
                               (questions ? statics.dialogQuestionsReady != 0 : statics.dialogPageComplete != 0);
            *frames = shown ? *frames + 1 : 0;
            return *frames > 30;
        };
    };

    // The stylus held on the arrow at the view's right edge glides the view to the quay east of the
    // office; there the arrow, dimmed, shows the harbour's end, and the stylus lets go on it.
    stops.back().act = pressAt(kRightEdgeArrowX, kEdgeArrowY);
    stops.push_back({.name = "quay",
                     .reached = [=] { return statics.viewCentreX >= 880; },
                     .act = releaseAt(kRightEdgeArrowX, kEdgeArrowY),
                     .litX = 592,
                     .litY = 264});

    // The crates, used, open the scanner (mode 4). The stylus held under it pulls it down a step at
    // a time; over the key's glint the scan runs, and its script puts the key in the case file.
    stops.push_back({.name = "crates",
                     .reached = [=] { return top() == STATE_LOCATION_VIEW; },
                     .act = tapAt(592, 264),
                     .litX = 592,
                     .litY = 264});
    // The stylus held under the scanner pulls it down until the scanner leaves it behind; pressed
    // again under it, it goes on, until the scan starts over the key's glint.
    struct Pull {
        int heldY = -1;
        int frames = 0;
    };
    auto pull = std::make_shared<Pull>();
    auto pullAgain = [pull] {
        if (pull->heldY >= 0) {
            player().letGo();
        }
        pull->heldY = statics.cameraY + 64 + 45;
        pull->frames = 0;
        player().hold(300, pull->heldY);
    };
    stops.push_back(
        {.name = "scanner",
         .reached =
             [=] {
                 return top() == STATE_TOOL_VIEW && statics.toolViewMode == TOOL_MODE_SCANNER && statics.toolReady != 0;
             },
         .act = pullAgain,
         .litX = 400,
         .litY = 300,
         .check =
             [&test] {
                 EXPECT_EQ(statics.pickLayer, 3);
                 // The bar says what to do, and the handle it names is drawn where the stylus held
                 // pulls the scanner down (its navy grip and yellow arrow, 25 to 70 pixels below
                 // the scanner's top, from x 266 to 349).
                 EXPECT_GT(inkIn(test, 300, 400, 200, 60), 100) << "the bar's words";
                 EXPECT_EQ(textOf(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT)), "Hold the arrow.");
                 const int top = statics.cameraY + 64;
                 constexpr uint16_t kGrip = rgb565(0x17324D);
                 constexpr uint16_t kArrow = rgb565(0xFFE066);
                 EXPECT_GT(test.pixelsIn(266, top + 25, 83, 45, kGrip), 1000) << "the handle's grip";
                 EXPECT_GT(test.pixelsIn(266, top + 25, 83, 45, kArrow), 300) << "the handle's arrow";
                 const uint16_t held = test.shown(300, top + 45);
                 EXPECT_TRUE(held == kGrip || held == kArrow) << "the stylus is held on the handle";
                 // The stripes over the scene reach the view's top (y 64): no strip above the band
                 // is left as it was.
                 constexpr uint16_t kTealStripe = rgb565(0x008080);
                 for (int y = 64; y < 76; y += 2) {
                     EXPECT_GT(test.pixelsIn(0, y, 800, 2, kTealStripe), 700) << "the stripes at y " << y;
                 }
             }});
    // The scan's script puts the key in the case file, whose popup opens over the finished scan while
    // the stylus still holds the handle.
    stops.push_back({.name = "key found",
                     .reached =
                         [=] {
                             if (top() == STATE_TOOL_VIEW && statics.scanRunning == 0 && statics.scanDone == 0 &&
                                 ++pull->frames > 20) {
                                 pullAgain();
                             }
                             return findShown(kKey, kKeyFlag) && player().holding();
                         },
                     .act =
                         [pull] {
                             player().letGo();
                             pull->heldY = -1;
                         },
                     .litX = 300,
                     .litY = 219,
                     .check =
                         [&test] {
                             // The popup shades the scene every other line: either of two lines shows the glint.
                             EXPECT_NE(test.shown(592, 265) | test.shown(592, 266), 0) << "the key's glint";
                         }});
    // Letting go ends the hold; the popup of the find stays until it is tapped.
    stops.push_back({.name = "key found after letting go",
                     .reached = [] { return findShown(kKey, kKeyFlag) && !player().holding(); },
                     .act = tapAt(400, 200),
                     .litX = 300,
                     .litY = 219});
    stops.push_back({.name = "key noted",
                     .reached = [=] { return top() == STATE_POPUP_MENU && Game::getFlagLevel(kKeyFlag) == 1; },
                     .act = tapAt(400, 200),
                     .litX = 300,
                     .litY = 219});

    // The quay's edge, used, opens the lens (mode 1); held over the ticket, its script puts the
    // ticket in the case file. Leaving the lens's mode pops the tool view alone: the location view
    // at the bottom of the stack stays.
    stops.push_back({.name = "quay again",
                     .reached = [=] { return top() == STATE_LOCATION_VIEW && !Game::isAnyScriptRunning(); },
                     .act = tapAt(720, 300),
                     .litX = 592,
                     .litY = 264});
    // The lens's ring hangs 64 pixels from the stylus: held 32 pixels above the ticket's place at the
    // quay's edge (x 610, y 300), it has the ticket in its middle.
    stops.push_back(
        {.name = "lens",
         .reached =
             [=] {
                 return top() == STATE_TOOL_VIEW && statics.toolViewMode == TOOL_MODE_LENS && statics.toolReady != 0;
             },
         .act = pressAt(610, 268),
         .litX = 400,
         .litY = 300,
         .check = [] { EXPECT_EQ(statics.pickLayer, 1); }});
    stops.push_back({.name = "ticket found",
                     .reached = [] { return findShown(kTicket, kTicketFlag) && player().holding(); },
                     // Letting go where the stylus was held ends the hold and taps nothing: the find's
                     // popup came while the stylus was down.
                     .act = unchecked(releaseAt(610, 268)),
                     .litX = 300,
                     .litY = 219,
                     .check =
                         [&test] {
                             // The ticket's paper (0xF4EBD0) where the lens passed, on one of two lines.
                             EXPECT_EQ(test.shown(600, 299) | test.shown(600, 300), 0xF75A) << "the ticket";
                         }});
    stops.push_back({.name = "ticket found after letting go",
                     .reached = [] { return findShown(kTicket, kTicketFlag) && !player().holding(); },
                     .act = tapAt(400, 200),
                     .litX = 300,
                     .litY = 219});
    stops.push_back({.name = "ticket noted",
                     .reached = [=] { return top() == STATE_POPUP_MENU && Game::getFlagLevel(kTicketFlag) == 1; },
                     .act = tapAt(400, 200),
                     .litX = 300,
                     .litY = 219});

    // The path up to the harbour master's house, and in its hallway the interview room's door.
    stops.push_back({.name = "quay swept",
                     .reached = [=] { return top() == STATE_LOCATION_VIEW && !Game::isAnyScriptRunning(); },
                     .act = tapAt(480, 280),
                     .litX = 592,
                     .litY = 264,
                     .check = [] { EXPECT_EQ(statics.stateLevel, 0); }});
    stops.push_back(loadingStop("house", kHarbourMastersHouse));
    stops.push_back({.name = "hallway",
                     .reached = [=] { return inView(kHarbourMastersHouse); },
                     .act = tapAt(600, 425),
                     .litX = 468,
                     .litY = 250,
                     .check =
                         [&test] {
                             // The cursor's ring (0xFFE066) shows in the scene, as on the harbour front.
                             constexpr uint16_t kCursorInk = rgb565(0xFFE066);
                             EXPECT_GT(test.pixelsIn(0, 64, 800, 324, kCursorInk), 50) << "the cursor";
                         }});
    // In the hallway the HUD's right button opens the case file's selector; a click on a tab opens
    // that kind of page (its press highlights the tab, its release opens it).
    stops.push_back({.name = "case file",
                     .reached = [=] { return browsing(BROWSER_SELECTOR); },
                     .act = tapAt(640, 360),
                     .litX = 400,
                     .litY = 345});
    auto firstPicture = std::make_shared<uint16_t>(0);
    stops.push_back({.name = "evidence",
                     .reached = [=] { return browsing(BROWSER_EVIDENCE); },
                     .act = tapAt(kNextPageX, kNextPageY),
                     .litX = 54,
                     .litY = 275,
                     .check =
                         [&test, firstPicture] {
                             EXPECT_EQ(statics.collectedObjectCount, 4);
                             EXPECT_EQ(shownObject(), kNightLog);
                             *firstPicture = test.shown(54, 275);
                         }});
    stops.push_back({.name = "evidence turned",
                     .reached = [=] { return browsing(BROWSER_EVIDENCE) && statics.browserPage == 1; },
                     .act = tapAt(kLeaveX, kLeaveY),
                     .litX = 54,
                     .litY = 275,
                     .check =
                         [&test, firstPicture] {
                             EXPECT_EQ(shownObject(), kLatch);
                             EXPECT_NE(test.shown(54, 275), *firstPicture);
                             // The page arrows are arrows, each inside the button that turns the page its way:
                             // more ink on their base's side than at their tip.
                             constexpr uint16_t kArrowInk = (0x80 >> 3) << 11 | (0xC8 >> 2) << 5 | (0xFF >> 3);
                             auto ink = [&test](int x0, int x1) {
                                 int count = 0;
                                 for (int y = 337; y < 386; ++y) {
                                     for (int x = x0; x < x1; ++x) {
                                         count += test.shown(x, y) == kArrowInk ? 1 : 0;
                                     }
                                 }
                                 return count;
                             };
                             EXPECT_GT(ink(102, 183), ink(83, 102) + 30) << "the previous-page arrow points left";
                             EXPECT_GT(ink(650, 739), ink(739, 750) + 30) << "the next-page arrow points right";
                         }});
    stops.push_back({.name = "selector again",
                     .reached = [=] { return browsing(BROWSER_SELECTOR); },
                     .act = tapAt(400, 360),
                     .litX = 400,
                     .litY = 345});
    stops.push_back({.name = "people",
                     .reached = [=] { return browsing(BROWSER_PORTRAITS); },
                     .act = tapAt(kLeaveX, kLeaveY),
                     .litX = 135,
                     .litY = 270,
                     .check =
                         [&test] {
                             EXPECT_EQ(shownObject(), kWitness);
                             // His portrait stays in the page's band (y 230 to 350): none of his coat or
                             // face below it.
                             constexpr uint16_t kCoat = rgb565(0x2E4A66);
                             constexpr uint16_t kFace = rgb565(0xF2C9A0);
                             const int coat = test.pixelsIn(12, 350, 188, 70, kCoat);
                             const int below = coat + test.pixelsIn(12, 350, 188, 70, kFace);
                             EXPECT_EQ(below, 0) << "the portrait below its band";
                         }});
    stops.push_back({.name = "selector left",
                     .reached = [=] { return browsing(BROWSER_SELECTOR); },
                     .act = tapAt(kLeaveX, kLeaveY),
                     .litX = 400,
                     .litY = 345});
    stops.push_back({.name = "hallway after the case file",
                     .reached = [=] { return inView(kHarbourMastersHouse); },
                     .act = tapAt(468, 250),
                     .litX = 468,
                     .litY = 250});
    stops.push_back(loadingStop("room", kInterviewRoom));

    // The interview: the topic, then the kind approach, which Tom turns down; the topic again and the
    // question about the last ferry, after which he wants proof. The latch proves nothing; the
    // ferry ticket makes him own up, and the player is back in the hallway.
    stops.push_back({.name = "interview",
                     .reached = [=] { return top() == STATE_INTERROGATION_VIEW && statics.interrogationPhase == 0; },
                     .act = tapAt(310, 130),
                     .litX = 720,
                     .litY = 300});
    stops.push_back({.name = "approaches",
                     .reached = [=] { return top() == STATE_INTERROGATION_VIEW && statics.interrogationPhase == 1; },
                     .act = tapAt(310, 131),
                     .litX = 310,
                     .litY = 120});
    stops.push_back(
        {.name = "approach turned down", .reached = dialogue(false), .act = tapAt(400, 140), .litX = 720, .litY = 300});
    stops.push_back({.name = "topics again",
                     .reached = [=] { return top() == STATE_INTERROGATION_VIEW && statics.interrogationPhase == 0; },
                     .act = tapAt(310, 130),
                     .litX = 310,
                     .litY = 120});
    stops.push_back({.name = "approaches again",
                     .reached = [=] { return top() == STATE_INTERROGATION_VIEW && statics.interrogationPhase == 1; },
                     .act = tapAt(310, 185),
                     .litX = 310,
                     .litY = 175});
    // While the box asks, the top bar names the room (its title, in the label's light ink), not the
    // question the box offers.
    auto topBarNamesTheRoom = [&test] {
        constexpr uint16_t kLabelInk = rgb565(0xD0ECF8);
        EXPECT_GT(test.pixelsIn(200, 10, 400, 40, kLabelInk), 100) << "the room's name in the top bar";
        EXPECT_EQ(textOf(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL)), "Interview room");
    };
    stops.push_back({.name = "proof asked",
                     .reached = dialogue(true),
                     .act = tapAt(310, 130),
                     .litX = 310,
                     .litY = 120,
                     .check = topBarNamesTheRoom});
    stops.push_back({.name = "evidence to show",
                     .reached = [=] { return browsing(BROWSER_EVIDENCE); },
                     .act = tapAt(kNextPageX, kNextPageY),
                     .litX = 54,
                     .litY = 275,
                     .check = [] { EXPECT_EQ(statics.collectedObjectCount, 4); }});
    stops.push_back({.name = "latch shown",
                     .reached = [=] { return browsing(BROWSER_EVIDENCE) && statics.browserPage == 1; },
                     .act = tapAt(kPageButtonX, kPageButtonY),
                     .litX = 54,
                     .litY = 275,
                     .check = [] { EXPECT_EQ(shownObject(), kLatch); }});
    stops.push_back({.name = "latch refused",
                     .reached = dialogue(false),
                     .act = tapAt(400, 140),
                     .litX = 720,
                     .litY = 300,
                     .check = [] {
                         EXPECT_EQ((*statics.references.caseObjects)[kWitness * kCaseObjectWords + kBitFieldB] & 1, 0);
                     }});
    stops.push_back({.name = "proof asked again",
                     .reached = dialogue(true),
                     .act = tapAt(310, 130),
                     .litX = 310,
                     .litY = 120,
                     .check = topBarNamesTheRoom});
    stops.push_back({.name = "evidence again",
                     .reached = [=] { return browsing(BROWSER_EVIDENCE); },
                     .act = tapAt(kNextPageX, kNextPageY),
                     .litX = 54,
                     .litY = 275});
    stops.push_back({.name = "latch again",
                     .reached = [=] { return browsing(BROWSER_EVIDENCE) && statics.browserPage == 1; },
                     .act = tapAt(kNextPageX, kNextPageY),
                     .litX = 54,
                     .litY = 275});
    stops.push_back({.name = "ticket shown",
                     .reached = [=] { return browsing(BROWSER_EVIDENCE) && statics.browserPage == 2; },
                     .act = tapAt(kPageButtonX, kPageButtonY),
                     .litX = 54,
                     .litY = 275,
                     .check =
                         [] {
                             EXPECT_EQ(shownObject(), kTicket);
                             // The flag the lens raised is listed on the ticket's page.
                             EXPECT_EQ((*statics.references.drawListCount)[0], 1);
                         }});
    stops.push_back({.name = "confession",
                     .reached = dialogue(false),
                     .act = tapAt(400, 140),
                     .litX = 720,
                     .litY = 300,
                     .check = [&test] {
                         EXPECT_EQ((*statics.references.caseObjects)[kWitness * kCaseObjectWords + kBitFieldB] & 1, 1);
                         // The interview is over, and the bar under the confession (the interview's, which
                         // the view below the dialogue writes each time it is painted) asks for nothing.
                         const ByteArray* bar =
                             Game::getText(static_cast<int16_t>(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT)));
                         ASSERT_NE(bar, nullptr);
                         const std::string words(reinterpret_cast<const char*>(&(*bar)[0]),
                                                 static_cast<std::size_t>(bar->length));
                         EXPECT_EQ(words.find("hoose"), std::string::npos) << words;
                     }});
    stops.push_back(loadingStop("hallway", kHarbourMastersHouse));
    // Two pieces were presented, the second the right one; two approaches were chosen, the second
    // the right one (taken up again after the wrong piece, which chose nothing).
    stops.push_back({.name = "hallway again",
                     .reached = [=] { return inView(kHarbourMastersHouse); },
                     .act = {},
                     .litX = 468,
                     .litY = 250,
                     .check =
                         [] {
                             EXPECT_EQ(statistic(STAT_RIGHT_EVIDENCE), 1);
                             EXPECT_EQ(statistic(STAT_EVIDENCE_SHOWN), 2);
                             EXPECT_EQ(statistic(STAT_RIGHT_APPROACHES), 1);
                             EXPECT_EQ(statistic(STAT_APPROACHES), 2);
                         }});
}

namespace {

TEST_F(CaseworkTest, TheCaseFileTheSweepsAndTheInterviewLeadToTheWatchmansConfession) {
    std::vector<StoryStop> stops = openingStops();
    addCaseworkStops(*this, stops);
    const StoryRun run = play(stops);

    expectPlayedThrough(run, stops);
}

}  // namespace
