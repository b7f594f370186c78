// The focus view and the examine panel: opening the view dims the picture, the camera's point, the
// soft keys and the bar layer, the code entry's scripts and sound, scaling the snapshots, the reel's
// layout, turn, column, palettes, label and frame, judging a chosen item, and the bars' texts.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/text_box.h"
#include "game/events.h"
#include "game/screens/screens.h"
#include "game/sound_server.h"
#include "game/world/camera.h"
#include "tests/game/game_statics.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/game/sounds_heard.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

namespace {

using lcdui::Graphics;

class FocusViewTest : public ScreenOverLocationTest {
protected:
    static constexpr int32_t kObjectRecordsEntry = 56;
    static constexpr int32_t kManyRecords = 16;
    // Entry 56: sixteen object records, every one held.
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = ScreenOverLocationTest::gameData();
        std::vector<int16_t> records;
        for (int32_t record = 0; record < kManyRecords; ++record) {
            records.insert(records.end(), {1, 0, 0, 0, static_cast<int16_t>(record), 0});
        }
        ByteWriter writer;
        writeShortArray(writer, records, 6);
        packs[0].resize(kObjectRecordsEntry + 1, buildTextPack({}));
        packs[0][kObjectRecordsEntry] = writer.data();
        return packs;
    }
    void SetUp() override {
        ScreenOverLocationTest::SetUp();
        useWholePictureView();
    }
    // Held items from object records: each item's frame, every record held.
    void holdItems(const std::vector<int16_t>& frames) {
        std::vector<int16_t> records;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const auto name = static_cast<int16_t>(100 + i);
            records.insert(records.end(), {1, name, static_cast<int16_t>(200 + i), static_cast<int16_t>(300 + i),
                                           frames[i], 0});
        }
        ShortArray* objects = shortArrayOf(records);
        statics.references.objectRecords = objects;
        Game::rebuildHeldItems();
    }
    // Hotspot 0 of the slot expects the item of record `record` and runs script 7 when it gets it.
    void selectHotspotExpecting(int16_t record) {
        setSlotTable(statics.references.hotspotActors,
                     {makeActor(hotspotRecord(1, 100, 100, 40, 40)
                                    .with(HotspotWord::pickLayer, 3)
                                    .with(HotspotWord::objectRecord, record)
                                    .with(HotspotWord::script, 7)
                                    .with(HotspotWord::barText, 9))});
        statics.selectedActor = 0;
    }
    // uiSprites 3 and 4, the items and the column: fourteen frames of one 4 x 4 block in three palettes.
    void makeReelSprites() {
        SpriteDefinition definition = blockSprite(4, 14, {kRed, kGreen, kBlue});
        definition.encoding = 0x64F0;
        for (int32_t index : {3, 4}) {
            Sprite* sprite = spriteOf(definition);
            (*statics.references.uiSprites)[index] = sprite;
        }
    }
    // Scripts that do nothing but run until the next tick, so a test sees which one was started.
    static void loadIdleScripts(const std::vector<uint16_t>& ids) {
        std::vector<ScriptDefinition> scripts;
        for (uint16_t id : ids) {
            scripts.push_back({id, {}});
        }
        Game::loadScripts(byteArrayOf(buildScripts(scripts)));
    }
    static bool scriptRunning(int32_t id) { return Game::isScriptRunning(Game::findScript(id)); }
    void openPanel() {
        Game::pushState(STATE_EXAMINE_PANEL);
        update();  // the first update activates the panel
    }
};

TEST_F(FocusViewTest, OpeningTheViewWithoutAHotspotStillStripesThePictureAndOpens) {
    Canvas cache(800, 324);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    statics.viewHeight = 324;
    statics.pickLayer = 2;
    statics.paintLayer = 2;
    Game::openFocusView(3, static_cast<int32_t>(kRed));
    EXPECT_EQ(Game::topStateId(), STATE_FOCUS_VIEW);
    EXPECT_EQ(statics.focusLayer, 3);
    EXPECT_EQ(statics.pickLayer, 3);
    EXPECT_EQ(statics.paintLayer, 3);
    EXPECT_EQ(statics.previousPickLayer, 2) << "the scene's own layer is remembered";
    EXPECT_EQ(statics.previousPaintLayer, 2);
    EXPECT_EQ(cache.pixel(10, 0), kRed565);
    EXPECT_EQ(cache.pixel(10, 1), 0) << "a stripe every second row";
    EXPECT_EQ(cache.pixel(10, 322), kRed565);

    // Opened again while open, it only pushes again, out of the code-entry chain the first was in.
    cache.clear();
    statics.focusChainMode = 1;
    Game::openFocusView(3, static_cast<int32_t>(kRed));
    EXPECT_EQ(statics.stateLevel, 2);
    EXPECT_EQ(cache.pixel(10, 0), 0);
    EXPECT_EQ(statics.focusChainMode, 0);
    Game::popState();
    EXPECT_EQ(statics.focusLayer, -1);
    EXPECT_EQ(statics.pickLayer, 0);
    EXPECT_EQ(statics.paintLayer, 0);
    EXPECT_EQ(statics.previousPickLayer, 3);
    Game::popState();
}

// The stripes cover the view from its left edge and the cache's top row, as wide and as tall as the
// view: nothing right of it or below it is dimmed.
TEST_F(FocusViewTest, TheStripesCoverTheViewAndNothingRightOfItOrBelowIt) {
    Canvas cache(800, 324);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    statics.viewX = 20;
    statics.viewWidth = 600;
    statics.viewY = 10;
    statics.viewHeight = 300;
    Game::openFocusView(3, static_cast<int32_t>(kRed));
    struct Point {
        const char* name;
        int32_t x;
        int32_t y;
        uint16_t colour;
    };
    const Point points[] = {
        {"the view's top left", 20, 0, kRed565},
        {"left of the view", 19, 0, 0},
        {"the view's right column", 619, 0, kRed565},
        {"right of the view", 620, 0, 0},
        {"the view's last stripe", 20, 298, kRed565},
        {"the stripe below the view", 20, 300, 0},
        {"right of the view's last stripe", 620, 298, 0},
    };
    for (const Point& p : points) {
        EXPECT_EQ(cache.pixel(p.x, p.y), p.colour) << p.name;
    }
    Game::popState();
}

// On top, the view puts its own text (0x1703) in the bar, whatever was there.
TEST_F(FocusViewTest, TheViewPutsItsTextInTheBar) {
    Canvas cache(800, 324);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    Game::openFocusView(3, static_cast<int32_t>(kRed));
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, 0x55);
    update();
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT), 0x1703);
    Game::popState();
}

TEST_F(FocusViewTest, TheFirstHotspotOfTheLayerGetsAnUndimmedSnapshotAtItsProvidersSize) {
    Canvas cache(800, 324);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    statics.viewHeight = 324;
    Graphics::setColor(cache.g, static_cast<int32_t>(kRed));
    Graphics::fillRect(cache.g, 10, 5, 4, 2);
    // Hotspot 2 on layer 3 takes its rectangle from hotspot 3, which is twice its size; hotspot 0,
    // linked too, lies on another layer; hotspot 1, on the layer, is linked to none.
    CActor* other = makeActor(hotspotRecord(3, 10, 5, 4, 2).with(HotspotWord::pickLayer, 4));
    CActor* unlinked = makeActor(hotspotRecord(4, 10, 5, 4, 2).with(HotspotWord::pickLayer, 3));
    CActor* hotspot = makeActor(hotspotRecord(1, 10, 5, 4, 2).with(HotspotWord::pickLayer, 3));
    CActor* provider = makeActor(
        hotspotRecord(2, 10, 5, 8, 4).with(ActorWord::rectLink, HOTSPOT_PROVIDES_RECT).with(HotspotWord::pickLayer, 3));
    other->linkIndex = 3;
    unlinked->linkIndex = -1;
    hotspot->linkIndex = 3;
    setSlotTable(statics.references.hotspotActors, {other, unlinked, hotspot, provider});
    Game::openFocusView(3, static_cast<int32_t>(kBlue));

    EXPECT_EQ(statics.focusedHotspot, 2);
    EXPECT_EQ(other->snapshot, nullptr) << "another layer's";
    EXPECT_EQ(unlinked->snapshot, nullptr) << "one linked to none";
    EXPECT_EQ(hotspot->highlight & 1, 1);
    EXPECT_EQ(provider->snapshot, nullptr);
    ASSERT_NE(hotspot->snapshot, nullptr);
    EXPECT_EQ(hotspot->snapshot->m_width, 8);
    EXPECT_EQ(hotspot->snapshot->m_height, 4);
    Canvas shown(8, 4);
    Graphics::drawImage(shown.g, hotspot->snapshot, 0, 0, Graphics::TOP | Graphics::LEFT);
    EXPECT_EQ(row(shown, 0) + row(shown, 3), "RRRRRRRRRRRRRRRR") << "taken before the stripes";
    EXPECT_EQ(cache.pixel(10, 6), kBlue565) << "the picture itself is striped";
    EXPECT_EQ(statics.viewCentreX, 400) << "the view centre is put back";

    Game::popState();
    EXPECT_EQ(hotspot->snapshot, nullptr);
    EXPECT_EQ(hotspot->highlight, 0);
    EXPECT_EQ(statics.focusedHotspot, -1) << "no hotspot stays focused for the next view";
}

