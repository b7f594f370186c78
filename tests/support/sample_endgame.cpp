// The sample story: the city map, the two mini-games, the slider and the case end with its score.
//
// From the harbour front a town map leads to the city map (location 1), and the map to the places:
// the harbour hall (location 5), whose card table holds the pair game (location 8) and whose picture
// wall the picture comparison (location 7), the lighthouse (location 3) with its slider, and the
// town hall (location 13), where the report ends the case with its summary and score.
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "game/script/script.h"
#include "game/script/actions.h"
#include "tests/support/sample_story.h"

namespace {

using namespace sample;

constexpr int kTile = 32;
// Tile slots load 36-pixel tiles.
constexpr int kSlotTile = 36;

// Scenes and scripts of the chapter's places.
constexpr int kHallActors = 211;
constexpr int kHallScripts = 212;
constexpr int kPairsActors = 213;
constexpr int kPairsScripts = 214;
constexpr int kMapActors = 219;
constexpr int kMapScripts = 220;

// Pictures the actor types fix: the city map (type 3), the hall (type 1), the card table (type 8)
// and the cards (type 12).
constexpr int16_t kMapType = 3;
constexpr int kMapPicture = 184;
constexpr int kMapTiles = 172;
constexpr int16_t kHallType = 1;
constexpr int kHallPicture = 186;
constexpr int kHallTiles = 174;
constexpr int16_t kTableType = 8;
constexpr int kTablePicture = 189;
constexpr int kTableTiles = 176;
constexpr int16_t kCardType = 12;
constexpr int kCardSprite = 155;

// The places' own text packs, and the pack kept from the start that names the places.
constexpr int kMapTexts = 13;
constexpr int kHallTexts = 10;
constexpr int kGameTexts = 11;
constexpr int kPlaceNames = 20;

constexpr int kCards = 20;  // the largest board: 5 x 4

// The picture comparison: location 7's scene and scripts; its pictures are the tile slots location
// 5 loads (tilesets 71 to 75, maps 76 to 94). The comparison takes the tileset and the maps of its
// object's kind: kind 3, the chart's, tileset 75 with its one map, 94, which every candidate shows.
constexpr int kPicturesActors = 215;
constexpr int kPicturesScripts = 216;
constexpr int kFirstSlotTileset = 71;
constexpr int kFirstSlotMap = 76;
constexpr int kLastSlotMap = 94;
constexpr int kLocation5IconEntryA = 98;
constexpr int kLocation5IconEntryB = 95;
constexpr int kPictureTiles = 4;  // a picture is 4 x 4 tiles
// The compared object, the harbour's old chart (kChart), and the two copies it is compared with, each with
// its flag table: the name, no scripts, its number (the picture wall shows the objects numbered 1),
// no picture of its own, and its category.
constexpr int kChartCopies[] = {31, 32};
constexpr int kChartTables[] = {4, 24, 25};
constexpr int16_t kListed = 0x400;
constexpr int16_t kChartCategory = 3;
// The lighthouse (location 3): its lamp room, 25 x 10 tiles (type 6: map 182 on tileset 170), and
// its parts (type 14, sprite 157). The slider's actors are fixed by their place in the scene: the
// carriage 7, the arrows 9 and 10, and 17 to 21 moved with the carriage.
constexpr int kLighthouseActors = 217;
constexpr int kLighthouseScripts = 218;
constexpr int16_t kLighthouseType = 6;
constexpr int kLighthousePicture = 182;
constexpr int kLighthouseTiles = 170;
constexpr int16_t kPartsType = 14;
constexpr int kPartsSprite = 157;
// Text pack 12: the lighthouse's and the town hall's words.
constexpr int kLighthouseTexts = 12;

// The town hall (location 13), where the case is reported and ends: type 53 (map 181 on the hall's
// tileset 174).
constexpr int kTownHallActors = 221;
constexpr int kTownHallScripts = 222;
constexpr int16_t kTownHallType = 53;
constexpr int kTownHallPicture = 181;
constexpr int kTownHallTexts = 12;
// The mayor's question before the case is known: a notice of its own (menu template 12).
constexpr int kMayorsQuestionTemplate = 12;
// The case end's pages show sprite 135: frame 0 a star earned, frame 1 one not earned.
constexpr int kScoreSprite = 135;
// Flag 11 of table 0 (kCaseSolvedFlag) is the case's last stage: the end opens the best scores after
// the summary.

// Text pack 35: the popups' and pages' own words.
constexpr int kOwnTexts = 35;
// The mini-games' popups: the answer (template 1) and what to do after a loss (template 2), with
// their lists.
constexpr int kAnswerTemplate = 1;
constexpr int kAfterLossTemplate = 2;
constexpr int kAnswerList = 16;
constexpr int kAfterLossList = 17;

// A sprite of several palettes (a card's symbol is its palette).
Bytes paletteSprite(const std::vector<std::vector<uint32_t>>& palettes, std::vector<SpriteModule> modules,
                    const std::vector<std::vector<SpriteFrameElement>>& frames,
                    const std::vector<std::vector<std::pair<int, int>>>& animations) {
    SpriteDefinition sprite;
    sprite.encoding = 0x56F2;
    sprite.palettes = palettes;
    sprite.modules = std::move(modules);
    for (const std::vector<SpriteFrameElement>& elements : frames) {
        sprite.frames.push_back({static_cast<uint8_t>(elements.size()), static_cast<int16_t>(sprite.elements.size())});
        sprite.elements.insert(sprite.elements.end(), elements.begin(), elements.end());
    }
    for (const std::vector<std::pair<int, int>>& steps : animations) {
        sprite.animations.push_back({static_cast<uint8_t>(steps.size()), static_cast<int16_t>(sprite.steps.size())});
        for (auto [frame, duration] : steps) {
            sprite.steps.push_back({static_cast<uint8_t>(frame), static_cast<uint8_t>(duration)});
        }
    }
    return buildSprite(sprite);
}

// A tileset of `size`-pixel tiles, tile n painted by painters[n].
Bytes tileset(int size, const std::vector<uint32_t>& palette, const std::vector<std::function<int(int, int)>>& painters) {
    std::vector<SpriteModule> modules;
    std::vector<std::vector<SpriteFrameElement>> frames;
    for (std::size_t tile = 0; tile < painters.size(); ++tile) {
        modules.push_back(shapeModule(size, size, painters[tile]));
        frames.push_back({{static_cast<uint8_t>(tile), 0, 0, 0}});
    }
    return shapeSprite(palette, modules, frames, {});
}

std::function<int(int, int)> flat(int colour) {
    return [colour](int, int) { return colour; };
}

// A map of columns x rows whose tiles a function of (column, row) chooses.
Bytes tileMap(int columns, int rows, const std::function<int(int, int)>& tile) {
    std::vector<int16_t> tiles;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            tiles.push_back(static_cast<int16_t>(tile(column, row)));
        }
    }
    return buildMapPiece(static_cast<int8_t>(columns), static_cast<int8_t>(rows), tiles);
}

