// Operations of areas of the game that are not built yet. Each has its final name and signature and
// does nothing (or answers "nothing there") until its area replaces it; the frame loop, the state
// machine and input already call them where the game does.
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/states.h"

// ---- state handlers
void Game::locationViewState(int32_t, int32_t) {}
void Game::dialogBoxState(int32_t, int32_t) {}
void Game::focusViewState(int32_t, int32_t) {}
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

// ---- script effects and scene input
void Game::updateJitter() {}
// ---- debug overlay and hidden key sequences
void Game::initKeySequences() {}
void Game::detectKeySequences() {}
void Game::updateDebugOverlay() {}
void Game::drawDebugLines() {}

// ---- script effects, scene input and map progress
void Game::placeCursorSlots() {}

// ---- HUD, menus, the softkey labels and actions
void Game::setSoftkeyTexts(int32_t, int32_t) {}
void Game::closeCinemaBars(int32_t) {}

// ---- what the actions and the popup menu call
void Game::runScript(int32_t) {}                                           // the script engine
void Game::setScriptWait(int32_t, int32_t) {}                              // the script engine
void Game::runPendingScripts() {}                                          // the script engine
// Actions build these.
// The popup menu builds these.
// Case objects build these.
int32_t Game::getFlagLevel(int32_t) { return 0; }
int32_t Game::getObjectNameText(int32_t) { return -1; }
// ---- the script engine, actions and page fillers, the HUD helpers and the scene input
void Game::scriptTick() {}                                  // script engine
void Game::updateSceneInput() {}                            // scene input
void Game::pickHotspot() {}                                 // scene input
void Game::placeClueMarkers() {}                            // scene input
// The actors' exit-hotspot activation; until it is built no scene has an exit hotspot.
bool CActor::activateFirstHotspot(int32_t) { return false; }  // actors and scripts
// ---- what the paged browser and the tool view call, each built by its own area
void Game::stopRightButtonAnim() {}                       // location views
void Game::startScript(int32_t) {}                        // script engine
int32_t Game::countObjects(int32_t, int32_t, int32_t, int32_t) { return 0; }  // case objects
void Game::collectObjects(int32_t, int32_t, int32_t, int32_t) {}            // case objects
void Game::collectObjectsOfKind(int32_t, int32_t, int32_t) {}               // case objects
int32_t Game::countFlagsSet(ShortArray*) { return 0; }                      // case objects
bool Game::isFlagSet(ShortArray*, int32_t) { return false; }                // case objects
int32_t Game::countCategoryObjects(int32_t) { return 0; }                   // case objects
void Game::setCursorSlotsVisible(int32_t, int32_t, bool) {}                  // scene input
// ---- what the mini-games, the case score and the debug overlay call in areas not built yet
// Case objects and the script engine.
void Game::setMinigameObjectState(bool, int32_t) {}
int32_t Game::findObjectList(int32_t) { return -1; }
void Game::setActorState2(int32_t, int32_t, int32_t) {}
// Actions and the popup menu.
// The HUD and the mini-game timer; until it is built the time never runs out.
// Scene input and the location views.
void Game::focusMapMarker() {}
// The examine panel.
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
