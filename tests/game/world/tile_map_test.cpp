// The background tile map: pieces joined into maps (and unusable pieces as empty tiles), tile slots,
// the circular tile cache against a direct render of the map (also after a script changes the
// palette), and the comparison's cell check.
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/screens/scene_views.h"
#include "game/script/script.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "game/world/tile_map.h"
#include "tests/game/actor_records.h"
#include "tests/game/game_test_support.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;

constexpr int32_t kTile = 36;
constexpr int32_t kTilesetEntry = 10;
// The same colours in tiles of 32 pixels, which do not divide the 828 x 324 cache.
constexpr int32_t kUndividingTile = 32;
constexpr int32_t kUndividingTilesetEntry = 11;
// One 36 x 36 module of four quadrants (colours 0, 1 / 2, 3); frame k places it so that it lands on
// its tile when the tile flips it by k (a flipped module is mirrored around the frame's point).
constexpr int32_t kQuadrantTilesetEntry = 12;
constexpr int32_t kJoinA = 20;       // 2 x 2
constexpr int32_t kJoinB = 21;       // 2 x 2
constexpr int32_t kOddSize = 22;     // 3 x 2
constexpr int32_t kNoWidth = 23;     // 0 x 2
constexpr int32_t kTruncated = 24;   // says 2 x 2, holds one tile
constexpr int32_t kEmptyEntry = 25;  // no bytes
constexpr int32_t kLeftHalf = 26;    // 30 x 20
constexpr int32_t kRightHalf = 27;   // 30 x 20
constexpr int32_t kCandidate = 28;   // 2 x 2
constexpr int32_t kOneTileA = 29;    // 1 x 1
constexpr int32_t kOneTileB = 30;    // 1 x 1
constexpr int32_t kNoHeight = 31;    // 2 x 0
constexpr int32_t kElevenRows = 32;  // 30 x 11
constexpr int32_t kFlippedTiles = 33;  // 4 x 1: frame k flipped by k
constexpr int32_t kNarrow = 34;        // 10 x 12: a scene narrower than the view
constexpr int32_t kNarrowWidth = 10;
constexpr int32_t kNarrowHeight = 12;
constexpr int32_t kNineRows = 35;      // 30 x 9
constexpr int32_t kNotAnEntry = 500;
constexpr int32_t kHalfWidth = 30;
constexpr int32_t kHalfHeight = 20;
constexpr int16_t kRoomId = 90;

ScriptTrack commandTrack(std::vector<ScriptKeyframe> keyframes) {
    ScriptTrack track;
    track.keyframes = std::move(keyframes);
    return track;
}

// Tileset frame k is one 36 x 36 module of colour k; these survive the 16-bit back buffer exactly.
const std::vector<uint32_t> kColours = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
// The tileset's second palette.
const std::vector<uint32_t> kOtherColours = {0xFF000080, 0xFF008000, 0xFF800000, 0xFF008080, 0xFF808000, 0xFF800080};
constexpr int32_t kBackground = 0x4080;  // an extra word: a short

uint16_t rgb565(uint32_t rgb) {
    return static_cast<uint16_t>((rgb >> 8 & 0xF800) | (rgb >> 5 & 0x07E0) | (rgb >> 3 & 0x001F));
}

int16_t halfTile(int32_t half, int32_t column, int32_t row) {
    return static_cast<int16_t>((column * 7 + row * 3 + half * 5) % 7 - 1);
}

int32_t narrowTile(int32_t column, int32_t row) { return (column * 2 + row) % 6; }

std::vector<int16_t> halfTiles(int32_t half) {
    std::vector<int16_t> tiles;
    for (int32_t r = 0; r < kHalfHeight; ++r) {
        for (int32_t c = 0; c < kHalfWidth; ++c) {
            tiles.push_back(halfTile(half, c, r));
        }
    }
    return tiles;
}

class TileMapTest : public GameTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<Bytes> pack(40);
        SpriteDefinition tileset;
        for (uint8_t k = 0; k < kColours.size(); ++k) {
            tileset.modules.push_back({kTile, kTile, std::vector<uint8_t>(kTile * kTile, k), std::nullopt});
            tileset.elements.push_back({k, 0, 0, 0});
            tileset.frames.push_back({1, k});
        }
        tileset.palettes = {kColours, kOtherColours};
        pack[kTilesetEntry] = buildSprite(tileset);
        for (auto& module : tileset.modules) {
            const uint8_t colour = module.pixels[0];
            module = {kUndividingTile, kUndividingTile,
                      std::vector<uint8_t>(kUndividingTile * kUndividingTile, colour), std::nullopt};
        }
        pack[kUndividingTilesetEntry] = buildSprite(tileset);
        pack[kJoinA] = buildMapPiece(2, 2, {1, -1, 2, 3});
        pack[kJoinB] = buildMapPiece(2, 2, {4, 5, 0x4001, 0});
        pack[kOddSize] = buildMapPiece(3, 2, {1, 1, 1, 1, 1, 1});
        pack[kNoWidth] = buildMapPiece(0, 2, {});
        pack[kTruncated] = buildMapPiece(2, 2, {1});
        pack[kLeftHalf] = buildMapPiece(kHalfWidth, kHalfHeight, halfTiles(0));
        pack[kRightHalf] = buildMapPiece(kHalfWidth, kHalfHeight, halfTiles(1));
        pack[kCandidate] = buildMapPiece(2, 2, {1, 2, 3, 4});
        pack[kOneTileA] = buildMapPiece(1, 1, {1});
        pack[kOneTileB] = buildMapPiece(1, 1, {2});
        pack[kNoHeight] = buildMapPiece(2, 0, {});
        pack[kElevenRows] = buildMapPiece(kHalfWidth, 11, std::vector<int16_t>(kHalfWidth * 11, 1));
        pack[kNineRows] = buildMapPiece(kHalfWidth, 9, std::vector<int16_t>(kHalfWidth * 9, 1));
        SpriteDefinition quadrants;
        std::vector<uint8_t> pixels;
        for (int32_t y = 0; y < kTile; ++y) {
            for (int32_t x = 0; x < kTile; ++x) {
                pixels.push_back(static_cast<uint8_t>((y < kTile / 2 ? 0 : 2) + (x < kTile / 2 ? 0 : 1)));
            }
        }
        quadrants.modules.push_back({kTile, kTile, pixels, std::nullopt});
        for (uint8_t k = 0; k < 4; ++k) {
            quadrants.elements.push_back({0, static_cast<int8_t>((k & 1) != 0 ? -kTile : 0),
                                          static_cast<int8_t>((k & 2) != 0 ? -kTile : 0), 0});
            quadrants.frames.push_back({1, k});
        }
        quadrants.palettes = {kColours};
        pack[kQuadrantTilesetEntry] = buildSprite(quadrants);
        std::vector<int16_t> narrow;
        for (int32_t r = 0; r < kNarrowHeight; ++r) {
            for (int32_t c = 0; c < kNarrowWidth; ++c) {
                narrow.push_back(static_cast<int16_t>(narrowTile(c, r)));
            }
        }
        pack[kNarrow] = buildMapPiece(kNarrowWidth, kNarrowHeight, narrow);
        pack[kFlippedTiles] =
            buildMapPiece(4, 1, {0, 0x4001, static_cast<int16_t>(0x8002), static_cast<int16_t>(0xC003)});
        return {pack};
    }
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        Image* cache = Image::createImage(828, 324);
        statics.references.tileCache = cache;
        Graphics* graphics = Image::getGraphics(cache);
        statics.references.tileCacheGraphics = graphics;
        statics.tileCacheWidth = 828;
        statics.tileCacheHeight = 324;
        Graphics* screen = Image::getGraphics(game()->backBuffer);
        statics.references.drawGraphics = screen;
        auto* room = static_cast<CActor*>((*statics.references.backgroundActors)[0]);
        setRecordWord(room, BackgroundWord::backdropColour, static_cast<int16_t>(kBackground));
        statics.viewY = 64;
        statics.viewWidth = 800;
        statics.viewHeight = 324;
        statics.viewClip[0] = 0;
        statics.viewClip[1] = 64;
        statics.viewClip[2] = 800;
        statics.viewClip[3] = 324;
        takeDebugOutput();
    }

    std::vector<std::vector<int16_t>> sceneMap() const {
        std::vector<std::vector<int16_t>> rows;
        auto* map = static_cast<ObjectArray*>((*statics.references.sceneMap)[statics.sceneSlot]);
        for (int32_t r = 0; map != nullptr && r < map->length; ++r) {
            auto* row = static_cast<ShortArray*>((*map)[r]);
            rows.emplace_back();
            for (int32_t c = 0; c < row->length; ++c) {
                rows.back().push_back((*row)[c]);
            }
        }
        return rows;
    }
    // A tile slot (slot 0) holding the tileset and the pieces, loaded as the loading program does.
    void loadTileSlot(const std::vector<uint32_t>& ids) {
        IntArray* tilesets = newIntArray(kTileSlots);
        statics.references.tileSlotTilesets = tilesets;
        (*tilesets)[0] = kTilesetEntry;
        ObjectArray* maps = newObjectArray(0, kTileSlots);
        statics.references.tileSlotMaps = maps;
        IntArray* list = newIntArray(kTileSlotMaps + 1);
        (*maps)[0] = list;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            (*list)[static_cast<int32_t>(i)] = static_cast<int32_t>(ids[i]);
        }
        (*list)[kTileSlotMaps] = static_cast<int32_t>(ids.size());
        ObjectArray* sprites = newObjectArray(0, kTileSlots);
        statics.references.tileSlotSprites = sprites;
        Sprite* tileset = Game::loadSprite(kTilesetEntry, -1, true, false);
        (*statics.references.tileSlotSprites)[0] = tileset;
        ObjectArray* pieces = newObjectArray(0, kTileSlots);
        statics.references.tileSlotPieces = pieces;
        for (IntArray** table : {&statics.references.tileSlotTileWidth, &statics.references.tileSlotTileHeight,
                                 &statics.references.tileSlotPieceWidth, &statics.references.tileSlotPieceHeight}) {
            IntArray* made = newIntArray(kTileSlots);
            *table = made;
        }
        (*statics.references.tileSlotTileWidth)[0] = kTile;
        (*statics.references.tileSlotTileHeight)[0] = kTile;
        statics.tileSlotCount = 0;
        Game::loadMapSet(intArrayOf(ids), 0);
    }
    void makeMapOfBothHalves(int32_t tilesetEntry = kTilesetEntry, int32_t tile = kTile) {
        Game::clearTileSlots();
        Game::setupBackground(tilesetEntry, kLeftHalf, tile, tile, 0);
        (*statics.references.sceneMap)[0] = nullptr;
        Game::loadMap(intArrayOf({kLeftHalf, kRightHalf}), 0, 0, true);
        Game::resetTileScroll();
    }
    // The view's pixels that do not show the map of both halves in `colours`, as tiles of `tile` pixels,
    // every one of the 800 x 324; past the map the view is black. Each view row is checked against a
    // line drawn straight from the map's tiles, one line per map row.
    int32_t wrongViewPixels(const std::vector<uint32_t>& colours, int32_t tile = kTile) const {
        const int32_t mapWidth = 2 * kHalfWidth * tile;
        const int32_t mapHeight = kHalfHeight * tile;
        const int32_t left = statics.viewCentreX - 400 + statics.shakeX;
        const int32_t top = statics.viewCentreY - 162 + statics.shakeY;
        std::map<int32_t, std::vector<uint16_t>> lines;  // by map row; -1 off the map
        int32_t wrong = 0;
        for (int32_t y = 0; y < 324; ++y) {
            const int32_t sceneY = top + y;
            const int32_t row = sceneY < 0 || sceneY >= mapHeight ? -1 : sceneY / tile;
            auto [found, made] = lines.try_emplace(row);
            std::vector<uint16_t>& line = found->second;
            if (made) {
                for (int32_t x = 0; x < 800; ++x) {
                    const int32_t sceneX = left + x;
                    if (row < 0 || sceneX < 0 || sceneX >= mapWidth) {
                        line.push_back(0);
                        continue;
                    }
                    const int32_t column = sceneX / tile;
                    const int32_t shownTile = halfTile(column / kHalfWidth, column % kHalfWidth, row);
                    line.push_back(rgb565(shownTile < 0 ? kBackground : colours[static_cast<std::size_t>(shownTile)]));
                }
            }
            const uint16_t* shown = &backBufferPixel(0, 64 + y);
            for (int32_t x = 0; x < 800; ++x) {
                wrong += shown[x] != line[static_cast<std::size_t>(x)] ? 1 : 0;
            }
        }
        return wrong;
    }
    void setView(int32_t centreX, int32_t centreY, int32_t shakeX, int32_t shakeY) {
        statics.viewCentreX = centreX;
        statics.viewCentreY = centreY;
        statics.shakeX = shakeX;
        statics.shakeY = shakeY;
    }
};

