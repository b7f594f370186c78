// The hidden key sequences, the overlay's frame-rate and memory lines, the one-shot changes, and the
// overlay drawn over the frame with the clip and colour given back.
#include <map>
#include <string>
#include <vector>

#include "device/font.h"
#include "device/lcdui.h"
#include "game/game.h"
#include "game/input.h"
#include "game/world/location.h"
#include "runtime/application.h"
#include "runtime/string.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;

// The frame-rate sequence: right soft key, up, left soft key, up, right soft key.
const std::vector<int32_t> kFrameRateKeys = {KEY_RIGHT_SOFTKEY, KEY_UP, KEY_LEFT_SOFTKEY, KEY_UP, KEY_RIGHT_SOFTKEY};
// Slots 0 to 15, the range that the sequence tests clear and check as a whole. A slot without a
// sequence of its own is checked as well, so a flag raised by mistake anywhere in the range is
// noticed.
constexpr int32_t kDebugSlots = 16;

class DebugOverlayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        takeDebugOutput();
    }
    // Plays one entry per frame: each is the whole key mask of that frame, 0 for none, and
    // detectKeySequences runs once for it. Sequence progress is not reset here, so a half-typed
    // sequence carries on into the next call unless the test zeroes keySequenceProgress first.
    static void press(const std::vector<int32_t>& frames) {
        for (int32_t keys : frames) {
            statics.keysPressed = keys;
            Game::detectKeySequences();
        }
        statics.keysPressed = 0;
    }
    static bool flag(int32_t slot) { return (*statics.references.debugFlags)[slot]; }
    static String* line(int32_t slot) { return static_cast<String*>((*statics.references.debugLines)[slot]); }
    static std::string constant(int32_t n) { return toUtf8(StaticClass::getStringConstant(n)); }
};

// Works on slot 0 alone, whose flag is a toggle: a completed sequence raises it and the next
// completion lowers it. The cases fix when progress is kept, when it is lost and when it starts
// from nothing.
TEST_F(DebugOverlayTest, KeySequencesToggleTheirFlag) {
    const std::vector<int32_t> keys = kFrameRateKeys;
    struct Case {
        const char* name;
        std::vector<int32_t> frames;
        bool flag;
    };
    // In the third case the wrong key throws away the first two, so the closing right soft key is
    // at most the first key of a new try. In the last case the flag is up after the fifth frame;
    // if progress were kept, the sixth frame could complete the sequence again and switch it off.
    // In the two-key case the up pressed with the soft key does not count, and the separate up of
    // the next frame is still needed.
    const Case cases[] = {
        {"the keys on consecutive frames", keys, true},
        {"frames without a key keep the progress",
         {KEY_RIGHT_SOFTKEY, 0, KEY_UP, 0, KEY_LEFT_SOFTKEY, KEY_UP, 0, KEY_RIGHT_SOFTKEY},
         true},
        {"a wrong key in the middle starts again",
         {KEY_RIGHT_SOFTKEY, KEY_UP, KEY_DOWN, KEY_LEFT_SOFTKEY, KEY_UP, KEY_RIGHT_SOFTKEY},
         false},
        {"a wrong key, then the sequence without its first key",
         {KEY_RIGHT_SOFTKEY, KEY_DOWN, KEY_UP, KEY_LEFT_SOFTKEY, KEY_UP, KEY_RIGHT_SOFTKEY},
         false},
        {"a wrong key, then the whole sequence",
         {KEY_RIGHT_SOFTKEY, KEY_DOWN, KEY_RIGHT_SOFTKEY, KEY_UP, KEY_LEFT_SOFTKEY, KEY_UP, KEY_RIGHT_SOFTKEY},
         true},
        {"two keys in one frame count once",
         {KEY_RIGHT_SOFTKEY | KEY_UP, KEY_UP, KEY_LEFT_SOFTKEY, KEY_UP, KEY_RIGHT_SOFTKEY},
         true},
        {"the sequence starts afresh once done: its last key alone does nothing",
         {KEY_RIGHT_SOFTKEY, KEY_UP, KEY_LEFT_SOFTKEY, KEY_UP, KEY_RIGHT_SOFTKEY, KEY_RIGHT_SOFTKEY},
         true},
    };
    for (const Case& c : cases) {
        (*statics.references.debugFlags)[0] = false;
        (*statics.references.keySequenceProgress)[0] = 0;
        // Flag and progress were both zeroed for this case. Several cases end on the right soft
        // key, which is also the sequence's first key and would otherwise give the next case a
        // head start.
        press(c.frames);
        EXPECT_EQ(flag(0), c.flag) << c.name;
    }
    // Completing it again switches the line off.
    (*statics.references.debugFlags)[0] = false;
    (*statics.references.keySequenceProgress)[0] = 0;
    press(keys);
    (*statics.references.debugLines)[0] = StaticClass::getStringConstant(16);
    // The first completion raised the flag, and a line was put in place by hand. The second must
    // lower the flag and also drop that line, or the overlay would go on drawing an old figure.
    press(keys);
    EXPECT_FALSE(flag(0));
    EXPECT_EQ(line(0), nullptr);
}

