// Bitmap fonts: glyph lookup through the character map, the in-text codes, measuring, drawing with
// anchors, word wrapping and the page drawer with its typewriter reveal.
//
// Texts are byte strings in a one-byte character set, read unsigned. Codes in the text:
//   '^' then a digit, B/b (bold), H/h (highlight): palette changes, each followed by the font's
//   character spacing for the new palette; any other byte after '^' is skipped with it
//   1 n: palette n       2 n: draw glyph element n       10, 13: new line       32: space
// other bytes below 32 are skipped; every other byte is a glyph.
#include <algorithm>

#include "device/lcdui.h"
#include "game/drawing/text_box.h"
#include "game/game.h"
#include "game/drawing/sprite.h"

namespace {

using drawing::kFrameElementSize;
using drawing::unsignedByteAt;

constexpr int32_t kCodePrefix = '^';
constexpr int32_t kPaletteCode = 1;
constexpr int32_t kElementCode = 2;
constexpr int32_t kSpace = 32;
constexpr int32_t kHighlightPalette = 5;

bool isLineBreak(int32_t c) { return c == kLineFeed || c == kCarriageReturn; }

int32_t elementCount(Sprite* font) {
    return font->frameElements != nullptr ? font->frameElements->length / kFrameElementSize : 0;
}

// Field k of a frame element (0 index, 1 dx, 2 dy, 3 flags): offsets signed, the rest unsigned; 0
// for an element the table does not hold.
int32_t elementField(Sprite* font, int32_t element, int32_t field) {
    if (element < 0 || element >= elementCount(font)) {
        return 0;
    }
    const int32_t at = element * kFrameElementSize + field;
    return field == 1 || field == 2 ? (*font->frameElements)[at] : unsignedByteAt(font->frameElements, at);
}

int32_t moduleWidth(Sprite* font, int32_t module) { return Sprite::getModuleWidth(font, module); }
int32_t moduleHeight(Sprite* font, int32_t module) { return Sprite::getModuleHeight(font, module); }

// Module 0 serves as the space: its width is the blank's width, and its height is the line height
// used by lineAdvance. With width 4 and character spacing -1 a space moves the pen 3 pixels.
int32_t spaceAdvance(Sprite* font) { return moduleWidth(font, 0) + font->charSpacing; }
int32_t lineAdvance(Sprite* font) { return moduleHeight(font, 0) + font->lineSpacing; }

// The glyph element of a character (33 and above), -1 when the font has none for it.
int32_t glyphElement(Sprite* font, int32_t c) {
    if (font->charMap == nullptr || c >= font->charMap->length) {
        return -1;
    }
    const int32_t element = unsignedByteAt(font->charMap, c);
    // A map entry that points past the element table counts as no glyph. The pen then neither
    // draws the character nor moves on for it, and glyphAdvance gives 0, so measuring and drawing
    // agree.
    return element < elementCount(font) ? element : -1;
}

// The module that gives a glyph element its width: its own, or the first one of the frame it names.
int32_t glyphModule(Sprite* font, int32_t element) {
    if ((elementField(font, element, 3) & Sprite::ELEMENT_IS_FRAME) == 0) {
        return elementField(font, element, 0);
    }
    const int32_t frame = elementField(font, element, 0);
    if (font->frameFirstElement == nullptr || frame >= font->frameFirstElement->length) {
        return -1;
    }
    return elementField(font, (*font->frameFirstElement)[frame], 0);
}

int32_t glyphAdvance(Sprite* font, int32_t c) {
    const int32_t element = glyphElement(font, c);
    if (element < 0) {
        return 0;
    }
    return moduleWidth(font, glyphModule(font, element)) - elementField(font, element, 1) + font->charSpacing;
}

// A palette outside the font's palettes changes nothing.
void setPalette(Sprite* font, int32_t palette) {
    // Leaves the character spacing alone. That is why Measure can ignore palette codes of the byte
    // 1 kind, while a '^' code, which also sets the spacing, may change widths.
    if (palette >= 0 && palette < font->paletteCount) {
        font->currentPalette = palette;
    }
}

// The code after a '^'.
void applyCode(Sprite* font, int32_t code) {
    const int32_t current = font->currentPalette;
    const int32_t last = font->paletteCount - 1;
    int32_t palette = 0;
    if (code >= '0' && code <= '9') {
        palette = std::min(code - '0', last);
    } else if (code == 'B') {
        // 'B' turns palette 2 into 3 and anything else into 1; 'b' turns 3 into 2 and anything
        // else into 0. Bold can so go on and off within the pairs 0, 1 and 2, 3. A font with too
        // few palettes gets its last one.
        palette = std::min(current == 2 ? 3 : 1, last);
    } else if (code == 'b') {
        palette = std::min(current == 3 ? 2 : 0, last);
    } else if (code == 'H') {
        // A second 'H' inside a highlight must not save the highlight itself, or 'h' would have no
        // earlier palette to return to. There is one saved palette, shared by all fonts.
        if (current != kHighlightPalette) {
            Game::statics.savedFontPalette = static_cast<int16_t>(current);
        }
        palette = std::min(kHighlightPalette, last);
    } else if (code == 'h') {
        palette = std::min(static_cast<int32_t>(Game::statics.savedFontPalette), last);
    } else {
        return;
    }
    setPalette(font, palette);
    Game::setFontSpacing(font);
}

// Walks text[from .. end) and tells the visitor what each byte or code means.
template <class Visitor>
void walkText(ByteArray* text, int32_t from, int32_t end, Visitor& visitor) {
    int32_t i = std::max(from, 0);
    end = std::min(end, text->length);
    while (i < end) {
        const int32_t c = unsignedByteAt(text, i);
        // Tested against the text's length, not the range's end: a code whose first byte lies in
        // the range is handled whole even if its argument is just beyond. So drawTextPage's replay
        // up to start + 1 takes in a code that opens the line.
        const bool hasArgument = i + 1 < text->length;
        if (c == kCodePrefix || c == kPaletteCode || c == kElementCode) {
            if (hasArgument) {
                const int32_t argument = unsignedByteAt(text, i + 1);
                if (c == kCodePrefix) {
                    visitor.code(argument);
                } else if (c == kPaletteCode) {
                    visitor.palette(argument);
                } else {
                    visitor.element(argument);
                }
            }
            i += 2;
            continue;
        }
        if (isLineBreak(c)) {
            visitor.lineBreak();
        } else if (c == kSpace) {
            visitor.space();
        } else if (c > kSpace) {
            visitor.glyph(c);
        }
        ++i;
    }
}

// The end of a range: `to` when it lies in the text, else the text's length.
int32_t rangeEnd(ByteArray* text, int32_t to) { return to >= 0 && to <= text->length ? to : text->length; }

}  // namespace

