// The sample story's menus: from the Harbour Office the player opens the in-game menu, saves, goes
// back to the main menu, meets the difficulty list and the question before a saved game is replaced,
// looks at the settings, continues the saved game, pauses and resumes (which opens the menu again),
// reads the help's topics and the settings from the menu, reads the credits that "About" rolls, and
// quits from the main menu.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/input.h"
#include "game/screens/main_menu.h"
#include "game/screens/popup_menu.h"
#include "game/states.h"
#include "tests/game/game_statics.h"
#include "tests/game/story/chapters.h"
#include "tests/game/story/controls_and_cues.h"
#include "tests/game/story/player_host.h"
#include "tests/support/sample_ids.h"
#include "tests/support/sample_story.h"

using namespace sample;

namespace {

// The colours of the sample's fonts, as the screen (RGB 565) shows them.
constexpr uint16_t kWhiteInk = 0xFFFF;
constexpr uint16_t kYellowInk = rgb565(0xFFEE88);
constexpr uint16_t kGreenInk = rgb565(0x8BE28B);
// The credits' text (text pack 45, text 0) as the scroller shows it.
constexpr int32_t kCreditsText = 45 << 8;

class MenusTest : public StoryTest {};

// A check that a text in the ink is in the rectangle.
std::function<void()> expectInk(const StoryTest& test, const char* what, int x, int y, int w, int h,
                                uint16_t colour) {
    return [=, &test] { EXPECT_GT(test.pixelsIn(x, y, w, h, colour), 20) << what; };
}

// The top popup's field, -1 without one.
int popupField(int field) {
    const int topIndex = statics.menuDepth - 1;
    return topIndex >= 0 ? (*statics.references.menuStack)[topIndex * MenuTemplate::SIZE + field] : -1;
}

bool popupOpen(int listSource) {
    return top() == STATE_POPUP_MENU && popupField(MenuTemplate::listSource) == listSource &&
           statics.popupHeight >= statics.popupTargetHeight;
}

// The main menu's last button, "Quit" ("Continue" stands first over a saved game).
int lastButton() { return screens::mainMenuButtonCount() - 1; }

int popupSelection() { return (*statics.references.drawListSelection)[1]; }

// The in-game menu, fully open, with the given item of its list selected: 0 "Resume", 1 "Options",
// 2 "Help", 3 "Save", 4 "Main menu" in the office.
std::function<bool()> inGameMenuOn(int item) {
    return [item] { return popupOpen(1) && popupSelection() == item; };
}

// The in-game menu's scroll arrows and its three rows from y 150.
const std::function<void()> kMenuUp = tapAt(400, 128);
std::function<void()> menuRow(int row) { return tapAt(400, 180 + 60 * row); }
// The softkeys' zones at the bottom corners.
const std::function<void()> kLeftSoftkey = tapAt(50, 440);
// The main menu's up arrow, drawn above its first button. A one-line notice closes on a tap on it.
const std::function<void()> kMainMenuUpArrow = tapAt(400, 227);
const std::function<void()> kNoticePanel = tapAt(400, 225);
const std::function<void()> kRightSoftkey = tapAt(750, 440);

// The name the topics page shows: its element 9's text.
std::string shownTopicName() { return textOf(Game::getElementParam(GUI_PAGE_TOPICS, 9)); }

void focusLost() {
    // The shell lets the first loss after start pass, as the device does.
    ScriptedInput::focus(false);
    ScriptedInput::focus(false);
}

// The question before a saved game is replaced: its two answers stand on the game's two buttons (x 221,
// y 192 and 252, 358 x 60, inside a rim of 3 pixels), the chosen one on the highlighted button. Each
// answer's word stands in the middle of its button, and both are drawn in one look: the second font
// with the letter spacing of the chosen answer's palette, so that each word's ink is as much narrower
// than its width in that look as the other's.
constexpr int kAnswerButtonX = 221;
constexpr int kAnswerButtonY = 192;
constexpr int kAnswerButtonPitch = 60;
constexpr int kAnswerButtonWidth = 358;
constexpr int kAnswerButtonRim = 3;
constexpr int kChosenPalette = 1;

// The box round the ink of the fonts' colours inside the button's rim.
struct InkBox {
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
};

InkBox answerInk(const StoryTest& test, int row) {
    std::vector<uint16_t> inks;
    for (int font = 0; font < 2; ++font) {
        for (uint32_t ink : sampleFontInks(font)) {
            inks.push_back(rgb565(ink));
        }
    }
    InkBox box;
    const int top = kAnswerButtonY + kAnswerButtonPitch * row + kAnswerButtonRim;
    for (int y = top; y < top + kAnswerButtonPitch - 2 * kAnswerButtonRim; ++y) {
        for (int x = kAnswerButtonX + kAnswerButtonRim; x < kAnswerButtonX + kAnswerButtonWidth - kAnswerButtonRim; ++x) {
            if (std::find(inks.begin(), inks.end(), test.shown(x, y)) == inks.end()) {
                continue;
            }
            box.top = box.top < 0 ? y : box.top;
            box.bottom = y;
            box.left = box.left < 0 ? x : std::min(box.left, x);
            box.right = std::max(box.right, x);
        }
    }
    return box;
}

// The width of list 1's item in the second font with the chosen answer's spacing.
int widthInTheChosenLook(int item) {
    auto* font = static_cast<Sprite*>((*statics.references.fonts)[1]);
    const auto* texts = static_cast<ShortArray*>((*statics.references.drawListText)[1]);
    ByteArray* text = texts != nullptr ? Game::getText((*texts)[item]) : nullptr;
    if (font == nullptr || text == nullptr) {
        return -1;
    }
    const int32_t palette = font->currentPalette;
    const int32_t spacing = font->charSpacing;
    font->currentPalette = kChosenPalette;
    Game::setFontSpacing(font);
    const int width = Sprite::stringWidthRange(font, text, 0, -1, false, false);
    font->currentPalette = palette;
    font->charSpacing = spacing;
    return width;
}

void expectAnswersOnTheirButtons(const StoryTest& test) {
    int margins[2] = {};
    for (int row = 0; row < 2; ++row) {
        const InkBox ink = answerInk(test, row);
        ASSERT_GE(ink.top, 0) << "answer " << row << ": no word on its button";
        const int above = ink.top - (kAnswerButtonY + kAnswerButtonPitch * row + kAnswerButtonRim);
        const int below = kAnswerButtonY + kAnswerButtonPitch * (row + 1) - kAnswerButtonRim - 1 - ink.bottom;
        EXPECT_LE(std::abs(above - below), 4)
            << "answer " << row << ": " << above << " pixels of its button above the word, " << below << " below";
        margins[row] = widthInTheChosenLook(row) - (ink.right - ink.left + 1);
    }
    EXPECT_EQ(margins[0], margins[1]) << "the answers drawn in different looks (width less ink: " << margins[0]
                                      << " and " << margins[1] << ")";
}

}  // namespace

