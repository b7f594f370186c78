// Actors: loading a record, the walks' limits on bad records, the tables each build step makes,
// the compaction of the objects' sprite references, the activation of the first hotspot, and the scene's
// actors painted onto the screen and into the TileCache.
#include <string>
#include <vector>

#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/world/actor.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/sprite_test_support.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"
#include "tests/support/java_values.h"

namespace {

using lcdui::Graphics;
using lcdui::Image;
using Record = std::vector<int16_t>;

constexpr int32_t kLevelEntry = 40;
constexpr int32_t kSpriteEntry = 41;
constexpr int32_t kSceneEntry = 42;
// Types of the game's table: 0 a background (map 185, tileset 173), 9 a linked hotspot, 10 a
// hotspot, 11, 12, 14 and 17 objects of sprites 153, 155, 157 and 157 (17 drawn without the camera),
// 13 kind 7, 31 kind 8, 35 kind 5, 42 kind 9.
Record record(int16_t type, int16_t id, int32_t words) {
    Record r(static_cast<std::size_t>(words), 0);
    r[0] = type;
    r[1] = id;
    for (int32_t i = 2; i < words; ++i) {
        r[static_cast<std::size_t>(i)] = static_cast<int16_t>(100 * id + i);
    }
    return r;
}

class ActorTest : public GameTest {
protected:
    // A red 8 x 6 snapshot.
    static Image* redSnapshot() {
        Image* snapshot = Image::createImage(8, 6);
        Graphics* picture = Image::getGraphics(snapshot);
        Graphics::setColor(picture, 0xFF0000);
        Graphics::fillRect(picture, 0, 0, 8, 6);
        return snapshot;
    }
    // Hotspot 7 of the scene shown at (20, 10) with no parallax as a red snapshot, in an 800 wide
    // view centred at `viewCentreX`.
    static CActor* redSnapshotHotspot(int32_t viewCentreX) {
        Game::buildLevelActors(kSceneEntry, BUILD_HOTSPOTS);
        Game::setupSceneActors();
        CActor* hotspot = CActor::findById(7);
        setRecordWord(hotspot, ActorWord::x, 20);
        setRecordWord(hotspot, ActorWord::y, 10);
        setRecordWord(hotspot, ActorWord::state, ACTOR_VISIBLE);
        setRecordWord(hotspot, ActorWord::layerBits, 1);
        setRecordWord(hotspot, HotspotWord::parallax, 0);
        hotspot->snapshot = redSnapshot();
        statics.viewWidth = 800;
        statics.viewCentreX = viewCentreX;
        statics.viewX = 0;
        statics.shakeX = 0;
        return hotspot;
    }
    static void fillScreenBlue() {
        Graphics* screen = statics.references.drawGraphics;
        Graphics::setColor(screen, 0x0000FF);
        Graphics::fillRect(screen, 0, 0, 800, 480);
    }
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<Bytes> pack(kSceneEntry + 1);
        // Animation 0: two steps of frame 0 (a 10 x 6 module), each held 1 x 30 / 12 = 2 ticks.
        // Animation 1: the same with frame 1, whose first column is clear (a flip shows).
        // Animation 2: frame 0 held 4 x 30 / 12 = 10 ticks, then frame 1 held 2.
        SpriteDefinition sprite;
        std::vector<uint8_t> clearFirstColumn(60, 1);
        for (std::size_t row = 0; row < 6; ++row) {
            clearFirstColumn[row * 10] = 0;
        }
        sprite.modules = {{10, 6, std::vector<uint8_t>(60, 1), std::nullopt}, {10, 6, clearFirstColumn, std::nullopt}};
        sprite.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}};
        sprite.frames = {{1, 0}, {1, 1}};
        sprite.steps = {{0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 4, 0, 0, 0}, {1, 1, 0, 0, 0}};
        sprite.animations = {{2, 0}, {2, 2}, {2, 4}};
        sprite.palettes = {{0, 0xFFFFFFFF}};
        pack[kSpriteEntry] = buildSprite(sprite);
        Record object = record(11, 2, 13);
        setRecordWord(object, ActorWord::animation, 0);
        Record follows = record(9, 4, 14);
        setRecordWord(follows, LinkedHotspotWord::followedObject, 2);
        Record followsNothing = record(9, 5, 14);
        setRecordWord(followsNothing, LinkedHotspotWord::followedObject, 77);
        Record borrows = record(10, 6, 18);
        setRecordWord(borrows, ActorWord::rectLink, HOTSPOT_BORROWS_RECT);
        setRecordWord(borrows, HotspotWord::pickLayer, 612);
        Record provides = record(10, 7, 18);
        setRecordWord(provides, ActorWord::rectLink, HOTSPOT_PROVIDES_RECT);
        setRecordWord(provides, HotspotWord::pickLayer, 612);
        pack[kSceneEntry] = buildLevelRecords({object, follows, followsNothing, borrows, provides});
        pack[kLevelEntry] = buildLevelRecords({record(0, 1, 20), record(11, 2, 13), record(10, 3, 18),
                                               record(9, 4, 14), record(12, 5, 13), record(13, 6, 12),
                                               record(31, 7, 8), record(35, 8, 7), record(42, 9, 7),
                                               record(14, 10, 13), record(17, 11, 13)});
        return {pack};
    }
    // The scene's object (id 2), built from the scene entry with its sprite loaded, the scene set up.
    CActor* buildSceneObject() {
        Sprite* sprite = Game::loadSprite(kSpriteEntry, -1, true, false);
        ObjectArray* sprites = newObjectArray(0, 1);
        statics.references.levelSprites = sprites;
        (*sprites)[0] = sprite;
        Game::buildLevelActors(kSceneEntry, BUILD_OBJECTS);
        Game::compactObjectSprites();
        Game::setupSceneActors();
        return CActor::findById(2);
    }
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        Graphics* screen = Image::getGraphics(game()->backBuffer);
        statics.references.drawGraphics = screen;
        takeDebugOutput();
    }
    static std::vector<int32_t> ids(ObjectArray* tables) {
        std::vector<int32_t> found;
        auto* table = static_cast<ObjectArray*>((*tables)[0]);
        for (int32_t i = 0; table != nullptr && i < table->length; ++i) {
            auto* actor = static_cast<CActor*>((*table)[i]);
            found.push_back(actor == nullptr ? -1 : recordWord(actor, ActorWord::id));
        }
        return found;
    }
};