// The width of one character without the character spacing: it adds element 0's dx where
// glyphAdvance adds charSpacing, so the two can differ for the same character.
int32_t Sprite::charWidth(Sprite* self, int32_t c) {
    if (c > kSpace) {
        const int32_t element = glyphElement(self, c);
        if (element < 0) {
            return 0;
        }
        return moduleWidth(self, glyphModule(self, element)) + elementField(self, 0, 1) -
               elementField(self, element, 1);
    }
    if (c == kSpace) {
        return moduleWidth(self, 0) + elementField(self, 0, 1);
    }
    return 0;
}

// With multiline, finished lines go into measuredWidth and measuredHeight, and the return value is
// just the last line; measureString sets those statics first and merges the result. With
// applyCodes, the palette and spacing reached at the end stay on the font.
int32_t Sprite::stringWidthRange(Sprite* self, ByteArray* text, int32_t from, int32_t to, bool applyCodes,
                                 bool multiline) {
    if (text == nullptr) {
        return 0;
    }
    struct Measure {
        Sprite* font;
        bool applyCodes;
        bool multiline;
        int32_t width = 0;
        void code(int32_t code) {
            if (applyCodes) {
                applyCode(font, code);
            }
        }
        void palette(int32_t) {}
        void element(int32_t) {}
        void lineBreak() {
            if (multiline) {
                statics.measuredWidth = std::max(statics.measuredWidth, width);
                statics.measuredHeight += lineAdvance(font);
                width = 0;
            }
        }
        void space() { width += spaceAdvance(font); }
        void glyph(int32_t c) { width += glyphAdvance(font, c); }
    } measure{self, applyCodes, multiline};
    walkText(text, from, rangeEnd(text, to), measure);
    return measure.width;
}

