// The background tile map (tile_map.h): maps joined from pieces, the tile slots' piece sets, the
// scene slots' tilesets, the circular tile cache and the picture comparison's cell check.
//
// Pieces are read into native tile lists first and copied into the map only after every array is
// made, so no array payload is held across a call that allocates. A piece that cannot be used (a
// missing or short entry, a size below one tile, a size other than the first readable piece's) is
// reported and its place in the map holds empty tiles, so every map row is as wide as the map says.
#include "game/world/tile_map.h"

#include <algorithm>
#include <vector>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "runtime/debug.h"
#include "runtime/java_arithmetic.h"

namespace {

using java::idiv;
using java::irem;
using lcdui::Graphics;
using lcdui::Image;

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

int32_t intAt(IntArray* array, int32_t index) { return has(array, index) ? (*array)[index] : 0; }
void setIntAt(IntArray* array, int32_t index, int32_t value) {
    if (has(array, index)) {
        (*array)[index] = value;
    }
}
Object* objectAt(ObjectArray* array, int32_t index) { return has(array, index) ? (*array)[index] : nullptr; }
void setObjectAt(ObjectArray* array, int32_t index, Object* value) {
    if (has(array, index)) {
        (*array)[index] = value;
    }
}

int32_t sceneSlot() { return statics.sceneSlot; }
int32_t currentTileSlot() { return statics.tileSlotCount; }

void makeSceneTables() {
    if (references.sceneTileset != nullptr) {
        return;
    }
    ObjectArray* tilesets = newObjectArray(0, kSceneSlots);
    references.sceneTileset = tilesets;
    ObjectArray* maps = newObjectArray(0, kSceneSlots);
    references.sceneMap = maps;
    for (IntArray** table : {&references.sceneTileWidth, &references.sceneTileHeight, &references.scenePieceWidth,
                             &references.sceneMapHeight, &references.sceneMapWidth}) {
        IntArray* made = newIntArray(kSceneSlots);
        *table = made;
    }
}

// One piece as read; no tiles when it cannot be used.
struct Piece {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int16_t> tiles;
};

Piece readPiece(int32_t id) {
    Piece piece;
    ByteArray* data = Game::getDataEntry(id);
    if (data == nullptr || data->length < kMapPieceHeader) {
        reportDamagedData("map piece %d: missing", static_cast<int>(id));
        return piece;
    }
    piece.width = (*data)[0];
    piece.height = (*data)[1];
    if (piece.width < 1 || piece.height < 1) {
        reportDamagedData("map piece %d: %d x %d tiles", static_cast<int>(id), static_cast<int>(piece.width),
                          static_cast<int>(piece.height));
        piece.width = 0;
        piece.height = 0;
        return piece;
    }
    const int32_t count = piece.width * piece.height;
    if (data->length - kMapPieceHeader < 2 * count) {
        reportDamagedData("map piece %d: %d bytes expected", static_cast<int>(id), static_cast<int>(2 * count));
        return piece;
    }
    piece.tiles.resize(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t high = (*data)[kMapPieceHeader + 2 * i] & 0xFF;
        const int32_t low = (*data)[kMapPieceHeader + 2 * i + 1] & 0xFF;
        piece.tiles[static_cast<std::size_t>(i)] = static_cast<int16_t>(high << 8 | low);
    }
    return piece;
}

// The ids from first on, up to the first -1.
int32_t countIds(IntArray* ids, int32_t first) {
    int32_t count = 0;
    while (first >= 0 && has(ids, first + count) && (*ids)[first + count] != -1) {
        ++count;
    }
    return count;
}

// The pieces named by the ids, all of the first readable piece's size (width and height into the
// arguments); the others are emptied.
std::vector<Piece> readPieces(IntArray* ids, int32_t first, int32_t& width, int32_t& height) {
    const int32_t count = countIds(ids, first);
    std::vector<Piece> pieces;
    width = 0;
    height = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t id = (*ids)[first + k];
        pieces.push_back(readPiece(id));
        Piece& piece = pieces.back();
        if (width == 0) {
            width = piece.width;
            height = piece.height;
        } else if (piece.width != 0 && (piece.width != width || piece.height != height)) {
            reportDamagedData("map piece %d: %d x %d tiles, not %d x %d", static_cast<int>(id),
                              static_cast<int>(piece.width), static_cast<int>(piece.height), static_cast<int>(width),
                              static_cast<int>(height));
            piece.tiles.clear();
        }
    }
    return pieces;
}

