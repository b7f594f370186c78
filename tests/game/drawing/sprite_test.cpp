// Sprites: the seven pixel encodings and four palette formats, data the parser refuses, frame
// bounds against what painting covers, the painting rules at the screen's edges, and the image
// caches with loading and releasing.
#include <algorithm>
#include <functional>
#include <random>

#include "game/drawing/sprite.h"
#include "game/frame.h"
#include "game/game.h"
#include "tests/game/drawing/sprite_test_support.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"

namespace {

using lcdui::Graphics;

// Palette colour i is 0xFF000000 + i, so a decoded pixel names its index; 0 is "no colour".
std::vector<uint32_t> indexPalette(int colours) {
    std::vector<uint32_t> palette(static_cast<std::size_t>(colours));
    for (int i = 0; i < colours; ++i) {
        palette[static_cast<std::size_t>(i)] = 0xFF000000u + static_cast<uint32_t>(i);
    }
    return palette;
}

std::vector<uint32_t> decodedPixels(Sprite* sprite, int32_t module, int32_t count) {
    IntArray* pixels = Sprite::decodeModule(sprite, module);
    if (pixels == nullptr) {
        return {};
    }
    std::vector<uint32_t> result;
    for (int32_t i = 0; i < count; ++i) {
        result.push_back(static_cast<uint32_t>((*pixels)[i]));
    }
    return result;
}

std::vector<uint32_t> fromIndices(const std::vector<int>& indices) {
    std::vector<uint32_t> result;
    for (int index : indices) {
        result.push_back(index < 0 ? 0u : 0xFF000000u + static_cast<uint32_t>(index));
    }
    return result;
}

// One module of the given size, encoding and raw bytes, over an index palette; a second module
// follows it, whose byte a decoder must not take for the first one's.
SpriteDefinition rawModuleSprite(uint16_t encoding, int colours, uint8_t width, uint8_t height, const Bytes& bytes) {
    SpriteDefinition sprite;
    sprite.modules = {{width, height, {}, bytes}, {1, 1, {}, Bytes{9}}};
    sprite.palettes = {indexPalette(colours == 0 ? 256 : colours)};
    sprite.colourCount = colours;
    sprite.encoding = encoding;
    return sprite;
}

class SpriteTest : public GameTest {
protected:
    // Serves the packs as the game's data and reads the index.
    void serveEntries(const std::vector<std::vector<Bytes>>& packs) {
        for (const ArchiveEntry& entry : buildGameData(packs)) {
            m_resources[entry.name] = entry.bytes;
        }
        publishResources();
        Game::loadDataIndex();
    }
};

TEST_F(SpriteTest, DecodesTheSevenEncodings) {
    struct Case {
        const char* what;
        uint16_t encoding;
        int colours;  // the count byte: 0 means 256
        uint8_t width;
        uint8_t height;
        Bytes bytes;
        std::vector<int> pixels;  // expected indices; -1: no colour
    };
    const Case cases[] = {
        {"a byte per pixel", 0x5602, 4, 2, 2, {3, 0, 1, 2}, {3, 0, 1, 2}},
        // 3 x 3 in 5 bytes: the tenth pixel lies beyond the module.
        {"nibbles, high first", 0x1600, 16, 3, 3, {0x12, 0x34, 0x56, 0x78, 0x9A}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"two bits, high first", 0x0400, 4, 2, 2, {0x1B}, {0, 1, 2, 3}},
        {"one bit, high first", 0x0200, 2, 8, 1, {0xA5}, {1, 0, 1, 0, 0, 1, 0, 1}},
        {"runs of 16 colours", 0x64F0, 16, 4, 2, {0x35, 0x0A, 0x12}, {5, 5, 5, 5, 10, 2, 2, -1}},
        {"runs of 2 colours", 0x64F0, 2, 5, 1, {0x07, 0x00}, {1, 1, 1, 1, 0}},
        {"runs of 256 colours are single pixels", 0x64F0, 0, 3, 1, {200, 7, 0xFF}, {200, 7, 255}},
        // 0x80 repeats its index no time at all.
        {"repeat runs", 0x27F1, 8, 4, 1, {0x80, 5, 0x83, 2, 1}, {2, 2, 2, 1}},
        // 127 is the last index a byte gives by itself, 128 the first run.
        {"repeat runs: 127 an index", 0x27F1, 0, 3, 1, {127, 0x81, 128}, {127, 128, -1}},
        // 0x00 repeats its index no time; 0x83 has three literal bytes.
        {"mixed runs", 0x56F2, 8, 4, 1, {0x00, 7, 0x83, 1, 2, 3, 0x01, 4}, {1, 2, 3, 4}},
        {"mixed runs: 127 repeats, 128 has no literal", 0x56F2, 0, 3, 1, {0x80, 0x7F, 9}, {9, 9, 9}},
        // Bytes that end before the module does leave the rest without colour, in every encoding: the
        // next module's byte (9) is not read on.
        {"pixels missing at the end", 0x5602, 16, 2, 2, {1, 2}, {1, 2, -1, -1}},
        {"nibbles missing at the end", 0x1600, 16, 3, 2, {0x12}, {1, 2, -1, -1, -1, -1}},
        {"two bits missing at the end", 0x0400, 4, 3, 2, {0x1B}, {0, 1, 2, 3, -1, -1}},
        {"one bit missing at the end", 0x0200, 2, 4, 3, {0xA5}, {1, 0, 1, 0, 0, 1, 0, 1, -1, -1, -1, -1}},
        {"runs missing at the end", 0x64F0, 16, 4, 2, {0x35}, {5, 5, 5, 5, -1, -1, -1, -1}},
        {"a single run missing the rest", 0x64F0, 16, 4, 1, {0x05}, {5, -1, -1, -1}},
        {"repeat runs missing at the end", 0x27F1, 16, 4, 1, {0x82, 3}, {3, 3, -1, -1}},
        {"a repeat run without its index", 0x27F1, 16, 4, 1, {1, 0x83}, {1, -1, -1, -1}},
        {"mixed runs missing at the end", 0x56F2, 16, 4, 1, {0x01, 6}, {6, -1, -1, -1}},
        {"a literal run cut short", 0x56F2, 16, 4, 1, {0x83, 1, 2}, {1, 2, -1, -1}},
        {"a mixed repeat run without its index", 0x56F2, 16, 4, 1, {0x83, 1, 2, 3, 0x02}, {1, 2, 3, -1}},
        {"an index beyond the palette", 0x5602, 2, 2, 1, {1, 5}, {1, -1}},
    };
    for (const Case& c : cases) {
        Sprite* sprite = spriteOf(rawModuleSprite(c.encoding, c.colours, c.width, c.height, c.bytes));
        ASSERT_NE(sprite, nullptr) << c.what;
        EXPECT_EQ(decodedPixels(sprite, 0, static_cast<int32_t>(c.pixels.size())), fromIndices(c.pixels)) << c.what;
    }
    // A later module cut short stops at its own end too, not at its offset past it.
    SpriteDefinition three;
    three.modules = {{1, 1, {}, Bytes{3}}, {2, 1, {}, Bytes{1}}, {1, 1, {}, Bytes{2}}};
    three.palettes = {indexPalette(16)};
    Sprite* cut = spriteOf(three);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(decodedPixels(cut, 1, 2), fromIndices({1, -1}));
    // An encoding the format does not have gives no pixels, not the previous module's.
    Sprite* unknown = spriteOf(rawModuleSprite(0x1234, 4, 2, 1, {1, 2}));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(Sprite::decodeModule(unknown, 0), nullptr);
}

// A module decodes only with its data, its offsets, a palette of the sprite's and the shared buffer.
TEST_F(SpriteTest, AModuleIsNotDecodedWithoutItsDataPaletteOrBuffer) {
    IntArray* buffer = Sprite::statics.references.pixelBuffer;
    struct Case {
        const char* what;
        std::function<void(Sprite*)> change;
        int32_t module;
        bool decoded;
    };
    const Case cases[] = {
        {"all there", [](Sprite*) {}, 1, true},
        {"palette -1", [](Sprite* s) { s->currentPalette = -1; }, 0, false},
        {"a palette past the sprite's", [](Sprite* s) { s->currentPalette = s->paletteCount; }, 0, false},
        {"no buffer", [](Sprite*) { Sprite::statics.references.pixelBuffer = nullptr; }, 0, false},
        {"no module data", [](Sprite* s) { s->moduleData = nullptr; }, 0, false},
        {"no module offsets", [](Sprite* s) { s->moduleOffsets = nullptr; }, 0, false},
        {"module -1", [](Sprite*) {}, -1, false},
        {"a module past the last", [](Sprite*) {}, 2, false},
    };
    for (const Case& c : cases) {
        SpriteDefinition definition = rawModuleSprite(0x5602, 4, 1, 1, {1});
        definition.palettes.push_back(indexPalette(4));
        Sprite* sprite = spriteOf(definition);
        ASSERT_NE(sprite, nullptr) << c.what;
        c.change(sprite);
        EXPECT_EQ(Sprite::decodeModule(sprite, c.module) != nullptr, c.decoded) << c.what;
        Sprite::statics.references.pixelBuffer = buffer;
    }
}

// A final run may reach past the module's pixels, and past the shared buffer with a module that fills
// it: the buffer ends what is written, the memory after it stays as it was.
TEST_F(SpriteTest, AFinalRunPastTheWholeBufferStopsAtItsEnd) {
    Bytes runs(767, 0xF1);  // 767 runs of 16: 12272 pixels of index 1
    runs.push_back(0x71);   // 8 more: 12280
    runs.push_back(0xF2);   // 16 of index 2 from there, 8 of them past the 192 x 64 pixels
    Sprite* sprite = spriteOf(rawModuleSprite(0x64F0, 16, 192, 64, runs));
    ASSERT_NE(sprite, nullptr);
    IntArray* buffer = Sprite::statics.references.pixelBuffer;
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->length, Sprite::kPixelBufferSize);
    int32_t* after = &(*buffer)[buffer->length - 1] + 1;
    const int32_t before = *after;
    ASSERT_EQ(Sprite::decodeModule(sprite, 0), buffer);
    EXPECT_EQ((*buffer)[12279], static_cast<int32_t>(0xFF000001u));
    EXPECT_EQ((*buffer)[12280], static_cast<int32_t>(0xFF000002u));
    EXPECT_EQ((*buffer)[12287], static_cast<int32_t>(0xFF000002u));
    EXPECT_EQ(*after, before);
    // Pixels the bytes leave out of such a module end at the buffer's end too.
    Sprite* cut = spriteOf(rawModuleSprite(0x64F0, 16, 192, 64, Bytes(767, 0xF1)));
    ASSERT_NE(cut, nullptr);
    buffer = Sprite::statics.references.pixelBuffer;
    after = &(*buffer)[buffer->length - 1] + 1;
    const int32_t kept = *after;
    ASSERT_EQ(Sprite::decodeModule(cut, 0), buffer);
    EXPECT_EQ((*buffer)[12271], static_cast<int32_t>(0xFF000001u));
    EXPECT_EQ((*buffer)[12272], 0);
    EXPECT_EQ((*buffer)[12287], 0);
    EXPECT_EQ(*after, kept);
}