// A room background of the given type, visible on the first layer, with 32-pixel tiles, and its
// right softkey's entry (the places offer the in-game menu there; the games' boards, which a tap on
// that corner leaves, "Back").
std::vector<int16_t> background(int16_t type, int16_t title, int16_t cameraX, int16_t cameraY,
                                int16_t rightSoftkey = -1) {
    BackgroundRecord record;
    record.rightSoftkey = rightSoftkey;
    record.tileWidth = kTile;
    record.tileHeight = kTile;
    record.cameraX = cameraX;
    record.cameraY = cameraY;
    record.title = title;
    std::vector<int16_t> words = backgroundRecord(record);
    words[0] = type;
    words[4] = 1;
    words[6] = 0x4;
    return words;
}

HotspotRecord hotspot(int16_t id, int x, int y, int width, int height, int16_t name, int16_t barText, int16_t script) {
    HotspotRecord record;
    record.id = id;
    record.x = static_cast<int16_t>(x);
    record.y = static_cast<int16_t>(y);
    record.width = static_cast<int16_t>(width);
    record.height = static_cast<int16_t>(height);
    record.name = name;
    record.barText = barText;
    record.script = script;
    return record;
}

// A script of one command track whose keyframes hold the commands.
ScriptDefinition commands(uint16_t id, std::vector<ScriptKeyframe> keyframes) {
    return {id, {ScriptTrack{3, 0, 0, std::move(keyframes)}}};
}

// ---- The city map

// The places on the city map, each three tiles wide: its building on one row and its name on a
// plaque on the row below, both inside its sign (the lighthouse's tower stands two rows high).
struct MapPlace {
    const char* lettering;
    int column;
    int row;       // the building's row; the plaque's is the next
    int building;  // its building's three tiles (after kFirstBuildingTile); -1 the lighthouse's tower
};
constexpr MapPlace kMapOffice = {"HARBOUR\nOFFICE", 4, 5, 0};
constexpr MapPlace kMapHall = {"HARBOUR\nHALL", 12, 4, 1};
constexpr MapPlace kMapLighthouse = {"LIGHT\nHOUSE", 20, 4, -1};
constexpr MapPlace kMapTownHall = {"TOWN\nHALL", 7, 1, 2};
constexpr MapPlace kMapPlaces[] = {kMapOffice, kMapHall, kMapLighthouse, kMapTownHall};
constexpr int kPlaceWidth = 3 * kTile;
// The map's tiles: 0 sea, 1 land, 2 road, 3 quay, 4 roof, 5 the lighthouse's tower, 6 its lamp,
// then three per building (the office, the hall, the town hall) and three per plaque (in the order
// of kMapPlaces).
constexpr int kLampTile = 6;
constexpr int kFirstBuildingTile = 7;
constexpr int kFirstPlaqueTile = kFirstBuildingTile + 3 * 3;

// The harbour office: a tan house with a red roof, a door and lit windows.
int officeInk(int x, int y) {
    if (y < 12) {
        return y >= 2 && std::abs(2 * x - 95) <= 2 * (36 + (y - 2) * 12 / 10) ? 5 : 2;
    }
    if (x < 4 || x >= 92) {
        return 2;
    }
    if (x >= 44 && x < 52 && y >= 20) {
        return 10;
    }
    return (x % 16 >= 6 && x % 16 < 12 && y >= 16 && y < 23) ? 11 : 9;
}

// The harbour hall: a pale stone front of columns under a pediment, on steps.
int hallInk(int x, int y) {
    if (y < 12) {
        return y >= 1 && std::abs(2 * x - 95) <= 8 * y ? 13 : 2;
    }
    if (y >= 28) {
        return 13;
    }
    if (x < 4 || x >= 92) {
        return 2;
    }
    return x % 12 >= 3 && x % 12 < 8 ? 13 : 14;
}

// The town hall: a broad block of windows with a clock tower in the middle and a flag over it.
int townHallInk(int x, int y) {
    const int clockX = 2 * x - 95;
    const int clockY = 2 * y - 19;
    if (x >= 36 && x < 60 && y < 14) {
        if (clockX * clockX + clockY * clockY <= 14 * 14) {
            return (std::abs(clockX) <= 1 && clockY <= 0) || (std::abs(clockY) <= 1 && clockX >= 0) ? 0 : 6;
        }
        return y < 2 ? 5 : 13;
    }
    if (y < 14) {
        return 2;
    }
    if (x < 6 || x >= 90) {
        return 2;
    }
    return (x % 12 >= 4 && x % 12 < 8 && y >= 18 && y < 26) ? 14 : 13;
}

// The lighthouse's lamp: a yellow light under its cap, on a gallery over the tower.
int lampInk(int x, int y) {
    if (y < 8) {
        return x >= 12 && x < 20 && y >= 4 ? 5 : 1;
    }
    if (y < 18) {
        return x >= 10 && x < 22 ? 11 : 1;
    }
    if (y < 21) {
        return x >= 6 && x < 26 ? 6 : 1;
    }
    return x > 8 && x < 24 ? ((y / 8) % 2 == 0 ? 5 : 6) : 1;
}

// A place's name on its plaque.
int plaqueInk(const SpriteModule& name, int x, int y) {
    if (x == 0 || y == 0 || x == kPlaceWidth - 1 || y == kTile - 1) {
        return 3;
    }
    return moduleInk(name, x - (kPlaceWidth - name.width) / 2, y - (kTile - name.height) / 2) ? 6 : 12;
}

