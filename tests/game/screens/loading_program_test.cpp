// The loading state: one step a frame with the frame cap off, the tap-to-continue end, a program
// without the loading screen, the location tables a program reads from entry 54, the start-up
// picture, the held items of step 17, the figures a scene set-up loads, the comparison scene's
// backdrop, the words a short record lacks, the tile slots a table does not describe, the scene's
// viewport step, and the sample archive's first location loading on its screen.
#include <set>
#include <string>
#include <vector>

#include "device/device_statics.h"
#include "device/lcdui.h"
#include "device/media.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/script/script.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "runtime/application.h"
#include "runtime/virtual_memory_manager.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/game/game_test_support.h"
#include "tests/game/sounds_heard.h"
#include "tests/support/java_values.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;

class LoadingProgramTest : public DrawingTest {
protected:
    static constexpr int32_t kLocationsEntry = 54;
    static constexpr int32_t kSectionSizesEntry = 59;
    static constexpr int32_t kStartupTextPack = 0x15;
    static constexpr int32_t kFifthTextPack = 5;

    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = DrawingTest::gameData();
        std::vector<Bytes>& pack = packs[0];
        pack.resize(kSectionSizesEntry + 1, buildTextPack({}));
        pack[kStartupTextPack] = buildTextPack({"", "", "", "LOAD"});
        pack[kFifthTextPack] = buildTextPack({"FIVE"});
        // Three locations: 0 with two actor records and three scripts, 1 with a negative script
        // count, 2 whose entries are missing.
        LocationTables locations;
        locations.records = {{1, 0, 0x0001, 40, 41, 0, 0, -1}, {0, 0, -1, 42, 43, 0, 0, -1},
                             {0, 0, -1, 3000, 3001, 0, 0, -1}};
        locations.clueLists = {{4, 5}, {}, {6}};
        locations.stageFlagLists = {{7}};
        pack[kLocationsEntry] = buildLocationTables(locations);
        pack[40] = buildLevelRecords({std::vector<int16_t>(7, 0), std::vector<int16_t>(9, 1)});
        pack[41] = Bytes{3, 0, 0};
        pack[42] = Bytes{};
        pack[43] = Bytes{0xFF};
        // Three sprites of two palettes told apart by their width: 1, 2 and 3 pixels.
        for (uint8_t width = 1; width <= 3; ++width) {
            pack[43 + width] = buildSprite(blockSprite(width, 1, {kRed, kGreen}));
        }
        ByteWriter sizes;
        writeShortArray(sizes, std::vector<int16_t>(32, 2), 1);
        pack[kSectionSizesEntry] = sizes.data();
        return packs;
    }
    void SetUp() override {
        DrawingTest::SetUp();
        // The loading screen: fourteen elements that draw nothing.
        setLayer(GUI_LAYER_LOADING, std::vector<GuiElementDefinition>(14));
        switchToState(STATE_LOCATION_VIEW);
        statics.loadingCount = 0;
        // The first screen drops the second font as it leaves; the start-up program loads it again.
        Game::loadFonts();
    }
    void start(const std::vector<int32_t>& ops) {
        for (int32_t op : ops) {
            Game::addLoadingStep(op, -1);
        }
        Game::pushState(STATE_LOADING_PROGRAM);
    }
    void update() { Game::sendStateMessage(statics.stateLevel, MSG_UPDATE); }
};

TEST_F(LoadingProgramTest, OneStepAFrameWithTheCapOffThenATapContinues) {
    statics.loadingMode = LOADING_LOCATION;
    start({STEP_LOADING_SCREEN, STEP_PAUSE, 53, STEP_END});
    struct Frame {
        int32_t step;
        int32_t capEnabled;
        int32_t awaitingTap;
        int32_t top;
    };
    std::vector<std::vector<int32_t>> frames;
    for (int32_t frame = 0; frame < 6; ++frame) {
        if (frame == 5) {
            statics.keysPressed = KEY_SELECT;
        }
        (*statics.references.guiDirty)[GUI_LAYER_LOADING] = 0;
        update();
        // The two progress elements (4 and 5) are drawn again after each step.
        const int32_t progressDirty = ((*statics.references.guiDirty)[GUI_LAYER_LOADING] >> 4) & 3;
        frames.push_back(
            {statics.loadingStep, statics.frameCapEnabled, statics.loadingAwaitTap, Game::topStateId(), progressDirty});
    }
    const std::vector<std::vector<int32_t>> expected = {
        {1, 0, 0, STATE_LOADING_PROGRAM, 3}, {2, 0, 0, STATE_LOADING_PROGRAM, 3}, {3, 0, 0, STATE_LOADING_PROGRAM, 3},
        {3, 1, 1, STATE_LOADING_PROGRAM, 0}, {3, 1, 1, STATE_LOADING_PROGRAM, 0}, {3, 1, 1, STATE_LOCATION_VIEW, 0},
    };
    EXPECT_EQ(frames, expected);
    // The wait showed the tap-to-continue elements (11, 12) and took the working sign (13) down.
    EXPECT_EQ((std::vector<bool>{Game::isElementVisible(GUI_LAYER_LOADING, 11),
                                 Game::isElementVisible(GUI_LAYER_LOADING, 12),
                                 Game::isElementVisible(GUI_LAYER_LOADING, 13)}),
              (std::vector<bool>{true, true, false}));
    EXPECT_EQ(statics.loadingCount, 0) << "the program is emptied on exit";
    EXPECT_EQ((*statics.references.stateLayer)[1], -1);
}

// The loading screen is drawn whole as it opens, before the location's texts are read: a step that
// reads texts has it drawn whole again, or what it drew without them stays. A step that chooses a
// scene slot has the tile cache drawn anew, which holds the background of the slot shown before.
TEST_F(LoadingProgramTest, TextsReadRedrawTheScreenAndASceneSlotRedrawsTheTileCache) {
    statics.loadingMode = LOADING_LOCATION;
    Game::addLoadingStep(STEP_LOADING_SCREEN, -1);
    Game::addLoadingStep(STEP_PAUSE, -1);
    Game::addLoadingStep(STEP_TEXT_PACKS, kStartupTextPack);
    Game::addLoadingStep(STEP_SCENE_SLOT, 0);
    Game::addLoadingStep(STEP_END, -1);
    Game::pushState(STATE_LOADING_PROGRAM);
    statics.fullRedrawFrames = 0;
    auto drawnWhole = [this] {
        return ((*statics.references.guiRedrawMode)[GUI_LAYER_LOADING] & GUI_REDRAW_FULL) != 0;
    };
    update();
    EXPECT_TRUE(drawnWhole()) << "as the screen opens";
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    update();
    EXPECT_FALSE(drawnWhole()) << "after a step that reads no texts";
    statics.lastTileColumn = 7;
    statics.lastTileRow = 3;
    update();
    EXPECT_TRUE(drawnWhole()) << "after the texts are read";
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(statics.lastTileColumn, 7) << "before the scene slot";
    update();
    // Without a background the reset gives 0.
    EXPECT_EQ(statics.lastTileColumn, 0);
    EXPECT_EQ(statics.lastTileRow, 0);

    // A program without the loading screen reads its texts and leaves the screen's layer alone.
    Game::popState();
    statics.loadingMode = LOADING_MENU;
    (*statics.references.guiRedrawMode)[GUI_LAYER_LOADING] = 0;
    Game::addLoadingStep(STEP_TEXT_PACKS, kStartupTextPack);
    Game::addLoadingStep(STEP_END, -1);
    Game::pushState(STATE_LOADING_PROGRAM);
    update();
    EXPECT_FALSE(drawnWhole()) << "texts read without the loading screen";
}

