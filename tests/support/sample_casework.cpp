// The sample story: the case file, the tool sweep and an interrogation with evidence from the case file.
//
// On the quay east of the Harbour Office (scene x 896 to 1279) the player sweeps the crates with the
// scanner and the quay's edge with the lens; each sweep turns up a piece of evidence, which joins the
// night log and the broken latch in the case file. A path leads to the harbour master's house
// (location 6), whose HUD offers the case file (the bar's right button) and whose interview room
// (location 15) holds Tom Reed, the night watchman: asked about the last ferry he wants proof, and
// only the ferry ticket from the quay makes him talk.
#include "game/script/script.h"
#include "game/script/actions.h"
#include "game/states.h"
#include "tests/support/sample_story.h"

#include <cstdlib>

namespace {

using namespace sample;

constexpr int kTile = 32;
constexpr int kRoomTile = 36;  // the tile slots' tiles, which location 6 and its rooms are drawn with
// Where the lens shows the ticket at the quay's edge: the middle of its bottom edge, in the view.
constexpr int16_t kTicketX = 610;
constexpr int16_t kTicketY = 7 * kTile + 20;

// Case objects (12 words: state, flag table << 8, bit field A, bit field B) and their flag tables.
constexpr int16_t kCollected = 4;
// Flag tables: the casework's table 3 for the night log; the others one per object, numbered well
// past the chapters' own tables (the ticket's and the key's, whose flag 7 the sweeps raise, are
// sample_ids.h's).
constexpr int kLogTable = 3;
constexpr int kLatchTable = 16;
constexpr int kWitnessTable = 19;

// Data entries.
constexpr int kWitnessPortrait = 128;  // the people page loads object + 61
constexpr int kEvidencePictures = 131;  // the evidence page's frames
constexpr int kKeyGlint = 149;         // actor type 24's sprite
constexpr int kTicketOnQuay = 150;     // actor type 25's sprite
constexpr int kRoomTiles = 171;        // location 6's tile slot 1: actor type 5 (map 183 on tileset 171)
constexpr int kHouseTiles = 175;       // tile slot 0: actor type 4 (map 187 on tileset 175)
constexpr int kRoomMap = 183;
constexpr int kHouseMap = 187;
constexpr int kLensSprite = 191;
constexpr int kScannerSprite = 192;
// (Entries 95 and 98 are location 5's icons.)
constexpr int kHouseActors = 99;
constexpr int kHouseScripts = 96;
constexpr int kRoomActors = 97;
constexpr int kRoomScripts = 100;

constexpr int kAlwaysLoaded = 20;  // a text pack kept from the start: the case file's and places' texts
constexpr int kHouseTexts = 7;
constexpr int kRoomTexts = 42;  // the interview room's pack, whose texts 0-9 the witness answers with

ScriptDefinition commands(uint16_t id, std::vector<ScriptKeyframe> keyframes) {
    return {id, {ScriptTrack{3, 0, 0, std::move(keyframes)}}};
}

// The tool cursors. The lens (interface sprite 6): animation 0 opens it once, 1 holds it. The
// scanner (sprite 9): a bar, with the scan lines as animations 2 and 3.
Bytes buildLens() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFFFFE066, 0xFF17324D};
    std::vector<std::vector<SpriteFrameElement>> frames = {{{1, -32, 0, 0}, {0, -30, 2, 0}}, {{0, -30, 2, 0}}};
    return shapeSprite(palette, {ringModule(60, 4, 1), ringModule(64, 2, 2)}, frames,
                       {{{1, 2}, {0, 2}}, {{0, 1}}, {{0, 1}}, {{0, 1}}});
}