// Each slot's own sequence, one key a frame, raises that slot's flag and no other.
TEST_F(DebugOverlayTest, EachSequenceRaisesItsOwnSlot) {
    const int32_t up = KEY_UP;
    const int32_t down = KEY_DOWN;
    const int32_t left = KEY_LEFT;
    const int32_t right = KEY_RIGHT;
    const int32_t rs = KEY_RIGHT_SOFTKEY;
    const int32_t ls = KEY_LEFT_SOFTKEY;
    struct Case {
        int32_t slot;
        std::vector<int32_t> frames;
    };
    // Many sequences share a beginning: slots 6, 11 and 15 all start with left soft key, up, right
    // soft key and part only at the fourth key (up, down, left). The detector therefore has to
    // follow each slot's progress separately. Slots 3, 4, 5 and 9 have no row, and must stay down
    // throughout.
    const Case cases[] = {
        {0, {rs, up, ls, up, rs}},           {1, {rs, down, ls, down, rs}},       {2, {rs, left, ls, left, rs}},
        {6, {ls, up, rs, up, ls, up}},       {7, {ls, down, rs, down, ls, down}}, {8, {ls, left, rs, left, ls, left}},
        {10, {ls, right, rs, right, ls, right}}, {11, {ls, up, rs, down, ls, up}}, {12, {ls, left, rs, right, ls, left}},
        {13, {ls, down, rs, up, ls, down}},  {14, {ls, right, rs, left, ls, right}}, {15, {ls, up, rs, left, ls, down}},
    };
    for (const Case& c : cases) {
        // All progress is cleared, not just that of the slot under test, because sequences
        // overlap. Slot 6's ends with right soft key, up, left soft key, up, which are the first
        // four keys of slot 0's, so one more right soft key would complete that one too.
        for (int32_t slot = 0; slot < kDebugSlots; ++slot) {
            (*statics.references.debugFlags)[slot] = false;
            (*statics.references.keySequenceProgress)[slot] = 0;
        }
        press(c.frames);
        for (int32_t slot = 0; slot < kDebugSlots; ++slot) {
            EXPECT_EQ(flag(slot), slot == c.slot) << "the sequence of slot " << c.slot << ": slot " << slot;
        }
    }
    // The last case leaves slot 15 raised, since only the detector ran here and not the update
    // that carries out a one-shot and lowers its flag.
    for (int32_t slot = 0; slot < kDebugSlots; ++slot) {
        (*statics.references.debugFlags)[slot] = false;
    }
}