TEST_F(SpriteTest, DecodesWhatTheWriterEncodes) {
    std::mt19937 random(7);
    for (uint16_t encoding : {0x5602, 0x1600, 0x0400, 0x0200, 0x64F0, 0x27F1, 0x56F2}) {
        const int colours = encoding == 0x0200   ? 2
                            : encoding == 0x0400 ? 4
                            : encoding == 0x1600 || encoding == 0x64F0 ? 16
                                                                       : 200;
        SpriteModule module{23, 7, {}, std::nullopt};
        for (int i = 0; i < 23 * 7; ++i) {
            // Runs of random length, so that the run-length writers have something to do.
            module.pixels.push_back(i % 9 < 5 ? static_cast<uint8_t>(random() % colours)
                                              : module.pixels.empty() ? 0 : module.pixels.back());
        }
        SpriteDefinition definition;
        definition.modules = {module};
        definition.palettes = {indexPalette(colours)};
        definition.encoding = encoding;
        Sprite* sprite = spriteOf(definition);
        ASSERT_NE(sprite, nullptr) << encoding;
        std::vector<int> indices(module.pixels.begin(), module.pixels.end());
        EXPECT_EQ(decodedPixels(sprite, 0, 23 * 7), fromIndices(indices)) << std::hex << encoding;
    }
}