// The interface and icon sprite steps put the entry named by the argument's low half into the slot of
// its high half: an interface sprite ready in each of its palettes, an icon in its first only. A slot
// past the table is said and nothing is stored.
TEST_F(LoadingProgramTest, TheSpriteStepsStoreTheirEntryInTheSlotTheyName) {
    struct Case {
        const char* name;
        int32_t op;
        ObjectArray* table;
        int32_t slot;
        bool secondPaletteDrawn;
    };
    const Case cases[] = {
        {"interface sprite", STEP_UI_SPRITE, statics.references.uiSprites, 1, true},
        {"icon sprite", STEP_ICON_SPRITE, statics.references.iconSprites, 1, false},
        {"interface sprite past the table", STEP_UI_SPRITE, statics.references.uiSprites, 13, false},
        {"icon sprite past the table", STEP_ICON_SPRITE, statics.references.iconSprites, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t slot = 0; slot < c.table->length; ++slot) {
            (*c.table)[slot] = nullptr;
        }
        statics.loadingCount = 0;
        Game::addLoadingStep(c.op, c.slot << 16 | 45);  // 2 pixels wide
        Game::addLoadingStep(STEP_END, -1);
        Game::pushState(STATE_LOADING_PROGRAM);
        takeDebugOutput();
        update();
        const std::string output = takeDebugOutput();
        for (int32_t slot = 0; slot < c.table->length; ++slot) {
            EXPECT_EQ((*c.table)[slot] != nullptr, slot == c.slot) << "slot " << slot;
        }
        if (c.slot >= c.table->length) {
            EXPECT_NE(output.find("no such slot"), std::string::npos) << output;
            Game::popStatesUntil(STATE_LOCATION_VIEW);
            continue;
        }
        auto* sprite = static_cast<Sprite*>((*c.table)[c.slot]);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(Sprite::getModuleWidth(sprite, 0), 2);
        Canvas canvas = useCanvas(8, 8);
        Sprite::setCurrentPalette(sprite, 1);
        Sprite::paintFrame(sprite, canvas.g, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(canvas.pixel(0, 0) == kGreen565, c.secondPaletteDrawn);
        Game::popStatesUntil(STATE_LOCATION_VIEW);
    }
}

// Entries 95 and 98: the two icons of location 5, one and three pixels wide.
class LocationFiveIconsTest : public LoadingProgramTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = LoadingProgramTest::gameData();
        packs[0].resize(99, buildTextPack({}));
        packs[0][95] = buildSprite(blockSprite(1, 1, {kRed, kGreen}));
        packs[0][98] = buildSprite(blockSprite(3, 1, {kRed, kGreen}));
        return packs;
    }
};

// Location 5's step queues its two icons at the program's end: entry 98 into icon slot 6, entry 95
// into slot 5, each a frame of its own; then the program ends there.
TEST_F(LocationFiveIconsTest, TheLocationFiveStepQueuesItsTwoIcons) {
    ObjectArray* icons = statics.references.iconSprites;
    for (int32_t slot = 0; slot < icons->length; ++slot) {
        (*icons)[slot] = nullptr;
    }
    statics.loadingMode = LOADING_MENU;
    start({STEP_LOCATION_5_ICONS});
    std::vector<std::vector<int32_t>> frames;  // the step reached, then each slot's sprite width (0: none)
    for (int32_t frame = 0; frame < 4; ++frame) {
        update();
        std::vector<int32_t> seen{Game::topStateId() == STATE_LOADING_PROGRAM ? statics.loadingStep : -1};
        for (int32_t slot = 0; slot < icons->length; ++slot) {
            auto* sprite = static_cast<Sprite*>((*statics.references.iconSprites)[slot]);
            seen.push_back(sprite != nullptr ? Sprite::getModuleWidth(sprite, 0) : 0);
        }
        frames.push_back(seen);
    }
    const std::vector<std::vector<int32_t>> expected = {
        {1, 0, 0, 0, 0, 0, 0, 0},
        {2, 0, 0, 0, 0, 0, 0, 3},
        {3, 0, 0, 0, 0, 0, 1, 3},
        {-1, 0, 0, 0, 0, 0, 1, 3},
    };
    EXPECT_EQ(frames, expected);
}

// The tile cache step makes an 828 x 324 picture with a graphics to draw into it, its size noted.
TEST_F(LoadingProgramTest, TheTileCacheStepMakesTheCachePicture) {
    start({STEP_TILE_CACHE, STEP_END});
    update();
    Image* cache = statics.references.tileCache;
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(Image::getWidth(cache), 828);
    EXPECT_EQ(Image::getHeight(cache), 324);
    EXPECT_NE(statics.references.tileCacheGraphics, nullptr);
    EXPECT_EQ(statics.tileCacheWidth, 828);
    EXPECT_EQ(statics.tileCacheHeight, 324);
}

TEST_F(LoadingProgramTest, WithoutTheLoadingScreenTheEndPopsAtOnce) {
    statics.loadingMode = LOADING_MENU;
    start({STEP_PAUSE, STEP_END});
    update();
    EXPECT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    update();
    EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);

    // A program without an end step ends where it runs out.
    start({STEP_PAUSE});
    update();
    update();
    EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);

    // The wait for a tap of a program before (ended by a tap) is not this one's.
    statics.loadingAwaitTap = 1;
    start({STEP_END});
    update();
    EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << "a wait left from before";
}

TEST_F(LoadingProgramTest, EntryFiftyFourMakesTheLocationTables) {
    statics.loadingMode = LOADING_MENU;
    start({STEP_LOCATIONS, STEP_ACTOR_COUNTS, STEP_SECTION_SIZES, STEP_END});
    for (int32_t frame = 0; frame < 4; ++frame) {
        update();
    }
    ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    ASSERT_NE(statics.references.locationTable, nullptr);
    EXPECT_EQ(statics.references.locationTable->length, 3 * kLocationRecordSize);
    EXPECT_EQ(world::locationValue(0, LOCATION_NAME), 0x0001);
    EXPECT_EQ(statics.references.locationClueLists->length, 3);
    EXPECT_EQ(statics.references.stageFlagLists->length, 1);
    std::vector<int32_t> scripts;
    std::vector<int32_t> actors;
    std::vector<int32_t> sections;
    for (int32_t location = 0; location < 3; ++location) {
        scripts.push_back(static_cast<ByteArray*>((*statics.references.locationScriptFlags)[location])->length);
        actors.push_back((*statics.references.locationActorCounts)[location]);
        sections.push_back((*statics.references.saveSectionSizes)[11 + location]);
    }
    EXPECT_EQ(scripts, (std::vector<int32_t>{3, 0, 0})) << "a negative count and a missing entry hold none";
    EXPECT_EQ(actors, (std::vector<int32_t>{2, 0, 0}));
    EXPECT_EQ(sections, (std::vector<int32_t>{5, 0, 0}));
    EXPECT_EQ((*statics.references.saveSectionSizes)[10], 2) << "other sections keep their size";
    EXPECT_EQ((*statics.references.saveSectionSizes)[kFirstLocationSection + kLocationCount], 2)
        << "the section after the last location's too";

    // Without the location table there is no location to count.
    statics.references.locationTable = nullptr;
    start({STEP_ACTOR_COUNTS, STEP_END});
    update();
    update();
    ASSERT_NE(statics.references.locationActorCounts, nullptr);
    EXPECT_EQ(statics.references.locationActorCounts->length, 0) << "no table";
}

// The steps that read one text entry: the entry their argument names (-1: none).
TEST_F(LoadingProgramTest, TheTextEntryStepsReadTheEntryTheyName) {
    struct Case {
        const char* name;
        int32_t op;
        int32_t entry;
        const char* load;  // text 3 of the startup entry afterwards
        const char* five;  // text 0 of entry 5 afterwards
    };
    const Case cases[] = {
        {"the entry step of pack 5", STEP_PACK_5_TEXTS, kStartupTextPack, "LOAD", ""},
        {"the entry step of pack 5 naming none", STEP_PACK_5_TEXTS, -1, "", ""},
        {"the location's entry step", STEP_LOCATION_TEXTS, kStartupTextPack, "LOAD", ""},
        {"the location's entry step naming none", STEP_LOCATION_TEXTS, -1, "", ""},
    };
    auto text = [](int32_t id) {
        ByteArray* bytes = Game::getText(id);
        return bytes != nullptr ? std::string(reinterpret_cast<const char*>(&(*bytes)[0]), bytes->length) : "";
    };
    for (const Case& c : cases) {
        Game::unloadTextPack(kStartupTextPack);
        Game::unloadTextPack(kFifthTextPack);
        statics.loadingMode = LOADING_MENU;
        Game::addLoadingStep(c.op, c.entry);
        start({STEP_END});
        update();
        update();
        ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << c.name;
        EXPECT_EQ(text(kStartupTextPack << 8 | 3), c.load) << c.name;
        EXPECT_EQ(text(kFifthTextPack << 8), c.five) << c.name;
    }
}

// Eight packs: pack 0's sixty entries, one text entry in each of packs 1 to 6 (entries 60 to 65)
// and two in pack 7 (entries 66 and 67).
class TextPacksTest : public LoadingProgramTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = LoadingProgramTest::gameData();
        packs.resize(8, {buildTextPack({"OTHER"})});
        packs[7] = {buildTextPack({"SEVEN"}), buildTextPack({"LAST"})};
        return packs;
    }
};