// Each sequence in the table of the test above needs both soft keys and at least one arrow. The
// presses here lack one or the other: seven rows have no right soft key, and the mashed soft keys
// come without an arrow.
TEST_F(DebugOverlayTest, KeysPressedInPlaySetNoSequenceOff) {
    const int32_t select = KEY_SELECT;
    const int32_t leftSoftkey = KEY_LEFT_SOFTKEY;
    const int32_t rightSoftkey = KEY_RIGHT_SOFTKEY;
    struct Case {
        const char* name;
        std::vector<int32_t> frames;
    };
    const Case cases[] = {
        {"paging back and forth, then on", {KEY_LEFT, KEY_RIGHT, KEY_LEFT, KEY_RIGHT, select}},
        {"rows up and down, then chosen", {KEY_UP, KEY_DOWN, KEY_UP, KEY_DOWN, select}},
        {"two pages back, two on, chosen", {KEY_LEFT, KEY_LEFT, KEY_RIGHT, KEY_RIGHT, select}},
        {"the menu twice, three rows up, chosen", {leftSoftkey, leftSoftkey, KEY_UP, KEY_UP, KEY_UP, select}},
        {"the menu twice, three rows down, chosen", {leftSoftkey, leftSoftkey, KEY_DOWN, KEY_DOWN, KEY_DOWN, select}},
        {"the menu twice, pressing on", {leftSoftkey, leftSoftkey, select, select, select, select}},
        {"soft keys mashed", {leftSoftkey, rightSoftkey, leftSoftkey, rightSoftkey, leftSoftkey, rightSoftkey}},
        {"each arrow three times", {KEY_UP, KEY_UP, KEY_UP, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_LEFT, KEY_LEFT, KEY_LEFT,
                                    KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, select}},
    };
    for (const Case& c : cases) {
        for (int32_t slot = 0; slot < kDebugSlots; ++slot) {
            (*statics.references.debugFlags)[slot] = false;
            (*statics.references.keySequenceProgress)[slot] = 0;
        }
        press(c.frames);
        for (int32_t slot = 0; slot < kDebugSlots; ++slot) {
            EXPECT_FALSE(flag(slot)) << c.name << ": slot " << slot;
        }
    }
}

// The figure is 8000 divided by the frame time in milliseconds, cut to one decimal: eight frames'
// worth of 1000 ms. Each case runs a single update, so 40 ms gives 200 and not the 25 frames a
// second it would be in play.
TEST_F(DebugOverlayTest, FrameRateLine) {
    struct Case {
        const char* name;
        int32_t tick;
        int32_t frameDelta;
        const char* figure;  // null: no line
    };
    // 8000 / 33 is 242 with 14 left over, and 140 / 33 gives the decimal 4. The last case follows
    // the one on tick 9 and still expects 8000 / 1, so the 40 ms of that tick must not be carried
    // into it. The bar only parts the whole number from the decimal.
    const Case cases[] = {
        {"40 ms frames", 8, 40, "200|0"},
        {"33 ms frames", 16, 33, "242|4"},
        {"only on every eighth tick", 9, 40, nullptr},
        {"a frame time of 0 counts as 1 ms", 0, 0, "8000|0"},
    };
    for (const Case& c : cases) {
        (*statics.references.debugFlags)[0] = true;
        (*statics.references.debugLines)[0] = nullptr;
        statics.gameTick = c.tick;
        statics.frameDelta = c.frameDelta;
        Game::updateDebugOverlay();
        // This has to come before the string is built, as a std::string must not be made from a
        // null pointer.
        if (c.figure == nullptr) {
            EXPECT_EQ(line(0), nullptr) << c.name;
            continue;
        }
        std::string figure = c.figure;
        // The separator comes from constant 17, so the line is put together from four pieces: for
        // "242|4" they are constant 16, 242, constant 17 and 4.
        const std::string expected = constant(16) + figure.substr(0, figure.find('|')) + constant(17) +
                                     figure.substr(figure.find('|') + 1);
        ASSERT_NE(line(0), nullptr) << c.name;
        EXPECT_EQ(toUtf8(line(0)), expected) << c.name;
        // Writing the line must also empty the accumulator, or this measurement would leak into
        // the next one.
        EXPECT_EQ(statics.fpsTimeAccumulator, 0) << c.name;
    }
}

// The memory lines' labels and separator as the game's constants.
class DebugMemoryLinesTest : public DebugOverlayTest {
protected:
    // The base class fills the resources first, then constants.bin is replaced as a whole.
    // Starting from the usual test constants keeps every other constant at its index; only 17 to
    // 19 change.
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        DebugOverlayTest::prepareResources(resources);
        std::vector<std::string> constants = gameTestConstants();
        constants[17] = ".";
        constants[18] = "free ";
        constants[19] = "total ";
        resources["constants.bin"] = buildConstantsPool(constants);
    }
};