// A hotspot right of the view's middle is snapshotted with the view centred on it; the view's centre
// is put back afterwards.
TEST_F(FocusViewTest, TheSnapshotLeavesTheViewCentreAsItWas) {
    Canvas cache(800, 324);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    CActor* hotspot = makeActor(hotspotRecord(1, 600, 5, 4, 2).with(HotspotWord::pickLayer, 3));
    CActor* provider = makeActor(hotspotRecord(2, 600, 5, 4, 2).with(HotspotWord::pickLayer, 3));
    hotspot->linkIndex = 1;
    setSlotTable(statics.references.hotspotActors, {hotspot, provider});
    statics.viewCentreX = 420;
    Game::openFocusView(3, static_cast<int32_t>(kBlue));
    ASSERT_NE(hotspot->snapshot, nullptr);
    EXPECT_EQ(statics.viewCentreX, 420);
    Game::popState();
}

// A hotspot beyond the view's right edge (at x 1000 of a scene 1600 wide) is snapshotted from the
// scene drawn with the view centred on it: its blue backdrop, not what lies outside the cache.
TEST_F(FocusViewTest, AHotspotBeyondTheViewIsSnapshottedFromTheSceneCentredOnIt) {
    Canvas cache(800, 324);
    useStaleCacheOverAnEmptyScene(cache, 50);
    ObjectArray* backgrounds = newObjectArray(0, 1);
    statics.references.backgroundActors = backgrounds;
    (*statics.references.backgroundActors)[0] = makeActor(ActorRecord().with(BackgroundWord::backdropColour, 0x0000FF));
    statics.viewHeight = 324;
    CActor* hotspot = makeActor(hotspotRecord(1, 1000, 5, 4, 2).with(HotspotWord::pickLayer, 3));
    CActor* provider = makeActor(hotspotRecord(2, 1000, 5, 4, 2).with(HotspotWord::pickLayer, 3));
    hotspot->linkIndex = 1;
    setSlotTable(statics.references.hotspotActors, {hotspot, provider});
    Game::openFocusView(3, static_cast<int32_t>(kBlue));
    ASSERT_NE(hotspot->snapshot, nullptr);
    Canvas shown(4, 2);
    fill(shown, kGreen);
    Graphics::drawImage(shown.g, hotspot->snapshot, 0, 0, Graphics::TOP | Graphics::LEFT);
    EXPECT_EQ(row(shown, 0) + row(shown, 1), "BBBBBBBB");
    EXPECT_EQ(statics.viewCentreX, 400) << "put back";
    statics.references.backgroundActors = nullptr;
    Game::popState();
}

// The view lies in the cache from its own left edge: the snapshot is cut from there.
TEST_F(FocusViewTest, TheSnapshotIsCutWhereTheViewLiesInTheCache) {
    Canvas cache(800, 324);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    statics.viewHeight = 324;
    statics.viewX = 20;
    Graphics::setColor(cache.g, static_cast<int32_t>(kRed));
    Graphics::fillRect(cache.g, 30, 5, 4, 2);
    CActor* hotspot = makeActor(hotspotRecord(1, 10, 5, 4, 2).with(HotspotWord::pickLayer, 3));
    CActor* provider = makeActor(hotspotRecord(2, 10, 5, 4, 2).with(HotspotWord::pickLayer, 3));
    hotspot->linkIndex = 1;
    setSlotTable(statics.references.hotspotActors, {hotspot, provider});
    Game::openFocusView(3, static_cast<int32_t>(kBlue));
    ASSERT_NE(hotspot->snapshot, nullptr);
    Canvas shown(4, 2);
    Graphics::drawImage(shown.g, hotspot->snapshot, 0, 0, Graphics::TOP | Graphics::LEFT);
    EXPECT_EQ(row(shown, 0) + row(shown, 1), "RRRRRRRR");
    Game::popState();
}

TEST_F(FocusViewTest, LeavingTheViewLetsTheSceneBelowDrawItsWholeBackgroundAgain) {
    Canvas cache(828, 324);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    statics.tileCacheWidth = 828;
    statics.tileCacheHeight = 324;
    statics.sceneSlot = 0;
    statics.references.sceneTileWidth = intArrayOf({32});
    statics.references.sceneTileHeight = intArrayOf({32});
    ObjectArray* maps = newObjectArray(0, 1);
    statics.references.sceneMap = maps;
    ShortArray* row = shortArrayOf({0});
    (*statics.references.sceneMap)[0] = row;
    Game::openFocusView(3, static_cast<int32_t>(kRed));
    EXPECT_GE(statics.lastTileColumn, 0) << "the dimmed picture was drawn for the view as it stands";

    Game::popState();
    // A reset scroll: every visible tile is new to the next incremental update.
    EXPECT_EQ(statics.lastTileColumn, -828 / 32);
    EXPECT_EQ(statics.lastTileRow, -324 / 32);
}

TEST_F(FocusViewTest, TheCodeEntryRunsTheFirstTheOtherAndEveryThirdWrongScript) {
    statics.codeScriptFirst = 11;
    statics.codeScriptOther = 12;
    statics.codeScriptEvery = 13;
    statics.codeEveryCount = 3;
    ShortArray* targets = shortArrayOf({1, 2, 3, 4, 5, 6, 7, 8});
    statics.references.codeTargets = targets;
    struct Entry {
        const char* name;
        std::vector<int16_t> digits;
        int32_t script;
        int32_t wrongCount;
        int8_t changed;  // the emptied digits are shown at the next paint
    };
    const Entry entries[] = {
        {"three digits decide nothing", {1, 2, 3, -1}, -1, 0, 0},
        {"wrong 1", {9, 9, 9, 9}, 12, 1, 1},
        {"the second code", {5, 6, 7, 8}, 12, 1, 1},
        {"wrong 2", {1, 2, 3, 5}, 12, 2, 1},
        {"wrong 3", {0, 0, 0, 0}, 13, 3, 1},
        {"wrong 4", {0, 0, 0, 0}, 12, 4, 1},
        {"the first code", {1, 2, 3, 4}, 11, 4, 0},
    };
    for (const Entry& entry : entries) {
        int32_t count = 0;
        for (int32_t k = 0; k < 4; ++k) {
            (*statics.references.codeDigits)[k] = entry.digits[k];
            count += entry.digits[k] != -1 ? 1 : 0;
        }
        statics.codeDigitCount = count;
        statics.codeChanged = 1;
        EXPECT_EQ(screens::checkCodeEntry(), entry.script) << entry.name;
        EXPECT_EQ(statics.codeWrongCount, entry.wrongCount) << entry.name;
        EXPECT_EQ(statics.codeChanged, entry.changed) << entry.name;
        if (count == 4) {
            EXPECT_EQ(statics.codeDigitCount, 0) << entry.name << ": the next entry starts at the first digit";
            EXPECT_EQ((*statics.references.codeDigits)[0], -1) << entry.name;
        }
    }

    // With no every-count, no wrong entry is an Nth one.
    statics.codeEveryCount = 0;
    statics.codeWrongCount = 2;
    statics.codeDigitCount = 4;
    EXPECT_EQ(screens::checkCodeEntry(), 12);

    // A scene without its codes checks nothing and keeps the digits.
    statics.references.codeTargets = nullptr;
    for (int32_t k = 0; k < 4; ++k) {
        (*statics.references.codeDigits)[k] = 9;
    }
    statics.codeDigitCount = 4;
    EXPECT_EQ(screens::checkCodeEntry(), -1) << "no codes";
    EXPECT_EQ(statics.codeDigitCount, 4) << "no codes";
}

// Checking the code shows each typed digit on its digit actor (frame 10 for a digit not typed yet);
// a digit whose actor the scene does not name shows nowhere, and no other actor changes.
TEST_F(FocusViewTest, TheDigitActorsShowTheTypedDigits) {
    ShortArray* targets = shortArrayOf({1, 2, 3, 4, 5, 6, 7, 8});
    statics.references.codeTargets = targets;
    struct Case {
        const char* name;
        std::vector<int16_t> digitActors;
        std::vector<int32_t> frames;  // of level actors 0 to 4
    };
    const Case cases[] = {
        {"four digit actors", {1, 2, 3, 4}, {55, 7, 10, 0, 3}},
        {"three digit actors", {1, 2, 3}, {55, 7, 10, 0, 55}},
    };
    for (const Case& c : cases) {
        CActor* actors[5] = {};  // a local array, which the collector's stack scan sees
        for (CActor*& actor : actors) {
            actor = makeActor(ActorRecord().with(ActorWord::animation, 55));
        }
        setSlotTable(statics.references.levelActors, std::vector<CActor*>(std::begin(actors), std::end(actors)));
        ShortArray* digitActors = shortArrayOf(c.digitActors);
        statics.references.codeDigitActors = digitActors;
        const std::vector<int16_t> digits = {7, -1, 0, 3};
        for (int32_t k = 0; k < 4; ++k) {
            (*statics.references.codeDigits)[k] = digits[k];
        }
        statics.codeDigitCount = 3;
        EXPECT_EQ(screens::checkCodeEntry(), -1) << c.name;
        std::vector<int32_t> frames;
        for (int32_t i = 0; i < 5; ++i) {
            frames.push_back(world::word(world::levelActor(i), ActorWord::animation));
        }
        EXPECT_EQ(frames, c.frames) << c.name;
    }
}

