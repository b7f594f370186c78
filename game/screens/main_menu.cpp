// The main menu (state 8): the large buttons of list source 0 in GUI layer 8, three rows in view,
// scrolled with two arrow zones and chosen by a tap or the keys, then confirmed with a short blink
// before the chosen item's action runs. On entry it loads its icon sprite through the loading state
// (mode 3, nothing drawn) and, with parameter 1, opens the title page after loading.
//
// The first contact with a button after start-up only arms the menu, so that the tap which answered
// the previous screen cannot choose an item. A tap presses select, which is latched the next frame;
// the confirm blink then runs eleven frames and the action fires on the twelfth.
#include <algorithm>
#include <initializer_list>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/screens/main_menu.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/location.h"
#include "runtime/java_io.h"
#include "runtime/application.h"

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// Source 0 is where the items' words live, list 0 the draw list built from them. They are numbered
// separately, although both happen to be 0 here.
constexpr int32_t kMenuSource = 0;
constexpr int32_t kMenuList = 0;
constexpr int32_t kMenuListFlags = 0xA15;
constexpr int32_t ITEM_CONTINUE = 0;
constexpr int32_t ITEM_BONUS = 3;
constexpr int32_t kFixedButtons = 5;
constexpr int32_t kMenuIconSprite = 4;

// Buttons: 60 rows from y 247; the stylus counts only inside the three rows in view.
constexpr int32_t kMenuButtonX = 200;
constexpr int32_t kMenuButtonTop = 247;
constexpr int32_t kButtonWidth = 400;
constexpr int32_t kButtonHeight = 60;
// The limits are inclusive. Rows 0 to 2 cover y 247 to 426, and row 3 would start at 247 + 3 * 60
// = 427, just past the bottom limit, so a stylus inside the zone can only be over one of the three
// visible rows.
constexpr int32_t kReactiveLeft = 201;
constexpr int32_t kReactiveRight = 599;
constexpr int32_t kReactiveTop = 248;
constexpr int32_t kReactiveBottom = 426;
constexpr int32_t kSelectionElement = 7;

// The arrow zones; the button-list arrow markers show the arrows (normal and pressed looks).
constexpr int32_t kDownZone[4] = {316, 427, 166, 52};
// Like the down zone, given as x, y, width, height. Neither overlaps the reactive rows: this one
// ends above y 243 and the down zone begins at 427.
constexpr int32_t kUpZone[4] = {333, 168, 133, 75};
constexpr int32_t kMenuArrowX = 400;
constexpr int32_t kMenuUpArrowY = 217;
constexpr int32_t kMenuDownArrowY = 435;

// The last counter value that still blinks. Counting starts at 0, so values 0 to 10 make up the
// eleven blink frames.
constexpr int32_t kBlinkFrames = 10;

constexpr int32_t kTapTrace = 108;
constexpr int32_t kPressTrace = 109;
constexpr int32_t kDownTrace = 110;
constexpr int32_t kUpTrace = 111;
constexpr int32_t kConfirmTrace = 112;

ShortArray* menuItems() {
    ObjectArray* sources = references.listSources;
    return sources != nullptr && sources->length > kMenuSource ? static_cast<ShortArray*>((*sources)[kMenuSource])
                                                               : nullptr;
}

// Reads one word of an item; items lie one after another, kListItemWords apart. A missing list or
// an index past its end reads as 0, which leaves the enabled bit clear. There is no lower bound
// check, so item must not be negative.
int32_t itemValue(int32_t item, int32_t field) {
    ShortArray* items = menuItems();
    const int32_t at = item * kListItemWords + field;
    return items != nullptr && at < items->length ? (*items)[at] : 0;
}

// Replaces the whole of word 0 instead of adding bits, so an item never keeps its old state beside
// the new one. Without a list, or past its end, nothing is written.
void setItemBits(int32_t item, int32_t bits) {
    ShortArray* items = menuItems();
    if (items != nullptr && item * kListItemWords < items->length) {
        (*items)[item * kListItemWords] = static_cast<int16_t>(bits);
    }
}

bool itemEnabled(int32_t item) { return (itemValue(item, 0) & LIST_ITEM_ENABLED) != 0; }


