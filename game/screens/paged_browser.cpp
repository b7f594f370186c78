// The case file (state 3). Entered in mode 3 it is the selector: three tabs over list source 14, one
// per category of case objects (the object of record 2, objects 67..69, objects 4..65); a category
// with nothing to show is greyed out, and choosing one runs its item's action, which pushes a second
// state 3 in a browsing mode. In modes 0, 1 and 2 it pages through the objects of that kind that pass
// the mask and value filter, one object a page: the name, a portrait or evidence picture, and the
// object's raised case flags as a list. The page button acts on the shown object: it hands it to the
// interrogation's dialog box below, or starts the object's script and then leaves for the map.
//
// Both levels of a selector with a page over it share the browser statics; a page's exit gives the
// selector its mode back. The collected objects are record numbers in Game::collectedObjects,
// filled on activation; arrays are read through the statics on every access, since loading a
// picture or adding a list item may allocate and move them.
#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/input.h"
#include "game/minigames/minigames.h"
#include "game/screens/popup_menu.h"
#include "game/screens/screens.h"
#include "game/script/script.h"
#include "game/states.h"
#include "game/world/location.h"
#include "runtime/debug.h"

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// The layers of the modes, and the elements the pages fill.
constexpr int32_t kBracketElement = 2;
constexpr int32_t kPageNumberElement = 3;
constexpr int32_t kNameElement = 5;
constexpr int32_t kCountElement = 5;
constexpr int32_t kNameListElement = 6;
constexpr int32_t kTitleElement = 8;
constexpr int32_t kListElement = 9;
constexpr int32_t kPictureElement = 11;
constexpr int32_t kListFlags = 2;

// The bar's page button: its icon element, its label element and their looks.
constexpr int32_t kBarLabelElement = 7;
constexpr int32_t kButtonIcon = 5;
constexpr int32_t kButtonIconPressed = 6;
constexpr int32_t kButtonLabelFlags = 24;
constexpr int32_t kButtonLabelMask = 60;

// The selector's list, its draw list and the bits its items get.
constexpr int32_t kCategorySource = 14;
constexpr int32_t kSelectorList = 2;
constexpr int32_t kPageList = 0;
constexpr int32_t kTabCount = 3;
constexpr int32_t kListSourceItemSize = 4;

// Flag-table entries of a case object: two words an entry, the level then the value.
constexpr int32_t kScriptEntry = 1;
constexpr int32_t kPictureFrameEntry = 5;

constexpr int32_t kFlagItemFlags = 0x48;
constexpr int32_t kFlagItemKind = 4;
constexpr int32_t kPortraitSpriteBase = 61;
constexpr int32_t kPortraitFrame = 4;
constexpr int32_t kEvidenceSprite = 131;
constexpr int32_t kNoCategoryObjectsText = 0x96A;
constexpr int32_t kRedrawAll = 15;

// The screen's buttons and zones.
struct Area {
    int32_t x, y, w, h;
};
// pageArrowInstances: the previous-page arrow's released look, its pressed one, then the next-page arrow's.
constexpr int32_t kBrowserPreviousArrow = 0;
constexpr int32_t kBrowserNextArrow = 2;
constexpr Area kPreviousButton = {83, 337, 100, 49};
constexpr Area kNextButton = {650, 337, 100, 49};
constexpr Area kListUpArea = {733, 225, 66, 52};
constexpr Area kListDownArea = {733, 315, 66, 52};
constexpr Area kPageButton = {333, 408, 133, 52};
constexpr Area kLeftSoftkeyZone = {kLeftSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight};
constexpr Area kRightSoftkeyZone = {kRightSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight};
constexpr int32_t kTabY = 330;
constexpr int32_t kTabWidth = 233;
constexpr int32_t kTabHeight = 67;

// Key masks: each direction also answers its number-pad key.
constexpr int32_t kKeysLeave = KEY_RIGHT_SOFTKEY | KEY_RIGHT_BAR_BUTTON;

bool pressedOrTapped(int32_t keys, const Area& area) {
    return Game::isKeyPressed(keys) || Game::isAreaTapped(area.x, area.y, area.w, area.h);
}
bool pointerOn(const Area& area) { return Game::isPointerInArea(area.x, area.y, area.w, area.h); }
int32_t tabX(int32_t tab) { return (24000 + 112000 * tab) / 480; }

