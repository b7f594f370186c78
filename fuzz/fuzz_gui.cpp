// Arbitrary GUI data (the data entry 53 that loading step 8 reads) and arbitrary text and text-box
// flags: the entry is read into its tables, every layer is drawn whole and then again after element
// operations, as state layers with their softkeys, and the draw lists are built from its sources;
// text boxes, the typewriter and the dialogue draw the text with the flags.
//
// The input: byte 0 option bits, bytes 1 and 2 the text flags (big-endian), byte 3 the clock (game
// tick and wave counter), byte 4 the text's length n, then the text, then the GUI entry. The entry,
// the text (as text 0 of text pack 0) and two small fonts (51, 52) are put in "data.bar" as the game
// data, and the game's own instance is made (once, with the fonts: every input starts from that
// state), so that every table is the game's own. The seeds are GUI entries the fixture builder
// writes (make_seed_corpora.cpp).
//
// Drawing goes to a small canvas, so that one element costs at most a few thousand pixels, and each
// layer is drawn only while the input's budget lasts (its elements' areas, gradient lines, pips and
// text, counted with the parents each draws under it).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_interface_sprite.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/text_box.h"
#include "game/game.h"
#include "runtime/arrays.h"
#include "tests/support/fixture_builder.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;

constexpr std::size_t kPrefixSize = 5;
constexpr int32_t kGuiEntry = 53;
// The game's instance makes an 800 x 480 back buffer; the drawing goes to a canvas beside it.
constexpr FuzzRuntime kRuntime{1024 * 1024, 4 * 1024 * 1024, registerGameClasses};
constexpr int32_t kCanvasWidth = 160;
constexpr int32_t kCanvasHeight = 96;

// Work units per input: about a pixel, a gradient line or a glyph each.
constexpr int64_t kBudget = 1'000'000;
constexpr int64_t kElementCost = 64;
constexpr int64_t kGlyphCost = 16;
constexpr int64_t kFrameCost = 1024;
constexpr int32_t kMaximumParentDepth = 8;
constexpr int32_t kOperatedElements = 40;

// Option bits of byte 0.
constexpr int kRaisedMenu = 1;
constexpr int kUnderlay = 2;
constexpr int kRevealing = 4;
constexpr int kModeShift = 3;  // 2 bits: the redraw mode of the second pass
constexpr int kOptionsLayerOnTop = 0x20;
constexpr int kCompactList = 0x40;
constexpr int kHideListArrows = 0x80;
constexpr int32_t kModes[4] = {0, GUI_REDRAW_FULL, GUI_REDRAW_CURSOR, GUI_REDRAW_FRAME_RECT};

class Budget {
public:
    explicit Budget(int64_t amount) : m_left(amount) {}
    bool spend(int64_t cost) {
        if (cost > m_left) {
            return false;
        }
        m_left -= cost;
        return true;
    }

private:
    int64_t m_left;
};

// What drawing one element costs, without its parents.
int64_t elementCost(ShortArray* elements, int32_t index, int32_t textLength) {
    auto field = [elements, index](int32_t which) { return drawing::elementField(elements, index, which); };
    const int32_t type = field(GuiElement::TYPE);
    const int64_t width = std::clamp(field(GuiElement::WIDTH), 0, kCanvasWidth + 4);
    const int64_t height = std::clamp(field(GuiElement::HEIGHT), 0, kCanvasHeight + 4);
    int64_t cost = kElementCost + width * height;
    if (type >= GUI_TYPE_ROW_GRADIENT && type <= GUI_TYPE_MIRRORED_COLUMN_GRADIENT) {
        cost += 8 * (std::abs(field(GuiElement::WIDTH)) + std::abs(field(GuiElement::HEIGHT)));
    } else if (type == GUI_TYPE_PIPS) {
        cost += kFrameCost * std::max(field(GuiElement::PARAM), 0);
    } else if (type == GUI_TYPE_TEXT || type == GUI_TYPE_TYPEWRITER || type == GUI_TYPE_SCROLLING_TEXT) {
        cost += kGlyphCost * (textLength + 1) * (textLength / 32 + 1);
    } else if (type == GUI_TYPE_NUMBER || type == GUI_TYPE_GROUPED_NUMBER || type >= GUI_TYPE_FIRST_FRAME) {
        cost += kFrameCost;
    }
    return cost;
}