Bytes buildMapTiles() {
    const std::vector<uint32_t> palette = {0xFF000000, 0xFF2E86C1, 0xFF8BBF6A, 0xFFE8DCC0, 0xFF8C8C8C,
                                           0xFF9E2F2F, 0xFFFFFFFF, 0xFF1B5E8C, 0xFF6E9E52, 0xFFC9A36B,
                                           0xFF6B3B2A, 0xFFFFE066, 0xFF17324D, 0xFFE4DCCB, 0xFF5E5E5E};
    std::vector<std::function<int(int, int)>> painters = {
        [](int x, int y) { return (x + 2 * y) % 16 == 0 ? 7 : 1; },
        [](int x, int y) { return (x * 7 + y * 3) % 23 == 0 ? 8 : 2; }, flat(3), flat(4),
        [](int, int y) { return y % 8 < 2 ? 3 : 5; },
        [](int x, int y) { return (y / 8) % 2 == 0 && x > 8 && x < 24 ? 5 : (x > 8 && x < 24 ? 6 : 1); },
        lampInk};
    for (int (*building)(int, int) : {officeInk, hallInk, townHallInk}) {
        for (int part = 0; part < 3; ++part) {
            painters.push_back([building, part](int x, int y) { return building(part * kTile + x, y); });
        }
    }
    for (const MapPlace& place : kMapPlaces) {
        const SpriteModule name = letteringModule(place.lettering, 2);
        for (int part = 0; part < 3; ++part) {
            painters.push_back([name, part](int x, int y) { return plaqueInk(name, part * kTile + x, y); });
        }
    }
    return tileset(kTile, palette, painters);
}

// 25 x 10 tiles: the town on the land to the left and up, the harbour and the sea down and right,
// and the four places with their names.
Bytes buildCityMap() {
    return tileMap(25, 10, [](int column, int row) {
        for (std::size_t index = 0; index < std::size(kMapPlaces); ++index) {
            const MapPlace& place = kMapPlaces[index];
            const int part = column - place.column;
            if (part < 0 || part >= 3) {
                continue;
            }
            if (row == place.row + 1) {
                return kFirstPlaqueTile + 3 * static_cast<int>(index) + part;
            }
            if (place.building < 0) {
                if (part == 1 && row == place.row) {
                    return 5;
                }
                if (part == 1 && row == place.row - 1) {
                    return kLampTile;
                }
            } else if (row == place.row) {
                return kFirstBuildingTile + 3 * place.building + part;
            }
        }
        const bool sea = row >= 7 || (column >= 19 && row >= 3);
        if (sea) {
            return 0;
        }
        if (row == 6) {
            return 3;
        }
        if (row == 3 || column == 9) {
            return 2;
        }
        const bool house = (row == 1 || row == 4) && column % 3 != 0;
        return house ? 4 : 1;
    });
}

// The city map: a sign (hotspot) per place, the one of the place the player comes from in focus on
// arrival (the places' records name their signs).
void addCityMap(SampleStory& story) {
    story.put(kMapTiles, buildMapTiles());
    story.put(kMapPicture, buildCityMap());
    const int16_t name = story.addText(kPlaceNames, "Town map");
    story.setLocation(kCityMap, {1, 0, name, kMapActors, kMapScripts, kMapTexts << 8, 0, -1});
    auto text = [&story](const std::string& value) { return story.addText(kMapTexts, value); };
    const HotspotRecord office = hotspot(kOfficeSign, kMapOffice.column * kTile, kMapOffice.row * kTile, 3 * kTile, 2 * kTile,
                                         text("Harbour Office"), text("Back to the quay."), 1);
    const HotspotRecord hall = hotspot(kHallSign, kMapHall.column * kTile, kMapHall.row * kTile, 3 * kTile, 2 * kTile, text("Harbour hall"),
                                       text("Cards and pictures."), 2);
    const HotspotRecord lighthouse =
        hotspot(kLighthouseSign, kMapLighthouse.column * kTile, (kMapLighthouse.row - 1) * kTile, 3 * kTile, 3 * kTile, text("Lighthouse"),
                text("Its lamp is dark."), 3);
    const HotspotRecord townHall = hotspot(kTownHallSign, kMapTownHall.column * kTile, kMapTownHall.row * kTile, 3 * kTile, 2 * kTile, text("Town hall"),
                                           text("The mayor waits."), 4);
    story.actors[kMapActors] = {background(kMapType, name, 400, 162, kSampleMenuSoftkey), hotspotRecord(office), hotspotRecord(hall),
                                hotspotRecord(lighthouse), hotspotRecord(townHall)};
    story.scripts[kMapScripts] = {commands(1, {{0, {scriptCommand(OP_GO_TO_LOCATION, {1, 9})}}}),
                                  commands(2, {{0, {scriptCommand(OP_GO_TO_LOCATION, {1, 5})}}}),
                                  commands(3, {{0, {scriptCommand(OP_GO_TO_LOCATION, {1, 3})}}}),
                                  commands(4, {{0, {scriptCommand(OP_GO_TO_LOCATION, {1, 13})}}})};
    // The harbour front's town map, a board on the quay, opens the city map.
    const int16_t mapName = story.addText(0, "Town map");
    const int16_t mapBar = story.addText(0, "The town map.");
    story.actors.at(kOfficeActors).push_back(hotspotRecord(hotspot(540, 4 * kTile, 5 * kTile, 2 * kTile, 2 * kTile, mapName, mapBar, 30)));
    story.scripts.at(kOfficeScripts).push_back(commands(30, {{0, {scriptCommand(OP_GO_TO_LOCATION, {1, 1})}}}));
}

// ---- The harbour hall and its card table

// One of the old harbour charts on the picture wall: a pale frame, and on the paper a coast, the sea
// beyond it and a compass cross.
int chartInk(int x, int y) {
    if (x < 2 || y < 2 || x > 29 || y > 29) {
        return 1;
    }
    if (x < 4 || y < 4 || x > 27 || y > 27) {
        return 8;
    }
    if ((x == 22 && y >= 7 && y <= 13) || (y == 10 && x >= 19 && x <= 25)) {
        return 5;
    }
    const int coast = 8 + (y * 5) % 7 / 3 + y / 3;
    return x == coast ? 3 : x > coast ? 4 : 5;
}