void addSaveStops(StoryTest& test, std::vector<StoryStop>& stops) {
    stops.back().act = kRightSoftkey;
    auto ink = [&test](const char* what, int x, int y, int w, int h, uint16_t colour) {
        return expectInk(test, what, x, y, w, h, colour);
    };
    const std::vector<StoryStop> chapter = {
        // The softkey opens the in-game menu: its title and first rows.
        {.name = "in-game menu",
         .reached = inGameMenuOn(0),
         .act = kMenuUp,
         .litX = 400,
         .litY = 184,
         .check =
             [=] {
                 ink("Paused", 190, 85, 420, 20, kGreenInk)();
                 ink("Resume", 220, 170, 360, 30, kYellowInk)();
                 ink("Options", 220, 228, 360, 30, kWhiteInk)();
             }},
        {.name = "menu on main menu", .reached = inGameMenuOn(4), .act = kMenuUp, .litX = 400, .litY = 184},
        {.name = "menu on save",
         .reached = inGameMenuOn(3),
         .act = menuRow(1),
         .litX = 400,
         .litY = 184,
         .check = ink("Save", 220, 228, 360, 30, kYellowInk)},
        {.name = "saved notice",
         .reached = [] { return popupOpen(-1) && popupField(MenuTemplate::title) == 0x1A03 && statics.menuDepth == 2; },
         .act = kNoticePanel,
         .litX = 400,
         .litY = 225,
         .check =
             [=] {
                 EXPECT_TRUE(Game::hasSaveData());
                 ink("Game saved.", 200, 120, 400, 200, kGreenInk)();
             }},
        {.name = "menu after saving", .reached = inGameMenuOn(0), .act = kMenuUp, .litX = 400, .litY = 184},
        {.name = "menu on main menu again",
         .reached = inGameMenuOn(4),
         .act = menuRow(2),
         .litX = 400,
         .litY = 184,
         .check = ink("Main menu", 220, 288, 360, 30, kYellowInk)},
        // Back in the main menu, "Continue" is offered.
        {.name = "main menu with continue",
         .reached = [] { return top() == STATE_MAIN_MENU && statics.loadingCount == 0; },
         .act = {},
         .litX = 400,
         .litY = 277,
         .check = ink("Continue", 220, 257, 360, 40, kYellowInk)},
    };
    stops.insert(stops.end(), chapter.begin(), chapter.end());
}