Bytes buildScanner() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFF80FFD0, 0xFF17324D, 0xFFFFE066};
    // The handle: a framed grip with a down arrow, 78 x 40, which fills the place under the scanner
    // where the stylus held pulls it down (x 266 to 349, 25 to 70 pixels below its top).
    auto handle = [](int x, int y) {
        const bool frame = x < 3 || y < 3 || x >= 75 || y >= 37;
        const int row = y - 10;
        const bool arrow = row >= 0 && row < 20 && std::abs(2 * x - 77) <= 2 * (20 - row);
        return frame || arrow ? 3 : 2;
    };
    std::vector<SpriteModule> modules = {
        shapeModule(200, 40, [](int, int y) { return y < 2 || y >= 38 ? 1 : (y == 19 || y == 20 ? 1 : 0); }),
        shapeModule(200, 3, [](int, int) { return 1; }),
        shapeModule(78, 40, handle),
    };
    // An element reaches 127 pixels at most: the 800-pixel bar is a 200-pixel module widened by 100
    // pixels six times over in nested frames (300, 400, ..., 800 pixels). Frames 0 and 1 are the scanner, with the
    // handle below it at x 268 where the stylus pulls it down, and the scan line.
    constexpr uint8_t kNested = 0x10;
    std::vector<std::vector<SpriteFrameElement>> frames(18);
    for (uint8_t look = 0; look < 2; ++look) {
        const auto first = static_cast<uint8_t>(2 + 7 * look);
        frames[first] = {{look, 0, 0, 0}};
        for (uint8_t step = 1; step < 7; ++step) {
            const auto previous = static_cast<uint8_t>(first + step - 1);
            frames[first + step] = {{previous, 0, 0, kNested}, {previous, 100, 0, kNested}};
        }
    }
    frames[16] = {{2, 121, 28, 0}};
    frames[17] = {{16, 127, 0, kNested}};
    frames[0] = {{8, 0, 0, kNested}, {17, 20, 0, kNested}};
    frames[1] = {{15, 0, 0, kNested}};
    return shapeSprite(palette, modules, frames, {{{0, 2}, {0, 2}}, {{0, 1}}, {{1, 1}}, {{1, 1}}});
}

// The evidence pictures, one 64 x 64 frame each: the night log, the broken latch, the ferry ticket,
// the brass key and the harbour's old chart (its case-file page, and its copies').
Bytes buildEvidencePictures() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFF6B3B2A, 0xFFF4EBD0, 0xFF8C8C8C, 0xFFD9B44A, 0xFF17324D};
    std::vector<SpriteModule> modules = {
        shapeModule(64, 64, [](int x, int y) {
            const bool cover = x >= 8 && x < 56 && y >= 4 && y < 60;
            return !cover ? 0 : (x < 12 ? 1 : (y % 8 == 0 && x > 16 ? 5 : 2));
        }),
        shapeModule(64, 64, [](int x, int y) {
            const bool plate = x >= 10 && x < 30 && y >= 10 && y < 54;
            const bool bar = y >= 26 && y < 36 && x >= 30 && x < 50 && !(x > 38 && x < 42);
            return plate || bar ? 3 : 0;
        }),
        shapeModule(64, 64, [](int x, int y) {
            const bool ticket = x >= 4 && x < 60 && y >= 18 && y < 46 && !(x > 40 && x < 46 && y > 30);
            return !ticket ? 0 : (y == 24 || y == 30 ? 5 : 2);
        }),
        shapeModule(64, 64, [](int x, int y) {
            const int dx = x - 18;
            const int dy = y - 32;
            const bool bow = dx * dx + dy * dy <= 144 && dx * dx + dy * dy >= 36;
            const bool shaft = x >= 28 && x < 58 && y >= 30 && y < 35;
            const bool bit = x >= 48 && x < 56 && y >= 35 && y < 42;
            return bow || shaft || bit ? 4 : 0;
        }),
        shapeModule(64, 64, [](int x, int y) {
            const bool sheet = x >= 4 && x < 60 && y >= 8 && y < 56;
            const bool coast = x < 4 + (y * y) / 64 + 10;
            return !sheet ? 0 : (x == 4 || x == 59 || y == 8 || y == 55 ? 1 : coast ? 4 : (x + y) % 12 == 0 ? 5 : 2);
        }),
    };
    std::vector<std::vector<SpriteFrameElement>> frames;
    for (uint8_t frame = 0; frame < modules.size(); ++frame) {
        frames.push_back({{frame, 0, 0, 0}});
    }
    // As the popups' picture icons (interface slot 12), animation n shows picture n 21 pixels higher:
    // a popup sets an icon's top half its icon box (23 high) above the text's middle, which puts the
    // picture's middle level with the text's.
    std::vector<std::vector<std::pair<int, int>>> icons;
    for (uint8_t frame = 0; frame < modules.size(); ++frame) {
        icons.push_back({{static_cast<int>(frames.size()), 1}});
        frames.push_back({{frame, 0, -21, 0}});
    }
    return shapeSprite(palette, modules, frames, icons);
}

