// Drawing one GUI element: its clip, its parent drawn under it, the skip test for hidden and blinking
// elements, the 30 element types, and the dirty bit it leaves behind.
//
// The clip: an element drawn as part of a clipped redraw is clipped to its rectangle grown by 2
// pixels, within the clip already set (nothing at all when that is empty: the element stays dirty);
// an element drawn unclipped, or one that changed, blinks or animates, is clipped to its own
// rectangle with one spare row above and below. Types that draw through later parts of the game
// (menus, tab rows, stripes, sprite instances) call their operations, which do nothing until built.
//
// Elements are read from their layer at the start; drawing may allocate (sprite images, a tip's
// sprite), so the layer's array is read through the statics again for every later access.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <tuple>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/drawing/text_box.h"
#include "game/frame.h"
#include "game/game.h"
#include "runtime/debug.h"
#include "runtime/java_arithmetic.h"
#include "runtime/java_lang.h"

namespace {

using lcdui::Graphics;

GameStatics& statics = Game::statics;

// Counts how many parents are being drawn inside one another. isElementSkipped raises it around
// its nested drawGuiElement call and lowers it again afterwards, so it is back at 0 between
// top-level draws.
int32_t parentDepth = 0;

// The grown clip of a clipped redraw, and the spare row of an element's own clip.
constexpr int32_t kClipGrowth = 2;
constexpr int32_t kOwnClipSpareRows = 1;
// Blinking: dark for ticks 7..11 of every 12.
constexpr int32_t kBlinkPeriod = 12;
constexpr int32_t kBlinkLitTicks = 6;

// The panel of type 5.
constexpr int32_t kPanelUnread = 255;

// Colour rectangle shapes (type 9).
constexpr int32_t SHAPE_FILL = 1;
constexpr int32_t SHAPE_OUTLINE = 2;
constexpr int32_t SHAPE_ROUND_OUTLINE = 4;
constexpr int32_t SHAPE_ROUND_FILL = 8;
// Equal to the two round shapes' bits together (4 | 8), so the masked shape has to be compared as
// a whole value; testing single bits would take stripes for a round shape.
constexpr int32_t SHAPE_STRIPES = 12;
constexpr int32_t kShapeBits = 0xF;

// The option buttons of the options screen: frames of uiSprites[0] in a column at x 220.
constexpr int32_t kButtonSprite = 0;
constexpr int32_t kButtonFrame = 11;
constexpr int32_t kHighlightedButtonFrame = 12;
constexpr int32_t kButtonX = 220;
// The rows are 60 pixels apart. The limits 264, 324 and 384 in drawOptionButtons lie 56 below the
// first three rows, so moving a row means moving its limit too.
constexpr int32_t kButtonRows[4] = {208, 268, 328, 388};
constexpr int32_t kRaisedMenuLift = 65;

// Number texts.
constexpr int32_t kNumberTextSize = 8;
constexpr int32_t kDigitGroupSeparator = ',';

// List arrows (type 6): the pressed areas of the up and the down arrow.
constexpr int32_t kArrowAreaX = 375;
constexpr int32_t kUpArrowAreaY = 240;
constexpr int32_t kDownArrowAreaY = 345;
constexpr int32_t kArrowAreaWidth = 15;
constexpr int32_t kArrowAreaHeight = 10;
// Marker instances, by their place in markerInstances.
constexpr int32_t kListUp = 0;
constexpr int32_t kListUpPressed = 1;
constexpr int32_t kListDown = 2;
constexpr int32_t kListDownPressed = 3;
constexpr int32_t kButtonListUp = 4;
constexpr int32_t kButtonListUpPressed = 5;
constexpr int32_t kButtonListDown = 6;
constexpr int32_t kButtonListDownPressed = 7;
constexpr int32_t kTextUpShown = 8;
constexpr int32_t kTextUpHidden = 9;
constexpr int32_t kTextDownShown = 10;
constexpr int32_t kTextDownHidden = 11;
// Button lists (type 7): rows of 38 pixels, four of them; compact ones 20 pixels, three.
constexpr int32_t kButtonRowHeight = 38;
constexpr int32_t kButtonRowCount = 4;
constexpr int32_t kCompactRowHeight = 20;
constexpr int32_t kCompactRowCount = 3;
constexpr int32_t kPresentingEvidencePhase = 3;

// Scrolling text (type 8): the arrow column and the areas the screens take taps in.
constexpr int32_t kScrollArrowColumn = 11;
constexpr int32_t kScrollTextTop = 3;
constexpr int32_t kScrollArrowTop = 37;
constexpr int32_t kScrollArrowSpan = 120;
constexpr int32_t kScrollArea[5] = {725, 262, 331, 75, 67};

// Sprite instances of types 27 and 28 live on draw layer 2 and loop.
constexpr int32_t kInstanceLayer = 2;
// The same slots as the entries for types 26 and 28 in kTypeSprites; a change to one belongs in
// the other.
constexpr int32_t kProgressSprite = 11;
constexpr int32_t kBadgeSprite = 2;
constexpr int32_t kTipSpriteShort = 2;

// Element types 16..28 and the sprite each draws: a uiSprites slot, or an iconSprites slot (>= 100).
constexpr int32_t kIcon = 100;
// Indexed by type - 16. Type 27 has -1 because spriteForElementType answers it from the tip's own
// sprite before it reads the table.
constexpr int32_t kTypeSprites[13] = {5, kIcon + 1, 1, 0, 3, 4, 5, kIcon + 4, kIcon + 5, kIcon + 6, 11, -1, 2};

// Null stands for a missing array, a slot outside it and a slot that holds no sprite, so callers
// need one test only.
Sprite* spriteSlot(ObjectArray* sprites, int32_t slot) {
    return sprites != nullptr && slot >= 0 && slot < sprites->length ? static_cast<Sprite*>((*sprites)[slot]) : nullptr;
}

Sprite* uiSprite(int32_t slot) { return spriteSlot(statics.references.uiSprites, slot); }

// Gives -1 when the markers are not made or the array is too short. Only the upper bound is
// tested, so `which` must be one of the non-negative marker constants.
int32_t marker(int32_t which) {
    ShortArray* markers = statics.references.markerInstances;
    return markers != nullptr && which < markers->length ? (*markers)[which] : -1;
}

// The layer at the current state level, or -1, which equals no layer number, so a comparison with
// a page simply fails when there is no valid level.
int32_t topStateLayer() {
    IntArray* layers = statics.references.stateLayer;
    const int32_t level = statics.stateLevel;
    return layers != nullptr && level >= 0 && level < layers->length ? (*layers)[level] : -1;
}

// The element as it stands when its draw starts.
struct Element {
    int32_t type;
    int32_t param;
    int32_t flags;
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
    int32_t parent;
};

// Takes a copy, so later changes to the layer's array do not reach the draw in progress. The GUI
// offset is added to x and y here and the sum is cut to a signed short: 32760 with an offset of 10
// becomes -32766. The caller must have checked the index.
Element readElement(ShortArray* elements, int32_t index) {
    auto field = [elements, index](int32_t which) { return drawing::elementField(elements, index, which); };
    return {field(GuiElement::TYPE),
            field(GuiElement::PARAM),
            field(GuiElement::FLAGS),
            static_cast<int16_t>(field(GuiElement::X) + statics.guiOffsetX),
            static_cast<int16_t>(field(GuiElement::Y) + statics.guiOffsetY),
            field(GuiElement::WIDTH),
            field(GuiElement::HEIGHT),
            field(GuiElement::PARENT)};
}

// The clip of step 2; false when a clipped redraw leaves the element nothing to draw in.
bool clipElement(Graphics* g, const Element& element, bool clipped) {
    // An element that changed, blinks or animates leaves this branch even in a clipped redraw: it
    // has to be painted whole, wherever the current clip lies. The other branch therefore replaces
    // the clip instead of narrowing it.
    if (clipped && (element.flags & (GUI_CHANGED | GUI_BLINK | GUI_ANIMATING)) == 0) {
        const int32_t left = Graphics::getClipX(g);
        const int32_t top = Graphics::getClipY(g);
        const int32_t right = left + Graphics::getClipWidth(g);
        const int32_t bottom = top + Graphics::getClipHeight(g);
        // Each edge is pulled into the current clip. With a clip from 0 to 100, an element at x 95
        // of width 20 gives 93 and 100, so 7 columns remain; one at x 150 gives 100 twice, and the
        // empty result is refused below.
        const int32_t x1 = std::clamp(element.x - kClipGrowth, left, right);
        const int32_t y1 = std::clamp(element.y - kClipGrowth, top, bottom);
        const int32_t x2 = std::clamp(element.x + element.w + kClipGrowth, left, right);
        const int32_t y2 = std::clamp(element.y + element.h + kClipGrowth, top, bottom);
        if (x2 - x1 < 1 || y2 - y1 < 1) {
            return false;
        }
        Graphics::setClip(g, x1, y1, x2 - x1, y2 - y1);
    } else {
        // For y 50 and height 20 the clip starts at row 49 and is 22 rows high.
        Graphics::setClip(g, element.x, element.y - kOwnClipSpareRows, element.w, element.h + 2 * kOwnClipSpareRows);
    }
    return true;
}

// ---- the types

void drawNumber(const Element& element, int32_t minDigits, int32_t separator) {
    // One shared buffer serves every number element. It is filled anew just before each text box
    // is drawn, so its content means nothing between draws.
    ByteArray* text = statics.references.numberText;
    if (text == nullptr) {
        return;
    }
    Game::formatDigits(element.param, text, minDigits, separator);
    Game::drawTextBox(statics.references.numberText, element.x, element.y, element.w, element.h, element.flags, 0);
}

// The four option buttons, the one on the element's row highlighted.
void drawOptionButtons(const Element& element) {
    Graphics* g = statics.references.currentGraphics;
    Sprite* sprite = uiSprite(kButtonSprite);
    if (g == nullptr || sprite == nullptr) {
        return;
    }
    // The clip is opened to the whole screen because all four buttons are painted, while the
    // element's own rectangle only tells which row is highlighted.
    Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
    const int32_t lift = statics.raisedMenu != 0 ? kRaisedMenuLift : 0;
    for (int32_t row : kButtonRows) {
        Sprite::paintFrame(sprite, g, kButtonFrame, kButtonX, row - lift, 0, 0, 0);
    }
    const int32_t y = element.y;
    int32_t row = kButtonRows[2];
    // Picks the row from the element's y; the limits move up with the buttons. Without a lift, y
    // below 264 is row 208, 264 to 323 is 268, 324 to 384 is 328 and anything above is 388. With
    // the lift of 65, y 210 is past 199 but below 259, so row 268 is chosen and painted at 203.
    if (y < 264 - lift) {
        row = kButtonRows[0];
    } else if (y > 384 - lift) {
        row = kButtonRows[3];
    } else if (y < 324 - lift) {
        row = kButtonRows[1];
    }
    // Painted after the plain frames, so it lies over the plain button of the same row.
    Sprite::paintFrame(sprite, g, kHighlightedButtonFrame, kButtonX, row - lift, 0, 0, 0);
}

void drawListArrows(const Element& element) {
    const int32_t list = statics.currentDrawList;
    GameReferenceStatics& references = statics.references;
    if (list < 0 || list >= kDrawListCount) {
        return;
    }
    const int32_t count = (*references.drawListCount)[list];
    const int32_t last = (*references.drawListLast)[list];
    // False when the window covers the whole list, first item 0 and last item count - 1; then
    // neither arrow shows.
    const bool scrolls = !((*references.drawListFirst)[list] == 0 && last + 1 == count);
    // Up depends on the selection and not on the first item shown: with items 0 to 3 of 10 on show
    // and item 2 selected, the up arrow is still offered. Down depends on the window: 10 > 3 + 1
    // means items follow below.
    const bool canUp = scrolls && (*references.drawListSelection)[list] > 0;
    const bool canDown = scrolls && count > last + 1;
    // The pressed areas are fixed places on the screen, so they do not follow the element's
    // rectangle or the GUI offset. An arrow that cannot scroll never counts as pressed.
    const bool pressingDown =
        Game::isPointerInArea(kArrowAreaX, kDownArrowAreaY, kArrowAreaWidth, kArrowAreaHeight) && canDown;
    const bool pressingUp =
        Game::isPointerInArea(kArrowAreaX, kUpArrowAreaY, kArrowAreaWidth, kArrowAreaHeight) && canUp;
    const auto [x, y, w, h] = std::tuple{element.x, element.y, element.w, element.h};
    // Each arrow has a pressed and a plain instance at the same place. The two calls pass opposite
    // conditions, so at most one look of an arrow is visible, and both calls are needed to hide
    // the look that no longer applies.
    Game::placeScrollArrows(x, y, w, h, pressingUp, pressingDown, marker(kListUpPressed), marker(kListDownPressed));
    Game::placeScrollArrows(x, y, w, h, canUp && !pressingUp, canDown && !pressingDown, marker(kListUp),
                            marker(kListDown));
}

void drawButtonListArrows(const Element& element) {
    // Returns without touching the markers, so this draw neither shows nor hides them.
    if (statics.hideListArrows != 0) {
        return;
    }
    const bool compact = statics.interrogationPhase == kPresentingEvidencePhase || statics.compactList != 0;
    const int32_t rowHeight = compact ? kCompactRowHeight : kButtonRowHeight;
    const int32_t rows = compact ? kCompactRowCount : kButtonRowCount;
    const int32_t list = statics.currentDrawList;
    const int32_t count = list >= 0 && list < kDrawListCount ? (*statics.references.drawListCount)[list] : 0;
    // A list shorter than its rows shrinks the height so that the down arrow sits at the end of
    // the last button. Two items in the four-row list take off 2 x 38 = 76 pixels; one item in the
    // compact list takes off 2 x 20 = 40. An invalid list counts as empty.
    const int32_t h = count < rows ? element.h + (count - rows) * rowHeight : element.h;
    Game::placeScrollArrows(element.x, element.y, element.w, h, true, true, marker(kButtonListUp),
                            marker(kButtonListDown));
    // The plain arrows stay visible throughout; the pressed looks are placed at the same positions
    // and shown only while their flag is set.
    Game::placeScrollArrows(element.x, element.y, element.w, h, statics.arrowUpPressed != 0,
                            statics.arrowDownPressed != 0, marker(kButtonListUpPressed),
                            marker(kButtonListDownPressed));
}

void drawScrollingText(const Element& element) {
    if (element.param == -1) {
        return;
    }
    ByteArray* text = Game::getText(element.param);
    Sprite* font = drawing::textFont(element.flags);
    const int32_t width = element.w - kScrollArrowColumn;
    // Wrapped at the same width the text box is drawn with, so that total and shown can be
    // compared. Without a font the total is 0 and no down arrow is offered.
    const int32_t total = font != nullptr ? Sprite::wrapText(font, text, width) : 0;
    const int32_t shown = Game::drawTextBox(text, element.x, element.y + kScrollTextTop, width, element.h,
                                            element.flags, statics.textScroll);
    // The scroll position at which the end of the text is reached. With a total of 12, 8 shown and
    // a scroll of 3, the rest is 4 and both arrows are on; at scroll 4 nothing is left below (4 +
    // 8 = 12) and the down arrow goes.
    statics.textScrollRest = total - shown;
    statics.textScrollUp = statics.textScroll >= 1 ? 1 : 0;
    statics.textScrollDown = statics.textScroll + shown < total ? 1 : 0;
    std::copy(std::begin(kScrollArea), std::end(kScrollArea), std::begin(statics.textScrollArea));

    const int32_t arrowX = element.x + width;
    const int32_t arrowY = element.y + kScrollArrowTop;
    // The arrows span less than the text box: for a height of 200 the span is 80, so the down
    // arrow's bottom edge lies at y + 37 + 80 = y + 117.
    const int32_t span = element.h - kScrollArrowSpan;
    const bool canUp = statics.textScrollUp != 0;
    const bool canDown = statics.textScrollDown != 0;
    // placeScrollArrows moves only the arrows it shows. The hidden pair is therefore placed as if
    // visible and switched off right after, which keeps its positions current.
    Game::placeScrollArrows(arrowX, arrowY, kScrollArrowColumn, span, canUp, canDown, marker(kTextUpHidden),
                            marker(kTextDownHidden));
    Game::setSpriteInstanceVisible(marker(kTextUpHidden), false);
    Game::setSpriteInstanceVisible(marker(kTextDownHidden), false);
    Game::placeScrollArrows(arrowX, arrowY, kScrollArrowColumn, span, canUp, canDown, marker(kTextUpShown),
                            marker(kTextDownShown));
}

// The loading program's progress: the step of the animation that matches the steps done. Nothing
// before the program has steps, or for an animation without steps.
void drawProgress(Graphics* g, const Element& element) {
    Sprite* sprite = uiSprite(kProgressSprite);
    if (sprite == nullptr || statics.loadingCount < 1) {
        return;
    }
    const int32_t steps = Sprite::getAnimStepCount(sprite, element.param);
    if (steps < 1) {
        return;
    }
    // Counts the current step as done and rounds down. With 10 animation steps and 20 loading
    // steps, loading step 4 gives 5 x 10 / 20 = 2; the last one, 19, gives 10, which the clamp
    // brings back to the last animation step, 9. The check of loadingCount above also keeps this
    // from dividing by zero.
    const int32_t step = std::clamp((statics.loadingStep + 1) * steps / statics.loadingCount, 0, steps - 1);
    Game::getFrameRect(sprite, element.param, step);
    Graphics::setClip(g, element.x, element.y, element.w, element.h);
    Sprite::paintAnimStep(sprite, g, element.param, step, element.x, element.y, 0, 0, 0);
}

void makeTipPicture(Graphics* g, const Element& element) {
    Sprite* sprite = Game::spriteForElementType(GUI_TYPE_TIP_PICTURE, element.param);
    IntArray* rect = statics.references.frameRect;
    // -1 means that no instance exists. Once one is made, further draws of this element add no
    // second one until the static is set back to -1.
    if (sprite == nullptr || statics.tipPictureInstance != -1 || rect == nullptr) {
        return;
    }
    const int32_t animation = statics.tipAnim == -1 ? 0 : statics.tipAnim;
    Game::getFrameRect(sprite, animation, 0);
    // The element's x and y are the picture's bottom right corner. At 400, 300 a frame of 120 x 80
    // is placed at 280, 220, so the size has to be fetched before the clip and the instance are
    // set up.
    const int32_t width = (*rect)[2];
    const int32_t height = (*rect)[3];
    Graphics::setClip(g, element.x - width, element.y - height, width, height);
    statics.tipPictureInstance = static_cast<int16_t>(Game::newSpriteInstance(
        sprite, 0, element.x - width, element.y - height, animation, kInstanceLayer, END_LOOP, false, false, -1, -1,
        0, 0));
}

// Makes the looping instance once, as makeTipPicture does, but with its top left corner at the
// element's position. The element's flags are passed as the animation number; its param plays no
// part.
void makeBadge(const Element& element, int32_t flags) {
    Sprite* sprite = uiSprite(kBadgeSprite);
    if (sprite == nullptr || statics.badgeInstance != -1) {
        return;
    }
    statics.badgeInstance = static_cast<int16_t>(Game::newSpriteInstance(
        sprite, 0, element.x, element.y, flags, kInstanceLayer, END_LOOP, false, false, -1, -1, 0, 0));
}

// Draws by type; `flags` is the working copy, which the typewriter marks while it reveals.
void drawByType(int32_t layer, Graphics* g, const Element& element, int32_t& flags) {
    const auto [x, y, w, h] = std::tuple{element.x, element.y, element.w, element.h};
    switch (element.type) {
        case GUI_TYPE_TEXT:
            Game::drawTextById(element.param, x, y, w, h, flags);
            break;
        case GUI_TYPE_TYPEWRITER:
            if (element.param >= 0) {
                const bool revealing = Game::drawTextBoxTypewriter(Game::getText(element.param), x, y, w, h, flags, 0);
                // The mark goes into the working copy only, not into the layer. drawGuiElement
                // reads it after the draw to keep the element dirty while text is still appearing;
                // clearing it at the end lets the element come to rest.
                flags = revealing ? flags | GUI_ANIMATING : flags & ~GUI_ANIMATING;
            }
            break;
        case GUI_TYPE_NUMBER:
            // At least two digits, so 7 is drawn as 07; the grouped number below has a minimum of
            // one and shows 7.
            drawNumber(element, 2, 0);
            break;
        case GUI_TYPE_GROUPED_NUMBER:
            drawNumber(element, 1, kDigitGroupSeparator);
            break;
        case GUI_TYPE_MENU_LIST:
            Game::drawMenuList(x, y, w, h, flags);
            break;
        case GUI_TYPE_PANEL:
            Game::drawRoundPanel(x, y, w, h, -1, -1, kPanelUnread, false, false, kPanelFill, kPanelBorder);
            break;
        case GUI_TYPE_LIST_ARROWS:
            drawListArrows(element);
            break;
        case GUI_TYPE_BUTTON_LIST_ARROWS:
            drawButtonListArrows(element);
            break;
        case GUI_TYPE_SCROLLING_TEXT:
            drawScrollingText(element);
            break;
        case GUI_TYPE_COLOUR_RECT:
            if (element.param >= 0) {
                Game::drawColorRect(x, y, w, h, element.param, flags);
            }
            break;
        case GUI_TYPE_ROW_GRADIENT:
        case GUI_TYPE_MIRRORED_ROW_GRADIENT:
            // For the gradient types the flags hold the second colour; drawGradient masks off the
            // high bits.
            Game::drawGradient(x, y, w, h, element.param, flags, element.type == GUI_TYPE_MIRRORED_ROW_GRADIENT, false);
            break;
        case GUI_TYPE_COLUMN_GRADIENT:
            // The buttons replace the gradient only while the options page is also the top state.
            // If that layer is drawn with another state on top, its elements of this type are
            // plain gradients.
            if (layer == GUI_PAGE_OPTIONS && topStateLayer() == GUI_PAGE_OPTIONS) {
                drawOptionButtons(element);
            } else {
                Game::drawGradient(x, y, w, h, element.param, flags, false, true);
            }
            break;
        case GUI_TYPE_MIRRORED_COLUMN_GRADIENT:
            Game::drawGradient(x, y, w, h, element.param, flags, true, true);
            break;
        case GUI_TYPE_PIPS:
            Game::drawPips(x, y, w, h, element.param);
            break;
        case GUI_TYPE_PROGRESS:
            drawProgress(g, element);
            break;
        case GUI_TYPE_TIP_PICTURE:
            makeTipPicture(g, element);
            break;
        case GUI_TYPE_BADGE:
            makeBadge(element, flags);
            break;
        case GUI_TYPE_TAB_ROW:
            Game::drawTabRow(x, y, w, h, flags);
            break;
        default:
            if (element.type >= GUI_TYPE_FIRST_FRAME && element.type <= GUI_TYPE_LAST_FRAME && element.param >= 0) {
                Game::drawFrameAligned(Game::spriteForElementType(element.type, element.param), element.param, x, y, w,
                                       h, flags);
            }
            break;
    }
}

// The loading tip's picture: the tip's record names the sprite's data entry; one sprite is kept, and
// a new one replaces it, with a collection in between so that both are never held at once.
Sprite* tipSprite(int32_t tip) {
    GameReferenceStatics& references = statics.references;
    // -1 asks for the sprite already kept, whichever tip it came from; it may be null.
    if (tip == -1) {
        return references.tipSprite;
    }
    ObjectArray* tips = references.loadingTips;
    auto* record = tips != nullptr && tip >= 0 && tip < tips->length ? static_cast<ShortArray*>((*tips)[tip]) : nullptr;
    if (record == nullptr || record->length <= kTipSpriteShort) {
        reportDamagedData("loading tip %d: no picture", static_cast<int>(tip));
        return nullptr;
    }
    const int32_t entry = (*record)[kTipSpriteShort];
    // Tips that share an entry reuse the sprite. The entry is recorded whatever the load returned,
    // so the same entry is not loaded again on the next draw.
    if (entry != statics.tipSpriteEntry) {
        if (references.tipSprite != nullptr) {
            Sprite::freeImageCaches(references.tipSprite);
        }
        // The static reference has to be dropped before the collection, otherwise the old sprite
        // would still be reachable and stay in memory during the load.
        references.tipSprite = nullptr;
        java_lang_System::gc();
        Sprite* sprite = Game::loadSprite(entry, 0, true, false);
        references.tipSprite = sprite;
        statics.tipSpriteEntry = entry;
    }
    return references.tipSprite;
}

// The channels of an expanded colour, 7 fraction bits each.
struct Channels {
    int32_t red;
    int32_t green;
    int32_t blue;
};

// Shifting by 7 lets a gradient move by fractions of a colour level: 0xFF8000 becomes 32640, 16384
// and 0.
Channels fixedChannels(int32_t rgb) {
    return {((rgb >> 16) & 0xFF) << 7, ((rgb >> 8) & 0xFF) << 7, (rgb & 0xFF) << 7};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// One element
// ---------------------------------------------------------------------------------------------

void Game::drawGuiElement(int32_t layer, int32_t index, bool clipped) {
    Graphics* g = statics.references.drawGraphics;
    ShortArray* elements = drawing::elementLayer(layer, index, "drawGuiElement");
    if (g == nullptr || elements == nullptr) {
        return;
    }
    const Element element = readElement(elements, index);
    // With nothing to draw in, the draw ends before the skip test, so the parent is not drawn
    // either.
    if (!clipElement(g, element, clipped)) {
        return;
    }
    // More than a test: it draws the parent, which must come before the element's own drawing or
    // it would cover it. The parent's draw sets the clip on the same graphics, and the element is
    // then drawn with the clip it leaves.
    if (isElementSkipped(layer, index)) {
        return;
    }
    int32_t flags = element.flags;
    drawByType(layer, g, element, flags);

    drawing::clearDirty(layer, index);
    if (ShortArray* stored = drawing::guiLayer(layer); stored != nullptr) {
        // Only the changed bit is removed from the stored flags; the typewriter's mark in the
        // working copy is not written back. The value is a signed short, so 0xA001 is read as
        // -24575 and stored as 0x8001, with the animating bit kept.
        int16_t& storedFlags = (*stored)[index * GuiElement::SIZE + GuiElement::FLAGS];
        storedFlags = static_cast<int16_t>(storedFlags & ~GUI_CHANGED);
    }
    // Must follow clearDirty, which would wipe the bit again. It makes the next redraw of dirty
    // elements come back to one that still blinks or animates.
    if ((flags & (GUI_BLINK | GUI_ANIMATING)) != 0) {
        drawing::setDirty(layer, index);
    }
}

// Draws the parent first, whatever the answer will be. A hidden element, or a blinking one in its
// dark phase, is thereby painted over by its parent and disappears.
bool Game::isElementSkipped(int32_t layer, int32_t index) {
    ShortArray* elements = drawing::elementLayer(layer, index, "isElementSkipped");
    if (elements == nullptr) {
        return true;
    }
    const int32_t parent = drawing::elementField(elements, index, GuiElement::PARENT);
    if (parent != kNoParent && parent >= 0 && parent < drawing::elementCount(layer)) {
        // An element that is its own parent nests until the depth reaches 8; the report is then
        // made and the chain unwinds, each level going on with its own draw.
        if (parentDepth < kMaximumParentDepth) {
            parentDepth += 1;
            drawGuiElement(layer, parent, true);
            parentDepth -= 1;
        } else {
            reportDamagedData("GUI layer %d: element %d's parents go deeper than %d", static_cast<int>(layer),
                              static_cast<int>(index), static_cast<int>(kMaximumParentDepth));
        }
    }
    // Read after the parent's draw, from the layer looked up again, so the test uses the flags as
    // they stand now.
    const int32_t flags = drawing::elementField(drawing::guiLayer(layer), index, GuiElement::FLAGS);
    if ((flags & GUI_HIDDEN) != 0) {
        // Hidden elements give up their dirty bit, since there is nothing left to paint. A
        // blinking element in its dark phase keeps its bit and so gets another draw when it lights
        // up.
        drawing::clearDirty(layer, index);
        return true;
    }
    if ((flags & GUI_BLINK) == 0) {
        return false;
    }
    // While the menu is raised, blinking elements of the top bar stay lit.
    if (layer == GUI_LAYER_OVERLAY && statics.raisedMenu != 0) {
        return false;
    }
    // The constant is the last lit tick, not their number: tick 30 has remainder 6 and is lit,
    // tick 31 has 7 and is dark.
    return statics.gameTick % kBlinkPeriod > kBlinkLitTicks;
}

// ---------------------------------------------------------------------------------------------
// Sprites of the types, scroll arrows
// ---------------------------------------------------------------------------------------------

Sprite* Game::spriteForElementType(int32_t type, int32_t argument) {
    // Only this type uses the argument, as the number of the tip; the call may load a sprite and
    // drop the one kept before.
    if (type == GUI_TYPE_TIP_PICTURE) {
        return tipSprite(argument);
    }
    if (type < GUI_TYPE_FIRST_FRAME || type > GUI_TYPE_BADGE) {
        return nullptr;
    }
    // Type 17 reads entry 1, which is 101 and so iconSprites[1]; type 26 reads entry 10,
    // uiSprites[11].
    const int32_t slot = kTypeSprites[type - GUI_TYPE_FIRST_FRAME];
    return slot >= kIcon ? spriteSlot(statics.references.iconSprites, slot - kIcon) : uiSprite(slot);
}

void Game::placeScrollArrows(int32_t x, int32_t y, int32_t, int32_t h, bool showUp, bool showDown,
                             int32_t upInstance, int32_t downInstance) {
    // The marker instances are shared by the screens, so a layer painted as an underlay leaves
    // their position and visibility as they are.
    if (statics.underlayPaintDepth > 0) {
        return;
    }
    // An arrow that is not shown keeps its last position; only its visibility is changed.
    if (showUp) {
        setSpriteInstancePosition(upInstance, x, y);
    }
    setSpriteInstanceVisible(upInstance, showUp);
    if (showDown && downInstance >= 0) {
        // The arrow's bottom on the bottom edge.
        int32_t frameHeight = 0;
        if (Sprite* sprite = getSpriteInstanceSprite(downInstance); sprite != nullptr) {
            // Overwrites the shared frameRect, so a caller must not expect an earlier rectangle to
            // survive this call.
            getFrameRect(sprite, getSpriteInstanceAnim(downInstance), 0);
            frameHeight = (*statics.references.frameRect)[3];
        }
        // With y 100, h 60 and a frame 12 high the arrow's top is at 148. Without a sprite the
        // height counts as 0 and the top lands on the bottom edge itself.
        setSpriteInstancePosition(downInstance, x, y + h - frameHeight);
    }
    setSpriteInstanceVisible(downInstance, showDown);
}

// ---------------------------------------------------------------------------------------------
// Numbers and colours
// ---------------------------------------------------------------------------------------------

void Game::formatDigits(int32_t value, ByteArray* text, int32_t minDigits, int32_t separator) {
    // Needs room for 8 bytes; a shorter array is left unchanged. The digits end at byte 7 and the
    // unused bytes in front are 0.
    if (text == nullptr || text->length < kNumberTextSize) {
        return;
    }
    for (int32_t i = 0; i < kNumberTextSize; ++i) {
        (*text)[i] = 0;
    }
    if (value == 0 && minDigits == 1) {
        (*text)[kNumberTextSize - 1] = '0';
        return;
    }
    for (int32_t counter = 1, position = kNumberTextSize - 1; counter <= kNumberTextSize; ++counter, --position) {
        // Goes on while digits remain or the minimum is not yet reached: 7 with a minimum of 2
        // writes 7, then 0 before it, and stops at byte 5.
        if (value >= 1 || position >= kNumberTextSize - minDigits) {
            // Every fourth place from the right takes the separator and uses up no digit. 12345 is
            // written as 5, 4, 3, the comma, 2, 1, giving 12,345, while 123 has no value left at
            // the fourth place and gets no comma. There is room for six digits with a separator
            // and eight without.
            if (separator != 0 && counter % 4 == 0) {
                (*text)[position] = static_cast<int8_t>(separator);
            } else {
                (*text)[position] = static_cast<int8_t>('0' + value % 10);
                value /= 10;
            }
        } else {
            (*text)[position] = 0;
        }
    }
}

int32_t Game::expandColor12(int32_t colour) {
    // Doubles each of the three 4-bit digits. 0xABC spreads to 0xABABC; the two masks leave
    // 0xAB00C and 0xA00BC, the second is shifted to 0xA00BC0, and together they give 0xAABBCC. The
    // colour must lie within 12 bits, as higher bits would mix into the result.
    const int32_t spread = colour | (colour & 0xFF0) << 8;
    return (spread & ~0xFF0) | java::ishl(spread & ~0xFF00, 4);
}

void Game::drawColorRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour, int32_t shape) {
    Graphics* g = statics.references.drawGraphics;
    if (g == nullptr) {
        return;
    }
    const int32_t rgb = expandColor12(colour);
    Graphics::setColor(g, rgb);
    // Callers pass an element's whole flags, so the hidden, changed, blink and animating bits are
    // masked off first. A shape not listed draws nothing.
    switch (shape & kShapeBits) {
        case SHAPE_FILL:
            Graphics::fillRect(g, x, y, w, h);
            break;
        case SHAPE_OUTLINE:
            // drawRect covers one pixel more than the width and height it is given, so 1 is taken
            // off to stay inside the rectangle.
            Graphics::drawRect(g, x, y, w - 1, h - 1);
            break;
        case SHAPE_ROUND_OUTLINE:
            Graphics::drawRoundRect(g, x, y, w - 2, h - 2, 2, 2);
            break;
        case SHAPE_ROUND_FILL:
            Graphics::fillRoundRect(g, x, y, w, h, 2, 2);
            break;
        case SHAPE_STRIPES:
            drawStripes(rgb, x, y, w, h, kStripeStep, g);
            break;
        default:
            break;
    }
}

void Game::drawGradient(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colourA, int32_t colourB, bool mirrored,
                        bool byColumns) {
    Graphics* g = statics.references.drawGraphics;
    // The number of lines drawn, one pixel thick each: columns across the width or rows down the
    // height.
    const int32_t span = byColumns ? w : h;
    if (g == nullptr || span == 0) {
        return;  // a gradient over nothing has no steps
    }
    // Only the colour bits of the second colour (an element's flags) reach the channels.
    Channels colour = fixedChannels(expandColor12(colourA));
    const Channels target = fixedChannels(expandColor12(colourB & 0xFFF));
    Channels step = {(target.red - colour.red) / span, (target.green - colour.green) / span,
                     (target.blue - colour.blue) / span};
    const int32_t first = byColumns ? x : y;
    const int32_t turn = first + (span >> 1);
    bool turned = false;
    for (int32_t line = first; line < first + span; ++line) {
        if (mirrored && !turned && line > turn) {
            step = {-step.red, -step.green, -step.blue};
            turned = true;
        }
        // Drops the 7 fraction bits only for the colour set here; the running channels keep them,
        // so the small steps add up from line to line.
        Graphics::setColor(g, (colour.red >> 7) << 16 | (colour.green >> 7) << 8 | (colour.blue >> 7));
        if (byColumns) {
            Graphics::fillRect(g, line, y, 1, h);
        } else {
            Graphics::fillRect(g, x, line, w, 1);
        }
        colour = {colour.red + step.red, colour.green + step.green, colour.blue + step.blue};
    }
}
