// The sample story: a dialogue with a portrait, a focus view with a code and an examine panel, all
// in the Harbour Office. The clerk, asked at the counter window, tells the key box's code; the key
// box opens on the right code and gives the night key; the key, chosen in the examine panel on the
// night safe, finds the ledger that says who opened the office at night.
#include <algorithm>
#include <array>
#include <stdexcept>

#include "game/script/script.h"
#include "tests/support/sample_story.h"

namespace {

using namespace sample;

constexpr int kOfficeTexts = 0;

// The clerk's speaker number (kClerkSpeaker): his list in the tip table (whose word 2 names the
// portrait) sits at 3, the number no interrogation room (locations 11 to 17, lists 0 to 6) uses.
// Pictures: the clerk's portrait, the examine panel's items and column (interface slots 3 and 4).
constexpr int kPortraitEntry = 241;
constexpr int kItemsEntry = 242;
constexpr int kColumnEntry = 243;
// The key box, the night safe and the code's digits share one sprite: actor type 19 draws entry 151.
constexpr int16_t kBoxType = 19;
constexpr int kBoxSpriteEntry = 151;
constexpr int16_t kNoDigitAnimation = 10;
constexpr int16_t kKeypadAnimation = 11;
constexpr int16_t kWallBoxAnimation = 12;
constexpr int16_t kSafeAnimation = 13;

// The focus view's hotspot layer: a fixed layer, so its actors stand at screen points in the band.
constexpr int16_t kKeyBoxLayer = 9;
constexpr int16_t kCode = 1852;

constexpr int16_t kKeyPlateId = 21;
constexpr int16_t kWallBoxId = 22;
constexpr int16_t kSafeObjectId = 23;

constexpr int16_t kTalkScript = 10;
constexpr int16_t kKeyBoxScript = 11;
constexpr int16_t kWrongCodeTemplate = 3;
constexpr int16_t kRightCodeScript = 12;
constexpr int16_t kWrongCodeScript = 13;
constexpr int16_t kSafeScript = 14;

constexpr int kKeyItemFrame = 1;

// Digits of three by five dots, row by row, the top bit the left dot.
constexpr std::array<std::array<int, 5>, 10> kDigitDots = {{{7, 5, 5, 5, 7},
                                                            {2, 6, 2, 2, 7},
                                                            {7, 1, 7, 4, 7},
                                                            {7, 1, 7, 1, 7},
                                                            {5, 5, 7, 1, 1},
                                                            {7, 4, 7, 1, 7},
                                                            {7, 4, 7, 5, 7},
                                                            {7, 1, 2, 2, 2},
                                                            {7, 5, 7, 5, 7},
                                                            {7, 5, 7, 1, 7}}};

SpriteModule digitModule(int digit, int scale, int ink) {
    return shapeModule(3 * scale, 5 * scale, [=](int x, int y) {
        const int row = kDigitDots[static_cast<std::size_t>(digit)][static_cast<std::size_t>(y / scale)];
        return ((row >> (2 - x / scale)) & 1) != 0 ? ink : 0;
    });
}

SpriteFrameElement element(int module, int dx, int dy) {
    return {static_cast<uint8_t>(module), static_cast<int8_t>(dx), static_cast<int8_t>(dy), 0};
}

SpriteFrameElement flipped(int module, int dx, int dy) {
    return {static_cast<uint8_t>(module), static_cast<int8_t>(dx), static_cast<int8_t>(dy), 1};
}

// The clerk as the dialogue shows him: a bust 140 wide and 189 high hanging from the sprite's point
// (cap, face, collar and coat), the same navy and skin as his figure in the scene.
Bytes buildClerkPortrait() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFF17324D, 0xFFF2C9A0, 0xFF2E2E2E, 0xFFFFFFFF, 0xFFFFE066};
    std::vector<SpriteModule> modules = {
        // The coat's left half (the right is the same turned over), with a white collar and two brass
        // buttons: a module holds at most 12288 pixels.
        shapeModule(70, 109, [](int x, int y) {
            const int fromMiddle = 69 - x;
            if (y < 14 && fromMiddle < 24 - y) {
                return 4;
            }
            if (fromMiddle < 4 && (y == 40 || y == 41 || y == 70 || y == 71)) {
                return 5;
            }
            return fromMiddle < 20 + y ? 1 : 0;
        }),
        // The face with its eyes and mouth.
        shapeModule(64, 70, [](int x, int y) {
            const int dx = 2 * x + 1 - 64;
            const int dy = 2 * y + 1 - 70;
            if (dx * dx * 70 * 70 + dy * dy * 64 * 64 > 64 * 64 * 70 * 70) {
                return 0;
            }
            const bool eye = y >= 26 && y < 32 && ((x >= 16 && x < 24) || (x >= 40 && x < 48));
            const bool mouth = y >= 50 && y < 53 && x >= 24 && x < 40;
            return eye || mouth ? 3 : 2;
        }),
        // The cap with its peak.
        shapeModule(80, 26, [](int x, int y) { return y < 18 ? (x >= 8 && x < 72 ? 1 : 0) : 3; }),
    };
    std::vector<std::vector<SpriteFrameElement>> frames = {
        {element(0, -70, 80), flipped(0, 0, 80), element(1, -32, 16), element(2, -40, 0)}};
    return shapeSprite(palette, modules, frames, {{{0, 1}}});
}