// Decides whether the bonus item is enabled: one nonzero first word among the first three arrays
// is enough. Missing or empty arrays count as unset.
bool anyModeValueSet() {
    ObjectArray* modes = references.modeValues;
    for (int32_t i = 0; modes != nullptr && i < modes->length && i < 3; ++i) {
        auto* values = static_cast<ShortArray*>((*modes)[i]);
        if (values != nullptr && values->length > 0 && (*values)[0] != 0) {
            return true;
        }
    }
    return false;
}

// Gives the sprite instance slot of a marker, or -1 when the table is missing or too short;
// callers pass that -1 straight on.
int32_t marker(int32_t index) {
    ShortArray* markers = references.markerInstances;
    return markers != nullptr && index < markers->length ? (*markers)[index] : -1;
}

void hideArrows() {
    for (int32_t index : kButtonListArrowMarkers) {
        Game::setSpriteInstanceVisible(marker(index), false);
    }
}

// The normal and pressed looks of an arrow share one position, so showArrowLooks() can swap them
// by visibility alone. They stay hidden until the next update() shows one of each pair.
void hideAndPlaceArrows() {
    hideArrows();
    for (int32_t index : {MARKER_BUTTON_LIST_UP, MARKER_BUTTON_LIST_UP_PRESSED}) {
        Game::setSpriteInstancePosition(marker(index), kMenuArrowX, kMenuUpArrowY);
    }
    for (int32_t index : {MARKER_BUTTON_LIST_DOWN, MARKER_BUTTON_LIST_DOWN_PRESSED}) {
        Game::setSpriteInstancePosition(marker(index), kMenuArrowX, kMenuDownArrowY);
    }
}

Sprite* font(int32_t index) {
    ObjectArray* fonts = references.fonts;
    return fonts != nullptr && index < fonts->length ? static_cast<Sprite*>((*fonts)[index]) : nullptr;
}

// The palette is capped at the font's last one, so asking for palette 1 of a font that has a
// single palette selects 0.
void setFontPaletteAndSpacing(Sprite* sprite, int32_t palette) {
    if (sprite != nullptr) {
        Sprite::setCurrentPalette(sprite, std::min(palette, sprite->paletteCount - 1));
        Game::setFontSpacing(sprite);
    }
}

void traceNumber(int32_t constant, int32_t value) {
    if (java_io_PrintStream* out = getStaticClass()->m_references.java_lang_System_out; out != nullptr) {
        java_io_PrintStream::print(out, StaticClass::getStringConstant(constant));
        java_io_PrintStream::println(out, value);
    }
}

// The redraw bit is added with |= so that a full redraw already requested for the layer is kept.
void redrawSelection() {
    Game::getElementRect(GUI_LAYER_MAIN_MENU, kSelectionElement);
    if (IntArray* modes = references.guiRedrawMode; modes != nullptr && GUI_LAYER_MAIN_MENU < modes->length) {
        (*modes)[GUI_LAYER_MAIN_MENU] |= GUI_REDRAW_FRAME_RECT;
    }
}

// Highlights a row in view, counted from the top one. The draw list keeps its own selection index,
// so it is moved by the same distance instead of being set to the same number. With first row 2,
// selection 3 and button 2, the target is 4 and the distance 2 - 3 + 2 = 1. listSelection follows
// only if setListSelection() accepts the move, which keeps the two in step.
void moveHighlight(int32_t button) {
    const int32_t list = statics.currentDrawList;
    const int32_t first = (*references.drawListFirst)[list];
    const int32_t selected = statics.listSelection;
    if (first + button == selected) {
        return;
    }
    if (Game::setListSelection((*references.drawListSelection)[list] + (first - selected) + button, true)) {
        redrawSelection();
        statics.listSelection = first + button;
    }
}

// Moves the highlight by one for the keys and arrow zones. Only listSelection is wrapped here:
// with six buttons, 5 + 1 becomes 0 and 0 - 1 becomes 5. setListSelection() is given the unwrapped
// index.
void stepHighlight(int32_t step, int32_t count) {
    const int32_t list = statics.currentDrawList;
    if (Game::setListSelection((*references.drawListSelection)[list] + step, true)) {
        redrawSelection();
        statics.listSelection += step;
        if (statics.listSelection > count - 1) {
            statics.listSelection = 0;
        } else if (statics.listSelection < 0) {
            statics.listSelection = count - 1;
        }
    }
}

bool stylusInReactiveZone() {
    const int32_t x = Game::pointerGameX();
    const int32_t y = Game::pointerGameY();
    return x >= kReactiveLeft && x <= kReactiveRight && y >= kReactiveTop && y <= kReactiveBottom;
}

