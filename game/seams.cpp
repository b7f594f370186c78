// Operations of areas of the game that are not built yet. Each has its final name and signature and
// does nothing (or answers "nothing there") until its area replaces it; the frame loop, the state
// machine and input already call them where the game does.
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/states.h"
#include "game/world/actor.h"

// ---- state handlers
void Game::dialogBoxState(int32_t, int32_t) {}
void Game::focusViewState(int32_t, int32_t) {}
void Game::pagedBrowserState(int32_t, int32_t) {}
// The first state leaves the sprite-instance pool empty on entry.
void Game::startupState(int32_t, int32_t message) {
    if (message == MSG_ENTER) {
        drawing::resetSpriteInstances();
    }
}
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

// ---- script effects and map progress
void Game::updateJitter() {}
void Game::updateMapProgress() {}

// ---- scripts, case objects, actors and the tile map, as the loading program calls them
// No scripts are loaded until the engine is built, so no location has trigger rules yet; the rule
// check, once built, passes over the null rule of a trigger actor whose script has no conditions.
void Game::loadScripts(ByteArray*) {}
void Game::checkTriggers(ObjectArray*, int32_t, int32_t) {}
int32_t Game::getObjectState(int32_t) { return 0; }
// Stores the actor's state word; the trigger rules it should check come with the case objects.
void Game::setActorState(int32_t index, int32_t state, int32_t) {
    auto* actors = statics.references.levelActors;
    auto* slot = actors != nullptr && statics.sceneSlot < actors->length
                     ? static_cast<ObjectArray*>((*actors)[statics.sceneSlot])
                     : nullptr;
    auto* actor = slot != nullptr && index >= 0 && index < slot->length ? static_cast<CActor*>((*slot)[index]) : nullptr;
    if (actor != nullptr && actor->params != nullptr) {
        (*actor->params)[6] = static_cast<int16_t>(state);
    }
}

// ---- HUD, menus, the softkey labels and actions
void Game::drawHighlightRects() {}
void Game::drawMenuList(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void Game::drawTabRow(int32_t, int32_t, int32_t, int32_t, int32_t) {}
int32_t Game::doAction(int32_t, int32_t) { return 0; }

// ---- called by the location views until their areas are built
// The scene paint and the HUD's buttons and counters: the HUD area.
void Game::paintScene() {}
void Game::updateHudButtons() {}
void Game::updateCaseCounter(int32_t) {}
void Game::updateFlagCounter() {}
// Running scripts: the script engine.
void Game::scriptTick() {}
void Game::runScript(int32_t) {}
bool Game::isAnyScriptRunning() { return false; }
// The caption bars' motion: the script commands.
void Game::setBarMotion(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
// Case objects and their bit fields: the case-object area.
bool Game::advanceObjectStates(bool, bool) { return false; }
void Game::setObjectBitB(int32_t, int32_t, int32_t) {}
int32_t Game::countObjectsOfKind(int32_t, int32_t, int32_t) { return 0; }
