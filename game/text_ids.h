// Text ids that several files of the game show (the text pack in the high byte, the text in the low
// byte). A text only one file shows is named in that file.
#pragma once

#include <cstdint>

// The on and off words: the options page's values, the popup's option rows, the sound question.
inline constexpr int32_t TEXT_ON = 0x1109;
inline constexpr int32_t TEXT_OFF = 0x1104;
// The HUD bar's text over a scene; the questions' title of the dialog box and the interrogation.
inline constexpr int32_t TEXT_SCENE_BAR = 0x1703;
inline constexpr int32_t TEXT_QUESTIONS_TITLE = 0x150B;