TEST_F(FocusViewTest, AWrongCodeTypedInTheViewStartsItsScript) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    Canvas cache(800, 324);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    loadIdleScripts({11, 12, 13});
    statics.codeScriptFirst = 11;
    statics.codeScriptOther = 12;
    statics.codeScriptEvery = 13;
    statics.codeEveryCount = 3;
    ShortArray* targets = shortArrayOf({1, 2, 3, 4, 5, 6, 7, 8});
    statics.references.codeTargets = targets;
    Game::openFocusView(3, static_cast<int32_t>(kRed));
    statics.focusChainMode = 1;
    update();
    for (int32_t k = 0; k < 4; ++k) {
        (*statics.references.codeDigits)[k] = 9;
    }
    statics.codeDigitCount = 4;
    statics.codeChanged = 1;
    paint();
    EXPECT_TRUE(scriptRunning(12));
    EXPECT_FALSE(scriptRunning(11));
    EXPECT_FALSE(scriptRunning(13));
}

// In a code entry the view shows the code message in a black box with a black outer and a white inner
// outline, whatever colour the drawing was left in.
TEST_F(FocusViewTest, TheCodeMessagesBoxIsOutlinedBlackAndWhite) {
    const Canvas backBuffer = useBackBuffer();
    Canvas cache(800, 324);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    Game::openFocusView(3, static_cast<int32_t>(kRed));
    statics.focusChainMode = 1;
    update();
    Graphics::setColor(backBuffer.g, static_cast<int32_t>(kRed));
    paint();
    struct Point {
        const char* name;
        int32_t x, y;
        uint16_t colour;
    };
    const Point points[] = {
        {"the outer outline's corner", 16, 68, 0},      {"the outer outline's left", 16, 100, 0},
        {"the outer outline's right", 783, 100, 0},     {"the inner outline's corner", 18, 70, kWhite565},
        {"the inner outline's left", 18, 100, kWhite565}, {"the inside", 21, 72, 0},
        {"the outer outline's bottom, left of the inner one", 17, 128, 0},
    };
    for (const Point& point : points) {
        EXPECT_EQ(backBuffer.pixel(point.x, point.y), point.colour) << point.name;
    }
    statics.focusChainMode = 0;
}

TEST_F(FocusViewTest, ScalingTakesTheNearestSourcePixels) {
    Canvas source(2, 2);
    const uint32_t colours[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 2; ++x) {
            Graphics::setColor(source.g, static_cast<int32_t>(colours[y][x]));
            Graphics::fillRect(source.g, x, y, 1, 1);
        }
    }
    EXPECT_EQ(Game::scaleImage(source.image, 2, 2, 2, 2), source.image) << "the same size is the source itself";

    javax_microedition_lcdui_Image* doubled = Game::scaleImage(source.image, 2, 2, 4, 3);
    ASSERT_NE(doubled, nullptr);
    Canvas view(4, 3);
    Graphics::drawImage(view.g, doubled, 0, 0, Graphics::TOP | Graphics::LEFT);
    EXPECT_EQ(row(view, 0), "RRGG");
    EXPECT_EQ(row(view, 1), "RRGG");
    EXPECT_EQ(row(view, 2), "BBWW");

    javax_microedition_lcdui_Image* halved = Game::scaleImage(source.image, 2, 2, 1, 1);
    Canvas one(1, 1);
    Graphics::drawImage(one.g, halved, 0, 0, Graphics::TOP | Graphics::LEFT);
    EXPECT_EQ(row(one, 0), "R");

    javax_microedition_lcdui_Image* snapshot = Game::snapshotRegion(1, 0, 1, 2, source.image);
    Canvas cut(1, 2);
    Graphics::drawImage(cut.g, snapshot, 0, 0, Graphics::TOP | Graphics::LEFT);
    EXPECT_EQ(row(cut, 0) + row(cut, 1), "GW");
}

TEST_F(FocusViewTest, TheReelIsLaidOutBesideTheCursorInsideTheSceneBand) {
    struct Case {
        const char* name;
        int32_t items;
        int32_t cameraX;
        int32_t cameraY;
        int32_t rows;
        int32_t rowOffset;
        int32_t rowLimit;
        int32_t x;
        int32_t y;
        int32_t onRight;
    };
    const Case cases[] = {
        {"seven items show five rows, held below the top", 7, 100, 200, 5, 0, 0, 111, 64, 0},
        {"one item near the right edge flips left", 1, 700, 300, 1, -2, -2, 635, 251, 1},
        {"no item still lays out one row, held above the foot", 0, 300, 380, 1, -2, -2, 311, 289, 0},
        {"three items right of the middle", 3, 400, 100, 3, -1, -1, 411, 64, 1},
        {"the panel reaching x 799 stays right of the cursor", 3, 671, 200, 3, -1, -1, 682, 97, 1},
        {"reaching x 800 it flips left", 3, 672, 200, 3, -1, -1, 607, 97, 1},
        {"just left of the middle", 3, 389, 200, 3, -1, -1, 400, 97, 0},
    };
    for (const Case& c : cases) {
        holdItems(std::vector<int16_t>(c.items, 10));
        statics.cameraX = c.cameraX;
        statics.cameraY = c.cameraY;
        Game::pushState(STATE_EXAMINE_PANEL);
        EXPECT_EQ(statics.examineRows, c.rows) << c.name;
        EXPECT_EQ(statics.examineRowOffset, c.rowOffset) << c.name;
        EXPECT_EQ(statics.examineRowLimit, c.rowLimit) << c.name;
        EXPECT_EQ(statics.examinePanelX[0], c.x) << c.name;
        EXPECT_EQ(statics.examinePanelX[1], c.y) << c.name;
        EXPECT_EQ(statics.examineOnRight, c.onRight) << c.name;
        Game::popState();
    }
}

TEST_F(FocusViewTest, ATurnMovesTheReelInElevenTicksAndThenSelectsTheTarget) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeReelSprites();
    holdItems({10, 11, 12});
    openPanel();
    statics.examineTarget = 1;
    statics.examineTurning = 1;
    statics.examineTurnTick = 0;
    statics.examineTurnOffset = 0;
    std::vector<int32_t> offsets;
    for (int32_t tick = 1; tick <= 10; ++tick) {
        updateAndPaint();
        offsets.push_back(statics.examineTurnOffset);
    }
    EXPECT_EQ(offsets, (std::vector<int32_t>{2, 6, 12, 20, 30, 38, 44, 48, 50, 51}));
    EXPECT_EQ(statics.examineSelected, 0);
    update();
    EXPECT_EQ(statics.examineSelected, 1);
    EXPECT_EQ(statics.examineTurning, 0);
    EXPECT_EQ(statics.examineTurnOffset, 0);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, 7), 301) << "the new item's description";
}

TEST_F(FocusViewTest, TheReelShowsTheRowUnderTheFrameInItsOwnPalette) {
    struct Case {
        const char* name;
        int32_t keys;  // a step of the frame before the paint
        std::vector<uint16_t> rows;
    };
    // Three rows from y 64 + 23 at x 11 + 4; the frame starts on the middle one.
    const Case cases[] = {
        {"the frame on the middle row", 0, {kGreen565, kRed565, kGreen565, 0}},
        {"stepped down", KEY_DOWN, {kGreen565, kGreen565, kRed565, 0}},
        {"stepped up", KEY_UP, {kRed565, kGreen565, kGreen565, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Canvas backBuffer = useBackBuffer();
        makeReelSprites();
        holdItems({10, 11, 12});
        openPanel();
        ASSERT_EQ(statics.examinePanelX[0], 11);
        ASSERT_EQ(statics.examinePanelX[1], 64);
        updateWithKeys(c.keys);
        update();  // the step's second half
        paint();
        std::vector<uint16_t> rows;
        for (int32_t row = 0; row < 4; ++row) {
            rows.push_back(backBuffer.pixel(16, 88 + 54 * row));
        }
        EXPECT_EQ(rows, c.rows) << "palette 0 under the frame, 1 elsewhere, no fourth row";
        Game::popState();
    }
}

TEST_F(FocusViewTest, AChoiceIsJudgedSixteenFramesLaterRightOrWrong) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeReelSprites();
    holdItems({10, 11, 12});
    selectHotspotExpecting(1);
    ASSERT_EQ(Game::getSelectedHotspotItem(), 11);
    statics.gameTick = 6;
    openPanel();
    updateWithKeys(KEY_SELECT);
    for (int32_t frameCount = 1; frameCount < 16; ++frameCount) {
        updateAndPaint();
    }
    EXPECT_EQ(Game::topStateId(), STATE_EXAMINE_PANEL) << "15 frames after the choice";
    update();
    ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX) << "item 10 is the wrong one";
    EXPECT_EQ(Game::peekDialogueQueue(), 10250) << "the first wrong choice";
    Game::popState();
    update();

    updateWithKeys(KEY_SELECT);
    for (int32_t frameCount = 1; frameCount <= 16; ++frameCount) {
        update();
    }
    ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
    EXPECT_EQ(Game::peekDialogueQueue(), 10251 + 6 % 4) << "later wrong choices by game tick";
    Game::popState();
    update();
    EXPECT_EQ(statics.examineWrongCount, 2);

    Game::selectExamineItem(1);
    updateWithKeys(KEY_SELECT);
    for (int32_t frameCount = 1; frameCount <= 16; ++frameCount) {
        update();
    }
    EXPECT_EQ(Game::topStateId(), STATE_EXAMINE_PANEL);
    EXPECT_GE(Game::findEvent(265), 0) << "the scripts hear of the right item";
    EXPECT_EQ(statics.examineWrongCount, 0);
    EXPECT_EQ((*statics.references.statistics)[5], 3) << "choices";
    EXPECT_EQ((*statics.references.statistics)[4], 1) << "right choices";
}