TEST_F(SpriteTest, ReadsTheFourPaletteFormats) {
    struct Case {
        uint16_t format;
        uint32_t stored;
        uint32_t argb;
        bool alpha;
    };
    const Case cases[] = {
        {0x8888, 0xFF123456, 0xFF123456, false},
        {0x8888, 0x80123456, 0x80123456, true},
        {0x4444, 0xF8C4, 0xFF88CC44, false},
        {0x4444, 0x7A01, 0x77AA0011, true},
        {0x5515, 0x8000 | 31 << 10 | 1 << 5 | 2, 0xFFF80810, false},
        {0x5515, 0x7FFF, 0x00F8F8F8, true},
        {0x6505, 0x07E0, 0xFF00FC00, false},
        // The key colour keeps its colour bits and is transparent.
        {0x6505, 0xF81F, 0x00F800F8, true},
    };
    for (const Case& c : cases) {
        SpriteDefinition definition = rawModuleSprite(0x5602, 1, 1, 1, {0});
        definition.paletteFormat = c.format;
        definition.palettes = {{c.stored}};
        Sprite* sprite = spriteOf(definition);
        ASSERT_NE(sprite, nullptr) << std::hex << c.format;
        EXPECT_EQ(decodedPixels(sprite, 0, 1), std::vector<uint32_t>{c.argb}) << std::hex << c.stored;
        EXPECT_EQ(sprite->hasAlpha != 0, c.alpha) << std::hex << c.stored;
    }
}

TEST_F(SpriteTest, RefusesDataItCannotHold) {
    struct Case {
        const char* what;
        SpriteDefinition sprite;
        const char* message;
    };
    SpriteDefinition tooManyPalettes = rawModuleSprite(0x5602, 2, 1, 1, {0});
    tooManyPalettes.palettes.assign(17, indexPalette(2));
    // 255 x 49 pixels do not fit the 12288-pixel buffer.
    SpriteDefinition tooLarge;
    tooLarge.modules = {solidModule(255, 49, 1)};
    tooLarge.palettes = {indexPalette(2)};
    SpriteDefinition unknownFormat = rawModuleSprite(0x5602, 2, 1, 1, {0});
    unknownFormat.paletteFormat = 0x1234;
    const Case cases[] = {
        {"17 palettes", tooManyPalettes, "17 palettes"},
        {"a module larger than the buffer", tooLarge, "larger than the pixel buffer"},
        {"an unknown palette format", unknownFormat, "unknown palette format"},
    };
    for (const Case& c : cases) {
        takeDebugOutput();
        EXPECT_EQ(spriteOf(c.sprite), nullptr) << c.what;
        EXPECT_TRUE(debugOutputContains(c.message)) << takeDebugOutput();
    }
    // A module of exactly the buffer's 12288 pixels fits.
    SpriteDefinition fits;
    fits.modules = {solidModule(192, 64, 1)};
    fits.palettes = {indexPalette(2)};
    EXPECT_NE(spriteOf(fits), nullptr);
    // Sixteen palettes fit, and the last one paints.
    std::vector<uint32_t> inks(15, kGreen);
    inks.push_back(kRed);
    Sprite* sixteen = spriteOf(blockSprite(2, 1, inks));
    ASSERT_NE(sixteen, nullptr);
    Sprite::setCurrentPalette(sixteen, 15);
    Canvas canvas(4, 4);
    Sprite::paintFrame(sixteen, canvas.g, 0, 1, 1, 0, 0, 0);
    EXPECT_EQ(canvas.pixel(1, 1), kRed565);

    // Every cut of a complete sprite ends early, in the table the cut falls in.
    SpriteDefinition whole;
    whole.modules = {solidModule(3, 2, 1), solidModule(2, 2, 0)};
    whole.elements = {{0, 1, 2, 0}, {1, -1, 0, 1}};
    whole.frames = {{2, 0}};
    whole.steps = {{0, 6, 0, 0, 0}};
    whole.animations = {{1, 0}};
    whole.palettes = {indexPalette(2), indexPalette(2)};
    const Bytes bytes = buildSprite(whole);
    ASSERT_NE(spriteOf(bytes), nullptr);
    // Where each table ends: the header and the module table, the two elements, the frame with its
    // four bytes not read, the step, the animation, the palettes' head and colours, the pixels.
    const std::pair<std::size_t, const char*> tables[] = {
        {12, "(modules)"}, {22, "(frame elements)"}, {32, "(frames)"}, {39, "(animation steps)"},
        {45, "(animations)"}, {65, "(palettes)"}, {bytes.size(), "(module pixels)"}};
    ASSERT_EQ(bytes.size(), 81u);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        takeDebugOutput();
        EXPECT_EQ(spriteOf(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size))), nullptr) << size;
        const auto* table = std::find_if(std::begin(tables), std::end(tables),
                                         [size](const auto& t) { return size < t.first; });
        EXPECT_TRUE(debugOutputContains(std::string("data ends early ") + table->second))
            << size << ": " << takeDebugOutput();
    }
}