// A whole layer's draw, each element with the parents drawn under it.
int64_t layerCost(int32_t layer, int32_t textLength) {
    ShortArray* elements = drawing::guiLayer(layer);
    const int32_t count = drawing::elementCount(layer);
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t at = i;
        for (int32_t depth = 0; depth <= kMaximumParentDepth && at >= 0 && at < count; ++depth) {
            total += elementCost(elements, at, textLength);
            at = drawing::elementField(elements, at, GuiElement::PARENT);
        }
    }
    return total;
}

class GuiRun {
public:
    GuiRun(const uint8_t* prefix, const uint8_t* rest, std::size_t restSize, int32_t textLength)
        : m_options(prefix[0]), m_flags(prefix[1] << 8 | prefix[2]), m_clock(prefix[3]), m_rest(rest),
          m_restSize(restSize), m_textLength(textLength) {}

    void setUp() {
        GameStatics& statics = Game::statics;
        statics.raisedMenu = (m_options & kRaisedMenu) != 0 ? 1 : 0;
        statics.compactList = (m_options & kCompactList) != 0 ? 1 : 0;
        statics.hideListArrows = (m_options & kHideListArrows) != 0 ? 1 : 0;
        statics.gameTick = m_clock;
        statics.waveCounter = m_clock * 37;
        statics.frameDelta = 33;
        statics.loadingCount = static_cast<int8_t>(m_clock % 7);
        statics.loadingStep = static_cast<int8_t>(m_clock % 11 - 2);
        statics.cursorWidth = m_clock;
        statics.cursorHeight = m_clock / 2;
        statics.cameraX = m_clock - 100;
        statics.cameraY = 50 - m_clock;
        (*statics.references.frameRect)[0] = m_clock % 50 - 10;
        (*statics.references.frameRect)[2] = m_clock;
        (*statics.references.frameRect)[3] = 60;
        if ((m_options & kOptionsLayerOnTop) != 0) {
            (*statics.references.stateLayer)[statics.stateLevel] = GUI_PAGE_OPTIONS;
        }
        if ((m_options & kRevealing) != 0) {
            Game::restartTextReveal(m_clock);
        }
    }