TEST_F(TileMapTest, JoinsTwoPiecesIntoOneMap) {
    // Read without making the map: no map, no sizes.
    Game::loadMap(intArrayOf({kJoinA, kJoinB}), 0, 0, false);
    EXPECT_TRUE(sceneMap().empty());
    EXPECT_EQ((std::vector<int32_t>{(*statics.references.scenePieceWidth)[0], (*statics.references.sceneMapWidth)[0],
                                    (*statics.references.sceneMapHeight)[0]}),
              (std::vector<int32_t>{0, 0, 0}));
    Game::loadMap(intArrayOf({kJoinA, kJoinB, 0xFFFFFFFF, kJoinA}), 0, 0, true);
    EXPECT_EQ(sceneMap(), (std::vector<std::vector<int16_t>>{{1, -1, 4, 5}, {2, 3, 0x4001, 0}}));
    EXPECT_EQ((*statics.references.scenePieceWidth)[0], 2);
    EXPECT_EQ((*statics.references.sceneMapWidth)[0], 4);
    EXPECT_EQ((*statics.references.sceneMapHeight)[0], 2);
    // A map already there stays.
    Game::loadMap(intArrayOf({kJoinB}), 0, 0, true);
    EXPECT_EQ(sceneMap()[0], (std::vector<int16_t>{1, -1, 4, 5}));
}

// A tile slot's pieces without the table that holds them are damaged data and said so.
TEST_F(TileMapTest, PiecesWithoutTheTileSlotsPieceTableAreReported) {
    Game::clearTileSlots();
    loadTileSlot({kJoinA});
    statics.references.tileSlotPieces = nullptr;
    takeDebugOutput();
    Game::loadMapSet(intArrayOf({kJoinB}), 0);
    EXPECT_EQ(takeDebugOutput(), "tile slot 0: no piece table\n");
}

// A piece that cannot be used keeps its place as empty tiles, whether the map is read from the data
// or built from a tile slot's pieces; every row stays as wide as the map.
TEST_F(TileMapTest, UnusablePiecesBecomeEmptyTiles) {
    struct Case {
        const char* what;
        uint32_t id;
        const char* report = "";
    };
    const Case cases[] = {{"another size", kOddSize, "map piece 22: 3 x 2 tiles, not 2 x 2\n"},
                          {"no width", kNoWidth, "map piece 23: 0 x 2 tiles\n"},
                          {"truncated", kTruncated, "map piece 24: 8 bytes expected\n"},
                          {"empty entry", kEmptyEntry, "map piece 25: missing\n"},
                          {"not an entry", kNotAnEntry, "map piece 500: missing\n"}};
    const std::vector<std::vector<int16_t>> expected = {{1, -1, -1, -1}, {2, 3, -1, -1}};
    for (const Case& c : cases) {
        Game::clearTileSlots();
        Game::loadMap(intArrayOf({kJoinA, c.id}), 0, 0, true);
        EXPECT_EQ(sceneMap(), expected) << c.what;
        EXPECT_EQ(takeDebugOutput(), c.report) << c.what;

        Game::clearTileSlots();
        loadTileSlot({kJoinA, c.id});
        Game::setupBackground(kTilesetEntry, kJoinA, kTile, kTile, 0);
        IntArray* ids = intArrayOf({kJoinA, c.id});
        Game::buildMapFromTileSlot(ids, 0, 0, true);
        EXPECT_EQ(sceneMap(), expected) << c.what << " from the tile slot";
        EXPECT_EQ((*ids)[0], 0) << "an id found becomes its piece index";
        takeDebugOutput();
    }
    // An empty first piece: the next readable one sets the size.
    for (const Case& c : {Case{"no width", kNoWidth}, Case{"no height", kNoHeight}, Case{"empty entry", kEmptyEntry},
                          Case{"not an entry", kNotAnEntry}, Case{"truncated", kTruncated}}) {
        Game::clearTileSlots();
        Game::loadMap(intArrayOf({c.id, kJoinB}), 0, 0, true);
        EXPECT_EQ(sceneMap(), (std::vector<std::vector<int16_t>>{{-1, -1, 4, 5}, {-1, -1, 0x4001, 0}})) << c.what;
    }
    // A map made of unusable entries only has neither rows nor columns, read from the data or from a
    // tile slot.
    for (const Case& c : {Case{"no width", kNoWidth}, Case{"no height", kNoHeight}, Case{"empty entry", kEmptyEntry}}) {
        Game::clearTileSlots();
        Game::loadMap(intArrayOf({c.id, kNoWidth}), 0, 0, true);
        EXPECT_TRUE(sceneMap().empty()) << c.what;
        EXPECT_EQ((std::vector<int32_t>{(*statics.references.sceneMapWidth)[0],
                                        (*statics.references.sceneMapHeight)[0]}),
                  (std::vector<int32_t>{0, 0}))
            << c.what;

        Game::clearTileSlots();
        loadTileSlot({c.id, kNoWidth});
        EXPECT_EQ((std::vector<int32_t>{(*statics.references.tileSlotPieceWidth)[0],
                                        (*statics.references.tileSlotPieceHeight)[0]}),
                  (std::vector<int32_t>{0, 0}))
            << c.what << " in the tile slot";
        Game::setupBackground(kTilesetEntry, c.id, kTile, kTile, 0);
        EXPECT_TRUE(sceneMap().empty()) << c.what << " from the tile slot";
        EXPECT_EQ((*statics.references.sceneMapHeight)[0], 0) << c.what << " from the tile slot";
        takeDebugOutput();
    }
}