// With the object heap full, the first table that needs room is refused by its name. Each sprite's
// earlier tables are empty, and an empty table needs none.
TEST_F(SpriteTest, ATableTheHeapHasNoRoomForIsRefusedByName) {
    struct Case {
        const char* table;
        SpriteDefinition sprite;
    };
    std::vector<Case> cases(6);
    cases[0] = {"module table", rawModuleSprite(0x5602, 2, 1, 1, {1})};
    cases[5].table = "module table";  // of a single module
    cases[5].sprite.modules = {solidModule(1, 1, 1)};
    cases[5].sprite.palettes = {{0, kRed}};
    cases[1].table = "frame elements";
    cases[1].sprite.elements = {{0, 0, 0, 0}};
    cases[2].table = "frames";
    cases[2].sprite.frames = {{0, 0}};
    cases[3].table = "animation steps";
    cases[3].sprite.steps = {{0, 5, 0, 0, 0}};
    cases[4].table = "animations";
    cases[4].sprite.animations = {{0, 0}};
    for (const Case& c : cases) {
        Sprite* volatile sprite = newObject<Sprite>();
        Sprite::_init_(sprite);
        ByteArray* volatile data = byteArrayOf(buildSprite(c.sprite));
        // Holds arrays until no other fits, and lets them go afterwards.
        ObjectArray* volatile held = newObjectArray(0, 60000);
        const int32_t count = fillObjectHeap(held);
        ASSERT_LT(count, held->length) << "the heap never filled";
        takeDebugOutput();
        EXPECT_FALSE(Sprite::parseSpriteData(sprite, data, 0)) << c.table;
        EXPECT_TRUE(debugOutputContains(std::string("Sprite: no room for the ") + c.table)) << takeDebugOutput();
        letGoOfHeap(held, count);
    }
}

TEST_F(SpriteTest, ASpriteWithoutModulesHasFramesAndAnimationsButNoPalettes) {
    SpriteDefinition definition;
    definition.frames = {{0, 0}, {0, 0}};
    definition.steps = {{1, 24, 0, 0, 0}, {0, 5, 0, 0, 0}};
    definition.animations = {{2, 0}, {1, 1}};
    Sprite* sprite = spriteOf(definition);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->moduleCount, 0);
    EXPECT_EQ(sprite->palettes, nullptr);
    EXPECT_EQ(sprite->paletteCount, 0);
    EXPECT_EQ(sprite->frameElementCounts->length, 2);
    // An animation or step past the tables has no steps and no duration.
    struct Case {
        int32_t anim;
        int32_t step;
        int32_t steps;
        int32_t duration;
    };
    const Case cases[] = {
        {0, 0, 2, 60},  // 24 x 30 / 12
        {0, 1, 2, 12},  // 12.5, the fraction dropped
        {0, 2, 2, 0},   {0, -1, 2, 0}, {1, 0, 1, 12}, {1, 1, 1, 0}, {2, 0, 0, 0}, {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sprite::getAnimStepCount(sprite, c.anim), c.steps) << c.anim;
        EXPECT_EQ(Sprite::getStepDuration(sprite, c.anim, c.step), c.duration) << c.anim << " step " << c.step;
    }
    // Like every sprite, it answers string constant 0 for its text.
    EXPECT_EQ(callToString(sprite), StaticClass::getStringConstant(0));
}

// Two opaque modules and frames that nest with flips, for bounds and painting.
SpriteDefinition nestedFrames() {
    SpriteDefinition sprite;
    SpriteModule wide{20, 8, {}, std::nullopt};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 20; ++x) {
            wide.pixels.push_back(x < 10 ? 1 : 2);  // red left half, green right half
        }
    }
    sprite.modules = {wide, solidModule(6, 12, 3)};
    sprite.elements = {
        {0, 10, -5, 0},                                       // frame 0
        {0, -30, 4, 0}, {1, 12, -20, Sprite::FLIP_HORIZONTAL},  // frame 1
        {1, 5, 7, 0x10 | Sprite::FLIP_HORIZONTAL}, {1, -8, 0, 0},  // frame 2: frame 1 mirrored, and a module
        {2, -3, 2, 0x10 | Sprite::FLIP_VERTICAL},             // frame 3: frame 2 upside down
        {1, 0, 0, 0x10 | Sprite::FLIP_HORIZONTAL},            // frame 5: frame 1 mirrored at the point
        {0, -30, -20, 0},                                     // frame 6: left of and above the point
    };
    sprite.frames = {{1, 0}, {2, 1}, {2, 3}, {1, 5}, {0, 0}, {1, 6}, {1, 7}};
    // Animation 1: frame 1 2 pixels down, unflipped.
    sprite.steps = {{1, 12, 7, -3, Sprite::FLIP_HORIZONTAL}, {4, 12, 0, 0, 0}, {1, 12, 0, 2, 0}};
    sprite.animations = {{2, 0}, {1, 2}};
    sprite.palettes = {{0, kRed, kGreen, kBlue}};
    return sprite;
}

std::vector<int32_t> pixelRect(IntArray* rect) {
    // (x1, y1, x2, y2) in 1/256 pixels as (x, y, width, height) in pixels.
    return {(*rect)[0] >> 8, (*rect)[1] >> 8, ((*rect)[2] - (*rect)[0]) >> 8, ((*rect)[3] - (*rect)[1]) >> 8};
}

