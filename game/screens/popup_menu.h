// The popup menu (state 12) (popup_menu.cpp). A popup is a MenuTemplate (drawing/menu_list.h) copied
// from the GUI data onto a stack of 16 records, so a popup can open another one; the top popup is
// record menuDepth - 1.
#pragma once

#include <cstdint>

#include "game/drawing/menu_list.h"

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