// What follows the separator is the rest in bytes, not a decimal fraction: 5420 bytes are 5 KB and
// 300, shown as 5.300, and a rest of 7 is shown as 7 without leading zeros.
TEST_F(DebugMemoryLinesTest, TheMemoryLinesShowKilobytesAndTheRest) {
    // The device reports 5 KB and 300 bytes free of 123 KB and 7 bytes.
    RuntimeHooks& hooks = runtimeHooks();
    // The hooks are held by reference, so the assignments below change the runtime's own; this
    // copy puts them back at the end.
    const RuntimeHooks saved = hooks;
    hooks.availablePhysicalMemory = [] { return int64_t{5 * 1024 + 300}; };
    hooks.totalPhysicalMemory = [] { return int64_t{123 * 1024 + 7}; };
    (*statics.references.debugFlags)[1] = true;
    (*statics.references.debugFlags)[2] = true;
    statics.gameTick = 16;
    Game::updateDebugOverlay();
    ASSERT_NE(line(1), nullptr);
    ASSERT_NE(line(2), nullptr);
    EXPECT_EQ(toUtf8(line(1)), "free 5.300");
    EXPECT_EQ(toUtf8(line(2)), "total 123.7");

    // Off the sampling tick nothing is renewed.
    (*statics.references.debugLines)[2] = nullptr;
    // The flag of slot 2 is not touched in between, so the tick alone decides that the emptied
    // line stays empty.
    statics.gameTick = 17;
    Game::updateDebugOverlay();
    EXPECT_EQ(line(2), nullptr);
    hooks = saved;
}

// Calls applyCheatFlags directly, on tables of the test's own, so each slot's effect can be
// checked word by word without typing its sequence.
TEST_F(DebugOverlayTest, OneShotChanges) {
    ShortArray* locations = newShortArray(kLocationCount * kLocationRecordSize);
    statics.references.locationTable = locations;
    ShortArray* objects = newShortArray(70 * 12);
    statics.references.caseObjects = objects;
    // The first words of objects 4 to 8. Only the first two have a low byte of 0 and are still
    // open; low bytes 1, 2 and 3 must come through unchanged.
    const int16_t before[] = {0x0400, 0x0000, 0x0001, 0x0002, 0x0403};
    for (int32_t i = 0; i < 5; ++i) {
        (*objects)[(4 + i) * 12] = before[i];
    }

    // Opening the locations only works on the map; the flag goes either way.
    statics.currentLocation = 2;
    (*statics.references.debugFlags)[10] = true;
    Game::applyCheatFlags();
    EXPECT_FALSE(flag(10));
    EXPECT_EQ((*locations)[3 * kLocationRecordSize], 0);
    statics.currentLocation = LOCATION_MAP;
    (*statics.references.debugFlags)[10] = true;
    Game::applyCheatFlags();
    for (int32_t location = 0; location < kLocationCount; ++location) {
        EXPECT_EQ((*locations)[location * kLocationRecordSize + LOCATION_MAP_STATE], 2) << "location " << location;
    }

    // Solving: objects neither solved nor failed get 0x404 (high byte 4) or 0x204.
    (*statics.references.debugFlags)[6] = true;
    Game::applyCheatFlags();
    EXPECT_FALSE(flag(6));
    const int16_t after[] = {0x0404, 0x0204, 0x0001, 0x0002, 0x0403};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ((*objects)[(4 + i) * 12], after[i]) << i;
    }

    // Only the case objects 4 to 65 are solved, the last one also where the records end with it.
    for (const int32_t length : {70, 66}) {
        // With 66 records object 65 is the last one, so a bound that stops too early would miss
        // it. With 70, objects past it exist and must be left alone.
        ShortArray* records = newShortArray(length * 12);
        statics.references.caseObjects = records;
        (*statics.references.debugFlags)[6] = true;
        Game::applyCheatFlags();
        EXPECT_EQ((*records)[3 * 12], 0) << length << " records: object 3";
        EXPECT_EQ((*records)[4 * 12], 0x204) << length << " records: object 4";
        EXPECT_EQ((*records)[65 * 12], 0x204) << length << " records: object 65";
        // In the shorter table index 66 * 12 = 792 is already one past the end.
        if (length > 66) {
            EXPECT_EQ((*records)[66 * 12], 0) << "object 66";
        }
    }
}

// The overlay's update carries out a one-shot sequence typed in play: here the text skip.
TEST_F(DebugOverlayTest, TheUpdateCarriesOutATypedOneShot) {
    statics.debugTextSkip = 0;
    // This is slot 15's sequence. The flag is checked before the update runs, so that finding it
    // lowered afterwards shows the update did it.
    press({KEY_LEFT_SOFTKEY, KEY_UP, KEY_RIGHT_SOFTKEY, KEY_LEFT, KEY_LEFT_SOFTKEY, KEY_DOWN});
    ASSERT_TRUE(flag(15));
    Game::updateDebugOverlay();
    EXPECT_FALSE(flag(15));
    EXPECT_EQ(statics.debugTextSkip, 1);
}