// The buttons' stylus input; true when a button moved the highlight this frame.
bool buttonInput(int32_t count) {
    bool handled = false;
    for (int32_t i = 0; i < count && stylusInReactiveZone(); ++i) {
        const int32_t y = kMenuButtonTop + kButtonHeight * i;
        if (Game::isAreaTapped(kMenuButtonX, y, kButtonWidth, kButtonHeight, true)) {
            // The arming contact leaves handled false, so the arrow zones and keys are still
            // looked at in that frame.
            if (statics.menuTouchArmed == 0) {
                statics.menuTouchArmed = 1;
                continue;
            }
            // The highlight has to move before select is pressed, because the confirmation acts on
            // whatever is highlighted when the blink ends.
            moveHighlight(i);
            Game::trace(kTapTrace);
            Game::keyPressed(references.instance, kSelectKeyCode);
            handled = true;
        } else if (Game::isPointerInArea(kMenuButtonX, y, kButtonWidth, kButtonHeight) ||
                   Game::isPointerDraggedInArea(kMenuButtonX, y, kButtonWidth, kButtonHeight)) {
            if (statics.menuTouchArmed == 0) {
                statics.menuTouchArmed = 1;
                continue;
            }
            // Holding or dragging the stylus over a button only moves the highlight; it takes a
            // tap to choose.
            traceNumber(kPressTrace, i);
            moveHighlight(i);
            handled = true;
        }
    }
    return handled;
}

// Runs every frame, even when a button took the input, and leaves exactly one look of each arrow
// visible.
void showArrowLooks() {
    statics.arrowDownPressed = Game::isPointerInArea(kDownZone[0], kDownZone[1], kDownZone[2], kDownZone[3]) ? 1 : 0;
    statics.arrowUpPressed = Game::isPointerInArea(kUpZone[0], kUpZone[1], kUpZone[2], kUpZone[3]) ? 1 : 0;
    Game::setSpriteInstanceVisible(marker(MARKER_BUTTON_LIST_DOWN), statics.arrowDownPressed == 0);
    Game::setSpriteInstanceVisible(marker(MARKER_BUTTON_LIST_DOWN_PRESSED), statics.arrowDownPressed != 0);
    Game::setSpriteInstanceVisible(marker(MARKER_BUTTON_LIST_UP), statics.arrowUpPressed == 0);
    Game::setSpriteInstanceVisible(marker(MARKER_BUTTON_LIST_UP_PRESSED), statics.arrowUpPressed != 0);
}

// Three stages, one per frame: arm, blink, fire. A further confirm press during the blink takes
// the first branch again, so the counter stands still for that frame and the action comes one
// frame later.
void confirm() {
    if (Game::isKeyPressed(KEYS_CONFIRM) ||
        (Game::isAreaTapped(kLeftSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight, true) &&
         statics.leftSoftkey != 0)) {
        statics.confirmArmed = 1;
    } else if (statics.confirmArmed != 0 && statics.confirmCounter <= kBlinkFrames) {
        // The blink flips on odd counts only (1, 3, 5, 7, 9), so each look lasts two frames.
        if ((statics.confirmCounter & 1) != 0) {
            statics.confirmBlink = statics.confirmBlink != 0 ? 0 : 1;
        }
        statics.confirmCounter += 1;
    } else if (statics.confirmCounter > kBlinkFrames) {
        Game::trace(kConfirmTrace);
        SoundServer::playSound(kClickSound, 1);
        // The confirmation state is cleared before the action runs, so a menu that stays open or
        // is returned to starts with a fresh counter and does not fire again by itself.
        statics.listSelection = 0;
        statics.menuActionFired = 1;
        statics.confirmBlink = 0;
        statics.confirmArmed = 0;
        statics.confirmCounter = 0;
        const int32_t item = Game::findListSourceItem(kMenuSource);
        if (item != -1) {
            // Word 2 of the item is its action and word 3 the action's parameter.
            Game::doAction(itemValue(item, 2), itemValue(item, 3));
        }
    }
}