Bytes buildHallTiles() {
    // 0 wall, 1 wainscot, 2 floor, 3 the card table's door, 4 a framed chart of the picture wall, 5
    // and 6 a door (its panels, and the panel with the handle), 7 and 8 a desk (its top with papers,
    // and its front on legs).
    const std::vector<uint32_t> palette = {0xFF000000, 0xFFC9A36B, 0xFF8A6A3F, 0xFF6B3B2A, 0xFF2E4A66,
                                           0xFFFFE8A0, 0xFF1B5E3A, 0xFF3C8C5A, 0xFF3A2418};
    const auto doorPanel = [](int x, int y) { return x < 3 || y < 3 || x > 28 || y > 28 ? 3 : 8; };
    return tileset(kTile, palette,
                   {[](int x, int) { return x % 16 == 0 ? 2 : 1; }, [](int, int y) { return y % 8 == 0 ? 3 : 2; },
                    [](int x, int y) { return (x + y) % 16 < 8 ? 3 : 2; },
                    [](int x, int y) { return x < 2 || y < 2 || x > 29 || y > 29 ? 5 : ((x / 8 + y / 8) % 2 == 0 ? 6 : 7); },
                    chartInk, doorPanel,
                    [doorPanel](int x, int y) { return x >= 20 && x < 26 && y >= 12 && y < 18 ? 5 : doorPanel(x, y); },
                    [](int x, int y) {
                        if (y < 16) {
                            return x >= 8 && x < 22 && y >= 11 ? 5 : (x % 16 == 0 ? 2 : 1);
                        }
                        return y < 20 ? (y == 16 ? 5 : 2) : (y == 20 || x < 1 || x > 30 ? 8 : 3);
                    },
                    [](int x, int y) {
                        if (y >= 8 && y < 11 && x > 10 && x < 21) {
                            return 5;
                        }
                        return x == 0 || x == 31 || y == 31 ? 8 : 3;
                    }});
}

Bytes buildHall() {
    return tileMap(25, 10, [](int column, int row) {
        if (row >= 8) {
            return 2;
        }
        // The way out: a door at the left end, under the card table's row.
        if (column <= 1 && row >= 5) {
            return column == 1 && row == 6 ? 6 : 5;
        }
        if (row == 7) {
            return 1;
        }
        if (column >= 4 && column <= 7 && row >= 3 && row <= 6) {
            return 3;
        }
        if (column >= 15 && column <= 19 && row >= 2 && row <= 5) {
            return 4;
        }
        return 0;
    });
}

// The card table: green felt.
Bytes buildTableTiles() {
    const std::vector<uint32_t> palette = {0xFF000000, 0xFF1B5E3A, 0xFF236B43};
    return tileset(kTile, palette, {[](int x, int y) { return (x / 4 + y / 4) % 2 == 0 ? 1 : 2; }});
}

// A card: its back (frame 0), its face with the symbol's colour (frame 1) and its face found (frame 2).
Bytes buildCards() {
    constexpr uint32_t kSymbols[] = {0xFFD03030, 0xFF2E86C1, 0xFF3CA050, 0xFFFFC020, 0xFF8E44AD, 0xFFFF7F27};
    std::vector<std::vector<uint32_t>> palettes;
    for (uint32_t symbol : kSymbols) {
        palettes.push_back({0x00000000, 0xFF17324D, 0xFF9CC3E0, 0xFFFFFFFF, symbol, 0xFFFFE066});
    }
    const std::vector<SpriteModule> modules = {
        shapeModule(44, 44, [](int x, int y) { return x < 2 || y < 2 || x > 41 || y > 41 ? 2 : ((x + y) % 8 < 2 ? 2 : 1); }),
        shapeModule(44, 44, [](int x, int y) {
            const int dx = 2 * x - 43;
            const int dy = 2 * y - 43;
            return x < 2 || y < 2 || x > 41 || y > 41 ? 2 : (dx * dx + dy * dy < 26 * 26 ? 4 : 3);
        }),
        shapeModule(44, 44, [](int x, int y) {
            const int dx = 2 * x - 43;
            const int dy = 2 * y - 43;
            return x < 3 || y < 3 || x > 40 || y > 40 ? 5 : (dx * dx + dy * dy < 26 * 26 ? 4 : 3);
        }),
    };
    const std::vector<std::vector<SpriteFrameElement>> frames = {{{0, 0, 0, 0}}, {{1, 0, 0, 0}}, {{2, 0, 0, 0}}};
    // 0 turned back after a wrong pair, 1 turned up, 2 found, 3 face down.
    return paletteSprite(palettes, modules, frames, {{{1, 8}, {0, 1}}, {{1, 1}}, {{2, 1}}, {{0, 1}}});
}

void addHarbourHall(SampleStory& story) {
    story.put(kHallTiles, buildHallTiles());
    story.put(kHallPicture, buildHall());
    const int16_t name = story.addText(kPlaceNames, "Harbour hall");
    // Its sign on the city map is the map's hotspot 501.
    story.setLocation(kHarbourHall, {1, 0, name, kHallActors, kHallScripts, kHallTexts << 8, 0, kHallSign});
    auto text = [&story](const std::string& value) { return story.addText(kHallTexts, value); };
    const HotspotRecord table = hotspot(510, 4 * kTile, 3 * kTile, 4 * kTile, 4 * kTile, text("Card table"),
                                        text("Pairs on the clock."), 1);
    const HotspotRecord wall = hotspot(511, 15 * kTile, 2 * kTile, 5 * kTile, 4 * kTile, text("Picture wall"),
                                       text("Old harbour charts."), 2);
    const HotspotRecord way = hotspot(512, 0, 5 * kTile, 2 * kTile, 3 * kTile, text("Door to the town"),
                                      text("Out to the town."), 3);
    story.actors[kHallActors] = {background(kHallType, name, 400, 162, kSampleMenuSoftkey), hotspotRecord(table), hotspotRecord(wall),
                                 hotspotRecord(way)};
    // The picture wall opens the case file on the pictures numbered 1 to compare (evidence pages,
    // listed objects).
    story.scripts[kHallScripts] = {commands(1, {{0, {scriptCommand(OP_GO_TO_LOCATION, {2, 8})}}}),
                                   commands(2, {{0, {scriptCommand(OP_OPEN_PAGED_BROWSER, {2, kListed, 1})}}}),
                                   commands(3, {{0, {scriptCommand(OP_GO_TO_LOCATION, {1, 1})}}})};

    // Location 8, the pair game: the felt, and the cards with their hotspots, which the game deals.
    story.put(kTableTiles, buildTableTiles());
    story.put(kTablePicture, tileMap(25, 10, [](int, int) { return 0; }));
    story.put(kCardSprite, buildCards());
    const int16_t tableName = story.addText(kPlaceNames, "Card table");
    story.setLocation(kCardTable, {1, 0, tableName, kPairsActors, kPairsScripts, kGameTexts << 8, 0, -1});
    std::vector<std::vector<int16_t>> actors = {background(kTableType, tableName, 400, 162, kSampleLeaveSoftkey)};
    for (int card = 0; card < kCards; ++card) {
        std::vector<int16_t> words = actorRecord(kCardType, static_cast<int16_t>(520 + card), 0, {0, 0, 0, 0, 0, 2});
        words[4] = 1;
        words[5] = 3;
        actors.push_back(words);
    }
    for (int card = 0; card < kCards; ++card) {
        HotspotRecord spot = hotspot(static_cast<int16_t>(550 + card), 0, 0, 44, 44, -1, -1, 1);
        spot.state = 0;
        actors.push_back(hotspotRecord(spot));
    }
    story.actors[kPairsActors] = actors;
    // Every card's hotspot turns it.
    story.scripts[kPairsScripts] = {commands(1, {{0, {scriptCommand(OP_MATCH_OBJECT)}}})};
}

}  // namespace