// The steps that read a pack's texts read every text entry of their pack, and only that pack's;
// the pack itself is not kept.
TEST_F(TextPacksTest, ThePackStepsReadTheTextsOfTheirPack) {
    struct Case {
        const char* name;
        int32_t op;
        int32_t argument;
        std::vector<bool> loaded;  // entries 7, 65, 66 and 67
    };
    const Case cases[] = {
        {"pack 7's step", STEP_PACK_7_TEXTS, -1, {false, false, true, true}},
        {"the texts step naming pack 7", STEP_TEXT_PACKS, 7, {false, false, true, true}},
        {"the texts step naming pack 6", STEP_TEXT_PACKS, 6, {false, true, false, false}},
    };
    const int32_t entries[] = {7, 65, 66, 67};
    for (const Case& c : cases) {
        for (int32_t entry : entries) {
            Game::unloadTextPack(entry);
        }
        statics.loadingMode = LOADING_MENU;
        Game::addLoadingStep(c.op, c.argument);
        start({STEP_END});
        update();
        update();
        ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << c.name;
        std::vector<bool> loaded;
        for (int32_t entry : entries) {
            loaded.push_back((*statics.references.textPacks)[entry] != nullptr);
        }
        EXPECT_EQ(loaded, c.loaded) << c.name;
        EXPECT_EQ((*statics.references.dataPacks)[c.argument == -1 ? 7 : c.argument], nullptr) << c.name;
        if (ByteArray* first = Game::getText(66 << 8); c.loaded[2] && first != nullptr) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&(*first)[0]), first->length), "SEVEN") << c.name;
        }
    }
}

// Location 1's script entry counts one script.
class OneScriptLocationTest : public LoadingProgramTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = LoadingProgramTest::gameData();
        packs[0][43] = Bytes{1, 0};
        return packs;
    }
};

// A location of one script gets its one done byte.
TEST_F(OneScriptLocationTest, ALocationOfOneScriptHasItsDoneByte) {
    statics.loadingMode = LOADING_MENU;
    start({STEP_LOCATIONS, STEP_END});
    update();
    update();
    ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    std::vector<int32_t> scripts;
    for (int32_t location = 0; location < 3; ++location) {
        scripts.push_back(static_cast<ByteArray*>((*statics.references.locationScriptFlags)[location])->length);
    }
    EXPECT_EQ(scripts, (std::vector<int32_t>{3, 1, 0}));
}

// A sizes entry that ends at the second location's section.
class ShortSectionSizesTest : public LoadingProgramTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = LoadingProgramTest::gameData();
        ByteWriter sizes;
        writeShortArray(sizes, std::vector<int16_t>(kFirstLocationSection + 2, 2), 1);
        packs[0][kSectionSizesEntry] = sizes.data();
        return packs;
    }
};

// A constants table that ends after entry 98, the last one the scene set-up names.
class ShortConstantsTest : public LoadingProgramTest {
protected:
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        LoadingProgramTest::prepareResources(resources);
        std::vector<std::string> constants = gameTestConstants();
        constants.resize(99);
        resources["constants.bin"] = buildConstantsPool(constants);
    }
};

// The scene set-up names only constants the table holds: it says nothing of a missing one.
TEST_F(ShortConstantsTest, TheSceneSetUpNamesNoConstantPastEntry98) {
    statics.currentLocation = 5;
    takeDebugOutput();
    start({STEP_SCENE_SETUP, STEP_END});
    for (int32_t frame = 0; frame < 3 && Game::topStateId() == STATE_LOADING_PROGRAM; ++frame) {
        update();
    }
    const std::string output = takeDebugOutput();
    EXPECT_EQ(output.find("string constant"), std::string::npos) << output;
}

// It sizes the locations it reaches and writes nothing past its end.
TEST_F(ShortSectionSizesTest, OnlyTheLocationsItReachesAreSized) {
    statics.loadingMode = LOADING_MENU;
    start({STEP_LOCATIONS, STEP_ACTOR_COUNTS, STEP_SECTION_SIZES, STEP_END});
    for (int32_t frame = 0; frame < 4; ++frame) {
        update();
    }
    ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    ShortArray* read = statics.references.saveSectionSizes;
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->length, kFirstLocationSection + 2);
    EXPECT_EQ((*read)[kFirstLocationSection], 5);
    EXPECT_EQ((*read)[kFirstLocationSection + 1], 0);
    EXPECT_TRUE(Application::getInstance()->m_bufferHeap->checkConsistency()) << takeDebugOutput();
}

TEST_F(LoadingProgramTest, StartUpShowsABlackScreenATextAndABar) {
    Canvas canvas = useCanvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = canvas.g;
    fill(canvas, kBlue);
    statics.loadingMode = LOADING_STARTUP;
    Game::loadTextPack(kStartupTextPack);
    start({STEP_PAUSE, STEP_PAUSE, STEP_PAUSE, STEP_PAUSE, STEP_PAUSE, STEP_PAUSE, STEP_PAUSE, STEP_PAUSE, STEP_PAUSE,
           STEP_END});
    for (int32_t frame = 0; frame < 3; ++frame) {
        update();
    }
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    // Step 3 of 10: the fill reaches 3 to either side of the middle, the outline 10, each in its colour.
    EXPECT_EQ(canvas.pixel(400, 438), toRGB565(0xFFFF6A00)) << "the fill";
    EXPECT_EQ(canvas.pixel(390, 438), toRGB565(0xFFDDDDDD)) << "the outline";
    EXPECT_EQ(row(canvas, 437, 388, 24), "..?????????????????????.");
    EXPECT_EQ(row(canvas, 438, 388, 24), "..?......??????.......?.");
    EXPECT_EQ(row(canvas, 439, 388, 24), "..?......??????.......?.") << "the bar is three rows high";
    EXPECT_EQ(row(canvas, 440, 388, 24), "..?????????????????????.") << "the outline's bottom";
    EXPECT_EQ(row(canvas, 441, 388, 24), "........................");
    EXPECT_EQ(canvas.pixel(400, 436), 0);
    EXPECT_EQ(canvas.pixel(5, 5), 0) << "the screen is black";
    std::set<uint16_t> text;
    for (int32_t x = 350; x < 450; ++x) {
        text.insert(canvas.pixel(x, 240));
    }
    EXPECT_GT(text.size(), 1u) << "text 0x1503 in the middle";
}

// Before the second font is loaded the start-up picture is the black screen alone, with the logo
// left standing; with it, the text and the bar come and the logo goes, whatever animation it plays.
TEST_F(LoadingProgramTest, StartUpDrawsItsTextAndBarOnlyWithTheSecondFont) {
    struct Case {
        const char* name;
        int32_t fonts;  // the fonts table's length, -1 none
        bool drawn;
    };
    const Case cases[] = {{"no fonts", -1, false}, {"the first font only", 1, false}, {"both fonts", 2, true}};
    ObjectArray* fonts = statics.references.fonts;
    ASSERT_NE(fonts, nullptr);
    ASSERT_EQ(fonts->length, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.references.fonts = fonts;
        if (c.fonts < 0) {
            statics.references.fonts = nullptr;
        } else if (c.fonts == 1) {
            ObjectArray* first = newObjectArray(0, 1);
            (*first)[0] = (*statics.references.fonts)[0];
            statics.references.fonts = first;
        }
        Sprite* logo = spriteOf(markerSprite(2, kRed));
        statics.references.logoSprite = logo;
        const int32_t slot = Game::newSpriteInstance(logo, 0, 10, 10, 1, 0, END_HOLD, false, false, -1, -1, 0, 0);
        Canvas canvas = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = canvas.g;
        fill(canvas, kBlue);
        statics.loadingMode = LOADING_STARTUP;
        Game::loadTextPack(kStartupTextPack);
        start({STEP_PAUSE, STEP_PAUSE, STEP_PAUSE, STEP_PAUSE, STEP_END});
        update();
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(canvas.pixel(5, 5), 0) << "the screen is black";
        EXPECT_EQ(canvas.pixel(399, 437) != 0, c.drawn) << "the bar's outline";
        EXPECT_EQ(canvas.pixel(400, 240) != 0, c.drawn) << "the text";
        EXPECT_EQ(((*statics.references.spriteInstanceFlags)[slot] & INSTANCE_ENDING) != 0, c.drawn) << "the logo ends";
        Game::endSpriteInstance(slot);
        Game::popState();
    }
    statics.references.fonts = fonts;
}