// Tom Reed, the night watchman, from the waist up: frames 0 to 3 (the interview room shows frame 0),
// animation 0 for the dialogue's portrait, and frame 4 his head and shoulders alone, which fit the
// people page's band.
Bytes buildWitnessPortrait() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFF2E4A66, 0xFFF2C9A0, 0xFF3B2A1A, 0xFFFFFFFF, 0xFF9E2F2F};
    auto paint = [](int x, int y) {
        const int dx = x - 60;
        const int head = (y - 50) * (y - 50) + dx * dx;
        if (y < 22 && std::abs(dx) < 34) {
            return 3;  // the cap
        }
        if (head < 34 * 34) {
            return (y > 42 && y < 48 && (std::abs(dx - 14) < 4 || std::abs(dx + 14) < 4)) ? 1 : 2;
        }
        if (y >= 88) {
            const int half = 30 + (y - 88) / 2;
            if (std::abs(dx) < half) {
                return std::abs(dx) < 4 && y < 130 ? 4 : 1;
            }
        }
        return 0;
    };
    // Two halves: a module holds at most a sprite's pixel buffer.
    SpriteModule upper = shapeModule(120, 85, paint);
    SpriteModule lower = shapeModule(120, 85, [&paint](int x, int y) { return paint(x, y + 85); });
    std::vector<std::vector<SpriteFrameElement>> frames(5, {{0, 0, 0, 0}, {1, 0, 85, 0}});
    frames[4] = {{0, 0, 0, 0}};
    return shapeSprite(palette, {upper, lower}, frames, {{{0, 1}}});
}

// The objects the sweeps reveal in the scene: the key's glint between the crates and the ticket
// lying at the quay's edge.
Bytes buildKeyGlint() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFFD9B44A, 0xFFFFFFFF};
    return shapeSprite(palette, {ringModule(20, 6, 1), ringModule(8, 4, 2)}, {{{0, -10, -20, 0}, {1, -4, -14, 0}}},
                       {{{0, 1}}, {{0, 1}}, {{0, 1}}});
}

Bytes buildTicketOnQuay() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFFF4EBD0, 0xFF17324D};
    SpriteModule ticket = shapeModule(36, 16, [](int, int y) { return y == 5 || y == 10 ? 2 : 1; });
    return shapeSprite(palette, {ticket}, {{{0, -18, -16, 0}}}, {{{0, 1}}, {{0, 1}}, {{0, 1}}});
}

// The harbour master's house and its interview room: 36 x 36 tiles, frame n tile n: 0 plaster,
// 1 panelling, 2 window, 3 door, 4 floorboards, 5 table.
Bytes buildIndoorTiles(uint32_t plaster) {
    const std::vector<uint32_t> palette = {0xFF000000, plaster,     0xFF8A6A3F, 0xFF6B3B2A, 0xFF9CC3E0,
                                           0xFFFFE8A0, 0xFFB07A3C, 0xFF5E4630};
    std::vector<SpriteModule> modules = {
        shapeModule(kRoomTile, kRoomTile, [](int, int) { return 1; }),
        shapeModule(kRoomTile, kRoomTile, [](int x, int) { return x % 9 == 0 ? 3 : 2; }),
        shapeModule(kRoomTile, kRoomTile, [](int x, int y) {
            const bool pane = x >= 4 && x < 32 && y >= 4 && y < 32;
            return pane ? (x == 17 || x == 18 || y == 17 || y == 18 ? 3 : 4) : 1;
        }),
        shapeModule(kRoomTile, kRoomTile, [](int x, int y) { return x < 3 || x >= 33 ? 3 : (x == 27 && y > 16 && y < 20 ? 5 : 7); }),
        shapeModule(kRoomTile, kRoomTile, [](int, int y) { return y % 9 == 8 ? 7 : 6; }),
        shapeModule(kRoomTile, kRoomTile, [](int x, int y) { return y < 6 ? 3 : (x < 4 || x >= 32 ? 7 : 1); }),
    };
    std::vector<std::vector<SpriteFrameElement>> frames;
    for (uint8_t tile = 0; tile < modules.size(); ++tile) {
        frames.push_back({{tile, 0, 0, 0}});
    }
    return shapeSprite(palette, modules, frames, {});
}