void addCreditsStops(StoryTest& test, std::vector<StoryStop>& stops, const std::string& when) {
    stops.back().act = kMainMenuUpArrow;
    const std::vector<StoryStop> chapter = {
        {.name = "quit highlighted " + when,
         .reached = [] { return top() == STATE_MAIN_MENU && statics.listSelection == lastButton(); },
         .act = kMainMenuUpArrow,
         .litX = 400,
         .litY = 277},
        {.name = "about highlighted " + when,
         .reached = [] { return top() == STATE_MAIN_MENU && statics.listSelection == lastButton() - 1; },
         .act = tapAt(50, 430),
         .litX = 400,
         .litY = 277},
        {.name = "loading the credits " + when,
         .reached = [] { return loadingDone(kCredits); },
         .act = tapAt(400, 450),
         .litX = 400,
         .litY = 220},
        // The player drags the text, which follows the stylus, and leaves with the left softkey.
        // The text names the program's version where it says "Version", and ends with its last line whole.
        {.name = "credits " + when,
         .reached = [] { return top() == STATE_TEXT_SCROLLER; },
         .act = dragAt(400, 300, 400, 150),
         .litX = -1,
         .litY = -1,
         .check =
             [&test] {
                 expectInk(test, "the scrolling credits", 0, 64, 800, 324, kWhiteInk)();
                 const ByteArray* bytes = Game::getText(kCreditsText);
                 ASSERT_NE(bytes, nullptr);
                 const std::string text(reinterpret_cast<const char*>(&(*bytes)[0]),
                                        static_cast<std::size_t>(bytes->length));
                 EXPECT_TRUE(text.ends_with("\nVersion 1.0\r\nThank you for playing.")) << text;
                 // "About" shows them before any case is played: they tell nothing of how the case ends.
                 for (const char* told : {"who did it", "clerk", "opened at night"}) {
                     EXPECT_EQ(text.find(told), std::string::npos) << "the credits tell \"" << told << "\"";
                 }
             }},
        // A tap on the text, where the main menu has its first button, is only a tap on the text, and
        // a tap on the scroller's skip zone (the right softkey's corner, which shows no button: its
        // skip leaves nothing) leaves nothing behind either: neither is kept to press a button of
        // the main menu once the credits are left. "Done", the left softkey, leaves them.
        {.name = "credits dragged " + when,
         .reached = [] { return top() == STATE_TEXT_SCROLLER; },
         .act = tapAt(400, 277),
         .litX = -1,
         .litY = -1,
         .check = expectInk(test, "the credits after the drag", 0, 64, 800, 324, kWhiteInk)},
        // The skip zone's tap is off every control on purpose: that it leaves nothing is the point.
        {.name = "credits tapped " + when,
         .reached = [] { return top() == STATE_TEXT_SCROLLER; },
         .act = unchecked(tapAt(750, 440)),
         .litX = -1,
         .litY = -1,
         .check = [] { EXPECT_EQ(statics.references.rightSoftkeyShown, nullptr) << "a button on the skip zone"; }},
        {.name = "credits done tapped " + when,
         .reached = [] { return top() == STATE_TEXT_SCROLLER; },
         .act = tapAt(50, 440),
         .litX = -1,
         .litY = -1},
        {.name = "main menu after the credits " + when,
         .reached = [] { return top() == STATE_MAIN_MENU && statics.loadingCount == 0 && statics.stateLevel == 0; },
         .act = {},
         .litX = 400,
         .litY = 277},
    };
    stops.insert(stops.end(), chapter.begin(), chapter.end());
}