// ---- The picture comparison

// The tile slots' tilesets: 36-pixel tiles of sea, sand, a chart's ink and its paper.
Bytes buildSlotTiles(uint32_t paper) {
    const std::vector<uint32_t> palette = {0xFF000000, paper, 0xFF2E86C1, 0xFF8A6A3F, 0xFF9E2F2F};
    return tileset(kSlotTile, palette,
                   {flat(1), [](int x, int y) { return (x + y) % 12 < 6 ? 2 : 1; }, [](int x, int y) { return x > 8 && x < 28 && y > 8 && y < 28 ? 3 : 1; },
                    [](int x, int y) { return x == y || x + y == 35 ? 4 : 1; }});
}

// A picture: the chart of the harbour, 4 x 4 tiles, the same on every map of the first slot.
Bytes buildChart() {
    return tileMap(kPictureTiles, kPictureTiles, [](int column, int row) {
        if (row == 3 || (column == 3 && row >= 1)) {
            return 1;
        }
        return column == 1 && row == 1 ? 3 : (row == 0 && column == 2 ? 2 : 0);
    });
}

void addPictureComparison(SampleStory& story) {
    // The tile slots of location 5: tileset 71 with maps 76 to 83, 72 with 84 to 86, 73 with 87 to
    // 89, 74 with 90 to 93, 75 with 94.
    // The chart's (tileset 75) on old paper.
    const uint32_t papers[] = {0xFFE8C0DC, 0xFFE8DCC0, 0xFFDCE8C0, 0xFFC0DCE8, 0xFFF4E9C8};
    for (int set = 0; set < 5; ++set) {
        story.put(kFirstSlotTileset + set, buildSlotTiles(papers[set]));
    }
    for (int map = kFirstSlotMap; map <= kLastSlotMap; ++map) {
        story.put(map, buildChart());
    }
    // Location 5's program also loads icon sprites 6 and 5 from entries 98 and 95; the sample's screens
    // draw neither, so each is one small frame.
    for (int entry : {kLocation5IconEntryA, kLocation5IconEntryB}) {
        story.put(entry, shapeSprite({0x00000000, 0xFF80C8FF}, {filledBox(4, 4, 1, 1)}, {{{0, 0, 0, 0}}}, {{{0, 1}}}));
    }
    const int16_t name = story.addText(kPlaceNames, "Picture wall");
    story.setLocation(kPictureWall, {1, 0, name, kPicturesActors, kPicturesScripts, kGameTexts << 8, 0, -1});
    std::vector<int16_t> wall = background(kTableType, name, 400, 162, kSampleLeaveSoftkey);
    wall[7 + 1] = kSlotTile;
    wall[7 + 2] = kSlotTile;
    // The pictures are drawn where the screen places them, not as the scene behind.
    wall[6] = 0;
    story.actors[kPicturesActors] = {wall};
    story.scripts[kPicturesScripts] = {};

    // The chart and its two copies, of one category and listed; only the chart is numbered 1. Their
    // case-file pages show the chart's picture (frame 4 of the evidence pictures) and a known line.
    auto own = [&story](const std::string& value) { return story.addText(kOwnTexts, value); };
    const int16_t names[] = {own("The old chart"), own("A copy from the hall"), own("The archive's copy")};
    const int16_t lines[] = {own("Drawn the year the harbour was built."), own("Copied for the harbour hall."),
                             own("Copied for the town's archive.")};
    constexpr int16_t kChartPicture = 4;
    for (int k = 0; k < 3; ++k) {
        const int object = k == 0 ? kChart : kChartCopies[k - 1];
        story.setCaseObject(object, {kListed, static_cast<int16_t>(kChartTables[k] << 8)});
        story.setFlagTable(kChartTables[k], {0, names[k], 0, -1, 0, -1, 0, -1, 0, static_cast<int16_t>(k == 0 ? 1 : 0),
                                             0, kChartPicture, 0, kChartCategory, 1, lines[k]});
    }
    // The case file pages through objects 4 to 65: the table reaches that far.
    if (story.caseObjects.size() < 66 * 12) {
        story.setCaseObject(65, {});
    }

    // The answer, and after a loss the way out.
    story.setListSource(kAnswerList,
                        {4, own("The same picture"), ACTION_ANSWER_COMPARISON, ACTION_FLAG_CLOSES_STATE | 1,
                         4, own("Not the same"), ACTION_ANSWER_COMPARISON, ACTION_FLAG_CLOSES_STATE});
    story.setListSource(kAfterLossList,
                        {4, own("Leave the game"), ACTION_REPORT_MINIGAME_RESULT, ACTION_FLAG_CLOSES_STATE});
    story.setMenuTemplate(kAnswerTemplate, {own("Are the two pictures the same?"), -1, 0, -1, 2, 0xA15, 8, 200, 160,
                                            400, 400, kAnswerList, 0, 0});
    story.setMenuTemplate(kAfterLossTemplate, {own("Better luck next time."), -1, 0, -1, 2, 0xA15, 8, 200, 160, 400,
                                               400, kAfterLossList, 0, 0});
    // Layer 5, the comparison's own: a backdrop, the two pictures' names over them, and the "Back"
    // button in the right softkey's place (element 3). A tap there leaves the comparison at any time
    // (the game takes the tap itself), but the screen blanks its softkeys while it opens and shows
    // the background's only while it compares, so it draws the button itself, where the softkey's
    // own button covers it while there is one.
    story.gui.softkeyPairs.at(5) = {kSampleLeaveSoftkey, -1, 0};
    story.gui.layers[5] = guiLayerShorts({
        {9, 0x124, 1, 0, 64, 800, 324, -1},
        {0, -1, 0xA01, 200, 110, 200, 40, -1},
        {0, -1, 0xA01, 400, 110, 220, 40, -1},
        {19, 23, 0, 704, 401, 92, 74, -1},
    });
}