int32_t stateLayerOf(int32_t level) {
    IntArray* layers = references.stateLayer;
    return layers != nullptr && level >= 0 && level < layers->length ? (*layers)[level] : -1;
}

int32_t listElement() { return statics.browserMode == BROWSER_NAMES ? kNameListElement : kListElement; }

ShortArray* drawListKinds(int32_t list) {
    ObjectArray* kinds = references.drawListKind;
    return kinds != nullptr ? static_cast<ShortArray*>((*kinds)[list]) : nullptr;
}

void resetSelectorList() {
    Game::resetDrawList(kSelectorList);
    (*references.drawListSelection)[kSelectorList] = 0;
    (*references.drawListFirst)[kSelectorList] = 0;
    (*references.drawListLast)[kSelectorList] = 0;
}

// The left entry (the second short) of the softkey pair the layer installs.
void setLeftSoftkeyEntry(int32_t layer, int32_t entry) {
    ObjectArray* pairs = references.softkeyPairs;
    auto* pair = pairs != nullptr && layer >= 0 && layer < pairs->length ? static_cast<ShortArray*>((*pairs)[layer])
                                                                         : nullptr;
    if (pair != nullptr && pair->length >= 2) {
        (*pair)[1] = static_cast<int16_t>(entry);
    }
}

// The flag table of a case object record, null when it has none.
// The number of the object's flag table, -1 when it has none.
int32_t flagTableIndexOf(int32_t object) {
    ShortArray* objects = references.caseObjects;
    if (objects == nullptr || object < 0 || (object + 1) * kCaseObjectWords > objects->length) {
        return -1;
    }
    return (*objects)[object * kCaseObjectWords + 1] >> 8;
}

ShortArray* flagTableOf(int32_t object) {
    ObjectArray* tables = references.flagTables;
    const int32_t table = flagTableIndexOf(object);
    return tables != nullptr && table >= 0 && table < tables->length ? static_cast<ShortArray*>((*tables)[table])
                                                                      : nullptr;
}

// An entry of the table is set when its level (the low byte of its first word) is 1.
bool entrySet(ShortArray* table, int32_t entry) {
    return table != nullptr && entry >= 0 && 2 * entry < table->length && ((*table)[2 * entry] & 0xFF) == 1;
}

int32_t flagValue(ShortArray* table, int32_t entry) {
    return table != nullptr && 2 * entry + 1 < table->length ? (*table)[2 * entry + 1] : -1;
}

int32_t collectedCount() {
    IntArray* objects = references.collectedObjects;
    if (objects == nullptr) {
        return 0;
    }
    return statics.collectedObjectCount < objects->length ? statics.collectedObjectCount : objects->length;
}

// The object on the shown page, -1 when none is shown.
int32_t shownObject() {
    const int32_t page = statics.browserPage;
    return page >= 0 && page < collectedCount() ? (*references.collectedObjects)[page] : -1;
}

// Item `index` of list source 14: its word, -1 when the data has no such item.
int32_t categoryItemWord(int32_t index, int32_t word) {
    ObjectArray* sources = references.listSources;
    auto* items = sources != nullptr && kCategorySource < sources->length
                      ? static_cast<ShortArray*>((*sources)[kCategorySource])
                      : nullptr;
    const int32_t at = index * kListSourceItemSize + word;
    return items != nullptr && index >= 0 && at < items->length ? (*items)[at] : -1;
}

void setCategoryBits(int32_t index, int32_t bits) {
    ObjectArray* sources = references.listSources;
    auto* items = sources != nullptr && kCategorySource < sources->length
                      ? static_cast<ShortArray*>((*sources)[kCategorySource])
                      : nullptr;
    if (items == nullptr || (index + 1) * kListSourceItemSize > items->length) {
        debugPrint("browser: list source %d has no item %d", static_cast<int>(kCategorySource),
                   static_cast<int>(index));
        return;
    }
    (*items)[index * kListSourceItemSize] = static_cast<int16_t>(bits);
}

// Runs the selected category's action when its item is actionable.
void chooseCategory() {
    const int32_t item = Game::findListSourceItem(kCategorySource);
    if (item == -1) {
        return;
    }
    statics.browserTab = 0;
    Game::doAction(categoryItemWord(item, 2), categoryItemWord(item, 3));
}