namespace {

TEST_F(MenusTest, ThePlayerSavesGoesBackToTheMainMenuContinuesAndQuits) {
    std::vector<StoryStop> stops = openingStops();
    addSaveStops(*this, stops);
    // "New game" lists the difficulties, and choosing one asks before the saved game is replaced.
    stops.back().act = tapAt(400, 337);
    auto expectInk = [this](const char* what, int x, int y, int w, int h, uint16_t colour) {
        return ::expectInk(*this, what, x, y, w, h, colour);
    };
    const std::vector<StoryStop> chapter = {
        {.name = "difficulty list after a save",
         .reached = [] { return onPage(kDifficultyLayer); },
         .act = tapAt(400, 228),
         .litX = 400,
         .litY = 232,
         .check =
             [=] {
                 expectInk("Choose a difficulty", 0, 30, 800, 60, kYellowInk)();
                 expectInk("Calm sea", 220, 215, 360, 35, kYellowInk)();
                 expectInk("Steady wind", 220, 273, 360, 35, kGreenInk)();
                 expectInk("its description", 40, 110, 720, 60, kYellowInk)();
             }},
        {.name = "overwrite question",
         .reached = [] { return popupOpen(11); },
         .act = tapAt(400, 282),
         .litX = 400,
         .litY = 250,
         .check =
             [=, this] {
                 expectInk("New game", 190, 100, 420, 100, kGreenInk)();
                 expectAnswersOnTheirButtons(*this);
             }},
        {.name = "difficulty list again",
         .reached = [] { return onPage(kDifficultyLayer) && statics.menuDepth == 0; },
         .act = kLeftSoftkey,
         .litX = 400,
         .litY = 232},
        {.name = "main menu for the settings",
         .reached = [] { return top() == STATE_MAIN_MENU; },
         .act = tapAt(400, 395),
         .litX = 400,
         .litY = 277},
        {.name = "settings",
         .reached = [] { return onPage(GUI_PAGE_OPTIONS); },
         .act = kRightSoftkey,
         .litX = 400,
         .litY = 238,
         .check =
             [=] {
                 expectInk("Settings", 0, 80, 800, 60, kYellowInk)();
                 expectInk("Sound", 230, 230, 250, 20, kGreenInk)();
                 expectInk("On", 480, 230, 90, 20, kGreenInk)();
                 expectInk("Clue markers", 230, 350, 250, 20, kYellowInk)();
             }},
        // Continue restores the office as it was saved: the clerk's flag stays raised, so the arrival
        // script does not run again.
        {.name = "main menu to continue",
         .reached = [] { return top() == STATE_MAIN_MENU && statics.menuDepth == 0; },
         .act = tapAt(400, 277),
         .litX = 400,
         .litY = 277},
        {.name = "loading the saved game",
         .reached = [] { return top() == STATE_LOADING_PROGRAM && statics.currentLocation == kHarbourOffice; },
         .act = tapAt(400, 450),
         .litX = 400,
         .litY = 220},
        {.name = "office continued",
         .reached =
             [] { return top() == STATE_LOCATION_VIEW && !Game::isAnyScriptRunning() && statics.stateLevel == 0; },
         .act = focusLost,
         .litX = 100,
         .litY = 150,
         .check =
             [] {
                 EXPECT_EQ(statics.currentLocation, 9);
                 EXPECT_EQ(Game::getFlagLevel(kClerkFlag), 1);
             }},
        // The game pauses while its window is away, and opens its menu when it comes back.
        {.name = "paused",
         .reached = [] { return statics.paused != 0; },
         .act = [] { ScriptedInput::focus(true); },
         .litX = -1,
         .litY = -1},
        {.name = "menu after the pause", .reached = inGameMenuOn(0), .act = menuRow(2), .litX = 400, .litY = 184},
        {.name = "help",
         .reached = [] { return popupOpen(3); },
         .act = tapAt(400, 240),
         .litX = 400,
         .litY = 250,
         .check = [=] { expectInk("How to play", 200, 150, 400, 150, kYellowInk)(); }},
        // The second row, under the topic's name, pages to the next topic.
        {.name = "topics",
         .reached = [] { return onPage(GUI_PAGE_TOPICS); },
         .act = tapAt(400, 288),
         .litX = 400,
         .litY = 221,
         .check =
             [=, this] {
                 expectInk("How to play", 0, 30, 800, 60, kYellowInk)();
                 expectInk("Looking around", 0, 207, 800, 28, kWhiteInk)();
                 expectInk("its text", 40, 262, 720, 120, kWhiteInk)();
                 // The page's two rows each reach one topic: no more may be listed.
                 auto* topics = static_cast<ShortArray*>((*statics.references.topicLists)[statics.topicList]);
                 EXPECT_LE(topics->length / 4, 2) << "topics the page's two rows cannot all reach";
                 // The page takes no taps on a text's scroll arrows, so a topic's text fits its box.
                 EXPECT_LE(statics.textScrollRest, 0) << "the first topic's text fits its box";
                 // The page takes taps on its two rows only (x 200 to 600): beside the topic's name
                 // nothing looks like a control, only its band shows; a line says what the rows do.
                 constexpr uint16_t kBand = rgb565(0x3366AA);
                 EXPECT_EQ(pixelsNotIn(0, 207, 200, 28, kBand), 0) << "a mark left of the topic's name";
                 EXPECT_EQ(pixelsNotIn(600, 207, 200, 28, kBand), 0) << "a mark right of the topic's name";
                 expectInk("how the rows page", 0, 140, 800, 30, kYellowInk)();
                 EXPECT_TRUE(shownTopicName().ends_with("(1 of 2)")) << shownTopicName();
             }},
        // The topics go round: the last one's name says that it is the last.
        {.name = "second topic",
         .reached = [] { return onPage(GUI_PAGE_TOPICS) && statics.pageItem == 1; },
         .act = kLeftSoftkey,
         .litX = 400,
         .litY = 221,
         .check =
             [=] {
                 expectInk("its text", 40, 262, 720, 120, kWhiteInk)();
                 EXPECT_LE(statics.textScrollRest, 0) << "the second topic's text fits its box";
                 EXPECT_TRUE(shownTopicName().ends_with("(2 of 2)")) << shownTopicName();
             }},
        {.name = "menu after the topics", .reached = inGameMenuOn(0), .act = menuRow(1), .litX = 400, .litY = 184},
        {.name = "settings from the menu",
         .reached = [] { return onPage(GUI_PAGE_OPTIONS) && statics.raisedMenu != 0; },
         .act = kRightSoftkey,
         .litX = 400,
         .litY = 173,
         .check =
             [=] {
                 expectInk("Settings", 0, 15, 800, 60, kYellowInk)();
                 expectInk("Sound", 230, 165, 250, 20, kGreenInk)();
             }},
        {.name = "menu after the settings", .reached = inGameMenuOn(0), .act = kMenuUp, .litX = 400, .litY = 184},
        {.name = "menu on main menu to quit", .reached = inGameMenuOn(4), .act = menuRow(2), .litX = 400, .litY = 184},
        // "About", the button before the last: the up arrow wraps the highlight round to "Quit" and
        // then to it, and the left softkey's corner confirms it. The text scroller rolls its text over
        // the harbour at dusk; "Done", the left softkey, goes back to the main menu.
        {.name = "main menu for the credits",
         .reached = [] { return top() == STATE_MAIN_MENU && statics.loadingCount == 0; },
         .act = kMainMenuUpArrow,
         .litX = 400,
         .litY = 277},
        {.name = "quit highlighted first",
         .reached = [] { return top() == STATE_MAIN_MENU && statics.listSelection == 5; },
         .act = kMainMenuUpArrow,
         .litX = 400,
         .litY = 277},
        {.name = "about highlighted",
         .reached = [] { return top() == STATE_MAIN_MENU && statics.listSelection == 4; },
         .act = tapAt(50, 430),
         .litX = 400,
         .litY = 277},
        {.name = "loading the credits",
         .reached = [] { return loadingDone(kCredits); },
         .act = tapAt(400, 450),
         .litX = 400,
         .litY = 220},
        // Above and below the band, between the softkeys' panels, nothing is left of the loading screen.
        // "Done", the left softkey, goes back to the main menu.
        {.name = "text scroller",
         .reached = [] { return top() == STATE_TEXT_SCROLLER; },
         .act = kLeftSoftkey,
         .litX = 400,
         .litY = 100,
         .check =
             [=, this] {
                 expectInk("the scrolling credits", 0, 64, 800, 324, kWhiteInk)();
                 int lit = 0;
                 for (int y = 0; y < 480; ++y) {
                     for (int x = 100; x < 700; ++x) {
                         lit += (y < 64 || y >= 388) && shown(x, y) != 0 ? 1 : 0;
                     }
                 }
                 EXPECT_EQ(lit, 0) << "around the credits";
             }},
        // "Quit" is the last button: the up arrow wraps the highlight round to it, and the left
        // softkey's corner confirms it.
        {.name = "main menu to quit",
         .reached = [] { return top() == STATE_MAIN_MENU && statics.loadingCount == 0; },
         .act = kMainMenuUpArrow,
         .litX = 400,
         .litY = 277},
        {.name = "quit highlighted",
         .reached = [] { return top() == STATE_MAIN_MENU && statics.listSelection == 5; },
         .act = tapAt(50, 430),
         .litX = 400,
         .litY = 277},
    };
    stops.insert(stops.end(), chapter.begin(), chapter.end());

    const StoryRun run = play(stops, 400000, 600);

    expectPlayedThrough(run, stops);
}

}  // namespace

