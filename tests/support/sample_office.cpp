// The sample story's Harbour Office (location 9), where a new game begins: the harbour front with
// the office, the clerk who walks to the door on arrival and the flag that tells of it, the office
// door, the first case's tables and the loading screen's tips; its tileset, map and the clerk's
// sprite.
#include <cstdint>
#include <string>
#include <vector>

#include "game/script/script.h"
#include "tests/support/sample_story.h"

namespace {

// The harbour office's tileset (entry 173): 32 x 32 tiles, frame n tile n: 0 sky, 1 wall, 2 window,
// 3 door, 4 roof, 5 quay stones, 6 water, 7 crates.
constexpr int kTile = 32;
Bytes buildHarbourTiles() {
    const std::vector<uint32_t> palette = {0xFF000000, 0xFF9CC3E0, 0xFFC9A36B, 0xFF8A6A3F, 0xFF2E4A66,
                                           0xFFFFE8A0, 0xFF6B3B2A, 0xFF9E2F2F, 0xFF8C8C8C, 0xFF5E5E5E,
                                           0xFF2E86C1, 0xFF1B5E8C, 0xFFB07A3C};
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
    std::vector<std::vector<SpriteFrameElement>> frames;
    for (uint8_t tile = 0; tile < modules.size(); ++tile) {
        frames.push_back({{tile, 0, 0, 0}});
    }
    return shapeSprite(palette, modules, frames, {});
}

// The harbour front (entry 185), 40 x 10 tiles: sky, the office from column 12 to 27 with its roof,
// windows and door, the quay with crates, and the water.
Bytes buildHarbourMap() {
    constexpr int kColumns = 40;
    constexpr int kRows = 10;
    std::vector<int16_t> tiles;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const bool office = column >= 12 && column <= 27;
            int16_t tile = 0;
            if (row == 1 && office) {
                tile = 4;
            } else if (row >= 2 && row <= 6 && office) {
                const bool door = (column == 19 || column == 20) && row >= 4;
                const bool window = row % 2 == 0 && column % 3 == 1 && !door;
                tile = door ? 3 : window ? 2 : 1;
            } else if (row == 6 && (column == 4 || column == 5 || column == 33)) {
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
