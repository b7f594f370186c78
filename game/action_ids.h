// The actions' names: every button of the game names one, as a number in the data (softkey
// entries, list-source items, the HUD bar's buttons) or in the code, and Game::doAction (action,
// flags) in script/actions.cpp carries it out. Numbers without a name (0, 11, 24 to 27, 30, 43 to
// 45, 53 and up) do nothing; the data uses 0 for a button that only closes or only names a softkey.
#pragma once

#include <cstdint>

enum Action : int32_t {
    ACTION_NONE = 0,
    // Remembers where the player is and goes to location 0, the one shown after the text scroller.
    ACTION_SHOW_SCROLLER = 1,
    // Marks the options list's items from the case statistics and opens the list (page 26).
    ACTION_OPEN_OPTIONS_LIST = 2,
    // Runs the action of the item chosen in the options list.
    ACTION_RUN_OPTIONS_LIST_ITEM = 3,
    ACTION_OPEN_POPUP_6 = 4,
    ACTION_OPEN_POPUP_4 = 5,
    // The HUD bar's left button.
    ACTION_OPEN_POPUP_3 = 6,
    // Keeps the argument as the new game's mode, then asks before a saved game is replaced (popup 8)
    // or starts the new game at once.
    ACTION_CHOOSE_NEW_GAME_MODE = 7,
    ACTION_OPEN_POPUP_5 = 8,
    ACTION_CONTINUE_GAME = 9,
    // Saves and ends the frame loop.
    ACTION_QUIT = 10,
    // The in-game menu while a witness is questioned: only its first extra row offered.
    ACTION_OPEN_WITNESS_MENU = 12,
    ACTION_OPEN_MODE_PAGE = 13,
    // Popup 9, the menu the topic pages are chosen from.
    ACTION_OPEN_TOPICS_MENU = 14,
    // Close the topics menu and open the topic page on topic list 0 or 1.
    ACTION_OPEN_TOPIC_LIST_0 = 15,
    ACTION_OPEN_TOPIC_LIST_1 = 16,
    // Closes a topic page and opens the topics menu again.
    ACTION_BACK_TO_TOPICS_MENU = 17,
    // Reads the current location's saved sections back, then goes to the location in the argument.
    ACTION_RESTORE_AND_GO_TO_LOCATION = 18,
    // The case file: the paged browser's category selector. Also the HUD bar's right button.
    ACTION_OPEN_CASE_FILE = 19,
    // The in-game menu in a location: the rows of the HUD bar's shown buttons offered.
    ACTION_OPEN_LOCATION_MENU = 20,
    // The in-game menu on the map: no extra row offered.
    ACTION_OPEN_MAP_MENU = 21,
    // What the focused actor, or the HUD bar button under the cursor, offers.
    ACTION_USE_FOCUSED_ACTOR = 22,
    ACTION_OPEN_OPTIONS_PAGE = 23,
    // Stores the options page's values, saves them and closes the page.
    ACTION_APPLY_OPTIONS = 28,
    // Switches the option on the options page's selected row.
    ACTION_TOGGLE_OPTION = 29,
    // Posts the screen-closed event once.
    ACTION_REPORT_SCREEN_CLOSED = 31,
    // The mini-game deals again, counting a game lost.
    ACTION_RESTART_MINIGAME = 32,
    // Posts the mini-game's result event once, which closes its screen.
    ACTION_REPORT_MINIGAME_RESULT = 33,
    // Close the popup and start the picture comparison or the pair game.
    ACTION_START_PICTURE_COMPARISON = 34,
    // The comparison's answer: an argument of 1 says the pictures are the same.
    ACTION_ANSWER_COMPARISON = 35,
    // The mini-game's time runs out at its next step.
    ACTION_END_MINIGAME_TIME = 36,
    ACTION_START_PAIR_GAME = 37,
    // Without flags: back to the main menu, the location's saved sections read back first.
    ACTION_QUIT_TO_MAIN_MENU = 38,
    ACTION_SAVE_GAME = 39,
    // Fast-forwards the running cut-scene.
    ACTION_SKIP_CUT_SCENE = 40,
    // Starts a new game in the mode ACTION_CHOOSE_NEW_GAME_MODE kept.
    ACTION_START_NEW_GAME = 41,
    // Closes the top popup, telling waiting scripts when it is a popup of list source 5.
    ACTION_CLOSE_MENU = 42,
    // The question chosen in an interrogation: closes the list and runs the selected actor's script.
    ACTION_ASK_QUESTION = 46,
    // Closes the question list without asking.
    ACTION_LEAVE_QUESTIONS = 47,
    // Closes the question list and asks the dialog box to present a piece of evidence.
    ACTION_PRESENT_EVIDENCE = 48,
    // The paged browser in its name, portrait or evidence mode.
    ACTION_BROWSE_NAMES = 49,
    ACTION_BROWSE_PORTRAITS = 50,
    ACTION_BROWSE_EVIDENCE = 51,
    // Closes the top state.
    ACTION_CLOSE = 52,
};

inline constexpr int32_t kLastAction = ACTION_CLOSE;