// A map built from a tile slot's pieces: a piece the slot does not hold is reported and keeps its
// place as empty tiles; pieces it holds, at any place of its list, are not reported.
TEST_F(TileMapTest, APieceNotInTheTileSlotIsReported) {
    struct Case {
        const char* what;
        std::vector<uint32_t> ids;
        std::vector<std::vector<int16_t>> map;
        bool reported;
        std::vector<int32_t> idsAfter;  // each id found becomes its place in the slot's list
    };
    const Case cases[] = {
        {"both held", {kJoinA, kJoinB}, {{1, -1, 4, 5}, {2, 3, 0x4001, 0}}, false, {0, 1}},
        {"the slot's second piece first", {kJoinB, kJoinA}, {{4, 5, 1, -1}, {0x4001, 0, 2, 3}}, false, {1, 0}},
        {"one not held", {kJoinB, kCandidate}, {{4, 5, -1, -1}, {0x4001, 0, -1, -1}}, true, {1, kCandidate}},
    };
    for (const Case& c : cases) {
        Game::clearTileSlots();
        loadTileSlot({kJoinA, kJoinB});
        Game::setupBackground(kTilesetEntry, kJoinA, kTile, kTile, 0);
        takeDebugOutput();
        IntArray* ids = intArrayOf(c.ids);
        Game::buildMapFromTileSlot(ids, 0, 0, true);
        EXPECT_EQ(sceneMap(), c.map) << c.what;
        EXPECT_EQ((std::vector<int32_t>{(*ids)[0], (*ids)[1]}), c.idsAfter) << c.what;
        EXPECT_EQ(takeDebugOutput(),
                  c.reported ? "map piece " + std::to_string(kCandidate) + ": not in tile slot 0\n" : "")
            << c.what;
    }
}

// A background without a tileset, and leaving the scenes, clear the tile slots and the scene's
// background: there is no cell left to compare, the next map built from a tile slot is looked up in
// slot 0 again, and a background of the slot's tileset is then read from the data and shows whole.
TEST_F(TileMapTest, ABackgroundWithoutATilesetAndLeavingTheScenesClearTheTileSlots) {
    struct Case {
        const char* name;
        void (*clear)();
        bool forgetsTheScene;  // its room and trigger rules
    };
    const Case cases[] = {
        {"leaving the scenes", [] { Game::unloadScenes(); }, true},
        {"a background without a tileset", [] { Game::setupBackground(-1, kLeftHalf, kTile, kTile, 0); }, false},
    };
    for (const Case& c : cases) {
        Game::clearTileSlots();
        loadTileSlot({kLeftHalf, kRightHalf});
        Game::setupBackground(kTilesetEntry, kLeftHalf, kTile, kTile, 1);
        Game::buildMapFromTileSlot(intArrayOf({kLeftHalf, kRightHalf}), 0, 1, true);
        ASSERT_NE(Game::compareTileCell(0), -1) << c.name;
        auto* tileset = static_cast<Sprite*>((*statics.references.sceneTileset)[0]);
        ASSERT_NE(tileset->imageCaches, nullptr) << c.name;

        ObjectArray* rules = newObjectArray(0, 1);
        statics.references.actorTriggers = rules;
        ObjectArray* sprites = newObjectArray(0, 1);
        statics.references.levelSprites = sprites;
        c.clear();
        EXPECT_EQ((*statics.references.backgroundActors)[0] == nullptr, c.forgetsTheScene) << c.name;
        EXPECT_EQ(statics.references.levelSprites == nullptr, c.forgetsTheScene) << c.name << ": the level's sprites";
        EXPECT_EQ(statics.references.actorTriggers == nullptr, c.forgetsTheScene) << c.name;
        EXPECT_EQ(Game::compareTileCell(0), -1) << c.name << ": no cell to compare";
        EXPECT_EQ(tileset->imageCaches, nullptr) << c.name << ": the tileset's images let go";
        backBufferPixel(10, 100) = 0x1234;
        Game::blitTileCache(0, 64, 800, 324);
        EXPECT_EQ(backBufferPixel(10, 100), 0x1234) << c.name << ": no background drawn";
        takeDebugOutput();
        IntArray* ids = intArrayOf({kRightHalf});
        Game::buildMapFromTileSlot(ids, 0, 0, false);
        EXPECT_EQ(takeDebugOutput().find("not in tile slot"), std::string::npos) << c.name;
        EXPECT_EQ((*ids)[0], 1) << c.name << ": found in slot 0's list";
        // The slot's pieces and their sizes are gone with it: a map made from it now has no tiles.
        Game::buildMapFromTileSlot(intArrayOf({kRightHalf}), 0, 0, true);
        EXPECT_TRUE(sceneMap().empty()) << c.name << ": no piece sizes left";
        (*statics.references.sceneMap)[0] = nullptr;

        // The next scene's room (leaving the scenes forgot the room actor and its backdrop colour).
        CActor* room = ActorRecord(kBackgroundWords).with(BackgroundWord::backdropColour, kBackground).build();
        (*statics.references.backgroundActors)[0] = room;
        Game::setupBackground(kTilesetEntry, kLeftHalf, kTile, kTile, 0);
        ASSERT_EQ(sceneMap().size(), static_cast<std::size_t>(kHalfHeight)) << c.name;
        EXPECT_EQ(sceneMap()[0].size(), static_cast<std::size_t>(kHalfWidth)) << c.name << ": the new map, not the old";
        (*statics.references.sceneMap)[0] = nullptr;
        Game::loadMap(intArrayOf({kLeftHalf, kRightHalf}), 0, 0, true);
        setView(400 + 3 * kTile, 162 + 2 * kTile, 0, 0);
        Game::resetTileScroll();
        Game::updateTileCache(true);
        Game::blitTileCache(0, 64, 800, 324);
        EXPECT_EQ(wrongViewPixels(kColours), 0) << c.name << ": the data's tileset in its own palette";
    }
}

// Clearing forgets the background of every scene slot (its map, its tileset with the tileset's images,
// its sizes) and every tile slot (its tileset, its maps and their sizes), and goes back to scene slot 0 and
// tile slot 0.
TEST_F(TileMapTest, ClearingForgetsEverySceneSlotsBackgroundAndEveryTileSlot) {
    const std::pair<const char*, void (*)()> clears[] = {
        {"leaving the scenes", [] { Game::unloadScenes(); }},
        {"a background without a tileset", [] { Game::setupBackground(-1, kLeftHalf, kTile, kTile, 0); }},
        {"clearing the tile slots", [] { Game::clearTileSlots(); }},
    };
    for (const auto& [what, clear] : clears) {
        Game::clearTileSlots();
        loadTileSlot({kJoinA, kJoinB});
        std::vector<Sprite*> tilesets;
        for (int32_t slot = 0; slot < kSceneSlots; ++slot) {
            statics.sceneSlot = slot;
            Game::setupBackground(kUndividingTilesetEntry, kJoinA, kUndividingTile, kUndividingTile, 0);
            tilesets.push_back(static_cast<Sprite*>((*statics.references.sceneTileset)[slot]));
            ASSERT_NE(tilesets.back()->imageCaches, nullptr) << what << " " << slot;
        }
        for (IntArray* sizes : {statics.references.tileSlotTileWidth, statics.references.tileSlotTileHeight,
                                statics.references.tileSlotPieceWidth, statics.references.tileSlotPieceHeight}) {
            (*sizes)[kTileSlots - 1] = 5;
        }
        (*statics.references.tileSlotSprites)[kTileSlots - 1] = tilesets[0];
        (*statics.references.tileSlotPieces)[kTileSlots - 1] = (*statics.references.tileSlotPieces)[0];
        statics.sceneSlot = kSceneSlots - 1;
        statics.tileSlotCount = kTileSlots - 1;
        clear();
        EXPECT_EQ(statics.sceneSlot, 0) << what;
        EXPECT_EQ(statics.tileSlotCount, 0) << what;
        for (int32_t slot = 0; slot < kSceneSlots; ++slot) {
            EXPECT_EQ((*statics.references.sceneMap)[slot], nullptr) << what << ": scene slot " << slot;
            EXPECT_EQ((*statics.references.sceneTileset)[slot], nullptr) << what << ": scene slot " << slot;
            EXPECT_EQ(tilesets[static_cast<std::size_t>(slot)]->imageCaches, nullptr)
                << what << ": scene slot " << slot;
            for (IntArray* sizes : {statics.references.sceneTileWidth, statics.references.sceneTileHeight,
                                    statics.references.scenePieceWidth, statics.references.sceneMapHeight,
                                    statics.references.sceneMapWidth}) {
                EXPECT_EQ((*sizes)[slot], 0) << what << ": scene slot " << slot;
            }
        }
        for (int32_t slot = 0; slot < kTileSlots; ++slot) {
            EXPECT_EQ((*statics.references.tileSlotSprites)[slot], nullptr) << what << ": tile slot " << slot;
            EXPECT_EQ((*statics.references.tileSlotPieces)[slot], nullptr) << what << ": tile slot " << slot;
            for (IntArray* sizes : {statics.references.tileSlotTileWidth, statics.references.tileSlotTileHeight,
                                    statics.references.tileSlotPieceWidth, statics.references.tileSlotPieceHeight}) {
                EXPECT_EQ((*sizes)[slot], 0) << what << ": tile slot " << slot;
            }
        }
    }
}