void placeBrackets(int32_t layer) {
    Game::getElementRect(layer, kBracketElement);
    IntArray& rect = *references.frameRect;
    const int32_t x = rect[0];
    const int32_t y = rect[1] + (rect[3] - 23) / 2;
    Game::placeRowBrackets(x + 13, y, x + rect[2] - 13, y, 2);
}

// The page button follows the stylus.
void paintPageButtonLook() {
    const bool pressed = pointerOn(kPageButton);
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, pressed ? kButtonIconPressed : kButtonIcon);
    Game::setElementFlags(GUI_LAYER_BAR, kBarLabelElement, pressed ? 0 : kButtonLabelFlags, kButtonLabelMask);
}

void showPageButtonLabel() {
    int32_t label = -1;
    switch (statics.browserValue) {
        case 0: label = 0x1513; break;
        case 1:
            label = 0x1512;
            Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, kButtonIcon);
            Game::setElementFlags(GUI_LAYER_BAR, kBarLabelElement, kButtonLabelFlags, kButtonLabelMask);
            break;
        case 2: label = 0x1515; break;
        case 3: label = 0x1514; break;
        default: break;
    }
    if (label != -1) {
        screens::showBarText(label);
    }
}

// Right (step +1) or left (step -1) over the tabs, past greyed-out categories. A move that finds no
// category that way puts both the selection and the highlighted tab back where they were.
void stepSelectorTab(int32_t step) {
    const int32_t list = statics.currentDrawList;
    IntArray& selections = *references.drawListSelection;
    const int32_t count = (*references.drawListCount)[list];
    const int32_t startSelection = selections[list];
    const int32_t startTab = statics.browserTab;
    int32_t selection = startSelection;
    int32_t tab = startTab;
    do {
        selection += step;
        tab = (tab + step + kTabCount) % kTabCount;
    } while (selection >= 0 && selection < count && selection < kDrawListCapacity &&
             (*drawListKinds(list))[selection] == ITEM_KIND_GREYED_TAB);
    if (selection >= 0 && selection < count && selection != startSelection) {
        selections[list] = selection;
        statics.browserTab = tab;
        statics.redrawBits |= kRedrawAll;
    } else {
        selections[list] = startSelection;
        statics.browserTab = startTab;
    }
}

void enterSelector() {
    statics.browserSelectorOpen = 1;
    if (statics.scriptWaiting != 1 && Game::isAnyScriptRunning()) {
        Game::setScriptWait(8, 0);
    }
    Game::setStateLayer(GUI_LAYER_BROWSER_SELECTOR);
    bool single = false;
    if (Game::countObjects(0, -1, 2, 3) > 0) {
        Game::collectObjects(0, -1, 2, 3);
        const int32_t first = collectedCount() > 0 ? (*references.collectedObjects)[0] : -1;
        single = Game::countFlagsSet(flagTableIndexOf(first)) > 0;
    }
    const int32_t bits[kTabCount] = {
        single ? LIST_ITEM_ENABLED : ITEM_KIND_GREYED_TAB,
        Game::countObjects(0, -1, 67, 70) >= 1 ? LIST_ITEM_ENABLED : ITEM_KIND_GREYED_TAB,
        Game::countObjects(0, -1, 4, 66) >= 1 ? LIST_ITEM_ENABLED : ITEM_KIND_GREYED_TAB,
    };
    for (int32_t item = 0; item < kTabCount; ++item) {
        setCategoryBits(item, bits[item]);
    }
    if (bits[0] == ITEM_KIND_GREYED_TAB && bits[1] == ITEM_KIND_GREYED_TAB && bits[2] == ITEM_KIND_GREYED_TAB) {
        statics.browserEmpty = 1;
    }
}

