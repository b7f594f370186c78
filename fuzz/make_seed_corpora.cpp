// Writes the seed corpus of every fuzz target, one folder per target named after it, from the
// shared fixture builder: small valid inputs in each target's framing (its top comment says it), so
// that the fuzzer starts past the first checks and mutates real structure. The build runs it; no
// corpus is checked in.
//
//   make_seed_corpora <output folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "tests/support/fixture_builder.h"

namespace {

namespace fs = std::filesystem;
using Seeds = std::vector<Bytes>;

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// ---- the archive and the application properties

Bytes sampleAppDescriptor() { return buildAppDescriptor({{"MIDlet-Name", "Tidewatch"}, {"MIDlet-Version", "1.0"}}); }

Seeds archiveSeeds() {
    std::vector<Bytes> tables;
    for (int entry = 53; entry <= 58; ++entry) {
        tables.push_back(sampleGameEntry(entry));
    }
    std::vector<ArchiveEntry> gameData = buildGameData({{sampleGameEntry(0), sampleGameEntry(1)}, tables});
    gameData.push_back({"constants.bin", buildConstantsPool(sampleArchiveConstants())});
    gameData.push_back({"app.jad", sampleAppDescriptor()});
    return {
        buildArchive(gameData),
        buildArchive({{"constants.bin", buildConstantsPool({"", "one", "two"})}, {"app.jad", sampleAppDescriptor()}}),
        buildArchive({{"/Upper.DAT", textBytes("0123456789")}, {"empty", {}}, {"x.bar", textBytes("bar")}}),
        buildArchive({}),
    };
}

Seeds appDescriptorSeeds() {
    return {
        sampleAppDescriptor(),
        buildAppDescriptor({{"MIDlet-Name", "Tidewatch"},
                            {"MIDlet-Vendor", "Quorvex"},
                            {"MIDlet-Version", "1.0.2"},
                            {"MIDlet-1", "Tidewatch, /icon.png, QuorvTDWM"},
                            {"MIDlet-Jar-URL", "http://example.test:80/tidewatch.jar"}}),
        textBytes("Name: one\nName:two\r\nno colon\r\n: empty key\nLast:line"),
    };
}

// ---- record stores and the saved game

// The index file, whose thirds are also the files of records 1 to 3.
Seeds recordStoreSeeds() {
    return {
        joined({buildRecordStoreIndex(3, {1, 2, 3}), textBytes("first record, second record, third")}),
        joined({buildRecordStoreIndex(7, {2, 5, 7}), textBytes("abcdefghijkl")}),
        buildRecordStoreIndex(0, {}),
    };
}

// 32 big-endian section sizes (bit 14 of the first one asks for the buffer to be stored again),
// then the record. The sizes fit the fuzz target's tables: 17 + 4 +
// 3 x 4 shorts of section 3, 3 progress flags, 4 locations, 5 object records, 67 + 67 + 36 case
// values, 3 x 5 flags, and location sections of 3 script flags and 3 actors.
Seeds saveRecordSeeds() {
    std::vector<int16_t> sizes = {31, 2, 2, 66, 3, 4, 4, 5, 273, 30, 0};
    sizes.resize(29, 6);
    sizes.resize(32, 0);
    ByteWriter sizeBytes;
    for (int16_t size : sizes) {
        sizeBytes.u16be(static_cast<uint16_t>(size));
    }
    Bytes storedAgain = sizeBytes.data();
    storedAgain[0] |= 0x40;  // the target then stores the buffer again
    std::map<int, Bytes> everySection;
    for (int section = 1; section < 32; ++section) {
        Bytes bytes(static_cast<std::size_t>(sizes[static_cast<std::size_t>(section)]));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<uint8_t>(i % 3 == 2 ? 'B' : section + i);
        }
        everySection[section] = bytes;
    }
    return {
        joined({storedAgain, buildSaveRecord(sizes, everySection)}),
        joined({sizeBytes.data(), buildSaveRecord(sizes, {{1, {0xFF, 0xFE}}, {2, {2, 0}}, {13, {1, 0, 1, 'B', 2, 0}}})}),
        joined({storedAgain, buildSaveRecord(sizes, {})}),
    };
}

// ---- PNG

