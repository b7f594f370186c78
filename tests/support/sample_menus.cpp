// The sample story: the main menu's pages, the in-game menu and the text scroller.
//
// A new game starts on the difficulty list (page 26, list source 2): the row chosen runs
// ACTION_CHOOSE_NEW_GAME_MODE with its difficulty, which asks before a saved game is replaced (popup 8). "Options" opens the settings
// (page 24), "Help" a small menu (popup 9) whose "How to play" opens the topics (page 25), and
// "Extras", which the menu offers once a case has a score, the best scores per difficulty (page 23).
// In the Harbour Office the right softkey opens the in-game menu (popup 7 over list source 1), which
// the game also opens by itself when it comes back from a pause; from there the player saves or goes
// back to the main menu. Location 0 is the text scroller the end of a case leads to.
#include "game/script/actions.h"
#include "tests/support/sample_story.h"

namespace {

constexpr int16_t kHidden = 0x1000;

// Text packs: 22 the popups' texts, 24 the difficulty names and descriptions the code names, 25 the
// pages' own texts, 26 the save's notices, 45 the scroller's text.
constexpr int kPopupTexts = 22;
constexpr int kDifficultyTexts = 24;
constexpr int kPageTexts = 25;

// Softkey entries (sample_story.h names the ones other chapters use). The game paints a softkey's
// button by its entry, and the button's word is painted into it (sampleSoftkeyWord()), so each look
// has one meaning: on the right, entry 9 (continue look) "Menu", the others "Back"; on the left,
// entry 14 (back look) "Back", the others "Done". An entry without a label shows no button.
// 1 "Done", left: the pages that go on with the left softkey (their own tap); 3 "Back", right: the
// screens that are left with the right softkey (their own tap; the focus view takes entry 3); 4 the
// settings' "Back", which keeps them; 6 the credits' "Done"; 9 "Menu", the places' in-game menu;
// 14 "Back", left, closes the page; 22 the scroller's own right softkey, without a button since a
// tap there is the scroller's skip, which leaves nothing: its key goes back to the main menu.
constexpr int16_t kDoneEntry = kSampleDoneSoftkey;
constexpr int16_t kLeaveEntry = kSampleLeaveSoftkey;
constexpr int16_t kSettingsEntry = 4;
constexpr int16_t kCreditsDoneEntry = 6;
constexpr int16_t kMenuEntry = kSampleMenuSoftkey;
constexpr int16_t kBackEntry = 14;
constexpr int16_t kSkipEntry = 22;

// List items: bits (4 shown and chosen, 1 left out), text, action, action flags.
constexpr int16_t kShown = 4;
constexpr int16_t kLeftOut = 1;

// Colours of the pages (12-bit), the same harbour blue as the title page.
constexpr int16_t kBackdrop = 0x124;
constexpr int16_t kBand = 0x36A;

std::vector<int16_t> item(int16_t bits, int16_t text, int16_t action, int16_t flags = 0) {
    return {bits, text, action, flags};
}

std::vector<int16_t> items(const std::vector<std::vector<int16_t>>& list) {
    std::vector<int16_t> all;
    for (const std::vector<int16_t>& one : list) {
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

// A page's backdrop, its title band and title: elements 0, 1 and 2.
std::vector<GuiElementDefinition> pageHead(int16_t title, int16_t y = 30) {
    return {
        {9, kBackdrop, 1, 0, 0, 800, 480, -1},
        {9, kBand, 1, 0, y, 800, 60, 0},
        {0, title, 0xA05, 0, y, 800, 60, 1},
    };
}

void padTo(std::vector<GuiElementDefinition>& elements, std::size_t count) {
    while (elements.size() < count) {
        elements.push_back({15, -1, 0, 0, 0, 0, 0, -1});
    }
}

void addSoftkeys(SampleStory& story) {
    std::vector<int16_t>& table = story.gui.softkeyTable;
    table.resize(3 * (kSkipEntry + 1), -1);
    auto entry = [&table](int16_t index, int16_t label, int16_t action, int16_t sound) {
        table[3 * index] = label;
        table[3 * index + 1] = action;
        table[3 * index + 2] = sound;
    };
    for (int16_t index = 1; index <= kSkipEntry; ++index) {
        entry(index, -1, ACTION_NONE, -1);
    }
    const int16_t back = story.text(kPopupTexts, 15, "Back");
    const int16_t done = story.text(kPopupTexts, 16, "Done");
    const int16_t menu = story.text(kPopupTexts, 0, "Menu");
    entry(kDoneEntry, done, ACTION_NONE, 1);
    entry(kLeaveEntry, back, ACTION_NONE, 1);
    entry(kSettingsEntry, back, ACTION_APPLY_OPTIONS, 1);
    entry(kCreditsDoneEntry, done, ACTION_QUIT_TO_MAIN_MENU, 1);
    entry(kMenuEntry, menu, ACTION_OPEN_LOCATION_MENU, 0);
    entry(kBackEntry, back, ACTION_CLOSE, 1);
    entry(kSkipEntry, -1, ACTION_QUIT_TO_MAIN_MENU, 0);
}

// The in-game menu: template 7 over list source 1, whose items 1 to 3 the opening action shows or
// leaves out (the evidence while a witness is questioned, the tools and the case file while the HUD
// bar offers them).
void addInGameMenu(SampleStory& story) {
    const int16_t title = story.text(kPopupTexts, 1, "Paused");
    const int16_t body = story.text(kPopupTexts, 2, "The harbour waits while this menu is open.");
    story.setListSource(1, items({
                               item(kShown, story.text(kPopupTexts, 3, "Resume"), ACTION_CLOSE),
                               item(kLeftOut, story.text(kPopupTexts, 4, "Evidence"), ACTION_BROWSE_NAMES),
                               item(kLeftOut, story.text(kPopupTexts, 5, "Tools"), ACTION_OPEN_POPUP_3),
                               item(kLeftOut, story.text(kPopupTexts, 6, "Case file"), ACTION_OPEN_CASE_FILE),
                               item(kShown, story.text(kPopupTexts, 7, "Options"), ACTION_OPEN_OPTIONS_PAGE),
                               item(kShown, story.text(kPopupTexts, 8, "Help"), ACTION_OPEN_TOPICS_MENU),
                               item(kShown, story.text(kPopupTexts, 9, "Save"), ACTION_SAVE_GAME),
                               item(kShown, story.text(kPopupTexts, 10, "Main menu"), ACTION_QUIT_TO_MAIN_MENU),
                           }));
    // A shaded button list; with more than four items the game places it at y 75, 300 high, with
    // three buttons from y 154 in view.
    story.setMenuTemplate(7, {title, body, 5, -1, 2, 0xA01, 8, 190, 75, 420, 300, 1, -1, -1});
    // The notices after a save (template 0 with this title), and after one the store could not take.
    story.text(26, 3, "Game saved.");
    story.text(26, 4, "The game was not saved.");
    // The office's right softkey opens the menu.
    std::vector<int16_t>& background = story.actors.at(60).at(0);
    background.at(7 + 10) = kMenuEntry;
}

// The question before a new game replaces the saved one (popup 8, list source 11: blank softkeys),
// and the help menu (popup 9, list source 3).
//
// The game paints a two-answer popup's buttons at y 192 and 252 wherever its panel stands, and starts
// the answers of list source 11 34 pixels below the panel's texts (19 for other lists): so the
// question is not centred but placed at y 131, where its title and line leave each answer in the
// middle of its button. Its answers are in the green the main menu's lists use (flags 0xA15, palette
// 5), whose letter spacing is the chosen answer's (palette 1): the two words read in the same look.
constexpr int16_t kReplaceQuestionY = 131;

void addMainMenuPopups(SampleStory& story) {
    story.setListSource(11, items({
                                item(kShown, story.text(kPopupTexts, 11, "Start"), ACTION_START_NEW_GAME),
                                item(kShown, story.text(kPopupTexts, 12, "Cancel"), ACTION_CLOSE),
                            }));
    story.setMenuTemplate(8, {story.text(kPopupTexts, 13, "New game"),
                              story.text(kPopupTexts, 14, "The saved game will be replaced."), 5, -1, 2, 0xA15, 8,
                              190, kReplaceQuestionY, 420, 200, 11, -1, -1});
    story.setListSource(3, items({
                               item(kShown, story.text(kPopupTexts, 18, "How to play"), ACTION_OPEN_TOPIC_LIST_1),
                               item(kShown, story.text(kPopupTexts, 19, "Close"), ACTION_CLOSE),
                           }));
    const int16_t question = story.text(kPopupTexts, 20, "What would you like to read?");
    story.setMenuTemplate(9, {story.text(kPopupTexts, 8, "Help"), question, 5, -1, 2 | 4, 0xA01, 8, 190, 0, 420, 200, 3,
                              -1, -1});
}

// The main menu's items as the sample offers them: "New game" leads to the difficulty list, "Extras"
// to the scores, "Help" to the help menu, "About" to the text scroller.
void changeMainMenu(SampleStory& story) {
    std::vector<int16_t>& menu = story.gui.listSources.at(0);
    menu.at(1 * 4 + 2) = ACTION_OPEN_OPTIONS_LIST;
    menu.at(3 * 4 + 2) = ACTION_OPEN_MODE_PAGE;
    menu.at(4 * 4 + 2) = ACTION_OPEN_TOPICS_MENU;
    menu.at(5 * 4 + 2) = ACTION_SHOW_SCROLLER;
    // A tap on the left softkey's corner confirms the highlighted button: the corner shows "Done".
    story.gui.softkeyPairs.at(8) = {-1, kDoneEntry, 0};
    // The options page shows its values with the on and off texts the sound question answers with.
    story.textPacks.at(17).at(4) = "Off";
    story.textPacks.at(17).at(9) = "On";
}

// Page 26, the difficulty list (list source 2): three difficulties, the last offered once a case was
// solved on the second; a row's description under the title.
void addDifficultyPage(SampleStory& story) {
    const std::vector<std::string> names = {"Calm sea", "Steady wind", "Storm"};
    const std::vector<std::string> descriptions = {"Plenty of time, and help where you look.",
                                                   "The usual harbour: you find your own way.",
                                                   "Little time, no help. Solve a case on Steady wind first."};
    std::vector<std::vector<int16_t>> list;
    for (int mode = 0; mode < 3; ++mode) {
        const int16_t name = story.text(kDifficultyTexts, 6 + mode, names[static_cast<std::size_t>(mode)]);
        story.text(kDifficultyTexts, 13 + mode, descriptions[static_cast<std::size_t>(mode)]);
        list.push_back(item(kShown, name, ACTION_CHOOSE_NEW_GAME_MODE, static_cast<int16_t>(mode)));
    }
    story.setListSource(2, items(list));
    std::vector<GuiElementDefinition> page = pageHead(story.text(kPageTexts, 0, "Choose a difficulty"));
    // The list's rows sit on the game's two buttons at y 202 and 262.
    page.push_back({4, -1, 8, 200, 218, 400, 120, -1});
    padTo(page, 10);
    page.push_back({0, 0x180D, 0xA04, 40, 110, 720, 60, 0});
    story.gui.layers.at(26) = guiLayerShorts(page);
    story.gui.softkeyPairs.at(26) = {-1, kBackEntry, 0};
}

// Page 24, the settings: four rows of a label (elements 8 to 11) and its value (12 to 15) on the
// game's option buttons (element 7, which follows the selected row).
void addSettingsPage(SampleStory& story) {
    // Drawn 65 pixels higher over the game, so the title sits lower than on the other pages.
    std::vector<GuiElementDefinition> page = pageHead(story.text(kPageTexts, 1, "Settings"), 80);
    padTo(page, 7);
    page.push_back({12, 0, 0, 0, 233, 800, 28, -1});
    const std::vector<std::string> labels = {"Sound", "Show what to look for", "Clue markers", "Cut-scene hints"};
    for (std::size_t row = 0; row < labels.size(); ++row) {
        page.push_back({0, story.text(kPageTexts, 2 + static_cast<int>(row), labels[row]), 517, 230,
                        static_cast<int16_t>(230 + 60 * row), 250, 20, -1});
    }
    for (std::size_t row = 0; row < labels.size(); ++row) {
        page.push_back({0, 0x1109, 517, 480, static_cast<int16_t>(230 + 60 * row), 90, 20, -1});
    }
    story.gui.layers.at(24) = guiLayerShorts(page);
    story.gui.softkeyPairs.at(24) = {kSettingsEntry, -1, 0};
}

// Page 25, the topics of list 1 ("How to play"): the topic's name on the highlighted row and its
// text, which scrolls, below. The page's stylus moves between its two rows, one topic a row, so the
// list holds two topics: a third could never be reached. A line under the title says so: a tap on
// the text (the second row) shows the next topic, a tap on the name the one before. The topics go
// round, the first after the last, so each name says which of how many it is: the last says so.
void addTopicsPage(SampleStory& story) {
    story.text(17, 8, "How to play");
    const std::vector<std::pair<std::string, std::string>> topics = {
        {"Looking around (1 of 2)", "Click a place to use it, or hold the stylus on it to see its name in the bar at the "
                           "top and let go there to use it. Held near the left or right edge, the stylus glides "
                           "the harbour along."},
        {"The menu and saving (2 of 2)", "The button at the bottom right (or F2) opens the menu. From there you can "
                                "change the settings, read this help, save the game or go back to the main "
                                "menu. The game also opens it when you come back to it after a break. Save "
                                "keeps your place; Continue in the main menu takes you back there."},
    };
    std::vector<int16_t> list;
    for (std::size_t topic = 0; topic < topics.size(); ++topic) {
        const int16_t name = story.text(kPageTexts, 6 + 2 * static_cast<int>(topic), topics[topic].first);
        const int16_t text = story.text(kPageTexts, 7 + 2 * static_cast<int>(topic), topics[topic].second);
        list.insert(list.end(), {-1, 0, name, text});
    }
    if (story.topicLists.size() < 2) {
        story.topicLists.resize(2);
    }
    story.topicLists.at(1) = list;
    std::vector<GuiElementDefinition> page = pageHead(-1);
    padTo(page, 6);
    page.push_back({0, -1, 0xA05, 0, 30, 800, 60, 1});
    page.push_back({9, kBand, 1, 0, 207, 800, 28, 0});
    page.push_back({15, -1, kHidden, 600, 100, 100, 100, 0});
    page.push_back({0, -1, 0xA01, 0, 207, 800, 28, 7});
    page.push_back({8, -1, 0x240, 40, 262, 760, 120, 0});
    page.push_back({0, story.text(kPageTexts, 19, "Tap the text for the next topic, the name for the one before."),
                    0xA04, 0, 140, 800, 30, 0});
    story.gui.layers.at(25) = guiLayerShorts(page);
    story.gui.softkeyPairs.at(25) = {-1, kBackEntry, 0};
}

// Page 23, the best scores per difficulty: the difficulty's name between the arrows, the best score
// of each of the case's four stages and their sum.
void addScoresPage(SampleStory& story) {
    story.text(kDifficultyTexts, 5, "Difficulty: ");
    std::vector<GuiElementDefinition> page = pageHead(story.text(kPageTexts, 12, "Best scores"));
    // The arrows (frames 20 and 21 of the markers) in the middle of the places a tap changes the
    // difficulty (x 166 and 550, y 120, 83 x 75), level with its name.
    page.push_back({22, 20, 0, 199, 132, 16, 23, 0});
    page.push_back({22, 21, 0, 583, 132, 16, 23, 0});
    padTo(page, 7);
    page.push_back({0, 0x1806, 0xA05, 250, 124, 300, 40, 0});
    for (int part = 0; part < 4; ++part) {
        const auto y = static_cast<int16_t>(200 + 40 * part);
        const std::string label = "Stage " + std::to_string(part + 1);
        page.push_back({0, story.text(kPageTexts, 13 + part, label), 0x904, 220, y, 200, 30, 0});
        page.push_back({3, 0, 0xA01, 450, y, 130, 30, 0});
        page.push_back({15, -1, 0, 0, 0, 0, 0, -1});
    }
    page.push_back({0, story.text(kPageTexts, 17, "Total"), 0x905, 220, 360, 200, 30, 0});
    page.push_back({3, 0, 0xA05, 450, 360, 130, 30, 0});
    story.gui.layers.at(23) = guiLayerShorts(page);
    story.gui.softkeyPairs.at(23) = {-1, kDoneEntry, 0};
}

// Location 0: the text scroller over the harbour at dusk, which the end of a case and "About" lead to. Its
// scene is the harbour front again (entry 63), with no scripts of its own (the frame's entry 61).
void addScroller(SampleStory& story) {
    // "About" shows the same credits before any case is played, so they tell nothing of the case.
    // The version is put in over "X." and the line break after it, and ends its line with a break of
    // its own: the two breaks after "X." leave "1.0" (the descriptor's) a blank line before the last.
    story.text(45, 0,
               "TIDEWATCH\n\nA small harbour story,\nwritten and drawn as a sample.\n\n"
               "The quay, the lighthouse\nand the town above them are made up,\nand so is everyone in them.\n\n"
               "A sample story for Tidewatch\nVersion X.\n\n\nThank you for playing.");
    story.text(kPageTexts, 18, "Tidewatch at dusk");
    BackgroundRecord dusk;
    dusk.tileWidth = 32;
    dusk.tileHeight = 32;
    dusk.cameraX = 640;
    dusk.cameraY = 162;
    dusk.rightSoftkey = kSkipEntry;
    std::vector<int16_t> background = backgroundRecord(dusk);
    background[4] = 1;
    background[6] = 0x4;
    story.actors[63] = {background};
    // The record: on no map, the harbour's scene and the scroller's texts (pack 25's name).
    story.setLocation(sample::kCredits, {0, 0, static_cast<int16_t>(kPageTexts << 8 | 18), 63, 61, 0x0000, 0, -1});
    // The scroller's layer (9) frames the band in black above and below, where the scene under it
    // shows no bars and the loading screen's picture would stay. A tap on the right softkey's corner is
    // the scroller's skip, which leaves nothing, so the left softkey, "Done", goes back to the main menu
    // (the right one's key does too).
    story.gui.layers.at(9) = guiLayerShorts({{9, 0x000, 1, 0, 0, 800, 64, -1}, {9, 0x000, 1, 0, 388, 800, 92, -1}});
    story.gui.softkeyPairs.at(9) = {kSkipEntry, kCreditsDoneEntry, 0};
}

}  // namespace

void addSampleMenus(SampleStory& story) {
    addSoftkeys(story);
    addInGameMenu(story);
    addMainMenuPopups(story);
    changeMainMenu(story);
    addDifficultyPage(story);
    addSettingsPage(story);
    addTopicsPage(story);
    addScoresPage(story);
    addScroller(story);
}