TEST_F(FocusViewTest, APanelWithoutHeldItemsShowsNothingAndTakesNoChoice) {
    const Canvas backBuffer = useBackBuffer();
    holdItems({});
    selectHotspotExpecting(0);
    openPanel();
    Game::setElementParam(GUI_LAYER_OVERLAY, 4, 77);
    update();
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 4), -1) << "no label";
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, 7), -1) << "no description";
    updateWithKeys(KEY_SELECT);
    EXPECT_EQ(statics.examineConfirmed, 0);
    paint();
    EXPECT_EQ(Game::topStateId(), STATE_EXAMINE_PANEL);
    constexpr uint16_t light = (0xDD >> 3) << 11 | (0xDD >> 2) << 5 | 0xDD >> 3;
    int32_t panel = 0;
    for (int32_t y = 0; y < kGameHeight; ++y) {
        for (int32_t x = 0; x < kGameWidth; ++x) {
            panel += backBuffer.pixel(x, y) == light ? 1 : 0;
        }
    }
    EXPECT_EQ(panel, 0) << "no name panel";
}

TEST_F(FocusViewTest, TheContextActionOpensThePanelOnlyForAHeldItemsHotspot) {
    loadIdleScripts({7});
    holdItems({10, 11});
    selectHotspotExpecting(1);
    // The item of object record 0 counts as well.
    selectHotspotExpecting(0);
    Game::contextAction();
    EXPECT_EQ(Game::topStateId(), STATE_EXAMINE_PANEL) << "object record 0";
    Game::popState();

    selectHotspotExpecting(1);
    statics.examineSelected = 1;  // where the last panel was left
    Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TYPEWRITER);
    Game::contextAction();
    EXPECT_EQ(Game::topStateId(), STATE_EXAMINE_PANEL);
    EXPECT_EQ(statics.examineSelected, 0) << "the panel opens on the first item";
    EXPECT_EQ(statics.hudLabel, 9) << "the hotspot's examine label";
    EXPECT_EQ(drawing::elementField(drawing::guiLayer(GUI_LAYER_OVERLAY), GUI_OVERLAY_LABEL, GuiElement::TYPE),
              GUI_TYPE_TEXT)
        << "shown whole, not typed out";
    EXPECT_FALSE(scriptRunning(7));
    Game::popState();

    (*statics.references.objectRecords)[6] = 0;  // record 1 no longer held
    Game::contextAction();
    EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    EXPECT_TRUE(scriptRunning(7)) << "the hotspot's script runs instead";
}

TEST_F(FocusViewTest, ThePanelNamesTheHotspotInTheTopBarAndLeavesTheBottomBarItsOwnText) {
    holdItems({10, 11, 12});
    selectHotspotExpecting(1);
    // Back over a reel that was still turning: the description waits for the turn's end.
    statics.examineTurning = 1;
    statics.examineTarget = 1;
    openPanel();
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 3), 4) << "the title's icon";
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, 7), 5891) << "the bottom bar's own text, not the title";
}

TEST_F(FocusViewTest, AScreensOwnBarTextDropsTheOneAHotspotPutAside) {
    holdItems({10, 11, 12});
    selectHotspotExpecting(1);
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the examine panel", [this] { openPanel(); }},
        {"the camera point on the bar",
         [] {
             Game::setCameraNow(400, 420);
             Game::updateCameraBar();
         }},
        {"the camera point leaving the bar",
         [] {
             Game::setCameraNow(400, 100);
             statics.hintWord = 1890;
             statics.previousHintWord = 2;
             Game::updateCameraBar();
         }},
        {"a popup, which shows its hint on the bar",
         [] {
             // A message template: title 1 over no list, at (200, 100), 400 wide.
             ShortArray* templates = shortArrayOf({1, -1, 0, -1, 0, 0, 0, 200, 100, 400, 200, -1, 0, 0});
             statics.references.menuTemplates = templates;
             Game::openMenu(1, -1, -1, -1);
             Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
             Game::popState();
         }},
    };
    for (const Case& c : cases) {
        statics.savedBarText = 1234;
        c.run();
        EXPECT_EQ(statics.savedBarText, -1) << c.name << ": no hotspot's leaving puts 1234 back over its text";
    }
}

TEST_F(FocusViewTest, TheHeldItemListHasRoomForEveryObjectRecord) {
    Game::loadObjectRecords();
    ASSERT_GE(statics.references.examineItems->length, kManyRecords);
    Game::rebuildHeldItems();
    ASSERT_GT(statics.examineItemCount, 0);
    ASSERT_LE(statics.examineItemCount, statics.references.examineItems->length);
    for (int32_t item = 0; item < statics.examineItemCount; ++item) {
        EXPECT_EQ((*statics.references.examineItems)[item], item * 6);
    }
}

// The reel with items that tell apart: the slot frame (8) a block at the row's left, item frames 10,
// 11 and 12 a block 12, 20 and 28 pixels further right.
class ExamineReelTest : public FocusViewTest {
protected:
    static constexpr int32_t kFirstItemFrame = 10;
    void makeTellingReelSprites() {
        makeReelSprites();
        SpriteDefinition definition;
        definition.modules = {solidModule(4, 4, 1)};
        definition.elements = {{0, 0, 0, 0}, {0, 12, 0, 0}, {0, 20, 0, 0}, {0, 28, 0, 0}};
        for (int32_t frame = 0; frame < 14; ++frame) {
            const bool item = frame >= kFirstItemFrame && frame < kFirstItemFrame + 3;
            definition.frames.push_back({1, static_cast<int16_t>(item ? 1 + frame - kFirstItemFrame : 0)});
        }
        definition.palettes = {{0, kRed}, {0, kGreen}, {0, kBlue}};
        definition.encoding = 0x64F0;
        Sprite* sprite = spriteOf(definition);
        (*statics.references.uiSprites)[3] = sprite;
    }
    // The item frame drawn in the reel's row whose top is at y (-1 none, -2 more than one).
    int32_t itemAt(const Canvas& canvas, int32_t y) const {
        int32_t found = -1;
        for (int32_t k = 0; k < 3; ++k) {
            if (canvas.pixel(statics.examinePanelX[0] + 4 + 12 + 8 * k + 1, y + 1) != 0) {
                found = found == -1 ? kFirstItemFrame + k : -2;
            }
        }
        return found;
    }
    std::vector<int32_t> rows(const Canvas& canvas, const std::vector<int32_t>& tops) const {
        std::vector<int32_t> items;
        for (int32_t top : tops) {
            items.push_back(itemAt(canvas, statics.examinePanelX[1] + top));
        }
        return items;
    }
    void clear(const Canvas& canvas) { fill(canvas, 0); }
};

TEST_F(ExamineReelTest, WithTheLastItemSelectedTheFirstShowsInTheRowBelow) {
    const Canvas backBuffer = useBackBuffer();
    makeTellingReelSprites();
    holdItems({10, 11, 12});
    openPanel();
    Game::selectExamineItem(2);
    paint();
    // Three rows 54 apart from 23 below the panel's top; the frame stands on the middle one.
    EXPECT_EQ(rows(backBuffer, {23, 77, 131}), (std::vector<int32_t>{11, 12, 10}));
}

TEST_F(ExamineReelTest, AStepDownFromTheLastItemTurnsTheReelDownwardOntoTheFirst) {
    struct Case {
        const char* name;
        std::vector<int16_t> items;
        int32_t stepsBeforeTheTurn;      // steps down that only move the frame
        std::vector<int32_t> turning;    // rows at 25, 79 and 133 on the turn's first tick
        std::vector<int32_t> turned;     // rows at 23, 77 and 131 afterwards
        int32_t description;             // of the item under the frame
    };
    // While the reel turns one more row is drawn, the whole reel a row up less the turn's offset:
    // the rows slide down, and the first item comes from below the last one.
    const Case cases[] = {
        {"two items, the frame on the lower row", {10, 11}, 0, {11, 10, -1}, {11, 10, -1}, 300},
        {"three items, the frame stepped down to the lowest row", {10, 11, 12}, 1, {12, 10, 11}, {12, 10, 11}, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Canvas backBuffer = useBackBuffer();
        makeTellingReelSprites();
        holdItems(c.items);
        openPanel();
        const int32_t last = static_cast<int32_t>(c.items.size()) - 1;
        Game::selectExamineItem(last);
        for (int32_t step = 0; step < c.stepsBeforeTheTurn; ++step) {
            updateWithKeys(KEY_DOWN);
            update();
            ASSERT_EQ(statics.examineTurning, 0);
        }
        updateWithKeys(KEY_DOWN);  // the frame cannot go lower: the reel turns
        EXPECT_EQ(statics.examineTarget, 0);
        EXPECT_EQ(statics.examineTurning, 1);
        clear(backBuffer);
        updateAndPaint();
        ASSERT_EQ(statics.examineTurnOffset, 2);
        EXPECT_EQ(rows(backBuffer, {25, 79, 133}), c.turning);
        for (int32_t tick = 2; tick <= 5; ++tick) {
            clear(backBuffer);
            updateAndPaint();
        }
        ASSERT_EQ(statics.examineTurnOffset, 30);
        EXPECT_EQ(rows(backBuffer, {53, 107, 161}), c.turning) << "28 pixels lower";
        for (int32_t tick = 6; tick <= 11; ++tick) {
            updateAndPaint();
        }
        EXPECT_EQ(statics.examineSelected, 0);
        EXPECT_EQ(statics.examineTurning, 0);
        clear(backBuffer);
        paint();
        EXPECT_EQ(rows(backBuffer, {23, 77, 131}), c.turned);
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, 7), c.description);
        Game::popState();
    }
}


