// Actions: every button of the game names an action, a small number that doAction turns into a
// change of the game (open a popup, push a screen with parameters, change the location, start or
// continue a game, toggle an option, save, quit, post an event to the scripts); and the page fillers
// of the option, mode and topic pages, which the GUI page screen calls back through selectPageItem.
//
// The flag word of an action call: 0x1000 makes the number an event-script id (the table is not
// consulted), 0x2000 pops the top state afterwards, and its low twelve bits are an argument.
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/text_box.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/screens/popup_menu.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "runtime/debug.h"

namespace {

GameStatics& statics = Game::statics;

constexpr int32_t kRunsScript = 0x1000;
constexpr int32_t kClosesState = 0x2000;
constexpr int32_t kArgumentMask = 0xFFF;
constexpr int32_t kLastAction = 52;

// Game flags (masks of gameFlags): the three options.
constexpr int32_t kOptionFlagA = 0x2;
constexpr int32_t kOptionFlagB = 0x4;
constexpr int32_t kOptionFlagC = 0x8;
constexpr int32_t kOptionFlags = kOptionFlagA | kOptionFlagB | kOptionFlagC;
constexpr int32_t kThirdOptionOffered = 0x100;

// Statistics elements.
constexpr int32_t kMinigamesWon = 9;
constexpr int32_t kMinigamesLost = 10;
constexpr int32_t kTopicsAsked = 15;
constexpr int32_t kGameMode = 16;

// The on and off texts of the options page, its layer and first option element.
constexpr int32_t kOnText = 0x1109;
constexpr int32_t kOffText = 0x1104;
constexpr int32_t kOptionsLayer = GUI_LAYER_OPTIONS;
constexpr int32_t kFirstOptionElement = 12;
constexpr int32_t kFirstOptionLabel = 8;
constexpr int32_t kOptionRows = 4;
constexpr int32_t kModePage = 23;
constexpr int32_t kOptionsPage = 24;
constexpr int32_t kTopicPage = 25;
constexpr int32_t kOptionsListPage = 26;
constexpr int32_t kSummaryPage = 22;
constexpr int32_t kModeNames = 0x1806;
constexpr int32_t kOptionsListNames = 0x180D;

// Sounds.
constexpr int32_t kClickSound = 115;

// Events the actions post.
constexpr int32_t kCloseEvent = 17;
constexpr int32_t kMinigameCloseOnce = 0x111;
constexpr int32_t kResultOnce = 0x114;

// The HUD elements a game in progress shows on the overlay layer.
constexpr int32_t kLocationHudElements[] = {7, 8};
constexpr int32_t kGameHudElements[] = {7, 8, 11, 12};

// List sources the actions change, and the in-game menu's rows.
constexpr int32_t kInGameMenuSource = 1;
constexpr int32_t kOptionsSource = 2;
constexpr int32_t kListItemSize = 4;
constexpr int32_t kItemEnabled = 4;
constexpr int32_t kItemDisabled = 1;
constexpr int32_t kItemMarked = 8;
constexpr int32_t kItemGreyed = 2;

// The markers of the button list's arrows (element type 7), shown and pressed.
constexpr int32_t kButtonListArrows[] = {4, 6};

// The notice after a save, and its icon.
constexpr int32_t kSavedNotice = 0x1A03;
constexpr int32_t kNoticeIconSprite = 133;

// Where the row brackets go on the mode and topic pages.
constexpr int32_t kBracketStyle = 1;

ShortArray* statisticsArray() { return statics.references.statistics; }

int32_t statistic(int32_t index) {
    ShortArray* values = statisticsArray();
    return values != nullptr && index < values->length ? (*values)[index] : 0;
}

void setStatistic(int32_t index, int32_t value) {
    if (ShortArray* values = statisticsArray(); values != nullptr && index < values->length) {
        (*values)[index] = static_cast<int16_t>(value);
    }
}

ShortArray* listSource(int32_t source) {
    ObjectArray* sources = statics.references.listSources;
    return sources != nullptr && source >= 0 && source < sources->length ? static_cast<ShortArray*>((*sources)[source])
                                                                         : nullptr;
}

void setItemBits(int32_t source, int32_t item, int32_t bits) {
    ShortArray* items = listSource(source);
    if (items != nullptr && (item + 1) * kListItemSize <= items->length) {
        (*items)[item * kListItemSize] = static_cast<int16_t>(bits);
    }
}

void setGameFlag(int32_t mask, bool on) {
    statics.gameFlags = on ? statics.gameFlags | mask : statics.gameFlags & ~mask;
}

int32_t optionText(bool on) { return on ? kOnText : kOffText; }

bool optionOn(int32_t row) { return Game::getElementParam(kOptionsLayer, kFirstOptionElement + row) == kOnText; }

void hideButtonListArrows() {
    ShortArray* markers = statics.references.markerInstances;
    for (int32_t which : kButtonListArrows) {
        if (markers != nullptr && which < markers->length) {
            Game::setSpriteInstanceVisible((*markers)[which], false);
        }
    }
}

void showGameHud() {
    for (int32_t element : kGameHudElements) {
        Game::showElement(GUI_LAYER_OVERLAY, element);
    }
}

// A byte after the ints of the next level's parameters.
void writeStateParamByte(int32_t value) {
    ByteArray* params = statics.references.stateParams;
    if (params == nullptr || statics.stateParamsPos < 0 || statics.stateParamsPos >= params->length) {
        debugPrint("state parameter byte at %d: the parameter buffer is full",
                   static_cast<int>(statics.stateParamsPos));
        return;
    }
    (*params)[statics.stateParamsPos] = static_cast<int8_t>(value);
    statics.stateParamsPos += 1;
}

void pushWithParams(int32_t state, std::initializer_list<int32_t> values) {
    Game::beginStateParams();
    for (int32_t value : values) {
        Game::writeStateParam(value);
    }
    Game::pushState(state);
}

// The paged browser in a mode, on its first page, with no object chosen.
void openBrowser(int32_t mode) {
    Game::beginStateParams();
    Game::writeStateParam(mode);
    Game::writeStateParam(0);
    Game::writeStateParam(-1);
    writeStateParamByte(0);
    Game::pushState(STATE_PAGED_BROWSER);
}

// The in-game menu: its rows' item bits as the caller gives them, then the popup, which holds the
// running scripts until it closes. It is pushed once, after the copy of its template.
void openInGameMenu(int32_t row1, int32_t row2, int32_t row3) {
    SoundServer::stopSound();
    setItemBits(kInGameMenuSource, 1, row1);
    setItemBits(kInGameMenuSource, 2, row2);
    setItemBits(kInGameMenuSource, 3, row3);
    if (!screens::copyMenuTemplate(MENU_TEMPLATE_IN_GAME)) {
        return;
    }
    if (statics.scriptWaiting != 1 && Game::isAnyScriptRunning()) {
        statics.scriptWaiting = 1;
    }
    statics.raisedMenu = 1;
    Game::pushState(STATE_POPUP_MENU);
}

// The script of the actor the sub-location view selected (its extra parameter 3), -1 for none.
int32_t selectedActorScript() {
    ObjectArray* slots = statics.references.levelActors;
    auto* actors = slots != nullptr && statics.sceneSlot >= 0 && statics.sceneSlot < slots->length
                       ? static_cast<ObjectArray*>((*slots)[statics.sceneSlot])
                       : nullptr;
    const int32_t index = statics.selectedActor;
    auto* actor = actors != nullptr && index >= 0 && index < actors->length ? static_cast<CActor*>((*actors)[index])
                                                                             : nullptr;
    return actor != nullptr && actor->extraParams != nullptr && actor->extraParams->length > 3
               ? (*actor->extraParams)[3]
               : -1;
}

void toggleOption() {
    const int32_t row = statics.pageRow;
    (*statics.references.guiRedrawMode)[kOptionsLayer] |= GUI_REDRAW_FULL;
    const bool nowOn = !optionOn(row);
    Game::setElementParam(kOptionsLayer, kFirstOptionElement + row, optionText(nowOn));
    if (row == 0) {
        if (!nowOn) {
            // Stopping needs sound still on: the sound server stops nothing while it is off.
            SoundServer::stopSound();
            SoundServer::statics.soundEnabled = 0;
        } else {
            SoundServer::statics.soundEnabled = 1;
            statics.titleMusicPending = 1;
        }
    }
    if (SoundServer::statics.soundEnabled != 0) {
        SoundServer::playSound(kClickSound, 1);
    }
}

void applyOptions() {
    SoundServer::statics.soundEnabled = optionOn(0) ? 1 : 0;
    setGameFlag(kOptionFlagB, optionOn(1));
    setGameFlag(kOptionFlagC, optionOn(2));
    setGameFlag(kOptionFlagA, optionOn(3));
    Game::writeSaveSection(1);
    Game::writeSaveData();
}

void startNewGame() {
    setStatistic(kGameMode, statics.pendingMode);
    Game::clearStatistics();
    setGameFlag(kOptionFlags, statics.pendingMode != 2);
    Game::showLocationHud();
    statics.previousLocation = kNoLocation;
    showGameHud();
    world::buildNewGameProgram();
}

void continueGame() {
    Game::showLocationHud();
    showGameHud();
    statics.previousLocation = kNoLocation;
    world::buildContinueProgram(statics.currentLocation);
}

void save() {
    for (int32_t section = 1; section <= 9; ++section) {
        Game::writeSaveSection(section);
    }
    Game::writeLocationSections();
    // A notice that the game was saved would be wrong when the record could not be stored.
    if (Game::writeSaveData()) {
        Game::openMenu(kSavedNotice, -1, kNoticeIconSprite, -1);
    }
}

// Performs a table action, which may add the close bit to flags; true when the action has popped
// the top state itself (the call then answers 1 whatever the flags).
bool performAction(int32_t action, int32_t& flags) {
    const int32_t argument = flags & kArgumentMask;
    switch (action) {
        case 1:
            statics.returnLocation = statics.currentLocation;
            statics.previousLocation = 0;
            Game::goToLocation(1, 0);
            break;
        case 2: {
            ShortArray* summary = statics.references.summaryWords;
            auto marked = [summary](int32_t i) {
                return summary != nullptr && i < summary->length && (*summary)[i] == 1 ? kItemMarked : kItemEnabled;
            };
            setItemBits(kOptionsSource, 0, marked(0));
            setItemBits(kOptionsSource, 1, marked(1));
            setItemBits(kOptionsSource, 2, (statics.gameFlags & kThirdOptionOffered) != 0 ? marked(2) : kItemGreyed);
            Game::openOptionsList();
            break;
        }
        case 3: {
            const int32_t item = Game::findListSourceItem(kOptionsSource);
            ShortArray* items = listSource(kOptionsSource);
            if (item != -1 && items != nullptr && (item + 1) * kListItemSize <= items->length) {
                const int32_t itemAction = (*items)[item * kListItemSize + 2];
                const int32_t itemFlags = (*items)[item * kListItemSize + 3];
                // An item whose action is this one again would call it without end.
                if (itemAction == 3 && (itemFlags & kRunsScript) == 0) {
                    debugPrint("actions: options item %d names action 3 again", static_cast<int>(item));
                } else {
                    Game::doAction(itemAction, itemFlags);
                }
            }
            break;
        }
        case 4: screens::openPopup(6); break;
        case 5: screens::openPopup(4); break;
        case 6: screens::openPopup(3); break;
        case 7:
            statics.pendingMode = argument;
            if (Game::hasSaveData()) {
                screens::openPopup(8);
            } else {
                Game::doAction(41, flags);
            }
            break;
        case 8: screens::openPopup(5); break;
        case 9: continueGame(); break;
        case 10:
            Game::writeSaveData();
            statics.references.gameThread = nullptr;
            break;
        case 12: openInGameMenu(kItemEnabled, kItemDisabled, kItemDisabled); break;
        case 13: Game::openModePage(); break;
        case 14: screens::openPopup(9); break;
        case 15:
            Game::popState();
            Game::openTopicPage(0x0F06, 0);
            break;
        case 16:
            Game::popState();
            Game::openTopicPage(0x1108, 1);
            break;
        case 17:
            Game::popState();
            screens::openPopup(9);
            break;
        case 18:
            Game::readLocationSections();
            Game::goToLocation(1, argument);
            break;
        case 19: openBrowser(3); break;
        case 20: {
            const bool bar = statics.hudBarShown != 0;
            openInGameMenu(kItemDisabled, bar && statics.leftBarButtonShown != 0 ? kItemEnabled : kItemDisabled,
                           bar && statics.rightBarButtonShown != 0 ? kItemEnabled : kItemDisabled);
            statics.musicPending = 1;
            break;
        }
        case 21:
            openInGameMenu(kItemDisabled, kItemDisabled, kItemDisabled);
            statics.musicPending = 1;
            break;
        case 22: Game::contextAction(); break;
        case 23: Game::openOptionsPage(); break;
        case 28:
            applyOptions();
            Game::popState();
            return true;
        case 29: toggleOption(); break;
        case 31: Game::postEvent(kMinigameCloseOnce); break;
        case 32:
            statics.minigamePhase = 0;
            statics.minigameRunning = 0;
            Game::countStatistic(false);
            break;
        case 33: Game::postEvent(kResultOnce); break;
        case 34:
            Game::popState();
            pushWithParams(STATE_PICTURE_COMPARISON, {LOCATION_COMPARISON});
            break;
        case 35:
            statics.compareAnswer = argument == 1 ? 1 : 0;
            Game::resetTileScroll();
            statics.minigamePhase = 2;
            break;
        case 36: statics.minigameElapsed = statics.minigameTimeLimit; break;
        case 37:
            Game::popState();
            pushWithParams(STATE_PAIR_GAME, {LOCATION_PAIRS});
            break;
        case 38:
            if (flags == 0) {
                Game::readLocationSections();
                Game::beginStateParams();
                Game::writeStateParam(0);
                Game::switchState(STATE_MAIN_MENU, true);
            }
            break;
        case 39: save(); break;
        case 40:
            if (statics.cursorOff != 0) {
                Game::runPendingScripts();
            }
            break;
        case 41: startNewGame(); break;
        case 42: {
            ShortArray* stack = statics.references.menuStack;
            const int32_t depth = statics.menuDepth;
            if (stack != nullptr && depth > 0 && depth <= kMenuStackDepth &&
                (*stack)[(depth - 1) * MenuTemplate::SIZE + MenuTemplate::listSource] == 5 &&
                statics.scriptWaiting != 0) {
                Game::postEvent(kCloseEvent);
            }
            flags |= kClosesState;
            break;
        }
        case 46: {
            Game::hideElement(3, 0);
            hideButtonListArrows();
            if (statics.scriptWaiting != 0) {
                Game::postEvent(kCloseEvent);
            }
            Game::popState();
            const int32_t script = selectedActorScript();
            if (script >= 0) {
                Game::runScript(script);
            }
            statics.interrogationPhase = 2;
            setStatistic(kTopicsAsked, statistic(kTopicsAsked) + 1);
            break;
        }
        case 47:
            if (statics.scriptWaiting != 0) {
                Game::postEvent(kCloseEvent);
            }
            Game::popState();
            statics.interrogationPhase = 0;
            break;
        case 48:
            Game::hideElement(4, 0);
            hideButtonListArrows();
            statics.presentRequest = 1;
            break;
        case 49: openBrowser(0); break;
        case 50: openBrowser(1); break;
        case 51: openBrowser(2); break;
        case 52: flags |= kClosesState; break;
        default: break;  // 11, 24 to 27, 30, 43 to 45: nothing
    }
    return false;
}

}  // namespace