namespace {

// A save the record store cannot take, in the program as the desktop starts it: each time the player
// saves, the notice says that the game was not saved, and standard error says it once.
TEST_F(MenusTest, AFailedSaveIsToldOnTheScreenEachTimeAndOnceOnStandardError) {
    std::vector<StoryStop> stops = openingStops();
    // The saved game's record cannot be replaced: a folder holding something stands in its place.
    stops.back().check = [this] {
        const std::filesystem::path record = m_programFolder.file("rms_tidewatch.db_1.db");
        std::filesystem::remove(record);
        std::filesystem::create_directories(record / "in-the-way");
    };
    stops.back().act = kRightSoftkey;
    stops.push_back({.name = "in-game menu", .reached = inGameMenuOn(0), .act = kMenuUp, .litX = 400, .litY = 184});
    for (const std::string time : {"", " again"}) {
        const std::vector<StoryStop> chapter = {
            {.name = "menu on main menu" + time, .reached = inGameMenuOn(4), .act = kMenuUp, .litX = 400, .litY = 184},
            {.name = "menu on save" + time, .reached = inGameMenuOn(3), .act = menuRow(1), .litX = 400, .litY = 184},
            {.name = "not-saved notice" + time,
             .reached =
                 [] { return popupOpen(-1) && popupField(MenuTemplate::title) == 0x1A04 && statics.menuDepth == 2; },
             .act = kNoticePanel,
             .litX = 400,
             .litY = 225,
             .check =
                 [this] {
                     EXPECT_EQ(textOf(0x1A04), "The game was not saved.");
                     expectInk(*this, "the notice's title", 200, 120, 400, 200, kGreenInk)();
                 }},
            {.name = "menu after the failed save" + time,
             .reached = inGameMenuOn(0),
             .act = time.empty() ? kMenuUp : closeWindow(),
             .litX = 400,
             .litY = 184},
        };
        stops.insert(stops.end(), chapter.begin(), chapter.end());
    }
    std::string userErrors;
    const StoryRun run = playAsStarted(stops, userErrors);
    expectPlayedThrough(run, stops);
    EXPECT_EQ(userErrors, "tidewatch: the game could not be saved: its files in " + m_programFolder.path() +
                              " cannot be written; it goes on and tries again at its next save; " +
                              m_programFolder.file("stdout.txt") + " says what failed\n");
    const std::string log = m_programFolder.read("stdout.txt");
    EXPECT_NE(log.find("saved game: its record could not be written; the game was not saved"), std::string::npos)
        << log;
}

}  // namespace