// Measures the part set by setTextRange. The height is one module height plus a line advance per
// break: module height 10, line spacing 2 and three lines give 10 + 2 x 12 = 34.
void Sprite::measureString(Sprite* self, ByteArray* text, bool applyCodes) {
    statics.measuredWidth = 0;
    statics.measuredHeight = moduleHeight(self, 0);
    // Two glyphs 5 wide with dx 0 and spacing 1 add up to 12; taking off the spacing after the
    // last one leaves 11. The spacing is read before the walk because codes in the text may change
    // it.
    const int32_t startSpacing = self->charSpacing;
    const int32_t lastLine = stringWidthRange(self, text, statics.rangeFrom, statics.rangeTo, applyCodes, true);
    statics.measuredWidth = std::max(statics.measuredWidth, lastLine);
    if (statics.measuredWidth > 0) {
        statics.measuredWidth -= startSpacing;
    }
}

// Here `to` is inclusive, hence the + 1 for the exclusive range. The trailing spacing is added
// back, so the result is the distance to where the next character starts. Range and measured width
// are put back, but measuredHeight is overwritten, and the palette and spacing set by codes stay
// on the font for the caller to continue with.
int32_t Sprite::substringWidth(Sprite* self, ByteArray* text, int32_t from, int32_t to) {
    const int32_t savedFrom = statics.rangeFrom;
    const int32_t savedTo = statics.rangeTo;
    const int32_t savedWidth = statics.measuredWidth;
    setTextRange(from, to + 1);
    measureString(self, text, true);
    const int32_t width = statics.measuredWidth + self->charSpacing;
    setTextRange(savedFrom, savedTo);
    statics.measuredWidth = savedWidth;
    return width;
}

void Sprite::setTextRange(int32_t from, int32_t to) {
    statics.rangeFrom = from;
    statics.rangeTo = to;
}

// Brings the font to the style in force at `to` by walking the '^' codes without drawing; codes of
// the byte 1 kind have no effect here. A negative `to` walks nothing, whereas rangeEnd takes it as
// the whole text.
void Sprite::applyTextCodes(Sprite* self, ByteArray* text, int32_t from, int32_t to) {
    if (text == nullptr) {
        return;
    }
    struct Codes {
        Sprite* font;
        void code(int32_t code) { applyCode(font, code); }
        void palette(int32_t) {}
        void element(int32_t) {}
        void lineBreak() {}
        void space() {}
        void glyph(int32_t) {}
    } codes{self};
    walkText(text, from, std::min(text->length, to), codes);
}

void Sprite::drawString(Sprite* self, javax_microedition_lcdui_Graphics* g, ByteArray* text, int32_t x, int32_t y,
                        int32_t anchor) {
    using lcdui::Graphics;
    if (text == nullptr) {
        return;
    }
    y -= elementField(self, 0, 2);
    if ((anchor & (Graphics::HCENTER | Graphics::VCENTER | Graphics::RIGHT | Graphics::BOTTOM)) != 0) {
        // Measured without applying codes, so the font's style is unchanged when the pen starts.
        // Text of several lines is anchored as one block by its widest line, and its lines all
        // start at the same x.
        measureString(self, text, false);
        if ((anchor & Graphics::RIGHT) != 0) {
            x -= statics.measuredWidth;
        } else if ((anchor & Graphics::HCENTER) != 0) {
            x -= statics.measuredWidth / 2;
        }
        if ((anchor & Graphics::BOTTOM) != 0) {
            y -= statics.measuredHeight;
        } else if ((anchor & Graphics::VCENTER) != 0) {
            y -= statics.measuredHeight / 2;
        }
    }
    const int32_t startPalette = self->currentPalette;
    struct Pen {
        Sprite* font;
        javax_microedition_lcdui_Graphics* g;
        int32_t lineStart;
        int32_t x;
        int32_t y;
        void code(int32_t code) { applyCode(font, code); }
        void palette(int32_t palette) { setPalette(font, palette); }
        // Does not move the pen, so what follows is drawn from the same place; Measure counts no
        // width for it either.
        void element(int32_t element) { Sprite::paintFrameElement(font, g, 0, element, x, y, 0, 0, 0); }
        void lineBreak() {
            x = lineStart;
            y += lineAdvance(font);
        }
        void space() { x += spaceAdvance(font); }
        void glyph(int32_t c) {
            const int32_t element = glyphElement(font, c);
            if (element < 0) {
                return;
            }
            Sprite::paintFrameElement(font, g, 0, element, x, y, 0, 0, 0);
            x += glyphAdvance(font, c);
        }
    } pen{self, g, x, x, y};
    walkText(text, statics.rangeFrom, rangeEnd(text, statics.rangeTo), pen);
    self->currentPalette = startPalette;
}