// short[rows][columns], every tile empty.
ObjectArray* makeMap(int32_t rows, int32_t columns) {
    ObjectArray* map = newObjectArray(0, rows);
    for (int32_t r = 0; map != nullptr && r < rows; ++r) {
        ShortArray* row = newShortArray(columns);
        (*map)[r] = row;
        for (int32_t c = 0; row != nullptr && c < columns; ++c) {
            (*row)[c] = kEmptyTile;
        }
    }
    return map;
}

// Piece k's tiles into columns k x width .. of every row.
void copyPieces(ObjectArray* map, const std::vector<Piece>& pieces, int32_t width, int32_t height) {
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Piece& piece = pieces[k];
        if (piece.tiles.empty()) {
            continue;
        }
        for (int32_t r = 0; r < height; ++r) {
            auto* row = static_cast<ShortArray*>(objectAt(map, r));
            for (int32_t c = 0; c < width; ++c) {
                const int32_t column = static_cast<int32_t>(k) * width + c;
                if (has(row, column)) {
                    (*row)[column] = piece.tiles[static_cast<std::size_t>(r * width + c)];
                }
            }
        }
    }
}

// What a cache update or blit needs; false when there is nothing to draw (no map, no tables, or a
// tile size below one pixel).
struct Background {
    int32_t tileWidth;
    int32_t tileHeight;
    int32_t columns;  // tiles that fit in the cache
    int32_t rows;
    int32_t mapWidth;
    int32_t mapHeight;
};

bool currentBackground(Background& background) {
    const int32_t slot = sceneSlot();
    background.tileWidth = intAt(references.sceneTileWidth, slot);
    background.tileHeight = intAt(references.sceneTileHeight, slot);
    if (background.tileWidth < 1 || background.tileHeight < 1 || statics.tileCacheWidth < 1 ||
        statics.tileCacheHeight < 1 || objectAt(references.sceneMap, slot) == nullptr) {
        return false;
    }
    background.columns = statics.tileCacheWidth / background.tileWidth;
    background.rows = statics.tileCacheHeight / background.tileHeight;
    background.mapWidth = intAt(references.sceneMapWidth, slot);
    background.mapHeight = intAt(references.sceneMapHeight, slot);
    return true;
}

// The tiles of one direction the ring holds: as many as a view as large as the scene band can touch
// (one more than it covers whole, when it starts inside a tile), but no more than the map has, and
// never fewer than the least cache holds whole. Tiles that divide the least cache need it too: 23
// columns of 36 cover 828 pixels, yet a view of 800 starting 29 or more pixels into a column touches
// a 24th.
int32_t ringTiles(int32_t leastPixels, int32_t bandPixels, int32_t tile, int32_t mapTiles) {
    return std::max(leastPixels / tile, std::min((bandPixels - 1) / tile + 2, mapTiles));
}

// Sizes the ring for the current scene slot's tiles; with mayGrow, an image too small for it is
// replaced by a larger one (this allocates). Without tiles the sizes stay.
void fitTileRing(bool mayGrow) {
    const int32_t slot = sceneSlot();
    const int32_t tileWidth = intAt(references.sceneTileWidth, slot);
    const int32_t tileHeight = intAt(references.sceneTileHeight, slot);
    if (tileWidth < 1 || tileHeight < 1 || references.tileCache == nullptr) {
        return;
    }
    const int32_t width =
        tileWidth * ringTiles(kTileCacheWidth, kSceneBandWidth, tileWidth, intAt(references.sceneMapWidth, slot));
    const int32_t height =
        tileHeight * ringTiles(kTileCacheHeight, kSceneBandHeight, tileHeight, intAt(references.sceneMapHeight, slot));
    Image* cache = references.tileCache;
    if (mayGrow && (width > Image::getWidth(cache) || height > Image::getHeight(cache))) {
        Image* grown =
            Image::createImage(std::max(width, Image::getWidth(cache)), std::max(height, Image::getHeight(cache)));
        if (grown != nullptr) {
            references.tileCache = grown;
            Graphics* graphics = Image::getGraphics(grown);
            references.tileCacheGraphics = graphics;
        }
        cache = references.tileCache;
    }
    // An image that could not grow keeps a ring of the whole tiles it holds.
    statics.tileCacheWidth = std::min(width, Image::getWidth(cache) / tileWidth * tileWidth);
    statics.tileCacheHeight = std::min(height, Image::getHeight(cache) / tileHeight * tileHeight);
}

