// The menu lists: the current draw list laid out in a box (drawMenuList) or as a row of overlapping
// tabs (drawTabRow), each item with the decorations of its list variant (drawMenuItem): buttons,
// icons, bars, bands, arrow tabs, and the flag marker. The popup and the GUI's list elements (types 4
// and 29) draw with them.
//
// The draw lists and the texts are Java arrays that any allocation may move: they are read through
// the statics again on every use.
#include "game/drawing/menu_list.h"

#include <algorithm>
#include <initializer_list>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/text_box.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/states.h"

namespace {

using lcdui::Graphics;

// Draws the current draw list item by item and offers the accessors the popup shares. drawMenuList
// and drawTabRow follow one path: they put an item's box into the shared frameRect, call
// drawMenuItem, which paints the variant's look and may shift the box's x and width, then draw the
// text with the flags it answered. That order matters, since the text must land on top of its
// decoration. Both update lastOf as they go, and the list layout starts from firstOf. List numbers
// and counts are clamped in the accessors before the drawing code uses them as indexes.
GameStatics& statics = Game::statics;

constexpr int32_t kPopupButtonSprite = 0;

// The reference points into a Java array, so it is good only until the next allocation. Nothing is
// checked here: callers in this file pass a list from currentList() and an item below
// kDrawListCapacity.
int16_t& listShort(ObjectArray* lists, int32_t list, int32_t item) {
    return (*static_cast<ShortArray*>((*lists)[list]))[item];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// What the menu lists share with the popup
// ---------------------------------------------------------------------------------------------

namespace drawing {

ShortArray* menuStack() { return statics.references.menuStack; }

// An offset, not a record number: depth 3 gives record 2 and so 2 * 14 = 28. The clamp keeps an
// empty stack on record 0 and a depth past 16 on the last record, at 210.
int32_t topRecordAt() { return std::clamp(statics.menuDepth - 1, 0, kMenuStackDepth - 1) * MenuTemplate::SIZE; }

int32_t top(int32_t field) {
    ShortArray* stack = menuStack();
    return stack != nullptr ? (*stack)[topRecordAt() + field] : -1;
}

Sprite* spriteIn(ObjectArray* sprites, int32_t slot) {
    return sprites != nullptr && slot >= 0 && slot < sprites->length ? static_cast<Sprite*>((*sprites)[slot]) : nullptr;
}

Sprite* uiSprite(int32_t slot) { return spriteIn(statics.references.uiSprites, slot); }

int32_t lineHeight(Sprite* font) { return font != nullptr ? Sprite::getModuleHeight(font, 0) : 0; }

int32_t currentList() { return std::clamp<int32_t>(statics.currentDrawList, 0, kDrawListCount - 1); }

int32_t itemCount(int32_t list) {
    IntArray* counts = statics.references.drawListCount;
    return counts != nullptr ? std::clamp((*counts)[list], 0, kDrawListCapacity) : 0;
}

int32_t itemText(int32_t list, int32_t item) { return listShort(statics.references.drawListText, list, item); }
int32_t itemFlags(int32_t list, int32_t item) { return listShort(statics.references.drawListFlags, list, item); }
int32_t itemKind(int32_t list, int32_t item) { return listShort(statics.references.drawListKind, list, item); }
int32_t& selectionOf(int32_t list) { return (*statics.references.drawListSelection)[list]; }
int32_t& firstOf(int32_t list) { return (*statics.references.drawListFirst)[list]; }
int32_t& lastOf(int32_t list) { return (*statics.references.drawListLast)[list]; }

int32_t topStateLayer() {
    IntArray* layers = statics.references.stateLayer;
    const int32_t level = statics.stateLevel;
    return layers != nullptr && level >= 0 && level < layers->length ? (*layers)[level] : -1;
}

}  // namespace drawing

namespace {

using drawing::currentList;
using drawing::firstOf;
using drawing::itemCount;
using drawing::itemFlags;
using drawing::itemKind;
using drawing::itemText;
using drawing::lastOf;
using drawing::lineHeight;
using drawing::selectionOf;
using drawing::spriteIn;
using drawing::top;
using drawing::topStateLayer;
using drawing::uiSprite;

// ---- list drawing

Graphics* listGraphics() { return statics.references.drawGraphics; }

void fullClip() {
    if (Graphics* g = listGraphics(); g != nullptr) {
        Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
    }
}

// rows holds the y of the buttons, not item numbers. drawMenuList paints frame 11 at the fixed
// places first; drawButtonItem later puts frame 12 over the chosen one, a pixel further left (220
// against 221).
void paintButtons(int32_t frame, int32_t x, std::initializer_list<int32_t> rows) {
    Sprite* buttons = uiSprite(kPopupButtonSprite);
    Graphics* g = listGraphics();
    if (buttons == nullptr || g == nullptr) {
        return;
    }
    for (int32_t y : rows) {
        Sprite::paintFrame(buttons, g, frame, x, y, 0, 0, 0);
    }
}

bool isQuietSource(int32_t source) { return source == 5 || source == 13 || source == 11; }

// The width of a text in font 1 with no character spacing.
int32_t measureInFont1(int32_t textId) {
    Sprite* font = spriteIn(statics.references.fonts, 1);
    ByteArray* text = Game::getText(textId);
    if (font == nullptr || text == nullptr) {
        return 0;
    }
    // The spacing stays with the font, so a value set by an earlier caller could change the width.
    // The result comes back in a static that the next measurement overwrites, so it is read at
    // once.
    Sprite::setCharSpacing(font, 0);
    Sprite::measureString(font, text, true);
    return Sprite::statics.measuredWidth;
}

// Draws one item with its decorations and answers how many lines it took and how many it needs.
struct ItemLines {
    int32_t drawn;
    int32_t needed;
};

// Draws and then measures the same text with the same box and flags, so that the line counts can
// be compared: equal and not zero means the whole text was shown. The text is looked up twice
// because drawing may have moved its array.
ItemLines drawItemText(int32_t list, int32_t item, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags) {
    ByteArray* text = Game::getText(itemText(list, item));
    const int32_t drawn = Game::drawTextBox(text, x, y, w, h, flags, 0);
    text = Game::getText(itemText(list, item));
    return {drawn, Game::measureTextBox(text, x, y, w, h, flags)};
}

// ---- one item's look, per list variant; each answers the flags of the item's text

struct ItemBox {
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
};

struct MenuItem {
    int32_t list;
    int32_t index;
    bool selected;
    int32_t kind;
    int32_t textId;
    bool flagged() const { return kind == ITEM_KIND_FLAGGED; }
};

// The row the popup's button is painted on, by the chosen item's top and the length of the list.
int32_t popupButtonRow(int32_t list, int32_t y) {
    const int32_t count = itemCount(list);
    int32_t buttonY = y;
    // The place is found by comparing the row's top with limits between the painted places. With
    // two items, 246 gives 192 and 247 gives 252; in a long list 209 gives 154, 210 gives 214 and
    // 271 gives 274. One or four items match no case and use the row's own top.
    if (count == 2) {
        buttonY = y < 247 ? 192 : 252;
    } else if (count == 3) {
        buttonY = y < 247 ? 204 : 264;
        Game::trace(58);
    } else if (count >= kLongList) {
        buttonY = y < 210 ? 154 : y < 271 ? 214 : 274;
    }
    return buttonY;
}

// The popup's buttons and the main menu's: the chosen item sits on a button, in the light text.
int32_t drawButtonItem(int32_t variant, const ItemBox& box, const MenuItem& item, int32_t flags) {
    const auto [x, y, w, h] = box;
    if (!item.selected) {
        if (item.flagged()) {
            Game::drawItemFlag(x, y, w, h, 0, item.textId, false);
        }
        return flags;
    }
    if (variant == MENU_VARIANT_BUTTONS) {
        paintButtons(12, 220, {popupButtonRow(item.list, y)});
    } else if (Game::topStateId() == STATE_MAIN_MENU) {
        paintButtons(12, 220, {y < 307 ? 252 : y < 368 ? 312 : 372});
        Game::drawTextBox(Game::getText(item.textId), x, y, w, h, 0xA05, 0);
    }
    if (item.flagged()) {
        Game::drawItemFlag(x, y, w, h, 1, item.textId, true);
    }
    // Replaces the item's own flags. The value contains the 0x800 bit, so drawMenuList then limits
    // the text to 22 pixels even if the item's own flags did not.
    return 0xA05;
}

// An icon before the text, when a line of the text fits; the text moves right past it.
void drawIconItem(Graphics* g, int32_t variant, ItemBox& box, int32_t itemFlagsWord) {
    Sprite* icons = uiSprite(kMarkerSprite);
    if (icons != nullptr && g != nullptr && lineHeight(drawing::textFont(itemFlagsWord)) <= box.h) {
        const bool wide = variant == MENU_VARIANT_ICON_WIDE;
        Sprite::paintFrame(icons, g, wide ? 24 : 8, box.x, box.y, 0, 0, 0);
        // The width shrinks by what x gains, so the right edge stays: a box at 10 that is 200 wide
        // becomes 42 and 168 with the wide icon. drawMenuItem copies the change back for the text.
        box.x += wide ? 32 : 21;
        box.w -= wide ? 32 : 21;
    }
}

// A rounded bar, light on the chosen item; the questions of the interview's layer blink theirs.
void drawBarItem(Graphics* g, const ItemBox& box, const MenuItem& item) {
    const auto [x, y, w, h] = box;
    measureInFont1(item.textId);
    // With compactList set, the chosen item looks like the others. In layer 4 a blink entry
    // overrides either colour: light in ticks 0 to 6 of a 12-tick cycle, dim in 7 to 11.
    int32_t colour = item.selected && statics.compactList == 0 ? 0xFFDD55 : 0xEEEEDD;
    BoolArray* blink = statics.references.questionBlink;
    if (topStateLayer() == 4 && blink != nullptr && item.index >= 0 && item.index < blink->length &&
        (*blink)[item.index]) {
        colour = statics.gameTick % 12 < 7 ? 0xFFDD55 : 0xEEEEDD;
    }
    if (g != nullptr) {
        Graphics::setColor(g, colour);
        // The bar is 42 high around the box's middle and can start above the box. In a box limited
        // to 22 pixels it begins at y + 11 - 22, so 11 above the row's top; the 13 pixels left
        // above the first row make space for that.
        Graphics::fillRoundRect(g, x + 2, y + h / 2 - 22, w - 4, 42, 4, 4);
        Graphics::setColor(g, 0);
        Graphics::drawRoundRect(g, x + 2, y + h / 2 - 22, w - 4, 42, 4, 4);
    }
}

// A band across the list; the chosen one is lighter, between two arrows at the ends of its text.
int32_t drawBandItem(Graphics* g, const ItemBox& box, const MenuItem& item, int32_t flags) {
    const auto [x, y, w, h] = box;
    // The distance from the middle to an arrow: a text 80 wide gives 40 + 9 = 49. The left arrow
    // is the same frame reflected about its point, so the two gaps match.
    const int32_t half = measureInFont1(item.textId) / 2 + 9;
    if (!item.selected) {
        Game::drawColorRect(x, y + h / 2 - 14, w, 28, 0xF72, 1);
        return flags;
    }
    Game::drawColorRect(x, y + h / 2 - 14, w, 28, 0xEE3, 1);
    Sprite* arrows = uiSprite(kMarkerSprite);
    if (arrows != nullptr && g != nullptr) {
        Sprite::paintFrame(arrows, g, 0, x + w / 2 + half, y + h / 2 - 8, 0, 0, 0);
        Sprite::paintFrame(arrows, g, 0, x + w / 2 - half, y + h / 2 - 8, Sprite::FLIP_HORIZONTAL, 0, 0);
    }
    return 0xA11;
}

// A tab with an arrow head at its left; a greyed tab keeps the dark colour and its own text flags.
int32_t drawArrowTabItem(Graphics* g, const ItemBox& box, const MenuItem& item) {
    const auto [x, y, w, h] = box;
    int32_t colour = item.selected ? 0xEEEEDD : 0xAAAA99;
    int32_t flags = 0xA08;
    if (item.kind == ITEM_KIND_GREYED_TAB) {
        colour = 0xAAAA99;
        flags = 0xA10;
    }
    // The body starts one and a half heights in and leaves the rest to the arrow head: with x = 0
    // and h = 30 it begins at 45 and is w - 45 wide. drawTabRow insets the text by the same
    // amount, so the two must change together.
    const int32_t a = x + h + h / 2;
    if (g != nullptr) {
        Game::drawArrowHead(g, a, y + h, h, 3, 0, colour, true);
        // Set after the head is drawn, so it limits the body alone. drawRect reaches one pixel
        // past its width and height, so this clip cuts the outline's left edge at a - 1 and its
        // bottom edge at y + h. The top and right edges remain, and the body joins its head
        // without a line.
        Graphics::setClip(g, a, y, w - (a - x), h);
        Graphics::setColor(g, colour);
        Graphics::fillRect(g, a, y, w - (a - x), h);
        Graphics::setColor(g, 0);
        Graphics::drawRect(g, a - 1, y, w - (a - x), h);
    }
    return flags;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Menu lists
// ---------------------------------------------------------------------------------------------

void Game::drawMenuList(int32_t x, int32_t y, int32_t w, int32_t h, int32_t variant) {
    const int32_t list = currentList();
    const int32_t count = itemCount(list);
    IntArray* rect = statics.references.frameRect;
    if (count == 0 || variant == MENU_VARIANT_NONE_A || variant == MENU_VARIANT_NONE_B || rect == nullptr) {
        return;
    }
    // Cleared on each drawing because just a chosen flagged item sets the position below;
    // otherwise the marker of an earlier list would linger.
    statics.itemFlagPos[0] = -1;
    statics.itemFlagPos[1] = -1;
    int32_t rowTop = y + 3;
    constexpr int32_t kPopupButtonX = 221;
    switch (variant) {
        case MENU_VARIANT_MAIN_MENU:
            rowTop = y + 15;
            fullClip();
            paintButtons(11, kPopupButtonX, {252, 312, 372});
            break;
        case MENU_VARIANT_BARS:
            rowTop = y + 13;
            break;
        case MENU_VARIANT_BUTTONS:
            if (count == 2) {
                rowTop = statics.raisedMenu != 0 || isQuietSource(top(MenuTemplate::listSource)) ? y + 34 : y + 19;
                fullClip();
                paintButtons(11, kPopupButtonX, {192, 252});
            } else if (count == 3) {
                if (topStateLayer() == 26 && statics.pageRow == 2) {
                    firstOf(list) = 1;
                }
                fullClip();
                paintButtons(11, kPopupButtonX, {202, 262});
            } else if (count >= kLongList) {
                rowTop = y + 57;
                paintButtons(11, kPopupButtonX, {154, 214, 274});
            }
            break;
        default:
            break;
    }
    const int32_t gap = variant == MENU_VARIANT_BUTTONS || variant == MENU_VARIANT_MAIN_MENU ? 42
                        : variant == MENU_VARIANT_BARS || variant == MENU_VARIANT_BANDS ? 46
                                                                                       : 12;
    // Taken from the first item's font and used for the whole list. The spacing added here is
    // taken off once per item below, so a one-line item moves the next row by line height plus
    // gap: 18 with the gap of 42 gives 60, the distance between the main menu's button places.
    const int32_t lineStep = lineHeight(drawing::textFont(itemFlags(list, 0))) + kFontLineSpacing;
    for (int32_t item = std::max(firstOf(list), 0), shown = 0; item < count; ++item, ++shown) {
        const int32_t flags = itemFlags(list, item);
        int32_t room = y + h - rowTop;
        if ((flags & 0x800) != 0) {
            room = std::min(room, 22);
        }
        (*rect)[0] = x;
        (*rect)[1] = rowTop;
        (*rect)[2] = w;
        (*rect)[3] = room;
        const int32_t textFlags = drawMenuItem(variant, rect, flags, item);
        if ((textFlags & 0x800) != 0) {
            room = std::min(room, 22);
        }
        const ItemLines lines = drawItemText(list, item, (*rect)[0], rowTop, (*rect)[2], room, textFlags);
        lastOf(list) = item;
        // A text that is cut or not shown ends the list. Its decoration is already painted, but
        // lastOf steps back so that the item does not count as shown; if this was the first row,
        // lastOf ends one below the item the loop started with.
        if (lines.drawn == 0 || lines.drawn != lines.needed) {
            lastOf(list) -= 1;
            break;
        }
        if (variant == MENU_VARIANT_BUTTONS && count == 7 && shown == 2) {
            break;
        }
        rowTop += lineStep * lines.drawn - kFontLineSpacing + gap;
    }
}

void Game::drawTabRow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t variant) {
    const int32_t list = currentList();
    const int32_t count = itemCount(list);
    IntArray* rect = statics.references.frameRect;
    if (count == 0 || variant == MENU_VARIANT_NONE_A || variant == MENU_VARIANT_NONE_B || rect == nullptr) {
        return;
    }
    if (topStateId() == STATE_PAGED_BROWSER) {
        y -= 30;
        h += 30;
    }
    // Tabs are a third wider than an even share and stand about two thirds of their width apart.
    // For w = 240 and four tabs: share 60, cell 80, step 2 * 26 = 52, so neighbours overlap by 28
    // and the row spans 80 + 3 * 52 = 236.
    const int32_t share = w / count;
    const int32_t cell = share + share / 3;
    const int32_t step = 2 * (cell / 3);
    // Draws tab i at its place; false when its text did not fit.
    auto drawTab = [&](int32_t item) {
        const int32_t cellX = x + w - cell - (count - 1 - item) * step;
        (*rect)[0] = cellX;
        (*rect)[1] = y;
        (*rect)[2] = cell;
        (*rect)[3] = h;
        const int32_t textFlags = drawMenuItem(variant, rect, itemFlags(list, item), item);
        // An arrow tab's name starts past its slanted end; the other looks centre it in the whole tab,
        // where their marks are placed.
        const int32_t inset = variant == MENU_VARIANT_ARROW_TABS ? h + h / 2 : 0;
        const ItemLines lines = drawItemText(list, item, (*rect)[0] + inset, y + 1, (*rect)[2] - inset, h, textFlags);
        return lines.drawn != 0 && lines.drawn == lines.needed;
    };
    // Right to left, so that a tab lies over the left edge of its right-hand neighbour.
    for (int32_t item = count - 1; item >= 0; --item) {
        const bool fitted = drawTab(item);
        lastOf(list) = item;
        if (!fitted) {
            lastOf(list) -= 1;
            break;
        }
    }
    const int32_t selected = selectionOf(list);
    // Painted a second time so that the chosen tab lies over both neighbours, also when the loop
    // stopped before reaching it.
    if (selected >= 0 && selected < count) {
        drawTab(selected);
    }
}

int32_t Game::drawMenuItem(int32_t variant, IntArray* rect, int32_t itemFlagsWord, int32_t index) {
    const int32_t list = currentList();
    // A copy, because rect is the shared frameRect, which the getFrameRect without a rect argument
    // also fills. At the end x and width go back into it for the text. A box without height
    // returns earlier, with flags 0 and nothing painted.
    ItemBox box{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]};
    if (box.h < 1) {
        return 0;
    }
    const bool listed = index >= 0 && index < kDrawListCapacity;
    const MenuItem item{list, index, index == selectionOf(list), listed ? itemKind(list, index) : 0,
                        listed ? itemText(list, index) : -1};
    Graphics* g = listGraphics();
    int32_t flags = itemFlagsWord;
    switch (variant) {
        case MENU_VARIANT_BUTTONS:
        case MENU_VARIANT_MAIN_MENU: flags = drawButtonItem(variant, box, item, flags); break;
        case MENU_VARIANT_PLAIN: return flags;
        case MENU_VARIANT_ICON_WIDE:
        case MENU_VARIANT_ICON:
        case MENU_VARIANT_ICON_ALT: drawIconItem(g, variant, box, itemFlagsWord); break;
        case MENU_VARIANT_BARS: drawBarItem(g, box, item); break;
        case MENU_VARIANT_BANDS: flags = drawBandItem(g, box, item, flags); break;
        case MENU_VARIANT_ARROW_TABS: flags = drawArrowTabItem(g, box, item); break;
        default: break;
    }
    (*rect)[0] = box.x;
    (*rect)[2] = box.w;
    return flags;
}

void Game::drawItemFlag(int32_t x, int32_t y, int32_t w, int32_t h, int32_t font, int32_t textId, bool remember) {
    Sprite* textFont = spriteIn(statics.references.fonts, font);
    ByteArray* text = getText(textId);
    if (textFont != nullptr && text != nullptr) {
        Sprite::setCharSpacing(textFont, 0);
        Sprite::measureString(textFont, text, true);
    }
    // Placed from the middle of the box, not from the end of the text: x = 0 and w = 200 give 188.
    // The marker is 24 high, so taking off 12 centres it vertically.
    const int32_t flagX = x + w / 2 + 88;
    const int32_t flagY = y + h / 2 - 12;
    drawFrameAligned(uiSprite(kMarkerSprite), 27, flagX, flagY, 18, 24, 0);
    if (remember) {
        statics.itemFlagPos[0] = static_cast<int16_t>(flagX);
        statics.itemFlagPos[1] = static_cast<int16_t>(flagY);
    }
}
