// The game with text and GUI data for the text-box and GUI tests: two fonts of solid 5 x 10 glyphs,
// a text pack, the GUI data entry, and small canvases that GUI and text drawing go to. A test keeps
// its canvas in a local, where the collector's stack scan sees it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/text_box.h"
#include "game/frame.h"
#include "game/input.h"
#include "game/states.h"
#include "game/world/location.h"
#include "tests/game/drawing/sprite_test_support.h"
#include "tests/game/game_test_support.h"

// The test fonts: every glyph a solid 5 x 10 block, the space 4 wide; lines 10 + 7 apart.
inline constexpr int32_t kTestGlyphWidth = 5;
inline constexpr int32_t kTestGlyphHeight = 10;
inline constexpr int32_t kTestSpaceWidth = 4;
inline constexpr int32_t kTestLineAdvance = kTestGlyphHeight + kFontLineSpacing;

inline Bytes solidFont(const std::vector<uint32_t>& inks) {
    SpriteDefinition definition;
    definition.modules = {solidModule(kTestSpaceWidth, kTestGlyphHeight, 0)};
    definition.elements = {{0, 0, 0, 0}};
    for (int c = 33; c <= 126; ++c) {
        definition.modules.push_back(solidModule(kTestGlyphWidth, kTestGlyphHeight, 1));
        definition.elements.push_back({static_cast<uint8_t>(c - 32), 0, 0, 0});
    }
    definition.frames = {{static_cast<uint8_t>(definition.elements.size()), 0}};
    for (uint32_t ink : inks) {
        definition.palettes.push_back({0, ink});
    }
    definition.encoding = 0x64F0;
    return buildSprite(definition);
}

// A filled colour rectangle (type 9, shape 1) of a 12-bit colour 0xRGB, with further flags and the
// element it is drawn over (-1 none).
inline GuiElementDefinition colourRect(int16_t colour, int16_t x, int16_t y, int16_t w, int16_t h, int16_t parent = -1,
                                       int16_t flags = 0) {
    return {GUI_TYPE_COLOUR_RECT, colour, static_cast<int16_t>(1 | flags), x, y, w, h, parent};
}

class DrawingTest : public GameTest {
protected:
    static constexpr int32_t kCanvasWidth = 200;
    static constexpr int32_t kCanvasHeight = 100;
    static constexpr int32_t kGuiEntry = 53;

    void SetUp() override {
        GameTest::SetUp();
        startGame();
        Game::countDataEntries();
        Game::loadTextPack(0);
        Game::loadFonts();
        Game::loadGuiTables();
        takeDebugOutput();
    }

    // A black canvas that GUI and text drawing now go to.
    Canvas useCanvas(int32_t width = kCanvasWidth, int32_t height = kCanvasHeight) {
        Canvas canvas(width, height);
        statics.references.drawGraphics = canvas.g;
        return canvas;
    }