// The tile at (column, row); -2 outside the map.
constexpr int32_t kOutside = -2;
int32_t tileAt(int32_t column, int32_t row) {
    auto* map = static_cast<ObjectArray*>(objectAt(references.sceneMap, sceneSlot()));
    auto* line = static_cast<ShortArray*>(objectAt(map, row));
    return has(line, column) ? (*line)[column] : kOutside;
}

}  // namespace

void Game::setupBackground(int32_t tilesetId, int32_t mapId, int32_t tileWidth, int32_t tileHeight,
                           int32_t palette) {
    makeSceneTables();
    IntArray* ids = newIntArray(2);
    if (ids == nullptr) {
        return;
    }
    (*ids)[0] = mapId;
    (*ids)[1] = -1;
    const int32_t slot = sceneSlot();
    setIntAt(references.sceneTileWidth, slot, tileWidth);
    setIntAt(references.sceneTileHeight, slot, tileHeight);
    if (tilesetId == -1 || mapId == -1) {
        clearTileSlots();
        return;
    }
    if (selectTileset(tilesetId, palette)) {
        buildMapFromTileSlot(ids, 0, palette, true);
    } else {
        loadMap(ids, 0, palette, true);
    }
    fitTileRing(true);
    resetTileScroll();
}

bool Game::selectTileset(int32_t tilesetId, int32_t palette) {
    makeSceneTables();
    const int32_t slot = sceneSlot();
    for (int32_t tileSlot = 0; tileSlot < kTileSlots; ++tileSlot) {
        auto* sprite = static_cast<Sprite*>(objectAt(references.tileSlotSprites, tileSlot));
        if (sprite != nullptr && has(references.tileSlotTilesets, tileSlot) &&
            (*references.tileSlotTilesets)[tileSlot] == tilesetId) {
            statics.tileSlotCount = tileSlot;
            Sprite::setCurrentPalette(sprite, palette);
            setObjectAt(references.sceneTileset, slot, sprite);
            return true;
        }
    }
    auto* tileset = static_cast<Sprite*>(objectAt(references.sceneTileset, slot));
    if (tileset == nullptr) {
        tileset = loadSprite(tilesetId, palette, true, false);
        setObjectAt(references.sceneTileset, slot, tileset);
    }
    if (tileset != nullptr) {
        Sprite::setCurrentPalette(tileset, palette);
    }
    return false;
}

void Game::loadMap(IntArray* mapIds, int32_t first, int32_t, bool create) {
    makeSceneTables();
    const int32_t slot = sceneSlot();
    if (objectAt(references.sceneMap, slot) != nullptr) {
        return;
    }
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<Piece> pieces = readPieces(mapIds, first, width, height);
    if (!create) {
        return;
    }
    const int32_t mapWidth = width * static_cast<int32_t>(pieces.size());
    setIntAt(references.scenePieceWidth, slot, width);
    setIntAt(references.sceneMapHeight, slot, height);
    setIntAt(references.sceneMapWidth, slot, mapWidth);
    ObjectArray* map = makeMap(height, mapWidth);
    setObjectAt(references.sceneMap, slot, map);
    copyPieces(map, pieces, width, height);
}