// A background's tileset is looked for in every tile slot, passing over one whose tileset is not loaded:
// the slot found is the one the map's tiles come from. Ids past the count of a slot's list are not
// in it.
TEST_F(TileMapTest, ABackgroundsTilesetIsFoundInAnyTileSlot) {
    Game::clearTileSlots();
    loadTileSlot({kJoinA, kJoinB});
    auto& refs = statics.references;
    // Tile slot 2 takes what slot 0 loaded; slot 0 keeps the tileset's id without its sprite or maps,
    // slot 1 holds another tileset.
    (*refs.tileSlotTilesets)[2] = kTilesetEntry;
    (*refs.tileSlotMaps)[2] = (*refs.tileSlotMaps)[0];
    (*refs.tileSlotSprites)[2] = (*refs.tileSlotSprites)[0];
    (*refs.tileSlotPieces)[2] = (*refs.tileSlotPieces)[0];
    for (IntArray* sizes : {refs.tileSlotTileWidth, refs.tileSlotTileHeight, refs.tileSlotPieceWidth,
                            refs.tileSlotPieceHeight}) {
        (*sizes)[2] = (*sizes)[0];
    }
    (*refs.tileSlotSprites)[0] = nullptr;
    (*refs.tileSlotPieces)[0] = nullptr;
    (*refs.tileSlotTilesets)[1] = kUndividingTilesetEntry;
    Sprite* other = Game::loadSprite(kUndividingTilesetEntry, -1, true, false);
    (*refs.tileSlotSprites)[1] = other;
    takeDebugOutput();
    Game::setupBackground(kTilesetEntry, kJoinB, kUndividingTile, kUndividingTile, 0);
    EXPECT_EQ(statics.tileSlotCount, 2);
    EXPECT_EQ((*refs.sceneTileset)[0], (*refs.tileSlotSprites)[2]);
    EXPECT_EQ(sceneMap(), (std::vector<std::vector<int16_t>>{{4, 5}, {0x4001, 0}}));
    EXPECT_EQ((std::vector<int32_t>{(*refs.sceneTileWidth)[0], (*refs.sceneTileHeight)[0]}),
              (std::vector<int32_t>{kTile, kTile}));
    EXPECT_EQ(takeDebugOutput(), "");
    // An id left in the list past its count.
    auto* list = static_cast<IntArray*>((*refs.tileSlotMaps)[2]);
    (*list)[2] = kCandidate;
    IntArray* ids = intArrayOf({kCandidate});
    Game::buildMapFromTileSlot(ids, 0, 0, true);
    EXPECT_EQ(sceneMap(), (std::vector<std::vector<int16_t>>{{-1, -1}, {-1, -1}}));
    EXPECT_EQ((*ids)[0], kCandidate);
    EXPECT_EQ(takeDebugOutput(), "map piece " + std::to_string(kCandidate) + ": not in tile slot 2\n");
}

// A background whose tileset a tile slot holds is drawn with the slot's tileset, in the palette the
// background asks for.
TEST_F(TileMapTest, ABackgroundFromATileSlotShowsInTheSlotsTilesetAndPalette) {
    Game::clearTileSlots();
    loadTileSlot({kLeftHalf, kRightHalf});
    Game::setupBackground(kTilesetEntry, kLeftHalf, kTile, kTile, 1);
    // The scene takes the slot's own tileset rather than loading it again.
    EXPECT_EQ((*statics.references.sceneTileset)[statics.sceneSlot], (*statics.references.tileSlotSprites)[0]);
    Game::buildMapFromTileSlot(intArrayOf({kLeftHalf, kRightHalf}), 0, 1, true);
    setView(400 + 3 * kTile, 162 + 2 * kTile, 0, 0);
    Game::resetTileScroll();
    Game::updateTileCache(true);
    Game::blitTileCache(0, 64, 800, 324);
    EXPECT_EQ(wrongViewPixels(kOtherColours), 0);
}

// ... and in the slot's tile size, whatever size the background names: the map's tiles of 36 stand at
// 36-pixel steps across and down.
TEST_F(TileMapTest, ABackgroundFromATileSlotTakesTheSlotsTileSize) {
    Game::clearTileSlots();
    loadTileSlot({kJoinA, kJoinB});
    Game::setupBackground(kTilesetEntry, kJoinA, kUndividingTile, kUndividingTile - 2, 0);
    Game::buildMapFromTileSlot(intArrayOf({kJoinA, kJoinB}), 0, 0, true);
    setView(400, 162, 0, 0);  // the map's top left corner at the view's
    Game::resetTileScroll();
    Game::updateTileCache(true);
    Game::blitTileCache(0, 64, 800, 324);
    // The map {1, -1, 4, 5}, {2, 3, 0x4001, 0}: -1 shows the room's backdrop colour.
    const uint16_t backdrop = rgb565(kBackground);
    auto colour = [](std::size_t k) { return rgb565(kColours[k]); };
    const std::vector<std::vector<int32_t>> seen = {
        {backBufferPixel(34, 64 + 5), backBufferPixel(38, 64 + 5), backBufferPixel(70, 64 + 5),
         backBufferPixel(74, 64 + 5), backBufferPixel(142, 64 + 5), backBufferPixel(146, 64 + 5)},
        {backBufferPixel(5, 64 + 34), backBufferPixel(5, 64 + 38), backBufferPixel(5, 64 + 70),
         backBufferPixel(5, 64 + 74)},
    };
    const std::vector<std::vector<int32_t>> expected = {
        {colour(1), backdrop, backdrop, colour(4), colour(5), 0},
        {colour(1), colour(2), colour(2), 0},
    };
    EXPECT_EQ(seen, expected);
}

// The cache blitted into the view shows the map as a direct render would, every pixel of the view,
// after any scrolling; past the map the view is black. The map is 60 x 20 tiles, wider and higher than
// the 828 x 324 cache: a view whose left edge is 29 to 35 pixels into a column of 36 touches 24
// columns, one whose top edge is inside a row of 36 touches 10 rows, and tiles of 32 do not divide the
// cache at all. Glides pass the view over every scroll position across and down the map, one pixel a
// frame; random jumps and steps (with a shake) come from any place, before and past the map too.
TEST_F(TileMapTest, ScrolledCacheShowsTheMap) {
    struct Case {
        const char* what;
        int32_t tilesetEntry;
        int32_t tile;
    };
    for (const Case& c :
         {Case{"tiles of 36", kTilesetEntry, kTile}, Case{"tiles of 32", kUndividingTilesetEntry, kUndividingTile}}) {
        makeMapOfBothHalves(c.tilesetEntry, c.tile);
        const int32_t mapWidth = 2 * kHalfWidth * c.tile;
        const int32_t mapHeight = kHalfHeight * c.tile;
        struct Glide {
            const char* what;
            int32_t fromX, fromY, stepX, stepY, frames;
        };
        // Across at a top 17 pixels into a row, down at a left edge 30 pixels into a column, each way.
        const Glide glides[] = {
            {"right", 400, 162 + 17, 1, 0, mapWidth - 800},
            {"left", mapWidth - 400, 162 + 17, -1, 0, mapWidth - 800},
            {"down", 400 + 30, 162, 0, 1, mapHeight - 324},
            {"up", 400 + 30, mapHeight - 162, 0, -1, mapHeight - 324},
        };
        for (const Glide& glide : glides) {
            setView(glide.fromX, glide.fromY, 0, 0);
            Game::resetTileScroll();
            for (int32_t frame = 0; frame <= glide.frames; ++frame) {
                setView(glide.fromX + frame * glide.stepX, glide.fromY + frame * glide.stepY, 0, 0);
                Game::updateTileCache(true);
                Game::blitTileCache(0, 64, 800, 324);
                ASSERT_EQ(wrongViewPixels(kColours, c.tile), 0)
                    << c.what << ": gliding " << glide.what << ", centre " << statics.viewCentreX << ","
                    << statics.viewCentreY;
            }
        }
        std::mt19937 random(23);
        auto between = [&random](int32_t low, int32_t high) {
            return std::uniform_int_distribution<int32_t>(low, high)(random);
        };
        for (int32_t sequence = 0; sequence < 4; ++sequence) {
            setView(400, 162, 0, 0);
            Game::resetTileScroll();
            for (int32_t step = 0; step < 12; ++step) {
                // Far jumps (past the whole cache), and small steps either way; centres left of and
                // above the map too.
                if (step % 3 == 0) {
                    setView(between(-200, mapWidth + 200), between(-150, mapHeight + 100), between(-3, 3),
                            between(-2, 2));
                } else {
                    setView(statics.viewCentreX + between(-90, 90), statics.viewCentreY + between(-40, 40),
                            between(-3, 3), between(-2, 2));
                }
                Game::updateTileCache(true);
                Game::blitTileCache(0, 64, 800, 324);
                ASSERT_EQ(wrongViewPixels(kColours, c.tile), 0)
                    << c.what << ": sequence " << sequence << " step " << step << " centre " << statics.viewCentreX
                    << "," << statics.viewCentreY;
            }
        }
    }
}