// The slots' sprites load into one table, slot by slot, each with its first palette; the objects of a
// later slot count their sprites from that slot's start in it, and the slots' lists are emptied.
TEST_F(LoadingProgramTest, TheSlotSpritesLoadIntoOneTableAndTheObjectsFollowTheirSlotsStart) {
    ObjectArray* ids = newObjectArray(0, 4);
    statics.references.levelSpriteIds = ids;
    (*ids)[0] = shortArrayOf({44, 45});
    (*ids)[2] = shortArrayOf({46});
    ObjectArray* objects = newObjectArray(0, 4);
    statics.references.objectActors = objects;
    const int16_t ownSprite[] = {1, -1, 0};  // in each slot's own list
    for (int32_t slot : {0, 2}) {
        CActor* actor = ActorRecord().with(ActorWord::id, static_cast<int16_t>(10 + slot)).build();
        actor->spriteId = ownSprite[slot];
        ObjectArray* list = newObjectArray(0, 1);
        (*objects)[slot] = list;
        (*list)[0] = actor;
    }
    start({STEP_SLOT_SPRITES, STEP_END});
    update();
    ObjectArray* sprites = statics.references.levelSprites;
    ASSERT_NE(sprites, nullptr);
    std::vector<int32_t> widths;
    for (int32_t i = 0; i < sprites->length; ++i) {
        auto* sprite = static_cast<Sprite*>((*sprites)[i]);
        widths.push_back(sprite != nullptr ? Sprite::getModuleWidth(sprite, 0) : -1);
        EXPECT_EQ(sprite != nullptr ? Sprite::getCurrentPalette(sprite) : -1, 0) << "sprite " << i;
    }
    EXPECT_EQ(widths, (std::vector<int32_t>{1, 2, 3}));
    std::vector<int32_t> objectSprites;
    for (int32_t slot : {0, 2}) {
        objectSprites.push_back(static_cast<CActor*>((*static_cast<ObjectArray*>((*objects)[slot]))[0])->spriteId);
    }
    EXPECT_EQ(objectSprites, (std::vector<int32_t>{1, 2}));
    for (int32_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ((*ids)[slot], nullptr) << "slot " << slot;
    }
}

// A second pack of three sprites (entries 60, 61 and 62, 1, 2 and 3 pixels wide) and a text entry
// after them.
class SpritePackTest : public LoadingProgramTest {
protected:
    static constexpr int16_t kFirstPackSprite = kSectionSizesEntry + 1;
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = LoadingProgramTest::gameData();
        std::vector<Bytes> second;
        for (uint8_t width = 1; width <= 3; ++width) {
            second.push_back(buildSprite(blockSprite(width, 1, {kRed})));
        }
        second.push_back(buildTextPack({"AFTER"}));
        packs.push_back(second);
        return packs;
    }
};

// Three sprites of a slot are read with their whole pack: a pack cut short after them still gives
// them, and its cut is said as damaged data.
TEST_F(SpritePackTest, ASlotsPackCutShortAfterItsSpritesGivesThemAndIsSaid) {
    Bytes& pack = m_resources[gameDataPackName(1)];
    pack.resize(pack.size() - 3);
    publishResources();
    ObjectArray* ids = newObjectArray(0, 1);
    statics.references.levelSpriteIds = ids;
    (*ids)[0] = shortArrayOf({kFirstPackSprite, kFirstPackSprite + 1, kFirstPackSprite + 2});
    takeDebugOutput();
    start({STEP_SLOT_SPRITES, STEP_END});
    update();
    const std::string output = takeDebugOutput();
    EXPECT_TRUE(output.find("does not fit") != std::string::npos) << output;
    ObjectArray* sprites = statics.references.levelSprites;
    ASSERT_NE(sprites, nullptr);
    std::vector<int32_t> widths;
    for (int32_t i = 0; i < sprites->length; ++i) {
        auto* sprite = static_cast<Sprite*>((*sprites)[i]);
        widths.push_back(sprite != nullptr ? Sprite::getModuleWidth(sprite, 0) : -1);
    }
    EXPECT_EQ(widths, (std::vector<int32_t>{1, 2, 3}));
}

// A first slot of two sprites reads them one by one: their pack is not read whole (nor kept). The pack
// read whole for a slot of three is let go once they are made.
TEST_F(SpritePackTest, ASlotsSpritesLeaveTheirPackUnheldReadOneByOneOrWhole) {
    struct Case {
        const char* name;
        std::vector<int16_t> ids;
    };
    const Case cases[] = {
        {"two, read one by one", {kFirstPackSprite, kFirstPackSprite + 1}},
        {"three, the pack read whole", {kFirstPackSprite, kFirstPackSprite + 1, kFirstPackSprite + 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectArray* ids = newObjectArray(0, 1);
        statics.references.levelSpriteIds = ids;
        (*ids)[0] = shortArrayOf(c.ids);
        start({STEP_SLOT_SPRITES, STEP_END});
        update();
        ASSERT_NE(statics.references.levelSprites, nullptr);
        ASSERT_NE((*statics.references.levelSprites)[static_cast<int32_t>(c.ids.size()) - 1], nullptr);
        EXPECT_EQ((*statics.references.dataPacks)[1], nullptr);
        Game::popStatesUntil(STATE_LOCATION_VIEW);
    }
}

// Sprites whose entries no pack holds, or read while there is no table of the entries' packs, read
// no pack whole, so a pack already held stays held.
TEST_F(SpritePackTest, SpritesOfNoPackLeaveTheHeldPacksAlone) {
    for (const bool entryPacks : {true, false}) {
        SCOPED_TRACE(entryPacks ? "entries past the table" : "no table");
        Game::loadDataPack(0);
        ASSERT_NE((*statics.references.dataPacks)[0], nullptr);
        Object* first = (*statics.references.dataPacks)[0];
        ASSERT_NE(statics.references.entryPack, nullptr);
        const auto unknown = static_cast<int16_t>(statics.references.entryPack->length);
        if (!entryPacks) {
            statics.references.entryPack = nullptr;
        }
        ObjectArray* ids = newObjectArray(0, 1);
        statics.references.levelSpriteIds = ids;
        (*ids)[0] = shortArrayOf({unknown, static_cast<int16_t>(unknown + 1), static_cast<int16_t>(unknown + 2)});
        statics.loadingCount = 0;
        start({STEP_SLOT_SPRITES, STEP_END});
        update();
        EXPECT_EQ((*statics.references.dataPacks)[0], first);
        Game::popStatesUntil(STATE_LOCATION_VIEW);
    }
}

// The figures drawn over some scenes (data entries 124, 125 and 126, told apart here by their width),
// loaded by the scene set-up of the locations that show them.
class LocationFiguresTest : public LoadingProgramTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = LoadingProgramTest::gameData();
        std::vector<Bytes>& pack = packs[0];
        pack.resize(kLastFigure + 1, buildTextPack({}));
        for (int32_t entry = kLastFigure - 2; entry <= kLastFigure; ++entry) {
            SpriteDefinition figure;
            figure.palettes = {{0, kRed}};
            figure.modules = {solidModule(static_cast<uint8_t>(entry - 100), 2, 1)};
            figure.elements = {{0, 0, 0, 0}};
            figure.frames = {{1, 0}};
            pack[static_cast<std::size_t>(entry)] = buildSprite(figure);
        }
        return packs;
    }
    static constexpr int32_t kLastFigure = 126;
};

TEST_F(LocationFiguresTest, TheSceneSetUpLoadsTheFiguresOfItsLocation) {
    struct Case {
        const char* name;
        int32_t location;
        std::vector<int32_t> figures;  // the data entry of each figure slot, -1 none
    };
    const Case cases[] = {
        {"location 2", 2, {124, 125}},
        {"location 4", 4, {124, 125}},
        {"location 13", 13, {124, 126}},
        {"the slider's location", 3, {125, -1}},
        {"another location shows none", 5, {-1, -1}},
    };
    for (const Case& c : cases) {
        statics.references.locationFigures = nullptr;
        statics.currentLocation = c.location;
        start({STEP_SCENE_SETUP, STEP_END});
        for (int32_t frame = 0; frame < 3 && Game::topStateId() == STATE_LOADING_PROGRAM; ++frame) {
            update();
        }
        std::vector<int32_t> figures;
        for (int32_t slot = 0; slot < 2; ++slot) {
            ObjectArray* loaded = statics.references.locationFigures;
            auto* figure = loaded != nullptr ? static_cast<Sprite*>((*loaded)[slot]) : nullptr;
            figures.push_back(figure != nullptr ? 100 + Sprite::getModuleWidth(figure, 0) : -1);
        }
        EXPECT_EQ(figures, c.figures) << c.name;
    }
}

// A scene set-up that loads figures frees the image caches of the ones it replaces; a figure slot it
// leaves (the slider's second) keeps its sprite without them.
TEST_F(LocationFiguresTest, TheFiguresReplacedLoseTheirImageCaches) {
    statics.references.locationFigures = nullptr;
    statics.currentLocation = 13;
    start({STEP_SCENE_SETUP, STEP_END});
    update();
    update();
    ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    auto* before = static_cast<Sprite*>((*statics.references.locationFigures)[1]);
    ASSERT_NE(before, nullptr);
    auto* replaced = static_cast<Sprite*>((*statics.references.locationFigures)[0]);
    ASSERT_NE(replaced, nullptr);
    for (int32_t slot = 0; slot < 2; ++slot) {
        auto* figure = static_cast<Sprite*>((*statics.references.locationFigures)[slot]);
        ASSERT_NE(figure->imageCaches, nullptr) << "a figure is loaded with its caches, slot " << slot;
        EXPECT_NE((*figure->imageCaches)[0], nullptr) << "its palette's images, slot " << slot;
    }
    statics.currentLocation = 3;  // the slider's: one figure
    start({STEP_SCENE_SETUP, STEP_END});
    update();
    update();
    EXPECT_EQ((*statics.references.locationFigures)[1], before) << "the second slot keeps its figure";
    EXPECT_EQ(before->imageCaches, nullptr);
    EXPECT_EQ(replaced->imageCaches, nullptr) << "the first slot's old figure";
    auto* first = static_cast<Sprite*>((*statics.references.locationFigures)[0]);
    EXPECT_NE(first->imageCaches, nullptr) << "the new figure has its own";
}