TEST_F(DebugOverlayTest, LinesAreDrawnOverTheFrame) {
    Graphics* g = Image::getGraphics(game()->backBuffer);
    statics.references.currentGraphics = g;
    Graphics::setClip(g, 100, 100, 50, 40);
    Graphics::setColor(g, 0x123456);
    // The clip is opened to the whole screen for the black fill, because fillRect paints only
    // inside it. Against black, the edges of the white boxes can be found pixel by pixel.
    Graphics::setClip(g, 0, 0, 800, 480);
    Graphics::setColor(g, 0);
    Graphics::fillRect(g, 0, 0, 800, 480);
    // This small clip does not include the top left corner where the lines go. The overlay has to
    // widen it to draw at all, and the checks further down see that it is put back along with the
    // colour.
    Graphics::setClip(g, 100, 100, 50, 40);
    Graphics::setColor(g, 0x123456);
    (*statics.references.debugLines)[0] = StaticClass::getStringConstant(16);
    (*statics.references.debugLines)[2] = StaticClass::getStringConstant(19);
    Game::drawDebugLines();
    (*statics.references.debugLines)[0] = nullptr;
    EXPECT_EQ(backBufferPixel(0, 0), 0xFFFF) << "the first line's white box";
    // Each line's box is the font's height and two more; the next line's box follows it.
    const int32_t box = javax_microedition_lcdui_Font::getHeight(javax_microedition_lcdui_Font::getDefaultFont()) + 2;
    // Slot 1 has no line, yet slot 2's box directly follows slot 0's: empty slots take no room.
    // With a font 16 rows high a box has 18, so the second covers rows 18 to 35 and row 36 is
    // black again.
    EXPECT_EQ(backBufferPixel(0, 2 * box - 1), 0xFFFF) << "the second line's box, to its last row";
    EXPECT_EQ(backBufferPixel(0, 2 * box), 0) << "below the second line";
    // Across, each box is the line's width and two more.
    const int32_t width = javax_microedition_lcdui_Font::stringWidth(javax_microedition_lcdui_Font::getDefaultFont(),
                                                                     StaticClass::getStringConstant(16));
    EXPECT_EQ(backBufferPixel(width + 1, 0), 0xFFFF) << "the first box's last column";
    EXPECT_EQ(backBufferPixel(width + 2, 0), 0) << "right of the first box";
    EXPECT_EQ(backBufferPixel(700, 300), 0) << "nothing else";
    EXPECT_EQ(Graphics::getClipX(g), 100);
    EXPECT_EQ(Graphics::getClipY(g), 100);
    EXPECT_EQ(Graphics::getClipWidth(g), 50);
    EXPECT_EQ(Graphics::getClipHeight(g), 40);
    // The mask leaves only red, green and blue to compare.
    EXPECT_EQ(Graphics::getColor(g) & 0xFFFFFF, 0x123456);

    // The text stands one pixel in from the box's left edge: its first dark column is one right of the
    // same text's drawn at the screen's left edge.
    auto firstDarkColumn = [&](int32_t top) {
        for (int32_t x = 0; x < 100; ++x) {
            for (int32_t y = top; y < top + box; ++y) {
                if (backBufferPixel(x, y) == 0) {
                    return x;
                }
            }
        }
        return -1;
    };
    const int32_t inBox = firstDarkColumn(0);
    // The clip given back above does not reach row 300, so it is opened again. The white patch is
    // as wide and high as the area searched, which leaves the text as the only black in it.
    Graphics::setClip(g, 0, 0, 800, 480);
    Graphics::setColor(g, 0xFFFFFF);
    Graphics::fillRect(g, 0, 300, 100, box);
    Graphics::setColor(g, 0);
    GraphicsText::drawString(g, StaticClass::getStringConstant(16), 0, 300, Graphics::TOP | Graphics::LEFT);
    const int32_t atEdge = firstDarkColumn(300);
    // Without this, a text that was not drawn at all would give -1 and be compared as if it were a
    // column.
    ASSERT_GE(atEdge, 0);
    EXPECT_EQ(inBox, atEdge + 1);
}

}  // namespace
