// Text boxes, the typewriter and the dialogue text.
//
// A box draws with the page drawer of the bitmap fonts (text.cpp), which reveals the part of the text
// between Game::textDrawFrom and Game::textRevealEnd: a box sets that window before every draw. A
// wrapping box wraps its text in place (the line breaks are written into the shared text), so
// measuring a text at a new width re-wraps it for that width.
//
// Texts are byte arrays held by the text packs; nothing here keeps an element pointer, and the only
// allocations (the character map, the fonts) happen in loadFonts before any text is touched.
#include "game/drawing/gui.h"
#include "game/drawing/sprite_instances.h"
#include "game/drawing/text_box.h"

#include <algorithm>
#include <optional>

#include "device/lcdui.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "runtime/debug.h"
#include "runtime/java_arithmetic.h"

namespace {

using lcdui::Graphics;

constexpr int32_t kFont0Entry = 51;
constexpr int32_t kFont1Entry = 52;
constexpr int32_t kCharMapSize = 256;
constexpr int32_t kFirstPrintable = 32;
// The text box's clip reaches 3 pixels above and below the box, for glyphs that stand out of their line.
constexpr int32_t kClipOverhang = 3;
// The marquee's gap between the end of the text and its next copy: the copies follow one another
// across the whole box, so that the line runs from the box's right end to its left.
constexpr int32_t kMarqueeGap = 20;
constexpr int32_t kMarqueePixelCounts = 10;  // wave counts per pixel of scrolling

// The dialogue panel: its height, the text's indent inside it and the width it keeps free.
constexpr int32_t kDialogueBoxHeight = 69;
constexpr int32_t kDialogueTextIndent = 27;
constexpr int32_t kDialogueWrapMargin = 54;
// The dialogue's softkey entry that shows none (its continue entries are in text_box.h).
constexpr int32_t kDialogueLeftSoftkey = 0;
// The page arrows: instances of ui sprite 5 on draw layer 2, and their animations.
constexpr int32_t kArrowSprite = 5;
constexpr int32_t kArrowLayer = 2;
constexpr int32_t kPreviousArrow = 0;  // dialogArrowInstances: previous normal, pressed, next normal, pressed
constexpr int32_t kNextArrow = 2;
constexpr int32_t kPreviousArrowAnimation = 20;
constexpr int32_t kNextArrowAnimation = 17;
constexpr int32_t kPressedAnimationStep = 1;  // the pressed look is the animation after the normal one

GameStatics& statics = Game::statics;

Sprite* gameFont(int32_t index) {
    ObjectArray* fonts = statics.references.fonts;
    return fonts != nullptr && index < fonts->length ? static_cast<Sprite*>((*fonts)[index]) : nullptr;
}

// The palette of a flag word, capped at the font's last palette (-1 for a font without palettes).
void applyFontPalette(Sprite* font, int32_t flags) {
    const int32_t palette = (flags & TextBoxFlags::PALETTE) >> TextBoxFlags::PALETTE_SHIFT;
    font->currentPalette = std::min(palette, font->paletteCount - 1);
    Game::setFontSpacing(font);
}

void setUpFont(Sprite* font, int32_t palette) {
    font->charMap = statics.references.charMap;
    font->lineSpacing = kFontLineSpacing;
    font->currentPalette = std::min(palette, font->paletteCount - 1);
    Game::setFontSpacing(font);
}

int32_t lineAdvance(Sprite* font) { return Sprite::getModuleHeight(font, 0) + font->lineSpacing; }

// The lines a box shows: the wrapped line count (a signed byte, as the page table keeps it), or one
// line; `fit` drops lines until they fit the height, down to none.
int32_t boxLines(Sprite* font, ByteArray* text, int32_t w, int32_t h, int32_t flags, bool fit) {
    int32_t lines = (flags & TextBoxFlags::WRAP) != 0 ? static_cast<int8_t>(Sprite::wrapText(font, text, w, true)) : 1;
    if (fit) {
        const int32_t advance = lineAdvance(font);
        while (lines > 0 && advance * lines - font->lineSpacing > h) {
            lines -= 1;
        }
    }
    return lines;
}

struct SavedClip {
    explicit SavedClip(Graphics* graphics)
        : g(graphics), x(Graphics::getClipX(g)), y(Graphics::getClipY(g)), width(Graphics::getClipWidth(g)),
          height(Graphics::getClipHeight(g)) {}
    ~SavedClip() { Graphics::setClip(g, x, y, width, height); }
    Graphics* g;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// drawTextBox and its typewriter form; `revealing` answers whether the typewriter still runs.
int32_t drawBox(ByteArray* text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags, int32_t firstLine,
                bool typewriter, bool& revealing) {
    revealing = false;
    Graphics* g = statics.references.drawGraphics;
    if (text == nullptr || g == nullptr) {
        return 0;
    }
    const SavedClip saved(g);
    Graphics::setClip(g, x, y - kClipOverhang, w, h + 2 * kClipOverhang);
    Sprite* font = drawing::textFont(flags);
    if (font == nullptr) {
        return 0;
    }

    int32_t anchor = Graphics::LEFT;
    int32_t marqueeWidth = 0;
    int32_t marqueeCopies = 0;  // the copies after the first that reach into the box
    switch (flags & TextBoxFlags::HORIZONTAL) {
        case TextBoxFlags::RIGHT:
            anchor = Graphics::RIGHT;
            x += w;
            break;
        case TextBoxFlags::MARQUEE:
            if (!typewriter) {
                marqueeWidth = Sprite::stringWidthRange(font, text, 0, -1, false, false);
                const int32_t offset =
                    java::irem(statics.waveCounter / kMarqueePixelCounts, marqueeWidth + kMarqueeGap);
                x -= offset;
                while (w > (marqueeCopies + 1) * (marqueeWidth + kMarqueeGap) - offset) {
                    marqueeCopies += 1;
                }
                break;
            }
            [[fallthrough]];
        case TextBoxFlags::CENTRE:
            anchor = Graphics::HCENTER;
            x += w / 2;
            break;
        default:
            break;
    }
    switch (flags & TextBoxFlags::VERTICAL) {
        case TextBoxFlags::TOP:
            anchor |= Graphics::TOP;
            break;
        case TextBoxFlags::BOTTOM:
            anchor |= Graphics::BOTTOM;
            y += h;
            break;
        default:
            anchor |= Graphics::VCENTER;
            y += h / 2;
            break;
    }
    applyFontPalette(font, flags);

    const int32_t length = text->length;
    statics.textDrawFrom = 0;
    statics.textRevealEnd = typewriter ? Game::textRevealLimit(length) : length;
    revealing = typewriter && statics.textRevealState != -1;
    const int32_t lines = boxLines(font, text, w, h, flags, true);

    const int32_t pageState = statics.textPageState;
    Sprite::drawTextPage(font, g, text, x, y, anchor, firstLine, lines, lines);
    for (int32_t copy = 1; copy <= marqueeCopies; ++copy) {
        statics.textDrawFrom = 0;
        statics.textRevealEnd = length;
        Sprite::drawTextPage(font, g, text, x + copy * (marqueeWidth + kMarqueeGap), y, anchor, firstLine, lines,
                             lines);
    }
    statics.textPageState = pageState;
    return lines;
}

// Ends an arrow instance of the dialogue and forgets it.
void removeArrowInstance(int32_t which) {
    ShortArray* arrows = statics.references.dialogArrowInstances;
    if (arrows == nullptr || which >= arrows->length) {
        return;
    }
    const int32_t slot = (*arrows)[which];
    Game::endSpriteInstance(slot);
    Game::releaseHeldSpriteInstance(slot);
    (*arrows)[which] = -1;
}

// Makes the pressed arrow (hidden) and then the normal one, unless the normal one exists.
void makeArrowInstances(int32_t first, int32_t animation) {
    ShortArray* arrows = statics.references.dialogArrowInstances;
    ObjectArray* sprites = statics.references.uiSprites;
    if (arrows == nullptr || first + 1 >= arrows->length || (*arrows)[first] != -1) {
        return;
    }
    auto* sprite = sprites != nullptr && kArrowSprite < sprites->length ? static_cast<Sprite*>((*sprites)[kArrowSprite])
                                                                        : nullptr;
    const int32_t pressed = Game::newSpriteInstance(sprite, 0, 0, 0, animation + kPressedAnimationStep, kArrowLayer,
                                                    END_LOOP, false, false, -1, -1, 0, 0);
    (*statics.references.dialogArrowInstances)[first + 1] = static_cast<int16_t>(pressed);
    Game::setSpriteInstanceVisible(pressed, false);
    const int32_t normal =
        Game::newSpriteInstance(sprite, 0, 0, 0, animation, kArrowLayer, END_LOOP, false, false, -1, -1, 0, 0);
    (*statics.references.dialogArrowInstances)[first] = static_cast<int16_t>(normal);
}

int32_t pageLines(int32_t page) {
    ByteArray* pages = statics.references.dialoguePageLines;
    return pages != nullptr && page >= 0 && page < pages->length ? (*pages)[page] : 0;
}

// The pages of the dialogue text: threes, with the last two pages two lines each when one line would
// be left alone; and the page that holds the first line shown. Lines past the table's twelve pages
// are not shown.
void splitDialoguePages() {
    ByteArray* pages = statics.references.dialoguePageLines;
    int32_t lines = statics.dialogueLineCount;
    int32_t pageCount = lines / kDialogueLinesPerPage + (lines % kDialogueLinesPerPage != 0 ? 1 : 0);
    const int32_t room = pages != nullptr ? std::min(pages->length, kDialoguePageCount) : 0;
    if (pageCount > room) {
        debugPrint("dialogue text %d: %d lines, only the first %d are shown", static_cast<int>(statics.dialogueText),
                   static_cast<int>(lines), static_cast<int>(room * kDialogueLinesPerPage));
        pageCount = room;
        lines = room * kDialogueLinesPerPage;
        statics.dialogueLineCount = lines;
    }
    statics.dialoguePage = 0;
    int32_t sum = 0;
    for (int32_t page = 0; page < pageCount; ++page) {
        (*pages)[page] = kDialogueLinesPerPage;
        if (page == pageCount - 1 && lines % kDialogueLinesPerPage == 1 && page > 0) {
            (*pages)[page] = kDialogueLinesPerPage - 1;
            (*pages)[page - 1] = kDialogueLinesPerPage - 1;
        }
        if (sum < statics.dialogueFirstLine) {
            statics.dialoguePage = static_cast<int8_t>(statics.dialoguePage + 1);
            sum += (*pages)[page];
        }
    }
}

}  // namespace

Sprite* drawing::textFont(int32_t flags) {
    const int32_t index = flags & TextBoxFlags::FONT;
    return gameFont(index < 2 ? index : 0);
}

// ---- fonts

void Game::loadFonts() {
    GameReferenceStatics& references = statics.references;
    if (references.charMap == nullptr) {
        ByteArray* charMap = newByteArray(kCharMapSize);
        references.charMap = charMap;
        for (int32_t c = kFirstPrintable; charMap != nullptr && c < kCharMapSize; ++c) {
            (*charMap)[c] = static_cast<int8_t>(c - kFirstPrintable);
        }
    }
    if (references.fonts == nullptr || references.fonts->length < 2) {
        return;
    }
    if ((*references.fonts)[0] == nullptr) {
        Sprite* font = loadSprite(kFont0Entry, 0, true, true);
        (*references.fonts)[0] = font;
    }
    if ((*references.fonts)[1] == nullptr) {
        Sprite* font = loadSprite(kFont1Entry, 0, false, true);
        (*references.fonts)[1] = font;
    }
    if (Sprite* font = gameFont(0); font != nullptr) {
        setUpFont(font, 0);
    }
    if (Sprite* font = gameFont(1); font != nullptr) {
        setUpFont(font, 1);
    }
}

void Game::setFontPalette(Sprite* font, int32_t flags) {
    if (font != nullptr) {
        applyFontPalette(font, flags);
    }
}

// ---- text boxes

int32_t Game::drawTextBox(ByteArray* text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags,
                          int32_t firstLine) {
    bool revealing = false;
    return drawBox(text, x, y, w, h, flags, firstLine, false, revealing);
}

bool Game::drawTextBoxTypewriter(ByteArray* text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags,
                                 int32_t firstLine) {
    bool revealing = false;
    drawBox(text, x, y, w, h, flags, firstLine, true, revealing);
    return revealing;
}

int32_t Game::measureTextBox(ByteArray* text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags) {
    Sprite* font = drawing::textFont(flags);
    if (text == nullptr || font == nullptr) {
        return 0;
    }
    // Measuring needs no Graphics; the clip is set and put back as a draw would.
    std::optional<SavedClip> saved;
    if (Graphics* g = statics.references.drawGraphics; g != nullptr) {
        saved.emplace(g);
        Graphics::setClip(g, x, y - kClipOverhang, w, h + 2 * kClipOverhang);
    }
    applyFontPalette(font, flags);
    statics.textDrawFrom = 0;
    statics.textRevealEnd = text->length;
    return boxLines(font, text, w, h, flags, false);
}

int32_t Game::drawTextById(int32_t textId, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags) {
    return textId < 0 ? 0 : drawTextBox(getText(textId), x, y, w, h, flags, 0);
}

// ---- the typewriter

void Game::restartTextReveal(int32_t speed) {
    statics.textRevealState = 0;
    statics.textRevealCounter = 0;
    statics.textRevealCount = 0;
    statics.textPageState = 0;
    statics.textRevealRate = std::max(speed, 1) << 8;
}

void Game::stopTextReveal() { statics.textRevealState = -1; }

void Game::advanceTextReveal() {
    if (statics.textRevealState == -1) {
        return;
    }
    statics.textRevealCounter = java::iadd(statics.textRevealCounter,
                                           java::imul(statics.textRevealRate, statics.frameDelta) / 1000);
    statics.textRevealCount = statics.textRevealCounter >> 8;
    statics.textRevealState = 0;
}

int32_t Game::textRevealLimit(int32_t length) {
    if (statics.textRevealState == -1) {
        return length;
    }
    if (statics.textRevealCount < length) {
        return statics.textRevealCount;
    }
    statics.textRevealState = -1;
    return length;
}

// ---- the dialogue

void Game::pushDialogueText(int32_t textId) {
    ShortArray* queue = statics.references.dialogueQueue;
    if (queue == nullptr || statics.dialogueCount < 0 || statics.dialogueCount >= queue->length) {
        debugPrint("dialogue text %d: the dialogue queue is full", static_cast<int>(textId));
        return;
    }
    (*queue)[statics.dialogueCount] = static_cast<int16_t>(textId);
    statics.dialogueCount += 1;
    statics.dialogueShown = statics.dialogueCount;
}

int32_t Game::peekDialogueQueue() {
    ShortArray* queue = statics.references.dialogueQueue;
    const int32_t position = statics.dialogueShown - 1;
    if (queue == nullptr || position < 0 || position >= statics.dialogueCount || position >= queue->length) {
        return -1;
    }
    return (*queue)[position];
}

void Game::clearDialogueQueue() {
    statics.dialogueCount = 0;
    statics.dialogueShown = 0;
}

void Game::setupDialoguePage(bool restart) {
    if (restart) {
        restartTextReveal(kDialogueRevealSpeed);
    }
    statics.dialogueText = static_cast<int16_t>(peekDialogueQueue());
    ByteArray* text = getText(statics.dialogueText);
    Sprite* font = gameFont(0);
    statics.dialogueLineCount = 0;
    if (font != nullptr) {
        setFontPalette(font, 0);
        statics.dialogueLineCount = Sprite::wrapText(
            font, text, statics.dialogBoxWidth - statics.dialogTextInsetWidth - kDialogueWrapMargin, true);
    }
    statics.dialogBoxHeight = kDialogueBoxHeight;
    statics.dialogBoxY = statics.dialogPortraitY - kDialogueBoxHeight;
    splitDialoguePages();

    setSoftkeys(statics.currentWitness >= 0 ? kWitnessSoftkey : kDialogueSoftkey, kDialogueLeftSoftkey);

    if (statics.dialogueFirstLine == 0 && statics.dialogueCount <= statics.dialogueShown) {
        removeArrowInstance(kPreviousArrow);
        removeArrowInstance(kPreviousArrow + 1);
    } else {
        makeArrowInstances(kPreviousArrow, kPreviousArrowAnimation);
    }
    if (moreDialogueText()) {
        makeArrowInstances(kNextArrow, kNextArrowAnimation);
    } else {
        removeArrowInstance(kNextArrow);
        removeArrowInstance(kNextArrow + 1);
    }
    statics.redrawBits |= kRedrawEverything;
}

bool Game::moreDialogueText() {
    return pageLines(statics.dialoguePage) + statics.dialogueFirstLine < statics.dialogueLineCount;
}

bool Game::nextDialoguePage() {
    const int32_t next = pageLines(statics.dialoguePage) + statics.dialogueFirstLine;
    if (next >= statics.dialogueLineCount) {
        return false;
    }
    statics.dialogueFirstLine = next;
    return true;
}

bool Game::drawDialogueText(int32_t x, int32_t y, int32_t, int32_t h, int32_t firstLine, int32_t lineCount) {
    Sprite* font = gameFont(0);
    ByteArray* text = statics.dialogueText >= 0 ? getText(statics.dialogueText) : nullptr;
    if (text == nullptr || font == nullptr || statics.references.drawGraphics == nullptr) {
        return true;
    }
    setFontPalette(font, 0);
    statics.textDrawFrom = statics.textPageState;
    statics.textRevealEnd = textRevealLimit(text->length);
    Sprite::drawTextPage(font, statics.references.drawGraphics, text, x + kDialogueTextIndent, y + h / 2,
                         Graphics::LEFT | Graphics::VCENTER, firstLine, lineCount, kDialogueLinesPerPage);
    // The page's length is counted two characters short, so a page of two characters has length 0:
    // it counts as complete once it has shown a character, not before it has been drawn at all
    // (otherwise a "No" could never be read past).
    const bool complete = statics.textPageLength != 0 ? statics.textCharsDrawn >= statics.textPageLength
                                                      : statics.textCharsDrawn > 0;
    if (complete) {
        statics.textRevealState = -1;
        return true;
    }
    return false;
}
