// GUI pages: one full-screen GUI layer (pages 7 to 26) with its texts, pictures, lists and buttons.
// Each kind of page takes the stylus its own way; every page takes the arrow keys, and selection
// changes go through Game::selectPageItem. Confirm pages (20 to 23) show one redrawn frame after
// the choice and leave on the following update.
#include <algorithm>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/screens/screens.h"
#include "game/script/actions.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "runtime/java_lang.h"

namespace {


// References to the one shared state. The selection, scroll and confirm fields used below live
// there and are shared by all pages, not kept per page.
GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;


// The slot in iconSprites that holds the page's own sprite, filled in onEnter when the parameters
// name one.
constexpr int32_t kPageSprite = 1;
// pageArrowInstances: pairs of (released, pressed) looks. The arrows and the scroll arrows change
// their looks only while something has put them up; the options list places its buttons itself.
constexpr int32_t PAGE_ARROW_LEFT = 0;
// Each constant names the released look of a pair and the pressed look is the next index, so pairs
// start at even numbers.
constexpr int32_t PAGE_ARROW_RIGHT = 2;
constexpr int32_t ARROW_SCROLL_DOWN = 4;
constexpr int32_t ARROW_SCROLL_UP = 6;
// The options list's up and down buttons share the slots of the scroll arrows: up, then down.
constexpr int32_t BUTTON_UP = 4;
constexpr int32_t BUTTON_DOWN = 6;

constexpr int32_t kTipPictureType = 27;
constexpr int32_t kRowHeight = 60;
constexpr int32_t kRowX = 200;
constexpr int32_t kRowWidth = 400;
constexpr int32_t kOptionsTop = 204;
// Equals kOptionsTop plus kRaisedShift, 204 - 65 = 139. The first serves the touch rows and the
// shift serves the drawing, so change them together or taps will miss the rows.
constexpr int32_t kOptionsRaisedTop = 139;
constexpr int32_t kRaisedShift = -65;
constexpr int32_t kListTop = 198;
constexpr int32_t kListBottom = 318;
constexpr int32_t kListLeft = 200;
constexpr int32_t kListRight = 600;
constexpr int32_t kThirdOption = 2;
// A mask over an item's first word: either bit is enough for the list to get its buttons.
constexpr int32_t ITEM_KINDS_WITH_BUTTONS = 4 | 8;


constexpr int32_t kRatingSteps = 10;
constexpr int32_t kSummaryShownWord = 1;
constexpr int32_t kLastProgressBeforeEnd = 4;

// The GUI page shown at a state level, or -1 for a level outside the array. onUpdate reads it
// twice to notice that a page was left in between.
int32_t pageOf(int32_t level) {
    IntArray* layers = references.stateLayer;
    return has(layers, level) ? (*layers)[level] : -1;
}

// Relies on the confirm pages having consecutive numbers; a page number placed between these two
// would become a confirm page too.
bool isConfirmPage(int32_t page) { return page >= GUI_PAGE_CASE_RESULT && page <= GUI_PAGE_MODE; }

// The options list has up and down buttons when its third item is an actionable one.
bool optionsListHasButtons() {
    ObjectArray* sources = references.listSources;
    auto* items = has(sources, LIST_SOURCE_OPTIONS) ? static_cast<ShortArray*>((*sources)[LIST_SOURCE_OPTIONS]) : nullptr;
    // Item 2 starts at word 2 * kListItemWords. A list that is missing or shorter reads as 0 and
    // so has no buttons.
    return (screens::shortAt(items, kThirdOption * kListItemWords, 0) & ITEM_KINDS_WITH_BUTTONS) != 0;
}

ShortArray* pageInstances() { return references.pageArrowInstances; }

void placeInstance(int32_t index, int32_t x, int32_t y) {
    if (has(pageInstances(), index)) {
        Game::setSpriteInstancePosition((*pageInstances())[index], x, y);
    }
}

// A pair of looks: the pressed one shown while touched, the released one otherwise.
void showPressed(int32_t pair, bool pressed) {
    // Sets both looks outright, whether or not they were visible, unlike switchWhileTouched, which
    // leaves a hidden pair alone.
    screens::showInstanceAt(pageInstances(), pair, !pressed);
    screens::showInstanceAt(pageInstances(), pair + 1, pressed);
}

void showPressedWhileTouched(int32_t pair, int32_t x, int32_t y, int32_t w, int32_t h) {
    showPressed(pair, Game::isPointerInArea(x, y, w, h));
}

void switchWhileTouched(int32_t pair, int32_t x, int32_t y, int32_t w, int32_t h) {
    screens::switchShownPair(pageInstances(), pair, Game::isPointerInArea(x, y, w, h));
}

// Both marks are set: redrawBits makes onPaint draw the level below again, and the page's own mode
// asks for its whole layer. A page outside the array gets the first alone.
void requestFullRedraw(int32_t page) {
    statics.redrawBits |= kRedrawEverything;
    if (has(references.guiRedrawMode, page)) {
        (*references.guiRedrawMode)[page] |= GUI_REDRAW_FULL;
    }
}

void startTipPicture(int32_t set, int32_t x, int32_t animation) {
    // The previous picture's instance is ended before its number is overwritten, since afterwards
    // nothing here could end it.
    Game::endSpriteInstance(statics.tipPictureInstance);
    statics.tipPictureInstance = static_cast<int16_t>(Game::newSpriteInstance(
        Game::spriteForElementType(kTipPictureType, set), 0, x, 199, animation, 0, END_HOLD, false));
}

// Makes the page the current layer first, since pageOf and so every later message depend on it,
// then loads the page's sprite and starts whatever extras the page has.
void onEnter(int32_t level) {
    const auto [page, spriteId] = states::readGuiPageParams(level);
    Game::setStateLayer(page);
    if (spriteId > 0 && has(references.iconSprites, kPageSprite)) {
        // Loaded into a local before the slot is looked up again, so no reference into the array
        // is held across the load.
        Sprite* sprite = Game::loadSprite(spriteId, 0, true, false);
        (*references.iconSprites)[kPageSprite] = sprite;
    }
    switch (page) {
        case GUI_PAGE_CASE_RESULT: startTipPicture(0, 631, 1); break;
        case GUI_PAGE_SECOND_TIP_PICTURE: startTipPicture(3, 608, 0); break;
        case GUI_PAGE_OPTIONS_LIST:
            if (optionsListHasButtons()) {
                // Both looks of a button share one position, so that swapping them on touch does
                // not move it.
                placeInstance(BUTTON_UP, 400, 165);
                placeInstance(BUTTON_UP + 1, 400, 165);
                placeInstance(BUTTON_DOWN, 400, 337);
                placeInstance(BUTTON_DOWN + 1, 400, 337);
                showPressed(BUTTON_UP, false);
                showPressed(BUTTON_DOWN, false);
            }
            break;
        case GUI_PAGE_OPTIONS:
            // The raised options menu does without these three parts of the bar.
            if (statics.raisedMenu != 0) {
                Game::hideElement(GUI_LAYER_BAR, GUI_BAR_CENTRE);
                Game::hideElement(GUI_LAYER_BAR, GUI_BAR_TEXT);
                Game::hideElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
            }
            break;
        default: break;
    }
}

// Selects the current item and row again so that the page's elements match the shared selection,
// then asks for a full redraw.
void onActivate(int32_t level) {
    const int32_t page = pageOf(level);
    Game::selectPageItem(page, statics.pageItem, statics.pageRow);
    if (page == GUI_PAGE_TOPICS) {
        // The topics page starts with both arrows released, whatever look they were left in.
        screens::switchShownPair(pageInstances(), PAGE_ARROW_LEFT, false);
        screens::switchShownPair(pageInstances(), PAGE_ARROW_RIGHT, false);
    }
    Game::hideCursor();
    requestFullRedraw(page);
}

void onPaint(int32_t level) {
    const int32_t page = pageOf(level);
    // Tests that every bit of the mask is set: a partial request does not repaint the level below.
    // The background has to come first, as the page layer is drawn over it.
    if ((statics.redrawBits & kRedrawEverything) == kRedrawEverything) {
        Game::paintLevelBelow(level, kRedrawEverything);
        if (page == GUI_PAGE_MODE && statics.inMainMenu != 0) {
            Game::drawGuiElement(GUI_LAYER_MAIN_MENU, 0, false);
        }
        if (page == GUI_PAGE_OPTIONS_LIST) {
            Game::buildDrawList(LIST_SOURCE_OPTIONS, kOptionsListFlags, 0);
        }
    }
    statics.currentDrawList = 0;
    // The shift moves the raised options layer up by 65 pixels, in step with the touch rows of
    // updateOptionsPage.
    Game::redrawGuiLayer(page, 0, page == GUI_PAGE_OPTIONS && statics.raisedMenu != 0 ? kRaisedShift : 0);
    if (page >= GUI_PAGE_CASE_RESULT && page <= GUI_PAGE_SUMMARY) {
        statics.softkeyLayerActive = -1;
    }
    if (page == GUI_PAGE_MODE && statics.inMainMenu != 0) {
        statics.rightSoftkey = 0;
        // A nonzero leftSoftkey is also what lets confirm accept a tap on the left softkey zone.
        statics.leftSoftkey = 1;
        statics.rightSoftkeyFrame = 0;
        statics.leftSoftkeyFrame = 0;
        statics.rightSoftkeyOffsetX = 0;
        statics.rightSoftkeyOffsetY = 0;
        Game::setSoftkeyTexts(screens::shortAt(references.softkeyTable, 0, -1),
                              screens::shortAt(references.softkeyTable, kSoftkeyLabelWords, -1));
        drawing::setRightSoftkeyFrame(kRightSoftkeyFrame);
        statics.leftSoftkeyFrame = kLeftSoftkeyFrame;
    }
    statics.softkeyBarDirty = 1;
}

// Arrow keys: rows up and down, items left and right.
bool updateKeys(int32_t page) {
    bool redraw = false;
    // One move per update, with down tested first, then up, right and left. A step to another item
    // starts at its row 0. The selection may refuse a move, so its result decides about the
    // redraw.
    if (Game::isKeyPressed(KEYS_DOWN)) {
        redraw = Game::selectPageItem(page, statics.pageItem, statics.pageRow + 1);
    } else if (Game::isKeyPressed(KEYS_UP)) {
        redraw = Game::selectPageItem(page, statics.pageItem, statics.pageRow - 1);
    } else if (Game::isKeyPressed(KEYS_RIGHT)) {
        redraw = Game::selectPageItem(page, statics.pageItem + 1, 0);
    } else if (Game::isKeyPressed(KEYS_LEFT)) {
        redraw = Game::selectPageItem(page, statics.pageItem - 1, 0);
    }
    if (page == GUI_PAGE_OPTIONS) {
        // Keeps the touched-row offset level with the selected row after key moves;
        // updateOptionsPage subtracts it to find the row under the pointer.
        statics.pageScroll = statics.pageRow;
    }
    return redraw;
}

// Only a tap changes the item, while a touch just shows the arrow pressed. A tap that hits an
// arrow leaves the keys unread in this update.
bool updateModePage() {
    switchWhileTouched(PAGE_ARROW_LEFT, 166, 120, 83, 75);
    switchWhileTouched(PAGE_ARROW_RIGHT, 550, 120, 83, 75);
    if (Game::isAreaTapped(550, 120, 83, 75)) {
        return Game::selectPageItem(GUI_PAGE_MODE, statics.pageItem + 1, 0);
    }
    if (Game::isAreaTapped(166, 120, 83, 75)) {
        return Game::selectPageItem(GUI_PAGE_MODE, statics.pageItem - 1, 0);
    }
    return updateKeys(GUI_PAGE_MODE);
}

// Touching a row selects it, and a full tap also steps to the next item. While the pointer is on a
// row the arrow keys are ignored.
bool updateOptionsPage() {
    screens::hideInstances(pageInstances(), 0, kPageArrowCount - 1);
    const int32_t top = statics.raisedMenu != 0 ? kOptionsRaisedTop : kOptionsTop;
    for (int32_t row = 0; row < kOptionRows; ++row) {
        const int32_t y = top + kRowHeight * row;
        const bool tapped = Game::isAreaTapped(kRowX, y, kRowWidth, kRowHeight);
        if (tapped || Game::isPointerInArea(kRowX, y, kRowWidth, kRowHeight)) {
            // pageRow - pageScroll is the row at the top of the menu. With both at 1, touching row
            // 2 selects 1 - 1 + 2 = 2, and pageScroll then becomes 2 to keep the difference.
            bool redraw = Game::selectPageItem(GUI_PAGE_OPTIONS, statics.pageItem, statics.pageRow - statics.pageScroll + row);
            statics.pageScroll = row;
            if (tapped) {
                // The row above has to be selected first, so that the step applies to the touched
                // option. The call stands before the || so that it runs whatever redraw already
                // holds.
                redraw = Game::selectPageItem(GUI_PAGE_OPTIONS, statics.pageItem + 1, 0) || redraw;
            }
            return redraw;
        }
    }
    return updateKeys(GUI_PAGE_OPTIONS);
}

// The options list's draw list, and its selection: the item it highlights.
int32_t optionsDrawList() { return std::clamp<int32_t>(statics.currentDrawList, 0, kDrawListCount - 1); }
int32_t optionsSelection() { return (*references.drawListSelection)[optionsDrawList()]; }

// The row of a list page that shows the highlight. The options list (the difficulties) highlights
// its list's selection, which it opens with whatever row the page was last left on, so the row is
// counted from the list itself, from its first row in view; the topics page's two rows are its own.
int32_t highlightedRow(int32_t page) {
    if (page != GUI_PAGE_OPTIONS_LIST) {
        return statics.pageListRow;
    }
    // With the selection at item 3 and item 2 first in view, the highlight is on row 1.
    return optionsSelection() - (*references.drawListFirst)[optionsDrawList()];
}

// Moves the highlight of a two- or three-row list page to the row.
bool moveListHighlight(int32_t page, int32_t row) {
    const int32_t delta = row - statics.pageListRow;
    statics.pageListRow = row;
    return page == GUI_PAGE_TOPICS ? Game::selectPageItem(page, statics.pageItem + delta, 0)
                               : Game::selectPageItem(page, statics.pageItem, statics.pageRow + delta);
}

// Finds the highlighted row anew, then handles the rows under the pointer, then the buttons, and
// reads the keys only if none of these returned. The result tells onUpdate whether to redraw.
bool updateListPage(int32_t page) {
    screens::hideInstances(pageInstances(), 0, kPageArrowCount - 1);
    const bool buttons = page == GUI_PAGE_OPTIONS_LIST && optionsListHasButtons();
    const int32_t rows = buttons ? 3 : 2;
    if (buttons) {
        showPressedWhileTouched(BUTTON_DOWN, 350, 330, 100, 60);
        showPressedWhileTouched(BUTTON_UP, 350, 123, 100, 60);
        // The buttons change look with the touch, so a page that has them is redrawn on every
        // update.
        requestFullRedraw(page);
    }
    statics.pageListRow = highlightedRow(page);
    const int32_t x = Game::pointerGameX();
    const int32_t y = Game::pointerGameY();
    if (x > kListLeft && x < kListRight && y > kListTop && y < kListBottom) {
        for (int32_t row = 0; row < rows; ++row) {
            const int32_t rowY = kListTop + kRowHeight * row;
            if (Game::isAreaTapped(kRowX, rowY, kRowWidth, kRowHeight)) {
                if (page == GUI_PAGE_OPTIONS_LIST) {
                    // The row tapped is the row chosen, whatever was highlighted before; a row
                    // whose item cannot be highlighted chooses nothing.
                    const int32_t tapped = optionsSelection() + row - statics.pageListRow;
                    const bool redraw = row != statics.pageListRow && moveListHighlight(page, row);
                    if (optionsSelection() == tapped) {
                        Game::leavePage(page);
                    }
                    return redraw;
                }
                // On the topics page a tap on another row only moves the highlight; the tap has to
                // hit the highlighted row to reach leavePage.
                if (row != statics.pageListRow) {
                    return moveListHighlight(page, row);
                }
                Game::leavePage(page);
                return false;
            }
            if (Game::isPointerInArea(kRowX, rowY, kRowWidth, kRowHeight)) {
                // A touch that is not yet a tap already moves the highlight, so the row follows
                // the finger.
                return row != statics.pageListRow ? moveListHighlight(page, row) : false;
            }
        }
    }
    if (buttons) {
        if (Game::isAreaTapped(350, 330, 100, 60)) {
            return Game::selectPageItem(page, statics.pageItem, statics.pageRow + 1);
        }
        if (Game::isAreaTapped(350, 123, 100, 60)) {
            return Game::selectPageItem(page, statics.pageItem, statics.pageRow - 1);
        }
    }
    return updateKeys(page);
}

bool updatePlainPage(int32_t page) {
    switchWhileTouched(PAGE_ARROW_LEFT, 0, 187, 83, 67);
    switchWhileTouched(PAGE_ARROW_RIGHT, 716, 187, 83, 67);
    // Five words: the x of both scroll arrows, the y of the upper one, the y of the lower one,
    // then their common width and height.
    const int32_t* area = statics.textScrollArea;
    const int32_t scrollX = area[0];
    const int32_t upY = area[1];
    const int32_t downY = area[2];
    const int32_t width = area[3];
    const int32_t height = area[4];
    // A scroll arrow looks pressed only when there is text to scroll to in its direction; the same
    // condition guards its tap below.
    screens::switchShownPair(pageInstances(), ARROW_SCROLL_DOWN,
                             statics.textScrollDown != 0 && Game::isPointerInArea(scrollX, downY, width, height));
    screens::switchShownPair(pageInstances(), ARROW_SCROLL_UP,
                             statics.textScrollUp != 0 && Game::isPointerInArea(scrollX, upY, width, height));
    if (statics.textScrollDown != 0 && Game::isAreaTapped(scrollX, downY, width, height)) {
        return Game::selectPageItem(page, statics.pageItem, statics.pageRow + 1);
    }
    if (statics.textScrollUp != 0 && Game::isAreaTapped(scrollX, upY, width, height)) {
        return Game::selectPageItem(page, statics.pageItem, statics.pageRow - 1);
    }
    if (Game::isAreaTapped(716, 187, 83, 67)) {
        return Game::selectPageItem(page, statics.pageItem + 1, 0);
    }
    // The left arrow looks 83 pixels wide but answers taps over 75.
    if (Game::isAreaTapped(0, 187, 75, 67)) {
        return Game::selectPageItem(page, statics.pageItem - 1, 0);
    }
    return updateKeys(page);
}

// Spreads a confirmation over two updates. Starting from counter 0, the first update arms it, asks
// for a full redraw and counts to 1; the next finds 1, clears everything and leaves the page.
void confirm(int32_t page) {
    if (Game::isKeyPressed(KEYS_CONFIRM) ||
        (statics.leftSoftkey != 0 &&
         Game::isAreaTapped(kLeftSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight))) {
        statics.confirmArmed = 1;
    }
    if (statics.confirmArmed != 0 && statics.confirmCounter <= 0) {
        requestFullRedraw(page);
        const int32_t before = statics.confirmCounter;
        statics.confirmCounter += 1;
        // The blink flips only when the counter was odd before the step, so not in a count that
        // starts at 0.
        if ((before & 1) != 0) {
            statics.confirmBlink = static_cast<int8_t>(statics.confirmBlink ^ 1);
        }
    } else if (statics.confirmCounter > 0) {
        // All confirm state is cleared before leavePage, because the page that follows may be a
        // confirm page using the same fields.
        statics.confirmArmed = 0;
        statics.confirmBlink = 0;
        statics.confirmCounter = 0;
        statics.lastTapTime = java_lang_System::currentTimeMillis();
        // Drops the tap that confirmed, so that the next screen does not take it as its own.
        Game::resetPointer();
        Game::leavePage(page);
    }
}

// Lets the page's own handler move the selection, then looks for the action that leaves the page,
// and finally redraws if anything changed.
void onUpdate(int32_t level) {
    const int32_t page = pageOf(level);
    // The two tip picture pages carry a running animation, so they are redrawn on every update.
    bool redraw = page == GUI_PAGE_CASE_RESULT || page == GUI_PAGE_SECOND_TIP_PICTURE;
    if (page == GUI_PAGE_SUMMARY && Game::stepRatingGauge()) {
        redraw = true;
    }
    switch (page) {
        case GUI_PAGE_CASE_RESULT:
        case GUI_PAGE_SECOND_TIP_PICTURE:
        // In each of these cases the handler stands before the ||, so input is read even when a
        // redraw is already due.
        case GUI_PAGE_SUMMARY: redraw = updateKeys(page) || redraw; break;
        case GUI_PAGE_MODE: redraw = updateModePage() || redraw; break;
        case GUI_PAGE_OPTIONS: redraw = updateOptionsPage() || redraw; break;
        case GUI_PAGE_TOPICS:
        case GUI_PAGE_OPTIONS_LIST: redraw = updateListPage(page) || redraw; break;
        default: redraw = updatePlainPage(page) || redraw; break;
    }
    if (pageOf(level) != page) {
        return;  // a row tap left the page
    }
    // The options pages take only the select key here, since their handlers have dealt with taps
    // on rows. Confirm pages go through confirm, and the topics page has no general way out at
    // this point.
    if (page == GUI_PAGE_OPTIONS || page == GUI_PAGE_OPTIONS_LIST) {
        if (Game::isKeyPressed(KEYS_SELECT)) {
            Game::leavePage(page);
        }
    } else if (isConfirmPage(page)) {
        confirm(page);
    } else if (page != GUI_PAGE_TOPICS &&
               (Game::isKeyPressed(KEYS_SELECT) ||
                Game::isAreaTapped(0, 0, kGameWidth, kGameHeight))) {
        // The title page and GUI_PAGE_PLAIN_19 close here; pages without a case in leavePage stay
        // open.
        Game::leavePage(page);
    }
    if (redraw) {
        Game::invalidateScreen(level);
    }
}

void onExit(int32_t level) {
    const int32_t page = pageOf(level);
    const int32_t spriteId = states::readGuiPageParams(level).sprite;
    if (spriteId > 0 && has(references.iconSprites, kPageSprite)) {
        if (auto* sprite = static_cast<Sprite*>((*references.iconSprites)[kPageSprite]); sprite != nullptr) {
            // Frees the sprite's image caches only: the slot keeps its pointer until another page
            // loads a sprite into it.
            Sprite::freeImageCaches(sprite);
        }
    }
    if (page == GUI_PAGE_CASE_RESULT || page == GUI_PAGE_SECOND_TIP_PICTURE) {
        Game::endSpriteInstance(statics.tipPictureInstance);
        // Marks the picture as gone, so that the next startTipPicture does not hold on to a
        // finished instance number.
        statics.tipPictureInstance = -1;
    }
    if (page == GUI_PAGE_OPTIONS_LIST && optionsListHasButtons()) {
        // Covers slots 4 to 7, both looks of both buttons. The scroll arrows use the same slots,
        // so buttons left visible would turn up on other pages.
        screens::hideInstances(pageInstances(), BUTTON_UP, BUTTON_DOWN + 1);
    }
}

}  // namespace

