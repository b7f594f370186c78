// Operations of areas of the game that are not built yet. Each has its final name and signature and
// does nothing (or answers "nothing there") until its area replaces it; the frame loop, the state
// machine and input already call them where the game does.
#include "game/game.h"

// ---- state handlers
void Game::dialogBoxState(int32_t, int32_t) {}
void Game::focusViewState(int32_t, int32_t) {}
void Game::locationViewState(int32_t, int32_t) {}
void Game::pagedBrowserState(int32_t, int32_t) {}
void Game::startupState(int32_t, int32_t) {}
void Game::interrogationViewState(int32_t, int32_t) {}
void Game::loadingProgramState(int32_t, int32_t) {}
void Game::scrollTextState(int32_t, int32_t) {}
void Game::mainMenuState(int32_t, int32_t) {}
void Game::guiPageState(int32_t, int32_t) {}
void Game::popupMenuState(int32_t, int32_t) {}
void Game::examinePanelState(int32_t, int32_t) {}
void Game::toolViewState(int32_t, int32_t) {}
void Game::pictureComparisonState(int32_t, int32_t) {}
void Game::pairGameState(int32_t, int32_t) {}
void Game::sliderState(int32_t, int32_t) {}
void Game::soundQuestionState(int32_t, int32_t) {}

// ---- debug overlay and hidden key sequences
void Game::initKeySequences() {}
void Game::detectKeySequences() {}
void Game::updateDebugOverlay() {}
void Game::drawDebugLines() {}

// ---- camera, script effects and sprite instances
void Game::updateShake() {}
void Game::updateJitter() {}
void Game::updateTransitions() {}
void Game::updateSpriteInstances(int32_t) {}
void Game::drawSpriteInstances(int32_t, bool) {}
void Game::setSpriteInstanceVisible(int32_t, bool) {}
// The pool is full until it is built: every instance asked for is absent.
int32_t Game::newSpriteInstance(Sprite*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool, bool, int32_t,
                                int32_t, int32_t, int32_t) {
    return -1;
}
void Game::setSpriteInstancePosition(int32_t, int32_t, int32_t) {}
void Game::endSpriteInstance(int32_t) {}
void Game::releaseHeldSpriteInstance(int32_t) {}
Sprite* Game::getSpriteInstanceSprite(int32_t) { return nullptr; }
int32_t Game::getSpriteInstanceAnim(int32_t) { return 0; }

// ---- HUD, menus, actors' stripes, the softkey labels and actions
void Game::drawHighlightRects() {}
void Game::drawMenuList(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void Game::drawTabRow(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void Game::drawStripes(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, javax_microedition_lcdui_Graphics*) {}
void Game::setSoftkeyTexts(int32_t, int32_t) {}
int32_t Game::doAction(int32_t, int32_t) { return 0; }
void Game::closeCinemaBars(int32_t) {}