PngPicture picture(uint32_t width, uint32_t height, int colorType, int bitDepth, bool interlaced) {
    PngPicture made;
    made.width = width;
    made.height = height;
    made.colorType = colorType;
    made.bitDepth = bitDepth;
    made.interlaced = interlaced;
    const int channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    for (uint32_t i = 0; i < width * height * static_cast<uint32_t>(channels); ++i) {
        made.samples.push_back(static_cast<uint16_t>((i * 37) & ((1u << bitDepth) - 1)));
    }
    if (colorType == 3) {
        made.palette = {0xFF00FF, 0x123456, 0xFFFFFF, 0x000000};
        made.paletteAlpha = {0, 128};
        for (uint16_t& sample : made.samples) {
            sample &= 3;
        }
    }
    return made;
}

// Every colour type, interlaced or not, with and without transparency.
Seeds pngSeeds() {
    return {
        buildPng(picture(4, 3, 3, 8, false)), buildPng(picture(5, 4, 6, 8, true)),  buildPng(picture(9, 2, 0, 1, false)),
        buildPng(picture(3, 3, 4, 8, false)), buildPng(picture(2, 2, 2, 16, true)), buildPng(picture(7, 1, 2, 8, false)),
        buildPng(picture(6, 5, 3, 2, true)),
    };
}

// ---- game data

// The index and up to eight packs, each a 2-byte big-endian length and its bytes.
Bytes framedGameData(const std::vector<std::vector<Bytes>>& packs) {
    ByteWriter framed;
    for (const ArchiveEntry& part : buildGameData(packs)) {
        framed.u16be(static_cast<uint32_t>(part.bytes.size())).bytes(part.bytes);
    }
    return framed.data();
}

// The sample's texts and tables (entries 0 to 58), its sprites replaced by short texts, and small
// packs of texts and records.
Seeds gameDataSeeds() {
    std::vector<std::vector<Bytes>> sample = sampleGamePacks();
    sample.resize(10);  // up to the tables' pack; the pictures (entries 47 to 52, pack 8) replaced
    for (Bytes& picture : sample[8]) {
        picture = buildTextPack({"sprite"});
    }
    ByteWriter shorts;
    writeShortArray(shorts, {1, 2, 3, 4, 5, 6, 7, 8}, 4);
    writeShortArrays(shorts, {{9}, {10, 11}}, 1);
    return {
        framedGameData(sample),
        framedGameData({{buildTextPack({"alpha", std::string(300, 'w')}), buildTextPack({})},
                        {buildTextPack({"beta"}), Bytes{2, 1, 0, 2, 0, 0, 1, 7, 7}}}),
        framedGameData({{shorts.data(), textBytes("plain entry")}, {}, {textBytes("x")}}),
    };
}

// ---- sprites and fonts

// The target's four bytes (options, reveal end, a quarter of the wrap width, the text's length),
// the sprite, the text.
Bytes spriteInput(const Bytes& sprite, uint8_t options, const std::string& text) {
    return joined({{options, 40, 60, static_cast<uint8_t>(text.size())}, sprite, textBytes(text)});
}

std::vector<uint8_t> modulePixels(int width, int height, int colours, int seed) {
    std::vector<uint8_t> pixels;
    int index = seed % colours;
    for (int i = 0; i < width * height; ++i) {
        if ((i * 7 + seed) % 5 == 0) {
            index = (index + 1 + i / 3) % colours;
        }
        pixels.push_back(static_cast<uint8_t>(index));
    }
    return pixels;
}