void onEnter(int32_t level) {
    Game::trace(87);
    Game::stopRightButtonAnim();
    const PagedBrowserParams params = states::readPagedBrowserParams(level);
    statics.browserMode = params.mode;
    statics.browserMask = params.mask;
    statics.browserValue = params.value;
    statics.browserEmpty = 0;
    if (statics.browserMode == BROWSER_SELECTOR) {
        enterSelector();
    } else {
        Game::setStateLayer(statics.browserMode == BROWSER_NAMES ? GUI_LAYER_BROWSER_NAMES : GUI_LAYER_BROWSER_PICTURES);
        Game::setBrowserLayout(statics.browserMode, level);
    }
    statics.browserPage = 0;
    statics.browserGoPending = 0;
    if (!(params.keepSoftkey && statics.browserValue != BROWSER_NO_VALUE) && statics.browserMode != BROWSER_SELECTOR) {
        setLeftSoftkeyEntry(stateLayerOf(level), 0);
    }
}

void onActivate(int32_t level) {
    statics.showLayer10 = 1;
    if (statics.browserMode >= BROWSER_NAMES && statics.browserMode <= BROWSER_EVIDENCE) {
        Game::hideLeftBarButton();
        Game::hideRightBarButton();
        statics.redrawBits |= kRedrawAll;
        Game::collectObjectsOfKind(statics.browserMode, statics.browserMask, statics.browserValue);
        if (collectedCount() > 1) {
            placeBrackets(stateLayerOf(level));
        }
        if (statics.paused == 0) {
            Game::showBrowserPage(statics.browserPage, level);
        }
    } else if (statics.browserMode == BROWSER_SELECTOR) {
        Game::hideLeftBarButton();
        Game::hideRightBarButton();
        screens::showBarText(0x170A);
        statics.currentDrawList = kSelectorList;
        Game::buildDrawList(kCategorySource, 0xA15, kSelectorList);
    }
    Game::hideCursor();
    statics.softkeyLayerActive = 0;
    if (statics.stationOpen != 0 && statics.browserSelectorOpen == 0) {
        statics.showLayer10 = 1;
        screens::showBarText(0x1706);
    }
}

void updateSelector() {
    ShortArray* arrows = references.pageArrowInstances;
    for (int32_t arrow = 4; arrows != nullptr && arrow < 8 && arrow < arrows->length; ++arrow) {
        Game::setSpriteInstanceVisible((*arrows)[arrow], false);
    }
    for (int32_t tab = 0; tab < kTabCount; ++tab) {
        const Area area = {tabX(tab), kTabY, kTabWidth, kTabHeight};
        if (pointerOn(area)) {
            const int32_t selection = (*references.drawListSelection)[statics.currentDrawList];
            if (Game::setListSelection(selection + tab - statics.browserTab, true)) {
                statics.browserTab = tab;
                statics.redrawBits |= kRedrawAll;
            }
        } else if (Game::isAreaTapped(area.x, area.y, area.w, area.h) && statics.browserEmpty == 0) {
            Game::trace(82);
            chooseCategory();
        }
    }
    if (statics.browserEmpty == 0 && Game::isKeyPressed(KEYS_RIGHT)) {
        Game::trace(83);
        stepSelectorTab(1);
    }
    if (statics.browserEmpty == 0 && Game::isKeyPressed(KEYS_LEFT)) {
        Game::trace(84);
        stepSelectorTab(-1);
    }
    if (statics.browserEmpty == 0 &&
        (Game::isKeyPressed(KEYS_CONFIRM) ||
         (statics.leftSoftkey != 0 &&
          Game::isAreaTapped(kLeftSoftkeyZone.x, kLeftSoftkeyZone.y, kLeftSoftkeyZone.w, kLeftSoftkeyZone.h)))) {
        Game::trace(85);
        chooseCategory();
    } else if (pressedOrTapped(kKeysLeave, kRightSoftkeyZone)) {
        Game::trace(86);
        statics.browserTab = 0;
        Game::popState();
    }
}

void pressPageButton() {
    Game::trace(81);
    ShortArray* table = flagTableOf(shownObject());
    if (statics.browserValue == 1 && Game::countCategoryObjects(flagValue(table, kCategoryEntry)) < 1) {
        Game::openDialogBox(kNoCategoryObjectsText, 0, 3, 0);
        return;
    }
    // The header names the object's script by its id, as command 149 writes it and as the object's
    // other two scripts are read; it starts at once, beside any script that runs.
    if (const int32_t script = flagValue(table, kScriptEntry); script != -1) {
        Game::startScript(Game::findScript(script));
    }
    statics.browserGoPending = 1;
}