// Every reader of a record's words shares one rule: a word the record does not hold, or an actor
// that is not there, reads as none (-1) unless the caller names its own fallback, and writing such a
// word changes nothing.
TEST_F(ActorTest, AWordTheRecordDoesNotHoldReadsAsTheFallbackAndIsWrittenNowhere) {
    CActor* shortHotspot = ActorRecord(4).with(ActorWord::x, 30).with(HotspotWord::width, 40).build();
    struct Case {
        const char* name;
        CActor* actor;
        int32_t read;
        int32_t readWithFallback;
    };
    const Case cases[] = {
        {"a word the record holds", shortHotspot, 40, 40},
        {"no actor", nullptr, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(world::word(c.actor, HotspotWord::width), c.read) << c.name;
        EXPECT_EQ(world::word(c.actor, HotspotWord::width, 0), c.readWithFallback) << c.name;
    }
    EXPECT_FALSE(world::hasWord(shortHotspot, HotspotWord::height));
    EXPECT_EQ(world::word(shortHotspot, HotspotWord::height), world::kNoWord);
    EXPECT_EQ(world::word(shortHotspot, HotspotWord::height, 0), 0);
    EXPECT_EQ(world::word(shortHotspot, ActorWord::x), 30) << "the common words are the other array";
    world::setWord(shortHotspot, HotspotWord::height, 7);
    world::setWord(nullptr, HotspotWord::height, 7);
    EXPECT_EQ(shortHotspot->extraParams->length, 4);
    world::setWord(shortHotspot, HotspotWord::width, 41);
    EXPECT_EQ(recordWord(shortHotspot, HotspotWord::width), 41);
}

TEST_F(ActorTest, LoadsARecord) {
    CActor* hotspot = newObject<CActor>();
    CActor::_init_(hotspot);
    // A new actor starts blank: no kind, no sprite, not set up, not highlighted, its timer run out.
    EXPECT_EQ((std::vector<int32_t>{hotspot->index, hotspot->isLinked, hotspot->isSetUp, hotspot->kind,
                                    hotspot->spriteId, hotspot->typeFlag, hotspot->highlight, hotspot->linkIndex,
                                    hotspot->animStep, hotspot->animTimer}),
              (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 255}));
    EXPECT_EQ(hotspot->params, nullptr);
    EXPECT_EQ(hotspot->extraParams, nullptr);
    EXPECT_EQ(hotspot->sprite, nullptr);
    EXPECT_EQ(hotspot->snapshot, nullptr);
    const Record words = record(10, 3, 18);
    EXPECT_EQ(CActor::load(hotspot, byteArrayOf(buildLevelRecords({words})), 0), 37);
    EXPECT_EQ(hotspot->kind, 1);
    EXPECT_EQ(hotspot->linkIndex, -1);
    EXPECT_EQ(hotspot->animTimer, 0);
    ASSERT_EQ(hotspot->extraParams->length, 12) << "a hotspot gets one word more";
    EXPECT_EQ(recordWord(hotspot, ActorWord::state), words[levelRecordPosition(ActorWord::state)]);
    EXPECT_EQ(recordWord(hotspot, HotspotWord::barText), words[levelRecordPosition(HotspotWord::barText)]);

    // The room actor is reused: a record with more words than its array grows it.
    auto* room = static_cast<CActor*>((*statics.references.backgroundActors)[0]);
    EXPECT_EQ(CActor::load(room, byteArrayOf(buildLevelRecords({record(0, 1, 22)})), 0), 45);
    EXPECT_EQ(room->spriteId, 185);
    EXPECT_EQ(recordWord(room, ActorWord::tileset), 173);
    ASSERT_EQ(room->extraParams->length, 15);
    EXPECT_EQ((*room->extraParams)[14], 121) << "the record's last word";
    CActor* object = newObject<CActor>();
    CActor::_init_(object);
    EXPECT_EQ(CActor::load(object, byteArrayOf(buildLevelRecords({record(17, 11, 13)})), 0), 27);
    EXPECT_EQ(object->spriteId, 157);
    EXPECT_EQ(object->typeFlag, 1);
}

// Every walk ends at a record that cannot be read and skips hotspots too short to be one.
TEST_F(ActorTest, WalksStopAtBadRecords) {
    Bytes past = buildLevelRecords({record(11, 2, 13)});
    past.push_back(9);  // nine words announced, none there
    // Thirteen words announced, eight there: more than half of the record, not all of it.
    Bytes cut = buildLevelRecords({record(11, 2, 13), record(11, 3, 13)});
    cut.resize(cut.size() - 10);
    struct Case {
        const char* what;
        Bytes entry;
        std::vector<int32_t> counts;  // kinds 1, 2, 3
        std::string reported;         // the damaged-data report
    };
    const Case cases[] = {
        {"count below 7", buildLevelRecords({record(11, 2, 13), record(11, 3, 6), record(11, 4, 13)}), {0, 0, 1},
         "level record at 27: 6 words do not fit\n"},
        {"type 64", buildLevelRecords({record(11, 2, 13), record(64, 3, 13), record(11, 4, 13)}), {0, 0, 1},
         "level record at 27: actor type 64\n"},
        {"negative type", buildLevelRecords({record(11, 2, 13), record(-1, 3, 13), record(11, 4, 13)}), {0, 0, 1},
         "level record at 27: actor type -1\n"},
        // One byte on, the bytes of type 2829 (13 + 11 x 256) would start a record of 13 words of type 11.
        {"type 2829", buildLevelRecords({record(11, 2, 13), record(2829, 0, 13), record(11, 4, 13)}), {0, 0, 1},
         "level record at 27: actor type 2829\n"},
        {"past the entry", past, {0, 0, 1}, "level record at 27: 9 words do not fit\n"},
        {"cut short", cut, {0, 0, 1}, "level record at 27: 13 words do not fit\n"},
        {"short hotspots skipped", buildLevelRecords({record(10, 2, 17), record(9, 3, 13), record(11, 4, 13)}), {0, 0, 1},
         "level record at 0: a hotspot of 17 words\nlevel record at 35: a hotspot of 13 words\n"},
        {"hotspots long enough", buildLevelRecords({record(10, 2, 18), record(9, 3, 14), record(11, 4, 13)}), {1, 1, 1},
         ""},
    };
    for (const Case& c : cases) {
        IntArray* counts = newIntArray(kActorKinds);
        takeDebugOutput();
        Game::countActorKinds(counts, byteArrayOf(c.entry));
        EXPECT_EQ((std::vector<int32_t>{(*counts)[1], (*counts)[2], (*counts)[3]}), c.counts) << c.what;
        EXPECT_EQ(takeDebugOutput(), c.reported) << c.what;
    }
}

