// The popup menu (state 12): a panel with arc corners that opens over the current screen, first in
// width and then in height, with an optional icon, a title, a body text and a list of choices (drawn
// by the menu lists of drawing/menu_list.cpp); and the list selection the screens move.
//
// A popup is the top record of menuStack; the record is read again on every use, because a popup
// opened from this one (an action of its list) writes the record above it, and because the stack,
// the draw lists and the texts are Java arrays that any allocation may move.
//
// The choice is carried out one update after the select key or the tap, so the chosen row can show
// its blink phase first.
#include "game/screens/popup_menu.h"

#include <algorithm>
#include <iterator>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/drawing/text_box.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/screens/screens.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/text_ids.h"
#include "game/world/actor.h"
#include "runtime/debug.h"
#include "runtime/java_lang.h"

namespace {

using lcdui::Graphics;

GameStatics& statics = Game::statics;

// The panel: its colours, the size it opens from and its opening speed (full size x 862/256 a second).
constexpr int32_t kPopupPanelFill = 0x331111;
constexpr int32_t kPopupPanelBorder = 0xFF9911;
constexpr int32_t kOpeningSize = 36;
constexpr int32_t kOpeningRate = 862;
constexpr int32_t kFixed = 256;
// Text flags of the title (alone, or over more), of the body.
constexpr int32_t kTitleAloneFlags = 0xA54;
constexpr int32_t kTitleFlags = 0x254;
constexpr int32_t kBodyFlags = 0x240;
constexpr int32_t kPopupTitlePalette = 5;
// The icon box is as large as frame 19 of the marker sprite at least.
constexpr int32_t kIconBoxFrame = 19;
constexpr int32_t kIconLayer = 2;
// The list rows the stylus picks in, and the list's arrow areas.
constexpr int32_t kPopupRowX = 200;
constexpr int32_t kPopupRowWidth = 400;
constexpr int32_t kPopupRowHeight = 60;
constexpr int32_t kRowAreaTop = 150;
constexpr int32_t kRowAreaBottom = 330;
constexpr int32_t kRowsPicked = 3;
constexpr int32_t kListYTwoItems = 187;
constexpr int32_t kListYLong = 150;
constexpr int32_t kPopupArrowAreaX = 333;
constexpr int32_t kPopupArrowAreaWidth = 133;
constexpr int32_t kDownArrowY = 337;
constexpr int32_t kDownArrowHeight = 67;
constexpr int32_t kUpArrowY = 85;
constexpr int32_t kUpArrowHeight = 60;
constexpr int32_t kPopupArrowX = 400;
constexpr int32_t kUpArrowPlaceY = 124;
constexpr int32_t kDownArrowPlaceY = 334;
// With the softkey-style option a tap on the scene chooses.
constexpr int32_t kSceneTapArea[4] = {0, 64, 800, 324};
// The in-game menu with a long list takes a fixed place.
constexpr int32_t kLongInGameMenuY = 75;
constexpr int32_t kLongInGameMenuHeight = 300;
constexpr int32_t kInGameMenuShortList = 4;
constexpr int32_t kSoftkeyMenuLayerX = 676;
constexpr int32_t kBarHintText = 0x1706;
constexpr int32_t kRedrawPanel = 8;
constexpr int32_t kScriptWaitForClose = 8;
// Menus with blank softkeys.
constexpr int32_t kBlankSoftkeySources[] = {1, 5, 11, 13};

// ---- what the popup shares with the menu lists (drawing/menu_list.h)

using drawing::currentList;
using drawing::firstOf;
using drawing::itemCount;
using drawing::itemFlags;
using drawing::itemKind;
using drawing::itemText;
using drawing::lastOf;
using drawing::lineHeight;
using drawing::menuStack;
using drawing::selectionOf;
using drawing::spriteIn;
using drawing::top;
using drawing::topRecordAt;
using drawing::topStateLayer;
using drawing::uiSprite;

// ---- the top record

void setTop(int32_t field, int32_t value) {
    if (ShortArray* stack = menuStack(); stack != nullptr) {
        (*stack)[topRecordAt() + field] = static_cast<int16_t>(value);
    }
}

bool hasOption(int32_t option) { return (top(MenuTemplate::options) & option) != 0; }

// ---- fonts

// Only two fonts exist: a list variant whose font bits name 2 or 3 measures with font 0.
Sprite* gameFont(int32_t bits) {
    const int32_t index = bits & 3;
    return spriteIn(statics.references.fonts, index == 1 ? 1 : 0);
}

// The height of n wrapped lines as the panel lays them out.
int32_t linesHeight(Sprite* font, int32_t lines) {
    if (font == nullptr) {
        return 0;
    }
    return (lines - 1) * Sprite::getLineSpacing(font) + ((lineHeight(font) * lines) & 0xFF);
}

// ---- sprite instances

// Takes the instance out of the pool at its next tick.
void removeInstance(int16_t& slot) {
    Game::endSpriteInstance(slot);
    Game::releaseHeldSpriteInstance(slot);
    slot = -1;
}

int32_t marker(int32_t which) {
    ShortArray* markers = statics.references.markerInstances;
    return markers != nullptr && which < markers->length ? (*markers)[which] : -1;
}

void hideListArrows() {
    for (int32_t which : kButtonListArrowMarkers) {
        Game::setSpriteInstanceVisible(marker(which), false);
    }
}

void showArrow(int32_t which, bool visible, int32_t y) {
    Game::setSpriteInstancePosition(marker(which), kPopupArrowX, y);
    Game::setSpriteInstanceVisible(marker(which), visible);
}

void removePopupInstances() {
    removeInstance(statics.popupIconInstance);
    removeInstance(statics.badgeInstance);
}

bool panelOpening() {
    return statics.popupWidth < top(MenuTemplate::width) * kFixed || statics.popupHeight < statics.popupTargetHeight;
}

// One opening step of a size towards its full value.
void growTowards(int32_t& size, int32_t full) {
    const int32_t speed = static_cast<int32_t>((static_cast<int64_t>(full) * kOpeningRate >> 8) & ~0xFF);
    size += static_cast<int32_t>(static_cast<int64_t>(statics.frameDelta) * speed / 1000);
    size = std::clamp(size, 0, std::max(full, 0));
}

// ---- the popup state's parts

void activatePopup() {
    statics.currentDrawList = 1;
    const int32_t source = top(MenuTemplate::listSource);
    if (source != -1) {
        Game::buildDrawList(source, top(MenuTemplate::itemFlags), 1);
        // The shown row follows the list's current item: a popup opened over this one (a notice) has
        // moved the shared row on, and a tap must choose the row it is drawn on.
        statics.listScroll = selectionOf(1);
    }
    statics.popupTargetHeight =
        Game::measurePopupHeight(top(MenuTemplate::width), top(MenuTemplate::title), top(MenuTemplate::body),
                                 top(MenuTemplate::iconSprite), top(MenuTemplate::iconAnim), source);
    if (hasOption(MENU_OPTION_CENTRED)) {
        setTop(MenuTemplate::x, statics.viewX + statics.viewWidth / 2 - top(MenuTemplate::width) / 2);
        setTop(MenuTemplate::y, statics.viewY + statics.viewHeight / 2 - statics.popupTargetHeight / 2);
    }
    statics.popupTargetHeight *= kFixed;
    statics.popupX = top(MenuTemplate::x);
    statics.popupY = top(MenuTemplate::y);
    if (statics.popupWidth != -1 && statics.popupHeight != -1) {
        // Shown before (a screen opened from it has closed): back at full size at once.
        statics.popupWidth = top(MenuTemplate::width) * kFixed;
        statics.popupHeight = statics.popupTargetHeight;
    } else {
        statics.popupWidth = kOpeningSize * kFixed;
        statics.popupHeight = kOpeningSize * kFixed;
    }
    Game::hideCursor();
    Game::hideLeftBarButton();
    Game::hideRightBarButton();

    const bool softkeyStyle = hasOption(MENU_OPTION_SOFTKEY_STYLE);
    if (softkeyStyle || std::find(std::begin(kBlankSoftkeySources), std::end(kBlankSoftkeySources), source) !=
                            std::end(kBlankSoftkeySources)) {
        Game::setSoftkeys(0, 0);
        Game::redrawSoftkeyLayer();
    } else if (source == MENU_SOURCE_OWN_SOFTKEYS) {
        Game::setSoftkeys(top(MenuTemplate::rightSoftkey), top(MenuTemplate::leftSoftkey));
    }
    if (!softkeyStyle) {
        statics.popupTargetHeight += 100;
    }
    Game::hideBarLabel();
    if (!softkeyStyle) {
        screens::showBarText(kBarHintText);
    }

    const int32_t iconAnim = top(MenuTemplate::iconAnim);
    if (iconAnim >= 0) {
        Sprite* icon = uiSprite(top(MenuTemplate::iconSprite) & 0x7F);
        if (icon != nullptr) {
            statics.popupIconInstance = static_cast<int16_t>(
                Game::newSpriteInstance(icon, 0, 0, 0, iconAnim, kIconLayer, END_LOOP, false));
            Game::setSpriteInstanceVisible(statics.popupIconInstance, false);
        }
    }
    if (itemCount(1) < kLongList) {
        hideListArrows();
    } else if (!softkeyStyle) {
        showArrow(MARKER_BUTTON_LIST_UP, true, kUpArrowPlaceY);
        showArrow(MARKER_BUTTON_LIST_UP_PRESSED, false, kUpArrowPlaceY);
        showArrow(MARKER_BUTTON_LIST_DOWN, true, kDownArrowPlaceY);
        showArrow(MARKER_BUTTON_LIST_DOWN_PRESSED, false, kDownArrowPlaceY);
    }
}

// Makes row i of the shown rows the current one.
void makeRowCurrent(int32_t row) {
    const int32_t first = firstOf(1);
    if (statics.listScroll != first + row) {
        Game::setListSelection(selectionOf(1) + (first - statics.listScroll) + row, true);
        statics.redrawBits |= kRedrawEverything;
        statics.listScroll = first + row;
    }
}

// Carries out the armed choice; true when the popup's update ends here.
bool carryOutChoice() {
    statics.confirmBlink = 0;
    statics.confirmArmed = 0;
    statics.confirmCounter = 0;
    statics.lastTapTime = java_lang_System::currentTimeMillis();
    Game::resetPointer();
    Game::trace(115);
    const int32_t source = top(MenuTemplate::listSource);
    if (source == -1) {
        Game::popState();
        if (statics.scriptWaiting != 0) {
            Game::postEvent(EVENT_SCREEN_CLOSED);
        }
        return true;
    }
    statics.listScroll = 0;
    const int32_t item = Game::findListSourceItem(source);
    ObjectArray* sources = statics.references.listSources;
    auto* items = sources != nullptr && source >= 0 && source < sources->length
                      ? static_cast<ShortArray*>((*sources)[source])
                      : nullptr;
    if (item != -1 && items != nullptr && item * 4 + 3 < items->length &&
        Game::doAction((*items)[item * 4 + 2], (*items)[item * 4 + 3]) == 1) {
        return true;
    }
    statics.redrawBits |= kRedrawPanel;
    return true;
}

// The select key (or, in the softkey style, a tap on the scene) arms the current choice.
void armOnConfirm(int32_t count, bool softkeyStyle) {
    if (Game::isKeyPressed(KEYS_CONFIRM) ||
        (softkeyStyle && !panelOpening() &&
         Game::isAreaTapped(kSceneTapArea[0], kSceneTapArea[1], kSceneTapArea[2], kSceneTapArea[3]))) {
        statics.confirmArmed = 1;
        if (count >= kLongList) {
            hideListArrows();
        }
    }
}

// The armed choice blinks for one update and is carried out on the next; true when the popup's
// update ends here.
bool blinkOrCarryOut() {
    if (statics.confirmCounter > 0) {
        return carryOutChoice();
    }
    statics.redrawBits |= kRedrawEverything;
    const int32_t before = statics.confirmCounter;
    statics.confirmCounter += 1;
    if ((before & 1) != 0) {
        statics.confirmBlink = statics.confirmBlink != 0 ? 0 : 1;
    }
    return false;
}

// Where the list stands, and a long list's arrows, pressed while the stylus is on them.
void placeListAndArrows(int32_t count, bool softkeyStyle) {
    if (count < kLongList) {
        if (count == 2) {
            statics.popupListY = kListYTwoItems;
        }
        hideListArrows();
        return;
    }
    statics.popupListY = kListYLong;
    statics.arrowDownPressed = Game::isPointerInArea(kPopupArrowAreaX, kDownArrowY, kPopupArrowAreaWidth, kDownArrowHeight);
    statics.arrowUpPressed = Game::isPointerInArea(kPopupArrowAreaX, kUpArrowY, kPopupArrowAreaWidth, kUpArrowHeight);
    if (statics.confirmArmed != 0 || softkeyStyle) {
        hideListArrows();
    } else {
        Game::setSpriteInstanceVisible(marker(MARKER_BUTTON_LIST_UP), statics.arrowUpPressed == 0);
        Game::setSpriteInstanceVisible(marker(MARKER_BUTTON_LIST_UP_PRESSED), statics.arrowUpPressed != 0);
        Game::setSpriteInstanceVisible(marker(MARKER_BUTTON_LIST_DOWN), statics.arrowDownPressed == 0);
        Game::setSpriteInstanceVisible(marker(MARKER_BUTTON_LIST_DOWN_PRESSED), statics.arrowDownPressed != 0);
    }
}

// The stylus over a shown row makes it the current one, and a tap on it chooses it; true when a
// row was touched.
bool touchRowUnderStylus(int32_t count) {
    const int32_t px = Game::pointerGameX();
    const int32_t py = Game::pointerGameY();
    const bool inRows = px > kPopupRowX && px < kPopupRowX + kPopupRowWidth && py > kRowAreaTop && py < kRowAreaBottom;
    for (int32_t row = 0; inRows && row < std::min(count, kRowsPicked); ++row) {
        const int32_t rowY = statics.popupListY + kPopupRowHeight * row;
        if (Game::isAreaTapped(kPopupRowX, rowY, kPopupRowWidth, kPopupRowHeight)) {
            makeRowCurrent(row);
            Game::trace(108);
            Game::keyPressed(statics.references.instance, kSelectKeyCode);
            if (count >= kLongList) {
                hideListArrows();
            }
            return true;
        }
        if (Game::isPointerInArea(kPopupRowX, rowY, kPopupRowWidth, kPopupRowHeight)) {
            makeRowCurrent(row);
            return true;
        }
    }
    return false;
}

// The down and up keys (or a long list's arrows) move the choice, round the ends of the list.
void moveChoice(int32_t count) {
    const bool longList = count >= kLongList;
    if (Game::isKeyPressed(KEYS_DOWN) ||
        (longList && Game::isAreaTapped(kPopupArrowAreaX, kDownArrowY, kPopupArrowAreaWidth, kDownArrowHeight))) {
        Game::trace(116);
        Game::setListSelection(selectionOf(1) + 1, true);
        statics.listScroll += 1;
        if (statics.listScroll > count - 1) {
            statics.listScroll = 0;
        }
        statics.redrawBits |= kRedrawEverything;
    } else if (Game::isKeyPressed(KEYS_UP) ||
               (longList && Game::isAreaTapped(kPopupArrowAreaX, kUpArrowY, kPopupArrowAreaWidth, kUpArrowHeight))) {
        Game::trace(117);
        Game::setListSelection(selectionOf(1) - 1, true);
        statics.listScroll -= 1;
        if (statics.listScroll < 0) {
            statics.listScroll = count - 1;
        }
        statics.redrawBits |= kRedrawEverything;
    }
}

void updatePopup() {
    Game::updateHudButtons();
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, BAR_ICON_IDLE);
    Game::setElementFlags(GUI_LAYER_BAR, GUI_BAR_TEXT, BAR_TEXT_PALETTE, TextBoxFlags::PALETTE);
    if (Game::animatePopup()) {
        // The main menu repaints a popup only while it opens, and the step that opens it fully leaves
        // no opening frame to draw its contents in: they are drawn once now.
        if (!panelOpening()) {
            statics.redrawBits |= kRedrawPanel;
        }
        return;
    }
    const int32_t count = itemCount(1);
    const bool softkeyStyle = hasOption(MENU_OPTION_SOFTKEY_STYLE);
    armOnConfirm(count, softkeyStyle);
    if (statics.confirmArmed != 0 && blinkOrCarryOut()) {
        return;
    }
    placeListAndArrows(count, softkeyStyle);
    if (touchRowUnderStylus(count)) {
        return;
    }
    moveChoice(count);
}