TEST_F(SpriteTest, FrameAndStepBoundsCoverWhatIsPainted) {
    Sprite* sprite = spriteOf(nestedFrames());
    ASSERT_NE(sprite, nullptr);
    Sprite::buildPaletteCaches(sprite, 0, 0, -1, -1);
    Canvas canvas(400, 300);
    IntArray* rect = newIntArray(4);
    for (int32_t frame : {0, 1, 2, 3, 5}) {
        for (int32_t flips = 0; flips < 4; ++flips) {
            canvas.clear();
            Sprite::paintFrame(sprite, canvas.g, frame, 200, 150, flips, 0, 0);
            Sprite::getFrameBounds(sprite, rect, frame, 200 << 8, 150 << 8, flips, 0, 0);
            EXPECT_EQ(pixelRect(rect), canvas.inkBox()) << "frame " << frame << " flips " << flips;
        }
    }
    // A step paints its frame moved by its offset less the origin, both mirrored with the flips:
    // step 0 is frame 1 at (7, -3), mirrored.
    Canvas direct(400, 300);
    for (int32_t flips : {0, Sprite::FLIP_HORIZONTAL}) {
        canvas.clear();
        direct.clear();
        Sprite::paintAnimStep(sprite, canvas.g, 0, 0, 200, 150, flips, 3, 2);
        const int32_t x = flips != 0 ? 200 - (7 + 3) : 200 - (3 - 7);
        Sprite::paintFrame(sprite, direct.g, 1, x, 150 - (2 + 3), Sprite::FLIP_HORIZONTAL ^ flips, 0, 0);
        EXPECT_NE(canvas.inkBox()[2], 0);
        EXPECT_TRUE(canvas.pixels() == direct.pixels()) << flips;
    }
    // A step's flips are its own byte, not its offset's.
    canvas.clear();
    direct.clear();
    Sprite::paintAnimStep(sprite, canvas.g, 1, 0, 200, 150, 0, 0, 0);
    Sprite::paintFrame(sprite, direct.g, 1, 200, 152, 0, 0, 0);
    EXPECT_TRUE(canvas.pixels() == direct.pixels());
    for (int32_t flips = 0; flips < 4; ++flips) {
        canvas.clear();
        Sprite::paintAnimStep(sprite, canvas.g, 0, 0, 200, 150, flips, 0, 0);
        Sprite::getAnimStepBounds(sprite, rect, 0, 0, 200 << 8, 150 << 8, flips);
        EXPECT_EQ(pixelRect(rect), canvas.inkBox()) << "step, flips " << flips;
    }

    // In pixels at (0, 0): frame 0 is its module at (10, -5).
    Game::getFrameRect(rect, sprite, -1, 0);
    EXPECT_EQ((std::vector<int32_t>{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]}), (std::vector<int32_t>{10, -5, 20, 8}));
    // An empty frame keeps the starting box: minimum 0xFF00, maximum 0.
    Game::getFrameRect(rect, sprite, 0, 1);
    EXPECT_EQ((std::vector<int32_t>{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]}),
              (std::vector<int32_t>{255, 255, -255, -255}));
    // A step the animation lacks has the empty frame's box, taken at the point asked and mirrored
    // with the flips.
    const struct {
        int32_t anim;
        int32_t step;
        int32_t flips;
        std::vector<int32_t> box;
    } missingSteps[] = {
        {0, 99, 0, {(200 << 8) + 0xFF00, (150 << 8) + 0xFF00, 200 << 8, 150 << 8}},
        {9, 0, Sprite::FLIP_HORIZONTAL | Sprite::FLIP_VERTICAL, {200 << 8, 150 << 8, (200 << 8) - 0xFF00, (150 << 8) - 0xFF00}},
    };
    for (const auto& m : missingSteps) {
        Sprite::getAnimStepBounds(sprite, rect, m.anim, m.step, 200 << 8, 150 << 8, m.flips);
        EXPECT_EQ((std::vector<int32_t>{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]}), m.box) << m.anim;
    }
    canvas.clear();
    Sprite::paintFrame(sprite, canvas.g, 4, 200, 150, 0, 0, 0);
    EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{0, 0, 0, 0}));
    // The box starts from the point: a frame wholly left of and above it reaches it.
    Sprite::getFrameBounds(sprite, rect, 6, 0, 0, 0, 0, 0);
    EXPECT_EQ((std::vector<int32_t>{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]}),
              (std::vector<int32_t>{-30 << 8, -20 << 8, 0, 0}));
    // No rectangle to fill: nothing happens.
    Sprite::getFrameBounds(sprite, nullptr, 6, 0, 0, 0, 0, 0);
}

// A cached module keeps its see-through pixels wherever they are, the first one too.
TEST_F(SpriteTest, ACachedModuleShowsWhatLiesBehindItsTransparentPixels) {
    struct Case {
        const char* name;
        std::vector<uint8_t> indices;  // of a 3 x 1 module: 0 has no colour, 1 red
        std::vector<uint16_t> shown;
    };
    const Case cases[] = {
        {"the first pixel", {0, 1, 1}, {kWhite565, kRed565, kRed565}},
        {"the last pixel", {1, 1, 0}, {kRed565, kRed565, kWhite565}},
        {"none", {1, 1, 1}, {kRed565, kRed565, kRed565}},
    };
    for (const Case& c : cases) {
        SpriteDefinition definition;
        definition.modules = {{3, 1, c.indices, std::nullopt}};
        definition.elements = {{0, 0, 0, 0}};
        definition.frames = {{1, 0}};
        definition.palettes = {{0, kRed}};
        Sprite* sprite = spriteOf(definition);
        ASSERT_NE(sprite, nullptr) << c.name;
        Sprite::buildPaletteCaches(sprite, 0, 0, -1, -1);
        Canvas canvas(8, 4);
        lcdui::Graphics::setColor(canvas.g, 0xFFFFFF);
        lcdui::Graphics::fillRect(canvas.g, 0, 0, 8, 4);
        Sprite::paintFrame(sprite, canvas.g, 0, 2, 1, 0, 0, 0);
        EXPECT_EQ((std::vector<uint16_t>{canvas.pixel(2, 1), canvas.pixel(3, 1), canvas.pixel(4, 1)}), c.shown)
            << c.name;
    }
}

