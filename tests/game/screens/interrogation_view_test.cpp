// The interrogation view: the texts its program loads before the end step, the topic and approach
// lists, the evidence chains (with broken and circular ones), and the phases from a chosen topic to
// its solution, with the wrong-approach and wrong-evidence dialogues; question highlights kept to
// their room.
#include <map>
#include <string>
#include <vector>

#include "device/device_statics.h"
#include "game/drawing/gui.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "game/script/script.h"
#include "runtime/java_lang.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/support/java_values.h"

namespace {

constexpr int32_t kActorEntry = 60;
constexpr int32_t kPortraitEntry = 61;
constexpr int32_t kWitnessRoom = 16;
constexpr int32_t kWitnessObject = kWitnessRoom + 52;
constexpr int32_t kRoomText = 0x2B05;
constexpr int32_t kRoomTextPack = 44;  // the questioning's own texts
constexpr int32_t kQuestionListLayer = 4;  // the dialog box's question list

// Topic actors (kind 7): text, evidence chain, first approach, an unused word, solved script.
std::vector<int16_t> topic(int16_t id, int16_t text, int16_t chain, int16_t approach) {
    return actorRecord(13, id, 2, {text, chain, approach, 0, 40});
}
// Chain links (kind 9): an approach (scripts, text, right, portrait, next) or a piece of evidence
// (object, next).
std::vector<int16_t> approach(int16_t id, int16_t text, int16_t right, int16_t next) {
    return actorRecord(42, id, 0, {-1, 30, text, right, 3, next});
}
std::vector<int16_t> evidence(int16_t id, int16_t object, int16_t next) {
    return actorRecord(42, id, 0, {object, next, 0, 0, 0, 0});
}

class InterrogationViewTest : public DrawingTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = DrawingTest::gameData();
        std::vector<Bytes>& pack = packs[0];
        pack.resize(kActorEntry + 1);
        pack[kActorEntry] = buildLevelRecords({
            // Topic 0: approaches 101 (wrong), 102 (right); evidence 201 -> 202 (objects 7, 9).
            topic(10, 0x0501, 201, 101),
            // Topic 1: not offered. Topic 2: offered without approaches. Topic 3: one approach, no chain.
            topic(11, 0x0502, -1, 103), topic(12, 0x0503, -1, 0), topic(13, 0x0504, -1, 103),
            // Topic 4: a circular approach list and a circular chain; topic 5: a chain to no actor.
            topic(14, 0x0505, 203, 104), topic(15, 0x0506, 205, 103),
            approach(101, 0x0601, 0, 102), approach(102, 0x0602, 1, -1), approach(103, 0x0603, 1, -1),
            approach(104, 0x0604, 0, 105), approach(105, 0x0605, 0, 104),
            evidence(201, 7, 202), evidence(202, 9, -1), evidence(203, 1, 204), evidence(204, 2, 203),
            evidence(205, 3, 999),
        });
        SpriteDefinition portrait;
        portrait.modules = {solidModule(4, 4, 1)};
        portrait.elements = {{0, 0, 0, 0}};
        portrait.frames = {{1, 0}};
        portrait.palettes = {{0, kWhite}};
        portrait.encoding = 0x64F0;
        pack.push_back(buildSprite(portrait));  // kPortraitEntry
        return packs;
    }
    void SetUp() override {
        DrawingTest::SetUp();
        setLayer(3, std::vector<GuiElementDefinition>(4));
        setLayer(GUI_LAYER_BAR, std::vector<GuiElementDefinition>(8));
        setLayer(GUI_LAYER_OVERLAY, std::vector<GuiElementDefinition>(15));
        Game::buildLevelActors(kActorEntry, BUILD_KIND7);
        Game::buildLevelActors(kActorEntry, BUILD_KIND9);
        Game::setupSceneActors();
        // The witness offers topics 0, 2, 3 and 4 and has solved topic 0.
        std::vector<int16_t> objects(70 * 12, 0);
        objects[kWitnessObject * 12 + 2] = 0b11101;
        objects[kWitnessObject * 12 + 7] = 0b00001;
        ShortArray* table = shortArrayOf(objects);
        statics.references.caseObjects = table;
        std::vector<int16_t> records;
        for (int32_t location = 0; location < kLocationCount; ++location) {
            records.insert(records.end(), {0, 0, -1, kActorEntry, -1, static_cast<int16_t>(kRoomText), 0, -1});
        }
        ShortArray* locations = shortArrayOf(records);
        statics.references.locationTable = locations;
        statics.currentLocation = kWitnessRoom;
        switchToState(STATE_UNHANDLED_9);
        statics.flashTick = -1;
        statics.shakeTick = -1;
        takeDebugOutput();
    }
    std::vector<int32_t> listTexts() const {
        std::vector<int32_t> texts;
        auto* items = static_cast<ShortArray*>((*statics.references.drawListText)[3]);
        for (int32_t i = 0; i < (*statics.references.drawListCount)[3]; ++i) {
            texts.push_back((*items)[i]);
        }
        return texts;
    }
    std::vector<int32_t> listFlags() const {
        std::vector<int32_t> flags;
        auto* items = static_cast<ShortArray*>((*statics.references.drawListFlags)[3]);
        for (int32_t i = 0; i < (*statics.references.drawListCount)[3]; ++i) {
            flags.push_back((*items)[i]);
        }
        return flags;
    }
    // One update of the view at level 0, with the phase's input delay over.
    void update() {
        m_clock.advance(600);
        Game::interrogationViewState(0, MSG_UPDATE);
    }
    int32_t statistic(int32_t index) const { return (*statics.references.statistics)[index]; }
    // The parameters of the dialog box on top: text, flags, speaker, width, portrait animation.
    static std::vector<int32_t> dialogueParams() {
        const DialogBoxParams box = states::readDialogBoxParams(statics.stateLevel);
        return {box.text, box.flags, box.speaker, box.width, box.animation};
    }
};

TEST_F(InterrogationViewTest, TheRoomsTextsLoadBeforeTheEndStep) {
    statics.loadingCount = 0;
    Game::goToLocation(1, kWitnessRoom);
    ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    const int32_t count = statics.loadingCount;
    ASSERT_GE(count, 3);
    auto step = [this](int32_t i) {
        return std::vector<int32_t>{(*statics.references.loadingOps)[i], (*statics.references.loadingArgs)[i]};
    };
    EXPECT_EQ(step(count - 3), (std::vector<int32_t>{STEP_PACK_5_TEXTS, kRoomText >> 8}));
    EXPECT_EQ(step(count - 2), (std::vector<int32_t>{STEP_PACK_5_TEXTS, kRoomTextPack}));
    EXPECT_EQ(step(count - 1)[0], STEP_END);
    EXPECT_EQ(statics.currentWitness, kWitnessRoom);
    EXPECT_EQ(statics.interrogationPhase, 0);
}

TEST_F(InterrogationViewTest, ARoomWithoutATextPackOfItsOwnLoadsNone) {
    (*statics.references.locationTable)[kWitnessRoom * kLocationRecordSize + LOCATION_TEXT] = -1;
    statics.loadingCount = 0;
    Game::goToLocation(1, kWitnessRoom);
    ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    const int32_t count = statics.loadingCount;
    ASSERT_GE(count, 3);
    EXPECT_EQ((*statics.references.loadingOps)[count - 3], STEP_PACK_5_TEXTS);
    EXPECT_EQ((*statics.references.loadingArgs)[count - 3], -1) << "the step skips it, not text pack 255";
}

TEST_F(InterrogationViewTest, TheListsRunFromTheLastTopicAndFollowTheApproaches) {
    statics.interrogationPhase = 0;
    Game::buildInterrogationList();
    EXPECT_EQ(listTexts(), (std::vector<int32_t>{0x0505, 0x0504, 0x0501})) << "topics 4, 3, 0; 2 has no approach";
    EXPECT_EQ(listFlags(), (std::vector<int32_t>{0xA08, 0xA08, 0xA10})) << "topic 0 is solved";
    EXPECT_EQ((*statics.references.topicIds)[2], 0);

    statics.interrogationPhase = 1;
    statics.topicIndex = 2;  // topic 0
    Game::buildInterrogationList();
    EXPECT_EQ(listTexts(), (std::vector<int32_t>{0x0601, 0x0602}));
    EXPECT_EQ((*statics.references.approachIds)[1], 102);

    // A circular list of approaches ends after as many links as the scene has actors.
    statics.topicIndex = 0;  // topic 4
    Game::buildInterrogationList();
    auto* actors = static_cast<ObjectArray*>((*statics.references.levelActors)[0]);
    EXPECT_EQ(listTexts().size(), static_cast<std::size_t>(actors->length));
}

TEST_F(InterrogationViewTest, EvidenceChains) {
    struct Case {
        const char* name;
        int32_t value;
        int32_t topic;
        bool expected;
    };
    const Case cases[] = {
        {"the first link", 7, 0, true},
        {"a later link", 9, 0, true},
        {"not in the chain", 8, 0, false},
        {"nothing presented", -1, 0, false},
        {"an empty chain takes anything", -1, 3, true},
        {"a circular chain ends", 5, 4, false},
        {"a circular chain still finds its links", 2, 4, true},
        {"a link to no actor ends the chain", 5, 5, false},
        {"no such topic", 7, 9, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game::chainHasValue(c.value, c.topic), c.expected) << c.name;
    }
}