void Game::buildMapFromTileSlot(IntArray* mapIds, int32_t first, int32_t, bool create) {
    makeSceneTables();
    const int32_t slot = sceneSlot();
    const int32_t tileSlot = currentTileSlot();
    auto* list = static_cast<IntArray*>(objectAt(references.tileSlotMaps, tileSlot));
    const int32_t listed = std::clamp(intAt(list, kTileSlotMaps), 0, kTileSlotMaps);
    const int32_t count = countIds(mapIds, first);
    // Each id found becomes its piece index; a piece not found keeps its place as empty tiles.
    std::vector<int32_t> found(static_cast<std::size_t>(count), -1);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t id = (*mapIds)[first + k];
        for (int32_t index = 0; index < listed; ++index) {
            if ((*list)[index] == id) {
                (*mapIds)[first + k] = index;
                found[static_cast<std::size_t>(k)] = index;
                break;
            }
        }
        if (found[static_cast<std::size_t>(k)] < 0) {
            reportDamagedData("map piece %d: not in tile slot %d", static_cast<int>(id), static_cast<int>(tileSlot));
        }
    }
    if (!create) {
        return;
    }
    const int32_t width = intAt(references.tileSlotPieceWidth, tileSlot);
    const int32_t height = intAt(references.tileSlotPieceHeight, tileSlot);
    setIntAt(references.sceneTileWidth, slot, intAt(references.tileSlotTileWidth, tileSlot));
    setIntAt(references.sceneTileHeight, slot, intAt(references.tileSlotTileHeight, tileSlot));
    setIntAt(references.scenePieceWidth, slot, width);
    setIntAt(references.sceneMapHeight, slot, height);
    setIntAt(references.sceneMapWidth, slot, width * count);
    setObjectAt(references.sceneMap, slot, nullptr);
    ObjectArray* map = makeMap(height, width * count);
    setObjectAt(references.sceneMap, slot, map);
    auto* pieces = static_cast<ObjectArray*>(objectAt(references.tileSlotPieces, tileSlot));
    for (int32_t k = 0; k < count; ++k) {
        auto* piece = static_cast<ObjectArray*>(objectAt(pieces, found[static_cast<std::size_t>(k)]));
        for (int32_t r = 0; piece != nullptr && r < height; ++r) {
            auto* source = static_cast<ShortArray*>(objectAt(piece, r));
            auto* row = static_cast<ShortArray*>(objectAt(map, r));
            for (int32_t c = 0; has(source, c) && c < width; ++c) {
                if (has(row, k * width + c)) {
                    (*row)[k * width + c] = (*source)[c];
                }
            }
        }
    }
}

void Game::loadMapSet(IntArray* mapIds, int32_t first) {
    const int32_t tileSlot = currentTileSlot();
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<Piece> pieces = readPieces(mapIds, first, width, height);
    if (!has(references.tileSlotPieces, tileSlot)) {
        reportDamagedData("tile slot %d: no piece table", static_cast<int>(tileSlot));
        return;
    }
    setIntAt(references.tileSlotPieceWidth, tileSlot, width);
    setIntAt(references.tileSlotPieceHeight, tileSlot, height);
    ObjectArray* set = newObjectArray(0, static_cast<int32_t>(pieces.size()));
    setObjectAt(references.tileSlotPieces, tileSlot, set);
    for (std::size_t k = 0; set != nullptr && k < pieces.size(); ++k) {
        ObjectArray* piece = makeMap(height, width);
        (*set)[static_cast<int32_t>(k)] = piece;
        copyPieces(piece, {pieces[k]}, width, height);
    }
}

void Game::clearTileSlots() {
    for (int32_t slot = 0; slot < kSceneSlots; ++slot) {
        for (IntArray* sizes : {references.scenePieceWidth, references.sceneMapHeight, references.sceneMapWidth,
                                references.sceneTileWidth, references.sceneTileHeight}) {
            setIntAt(sizes, slot, 0);
        }
        if (auto* tileset = static_cast<Sprite*>(objectAt(references.sceneTileset, slot)); tileset != nullptr) {
            Sprite::freeImageCaches(tileset);
        }
        setObjectAt(references.sceneTileset, slot, nullptr);
        setObjectAt(references.sceneMap, slot, nullptr);
    }
    statics.sceneSlot = 0;
    for (int32_t slot = 0; slot < kTileSlots; ++slot) {
        setObjectAt(references.tileSlotSprites, slot, nullptr);
        setObjectAt(references.tileSlotPieces, slot, nullptr);
        for (IntArray* sizes : {references.tileSlotTileWidth, references.tileSlotTileHeight,
                                references.tileSlotPieceWidth, references.tileSlotPieceHeight}) {
            setIntAt(sizes, slot, 0);
        }
    }
    statics.tileSlotCount = 0;
}