TEST_F(SpriteTest, PaintingFlipsCachedModulesAndDrawsUncachedOnesPlain) {
    // A module element at dx 10 of a 20-pixel-wide module, painted at x 100 with the horizontal
    // flip: its left edge is at 70, mirrored when cached and plain when not.
    Sprite* cached = spriteOf(nestedFrames());
    Sprite* uncached = spriteOf(nestedFrames());
    ASSERT_NE(cached, nullptr);
    ASSERT_NE(uncached, nullptr);
    Sprite::buildPaletteCaches(cached, 0, 0, -1, -1);
    Canvas canvas(200, 40);
    struct Case {
        Sprite* sprite;
        int32_t frame;
        int32_t flips;
        uint16_t leftColour;
    };
    const Case cases[] = {
        {cached, 0, Sprite::FLIP_HORIZONTAL, kGreen565},
        {uncached, 0, Sprite::FLIP_HORIZONTAL, kRed565},
        {cached, 0, 0, kRed565},
    };
    for (const Case& c : cases) {
        canvas.clear();
        Sprite::paintFrame(c.sprite, canvas.g, c.frame, 100, 20, c.flips, 0, 0);
        const int32_t left = c.flips != 0 ? 70 : 110;
        EXPECT_EQ(canvas.inkBox(), (std::vector<int32_t>{left, 15, 20, 8}));
        EXPECT_EQ(canvas.pixel(left, 15), c.leftColour);
    }

    // The four flips of a cached module are the four transforms: its corners trade places.
    SpriteDefinition quadrants;
    SpriteModule corners{4, 4, {}, std::nullopt};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            corners.pixels.push_back(static_cast<uint8_t>(1 + (x >= 2 ? 1 : 0) + (y >= 2 ? 2 : 0)));
        }
    }
    quadrants.modules = {corners};
    quadrants.palettes = {{0, kRed, kGreen, kBlue, kWhite}};
    Sprite* cornersSprite = spriteOf(quadrants);
    ASSERT_NE(cornersSprite, nullptr);
    Sprite::buildPaletteCaches(cornersSprite, 0, 0, -1, -1);
    const uint16_t topLeft[4] = {kRed565, kGreen565, kBlue565, kWhite565};
    for (int32_t flips = 0; flips < 4; ++flips) {
        canvas.clear();
        Sprite::paintModule(cornersSprite, canvas.g, 0, 10, 10, flips);
        EXPECT_EQ(canvas.pixel(10, 10), topLeft[flips]) << flips;
        EXPECT_EQ(canvas.pixel(13, 13), topLeft[3 - flips]) << flips;
    }

    // A module one pixel wide or high is cached, and flips like any other.
    SpriteDefinition thin;
    thin.modules = {{1, 2, {1, 2}, std::nullopt}, {2, 1, {1, 2}, std::nullopt}};
    thin.palettes = {{0, kRed, kGreen}};
    Sprite* thinSprite = spriteOf(thin);
    ASSERT_NE(thinSprite, nullptr);
    Sprite::buildPaletteCaches(thinSprite, 0, 0, -1, -1);
    canvas.clear();
    Sprite::paintModule(thinSprite, canvas.g, 0, 10, 10, Sprite::FLIP_VERTICAL);
    Sprite::paintModule(thinSprite, canvas.g, 1, 20, 10, Sprite::FLIP_HORIZONTAL);
    EXPECT_EQ(canvas.pixel(10, 10), kGreen565) << "the column upside down";
    EXPECT_EQ(canvas.pixel(20, 10), kGreen565) << "the row mirrored";

    // A nested frame mirrored inside a mirrored frame is drawn plain: frame 5 holds frame 1
    // mirrored, so frame 5 mirrored paints like frame 1.
    Canvas plain(400, 300);
    Canvas doubled(400, 300);
    Sprite::paintFrame(cached, plain.g, 1, 200, 150, 0, 0, 0);
    Sprite::paintFrame(cached, doubled.g, 5, 200, 150, Sprite::FLIP_HORIZONTAL, 0, 0);
    EXPECT_NE(plain.inkBox()[2], 0);
    EXPECT_TRUE(plain.pixels() == doubled.pixels());
}

TEST_F(SpriteTest, ModulesOffTheGameScreenAreSkipped) {
    // The game screen is 800 x 480: a module at 800 is drawn (and clipped by the Graphics, here a
    // larger image shows it), one at 801 is not.
    SpriteDefinition definition;
    definition.modules = {solidModule(4, 4, 1)};
    definition.palettes = {{0, kRed}};
    Sprite* uncached = spriteOf(definition);
    Sprite* cached = spriteOf(definition);
    Sprite::buildPaletteCaches(cached, 0, 0, -1, -1);
    Canvas canvas(810, 490);
    struct Case {
        int32_t x;
        int32_t y;
        bool drawn;
    };
    const Case cases[] = {{800, 10, true}, {801, 10, false}, {10, 480, true}, {10, 481, false}};
    for (Sprite* sprite : {uncached, cached}) {
        for (const Case& c : cases) {
            canvas.clear();
            Sprite::paintModule(sprite, canvas.g, 0, c.x, c.y, 0);
            EXPECT_EQ(canvas.pixel(std::min(c.x, 809), std::min(c.y, 489)) == kRed565, c.drawn) << c.x << ", " << c.y;
        }
    }
}

// A frame paints the elements of its range that lie in the element table and skips the rest; every
// byte past the table would name one of the 256 modules.
TEST_F(SpriteTest, AFramePaintsOnlyTheElementsInsideTheTable) {
    SpriteDefinition definition;
    definition.modules.assign(256, solidModule(1, 1, 1));
    definition.elements = {{0, 0, 0, 0}, {1, 2, 0, 0}};
    definition.frames = {{2, 0}, {2, 1}, {200, 2}, {200, -1}, {3, -3}};
    definition.palettes = {{0, kRed}};
    Sprite* sprite = spriteOf(definition);
    ASSERT_NE(sprite, nullptr);
    struct Case {
        const char* name;
        int32_t frame;
        std::vector<int32_t> inked;  // x of each red pixel, all in row 128
    };
    const Case cases[] = {
        {"both elements", 0, {128, 130}},
        {"the last element and one past the table", 1, {130}},
        {"all past the table", 2, {}},
        {"from one before the table on", 3, {128, 130}},
        {"all before the table", 4, {}},
        {"a frame before the first", -1, {}},
        {"a frame past the last", 5, {}},
    };
    for (const Case& c : cases) {
        Canvas canvas(256, 256);
        Sprite::paintFrame(sprite, canvas.g, c.frame, 128, 128, 0, 0, 0);
        std::vector<int32_t> inked;
        for (int32_t y = 0; y < 256; ++y) {
            for (int32_t x = 0; x < 256; ++x) {
                if (canvas.pixel(x, y) != 0) {
                    inked.push_back(y == 128 ? x : -1);
                }
            }
        }
        EXPECT_EQ(inked, c.inked) << c.name;
    }
}