TEST_F(LoadingProgramTest, HeldItemsStopAtThirteen) {
    std::vector<int16_t> records;
    for (int32_t record = 0; record < 16; ++record) {
        records.insert(records.end(), {static_cast<int16_t>(record == 1 ? 0 : 1), 0, 0, 0, 0, 0});
    }
    ShortArray* objects = shortArrayOf(records);
    statics.references.objectRecords = objects;
    Game::rebuildHeldItems();
    EXPECT_EQ(statics.examineItemCount, 13);
    EXPECT_EQ((*statics.references.examineItems)[0], 0);
    EXPECT_EQ((*statics.references.examineItems)[1], 12) << "record 1 is not held";
    EXPECT_EQ((*statics.references.examineItems)[12], 13 * 6);
}

// The comparison scene (location 7) takes the backdrop of its object's kind: value 13 of the object's
// flag table (entry 6), whatever the object's state; the mini-game's object n is case object n + 4,
// the only one with a flag table here.
TEST_F(LoadingProgramTest, TheComparisonSceneTakesTheBackdropOfItsObjectsKind) {
    constexpr int32_t kObject = 14;  // the mini-game object 10
    struct Case {
        const char* name;
        int16_t kind;
        int32_t tileset;
        int32_t map;
        int32_t palette;  // BackgroundWord::palette
    };
    const Case cases[] = {
        {"kind 0", 0, 71, 76, 0},
        {"kind 1", 1, 73, 87, 0},
        {"kind 2", 2, 73, 87, 0},
        {"kind 3", 3, 75, 94, 0},
        {"kind 4: the shared map in palette 0", 4, 72, 84, 0},
        {"kind 5: palette 1", 5, 72, 84, 1},
        {"kind 6: the shared map in palette 4", 6, 72, 84, 4},
        {"kind 7: palette 2", 7, 72, 84, 2},
        {"kind 8: palette 3", 8, 72, 84, 3},
        {"kind 9", 9, 74, 90, 0},
        {"kind 10: palette 0", 10, 72, 84, 0},
        {"another kind keeps the room's own", 12, 5, 6, 7},
        {"kind 11 keeps the room's own", 11, 5, 6, 7},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> objects(70 * 12, 0);
        for (int32_t record = 0; record < 70; ++record) {
            objects[static_cast<std::size_t>(record * 12 + 1)] = static_cast<int16_t>(0xFF00);  // no flag table
        }
        objects[kObject * 12] = 0x403;  // listed and done: a state no backdrop is chosen by
        objects[kObject * 12 + 1] = 0;  // flag table 0
        ShortArray* records = shortArrayOf(objects);
        statics.references.caseObjects = records;
        std::vector<int16_t> table(14, 0);
        table[13] = c.kind;
        ObjectArray* tables = newObjectArray(0, 1);
        statics.references.flagTables = tables;
        ShortArray* flags = shortArrayOf(table);
        (*statics.references.flagTables)[0] = flags;
        statics.sceneSlot = 0;
        auto* room = static_cast<CActor*>((*statics.references.backgroundActors)[0]);
        setRecordWord(room, ActorWord::tileset, 5);
        room->spriteId = 6;
        setRecordWord(room, BackgroundWord::palette, 7);
        statics.currentLocation = 7;
        statics.minigameObject = kObject - 4;
        statics.loadingCount = 0;
        start({STEP_BACKGROUND});
        update();
        EXPECT_EQ((std::vector<int32_t>{recordWord(room, ActorWord::tileset), room->spriteId,
                                        recordWord(room, BackgroundWord::palette)}),
                  (std::vector<int32_t>{c.tileset, c.map, c.palette}))
            << c.name;
        update();  // the program's end
        ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << c.name;
        takeDebugOutput();
    }
}

// A tile slot step loads a slot the tables describe; a slot past them, or any slot while no table
// describes the slots, is damaged data and said so, and the program goes on.
TEST_F(LoadingProgramTest, ATileSlotNoTableDescribesIsDamagedDataAndSaidSo) {
    struct Case {
        const char* name;
        bool described;
        int32_t slot;
        const char* report;  // null: none
        int32_t countAfter;
    };
    const Case cases[] = {
        {"the last slot", true, 7, nullptr, 8},
        {"the first slot", true, 0, nullptr, 1},
        {"a slot past the last", true, 8, "tile slot 8: not described", 3},
        {"a slot before the first", true, -1, "tile slot -1: not described", 3},
        {"no table describes the slots", false, 2, "tile slot 2: not described", 3},
    };
    for (const Case& c : cases) {
        IntArray* tilesets = c.described ? newIntArray(kTileSlots) : nullptr;
        statics.references.tileSlotTilesets = tilesets;
        ObjectArray* maps = c.described ? newObjectArray(0, kTileSlots) : nullptr;
        statics.references.tileSlotMaps = maps;
        for (int32_t slot = 0; tilesets != nullptr && slot < kTileSlots; ++slot) {
            (*tilesets)[slot] = -1;
        }
        statics.tileSlotCount = 3;
        statics.loadingCount = 0;
        takeDebugOutput();
        Game::addLoadingStep(STEP_TILE_SLOT, c.slot);
        Game::addLoadingStep(STEP_END, -1);
        Game::pushState(STATE_LOADING_PROGRAM);
        update();
        const std::string output = takeDebugOutput();
        if (c.report != nullptr) {
            EXPECT_NE(output.find(c.report), std::string::npos) << c.name << ": " << output;
        } else {
            EXPECT_EQ(output.find("tile slot"), std::string::npos) << c.name << ": " << output;
        }
        EXPECT_EQ(statics.tileSlotCount, c.countAfter) << c.name;
        if (c.report == nullptr) {
            EXPECT_EQ((*statics.references.tileSlotTileWidth)[c.slot], 36) << c.name;
            EXPECT_EQ((*statics.references.tileSlotTileHeight)[c.slot], 36) << c.name;
        }
        update();  // the program's end
        ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << c.name;
    }
}

// A tile slot's map list names its maps' count after its sixteen places: the slot gets a map for
// each, none for a count of 0 or below, and no more than the sixteen places hold.
TEST_F(LoadingProgramTest, ATileSlotGetsAMapForEachItsListCounts) {
    struct Case {
        int32_t count;
        int32_t maps;
    };
    const Case cases[] = {{0, 0}, {-3, 0}, {1, 1}, {2, 2}, {16, 16}, {20, 16}};
    for (const Case& c : cases) {
        IntArray* tilesets = newIntArray(kTileSlots);
        statics.references.tileSlotTilesets = tilesets;
        for (int32_t slot = 0; slot < kTileSlots; ++slot) {
            (*tilesets)[slot] = -1;
        }
        ObjectArray* maps = newObjectArray(0, kTileSlots);
        statics.references.tileSlotMaps = maps;
        IntArray* list = newIntArray(kTileSlotMaps + 1);
        (*statics.references.tileSlotMaps)[1] = list;
        for (int32_t place = 0; place < kTileSlotMaps; ++place) {
            (*list)[place] = 5000;  // maps the data does not hold: empty ones
        }
        (*list)[kTileSlotMaps] = c.count;
        statics.loadingCount = 0;
        Game::addLoadingStep(STEP_TILE_SLOT, 1);
        Game::addLoadingStep(STEP_END, -1);
        Game::pushState(STATE_LOADING_PROGRAM);
        update();
        auto* loaded = static_cast<ObjectArray*>((*statics.references.tileSlotPieces)[1]);
        ASSERT_NE(loaded, nullptr) << "a count of " << c.count;
        EXPECT_EQ(loaded->length, c.maps) << "a count of " << c.count;
        update();
        ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    }
}

// The scene's viewport step picks the scene's layer (keeping the one before) and paints the figures'
// layer with the scene's only while the clue markers option is on.
TEST_F(LoadingProgramTest, TheSceneViewportStepPicksTheSceneAndItsActorLayers) {
    struct Case {
        const char* name;
        int32_t gameFlags;
        int32_t mask;
    };
    const Case cases[] = {
        {"clue markers on", GAME_FLAG_CLUE_MARKERS, ACTOR_LAYERS_WITH_FIGURES},
        {"clue markers off", 0, ACTOR_LAYERS_SCENE},
    };
    for (const Case& c : cases) {
        statics.gameFlags = static_cast<decltype(statics.gameFlags)>(c.gameFlags);
        statics.pickLayer = 5;
        statics.previousPickLayer = 2;
        statics.actorLayerMask = -1;
        statics.loadingCount = 0;
        start({STEP_SCENE_VIEWPORT, STEP_END});
        update();
        EXPECT_EQ(statics.pickLayer, 0) << c.name;
        EXPECT_EQ(statics.previousPickLayer, 5) << c.name;
        EXPECT_EQ(statics.actorLayerMask, c.mask) << c.name;
        update();  // the program's end
        ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << c.name;
    }
}