    void drawLayers(int32_t mode) {
        GameStatics& statics = Game::statics;
        for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
            if (!m_budget.spend(layerCost(layer, m_textLength))) {
                continue;
            }
            (*statics.references.guiRedrawMode)[layer] |= mode;
            Game::redrawGuiLayer(layer, m_clock % 5 - 2, 2 - m_clock % 3);
        }
    }

    // Changes elements the ways the game does, with values taken from the input's bytes.
    void operateOnElements() {
        for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
            const int32_t count = std::min(drawing::elementCount(layer) + 2, kOperatedElements);
            for (int32_t index = -1; index < count; ++index) {
                const int32_t value = static_cast<int16_t>(nextByte() << 8 | nextByte());
                switch (nextByte() % 9) {
                    case 0: Game::showElement(layer, index); break;
                    case 1: Game::hideElement(layer, index); break;
                    case 2: Game::setElementParam(layer, index, value); break;
                    case 3: Game::setElementType(layer, index, value & 31); break;
                    case 4: Game::setElementFlags(layer, index, value, value >> 4); break;
                    case 5: Game::clearElementFlags(layer, index, value); break;
                    case 6: Game::setElementRect(layer, index, value % 200, value % 120, value % 90, value % 70); break;
                    case 7: Game::dirtyFirstOfType(layer, value & 31); break;
                    default:
                        Game::getElementRect(layer, index);
                        Game::testElementFlags(layer, index, value);
                        Game::isElementVisible(layer, index);
                        Game::getElementParam(layer, index);
                        break;
                }
            }
        }
    }

    void stateLayersAndSoftkeys() {
        GameStatics& statics = Game::statics;
        statics.underlayPaintDepth = (m_options & kUnderlay) != 0 ? 1 : 0;
        statics.softkeyLayerActive = 0;
        for (int32_t layer = -1; layer <= kGuiLayerCount; ++layer) {
            Game::setStateLayer(layer);
            Game::invalidateScreen(statics.stateLevel);
            Game::setSoftkeys(layer - 2, layer % 16 - 1);
        }
        statics.underlayPaintDepth = 0;
        if (m_budget.spend(layerCost(GUI_LAYER_SOFTKEYS, m_textLength))) {
            statics.softkeyBarDirty = 1;
            Game::redrawSoftkeyLayer();
        }
        if (m_budget.spend(layerCost(GUI_LAYER_OVERLAY, m_textLength))) {
            Game::redrawOverlayLayer();
        }
    }

    void drawLists() {
        GameStatics& statics = Game::statics;
        // Each source into one list, the lists (and the two that are not) taken in turn by the clock.
        for (int32_t source = -1; source <= 4; ++source) {
            const int32_t list = (m_clock + source + 1) % (kDrawListCount + 2) - 1;
            Game::buildDrawList(source, m_flags, list);
            statics.currentDrawList = static_cast<int8_t>(list);
            Game::findListSourceItem(source);
            Game::addListItem(0, m_flags, source, list);
        }
        statics.currentDrawList = static_cast<int8_t>(m_clock % 4);
    }

    void textBoxes(ByteArray* text) {
        struct Box {
            int32_t x, y, w, h;
        };
        const Box boxes[] = {{0, 0, 160, 96}, {10, 20, 40, 30}, {-20, 50, 300, -12}};
        const int32_t flags[] = {m_flags, m_flags ^ (TextBoxFlags::HORIZONTAL | TextBoxFlags::WRAP), -1};
        // Every box, each with one of the flag sets, taken in turn by the clock.
        for (std::size_t i = 0; i < std::size(boxes); ++i) {
            const Box& box = boxes[i];
            const int32_t boxFlags = flags[(static_cast<std::size_t>(m_clock) + i) % std::size(flags)];
            if (!m_budget.spend(kGlyphCost * (m_textLength + 1) * (m_textLength / 32 + 1))) {
                return;
            }
            Game::drawTextBox(text, box.x, box.y, box.w, box.h, boxFlags, m_clock % 3);
            Game::measureTextBox(text, box.x, box.y, box.w, box.h, boxFlags);
            Game::advanceTextReveal();
            Game::drawTextBoxTypewriter(text, box.x, box.y, box.w, box.h, boxFlags, 0);
        }
        Game::drawTextById(0, 0, 0, 100, 40, m_flags);
        Game::drawTextById(-1, 0, 0, 100, 40, m_flags);
        Game::drawTextById(0x7FFF, 0, 0, 100, 40, m_flags);
    }

    void dialogue() {
        GameStatics& statics = Game::statics;
        statics.dialogBoxWidth = 40 + m_clock;
        statics.dialogTextInsetWidth = m_clock % 7;
        statics.dialogPortraitY = 300;
        for (int32_t i = 0; i < kDialogueQueueSize + 2; ++i) {
            Game::pushDialogueText(i % 2 == 0 ? 0 : 0x7F00);
        }
        Game::setupDialoguePage(true);
        for (int32_t page = 0; page < 16 && m_budget.spend(kGlyphCost * (m_textLength + 1)); ++page) {
            Game::advanceTextReveal();
            Game::drawDialogueText(0, 0, 160, 90, statics.dialogueFirstLine, kDialogueLinesPerPage);
            Game::moreDialogueText();
            if (!Game::nextDialoguePage()) {
                break;
            }
            Game::setupDialoguePage(page % 2 == 0);
        }
        Game::clearDialogueQueue();
        Game::peekDialogueQueue();
    }

    void helpers(Graphics* g) {
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t a = static_cast<int8_t>(nextByte());
            const int32_t b = static_cast<int8_t>(nextByte());
            const int32_t c = static_cast<int8_t>(nextByte());
            Game::fillTriangle(g, a, b, b * 3, c, c - a, a * 2);
            Game::drawArrowHead(g, a + 80, b + 48, c % 40, i + (m_clock & 4), 0xFF0000, 0x00FF00, (i & 1) != 0);
            Game::drawGradient(a, b, c, a - b, m_flags, c * 7, (i & 1) != 0, (i & 2) != 0);
            Game::drawColorRect(a, b, c, a, m_flags, i * 4 + (m_clock & 3));
        }
        Game::expandColor12(m_flags);
    }