void Game::guiPageState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER: onEnter(level); break;
        case MSG_ACTIVATE: onActivate(level); break;
        case MSG_UPDATE: onUpdate(level); break;
        case MSG_PAINT: onPaint(level); break;
        case MSG_EXIT: onExit(level); break;
        default: break;
    }
}

// Decides what follows a page. The end of a case runs from the case result, through the second tip
// picture at the end of the game, to the summary, and from there to the mode page or back with an
// event.
void Game::leavePage(int32_t page) {
    switch (page) {
        case GUI_PAGE_TITLE:
        case GUI_PAGE_PLAIN_19: popState(); break;
        case GUI_PAGE_CASE_RESULT:
            // The extra picture appears in game mode 1 only, at progress 4 or more, and only until
            // the summary has been shown once.
            if (statistic(STAT_GAME_MODE) == 1 &&
                screens::shortAt(references.summaryWords, kSummaryShownWord, 0) == 0 &&
                caseProgress() >= kLastProgressBeforeEnd) {
                openGuiPage(GUI_PAGE_SECOND_TIP_PICTURE, kCaseEndPagesSprite, true);
            } else {
                popState();
                openSummaryPage();
            }
            break;
        case GUI_PAGE_SECOND_TIP_PICTURE:
            popState();
            openSummaryPage();
            break;
        case GUI_PAGE_SUMMARY:
            // Remembers that the summary was shown, so a later case result goes straight to it.
            if (has(references.summaryWords, kSummaryShownWord)) {
                (*references.summaryWords)[kSummaryShownWord] = 1;
            }
            // The summary switched the highlight rectangles off while it was shown.
            statics.highlightBarsEnabled = 1;
            popState();
            if (caseProgress() >= kLastProgressBeforeEnd) {
                openModePage();
            } else {
                postEvent(EVENT_SCREEN_CLOSED);
            }
            break;
        case GUI_PAGE_MODE:
            popState();
            // In the main menu the page below simply reappears; during a game the closing is
            // announced with an event.
            if (statics.inMainMenu == 0) {
                postEvent(EVENT_SCREEN_CLOSED);
            }
            break;
        // There is no popState here: choosing an option carries out the toggle without closing the
        // page itself.
        case GUI_PAGE_OPTIONS: doAction(ACTION_TOGGLE_OPTION, 0); break;
        case GUI_PAGE_OPTIONS_LIST:
            doAction(ACTION_RUN_OPTIONS_LIST_ITEM, 0);
            SoundServer::playSound(kClickSound);
            break;
        default: break;  // pages 8 to 18 and 25 have no follow-up
    }
}

// The gauge climbs to the score the case summary has just stored for the case's band.
bool Game::stepRatingGauge() {
    if (statics.ratingStep >= kRatingSteps) {
        return false;
    }
    // Progress 1 to 4 selects bands 0 to 3; a progress of 0 is held at band 0 and 5 at band 3.
    const int32_t band = std::clamp(caseProgress() - 1, 0, 3);
    const int32_t value = screens::shortAt(references.progressValues, band, 0);
    // The divisor shrinks from 10 to 1, so the gauge starts slowly and ends with a leap. A value
    // of 60 shows 6 at step 0, 12 at step 5, 30 at step 8 and 60 at step 9. The test above keeps
    // the divisor from reaching 0.
    setElementParam(GUI_PAGE_SUMMARY, GUI_SUMMARY_RATING, value / (kRatingSteps - statics.ratingStep));
    statics.ratingStep += 1;
    return true;
}