// ---- The lighthouse and its slider

// The stairs down, at the lamp room's left end (kStairsColumns x kStairsRows tiles from the
// stairs' top row): an opening in the stone with steps going down into the dark and a hand rail.
constexpr int kStairsColumns = 3;
constexpr int kStairsRows = 4;
constexpr int kStairsRow = 4;
int stairsInk(int x, int y) {
    const bool stone = y % 16 == 15 || (x + (y / 16) * 16) % 32 == 0;
    if (x < 6 || x >= 90 || y < 6) {
        return stone ? 3 : 2;
    }
    if (x < 9 || x >= 87 || y < 9) {
        return 6;
    }
    // The rail, from the top left down to the right.
    if (std::abs(y - (20 + x * 3 / 4)) <= 1) {
        return 4;
    }
    // Six steps, each lower and farther right than the one above it, their edges lit.
    const int step = (x - 9) / 13;
    const int tread = 34 + step * 15;
    if (y >= tread) {
        return y < tread + 3 ? 5 : 3;
    }
    return 7;
}

// The lens's carriage: a brass rail across the window, along which the lens runs to the lamp.
constexpr int kRailRow = 6;
constexpr int kRailFirstColumn = 14;
int railInk(int x, int y) {
    if (y >= 26 && y < 31) {
        return y == 26 ? 4 : 6;
    }
    return (x * 13 + y * 7) % 97 == 0 ? 5 : 1;
}

Bytes buildLighthouseTiles() {
    // 0 the night sky, 1 stone, 2 the window's frame, 3 the lamp, 4 the floor, 5 the carriage's rail
    // over the sky, then the stairs down (kStairsColumns x kStairsRows).
    const std::vector<uint32_t> palette = {0xFF000000, 0xFF101A33, 0xFF8C8C8C, 0xFF5E5E5E, 0xFFFFE066, 0xFFFFFFFF,
                                           0xFF6B3B2A, 0xFF2A2F45};
    std::vector<std::function<int(int, int)>> painters = {[](int x, int y) { return (x * 13 + y * 7) % 97 == 0 ? 5 : 1; },
                    [](int x, int y) { return y % 16 == 15 || (x + (y / 16) * 16) % 32 == 0 ? 3 : 2; },
                    [](int x, int y) { return x < 4 || y < 4 || x > 27 || y > 27 ? 3 : 7; },
                    [](int x, int y) {
                        const int dx = 2 * x - 31;
                        const int dy = 2 * y - 31;
                        return dx * dx + dy * dy < 30 * 30 ? 4 : 7;
                    },
                    [](int x, int) { return x % 8 == 0 ? 3 : 6; }, railInk};
    for (int part = 0; part < kStairsColumns * kStairsRows; ++part) {
        const int left = part % kStairsColumns * kTile;
        const int top = part / kStairsColumns * kTile;
        painters.push_back([left, top](int x, int y) { return stairsInk(left + x, top + y); });
    }
    return tileset(kTile, palette, painters);
}

// The lamp room: stone walls with a wide window on the sea, the lamp at its right end (columns 23
// and 24). Eleven rows, so that the room fills the 324-pixel scene band however the view is placed.
Bytes buildLighthouse() {
    return tileMap(25, 11, [](int column, int row) {
        if (row >= 8) {
            return 4;
        }
        if (column < kStairsColumns && row >= kStairsRow) {
            return 6 + (row - kStairsRow) * kStairsColumns + column;
        }
        if (row == kRailRow && column >= kRailFirstColumn && column < 22) {
            return 5;
        }
        if ((column == 23 || column == 24) && (row == 5 || row == 6)) {
            return 3;
        }
        if (row >= 1 && row <= 7 && column >= 3 && column <= 22) {
            return row == 1 || row == 7 || column == 3 || column == 22 ? 2 : 0;
        }
        return 1;
    });
}

// The lamp room's parts: the lens's brass carriage, the lens, the arrows that move it (at rest, idle
// and pushed), and the beam of the lit lamp.
Bytes buildLighthouseParts() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFFB07A3C, 0xFF9CC3E0, 0xFFFFE066, 0xFFFFFFFF, 0xFFFF9933,
                                           0xFFFFF2A0};
    const std::vector<SpriteModule> modules = {
        filledBox(80, 16, 1, 5),
        ringModule(40, 8, 2),
        shapeModule(40, 60, [](int x, int y) { return std::abs(2 * y - 59) <= 3 * x / 2 ? 4 : 0; }),
        shapeModule(40, 60, [](int x, int y) { return std::abs(2 * y - 59) <= 3 * x / 2 ? 3 : 0; }),
        shapeModule(200, 30, [](int, int y) { return y > 3 && y < 26 ? 6 : 0; }),
        filledBox(2, 2, 0, 0),
    };
    // The arrows' triangles point left (frames 2 and 4, the left arrow's), and right flipped (3 and 5).
    const std::vector<std::vector<SpriteFrameElement>> frames = {
        {{0, -40, 0, 0}},  {{1, -20, -20, 0}}, {{2, -20, -30, 0}}, {{2, -20, -30, 1}},
        {{3, -20, -30, 0}}, {{3, -20, -30, 1}}, {{4, 0, -15, 0}},    {{5, 0, 0, 0}},
    };
    return shapeSprite(palette, modules, frames,
                       {{{0, 1}}, {{1, 1}}, {{6, 1}}, {{7, 1}}, {{7, 1}}, {{2, 1}}, {{2, 1}}, {{4, 1}}, {{3, 1}}, {{3, 1}}, {{5, 1}}});
}

// A part of the lamp room at (x, y) showing an animation of the parts' sprite.
std::vector<int16_t> part(int16_t id, int x, int y, int16_t animation, int16_t state) {
    std::vector<int16_t> words = actorRecord(kPartsType, id, state, {0, 0, 0, 0, 0, 2});
    words[2] = static_cast<int16_t>(x);
    words[3] = static_cast<int16_t>(y);
    words[4] = 1;
    words[5] = animation;
    return words;
}