// A room of 23 x 9 tiles (828 x 324): plaster with a band of panelling, windows and doors where asked for, a
// floor, and tables.
Bytes buildRoomMap(const std::vector<int>& windows, const std::vector<int>& doors, const std::vector<int>& tables) {
    constexpr int kColumns = 23;
    constexpr int kRows = 9;
    auto in = [](const std::vector<int>& list, int column) {
        for (int value : list) {
            if (value == column) {
                return true;
            }
        }
        return false;
    };
    std::vector<int16_t> tiles;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            int16_t tile = 0;
            if (row >= 7) {
                tile = 4;
            } else if (in(doors, column) && row >= 3) {
                tile = 3;
            } else if (row == 6 && in(tables, column)) {
                tile = 5;
            } else if (row == 2 && in(windows, column)) {
                tile = 2;
            } else if (row >= 5) {
                tile = 1;
            }
            tiles.push_back(tile);
        }
    }
    return buildMapPiece(kColumns, kRows, tiles);
}

// An object actor (kind 3) drawn only while a tool paints `layer`.
std::vector<int16_t> hiddenObject(int16_t type, int16_t id, int16_t x, int16_t y, int16_t layer) {
    std::vector<int16_t> words = actorRecord(type, id, 0x4, {0, 0, 0, 0, layer, 0});
    words[2] = x;
    words[3] = y;
    words[4] = 1;
    return words;
}

// A room background of a tile-slot map, shown whole (800 x 320) with the HUD's case-file button.
std::vector<int16_t> roomBackground(int16_t type, int16_t title) {
    BackgroundRecord room;
    room.tileWidth = kRoomTile;
    room.tileHeight = kRoomTile;
    room.cameraX = 400;
    room.cameraY = 162;
    room.title = title;
    // The cursor is drawn (0x400), as on the harbour front.
    room.hint = 0x402;
    room.rightButton = 1;
    room.layerMask = 1;
    room.state = 0x4;
    std::vector<int16_t> words = backgroundRecord(room);
    words[0] = type;
    return words;
}