TEST_F(InterrogationViewTest, ATopicFromChoiceToSolution) {
    statics.interrogationPhase = 0;
    statics.interrogationSeenPhase = -1;
    Game::buildInterrogationList();

    // Input waits 500 ms after the phase begins.
    statics.keysPressed = KEY_SELECT;
    Game::interrogationViewState(0, MSG_UPDATE);
    EXPECT_EQ(statics.interrogationPhase, 0);

    // Down twice to topic 0, then select.
    statics.keysPressed = KEY_DOWN;
    update();
    update();
    statics.keysPressed = KEY_SELECT;
    update();
    EXPECT_EQ(statics.interrogationPhase, 1);
    EXPECT_EQ(statics.topicIndex, 2);
    EXPECT_EQ(listTexts(), (std::vector<int32_t>{0x0601, 0x0602}));

    // The first approach is the wrong one; the witness answers it.
    statics.keysPressed = KEY_SELECT;
    update();  // the new phase's delay begins
    update();
    EXPECT_EQ(statics.interrogationPhase, 2);
    EXPECT_EQ(statics.approachIndex, 0);
    statics.keysPressed = 0;
    statics.gameTick = 7;
    update();
    EXPECT_EQ(statics.interrogationPhase, 0);
    EXPECT_EQ(statistic(14), 0) << "a solved topic is not counted again";
    ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
    EXPECT_EQ(dialogueParams(), (std::vector<int32_t>{0x2B00 + 2 + 5, 0x10, 5, 750, 3}))
        << "location 16's wrong-approach texts, on the right, the witness speaking with the approach's portrait";
    Game::popState();

    // Unsolved, the right approach is counted when chosen and asks for evidence; wrong evidence is
    // answered and the approach runs again; the right evidence solves the topic.
    (*statics.references.caseObjects)[kWitnessObject * 12 + 7] = 0;
    statics.topicIndex = 2;
    statics.interrogationPhase = 1;
    Game::buildInterrogationList();
    update();  // the new phase's delay begins
    statics.keysPressed = KEY_DOWN;
    update();
    statics.keysPressed = KEY_SELECT;
    update();
    statics.keysPressed = 0;
    EXPECT_EQ(statics.interrogationPhase, 2);
    EXPECT_EQ(statics.approachIndex, 1);
    EXPECT_EQ(statistic(13), 1);
    EXPECT_EQ(statistic(14), 1);
    update();
    EXPECT_EQ(statics.interrogationPhase, 3);
    statics.dialogCloseRequest = 8;
    update();
    EXPECT_EQ(statics.interrogationPhase, 2);
    EXPECT_EQ(statics.dialogCloseRequest, -1);
    EXPECT_EQ(statistic(11), 0);
    EXPECT_EQ(statistic(12), 1);
    ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
    EXPECT_EQ(dialogueParams(), (std::vector<int32_t>{0x2B00 + 2, 0x10, 5, 750, 0})) << "the wrong-evidence texts";
    Game::popState();
    update();
    statics.dialogCloseRequest = 9;
    update();
    EXPECT_EQ(statics.interrogationPhase, 0);
    EXPECT_EQ(statistic(11), 1);
    EXPECT_EQ(statistic(12), 2);
    EXPECT_EQ(Game::topStateId(), STATE_UNHANDLED_9) << "no dialogue for the right evidence";

    // While a scene timer runs the phases wait.
    statics.interrogationPhase = 2;
    statics.flashTick = 0;
    update();
    EXPECT_EQ(statics.interrogationPhase, 2);
}

// Every update names the questioning on the bar; the phases wait while a flash or a shake runs (also
// in its first tick) or a script has the cursor off.
TEST_F(InterrogationViewTest, ThePhasesWaitForTheScreensEffects) {
    struct Case {
        const char* name;
        int32_t flashTick, shakeTick;
        int8_t cursorOff;
        int32_t phase;
    };
    const Case cases[] = {
        {"nothing running", -1, -1, 0, 1},
        {"a flash begun", 0, -1, 0, 0},
        {"a shake begun", -1, 0, 0, 0},
        {"a shake under way", -1, 3, 0, 0},
        {"the cursor off", -1, -1, 1, 0},
    };
    for (const Case& c : cases) {
        statics.interrogationPhase = 0;
        statics.interrogationSeenPhase = 0;
        statics.interrogationPhaseTime = 0;
        Game::buildInterrogationList();
        statics.flashTick = c.flashTick;
        statics.shakeTick = c.shakeTick;
        statics.shakeDuration = 10;
        statics.cursorOff = c.cursorOff;
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, -1);
        statics.keysPressed = KEY_SELECT;
        update();
        statics.keysPressed = 0;
        EXPECT_EQ(statics.interrogationPhase, c.phase) << c.name;
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT), 0x1508) << c.name;
    }
    statics.flashTick = -1;
    statics.shakeTick = -1;
    statics.cursorOff = 0;
}

// A question highlighted in a room (script command 150) belongs to that room: entering one starts
// without it, and after leaving, an ordinary dialogue shows no question list.
// Entering a room puts the camera at the room's own starting point, also the first room after the
// program starts, and hides the cursor; a room activated again under a closed dialogue keeps the camera
// where it is. Either way the activation sets the view up: the title, the bar, the soft keys, no
// selection and the scene's own paint layer.
TEST_F(InterrogationViewTest, EnteringARoomPutsTheCameraAtItsStartingPoint) {
    CActor* background = ActorRecord(kBackgroundWords)
                             .with(ActorWord::id, 1)
                             .with(BackgroundWord::cameraX, 30)
                             .with(BackgroundWord::cameraY, 20)
                             .with(BackgroundWord::title, 321)
                             .with(BackgroundWord::leftButton, 1)
                             .with(BackgroundWord::rightButton, 0)
                             .with(BackgroundWord::rightSoftkey, 7)
                             .with(BackgroundWord::leftSoftkey, 3)
                             .with(BackgroundWord::music, -1)
                             .build();
    background->linkIndex = -1;
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.backgroundActors = slots;
    (*slots)[statics.sceneSlot] = background;
    statics.interrogationPlaceCamera = 0;  // as the program starts
    struct Case {
        const char* name;
        bool entered;
        int32_t cameraX, cameraY;
        bool cursorHidden;
    };
    const Case cases[] = {
        {"the first room entered", true, 30, 20, true},
        {"activated again", false, 5, 6, false},
    };
    for (const Case& c : cases) {
        if (c.entered) {
            Game::goToLocation(1, kWitnessRoom);
            ASSERT_EQ(statics.currentWitness, kWitnessRoom);
        }
        Game::setCameraNow(5, 6);
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, -1);
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_ICON, -1);
        statics.softkeyLayerActive = -1;  // as a screen without soft keys left it
        statics.showLayer10 = 0;          // and without the bar
        statics.cursorOff = 0;
        statics.hintWord &= ~HINT_CURSOR_HIDDEN;
        statics.selectedActor = 3;
        statics.paintLayer = 5;
        statics.scrollLeft = 10;  // the scroll bounds of the scene before
        statics.scrollRight = 20;
        Game::setSoftkeys(-1, -1);
        Game::setBar(-1, 0, 0, 1);
        const int32_t level = c.entered ? statics.stateLevel - 1 : statics.stateLevel;
        Game::interrogationViewState(level, MSG_ACTIVATE);
        EXPECT_EQ(statics.cameraX, c.cameraX) << c.name;
        EXPECT_EQ(statics.cameraY, c.cameraY) << c.name;
        // Every activation labels the view with the room's title and its icon, and lets the soft keys draw.
        EXPECT_EQ((std::vector<int32_t>{Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL),
                                        Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_ICON)}),
                  (std::vector<int32_t>{321, kTitleIcon}))
            << c.name;
        EXPECT_EQ(statics.softkeyLayerActive, 0) << c.name;
        EXPECT_EQ(statics.showLayer10, 1) << c.name << ": the bar is shown";
        EXPECT_EQ((std::vector<int32_t>{statics.rightSoftkey, statics.leftSoftkey}), (std::vector<int32_t>{7, 3}))
            << c.name << ": the room's soft keys, right then left";
        EXPECT_EQ((std::vector<int32_t>{Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT),
                                        Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE), statics.leftBarButtonShown,
                                        statics.rightBarButtonShown}),
                  (std::vector<int32_t>{0x150B, BAR_ICON_IDLE, 1, 0}))
            << c.name << ": the bar names the questioning, with the room's buttons";
        EXPECT_EQ((std::vector<int32_t>{statics.scrollLeft, statics.scrollRight}),
                  (std::vector<int32_t>{0, statics.sceneWidth}))
            << c.name << ": the whole scene to scroll over";
        EXPECT_EQ((statics.hintWord & HINT_CURSOR_HIDDEN) != 0, c.cursorHidden) << c.name;
        EXPECT_EQ((std::vector<int32_t>{statics.selectedActor, statics.paintLayer}), (std::vector<int32_t>{-1, 0}))
            << c.name << ": nothing selected, the scene's own layer painted";
    }
}