void update() {
    // Counted anew each frame because it sets both the number of rows tested and the point where
    // the highlight wraps.
    const int32_t count = screens::mainMenuButtonCount();
    const bool handled = buttonInput(count);
    showArrowLooks();
    // A button under the stylus takes precedence over the arrows and direction keys, so the
    // highlight is not moved twice in a frame. Down is tested before up and wins if both are used.
    if (!handled) {
        if (Game::isKeyPressed(KEYS_DOWN) || Game::isAreaTapped(kDownZone[0], kDownZone[1], kDownZone[2], kDownZone[3])) {
            Game::trace(kDownTrace);
            stepHighlight(1, count);
        } else if (Game::isKeyPressed(KEYS_UP) || Game::isAreaTapped(kUpZone[0], kUpZone[1], kUpZone[2], kUpZone[3])) {
            Game::trace(kUpTrace);
            stepHighlight(-1, count);
        }
    }
    confirm();
}

void enter(int32_t level) {
    SoundServer::stopSound();
    Game::setStateLayer(GUI_LAYER_MAIN_MENU);
    // The bits must be set before buildDrawList() and before anything asks for the button count,
    // since both depend on which items are enabled.
    setItemBits(ITEM_BONUS, anyModeValueSet() ? LIST_ITEM_ENABLED : LIST_ITEM_DISABLED);
    setItemBits(ITEM_CONTINUE, Game::hasSaveData() ? LIST_ITEM_ENABLED : LIST_ITEM_DISABLED);
    Game::buildDrawList(kMenuSource, kMenuListFlags, kMenuList);
    statics.showLayer12 = 0;
    statics.showLayer10 = 0;
    statics.inMainMenu = 1;
    statics.titleMusicPending = 1;
    // The program has to be built before the loading state that runs it is pushed.
    world::buildMenuProgram(states::readMainMenuParams(level).titlePage);
    Game::pushState(STATE_LOADING_PROGRAM);
    hideAndPlaceArrows();
    setFontPaletteAndSpacing(font(0), 0);
    statics.savedFontPalette = 0;
}

void activate() {
    statics.viewX = 0;
    statics.viewY = 0;
    statics.viewWidth = kGameWidth;
    statics.viewHeight = kGameHeight;
    statics.viewClip[0] = 0;
    statics.viewClip[1] = 0;
    statics.viewClip[2] = kGameWidth;
    statics.viewClip[3] = kGameHeight;
    Game::buildDrawList(kMenuSource, kMenuListFlags, kMenuList);
    Game::hideCursor();
    statics.softkeyLayerActive = 0;
    // The pending flag is set on entry and used up here, so the title music starts with the first
    // activation and is not restarted on each return from a screen above.
    if (statics.inMainMenu != 0 && statics.titleMusicPending != 0) {
        statics.titleMusicPending = 0;
        SoundServer::loadSound(kTitleMusic);
        SoundServer::playSound(kTitleMusic, 1);
    }
    hideAndPlaceArrows();
}

void leave() {
    Game::releaseIconSprite(kMenuIconSprite);
    statics.inMainMenu = 0;
    SoundServer::stopSound();
    setFontPaletteAndSpacing(font(0), 0);
    setFontPaletteAndSpacing(font(1), 1);
    hideArrows();
    // Puts back the two layers that enter() switched off.
    statics.showLayer12 = 1;
    statics.showLayer10 = 1;
}

void paintMenu(int32_t level) {
    // While another state lies on top, the list is rebuilt before each paint; on top, the menu
    // relies on the one built by activate().
    if (Game::topStateId() != STATE_MAIN_MENU) {
        Game::buildDrawList(kMenuSource, kMenuListFlags, kMenuList);
    }
    const int32_t layer = (*references.stateLayer)[level];
    if (layer < 0) {
        return;
    }
    (*references.guiRedrawMode)[layer] |= GUI_REDRAW_FULL;
    statics.currentDrawList = kMenuList;
    Game::redrawGuiLayer(layer, 0, 0);
}

}  // namespace

// Ranges from 5 to 7. The two optional items count only while enabled, so the highest index the
// highlight reaches is 4, 5 or 6.
int32_t screens::mainMenuButtonCount() {
    return kFixedButtons + (itemEnabled(ITEM_CONTINUE) ? 1 : 0) + (itemEnabled(ITEM_BONUS) ? 1 : 0);
}

void Game::mainMenuState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER: enter(level); break;
        case MSG_EXIT: leave(); break;
        case MSG_ACTIVATE: activate(); break;
        // The arrows are sprite instances apart from the button list, so they are hidden
        // separately when another state covers the menu; update() shows them again.
        case MSG_DEACTIVATE: hideArrows(); break;
        case MSG_UPDATE: update(); break;
        case MSG_PAINT: paintMenu(level); break;
        default: break;
    }
}