void addLighthouse(SampleStory& story) {
    story.put(kLighthouseTiles, buildLighthouseTiles());
    story.put(kLighthousePicture, buildLighthouse());
    story.put(kPartsSprite, buildLighthouseParts());
    const int16_t name = story.addText(kPlaceNames, "Lighthouse");
    story.setLocation(kLighthouse, {1, 0, name, kLighthouseActors, kLighthouseScripts, kLighthouseTexts << 8, 0,
                                     kLighthouseSign});
    auto text = [&story](const std::string& value) { return story.addText(kLighthouseTexts, value); };
    // The slider's bar (text 0x1709): the words on the bar's plate say how the lens moves.
    story.text(23, 9, "Hold an arrow");
    // The carriage: the lens on its rail.
    const HotspotRecord lamp = hotspot(540, 16 * kTile, 5 * kTile, 3 * kTile, 2 * kTile, text("Lens carriage"),
                                       text("The lamp's lens."), 1);
    const HotspotRecord stairs = hotspot(542, 0, 4 * kTile, 3 * kTile, 4 * kTile, text("Stairs"),
                                         text("Down to the town."), 2);
    // The lens moves with the carriage (at 450, the left end of its run, and not drawn): it is picked
    // when it comes in front of the lamp, where the slider's cursor rests (750, 195), and only while
    // the slider is open.
    HotspotRecord lens = hotspot(kLighthouseLens, 535, 175, 40, 40, text("Lens"), -1, 0);
    lens.state = 0;
    lens.focusScript = 3;
    const std::vector<int16_t> none = part(549, 0, 0, 3, 0);
    std::vector<std::vector<int16_t>> actors = {background(kLighthouseType, name, 400, 162, kSampleMenuSoftkey), hotspotRecord(lamp),
                                                hotspotRecord(stairs), none, none, none, none};
    actors.push_back(part(kLensCarriage, 450, 0, 0, 0));   // 7: the carriage
    actors.push_back(none);                                // 8
    actors.push_back(part(544, 725, 108, 5, 0));           // 9: the left arrow
    actors.push_back(part(545, 775, 108, 8, 0));           // 10: the right arrow
    for (int index = 11; index <= 16; ++index) {
        actors.push_back(none);
    }
    actors.push_back(hotspotRecord(lens));                 // 17
    actors.push_back(part(546, 555, 195, 1, 0x4));         // 18: the lens's glass
    actors.push_back(none);
    actors.push_back(none);
    actors.push_back(none);
    actors.push_back(part(kLighthouseBeam, 530, 192, 2, 0));       // the beam, lit when the lens is in place
    story.actors[kLighthouseActors] = actors;
    story.scripts[kLighthouseScripts] = {
        commands(1, {{0, {scriptCommand(OP_SET_ACTOR_STATE_QUIETLY, {kLighthouseLens, 2}),
                          scriptCommand(OP_GO_TO_LOCATION, {2, 3})}}}),
        commands(2, {{0, {scriptCommand(OP_GO_TO_LOCATION, {1, 1})}}}),
        commands(3, {{0, {scriptCommand(OP_SET_ACTOR_STATE, {kLighthouseBeam, 4}),
                          scriptCommand(OP_SET_ACTOR_STATE_QUIETLY, {kLighthouseLens, 0}),
                          scriptCommand(OP_GO_TO_LOCATION, {4, 0})}}}),
    };
}

// ---- The case end

Bytes buildScoreSprite() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFFFFE066, 0xFF5E5E5E, 0xFFFF9933};
    const auto star = [](int ink) {
        return shapeModule(24, 24, [ink](int x, int y) {
            const int dx = std::abs(2 * x - 23);
            const int dy = std::abs(2 * y - 23);
            return dx + dy < 24 || (dx < 6 && dy < 22) || (dy < 6 && dx < 22) ? ink : 0;
        });
    };
    return shapeSprite(palette, {star(1), star(2)}, {{{0, 0, 0, 0}}, {{1, 0, 0, 0}}}, {{{0, 1}}, {{1, 1}}});
}

// The town hall: panelled walls, the mayor's desk and the door out to the town on the left.
Bytes buildTownHall() {
    return tileMap(25, 10, [](int column, int row) {
        if (row >= 8) {
            return 2;
        }
        if (column <= 1 && row >= 4) {
            return column == 1 && row == 6 ? 6 : 5;
        }
        if (row == 7) {
            return 1;
        }
        if (column >= 10 && column <= 14 && row >= 5 && row <= 6) {
            return row == 5 ? 7 : 8;
        }
        return 0;
    });
}