void Game::resetTileScroll() {
    fitTileRing(false);
    Background background;
    if (!currentBackground(background)) {
        statics.lastTileColumn = 0;
        statics.lastTileRow = 0;
        return;
    }
    statics.lastTileColumn = -background.columns;
    statics.lastTileRow = -background.rows;
}

void Game::updateTileCache(bool incremental) {
    Background b;
    if (!currentBackground(b)) {
        return;
    }
    const int32_t left = statics.viewCentreX - statics.viewWidth / 2;
    const int32_t top = statics.viewCentreY - statics.viewHeight / 2;
    const int32_t c0 = idiv(left + statics.shakeX, b.tileWidth);
    const int32_t r0 = idiv(top + statics.shakeY, b.tileHeight);
    const int32_t lastColumn = statics.lastTileColumn;
    const int32_t lastRow = statics.lastTileRow;
    // The new columns [a, e) and rows [p, q); an empty range where nothing scrolled.
    int32_t a = c0;
    int32_t e = c0;
    if (lastColumn < c0) {
        a = std::max(lastColumn + b.columns, c0);
        e = std::min(c0 + b.columns, b.mapWidth);
    } else if (c0 < lastColumn) {
        a = std::max(c0, 0);
        e = std::min(lastColumn, c0 + b.columns);
    }
    int32_t p = r0;
    int32_t q = r0;
    if (r0 > lastRow) {
        p = std::max(lastRow + b.rows, r0);
        q = std::min(r0 + b.rows, b.mapHeight);
    } else if (r0 < lastRow) {
        p = std::max(r0, 0);
        q = std::min(r0 + b.rows, lastRow);
    }
    statics.lastTileColumn = c0;
    statics.lastTileRow = r0;
    if (incremental) {
        if (a < e) {
            for (int32_t r = std::max(r0, 0); r < std::min(p, b.mapHeight); ++r) {
                drawTileRun(a, e, r);
            }
        }
        for (int32_t r = p; r < q; ++r) {
            drawTileRun(c0, std::min(c0 + b.columns, b.mapWidth), r);
        }
        if (a < e) {
            for (int32_t r = std::max(q, 0); r < std::min(r0 + b.rows, b.mapHeight); ++r) {
                drawTileRun(a, e, r);
            }
        }
        return;
    }
    int32_t x = -irem(left, b.tileWidth);
    for (int32_t c = a; c < e; ++c, x += b.tileWidth) {
        int32_t y = -irem(top, b.tileHeight);
        for (int32_t r = p; r < q; ++r, y += b.tileHeight) {
            const int32_t tile = tileAt(c, r);
            if (tile != kOutside) {
                drawTile(tile, x, y);
            }
        }
    }
}

void Game::redrawTileCache() {
    resetTileScroll();
    updateTileCache(false);
}

void Game::drawTileRun(int32_t firstColumn, int32_t endColumn, int32_t row) {
    Background b;
    if (!currentBackground(b) || row < 0) {
        return;
    }
    const int32_t y = irem(b.tileHeight * row, statics.tileCacheHeight);
    for (int32_t c = std::max(firstColumn, 0); c < endColumn; ++c) {
        const int32_t tile = tileAt(c, row);
        if (tile == kOutside) {
            break;
        }
        drawTile(tile, irem(b.tileWidth * c, statics.tileCacheWidth), y);
    }
}

void Game::drawTile(int32_t tile, int32_t x, int32_t y) {
    Graphics* g = references.tileCacheGraphics;
    if (g == nullptr) {
        return;
    }
    const int32_t slot = sceneSlot();
    Graphics::setClip(g, x, y, kTileClip, kTileClip);
    if (tile != kEmptyTile) {
        if (auto* tileset = static_cast<Sprite*>(objectAt(references.sceneTileset, slot)); tileset != nullptr) {
            // The sprite painter passes over modules that lie off the 800 x 480 screen, and the ring
            // reaches past its width: the tile is painted at the cache's corner, moved to its place.
            Graphics::translate(g, x, y);
            Sprite::paintFrame(tileset, g, tile & kTileFrameMask, 0, 0, (tile >> kTileFlipShift) & 3, 0, 0);
            Graphics::translate(g, -x, -y);
        }
        return;
    }
    auto* actor = world::actorAt(references.backgroundActors, slot);
    const int32_t colour = world::word(actor, world::BackgroundWord::backdropColour, 0);
    Graphics::setColor(g, colour);
    Graphics::fillRect(g, x, y, intAt(references.sceneTileWidth, slot), intAt(references.sceneTileHeight, slot));
}