// Entering a witness's room (in place of a screen with parameters of its own) reads the room from the
// view's own parameter and loads the witness's portrait: word 2 of the room's row of the tip table
// (the location less 11).
TEST_F(InterrogationViewTest, EnteringARoomLoadsItsWitnesssPortrait) {
    struct Case {
        const char* name;
        std::vector<int16_t> row;
        bool loaded;
    };
    const Case cases[] = {
        {"the room's row names the sprite", {0, 0, kPortraitEntry}, true},
        {"a row without word 2", {0, 0}, false},
    };
    for (const Case& c : cases) {
        ObjectArray* tips = newObjectArray(0, 8);
        statics.references.loadingTips = tips;
        for (int32_t row = 0; row < 8; ++row) {
            ShortArray* words = shortArrayOf(row == kWitnessRoom - 11 ? c.row : std::vector<int16_t>{});
            (*statics.references.loadingTips)[row] = words;
        }
        statics.references.witnessPortrait = nullptr;
        // The screen the room replaces has parameters of its own.
        Game::beginStateParams();
        Game::writeStateParam(3);
        Game::writeStateParam(5);
        Game::switchState(STATE_UNHANDLED_9, true);
        Game::goToLocation(1, kWitnessRoom);
        ASSERT_EQ(statics.currentWitness, kWitnessRoom) << c.name << ": the room read from the view's parameter";
        EXPECT_EQ(statics.references.witnessPortrait != nullptr, c.loaded) << c.name;
        // Loaded, it shows with the topics at room 16's place, (800 - 181, 388 - 195).
        const Canvas screen = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = screen.g;
        Game::interrogationViewState(statics.stateLevel - 1, MSG_PAINT);
        EXPECT_EQ(row(screen, 388 - 195, 800 - 181 - 2, 8), c.loaded ? "..WWWW.." : "........") << c.name;
    }
}

TEST_F(InterrogationViewTest, QuestionHighlightsStayInTheirRoom) {
    BoolArray* blinks = statics.references.questionBlink;
    ASSERT_NE(blinks, nullptr);
    statics.questionHighlighted = 1;  // left from elsewhere
    Game::goToLocation(1, kWitnessRoom);
    ASSERT_EQ(statics.currentWitness, kWitnessRoom);
    EXPECT_EQ(statics.questionHighlighted, 0) << "entering";

    statics.questionHighlighted = 1;
    (*statics.references.questionBlink)[1] = true;
    Game::interrogationViewState(0, MSG_EXIT);
    EXPECT_EQ(statics.questionHighlighted, 0) << "leaving";
    EXPECT_FALSE((*statics.references.questionBlink)[1]) << "leaving";
    Game::openDialogBox(0x0501, 0, -1, 0);
    ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
    EXPECT_NE((*statics.references.stateLayer)[statics.stateLevel], kQuestionListLayer)
        << "an ordinary dialogue after the room has no question list";
}

// While the topics or a topic's approaches are offered, the view's own layer shows the list and its
// arrow element; with the approaches, the HUD label names their topic. Idle, the list and its arrow
// markers go.
TEST_F(InterrogationViewTest, TheListsArrowShowsWhileTopicsOrApproachesAreOffered) {
    constexpr int32_t kViewLayer = 3;
    constexpr int32_t kArrowElement = 1;
    constexpr int32_t kListElement = 0;
    (*statics.references.stateLayer)[0] = kViewLayer;
    struct Case {
        const char* name;
        int32_t phase;
        bool listShown;
        std::vector<int32_t> label;  // the HUD label's text and type after the update
    };
    const Case cases[] = {
        {"the topics", 0, true, {-1, GUI_TYPE_TYPEWRITER}},
        {"the approaches name their topic in plain text", 1, true, {0x0501, GUI_TYPE_TEXT}},
        {"idle: no list", 4, false, {-1, GUI_TYPE_TYPEWRITER}},
    };
    makeMarkers();
    for (const Case& c : cases) {
        statics.interrogationPhase = c.phase;
        statics.topicIndex = 2;  // topic 0, with two approaches
        Game::buildInterrogationList();
        Game::hideElement(kViewLayer, kArrowElement);
        // The list as the update must not leave it.
        if (c.listShown) {
            Game::hideElement(kViewLayer, kListElement);
        } else {
            Game::showElement(kViewLayer, kListElement);
        }
        for (int32_t marker = 4; marker < 8; ++marker) {
            Game::setSpriteInstanceVisible((*statics.references.markerInstances)[marker], true);
        }
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, -1);
        Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TYPEWRITER);
        statics.keysPressed = 0;
        update();
        EXPECT_EQ(statics.interrogationPhase, c.phase) << c.name << ": nothing chosen";
        EXPECT_EQ(Game::isElementVisible(kViewLayer, kArrowElement), c.listShown) << c.name;
        EXPECT_EQ(Game::isElementVisible(kViewLayer, kListElement), c.listShown) << c.name;
        for (int32_t marker = 4; marker < 8; ++marker) {
            EXPECT_EQ(Game::isSpriteInstanceVisible((*statics.references.markerInstances)[marker]), c.listShown)
                << c.name << ": the list's arrow marker " << marker;
        }
        EXPECT_EQ((std::vector<int32_t>{Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL),
                                        drawing::elementField(drawing::guiLayer(GUI_LAYER_OVERLAY), GUI_OVERLAY_LABEL,
                                                              GuiElement::TYPE)}),
                  c.label)
            << c.name << ": the label's text and type";
    }
}

// The topic rows answer the held stylus over 45 pixels from each row's top, rows 58.5 pixels apart
// from y 109, x 180 to 439; the approaches' rows stand 57 pixels apart.
TEST_F(InterrogationViewTest, TheHeldStylusSelectsTheTopicRowUnderIt) {
    struct Case {
        const char* name;
        int32_t x, y;
        int32_t selected;
        int32_t phase = 0;  // 1: the approaches
    };
    const Case cases[] = {
        {"row 1", 200, 170, 1},
        {"row 1's last line", 200, 211, 1},
        {"between rows 1 and 2", 200, 212, 0},
        {"row 2", 200, 240, 2},
        {"row 0's last line", 439, 153, 0},
        {"right of row 1", 440, 180, 0},
        {"left of row 1", 179, 180, 0},
        {"where a row past the last would be", 200, 300, 0},
        {"row 2's top line", 200, 226, 0},
        {"row 2's first inner line", 200, 227, 2},
        {"the second approach's top line", 200, 166, 0, 1},
        {"the second approach's first inner line", 200, 167, 1, 1},
    };
    for (const Case& c : cases) {
        statics.interrogationPhase = c.phase;
        statics.topicIndex = 2;  // topic 0: two approaches
        Game::buildInterrogationList();
        (*statics.references.drawListSelection)[3] = 0;
        statics.interrogationSeenPhase = c.phase;
        statics.interrogationPhaseTime = 0;
        statics.pointerState = POINTER_DRAGGED;
        statics.pointerY = c.x;
        statics.pointerX = kGameHeight - c.y;
        statics.keysPressed = 0;
        update();
        EXPECT_EQ((*statics.references.drawListSelection)[3], c.selected) << c.name;
        EXPECT_EQ(statics.interrogationPhase, c.phase) << c.name;
    }
    Game::resetPointer();
}

// The list's arrows: a tap on the down arrow (x 161 to 317, y 280 to 347 with three rows shown: 67
// from 109 + 57 a row, edges included) or on the up arrow (the same columns, y 48 to 115) steps the
// selection; the held stylus, strictly inside, shows the down arrow pressed over the same rectangle and
// the up arrow over its upper 45 rows (y 49 to 92).
TEST_F(InterrogationViewTest, TheListsArrowsAnswerTheStylusToTheirEdges) {
    struct Case {
        const char* name;
        int32_t x, y;
        int32_t state;
        int32_t selection;  // from 1
        int32_t downPressed, upPressed;
    };
    const Case cases[] = {
        {"a tap on the down arrow's left edge", 161, 300, POINTER_RELEASED, 2, 0, 0},
        {"a tap left of it", 160, 300, POINTER_RELEASED, 1, 0, 0},
        {"a tap on its right edge", 317, 300, POINTER_RELEASED, 2, 0, 0},
        {"a tap right of it", 318, 300, POINTER_RELEASED, 1, 0, 0},
        {"a tap on its top", 170, 280, POINTER_RELEASED, 2, 0, 0},
        {"a tap above it", 170, 279, POINTER_RELEASED, 1, 0, 0},
        {"a tap on its foot", 170, 347, POINTER_RELEASED, 2, 0, 0},
        {"a tap below it", 170, 348, POINTER_RELEASED, 1, 0, 0},
        {"a tap on the up arrow's top", 170, 48, POINTER_RELEASED, 0, 0, 0},
        {"a tap above the up arrow", 170, 47, POINTER_RELEASED, 1, 0, 0},
        {"a tap on the up arrow's foot", 170, 115, POINTER_RELEASED, 0, 0, 0},
        {"a tap below the up arrow", 170, 116, POINTER_RELEASED, 1, 0, 0},
        {"a tap left of the up arrow", 160, 60, POINTER_RELEASED, 1, 0, 0},
        {"held inside the down arrow's top", 170, 281, POINTER_PRESSED, 1, 1, 0},
        {"held on its top", 170, 280, POINTER_PRESSED, 1, 0, 0},
        {"held inside its foot", 170, 346, POINTER_PRESSED, 1, 1, 0},
        {"held on its foot", 170, 347, POINTER_PRESSED, 1, 0, 0},
        {"held inside its left edge", 162, 300, POINTER_PRESSED, 1, 1, 0},
        {"held on its left edge", 161, 300, POINTER_PRESSED, 1, 0, 0},
        {"held inside the up arrow's top", 170, 49, POINTER_PRESSED, 1, 0, 1},
        {"held on its top", 170, 48, POINTER_PRESSED, 1, 0, 0},
        {"held on the up arrow's 44th row", 170, 92, POINTER_PRESSED, 1, 0, 1},
        {"held below that", 170, 93, POINTER_PRESSED, 1, 0, 0},
        {"held inside the up arrow's left edge", 162, 60, POINTER_PRESSED, 1, 0, 1},
    };
    for (const Case& c : cases) {
        statics.interrogationPhase = 0;
        Game::buildInterrogationList();
        ASSERT_EQ((*statics.references.drawListCount)[3], 3) << c.name;
        (*statics.references.drawListSelection)[3] = 1;
        (*statics.references.drawListFirst)[3] = 0;
        statics.interrogationSeenPhase = 0;
        statics.interrogationPhaseTime = 0;
        statics.pointerState = c.state;
        statics.pointerY = c.x;
        statics.pointerX = kGameHeight - c.y;
        statics.lastTapTime = -1000000;
        statics.keysPressed = 0;
        update();
        EXPECT_EQ((std::vector<int32_t>{(*statics.references.drawListSelection)[3], statics.arrowDownPressed,
                                        statics.arrowUpPressed}),
                  (std::vector<int32_t>{c.selection, c.downPressed, c.upPressed}))
            << c.name;
        EXPECT_EQ(statics.interrogationPhase, 0) << c.name;
        Game::resetPointer();
    }
}