// A module's size and rectangle (in 1/256 pixels from the point given); a module the sprite does not
// have has no size and an empty rectangle at the point.
TEST_F(SpriteTest, AModuleItDoesNotHaveHasNoSizeOrRectangle) {
    SpriteDefinition definition = blockSprite(3, 1, {kRed});
    definition.modules = {solidModule(3, 5, 1)};
    Sprite* sprite = spriteOf(definition);
    ASSERT_NE(sprite, nullptr);
    struct Case {
        int32_t module;
        int32_t width, height;
    };
    for (const Case& c : {Case{0, 3, 5}, Case{-1, 0, 0}, Case{1, 0, 0}}) {
        EXPECT_EQ(Sprite::getModuleWidth(sprite, c.module), c.width) << c.module;
        EXPECT_EQ(Sprite::getModuleHeight(sprite, c.module), c.height) << c.module;
        IntArray* rect = newIntArray(4);
        Sprite::getModuleRect(sprite, rect, c.module, 10, 20);
        EXPECT_EQ((std::vector<int32_t>(rect->elements(), rect->elements() + 4)),
                  (std::vector<int32_t>{10, 20, 10 + c.width * 256, 20 + c.height * 256}))
            << c.module;
    }
}

TEST_F(SpriteTest, FramesThatContainThemselvesStop) {
    SpriteDefinition definition;
    definition.modules = {solidModule(2, 2, 1)};
    // Frame 0 holds itself; frames 1 and 2 hold each other (and frame 2 a module); frame 3 holds
    // itself eight times and a module, which would fan out to 8^16 elements.
    definition.elements = {{0, 1, 1, 0x10}, {2, 1, 0, 0x10}, {1, 0, 1, 0x10}, {0, 0, 0, 0}};
    definition.elements.insert(definition.elements.end(), 8, {3, 1, 1, 0x10});
    definition.elements.push_back({0, 0, 0, 0});
    definition.frames = {{1, 0}, {1, 1}, {2, 2}, {9, 4}};
    definition.palettes = {{0, kRed}};
    Sprite* sprite = spriteOf(definition);
    ASSERT_NE(sprite, nullptr);
    Canvas canvas(100, 100);
    IntArray* rect = newIntArray(4);
    for (int32_t frame : {0, 1, 2, 3}) {
        Sprite::paintFrame(sprite, canvas.g, frame, 20, 20, 0, 0, 0);
        Game::getFrameRect(rect, sprite, -1, frame);
    }
    EXPECT_EQ(canvas.pixel(20, 20), kRed565);
}

// A walk draws the first 65536 elements it visits, frame elements counted, and no more: frame 2
// visits 85 x (1 + 10 x (1 + 76)) = 65535 elements in its frames, then a green and a blue module.
TEST_F(SpriteTest, AFrameWalkDrawsItsFirst65536Elements) {
    SpriteDefinition definition;
    definition.modules = {solidModule(1, 1, 1), solidModule(1, 1, 2), solidModule(1, 1, 3)};
    definition.elements.insert(definition.elements.end(), 76, {0, 0, 0, 0});
    definition.elements.insert(definition.elements.end(), 10, {0, 0, 0, 0x10});
    definition.elements.insert(definition.elements.end(), 85, {1, 0, 0, 0x10});
    definition.elements.push_back({1, 10, 0, 0});
    definition.elements.push_back({2, 20, 0, 0});
    definition.frames = {{76, 0}, {10, 76}, {87, 86}};
    definition.palettes = {{0, kRed, kGreen, kBlue}};
    Sprite* sprite = spriteOf(definition);
    ASSERT_NE(sprite, nullptr);
    Canvas canvas(40, 10);
    Sprite::paintFrame(sprite, canvas.g, 2, 5, 5, 0, 0, 0);
    EXPECT_EQ(canvas.pixel(5, 5), kRed565);
    EXPECT_EQ(canvas.pixel(15, 5), kGreen565) << "the 65536th element";
    EXPECT_EQ(canvas.pixel(25, 5), 0) << "the 65537th element";
}