// A build step outside the seven builds nothing and says so.
TEST_F(ActorTest, AStepOutsideTheBuildStepsBuildsNothing) {
    for (int32_t selector : {BUILD_OBJECTS - 1, BUILD_KIND9 + 1}) {
        Game::buildLevelActors(kLevelEntry, selector);
        EXPECT_EQ(takeDebugOutput(), "actors: no table for step " + std::to_string(selector) + "\n");
        EXPECT_EQ(CActor::findById(1), nullptr) << selector;
    }
}

TEST_F(ActorTest, EachStepBuildsItsTable) {
    for (int32_t selector = BUILD_OBJECTS; selector <= BUILD_KIND9; ++selector) {
        Game::buildLevelActors(kLevelEntry, selector);
    }
    auto& references = statics.references;
    EXPECT_EQ(ids(references.levelActors), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ((*references.backgroundActors)[0], (*static_cast<ObjectArray*>((*references.levelActors)[0]))[0]);
    EXPECT_EQ(ids(references.objectActors), (std::vector<int32_t>{2, 5, 10, 11}));
    EXPECT_EQ(ids(references.hotspotActors), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(ids(references.kind7Actors), (std::vector<int32_t>{6}));
    EXPECT_EQ(ids(references.kind8Actors), (std::vector<int32_t>{7}));
    EXPECT_EQ(ids(references.kind5Actors), (std::vector<int32_t>{8}));
    EXPECT_EQ(ids(references.kind9Actors), (std::vector<int32_t>{9}));
    EXPECT_EQ(ids(references.kind6Actors), (std::vector<int32_t>{}));
    EXPECT_EQ(statics.objectActorCount, 4);
    EXPECT_FALSE(CActor::findById(3)->isLinked);
    EXPECT_TRUE(CActor::findById(4)->isLinked);
    EXPECT_EQ(CActor::findHotspotIndexById(4), 1);
    EXPECT_EQ(CActor::findHotspotIndexById(5), -1);
    EXPECT_EQ(CActor::findById(99), nullptr);
    // The objects' layers (extra word 4) are 100 x id + 11.
    Game::setupSceneActors();
    EXPECT_EQ(CActor::findPreviousObjectOnLayer(nullptr, 511), CActor::findById(5));
    EXPECT_EQ(CActor::findPreviousObjectOnLayer(CActor::findById(5), 511), nullptr);
    EXPECT_EQ(CActor::findPreviousObjectOnLayer(CActor::findById(10), 211), CActor::findById(2));

    Game::compactObjectSprites();
    std::vector<int32_t> sprites;
    for (int32_t id : {2, 5, 10, 11}) {
        sprites.push_back(CActor::findById(id)->spriteId);
    }
    EXPECT_EQ(sprites, (std::vector<int32_t>{0, 1, 2, 2}));
    auto* distinct = static_cast<ShortArray*>((*references.levelSpriteIds)[0]);
    ASSERT_EQ(distinct->length, 3);
    EXPECT_EQ((std::vector<int32_t>{(*distinct)[0], (*distinct)[1], (*distinct)[2]}),
              (std::vector<int32_t>{153, 155, 157}));

    // Leaving the scenes forgets the slots' room, level, object and hotspot tables; the next build
    // starts afresh with a new room actor from the data.
    CActor* room = static_cast<CActor*>((*references.backgroundActors)[0]);
    Game::clearSceneSlots();
    for (ObjectArray* tables : {references.backgroundActors, references.levelActors, references.objectActors,
                                references.hotspotActors}) {
        ASSERT_NE(tables, nullptr);
        EXPECT_EQ((*tables)[0], nullptr);
    }
    EXPECT_EQ(CActor::findById(2), nullptr);
    Game::buildLevelActors(kLevelEntry, BUILD_OBJECTS);
    ASSERT_NE(CActor::findById(1), nullptr);
    EXPECT_NE(CActor::findById(1), room);
    EXPECT_EQ((*references.backgroundActors)[0], CActor::findById(1));
    EXPECT_EQ(ids(references.objectActors), (std::vector<int32_t>{2, 5, 10, 11}));
}

// The scene set-up gives a linked hotspot the geometry of the object it follows (none when that
// object is missing), and a borrowing hotspot its rectangle provider.
TEST_F(ActorTest, SetsUpTheScene) {
    Sprite* sprite = Game::loadSprite(kSpriteEntry, -1, true, false);
    ObjectArray* sprites = newObjectArray(0, 1);
    statics.references.levelSprites = sprites;
    (*sprites)[0] = sprite;
    for (int32_t selector : {BUILD_OBJECTS, BUILD_HOTSPOTS}) {
        Game::buildLevelActors(kSceneEntry, selector);
    }
    Game::compactObjectSprites();
    Game::setupSceneActors();
    CActor* object = CActor::findById(2);
    EXPECT_EQ(object->sprite, sprite);
    EXPECT_EQ(CActor::findById(6)->index, 3);

    auto words = [](CActor* actor) {
        std::vector<int32_t> all = {recordWord(actor, ActorWord::x), recordWord(actor, ActorWord::y)};
        for (int32_t i = 0; i < actor->extraParams->length; ++i) {
            all.push_back((*actor->extraParams)[i]);
        }
        return all;
    };
    EXPECT_EQ(words(CActor::findById(4)),
              (std::vector<int32_t>{202, 203, 207, 208, 209, 10, 6, 407, 408, 409, 410, 411, 412, 2}));
    EXPECT_EQ(words(CActor::findById(5)),
              (std::vector<int32_t>{502, 503, 0, 0, 0, 0, 0, 507, 508, 509, 510, 511, 512, 77}));
    EXPECT_NE(takeDebugOutput().find("no object 77"), std::string::npos);
    // A second set-up of the same scene leaves the hotspots set up the first time as they are.
    Game::setupSceneActors();
    EXPECT_EQ(words(CActor::findById(4)),
              (std::vector<int32_t>{202, 203, 207, 208, 209, 10, 6, 407, 408, 409, 410, 411, 412, 2}));
    EXPECT_EQ(words(CActor::findById(5)),
              (std::vector<int32_t>{502, 503, 0, 0, 0, 0, 0, 507, 508, 509, 510, 511, 512, 77}));
    EXPECT_EQ(CActor::findById(6)->linkIndex, 3);
    EXPECT_EQ(recordWord(CActor::findById(6), HotspotWord::followedObject), -1);
    EXPECT_EQ(CActor::findById(7)->linkIndex, -1);
    EXPECT_EQ(CActor::findLinkedHotspot(ActorRecord(2).build()), -1) << "an actor without a pick layer borrows none";

    // Hotspots 4, 6 and 7 (indexes 0, 2, 3) can be stepped to; 5 is not selectable.
    setRecordWord(CActor::findById(5), ActorWord::state, 0);
    EXPECT_EQ(Game::nextSelectableHotspot(0), 2);
    EXPECT_EQ(Game::nextSelectableHotspot(3), 0);
    EXPECT_EQ(Game::previousSelectableHotspot(2), 0);
    EXPECT_EQ(Game::previousSelectableHotspot(0), 3);
    // With only the first hotspot left, stepping back from it wraps round to it again.
    setRecordWord(CActor::findById(6), ActorWord::state, 0);
    setRecordWord(CActor::findById(7), ActorWord::state, 0);
    EXPECT_EQ(Game::previousSelectableHotspot(0), 0);
    // Hotspots picked on layers 4, 6, 7 and 8 are never stepped to, whatever their state.
    setRecordWord(CActor::findById(4), ActorWord::state, 0);
    setRecordWord(CActor::findById(6), ActorWord::state, ACTOR_SELECTABLE);
    for (int32_t layer = 0; layer <= 9; ++layer) {
        setRecordWord(CActor::findById(6), HotspotWord::pickLayer, layer);
        const bool unselectable = layer == 4 || layer == 6 || layer == 7 || layer == 8;
        EXPECT_EQ(Game::nextSelectableHotspot(-1), unselectable ? -1 : 2) << "pick layer " << layer;
    }

    // The object's two steps of two ticks: the end is reached on the sixth tick.
    int32_t ticks = 1;
    while (!CActor::updateAnimation(object) && ticks < 20) {
        ++ticks;
    }
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(object->animStep, 1);
    EXPECT_EQ(object->animTimer, 255);
}

// The room paints (here only its flash runs on) when the scene's layer is painted with the
// background, not on another layer nor without it.
TEST_F(ActorTest, TheRoomPaintsOnlyOnTheScenesLayerWithTheBackground) {
    Game::buildLevelActors(kLevelEntry, BUILD_OBJECTS);
    CActor* room = CActor::findById(1);
    ASSERT_NE(room, nullptr);
    setRecordWord(room, ActorWord::state, ACTOR_VISIBLE);
    struct Case {
        int32_t layer;
        bool withBackground;
        int32_t flashTick;  // after the paint, from 0
    };
    const Case cases[] = {{0, true, 1}, {0, false, 0}, {3, true, 0}, {3, false, 0}};
    statics.flashDuration = 100;
    statics.flashPeriod = 0;
    for (const Case& c : cases) {
        statics.flashTick = 0;
        Game::paintActors(-1, c.layer, c.withBackground, 0);
        EXPECT_EQ(statics.flashTick, c.flashTick) << c.layer << " " << c.withBackground;
    }
    statics.flashTick = -1;
}

// A hotspot paints its snapshot at the geometry of the hotspot that provides its rectangle, with the
// stripes or the outline of its highlight; one whose provider is gone paints nothing.
TEST_F(ActorTest, PaintsAHotspotSnapshot) {
    Game::buildLevelActors(kSceneEntry, BUILD_HOTSPOTS);
    Game::setupSceneActors();
    CActor* provider = CActor::findById(7);
    CActor* borrower = CActor::findById(6);
    const int32_t providerHotspot = 3;  // hotspots 4, 5, 6, 7 in the scene's order
    ASSERT_EQ(borrower->linkIndex, providerHotspot);
    setRecordWord(provider, ActorWord::x, 20);
    setRecordWord(provider, ActorWord::y, 10);
    setRecordWord(provider, HotspotWord::width, 8);
    setRecordWord(provider, HotspotWord::height, 6);
    for (CActor* hotspot : {provider, borrower}) {
        setRecordWord(hotspot, ActorWord::state, ACTOR_VISIBLE);
        setRecordWord(hotspot, HotspotWord::pickLayer, 3);  // drawn without the camera offset
    }
    borrower->snapshot = redSnapshot();

    constexpr uint16_t kRed = 0xF800;
    constexpr uint16_t kStripe = 0x400C;  // 0x440066
    constexpr uint16_t kLight = 0xFFFF;
    constexpr uint16_t kBlue = 0x001F;  // the screen before the paint
    struct Case {
        const char* what;
        int8_t highlight;
        int32_t link;
        // Rows 74..79 at x 20 (the left edge), x 23 (inside), x 26 and x 27 (the right edge), after the
        // paint.
        std::string edge, inside, beforeRight, right;
    };
    const std::string red = "rrrrrr";
    const Case cases[] = {
        {"plain", 0, providerHotspot, red, red, red, red},
        {"stripes every second row", 2, providerHotspot, "srsrsr", "srsrsr", "srsrsr", "srsrsr"},
        {"an outline, black then light", 1, providerHotspot, "dddddd", "dLrrLd", "dLLLLd", "dddddd"},
        {"its provider gone", 0, 9, "bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb"},
    };
    auto pixels = [this](int32_t x) {
        std::string row;
        for (int32_t y = 74; y < 80; ++y) {
            const uint16_t p = backBufferPixel(x, y);
            row += p == kRed ? 'r' : p == kStripe ? 's' : p == kLight ? 'L' : p == kBlue ? 'b' : p == 0 ? 'd' : '?';
        }
        return row;
    };
    for (const Case& c : cases) {
        fillScreenBlue();
        borrower->highlight = c.highlight;
        borrower->linkIndex = c.link;
        Game::paintActors(-1, 3, false, 0);
        EXPECT_EQ(pixels(20), c.edge) << c.what;
        EXPECT_EQ(pixels(23), c.inside) << c.what;
        EXPECT_EQ(pixels(26), c.beforeRight) << c.what;
        EXPECT_EQ(pixels(27), c.right) << c.what;
        EXPECT_EQ(backBufferPixel(28, 76), kBlue) << c.what << ": nothing right of the snapshot";
    }
}

// A hotspot on one of the layers drawn without the camera (1, 3, 9, 10 and 11) paints its snapshot at
// its place on the screen; on any other layer, moved left by the view's scroll (10 here).
TEST_F(ActorTest, OnlyTheFixedLayersPaintAHotspotWithoutTheCamera) {
    CActor* hotspot = redSnapshotHotspot(410);
    for (int32_t layer : {0, 1, 2, 3, 9, 10, 11, 12}) {
        const bool fixed = layer == 1 || layer == 3 || (layer >= 9 && layer <= 11);
        fillScreenBlue();
        setRecordWord(hotspot, HotspotWord::pickLayer, layer);
        Game::paintActors(-1, layer, false, 0);
        EXPECT_EQ(backBufferPixel(fixed ? 20 : 10, 76), 0xF800) << layer << ": its left edge";
        EXPECT_EQ(backBufferPixel(fixed ? 19 : 9, 76), 0x001F) << layer << ": nothing left of it";
    }
}

// Painting layer 0 draws the hotspots picked on layer 0 or 14 (the bar's own text); any other layer
// draws only the hotspots picked on it.
TEST_F(ActorTest, EachPaintedLayerDrawsTheHotspotsPickedOnIt) {
    CActor* hotspot = redSnapshotHotspot(400);
    struct Case {
        int32_t pickLayer, paintedLayer;
        bool drawn;
    };
    const Case cases[] = {{0, 0, true},  {14, 0, true},  {12, 0, false}, {2, 0, false},
                          {2, 2, true},  {0, 2, false},  {14, 14, true}, {14, 2, false}};
    for (const Case& c : cases) {
        fillScreenBlue();
        setRecordWord(hotspot, HotspotWord::pickLayer, c.pickLayer);
        Game::paintActors(-1, c.paintedLayer, false, 0);
        EXPECT_EQ(backBufferPixel(22, 76), c.drawn ? 0xF800 : 0x001F)
            << "picked on " << c.pickLayer << ", painting " << c.paintedLayer;
    }
}

TEST_F(ActorTest, ParallaxOffsets) {
    struct Case {
        const char* what;
        int8_t kind;
        int32_t centre, shake;
        int16_t x, factor, left, right, width;
        int32_t offset;
    };
    constexpr int16_t kNoWidth = -1;  // the record stops before the width word
    const Case cases[] = {
        {"no factor: the view's left edge", 1, 1000, 2, 0, 0, 0, 0, 0, 602},
        {"a faster layer", 1, 600, 0, 0, 50, 0, 0, 0, 300},
        {"a slower layer", 1, 600, 0, 0, -50, 0, 0, 0, 100},
        {"truncated toward zero", 1, 399, 0, 0, 50, 0, 0, 0, -1},
        {"held at the left limit", 1, 600, 0, 100, -200, 50, 1000, 20, -50},
        {"held at the right limit", 1, 800, 0, 100, 50, 0, 400, 20, 280},
        {"standing on the left limit: held there", 1, 600, 0, 50, -200, 50, 1000, 20, 0},
        {"reaching the right limit: held there", 1, 800, 0, 380, 50, 0, 400, 20, 0},
        {"an object's scale", 3, 566, 0, 0, 66, 0, 0, 0, 232},
        {"an object's scale over a wide scroll", 3, 1400, 0, 0, 166, 0, 0, 0, 2000},
        {"a linked hotspot's scale", 2, 1400, 0, 0, 100, 0, 0, 0, 2000},
        {"an object without a sprite has no width: held on its right limit", 3, 800, 0, 400, 50, 0, 400, 20, 0},
        {"other kinds", 5, 600, 0, 0, 50, 0, 0, 0, 0},
        {"a hotspot whose record ends before its width has none: held on its right limit", 1, 800, 0, 400, 50, 0,
         400, kNoWidth, 0},
    };
    statics.viewWidth = 800;
    for (const Case& c : cases) {
        // Objects and hotspots share the parallax words; the width is a hotspot's.
        ActorRecord record(world::wordIndex(HotspotWord::width));
        record.with(ActorWord::x, c.x)
            .with(ObjectWord::parallax, c.factor)
            .with(ObjectWord::leftLimit, c.left)
            .with(ObjectWord::rightLimit, c.right);
        if (c.width != kNoWidth) {
            record.with(HotspotWord::width, c.width).with(HotspotWord::followedObject, 0);
        }
        CActor* actor = record.build();
        actor->kind = c.kind;
        statics.viewCentreX = c.centre;
        statics.shakeX = c.shake;
        EXPECT_EQ(CActor::getParallaxOffset(actor), c.offset) << c.what;
    }
    // An object with a sprite is as wide as its animation's frame (10, not its height 6): held on its
    // right limit by that width.
    CActor* object = ActorRecord(world::wordIndex(ObjectWord::animationMode) + 1)
                         .with(ActorWord::x, 380)
                         .with(ActorWord::animation, 0)
                         .with(ObjectWord::parallax, 50)
                         .with(ObjectWord::leftLimit, 0)
                         .with(ObjectWord::rightLimit, 400)
                         .build();
    object->kind = ACTOR_OBJECT;
    object->sprite = Game::loadSprite(kSpriteEntry, -1, true, false);
    statics.viewCentreX = 800;
    statics.shakeX = 0;
    EXPECT_EQ(CActor::getParallaxOffset(object), 400 - 10 - 380);
}

TEST_F(ActorTest, StripesEveryStepRows) {
    Image* image = Image::createImage(8, 8);
    Graphics* g = Image::getGraphics(image);
    Game::drawStripes(0xFFFFFF, 1, 2, 4, 5, 2, g);
    Game::drawStripes(0xFFFFFF, 0, 0, 8, 8, 0, g);  // no step: nothing, and no endless loop
    std::string rows;
    for (int32_t y = 0; y < 8; ++y) {
        rows += imagePixel(image, 2, y) != 0 ? '#' : '.';
    }
    EXPECT_EQ(rows, "..#.#.#.");
    EXPECT_EQ(imagePixel(image, 0, 2), 0) << "clipped to the rectangle";
}

// An object's animation at its end, by mode: where it stays, whether it hides, and event 0x105.
TEST_F(ActorTest, AnimationEndModes) {
    struct Case {
        int16_t mode;
        int16_t step;   // after the end
        int16_t flags;  // the state word
        int16_t modeAfter;
        bool event;
    };
    const Case cases[] = {
        {2, 0, 6, 2, false}, {4, 1, 0, 1, true}, {16, 0, 0, 1, true}, {32, 0, 6, 1, true}, {0, 1, 6, 1, true},
    };
    CActor* object = buildSceneObject();
    for (const Case& c : cases) {
        setRecordWord(object, ActorWord::x, 0);
        setRecordWord(object, ActorWord::state, 6);
        setRecordWord(object, ObjectWord::layer, 0);
        setRecordWord(object, ObjectWord::parallax, 0);
        object->animStep = 0;
        object->animTimer = 0;
        Game::setObjectAnimMode(object->index, c.mode);
        for (int32_t tick = 0; tick < 6; ++tick) {
            Game::paintActors(-1, 0, false, 0);
        }
        EXPECT_EQ(object->animStep, c.step) << c.mode;
        EXPECT_EQ(recordWord(object, ActorWord::state), c.flags) << c.mode;
        EXPECT_EQ(recordWord(object, ObjectWord::animationMode), c.modeAfter) << c.mode;
        EXPECT_EQ(Game::removeEvent(0x105), c.event) << c.mode;
    }
    // A record too short to hold the mode runs as mode 0 does: to its end, where it holds, with the
    // event, every time it is painted there.
    ShortArray* shorter = newShortArray(world::wordIndex(ObjectWord::animationMode));
    for (int32_t i = 0; i < shorter->length; ++i) {
        (*shorter)[i] = (*object->extraParams)[i];
    }
    object->extraParams = shorter;
    object->animStep = 0;
    object->animTimer = 0;
    for (int32_t tick = 0; tick < 6; ++tick) {
        Game::paintActors(-1, 0, false, 0);
    }
    EXPECT_EQ(object->animStep, 1) << "no mode word";
    EXPECT_TRUE(Game::removeEvent(0x105)) << "no mode word";
    Game::paintActors(-1, 0, false, 0);
    EXPECT_TRUE(Game::removeEvent(0x105)) << "no mode word: again";
}

// Each step of an object's animation is held for its own time: animation 2's first step for 10
// ticks, its second for 2, so the end (event 0x105) comes with the 14th paint.
TEST_F(ActorTest, EachAnimationStepIsHeldForItsOwnTime) {
    CActor* object = buildSceneObject();
    setRecordWord(object, ActorWord::x, 0);
    setRecordWord(object, ActorWord::state, 6);
    setRecordWord(object, ObjectWord::layer, 0);
    setRecordWord(object, ObjectWord::parallax, 0);
    setRecordWord(object, ActorWord::animation, 2);
    object->animStep = 0;
    object->animTimer = 0;
    Game::setObjectAnimMode(object->index, 0);
    std::string steps;
    int32_t endedAt = 0;
    for (int32_t paint = 1; paint <= 20 && endedAt == 0; ++paint) {
        Game::paintActors(-1, 0, false, 0);
        steps += static_cast<char>('0' + object->animStep);
        endedAt = Game::removeEvent(0x105) ? paint : 0;
    }
    EXPECT_EQ(steps, "00000000001111");
    EXPECT_EQ(endedAt, 14);
}

// An object wholly off the screen is neither drawn nor animated: x 801 is off, x 800 still drawn.
TEST_F(ActorTest, ObjectsOffTheScreenAreCulled) {
    CActor* object = buildSceneObject();
    setRecordWord(object, ActorWord::state, ACTOR_VISIBLE);
    setRecordWord(object, ObjectWord::parallax, 0);
    setRecordWord(object, ObjectWord::layer, 3);  // a layer without the camera offset
    setRecordWord(object, ObjectWord::animationMode, 0);
    for (int16_t x : {801, -11, 800, -10}) {
        setRecordWord(object, ActorWord::x, x);
        object->animTimer = 0;
        Game::paintActors(-1, 3, false, 0);
        EXPECT_EQ(object->animTimer, x == 801 || x == -11 ? 0 : 1) << x;
    }
}

TEST_F(ActorTest, DrawsTheKeyedActorFrameIntoTheTileCache) {
    Image* cache = Image::createImage(64, 64);
    statics.references.tileCache = cache;
    Graphics* graphics = Image::getGraphics(cache);
    statics.references.tileCacheGraphics = graphics;
    ObjectArray* tables = newObjectArray(0, 4);
    statics.references.kind6Actors = tables;
    ObjectArray* table = newObjectArray(0, 4);
    (*tables)[0] = table;
    // First an actor with a size but no layer word: no key finds it, -1 (the word it lacks) included.
    (*table)[0] = ActorRecord().with(ActorWord::x, 2).with(ActorWord::y, 2).with(FrameWord::width, 12)
                      .with(FrameWord::height, 8).build();
    for (int16_t key : {4, 5}) {
        CActor* actor = ActorRecord()
                            .with(ActorWord::x, 10 * key)
                            .with(ActorWord::y, 20)
                            .with(FrameWord::width, 12)
                            .with(FrameWord::height, 8)
                            .with(FrameWord::layer, key)
                            .build();
        (*table)[key - 3] = actor;
    }
    // Last a second actor of key 4, lower down: the first of the key is the one drawn.
    (*table)[3] = ActorRecord().with(ActorWord::x, 2).with(ActorWord::y, 40).with(FrameWord::width, 12)
                      .with(FrameWord::height, 8).with(FrameWord::layer, 4).build();
    Game::drawActorFrame(-1);
    EXPECT_EQ(imagePixel(cache, 3, 3), 0) << "an actor without a layer word";
    Game::drawActorFrame(4);
    EXPECT_EQ(imagePixel(cache, 41, 21), 0xFFFF);
    EXPECT_EQ(imagePixel(cache, 51, 27), 0xFFFF);
    EXPECT_EQ(imagePixel(cache, 42, 22), 0) << "an outline";
    EXPECT_EQ(imagePixel(cache, 52, 21), 0) << "only the keyed actor";
    EXPECT_EQ(imagePixel(cache, 3, 41), 0) << "only the first actor of the key";
    EXPECT_EQ(statics.references.drawGraphics, statics.references.currentGraphics);
}

// The object of the scene (a 10 x 6 white block) at (20, 100) on layer 3, which paints without the
// camera's offset, in layer group 2.
class ScenePaintTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        CActor* object = buildSceneObject();
        setRecordWord(object, ActorWord::x, 20);
        setRecordWord(object, ActorWord::y, 100);
        setRecordWord(object, ActorWord::layerBits, 2);
        setRecordWord(object, ActorWord::state, ACTOR_VISIBLE);
        setRecordWord(object, ObjectWord::parallax, 0);
        setRecordWord(object, ObjectWord::palette, 0);
        setRecordWord(object, ObjectWord::layer, 3);
        setRecordWord(object, ObjectWord::animationMode, 0);
        statics.paintLayer = 3;
        statics.actorLayerMask = -1;
        // Layer 3 draws inside the scene's viewport: here the whole screen.
        statics.sceneViewport[0] = 0;
        statics.sceneViewport[1] = 0;
        statics.sceneViewport[2] = 800;
        statics.sceneViewport[3] = 480;
    }
    // Where the object shows when painted onto the screen with no offset.
    std::vector<int32_t> onScreen() {
        Canvas screen(800, 480);
        statics.references.drawGraphics = screen.g;
        Game::paintActors(-1, 3, false, 0);
        return screen.inkBox();
    }
    static std::vector<int32_t> shiftedUp(std::vector<int32_t> box, int32_t by) {
        box[1] -= by;
        return box;
    }
};