void updatePages(int32_t level) {
    // The arrows are up only with more than one object (activation places them).
    screens::switchShownPair(references.pageArrowInstances, kBrowserPreviousArrow, pointerOn(kPreviousButton));
    screens::switchShownPair(references.pageArrowInstances, kBrowserNextArrow, pointerOn(kNextButton));
    const int32_t selectorItems = (*references.drawListCount)[kSelectorList];
    if (pressedOrTapped(KEYS_RIGHT, kNextButton)) {
        Game::trace(74);
        Game::showBrowserPage(statics.browserPage + 1, level);
    } else if (pressedOrTapped(KEYS_LEFT, kPreviousButton)) {
        Game::trace(75);
        Game::showBrowserPage(statics.browserPage - 1, level);
    } else if (pressedOrTapped(KEYS_DOWN, kListDownArea)) {
        Game::trace(76);
        Game::setListSelection((*references.drawListSelection)[statics.currentDrawList] + 1, false);
        statics.redrawBits |= kRedrawAll;
    } else if (pressedOrTapped(KEYS_UP, kListUpArea)) {
        Game::trace(77);
        Game::setListSelection((*references.drawListSelection)[statics.currentDrawList] - 1, false);
        statics.redrawBits |= kRedrawAll;
    } else if (Game::isKeyPressed(kKeysLeave) && selectorItems > 0) {
        Game::trace(78);
        Game::popState();
    } else if (collectedCount() == 0) {
        Game::trace(78);
        Game::popState();
    } else if (selectorItems == 0 && pressedOrTapped(KEY_RIGHT_SOFTKEY, kRightSoftkeyZone)) {
        Game::trace(79);
        Game::popState();
    } else if (statics.dialogInterrogation != 0) {
        paintPageButtonLook();
        if (pressedOrTapped(KEYS_SELECT, kPageButton)) {
            Game::trace(80);
            statics.dialogCloseRequest = shownObject();
            Game::popState();
        }
    } else if (statics.browserValue != BROWSER_NO_VALUE) {
        if (statics.browserGoPending != 0) {
            statics.browserGoPending = 0;
            const int32_t value = statics.browserValue;
            Game::popState();
            if (value == 1 || value == 2) {
                Game::goToLocation(GO_SUB_VIEW, LOCATION_COMPARISON);
            } else if (value == 3) {
                Game::goToLocation(GO_SUB_VIEW, LOCATION_PAIRS);
            }
        }
        paintPageButtonLook();
        if (pressedOrTapped(KEYS_CONFIRM, kPageButton)) {
            pressPageButton();
        }
    }
}

void onPaint(int32_t level) {
    Game::invalidateScreen(level);
    if (statics.browserMode == BROWSER_SELECTOR || statics.browserValue != BROWSER_NO_VALUE || statics.browserMask == 32) {
        Game::paintLevelBelow(level, kRedrawAll);
    }
    statics.currentDrawList = static_cast<int8_t>(statics.browserMode == BROWSER_SELECTOR ? kSelectorList : kPageList);
    Game::redrawGuiLayer(stateLayerOf(level), 0, 0);
    if (statics.browserMode != BROWSER_SELECTOR) {
        Game::drawBrowserPicture(level);
        paintPageButtonLook();
    }
    drawing::paintHud();
    statics.softkeyBarDirty = 1;
}

void onExit(int32_t level) {
    if (statics.browserMode == BROWSER_SELECTOR) {
        statics.browserSelectorOpen = 0;
        if (statics.scriptWaiting != 0) {
            Game::postEvent(EVENT_SCREEN_CLOSED);
        }
        resetSelectorList();
    }
    statics.showLayer10 = 1;
    statics.collectedObjectCount = 0;
    references.collectedObjects = nullptr;
    references.browserPicture = nullptr;
    if (statics.browserMode != BROWSER_SELECTOR) {
        statics.redrawBits |= kRedrawAll;
        // A selector below gets its mode back.
        statics.browserMode = BROWSER_SELECTOR;
    }
    setLeftSoftkeyEntry(stateLayerOf(level), 5);
}

}  // namespace