namespace {

bool inOfficeAtRest() { return inViewAtRest(kHarbourOffice); }

// The credits leave what the main menu's items do and the saved game as they were: after them "New game"
// leads to the office, "Continue" goes on in the office where the game was saved, and so does the next
// start's "Continue".
TEST_F(MenusTest, TheCreditsChangeNeitherTheMenusItemsNorTheSavedGame) {
    const std::vector<StoryStop> opening = openingStops();
    std::vector<StoryStop> stops(opening.begin(), opening.begin() + 3);
    addCreditsStops(*this, stops, "first");
    // "New game", the first button: the difficulty list, the loading screen of the office and its
    // arrival, where the in-game menu saves.
    stops.back().act = tapAt(400, 277);
    stops.insert(stops.end(), opening.begin() + 3, opening.end());
    addSaveStops(*this, stops);
    // The saved game's record as "Save" left it, and as it is after the credits.
    std::string saved;
    const std::string record = "rms_tidewatch.db_1.db";
    stops.back().check = [&] { saved = m_programFolder.read(record); };
    addCreditsStops(*this, stops, "after the save");
    stops.back().check = [&] {
        EXPECT_FALSE(saved.empty());
        EXPECT_TRUE(m_programFolder.read(record) == saved) << "the saved game as it was saved";
    };
    stops.back().act = tapAt(400, 277);
    stops.push_back(loadingStop("continued after the credits", kHarbourOffice));
    stops.push_back({.name = "continued after the credits",
                     .reached = inOfficeAtRest,
                     .act = closeWindow(),
                     .litX = 100,
                     .litY = 150,
                     .check = [] { EXPECT_EQ(statics.currentLocation, 9); }});
    const StoryRun first = play(stops, 400000, 600);
    expectPlayedThrough(first, stops);
    EXPECT_EQ(first.exitStatus, 0);

    // On the next start the credits first, then "Continue".
    std::vector<StoryStop> again = {
        opening[0],
        opening[1],
        {.name = "main menu with continue",
         .reached = [] { return top() == STATE_MAIN_MENU && statics.loadingCount == 0; },
         .act = {},
         .litX = 400,
         .litY = 277},
    };
    addCreditsStops(*this, again, "on the next start");
    again.back().act = tapAt(400, 277);
    again.push_back(loadingStop("office on the next start", kHarbourOffice));
    again.push_back({.name = "office on the next start",
                     .reached = inOfficeAtRest,
                     .act = closeWindow(),
                     .litX = 100,
                     .litY = 150});
    const StoryRun second = play(again);
    expectPlayedThrough(second, again);
    EXPECT_EQ(second.exitStatus, 0);
}

// The credits' own place is none the save goes on from, also when "Quit" saves after them: a game saved
// in the office, the credits from the main menu and "Quit"; the next start's "Continue" goes on in the
// office, not on the city map.
TEST_F(MenusTest, QuitAfterTheCreditsKeepsThePlaceTheGameWasSavedIn) {
    const std::vector<StoryStop> opening = openingStops();
    std::vector<StoryStop> stops = opening;
    addSaveStops(*this, stops);
    addCreditsStops(*this, stops, "after the save");
    // "Quit", the last button: the up arrow wraps the highlight round to it, the left softkey confirms it.
    stops.back().act = kMainMenuUpArrow;
    stops.push_back({.name = "quit highlighted",
                     .reached = [] { return top() == STATE_MAIN_MENU && statics.listSelection == lastButton(); },
                     .act = kLeftSoftkey,
                     .litX = 400,
                     .litY = 277});
    const StoryRun first = play(stops, 400000, 600);
    expectPlayedThrough(first, stops);

    std::vector<StoryStop> again = {
        opening[0],
        opening[1],
        {.name = "main menu with continue",
         .reached = [] { return top() == STATE_MAIN_MENU && statics.loadingCount == 0; },
         .act = tapAt(400, 277),
         .litX = 400,
         .litY = 277},
        {.name = "loading the saved game",
         .reached = [] { return top() == STATE_LOADING_PROGRAM && statics.loadingAwaitTap != 0; },
         .act = closeWindow(),
         .litX = 400,
         .litY = 220,
         .check = [] { EXPECT_EQ(statics.currentLocation, kHarbourOffice) << "the place the game was saved in"; }},
    };
    const StoryRun second = play(again);
    expectPlayedThrough(second, again);
}

}  // namespace

namespace {

// A click on the middle of the arrow the player sees, the first (up) or the last (down).
std::function<void()> clickArrow(const StoryTest& test, bool down) {
    return [&test, down] {
        const std::vector<std::pair<int, int>> runs = controlsandcues::listArrowRows(test);
        ASSERT_FALSE(runs.empty()) << "no arrow on the screen";
        const std::pair<int, int> arrow = down ? runs.back() : runs.front();
        tapAt(400, (arrow.first + arrow.second) / 2)();
    };
}

// The main menu at rest with the item highlighted.
bool mainMenuOn(int item) { return top() == STATE_MAIN_MENU && statics.listSelection == item &&
                                   statics.menuDepth == 0; }

struct ListTap {
    const char* name;
    bool inGame;                     // the in-game menu over the office, else the main menu
    std::function<void(const StoryTest&, std::vector<StoryStop>&)> tap;  // sets the last stop's act, adds more
    std::function<bool()> answered;  // what the tap must have done
};

}  // namespace