void paintPopup(int32_t level) {
    drawing::paintHud();
    if (statics.inMainMenu == 0 || panelOpening()) {
        statics.redrawBits |= kRedrawEverything;
    }
    if ((statics.redrawBits & kRedrawEverything) == kRedrawEverything) {
        Game::paintLevelBelow(level, kRedrawEverything);
        statics.redrawBits |= kRedrawPanel;
        if (hasOption(MENU_OPTION_SHADE)) {
            Game::shadeRect(0, statics.viewX, statics.viewY, statics.viewWidth, statics.viewHeight, 2);
        }
    }
    if (Graphics* g = statics.references.drawGraphics; g != nullptr) {
        Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
    }
    statics.currentDrawList = 1;
    // An icon that moved on to another step is drawn again with the panel under it.
    if (drawing::spriteInstanceChanged(statics.popupIconInstance)) {
        statics.redrawBits |= kRedrawPanel;
    }
    int32_t y = statics.popupY;
    int32_t height = statics.popupHeight >> 8;
    if (top(MenuTemplate::listSource) == MENU_SOURCE_IN_GAME && itemCount(1) > kInGameMenuShortList) {
        y = kLongInGameMenuY;
        height = kLongInGameMenuHeight;
    }
    Game::drawPopupPanel(statics.popupX, y, statics.popupWidth >> 8, height, top(MenuTemplate::listVariant),
                         top(MenuTemplate::iconSprite), top(MenuTemplate::title), top(MenuTemplate::body),
                         top(MenuTemplate::iconAnim), top(MenuTemplate::listSource));
    if (hasOption(MENU_OPTION_SOFTKEY_STYLE) && !panelOpening()) {
        (*statics.references.guiRedrawMode)[GUI_LAYER_SOFTKEY_MENU] |= GUI_REDRAW_FULL;
        Game::redrawGuiLayer(GUI_LAYER_SOFTKEY_MENU, kSoftkeyMenuLayerX, statics.popupY + height + 2);
    }
    statics.softkeyBarDirty = 1;
}