int32_t Game::doAction(int32_t action, int32_t flags) {
    if ((flags & kRunsScript) != 0) {
        runScript(action);
    } else if (action >= 1 && action <= kLastAction && performAction(action, flags)) {
        return 1;
    }
    if ((flags & kClosesState) != 0) {
        popState();
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

int32_t Game::caseProgress() {
    ObjectArray* tables = statics.references.flagTables;
    auto* table = tables != nullptr && tables->length > 0 ? static_cast<ShortArray*>((*tables)[0]) : nullptr;
    for (int32_t flag = 11; table != nullptr && flag >= 6; --flag) {
        if (2 * flag < table->length && ((*table)[2 * flag] & 0xFF) == 1) {
            return flag - 7;
        }
    }
    return 0;
}

void Game::showLocationHud() {
    const bool hidden =
        statics.currentLocation == LOCATION_SUB_HOST || statics.currentLocation == LOCATION_INTERROGATION;
    for (int32_t element : kLocationHudElements) {
        if (hidden) {
            hideElement(GUI_LAYER_OVERLAY, element);
        } else {
            showElement(GUI_LAYER_OVERLAY, element);
        }
    }
}

int32_t Game::wrapInt(int32_t v, int32_t low, int32_t high) {
    if (v < low) {
        v = v - low + high + 1;
    } else if (v > high) {
        v = v - high + low - 1;
    }
    return std::max(low, std::min(v, high));
}

void Game::countStatistic(bool won) {
    const int32_t index = won ? kMinigamesWon : kMinigamesLost;
    setStatistic(index, statistic(index) + 1);
}

// ---------------------------------------------------------------------------------------------
// Page fillers
// ---------------------------------------------------------------------------------------------

void Game::openOptionsList() {
    buildDrawList(kOptionsSource, 0xA15, 0);
    openGuiPage(kOptionsListPage, 0, false);
}

void Game::openModePage() {
    openGuiPage(kModePage, 0, false);
    statics.pageItem = statistic(kGameMode);
    selectPageItem(kModePage, statics.pageItem, 0);
}

void Game::openTopicPage(int32_t title, int32_t list) {
    ObjectArray* sprites = statics.references.uiSprites;
    if (auto* sprite = sprites != nullptr && sprites->length > 3 ? static_cast<Sprite*>((*sprites)[3]) : nullptr;
        sprite != nullptr) {
        Sprite::setCurrentPalette(sprite, 3);
    }
    setElementParam(kTopicPage, 6, title);
    statics.textScroll = 0;
    statics.topicList = static_cast<int8_t>(list);
    selectPageItem(kTopicPage, 0, 0);
    openGuiPage(kTopicPage, 0, false);
}

void Game::openOptionsPage() {
    const bool values[kOptionRows] = {SoundServer::statics.soundEnabled != 0, (statics.gameFlags & kOptionFlagB) != 0,
                                      (statics.gameFlags & kOptionFlagC) != 0, (statics.gameFlags & kOptionFlagA) != 0};
    for (int32_t row = 0; row < kOptionRows; ++row) {
        setElementParam(kOptionsLayer, kFirstOptionElement + row, optionText(values[row]));
    }
    selectPageItem(kOptionsPage, 0, 0);
    openGuiPage(kOptionsPage, 0, false);
}

void Game::openSummaryPage() {
    statics.highlightBarsEnabled = 0;
    statics.ratingStep = 0;
    ObjectArray* fonts = statics.references.fonts;
    auto* font = fonts != nullptr && fonts->length > 0 ? static_cast<Sprite*>((*fonts)[0]) : nullptr;
    const int32_t mode = statistic(kGameMode);
    auto widthOf = [font](int32_t textId) {
        ByteArray* text = getText(textId);
        if (font == nullptr || text == nullptr) {
            return 0;
        }
        Sprite::measureString(font, text, true);
        return Sprite::statics.measuredWidth;
    };
    const int32_t labelWidth = widthOf(0x1805);
    const int32_t modeWidth = widthOf(kModeNames + mode);
    getElementRect(kSummaryPage, 4);
    IntArray* rect = statics.references.frameRect;
    if (rect != nullptr) {
        setElementRect(kSummaryPage, 4, (*rect)[0], (*rect)[1],
                       labelWidth + (kGameWidth - (modeWidth + labelWidth + 3)) / 2, (*rect)[3]);
        getElementRect(kSummaryPage, 5);
        const int32_t x = (modeWidth + labelWidth + kGameWidth + 3) / 2 - modeWidth;
        setElementRect(kSummaryPage, 5, x, (*rect)[1], kGameWidth - x, (*rect)[3]);
    }
    setElementParam(kSummaryPage, 5, kModeNames + mode);
    openGuiPage(kSummaryPage, 135, false);
}

int32_t Game::selectPageItem(int32_t page, int32_t a, int32_t b) {
    switch (page) {
        case kModePage: {
            statics.pageItem = wrapInt(a, 0, 2);
            setElementParam(kModePage, 7, kModeNames + statics.pageItem);
            ObjectArray* modes = statics.references.modeValues;
            auto* values = modes != nullptr && statics.pageItem < modes->length
                               ? static_cast<ShortArray*>((*modes)[statics.pageItem])
                               : nullptr;
            int32_t sum = 0;
            constexpr int32_t kValueElements[] = {9, 12, 15, 18};
            for (int32_t i = 0; i < 4; ++i) {
                const int32_t value = values != nullptr && i < values->length ? (*values)[i] : 0;
                setElementParam(kModePage, kValueElements[i], value);
                sum += value;
            }
            setElementParam(kModePage, 21, sum);
            placeRowBrackets(196, 144, 597, 144, kBracketStyle);
            return 1;
        }
        case kOptionsPage: {
            if (a == 0) {
                int32_t row = std::clamp(b, 0, 3);
                const int32_t mode = statistic(kGameMode);
                if (mode == 1 && caseProgress() >= 2 && row == 1) {
                    row = 2 - statics.pageRow;
                } else if (mode == 2 && (row == 1 || row == 2)) {
                    row = 3 * row - 2 * statics.pageRow;
                }
                statics.pageRow = static_cast<int8_t>(std::clamp(row, 0, 3));
            } else {
                doAction(29, 0);
            }
            fillOptionsPage();
            return 0;
        }
        case kTopicPage: {
            ObjectArray* lists = statics.references.topicLists;
            auto* topics = lists != nullptr && statics.topicList >= 0 && statics.topicList < lists->length
                               ? static_cast<ShortArray*>((*lists)[statics.topicList])
                               : nullptr;
            const int32_t count = topics != nullptr ? topics->length / 4 : 0;
            if (count == 0) {
                return 0;  // no topic to show
            }
            statics.pageItem = wrapInt(a, 0, count - 1);
            const int32_t scroll = std::clamp(b, 0, std::max(statics.textScrollRest, 0));
            statics.pageRow = static_cast<int8_t>(scroll);
            statics.textScroll = scroll;
            if (b == 0) {
                fillTopicPage();
            }
            (*statics.references.guiRedrawMode)[kTopicPage] |= GUI_REDRAW_FULL;
            return 0;
        }
        case kOptionsListPage:
            setListSelection(b, true);
            statics.pageRow = static_cast<int8_t>(
                (*statics.references.drawListSelection)[std::clamp<int32_t>(statics.currentDrawList, 0, 3)]);
            setElementParam(kOptionsListPage, 10, kOptionsListNames + statics.pageRow);
            (*statics.references.guiRedrawMode)[kOptionsListPage] |= GUI_REDRAW_FULL;
            return 0;
        default:
            return 0;
    }
}

void Game::fillTopicPage() {
    setElementFlags(kTopicPage, 1, statics.raisedMenu != 0 ? 1 : 0xCC1, -1);
    ObjectArray* lists = statics.references.topicLists;
    auto* topics = lists != nullptr && statics.topicList >= 0 && statics.topicList < lists->length
                       ? static_cast<ShortArray*>((*lists)[statics.topicList])
                       : nullptr;
    const int32_t at = statics.pageItem * 4;
    if (topics == nullptr || at < 0 || at + 4 > topics->length) {
        return;
    }
    setElementParam(kTopicPage, 9, (*topics)[at + 2]);
    setElementParam(kTopicPage, 10, (*topics)[at + 3]);
    if (const int32_t type = (*topics)[at]; type >= 0) {
        // The type goes straight into the element: the param change below marks it.
        if (ShortArray* layer = drawing::elementLayer(kTopicPage, 8, "fillTopicPage"); layer != nullptr) {
            (*layer)[8 * GuiElement::SIZE + GuiElement::TYPE] = static_cast<int16_t>(type);
        }
        setElementParam(kTopicPage, 8, (*topics)[at + 1]);
        showElement(kTopicPage, 8);
    } else {
        hideElement(kTopicPage, 8);
    }
    setElementRect(kTopicPage, 9, 0, 207, kGameWidth, 28);
    placeRowBrackets(20, 213, 766, 213, kBracketStyle);
}

void Game::fillOptionsPage() {
    setElementFlags(kOptionsLayer, 1, statics.raisedMenu != 0 ? 1 : 0xCC1, -1);
    setElementRect(kOptionsLayer, 7, 0, 54 * statics.pageRow + 233, kGameWidth, 28);
    const int32_t mode = statistic(kGameMode);
    const bool progressed = mode == 1 && caseProgress() >= 2;
    for (int32_t row = 0; row < kOptionRows; ++row) {
        int32_t flags = row == statics.pageRow ? 533 : 517;
        if ((row == 1 && progressed) || (mode == 2 && (row == 1 || row == 2))) {
            flags = 537;
        }
        setElementFlags(kOptionsLayer, kFirstOptionElement + row, flags, -1);
        setElementFlags(kOptionsLayer, kFirstOptionLabel + row, flags, -1);
    }
    (*statics.references.guiRedrawMode)[kOptionsLayer] |= GUI_REDRAW_FULL;
}