// The music step leaves the room's music to start with the view; a room without music leaves none.
TEST_F(LoadingProgramTest, TheMusicStepLeavesTheRoomsMusicPending) {
    struct Case {
        const char* name;
        int16_t music;
        int8_t pending;
    };
    const Case cases[] = {{"a room with music", 45, 1}, {"a room without", -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CActor* room = ActorRecord(kBackgroundWords).with(ActorWord::id, 1).with(BackgroundWord::music, c.music).build();
        room->linkIndex = -1;
        ObjectArray* rooms = newObjectArray(0, 1);
        statics.references.backgroundActors = rooms;
        statics.sceneSlot = 0;
        (*rooms)[0] = room;
        statics.musicPending = 0;
        statics.loadingMode = LOADING_LOCATION;
        start({STEP_MUSIC, STEP_END});
        update();
        EXPECT_EQ(statics.musicPending, c.pending);
        Game::popStatesUntil(STATE_LOCATION_VIEW);
    }
}

TEST_F(LoadingProgramTest, WhatARecordDoesNotHoldReadsAsNone) {
    // The current slot's room record stops short of its music id (word 12).
    ObjectArray* rooms = newObjectArray(0, 1);
    statics.references.backgroundActors = rooms;
    statics.sceneSlot = 0;
    CActor* room = newObject<CActor>();
    CActor::_init_(room);
    (*rooms)[0] = room;
    CActor::allocParams(room, 12);
    // Three locations in the table; location 5 is past it.
    ShortArray* locations = shortArrayOf(std::vector<int16_t>(3 * kLocationRecordSize, 0));
    statics.references.locationTable = locations;
    statics.currentLocation = 5;
    statics.musicPending = 0;
    statics.loadingMode = LOADING_LOCATION;
    start({STEP_MUSIC, STEP_LOADING_SCREEN, STEP_PAUSE, STEP_END});
    update();
    EXPECT_EQ(statics.musicPending, 0) << "no music, not sound 0";
    update();
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_LOADING, 10), -1) << "no name, not TextId 0";
    // The table's last location has its name; the first one past it has none.
    (*locations)[2 * kLocationRecordSize + LOCATION_NAME] = 7;
    struct Case {
        int32_t location;
        int32_t name;
    };
    const Case cases[] = {{2, 7}, {3, -1}, {-1, -1}};
    for (const Case& c : cases) {
        Game::popState();
        statics.loadingCount = 0;
        statics.currentLocation = c.location;
        start({STEP_LOADING_SCREEN, STEP_PAUSE, STEP_END});
        update();
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_LOADING, 10), c.name) << "location " << c.location;
    }
}

// The loading screen's tip: list (tick mod 5) mod the number of lists, or the next one that holds a
// title, a subtitle, a picture and a pair; its pair (tick mod the number of pairs) gives the text and
// the picture's animation. With no such list the screen keeps what it showed. The screen before the
// credits gives no tip: no texts, and no list for a picture.
TEST_F(LoadingProgramTest, TheLoadingScreenPicksItsTipByTheTick) {
    const std::vector<int16_t> a = {0x10, 0x11, 5, 1, 0x12};              // one pair
    const std::vector<int16_t> b = {0x20, 0x21, 5, 2, 0x22, 3, 0x23};     // two pairs
    const std::vector<int16_t> c = {0x30, 0x31, 5, 4, 0x32, 5, 0x33, 6, 0x34};  // three
    const std::vector<int16_t> shortList = {0x40, 0x41, 5, 7};
    struct Case {
        const char* name;
        std::vector<std::vector<int16_t>> lists;  // an empty one is a null list
        int32_t tick;
        std::vector<int32_t> shown;  // title, subtitle, list, text, animation
        int32_t location = 9;        // the place the screen loads
    };
    const Case cases[] = {
        {"tick 0", {a, b}, 0, {0x10, 0x11, 0, 0x12, 1}},
        {"tick 3: list 1, pair 1", {a, b}, 3, {0x20, 0x21, 1, 0x23, 3}},
        {"tick 7: 7 mod 5 is 2, list 0", {a, b}, 7, {0x10, 0x11, 0, 0x12, 1}},
        {"tick 6 over three lists: list 1, pair 0", {a, b, c}, 6, {0x20, 0x21, 1, 0x22, 2}},
        {"tick 4 over three lists: list 1, pair 0", {a, b, c}, 4, {0x20, 0x21, 1, 0x22, 2}},
        {"tick 2 over three lists: list 2, pair 2", {a, b, c}, 2, {0x30, 0x31, 2, 0x34, 6}},
        {"a negative tick", {a, b}, -1, {0x10, 0x11, 0, 0x12, 1}},
        {"a short list is passed over for the next", {shortList, b, c}, 0, {0x20, 0x21, 1, 0x22, 2}},
        {"a null list is passed over", {{}, b}, 5, {0x20, 0x21, 1, 0x23, 3}},
        {"the search wraps round", {b, c, shortList}, 2, {0x20, 0x21, 0, 0x22, 2}},
        {"no list will do", {shortList, {}}, 0, {0x77, 0x77, 0x77, 0x77, -1}},
        {"the credits", {a, b}, 3, {-1, -1, 0x77, -1, -1}, LOCATION_AFTER_SCROLLER},
    };
    const int32_t elements[] = {7, 8, 3, 9};
    for (const Case& k : cases) {
        ObjectArray* tips = newObjectArray(0, static_cast<int32_t>(k.lists.size()));
        statics.references.loadingTips = tips;
        for (std::size_t i = 0; i < k.lists.size(); ++i) {
            ShortArray* list = k.lists[i].empty() ? nullptr : shortArrayOf(k.lists[i]);
            (*statics.references.loadingTips)[static_cast<int32_t>(i)] = list;
        }
        for (int32_t element : elements) {
            Game::setElementParam(GUI_LAYER_LOADING, element, 0x77);
        }
        statics.tipAnim = -1;
        statics.gameTick = k.tick;
        statics.currentLocation = k.location;
        statics.loadingMode = LOADING_LOCATION;
        statics.loadingCount = 0;
        start({STEP_LOADING_SCREEN, STEP_PAUSE});
        update();
        std::vector<int32_t> shown;
        for (int32_t element : elements) {
            shown.push_back(Game::getElementParam(GUI_LAYER_LOADING, element));
        }
        shown.push_back(statics.tipAnim);
        EXPECT_EQ(shown, k.shown) << k.name;
        EXPECT_EQ(Game::isElementVisible(GUI_LAYER_LOADING, 3), k.location != LOCATION_AFTER_SCROLLER)
            << k.name << ": the tip's list, which draws its picture";
        Game::popState();
        EXPECT_EQ(statics.tipAnim, -1) << k.name << ": the tip's animation goes with the screen";
    }
}

// Leaving, the loading state puts the frame cap back and ends the tip's picture, let go of its hold so
// that it can go; without a picture there is none to end.
TEST_F(LoadingProgramTest, LeavingEndsTheTipsPictureAndPutsTheFrameCapBack) {
    for (const bool tip : {true, false}) {
        SCOPED_TRACE(tip ? "with the tip's picture" : "without one");
        Sprite* picture = spriteOf(markerSprite(2, kRed));
        const int32_t slot = Game::newSpriteInstance(picture, 0, 10, 10, 1, 0, END_HOLD, false, false, -1, -1, 0, 0);
        (*statics.references.spriteInstanceFlags)[slot] =
            static_cast<int8_t>((*statics.references.spriteInstanceFlags)[slot] | INSTANCE_HELD);
        statics.tipPictureInstance = static_cast<int16_t>(tip ? slot : -1);
        statics.loadingMode = LOADING_MENU;
        statics.loadingCount = 0;
        start({STEP_PAUSE, STEP_END});
        update();
        ASSERT_EQ(statics.frameCapEnabled, 0) << "off while loading";
        update();
        ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
        EXPECT_EQ(statics.frameCapEnabled, 1);
        EXPECT_EQ(statics.tipPictureInstance, -1);
        const int32_t flags = (*statics.references.spriteInstanceFlags)[slot];
        EXPECT_EQ((std::vector<bool>{(flags & INSTANCE_ENDING) != 0, (flags & INSTANCE_HELD) != 0}),
                  (std::vector<bool>{tip, !tip}))
            << "ending, held";
        Game::endSpriteInstance(slot);
    }
}

