// The sample story's talk in the Harbour Office: the clerk's words with his portrait, the key box's
// code typed wrong and then right, and the key chosen in the examine panel on the night safe.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/text_box.h"
#include "game/game.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "tests/game/game_statics.h"
#include "tests/game/story/chapters.h"
#include "tests/support/sample_ids.h"

using namespace sample;

namespace {

class TalkTest : public StoryTest {};

// The white of the texts.
constexpr uint16_t kWhiteInk = rgb565(0xFFFFFF);
// The first font's dark ink, which reads on light bars only.
constexpr uint32_t kDarkNameInk = 0x1A2E6B;

bool inOfficeAtRest() { return top() == STATE_LOCATION_VIEW && !Game::isAnyScriptRunning(); }

std::string dialogueText() { return textOf(statics.dialogueText); }

// The line of the HUD bar (element 7 of layer 10).
std::string barText() { return textOf(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT)); }

bool keyHeld() {
    ShortArray* records = statics.references.objectRecords;
    constexpr int kKeyRecordAt = kKeyRecord * kObjectRecordWords;
    return records != nullptr && records->length > kKeyRecordAt && ((*records)[kKeyRecordAt] & 1) != 0;
}

// The top bar's label (the overlay layer's GUI_OVERLAY_LABEL) as the player sees it: its text's width in its font,
// and the runs of its white ink along the bar (from, to), a run ending where 15 columns in a row show none,
// more than a space between words.
struct TopBarLabel {
    int textWidth = 0;
    std::vector<std::pair<int, int>> runs;
};
TopBarLabel topBarLabel(const StoryTest& test) {
    TopBarLabel label;
    ShortArray* elements = drawing::elementLayer(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, "topBarLabel");
    ByteArray* text = Game::getText(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL));
    if (elements == nullptr || text == nullptr) {
        return label;
    }
    const int flags = drawing::elementField(elements, GUI_OVERLAY_LABEL, GuiElement::FLAGS);
    label.textWidth = Sprite::stringWidthRange(drawing::textFont(flags), text, 0, -1, false, false);
    constexpr int kGap = 15;
    int last = -kGap - 1;
    for (int x = 0; x < 800; ++x) {
        if (test.pixelsIn(x, 0, 1, 64, kWhiteInk) == 0) {
            continue;
        }
        if (x - last > kGap) {
            label.runs.emplace_back(x, x);
        }
        label.runs.back().second = x;
        last = x;
    }
    return label;
}

// The digit a window of the opened key box shows: its ink is the sample's yellow where the digit has
// a dot (the dash's middle for none).
constexpr uint32_t kDigitInk = 0xFFE066;

// Key k of the opened key box (1 to 9, none, 0, none), on the screen; digit d is on key d - 1, 0
// on key 10.
int keyX(int key) { return 328 + 72 * (key % 3); }
int keyY(int key) { return 220 + 46 * (key / 3); }
int keyOf(int digit) { return digit == 0 ? 10 : digit - 1; }

// The stops that type a code with a click on each key: the stop before clicks the first key, each
// digit typed shows before the next key is clicked, and the stop after sees what the last click did.
// The check runs with three digits typed.
void typeCode(std::vector<StoryStop>& stops, const std::string& name, const std::array<int, 4>& digits,
              std::function<void()> threeDigitsCheck = {}) {
    for (int typed = 1; typed < 4; ++typed) {
        const int next = keyOf(digits[static_cast<std::size_t>(typed)]);
        stops.push_back({.name = name + " digit " + std::to_string(typed) + " typed",
                         .reached = [typed] { return top() == STATE_FOCUS_VIEW && statics.codeDigitCount == typed; },
                         .act = tapAt(keyX(next), keyY(next)),
                         .litX = 288,
                         .litY = 250,
                         .check = typed == 3 ? threeDigitsCheck : nullptr});
    }
}

}  // namespace

