// The game's statics as every test reads and sets them: `statics`, and `statics.references` for the
// objects they hold. One name for test code inside and outside the game's fixtures.
#pragma once

#include "game/game.h"

inline GameStatics& statics = Game::statics;