void Game::browserState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER: onEnter(level); break;
        case MSG_ACTIVATE: onActivate(level); break;
        case MSG_UPDATE:
            if (statics.browserMode == BROWSER_SELECTOR) {
                updateSelector();
            } else {
                updatePages(level);
            }
            updateHudButtons();
            scriptTick();
            break;
        case MSG_PAINT: onPaint(level); break;
        case MSG_EXIT: onExit(level); break;
        default: break;
    }
}

void Game::showBrowserPage(int32_t page, int32_t level) {
    references.browserPicture = nullptr;
    statics.browserPictureFrame = 0;
    statics.browserPage = -1;
    resetDrawList(kPageList);
    statics.currentDrawList = kPageList;
    resetSelectorList();
    const int32_t layer = stateLayerOf(level);
    setElementFlags(layer, listElement(), kListFlags, 0xFFFF);
    const int32_t count = collectedCount();
    if (count == 0) {
        return;
    }
    statics.browserPage = wrapInt(page, 0, count - 1);
    if (count > 1) {
        placeBrackets(layer);
    }
    // The wrapped page is the one shown: paging past either end continues at the other.
    const int32_t object = shownObject();
    if (object == -1) {
        debugPrint("browser: page %d of %d objects", static_cast<int>(statics.browserPage), static_cast<int>(count));
        return;
    }
    ShortArray* table = flagTableOf(object);
    const int32_t name = flagValue(table, kNameEntry);
    switch (statics.browserMode) {
        case BROWSER_NAMES: setElementParam(layer, kNameElement, name); break;
        case BROWSER_PORTRAITS: {
            for (int32_t entry = 1; entry <= 3; ++entry) {
                addListItem(flagValue(table, entry), kFlagItemFlags, kFlagItemKind, kPageList);
            }
            Sprite* portrait = loadSprite(object + kPortraitSpriteBase, 0, false, false);
            references.browserPicture = portrait;
            statics.browserPictureFrame = kPortraitFrame;
            setElementParam(layer, kTitleElement, name);
            break;
        }
        case BROWSER_EVIDENCE: {
            statics.browserObject = object;
            if (const int32_t frame = flagValue(table, kPictureFrameEntry); frame != -1) {
                Sprite* picture = loadSprite(kEvidenceSprite, 0, false, false);
                references.browserPicture = picture;
                statics.browserPictureFrame = static_cast<int16_t>(frame);
            }
            setElementParam(layer, kTitleElement, name);
            setElementParam(layer, kPageNumberElement, statics.browserPage + 1);
            setElementParam(layer, kCountElement, count);
            break;
        }
        default: break;
    }
    buildFlagList(flagTableOf(object), level);
    showPageButtonLabel();
    if (layer >= 0 && layer < kGuiLayerCount) {
        (*references.guiRedrawMode)[layer] |= GUI_REDRAW_FULL;
    }
    statics.redrawBits |= kRedrawAll;
}

void Game::setBrowserLayout(int32_t mode, int32_t level) {
    const int32_t layer = stateLayerOf(level);
    if (mode == BROWSER_PORTRAITS) {
        for (int32_t element = 3; element <= 5; ++element) {
            hideElement(layer, element);
        }
        setElementParam(layer, kPictureElement, 0xA98);
        setElementRect(layer, kPictureElement, 22, 236, 227, 120);
        setElementRect(layer, kListElement, 263, 244, 510, 100);
    } else if (mode == BROWSER_EVIDENCE) {
        for (int32_t element = 3; element <= 5; ++element) {
            showElement(layer, element);
        }
        setElementRect(layer, kPictureElement, 22, 243, 64, 64);
        setElementRect(layer, kListElement, 100, 244, 673, 100);
    }
}

void Game::buildFlagList(ShortArray* table, int32_t level) {
    setElementFlags(stateLayerOf(level), listElement(), kListFlags, 0xFFFF);
    if (table == nullptr) {
        return;
    }
    const int32_t list = statics.currentDrawList;
    const int32_t selection = (*references.drawListSelection)[list];
    for (int32_t entry = table->length / 2 - 1; entry >= kFirstCaseFlag; --entry) {
        if (entrySet(table, entry)) {
            addListItem((*table)[2 * entry + 1], kFlagItemFlags, kFlagItemKind, kPageList);
        }
    }
    setListSelection(selection < 0 ? 0 : selection, false);
}
