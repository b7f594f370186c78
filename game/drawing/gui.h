// GUI layers and elements: every screen of the game is a layer of small fixed element records, each
// saying "draw this kind of thing in this rectangle". The GUI data entry (53) holds the 27 layers;
// each game state shows one of them, and a state's paint redraws only the elements whose dirty bit is
// set (or all of them after a full-redraw request).
//
//   gui.cpp           the element operations, dirty bits, layer drawing and redraw modes, the state
//                     layers and the softkeys they install, and the draw lists
//   gui_elements.cpp  drawing one element: the clip, the parent and skip test, and the 30 types
//
// A layer is a ShortArray of 8 x n shorts; element i starts at short 8 x i. The dirty set of a layer
// is one int, so only elements 0..31 have a dirty bit: an element at index 32 or higher is drawn on
// every draw of its layer. Indices and layer numbers reach these operations from the data; one that
// the loaded data does not hold is reported and changes nothing.
#pragma once

#include <cstdint>

#include "runtime/arrays.h"

struct Sprite;

// The fields of an element record, as offsets into its 8 shorts.
struct GuiElement {
    static constexpr int32_t TYPE = 0;
    static constexpr int32_t PARAM = 1;
    static constexpr int32_t FLAGS = 2;
    static constexpr int32_t X = 3;
    static constexpr int32_t Y = 4;
    static constexpr int32_t WIDTH = 5;
    static constexpr int32_t HEIGHT = 6;
    static constexpr int32_t PARENT = 7;
    static constexpr int32_t SIZE = 8;
};
inline constexpr int32_t kNoParent = -1;  // an element's PARENT when it has none
// A parent names its own parent at most this deep; data whose parents form a cycle stops here.
inline constexpr int32_t kMaximumParentDepth = 8;

// GameStatics::redrawBits with every part of the screen to be painted again.
inline constexpr int32_t kRedrawEverything = 15;

// The high bits of an element's flags; the low bits belong to its type (text flags, shape, second
// colour, alignment, list variant).
inline constexpr int32_t GUI_HIDDEN = 0x1000;
inline constexpr int32_t GUI_CHANGED = 0x2000;
inline constexpr int32_t GUI_BLINK = 0x4000;
inline constexpr int32_t GUI_ANIMATING = 0x8000;

// Element types.
inline constexpr int32_t GUI_TYPE_TEXT = 0;
inline constexpr int32_t GUI_TYPE_TYPEWRITER = 1;
inline constexpr int32_t GUI_TYPE_NUMBER = 2;
inline constexpr int32_t GUI_TYPE_GROUPED_NUMBER = 3;
inline constexpr int32_t GUI_TYPE_MENU_LIST = 4;
inline constexpr int32_t GUI_TYPE_PANEL = 5;
inline constexpr int32_t GUI_TYPE_LIST_ARROWS = 6;
inline constexpr int32_t GUI_TYPE_BUTTON_LIST_ARROWS = 7;
inline constexpr int32_t GUI_TYPE_SCROLLING_TEXT = 8;
inline constexpr int32_t GUI_TYPE_COLOUR_RECT = 9;
inline constexpr int32_t GUI_TYPE_ROW_GRADIENT = 10;
inline constexpr int32_t GUI_TYPE_MIRRORED_ROW_GRADIENT = 11;
inline constexpr int32_t GUI_TYPE_COLUMN_GRADIENT = 12;  // the option buttons on the options screen
inline constexpr int32_t GUI_TYPE_MIRRORED_COLUMN_GRADIENT = 13;
inline constexpr int32_t GUI_TYPE_PIPS = 14;
inline constexpr int32_t GUI_TYPE_NOTHING = 15;
inline constexpr int32_t GUI_TYPE_FIRST_FRAME = 16;  // 16..25: a sprite frame, aligned in the rectangle
inline constexpr int32_t GUI_TYPE_LAST_FRAME = 25;
inline constexpr int32_t GUI_TYPE_PROGRESS = 26;
inline constexpr int32_t GUI_TYPE_TIP_PICTURE = 27;
inline constexpr int32_t GUI_TYPE_BADGE = 28;
inline constexpr int32_t GUI_TYPE_TAB_ROW = 29;

// Layers the game's operations name.
inline constexpr int32_t kGuiLayerCount = 27;
inline constexpr int32_t GUI_LAYER_BROWSER_NAMES = 0;
inline constexpr int32_t GUI_LAYER_BROWSER_PICTURES = 1;
inline constexpr int32_t GUI_LAYER_BROWSER_SELECTOR = 2;
inline constexpr int32_t GUI_LAYER_INTERROGATION = 3;
inline constexpr int32_t GUI_LAYER_QUESTION = 4;
inline constexpr int32_t GUI_LAYER_COMPARISON = 5;
inline constexpr int32_t GUI_LAYER_TIMER = 6;
inline constexpr int32_t GUI_LAYER_MAIN_MENU = 8;
inline constexpr int32_t GUI_LAYER_SCROLLER = 9;
inline constexpr int32_t GUI_LAYER_BAR = 10;
inline constexpr int32_t GUI_LAYER_SOFTKEYS = 11;
inline constexpr int32_t GUI_LAYER_OVERLAY = 12;
inline constexpr int32_t GUI_LAYER_EXAMINE_PANEL = 13;
inline constexpr int32_t GUI_LAYER_LOADING = 14;
inline constexpr int32_t GUI_LAYER_SOFTKEY_MENU = 16;