void Game::blitTileCache(int32_t x, int32_t y, int32_t width, int32_t height) {
    Background b;
    Graphics* g = references.drawGraphics;
    if (!currentBackground(b) || g == nullptr || references.tileCache == nullptr) {
        return;
    }
    const int32_t top = statics.viewClip[1];
    y = std::max(top, std::min(y, top + statics.viewHeight - height));
    Graphics::setClip(g, x, y, width, height);
    // The map's corner on the screen, as every scene point is placed: from the view's own middle (a
    // scene narrower than the band narrows the view to it).
    const int32_t mapLeft = statics.viewX + statics.viewWidth / 2 - statics.shakeX - statics.viewCentreX;
    const int32_t mapTop = statics.viewY + statics.viewHeight / 2 - statics.shakeY - statics.viewCentreY;
    const int32_t ox = irem(mapLeft - statics.viewX, statics.tileCacheWidth) + statics.viewX;
    const int32_t oy = irem(mapTop - statics.viewY, statics.tileCacheHeight) + statics.viewY;
    const int32_t anchor = Graphics::TOP | Graphics::LEFT;
    for (int32_t dy : {0, statics.tileCacheHeight}) {
        for (int32_t dx : {0, statics.tileCacheWidth}) {
            Graphics::drawImage(g, references.tileCache, ox + dx, oy + dy, anchor);
        }
    }
    // A view that reaches past the map (the credits' view is 4 rows higher than their scene) shows
    // no tiles there, and the four blits do not reach a view's top or left part that lies before
    // the map: what an earlier screen drew would stay. That part of the view is black.
    const int32_t mapRight = mapLeft + b.mapWidth * b.tileWidth;
    const int32_t mapBottom = mapTop + b.mapHeight * b.tileHeight;
    Graphics::setColor(g, 0);
    if (mapTop > y) {
        Graphics::fillRect(g, x, y, width, mapTop - y);
    }
    if (mapBottom < y + height) {
        Graphics::fillRect(g, x, mapBottom, width, y + height - mapBottom);
    }
    if (mapLeft > x) {
        Graphics::fillRect(g, x, y, mapLeft - x, height);
    }
    if (mapRight < x + width) {
        Graphics::fillRect(g, mapRight, y, x + width - mapRight, height);
    }
}

int32_t Game::compareTileCell(int32_t cell, bool* matched) {
    const int32_t slot = sceneSlot();
    const int32_t width = intAt(references.scenePieceWidth, slot);
    const int32_t cells = width * intAt(references.sceneMapHeight, slot);
    if (cell < 0 || cell >= cells) {
        return -1;
    }
    const int32_t column = cell % width;
    const int32_t row = cell / width;
    const int32_t reference = tileAt(column, row);
    const bool match = reference != kOutside && reference == tileAt(width + column, row);
    if (matched != nullptr) {
        *matched = match;
    }
    Graphics* g = references.tileCacheGraphics;
    if (g != nullptr) {
        const int32_t tileWidth = intAt(references.sceneTileWidth, slot);
        const int32_t tileHeight = intAt(references.sceneTileHeight, slot);
        const int32_t x = (width + column) * tileWidth;
        const int32_t y = row * tileHeight;
        Graphics::setClip(g, x, y, tileWidth, tileHeight);
        Graphics::setColor(g, match ? kCellMatchColour : kCellDifferColour);
        for (int32_t line = 0; line < tileHeight; line += 2) {
            Graphics::drawLine(g, x, y + line, x + tileWidth - 1, y + line);
        }
    }
    return (match ? 100 : 0) / cells;
}

void Game::resetMinigameTimer() {
    statics.minigameElapsed = 0;
    setElementFlags(GUI_LAYER_TIMER, GUI_TIMER_FRAME, GUI_CHANGED, 0);
}