// A tap confirms the selected row anywhere over the rows shown (x 180 to 440, from y 109 down 58.5
// rows of topics or 57 of approaches a row, less 15, edges included), unless an arrow took it first;
// the approaches also answer a tap on their own button (x 193 to 289, y 272 to 294) left free by the
// rows and the down arrow. The down arrow of the approaches stands at 111 + 57 a row.
TEST_F(InterrogationViewTest, ATapOnTheRowsOrTheButtonConfirms) {
    struct Case {
        const char* name;
        int32_t phase;  // 0 the topics, 1 the approaches
        int32_t rows;
        int32_t x, y;
        int32_t confirmed;  // 1: the next phase; 0: still this one
        int32_t selection;  // from 0, when not confirmed
    };
    const Case cases[] = {
        {"the topics' rows, top right corner", 0, 3, 440, 109, 1, 0},
        {"the topics' rows, bottom right corner", 0, 3, 440, 269, 1, 0},
        {"below the topics' rows", 0, 3, 440, 270, 0, 0},
        {"above the topics' rows", 0, 3, 440, 108, 0, 0},
        {"the topics' rows, left edge", 0, 3, 180, 200, 1, 0},
        {"left of the topics' rows", 0, 3, 179, 200, 0, 0},
        {"right of the topics' rows", 0, 3, 441, 200, 0, 0},
        {"four topics: the rows' foot", 0, 4, 440, 328, 1, 0},
        {"four topics: below it", 0, 4, 440, 329, 0, 0},
        {"the approaches' rows, bottom right corner", 1, 2, 440, 208, 1, 0},
        {"below the approaches' rows", 1, 2, 440, 209, 0, 0},
        {"three approaches: the rows' foot", 1, 3, 440, 265, 1, 0},
        {"three approaches: below it", 1, 3, 440, 266, 0, 0},
        {"the button's top left corner", 1, 3, 193, 272, 1, 0},
        {"the button's right edge", 1, 3, 289, 281, 1, 0},
        {"left of the button", 1, 3, 192, 275, 0, 0},
        {"right of the button", 1, 3, 290, 275, 0, 0},
        {"above the button", 1, 3, 200, 271, 0, 0},
        {"the button's foot", 1, 2, 200, 294, 1, 0},
        {"below the button", 1, 2, 200, 295, 0, 0},
        {"two approaches: the down arrow's foot, over the button", 1, 2, 200, 292, 0, 1},
        {"on the approaches' down arrow's top", 1, 3, 200, 282, 0, 1},
        {"above the approaches' down arrow, right of the button", 1, 3, 300, 281, 0, 0},
        {"on the approaches' down arrow's foot", 1, 3, 300, 349, 0, 1},
        {"below the approaches' down arrow", 1, 3, 300, 350, 0, 0},
    };
    for (const Case& c : cases) {
        statics.interrogationPhase = c.phase;
        statics.topicIndex = 2;  // topic 0: two approaches
        Game::buildInterrogationList();
        while ((*statics.references.drawListCount)[3] < c.rows) {
            Game::addListItem(0x0700, 0xA08, 4, 3);
        }
        ASSERT_EQ((*statics.references.drawListCount)[3], c.rows) << c.name;
        statics.interrogationSeenPhase = c.phase;
        statics.interrogationPhaseTime = 0;
        statics.pointerState = POINTER_RELEASED;
        statics.pointerY = c.x;
        statics.pointerX = kGameHeight - c.y;
        statics.lastTapTime = -1000000;
        statics.keysPressed = 0;
        update();
        Game::resetPointer();
        if (c.confirmed != 0) {
            EXPECT_EQ(statics.interrogationPhase, c.phase == 0 ? 1 : 2) << c.name;
        } else {
            EXPECT_EQ((std::vector<int32_t>{statics.interrogationPhase, (*statics.references.drawListSelection)[3]}),
                      (std::vector<int32_t>{c.phase, c.selection}))
                << c.name;
        }
    }
}

// A tap on the left soft key's zone chooses the selected topic only while that key has an entry; the
// right bar button opens the case file over the room.
TEST_F(InterrogationViewTest, TheSoftKeyAndTheBarButtonInTheRoom) {
    struct Case {
        const char* name;
        int32_t leftSoftkey;
        int32_t keys;
        bool tapLeftZone;
        int32_t phase;
        bool opened;  // a screen over the room
    };
    const Case cases[] = {
        {"the left soft key's zone tapped", 5, 0, true, 1, false},
        {"the zone tapped while the key has no entry", 0, 0, true, 0, false},
        {"the right bar button", 0, KEY_RIGHT_BAR_BUTTON, false, 0, true},
        {"nothing", 0, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        statics.interrogationPhase = 0;
        Game::buildInterrogationList();
        statics.interrogationSeenPhase = 0;
        statics.interrogationPhaseTime = 0;
        statics.leftSoftkey = c.leftSoftkey;
        statics.hudBarShown = 1;
        statics.rightBarButtonShown = 1;
        if (c.tapLeftZone) {
            statics.pointerState = POINTER_RELEASED;
            statics.pointerY = 50;
            statics.pointerX = kGameHeight - 440;
            statics.lastTapTime = -1000000;
        }
        statics.keysPressed = c.keys;
        const int32_t level = statics.stateLevel;
        update();
        statics.keysPressed = 0;
        Game::resetPointer();
        EXPECT_EQ(statics.interrogationPhase, c.phase) << c.name;
        EXPECT_EQ(statics.stateLevel > level, c.opened) << c.name;
        Game::popStatesUntil(STATE_UNHANDLED_9);
    }
    statics.leftSoftkey = 0;
}

// The room's paint gives the bar's left button its pressed look under the held stylus.
TEST_F(InterrogationViewTest, ThePaintPressesTheBarButtonUnderTheStylus) {
    const Canvas screen = useCanvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = screen.g;
    statics.references.drawGraphics = screen.g;
    statics.hudBarShown = 1;
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME, BAR_LEFT_BUTTON_IDLE);
    statics.pointerState = POINTER_DRAGGED;
    statics.pointerY = 190;  // the game's x
    statics.pointerX = kGameHeight - 420;
    Game::interrogationViewState(0, MSG_PAINT);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME), BAR_LEFT_BUTTON_PRESSED);
    Game::resetPointer();
}

// The right evidence solves the topic and runs its solved script: any id from 0 on, none for -1.
TEST_F(InterrogationViewTest, TheRightEvidenceRunsTheTopicsSolvedScript) {
    ScriptTrack track;
    track.keyframes = {{100, {}}};
    struct Case {
        const char* name;
        int16_t script;
        bool firstRuns, fortiethRuns;  // scripts 0 and 40
    };
    const Case cases[] = {
        {"script 40", 40, false, true},
        {"script 0", 0, true, false},
        {"none", -1, false, false},
    };
    for (const Case& c : cases) {
        Game::loadScripts(byteArrayOf(buildScripts({{0, {track}}, {40, {track}}})));
        setRecordWord(CActor::findById(10), world::TopicWord::solvedScript, c.script);
        (*statics.references.caseObjects)[kWitnessObject * 12 + 7] = 0;  // no topic solved yet
        statics.interrogationPhase = 0;
        Game::buildInterrogationList();
        statics.topicIndex = 2;  // topic 0: approach 102 is right, evidence object 9 solves it
        statics.interrogationPhase = 1;
        Game::buildInterrogationList();
        statics.approachIndex = 1;
        statics.interrogationPhase = 2;
        update();
        ASSERT_EQ(statics.interrogationPhase, 3) << c.name << ": the evidence is asked for";
        statics.dialogCloseRequest = 9;
        update();
        ASSERT_EQ(statics.interrogationPhase, 0) << c.name << ": solved";
        EXPECT_EQ(Game::isScriptRunning(Game::findScript(0)), c.firstRuns) << c.name;
        EXPECT_EQ(Game::isScriptRunning(Game::findScript(40)), c.fortiethRuns) << c.name;
    }
}