void addCaseFile(SampleStory& story) {
    auto text = [&story](const std::string& value) { return story.addText(kAlwaysLoaded, value); };
    // The page button's labels and the selector's title, where the browser looks for them.
    story.text(21, 0x12, "Use");
    story.text(21, 0x13, "Read");
    story.text(21, 0x14, "Compare");
    story.text(21, 0x15, "Match");
    story.text(23, 0x0A, "Case file");
    // In the interview room the page button hands the shown piece to the witness, under the bar's
    // label that also stands under a popup's choices.
    story.text(23, 6, "Choose");

    // Each object's flag table: (level, value) pairs for its name, script, two unread words, its
    // number, its picture frame and its category, then its case flags, listed on its page once raised.
    auto objectTable = [&](int table, const std::string& name, int16_t frame, const std::vector<std::string>& flags) {
        std::vector<int16_t> pairs = {0, text(name), 0, -1, 0, -1, 0, -1, 0, 0, 0, frame, 0, 0};
        for (const std::string& flag : flags) {
            pairs.push_back(0);
            pairs.push_back(text(flag));
        }
        story.setFlagTable(table, pairs);
    };
    objectTable(kLogTable, "The night log", 0, {"No entry between ten and six."});
    objectTable(kLatchTable, "A broken latch", 1, {"Forced from the outside."});
    objectTable(kTicketTable, "A ferry ticket", 2, {"Stamped for the last ferry of the night."});
    objectTable(kKeyTable, "A brass key", 3, {"It fits the harbour office door."});
    // The night log's flag is known from the start, and so are both first pieces.
    story.flagTables[kLogTable][14] = 1;
    story.flagTables[kLatchTable][14] = 1;
    story.setCaseObject(kNightLog, {kCollected, kLogTable << 8});
    story.setCaseObject(kLatch, {kCollected, kLatchTable << 8});
    story.setCaseObject(kTicket, {0, kTicketTable << 8});
    story.setCaseObject(kKey, {0, kKeyTable << 8});
    // The witness: a person of the case file (objects 67 to 69) with three lines about him, and his
    // interview's first topic offered (bit 0 of bit field A).
    story.setFlagTable(kWitnessTable, {0, text("Tom Reed"), 0, text("Night watchman of the harbour."), 0,
                                       text("Says he walked his round all night."), 0,
                                       text("Keeps the keys of the quay sheds."), 0, 0, 0, 0, 0, 0});
    if (story.caseObjects.size() < 70u * 12u) {
        story.setCaseObject(69, {});
    }
    story.setCaseObject(kWitness, {kCollected, kWitnessTable << 8, 1});

    // List source 14: the selector's three tabs, each opening its kind of page; their names in the
    // dark palette 2, which reads on both the yellow and the orange tab.
    story.setListSource(14, {4, text("^2Case"), ACTION_BROWSE_NAMES, 0, 4, text("^2People"), ACTION_BROWSE_PORTRAITS, 0,
                             4, text("^2Evidence"), ACTION_BROWSE_EVIDENCE, 0});

    GuiTables& gui = story.gui;
    // The case file is left with the right softkey (the browser takes the tap itself).
    gui.softkeyPairs.at(1) = {kSampleLeaveSoftkey, -1, 0};
    gui.softkeyPairs.at(2) = {kSampleLeaveSoftkey, -1, 0};
    // Layer 2, the selector: the tabs over a dark page with the case's summary. The tab row covers
    // the rows the case file takes the tabs' taps in (330 to 396), inside which the case file draws
    // the bands (30 pixels higher than the row's own middle) with their names.
    gui.layers[2] = guiLayerShorts({
        {9, 0x123, 1, 0, 64, 800, 324, -1},
        {0, text("The harbour office was opened in the night."), 0xA04, 40, 120, 720, 40, 0},
        {0, text("Choose what to look through."), 0xA02, 40, 180, 720, 40, 0},
        {29, -1, 512, 50, 330, 700, 67, 0},
    });
    // Layer 1, a page with a picture: the backdrop, the paging band (element 2), the page number
    // (3), "of" (4), the count (5), the name (8), the flag list (9), the picture (11) and the list's
    // arrows (12).
    gui.layers[1] = guiLayerShorts({
        {9, 0x123, 1, 0, 64, 800, 324, -1},
        {9, 0x235, 1, 12, 230, 776, 120, 0},
        {15, -1, 0, 83, 337, 667, 49, -1},
        {2, 0, 0xA04, 340, 350, 40, 30, 0},
        {0, text("of"), 0xA04, 380, 350, 40, 30, 0},
        {2, 0, 0xA04, 420, 350, 40, 30, 0},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {0, -1, 0xA11, 0, 100, 800, 60, 0},
        {4, -1, 2, 100, 244, 673, 100, 0},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 22, 243, 64, 64, -1},
        // The list's arrows, in the areas where the browser takes their taps (x 733 to 799, from y 225
        // and 315): the up arrow hangs from the top, the down arrow ends at the bottom.
        {6, -1, 0, 766, 240, 0, 110, 0},
    });
}