// Breaks lines by overwriting the space before a word with a line feed, so the text is changed in
// place and its length stays the same. Returns the number of lines: 1 for an empty text, 0 for
// null.
int32_t Sprite::wrapText(Sprite* self, ByteArray* text, int32_t maxWidth, bool joinLines) {
    if (text == nullptr) {
        return 0;
    }
    const int32_t length = text->length;
    if (joinLines) {
        for (int32_t i = 0; i < length; ++i) {
            if ((*text)[i] == kLineFeed) {
                (*text)[i] = kSpace;
            }
        }
    }
    const int32_t spaceWidth = moduleWidth(self, 0) + elementField(self, 0, 1);
    int32_t lines = 1;
    int32_t lineWidth = 0;
    bool lineHasWord = false;
    int32_t i = 0;
    while (i < length) {
        const int32_t c = unsignedByteAt(text, i);
        if (isLineBreak(c)) {
            ++lines;
            lineWidth = 0;
            lineHasWord = false;
            ++i;
            continue;
        }
        if (c == kSpace) {
            lineWidth += spaceWidth;
            ++i;
            continue;
        }
        int32_t end = i;
        while (end < length && unsignedByteAt(text, end) != kSpace && !isLineBreak(unsignedByteAt(text, end))) {
            ++end;
        }
        // Applies the word's codes to the font, so a bold that starts in one word also counts in
        // the widths of the words after it.
        int32_t wordWidth = substringWidth(self, text, i, end - 1);
        if (end == length) {
            wordWidth -= elementField(self, 0, 1);
        }
        lineWidth += wordWidth;
        // A word that does not fit moves to a new line, unless it is the first word of its line: a
        // word is never broken.
        if (lineWidth > maxWidth && lineHasWord) {
            (*text)[i - 1] = kLineFeed;
            lineWidth = wordWidth;
            ++lines;
        }
        lineHasWord = true;
        i = end;
    }
    return lines;
}