// Five modules, nested frames, steps and animations.
Bytes sampleSprite(uint16_t encoding, uint16_t paletteFormat, int colours, int paletteCount) {
    SpriteDefinition sprite;
    sprite.encoding = encoding;
    sprite.paletteFormat = paletteFormat;
    const int sizes[][2] = {{8, 6}, {3, 5}, {16, 2}, {1, 1}, {12, 9}};
    for (int m = 0; m < 5; ++m) {
        SpriteModule module;
        module.width = static_cast<uint8_t>(sizes[m][0]);
        module.height = static_cast<uint8_t>(sizes[m][1]);
        module.pixels = modulePixels(sizes[m][0], sizes[m][1], colours, m);
        sprite.modules.push_back(module);
    }
    sprite.elements = {
        {0, 0, 0, 0}, {1, 8, -2, 1}, {2, -4, 6, 2}, {3, 1, 1, 3}, {4, -10, -10, 0},
        {0, 5, 5, 0x10}, {1, -3, 2, 0x11}, {2, 20, 0, 0x12},
    };
    sprite.frames = {{2, 0}, {3, 1}, {2, 5}, {1, 7}, {0, 0}};
    sprite.steps = {{0, 3, 0, 0, 0}, {1, 5, 4, -4, 1}, {2, 1, -2, 3, 2}, {3, 12, 0, 0, 3}};
    sprite.animations = {{2, 0}, {3, 1}, {0, 0}};
    for (int p = 0; p < paletteCount; ++p) {
        std::vector<uint32_t> palette;
        for (int c = 0; c < colours; ++c) {
            const uint32_t alpha = c == 0 ? 0 : c == 1 && p == 1 ? 0x80 : 0xFF;
            const uint32_t argb = alpha << 24 | static_cast<uint32_t>((c * 53 + p * 90) & 0xFF) << 16 |
                                  static_cast<uint32_t>((c * 101) & 0xFF) << 8 | static_cast<uint32_t>((c * 29 + p) & 0xFF);
            palette.push_back(spritePaletteColour(paletteFormat, argb));
        }
        sprite.palettes.push_back(palette);
    }
    return buildSprite(sprite);
}

// Every encoding and palette format, the sample's logos and fonts, with texts that use the codes.
Seeds spriteSeeds() {
    const std::string text = "Hello ^Bworld^b, a longer line\nsecond ^H line ^h \x01\x01 palette \x02\x05 e ^9 end^";
    const std::string plain = "The quick brown fox jumps over the lazy dog. The quick brown fox.";
    return {
        spriteInput(sampleSprite(0x5602, 0x8888, 16, 2), 0x01, text),
        spriteInput(sampleSprite(0x1600, 0x4444, 16, 3), 0x12, plain),
        spriteInput(sampleSprite(0x0400, 0x5515, 4, 1), 0x25, text),
        spriteInput(sampleSprite(0x0200, 0x6505, 2, 2), 0x4A, plain),
        spriteInput(sampleSprite(0x64F0, 0x8888, 16, 2), 0x91, text),
        spriteInput(sampleSprite(0x27F1, 0x4444, 200, 2), 0x33, text),
        spriteInput(sampleSprite(0x56F2, 0x6505, 256, 1), 0x07, plain),
        spriteInput(buildFont({1, {0xFFFFFFFF, 0xFFFF0000, 0x80FFFFFF}, 0x64F0}), 0x15, text),
        spriteInput(buildFont({2, {0xFF00FF00, 0xFF0000FF}, 0x27F1}), 0x6C, plain),
        spriteInput(sampleGameEntry(47), 0x00, plain),
        spriteInput(sampleGameEntry(48), 0x81, text),
        spriteInput(sampleGameEntry(51), 0x16, text),
    };
}

// ---- GUI layers and text boxes: byte 0 option bits, bytes 1 and 2 the text flags, byte 3 the
// clock, byte 4 the text's length n, the text, then the GUI entry.


Bytes withPrefix(uint8_t options, uint16_t flags, uint8_t clock, const std::string& text, const GuiTables& tables) {
    Bytes input = {options, static_cast<uint8_t>(flags >> 8), static_cast<uint8_t>(flags), clock,
                   static_cast<uint8_t>(text.size())};
    input.insert(input.end(), text.begin(), text.end());
    const Bytes entry = buildGuiTables(tables);
    input.insert(input.end(), entry.begin(), entry.end());
    return input;
}

GuiTables emptyTables() {
    GuiTables tables;
    tables.softkeyPairs.assign(kGuiLayerCount, {-1, -1, 0});
    tables.layers.assign(kGuiLayerCount, {});
    tables.listSources.assign(kDrawListCount, {});
    tables.softkeyTable = {0, 1, 0, 0, 2, 1, -1, 3, 2};
    return tables;
}

