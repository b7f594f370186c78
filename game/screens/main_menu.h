// The main menu (state 8, main_menu.cpp).
#pragma once

#include <cstdint>

namespace screens {

// The buttons the menu shows: five, and one more each for the continue item and the bonus item
// when they are actionable.
int32_t mainMenuButtonCount();

}  // namespace screens
