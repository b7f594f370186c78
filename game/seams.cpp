// Operations of areas of the game that are not built yet. Each has its final name and signature and
// does nothing (or answers "nothing there") until its area replaces it; the frame loop, the state
// machine and input already call them where the game does.
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/states.h"
#include "game/world/actor.h"

// ---- state handlers
void Game::locationViewState(int32_t, int32_t) {}
void Game::pagedBrowserState(int32_t, int32_t) {}
// The first state leaves the sprite-instance pool empty on entry.
void Game::startupState(int32_t, int32_t message) {
    if (message == MSG_ENTER) {
        drawing::resetSpriteInstances();
    }
}
void Game::interrogationViewState(int32_t, int32_t) {}
void Game::guiPageState(int32_t, int32_t) {}
void Game::examinePanelState(int32_t, int32_t) {}
void Game::scrollTextState(int32_t, int32_t) {}
void Game::mainMenuState(int32_t, int32_t) {}
void Game::popupMenuState(int32_t, int32_t) {}
void Game::toolViewState(int32_t, int32_t) {}
void Game::examinePanelState(int32_t, int32_t) {}
void Game::pictureComparisonState(int32_t, int32_t) {}
void Game::pairGameState(int32_t, int32_t) {}
void Game::sliderState(int32_t, int32_t) {}
void Game::soundQuestionState(int32_t, int32_t) {}

// ---- script effects and scene input
void Game::updateJitter() {}
void Game::placeCursorSlots() {}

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
void Game::setSoftkeyTexts(int32_t, int32_t) {}
void Game::closeCinemaBars(int32_t) {}

// ---- what the actions and the popup menu call
void Game::runScript(int32_t) {}                                           // the script engine
void Game::setScriptWait(int32_t, int32_t) {}                              // the script engine
void Game::runPendingScripts() {}                                          // the script engine
void Game::contextAction() {}                                              // the focus view
void Game::placeRowBrackets(int32_t, int32_t, int32_t, int32_t, int32_t) {}  // the HUD
void Game::updateHudButtons() {}                                           // the HUD
void Game::shadeRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}  // the focus view
// Actions build these.
int32_t Game::caseProgress() { return 0; }
int32_t Game::wrapInt(int32_t, int32_t, int32_t) { return 0; }
// The popup menu builds these.
bool Game::setListSelection(int32_t, bool) { return false; }
void Game::openMenu(int32_t, int32_t, int32_t, int32_t) {}
// Case objects build these.
int32_t Game::getFlagLevel(int32_t) { return 0; }
int32_t Game::getObjectNameText(int32_t) { return -1; }
// ---- the script engine, actions and page fillers, the HUD helpers and the scene input
void Game::scriptTick() {}                                  // script engine
void Game::runScript(int32_t) {}                            // script engine
void Game::runPendingScripts() {}                           // script engine
bool Game::isAnyScriptRunning() { return false; }           // actions
bool Game::setListSelection(int32_t, bool) { return false; }  // popup menu and menu drawing
bool Game::selectPageItem(int32_t, int32_t, int32_t) { return false; }  // actions' page fillers
int32_t Game::caseProgress() { return 0; }                  // actions
void Game::openSummaryPage() {}                             // actions' page fillers
void Game::openModePage() {}                                // actions' page fillers
void Game::updateHudButtons() {}                            // HUD
void Game::placeExamineFrame() {}                           // HUD
void Game::stepExamineReel(int32_t) {}                      // HUD
void Game::paintActorsToTileCache(int32_t) {}               // HUD
void Game::updateSceneInput() {}                            // scene input
void Game::pickHotspot() {}                                 // scene input
void Game::placeClueMarkers() {}                            // scene input
// The actors' exit-hotspot activation; until it is built no scene has an exit hotspot.
bool CActor::activateFirstHotspot(int32_t) { return false; }  // actors and scripts
// ---- what the paged browser and the tool view call, each built by its own area
void Game::stopRightButtonAnim() {}                       // location views
void Game::setScriptWait(int32_t, int32_t) {}             // script engine
bool Game::isAnyScriptRunning() { return false; }         // script engine
void Game::startScript(int32_t) {}                        // script engine
void Game::runScript(int32_t) {}                          // script engine
void Game::scriptTick() {}                                // script engine
int32_t Game::countObjects(int32_t, int32_t, int32_t, int32_t) { return 0; }  // case objects
void Game::collectObjects(int32_t, int32_t, int32_t, int32_t) {}            // case objects
void Game::collectObjectsOfKind(int32_t, int32_t, int32_t) {}               // case objects
int32_t Game::countFlagsSet(ShortArray*) { return 0; }                      // case objects
bool Game::isFlagSet(ShortArray*, int32_t) { return false; }                // case objects
int32_t Game::countCategoryObjects(int32_t) { return 0; }                   // case objects
int32_t Game::wrapInt(int32_t value, int32_t, int32_t) { return value; }    // actions
bool Game::setListSelection(int32_t, bool) { return false; }                // popup menu and menu drawing
void Game::placeRowBrackets(int32_t, int32_t, int32_t, int32_t, int32_t) {}  // HUD
void Game::updateHudButtons() {}                                             // HUD
void Game::drawBrowserPicture(int32_t) {}                                    // HUD
void Game::showCursorSlotClipped(int32_t, int32_t, int32_t, int32_t) {}      // HUD
void Game::paintActorsToTileCache(int32_t) {}                                // HUD
void Game::setCursorSlotsVisible(int32_t, int32_t, bool) {}                  // scene input
void Game::updateSceneInput() {}                                             // scene input
void Game::pickHotspot() {}                                                  // scene input
void Game::shadeRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}  // focus view
bool CActor::activateFirstHotspot(int32_t) { return false; }                 // actors, with the script engine
// ---- what the mini-games, the case score and the debug overlay call in areas not built yet
// Case objects and the script engine.
void Game::setMinigameObjectState(bool, int32_t) {}
int32_t Game::findObjectList(int32_t) { return -1; }
void Game::setActorState2(int32_t, int32_t, int32_t) {}
void Game::scriptTick() {}
// Actions and the popup menu.
void Game::countStatistic(bool) {}
// The HUD and the mini-game timer; until it is built the time never runs out.
void Game::startMinigameTimer(int32_t, int32_t) {}
bool Game::stepMinigameTimer() { return true; }
void Game::updateHudButtons() {}
void Game::drawCandidatePips() {}
void Game::updateCaseCounter(int32_t) {}
void Game::updateFlagCounter() {}
// Scene input and the location views.
void Game::updateSceneInput() {}
void Game::pickHotspot() {}
void Game::focusMapMarker() {}
// The examine panel.
bool Game::setObjectStateByte(int32_t, int32_t) { return false; }