// Entering the loading state readies its screen: the tap-to-continue elements (11, 12) hidden, the
// progress (4, 5), the working sign (13) and the tip (3) shown; in start-up mode the screen is not
// used and keeps its elements as they were.
TEST_F(LoadingProgramTest, EnteringReadiesTheLoadingScreensElements) {
    const int32_t elements[] = {3, 4, 5, 11, 12, 13};
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<bool> shown;  // of the elements above
    };
    const Case cases[] = {
        {"a location", LOADING_LOCATION, {true, true, true, false, false, true}},
        {"start-up", LOADING_STARTUP, {false, false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        for (int32_t element : elements) {
            if (element == 11 || element == 12) {
                Game::showElement(GUI_LAYER_LOADING, element);
            } else {
                Game::hideElement(GUI_LAYER_LOADING, element);
            }
        }
        statics.loadingMode = c.mode;
        statics.loadingCount = 0;
        start({STEP_PAUSE});
        std::vector<bool> shown;
        for (int32_t element : elements) {
            shown.push_back(Game::isElementVisible(GUI_LAYER_LOADING, element));
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        Game::popState();
    }
}

// The loading state takes the soft keys away while it runs.
// While it loads, the state shows neither soft keys nor the cursor; the soft keys' bar (a red bar of
// layer 11 at the top left here), which the screen below had up, stays down even when a soft key is
// set while it loads.
TEST_F(LoadingProgramTest, TheLoadingStateHasNoSoftkeysAndNoCursor) {
    setLayer(GUI_LAYER_SOFTKEYS, {colourRect(0xF00, 0, 0, 4, 2)});
    Game::setSoftkeys(3, 4);
    statics.softkeyLayerActive = 0;
    Game::showCursor();
    ASSERT_EQ(statics.hintWord & HINT_CURSOR_HIDDEN, 0);
    statics.loadingMode = LOADING_MENU;
    statics.loadingCount = 0;
    start({STEP_PAUSE, STEP_END});
    update();
    EXPECT_EQ((std::vector<int32_t>{statics.rightSoftkey, statics.leftSoftkey}), (std::vector<int32_t>{-1, -1}));
    EXPECT_NE(statics.hintWord & HINT_CURSOR_HIDDEN, 0);
    EXPECT_FALSE(Game::isSpriteInstanceVisible((*statics.references.cursorInstances)[CURSOR_MAIN]));

    Game::setSoftkeys(3, 4);
    Canvas canvas = useCanvas();
    statics.references.currentGraphics = canvas.g;
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(row(canvas, 0, 0, 6), "......") << "no soft keys' bar";
}

// Waiting for the tap that ends it, the loading screen takes a tap anywhere on the picture, its
// edges and corners too; the stylus held down is no tap.
TEST_F(LoadingProgramTest, ATapAnywhereOnThePictureEndsTheWait) {
    struct Case {
        int32_t x, y;
        int32_t pointer;
        bool ends;
    };
    const Case cases[] = {
        {400, 0, POINTER_RELEASED, true},   {400, 480, POINTER_RELEASED, true}, {0, 240, POINTER_RELEASED, true},
        {800, 240, POINTER_RELEASED, true}, {0, 0, POINTER_RELEASED, true},     {800, 480, POINTER_RELEASED, true},
        {400, 240, POINTER_PRESSED, false},
    };
    for (const Case& c : cases) {
        switchToState(STATE_LOCATION_VIEW);
        statics.loadingMode = LOADING_LOCATION;
        start({STEP_LOADING_SCREEN, STEP_END});
        update();  // the loading screen
        update();  // the end: the wait for the tap
        ASSERT_EQ(statics.loadingAwaitTap, 1);
        update();
        ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM) << "without a tap";
        statics.pointerState = c.pointer;
        statics.pointerX = 480 - c.y;
        statics.pointerY = c.x;
        statics.lastTapTime = -1000000;
        update();
        EXPECT_EQ(Game::topStateId() != STATE_LOADING_PROGRAM, c.ends) << c.x << ", " << c.y;
        if (c.ends) {
            // The tap is used up: a release at once after it is no tap of its own for the screen below.
            statics.pointerState = POINTER_RELEASED;
            statics.pointerX = 240;
            statics.pointerY = 400;
            EXPECT_FALSE(Game::isAreaTapped(0, 0, kGameWidth, kGameHeight)) << c.x << ", " << c.y;
        }
        Game::resetPointer();
    }
}

// A sprite step naming a slot the table does not have is damaged data and said so; the scene set-up
// rebuilds the held items.
TEST_F(LoadingProgramTest, ASpriteSlotPastTheTableIsSaidAndTheSceneSetUpRebuildsTheHeldItems) {
    statics.loadingMode = LOADING_MENU;
    statics.loadingCount = 0;
    takeDebugOutput();
    const int32_t past = statics.references.uiSprites->length;
    Game::addLoadingStep(STEP_UI_SPRITE, (99 << 16) | 40);
    Game::addLoadingStep(STEP_UI_SPRITE, (past << 16) | 40);
    Game::addLoadingStep(STEP_END, -1);
    Game::pushState(STATE_LOADING_PROGRAM);
    update();
    update();
    const std::string output = takeDebugOutput();
    EXPECT_NE(output.find("interface sprite 99: no such slot"), std::string::npos) << output;
    EXPECT_NE(output.find("interface sprite " + std::to_string(past) + ": no such slot"), std::string::npos)
        << "the slot just past the table: " << output;
    update();
    ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);

    std::vector<int16_t> records;
    for (int32_t record = 0; record < 4; ++record) {
        records.insert(records.end(), {1, 0, 0, 0, 0, 0});
    }
    ShortArray* objects = shortArrayOf(records);
    statics.references.objectRecords = objects;
    statics.examineItemCount = 0;
    statics.currentLocation = 5;
    start({STEP_SCENE_SETUP, STEP_END});
    update();
    EXPECT_EQ(statics.examineItemCount, 4);
}

// The triggers step runs the actors' trigger rules that hold, as for any change.
TEST_F(LoadingProgramTest, TheTriggersStepRunsTheRulesThatHold) {
    ScriptTrack track;
    track.keyframes = {{100, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{30, {track}}, {31, {track}}})));
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.kind8Actors = slots;
    ObjectArray* actors = newObjectArray(0, 1);
    (*slots)[0] = actors;
    CActor* actor = newObject<CActor>();
    (*actors)[0] = actor;
    CActor::_init_(actor);
    CActor::allocParams(actor, 9);
    setRecordWord(actor, ActorWord::state, ACTOR_SELECTABLE);
    statics.sceneSlot = 0;
    ObjectArray* rules = newObjectArray(0, 1);
    statics.references.actorTriggers = rules;
    IntArray* rule = intArrayOf({0, 31});  // no condition: actor 0, script 31
    (*statics.references.actorTriggers)[0] = rule;
    start({STEP_TRIGGERS, STEP_END});
    update();
    EXPECT_TRUE(Game::isScriptRunning(1));
    EXPECT_FALSE(Game::isScriptRunning(0));
    Game::endAllScripts();
}

// A tune of its own and two of the sounds the sounds step readies (102 to 123).
class LoadingSoundsTest : public WithSoundsHeard<LoadingProgramTest> {
protected:
    static constexpr int32_t kFirstPreloaded = 102;
    static constexpr int32_t kLastPreloaded = 123;
    static constexpr int32_t kTune = 130;
    std::vector<int32_t> soundEntries() const override { return {kFirstPreloaded, kLastPreloaded, kTune}; }
};

// The sounds step readies its sounds afresh in the one player: a tune playing before it is stopped.
TEST_F(LoadingSoundsTest, TheSoundsStepStopsTheTuneThatPlayed) {
    m_clock.advance(1000);
    SoundServer::playSound(kTune, 1);
    ASSERT_TRUE(SoundServer::isPlaying(kTune));
    Object* tune = (*SoundServer::statics.references.players)[0];
    statics.loadingMode = LOADING_MENU;
    start({STEP_SOUNDS, STEP_END});
    update();
    EXPECT_NE(media::Player::getState(media::Player::of(tune)), media::Player::STARTED);
}

// Without any of the sounds it readies, the sounds step still forgets the tune the player held: the
// tune is no longer taken as playing.
class LoadingWithoutItsSoundsTest : public LoadingSoundsTest {
protected:
    std::vector<int32_t> soundEntries() const override { return {kTune}; }
};

TEST_F(LoadingWithoutItsSoundsTest, TheSoundsStepForgetsTheTuneItHeld) {
    m_clock.advance(1000);
    SoundServer::playSound(kTune, 1);
    ASSERT_TRUE(SoundServer::isPlaying(kTune));
    statics.loadingMode = LOADING_MENU;
    start({STEP_SOUNDS, STEP_END});
    update();
    EXPECT_FALSE(SoundServer::isPlaying(kTune));
}