// GUI pages: the full-screen layers the gui-page state shows; page n is shown on layer n.
inline constexpr int32_t GUI_PAGE_TITLE = 7;  // the title page the loading program ends on
inline constexpr int32_t GUI_PAGE_PLAIN_19 = 19;
// The case's result: its title, rank and verdict, beside the first tip picture.
inline constexpr int32_t GUI_PAGE_CASE_RESULT = 20;
inline constexpr int32_t GUI_PAGE_SECOND_TIP_PICTURE = 21;
// The summary: the game mode, the stars of the three ratings and the rating gauge.
inline constexpr int32_t GUI_PAGE_SUMMARY = 22;
inline constexpr int32_t GUI_PAGE_MODE = 23;
inline constexpr int32_t GUI_PAGE_OPTIONS = 24;
inline constexpr int32_t GUI_PAGE_TOPICS = 25;
// With the topics page on top, the right soft key is drawn this much lower.
inline constexpr int32_t kTopicsSoftkeyOffsetY = 15;
inline constexpr int32_t GUI_PAGE_OPTIONS_LIST = 26;
// The sprite entry the case's end pages (the result, the second tip picture, the summary) load.
inline constexpr int32_t kCaseEndPagesSprite = 135;

// The options page's rows, and the list source its options list draws.
inline constexpr int32_t kOptionRows = 4;
inline constexpr int32_t LIST_SOURCE_OPTIONS = 2;
inline constexpr int32_t kOptionsListFlags = 0xA15;  // the draw-list flags the options list is built with

// Elements of the case's result page: its title and the rank beside it, and its verdict.
inline constexpr int32_t GUI_RESULT_TITLE = 4;
inline constexpr int32_t GUI_RESULT_RANK = 5;
inline constexpr int32_t GUI_RESULT_VERDICT = 7;
// Elements of the summary page: the stars of the three ratings, and the rating gauge.
inline constexpr int32_t GUI_SUMMARY_ITEM_STARS = 10;
inline constexpr int32_t GUI_SUMMARY_GAME_STARS = 12;
inline constexpr int32_t GUI_SUMMARY_INVESTIGATION_STARS = 14;
inline constexpr int32_t GUI_SUMMARY_RATING = 16;

// Elements of the timer layer (6): the frame and the bar that shrinks in it.
inline constexpr int32_t GUI_TIMER_FRAME = 0;
inline constexpr int32_t GUI_TIMER_BAR = 1;

// Elements of the bottom bar (layer 10): each side button is a blinking element and an animating
// frame; the centre button shows an icon and its own frame; the text runs beside it.
inline constexpr int32_t GUI_BAR_LEFT_BUTTON = 1;
inline constexpr int32_t GUI_BAR_RIGHT_BUTTON = 2;
inline constexpr int32_t GUI_BAR_RIGHT_BUTTON_FRAME = 3;
inline constexpr int32_t GUI_BAR_LEFT_BUTTON_FRAME = 4;
inline constexpr int32_t GUI_BAR_CENTRE = 5;
inline constexpr int32_t GUI_BAR_CENTRE_FRAME = 6;
inline constexpr int32_t GUI_BAR_TEXT = 7;
// The bar's params: the centre icons, the side buttons' idle frames, and the text's palette (text-box
// flags), which icons 6 and 7 leave at 0.
inline constexpr int32_t BAR_ICON_IDLE = 5;
inline constexpr int32_t BAR_ICON_PRESSED = 6;
inline constexpr int32_t BAR_LEFT_BUTTON_IDLE = 3;
inline constexpr int32_t BAR_RIGHT_BUTTON_IDLE = 4;
inline constexpr int32_t BAR_LEFT_BUTTON_PRESSED = 9;
inline constexpr int32_t BAR_RIGHT_BUTTON_PRESSED = 10;
inline constexpr int32_t BAR_TEXT_PALETTE = 0x18;

// Elements of the top bar (layer 12): the icon and the label beside it, and the pair of hint
// elements a scene hides.
inline constexpr int32_t GUI_OVERLAY_ICON = 3;
inline constexpr int32_t GUI_OVERLAY_LABEL = 4;
// The two counters beside them, each an icon, a count, a separating mark and a second count: the
// clues still open of the location's clues, and the flags at level two of those set.
inline constexpr int32_t GUI_OVERLAY_CLUE_ICON = 5;
inline constexpr int32_t GUI_OVERLAY_OPEN_CLUES = 6;
inline constexpr int32_t GUI_OVERLAY_CLUE_SEPARATOR = 7;
inline constexpr int32_t GUI_OVERLAY_CLUE_TOTAL = 8;
inline constexpr int32_t GUI_OVERLAY_FLAG_ICON = 9;
inline constexpr int32_t GUI_OVERLAY_FLAGS_AT_TWO = 10;
inline constexpr int32_t GUI_OVERLAY_FLAG_SEPARATOR = 11;
inline constexpr int32_t GUI_OVERLAY_FLAGS_SET = 12;
inline constexpr int32_t GUI_OVERLAY_HINT = 13;
inline constexpr int32_t GUI_OVERLAY_HINT_PARAM = 14;
inline constexpr int32_t kTitleIcon = 4;  // the icon a scene's title shows beside it

