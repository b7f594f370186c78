// The sample story's Harbour Office (location 9), where a new game begins: the harbour front with
// the office, the clerk who walks to the door on arrival and the flag that tells of it, the office
// door, the first case's tables and the loading screen's tips; its tileset, map and the clerk's
// sprite.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/script/script.h"
#include "tests/support/sample_story.h"

namespace {

// A line of words, the face's letters a dot apart and the words four dots apart (the face's space
// has no dots, so no width of its own).
SpriteModule lineModule(const std::string& line, const GlyphStyle& style) {
    std::vector<SpriteModule> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) {
            words.push_back(wordModule(line.substr(start, end - start), style, style.scale));
        }
        start = end + 1;
    }
    const int space = 4 * style.scale;
    int width = 0;
    int height = 0;
    for (const SpriteModule& word : words) {
        width += (width > 0 ? space : 0) + word.width;
        height = std::max(height, static_cast<int>(word.height));
    }
    SpriteModule module;
    module.width = static_cast<uint8_t>(width);
    module.height = static_cast<uint8_t>(height);
    module.pixels.assign(static_cast<std::size_t>(width * height), 0);
    int left = 0;
    for (const SpriteModule& word : words) {
        for (int y = 0; y < word.height; ++y) {
            for (int x = 0; x < word.width; ++x) {
                module.pixels[static_cast<std::size_t>(y * width + left + x)] =
                    word.pixels[static_cast<std::size_t>(y * word.width + x)];
            }
        }
        left += word.width + space;
    }
    return module;
}

}  // namespace

SpriteModule letteringModule(const std::string& text, int scale) {
    // Capitals and digits fill the face's first seven dot rows; a dot's width of space between
    // letters and between lines.
    const GlyphStyle style{scale, 7, 1, 0, 0, 0};
    std::vector<SpriteModule> lines;
    std::string line;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == '\n') {
            lines.push_back(lineModule(line, style));
            line.clear();
        } else {
            line += text[at];
        }
    }
    int width = 0;
    for (const SpriteModule& each : lines) {
        width = std::max(width, static_cast<int>(each.width));
    }
    const int lineHeight = 7 * scale;
    const int height = static_cast<int>(lines.size()) * (lineHeight + scale) - scale;
    SpriteModule module;
    module.width = static_cast<uint8_t>(width);
    module.height = static_cast<uint8_t>(height);
    module.pixels.assign(static_cast<std::size_t>(width * height), 0);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const SpriteModule& each = lines[index];
        const int left = (width - each.width) / 2;
        const int top = static_cast<int>(index) * (lineHeight + scale);
        for (int y = 0; y < each.height && top + y < height; ++y) {
            for (int x = 0; x < each.width; ++x) {
                module.pixels[static_cast<std::size_t>((top + y) * width + left + x)] =
                    each.pixels[static_cast<std::size_t>(y * each.width + x)];
            }
        }
    }
    return module;
}

bool moduleInk(const SpriteModule& module, int x, int y) {
    return x >= 0 && y >= 0 && x < module.width && y < module.height &&
           module.pixels[static_cast<std::size_t>(y * module.width + x)] != 0;
}

