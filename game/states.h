// The game's state machine: the messages every state handler answers, the state ids that have a
// handler, and the shape of the state stack (states.cpp).
#pragma once

#include <cstdint>

// State messages.
inline constexpr int32_t MSG_ENTER = 0;
inline constexpr int32_t MSG_EXIT = 1;
inline constexpr int32_t MSG_UPDATE = 2;
inline constexpr int32_t MSG_PAINT = 3;
inline constexpr int32_t MSG_DEACTIVATE = 4;
inline constexpr int32_t MSG_ACTIVATE = 5;
inline constexpr int32_t MSG_PAUSE = 6;
inline constexpr int32_t MSG_RESUME = 7;

// State ids with a handler.
inline constexpr int32_t STATE_DIALOG_BOX = 0;
inline constexpr int32_t STATE_FOCUS_VIEW = 1;
inline constexpr int32_t STATE_LOCATION_VIEW = 2;
inline constexpr int32_t STATE_PAGED_BROWSER = 3;
inline constexpr int32_t STATE_STARTUP = 4;
inline constexpr int32_t STATE_INTERROGATION_VIEW = 5;
inline constexpr int32_t STATE_LOADING_PROGRAM = 6;
inline constexpr int32_t STATE_TEXT_SCROLLER = 7;
inline constexpr int32_t STATE_MAIN_MENU = 8;
inline constexpr int32_t STATE_GUI_PAGE = 11;
inline constexpr int32_t STATE_POPUP_MENU = 12;
inline constexpr int32_t STATE_EXAMINE_PANEL = 14;
inline constexpr int32_t STATE_TOOL_VIEW = 15;
inline constexpr int32_t STATE_PICTURE_COMPARISON = 16;
inline constexpr int32_t STATE_PAIR_GAME = 17;
inline constexpr int32_t STATE_SLIDER = 18;
inline constexpr int32_t STATE_SOUND_QUESTION = 19;
// Ids 9, 10 and 13 have no handler: their messages are ignored. Id 9 still counts among the screens
// that resume without opening the in-game menu.
inline constexpr int32_t STATE_UNHANDLED_9 = 9;

// The stack holds levels 0..14; a push also writes the start of the next level's parameters.
inline constexpr int32_t kStateStackSize = 16;
inline constexpr int32_t kMaximumStateLevel = kStateStackSize - 2;
inline constexpr int32_t kStateParamsSize = 256;

// State parameters: each level's values lie one after the other in stateParams from the start of
// the level, big-endian, each as wide as its type (int8_t, int16_t or int32_t); a read gives the
// value sign-extended. Both move stateParamsPos past the value; one that would not fit in the
// buffer is reported, and neither written nor read (the read gives 0). Writing begins with
// Game::beginStateParams (the next level), reading with Game::beginReadingStateParams (a level's
// own); Game::writeStateParam and Game::readStateParam are the int32_t ones.
namespace states {

template <class Value>
void writeParam(Value value);
template <class Value>
Value readParam();

}  // namespace states

// A screen that takes parameters has one record of them here, written and read through its own pair
// of functions only: the write begins the next level's parameters (before the push or switch), the
// read gives a level's own. The records sit here rather than beside their screens because scripts,
// actions and the world open these screens too.

// The paged browser (STATE_PAGED_BROWSER): its mode, the filter its objects pass and whether the
// left softkey keeps its entry. Stored as three ints and a byte.
enum BrowserMode : int32_t {
    BROWSER_NAMES = 0,
    BROWSER_PORTRAITS = 1,
    BROWSER_EVIDENCE = 2,
    BROWSER_SELECTOR = 3,  // the three category tabs; choosing one pushes a browser in one of the modes above
};
inline constexpr int32_t BROWSER_NO_VALUE = -1;
struct PagedBrowserParams {
    int32_t mode = BROWSER_SELECTOR;    // a BrowserMode
    int32_t mask = 0;                   // the object words' bits the filter looks at
    int32_t value = BROWSER_NO_VALUE;   // what they must be, and the mini-game that follows the page
                                        // button (1 and 2 the comparison, 3 the pairs); BROWSER_NO_VALUE
                                        // filters nothing and leaves the page button out
    bool keepSoftkey = false;           // with a value, the left softkey keeps the entry it has
};
namespace states {
void writePagedBrowserParams(const PagedBrowserParams& params);
PagedBrowserParams readPagedBrowserParams(int32_t level);
}  // namespace states

// The dialog box (STATE_DIALOG_BOX): the text it shows, its flag word (side, interrogation mode; the
// box reads the low 16 bits), the speaker, the panel's width and the portrait's animation. Five ints.
struct DialogBoxParams {
    int32_t text = 0;
    int32_t flags = 0;
    int32_t speaker = 0;
    int32_t width = 0;
    int32_t animation = 0;
};
namespace states {
void writeDialogBoxParams(const DialogBoxParams& params);
DialogBoxParams readDialogBoxParams(int32_t level);
}  // namespace states

// The GUI page (STATE_GUI_PAGE): the page's layer and the sprite its picture comes from (none when 0
// or less). Two ints.
struct GuiPageParams {
    int32_t page = 0;
    int32_t sprite = 0;
};
namespace states {
void writeGuiPageParams(const GuiPageParams& params);
GuiPageParams readGuiPageParams(int32_t level);
}  // namespace states

// The screens that show a location: the location view, the interrogation view and the mini-games
// (STATE_LOCATION_VIEW, STATE_INTERROGATION_VIEW, STATE_SLIDER, STATE_PICTURE_COMPARISON,
// STATE_PAIR_GAME). One int.
struct SceneParams {
    int32_t location = 0;
};
namespace states {
void writeSceneParams(const SceneParams& params);
SceneParams readSceneParams(int32_t level);
}  // namespace states

// The focus view (STATE_FOCUS_VIEW): the hotspot layer it shows and picks from. One int.
struct FocusViewParams {
    int32_t layer = 0;
};
namespace states {
void writeFocusViewParams(const FocusViewParams& params);
FocusViewParams readFocusViewParams(int32_t level);
}  // namespace states

// The tool view (STATE_TOOL_VIEW): the tool, as the scripts name it. Any number not named below is a
// scanner too. One 16-bit value, as the scripts' command gives it.
enum ToolKind : int32_t {
    TOOL_LENS = 1,          // swept left to right
    TOOL_SCANNER = 4,       // swept top to bottom
    TOOL_STRIPES = 6,       // the lens over purple stripes
    TOOL_TALL_SCANNER = 7,  // a scanner whose view over a focus view reaches 20 pixels further up and down
    TOOL_ZOOM = 10,         // held with select; over a focus view it marks the focused hotspot's link
};
struct ToolViewParams {
    int32_t tool = TOOL_LENS;  // a ToolKind
};
namespace states {
void writeToolViewParams(const ToolViewParams& params);
ToolViewParams readToolViewParams(int32_t level);
}  // namespace states

// The main menu (STATE_MAIN_MENU): whether the title page comes before its buttons (the program's
// start, after the sound question) or not (a game quit). One int, 1 for the title page.
struct MainMenuParams {
    bool titlePage = false;
};
namespace states {
void writeMainMenuParams(const MainMenuParams& params);
MainMenuParams readMainMenuParams(int32_t level);
}  // namespace states

inline constexpr int32_t kStateActivated = static_cast<int32_t>(0x80000000u);