void addSweeps(SampleStory& story) {
    // The tool cursors replace the markers in interface slots 6 (the lens) and 9 (the scanner).
    story.uiSprites[6] = kLensSprite;
    story.uiSprites[9] = kScannerSprite;
    story.put(kLensSprite, buildLens());
    story.put(kScannerSprite, buildScanner());
    story.put(kKeyGlint, buildKeyGlint());
    story.put(kTicketOnQuay, buildTicketOnQuay());

    // The office's hotspots east of the building: the crates (the scanner), the quay's edge (the
    // lens) and the path to the harbour master's house.
    auto officeText = [&story](const std::string& value) { return story.addText(0, value); };
    HotspotRecord crates;
    crates.id = 400;
    crates.x = 1024;
    crates.y = 6 * kTile - 16;
    crates.width = 96;
    crates.height = 48;
    // The crates have words of their own for the bar (layer 14), which stay there while the scanner
    // they open is used: how to move it.
    crates.layer = 14;
    crates.name = officeText("Crates");
    crates.barText = officeText("Hold the arrow.");
    crates.script = 20;
    HotspotRecord edge;
    edge.id = 401;
    edge.x = 1152;
    edge.y = 7 * kTile;
    edge.width = 112;
    edge.height = kTile;
    edge.name = officeText("Quay edge");
    edge.barText = officeText("Look with the lens.");
    edge.script = 21;
    HotspotRecord path;
    path.id = 402;
    path.x = 912;
    path.y = 5 * kTile;
    path.width = 96;
    path.height = 3 * kTile;
    path.name = officeText("Harbour master's house");
    path.barText = officeText("Up to the house.");
    path.script = 22;
    // What the tools find. Their hotspots lie on the tools' own pick layers, placed in the view (x)
    // and on the cursor's line (y): the scanner's target in the middle of the view at the crates'
    // height, the lens's target on the right at the quay.
    HotspotRecord glint;
    glint.id = 403;
    glint.x = 280;
    glint.y = 210;
    glint.width = 240;
    glint.height = 40;
    glint.layer = 3;
    glint.name = officeText("A brass key");
    glint.focusScript = 23;
    std::vector<std::vector<int16_t>>& office = story.actors.at(kOfficeActors);
    office.push_back(hotspotRecord(crates));
    office.push_back(hotspotRecord(edge));
    office.push_back(hotspotRecord(path));
    office.push_back(hotspotRecord(glint));
    // Under the lens only a linked hotspot (type 9) answers, and only while the object it follows
    // is at rest (state 0, so not drawn): the ticket's follows an object placed where the ticket lies,
    // and takes its rectangle from that object's frame. The lens tests the rectangle its ring covers,
    // measured from the view's top (the ring's top in the scene band less 64), so the object stands
    // at the drawn ticket's place: the ticket is found when it lies inside the ring. Its words: pick
    // layer 1, the script the lens runs on it, its name and the object it follows.
    office.push_back(actorRecord(9, 404, 2, {1, 0, 24, 0, officeText("A ferry ticket"), -1, 35}));
    office.push_back(hiddenObject(25, 35, kTicketX, kTicketY, 1));
    office.back().at(6) = 0;
    // The key's glint and the ticket, drawn by the tools on their layers, which place objects in
    // the view as their hotspots are: where the crates and the quay's edge are seen from the quay.
    office.push_back(hiddenObject(24, 30, 592, 6 * kTile + 20, 3));
    office.push_back(hiddenObject(25, 31, kTicketX, kTicketY, 1));

    // Scripts 20 to 24 of the office: the two tools open, the path leads on, and each find puts its
    // piece in the case file, closes the tool and then raises its case flag.
    std::vector<ScriptDefinition>& scripts = story.scripts.at(kOfficeScripts);
    scripts.push_back(commands(20, {{0, {scriptCommand(OP_OPEN_TOOL_VIEW, {TOOL_SCANNER})}}}));
    scripts.push_back(commands(21, {{0, {scriptCommand(OP_OPEN_TOOL_VIEW, {TOOL_LENS})}}}));
    scripts.push_back(commands(22, {{0, {scriptCommand(OP_GO_TO_LOCATION, {1, 6})}}}));
    scripts.push_back(commands(23, {{0, {scriptCommand(OP_SET_CASE_OBJECT_STATE, {kKey, kCollected}),
                                         scriptCommand(OP_CLOSE_TOOL_VIEW)}},
                                    {4, {scriptCommand(OP_RAISE_CASE_FLAG, {kKeyFlag, 0, 1})}}}));
    scripts.push_back(commands(24, {{0, {scriptCommand(OP_SET_CASE_OBJECT_STATE, {kTicket, kCollected}),
                                         scriptCommand(OP_CLOSE_TOOL_VIEW)}},
                                    {4, {scriptCommand(OP_RAISE_CASE_FLAG, {kTicketFlag, 0, 1})}}}));
}