// The view opens with the camera at (200, 243): the hotspot of the focus layer (a fixed layer here,
// picked at the camera point itself) with that point inside, its edges included, is picked on the
// first update.
TEST_F(FocusViewTest, TheViewOpensWithTheCameraOnItsPoint) {
    struct Case {
        const char* name;
        int32_t x;
        int32_t y;
        bool picked;
    };
    const Case cases[] = {
        {"the hotspot's top left corner on the point", 200, 243, true},
        {"its bottom right corner on the point", 160, 203, true},
        {"one to the right of the point", 201, 243, false},
        {"one below the point", 200, 244, false},
        {"one to the left of the point", 159, 203, false},
        {"one above the point", 160, 202, false},
    };
    Game::clearViewSnapshots();  // as a location's loading leaves them: no view to restore
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::setCameraNow(600, 100);
        statics.scrollLeft = 250;  // the scene below scrolled: the view's band starts at 0
        setSlotTable(statics.references.hotspotActors,
                     {makeActor(hotspotRecord(1, c.x, c.y, 40, 40).with(HotspotWord::pickLayer, 9))});
        pushFocusView(9);
        EXPECT_EQ(statics.selectedActor, c.picked ? 0 : -1);
        Game::popState();
    }
}

// The view paints the shown actors of its layer where they stand (a 2 x 2 red block fixed at (300, 100)
// of the band) and outlines its layer's frame (a kind-6 actor) into the tile cache.
TEST_F(FocusViewTest, ThePaintShowsTheLayersActorsAndOutlinesItsFrame) {
    const Canvas screen = useBackBuffer();
    Canvas cache(800, 324);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    (*statics.references.uiSprites)[6] = spriteOf(markerSprite(1, kRed));
    CActor* object = makeActor(ActorRecord()
                                   .with(ActorWord::x, 300)
                                   .with(ActorWord::y, 100)
                                   .with(ActorWord::animation, 0)
                                   .with(ActorWord::state, ACTOR_VISIBLE)
                                   .with(ActorWord::layerBits, 0x7FFF)
                                   .with(ObjectWord::layer, 3)
                                   .with(ObjectWord::animationMode, 1));
    object->kind = ACTOR_OBJECT;
    object->spriteId = 0x80 | 6;  // interface sprite 6
    object->typeFlag = 1;
    setSlotTable(statics.references.levelActors, {object});
    CActor* frame = makeActor(ActorRecord()
                                  .with(ActorWord::x, 40)
                                  .with(ActorWord::y, 20)
                                  .with(FrameWord::width, 12)
                                  .with(FrameWord::height, 8)
                                  .with(FrameWord::layer, 3));
    setSlotTable(statics.references.kind6Actors, {frame});
    pushFocusView(3);
    statics.actorLayerMask = -1;
    Game::setSceneViewport(0, 64, 800, 324);  // the scene's part that actors off layer 0 are clipped to
    paint();
    EXPECT_EQ(row(screen, 164, 299, 4), ".RR.") << "the block's first row, 64 + 100";
    EXPECT_EQ(row(screen, 163, 299, 4), "....");
    EXPECT_EQ(row(screen, 166, 299, 4), "....");
    EXPECT_EQ(imagePixel(cache.image, 41, 21), 0xFFFF) << "the frame's outline";
    Game::popState();
}

// The view's scene is the scene band, whatever the scene below spans: a tool opened in it (the zoom,
// the scanner) reaches no further than the band's right edge.
TEST_F(FocusViewTest, TheViewsSceneIsTheBand) {
    Game::clearViewSnapshots();  // as a location's loading leaves them: no view to restore
    statics.sceneWidth = 1600;
    statics.sceneHeight = 500;
    pushFocusView(3);
    EXPECT_EQ((std::vector<int32_t>{statics.sceneWidth, statics.sceneHeight, statics.scrollLeft, statics.scrollRight}),
              (std::vector<int32_t>{800, 324, 0, 800}));
    Game::popState();
}

// The view keeps its camera for its return from a screen over it; a view opened after it was left
// starts with the camera on its own point again.
TEST_F(FocusViewTest, ANewViewTakesNoCameraAnEarlierOneKept) {
    Game::clearViewSnapshots();
    setSlotTable(statics.references.hotspotActors,
                 {makeActor(hotspotRecord(1, 100, 100, 40, 40).with(HotspotWord::pickLayer, 9))});
    auto camera = [] { return std::vector<int32_t>{statics.cameraX, statics.cameraY}; };
    pushFocusView(9);
    ASSERT_EQ(camera(), (std::vector<int32_t>{200, 243}));
    Game::setCameraNow(300, 250);
    Game::pushState(STATE_UNHANDLED_9);
    Game::popState();
    update();
    EXPECT_EQ(camera(), (std::vector<int32_t>{300, 250})) << "back from the screen over it";
    Game::popState();
    pushFocusView(9);
    EXPECT_EQ(camera(), (std::vector<int32_t>{200, 243})) << "a new view";
    Game::popState();
}