// On every list the sample shows, a tap on an arrow, where the player sees it, scrolls, and a tap on a
// button chooses that button. The main menu's down arrow used to show inside its third button ("Help"),
// and the in-game menu's over the bottom of its third row.
TEST_F(MenusTest, ATapOnAListsArrowScrollsAndATapOnAButtonChoosesIt) {
    auto arrow = [](bool down) {
        return [down](const StoryTest& test,
                      std::vector<StoryStop>& stops) { stops.back().act = clickArrow(test, down); };
    };
    const std::vector<ListTap> taps = {
        {"main menu, down arrow", false, arrow(true), [] { return mainMenuOn(1); }},
        {"main menu, up arrow", false, arrow(false), [] { return mainMenuOn(lastButton()); }},
        {"main menu, third button", false,
         [](const StoryTest&, std::vector<StoryStop>& stops) { stops.back().act = tapAt(400, 397); },
         [] { return popupOpen(3); }},
        {"in-game menu, down arrow", true, arrow(true), inGameMenuOn(1)},
        {"in-game menu, up arrow", true, arrow(false), inGameMenuOn(4)},
        {"in-game menu, highlighted main menu", true,
         [arrow](const StoryTest& test, std::vector<StoryStop>& stops) {
             arrow(false)(test, stops);
             stops.push_back({.name = "main menu highlighted",
                              .reached = inGameMenuOn(4),
                              .act = menuRow(2),
                              .litX = 400,
                              .litY = 184});
         },
         [] { return top() == STATE_MAIN_MENU && statics.menuDepth == 0; }},
    };
    for (const ListTap& tap : taps) {
        SCOPED_TRACE(tap.name);
        const std::vector<StoryStop> opening = openingStops();
        std::vector<StoryStop> stops(opening.begin(), opening.begin() + (tap.inGame ? opening.size() : 3));
        if (tap.inGame) {
            stops.back().act = kRightSoftkey;
            stops.push_back({.name = "in-game menu", .reached = inGameMenuOn(0), .act = {}, .litX = 400, .litY = 184});
        } else {
            stops.back().act = {};
            stops.back().check = {};
        }
        tap.tap(*this, stops);
        stops.push_back({.name = "answered", .reached = tap.answered, .act = closeWindow(), .litX = -1, .litY = -1});
        const StoryRun run = play(stops, 120000, 60);
        EXPECT_EQ(run.reached, names(stops));
        EXPECT_EQ(run.exitStatus, 0);
        forgetSavedGame();
    }
}

namespace {

// The main menu's arrow markers: down and its pressed look.
constexpr int kDownArrowMarker = 6;
constexpr int kDownArrowPressedMarker = 7;
constexpr uint16_t kPressedArrowInk = rgb565(0xFFE066);

bool markerShown(int marker) {
    return Game::isSpriteInstanceVisible((*statics.references.markerInstances)[marker]);
}

// The main menu's down arrow the player sees: the middle of its rows on the arrows' column.
int downArrowMiddle(const StoryTest& test) {
    const std::vector<std::pair<int, int>> runs = controlsandcues::listArrowRows(test);
    return runs.empty() ? -1 : (runs.back().first + runs.back().second) / 2;
}

}  // namespace

// The main menu's own layer 8, with its down arrow held: the arrow shows its pressed look alone, not
// its normal look with it (an arrows element in the layer put the normal look up at every redraw),
// and let go it moves the highlight down.
TEST_F(MenusTest, AHeldMainMenuArrowShowsOnlyItsPressedLook) {
    const std::vector<StoryStop> opening = openingStops();
    std::vector<StoryStop> stops(opening.begin(), opening.begin() + 3);
    stops.back().check = {};
    auto arrowY = std::make_shared<int>(-1);
    stops.back().act = [this, arrowY] {
        *arrowY = downArrowMiddle(*this);
        ASSERT_GT(*arrowY, 0) << "no down arrow on the screen";
        player().hold(400, *arrowY);
    };
    stops.push_back({.name = "down arrow held",
                     .reached = [] { return top() == STATE_MAIN_MENU && statics.arrowDownPressed != 0; },
                     .act = [] { player().letGo(); },
                     .litX = 400,
                     .litY = 277,
                     .check =
                         [this, arrowY] {
                             EXPECT_FALSE(markerShown(kDownArrowMarker)) << "the normal look under the pressed one";
                             EXPECT_TRUE(markerShown(kDownArrowPressedMarker)) << "the pressed look";
                             EXPECT_EQ(controlsandcues::listArrowRows(*this).size(), 1u) << "a normal-looking arrow";
                             EXPECT_GT(pixelsIn(380, *arrowY - 10, 40, 20, kPressedArrowInk), 100)
                                 << "the pressed arrow";
                         }});
    stops.push_back({.name = "down arrow let go",
                     .reached = [] { return mainMenuOn(1); },
                     .act = closeWindow(),
                     .litX = 400,
                     .litY = 277,
                     .check =
                         [this] {
                             EXPECT_TRUE(markerShown(kDownArrowMarker));
                             EXPECT_FALSE(markerShown(kDownArrowPressedMarker));
                         }});
    const StoryRun run = play(stops, 120000, 60);
    EXPECT_EQ(run.reached, names(stops));
    EXPECT_EQ(run.exitStatus, 0);
}