// Resetting the scene's viewport gives layer 3 the whole scene band back after a narrower one
// (the tool view's): the object shows whole.
TEST_F(ScenePaintTest, ResettingTheSceneViewportShowsTheWholeSceneBand) {
    const std::vector<int32_t> whole = onScreen();
    ASSERT_EQ(whole[2], 10);
    const std::vector<std::vector<int32_t>> narrower = {
        {25, 0, 800, 480}, {0, 166, 800, 480}, {0, 0, 24, 480}, {0, 0, 800, 166}};
    for (const std::vector<int32_t>& viewport : narrower) {
        Game::setSceneViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        ASSERT_NE(onScreen(), whole) << "the narrower viewport clips the object";
        Game::resetSceneViewport();
        EXPECT_EQ(onScreen(), whole) << viewport[0] << " " << viewport[1] << " " << viewport[2] << " " << viewport[3];
    }
}

// Where an object shows: on a layer of its own (3) where its record puts it, on the scene's layer (0)
// moved with the view (left edge at scene x 100) unless its type draws it without the camera; flipped
// in the same place; lowered by the paint's offset. Its animation stands still under a raised menu
// or the browser's open selector.
TEST_F(ScenePaintTest, AnObjectShowsWhereItsLayerTypeAndOffsetPutIt) {
    CActor* object = CActor::findById(2);
    setRecordWord(object, ActorWord::x, 300);
    setRecordWord(object, ActorWord::animation, 1);  // its first column clear
    statics.scrollRight = 1600;
    Game::setViewport(0, 64, 800, 324);
    Game::setViewCentre(500, 162);
    struct Case {
        const char* name;
        int32_t layer;
        int8_t typeFlag;
        int32_t state;
        int32_t yOffset;
        int8_t raisedMenu, selectorOpen;
        std::vector<int32_t> box;
        int32_t ticks;  // the animation's timer after the paint, from 0
    };
    const Case cases[] = {
        {"its own layer", 3, 0, ACTOR_VISIBLE, 0, 0, 0, {301, 164, 9, 6}, 1},
        {"the scene's layer", 0, 0, ACTOR_VISIBLE, 0, 0, 0, {201, 164, 9, 6}, 1},
        {"the scene's layer, a type without the camera", 0, 1, ACTOR_VISIBLE, 0, 0, 0, {301, 164, 9, 6}, 1},
        {"flipped in its place", 3, 0, ACTOR_VISIBLE | ACTOR_FLIPPED, 0, 0, 0, {300, 164, 9, 6}, 1},
        {"lowered", 3, 0, ACTOR_VISIBLE, 7, 0, 0, {301, 171, 9, 6}, 1},
        {"under a raised menu", 3, 0, ACTOR_VISIBLE, 0, 1, 0, {301, 164, 9, 6}, 0},
        {"under the browser's selector", 3, 0, ACTOR_VISIBLE, 0, 0, 1, {301, 164, 9, 6}, 0},
    };
    for (const Case& c : cases) {
        setRecordWord(object, ObjectWord::layer, c.layer);
        setRecordWord(object, ActorWord::state, c.state);
        object->typeFlag = c.typeFlag;
        object->animStep = 0;
        object->animTimer = 0;
        statics.raisedMenu = c.raisedMenu;
        statics.browserSelectorOpen = c.selectorOpen;
        Canvas screen(800, 480);
        statics.references.drawGraphics = screen.g;
        // Whatever clip was left before, each layer paints inside its own.
        Graphics::setClip(screen.g, 0, 0, 1, 1);
        Game::paintActors(-1, c.layer, false, c.yOffset);
        EXPECT_EQ(screen.inkBox(), c.box) << c.name;
        EXPECT_EQ(object->animTimer, c.ticks) << c.name;
    }
    statics.raisedMenu = 0;
    statics.browserSelectorOpen = 0;
}