// With the clue markers option on below the highest game mode, the view takes the markers of its
// layer's hotspots down when another screen comes over it (which clears the idle hint); otherwise it
// leaves them be.
TEST_F(FocusViewTest, AScreenOverTheViewTakesTheCluesMarkersDown) {
    struct Case {
        const char* name;
        int16_t mode;
        int8_t flags;
        bool takenDown;
    };
    const Case cases[] = {
        {"markers on, mode 1", 1, GAME_FLAG_CLUE_MARKERS, true},
        {"markers on, mode 0", 0, GAME_FLAG_CLUE_MARKERS, true},
        {"markers on, the highest mode", 2, GAME_FLAG_CLUE_MARKERS, false},
        {"markers off", 1, 0, false},
    };
    Sprite* sprite = spriteOf(blockSprite(4, 1, {kRed}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::clearViewSnapshots();
        Game::setCameraNow(600, 100);
        statics.gameFlags = 0;
        const int32_t marker = Game::newSpriteInstance(sprite, 0, 0, 0, 0, 0, END_HOLD, false);
        setSlotTable(statics.references.hotspotActors,
                     {makeActor(hotspotRecord(1, 100, 100, 40, 40).with(HotspotWord::pickLayer, 9))});
        pushFocusView(9);
        statics.idleHintShown = 1;  // the markers are up
        world::setWord(world::hotspotAt(0), ActorWord::clueMarker, marker + 1);
        (*statics.references.statistics)[STAT_GAME_MODE] = c.mode;
        statics.gameFlags = c.flags;
        Game::pushState(STATE_UNHANDLED_9);
        EXPECT_EQ(world::word(world::hotspotAt(0), ActorWord::clueMarker), c.takenDown ? -1 : marker + 1);
        EXPECT_EQ(((*statics.references.spriteInstanceFlags)[marker] & INSTANCE_ENDING) != 0, c.takenDown);
        statics.gameFlags = 0;
        Game::popStatesUntil(STATE_FOCUS_VIEW);
        Game::popState();
        Game::endSpriteInstance(marker);
    }
    statics.idleHintShown = 0;
}

// Leaving the view hands the picking back to the scene's own layer and, with the clue markers wanted,
// takes down a marker of the scene's hotspots still up (the idle hint is gone): the view's layer is
// not the scene's, so only the leaving reaches it.
TEST_F(FocusViewTest, LeavingTheViewTakesTheScenesMarkersDown) {
    struct Case {
        const char* name;
        int16_t mode;
        bool takenDown;
    };
    const Case cases[] = {{"markers wanted", 1, true}, {"the highest mode", 2, false}};
    Sprite* sprite = spriteOf(blockSprite(4, 1, {kRed}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t marker = Game::newSpriteInstance(sprite, 0, 0, 0, 0, 0, END_HOLD, false);
        setSlotTable(statics.references.hotspotActors, {makeActor(hotspotRecord(1, 100, 100, 40, 40))});
        pushFocusView(9);
        world::setWord(world::hotspotAt(0), ActorWord::clueMarker, marker + 1);
        (*statics.references.statistics)[STAT_GAME_MODE] = c.mode;
        statics.gameFlags = GAME_FLAG_CLUE_MARKERS;
        Game::popState();
        EXPECT_EQ(world::word(world::hotspotAt(0), ActorWord::clueMarker), c.takenDown ? -1 : marker + 1);
        EXPECT_EQ(((*statics.references.spriteInstanceFlags)[marker] & INSTANCE_ENDING) != 0, c.takenDown);
        statics.gameFlags = 0;
        Game::endSpriteInstance(marker);
    }
}

// Cutting or scaling to no pixels makes no image, and reports nothing.
TEST_F(FocusViewTest, NoImageOfNoPixels) {
    Canvas source(2, 2);
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {{"no width", 0, 2}, {"no height", 2, 0}, {"a negative height", 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        takeDebugOutput();
        EXPECT_EQ(Game::scaleImage(source.image, 2, 2, c.width, c.height), nullptr);
        EXPECT_EQ(Game::snapshotRegion(0, 0, c.width, c.height, source.image), nullptr);
        EXPECT_EQ(takeDebugOutput(), "");
    }
}

// With the clue markers on, each paint of the view keeps its hotspots' markers up to date: with the
// idle hint gone, a marker still up is taken down.
TEST_F(FocusViewTest, ThePaintTakesDownTheMarkersOnceTheIdleHintIsGone) {
    Sprite* sprite = spriteOf(blockSprite(4, 1, {kRed}));
    Game::clearViewSnapshots();
    const int32_t marker = Game::newSpriteInstance(sprite, 0, 0, 0, 0, 0, END_HOLD, false);
    setSlotTable(statics.references.hotspotActors,
                 {makeActor(hotspotRecord(1, 100, 100, 40, 40).with(HotspotWord::pickLayer, 9))});
    pushFocusView(9);
    world::setWord(world::hotspotAt(0), ActorWord::clueMarker, marker + 1);
    (*statics.references.statistics)[STAT_GAME_MODE] = 1;
    statics.gameFlags = GAME_FLAG_CLUE_MARKERS;
    statics.idleHintShown = 0;
    const Canvas screen = useBackBuffer();
    statics.references.drawGraphics = screen.g;
    paint();
    EXPECT_EQ(world::word(world::hotspotAt(0), ActorWord::clueMarker), -1);
    EXPECT_NE((*statics.references.spriteInstanceFlags)[marker] & INSTANCE_ENDING, 0);
    statics.gameFlags = 0;
    Game::popState();
}

// Leaving the view at the station drops the selection and hides the cursor; elsewhere both stay.
TEST_F(FocusViewTest, LeavingTheViewAtTheStationDropsTheSelectionAndTheCursor) {
    setSlotTable(statics.references.hotspotActors,
                 {makeActor(hotspotRecord(1, 100, 100, 40, 40).with(HotspotWord::pickLayer, 9))});
    for (const int8_t station : {1, 0}) {
        SCOPED_TRACE(int{station});
        pushFocusView(9);
        statics.stationOpen = station;
        statics.selectedActor = 0;
        statics.cursorOff = 0;
        statics.cursorBlocked = 0;
        Game::showCursor();
        ASSERT_EQ(statics.hintWord & HINT_CURSOR_HIDDEN, 0);
        Game::popState();
        EXPECT_EQ(statics.selectedActor, station != 0 ? -1 : 0);
        EXPECT_EQ((statics.hintWord & HINT_CURSOR_HIDDEN) != 0, station != 0);
    }
    statics.stationOpen = 0;
}

// Opening the view draws the scene's background whole into the tile cache afresh, whatever the cache
// held (here a stale green), before the stripes: between them the scene's backdrop (black) shows.
TEST_F(FocusViewTest, OpeningTheViewDrawsTheSceneAfreshIntoTheCache) {
    Canvas cache(800, 324);
    useStaleCacheOverAnEmptyScene(cache, 25);
    statics.viewHeight = 324;
    statics.viewCentreY = 162;
    // The layer's hotspot, its rectangle its own, is snapshotted from the scene drawn afresh too.
    CActor* hotspot = makeActor(hotspotRecord(1, 10, 5, 4, 2).with(HotspotWord::pickLayer, 3));
    hotspot->linkIndex = 0;
    setSlotTable(statics.references.hotspotActors, {hotspot});
    Game::openFocusView(3, static_cast<int32_t>(kRed));
    EXPECT_EQ(cache.pixel(10, 0), kRed565) << "a stripe";
    EXPECT_EQ(cache.pixel(10, 1), 0) << "the backdrop between the stripes";
    EXPECT_EQ(cache.pixel(790, 301), 0) << "the backdrop between the stripes";
    ASSERT_NE(world::hotspotAt(0)->snapshot, nullptr);
    Canvas shown(4, 2);
    Graphics::drawImage(shown.g, world::hotspotAt(0)->snapshot, 0, 0, Graphics::TOP | Graphics::LEFT);
    EXPECT_EQ(row(shown, 0) + row(shown, 1), "........") << "the snapshot: the backdrop, not the stale cache";
    Game::popState();
}

// The scene drawn into the cache for the view holds the actors of the scene's shown layers only: an
// object on the scene's own layer shows (white), one on the figures' layer, which the scene does not
// show, does not (red).
TEST_F(FocusViewTest, OpeningTheViewDrawsOnlyTheScenesShownLayersIntoTheCache) {
    Canvas cache(800, 324);
    useStaleCacheOverAnEmptyScene(cache, 25);
    statics.viewHeight = 324;
    statics.viewCentreY = 162;
    statics.actorLayerMask = ACTOR_LAYERS_SCENE;
    for (const auto& [index, ink] : {std::pair{6, kWhite}, std::pair{7, kRed}}) {
        SpriteDefinition block = markerSprite(1, ink);
        block.modules = {solidModule(6, 6, 1)};  // 6 x 6, over more than one stripe
        (*statics.references.uiSprites)[index] = spriteOf(block);
    }
    auto object = [this](int32_t x, int32_t layerBits, int32_t sprite) {
        CActor* actor = makeActor(ActorRecord()
                                      .with(ActorWord::x, x)
                                      .with(ActorWord::y, 100)
                                      .with(ActorWord::animation, 0)
                                      .with(ActorWord::state, ACTOR_VISIBLE)
                                      .with(ActorWord::layerBits, layerBits)
                                      .with(ObjectWord::layer, statics.paintLayer)
                                      .with(ObjectWord::animationMode, 1));
        actor->kind = ACTOR_OBJECT;
        actor->spriteId = 0x80 | sprite;  // an interface sprite
        actor->typeFlag = 1;
        return actor;
    };
    setSlotTable(statics.references.levelActors, {object(300, 0x1, 6), object(500, ACTOR_LAYER_FIGURES, 7)});
    Game::openFocusView(3, static_cast<int32_t>(kBlue));
    int32_t white = 0;
    int32_t red = 0;
    for (int32_t y = 0; y < 324; ++y) {
        for (int32_t x = 0; x < 800; ++x) {
            white += cache.pixel(x, y) == kWhite565 ? 1 : 0;
            red += cache.pixel(x, y) == kRed565 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 0) << "the scene's own layer";
    EXPECT_EQ(red, 0) << "the figures' layer, not shown in the scene";
    Game::popState();
}

// Every paint of the view shows the soft keys' buttons again, also one that redraws no layer whole.
TEST_F(FocusViewTest, EveryPaintOfTheViewShowsTheSoftkeyButtons) {
    pushFocusView(3);
    EXPECT_TRUE(paintShowsTheLeftSoftkeyButton());
    Game::popState();
}

// The view's left soft key is entry 0, which does nothing: the one of the scene below (entry 13, a
// page) is not carried over.
TEST_F(FocusViewTest, TheLeftSoftkeyOfTheSceneBelowDoesNothingInTheView) {
    auto pressLeftSoftkey = [] {
        statics.keysPressed = KEY_LEFT_SOFTKEY;
        Game::updateSoftkeys();
        statics.keysPressed = 0;
    };
    // Over the scene, entry 13 opens the mode page.
    statics.leftSoftkey = 13;
    pressLeftSoftkey();
    ASSERT_NE(Game::topStateId(), STATE_LOCATION_VIEW);
    while (Game::topStateId() != STATE_LOCATION_VIEW) {
        Game::popState();
    }

    statics.leftSoftkey = 13;
    pushFocusView(3);
    pressLeftSoftkey();
    EXPECT_EQ(Game::topStateId(), STATE_FOCUS_VIEW);
    Game::popState();
}

// The column in a colour of its own (white), each frame a 2 x 2 block right of the items: the top
// (frame 0) 40 pixels in, a row (2) 42, the foot (9) 44, the upper arrow (12) 26 and the lower one
// (13) 29 (drawn 20 and 19 further right); every other frame empty.
void makeTellingColumnSprite() {
    SpriteDefinition definition;
    definition.modules = {solidModule(2, 2, 1)};
    definition.elements = {{0, 40, 0, 0}, {0, 42, 0, 0}, {0, 44, 0, 0}, {0, 26, 0, 0}, {0, 29, 0, 0}};
    for (int16_t frame = 0; frame < 14; ++frame) {
        const int16_t element = frame == 0 ? 0 : frame == 2 ? 1 : frame == 9 ? 2 : frame == 12 ? 3 : frame == 13 ? 4 : -1;
        definition.frames.push_back({static_cast<uint8_t>(element == -1 ? 0 : 1), static_cast<int16_t>(element == -1 ? 0 : element)});
    }
    definition.palettes = {{0, kWhite}};
    definition.encoding = 0x64F0;
    (*statics.references.uiSprites)[4] = spriteOf(definition);
}

// A 2 x 2 block of the colour with its top left corner at (x, y), nothing of it one pixel around.
::testing::AssertionResult blockAt(const Canvas& canvas, int32_t x, int32_t y, uint16_t colour) {
    const bool inside = canvas.pixel(x, y) == colour && canvas.pixel(x + 1, y + 1) == colour;
    const bool around = canvas.pixel(x - 1, y) == colour || canvas.pixel(x, y - 1) == colour ||
                        canvas.pixel(x + 2, y + 1) == colour || canvas.pixel(x + 1, y + 2) == colour;
    if (inside && !around) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no block of its own at (" << x << ", " << y << ")";
}

TEST_F(ExamineReelTest, TheColumnFramesTheRowsAndShowsTheArrowUnderTheStylus) {
    struct Case {
        const char* name;
        int32_t items;
        int32_t stylus;  // 0 up, 1 on the lower arrow, -1 on the upper one
    };
    const Case cases[] = {
        {"one item", 1, 0},
        {"three items", 3, 0},
        {"three items, the stylus on the lower arrow", 3, 1},
        {"three items, the stylus on the upper arrow", 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Canvas backBuffer = useBackBuffer();
        makeTellingReelSprites();
        makeTellingColumnSprite();
        holdItems(std::vector<int16_t>(c.items, 10));
        openPanel();
        const int32_t x = statics.examinePanelX[0];
        const int32_t y = statics.examinePanelX[1];
        const int32_t foot = y + 23 + 54 * c.items;
        if (c.stylus == 1) {
            stylusAt(x + 10, foot + 45 - 27 - 23 + 10, POINTER_PRESSED);
        } else if (c.stylus == -1) {
            stylusAt(x + 10, y - 10, POINTER_PRESSED);
        } else {
            stylusUp();
        }
        paint();
        EXPECT_TRUE(blockAt(backBuffer, x + 40, y, kWhite565)) << "the top";
        for (int32_t row = 0; row < c.items; ++row) {
            EXPECT_TRUE(blockAt(backBuffer, x + 42, y + 23 + 54 * row, kWhite565)) << "row " << row;
        }
        EXPECT_NE(backBuffer.pixel(x + 42, y + 23 + 54 * c.items), kWhite565) << "no row more";
        EXPECT_TRUE(blockAt(backBuffer, x + 44, foot, kWhite565)) << "the foot";
        EXPECT_EQ(blockAt(backBuffer, x + 29 + 19, y + 54 * c.items + 27, kWhite565), c.stylus == 1) << "lower arrow";
        EXPECT_EQ(blockAt(backBuffer, x + 26 + 20, y + 4, kWhite565), c.stylus == -1) << "upper arrow";
        stylusUp();
        Game::popState();
    }
}

// Each row's slot and item sit exactly at the row's corner: the slot at 4 pixels in, item 10's block
// 12 further right.
// An item drawn with frame 0 of the item sprite is drawn too.
TEST_F(ExamineReelTest, AnItemOfFrameZeroIsDrawn) {
    const Canvas backBuffer = useBackBuffer();
    makeReelSprites();
    SpriteDefinition definition;
    definition.modules = {solidModule(4, 4, 1)};
    definition.elements = {{0, 0, 0, 0}, {0, 12, 0, 0}};
    for (int32_t frame = 0; frame < 14; ++frame) {
        definition.frames.push_back({1, static_cast<int16_t>(frame == 0 ? 1 : 0)});  // frame 0: the block 12 right
    }
    definition.palettes = {{0, kRed}, {0, kGreen}, {0, kBlue}};
    definition.encoding = 0x64F0;
    Sprite* sprite = spriteOf(definition);
    (*statics.references.uiSprites)[3] = sprite;
    holdItems({0});
    openPanel();
    paint();
    const int32_t top = statics.examinePanelX[1] + 23;  // the one row
    EXPECT_EQ(backBuffer.pixel(statics.examinePanelX[0] + 4 + 12, top), kRed565) << "the item's block";
}

TEST_F(ExamineReelTest, TheSlotAndTheItemStandAtTheRowsCorner) {
    const Canvas backBuffer = useBackBuffer();
    makeTellingReelSprites();
    makeTellingColumnSprite();
    holdItems({10, 10, 10});
    openPanel();
    paint();
    const int32_t x = statics.examinePanelX[0];
    const int32_t y = statics.examinePanelX[1];
    for (int32_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const int32_t top = y + 23 + 54 * row;
        const uint16_t colour = row == 1 ? kRed565 : kGreen565;
        for (const int32_t left : {x + 4, x + 16}) {
            EXPECT_EQ(backBuffer.pixel(left, top), colour);
            EXPECT_EQ(backBuffer.pixel(left + 3, top + 3), colour);
            EXPECT_NE(backBuffer.pixel(left - 1, top), colour);
            EXPECT_NE(backBuffer.pixel(left + 4, top + 3), colour);
            EXPECT_NE(backBuffer.pixel(left + 3, top + 4), colour);
        }
    }
}

// With the expected item's hint on, the expected item's row blinks in palette 2 for the first two of
// every twelve ticks; a confirmed choice shows the frame's row in palette 2.
TEST_F(ExamineReelTest, TheExpectedItemBlinksAndAConfirmedChoiceLightsTheFrame) {
    struct Case {
        const char* name;
        bool hint;
        int32_t tick;
        bool confirmed;
        std::vector<uint16_t> rows;  // the rows' slot colours, top to bottom
    };
    // Item 0 selected: the rows show items 2, 0 and 1; item 1 (the lowest row) is the expected one.
    const Case cases[] = {
        {"tick 0", true, 0, false, {kGreen565, kRed565, kBlue565}},
        {"tick 1", true, 1, false, {kGreen565, kRed565, kBlue565}},
        {"tick 2", true, 2, false, {kGreen565, kRed565, kGreen565}},
        {"tick 11", true, 11, false, {kGreen565, kRed565, kGreen565}},
        {"tick 12", true, 12, false, {kGreen565, kRed565, kBlue565}},
        {"without the hint", false, 0, false, {kGreen565, kRed565, kGreen565}},
        {"confirmed", false, 5, true, {kGreen565, kBlue565, kGreen565}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Canvas backBuffer = useBackBuffer();
        makeTellingReelSprites();
        holdItems({10, 11, 12});
        selectHotspotExpecting(1);
        openPanel();
        statics.gameFlags = c.hint ? GAME_FLAG_EXPECTED_ITEM : 0;
        statics.gameTick = c.tick;
        statics.examineConfirmed = c.confirmed ? 1 : 0;
        paint();
        std::vector<uint16_t> colours;
        for (int32_t row = 0; row < 3; ++row) {
            colours.push_back(backBuffer.pixel(statics.examinePanelX[0] + 5, statics.examinePanelX[1] + 24 + 54 * row));
        }
        EXPECT_EQ(colours, c.rows);
        statics.examineConfirmed = 0;
        Game::popState();
    }
}

// The label over the scene and the HUD's label name the item under the frame.
TEST_F(ExamineReelTest, TheLabelNamesTheItemUnderTheFrame) {
    holdItems({10, 11, 12});
    openPanel();
    struct Case {
        const char* name;
        int32_t selected;
        int32_t steps;  // down the reel from there
        int32_t label;
    };
    const Case cases[] = {
        {"the first item", 0, 0, 200},
        {"the second", 1, 0, 201},
        {"the third", 2, 0, 202},
        {"a step down from the first", 0, 1, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::selectExamineItem(c.selected);
        for (int32_t step = 0; step < c.steps; ++step) {
            updateWithKeys(KEY_DOWN);
            update();  // the frame's second half step
        }
        update();
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, 4), c.label);
        EXPECT_EQ(statics.hudLabel, c.label);
    }
}

// Holding the stylus on a row of the reel brings the frame onto that row: its item is described.
TEST_F(ExamineReelTest, TheStylusOnARowMovesTheFrameThere) {
    struct Case {
        const char* name;
        int32_t row;
        int32_t description;
    };
    // Three items, item 0 selected: the rows show items 2, 0 and 1.
    const Case cases[] = {
        {"the top row", 0, 302},
        {"the middle row", 1, 300},
        {"the lowest row", 2, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdItems({10, 11, 12});
        openPanel();
        const int32_t x = statics.examinePanelX[0];
        const int32_t y = statics.examinePanelX[1];
        stylusAt(x + 10, y + 27 + 54 * c.row + 20, POINTER_PRESSED);
        update();
        update();
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, 7), c.description);
        EXPECT_EQ(statics.examineTurning, 0) << "the frame moves, the reel stands";
        stylusUp();
        Game::popState();
    }
}

// The item's name stands on a dark panel 166 x 22 rimmed in light grey beside the frame: right of the
// reel, or left of it when the reel stands on the right half.
TEST_F(ExamineReelTest, TheNameStandsOnAPanelBesideTheFrame) {
    struct Case {
        const char* name;
        int32_t cameraX;
        int32_t panelLeft;  // from the reel's left
    };
    const Case cases[] = {{"right of the reel", 100, 63}, {"left of the reel", 700, -176}};
    constexpr uint16_t light = (0xDD >> 3) << 11 | (0xDD >> 2) << 5 | 0xDD >> 3;
    constexpr uint16_t dark = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Canvas backBuffer = useBackBuffer();
        holdItems({10, 11, 12});
        statics.cameraX = c.cameraX;
        statics.cameraY = 200;
        openPanel();
        paint();
        const int32_t left = statics.examinePanelX[0] + c.panelLeft;
        const int32_t top = statics.examinePanelX[1] - 54 + 147;  // the frame's row, one above the middle
        EXPECT_EQ(backBuffer.pixel(left + 83, top), dark);
        EXPECT_EQ(backBuffer.pixel(left + 83, top + 21), dark);
        EXPECT_EQ(backBuffer.pixel(left + 83, top + 22), light);
        EXPECT_EQ(backBuffer.pixel(left + 83, top - 1), light);
        EXPECT_NE(backBuffer.pixel(left + 83, top + 23), light);
        EXPECT_NE(backBuffer.pixel(left + 83, top - 2), light);
        EXPECT_EQ(backBuffer.pixel(left, top + 11), dark);
        EXPECT_EQ(backBuffer.pixel(left + 165, top + 11), dark);
        EXPECT_EQ(backBuffer.pixel(left - 1, top + 11), light);
        EXPECT_EQ(backBuffer.pixel(left + 166, top + 11), light);
        EXPECT_NE(backBuffer.pixel(left - 2, top + 11), light);
        EXPECT_NE(backBuffer.pixel(left + 167, top + 11), light);
        Game::popState();
    }
}

// The OK button in the bar looks pressed while the stylus is on it.
TEST_F(ExamineReelTest, TheOkButtonLooksPressedUnderTheStylus) {
    holdItems({10, 11, 12});
    openPanel();
    stylusAt(400, 425, POINTER_PRESSED);
    update();
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, 5), 6);
    stylusUp();
    update();
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, 5), 5);
}