// Every element type once in a layer, children over panels, on the layer given.
GuiTables everyType(int layer) {
    GuiTables tables = emptyTables();
    std::vector<GuiElementDefinition> elements = {{9, 0x123, 1, 0, 0, 160, 96, -1}};
    for (int16_t type = 0; type < 32; ++type) {
        const auto x = static_cast<int16_t>(type % 8 * 20);
        const auto y = static_cast<int16_t>(type / 8 * 24);
        const int16_t param = type >= 9 && type <= 13 ? 0x4A7 : (type >= 16 ? 1 : 0);
        const int16_t flags = static_cast<int16_t>(((type * 0x135) & 0xFFF) | (type % 5 == 0 ? 0x4000 : 0));
        elements.push_back({type, param, flags, x, y, 18, 22, 0});
    }
    tables.layers[static_cast<std::size_t>(layer)] = guiLayerShorts(elements);
    tables.softkeyPairs[static_cast<std::size_t>(layer)] = {3, 5, 0};
    tables.listSources = {{0, 0, 1, 0, 2, 0, 2, 0}, {4, 0, 3, 0, 8, 0, 4, 0}, {1, 0, 5, 0}, {}};
    tables.menuTemplates.assign(28, 3);
    return tables;
}

// Parents in a cycle, parents outside the layer, negative and huge rectangles, blinking and
// animating elements, and more than 32 elements.
GuiTables hostileShapes() {
    GuiTables tables = emptyTables();
    std::vector<GuiElementDefinition> elements = {
        {9, 0xF00, 1, 0, 0, 40, 40, 1}, {9, 0x0F0, 2, 10, 10, 40, 40, 0}, {10, 0x00F, 0xFFF, -5, -5, 200, 0, 70},
        {12, 0x000, 0xFFF, 150, 90, -300, -9, -3}, {0, 0, static_cast<int16_t>(0x8F43), 5, 5, 32767, 32767, 2},
        {14, 300, 0, 0, 0, 10, 10, -1}, {26, 1, 0, 0, 0, 160, 20, 5}, {8, 0, 0x40, 2, 2, 100, 140, -1},
    };
    for (int16_t i = 0; i < 30; ++i) {
        elements.push_back({static_cast<int16_t>(2 + i % 3), static_cast<int16_t>(i * 4111), 0x904,
                            static_cast<int16_t>(i * 5), static_cast<int16_t>(i * 3), 30, 12,
                            static_cast<int16_t>(i % 4)});
    }
    tables.layers[12] = guiLayerShorts(elements);
    tables.layers[24] = guiLayerShorts({{12, 0x0F0, 0, 0, 300, 20, 20, -1}, {7, 0, 0, 0, 0, 100, 90, -1},
                                        {6, 0, 0, 10, 0, 100, 90, -1}, {27, 0, 0, 50, 50, 20, 20, -1},
                                        {28, 0, 3, 20, 20, 20, 20, -1}});
    return tables;
}

Seeds guiSeeds() {
    const std::string codes = "Tidewatch ^Bbold^b and ^Hmarked^h\nsecond line \x01\x02 glyph \x02\x05 end ^";
    const std::string words = "The quick brown fox jumps over the lazy dog again and again and again.";
    const Bytes sampleEntry = sampleGameEntry(53);
    const Bytes sample = joined({{0x08, 0x0A, 0x44, 9, static_cast<uint8_t>(words.size())}, textBytes(words), sampleEntry});
    return {
        sample,
        withPrefix(0x24, 0x0B41, 40, codes, everyType(24)),
        withPrefix(0x13, 0x0344, 77, words, everyType(3)),
        withPrefix(0xC5, 0x0F7F, 200, codes, hostileShapes()),
        withPrefix(0x1A, 0x0203, 13, "", emptyTables()),
    };
}

// ---- locations

// The location (mod 18), the options (1 save, 2 a previous location, bits 2-3 the program: full,
// sub-location, re-entry, full after the tables; bits 4-6 the kind of goToLocation less 1), the
// script count, the actor entry's length and bytes, then entry 54.
Bytes locationInput(uint8_t location, uint8_t options, uint8_t scripts, const Bytes& actors,
                    const LocationTables& tables) {
    return joined({{location, options, scripts, static_cast<uint8_t>(actors.size())}, actors,
                   buildLocationTables(tables)});
}

// Eighteen locations whose scenes and scripts are the entries given.
LocationTables locations(int16_t actorEntry, int16_t scriptEntry) {
    LocationTables tables;
    for (int16_t location = 0; location < 18; ++location) {
        tables.records.push_back({1, 0, location, actorEntry, scriptEntry, static_cast<int16_t>(location << 8), 0, -1});
        tables.clueLists.push_back({location});
    }
    tables.stageFlagLists = {{1, 2}, {}};
    return tables;
}