private:
    uint8_t nextByte() {
        if (m_restSize == 0) {
            return 0;
        }
        const uint8_t byte = m_rest[m_position % m_restSize];
        m_position += 1;
        return byte;
    }

    int m_options;
    int32_t m_flags;
    int32_t m_clock;
    const uint8_t* m_rest;
    std::size_t m_restSize;
    std::size_t m_position = 0;
    int32_t m_textLength;
    Budget m_budget{kBudget};
};

// ---- the game data

// Glyphs up to '9' only (punctuation and the digits the numbers draw): every glyph a text meets is
// decoded and painted, and letters would multiply the drawing each input does without reaching
// other code.
const Bytes& fontBytes(int index) {
    static const Bytes fonts[2] = {buildFont({1, {0xFFFFFFFF, 0xFFFFE066}, 0x64F0, '9'}),
                                   buildFont({1, {0xFF80C8FF}, 0x27F1, '9'})};
    return fonts[index];
}

// The archive as the fuzz host names things: the data index is "" and pack p is "p".
void writeGameData(const std::string& text, const Bytes& guiEntry) {
    std::vector<Bytes> entries(kGuiEntry + 1, buildTextPack({}));
    entries[0] = buildTextPack({text});
    entries[51] = fontBytes(0);
    entries[52] = fontBytes(1);
    entries[kGuiEntry] = guiEntry;
    std::vector<uint32_t> words;
    for (int index = 0; index <= kGuiEntry; ++index) {
        words.push_back(dataIndexWord(0, index));
    }
    const Bytes archive = buildArchive({{"", buildDataIndex(1, words)}, {"0", buildDataPack(entries)}});
    writeProgramFile("data.bar", archive.data(), archive.size());
}

// What no input changes: the game's instance, its fonts, the interface sprite and the canvas. Every
// input starts from the state this leaves (fuzz_host.h).
void startUp() {
    Game* game = newObject<Game>();
    if (game == nullptr) {
        return;
    }
    Game::_init_(game);
    GameReferenceStatics& references = Game::statics.references;
    Game::countDataEntries();
    Game::loadFonts();
    if (Sprite* sprite = newInterfaceSprite(); sprite != nullptr) {
        for (int32_t slot = 0; slot < references.uiSprites->length; ++slot) {
            (*references.uiSprites)[slot] = sprite;
        }
        for (int32_t slot = 0; slot < references.iconSprites->length; ++slot) {
            (*references.iconSprites)[slot] = sprite;
        }
    }
    Image* canvas = Image::createImage(kCanvasWidth, kCanvasHeight);
    references.drawGraphics = canvas != nullptr ? Image::getGraphics(canvas) : nullptr;
    references.currentGraphics = references.drawGraphics;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < kPrefixSize) {
        return 0;
    }
    const std::size_t textLength = std::min<std::size_t>(data[4], size - kPrefixSize);
    const std::string text(data + kPrefixSize, data + kPrefixSize + textLength);
    const uint8_t* entry = data + kPrefixSize + textLength;
    const std::size_t entrySize = size - kPrefixSize - textLength;
    writeGameData(text, Bytes(entry, entry + entrySize));
    runKeptInput(kRuntime, startUp, [data, entry, entrySize, textLength] {
        GameReferenceStatics& references = Game::statics.references;
        Graphics* g = references.drawGraphics;
        if (references.fonts == nullptr || g == nullptr) {
            return;
        }
        Game::loadTextPack(0);
        Game::loadGuiTables();
        if (references.guiLayers == nullptr) {
            return;
        }

        GuiRun run(data, entry, entrySize, static_cast<int32_t>(textLength));
        run.setUp();
        run.drawLayers(GUI_REDRAW_FULL);
        run.operateOnElements();
        run.drawLayers(kModes[(data[0] >> kModeShift) & 3]);
        run.drawLists();
        run.drawLayers(GUI_REDRAW_FULL);
        run.stateLayersAndSoftkeys();
        ByteArray* shown = Game::getText(0);
        run.textBoxes(shown);
        run.dialogue();
        run.helpers(g);
    });
    return 0;
}