// The view's soft keys: entry 3's label and the right button's look, entry 0's label and the left
// button's look, whatever the scene below showed.
TEST_F(FocusViewTest, TheViewShowsItsOwnSoftkeys) {
    Game::setSoftkeyTexts(5, 6);
    statics.rightSoftkey = 5;
    statics.rightSoftkeyFrame = 0;
    statics.leftSoftkeyFrame = 0;
    pushFocusView(3);
    EXPECT_EQ(statics.rightSoftkey, 3);
    EXPECT_EQ(statics.references.rightSoftkeyShown, Game::getText(0x103));
    EXPECT_EQ(statics.references.leftSoftkeyShown, Game::getText(0x100));
    EXPECT_EQ(statics.rightSoftkeyFrame, kRightSoftkeyFrame);
    EXPECT_EQ(statics.leftSoftkeyFrame, kLeftSoftkeyFrame);
    Game::popState();

    // A soft key table without the right key's entry gives it no label.
    ShortArray* shortTable = shortArrayOf({0x100, -1, 0});
    statics.references.softkeyTable = shortTable;
    pushFocusView(3);
    EXPECT_EQ(statics.references.rightSoftkeyShown, nullptr);
    EXPECT_EQ(statics.references.leftSoftkeyShown, Game::getText(0x100));
    Game::popState();
}