Seeds locationSeeds() {
    constexpr uint8_t kSave = 1;
    constexpr uint8_t kPrevious = 2;
    constexpr int kProgramShift = 2;
    constexpr int kGoToShift = 4;
    constexpr int16_t kActors = 40;
    constexpr int16_t kScripts = 41;
    const Bytes actors = buildLevelRecords({std::vector<int16_t>(7, 0), std::vector<int16_t>(12, 3)});
    const Bytes hostile = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0x80, 1};
    return {
        joined({{9, kSave | kPrevious, 0, 0}, sampleGameEntry(54)}),
        locationInput(5, kSave | kPrevious, 3, actors, locations(kActors, kScripts)),
        locationInput(6, kSave | kPrevious | 3 << kProgramShift, 2, actors, locations(kActors, kScripts)),
        locationInput(15, kSave | 1 << kProgramShift | 5 << kGoToShift, 1, hostile, locations(kActors, 999)),
        locationInput(6, 2 << kProgramShift | 1 << kGoToShift, 0xFF, actors, locations(-1, kScripts)),
        locationInput(0, kPrevious, 4, {}, LocationTables{}),
    };
}

// ---- levels

// The actor entry's and first piece's lengths, the tile size, a view seed, then the entries.
Bytes levelInput(const Bytes& actors, const Bytes& first, const Bytes& second, uint8_t tileSize) {
    return joined({{static_cast<uint8_t>(actors.size()), static_cast<uint8_t>(first.size()), tileSize, 7}, actors,
                   first, second});
}

Seeds levelSeeds() {
    std::vector<int16_t> room(20, 0);  // type 0: the room
    std::vector<int16_t> object(13, 1);
    object[0] = 11;
    object[6] = 6;
    std::vector<int16_t> hotspot(18, 2);
    hotspot[0] = 10;
    std::vector<int16_t> linked(14, 1);
    linked[0] = 9;
    const Bytes actors = buildLevelRecords({room, object, hotspot, linked});
    const Bytes first = buildMapPiece(3, 2, {0, 1, -1, 2, 0x4001, 3});
    const Bytes second = buildMapPiece(3, 2, {0, 2, -1, 2, 1, 3});
    return {levelInput(actors, first, second, 36), levelInput(actors, first, buildMapPiece(2, 2, {1, 2, 3, 4}), 16),
            levelInput(buildLevelRecords({object}), first, {}, 0)};
}

// ---- menus

// The options, the frame count, the templates (14 shorts each), the list sources (items of 4
// shorts), then the bytes that drive the frames and fill the draw lists.
Bytes menuInput(uint8_t options, uint8_t frames, const std::vector<std::vector<int16_t>>& templates,
                const std::vector<std::vector<int16_t>>& sources, const Bytes& tail) {
    ByteWriter writer;
    writer.u8(options).u8(frames).u8(static_cast<uint8_t>(templates.size()));
    for (const std::vector<int16_t>& record : templates) {
        for (int16_t value : record) {
            writer.u16be(static_cast<uint16_t>(value));
        }
    }
    writer.u8(static_cast<uint8_t>(sources.size()));
    for (const std::vector<int16_t>& items : sources) {
        writer.u8(static_cast<uint8_t>(items.size() / 4));
        for (std::size_t i = 0; i < items.size(); i += 4) {
            writer.u8(static_cast<uint8_t>(items[i])).u8(static_cast<uint8_t>(items[i + 1]));
            writer.u16be(static_cast<uint16_t>(items[i + 2])).u16be(static_cast<uint16_t>(items[i + 3]));
        }
    }
    return joined({writer.data(), tail});
}

