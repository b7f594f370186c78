// Arbitrary level actor records and map pieces, used as a scene uses them: every build step makes
// its actor table from the records, the sprite references are compacted and the scene set up; the
// two pieces are joined into the scene's map and kept as a tile slot's pieces, the map is built
// again from the slot, the tile cache is scrolled over it from views the input chooses, every cell
// is compared, and the actors are painted on every layer.
//
// The input: byte 0 the length n of the actor entry, byte 1 the length m of the first map piece,
// byte 2 the tile size, byte 3 a view seed, then n bytes of the actor entry, m bytes of the first
// piece, and the rest the second piece. The entries are put in "data.bar" as entries 40 (actors),
// 20 and 21 (the pieces). The seeds are entries the fixture builder writes
// (fuzz/make_seed_corpora.cpp).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/lcdui.h"
#include "fuzz/fuzz_host.h"
#include "game/game.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "runtime/arrays.h"
#include "tests/support/fixture_builder.h"

namespace {

constexpr std::size_t kPrefixSize = 4;
constexpr int32_t kActorEntry = 40;
constexpr int32_t kFirstPiece = 20;
constexpr int32_t kSecondPiece = 21;
// The game's instance makes an 800 x 480 back buffer, and the tile cache is 828 x 324.
constexpr FuzzRuntime kRuntime{1024 * 1024, 4 * 1024 * 1024, registerGameClasses};

void writeGameData(const Bytes& actors, const Bytes& first, const Bytes& second) {
    std::vector<Bytes> entries(kActorEntry + 1);
    entries[kActorEntry] = actors;
    entries[kFirstPiece] = first;
    entries[kSecondPiece] = second;
    std::vector<uint32_t> words;
    for (int index = 0; index <= kActorEntry; ++index) {
        words.push_back(dataIndexWord(0, index));
    }
    const Bytes archive = buildArchive({{"", buildDataIndex(1, words)}, {"0", buildDataPack(entries)}});
    writeProgramFile("data.bar", archive.data(), archive.size());
}

IntArray* pieceIds() {
    IntArray* ids = newIntArray(3);
    if (ids != nullptr) {
        (*ids)[0] = kFirstPiece;
        (*ids)[1] = kSecondPiece;
        (*ids)[2] = -1;
    }
    return ids;
}

// What no input changes: the game's instance with its back buffer, and the count of data entries.
// Every input starts from the state this leaves (fuzz_host.h).
void startUp() {
    Game* game = newObject<Game>();
    if (game == nullptr) {
        return;
    }
    Game::_init_(game);
    Game::countDataEntries();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < kPrefixSize) {
        return 0;
    }
    const std::size_t actorLength = std::min<std::size_t>(data[0], size - kPrefixSize);
    const std::size_t firstLength = std::min<std::size_t>(data[1], size - kPrefixSize - actorLength);
    const uint8_t* at = data + kPrefixSize;
    const Bytes actors(at, at + actorLength);
    const Bytes first(at + actorLength, at + actorLength + firstLength);
    const Bytes second(at + actorLength + firstLength, data + size);
    writeGameData(actors, first, second);
    runKeptInput(kRuntime, startUp, [data] {
        GameStatics& statics = Game::statics;
        if (statics.references.instance == nullptr) {
            return;
        }

        // The pack is held in memory, as a loading program's step holds one: the entries are then
        // read from it, not each from the archive file again (the file reading has its own targets).
        Game::loadDataPack(0);
        for (int32_t selector = BUILD_OBJECTS; selector <= BUILD_KIND9; ++selector) {
            Game::buildLevelActors(kActorEntry, selector);
        }
        Game::compactObjectSprites();
        Game::setupSceneActors();

        javax_microedition_lcdui_Image* cache = javax_microedition_lcdui_Image::createImage(828, 324);
        statics.references.tileCache = cache;
        javax_microedition_lcdui_Graphics* graphics =
            cache != nullptr ? javax_microedition_lcdui_Image::getGraphics(cache) : nullptr;
        statics.references.tileCacheGraphics = graphics;
        statics.tileCacheWidth = 828;
        statics.tileCacheHeight = 324;
        // A tile size of 0 or a negative one too: the background is then left undrawn.
        const int32_t tileSize = static_cast<int8_t>(data[2]);
        Game::loadMap(pieceIds(), 0, 0, true);
        (*statics.references.sceneTileWidth)[0] = tileSize;
        (*statics.references.sceneTileHeight)[0] = tileSize;

        // The same pieces as tile slot 0's, and the map built again from them.
        ObjectArray* maps = newObjectArray(0, kTileSlots);
        statics.references.tileSlotMaps = maps;
        IntArray* list = newIntArray(kTileSlotMaps + 1);
        (*statics.references.tileSlotMaps)[0] = list;
        (*list)[0] = kFirstPiece;
        (*list)[1] = kSecondPiece;
        (*list)[kTileSlotMaps] = 2;
        ObjectArray* pieces = newObjectArray(0, kTileSlots);
        statics.references.tileSlotPieces = pieces;
        for (IntArray** table : {&statics.references.tileSlotTileWidth, &statics.references.tileSlotTileHeight,
                                 &statics.references.tileSlotPieceWidth, &statics.references.tileSlotPieceHeight}) {
            IntArray* made = newIntArray(kTileSlots);
            *table = made;
        }
        (*statics.references.tileSlotTileWidth)[0] = tileSize;
        (*statics.references.tileSlotTileHeight)[0] = tileSize;
        Game::loadMapSet(pieceIds(), 0);
        Game::buildMapFromTileSlot(pieceIds(), 0, 0, true);

        statics.viewWidth = 800;
        statics.viewHeight = 324;
        statics.viewY = 64;
        statics.viewClip[1] = 64;
        statics.viewClip[2] = 800;
        statics.viewClip[3] = 324;
        Game::resetTileScroll();
        uint32_t seed = data[3];
        for (int32_t step = 0; step < 8; ++step) {
            seed = seed * 1103515245u + 12345u;
            statics.viewCentreX = static_cast<int32_t>(seed >> 8 & 0x1FFF) - 1000;
            statics.viewCentreY = static_cast<int32_t>(seed >> 20 & 0x7FF) - 300;
            statics.shakeX = static_cast<int32_t>(seed & 7) - 3;
            Game::updateTileCache(step % 4 != 3);
            Game::blitTileCache(0, 64, 800, 324);
        }
        for (int32_t cell = 0; Game::compareTileCell(cell) >= 0 && cell < 4096; ++cell) {
        }
        for (int32_t layer = 0; layer < 16; ++layer) {
            Game::paintActors(-1, layer, true, 0);
        }
        Game::unloadScenes();
    });
    return 0;
}
