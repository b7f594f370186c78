// The popup menu (state 12) and the menu lists it shares with the GUI's list elements
// (popup_menu.cpp). A popup is a MenuTemplate copied from the GUI data onto a stack of 16 records, so
// a popup can open another one; the top popup is record menuDepth - 1.
#pragma once

#include <cstdint>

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

// List sources that name kinds of menus.
inline constexpr int32_t MENU_SOURCE_IN_GAME = 1;
inline constexpr int32_t MENU_SOURCE_OWN_SOFTKEYS = 4;

// Popup templates the actions open.
inline constexpr int32_t MENU_TEMPLATE_MESSAGE = 0;
inline constexpr int32_t MENU_TEMPLATE_IN_GAME = 7;

namespace screens {

// Copies template `index` of the GUI data onto the menu stack at menuDepth; false, reported, when
// the data has no such template or 16 popups are open already.
bool copyMenuTemplate(int32_t index);
// Opens the popup of template `index`: the copy, then the popup state.
void openPopup(int32_t index);

}  // namespace screens