void deactivatePopup() {
    Game::trace(118);
    removePopupInstances();
    if (itemCount(1) > kInGameMenuShortList) {
        hideListArrows();
    }
    Game::showBarLabel();
    if (itemCount(1) > 0 && itemText(1, 0) == TEXT_OFF) {
        selectionOf(1) = 0;
    }
}

void exitPopup() {
    if (statics.raisedMenu != 0 && top(MenuTemplate::listSource) == MENU_SOURCE_IN_GAME) {
        if (statics.scriptWaitKind == -1) {
            statics.scriptWaiting = 0;
        }
        statics.raisedMenu = 0;
        SoundServer::stopSound();
        if (world::hasWord(world::backgroundActor(), world::BackgroundWord::music)) {
            SoundServer::playSoundNow(world::backgroundWord(world::BackgroundWord::music), -1, 1);
        }
        statics.musicPending = 0;
    }
    removePopupInstances();
    statics.menuDepth = std::max(statics.menuDepth - 1, 0);
    if (itemCount(1) > kInGameMenuShortList) {
        hideListArrows();
    }
    Game::showBarLabel();
    statics.popupWidth = -1;
    statics.popupHeight = -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------

void Game::openMenu(int32_t title, int32_t body, int32_t iconSprite, int32_t iconAnim) {
    if (!screens::copyMenuTemplate(MENU_TEMPLATE_MESSAGE)) {
        return;
    }
    ShortArray* stack = menuStack();
    const int32_t at = statics.menuDepth * MenuTemplate::SIZE;
    const int32_t replacements[4] = {title, body, iconSprite, iconAnim};
    for (int32_t field = 0; field < 4; ++field) {
        if (replacements[field] != -1) {
            (*stack)[at + field] = static_cast<int16_t>(replacements[field]);
        }
    }
    (*stack)[at + MenuTemplate::y] = static_cast<int16_t>(statics.viewY + 58);
    pushState(STATE_POPUP_MENU);
}

bool screens::copyMenuTemplate(int32_t index) {
    ShortArray* templates = statics.references.menuTemplates;
    ShortArray* stack = menuStack();
    if (templates == nullptr || stack == nullptr || index < 0 ||
        (index + 1) * MenuTemplate::SIZE > templates->length) {
        reportDamagedData("popup menu: there is no menu template %d", static_cast<int>(index));
        return false;
    }
    if (statics.menuDepth < 0 || statics.menuDepth >= kMenuStackDepth) {
        debugPrint("popup menu: %d popups are open already", static_cast<int>(statics.menuDepth));
        return false;
    }
    const int32_t at = statics.menuDepth * MenuTemplate::SIZE;
    for (int32_t field = 0; field < MenuTemplate::SIZE; ++field) {
        (*stack)[at + field] = (*templates)[index * MenuTemplate::SIZE + field];
    }
    return true;
}

void screens::openPopup(int32_t index) {
    if (copyMenuTemplate(index)) {
        Game::pushState(STATE_POPUP_MENU);
    }
}

// ---------------------------------------------------------------------------------------------
// The state
// ---------------------------------------------------------------------------------------------

void Game::popupMenuState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER:
            statics.menuDepth = std::min(statics.menuDepth + 1, kMenuStackDepth);
            statics.popupWidth = -1;
            statics.popupHeight = -1;
            if (statics.scriptWaiting != 1 && isAnyScriptRunning()) {
                setScriptWait(kScriptWaitForClose, 0);
            }
            statics.listScroll = 0;
            break;
        case MSG_ACTIVATE: activatePopup(); break;
        case MSG_UPDATE: updatePopup(); break;
        case MSG_PAINT: paintPopup(level); break;
        case MSG_DEACTIVATE: deactivatePopup(); break;
        case MSG_EXIT: exitPopup(); break;
        default: break;
    }
}

