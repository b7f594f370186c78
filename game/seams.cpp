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

// ---- GUI layers, HUD and actions
void Game::invalidateScreen(int32_t) {}
void Game::redrawSoftkeyLayer() {}
void Game::drawHighlightRects() {}
void Game::showElement(int32_t, int32_t) {}
void Game::hideElement(int32_t, int32_t) {}
void Game::setElementFlags(int32_t, int32_t, int32_t, int32_t) {}
void Game::setElementParam(int32_t, int32_t, int32_t) {}
void Game::setElementType(int32_t, int32_t, int32_t) {}
int32_t Game::doAction(int32_t, int32_t) { return 0; }
void Game::closeCinemaBars(int32_t) {}