// Reads textDrawFrom and textRevealEnd and sets both back to -1 at the end, so the caller has to
// set them before each call; with textRevealEnd still -1 and firstLine 0, nothing is drawn.
// Returns the number of lines of the whole text, not of those shown.
int32_t Sprite::drawTextPage(Sprite* self, javax_microedition_lcdui_Graphics* g, ByteArray* text, int32_t x,
                             int32_t y, int32_t anchor, int32_t firstLine, int32_t lineCount, int32_t anchorLines) {
    using lcdui::Graphics;
    IntArray* breaks = Game::statics.references.lineBreaks;
    if (text == nullptr || breaks == nullptr || breaks->length < 1) {
        return 0;
    }
    const int32_t length = text->length;

    // 1. The line breaks, then the length; breaks beyond the table's room are not recorded.
    const int32_t maximumBreaks = breaks->length - 1;
    int32_t breakCount = 0;
    for (int32_t i = 0; i < length && breakCount < maximumBreaks; ++i) {
        if (isLineBreak(unsignedByteAt(text, i))) {
            (*breaks)[breakCount++] = i;
        }
    }
    (*breaks)[breakCount] = length;
    const int32_t lines = breakCount + 1;
    auto lineStart = [breaks](int32_t line) { return line <= 0 ? 0 : (*breaks)[line - 1] + 1; };

    // 2. The lines shown.
    firstLine = std::clamp(firstLine, 0, lines);
    int32_t count = lineCount == -1 ? lines : lineCount;
    count = std::min(count, lines - firstLine);
    const int32_t endLine = std::min(firstLine + count, lines);

    // 3. Vertical anchoring, once for the page.
    const int32_t lineHeight = lineAdvance(self);
    const int32_t anchored = anchorLines == -1 ? lines : anchorLines;
    if ((anchor & Graphics::BOTTOM) != 0) {
        y -= (anchored - 1) * lineHeight;
    } else if ((anchor & Graphics::VCENTER) != 0) {
        y -= (anchored - 1) * lineHeight / 2;
    }

    // 4. The reveal positions are relative to the page's first line; a code is never split.
    if (firstLine > 0) {
        Game::statics.textDrawFrom += lineStart(firstLine);
        Game::statics.textRevealEnd += lineStart(firstLine);
    }
    Game::statics.textRevealEnd = std::min(Game::statics.textRevealEnd, length);
    if (Game::statics.textRevealEnd > 0 && unsignedByteAt(text, Game::statics.textRevealEnd - 1) == kCodePrefix) {
        ++Game::statics.textRevealEnd;
    }

    // 5. What the reveal counts against.
    Game::statics.textCharsDrawn = 0;
    Game::statics.textPageLength =
        endLine > firstLine ? (*breaks)[endLine - 1] - lineStart(firstLine) - 2 : Game::statics.textRevealEnd - 1;

    // 6. The lines.
    for (int32_t line = firstLine; line < endLine; ++line) {
        const int32_t start = lineStart(line);
        const int32_t end = std::min((*breaks)[line], Game::statics.textRevealEnd);
        if (start > Game::statics.textRevealEnd) {
            break;
        }
        if (Game::statics.textDrawFrom <= end) {
            // Replays from the start of the text for each line, because drawString puts the
            // palette back and a style may run on over a break. The + 1 takes in a code that opens
            // the line, so its spacing already counts when drawString measures for the anchor.
            applyTextCodes(self, text, 0, Game::statics.textDrawFrom <= start ? start + 1 : start);
            const int32_t from = std::max(start, Game::statics.textDrawFrom);
            int32_t lineX = x;
            if (from > start) {
                lineX += substringWidth(self, text, start, from - 1);
            }
            setTextRange(from, end);
            drawString(self, g, text, lineX, y, anchor);
            Game::statics.textCharsDrawn += end - from;
        }
        y += lineHeight;
    }

    // 7. Back to the whole text, no reveal, and plain style.
    setTextRange(-1, -1);
    Game::statics.textPageState = 0;
    Game::statics.textDrawFrom = -1;
    Game::statics.textRevealEnd = -1;
    // The order matters: 'h' returns to the saved palette, which may be a bold one, and 'b' then
    // takes that off. In a font with six palettes a saved 3 ends as 2, anything else as 0.
    applyCode(self, 'h');
    applyCode(self, 'b');
    return lines;
}

// ---- the game's font operations

void Game::setFontSpacing(Sprite* font) {
    if (font == nullptr || statics.references.fonts == nullptr || statics.references.fonts->length < 2) {
        return;
    }
    ShortArray* table = nullptr;
    // Fonts are told apart by identity with the first two entries of the font table; any other
    // font leaves with its spacing unchanged.
    if (font == (*statics.references.fonts)[0]) {
        table = statics.references.fontSpacingFont0;
    } else if (font == (*statics.references.fonts)[1]) {
        table = statics.references.fontSpacingFont1;
    }
    const int32_t index = std::min(font->currentPalette, font->paletteCount - 1);
    if (table == nullptr || index < 0 || index >= table->length) {
        return;
    }
    font->charSpacing = (*table)[index];
}

int32_t Game::currentDialogueText() {
    ShortArray* queue = statics.references.dialogueQueue;
    // dialogueShown counts from 1: a value of 1 reads entry 0 of the queue, and 0 gives -1, the
    // answer for no text.
    const int32_t position = statics.dialogueShown - 1;
    return queue != nullptr && position >= 0 && position < queue->length ? (*queue)[position] : -1;
}