// An object on the scene's layers (0 and 14) paints inside the view; on any other layer inside the
// scene's viewport, whatever the view.
TEST_F(ScenePaintTest, TheScenesLayersPaintInsideTheViewTheOthersInsideTheSceneViewport) {
    CActor* object = CActor::findById(2);
    statics.scrollRight = 1600;
    struct Case {
        int32_t layer;
        int32_t viewTop, viewHeight;
        bool wholeViewport;  // or one pixel in the corner
        bool shown;
    };
    const Case cases[] = {
        {0, 64, 324, false, true},  {14, 64, 324, false, true}, {3, 64, 324, false, false},
        {13, 64, 324, false, false}, {1, 64, 324, false, false}, {0, 300, 80, true, false},
        {14, 300, 80, true, false},  {3, 300, 80, true, true},   {15, 300, 80, true, true},
    };
    for (const Case& c : cases) {
        Game::setViewport(0, c.viewTop, 800, c.viewHeight);
        Game::setViewCentre(400, c.viewHeight / 2);
        statics.sceneViewport[2] = c.wholeViewport ? 800 : 1;
        statics.sceneViewport[3] = c.wholeViewport ? 480 : 1;
        setRecordWord(object, ObjectWord::layer, c.layer);
        Canvas screen(800, 480);
        statics.references.drawGraphics = screen.g;
        Game::paintActors(-1, c.layer, false, 0);
        const std::vector<int32_t> nothing = {0, 0, 0, 0};
        EXPECT_EQ(screen.inkBox(), c.shown ? (std::vector<int32_t>{20, 164, 10, 6}) : nothing)
            << "layer " << c.layer << ", view at " << c.viewTop;
    }
}