// Confirming one of a topic's approaches runs that approach's script, takes the topic's name out of the
// HUD label, the list and its arrows away, and goes on to the chosen approach.
TEST_F(InterrogationViewTest, ConfirmingAnApproachRunsItsScript) {
    makeMarkers();
    for (int32_t marker = 4; marker < 8; ++marker) {
        Game::setSpriteInstanceVisible((*statics.references.markerInstances)[marker], true);
    }
    ScriptTrack track;
    track.keyframes = {{100, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{33, {track}}})));
    setRecordWord(CActor::findById(102), world::ApproachWord::script, 33);
    statics.interrogationPhase = 1;
    statics.topicIndex = 2;  // topic 0: approaches 101 and 102
    Game::buildInterrogationList();
    (*statics.references.drawListSelection)[3] = 1;
    statics.interrogationSeenPhase = 1;
    statics.interrogationPhaseTime = 0;
    statics.keysPressed = KEY_SELECT;
    update();
    statics.keysPressed = 0;
    EXPECT_EQ(statics.interrogationPhase, 2);
    EXPECT_EQ(statics.approachIndex, 1);
    EXPECT_TRUE(Game::isScriptRunning(Game::findScript(33))) << "approach 102's script";
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL), -1);
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_INTERROGATION, 0)) << "the list goes";
    for (int32_t marker = 4; marker < 8; ++marker) {
        EXPECT_FALSE(Game::isSpriteInstanceVisible((*statics.references.markerInstances)[marker]))
            << "the list's arrow " << marker;
    }
}

// A topic's single approach, chosen without the list, runs its script as a confirmed one does, and
// the topic list is put away.
TEST_F(InterrogationViewTest, ASingleApproachRunsItsScript) {
    ScriptTrack track;
    track.keyframes = {{100, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{36, {track}}})));
    setRecordWord(CActor::findById(103), world::ApproachWord::script, 36);
    statics.interrogationPhase = 0;
    Game::buildInterrogationList();
    statics.interrogationPhase = 1;
    statics.topicIndex = 1;  // topic 3: approach 103 alone
    Game::buildInterrogationList();
    Game::showElement(GUI_LAYER_INTERROGATION, 0);
    update();
    EXPECT_EQ(statics.interrogationPhase, 2);
    EXPECT_TRUE(Game::isScriptRunning(Game::findScript(36)));
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_INTERROGATION, 0)) << "the list is put away";
}

// Choosing a topic with a single approach goes straight to the chosen approach, and the rules are
// checked in that very update: a rule waiting for that phase starts its script. So after wrong evidence
// and after a topic is chosen.
TEST_F(InterrogationViewTest, ASingleApproachIsChosenAndItsPhaseRulesRunAtOnce) {
    ScriptTrack track;
    track.keyframes = {{100, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{33, {track}}, {34, {track}}, {35, {track}}})));
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.kind8Actors = slots;
    ObjectArray* triggers = newObjectArray(0, 1);
    (*slots)[statics.sceneSlot] = triggers;
    CActor* trigger = ActorRecord(9).with(ActorWord::state, ACTOR_SELECTABLE).build();
    (*triggers)[0] = trigger;
    ObjectArray* rules = newObjectArray(0, 3);
    statics.references.actorTriggers = rules;
    IntArray* rule = intArrayOf({static_cast<uint32_t>(Game::packTriggerCode(7, 2, 0)), 0, 33});
    (*statics.references.actorTriggers)[0] = rule;
    IntArray* approachRule = intArrayOf({static_cast<uint32_t>(Game::packTriggerCode(7, 1, 0)), 0, 34});
    (*statics.references.actorTriggers)[1] = approachRule;
    IntArray* evidenceRule = intArrayOf({static_cast<uint32_t>(Game::packTriggerCode(7, 3, 0)), 0, 35});
    (*statics.references.actorTriggers)[2] = evidenceRule;

    statics.interrogationPhase = 0;
    Game::buildInterrogationList();
    statics.interrogationPhase = 1;
    statics.topicIndex = 1;  // topic 3: approach 103 alone
    Game::buildInterrogationList();
    statics.approachIndex = 1;  // as a topic with more approaches left it
    update();
    EXPECT_EQ(statics.interrogationPhase, 2);
    EXPECT_EQ(statics.approachIndex, 0) << "the one approach";
    EXPECT_TRUE(Game::isScriptRunning(Game::findScript(33))) << "the rule for the chosen approach's phase";

    // So are they when wrong evidence sends the questioning back to the chosen approach.
    Game::resetScripts();
    statics.interrogationPhase = 0;
    Game::buildInterrogationList();
    (*statics.references.caseObjects)[kWitnessObject * 12 + 7] = 0;
    statics.topicIndex = 2;  // topic 0
    statics.approachIndex = 1;
    statics.interrogationPhase = 3;
    statics.dialogCloseRequest = 8;
    update();
    EXPECT_EQ(statics.interrogationPhase, 2);
    EXPECT_TRUE(Game::isScriptRunning(Game::findScript(33))) << "the rule, after wrong evidence";

    // And when a topic is chosen: the rule for the approaches' phase.
    Game::resetScripts();
    statics.interrogationPhase = 0;
    Game::buildInterrogationList();
    statics.interrogationSeenPhase = 0;
    statics.interrogationPhaseTime = 0;
    statics.keysPressed = KEY_SELECT;
    update();
    statics.keysPressed = 0;
    EXPECT_EQ(statics.interrogationPhase, 1);
    EXPECT_TRUE(Game::isScriptRunning(Game::findScript(34))) << "the rule, after a topic is chosen";

    // And when the right approach is chosen: the rule for the evidence phase.
    Game::resetScripts();
    statics.interrogationPhase = 0;
    Game::buildInterrogationList();
    statics.interrogationPhase = 1;
    statics.topicIndex = 2;  // topic 0: approaches 101 and 102, the right one
    Game::buildInterrogationList();
    statics.approachIndex = 1;
    statics.interrogationPhase = 2;
    update();
    EXPECT_EQ(statics.interrogationPhase, 3);
    EXPECT_TRUE(Game::isScriptRunning(Game::findScript(35))) << "the rule, after the right approach";

    // And when one of a topic's several approaches is confirmed: the rule for the chosen approach's phase.
    Game::resetScripts();
    statics.interrogationPhase = 0;
    Game::buildInterrogationList();
    statics.interrogationPhase = 1;
    statics.topicIndex = 2;  // topic 0: approaches 101 and 102
    Game::buildInterrogationList();
    statics.interrogationSeenPhase = 1;
    statics.interrogationPhaseTime = 0;
    statics.keysPressed = KEY_SELECT;
    update();
    statics.keysPressed = 0;
    EXPECT_EQ(statics.interrogationPhase, 2);
    EXPECT_TRUE(Game::isScriptRunning(Game::findScript(33))) << "the rule, after an approach is confirmed";
}

// The topics and the approaches answer the keys once half a second has passed since they came up,
// not a millisecond before.
TEST_F(InterrogationViewTest, TheListsAnswerFromTheHalfSecondOn) {
    struct Case {
        int32_t phase;
        int64_t elapsed;
        int32_t after;
    };
    const Case cases[] = {{0, 499, 0}, {0, 500, 1}, {1, 499, 1}, {1, 500, 2}};
    for (const Case& c : cases) {
        statics.interrogationPhase = 0;
        Game::buildInterrogationList();
        statics.interrogationPhase = c.phase;
        statics.topicIndex = 2;  // topic 0: approaches 101 and 102
        Game::buildInterrogationList();
        statics.interrogationSeenPhase = c.phase;
        statics.interrogationPhaseTime = java_lang_System::currentTimeMillis() - c.elapsed;
        statics.keysPressed = KEY_SELECT;
        Game::interrogationViewState(0, MSG_UPDATE);
        statics.keysPressed = 0;
        EXPECT_EQ(statics.interrogationPhase, c.after) << "phase " << c.phase << ", " << c.elapsed << " ms on";
        Game::popStatesUntil(STATE_UNHANDLED_9);
    }
}

// A phase's input delay starts when the topics or the approaches come up, not with the other phases:
// a key on that first update is held back.
TEST_F(InterrogationViewTest, TheInputDelayStartsWithTheTopicsAndTheApproaches) {
    constexpr int64_t kLongAgo = -100000;
    struct Case {
        const char* name;
        int32_t phase;
        bool restarted;
    };
    const Case cases[] = {
        {"the topics", 0, true},        {"the approaches", 1, true}, {"an approach chosen", 2, false},
        {"the evidence", 3, false},     {"idle", 4, false},
    };
    for (const Case& c : cases) {
        switchToState(STATE_UNHANDLED_9);
        statics.interrogationPhase = 0;
        Game::buildInterrogationList();
        statics.topicIndex = 2;
        if (c.phase == 1) {
            statics.interrogationPhase = 1;
            Game::buildInterrogationList();
        }
        statics.interrogationPhase = c.phase;
        statics.interrogationSeenPhase = -1;
        statics.interrogationPhaseTime = kLongAgo;
        statics.dialogCloseRequest = -1;
        statics.keysPressed = KEY_SELECT;
        update();
        statics.keysPressed = 0;
        EXPECT_EQ(statics.interrogationPhaseTime != kLongAgo, c.restarted) << c.name;
        if (c.restarted) {
            EXPECT_EQ(statics.interrogationPhase, c.phase) << c.name << ": the key waits";
        }
    }
}