// Entry 151: animations 0 to 9 a digit in the code's window, 10 the empty window, 11 the key box
// opened in the focus view (a plate with the keys 1 to 9 in three rows and 0 under 8, the point at
// its middle; the keypad's two other places, left and right of 0, type nothing, so the plate is bare
// there), 12 the key box on the office wall and 13 the night safe's hatch.
Bytes buildKeyBoxSprite() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFF5E5E5E, 0xFFDDDDDD, 0xFF1B1B1B, 0xFFFFE066, 0xFF8C8C8C,
                                           0xFF6B3B2A};
    std::vector<SpriteModule> modules;
    for (int digit = 0; digit < 10; ++digit) {
        modules.push_back(digitModule(digit, 6, 4));  // 0..9: the code's window, 18 x 30
    }
    for (int digit = 0; digit < 10; ++digit) {
        modules.push_back(digitModule(digit, 4, 3));  // 10..19: a key's digit, 12 x 20
    }
    modules.push_back(filledBox(44, 50, 3, 2));             // 20: the code's window
    modules.push_back(filledBox(64, 40, 2, 5));             // 21: a key
    modules.push_back(shapeModule(80, 127, [](int, int) { return 1; }));  // 22: a sixth of the plate
    modules.push_back(filledBox(18, 4, 4, 4));              // 23: the empty window's dash
    modules.push_back(filledBox(24, 32, 1, 3));             // 24: the key box on the wall
    modules.push_back(filledBox(8, 4, 4, 4));               // 25: its keyhole
    modules.push_back(filledBox(40, 28, 6, 3));             // 26: the night safe's hatch
    modules.push_back(shapeModule(240, 3, [](int, int) { return 5; }));  // 27, 28: the plate's edges
    modules.push_back(shapeModule(3, 254, [](int, int) { return 5; }));
    std::vector<std::vector<SpriteFrameElement>> frames;
    for (int digit = 0; digit < 10; ++digit) {
        frames.push_back({element(20, 0, 0), element(digit, 13, 10)});
    }
    frames.push_back({element(20, 0, 0), element(23, 13, 23)});
    // The plate in six pieces and its edges: a module holds at most 12288 pixels.
    std::vector<SpriteFrameElement> keypad;
    for (int piece = 0; piece < 6; ++piece) {
        keypad.push_back(element(22, -120 + 80 * (piece % 3), piece < 3 ? -127 : 0));
    }
    keypad.insert(keypad.end(), {element(27, -120, -127), element(27, -120, 124), element(28, -120, -127),
                                 element(28, 117, -127)});
    constexpr std::array<int, 3> kColumns = {-104, -32, 40};
    constexpr std::array<int, 4> kRows = {-59, -13, 33, 79};
    for (int key = 0; key < 12; ++key) {
        const int x = kColumns[static_cast<std::size_t>(key % 3)];
        const int y = kRows[static_cast<std::size_t>(key / 3)];
        const int digit = key < 9 ? key + 1 : key == 10 ? 0 : -1;
        if (digit < 0) {
            continue;
        }
        keypad.push_back(element(21, x, y));
        keypad.push_back(element(10 + digit, x + 26, y + 10));
    }
    frames.push_back(keypad);
    frames.push_back({element(24, 0, 0), element(25, 8, 14)});
    frames.push_back({element(26, 0, 0), element(25, 16, 12)});
    std::vector<std::vector<std::pair<int, int>>> animations;
    for (int frame = 0; frame < static_cast<int>(frames.size()); ++frame) {
        animations.push_back({{frame, 1}});
    }
    return shapeSprite(palette, modules, frames, animations);
}