// An object whose sprite number has the 0x80 bit takes the interface sprite of the number's low
// seven bits, both when the scene is set up and when it is painted; without the bit the level's.
TEST_F(ScenePaintTest, AnObjectWithTheInterfaceBitTakesAnInterfaceSprite) {
    CActor* object = CActor::findById(2);
    Sprite* sprite = object->sprite;
    ASSERT_NE(sprite, nullptr);
    ObjectArray* interfaceSprites = newObjectArray(0, 13);
    statics.references.uiSprites = interfaceSprites;
    (*interfaceSprites)[5] = sprite;
    struct Case {
        int16_t spriteId;
        bool found;
    };
    const Case cases[] = {{0x85, true}, {0x05, false}, {0x84, false}, {0x00, true}};
    for (const Case& c : cases) {
        object->spriteId = c.spriteId;
        object->sprite = nullptr;
        Game::setupSceneActors();
        EXPECT_EQ(object->sprite, c.found ? sprite : nullptr) << c.spriteId;
        const std::vector<int32_t> nothing = {0, 0, 0, 0};
        EXPECT_EQ(onScreen(), c.found ? (std::vector<int32_t>{20, 164, 10, 6}) : nothing) << c.spriteId;
    }
}

// The search back for an object on a layer reaches the scene's first actor: here the object itself.
TEST_F(ScenePaintTest, TheSearchBackForAnObjectOnALayerReachesTheFirstActor) {
    CActor* object = CActor::findById(2);
    ASSERT_EQ(object->index, 0);
    EXPECT_EQ(CActor::findPreviousObjectOnLayer(nullptr, 3), object);
    EXPECT_EQ(CActor::findPreviousObjectOnLayer(object, 3), nullptr);
    EXPECT_EQ(CActor::findPreviousObjectOnLayer(nullptr, 4), nullptr);
}