TEST_F(SpriteTest, CachesAreSharedFreedLoadedAndReleased) {
    const SpriteDefinition definition = blockSprite(4, 1, {kRed, kGreen});
    startGame();  // the icon sprite table
    serveEntries({{buildSprite(definition), Bytes{1, 2, 3}}});
    Canvas canvas(10, 10);
    auto paintedColour = [&](Sprite* sprite, int32_t palette) {
        canvas.clear();
        sprite->currentPalette = palette;
        Sprite::paintFrame(sprite, canvas.g, 0, 2, 2, 0, 0, 0);
        return canvas.pixel(3, 3);
    };

    // Palette 1 shares palette 0's images: it draws palette 0's colours while shared.
    Sprite* sprite = Game::loadSprite(0, 0, true, true);
    ASSERT_NE(sprite, nullptr);
    Sprite::buildPaletteCaches(sprite, 1, 0, -1, 0);
    auto* caches = sprite->imageCaches;
    EXPECT_EQ((*static_cast<ObjectArray*>((*caches)[1]))[0], (*static_cast<ObjectArray*>((*caches)[0]))[0]);
    EXPECT_EQ(paintedColour(sprite, 1), kRed565);
    Sprite::freeImageCaches(sprite);
    EXPECT_EQ(sprite->imageCaches, nullptr);
    EXPECT_EQ(paintedColour(sprite, 1), kGreen565);  // decoded again, in its own palette

    // Without keepData only the cached images can draw. Every palette's images built, the first
    // palette is still the one it draws in.
    Sprite* imagesOnly = Game::loadSprite(0, -1, true, false);
    ASSERT_NE(imagesOnly, nullptr);
    EXPECT_EQ(imagesOnly->moduleData, nullptr);
    EXPECT_EQ(paintedColour(imagesOnly, imagesOnly->currentPalette), kRed565);
    EXPECT_EQ(paintedColour(imagesOnly, 0), kRed565);
    EXPECT_EQ(paintedColour(imagesOnly, 1), kGreen565);

    takeDebugOutput();
    EXPECT_EQ(Game::loadSprite(1, 0, true, false), nullptr);
    EXPECT_TRUE(debugOutputContains("data entry 1 not loaded")) << takeDebugOutput();
    EXPECT_EQ(Game::loadSprite(99, 0, true, false), nullptr);
    EXPECT_TRUE(debugOutputContains("data entry 99 is missing"));

    // The actor sprites' release drops their images, the table, and icon sprites 6 and 5.
    statics.references.levelSprites = newObjectArray(0, 2);
    (*statics.references.levelSprites)[1] = sprite;
    Sprite::buildPaletteCaches(sprite, 0, 0, -1, -1);
    (*statics.references.iconSprites)[5] = imagesOnly;
    (*statics.references.iconSprites)[6] = Game::loadSprite(0, 0, true, false);
    (*statics.references.iconSprites)[4] = imagesOnly;
    Game::releaseActorSprites();
    EXPECT_EQ(statics.references.levelSprites, nullptr);
    EXPECT_EQ(sprite->imageCaches, nullptr);
    EXPECT_EQ((*statics.references.iconSprites)[5], nullptr);
    EXPECT_EQ((*statics.references.iconSprites)[6], nullptr);
    EXPECT_EQ(imagesOnly->imageCaches, nullptr);
    EXPECT_EQ((*statics.references.iconSprites)[4], imagesOnly);
}

// Palette 1's images of the modules in the range asked for, each its own ('C') or shared with
// palette 0 ('S'): the range is cut to the sprite's modules, and a missing source palette shares none.
TEST_F(SpriteTest, BuildingCachesCoversTheModuleRangeAskedFor) {
    SpriteDefinition definition;
    definition.modules = {solidModule(2, 2, 1), solidModule(3, 2, 1), solidModule(2, 3, 1)};
    definition.palettes = {{0, kRed}, {0, kGreen}};
    struct Case {
        int32_t first;
        int32_t last;
        int32_t share;
        const char* images;
    };
    const Case cases[] = {
        {0, -1, -1, "CCC"}, {1, 1, -1, ".C."}, {-2, 0, -1, "C.."}, {2, 9, -1, "..C"},
        {1, -1, -1, ".CC"}, {0, -1, 0, "SSS"}, {1, 2, 0, ".SS"},   {-1, 0, 0, "S.."},
        {0, 5, 0, "SSS"},   {0, -1, 2, "..."},
    };
    for (const Case& c : cases) {
        Sprite* sprite = spriteOf(definition);
        ASSERT_NE(sprite, nullptr);
        if (c.share >= 0) {
            Sprite::buildPaletteCaches(sprite, 0, 0, -1, -1);
        }
        Sprite::buildPaletteCaches(sprite, 1, c.first, c.last, c.share);
        std::string images;
        for (int32_t m = 0; m < 3; ++m) {
            auto* own = static_cast<ObjectArray*>((*sprite->imageCaches)[1]);
            auto* first = static_cast<ObjectArray*>((*sprite->imageCaches)[0]);
            Object* image = own != nullptr ? (*own)[m] : nullptr;
            images += image == nullptr ? '.' : first != nullptr && (*first)[m] == image ? 'S' : 'C';
        }
        EXPECT_EQ(images, c.images) << c.first << ".." << c.last << " sharing " << c.share;
    }
}

TEST_F(SpriteTest, TheSampleArchivesLogosAndFontsLoadAndDraw) {
    serveEntries(sampleGamePacks());
    Canvas canvas(kGameWidth, kGameHeight);
    IntArray* rect = newIntArray(4);
    for (int32_t logo : {47, 48}) {
        Sprite* sprite = Game::loadSprite(logo, 0, true, false);
        ASSERT_NE(sprite, nullptr) << logo;
        ASSERT_GT(Sprite::getAnimStepCount(sprite, 0), 0) << logo;
        Game::getFrameRect(rect, sprite, 0, 0);
        const std::vector<int32_t> box = {(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]};
        canvas.clear();
        Sprite::paintAnimStep(sprite, canvas.g, 0, 0, 400 - box[0], 240 - box[1], 0, 0, 0);
        const std::vector<int32_t> ink = canvas.inkBox();
        EXPECT_GT(ink[2], 100) << logo;
        EXPECT_GE(ink[0], 400) << logo;
        EXPECT_LE(ink[0] + ink[2], 400 + box[2]) << logo;
    }
    for (auto [entry, palettes] : {std::pair{51, 7}, std::pair{52, 7}}) {
        Sprite* font = Game::loadSprite(entry, -1, true, false);
        ASSERT_NE(font, nullptr) << entry;
        EXPECT_EQ(font->paletteCount, palettes);
        ByteArray* charMap = newByteArray(256);
        for (int32_t c = 32; c < 256; ++c) {
            (*charMap)[c] = static_cast<int8_t>(c - 32);
        }
        font->charMap = charMap;
        canvas.clear();
        Sprite::drawString(font, canvas.g, byteArrayOf("Tidewatch ^1sample"), 10, 10, 0);
        EXPECT_GT(canvas.inkBox()[2], 50) << entry;
    }
}

}  // namespace