// The save steps and the store: the save step stores the game as it is and marks that a saved game
// exists; the new-save step stores a cleared one.
class LoadingSaveTest : public LoadingProgramTest {
protected:
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        LoadingProgramTest::prepareResources(resources);
        resources["constants.bin"] = buildConstantsPool(recordStoreTestConstants());
    }
    void run(const std::vector<int32_t>& ops) {
        statics.loadingMode = LOADING_MENU;
        statics.loadingCount = 0;
        start(ops);
        for (int32_t frame = 0; frame < 8 && Game::topStateId() == STATE_LOADING_PROGRAM; ++frame) {
            update();
        }
        ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    }
    // The game flags and location a new start reads back from the store.
    std::vector<int32_t> readBack() {
        statics.references.saveBuffer = nullptr;
        deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
        statics.gameFlags = 0;
        statics.currentLocation = 0;
        Game::loadSaveData();
        Game::readSaveSections();
        return {statics.gameFlags, statics.currentLocation};
    }
};

TEST_F(LoadingSaveTest, TheSaveStepsStoreTheGame) {
    run({STEP_SECTION_SIZES, STEP_LOAD_SAVE});
    statics.gameFlags = GAME_FLAG_NO_SAVED_GAME | 0x0A;
    statics.currentLocation = 2;
    run({STEP_SAVE, STEP_END});
    EXPECT_EQ(statics.gameFlags, 0x0A) << "a saved game exists now";
    EXPECT_EQ(readBack(), (std::vector<int32_t>{0x0A, 2})) << "the save step";

    statics.gameFlags = 0x0C;
    statics.currentLocation = 1;
    run({STEP_NEW_SAVE, STEP_END});
    EXPECT_EQ(readBack(), (std::vector<int32_t>{0, 0})) << "the new-save step: nothing to read back";
}

// The scene set-up reads the game back from the save as it enters the location: the progress flags
// saved before (section 4 here) come back over what the game held.
TEST_F(LoadingProgramTest, TheSceneSetUpReadsTheSavedProgressBack) {
    ShortArray* sizes = shortArrayOf({10, 2, 2, 8, 3, 8, 8, 8, 8, 8});
    statics.references.saveSectionSizes = sizes;
    ByteArray* buffer = byteArrayOf(Bytes(65, 0));  // no section written yet
    statics.references.saveBuffer = buffer;
    ShortArray* flags = statics.references.progressFlags;
    ASSERT_GE(flags->length, 2);
    (*flags)[0] = 5;
    (*flags)[1] = 6;
    Game::writeSaveSection(4);
    statics.currentLocation = 1;  // the location saved before
    Game::writeSaveSection(2);
    (*statics.references.progressFlags)[0] = 0;
    (*statics.references.progressFlags)[1] = 0;
    statics.currentLocation = 2;
    statics.loadingMode = LOADING_MENU;
    statics.loadingCount = 0;
    start({STEP_SCENE_SETUP, STEP_END});
    update();
    EXPECT_EQ((std::vector<int32_t>{(*statics.references.progressFlags)[0], (*statics.references.progressFlags)[1]}),
              (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(statics.currentLocation, 2) << "the location entered is saved first, and stays";
}

// A tile slot's tileset comes with the images of each of its palettes, drawn in its first.
class TileSlotTilesetTest : public LoadingProgramTest {
protected:
    static constexpr int32_t kTilesetEntry = 127;
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = LoadingProgramTest::gameData();
        std::vector<Bytes>& pack = packs[0];
        pack.resize(kTilesetEntry + 1, buildTextPack({}));
        SpriteDefinition tileset;
        tileset.palettes = {{0, kRed}, {0, kGreen}};
        tileset.modules = {solidModule(1, 2, 1)};
        tileset.elements = {{0, 0, 0, 0}};
        tileset.frames = {{1, 0}};
        pack[kTilesetEntry] = buildSprite(tileset);
        return packs;
    }
};

TEST_F(TileSlotTilesetTest, TheTilesetHasTheImagesOfEveryPalette) {
    IntArray* tilesets = newIntArray(kTileSlots);
    statics.references.tileSlotTilesets = tilesets;
    ObjectArray* maps = newObjectArray(0, kTileSlots);
    statics.references.tileSlotMaps = maps;
    (*tilesets)[1] = kTilesetEntry;
    start({STEP_TILE_SLOT, STEP_END});
    (*statics.references.loadingArgs)[0] = 1;
    update();
    auto* tileset = static_cast<Sprite*>((*statics.references.tileSlotSprites)[1]);
    ASSERT_NE(tileset, nullptr);
    ASSERT_NE(tileset->imageCaches, nullptr);
    EXPECT_NE((*tileset->imageCaches)[0], nullptr) << "palette 0";
    EXPECT_NE((*tileset->imageCaches)[1], nullptr) << "palette 1";
    EXPECT_EQ(Sprite::getCurrentPalette(tileset), 0) << "drawn in the first";
    EXPECT_EQ(statics.tileSlotCount, 2);
    update();
    EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
}

class SampleLoadingTest : public GameTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override { return sampleGamePacks(); }
};

TEST_F(SampleLoadingTest, TheFirstLocationLoadsOnItsLoadingScreen) {
    startGame();
    Game::countDataEntries();
    Game::loadTextPack(0);
    Game::loadFonts();
    Game::loadGuiTables();
    Game::loadTipTable();
    statics.references.currentGraphics = Image::getGraphics(game()->backBuffer);
    switchToState(STATE_LOCATION_VIEW);
    statics.loadingCount = 0;
    Game::addLoadingStep(STEP_LOCATIONS, -1);
    statics.previousLocation = 1;
    statics.currentLocation = 9;
    Game::buildLocationProgram(9, false);
    Game::pushState(STATE_LOADING_PROGRAM);
    for (int32_t frame = 0; frame < 40 && statics.loadingAwaitTap == 0; ++frame) {
        Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    }
    ASSERT_EQ(statics.loadingAwaitTap, 1);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_LOADING, 10), 0x0002) << "Harbour Office";
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_LOADING, 7), 0x1123) << "the tip's title, in text pack 17";
    EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_LOADING, 11)) << "tap to continue";
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_LOADING, 13));
    EXPECT_NE(statics.tipPictureInstance, -1);

    (*statics.references.guiRedrawMode)[GUI_LAYER_LOADING] = GUI_REDRAW_FULL;
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    std::set<uint16_t> colours;
    for (int32_t y = 160; y < 480; y += 2) {
        for (int32_t x = 0; x < kGameWidth; x += 2) {
            colours.insert(backBufferPixel(x, y));
        }
    }
    EXPECT_GE(colours.size(), 4u);

    statics.keysPressed = KEY_SELECT;
    Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
    EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    EXPECT_EQ(statics.tipPictureInstance, -1) << "the tip's picture goes with the screen";
}

}  // namespace

// The background step sets the room up only from a record that holds both its state and its palette;
// a shorter one leaves the scene's tiles as they were.
TEST_F(LoadingProgramTest, TheBackgroundStepSkipsARoomRecordWithoutItsStateOrPalette) {
    struct Case {
        const char* name;
        int32_t commonWords;  // the room record's common words
        int32_t extraWords;   // and its own
        int32_t tileWidth;    // the scene's tile width after the step (-100: none set)
    };
    const int32_t full = world::wordIndex(ActorWord::state) + 1;
    const int32_t withPalette = world::wordIndex(BackgroundWord::palette) + 1;
    const Case cases[] = {
        {"a whole record sets the room up", full, withPalette, 16},
        {"no palette", full, withPalette - 1, -100},
        {"no state", full - 1, withPalette, -100},
    };
    for (const Case& c : cases) {
        statics.references.sceneTileWidth = nullptr;
        statics.references.sceneTileset = nullptr;
        CActor* room = ActorRecord(c.extraWords).with(ActorWord::tileset, -1).build();
        if (c.extraWords > world::wordIndex(BackgroundWord::tileWidth)) {
            (*room->extraParams)[world::wordIndex(BackgroundWord::tileWidth)] = 16;
        }
        ShortArray* common = newShortArray(c.commonWords);
        room->params = common;
        ObjectArray* rooms = newObjectArray(0, 1);
        statics.references.backgroundActors = rooms;
        (*rooms)[0] = room;
        statics.sceneSlot = 0;
        statics.currentLocation = 0;
        statics.loadingCount = 0;
        start({STEP_BACKGROUND});
        update();
        const IntArray* widths = statics.references.sceneTileWidth;
        EXPECT_EQ(widths != nullptr ? (*widths)[0] : -100, c.tileWidth) << c.name;
        update();  // the program's end
        ASSERT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << c.name;
        takeDebugOutput();
    }
}