// Interface slot 3, the examine panel's items: frame 1 the night key, frame 8 the slot every row
// shows, the other frames empty. Three palettes, as the reel paints its rows: 0 the row under the
// frame, 1 the other rows, 2 a confirmed choice or the item the hotspot expects while it blinks.
Bytes buildItemSprite() {
    SpriteDefinition sprite;
    sprite.encoding = 0x56F2;
    sprite.palettes = {{0x00000000, 0xFFFFE066, 0xFF2E2E2E, 0xFF80C8FF},
                       {0x00000000, 0xFFB4A050, 0xFF1B1B1B, 0xFF5E5E5E},
                       {0x00000000, 0xFFFFFFFF, 0xFF1B3A5C, 0xFFFFE066}};
    sprite.modules = {
        shapeModule(4, 4, [](int, int) { return 0; }),
        // The key: a ring bow and a bit with two teeth.
        shapeModule(44, 20, [](int x, int y) {
            const int dx = 2 * x + 1 - 20;
            const int dy = 2 * y + 1 - 20;
            const int distance = dx * dx + dy * dy;
            if (x < 20) {
                return distance <= 400 && distance >= 144 ? 1 : 0;
            }
            return (y >= 8 && y < 12) || (y >= 12 && y < 18 && (x == 32 || x == 33 || x == 39 || x == 40)) ? 1 : 0;
        }),
        filledBox(45, 50, 2, 3),
    };
    sprite.elements = {element(0, 0, 0), element(2, 0, 0), element(1, 1, 15)};
    // Frame 1 is the slot's box with the key over it; frame 8 the box alone.
    for (int frame = 0; frame < 9; ++frame) {
        if (frame == kKeyItemFrame) {
            sprite.frames.push_back({2, 1});
        } else {
            sprite.frames.push_back({1, static_cast<int16_t>(frame == 8 ? 1 : 0)});
        }
    }
    return buildSprite(sprite);
}

// Interface slot 4, the examine panel's column: frame 0 its top, 2 a row (its sides only: the column
// is drawn over the reel), 9 its foot, 12 and 13 the arrows shown under the stylus, 14 and 15 the
// frame round the chosen row, which hangs left of its point when the panel is on the right;
// animations 0 and 1 the arrows' flashes, 2 and 3 the frame (panel on the right, on the left).
Bytes buildColumnSprite() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFF17324D, 0xFF80C8FF, 0xFFFFE066};
    std::vector<SpriteModule> modules = {
        filledBox(53, 23, 1, 2),
        shapeModule(53, 54, [](int x, int) { return x < 2 || x >= 51 ? 2 : 0; }),
        filledBox(53, 22, 1, 2),
        arrowModule(18, 12, true, 3),
        arrowModule(18, 12, false, 3),
        shapeModule(51, 54, [](int x, int y) { return x < 3 || y < 3 || x >= 48 || y >= 51 ? 3 : 0; }),
    };
    std::vector<std::vector<SpriteFrameElement>> frames(16, {element(0, 0, 0)});
    frames[2] = {element(1, 0, 0)};
    frames[9] = {element(2, 0, 0)};
    frames[12] = {element(3, 0, 0)};
    frames[13] = {element(4, 0, 0)};
    frames[14] = {element(5, -48, -16)};
    frames[15] = {element(5, 0, -16)};
    return shapeSprite(palette, modules, frames, {{{12, 2}}, {{13, 2}}, {{14, 1}}, {{15, 1}}});
}

// A sprite object of the key box's sprite at a point, on a layer (0 the scene, else a focus view's).
std::vector<int16_t> boxObject(int16_t id, int16_t x, int16_t y, int16_t animation, int16_t layer) {
    std::vector<int16_t> object = actorRecord(kBoxType, id, 0x4, {0, 0, 0, 0, layer, 1});
    object[2] = x;
    object[3] = y;
    object[4] = 1;
    object[5] = animation;
    return object;
}

ScriptDefinition commandScript(int16_t id, std::vector<ScriptKeyframe> keyframes) {
    return {static_cast<uint16_t>(id), {ScriptTrack{3, 0, 0, std::move(keyframes)}}};
}

}  // namespace