TEST_F(ScenePaintTest, ActorsGoIntoTheTileCacheRaisedByTheViewsTopAndOnlyThoseOfTheMask) {
    const std::vector<int32_t> seen = onScreen();
    ASSERT_EQ(seen[2], 10) << "the object shows on the screen";
    struct Case {
        const char* name;
        int32_t viewTop;
        int32_t mask;
        int32_t layerMask;  // the scene's own mask
        bool painted;
    };
    const Case cases[] = {
        {"the scene's mask, the view at 64", 64, -1, 2, true},
        {"the scene's mask, the view at 0", 0, -1, 2, true},
        {"the scene's mask leaving the object out", 64, -1, 1, false},
        {"a mask with the object's group", 64, 2 | 4, 1, true},
        {"a mask without it", 64, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::setViewport(0, c.viewTop, 800, 320);
        statics.actorLayerMask = c.layerMask;
        Canvas cache(800, 480);
        statics.references.tileCacheGraphics = cache.g;
        Game::paintActorsToTileCache(c.mask);
        const std::vector<int32_t> nothing = {0, 0, 0, 0};
        EXPECT_EQ(cache.inkBox(), c.painted ? shiftedUp(seen, c.viewTop) : nothing);
        EXPECT_EQ(statics.viewY, c.viewTop) << "the view stands where it stood";
    }
}

TEST_F(ScenePaintTest, TheScenePaintsItsActorsWhileThereIsAView) {
    const std::vector<int32_t> seen = onScreen();
    struct Case {
        const char* name;
        int32_t viewTop;
        int32_t viewHeight;
        int32_t layerMask;
        std::vector<int32_t> box;
    };
    const Case cases[] = {
        {"a view over the object", 64, 320, -1, seen},
        {"a view elsewhere: the object's layer keeps its own viewport", 300, 100, -1, seen},
        {"no view", 64, 0, -1, {0, 0, 0, 0}},
        {"a mask leaving the object out", 64, 320, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::setViewport(0, c.viewTop, 800, c.viewHeight);
        statics.actorLayerMask = c.layerMask;
        Canvas screen(800, 480);
        statics.references.drawGraphics = screen.g;
        Game::paintScene();
        EXPECT_EQ(screen.inkBox(), c.box);
    }
}

// The focused actors (those of the layer painted before the focus view) paint only while a focus
// layer is set; layer 0 is a focus layer like any other.
TEST_F(ScenePaintTest, TheFocusedActorsPaintOnlyWhileThereIsAFocusLayer) {
    const std::vector<int32_t> seen = onScreen();
    ASSERT_EQ(seen[2], 10) << "the object shows on the screen";
    statics.previousPaintLayer = 3;
    struct Case {
        int32_t focusLayer;
        bool painted;
    };
    const Case cases[] = {{-1, false}, {0, true}, {3, true}};
    for (const Case& c : cases) {
        statics.focusLayer = c.focusLayer;
        Canvas screen(800, 480);
        statics.references.drawGraphics = screen.g;
        Game::paintFocusedActors();
        const std::vector<int32_t> nothing = {0, 0, 0, 0};
        EXPECT_EQ(screen.inkBox(), c.painted ? seen : nothing) << "focus layer " << c.focusLayer;
    }
}

}  // namespace

namespace {

// The first hotspot with one of the state bits, selectable and with a script, is chosen and runs it.
TEST_F(ActorTest, ActivatesTheFirstHotspotWithItsStateBits) {
    statics.sceneSlot = 0;
    ScriptTrack track;
    track.keyframes = {{100, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{60, {track}}, {61, {track}}})));
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.hotspotActors = slots;
    ObjectArray* hotspots = newObjectArray(0, 4);
    (*slots)[0] = hotspots;
    struct Hotspot {
        int16_t state;
        int16_t script;
    };
    // 0: not selectable; 1: no script; 2: without the bit; 3 fits.
    const Hotspot table[] = {{0x10, 60}, {0x12, -1}, {0x02, 60}, {0x12, 61}};
    for (int32_t i = 0; i < 4; ++i) {
        CActor* hotspot = ActorRecord(kHotspotWords)
                              .with(ActorWord::state, table[i].state)
                              .with(HotspotWord::script, table[i].script)
                              .build();
        (*hotspots)[i] = hotspot;
    }
    statics.selectedActor = -1;
    EXPECT_FALSE(CActor::activateFirstHotspot(0x20));
    EXPECT_EQ(statics.selectedActor, -1);
    EXPECT_TRUE(CActor::activateFirstHotspot(0x10));
    EXPECT_EQ(statics.selectedActor, 3);
    EXPECT_TRUE(Game::isScriptRunning(1));
    EXPECT_FALSE(Game::isScriptRunning(0));
}

}  // namespace