// The difficulty the player taps is the one played, whatever row the list opened with: after the help's
// second topic (the page's lower row) the list took its upper row, "Calm sea", for a row it had not
// highlighted, moved the highlight away from it and started the game on "Steady wind".
TEST_F(MenusTest, TheDifficultyTappedIsTheOnePlayed) {
    const std::vector<StoryStop> opening = openingStops();
    std::vector<StoryStop> stops(opening.begin(), opening.begin() + 3);
    stops.back().check = {};
    // "Help", the third button, then "How to play", the second topic and back.
    stops.back().act = tapAt(400, 397);
    const std::vector<StoryStop> chapter = {
        {.name = "help", .reached = [] { return popupOpen(3); }, .act = tapAt(400, 240), .litX = 400, .litY = 250},
        {.name = "topics",
         .reached = [] { return onPage(GUI_PAGE_TOPICS) && statics.pageItem == 0; },
         .act = tapAt(400, 288),
         .litX = 400,
         .litY = 221},
        {.name = "second topic",
         .reached = [] { return onPage(GUI_PAGE_TOPICS) && statics.pageItem == 1; },
         .act = kLeftSoftkey,
         .litX = 400,
         .litY = 221},
        {.name = "main menu after the help",
         .reached = [] { return top() == STATE_MAIN_MENU && statics.menuDepth == 0; },
         .act = tapAt(400, 277),
         .litX = 400,
         .litY = 277},
        {.name = "difficulty list",
         .reached = [] { return onPage(kDifficultyLayer); },
         .act = tapAt(400, 228),
         .litX = 400,
         .litY = 232},
        {.name = "loading the calm sea's office",
         .reached = [] { return loadingDone(kHarbourOffice); },
         .act = closeWindow(),
         .litX = 400,
         .litY = 220,
         .check = [] { EXPECT_EQ(statistic(STAT_GAME_MODE), 0) << "the difficulty played"; }},
    };
    stops.insert(stops.end(), chapter.begin(), chapter.end());
    const StoryRun run = play(stops, 120000, 60);
    EXPECT_EQ(run.reached, names(stops));
}

namespace {

// A softkey's button as the player sees it: the box of its light-blue rim in its corner of the bar.
struct ButtonBox {
    int left = 0, top = 0, right = -1, bottom = -1;
};

ButtonBox drawnSoftkeyButton(const StoryTest& test, bool left) {
    constexpr uint16_t kRimInk = rgb565(0x9CC3E0);
    ButtonBox box{800, 480, -1, -1};
    const int from = left ? kLeftSoftkeyZoneX : kRightSoftkeyZoneX;
    for (int y = kSoftkeyBarY; y < 480; ++y) {
        for (int x = from; x < from + kSoftkeyZoneWidth; ++x) {
            if (test.shown(x, y) == kRimInk) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

// Points just inside a button's edges, as fractions of its width and height.
struct EdgePoint {
    const char* name;
    int fractionX;  // 0 the left edge, 2 the right, 1 the middle
    int fractionY;
};
constexpr EdgePoint kEdgePoints[] = {
    {"top left corner", 0, 0},    {"top edge", 1, 0},    {"top right corner", 2, 0},   {"right edge", 2, 1},
    {"bottom right corner", 2, 2}, {"bottom edge", 1, 2}, {"bottom left corner", 0, 2}, {"left edge", 0, 1},
};

// A click on the point of the softkey's button the player sees.
std::function<void()> clickButtonEdge(const StoryTest& test, bool left, EdgePoint point) {
    return [&test, left, point] {
        const ButtonBox box = drawnSoftkeyButton(test, left);
        ASSERT_GT(box.right - box.left, 20) << "no " << (left ? "left" : "right") << " softkey button";
        ASSERT_GT(box.bottom - box.top, 20) << "no " << (left ? "left" : "right") << " softkey button";
        const int x = box.left + 1 + point.fractionX * (box.right - box.left - 2) / 2;
        const int y = box.top + 1 + point.fractionY * (box.bottom - box.top - 2) / 2;
        player().click(x, y);
    };
}

}  // namespace

// Every softkey answers a click anywhere on the button the player sees, up to its edges: the main
// menu's "Done" (which answered only from y 450 on), a page's "Back" on the left and the settings'
// "Back" on the right, round and round, each time at another point of the button.
TEST_F(MenusTest, EverySoftkeyAnswersAllOverItsButton) {
    const std::vector<StoryStop> opening = openingStops();
    std::vector<StoryStop> stops(opening.begin(), opening.begin() + 3);
    stops.back().check = {};
    auto atMainMenu = [] { return top() == STATE_MAIN_MENU && statics.menuDepth == 0 && statics.loadingCount == 0; };
    for (const EdgePoint& point : kEdgePoints) {
        const std::string at = std::string(" at its ") + point.name;
        // The main menu's "Done" confirms "New game": the difficulty list, whose "Back" leaves it.
        stops.back().act = clickButtonEdge(*this, true, point);
        stops.push_back({.name = "difficulty list after \"Done\"" + at,
                         .reached = [] { return onPage(kDifficultyLayer); },
                         .act = clickButtonEdge(*this, true, point),
                         .litX = 400,
                         .litY = 232});
        // "Options", the second button: the settings, whose "Back" on the right leaves them.
        stops.push_back({.name = "main menu after \"Back\"" + at,
                         .reached = atMainMenu,
                         .act = tapAt(400, 337),
                         .litX = 400,
                         .litY = 277});
        stops.push_back({.name = "settings" + at,
                         .reached = [] { return onPage(GUI_PAGE_OPTIONS); },
                         .act = clickButtonEdge(*this, false, point),
                         .litX = 400,
                         .litY = 238});
        stops.push_back({.name = "main menu after the settings' \"Back\"" + at,
                         .reached = atMainMenu,
                         .act = {},
                         .litX = 400,
                         .litY = 277});
    }
    stops.back().act = closeWindow();
    const StoryRun run = play(stops, 400000, 60);
    EXPECT_EQ(run.reached, names(stops));
    EXPECT_EQ(run.exitStatus, 0);
}