void addSampleTalk(SampleStory& story) {
    // The office's texts: the chapter's come after the office's own in its text pack, which is the
    // one the game holds while the player is there.
    const int16_t windowName = story.addText(kOfficeTexts, "Counter window");
    const int16_t windowBar = story.addText(kOfficeTexts, "The clerk's window.");
    const int16_t clerkSays = story.addText(
        kOfficeTexts,
        "Out at night? Not me. I lock up at six and hang every key in the box on the wall. The box opens "
        "with 1852, the year the harbour was built, and only the night safe's key is kept in it.");
    const int16_t keyBoxName = story.addText(kOfficeTexts, "Key box");
    const int16_t keyBoxBar = story.addText(kOfficeTexts, "A box of twelve keys.");
    const int16_t wrongCode = story.addText(kOfficeTexts, "The lock clicks, but the lid stays shut.");
    const int16_t safeName = story.addText(kOfficeTexts, "Night safe");
    const int16_t safeBar = story.addText(kOfficeTexts, "The night safe.");
    const int16_t keyName = story.addText(kOfficeTexts, "Night key");
    const int16_t keyLabel = story.addText(kOfficeTexts, "The night key");
    const int16_t keyDescription = story.addText(kOfficeTexts, "From the key box.");
    const int16_t ledgerFound =
        story.addText(kOfficeTexts, "The night safe holds the ledger: the key was signed out at midnight.");

    // The clerk as a speaker: no title or subtitle, and his portrait. Three words, so that he is
    // never chosen as a loading tip.
    if (story.tips.size() > kClerkSpeaker && !story.tips[kClerkSpeaker].empty()) {
        throw std::logic_error("sample story: speaker 3 is given twice");
    }
    story.tips.resize(std::max<std::size_t>(story.tips.size(), kClerkSpeaker + 1));
    story.tips[kClerkSpeaker] = {-1, -1, kPortraitEntry};
    story.put(kPortraitEntry, buildClerkPortrait());

    // The examine panel reads its items and its column from interface slots 3 and 4, which the frame
    // leaves to the markers.
    if (story.uiSprites.at(3) != story.uiSprites.at(5) || story.uiSprites.at(4) != story.uiSprites.at(5)) {
        throw std::logic_error("sample story: interface slots 3 and 4 are given twice");
    }
    story.uiSprites[3] = kItemsEntry;
    // The examine panel (layer 13) is left with the right softkey (the panel takes the tap itself).
    story.gui.softkeyPairs.at(13) = {kSampleLeaveSoftkey, -1, 0};
    story.uiSprites[4] = kColumnEntry;
    story.put(kItemsEntry, buildItemSprite());
    story.put(kColumnEntry, buildColumnSprite());
    story.put(kBoxSpriteEntry, buildKeyBoxSprite());

    // Object record 1, the night key: not held until the key box opens; its item frame is the key.
    story.setObjectRecord(kKeyRecord, {0, keyName, keyLabel, keyDescription, kKeyItemFrame, 0});
    // Flag table 2: flag 6 (0x206) rises when the ledger is found and tells of it.
    std::vector<int16_t> flags(14, 0);
    flags[13] = ledgerFound;
    story.setFlagTable(2, flags);

    // The message the opened key box shows over the keypad: the text the focus view names, centred
    // on a point 14 pixels below its box's middle, so two empty lines after it (carriage returns: the
    // box joins a text's line feeds into one line) lift it into the middle. The
    // titles of the notifications that an item taken (0x2807) and a flag of a table other than the
    // office's raised (0x2803) open.
    story.text(22, 30, "Type the four digits of the code.\r\r");
    story.text(40, 7, "New item");
    story.text(40, 3, "Clue found");

    // The office's new actors. In the scene: the key box on the wall and the night safe's hatch,
    // with the counter window, the key box and the safe as hotspots (the safe only selectable once
    // the key is held, and naming the key as the item it takes).
    std::vector<std::vector<int16_t>>& actors = story.actors.at(kOfficeActors);
    actors.push_back(boxObject(kWallBoxId, 460, 140, kWallBoxAnimation, 0));
    actors.push_back(boxObject(kSafeObjectId, 560, 190, kSafeAnimation, 0));
    HotspotRecord window;
    window.id = kCounterWindow;
    window.x = 496;
    window.y = 112;
    window.width = 64;
    window.height = 64;
    window.name = windowName;
    window.barText = windowBar;
    window.script = kTalkScript;
    actors.push_back(hotspotRecord(window));
    HotspotRecord keyBox;
    keyBox.id = kKeyBox;
    keyBox.x = 448;
    keyBox.y = 124;
    keyBox.width = 48;
    keyBox.height = 64;
    keyBox.name = keyBoxName;
    keyBox.barText = keyBoxBar;
    keyBox.script = kKeyBoxScript;
    actors.push_back(hotspotRecord(keyBox));
    HotspotRecord safe;
    safe.id = kNightSafe;
    safe.x = 552;
    safe.y = 182;
    safe.width = 56;
    safe.height = 44;
    safe.state = 0;
    safe.name = safeName;
    safe.barText = safeBar;
    safe.script = kSafeScript;
    std::vector<int16_t> safeRecord = hotspotRecord(safe);
    safeRecord[7 + 6] = kKeyRecord;
    actors.push_back(safeRecord);

    // The key box opened: the plate in the middle of the band, the code's four windows over it and a
    // hotspot on each place of its keypad, all on the focus view's layer.
    actors.push_back(boxObject(kKeyPlateId, 400, 195, kKeypadAnimation, kKeyBoxLayer));
    for (int16_t digit = 0; digit < 4; ++digit) {
        actors.push_back(boxObject(static_cast<int16_t>(kFirstCodeWindow + digit),
                                   static_cast<int16_t>(300 + 52 * digit), 74, kNoDigitAnimation, kKeyBoxLayer));
    }
    // The two places of the keypad that type nothing (left and right of 0) are no keys: their
    // hotspots take no room, so a tap there picks nothing.
    for (int16_t key = 0; key < 12; ++key) {
        const bool typesNothing = key == 9 || key == 11;
        HotspotRecord button;
        button.id = static_cast<int16_t>(kFirstKeyBoxKey + key);
        button.x = static_cast<int16_t>(296 + 72 * (key % 3));
        button.y = static_cast<int16_t>(136 + 46 * (key / 3));
        button.width = typesNothing ? 0 : 64;
        button.height = typesNothing ? 0 : 40;
        button.layer = kKeyBoxLayer;
        button.script = -1;
        actors.push_back(hotspotRecord(button));
    }

    // The office's scripts 10 to 14: the clerk's words at the window (a dialogue on the left with
    // his portrait), the key box's code entry, the right code (the view closes, the key is held and
    // the safe can be chosen), a wrong one (a notice), and the key used on the safe (the
    // ledger's flag rises and the safe is done with).
    std::vector<ScriptDefinition>& scripts = story.scripts.at(kOfficeScripts);
    scripts.push_back(commandScript(
        kTalkScript, {{1, {scriptCommand(OP_CAPTION_OR_DIALOG, {clerkSays, 2, 0x00, kClerkSpeaker, 0})}}}));
    scripts.push_back(commandScript(
        kKeyBoxScript, {{1, {scriptCommand(OP_START_CODE_ENTRY,
                                           {kKeyBoxLayer, kCode, kCode, kFirstCodeWindow, kFirstKeyBoxKey,
                                            kRightCodeScript, kWrongCodeScript, kWrongCodeScript, 0})}}}));
    scripts.push_back(commandScript(kRightCodeScript,
                                    {{1, {scriptCommand(OP_CLOSE_FOCUS_VIEW)}},
                                     {2, {scriptCommand(OP_SET_OBJECT_RECORD, {kKeyRecord, 1}),
                                          scriptCommand(OP_SET_ACTOR_STATE_QUIETLY, {kNightSafe, 2})}}}));
    // A dialogue line over a focus view stands where the keypad's message box is, so a wrong code is
    // told by a notice of its own (menu template 3, the notification's look below the message box).
    story.setMenuTemplate(kWrongCodeTemplate, {-1, wrongCode, 0x85, -1, 1 | 2 | 4, 0x0A04, 0, 200, 150, 400, 160, -1, -1, -1});
    scripts.push_back(commandScript(kWrongCodeScript, {{1, {scriptCommand(OP_OPEN_MENU_TEMPLATE, {kWrongCodeTemplate})}}}));
    scripts.push_back(commandScript(kSafeScript, {{1, {scriptCommand(OP_SET_ACTOR_STATE_QUIETLY, {kNightSafe, 0}),
                                                       scriptCommand(OP_RAISE_CASE_FLAG, {kLedgerFlag, 0, 1})}}}));
}