    // The texts of text pack 0: TextId n is text n.
    virtual std::vector<std::string> texts() const { return {"AB"}; }
    // The GUI data entry: by default 27 empty layers, no softkeys, a softkey table of 16 entries whose
    // labels are 0x100 + n, and 4 empty list sources; after serve(), the tables served.
    GuiTables guiTables() const {
        if (m_guiTables.has_value()) {
            return *m_guiTables;
        }
        GuiTables tables;
        tables.softkeyPairs.assign(kGuiLayerCount, {-1, -1, 0});
        tables.layers.assign(kGuiLayerCount, {});
        tables.listSources.assign(kDrawListCount, {});
        for (int16_t entry = 0; entry < 16; ++entry) {
            tables.softkeyTable.insert(tables.softkeyTable.end(), {static_cast<int16_t>(0x100 + entry), entry, 0});
        }
        return tables;
    }
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<Bytes> pack(kGuiEntry + 1, buildTextPack({}));
        pack[0] = buildTextPack(texts());
        pack[51] = solidFont({kRed, kGreen, kBlue, kWhite});
        pack[52] = solidFont({kYellow, kCyan});
        pack[kGuiEntry] = buildGuiTables(guiTables());
        return {pack};
    }

    // Serves other GUI tables as the data entry, for the next read of it.
    void serve(const GuiTables& tables) {
        m_guiTables = tables;
        for (const ArchiveEntry& entry : buildGameData(gameData())) {
            m_resources[entry.name] = entry.bytes;
        }
        publishResources();
    }

    // Puts the elements in as the layer's array.
    void setLayer(int32_t layer, const std::vector<GuiElementDefinition>& elements) {
        ShortArray* array = shortArrayOf(guiLayerShorts(elements));
        (*statics.references.guiLayers)[layer] = array;
        (*statics.references.guiDirty)[layer] = 0;
        (*statics.references.guiRedrawMode)[layer] = 0;
    }
    int32_t field(int32_t layer, int32_t index, int32_t which) const {
        return (*static_cast<ShortArray*>((*statics.references.guiLayers)[layer]))[index * GuiElement::SIZE + which];
    }
    int32_t dirty(int32_t layer) const { return (*statics.references.guiDirty)[layer]; }

    // The cache as the scene's tile cache, filled with a stale green, and scene slot 0 a map of 32-pixel
    // empty tiles (the black backdrop), the given columns by 11 rows.
    void useStaleCacheOverAnEmptyScene(Canvas& cache, int32_t columns) {
        fill(cache, kGreen);
        statics.references.tileCache = cache.image;
        statics.references.tileCacheGraphics = cache.g;
        statics.tileCacheWidth = cache.image->m_width;
        statics.tileCacheHeight = cache.image->m_height;
        statics.sceneSlot = 0;
        statics.references.sceneTileWidth = intArrayOf({32});
        statics.references.sceneTileHeight = intArrayOf({32});
        statics.references.sceneMapWidth = intArrayOf({static_cast<uint32_t>(columns)});
        statics.references.sceneMapHeight = intArrayOf({11});
        ObjectArray* maps = newObjectArray(0, 1);
        statics.references.sceneMap = maps;
        ObjectArray* rows = newObjectArray(0, 11);
        (*statics.references.sceneMap)[0] = rows;
        for (int32_t row = 0; row < 11; ++row) {
            ShortArray* tiles = shortArrayOf(std::vector<int16_t>(static_cast<size_t>(columns), -1));
            (*static_cast<ObjectArray*>((*statics.references.sceneMap)[0]))[row] = tiles;
        }
    }

    // The markers and the screens' page arrows as the start-up program makes them: its step 1, run by
    // the loading state over the state on top, which is on top again afterwards.
    void makeMarkers() {
        const int32_t top = Game::topStateId();
        Game::addLoadingStep(STEP_MARKERS, -1);
        Game::pushState(STATE_LOADING_PROGRAM);
        for (int32_t frame = 0; frame < 3 && Game::topStateId() == STATE_LOADING_PROGRAM; ++frame) {
            Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
        }
        ASSERT_EQ(Game::topStateId(), top);
    }
    bool pageArrowVisible(int32_t index) const {
        ShortArray* arrows = statics.references.pageArrowInstances;
        return arrows != nullptr && index < arrows->length && Game::isSpriteInstanceVisible((*arrows)[index]);
    }

    // Row y of the canvas from x to x + width - 1, one character a pixel: '.' for black, the
    // character of a known colour, '?' for any other.
    static std::string row(const Canvas& canvas, int32_t y, int32_t x = 0, int32_t width = -1) {
        static const std::map<uint16_t, char> names = {{0, '.'},          {kRed565, 'R'},   {kGreen565, 'G'},
                                                       {kBlue565, 'B'},   {kWhite565, 'W'}, {kYellow565, 'Y'},
                                                       {kCyan565, 'C'}};
        std::string text;
        const int32_t end = width < 0 ? canvas.image->m_width : x + width;
        for (int32_t i = x; i < end; ++i) {
            const auto found = names.find(canvas.pixel(i, y));
            text += found != names.end() ? found->second : '?';
        }
        return text;
    }
    static void fill(const Canvas& canvas, uint32_t colour) {
        lcdui::Graphics::setClip(canvas.g, 0, 0, canvas.image->m_width, canvas.image->m_height);
        lcdui::Graphics::setColor(canvas.g, static_cast<int32_t>(colour));
        lcdui::Graphics::fillRect(canvas.g, 0, 0, canvas.image->m_width, canvas.image->m_height);
    }

    // Paints the top state on a screen of its own with the soft key bar clean and no bar layer shown
    // (a layer redrawn whole would mark the buttons anyway): true if the left soft key's button shows.
    bool paintShowsTheLeftSoftkeyButton() {
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        (*statics.references.uiSprites)[0] = spriteOf(blockSprite(4, 3, {kRed}));
        statics.references.leftSoftkeyShown = byteArrayOf("L");
        statics.leftSoftkeyFrame = 1;
        statics.softkeyBarDirty = 0;
        statics.showLayer10 = 0;
        statics.showLayer12 = 0;
        fill(canvas, kWhite);
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        statics.references.leftSoftkeyShown = nullptr;
        return canvas.pixel(kLeftSoftkeyFrameX + 1, kSoftkeyBarY + 1) == kRed565;
    }

private:
    std::optional<GuiTables> m_guiTables;
};