Seeds menuSeeds() {
    // title, body, icon sprite, icon animation, options, item flags, variant, x, y, width, list
    // height limit, list source, right and left softkeys
    const std::vector<int16_t> message = {1, 3, 2, 0, 4, 0, 0, 200, 100, 400, 300, -1, 0, 0};
    const std::vector<int16_t> buttons = {2, -1, 0, -1, 0, 0x0A05, 8, 200, 80, 400, 300, 0, 0, 0};
    const std::vector<int16_t> bars = {-1, 4, 0, 1, 1, 0x0245, 256, 150, 60, 500, 320, 1, 2, 3};
    const std::vector<int16_t> tabs = {3, -1, 0, -1, 2, 0x0A08, 1024, 100, 50, 600, 200, 2, 4, 5};
    // Three items of kind, text and two words: a plain one, a flagged one and a skipped one.
    const std::vector<int16_t> three = {4, 2, 52, 0, 8, 3, 52, 0, 2, 5, 52, 0};
    std::vector<int16_t> six;
    for (int16_t item = 0; item < 6; ++item) {
        six.insert(six.end(), {static_cast<int16_t>(item == 3 ? 2 : 4), static_cast<int16_t>(item % 8), 52, 0});
    }
    const Bytes keys = {0, 1, 1, 2, 0, 3, 128, 140, 0, 4, 5, 1, 0, 0};
    const Bytes lists = {3, 2, 0, 0x40, 4, 4, 0, 0, 2, 2, 5, 0, 0x0A, 8, 1, 0, 0, 1, 30, 60, 200, 150, 2, 1};
    return {
        menuInput(0, 20, {message, buttons}, {three}, joined({keys, lists})),
        menuInput(1, 24, {buttons, bars, tabs}, {three, six, three}, joined({keys, keys, lists})),
        menuInput(0x0E, 12, {tabs, message, bars}, {six, {}, three}, joined({lists, keys})),
    };
}

// Script entries behind the three prefix bytes (ticks, event, fast-forward).
Seeds scriptSeeds() {
    auto input = [](uint8_t ticks, uint8_t event, uint8_t fastForward, const std::vector<ScriptDefinition>& scripts) {
        Bytes bytes = {ticks, event, fastForward};
        const Bytes entry = buildScripts(scripts);
        bytes.insert(bytes.end(), entry.begin(), entry.end());
        return bytes;
    };
    ScriptTrack camera;
    camera.type = 1;
    camera.smooth = 1;
    camera.keyframes = {{0, {scriptCommand(11, {-1, 20})}}, {4, {{13, ByteWriter().u8(1).u16le(3).u16le(4).data()}}}};
    ScriptTrack actor;
    actor.type = 2;
    actor.actorId = 1;
    actor.keyframes = {{2, {scriptCommand(21, {50, -1}), scriptCommand(22, {2})}}};
    ScriptTrack commands;
    commands.keyframes = {{0, {scriptCommand(126, {2, 0}), scriptCommand(102, {0x100, 7, 1})}},
                          {3, {scriptCommand(152), scriptCommand(106, {7, 4}), scriptCommand(153),
                               scriptCommand(138, {5, 3, 1, 0}), scriptCommand(141, {4, 7})}}};
    ScriptTrack every;
    std::vector<ScriptCommand> all;
    for (int16_t opcode = 100; opcode <= 162; ++opcode) {
        if (opcode != 100 && opcode != 160) {
            all.push_back(scriptCommand(opcode, {1, 2, 3, 4}));
        }
    }
    every.keyframes = {{1, all}};
    return {input(40, 13, 1, {{30, {camera, actor, commands}}, {31, {commands}}}), input(8, 17, 0, {{5, {every}}}),
            input(20, 0, 1, {{7, {actor}}})};
}

struct Target {
    const char* name;
    Seeds (*seeds)();
};

constexpr Target kTargets[] = {
    {"fuzz_resource_archive", archiveSeeds}, {"fuzz_app_descriptor", appDescriptorSeeds},
    {"fuzz_record_store", recordStoreSeeds}, {"fuzz_save_record", saveRecordSeeds},
    {"fuzz_png", pngSeeds},                  {"fuzz_game_data", gameDataSeeds},
    {"fuzz_sprite", spriteSeeds},            {"fuzz_gui", guiSeeds},
    {"fuzz_location", locationSeeds},        {"fuzz_level", levelSeeds},
    {"fuzz_menu", menuSeeds},
    {"fuzz_script", scriptSeeds},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seed_corpora <output folder>\n");
        return 2;
    }
    const fs::path output = argv[1];
    for (const Target& target : kTargets) {
        const fs::path folder = output / target.name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        int number = 0;
        for (const Bytes& seed : target.seeds()) {
            std::ofstream file(folder / ("seed-" + std::to_string(++number)), std::ios::binary);
            file.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
            if (!file) {
                std::fprintf(stderr, "make_seed_corpora: cannot write %s\n", (folder / std::to_string(number)).c_str());
                return 1;
            }
        }
    }
    return 0;
}