void addTalkStops(StoryTest& test, std::vector<StoryStop>& stops) {
    // The counter window, whose hotspot the office shows at (496, 176, 64, 64): a click uses it.
    stops.back().act = tapAtScene(528, 208);
    // The clerk speaks on the left with his portrait (speaker 3) under the text box.
    stops.push_back({.name = "clerk speaks",
                     .reached = [] { return top() == STATE_DIALOG_BOX && statics.dialogPageComplete != 0; },
                     .act = tapAt(600, 140),
                     .litX = 192,
                     .litY = 340,
                     .check =
                         [&test] {
                             EXPECT_EQ(statics.dialogSpeaker, kClerkSpeaker);
                             EXPECT_EQ(dialogueText().rfind("Out at night? Not me.", 0), 0u) << dialogueText();
                             EXPECT_EQ(test.shown(192, 340), rgb565(0x17324D)) << "the portrait's coat";
                             EXPECT_EQ(test.shown(192, 255), rgb565(0xF2C9A0)) << "the portrait's face";
                             EXPECT_GT(test.pixelsIn(40, 110, 720, 40, kWhiteInk), 500)
                                 << "the clerk's words in the text box";
                             // The "go on" sign covers none of his words: no text ink in its box.
                             const int sign = statics.dialogNextInstance;
                             ASSERT_GE(sign, 0) << "the sign";
                             const int signWidth = (*statics.references.spriteInstanceBoxWidth)[sign];
                             const int signHeight = (*statics.references.spriteInstanceBoxHeight)[sign];
                             EXPECT_GT(signWidth * signHeight, 0) << "the sign drawn";
                             const int signX = (*statics.references.spriteInstanceBoxX)[sign];
                             const int signY = (*statics.references.spriteInstanceBoxY)[sign];
                             EXPECT_EQ(test.pixelsIn(signX, signY, signWidth, signHeight, kWhiteInk), 0)
                                 << "the clerk's words under the sign";
                         }});
    stops.push_back({.name = "office after the talk",
                     .reached = inOfficeAtRest,
                     .act = tapAtScene(472, 220),
                     .litX = 472,
                     .litY = 220,
                     .check = [] { EXPECT_EQ(statics.dialogSpeaker, -1); }});
    // The key box opens as a focus view with a keypad, its four windows empty.
    stops.push_back(
        {.name = "key box open",
         .reached = [] { return top() == STATE_FOCUS_VIEW && statics.focusChainMode != 0; },
         .act = tapAt(keyX(keyOf(4)), keyY(keyOf(4))),
         .litX = 288,
         .litY = 250,
         .check =
             [&test] {
                 for (int window = 0; window < 4; ++window) {
                     EXPECT_EQ(test.shown(322 + 52 * window, 163), rgb565(kDigitInk)) << "window " << window;
                 }
                 EXPECT_EQ(test.shown(keyX(1), keyY(1) - 15), rgb565(0xDDDDDD)) << "a key";
                 // Every key drawn shows what it types: no blank key.
                 for (int key = 0; key < 12; ++key) {
                     const int keyFace = test.pixelsIn(keyX(key) - 30, keyY(key) - 18, 60, 36, rgb565(0xDDDDDD));
                     const int digit = test.pixelsIn(keyX(key) - 30, keyY(key) - 18, 60, 36, rgb565(0x1B1B1B));
                     EXPECT_TRUE(keyFace < 100 || digit > 20) << "key " << key << ": a face of " << keyFace
                                                              << " pixels with " << digit << " pixels of its digit";
                 }
                 EXPECT_GT(test.pixelsIn(20, 71, 762, 57, kWhiteInk), 100) << "the message over the keypad";
                 // The message stands in the middle of its box (71 to 127), clear of its edges.
                 int first = -1;
                 int last = -1;
                 for (int y = 71; y < 128; ++y) {
                     if (test.pixelsIn(20, y, 762, 1, kWhiteInk) > 0) {
                         first = first < 0 ? y : first;
                         last = y;
                     }
                 }
                 EXPECT_LE(std::abs((first - 71) - (127 - last)), 8)
                     << "the message's rows " << first << " to " << last << " in its box";
             }});
    typeCode(stops, "wrong", {4, 3, 2, 1});
    // A wrong code: a notice over the keypad, below its message box, which stays whole; nothing is
    // opened and the windows are empty again.
    stops.push_back({.name = "wrong code",
                     .reached = [] { return top() == STATE_POPUP_MENU; },
                     .act = tapAt(210, 225),
                     .litX = 400,
                     .litY = 225,
                     .check =
                         [&test] {
                             EXPECT_GT(test.pixelsIn(200, 150, 400, 160, kWhiteInk), 100) << "the notice's words";
                             EXPECT_GT(test.pixelsIn(20, 71, 762, 57, kWhiteInk), 100) << "the message over the keypad";
                             EXPECT_EQ(test.pixelsIn(20, 129, 180, 20, kWhiteInk), 0)
                                 << "below the message box, left of the notice";
                             EXPECT_FALSE(keyHeld());
                             EXPECT_EQ(statics.codeDigitCount, 0);
                         }});
    stops.push_back(
        {.name = "key box again",
         .reached =
             [] { return top() == STATE_FOCUS_VIEW && statics.codeDigitCount == 0 && !Game::isAnyScriptRunning(); },
         .act = tapAt(keyX(keyOf(1)), keyY(keyOf(1))),
         .litX = 288,
         .litY = 250,
         .check =
             [&test] { EXPECT_EQ(test.shown(322, 163), rgb565(kDigitInk)) << "the first window is empty again"; }});
    // Three digits typed show in the windows (the top row of 1, 8 and 5 has its middle dot), the fourth
    // window still empty.
    typeCode(stops, "right", {1, 8, 5, 2}, [&test] {
        for (int window = 0; window < 4; ++window) {
            EXPECT_EQ(test.shown(321 + 52 * window, 150) == rgb565(kDigitInk), window < 3) << "window " << window;
        }
    });
    // The right code: the view closes, and the night key is held, which a notification tells.
    stops.push_back({.name = "key taken",
                     .reached = [] { return top() == STATE_POPUP_MENU; },
                     .act = tapAt(400, 200),
                     .litX = 400,
                     .litY = 200,
                     .check =
                         [&test] {
                             // The key's name reads white on the popup's dark red.
                             EXPECT_GT(test.pixelsIn(200, 100, 400, 280, kWhiteInk), 30) << "the key's name";
                             EXPECT_EQ(test.pixelsIn(200, 100, 400, 280, rgb565(kDarkNameInk)), 0) << "no dark ink";
                             EXPECT_TRUE(keyHeld());
                             EXPECT_EQ(statics.examineItemCount, 1);
                             EXPECT_EQ(statics.focusLayer, -1);
                             EXPECT_EQ(Game::getFlagLevel(kLedgerFlag), 0);
                         }});
    // The night safe, now selectable, takes an item: the examine panel offers the key.
    stops.push_back({.name = "office with the key",
                     .reached = inOfficeAtRest,
                     .act = tapAtScene(580, 268),
                     .litX = 580,
                     .litY = 268});
    stops.push_back({.name = "examine panel",
                     .reached = [] { return top() == STATE_EXAMINE_PANEL; },
                     .act = tapAt(399, 424),
                     .litX = 400,
                     .litY = 300,
                     .check =
                         [&test] {
                             EXPECT_EQ(statics.examineItemCount, 1);
                             // The key's bit in the reel's one row, beside the safe.
                             const int rowX = statics.examinePanelX[0] + 4;
                             const int rowY = statics.examinePanelX[1] + 23;
                             // In any of the reel's three palettes (the expected item blinks in the third).
                             const uint16_t key = test.shown(rowX + 31, rowY + 24);
                             EXPECT_TRUE(key == rgb565(0xFFE066) || key == rgb565(0xB4A050) || key == rgb565(0xFFFFFF))
                                 << "the key in the reel: " << key;
                             EXPECT_EQ(barText(), "From the key box.");
                             // The key's name beside the row, white on a dark panel rimmed in light grey.
                             const int nameX = statics.examineOnRight != 0 ? statics.examinePanelX[0] - 176
                                                                           : statics.examinePanelX[0] + 63;
                             const int nameY = statics.examinePanelX[1] +
                                               (statics.examineScroll + statics.examineRowOffset) * 54 + 147;
                             EXPECT_GT(test.pixelsIn(nameX, nameY, 166, 22, kWhiteInk), 30) << "the item's name";
                             EXPECT_GT(test.pixelsIn(nameX, nameY, 166, 22, rgb565(0x000000)), 2000)
                                 << "its dark panel";
                             // The top bar's ticker runs across the whole bar: its copies reach into the
                             // bar's right third, and one stands whole away from the bar's ends.
                             const TopBarLabel label = topBarLabel(test);
                             ASSERT_FALSE(label.runs.empty()) << "the ticker";
                             EXPECT_GT(label.runs.back().second, 2 * 800 / 3) << "the ticker in the bar's right third";
                             const bool whole = std::any_of(label.runs.begin(), label.runs.end(), [&label](auto run) {
                                 return run.first > 0 && run.second < 799 &&
                                        std::abs(run.second - run.first + 1 - label.textWidth) <= 2;
                             });
                             EXPECT_TRUE(whole) << "a copy of the ticker's " << label.textWidth
                                                << " pixels whole; the first of " << label.runs.size() << " runs: "
                                                << label.runs.front().first << " to " << label.runs.front().second;
                         }});
    // The key is right: the ledger's flag rises and tells what it says; the safe is done with.
    stops.push_back({.name = "ledger found",
                     .reached = [] { return top() == STATE_POPUP_MENU && Game::getFlagLevel(kLedgerFlag) == 1; },
                     .act = tapAt(400, 200),
                     .litX = 400,
                     .litY = 200,
                     .check =
                         [] {
                             CActor* safe = CActor::findById(kNightSafe);
                             ASSERT_NE(safe, nullptr);
                             EXPECT_EQ(world::word(safe, world::ActorWord::state), 0) << "the safe is done with";
                         }});
    stops.push_back(
        {.name = "office at the end", .reached = inOfficeAtRest, .act = {}, .litX = 100, .litY = 150, .check = [] {
             EXPECT_EQ(statics.currentLocation, kHarbourOffice);
         }});
}

namespace {

TEST_F(TalkTest, TheClerkTellsTheCodeThatOpensTheKeyBoxAndTheKeyOpensTheNightSafe) {
    std::vector<StoryStop> stops = openingStops();
    addTalkStops(*this, stops);
    const StoryRun run = play(stops);

    expectPlayedThrough(run, stops);
}

}  // namespace