namespace {

// The harbour office's tileset (entry 173): 32 x 32 tiles, frame n tile n: 0 sky, 1 wall, 2 window,
// 3 door, 4 roof, 5 quay stones, 6 water, 7 crates, 8 to 11 the town map's board on its posts (2 x 2),
// 12 the counter window, 13 its awning, and from 14 on the hillside east of the office (4 x 4) with
// the path up to the harbour master's house.
constexpr int kTile = 32;
constexpr int kBoardTile = 8;
constexpr int kBoardColumn = 4;
constexpr int kBoardRow = 5;
constexpr int kCounterTile = 12;
constexpr int kAwningTile = 13;
constexpr int kCounterColumn = 16;
constexpr int kCounterRow = 4;
constexpr int kHillTile = 14;
constexpr int kHillColumn = 28;
constexpr int kHillRow = 4;
constexpr int kHillTiles = 4;

// Palette indices of the harbour's tiles.
enum HarbourInk {
    kSky = 1, kWallInk = 2, kFrameInk = 3, kRoofInk = 4, kPaneInk = 5, kDarkBrown = 6, kRed = 7, kStone = 8,
    kStoneJoint = 9, kWater = 10, kDeepWater = 11, kCrateWood = 12, kGrass = 13, kLand = 14, kGravel = 15,
    kWhite = 16, kLamp = 17,
};

// The town map's board (64 x 64 from the board's top left): a framed map of the town under its
// heading, on two posts.
int boardInk(int x, int y) {
    const bool post = (x >= 10 && x < 15) || (x >= 49 && x < 54);
    if (y >= 46) {
        return post ? kDarkBrown : kSky;
    }
    if (x < 2 || x >= 62) {
        return kSky;
    }
    if (x < 5 || x >= 59 || y < 3 || y >= 43) {
        return kDarkBrown;
    }
    if (y < 14) {
        static const SpriteModule heading = letteringModule("TOWN MAP", 1);
        return moduleInk(heading, x - (64 - heading.width) / 2, y - 5) ? kWhite : kRoofInk;
    }
    // The map: land, the sea to the bottom right, a road and the harbour marked in red.
    if (y == 14) {
        return kDarkBrown;
    }
    if ((x - 36) * (x - 36) + (y - 30) * (y - 30) <= 9) {
        return kRed;
    }
    if (y > 50 - x / 2) {
        return kWater;
    }
    return y == 24 || x == 24 ? kGravel : kLand;
}

// The counter window: a wide lit hatch behind a grille, on a counter ledge.
int counterInk(int x, int y) {
    if (x < 2 || x >= 30 || y < 4) {
        return kWallInk;
    }
    if (y >= 24) {
        return y < 28 ? kDarkBrown : kWallInk;
    }
    if (x < 4 || x >= 28 || y < 6) {
        return kDarkBrown;
    }
    return x % 6 == 3 ? kFrameInk : kLamp;
}

// The counter's awning: red and white stripes with a scalloped edge.
int awningInk(int x, int y) {
    if (x < 1 || x >= 31 || y < 16) {
        return kWallInk;
    }
    if (y >= 28 && (x % 6 < 1 || x % 6 > 4 || y >= 30)) {
        return kWallInk;
    }
    return (x / 6) % 2 == 0 ? kRed : kWhite;
}

// The hillside east of the office (128 x 128 from its top left, the quay's row last): a green slope
// with the harbour master's house on top and a gravel path from the quay up to its door.
int hillTop(int x) { return x < 80 ? 76 - x / 2 : 36; }

int pathCentre(int y) { return y >= 96 ? 20 + (127 - y) * 20 / 31 : 40 + (96 - y) * 64 / 62; }

int hillInk(int x, int y) {
    const bool onPath = std::abs(x - pathCentre(y)) <= (y >= 96 ? 8 : 5) && y >= 34;
    if (y >= 96) {
        return onPath ? kGravel : (y % 16 == 15 || (x + (y / 16) * 12) % 24 == 0 ? kStoneJoint : kStone);
    }
    // The house: a red roof over a white wall with a door and two lit windows.
    if (x >= 84 && x < 124 && y >= 20 && y < 36) {
        if (x >= 100 && x < 108 && y >= 25) {
            return kDarkBrown;
        }
        if ((x >= 88 && x < 95) || (x >= 113 && x < 120)) {
            if (y >= 24 && y < 30) {
                return kLamp;
            }
        }
        return kWhite;
    }
    if (y >= 8 && y < 20 && std::abs(2 * x - 208) <= 2 * (y - 8) * 24 / 12 + 4) {
        return kRed;
    }
    if (y >= hillTop(x)) {
        return onPath ? kGravel : ((x * 7 + y * 3) % 29 == 0 ? kGrass : kLand);
    }
    return kSky;
}

Bytes buildHarbourTiles() {
    const std::vector<uint32_t> palette = {0xFF000000, 0xFF9CC3E0, 0xFFC9A36B, 0xFF8A6A3F, 0xFF2E4A66,
                                           0xFFFFE8A0, 0xFF6B3B2A, 0xFF9E2F2F, 0xFF8C8C8C, 0xFF5E5E5E,
                                           0xFF2E86C1, 0xFF1B5E8C, 0xFFB07A3C, 0xFF4E7E3A, 0xFF7DAF5C,
                                           0xFFE8DCC0, 0xFFFFFFFF, 0xFFFFE066};
    std::vector<SpriteModule> modules = {
        shapeModule(kTile, kTile, [](int, int) { return 1; }),
        shapeModule(kTile, kTile, [](int x, int y) { return y % 8 == 7 || (x + (y / 8) * 16) % 32 == 0 ? 3 : 2; }),
        shapeModule(kTile, kTile, [](int x, int y) {
            const bool pane = x >= 6 && x < 26 && y >= 6 && y < 26;
            return pane ? (x == 15 || x == 16 || y == 15 || y == 16 ? 3 : 5) : 2;
        }),
        shapeModule(kTile, kTile, [](int x, int y) { return x < 3 || x >= 29 ? 3 : (x == 24 && y > 14 && y < 18 ? 5 : 6); }),
        shapeModule(kTile, kTile, [](int, int y) { return y % 6 < 2 ? 6 : 7; }),
        shapeModule(kTile, kTile, [](int x, int y) { return y % 16 == 15 || (x + (y / 16) * 12) % 24 == 0 ? 9 : 8; }),
        shapeModule(kTile, kTile, [](int x, int y) { return (y % 8 == 2 && (x / 4) % 3 == 0) ? 1 : (y < 16 ? 10 : 11); }),
        shapeModule(kTile, kTile, [](int x, int y) { return x < 2 || y < 2 || x == y || x + y == 31 ? 3 : 12; }),
    };
    for (int part = 0; part < 4; ++part) {
        const int left = part % 2 * kTile;
        const int top = part / 2 * kTile;
        modules.push_back(shapeModule(kTile, kTile, [=](int x, int y) { return boardInk(left + x, top + y); }));
    }
    modules.push_back(shapeModule(kTile, kTile, counterInk));
    modules.push_back(shapeModule(kTile, kTile, awningInk));
    for (int part = 0; part < kHillTiles * kHillTiles; ++part) {
        const int left = part % kHillTiles * kTile;
        const int top = part / kHillTiles * kTile;
        modules.push_back(shapeModule(kTile, kTile, [=](int x, int y) { return hillInk(left + x, top + y); }));
    }
    std::vector<std::vector<SpriteFrameElement>> frames;
    for (uint8_t tile = 0; tile < modules.size(); ++tile) {
        frames.push_back({{tile, 0, 0, 0}});
    }
    return shapeSprite(palette, modules, frames, {});
}

// The harbour front (entry 185), 40 x 10 tiles: sky, the office from column 12 to 27 with its roof,
// windows, counter window and door, the town map's board on the quay to the left, the hillside with
// the path to the harbour master's house to the right, the quay with crates, and the water.
Bytes buildHarbourMap() {
    constexpr int kColumns = 40;
    constexpr int kRows = 10;
    std::vector<int16_t> tiles;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const bool office = column >= 12 && column <= 27;
            const bool board = column >= kBoardColumn && column < kBoardColumn + 2 && row >= kBoardRow && row < kBoardRow + 2;
            const bool hill = column >= kHillColumn && column < kHillColumn + kHillTiles && row >= kHillRow &&
                              row < kHillRow + kHillTiles;
            int16_t tile = 0;
            if (board) {
                tile = static_cast<int16_t>(kBoardTile + (row - kBoardRow) * 2 + column - kBoardColumn);
            } else if (hill) {
                tile = static_cast<int16_t>(kHillTile + (row - kHillRow) * kHillTiles + column - kHillColumn);
            } else if (column == kCounterColumn && row == kCounterRow) {
                tile = kCounterTile;
            } else if (column == kCounterColumn && row == kCounterRow - 1) {
                tile = kAwningTile;
            } else if (row == 1 && office) {
                tile = 4;
            } else if (row >= 2 && row <= 6 && office) {
                const bool door = (column == 19 || column == 20) && row >= 4;
                const bool window = row % 2 == 0 && column % 3 == 1 && !door;
                tile = door ? 3 : window ? 2 : 1;
            } else if (row == 6 && column == 33) {
                tile = 7;
            } else if (row == 7) {
                tile = 5;
            } else if (row >= 8) {
                tile = 6;
            }
            tiles.push_back(tile);
        }
    }
    return buildMapPiece(kColumns, kRows, tiles);
}