void addCaseEnd(SampleStory& story) {
    story.put(kTownHallPicture, buildTownHall());
    story.put(kScoreSprite, buildScoreSprite());
    const int16_t name = story.addText(kPlaceNames, "Town hall");
    story.setLocation(kTownHall,
                      {1, 0, name, kTownHallActors, kTownHallScripts, kTownHallTexts << 8, 0, kTownHallSign});
    auto text = [&story](const std::string& value) { return story.addText(kTownHallTexts, value); };
    // The mayor takes the report only once the case is known: the witness has owned up (the solved
    // bit of his one topic). Until then a desk of the same place and name answers with the mayor's
    // question; the town hall's trigger (type 31) swaps the two on the first arrival after the
    // confession and then switches itself off, and the location keeps their states.
    HotspotRecord desk = hotspot(kMayorsDesk, 10 * kTile, 4 * kTile, 5 * kTile, 3 * kTile, text("Mayor's desk"),
                                 text("Report to the mayor."), 1);
    desk.state = 0;
    const HotspotRecord earlyDesk = hotspot(kMayorsDeskBeforeTheCase, 10 * kTile, 4 * kTile, 5 * kTile, 3 * kTile,
                                            text("Mayor's desk"), text("The mayor waits."), 3);
    const HotspotRecord door = hotspot(561, 0, 4 * kTile, 2 * kTile, 4 * kTile, text("Door to the town"), text("Out to the town."), 2);
    constexpr int16_t kCaseKnownTrigger = 563;
    const std::vector<int16_t> caseKnown = actorRecord(31, kCaseKnownTrigger, 0x2, {0, 0, 0, 0, 0, 0, 0, 4, 4});
    story.actors[kTownHallActors] = {background(kTownHallType, name, 400, 162, kSampleMenuSoftkey), hotspotRecord(desk),
                                     hotspotRecord(earlyDesk), hotspotRecord(door), caseKnown};
    story.setMenuTemplate(kMayorsQuestionTemplate,
                          {-1, text("The mayor: Who was in the harbour office that night? Come back when you know."),
                           0x85, -1, 1 | 2 | 4, 0x0A04, 0, 200, 150, 400, 160, -1, -1, -1});
    // The report closes the case: its last stage, then the case summary (OP_SHOW_CASE_SCORE), which waits
    // for the pages to close.
    constexpr int16_t kSelectable = 2;
    story.scripts[kTownHallScripts] = {
        commands(1, {{0, {scriptCommand(OP_RAISE_CASE_FLAG, {kCaseSolvedFlag, 0, 1})}},
                     {1, {scriptCommand(OP_SHOW_CASE_SCORE)}}}),
        commands(2, {{0, {scriptCommand(OP_GO_TO_LOCATION, {1, 1})}}}),
        commands(3, {{0, {scriptCommand(OP_OPEN_MENU_TEMPLATE, {kMayorsQuestionTemplate})}}}),
        // The first keyframe holds the trigger's condition: the witness's topic solved.
        commands(4, {{0, {scriptCommand(OP_TRIGGER_BIT_B, {1, kWitness, 0})}},
                     {1, {scriptCommand(OP_SET_ACTOR_STATE_QUIETLY, {kMayorsDeskBeforeTheCase, 0}),
                          scriptCommand(OP_SET_ACTOR_STATE_QUIETLY, {kMayorsDesk, kSelectable}),
                          scriptCommand(OP_SET_ACTOR_STATE_QUIETLY, {kCaseKnownTrigger, 0})}}}),
    };
    // Flag table 0 reaches the case stages (entries 6 to 11), which tell nothing of their own.
    std::vector<int16_t>& stages = story.flagTables.at(0);
    while (stages.size() < 24) {
        stages.insert(stages.end(), {0, -1});
    }

    // The texts the pages name: the title (its last character the stage the case reached: the
    // sample's one case ends with its fourth), the rank beside it, the verdicts, and the difficulty's
    // label (the page puts its name right after it) and names as the best scores page shows them too.
    story.text(21, 1, "Stage 0");
    story.text(23, 5, "solved");
    const std::vector<std::string> verdicts = {"The harbour could not have a sharper eye.", "A steady piece of work.",
                                               "Solved, if only just."};
    for (int k = 0; k < 3; ++k) {
        story.text(24, 10 + k, verdicts[static_cast<std::size_t>(k)]);
        story.text(24, 18 + k, verdicts[static_cast<std::size_t>(k)]);
    }
    story.text(24, 5, "Difficulty: ");
    story.text(24, 6, "Calm sea");
    story.text(24, 7, "Steady wind");
    story.text(24, 8, "Storm");
    auto own = [&story](const std::string& value) { return story.addText(kOwnTexts, value); };

    // Pages 20 to 22 go on with the left softkey ("Done").
    story.gui.softkeyPairs.at(20) = {-1, kSampleDoneSoftkey, 0};
    story.gui.softkeyPairs.at(21) = {-1, kSampleDoneSoftkey, 0};
    story.gui.softkeyPairs.at(22) = {-1, kSampleDoneSoftkey, 0};
    // Page 20: the case's title and rank, and the verdict.
    story.gui.layers[20] = guiLayerShorts({
        {9, 0x124, 1, 0, 0, 800, 480, -1},
        {0, own("The case is closed"), 0xA01, 0, 60, 800, 40, -1},
        {0, own("The mayor reads your report."), 0xA01, 0, 320, 800, 30, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {0, 0x1501, 0x800, 0, 150, 200, 40, -1},
        {0, 0x1705, 0x804, 0, 150, 200, 40, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {0, -1, 0xA01, 0, 230, 800, 40, -1},
        {0, own("Next: your score"), 0xA01, 0, 360, 800, 30, -1},
    });
    // Page 21, which a case closed on the middle difficulty shows once between the verdict and the
    // score: the mayor's thanks on the left, his portrait (the page's picture) on the right.
    story.gui.layers[21] = guiLayerShorts({
        {9, 0x124, 1, 0, 0, 800, 480, -1},
        {0, own("The mayor thanks you"), 0xA01, 0, 60, 520, 40, -1},
        {0, own("The harbour sleeps safe again."), 0xA01, 0, 200, 520, 40, -1},
        {0, own("Next: your score"), 0xA01, 0, 360, 520, 30, -1},
    });
    // Page 22: the difficulty, the stars of the three parts and the score, which climbs, its digits
    // grouped as the best scores page groups them.
    story.gui.layers[22] = guiLayerShorts({
        {9, 0x124, 1, 0, 0, 800, 480, -1},
        {0, own("Your score"), 0xA01, 0, 40, 800, 40, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {0, 0x1805, 0x904, 0, 100, 400, 30, -1},
        {0, -1, 0x804, 400, 100, 400, 30, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {0, own("Your choices"), 0x904, 100, 170, 240, 30, -1},
        {14, 0, 0, 360, 172, 300, 30, -1},
        {0, own("The games"), 0x904, 100, 220, 240, 30, -1},
        {14, 0, 0, 360, 222, 300, 30, -1},
        {0, own("The inquiry"), 0x904, 100, 270, 240, 30, -1},
        {14, 0, 0, 360, 272, 300, 30, -1},
        {0, own("Score"), 0x904, 100, 340, 240, 40, -1},
        {3, 0, 0xA01, 360, 340, 200, 40, -1},
    });
}

// What the mini-games show: the timer bar (layer 6) and their messages (text pack 27, whose ids the
// games name).
void addMinigameFrame(SampleStory& story) {
    story.gui.layers[6] = guiLayerShorts({
        {9, 0x123, 1, 0, 0, 800, 24, -1},
        {9, 0xFC2, 1, 250, 6, 300, 13, -1},
    });
    story.text(27, 1, "Not quite: look again.");
    story.text(27, 3, "The time is up.");
    story.text(27, 4, "Every pair is found!");
    story.text(27, 5, "The same picture!");
    story.text(27, 7, "Beat the clock");
    // Said first after every right answer: before the next picture, or before the comparison's result.
    story.text(27, 9, "Well spotted!");
    story.text(27, 0xC, "None of them was the same.");
    story.text(27, 0xD, "Try once more.");
}

void addSampleEndgame(SampleStory& story) {
    addMinigameFrame(story);
    addCityMap(story);
    addHarbourHall(story);
    addPictureComparison(story);
    addLighthouse(story);
    addCaseEnd(story);
}
