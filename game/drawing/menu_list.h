// The menu lists (menu_list.cpp): the current draw list drawn as a list or as a row of tabs, each
// item decorated as its list variant says. The popup (screens/popup_menu.cpp) and the GUI's list
// elements (types 4 and 29) draw with them. The records of the popups' menu stack are laid out here
// too, because a list reads the top popup's list source.
#pragma once

#include <cstdint>

#include "runtime/arrays.h"

struct Sprite;

// The fields of a MenuTemplate, as offsets into its 14 shorts.
struct MenuTemplate {
    static constexpr int32_t title = 0;          // TextId, -1 none
    static constexpr int32_t body = 1;           // TextId, -1 none
    static constexpr int32_t iconSprite = 2;     // uiSprites slot in the low 7 bits
    static constexpr int32_t iconAnim = 3;       // -1: no icon
    static constexpr int32_t options = 4;        // MENU_OPTION_... bits
    static constexpr int32_t itemFlags = 5;      // text-box flags of the items
    static constexpr int32_t listVariant = 6;    // MENU_VARIANT_...; the low two bits name the items' font
    static constexpr int32_t x = 7;
    static constexpr int32_t y = 8;
    static constexpr int32_t width = 9;
    static constexpr int32_t maxListHeight = 10;
    static constexpr int32_t listSource = 11;    // -1: no list; 1 the in-game menu, 4 own softkeys
    static constexpr int32_t rightSoftkey = 12;
    static constexpr int32_t leftSoftkey = 13;
    static constexpr int32_t SIZE = 14;
};

inline constexpr int32_t kMenuStackDepth = 16;

// Template options.
inline constexpr int32_t MENU_OPTION_SOFTKEY_STYLE = 1;
inline constexpr int32_t MENU_OPTION_SHADE = 2;
inline constexpr int32_t MENU_OPTION_CENTRED = 4;

// List variants: how drawMenuList lays out and decorates a list.
inline constexpr int32_t MENU_VARIANT_PLAIN = 0;
inline constexpr int32_t MENU_VARIANT_ICON_WIDE = 1;
inline constexpr int32_t MENU_VARIANT_ICON = 2;
inline constexpr int32_t MENU_VARIANT_ICON_ALT = 4;
inline constexpr int32_t MENU_VARIANT_BUTTONS = 8;
inline constexpr int32_t MENU_VARIANT_MAIN_MENU = 16;
inline constexpr int32_t MENU_VARIANT_NONE_A = 32;
inline constexpr int32_t MENU_VARIANT_NONE_B = 64;
inline constexpr int32_t MENU_VARIANT_BARS = 256;
inline constexpr int32_t MENU_VARIANT_BANDS = 512;
inline constexpr int32_t MENU_VARIANT_ARROW_TABS = 1024;

// Kinds of list items (the item bits of the list source).
inline constexpr int32_t ITEM_KIND_SKIPPED = 2;  // shown, never selected
inline constexpr int32_t ITEM_KIND_FLAGGED = 8;  // shows the flag icon
inline constexpr int32_t ITEM_KIND_GREYED_TAB = 16;

// A list of this many items or more is a long one: its buttons and rows take their own places.
inline constexpr int32_t kLongList = 5;

// What the menu lists share with the popup.
namespace drawing {

// The menu stack, the index of its top record (record menuDepth - 1), and a field of that record
// (-1 without a stack).
ShortArray* menuStack();
int32_t topRecordAt();
int32_t top(int32_t field);

// The sprite in a slot of a sprite array, of uiSprites; null when there is none.
Sprite* spriteIn(ObjectArray* sprites, int32_t slot);
Sprite* uiSprite(int32_t slot);
// The height of a line of the font (its module 0); 0 without a font.
int32_t lineHeight(Sprite* font);

// The current draw list, its item count, an item's text, flags and kind, and the list's selection,
// first and last shown item.
int32_t currentList();
int32_t itemCount(int32_t list);
int32_t itemText(int32_t list, int32_t item);
int32_t itemFlags(int32_t list, int32_t item);
int32_t itemKind(int32_t list, int32_t item);
int32_t& selectionOf(int32_t list);
int32_t& firstOf(int32_t list);
int32_t& lastOf(int32_t list);
// The GUI layer of the state on top; -1 when it has none.
int32_t topStateLayer();

}  // namespace drawing