// The room picks what lies under the cursor each update, and so counts the time nothing is picked
// towards the idle hint.
TEST_F(InterrogationViewTest, TheRoomCountsTheIdleTimeTowardsTheHint) {
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.hotspotActors = slots;
    ObjectArray* hotspots = newObjectArray(0, 1);
    (*slots)[statics.sceneSlot] = hotspots;
    (*hotspots)[0] = hotspotRecord(1, 790, 470, 4, 4).build();  // away from the cursor
    statics.interrogationPhase = 4;  // idle: no list input
    statics.idleHintShown = 0;
    statics.idleTime = 0;
    statics.frameDelta = 40;
    update();
    update();
    EXPECT_EQ(statics.idleTime, 80);
}

// Once the arrival has been picked the room's soft keys are put up, once: a later change to them (a
// script's) stays.
TEST_F(InterrogationViewTest, TheRoomsSoftKeysArePutUpOnceAfterTheArrival) {
    statics.interrogationNeedsSoftkeys = 1;
    statics.arrivalPicked = 1;
    statics.interrogationPhase = 4;  // idle: no list input
    Game::setSoftkeys(7, 7);
    update();
    EXPECT_EQ(statics.interrogationNeedsSoftkeys, 0);
    EXPECT_NE(statics.rightSoftkey, 7) << "the room's own";
    Game::setSoftkeys(7, 7);
    update();
    EXPECT_EQ(statics.rightSoftkey, 7) << "put up once only";
}

// Back in the room, its clue counter and its flag counter are brought up to date, and the hint's
// elements are put away.
TEST_F(InterrogationViewTest, ActivatingTheRoomCountsItsCluesAndFlags) {
    ObjectArray* lists = newObjectArray(0, kLocationCount);
    statics.references.locationClueLists = lists;
    ShortArray* clues = shortArrayOf({3, 4});
    (*statics.references.locationClueLists)[kWitnessRoom] = clues;
    (*statics.references.caseObjects)[4 * 12] = 1;  // clue 4 found, clue 3 still open
    for (int32_t element : {GUI_OVERLAY_OPEN_CLUES, GUI_OVERLAY_CLUE_TOTAL, GUI_OVERLAY_FLAGS_AT_TWO,
                            GUI_OVERLAY_FLAGS_SET}) {
        Game::setElementParam(GUI_LAYER_OVERLAY, element, 9);
    }
    Game::showElement(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT);
    Game::showElement(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM);
    statics.interrogationPlaceCamera = 0;
    Game::interrogationViewState(0, MSG_ACTIVATE);
    std::vector<int32_t> counters;
    for (int32_t element : {GUI_OVERLAY_OPEN_CLUES, GUI_OVERLAY_CLUE_TOTAL, GUI_OVERLAY_FLAGS_AT_TWO,
                            GUI_OVERLAY_FLAGS_SET}) {
        counters.push_back(Game::getElementParam(GUI_LAYER_OVERLAY, element));
    }
    EXPECT_EQ(counters, (std::vector<int32_t>{1, 2, 0, 0})) << "one of two clues open, no flags";
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT));
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM));
}

// The right evidence solves the topic and offers the topics again from the top, the solved one
// marked.
TEST_F(InterrogationViewTest, TheRightEvidenceOffersTheTopicsAgain) {
    (*statics.references.caseObjects)[kWitnessObject * 12 + 7] = 0;
    statics.interrogationPhase = 1;
    statics.topicIndex = 2;  // topic 0
    Game::buildInterrogationList();
    ASSERT_EQ(listTexts(), (std::vector<int32_t>{0x0601, 0x0602}));
    statics.interrogationPhase = 3;
    statics.dialogCloseRequest = 9;
    (*statics.references.drawListSelection)[3] = 1;
    (*statics.references.drawListFirst)[3] = 1;
    (*statics.references.drawListLast)[3] = 1;
    update();
    EXPECT_EQ(statics.interrogationPhase, 0);
    EXPECT_EQ(listTexts(), (std::vector<int32_t>{0x0505, 0x0504, 0x0501}));
    EXPECT_EQ((*statics.references.drawListSelection)[3], 0) << "from the top";
    EXPECT_EQ((*statics.references.drawListFirst)[3], 0) << "from the top";
    EXPECT_EQ((*statics.references.drawListLast)[3], 0) << "from the top";
    EXPECT_EQ(listFlags(), (std::vector<int32_t>{0xA08, 0xA08, 0xA10})) << "topic 0 is solved now";
}

// Entering a room names it in the HUD label and starts its list at the top; activating the view hides its arrow element and the
// list's arrows until a list phase shows them.
TEST_F(InterrogationViewTest, EnteringAndActivatingSetTheLabelAndHideTheListsDecorations) {
    makeMarkers();
    // A list left scrolled and moved on by the last room.
    (*statics.references.drawListSelection)[3] = 4;
    (*statics.references.drawListFirst)[3] = 2;
    (*statics.references.drawListLast)[3] = 5;
    Game::addListItem(0x0700, 0xA08, 4, 3);
    Game::addListItem(0x0701, 0xA08, 4, 3);
    // And a topic, evidence handed over and the room's soft keys put up, all in the last room.
    statics.topicIndex = 2;
    statics.dialogCloseRequest = 4;
    statics.interrogationNeedsSoftkeys = 0;
    statics.stationOpen = 0;
    statics.interrogationPhase = 3;
    Game::goToLocation(1, kWitnessRoom);
    EXPECT_EQ(statics.stationOpen, 1) << "a witness's room is at the station";
    EXPECT_EQ(statics.interrogationPhase, 0) << "the questioning starts with the topics";
    EXPECT_EQ((*statics.references.drawListSelection)[3], 0) << "the list starts at its top";
    EXPECT_EQ((*statics.references.drawListFirst)[3], 0) << "the list starts at its top";
    EXPECT_EQ((*statics.references.drawListLast)[3], 0) << "the list starts at its top";
    EXPECT_EQ(listTexts(), std::vector<int32_t>{}) << "the last room's topics are gone";
    EXPECT_EQ((std::vector<int32_t>{statics.topicIndex, statics.dialogCloseRequest, statics.interrogationNeedsSoftkeys}),
              (std::vector<int32_t>{-1, -1, 1}))
        << "no topic, nothing handed over, the room's soft keys to put up";
    ASSERT_EQ(statics.currentWitness, kWitnessRoom);
    EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL), 0x150B);
    const int32_t level = statics.stateLevel - 1;
    ASSERT_EQ((*statics.references.stateLayer)[level], GUI_LAYER_INTERROGATION);
    Game::showElement(GUI_LAYER_INTERROGATION, 1);
    // Markers 3 and 8 (the text list's lower arrow, the scrolling text's upper one) are not the list's.
    for (int32_t marker = 3; marker <= 8; ++marker) {
        Game::setSpriteInstanceVisible((*statics.references.markerInstances)[marker], true);
    }
    statics.interrogationPlaceCamera = 0;
    statics.showLayer12 = 0;  // as a screen without the overlay left it
    Game::interrogationViewState(level, MSG_ACTIVATE);
    EXPECT_EQ(statics.showLayer12, 1) << "the overlay is shown";
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_INTERROGATION, 1));
    for (int32_t marker = 3; marker <= 8; ++marker) {
        EXPECT_EQ(Game::isSpriteInstanceVisible((*statics.references.markerInstances)[marker]),
                  marker == 3 || marker == 8)
            << marker;
    }
}

// The witness's portrait stands in the scene's lower right corner while a list is offered: frame 0
// with the topics, the selected approach's portrait frame with the approaches.
TEST_F(InterrogationViewTest, ThePortraitShowsTheSelectedApproachsFrame) {
    // Frame f shows a 2 x 2 block 4 f pixels right of the frame's place.
    SpriteDefinition portrait = blockSprite(2, 0, {kRed});
    for (int8_t f = 0; f < 4; ++f) {
        portrait.elements.push_back({0, static_cast<int8_t>(4 * f), 0, 0});
        portrait.frames.push_back({1, static_cast<int16_t>(f + 1)});
    }
    Sprite* loaded = spriteOf(portrait);
    struct Case {
        const char* name;
        int32_t phase;
        int32_t frame;  // -1: no portrait
        int32_t layer;  // the state's layer
        bool loaded = true;  // false: the room has no portrait loaded
    };
    const Case cases[] = {
        {"the topics", 0, 0, GUI_LAYER_INTERROGATION},
        {"the approaches: 101's portrait", 1, 3, GUI_LAYER_INTERROGATION},
        {"an approach chosen: none", 2, -1, GUI_LAYER_INTERROGATION},
        {"the evidence: none", 3, -1, GUI_LAYER_INTERROGATION},
        {"the topics under the question layer: none", 0, -1, GUI_LAYER_QUESTION},
        {"the topics without a portrait loaded: none", 0, -1, GUI_LAYER_INTERROGATION, false},
    };
    // Room 16's portrait place: (800 - 181, 388 - 195).
    for (const Case& c : cases) {
        statics.references.witnessPortrait = c.loaded ? loaded : nullptr;
        const Canvas screen = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = screen.g;
        statics.interrogationPhase = c.phase;
        statics.topicIndex = 2;
        Game::buildInterrogationList();
        (*statics.references.drawListSelection)[3] = 0;
        (*statics.references.stateLayer)[0] = c.layer;
        Game::interrogationViewState(0, MSG_PAINT);
        std::string expected(16, '.');
        if (c.frame >= 0) {
            expected.replace(static_cast<std::size_t>(4 * c.frame), 2, "RR");
        }
        EXPECT_EQ(row(screen, 388 - 195, 619, 16), expected) << c.name;
    }
}

