// Arbitrary menu templates and list sources, run through the popup menu state, and arbitrary draw
// lists drawn by the menu-list and tab-row drawing of every variant.
//
// The input: byte 0 option bits, byte 1 the number of frames the popups run (at most 12), then a
// count of templates (at most 10) and their 14 big-endian shorts each, then a count of list sources
// (at most 8), each a count of items (at most 64) and their 4 big-endian shorts each. The bytes
// after that drive the frames (keys and taps) and fill the four draw lists (texts, text flags,
// kinds) that are drawn directly. The fonts, the texts and the GUI layers come from "data.bar",
// which does not depend on the input and is written once; the game's own instance is made once,
// with them loaded, and every input starts from that state, so the popups draw into the game's
// back buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_interface_sprite.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/screens/popup_menu.h"
#include "game/states.h"
#include "runtime/arrays.h"
#include "tests/support/fixture_builder.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;

constexpr int32_t kGuiEntry = 53;
constexpr FuzzRuntime kRuntime{1024 * 1024, 4 * 1024 * 1024, registerGameClasses};
constexpr int32_t kMaximumFrames = 12;
constexpr int32_t kMaximumTemplates = 10;
constexpr int32_t kMaximumSources = 8;
constexpr int32_t kMaximumItems = 64;
constexpr int32_t kTextCount = 8;
constexpr int32_t kVariants[] = {0, 1, 2, 4, 8, 16, 32, 64, 256, 512, 1024, 3};

// Option bits of byte 0.
constexpr int kRaisedMenu = 1;
constexpr int kInMainMenu = 2;
constexpr int kCompactList = 4;
constexpr int kBrowserOnTop = 8;