bool Game::animatePopup() {
    const int32_t x = top(MenuTemplate::x);
    const int32_t fullWidth = top(MenuTemplate::width) * kFixed;
    if (statics.popupX < x) {
        statics.popupX = std::min(statics.popupX + 1, x);
        return true;
    }
    if (statics.popupWidth < fullWidth) {
        growTowards(statics.popupWidth, fullWidth);
        return true;
    }
    if (statics.popupHeight < statics.popupTargetHeight) {
        growTowards(statics.popupHeight, statics.popupTargetHeight);
        return true;
    }
    return false;
}

int32_t Game::measurePopupHeight(int32_t width, int32_t title, int32_t body, int32_t iconSprite, int32_t iconAnim,
                                 int32_t listSource) {
    int32_t textWidth = width - 18;
    int32_t iconHeight = 0;
    IntArray* rect = statics.references.frameRect;
    if (iconAnim >= 0 && rect != nullptr) {
        // A missing sprite leaves the rectangle as it is: it counts as empty.
        (*rect)[2] = 0;
        (*rect)[3] = 0;
        getFrameRect(uiSprite(iconSprite & 0x7F), iconAnim, 0);
        const int32_t iconWidth = (*rect)[2];
        iconHeight = (*rect)[3];
        (*rect)[2] = 0;
        getFrameRect(uiSprite(kMarkerSprite), -1, kIconBoxFrame);
        const int32_t boxWidth = (*rect)[2];
        textWidth = textWidth - iconWidth - std::max(boxWidth, iconWidth) - 4;
    }
    Sprite* font0 = gameFont(0);
    auto textHeight = [&](int32_t textId, int32_t palette) {
        if (textId < 0 || font0 == nullptr) {
            return 0;
        }
        Sprite::setCurrentPalette(font0, std::max(std::min(palette, font0->paletteCount - 1), 0));
        setFontSpacing(font0);
        const int32_t lines = Sprite::wrapText(font0, getText(textId), textWidth, true);
        return linesHeight(font0, lines) + 9;
    };
    const int32_t titleHeight = textHeight(title, kPopupTitlePalette);
    const int32_t bodyHeight = textHeight(body, 0);
    int32_t height = std::max(titleHeight + bodyHeight, iconHeight);
    if (listSource >= 0) {
        height += 6;
        Sprite* font = gameFont(top(MenuTemplate::listVariant));
        const int32_t list = currentList();
        const int32_t count = itemCount(list);
        const int32_t limit = top(MenuTemplate::maxListHeight);
        for (int32_t item = std::max(firstOf(list), 0); font != nullptr && item < count; ++item) {
            const int32_t lines = Sprite::wrapText(font, getText(itemText(list, item)), width, true);
            const int32_t itemHeight = linesHeight(font, lines) + (item != count - 1 ? 12 : 0);
            if (height + itemHeight > limit) {
                break;
            }
            height += itemHeight;
        }
    }
    height += hasOption(MENU_OPTION_SOFTKEY_STYLE) ? 28 : 118;
    return std::max(height, 0);
}