// Each of the three witnesses' rooms (15, 16, 17) has its own: the wrong approach and the wrong
// evidence are answered from its dialogue pack (0x2A00, 0x2B00, 0x2900; one of five variants by the
// game's tick, the wrong approach's five texts on), its witness (the room less 11) speaking on the
// right; and its portrait stands at its own place (800 less its width, 388 less its height). Any
// other place takes room 15's.
TEST_F(InterrogationViewTest, EachRoomHasItsOwnAnswersAndPortraitPlace) {
    struct Case {
        int32_t room;
        int32_t tick;
        int32_t pack;
        int32_t portraitX, portraitY;
    };
    const Case cases[] = {
        {15, 9, 0x2A00, 800 - 146, 388 - 185},
        {16, 7, 0x2B00, 800 - 181, 388 - 195},
        {17, 5, 0x2900, 800 - 167, 388 - 187},
        // A view a script opened for a place that is no witness's room answers as room 15.
        {14, 9, 0x2A00, 800 - 146, 388 - 185},
        {18, 7, 0x2A00, 800 - 146, 388 - 185},
    };
    Sprite* portrait = spriteOf(blockSprite(2, 1, {kRed}));
    for (const Case& c : cases) {
        statics.currentLocation = kWitnessRoom;
        statics.interrogationPhase = 0;
        Game::buildInterrogationList();
        statics.interrogationPhase = 1;
        statics.topicIndex = 2;  // topic 0: approach 101 is wrong, and object 8 is no evidence of it
        Game::buildInterrogationList();
        statics.currentLocation = c.room;
        statics.gameTick = c.tick;
        statics.approachIndex = 0;
        statics.interrogationPhase = 2;
        update();
        ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX) << c.room;
        EXPECT_EQ(dialogueParams(), (std::vector<int32_t>{c.pack + c.tick % 5 + 5, 0x10, c.room - 11, 750, 3}))
            << "room " << c.room << ": the wrong approach";
        Game::popState();
        statics.interrogationPhase = 3;
        statics.dialogCloseRequest = 8;
        update();
        ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX) << c.room;
        EXPECT_EQ(dialogueParams(), (std::vector<int32_t>{c.pack + c.tick % 5, 0x10, c.room - 11, 750, 0}))
            << "room " << c.room << ": the wrong evidence";
        Game::popState();

        const Canvas screen = useCanvas(kGameWidth, kGameHeight);
        statics.references.currentGraphics = screen.g;
        statics.references.witnessPortrait = portrait;
        statics.interrogationPhase = 0;
        (*statics.references.stateLayer)[0] = GUI_LAYER_INTERROGATION;
        Game::interrogationViewState(0, MSG_PAINT);
        EXPECT_EQ(row(screen, c.portraitY - 1, c.portraitX - 2, 6), "......") << "room " << c.room;
        EXPECT_EQ(row(screen, c.portraitY, c.portraitX - 2, 6), "..RR..") << "room " << c.room << ": the portrait";
    }
}

// A topic or an approach that names no actor sends the questioning back to the topics, with nothing
// said or counted: no topic chosen, a topic whose first approach is no actor, an approach chosen that
// is no actor.
TEST_F(InterrogationViewTest, AQuestionOfNoActorGoesBackToTheTopics) {
    struct Case {
        const char* name;
        int32_t phase;
        int32_t topicIndex;
        int16_t topicId;   // the topic at that index; -1: as the list gave it
        int16_t approachId;  // the first approach's id in the list; -1: as the list gave it
    };
    const Case cases[] = {
        {"no topic chosen", 1, -1, -1, -1},
        {"a topic without a first approach", 1, 0, 2, -1},
        {"an approach that is no actor", 2, 2, -1, 999},
    };
    for (const Case& c : cases) {
        statics.interrogationPhase = 0;
        Game::buildInterrogationList();
        statics.interrogationPhase = 1;
        statics.topicIndex = 2;  // topic 0
        Game::buildInterrogationList();
        if (c.topicId >= 0) {
            (*statics.references.topicIds)[c.topicIndex] = c.topicId;
        }
        if (c.approachId >= 0) {
            (*statics.references.approachIds)[0] = c.approachId;
        }
        statics.topicIndex = c.topicIndex;
        statics.approachIndex = 0;
        statics.interrogationPhase = c.phase;
        statics.interrogationSeenPhase = c.phase;
        statics.interrogationPhaseTime = 0;
        const std::vector<int32_t> counted = {statistic(11), statistic(12), statistic(13), statistic(14)};
        update();
        EXPECT_EQ(statics.interrogationPhase, 0) << c.name;
        EXPECT_EQ(Game::topStateId(), STATE_UNHANDLED_9) << c.name << ": nothing said";
        EXPECT_EQ((std::vector<int32_t>{statistic(11), statistic(12), statistic(13), statistic(14)}), counted)
            << c.name << ": nothing counted";
        Game::popStatesUntil(STATE_UNHANDLED_9);
    }
}

// The statistics count the approaches chosen (14; the right ones 13) when they are chosen, and the
// evidence shown (12; the right ones 11), only while the topic is unsolved: not a topic's single
// approach, not the chosen approach taken up again after evidence, and not when nothing was presented.
TEST_F(InterrogationViewTest, OnlyTheQuestionsOfAnUnsolvedTopicAreCounted) {
    struct Case {
        const char* name;
        int32_t phase;  // 1: the approach in the list is chosen with select
        int32_t topicIndex;  // 2: topic 0, its approaches 101 (wrong) and 102; 1: topic 3, approach 103 alone
        int32_t approachIndex;
        int32_t presented;
        bool solved;
        std::vector<int32_t> counted;  // statistics 11 to 14, from 0
    };
    const Case cases[] = {
        {"the right approach", 1, 2, 1, -1, false, {0, 0, 1, 1}},
        {"a wrong approach", 1, 2, 0, -1, false, {0, 0, 0, 1}},
        {"the right approach to a solved topic", 1, 2, 1, -1, true, {0, 0, 0, 0}},
        {"a single approach", 1, 1, 0, -1, false, {0, 0, 0, 0}},
        {"the right approach taken up again", 2, 2, 1, -1, false, {0, 0, 0, 0}},
        {"a wrong approach answered", 2, 2, 0, -1, false, {0, 0, 0, 0}},
        {"the right evidence", 3, 2, 1, 9, false, {1, 1, 0, 0}},
        {"wrong evidence", 3, 2, 1, 8, false, {0, 1, 0, 0}},
        {"nothing presented", 3, 2, 1, -1, false, {0, 0, 0, 0}},
        {"the right evidence for a solved topic", 3, 2, 1, 9, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        (*statics.references.caseObjects)[kWitnessObject * 12 + 7] = static_cast<int16_t>(c.solved ? 0b1001 : 0);
        statics.interrogationPhase = 0;
        Game::buildInterrogationList();
        statics.interrogationPhase = 1;
        statics.topicIndex = c.topicIndex;
        Game::buildInterrogationList();
        statics.approachIndex = c.approachIndex;
        (*statics.references.drawListSelection)[3] = static_cast<int16_t>(c.approachIndex);
        statics.dialogCloseRequest = c.presented;
        statics.interrogationPhase = c.phase;
        statics.interrogationSeenPhase = c.phase;
        statics.interrogationPhaseTime = 0;
        for (int32_t statistic = 11; statistic <= 14; ++statistic) {
            (*statics.references.statistics)[statistic] = 0;
        }
        statics.keysPressed = c.phase == 1 ? KEY_SELECT : 0;
        update();
        statics.keysPressed = 0;
        EXPECT_EQ(statics.approachIndex, c.approachIndex) << c.name;
        EXPECT_EQ((std::vector<int32_t>{statistic(11), statistic(12), statistic(13), statistic(14)}), c.counted)
            << c.name;
        Game::popStatesUntil(STATE_UNHANDLED_9);
    }
}

// A player who tries the wrong approach, then the right one, and shows five wrong pieces of evidence
// and once closes the case file without showing any, chose two approaches, one of them right: the
// approach taken up again after each piece of evidence is not chosen again.
TEST_F(InterrogationViewTest, AnApproachCountsOnceWhenItIsChosen) {
    (*statics.references.caseObjects)[kWitnessObject * 12 + 7] = 0;  // topic 0 unsolved
    for (int32_t statistic = 11; statistic <= 14; ++statistic) {
        (*statics.references.statistics)[statistic] = 0;
    }
    auto press = [this](int32_t keys) {
        statics.keysPressed = keys;
        update();
        statics.keysPressed = 0;
    };
    // Topic 0 (down twice), then the approach `downs` steps down, each list after its delay.
    auto chooseApproach = [&](int32_t downs) {
        statics.interrogationPhase = 0;
        Game::buildInterrogationList();
        press(0);  // the phase's delay begins
        press(KEY_DOWN);
        press(KEY_DOWN);
        press(KEY_SELECT);
        ASSERT_EQ(statics.interrogationPhase, 1);
        press(0);
        for (int32_t i = 0; i < downs; ++i) {
            press(KEY_DOWN);
        }
        press(KEY_SELECT);
        ASSERT_EQ(statics.interrogationPhase, 2);
        press(0);
    };
    chooseApproach(0);
    ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX) << "the wrong approach answered";
    Game::popState();
    chooseApproach(1);
    ASSERT_EQ(statics.interrogationPhase, 3) << "the right approach asks for evidence";
    for (const int32_t presented : {8, 1, 2, 3, 8, -1}) {
        statics.dialogCloseRequest = presented;
        press(0);
        ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX) << presented;
        Game::popState();
        press(0);
        ASSERT_EQ(statics.interrogationPhase, 3) << presented;
    }
    EXPECT_EQ((std::vector<int32_t>{statistic(13), statistic(14)}), (std::vector<int32_t>{1, 2}))
        << "the right approaches of those chosen";
    EXPECT_EQ((std::vector<int32_t>{statistic(11), statistic(12)}), (std::vector<int32_t>{0, 5}))
        << "the right evidence of that shown";
}