// The input as a stream; past its end it reads zeros.
class Reader {
public:
    Reader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    int16_t shortValue() {
        const int high = byte();
        return static_cast<int16_t>(high << 8 | byte());
    }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

ShortArray* shortsFrom(const std::vector<int16_t>& values) {
    ShortArray* array = newShortArray(static_cast<int32_t>(values.size()));
    for (int32_t i = 0; array != nullptr && i < array->length; ++i) {
        (*array)[i] = values[static_cast<std::size_t>(i)];
    }
    return array;
}

// A text id the data mostly has, now and then one it does not.
int16_t textId(Reader& reader) {
    const uint8_t pick = reader.byte();
    return pick < 0xF0 ? static_cast<int16_t>(pick % kTextCount) : reader.shortValue();
}

void readTables(Reader& reader) {
    GameReferenceStatics& references = Game::statics.references;
    const int32_t templates = std::min<int32_t>(reader.byte(), kMaximumTemplates);
    std::vector<int16_t> records;
    for (int32_t i = 0; i < templates * MenuTemplate::SIZE; ++i) {
        records.push_back(reader.shortValue());
    }
    references.menuTemplates = shortsFrom(records);
    const int32_t sources = std::min<int32_t>(reader.byte(), kMaximumSources);
    ObjectArray* lists = newObjectArray(0, sources);
    references.listSources = lists;
    for (int32_t source = 0; lists != nullptr && source < sources; ++source) {
        const int32_t items = std::min<int32_t>(reader.byte(), kMaximumItems);
        std::vector<int16_t> values;
        for (int32_t item = 0; item < items; ++item) {
            values.push_back(static_cast<int16_t>(reader.byte() & 0x1F));
            values.push_back(textId(reader));
            values.push_back(reader.shortValue());
            values.push_back(reader.shortValue());
        }
        ShortArray* array = shortsFrom(values);
        (*references.listSources)[source] = array;
    }
}

// One frame of the top state with a key or a tap from the input.
void runFrame(Reader& reader) {
    GameStatics& statics = Game::statics;
    const uint8_t input = reader.byte();
    switch (input % 6) {
        case 0: Game::keyPressed(nullptr, 23); break;
        case 1: Game::keyPressed(nullptr, 20); break;
        case 2: Game::keyPressed(nullptr, 19); break;
        case 3: {
            // A tap at a point of the game picture (the screen is turned).
            const int32_t x = reader.byte() * 800 / 256;
            const int32_t y = reader.byte() * 480 / 256;
            Game::pointerPressed(nullptr, 480 - y, x);
            Game::pointerReleased(nullptr, 480 - y, x);
            break;
        }
        default: break;
    }
    statics.keysPressed = statics.pendingPressed;
    statics.keysHeld = statics.pendingHeld;
    statics.pendingPressed = 0;
    statics.frameDelta = 33 * (input % 3 + 1);
    statics.gameTick += 1;
    Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
    if (statics.stateLevel >= 0) {
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    }
}

void runPopups(Reader& reader, int32_t frames) {
    GameStatics& statics = Game::statics;
    const int32_t templates = statics.references.menuTemplates->length / MenuTemplate::SIZE;
    for (int32_t popup = 0; popup < std::min(templates, 3); ++popup) {
        const int32_t level = statics.stateLevel;
        if (popup == 2) {
            Game::openMenu(textId(reader), textId(reader), reader.byte() % 13, static_cast<int8_t>(reader.byte()));
        } else {
            screens::openPopup(reader.byte() % templates);
        }
        for (int32_t frame = 0; frame < frames && statics.stateLevel > 0; ++frame) {
            runFrame(reader);
        }
        while (statics.stateLevel > level && statics.stateLevel > 0) {
            Game::popState();
        }
    }
}

void drawLists(Reader& reader) {
    GameStatics& statics = Game::statics;
    for (int32_t list = 0; list < kDrawListCount; ++list) {
        Game::resetDrawList(list);
        const int32_t items = reader.byte() % (kMaximumItems + 1);
        for (int32_t item = 0; item < items; ++item) {
            const int16_t text = textId(reader);
            const int16_t flags = reader.shortValue();
            Game::addListItem(text, flags, reader.byte() & 0x1F, list);
        }
        (*statics.references.drawListSelection)[list] = static_cast<int8_t>(reader.byte());
        (*statics.references.drawListFirst)[list] = reader.byte() % 8;
    }
    for (int32_t variant : kVariants) {
        statics.currentDrawList = static_cast<int8_t>(reader.byte() % kDrawListCount);
        const int32_t x = static_cast<int8_t>(reader.byte()) * 4;
        const int32_t y = static_cast<int8_t>(reader.byte()) * 2;
        const int32_t w = reader.byte() * 4;
        const int32_t h = reader.byte() * 2;
        Game::drawMenuList(x, y, w, h, variant);
        Game::drawTabRow(x, y, w, h / 4, variant);
        Game::setListSelection(static_cast<int8_t>(reader.byte()), (reader.byte() & 1) != 0);
    }
}

// ---- the game data

// A font of four solid glyph shapes shared by every character: the text code sees glyphs of
// several widths, and every glyph a text meets is one of four small images.
Bytes solidFont(uint8_t height, uint32_t ink, uint16_t encoding) {
    SpriteDefinition font;
    font.modules.push_back({3, height, std::vector<uint8_t>(3u * height, 0), std::nullopt});
    for (uint8_t width = 2; width <= 5; ++width) {
        font.modules.push_back({width, height, std::vector<uint8_t>(std::size_t{width} * height, 1), std::nullopt});
    }
    font.elements.push_back({0, 0, 0, 0});
    for (int c = 33; c <= 126; ++c) {
        font.elements.push_back({static_cast<uint8_t>(1 + c % 4), 0, 0, 0});
    }
    font.frames = {{static_cast<uint8_t>(font.elements.size()), 0}};
    font.palettes = {{0, ink}};
    font.encoding = encoding;
    return buildSprite(font);
}

const Bytes& fontBytes(int index) {
    static const Bytes fonts[2] = {solidFont(8, 0xFFFFE066, 0x64F0), solidFont(10, 0xFF80C8FF, 0x27F1)};
    return fonts[index];
}

// Written once: the data never changes between inputs. Only the layers the popup and the HUD change
// have elements (the bar, the overlay, the softkey menu's), so that reading the entry stays cheap.
void writeGameDataOnce() {
    static bool written = false;
    if (written) {
        return;
    }
    written = true;
    GuiTables tables;
    tables.softkeyPairs.assign(kGuiLayerCount, {0, 0, 0});
    tables.layers.assign(kGuiLayerCount, {});
    tables.layers[GUI_LAYER_BAR] = guiLayerShorts(std::vector<GuiElementDefinition>(8));
    tables.layers[GUI_LAYER_OVERLAY] = guiLayerShorts(std::vector<GuiElementDefinition>(14));
    tables.layers[16] = guiLayerShorts({{GUI_TYPE_COLOUR_RECT, 0xF00, 1, 0, 0, 40, 20, -1}});
    tables.listSources.assign(4, {});
    tables.menuTemplates.assign(MenuTemplate::SIZE, 0);
    for (int16_t entry = 0; entry < 16; ++entry) {
        tables.softkeyTable.insert(tables.softkeyTable.end(), {static_cast<int16_t>(entry % kTextCount), entry, 0});
    }
    std::vector<Bytes> entries(kGuiEntry + 1, buildTextPack({}));
    entries[0] = buildTextPack({"", "A", "Menu", "Two words", "A longer line of words to wrap", "^Bbold^b",
                                "x\ny\nz", "The quick brown fox jumps over the lazy dog"});
    entries[51] = fontBytes(0);
    entries[52] = fontBytes(1);
    entries[kGuiEntry] = buildGuiTables(tables);
    std::vector<uint32_t> words;
    for (int index = 0; index <= kGuiEntry; ++index) {
        words.push_back(dataIndexWord(0, index));
    }
    const Bytes archive = buildArchive({{"", buildDataIndex(1, words)}, {"0", buildDataPack(entries)}});
    writeProgramFile("data.bar", archive.data(), archive.size());
}

// What no input changes: the game's instance with its back buffer, the texts, fonts and GUI layers,
// the interface sprite, and the small view. Every input starts from the state this leaves
// (fuzz_host.h).
void startUp() {
    Game* game = newObject<Game>();
    if (game == nullptr) {
        return;
    }
    Game::_init_(game);
    GameStatics& statics = Game::statics;
    GameReferenceStatics& references = statics.references;
    // Under the popups a state that paints nothing: the start-up state would draw its logos
    // under every frame. Switched before the fonts load, as leaving the start-up drops one.
    Game::switchState(STATE_UNHANDLED_9, true);
    Game::countDataEntries();
    Game::loadTextPack(0);
    Game::loadFonts();
    Game::loadGuiTables();
    if (references.guiLayers == nullptr || references.fonts == nullptr || game->backBuffer == nullptr) {
        return;
    }
    if (Sprite* sprite = newInterfaceSprite(); sprite != nullptr) {
        for (int32_t slot = 0; slot < references.uiSprites->length; ++slot) {
            (*references.uiSprites)[slot] = sprite;
        }
    }
    references.currentGraphics = Image::getGraphics(game->backBuffer);
    // A small view: a shading popup stripes the whole view on every full redraw.
    statics.viewX = 0;
    statics.viewY = 64;
    statics.viewWidth = 200;
    statics.viewHeight = 80;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    writeGameDataOnce();
    runKeptInput(kRuntime, startUp, [data, size] {
        GameStatics& statics = Game::statics;
        GameReferenceStatics& references = statics.references;
        Game* game = references.instance;
        if (game == nullptr || references.guiLayers == nullptr || references.fonts == nullptr ||
            game->backBuffer == nullptr || references.currentGraphics == nullptr) {
            return;
        }

        Reader reader(data, size);
        const uint8_t options = reader.byte();
        const int32_t frames = reader.byte() % (kMaximumFrames + 1);
        statics.raisedMenu = (options & kRaisedMenu) != 0 ? 1 : 0;
        statics.inMainMenu = (options & kInMainMenu) != 0 ? 1 : 0;
        statics.compactList = (options & kCompactList) != 0 ? 1 : 0;
        readTables(reader);
        if (references.menuTemplates == nullptr || references.listSources == nullptr) {
            return;
        }
        if ((options & kBrowserOnTop) != 0) {
            Game::pushState(STATE_PAGED_BROWSER);
        }
        runPopups(reader, frames);
        references.drawGraphics = Image::getGraphics(game->backBuffer);
        drawLists(reader);
    });
    return 0;
}