// Activated, the view shows the cursor the scene below hid.
TEST_F(FocusViewTest, TheViewShowsTheCursorTheSceneBelowHid) {
    (*statics.references.uiSprites)[kCursorSprite] = spriteOf(markerSprite(2, kRed));
    Game::resetCursor();
    Game::hideCursor();
    const int32_t cursor = (*statics.references.cursorInstances)[CURSOR_MAIN];
    ASSERT_GE(cursor, 0);
    ASSERT_FALSE(Game::isSpriteInstanceVisible(cursor));
    states::writeFocusViewParams({.layer = 3});
    Game::pushState(STATE_FOCUS_VIEW);
    Game::sendStateMessage(statics.stateLevel, MSG_ACTIVATE);
    EXPECT_EQ(statics.hintWord & HINT_CURSOR_HIDDEN, 0);
    EXPECT_TRUE(Game::isSpriteInstanceVisible(cursor));
    Game::popState();
}

// The view draws its frozen picture over the whole view, whatever clip the last drawing left.
TEST_F(FocusViewTest, ThePictureIsDrawnOverTheWholeView) {
    const Canvas screen = useBackBuffer();
    Canvas cache(800, 324);
    fill(cache, kRed);
    statics.references.tileCache = cache.image;
    statics.references.tileCacheGraphics = cache.g;
    pushFocusView(3);
    Graphics::setClip(screen.g, 0, 0, 10, 10);
    paint();
    EXPECT_EQ(screen.pixel(400, 200), kRed565);
    EXPECT_EQ(screen.pixel(799, 64 + 323), kRed565);
    Game::popState();
}

// Coming back to the panel from a screen over it shows the reel's frame again, the reel still
// turning included.
TEST_F(ExamineReelTest, TheFrameShowsAgainOnReturn) {
    makeTellingReelSprites();
    holdItems({10, 11, 12});
    openPanel();
    ASSERT_GE(statics.examineFrameInstance, 0);
    EXPECT_TRUE(Game::isSpriteInstanceVisible(statics.examineFrameInstance));
    statics.examineTarget = 1;  // the reel turning towards item 1
    statics.examineTurning = 1;
    Game::pushState(STATE_UNHANDLED_9);
    EXPECT_FALSE(Game::isSpriteInstanceVisible(statics.examineFrameInstance));
    Game::popState();
    update();  // the panel is activated again
    EXPECT_TRUE(Game::isSpriteInstanceVisible(statics.examineFrameInstance));
}

// A step down moves the reel's frame a row lower in two halves, one on the step's update and one on
// the next.
TEST_F(ExamineReelTest, AStepMovesTheFrameARowInTwoHalves) {
    makeTellingReelSprites();
    holdItems({10, 11, 12});
    openPanel();
    const int32_t frame = statics.examineFrameInstance;
    ASSERT_GE(frame, 0);
    auto place = [frame] {
        return std::vector<int32_t>{(*statics.references.spriteInstanceX)[frame],
                                    (*statics.references.spriteInstanceY)[frame]};
    };
    const std::vector<int32_t> start = place();
    updateWithKeys(KEY_DOWN);
    EXPECT_EQ(place(), (std::vector<int32_t>{start[0], start[1] + 27}));
    update();
    EXPECT_EQ(place(), (std::vector<int32_t>{start[0], start[1] + 54}));
}

// While the panel is open the label over the scene runs as a marquee; afterwards it is centred again.
TEST_F(ExamineReelTest, TheLabelRunsAsAMarqueeWhileThePanelIsOpen) {
    holdItems({10, 11, 12});
    auto alignment = [this] { return field(GUI_LAYER_OVERLAY, 4, GuiElement::FLAGS) & TextBoxFlags::HORIZONTAL; };
    openPanel();
    EXPECT_EQ(alignment(), TextBoxFlags::MARQUEE);
    Game::popState();
    EXPECT_EQ(alignment(), TextBoxFlags::CENTRE);
}

// The panel shows the bar's centre frame around its text.
TEST_F(ExamineReelTest, ThePanelShowsTheBarsCentreFrame) {
    holdItems({10, 11, 12});
    Game::hideElement(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME);
    openPanel();
    EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME));

    // Leaving the panel stops the frame's blink (a script's), and only that one.
    Game::setElementFlags(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME, GUI_BLINK, 0);
    ShortArray* layers = statics.references.blinkListLayers;
    ShortArray* elements = statics.references.blinkListElements;
    (*layers)[2] = GUI_LAYER_BAR;
    (*elements)[2] = GUI_BAR_CENTRE_FRAME;
    (*layers)[3] = GUI_LAYER_BAR;
    (*elements)[3] = 1;
    Game::popState();
    EXPECT_FALSE(Game::testElementFlags(GUI_LAYER_BAR, GUI_BAR_CENTRE_FRAME, GUI_BLINK));
    EXPECT_EQ((std::vector<int32_t>{(*layers)[2], (*elements)[2], (*layers)[3], (*elements)[3]}),
              (std::vector<int32_t>{-1, -1, GUI_LAYER_BAR, 1}));
    (*layers)[3] = -1;
    (*elements)[3] = -1;
}

// The panel is left by the right soft key, a tap on its button, or the scripts' proceed event.
TEST_F(ExamineReelTest, ThePanelIsLeftByTheRightSoftkeyItsButtonOrProceed) {
    struct Case {
        const char* name;
        int32_t keys;
        bool tap;
        bool proceed;
        bool left;
    };
    const Case cases[] = {
        {"the right soft key", KEY_RIGHT_SOFTKEY, false, false, true},
        {"a tap on its button", 0, true, false, true},
        {"the proceed event", 0, false, true, true},
        {"nothing", 0, false, false, false},
    };
    holdItems({10, 11, 12});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPanel();
        statics.eventCount = 0;
        if (c.proceed) {
            Game::postEvent(EVENT_PROCEED);
        }
        if (c.tap) {
            stylusAt(750, 440, POINTER_RELEASED);
        } else {
            stylusUp();
        }
        updateWithKeys(c.keys);
        stylusUp();
        EXPECT_EQ(Game::topStateId() != STATE_EXAMINE_PANEL, c.left);
        while (Game::topStateId() == STATE_EXAMINE_PANEL) {
            Game::popState();
        }
    }
}

// The code entry with the sounds heard: a test-driven sound output and a wave for the right code's
// sound (117).
class FocusViewSoundTest : public WithSoundsHeard<FocusViewTest> {
protected:
    static constexpr int32_t kRightCodeSound = 117;
    static constexpr int32_t kExamineSound = 122;
    std::vector<int32_t> soundEntries() const override { return {kRightCodeSound, kExamineSound}; }
};

// Only the first code is heard; the second, a wrong code and an unfinished one play nothing.
TEST_F(FocusViewSoundTest, TheRightCodeIsHeard) {
    ShortArray* targets = shortArrayOf({1, 2, 3, 4, 5, 6, 7, 8});
    statics.references.codeTargets = targets;
    statics.codeEveryCount = 2;
    struct Case {
        const char* name;
        std::vector<int16_t> digits;
        bool heard;
    };
    const Case cases[] = {
        {"the first code", {1, 2, 3, 4}, true},
        {"the second code", {5, 6, 7, 8}, false},
        {"a wrong code", {1, 2, 3, 5}, false},
        {"another wrong code, the every-count's", {4, 3, 2, 1}, false},
        {"three digits", {1, 2, 3, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundServer::stopSound();
        m_clock.advance(1000);
        int32_t count = 0;
        for (int32_t k = 0; k < 4; ++k) {
            (*statics.references.codeDigits)[k] = c.digits[k];
            count += c.digits[k] != -1 ? 1 : 0;
        }
        statics.codeDigitCount = count;
        screens::checkCodeEntry();
        EXPECT_EQ(SoundServer::isPlaying(kRightCodeSound), c.heard);
        if (c.heard) {
            EXPECT_EQ((*SoundServer::statics.references.playerLoops)[0], 1) << "played once";
        }
    }
}

// Opening the examine panel is heard, once.
TEST_F(FocusViewSoundTest, OpeningTheExaminePanelIsHeard) {
    holdItems({10, 11});
    SoundServer::stopSound();
    m_clock.advance(1000);
    Game::pushState(STATE_EXAMINE_PANEL);
    EXPECT_TRUE(SoundServer::isPlaying(kExamineSound));
    EXPECT_EQ((*SoundServer::statics.references.playerLoops)[0], 1) << "played once";
    Game::popState();
}

}  // namespace