// The round panels' colours, and the spacing of drawn stripes.
inline constexpr int32_t kPanelFill = 0x000000;
inline constexpr int32_t kPanelBorder = static_cast<int32_t>(0xFFDDDDDD);
inline constexpr int32_t kStripeStep = 2;

// Bits of a layer's redraw mode: a full redraw, the cursor's box between the last two camera
// points, the rectangle in frameRect.
inline constexpr int32_t GUI_REDRAW_FULL = 1;
inline constexpr int32_t GUI_REDRAW_CURSOR = 2;
inline constexpr int32_t GUI_REDRAW_FRAME_RECT = 4;

// Marker instances: 22 hidden sprite instances of uiSprites[5] that the elements and screens move,
// show and hide. markerInstances[i] shows animation kMarkerAnimations[i]: the list arrows (up, up
// pressed, down, down pressed), the button-list arrows (likewise), the text arrows (up and down, each
// a shown and a hidden pair), the row brackets (left, its second look, right, its second look), the
// page arrows (left, its second look, right, its second look) and the two spare brackets.
inline constexpr int32_t kMarkerSprite = 5;
inline constexpr int32_t kMarkerCount = 22;
inline constexpr int32_t kMarkerAnimations[kMarkerCount] = {11, 12, 13, 14, 26, 27, 28, 29, 32, 33, 34,
                                                            35, 3,  4,  0,  1,  22, 23, 24, 25, 5,  2};
// The button-list arrows' markers, and the same indices of pageArrowInstances below.
inline constexpr int32_t MARKER_BUTTON_LIST_UP = 4;
inline constexpr int32_t MARKER_BUTTON_LIST_UP_PRESSED = 5;
inline constexpr int32_t MARKER_BUTTON_LIST_DOWN = 6;
inline constexpr int32_t MARKER_BUTTON_LIST_DOWN_PRESSED = 7;
inline constexpr int32_t kButtonListArrowMarkers[] = {MARKER_BUTTON_LIST_UP, MARKER_BUTTON_LIST_UP_PRESSED,
                                                      MARKER_BUTTON_LIST_DOWN, MARKER_BUTTON_LIST_DOWN_PRESSED};
// The screens' page arrows (pageArrowInstances): the page arrows' markers (left, its pressed look,
// right, its pressed look; placed by the row brackets' style 2) and the button-list arrows' (up, its
// pressed look, down, its pressed look; placed by a button list). They are the same instances as
// those markers, made with them by the loading program.
inline constexpr int32_t kPageArrowCount = 8;
inline constexpr int32_t kPageArrowAnimations[kPageArrowCount] = {22, 23, 24, 25, 26, 27, 28, 29};

// Draw lists: four lists of 64 items (text, text flags, kind bits).
inline constexpr int32_t kDrawListCount = 4;
inline constexpr int32_t kDrawListCapacity = 64;
inline constexpr int32_t kDefaultItemKind = 4;

// Item bits of a list source's item.
inline constexpr int32_t LIST_ITEM_DISABLED = 1;
inline constexpr int32_t LIST_ITEM_PALETTE_4 = 2;
inline constexpr int32_t LIST_ITEM_ACTIONABLE = 4 | 8;
inline constexpr int32_t LIST_ITEM_ENABLED = 4;
inline constexpr int32_t kListItemWords = 4;  // the shorts of an item of a list source

// What gui.cpp and gui_elements.cpp share, and the soft keys' frame the screens set.
namespace drawing {

// The layer's array when the data holds it; null (reported when the data is loaded) otherwise.
ShortArray* guiLayer(int32_t layer);
// The number of elements of a loaded layer; 0 for a layer the data does not hold.
int32_t elementCount(int32_t layer);
// The element's layer array when it holds the element; null otherwise, reported as `operation`.
ShortArray* elementLayer(int32_t layer, int32_t index, const char* operation);
// One field of an element the caller checked, read as the signed short it is stored as.
inline int32_t elementField(ShortArray* elements, int32_t index, int32_t field) {
    return (*elements)[index * GuiElement::SIZE + field];
}

// Dirty bits: elements 0..31 have one; for the others these do nothing (and isDirty answers false).
void setDirty(int32_t layer, int32_t index);
void clearDirty(int32_t layer, int32_t index);
bool isDirty(int32_t layer, int32_t index);

// The right soft key's frame; with the topics page on top the key is drawn kTopicsSoftkeyOffsetY lower.
void setRightSoftkeyFrame(int32_t frame);

}  // namespace drawing