void Game::drawPopupPanel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t variant, int32_t iconSprite,
                          int32_t title, int32_t body, int32_t iconAnim, int32_t listSource) {
    if ((statics.redrawBits & kRedrawPanel) == 0 && !panelOpening()) {
        return;
    }
    drawRoundPanel(x, y, w, h, -1, -1, 0, false, false, kPopupPanelFill, kPopupPanelBorder);
    if (statics.popupHeight >= statics.popupTargetHeight) {
        int32_t textX = x + 9;
        int32_t textY = y + 14;
        int32_t textWidth = w - 18;
        int32_t textHeight = h - 28;
        int32_t listTop = 0;
        int32_t listHeight = 0;
        IntArray* rect = statics.references.frameRect;
        const bool hasIcon = iconAnim >= 0 && rect != nullptr;
        if (hasIcon) {
            (*rect)[2] = 0;
            (*rect)[3] = 0;
            getFrameRect(uiSprite(kMarkerSprite), -1, kIconBoxFrame);
            const int32_t boxWidth = (*rect)[2];
            const int32_t boxHeight = (*rect)[3];
            setSpriteInstanceVisible(statics.popupIconInstance, true);
            (*rect)[2] = 0;
            (*rect)[3] = 0;
            getFrameRect(uiSprite(iconSprite & 0x7F), iconAnim, 0);
            const int32_t iconWidth = (*rect)[2];
            const int32_t iconHeight = (*rect)[3];
            const int32_t columnWidth = std::max(boxWidth, iconWidth);
            setSpriteInstancePosition(statics.popupIconInstance,
                                      iconWidth < boxWidth ? textX + (columnWidth - iconWidth) / 2 : textX,
                                      iconHeight < boxHeight ? textY + (textHeight - iconHeight) / 2
                                                             : textY + textHeight / 2 - boxHeight / 2);
            textX += columnWidth + 2;
            textWidth -= columnWidth + 2;
            listTop = boxHeight + textY + 9;
            listHeight = textHeight - boxHeight - 9;
        }
        Sprite* font0 = gameFont(0);
        auto advanceBy = [&](int32_t lines) {
            const int32_t advance = linesHeight(font0, lines) + 9;
            textY += advance;
            statics.popupListY = textY;
            textHeight -= advance;
        };
        if (title >= 0) {
            const int32_t flags = body < 0 && listSource < 0 ? kTitleAloneFlags : kTitleFlags;
            advanceBy(drawTextById(title, textX, textY, textWidth, textHeight, flags));
        }
        if (body >= 0) {
            advanceBy(drawTextById(body, textX, textY, textWidth, textHeight, kBodyFlags));
        }
        if (listSource >= 0) {
            if (hasIcon && listTop > textY) {
                textY = listTop;
                textHeight = listHeight;
            }
            drawMenuList(textX, textY, textWidth, textHeight, variant);
        }
        if (hasIcon) {
            // The icon stands in the panel, over its fill, drawn with it.
            if (Graphics* g = statics.references.currentGraphics; g != nullptr) {
                Graphics::setClip(g, x, y, w, h);
            }
            drawing::drawSpriteInstance(statics.popupIconInstance, false);
        }
    }
    statics.redrawBits &= ~kRedrawPanel;
}

