// Operations of areas of the game that are not built yet. Each has its final name and signature and
// does nothing (or answers "nothing there") until its area replaces it; the frame loop, the state
// machine and input already call them where the game does.
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/states.h"

// ---- state handlers
void Game::dialogBoxState(int32_t, int32_t) {}
void Game::focusViewState(int32_t, int32_t) {}
void Game::locationViewState(int32_t, int32_t) {}
void Game::pagedBrowserState(int32_t, int32_t) {}
// The first state leaves the sprite-instance pool empty on entry.
void Game::startupState(int32_t, int32_t message) {
    if (message == MSG_ENTER) {
        drawing::resetSpriteInstances();
    }
}
void Game::interrogationViewState(int32_t, int32_t) {}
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

// ---- script effects, scene input and map progress
void Game::placeCursorSlots() {}
void Game::updateMapProgress() {}

// ---- HUD, menus, the softkey labels and actions
void Game::drawHighlightRects() {}
void Game::drawMenuList(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void Game::drawTabRow(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void Game::setSoftkeyTexts(int32_t, int32_t) {}
int32_t Game::doAction(int32_t, int32_t) { return 0; }
void Game::closeCinemaBars(int32_t) {}
void Game::openMenu(int32_t, int32_t, int32_t, int32_t) {}  // popup menu (actions and menus)
void Game::updateSceneInput() {}                          // scene input (location views)
void Game::buildInterrogationList() {}                    // interrogation view (location views)
int32_t Game::animateLeftBarButton() { return -1; }       // HUD
int32_t Game::animateRightBarButton() { return -1; }      // HUD
bool Game::notifyObjectChange(int32_t, int32_t, int32_t) { return false; }  // HUD notifications
void Game::updateFlagCounter() {}                         // HUD counters
int32_t Game::caseProgress() { return 0; }                // actions
bool Game::setObjectStateByte(int32_t, int32_t) { return false; }  // examine panel
void Game::openFocusView(int32_t, int32_t) {}             // focus view
void Game::setObjectMatched() {}                          // pair game (mini-games)
void Game::setProgressDigit() {}                          // case score
void Game::computeCaseScore() {}                          // case score