// A scene narrower than the band narrows the view to its map. The background lies where the scene's
// actors do: a hotspot's picture (a white tile-sized square) at a map point covers that point's tile
// with the tiles around it beside it, and the view shows the whole map from its left edge.
TEST_F(TileMapTest, ANarrowScenesBackgroundLiesUnderItsActors) {
    Game::clearTileSlots();
    Game::setupBackground(kTilesetEntry, kNarrow, kTile, kTile, 0);
    auto* room = static_cast<CActor*>((*statics.references.backgroundActors)[0]);
    room->kind = ACTOR_BACKGROUND;
    setRecordWord(room, ActorWord::state, ACTOR_VISIBLE);
    constexpr int32_t kColumn = 3;
    constexpr int32_t kRow = 2;
    CActor* hotspot = hotspotRecord(1, kColumn * kTile, kRow * kTile, kTile, kTile).build();
    hotspot->kind = ACTOR_HOTSPOT;
    hotspot->linkIndex = -1;
    setRecordWord(hotspot, ActorWord::state, ACTOR_VISIBLE);
    Image* picture = Image::createImage(kTile, kTile);
    hotspot->snapshot = picture;
    Graphics* pictureGraphics = Image::getGraphics(picture);
    Graphics::setColor(pictureGraphics, 0xFFFFFF);
    Graphics::fillRect(pictureGraphics, 0, 0, kTile, kTile);
    ObjectArray* tables = newObjectArray(0, 1);
    statics.references.levelActors = tables;
    ObjectArray* actors = newObjectArray(0, 2);
    (*tables)[0] = actors;
    (*actors)[0] = room;
    (*actors)[1] = hotspot;
    // The location view's set-up of the band, its camera on the scene's middle.
    statics.scrollRight = -1;
    screens::setUpSceneBand();
    ASSERT_EQ((std::vector<int32_t>{statics.viewX, statics.viewWidth}),
              (std::vector<int32_t>{0, kNarrowWidth * kTile}));
    Game::setCameraNow(kNarrowWidth * kTile / 2, 162);
    Game::resetTileScroll();
    Graphics* screen = statics.references.drawGraphics;
    Graphics::setClip(screen, 0, 0, 800, 480);
    Graphics::setColor(screen, 0x808080);
    Graphics::fillRect(screen, 0, 0, 800, 480);
    Game::paintActors(-1, 0, true, 0);
    int32_t wrong = 0;
    std::string first;
    for (int32_t y = 0; y < 324; ++y) {
        for (int32_t x = 0; x < kNarrowWidth * kTile; ++x) {
            const bool underHotspot = x / kTile == kColumn && y / kTile == kRow;
            const uint16_t want = underHotspot ? 0xFFFF : rgb565(kColours[static_cast<std::size_t>(
                                                              narrowTile(x / kTile, y / kTile))]);
            if (backBufferPixel(x, 64 + y) != want && wrong++ == 0) {
                first = std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "first at " << first;
}

// The cache is blitted into the rectangle asked for, its top kept within the view: from the view's
// top at the highest, and no lower than leaves its height inside the view. Outside it the screen keeps
// what it showed.
TEST_F(TileMapTest, TheBlitStaysInsideItsRectangleAndTheView) {
    makeMapOfBothHalves();
    setView(400, 162, 0, 0);
    Game::resetTileScroll();
    Game::updateTileCache(true);
    struct Case {
        int32_t x, y, width, height;
        int32_t top;  // where the blit lands
    };
    const Case cases[] = {
        {0, 64, 800, 324, 64}, {0, 40, 800, 100, 64}, {0, 150, 800, 100, 150},
        {0, 300, 800, 100, 288}, {100, 64, 700, 324, 64}, {5, 200, 600, 188, 200},
    };
    for (const Case& c : cases) {
        Graphics* screen = statics.references.drawGraphics;
        Graphics::setClip(screen, 0, 0, 800, 480);
        Graphics::setColor(screen, 0xFFFFFF);
        Graphics::fillRect(screen, 0, 0, 800, 480);
        Game::blitTileCache(c.x, c.y, c.width, c.height);
        std::vector<int32_t> rows;     // the first and last rows blitted at the middle column
        std::vector<int32_t> columns;  // the first and last columns blitted on the blit's first row
        for (int32_t y = 0; y < 480; ++y) {
            if (backBufferPixel(400, y) != 0xFFFF && (rows.empty() || backBufferPixel(400, y - 1) == 0xFFFF)) {
                rows.push_back(y);
            }
            if (backBufferPixel(400, y) != 0xFFFF && (y == 479 || backBufferPixel(400, y + 1) == 0xFFFF)) {
                rows.push_back(y);
            }
        }
        for (int32_t x = 0; x < 800; ++x) {
            if (backBufferPixel(x, c.top) != 0xFFFF && (columns.empty() || backBufferPixel(x - 1, c.top) == 0xFFFF)) {
                columns.push_back(x);
            }
            if (backBufferPixel(x, c.top) != 0xFFFF && (x == 799 || backBufferPixel(x + 1, c.top) == 0xFFFF)) {
                columns.push_back(x);
            }
        }
        EXPECT_EQ(rows, (std::vector<int32_t>{c.top, c.top + c.height - 1})) << c.x << "," << c.y;
        EXPECT_EQ(columns, (std::vector<int32_t>{c.x, c.x + c.width - 1})) << c.x << "," << c.y;
    }
    // What lands there is the map as the view shows it.
    Game::blitTileCache(0, 64, 800, 324);
    EXPECT_EQ(wrongViewPixels(kColours), 0);
}

// A view wholly before the map or wholly past it is black all over, whatever the cache held.
TEST_F(TileMapTest, AViewWhollyOffTheMapIsBlack) {
    makeMapOfBothHalves();
    const int32_t mapWidth = 2 * kHalfWidth * kTile;
    for (int32_t centreX : {-500, mapWidth + 500}) {
        setView(400, 162, 0, 0);
        Game::resetTileScroll();
        Game::updateTileCache(true);  // the cache holds the map's first view
        setView(centreX, 162, 0, 0);
        Game::updateTileCache(true);
        Game::blitTileCache(0, 64, 800, 324);
        EXPECT_EQ(wrongViewPixels(kColours), 0) << centreX;
    }
}

// In a view that starts right of the screen's left edge, black covers only the part before or past
// the map, not the map beside it.
TEST_F(TileMapTest, AViewRightOfTheScreensEdgeIsBlackOnlyOffTheMap) {
    makeMapOfBothHalves();
    const int32_t mapWidth = 2 * kHalfWidth * kTile;
    for (int32_t centreX : {100, mapWidth - 100}) {  // the map's left edge at screen x 300, its right at 500
        setView(400, 162, 0, 0);
        Game::resetTileScroll();
        Game::updateTileCache(true);  // the cache holds the map's first view
        setView(centreX, 162, 0, 0);
        Game::updateTileCache(true);
        Game::blitTileCache(0, 64, 800, 324);
        Graphics* screen = statics.references.drawGraphics;
        Graphics::setClip(screen, 0, 0, 800, 480);
        Graphics::setColor(screen, 0xFFFFFF);  // stale pixels in the view
        Graphics::fillRect(screen, 100, 64, 700, 324);
        Game::blitTileCache(100, 64, 700, 324);
        EXPECT_EQ(wrongViewPixels(kColours), 0) << centreX;
    }
}

// The room actor paints the background, through the tile cache, when the scene is painted with its
// background on layer 0; without the background, on another layer or hidden, it paints nothing.
TEST_F(TileMapTest, TheRoomActorPaintsTheBackground) {
    Game::clearTileSlots();
    Game::setupBackground(kTilesetEntry, kJoinA, kTile, kTile, 0);
    auto* room = static_cast<CActor*>((*statics.references.backgroundActors)[0]);
    room->kind = ACTOR_BACKGROUND;
    ObjectArray* tables = newObjectArray(0, 1);
    statics.references.levelActors = tables;
    ObjectArray* actors = newObjectArray(0, 1);
    (*tables)[0] = actors;
    (*actors)[0] = room;
    setView(400, 162, 0, 0);
    Game::resetTileScroll();
    struct Case {
        const char* what;
        int16_t flags;  // the state word
        int32_t layer;
        bool withBackground;
        bool painted;
    };
    const Case cases[] = {
        {"layer 0 with the background", ACTOR_VISIBLE, 0, true, true},
        {"without the background", ACTOR_VISIBLE, 0, false, false},
        {"another layer", ACTOR_VISIBLE, 3, true, false},
        {"hidden", 0, 0, true, false},
    };
    // The view's left edge is at scene x 0: the map's first tile (colour 1) is at the view's corner.
    const uint16_t tile = rgb565(kColours[1]);
    for (const Case& c : cases) {
        Graphics* screen = statics.references.drawGraphics;
        Graphics::setClip(screen, 0, 0, 800, 480);
        Graphics::setColor(screen, 0);
        Graphics::fillRect(screen, 0, 0, 800, 480);
        setRecordWord(room, ActorWord::state, c.flags);
        Game::paintActors(-1, c.layer, c.withBackground, 0);
        EXPECT_EQ(backBufferPixel(5, 64 + 5), c.painted ? tile : 0) << c.what;
    }
    // During a flash the room actor's paint brings the flash's white over the view, tick by tick.
    statics.references.currentGraphics = statics.references.drawGraphics;
    statics.flashDuration = 3;
    statics.flashPeriod = 2;
    statics.flashTick = 0;
    setRecordWord(room, ActorWord::state, ACTOR_VISIBLE);
    Game::paintActors(-1, 0, true, 0);
    EXPECT_EQ(backBufferPixel(5, 64 + 5), 0xFFFF) << "the flash";
    EXPECT_EQ(statics.flashTick, 1);
    statics.flashTick = -1;
}

// Actors painted into the tile cache are painted with the view at the cache's top: the room actor's
// background comes out as it does when the view stands there, wherever the view stood before.
TEST_F(TileMapTest, TheRoomActorPaintsIntoTheTileCacheWithTheViewAtItsTop) {
    Game::clearTileSlots();
    Game::setupBackground(kTilesetEntry, kJoinA, kTile, kTile, 0);
    auto* room = static_cast<CActor*>((*statics.references.backgroundActors)[0]);
    room->kind = ACTOR_BACKGROUND;
    setRecordWord(room, ActorWord::state, ACTOR_VISIBLE);
    setRecordWord(room, ActorWord::layerBits, 1);
    ObjectArray* tables = newObjectArray(0, 1);
    statics.references.levelActors = tables;
    ObjectArray* actors = newObjectArray(0, 1);
    (*tables)[0] = actors;
    (*actors)[0] = room;
    statics.paintLayer = 0;
    auto cacheAfter = [this](bool intoTheCache) {
        Game::setViewport(0, intoTheCache ? 64 : 0, 800, 324);
        setView(400 + 50, 162 + 20, 0, 0);
        Game::resetTileScroll();
        if (intoTheCache) {
            Game::paintActorsToTileCache(1);
        } else {
            statics.references.drawGraphics = statics.references.tileCacheGraphics;
            Game::paintActors(1, 0, true, -64);
        }
        const Image* cache = statics.references.tileCache;
        const auto* pixels = static_cast<const uint16_t*>(cache->m_pixels->m_data);
        return std::vector<uint16_t>(pixels, pixels + cache->m_height * (cache->m_stride / 2));
    };
    const std::vector<uint16_t> atTheTop = cacheAfter(false);
    EXPECT_TRUE(cacheAfter(true) == atTheTop);
}

// A script that gives the background another palette: the scene shows the whole map in its colours
// on the next frame, wherever the view stands in the cache's ring.
TEST_F(TileMapTest, AScriptPaletteChangeShowsTheMapInTheNewColours) {
    makeMapOfBothHalves();
    // The tileset with both palettes ready, as a tile slot loads it.
    Sprite* tileset = Game::loadSprite(kTilesetEntry, -1, true, false);
    (*statics.references.sceneTileset)[0] = tileset;
    auto* room = static_cast<CActor*>((*statics.references.backgroundActors)[0]);
    room->kind = ACTOR_BACKGROUND;
    setRecordWord(room, ActorWord::id, kRoomId);
    ObjectArray* tables = newObjectArray(0, 1);
    statics.references.levelActors = tables;
    ObjectArray* actors = newObjectArray(0, 1);
    (*tables)[0] = actors;
    (*actors)[0] = room;
    struct Case {
        const char* name;
        int32_t centreX;
        int32_t centreY;
    };
    const Case cases[] = {
        {"at the scene's start", 400, 162},
        {"scrolled by part of a tile", 400 + 5 * kTile + 17, 162 + 11},
        {"scrolled past the cache's width", 400 + 30 * kTile + 7, 162},
    };
    for (const Case& c : cases) {
        Game::loadScripts(byteArrayOf(buildScripts(
            {{40, {commandTrack({{0, {scriptCommand(OP_SET_PALETTE, {kRoomId, 1})}}, {50, {}}})}}})));
        Sprite::setCurrentPalette(static_cast<Sprite*>((*statics.references.sceneTileset)[0]), 0);
        setRecordWord(room, BackgroundWord::palette, 0);
        setView(c.centreX, c.centreY, 0, 0);
        Game::resetTileScroll();
        Game::updateTileCache(true);
        Game::blitTileCache(0, 64, 800, 324);
        ASSERT_EQ(wrongViewPixels(kColours), 0) << c.name;
        Game::runScript(40);
        Game::scriptTick();
        Game::updateTileCache(true);  // the next frame's background
        Game::blitTileCache(0, 64, 800, 324);
        EXPECT_EQ(wrongViewPixels(kOtherColours), 0) << c.name;
    }
}

// A whole redraw of the cache (for the close-up views, which take the cache as the picture of the view
// and cut their snapshots from it) draws the view's part of the map into the cache from its top left
// corner: the ring's 24 columns and 10 rows from the view's first, the first ones cut by how far the
// view starts into them, so the whole 800 x 324 of the view is there wherever it starts. The cache past
// them keeps what it held, up to its last column and row.
TEST_F(TileMapTest, AWholeRedrawDrawsTheViewIntoTheCacheFromItsCorner) {
    makeMapOfBothHalves();
    const int32_t cacheWidth = Image::getWidth(statics.references.tileCache);
    const int32_t cacheHeight = Image::getHeight(statics.references.tileCache);
    const uint16_t held = rgb565(0xFF808080);
    // View centres: at the map's corner; 5 pixels into a column; 13 into a column and 11 into a row;
    // 30 into a column and 20 into a row (a view that touches 24 columns and 10 rows); 35 into a column
    // and 35 into a row; the view's right edge at the map's.
    const std::vector<std::vector<int32_t>> centres = {
        {400, 162},         {657, 270}, {1205, 173}, {400 + 3 * kTile + 30, 162 + 2 * kTile + 20},
        {400 + 35, 162 + 35}, {60 * kTile - 400, 162}};
    for (const std::vector<int32_t>& centre : centres) {
        Graphics* g = statics.references.tileCacheGraphics;
        Graphics::setClip(g, 0, 0, cacheWidth, cacheHeight);
        Graphics::setColor(g, 0x808080);
        Graphics::fillRect(g, 0, 0, cacheWidth, cacheHeight);
        setView(centre[0], centre[1], 0, 0);
        Game::redrawTileCache();
        const int32_t left = centre[0] - 400;
        const int32_t top = centre[1] - 162;
        const int32_t drawnWidth = std::min(24 * kTile - left % kTile, 2 * kHalfWidth * kTile - left);
        const int32_t drawnHeight = std::min(10 * kTile - top % kTile, kHalfHeight * kTile - top);
        EXPECT_GE(drawnWidth, 800) << centre[0] << "," << centre[1];
        EXPECT_GE(drawnHeight, 324) << centre[0] << "," << centre[1];
        int32_t wrong = 0;
        std::string first;
        for (int32_t y = 0; y < cacheHeight; ++y) {
            for (int32_t x = 0; x < cacheWidth; ++x) {
                const int32_t column = (left + x) / kTile;
                const int32_t tile = halfTile(column / kHalfWidth, column % kHalfWidth, (top + y) / kTile);
                const uint16_t want = x >= drawnWidth || y >= drawnHeight ? held
                                      : tile < 0 ? rgb565(kBackground)
                                                 : rgb565(kColours[static_cast<std::size_t>(tile)]);
                if (imagePixel(statics.references.tileCache, x, y) != want && wrong++ == 0) {
                    first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << centre[0] << "," << centre[1] << ": first at " << first;
    }
}

// Each scene slot has its own tile size: going back to a slot resizes the cache's ring to its tiles,
// so its map shows right at once.
TEST_F(TileMapTest, BackInASceneSlotTheRingTakesThatSlotsTiles) {
    makeMapOfBothHalves();  // slot 0: tiles of 36, a ring of 24 x 10
    statics.sceneSlot = 1;
    Game::setupBackground(kUndividingTilesetEntry, kLeftHalf, kUndividingTile, kUndividingTile, 0);
    ASSERT_EQ((std::vector<int32_t>{statics.tileCacheWidth, statics.tileCacheHeight}),
              (std::vector<int32_t>{26 * kUndividingTile, 12 * kUndividingTile}));
    statics.sceneSlot = 0;
    setView(400 + 3 * kTile, 162 + 2 * kTile, 0, 0);
    Game::resetTileScroll();
    EXPECT_EQ((std::vector<int32_t>{statics.tileCacheWidth, statics.tileCacheHeight}),
              (std::vector<int32_t>{24 * kTile, 10 * kTile}));
    Game::updateTileCache(true);
    Game::blitTileCache(0, 64, 800, 324);
    EXPECT_EQ(wrongViewPixels(kColours), 0);
}

// The cache's ring for a background's tiles: as many as a view of the scene band can touch (two more
// than the band holds whole, less one pixel), no more than the map has but never fewer than the
// 828 x 324 cache holds whole. Tiles of 36 divide the cache, yet a view starting inside one of them
// touches 24 columns and 10 rows. The cache image grows to hold the ring, in each direction on its own.
TEST_F(TileMapTest, TheRingHoldsTheTilesAViewCanTouch) {
    struct Case {
        const char* what;
        int32_t tileWidth, tileHeight;
        int32_t map;
        std::vector<int32_t> ring;   // width, height
        std::vector<int32_t> image;  // width, height
    };
    const Case cases[] = {
        {"tiles of 36", kTile, kTile, kLeftHalf, {24 * kTile, 10 * kTile}, {864, 360}},
        {"tiles of 36 on a map of 2 x 2", kTile, kTile, kJoinA, {23 * kTile, 9 * kTile}, {828, 324}},
        {"tiles of 32", 32, 32, kLeftHalf, {26 * 32, 12 * 32}, {832, 384}},
        {"tiles of 32 on a map of 2 x 2", 32, 32, kJoinA, {25 * 32, 10 * 32}, {828, 324}},
        {"tiles of 32 on a map of 11 rows", 32, 32, kElevenRows, {26 * 32, 11 * 32}, {832, 352}},
        {"only the rows grow", kTile, 32, kNarrow, {23 * kTile, 12 * 32}, {828, 384}},
        {"only the columns grow", 32, kTile, kNineRows, {26 * 32, 9 * kTile}, {832, 324}},
        {"tiles of 47 x 19", 47, 19, kLeftHalf, {19 * 47, 19 * 19}, {893, 361}},
    };
    for (const Case& c : cases) {
        Image* cache = Image::createImage(828, 324);
        statics.references.tileCache = cache;
        Graphics* graphics = Image::getGraphics(cache);
        statics.references.tileCacheGraphics = graphics;
        Game::clearTileSlots();
        Game::setupBackground(kUndividingTilesetEntry, c.map, c.tileWidth, c.tileHeight, 0);
        EXPECT_EQ((std::vector<int32_t>{statics.tileCacheWidth, statics.tileCacheHeight}), c.ring) << c.what;
        EXPECT_EQ((std::vector<int32_t>{Image::getWidth(statics.references.tileCache),
                                        Image::getHeight(statics.references.tileCache)}),
                  c.image)
            << c.what;
        // The cache's Graphics draws into the grown image, up to its last pixel.
        Graphics* g = statics.references.tileCacheGraphics;
        Graphics::setClip(g, 0, 0, c.image[0], c.image[1]);
        Graphics::setColor(g, 0xFFFFFF);
        Graphics::fillRect(g, c.image[0] - 1, c.image[1] - 1, 1, 1);
        EXPECT_EQ(imagePixel(statics.references.tileCache, c.image[0] - 1, c.image[1] - 1), 0xFFFF) << c.what;
    }
}

// A tile's top two bits flip its frame: horizontally, vertically or both; the other bits name the frame.
TEST_F(TileMapTest, ATilesTopBitsFlipItsFrame) {
    Game::clearTileSlots();
    Game::setupBackground(kQuadrantTilesetEntry, kFlippedTiles, kTile, kTile, 0);
    setView(400, 162, 0, 0);
    Game::resetTileScroll();
    Game::updateTileCache(true);
    // The quadrants' colours, top left, top right, bottom left, bottom right, of the map's four tiles.
    const std::vector<std::vector<int32_t>> expected = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 3, 0, 1}, {3, 2, 1, 0}};
    std::vector<std::vector<int32_t>> seen;
    for (int32_t k = 0; k < 4; ++k) {
        seen.emplace_back();
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{34, 1}, std::pair{1, 34}, std::pair{34, 34}}) {
            const uint16_t pixel = imagePixel(statics.references.tileCache, k * kTile + x, y);
            int32_t colour = -1;
            for (std::size_t c = 0; c < kColours.size(); ++c) {
                colour = rgb565(kColours[c]) == pixel ? static_cast<int32_t>(c) : colour;
            }
            seen.back().push_back(colour);
        }
    }
    EXPECT_EQ(seen, expected);
}

// An empty tile fills its cell, as wide and as high as the background's tiles, with the room's
// backdrop colour; a tile draws no more than 36 pixels across.
TEST_F(TileMapTest, AnEmptyTileFillsItsCellWithTheBackdropColour) {
    Game::clearTileSlots();
    Game::setupBackground(kTilesetEntry, kTruncated, 40, 30, 0);  // 2 x 2 empty tiles
    Graphics* g = statics.references.tileCacheGraphics;
    Graphics::setClip(g, 0, 0, 828, 324);
    Graphics::setColor(g, 0);
    Graphics::fillRect(g, 0, 0, 828, 324);
    setView(400, 162, 0, 0);
    Game::resetTileScroll();
    Game::updateTileCache(true);
    int32_t wrong = 0;
    for (int32_t y = 0; y < 80; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            const bool filled = x < 80 && x % 40 < 36 && y < 60;
            wrong += imagePixel(statics.references.tileCache, x, y) != (filled ? rgb565(kBackground) : 0) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(TileMapTest, ScrollingOneColumnDrawsOnlyThatColumn) {
    makeMapOfBothHalves();
    const int32_t ringWidth = statics.tileCacheWidth;
    const int32_t ringHeight = statics.tileCacheHeight;
    ASSERT_EQ((std::vector<int32_t>{ringWidth, ringHeight}), (std::vector<int32_t>{24 * kTile, 10 * kTile}));
    setView(400 + 5 * kTile, 162, 0, 0);
    Game::resetTileScroll();
    Game::updateTileCache(true);
    Graphics* g = statics.references.tileCacheGraphics;
    Graphics::setClip(g, 0, 0, ringWidth, ringHeight);
    Graphics::setColor(g, 0);
    Graphics::fillRect(g, 0, 0, ringWidth, ringHeight);
    setView(400 + 6 * kTile, 162, 0, 0);
    Game::updateTileCache(true);
    // Column 6 + 23 = 29 is new; its cache place is 29 x 36 mod 864 = 180.
    for (int32_t x = 0; x < ringWidth; x += 6) {
        for (int32_t y = 0; y < ringHeight; y += 6) {
            const bool inColumn = x >= 180 && x < 180 + kTile;
            const int32_t tile = halfTile(0, 29, y / kTile);
            const uint16_t want = inColumn ? rgb565(tile < 0 ? kBackground : kColours[static_cast<std::size_t>(tile)]) : 0;
            ASSERT_EQ(imagePixel(statics.references.tileCache, x, y), want) << x << "," << y;
        }
    }
}

// Each scroll draws, into the cache's ring, the map's tiles of the columns and rows it brings into the
// 24 x 10 tiles the cache holds, and nothing else: none past the map's edges.
TEST_F(TileMapTest, ScrollingDrawsOnlyTheColumnsAndRowsItBringsIn) {
    makeMapOfBothHalves();
    struct Case {
        const char* what;
        int32_t fromColumn, fromRow, toColumn, toRow;
    };
    const Case cases[] = {
        {"a column right", 5, 3, 6, 3},       {"a column left", 5, 3, 4, 3},
        {"a row down", 5, 3, 5, 4},           {"a row up", 5, 3, 5, 2},
        {"right and down", 5, 3, 6, 4},       {"two left and one up", 5, 3, 3, 2},
        {"into the first column", 1, 3, 0, 3}, {"into the first row", 5, 1, 5, 0},
        {"to the last column", 35, 3, 36, 3}, {"to the last row", 5, 9, 5, 10},
        {"past the map's right edge", 37, 3, 38, 3}, {"past the map's top", 5, 0, 5, -1},
        {"past the map's left edge", 0, 3, -1, 3},   {"past the map's bottom", 5, 11, 5, 12},
    };
    const int32_t mapColumns = 2 * kHalfWidth;
    const int32_t ringWidth = statics.tileCacheWidth;
    const int32_t ringHeight = statics.tileCacheHeight;
    const int32_t ringColumns = ringWidth / kTile;
    const int32_t ringRows = ringHeight / kTile;
    ASSERT_EQ((std::vector<int32_t>{ringColumns, ringRows}), (std::vector<int32_t>{24, 10}));
    auto inRange = [](int32_t value, int32_t first, int32_t count) { return value >= first && value < first + count; };
    for (const Case& c : cases) {
        setView(400 + c.fromColumn * kTile, 162 + c.fromRow * kTile, 0, 0);
        Game::resetTileScroll();
        Game::updateTileCache(true);
        Graphics* g = statics.references.tileCacheGraphics;
        Graphics::setClip(g, 0, 0, ringWidth, ringHeight);
        Graphics::setColor(g, 0);
        Graphics::fillRect(g, 0, 0, ringWidth, ringHeight);
        setView(400 + c.toColumn * kTile, 162 + c.toRow * kTile, 0, 0);
        Game::updateTileCache(true);
        int32_t wrong = 0;
        std::string first;
        for (int32_t y = 0; y < ringHeight; ++y) {
            // The map row the ring holds at this place after the scroll.
            const int32_t row = c.toRow + ((y / kTile - c.toRow) % ringRows + ringRows) % ringRows;
            for (int32_t x = 0; x < ringWidth; ++x) {
                const int32_t column =
                    c.toColumn + ((x / kTile - c.toColumn) % ringColumns + ringColumns) % ringColumns;
                const bool brought =
                    !inRange(column, c.fromColumn, ringColumns) || !inRange(row, c.fromRow, ringRows);
                const bool onMap = inRange(column, 0, mapColumns) && inRange(row, 0, kHalfHeight);
                const int32_t tile = halfTile(column / kHalfWidth, column % kHalfWidth, row);
                const uint16_t want = !brought || !onMap ? 0
                                      : tile < 0         ? rgb565(kBackground)
                                                         : rgb565(kColours[static_cast<std::size_t>(tile)]);
                if (imagePixel(statics.references.tileCache, x, y) != want && wrong++ == 0) {
                    first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << c.what << ": first at " << first;
    }
}

// A map built from a tile slot before any background made the scene's tables makes them itself.
TEST_F(TileMapTest, AMapFromATileSlotMakesTheScenesTablesWhenThereAreNone) {
    Game::clearTileSlots();
    loadTileSlot({kJoinA, kJoinB});
    statics.references.sceneTileset = nullptr;
    statics.references.sceneMap = nullptr;
    for (IntArray** table : {&statics.references.sceneTileWidth, &statics.references.sceneTileHeight,
                             &statics.references.scenePieceWidth, &statics.references.sceneMapHeight,
                             &statics.references.sceneMapWidth}) {
        *table = nullptr;
    }
    Game::buildMapFromTileSlot(intArrayOf({kJoinA, kJoinB}), 0, 0, true);
    ASSERT_NE(statics.references.sceneMap, nullptr);
    EXPECT_EQ(sceneMap(), (std::vector<std::vector<int16_t>>{{1, -1, 4, 5}, {2, 3, 0x4001, 0}}));
    ASSERT_NE(statics.references.sceneMapWidth, nullptr);
    EXPECT_EQ((*statics.references.sceneMapWidth)[0], 4);
}

// Without a tile cache (or nothing to draw on) the view is left as it was, even the part before the
// map that is otherwise blacked out.
TEST_F(TileMapTest, WithoutATileCacheTheViewIsLeftAlone) {
    makeMapOfBothHalves();
    setView(300, 162, 0, 0);  // the map starts 100 pixels into the view
    Game::updateTileCache(true);
    backBufferPixel(10, 100) = 0x1234;
    Game::blitTileCache(0, 64, 800, 324);
    ASSERT_EQ(backBufferPixel(10, 100), 0) << "before the map the view is black";
    backBufferPixel(10, 100) = 0x1234;
    statics.references.tileCache = nullptr;
    Game::blitTileCache(0, 64, 800, 324);
    EXPECT_EQ(backBufferPixel(10, 100), 0x1234);
}

// A background with a tile side below one, without a map, or with a cache of no width or height is
// not drawn: the view keeps what it showed, even the part before the map that is otherwise black.
TEST_F(TileMapTest, ABackgroundWithNothingToDrawLeavesTheViewAlone) {
    struct Case {
        const char* name;
        int32_t tileWidth, tileHeight;
        int32_t cacheWidth, cacheHeight;
        bool withMap;
    };
    const Case cases[] = {
        {"drawn", kTile, kTile, 828, 324, true},
        {"tiles of width 0", 0, kTile, 828, 324, true},
        {"tiles of height 0", kTile, 0, 828, 324, true},
        {"tiles of negative size", -kTile, -kTile, 828, 324, true},
        {"no map", kTile, kTile, 828, 324, false},
        {"a cache of no width", kTile, kTile, 0, 324, true},
        {"a cache of no height", kTile, kTile, 828, 0, true},
        {"tiles of side 1", 1, 1, 828, 324, true},
        {"a cache one pixel wide", kTile, kTile, 1, 324, true},
        {"a cache one pixel high", kTile, kTile, 828, 1, true},
    };
    for (const Case& c : cases) {
        makeMapOfBothHalves();
        (*statics.references.sceneTileWidth)[0] = c.tileWidth;
        (*statics.references.sceneTileHeight)[0] = c.tileHeight;
        if (!c.withMap) {
            (*statics.references.sceneMap)[0] = nullptr;
        }
        statics.tileCacheWidth = c.cacheWidth;
        statics.tileCacheHeight = c.cacheHeight;
        setView(300, 162, 0, 0);  // the map starts 100 pixels into the view
        backBufferPixel(10, 100) = 0x1234;
        Game::updateTileCache(true);
        Game::updateTileCache(false);
        Game::blitTileCache(0, 64, 800, 324);
        const bool drawn = c.tileWidth >= 1 && c.tileHeight >= 1 && c.withMap && c.cacheWidth >= 1 &&
                           c.cacheHeight >= 1;
        EXPECT_EQ(backBufferPixel(10, 100), drawn ? 0 : 0x1234) << c.name;
        statics.tileCacheWidth = 828;
        statics.tileCacheHeight = 324;
    }
}

TEST_F(TileMapTest, CompareTileCellStripesTheSecondPicture) {
    Game::loadMap(intArrayOf({kJoinA, kCandidate}), 0, 0, true);
    (*statics.references.sceneTileWidth)[0] = kTile;
    (*statics.references.sceneTileHeight)[0] = kTile;
    Graphics* g = statics.references.tileCacheGraphics;
    Graphics::setClip(g, 0, 0, 828, 324);
    Graphics::setColor(g, 0);
    Graphics::fillRect(g, 0, 0, 828, 324);
    struct Case {
        int32_t cell;
        int32_t result;
        uint32_t stripe;
        bool matched;
    };
    // 1 = 1 matches; -1 against 2 and the others differ.
    const Case cases[] = {{0, 25, 0x00FF00, true}, {1, 0, 0xFF6A00, false}, {3, 0, 0xFF6A00, false}};
    for (const Case& c : cases) {
        bool matched = !c.matched;
        EXPECT_EQ(Game::compareTileCell(c.cell, &matched), c.result) << c.cell;
        EXPECT_EQ(matched, c.matched) << c.cell;
        EXPECT_EQ(Game::compareTileCell(c.cell), c.result) << c.cell;
        const int32_t x = (2 + c.cell % 2) * kTile;
        const int32_t y = c.cell / 2 * kTile;
        EXPECT_EQ(imagePixel(statics.references.tileCache, x + 5, y + 4), rgb565(c.stripe)) << c.cell;
        EXPECT_EQ(imagePixel(statics.references.tileCache, x + 5, y + 5), 0) << c.cell;
        // The stripes run from the cell's first pixel row to its last pixel column, and stay in it.
        EXPECT_EQ(imagePixel(statics.references.tileCache, x, y), rgb565(c.stripe)) << c.cell;
        EXPECT_EQ(imagePixel(statics.references.tileCache, x + kTile - 1, y + kTile - 2), rgb565(c.stripe)) << c.cell;
        EXPECT_EQ(imagePixel(statics.references.tileCache, x + kTile - 1, y + kTile - 1), 0) << c.cell;
        EXPECT_EQ(imagePixel(statics.references.tileCache, x + kTile, y), 0) << c.cell;
        // Left of it: the first picture, or cell 0's stripe left of cell 1.
        EXPECT_EQ(imagePixel(statics.references.tileCache, x - 1, y), c.cell == 1 ? rgb565(0x00FF00) : 0) << c.cell;
    }
    // Cells before the first and past the last: none, and no stripes.
    for (int32_t cell : {-1, 4}) {
        Graphics::setClip(g, 0, 0, 828, 324);
        Graphics::setColor(g, 0);
        Graphics::fillRect(g, 0, 0, 828, 324);
        EXPECT_EQ(Game::compareTileCell(cell), -1) << cell;
        int32_t striped = 0;
        for (int32_t y = 0; y < 4 * kTile; ++y) {
            for (int32_t x = 0; x < 5 * kTile; ++x) {
                striped += imagePixel(statics.references.tileCache, x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(striped, 0) << cell;
    }
}

// A picture of one cell: the cell is the whole share, all of it when it matches and none when not.
TEST_F(TileMapTest, ACellOfAOneCellPictureIsTheWholeShare) {
    for (const auto& [candidate, share] : {std::pair{kOneTileA, 100}, std::pair{kOneTileB, 0}}) {
        Game::clearTileSlots();
        Game::loadMap(intArrayOf({kOneTileA, static_cast<uint32_t>(candidate)}), 0, 0, true);
        (*statics.references.sceneTileWidth)[0] = kTile;
        (*statics.references.sceneTileHeight)[0] = kTile;
        EXPECT_EQ(Game::compareTileCell(0), share) << candidate;
        EXPECT_EQ(Game::compareTileCell(1), -1) << candidate;
    }
}

// A mini-game timer reset runs its whole time again: 958 ms end on the 30th frame of 33 ms. The reset
// marks the timer's frame changed, so the bar is drawn again whole.
TEST_F(TileMapTest, AResetMiniGameTimerRunsItsWholeTimeAgain) {
    ObjectArray* layers = newObjectArray(0, kGuiLayerCount);
    statics.references.guiLayers = layers;
    ShortArray* timer = shortArrayOf(guiLayerShorts({GuiElementDefinition{}, GuiElementDefinition{}}));
    (*statics.references.guiLayers)[GUI_LAYER_TIMER] = timer;
    statics.frameDelta = 33;
    Game::startMinigameTimer(958, 100);
    for (int32_t frame = 0; frame < 10; ++frame) {
        Game::stepMinigameTimer();
    }
    ASSERT_FALSE(Game::testElementFlags(GUI_LAYER_TIMER, GUI_TIMER_FRAME, GUI_CHANGED));
    Game::resetMinigameTimer();
    EXPECT_TRUE(Game::testElementFlags(GUI_LAYER_TIMER, GUI_TIMER_FRAME, GUI_CHANGED));
    int32_t frames = 1;
    while (Game::stepMinigameTimer() && frames < 100) {
        ++frames;
    }
    EXPECT_EQ(frames, 30);
}

}  // namespace