void addHarbourMastersHouse(SampleStory& story) {
    story.put(kHouseTiles, buildIndoorTiles(0xFFE8DCC0));
    story.put(kRoomTiles, buildIndoorTiles(0xFFB8C4C8));
    story.put(kHouseMap, buildRoomMap({3, 7, 17, 20}, {0, 1, 12, 13}, {4, 5}));
    story.put(kRoomMap, buildRoomMap({8, 12}, {2, 3}, {9, 10, 11, 12, 13}));
    story.put(kWitnessPortrait, buildWitnessPortrait());
    story.put(kEvidencePictures, buildEvidencePictures());
    // A found or solved piece's popup shows its picture from interface slot 12.
    story.uiSprites[12] = kEvidencePictures;

    // Location 6: the hallway of the harbour master's house, with the interview room's door and the
    // way back to the quay.
    const int16_t houseName = story.addText(kAlwaysLoaded, "Harbour master's house");
    story.setLocation(kHarbourMastersHouse, {1, 0, houseName, kHouseActors, kHouseScripts, kHouseTexts << 8, 0, -1});
    auto houseText = [&story](const std::string& value) { return story.addText(kHouseTexts, value); };
    HotspotRecord door;
    door.id = 405;
    door.x = 12 * kRoomTile;
    door.y = 3 * kRoomTile;
    door.width = 2 * kRoomTile;
    door.height = 4 * kRoomTile;
    door.name = houseText("Interview room");
    door.barText = houseText("Tom Reed waits.");
    door.script = 1;
    HotspotRecord back;
    back.id = 406;
    back.x = 0;
    back.y = 3 * kRoomTile;
    back.width = 2 * kRoomTile;
    back.height = 4 * kRoomTile;
    back.name = houseText("Back to the quay");
    back.barText = houseText("Out to the harbour.");
    back.script = 2;
    // The hallway offers the in-game menu on the right softkey, as the harbour front does.
    std::vector<int16_t> hallway = roomBackground(4, houseName);
    hallway.at(7 + 10) = kSampleMenuSoftkey;
    story.actors[kHouseActors] = {hallway, hotspotRecord(door), hotspotRecord(back)};
    story.scripts[kHouseScripts] = {commands(1, {{0, {scriptCommand(OP_GO_TO_LOCATION, {1, 15})}}}),
                                    commands(2, {{0, {scriptCommand(OP_GO_TO_LOCATION, {1, 9})}}})};

    // Location 15, the interview room: its texts are pack 42, whose first ten the view answers a
    // wrong piece of evidence (0-4) or a wrong approach (5-9) with.
    const std::vector<std::string> answers = {
        "Tom: That proves nothing.", "Tom: So what? Everyone has one of those.", "Tom: You'll have to do better.",
        "Tom: I don't see what that has to do with me.", "Tom: Is that all you have?",
        "Tom: I've nothing more to say.", "Tom: Ask me properly.", "Tom: I'm not answering that.",
        "Tom: That's not how it was.", "Tom: You're wasting my time."};
    for (std::size_t index = 0; index < answers.size(); ++index) {
        story.text(kRoomTexts, static_cast<int>(index), answers[index]);
    }
    auto roomText = [&story](const std::string& value) { return story.addText(kRoomTexts, value); };
    const int16_t roomName = story.addText(kAlwaysLoaded, "Interview room");
    // The interview's choices start in palette 4: dark on the question bars (the first font's), light
    // blue where the top bar names the topic (the second font's).
    const int16_t topic = roomText("^4The night of the break-in");
    story.setLocation(kInterviewRoom, {1, 0, roomName, kRoomActors, kRoomScripts, topic, 0, -1});
    // The interrogation's own texts: its title and bottom-bar line. The view writes the line into the
    // bar whenever it is painted, also under the dialogues over it (the witness's confession among
    // them), so it names the talk rather than asking for a question.
    story.text(21, 0x0B, "Interview");
    story.text(21, 0x08, "Talking to Tom");
    // The witness's portrait, in the loading tips' list 4 (the list of speaker 4, location 15 - 11).
    if (story.tips.size() < 5) {
        story.tips.resize(5);
    }
    story.tips[4] = {-1, -1, kWitnessPortrait};

    // The topic (kind 7, actor type 13): its text, its evidence chain (actor 33), its first approach
    // (actor 31) and the script its right evidence runs (2). The approaches and the evidence link are
    // data actors (type 35): an approach's script, its script when right, its text, whether it is
    // right, its portrait frame and the next approach; a link's case object and the next link.
    const std::vector<int16_t> topicActor = actorRecord(13, 30, 0x2, {topic, 33, 31, 0, 2});
    const std::vector<int16_t> kindly =
        actorRecord(35, 31, 0, {0, 0, roomText("^4Ask him kindly where he was"), 0, 0, 32});
    const std::vector<int16_t> ferry =
        actorRecord(35, 32, 0, {0, 1, roomText("^4Ask him about the last ferry"), 1, 0, -1});
    const std::vector<int16_t> evidence = actorRecord(35, 33, 0, {kTicket, -1});
    // The interview room offers the in-game menu on the right softkey, as the hallway does.
    std::vector<int16_t> room = roomBackground(5, roomName);
    room.at(7 + 10) = kSampleMenuSoftkey;
    story.actors[kRoomActors] = {room, topicActor, kindly, ferry, evidence};
    // Script 1: the right approach, after which Tom wants proof from the case file (a dialogue in
    // interrogation mode, whose question list offers it). Script 2: the right evidence; Tom owns
    // up, and the player is back in the hallway.
    const int16_t demand = roomText("Tom: Prove it.");
    const int16_t confess = roomText("Tom: That's my ticket... I missed the ferry and slept in the office.");
    story.scripts[kRoomScripts] = {
        commands(1, {{0, {scriptCommand(OP_CAPTION_OR_DIALOG, {demand, 2, 0x110, 4, 0})}}}),
        commands(2, {{0, {scriptCommand(OP_CAPTION_OR_DIALOG, {confess, 2, 0x10, 4, 0})}},
                     {1, {scriptCommand(OP_GO_TO_LOCATION, {1, 6})}}}),
    };
    // List source 15: the question of the dialogue in interrogation mode, which opens the case file's
    // evidence to present a piece.
    story.setListSource(
        15, {4, story.addText(kAlwaysLoaded, "^4Show him a piece of evidence"), ACTION_PRESENT_EVIDENCE, 0});

    GuiTables& gui = story.gui;
    // Layer 3, the interview's list (draw list 3) in bars over the scene. The view takes a press on its
    // rows from y 109 (45 high, 58.5 or 57 apart), but a tap above y 115 on the first row's left part is
    // its list's up zone: so the first bar (2 pixels below the list's top, 42 high) stands at y 115 to
    // 157, and the next, 54 pixels lower, inside the second row.
    // Its softkeys are the room's: the in-game menu on the right.
    gui.softkeyPairs.at(3) = {kSampleMenuSoftkey, -1, 0};
    gui.layers[3] = guiLayerShorts({
        {4, -1, 256, 180, 113, 260, 240, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
    });
    // Layer 4, the question list of a dialogue in interrogation mode, drawn 394 pixels to the left
    // when the portrait is on the right. The dialog box stands at y 106 to 175 in an interview and the
    // rules take the question rows' taps at x 180 to 440 from y 109, but a tap left of x 252 there
    // steps the list (the box's up button, x 158 to 251 from y 112): so the question's bar (2 pixels
    // below the list's top, 42 high, 2 pixels in from its sides) stands inside the box at x 254 to 438,
    // y 108 to 150, all of it where a tap chooses the question. Its arrow pair (a button list's) sits
    // in the box's up and down buttons left of the list: the up arrow (which hangs from its point) in
    // the middle of the up button (y 132), the down one hanging from its frame's height (20) above the
    // pair's bottom (y 132 + 187, less the two compact rows of 20 that the one question leaves empty
    // while the proof is asked). The down button (x 158 to 251 from y 172 + 57 a question) lies
    // below the box: the list's frame (element 1, which the game shows and hides with the arrows) is
    // a tab of the box's panel hanging from its bottom edge round that button, so that the down arrow
    // stands in a box of its own and not over the room.
    gui.layers[4] = guiLayerShorts({
        {4, -1, 256, 646, 106, 188, 120, -1},
        {5, -1, 0, 552, 176, 94, 116, -1},
        {7, -1, 0, 598, 132, 93, 187, -1},
    });
}

}  // namespace

void addSampleCasework(SampleStory& story) {
    addCaseFile(story);
    addSweeps(story);
    addHarbourMastersHouse(story);
}