// The keys step the list's selection one row at a time, and its window of four rows follows: down past
// the last row shown, it scrolls so that the selection is the last one shown; up past the first, the
// selection is the first shown; down at the last row and up at the first stay there, and a list
// without rows keeps the first. Every step has the list drawn again.
TEST_F(InterrogationViewTest, TheKeysStepTheListAndItsWindowFollows) {
    statics.interrogationPhase = 1;
    statics.topicIndex = 2;  // topic 0's approaches, and rows enough to scroll
    Game::buildInterrogationList();
    for (int32_t row = 0; row < 6; ++row) {
        Game::addListItem(0x0700 + row, 0xA08, 0, 3);
    }
    const int32_t count = (*statics.references.drawListCount)[3];
    ASSERT_EQ(count, 8);
    (*statics.references.drawListSelection)[3] = 0;
    (*statics.references.drawListFirst)[3] = 0;
    statics.interrogationSeenPhase = 1;
    statics.interrogationPhaseTime = 0;
    std::vector<std::vector<int32_t>> steps;
    auto step = [&](int32_t keys) {
        (*statics.references.guiDirty)[3] = 0;
        statics.keysPressed = keys;
        update();
        statics.keysPressed = 0;
        steps.push_back({(*statics.references.drawListSelection)[3], (*statics.references.drawListFirst)[3],
                         (*statics.references.guiDirty)[3] & 1});
    };
    for (int32_t i = 0; i < 8; ++i) {
        step(KEY_DOWN);  // the last one at the last row stays there
    }
    for (int32_t i = 0; i < 8; ++i) {
        step(KEY_UP);  // the first one at the first row stays there
    }
    const std::vector<std::vector<int32_t>> expected = {
        {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 1, 1}, {5, 2, 1}, {6, 3, 1}, {7, 4, 1}, {7, 4, 1},
        {6, 4, 1}, {5, 4, 1}, {4, 4, 1}, {3, 3, 1}, {2, 2, 1}, {1, 1, 1}, {0, 0, 1}, {0, 0, 1},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(statics.interrogationPhase, 1);

    // A list without rows keeps its selection at the first.
    Game::resetDrawList(3);
    for (const int32_t keys : {KEY_DOWN, KEY_UP}) {
        steps.clear();
        step(keys);
        EXPECT_EQ(steps[0][0], 0) << keys;
    }
}

// Leaving the witness's room puts the station away: the overlay and the bar are shown again, the
// witness, topic and hand-over are forgotten, the next room places its camera, the soft keys are no
// longer the interrogation's, a flash or shake under way stops, and the caption bars close at once.
TEST_F(InterrogationViewTest, LeavingTheRoomPutsTheStationAway) {
    statics.captionBarsShown = 1;
    statics.showLayer12 = 0;
    statics.showLayer10 = 0;
    statics.stationOpen = 1;
    statics.interrogationNeedsSoftkeys = 1;
    statics.interrogationPlaceCamera = 0;
    statics.currentWitness = 2;
    statics.topicIndex = 1;
    statics.dialogCloseRequest = 4;
    statics.scriptsLocation = -1;
    statics.flashTick = 3;
    statics.shakeTick = 2;
    ObjectArray* roomTexts = newObjectArray(0, 1);
    (*statics.references.textPacks)[kRoomTextPack] = roomTexts;
    Sprite* portrait = spriteOf(blockSprite(2, 0, {kRed}));
    statics.references.witnessPortrait = portrait;
    Game::interrogationViewState(0, MSG_EXIT);
    EXPECT_EQ((*statics.references.textPacks)[kRoomTextPack], nullptr) << "the room's texts go";
    EXPECT_EQ((std::vector<int32_t>{statics.showLayer12, statics.showLayer10, statics.stationOpen,
                                    statics.interrogationNeedsSoftkeys, statics.interrogationPlaceCamera,
                                    statics.currentWitness, statics.topicIndex, statics.dialogCloseRequest,
                                    statics.flashTick, statics.shakeTick}),
              (std::vector<int32_t>{1, 1, 0, 0, 1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(statics.references.witnessPortrait, nullptr) << "the next room loads its own witness";
    const IntArray& transitions = *statics.references.transitions;
    EXPECT_EQ((std::vector<int32_t>{statics.captionBarsShown, transitions[0], transitions[1], transitions[6],
                                    transitions[7]}),
              (std::vector<int32_t>{0, 1, 1, 1, 1}))
        << "both caption bars close within one tick";
}

// The list's four arrow markers (4 to 7) go as the view is entered; choosing a topic takes the topic
// list, its arrow element and the markers away.
TEST_F(InterrogationViewTest, EnteringAndChoosingATopicTakeTheListsDecorationsAway) {
    makeMarkers();
    auto showMarkers = [] {
        for (int32_t marker = 4; marker < 8; ++marker) {
            Game::setSpriteInstanceVisible((*statics.references.markerInstances)[marker], true);
        }
    };
    auto markersShown = [] {
        std::vector<bool> shown;
        for (int32_t marker = 4; marker < 8; ++marker) {
            shown.push_back(Game::isSpriteInstanceVisible((*statics.references.markerInstances)[marker]));
        }
        return shown;
    };
    showMarkers();
    Game::goToLocation(1, kWitnessRoom);
    EXPECT_EQ(markersShown(), std::vector<bool>(4, false)) << "entered";
    Game::popStatesUntil(STATE_UNHANDLED_9);

    statics.interrogationPhase = 0;
    statics.interrogationSeenPhase = 0;
    statics.interrogationPhaseTime = 0;
    Game::buildInterrogationList();
    showMarkers();
    Game::showElement(GUI_LAYER_INTERROGATION, 1);
    statics.keysPressed = KEY_SELECT;
    update();
    statics.keysPressed = 0;
    ASSERT_EQ(statics.interrogationPhase, 1);
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_INTERROGATION, 0)) << "the topic list";
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_INTERROGATION, 1)) << "its arrow element";
    EXPECT_EQ(markersShown(), std::vector<bool>(4, false)) << "chosen";
}

// The room over a record store the game can keep its save in.
class StoredSaveInterrogationViewTest : public InterrogationViewTest {
protected:
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        InterrogationViewTest::prepareResources(resources);
        resources["constants.bin"] = buildConstantsPool(recordStoreTestConstants());
    }
};

// Leaving the witness's room while its scripts are the ones loaded writes the room into the save and
// stores it: a new start finds the room's section written. Scripts of another place write nothing.
TEST_F(StoredSaveInterrogationViewTest, LeavingTheRoomOfTheLoadedScriptsStoresTheSave) {
    std::vector<int16_t> sizes(32, 0);
    sizes[0] = 31;  // the header: one byte per section after it
    sizes[kFirstLocationSection + kWitnessRoom] = 8;
    statics.references.saveSectionSizes = shortArrayOf(sizes);
    for (const bool roomsScripts : {false, true}) {
        statics.references.saveBuffer = nullptr;
        deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
        Game::loadSaveData();
        ASSERT_NE(statics.references.saveBuffer, nullptr);
        ASSERT_EQ((*statics.references.saveBuffer)[kFirstLocationSection + kWitnessRoom - 1], 0) << roomsScripts;
        statics.currentLocation = kWitnessRoom;
        statics.scriptsLocation = roomsScripts ? kWitnessRoom : 3;
        Game::interrogationViewState(0, MSG_EXIT);
        statics.references.saveBuffer = nullptr;
        deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
        Game::loadSaveData();
        ASSERT_NE(statics.references.saveBuffer, nullptr);
        EXPECT_EQ((*statics.references.saveBuffer)[kFirstLocationSection + kWitnessRoom - 1], roomsScripts ? 1 : 0)
            << (roomsScripts ? "the room's scripts" : "another place's scripts");
    }
    statics.references.saveBuffer = nullptr;
}

}  // namespace