// The harbour clerk (entry 153), standing with his feet at the sprite's point: animation 0 still,
// animation 1 walking.
Bytes buildClerkSprite() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFF17324D, 0xFFF2C9A0, 0xFF2E2E2E, 0xFFFFFFFF};
    std::vector<SpriteModule> modules = {
        shapeModule(24, 40, [](int x, int y) { return y < 30 ? (x >= 10 && x <= 13 && y < 12 ? 4 : 1) : (x < 10 || x > 13 ? 3 : 0); }),
        ringModule(16, 8, 2),
        shapeModule(24, 40, [](int x, int y) { return y < 30 ? (x >= 10 && x <= 13 && y < 12 ? 4 : 1) : ((x < 6 || (x > 9 && x < 14) || x > 17) ? 3 : 0); }),
    };
    std::vector<std::vector<SpriteFrameElement>> frames = {{{0, -12, -40, 0}, {1, -8, -56, 0}},
                                                           {{2, -12, -40, 0}, {1, -8, -57, 0}}};
    return shapeSprite(palette, modules, frames, {{{0, 1}}, {{0, 4}, {1, 4}}});
}

}  // namespace

void addHarbourOffice(SampleStory& story) {
    // Text pack 0, the Harbour Office's: its name and the door (texts 3 to 8 are no longer used: the
    // loading screen's words and tips are in pack 17, which every place has loaded).
    const std::vector<std::string> texts = {"Tidewatch", "A sample archive: the game's own data is not part of the source.",
                                            "Harbour Office", "", "", "", "", "", "", "Office door",
                                            "The office door.", "The clerk has opened the office."};
    for (const std::string& value : texts) {
        story.addText(0, value);
    }
    // Location 9, the first of a new game: the Harbour Office, whose actors are entry 60, whose
    // script entry 62, and whose name the loading screen shows.
    story.setLocation(9, {1, 0, 0x0002, 60, 62, 0x0000, 0, -1});
    // Menu template 0, the notification a raised flag opens: its text (given when it opens) in a
    // shaded, centred box, and no list, with the note icon (interface sprite 5) in a column beside it.
    story.setMenuTemplate(0, {-1, -1, 0x85, kSampleNoteIcon, 1 | 2 | 4, 0x0A04, 0, 200, 120, 400, 200, -1, -1, -1});
    // The notifications' titles, kept from the start: a raised flag's (0x2805).
    story.text(40, 5, "Case note");
    // Flag table 1: eight flags of (level, text); flag 7 (0x107) the clerk's, whose text tells of it.
    std::vector<int16_t> harbourFlags(16, 0);
    harbourFlags[15] = 0x000B;
    story.setFlagTable(1, harbourFlags);
    story.setCaseObject(0, {});
    story.setObjectRecord(0, {0, 0x0000, -1, -1, 0, 0});
    story.topicLists = {{-1, 0, 0x0000, 0x0001}};
    // Two loading tips: title, subtitle, the picture (the stylus on a place), then pairs of picture
    // animation and tip text.
    const int16_t tipTitle = story.text(kSampleLoadingTexts, kSampleFirstLoadingText + 3, "Tip");
    const int16_t tipSubtitle = story.text(kSampleLoadingTexts, kSampleFirstLoadingText + 4, "Finding your way");
    story.tips = {{tipTitle, tipSubtitle, kSampleTipPicture, 0,
                   story.text(kSampleLoadingTexts, kSampleFirstLoadingText + 5, "Click a place in the scene to use it.")},
                  {tipTitle, tipSubtitle, kSampleTipPicture, 0,
                   story.text(kSampleLoadingTexts, kSampleFirstLoadingText + 6,
                              "Hold the stylus on a place: the bar at the top names it.")}};

    // Entry 60: the Harbour Office. The harbour front as its background (actor type 0: map 185 on
    // tileset 173, 32-pixel tiles), the clerk by the door (type 11, sprite 153) and the office door
    // as a hotspot.
    BackgroundRecord harbour;
    harbour.tileWidth = kTile;
    harbour.tileHeight = kTile;
    harbour.cameraX = 400;
    harbour.cameraY = 162;
    harbour.title = 0x0002;
    // The view glides after the cursor (0x40) across the harbour, and the cursor is drawn (0x400).
    harbour.hint = 0x442;
    // Shown, on the scene's first layer, which the location view paints.
    harbour.layerMask = 1;
    harbour.state = 0x4;
    HotspotRecord door;
    door.id = 20;
    door.x = 19 * kTile;
    door.y = 4 * kTile;
    door.width = 2 * kTile;
    door.height = 3 * kTile;
    door.name = 0x0009;
    door.barText = 0x000A;
    // The clerk, shown on the same layer.
    std::vector<int16_t> clerk = actorRecord(11, 100, 0x4, {0, 0, 0, 0, 0, 2});
    clerk[2] = 17 * kTile;
    clerk[3] = 7 * kTile;
    clerk[4] = 1;
    // A trigger (type 31) that runs script 1 while its condition holds.
    const std::vector<int16_t> trigger = actorRecord(31, 200, 0x2, {0, 0, 0, 0, 0, 0, 0, 1, 1});
    story.actors[60] = {backgroundRecord(harbour), clerk, hotspotRecord(door), trigger};
    // Entry 62, the Harbour Office's script 1, run once on arrival while flag 0x107 is at level 0: a
    // cut-scene between caption bars in which the clerk walks 100 pixels to the door, stands there two
    // seconds, and the flag rises to level 1, which tells of it in a notification.
    ScriptTrack walk{2, 1, 100, {{0, {scriptCommand(OP_ACTOR_MOVE_21, {17 * kTile, 7 * kTile})}},
                                {8, {scriptCommand(OP_ACTOR_MOVE_21, {17 * kTile + 100, 7 * kTile})}}}};
    // The first keyframe holds the trigger's conditions and nothing else.
    ScriptTrack commands{3, 0, 0, {{0, {scriptCommand(OP_TRIGGER_FLAG_LEVEL, {0, 0x107, 0})}},
                                   {1, {scriptCommand(OP_BEGIN_CUT_SCENE),
                                        scriptCommand(OP_SHOW_CAPTION_BARS, {4, 0})}},
                                   {8, {scriptCommand(OP_WAIT, {WAIT_TIMER, 2000})}},
                                   {9, {scriptCommand(OP_CLOSE_CAPTION_BARS, {4}),
                                        scriptCommand(OP_RAISE_CASE_FLAG, {0x107, 0, 1})}},
                                   {10, {scriptCommand(OP_END_CUT_SCENE)}}}};
    story.scripts[62] = {{1, {walk, commands}}};
    story.put(153, buildClerkSprite());
    story.put(173, buildHarbourTiles());
    story.put(185, buildHarbourMap());
}