bool Game::setListSelection(int32_t index, bool wrap) {
    const int32_t list = currentList();
    const int32_t count = itemCount(list);
    if (count == 0) {
        return false;
    }
    const int32_t old = selectionOf(list);
    const bool browser = topStateId() == STATE_PAGED_BROWSER;
    const int32_t high = browser && lastOf(list) + 1 >= count ? std::clamp(old, 0, count - 1) : count - 1;
    auto place = [&](int32_t value) { return wrap ? wrapInt(value, 0, count - 1) : std::clamp(value, 0, high); };
    int32_t selection = place(index);
    if (itemKind(list, selection) == ITEM_KIND_SKIPPED) {
        // Jump over the unselectable items in the direction of the move; when none lies that way
        // (or the move has no direction) the selection stays.
        const int32_t step = index - old;
        selection = place(2 * index - old);
        for (int32_t tries = 0; step != 0 && tries < count && itemKind(list, selection) == ITEM_KIND_SKIPPED; ++tries) {
            selection = place(selection + step);
        }
        if (step == 0 || itemKind(list, selection) == ITEM_KIND_SKIPPED) {
            selection = old;
        }
    }
    selectionOf(list) = selection;
    const bool changed = selection != old;
    if (changed) {
        if (list == 1) {
            statics.redrawBits |= kRedrawPanel;
        } else if (const int32_t layer = topStateLayer(); layer != -1) {
            dirtyFirstOfType(layer, GUI_TYPE_MENU_LIST);
            dirtyFirstOfType(layer, GUI_TYPE_TAB_ROW);
            dirtyFirstOfType(layer, GUI_TYPE_LIST_ARROWS);
        }
        removeInstance(statics.listCursorInstance);
    }
    if (browser) {
        firstOf(list) = selection;
    } else if (selection < firstOf(list)) {
        firstOf(list) = selection;
    } else if (selection > lastOf(list)) {
        firstOf(list) = firstOf(list) - lastOf(list) + selection;
    }
    return changed;
}
