// The dialog box: its parameters, Continue on the last page in and out of an interrogation, a tap in
// the scene band, the next-page arrow's pressed look, the question list's half-second gate, the
// portrait cache, painting the level below, the debug text skip, texts of a few letters, and the
// scripts' tick of a frame that opens the evidence browser.
#include <algorithm>
#include <string>
#include <vector>

#include "game/drawing/sprite.h"
#include "game/screens/screens.h"
#include "game/script/actions.h"
#include "game/script/script.h"
#include "game/world/camera.h"
#include "tests/game/game_statics.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

namespace {

class DialogBoxTest : public ScreenOverLocationTest {
protected:
    static constexpr int32_t kPortraitEntry = 54;
    static constexpr int32_t kOtherPortraitEntry = 55;
    // Text 1 is one line; text 2 is 200 words of 24 pixels, seven lines of the default panel; texts 3
    // and 4 are one and three letters, text 5 is 40 words, two lines.
    static std::string words(int32_t count) {
        std::string text;
        for (int32_t word = 0; word < count; ++word) {
            text += word == 0 ? "AAAA" : " AAAA";
        }
        return text;
    }
    std::vector<std::string> texts() const override { return {"AB", "HELLO THERE", words(200), "A", "ABC", words(40)}; }
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = DrawingTest::gameData();
        SpriteDefinition portrait;
        portrait.modules = {solidModule(4, 4, 1)};
        portrait.elements = {{0, 0, 0, 0}};
        portrait.frames = {{1, 0}};
        portrait.palettes = {{0, kWhite}};
        portrait.steps = {{0, 1, 0, 0, 0}};
        portrait.animations = {{1, 0}};
        portrait.encoding = 0x64F0;
        packs[0].resize(kOtherPortraitEntry + 1, buildTextPack({}));
        packs[0][kPortraitEntry] = buildSprite(portrait);
        packs[0][kOtherPortraitEntry] = buildSprite(portrait);
        return packs;
    }

    void open(int32_t text, int32_t flags, int32_t speaker, int32_t width = 750, int32_t animation = 0) {
        states::writeDialogBoxParams(
            {.text = text, .flags = flags, .speaker = speaker, .width = width, .animation = animation});
        Game::pushState(STATE_DIALOG_BOX);
    }
    // Reveals the whole page: one update at a ten-second frame, then a paint.
    void readPage() {
        statics.frameDelta = 10000;
        updateAndPaint();
        statics.frameDelta = 33;
    }
    // The witness being questioned and the topic asked, with its solved bit as given.
    void questionWitness(bool solved) {
        statics.currentWitness = 0;
        statics.topicIndex = 0;
        (*statics.references.topicIds)[0] = 1;
        std::vector<int16_t> objects(53 * 12, 0);
        objects[52 * 12 + 7] = static_cast<int16_t>(solved ? 1 << 1 : 0);
        ShortArray* caseObjects = shortArrayOf(objects);
        statics.references.caseObjects = caseObjects;
    }
    // The questions of list 15, the interrogation's list: groups of {4, text, action, 0}.
    static constexpr std::initializer_list<int16_t> kTwoQuestions = {4, 1, ACTION_CLOSE, 0, 4, 2, ACTION_CLOSE, 0};
    void giveQuestions(const std::vector<int16_t>& questions) {
        ObjectArray* sources = newObjectArray(0, 16);
        statics.references.listSources = sources;
        ShortArray* list = shortArrayOf(questions);
        (*statics.references.listSources)[15] = list;
    }
    // An interrogation box over an unsolved topic, its page read and, half a second on, its
    // question list up.
    void openWithTheQuestionsUp() {
        questionWitness(false);
        open(1, 0x100, -1);
        readPage();
        m_clock.advance(500);
        update();
    }
    void setTips(const std::vector<std::vector<int16_t>>& rows) {
        ObjectArray* tips = newObjectArray(0, static_cast<int32_t>(rows.size()));
        statics.references.loadingTips = tips;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ShortArray* row = shortArrayOf(rows[i]);
            (*tips)[static_cast<int32_t>(i)] = row;
        }
    }
};

TEST_F(DialogBoxTest, TheParametersGiveTheSidePanelAndPointer) {
    struct Case {
        const char* name;
        int32_t flags;
        int32_t speaker;
        int32_t width;
        int32_t focusLayer;
        int32_t side;
        int32_t interrogation;
        int32_t boxX;
        int32_t pointerX;
        int32_t pointerY;
    };
    // The view's foot is at 50 + 324: the pointer stands 189 + 24 above it, or at 175 over a focus view.
    const Case cases[] = {
        {"left without a speaker", 0x00, -1, 750, -1, 0x00, 0, 25, -1, 161},
        {"right side", 0x10, 0, 600, -1, 0x10, 0, 100, 720, 161},
        {"centre, questioning; high bits ignored", 0x30120, 1, 750, -1, 0x20, 1, 25, 400, 161},
        {"over a focus view", 0x00, 2, 751, 3, 0x00, 0, 24, 80, 175},
    };
    statics.viewY = 50;
    statics.viewHeight = 324;
    for (const Case& c : cases) {
        statics.focusLayer = c.focusLayer;
        open(1, c.flags, c.speaker, c.width);
        EXPECT_EQ(statics.dialogSide, c.side) << c.name;
        EXPECT_EQ(statics.dialogInterrogation, c.interrogation) << c.name;
        EXPECT_EQ(statics.dialogBoxX, c.boxX) << c.name;
        EXPECT_EQ(statics.dialogPortraitX, c.pointerX) << c.name;
        EXPECT_EQ(statics.dialogPortraitY, c.pointerY) << c.name;
        EXPECT_EQ(Game::peekDialogueQueue(), 1) << c.name;
        Game::popState();
        EXPECT_EQ(statics.dialogueCount, 0) << c.name << ": the queue is emptied on exit";
    }
}

TEST_F(DialogBoxTest, ContinueOnTheLastPageClosesOutsideAnInterrogation) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    statics.scriptWaiting = 1;
    open(1, 0, -1);
    readPage();
    ASSERT_EQ(statics.dialogPageComplete, 1);
    updateWithKeys(KEY_SELECT);
    EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW);
    EXPECT_GE(Game::findEvent(17), 0) << "the waiting script hears of the close";
}

// However short the text, a page the player has read can be left: a tap in the scene band closes the
// box and the waiting script hears of it; in an interrogation the questions come up. A page counts as
// read two characters before its end, so two letters count once one shows, not before any does; a
// single letter counts at once.
TEST_F(DialogBoxTest, AShortTextCanBeReadAndLeft) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    struct Case {
        const char* name;
        int32_t text;
        int32_t lines;
        int8_t readBeforeALetterShows;
    };
    const Case cases[] = {
        {"one letter", 3, 1, 1},
        {"two letters", 0, 1, 0},
        {"three letters", 4, 1, 0},
        {"two lines", 5, 2, 0},
    };
    for (const Case& c : cases) {
        statics.scriptWaiting = 1;
        statics.eventCount = 0;
        open(c.text, 0, -1);
        statics.frameDelta = 1;  // the typewriter shows no letter yet
        updateAndPaint();
        statics.frameDelta = 33;
        EXPECT_EQ(statics.dialogPageComplete, c.readBeforeALetterShows) << c.name;
        readPage();
        ASSERT_EQ(statics.dialogueLineCount, c.lines) << c.name;
        EXPECT_EQ(statics.dialogPageComplete, 1) << c.name;
        stylusAt(400, 200, POINTER_RELEASED);
        update();
        stylusUp();
        EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << c.name << ": the tap closes the box";
        EXPECT_GE(Game::findEvent(17), 0) << c.name << ": the waiting script hears of the close";
        if (Game::topStateId() == STATE_DIALOG_BOX) {
            Game::popState();
        }

        questionWitness(false);
        statics.interrogationPhase = 2;
        open(c.text, 0x100, -1);
        readPage();
        update();
        EXPECT_EQ(statics.dialogQuestionsReady, 1) << c.name << ": the questions come up";
        Game::popState();
        statics.currentWitness = -1;
    }
}

// Continue on a solved topic closes the box and starts the topic's script (the first script too).
TEST_F(DialogBoxTest, InAnInterrogationContinueClosesOnlyOnceTheTopicIsSolved) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    for (const int16_t script : {40, 0}) {
        loadLongScripts({static_cast<uint16_t>(script)});
        // Topic 1 (the one asked) runs the script once solved.
        setSlotTable(statics.references.kind7Actors,
                     {makeActor(ActorRecord().with(world::TopicWord::solvedScript, -1)),
                      makeActor(ActorRecord().with(world::TopicWord::solvedScript, script))});
        questionWitness(false);
        statics.interrogationPhase = 2;
        open(1, 0x100, -1);
        readPage();
        updateWithKeys(KEY_SELECT);
        EXPECT_EQ(Game::topStateId(), STATE_DIALOG_BOX) << "the question is still open";
        EXPECT_EQ(statics.interrogationPhase, 2);

        (*statics.references.caseObjects)[52 * 12 + 7] = 1 << 1;
        paint();
        updateWithKeys(KEY_SELECT);
        EXPECT_EQ(Game::topStateId(), STATE_LOCATION_VIEW) << script;
        EXPECT_EQ(statics.interrogationPhase, 0) << script;
        EXPECT_TRUE(Game::isScriptRunning(Game::findScript(script))) << script << ": the topic's script has been started";
        if (Game::topStateId() == STATE_DIALOG_BOX) {
            Game::popState();
        }
    }
}

TEST_F(DialogBoxTest, TheDebugTextSkipTurnsAPageStillBeingWritten) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    struct Case {
        const char* name;
        int8_t skip;
        int32_t firstLine;
    };
    const Case cases[] = {
        {"without the skip Continue waits for the page", 0, 0},
        {"with it Continue turns the page at once", 1, 3},
    };
    for (const Case& c : cases) {
        open(2, 0, -1);
        updateAndPaint();  // the typewriter has only begun
        ASSERT_EQ(statics.dialogPageComplete, 0) << c.name;
        statics.debugTextSkip = c.skip;
        updateWithKeys(KEY_SELECT);
        EXPECT_EQ(statics.dialogueFirstLine, c.firstLine) << c.name;
        Game::popState();
    }
    statics.debugTextSkip = 0;
}

// Evidence presented from the browser (any object, the first one too) closes a question box; none
// (-1) leaves it up.
TEST_F(DialogBoxTest, PresentedEvidenceClosesTheQuestionBox) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    for (const int32_t request : {-1, 0, 5}) {
        questionWitness(false);
        open(1, 0x100, -1);
        update();
        ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX) << request;
        statics.dialogCloseRequest = request;
        update();
        EXPECT_EQ(Game::topStateId() == STATE_DIALOG_BOX, request == -1) << request;
        if (Game::topStateId() == STATE_DIALOG_BOX) {
            Game::popState();
        }
        statics.dialogCloseRequest = -1;
    }
}

TEST_F(DialogBoxTest, AskingToPresentEvidenceStillRunsThatFramesScripts) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    ScriptTrack track;
    track.keyframes = {{3000, {scriptCommand(OP_ALLOW_TOOL_VIEW_EXIT)}}};
    Game::loadScripts(byteArrayOf(buildScripts({{7, {track}}})));
    Game::runScript(7);
    const int32_t script = Game::findScript(7);
    ASSERT_TRUE(Game::isScriptRunning(script));
    questionWitness(false);
    statics.interrogationPhase = 2;
    open(1, 0x100, -1);
    readPage();
    const int32_t before = (*statics.references.scriptTime)[script];
    statics.presentRequest = 1;
    update();
    EXPECT_EQ(Game::topStateId(), STATE_PAGED_BROWSER);
    EXPECT_EQ(statics.interrogationPhase, 3) << "the questioning waits for the evidence";
    EXPECT_EQ((std::vector<int32_t>{statics.browserMode, statics.browserMask, statics.browserValue}),
              (std::vector<int32_t>{2, 0, -1}))
        << "the evidence, all of it";
    EXPECT_EQ((*statics.references.scriptTime)[script], before + 1) << "the scripts' tick of that frame";
}

TEST_F(DialogBoxTest, ContinueBeforeTheLastPageTurnsThePage) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    open(2, 0, -1);
    readPage();
    ASSERT_TRUE(Game::moreDialogueText());
    updateWithKeys(KEY_SELECT);
    EXPECT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
    EXPECT_EQ(statics.dialogueFirstLine, 3);
    readPage();
    updateWithKeys(KEY_LEFT);
    EXPECT_EQ(statics.dialogueFirstLine, 0) << "Back returns to the first page";
}

// Forward (the right key) turns a finished page when more text follows, and on the last page does
// nothing: unlike Continue it never closes the box.
TEST_F(DialogBoxTest, ForwardTurnsThePageButNeverCloses) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    struct Case {
        const char* name;
        int32_t text;
        int32_t firstLine;
    };
    const Case cases[] = {{"more text", 2, 3}, {"the last page", 1, 0}};
    for (const Case& c : cases) {
        open(c.text, 0, -1);
        readPage();
        updateWithKeys(KEY_RIGHT);
        ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX) << c.name;
        EXPECT_EQ(statics.dialogueFirstLine, c.firstLine) << c.name;
        Game::popState();
    }
}

// A tap anywhere in the scene band (x 0..799, y 64..387) turns a finished page like Continue; a tap
// on the bars above and below it does not.
TEST_F(DialogBoxTest, ATapInTheSceneBandTurnsThePage) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    struct Case {
        const char* name;
        int32_t x, y;
        bool turns;
    };
    const Case cases[] = {
        {"the band's middle", 400, 200, true},
        {"its lower left corner", 5, 385, true},
        {"its upper right corner", 795, 67, true},
        {"the top bar above it", 400, 40, false},
        {"the bar below it", 400, 420, false},
    };
    for (const Case& c : cases) {
        open(2, 0, -1);
        readPage();
        ASSERT_TRUE(Game::moreDialogueText()) << c.name;
        stylusAt(c.x, c.y, POINTER_RELEASED);
        update();
        EXPECT_EQ(statics.dialogueFirstLine, c.turns ? 3 : 0) << c.name;
        stylusUp();
        Game::popState();
    }
}

// A page arrow shows its pressed look while the stylus holds its zone, its normal look otherwise:
// the next-page arrow (2, pressed 3) on a finished page with another after it (strictly inside x
// 600..733, y 100..205), the previous-page arrow (0, pressed 1) on a later page (strictly inside x
// 0..133, y 120..225).
TEST_F(DialogBoxTest, APageArrowLooksPressedWhileHeld) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    (*statics.references.uiSprites)[5] = spriteOf(markerSprite(22, kRed));
    open(2, 0, -1);
    readPage();
    ASSERT_TRUE(Game::moreDialogueText());
    struct Case {
        const char* name;
        int32_t x, y;
        std::string looks;  // normal, pressed
    };
    auto expectLooks = [this](int32_t normal, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            stylusAt(c.x, c.y, POINTER_DRAGGED);
            update();
            std::string shown;
            for (int32_t which : {normal, normal + 1}) {
                const int32_t slot = (*statics.references.dialogArrowInstances)[which];
                shown += slot >= 0 && Game::isSpriteInstanceVisible(slot) ? 'V' : '.';
            }
            EXPECT_EQ(shown, c.looks) << c.name;
            stylusUp();
        }
    };
    expectLooks(2, {
                       {"held on the next arrow", 650, 150, ".V"},
                       {"held on its zone's corner", 601, 101, ".V"},
                       {"held on its zone's far corner", 732, 204, ".V"},
                       {"held on its zone's right edge", 733, 150, "V."},
                       {"held left of it", 590, 150, "V."},
                       {"held below it", 650, 210, "V."},
                       {"held on its zone's top", 650, 100, "V."},
                       {"held on its zone's left edge", 600, 150, "V."},
                       {"held just below its zone", 650, 205, "V."},
                   });
    updateWithKeys(KEY_SELECT);
    readPage();
    ASSERT_NE(statics.dialogueFirstLine, 0);
    expectLooks(0, {
                       {"held on the previous arrow", 60, 170, ".V"},
                       {"held inside its zone's corner", 1, 121, ".V"},
                       {"held on its zone's top", 60, 120, "V."},
                       {"held right of it", 133, 170, "V."},
                       {"held below it", 60, 225, "V."},
                       {"held inside its zone's far corner", 132, 224, ".V"},
                       {"held on its zone's left edge", 0, 170, "V."},
                   });
}

TEST_F(DialogBoxTest, TheQuestionListAnswersOnlyHalfASecondAfterTheBoxOpened) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    questionWitness(false);
    open(1, 0x100, -1);
    readPage();
    update();
    ASSERT_EQ(statics.dialogQuestionsReady, 1);
    // The down button of an empty list lies at (158, 172).
    stylusAt(200, 200, POINTER_PRESSED);
    m_clock.advance(400);
    update();
    EXPECT_FALSE(pageArrowVisible(7)) << "400 ms after opening";
    m_clock.advance(100);
    update();
    EXPECT_TRUE(pageArrowVisible(7)) << "500 ms after opening";
    EXPECT_FALSE(pageArrowVisible(6));
}

TEST_F(DialogBoxTest, ThePortraitIsLoadedOnceForTheSameSpeaker) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    // Speakers 0 and 1 have portraits; 2's array stops before word 2; 3 has no array at all.
    setTips({{0, 0, kPortraitEntry}, {0, 0, kOtherPortraitEntry}, {0, 0}});
    open(1, 0, 0);
    Sprite* first = statics.references.dialogPortrait;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*statics.references.portraitCacheIds)[0], kPortraitEntry);
    Game::popState();
    EXPECT_EQ(statics.references.dialogPortrait, nullptr) << "the box closed takes its portrait away";
    open(1, 0, 0);
    EXPECT_EQ(statics.references.dialogPortrait, first) << "taken from the cache";
    Game::popState();

    open(1, 0, 1);
    Sprite* second = statics.references.dialogPortrait;
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first) << "another speaker replaces the cached one";
    EXPECT_EQ((*statics.references.portraitCacheIds)[0], kOtherPortraitEntry);
    Game::popState();

    for (int32_t speaker : {2, 3}) {
        open(1, 0, speaker);
        EXPECT_EQ(statics.references.dialogPortrait, nullptr) << "speaker " << speaker;
        updateAndPaint();
        EXPECT_EQ(statics.dialogPortraitInstance, -1) << "speaker " << speaker;
        Game::popState();
    }
    open(1, 0, 1);
    EXPECT_EQ(statics.references.dialogPortrait, second) << "speakers without a portrait left the cache as it was";
    Game::popState();

    // A box opened over one with a portrait (by a script of its frame) shows none without a speaker.
    open(1, 0, 0);
    ASSERT_NE(statics.references.dialogPortrait, nullptr);
    open(1, 0, -1);
    EXPECT_EQ(statics.references.dialogPortrait, nullptr) << "the box on top";
    updateAndPaint();
    EXPECT_EQ(statics.dialogPortraitInstance, -1) << "the box on top";
    Game::popState();
    Game::popState();
}

// The panel and its pointer: the tail sprite (ui sprite 5) shows its frame 9 on the left side, its
// frame 10 (here drawn 10 pixels further right) on the right; the panel is drawn whole whatever clip
// the level below left behind; the HUD overlay is drawn first while it is shown.
TEST_F(DialogBoxTest, ThePanelTailAndOverlayAreDrawnForTheSide) {
    SpriteDefinition tail = blockSprite(2, 0, {kRed});
    tail.elements.push_back({0, 10, 0, 0});
    for (int16_t frame = 0; frame < 11; ++frame) {
        tail.frames.push_back({1, static_cast<int16_t>(frame == 10 ? 1 : 0)});
    }
    tail.steps = {{0, 1, 0, 0, 0}};
    for (int16_t animation = 0; animation < 22; ++animation) {
        tail.animations.push_back({1, 0});
    }
    (*statics.references.uiSprites)[5] = spriteOf(tail);
    const GuiElementDefinition bar = colourRect(0x0F0, 300, 10, 4, 2);
    setLayer(GUI_LAYER_OVERLAY, {bar});
    struct Case {
        const char* name;
        int32_t flags;
        int32_t tailX;  // where the 2 x 2 tail block starts, the pointer at x 80 or 720
    };
    const Case cases[] = {
        {"left", 0x00, 80},
        {"right", 0x10, 730},
    };
    statics.viewY = 50;
    statics.viewHeight = 324;
    for (const Case& c : cases) {
        const Canvas screen = useBackBuffer();
        open(1, c.flags, 0);
        update();
        lcdui::Graphics::setClip(screen.g, 0, 0, 1, 1);
        (*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] |= 1;
        paint();
        const int32_t tailY = statics.dialogPortraitY;  // the panel's foot
        EXPECT_EQ(row(screen, 10, 298, 8), "..GGGG..") << c.name << ": the overlay";
        EXPECT_EQ(row(screen, statics.dialogBoxY - 1, 400, 2), "??") << c.name << ": the panel's top edge";
        const int32_t otherX = c.tailX == 80 ? 730 : 80;
        EXPECT_EQ(row(screen, tailY + 1, c.tailX - 2, 6), "..RR..") << c.name << ": the tail";
        EXPECT_EQ(row(screen, tailY + 1, otherX - 2, 6), "......") << c.name << ": no tail on the other side";
        // A paint of the box alone, the level below not redrawn, draws the overlay too.
        fill(screen, kBlue);
        statics.redrawBits = 0;
        (*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] |= 1;
        paint();
        EXPECT_EQ(row(screen, 10, 300, 4), "GGGG") << c.name << ": the overlay again";
        // Shaking, the tail moves with the panel: 5 to the right and 3 down.
        statics.jitterX = 5;
        statics.jitterY = 3;
        statics.redrawBits = 15;
        paint();
        statics.jitterX = 0;
        statics.jitterY = 0;
        EXPECT_EQ(row(screen, tailY + 4, c.tailX + 3, 6), "..RR..") << c.name << ": the tail shaken";
        Game::popState();
    }
}

// The text is drawn up to the screen's top row: a box standing so high that its line starts above
// the screen shows that line from row 0, whatever clip the paint before it left, in a full paint
// and in a paint of the box alone.
TEST_F(DialogBoxTest, TheTextIsDrawnFromTheScreensTopRow) {
    statics.viewY = 0;
    statics.viewHeight = 268;  // the box's first line of text from row -2 to row 7
    const Canvas screen = useBackBuffer();
    open(0, 0, -1);
    readPage();
    ASSERT_EQ(statics.dialogBoxY + statics.dialogBoxHeight / 2, 20);  // the page of three lines centred there
    for (const int32_t bits : {15, 0}) {
        fill(screen, kBlue);
        lcdui::Graphics::setClip(screen.g, 0, 0, 1, 1);
        statics.redrawBits = bits;
        paint();
        const int32_t textX = statics.dialogBoxX + 27;
        EXPECT_EQ(row(screen, 0, textX, 5), "RRRRR") << "bits " << bits;
        EXPECT_EQ(row(screen, 7, textX, 5), "RRRRR") << "bits " << bits;
        EXPECT_NE(row(screen, 8, textX, 5), "RRRRR") << "bits " << bits;
        if (bits != 0) {
            EXPECT_EQ(row(screen, 0, 400, 1), ".") << "the panel's black from row 0";
        }
    }
    Game::popState();
}

// The page arrows stand 16 pixels inside the panel's sides at its middle height; they hide while
// another state covers the box (pressed looks too) and show again when it is back on top.
TEST_F(DialogBoxTest, ThePageArrowsFollowThePanelAndTheBoxsTurnOnTop) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    (*statics.references.uiSprites)[5] = spriteOf(markerSprite(22, kRed));
    statics.viewY = 50;
    statics.viewHeight = 324;
    open(2, 0, -1);
    readPage();
    updateWithKeys(KEY_SELECT);  // page two: both arrows
    readPage();
    update();
    ShortArray* arrows = statics.references.dialogArrowInstances;
    auto shown = [arrows] {
        std::string looks;
        for (int32_t i = 0; i < 4; ++i) {
            looks += (*arrows)[i] >= 0 && Game::isSpriteInstanceVisible((*arrows)[i]) ? 'V' : '.';
        }
        return looks;
    };
    auto place = [arrows](int32_t which) {
        const int32_t slot = (*arrows)[which];
        return std::make_pair(int32_t{(*statics.references.spriteInstanceX)[slot]},
                              int32_t{(*statics.references.spriteInstanceY)[slot]});
    };
    const int32_t middle = statics.dialogBoxY + statics.dialogBoxHeight / 2;
    const int32_t right = statics.dialogBoxX + statics.dialogBoxWidth;
    EXPECT_EQ(shown(), "V.V.");
    for (int32_t which = 0; which < 4; ++which) {
        EXPECT_EQ(place(which), std::make_pair(which < 2 ? statics.dialogBoxX + 16 : right - 16, middle)) << which;
    }

    stylusAt(650, 150, POINTER_DRAGGED);  // on the next arrow: its pressed look
    update();
    stylusUp();
    ASSERT_EQ(shown(), "V..V");
    Game::dialogBoxState(level(), MSG_DEACTIVATE);
    EXPECT_EQ(shown(), "....") << "covered";
    Game::dialogBoxState(level(), MSG_ACTIVATE);
    EXPECT_EQ(shown(), "VVVV") << "on top again, before the keys pick each arrow's look";
}

// In an interrogation the question layer is the box's layer, and once the list is up its pair's left
// entry is the choose key and the pair gives the soft keys. The select key carries out the chosen question's action (here: close); a
// tap outside the list does not.
TEST_F(DialogBoxTest, TheQuestionListChoosesByTheSelectKey) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    giveQuestions(kTwoQuestions);
    struct Case {
        const char* name;
        int32_t keys;
        int32_t tapX;  // -1: no tap
        int32_t tapY;
        bool chosen;
    };
    const Case cases[] = {
        {"the select key", KEY_SELECT, -1, 0, true},
        {"a tap beside the list", 0, 400, 440, false},
        {"a tap on the left soft key's zone, which has no entry", 0, 50, 440, false},
        {"nothing", 0, -1, 0, false},
    };
    (*static_cast<ShortArray*>((*statics.references.softkeyPairs)[GUI_LAYER_QUESTION]))[0] = 12;
    (*static_cast<ShortArray*>((*statics.references.softkeyPairs)[GUI_LAYER_QUESTION]))[2] = 7;  // not a soft key
    for (const Case& c : cases) {
        openWithTheQuestionsUp();
        ASSERT_EQ(statics.dialogQuestionsReady, 1) << c.name;
        EXPECT_EQ((*statics.references.stateLayer)[level()], GUI_LAYER_QUESTION) << c.name;
        EXPECT_EQ((*static_cast<ShortArray*>((*statics.references.softkeyPairs)[GUI_LAYER_QUESTION]))[1], 5)
            << c.name << ": the choose key";
        EXPECT_EQ((std::vector<int32_t>{statics.rightSoftkey, statics.leftSoftkey}), (std::vector<int32_t>{12, 0}))
            << c.name << ": the layer's pair, right then left (the choose key shown as the first entry)";
        if (c.tapX >= 0) {
            stylusAt(c.tapX, c.tapY, POINTER_RELEASED);
        }
        updateWithKeys(c.keys);
        stylusUp();
        EXPECT_EQ(Game::topStateId(), c.chosen ? STATE_LOCATION_VIEW : STATE_DIALOG_BOX) << c.name;
        if (Game::topStateId() == STATE_DIALOG_BOX) {
            Game::popState();
        }
    }
}

// A tap on the question list's rows (x from the layout's x over its width, y from its first row's
// y over 57 per row less 15, edges included) chooses the selected question; one beside them does not,
// nor one anywhere without a layout.
TEST_F(DialogBoxTest, TheQuestionListChoosesByATapOnItsRows) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    giveQuestions(kTwoQuestions);
    IntArray* layout = intArrayOf({300, 450, 300});  // two rows: x 450..750, y 300..399
    statics.references.interrogationLayout = layout;
    struct Case {
        int32_t x, y;
        bool chosen;
    };
    const Case cases[] = {
        {600, 350, true},  {450, 300, true},  {750, 399, true},  {449, 350, false},
        {751, 350, false}, {600, 299, false}, {600, 400, false},
    };
    for (const Case& c : cases) {
        openWithTheQuestionsUp();
        ASSERT_EQ(statics.dialogQuestionsReady, 1);
        stylusAt(c.x, c.y, POINTER_RELEASED);
        update();
        stylusUp();
        EXPECT_EQ(Game::topStateId(), c.chosen ? STATE_LOCATION_VIEW : STATE_DIALOG_BOX)
            << "a tap at " << c.x << ", " << c.y;
        if (Game::topStateId() == STATE_DIALOG_BOX) {
            Game::popState();
        }
    }

    // Without a layout the rows have no width: a tap at the screen's left edge chooses nothing.
    statics.references.interrogationLayout = nullptr;
    questionWitness(false);
    open(1, 0x100, -1);
    readPage();
    m_clock.advance(500);
    update();
    stylusAt(1, 20, POINTER_RELEASED);
    update();
    stylusUp();
    EXPECT_EQ(Game::topStateId(), STATE_DIALOG_BOX) << "no layout";
}

// While the stylus holds the question list's area (its rows' x and width, 57 a row less 15 from the
// rows' top; strictly inside) the select key chooses nothing; held anywhere else it chooses. Two rows:
// x 450..750, y 300..399.
TEST_F(DialogBoxTest, TheStylusHeldOnTheQuestionListKeepsTheSelectKeyBack) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    giveQuestions(kTwoQuestions);
    IntArray* layout = intArrayOf({300, 450, 300});
    statics.references.interrogationLayout = layout;
    struct Case {
        int32_t x, y;
        bool chosen;
    };
    const Case cases[] = {
        {600, 390, false}, {451, 390, false}, {749, 390, false}, {600, 398, false}, {600, 301, false},
        {450, 390, true},  {750, 390, true},  {600, 399, true},  {600, 300, true},  {600, 500, true},
    };
    for (const Case& c : cases) {
        openWithTheQuestionsUp();
        ASSERT_EQ(statics.dialogQuestionsReady, 1);
        stylusAt(c.x, c.y, POINTER_PRESSED);
        updateWithKeys(KEY_SELECT);
        stylusUp();
        EXPECT_EQ(Game::topStateId(), c.chosen ? STATE_LOCATION_VIEW : STATE_DIALOG_BOX)
            << "the stylus held at " << c.x << ", " << c.y;
        if (Game::topStateId() == STATE_DIALOG_BOX) {
            Game::popState();
        }
    }
}

// The right soft key of a dialogue: the witness's while one is questioned, the map's on the map,
// the plain dialogue's elsewhere, and no left one; the bar's buttons are hidden while it is up.
TEST_F(DialogBoxTest, TheRightSoftkeyFollowsWhereTheDialogueIs) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    struct Case {
        const char* name;
        int32_t witness;
        int32_t location;
        int32_t softkey;
    };
    const Case cases[] = {
        {"an ordinary location", -1, 2, 8},
        {"the map", -1, 1, 9},
        {"a witness questioned", 0, 2, 10},
        {"a witness questioned on the map", 0, 1, 10},
    };
    for (const Case& c : cases) {
        statics.currentWitness = c.witness;
        statics.currentLocation = c.location;
        for (int32_t element : {GUI_BAR_LEFT_BUTTON, GUI_BAR_RIGHT_BUTTON}) {
            Game::showElement(GUI_LAYER_BAR, element);
        }
        open(1, 0, -1);
        update();
        EXPECT_EQ(statics.rightSoftkey, c.softkey) << c.name;
        EXPECT_EQ(statics.leftSoftkey, 0) << c.name << ": no left soft key";
        EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON)) << c.name << ": the bar's buttons go";
        EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON)) << c.name << ": the bar's buttons go";
        Game::popState();
    }
    statics.currentWitness = -1;
}

// The sign that asks to go on, shown once the last page is read near the panel's lower right
// corner, goes with the box: closing boxes leaves no instance behind.
TEST_F(DialogBoxTest, ClosingTheBoxEndsItsNextSign) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    (*statics.references.uiSprites)[2] = spriteOf(markerSprite(22, kRed));
    Game::updateSpriteInstances(-1);
    Game::updateSpriteInstances(-1);
    const int32_t before = statics.spriteInstanceCount;
    for (int32_t box = 0; box < 3; ++box) {
        open(1, 0, -1);
        readPage();
        paint();
        ASSERT_GE(statics.dialogNextInstance, 0) << "the sign is up";
        // It stands 61 pixels inside the panel's right side and 35 above its foot.
        EXPECT_EQ((*statics.references.spriteInstanceX)[statics.dialogNextInstance],
                  statics.dialogBoxX + statics.dialogBoxWidth - 61);
        EXPECT_EQ((*statics.references.spriteInstanceY)[statics.dialogNextInstance],
                  statics.dialogBoxY + statics.dialogBoxHeight - 35);
        EXPECT_EQ(Game::getSpriteInstanceSprite(statics.dialogNextInstance),
                  (*statics.references.uiSprites)[2]) << "the sign's own instance";
        Game::popState();
        EXPECT_EQ(statics.dialogNextInstance, -1) << "none for the next box to move";
        Game::updateSpriteInstances(-1);  // ended instances are marked removed,
        Game::updateSpriteInstances(-1);  // then released
    }
    EXPECT_EQ(statics.spriteInstanceCount, before);
}

// Going back from the last page, the sign goes: there is more to read again.
TEST_F(DialogBoxTest, GoingBackFromTheLastPageEndsTheNextSign) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    (*statics.references.uiSprites)[2] = spriteOf(markerSprite(22, kRed));
    Game::updateSpriteInstances(-1);
    Game::updateSpriteInstances(-1);
    const int32_t before = statics.spriteInstanceCount;
    open(2, 0, -1);
    readPage();
    for (int32_t page = 1; page < 5 && Game::moreDialogueText(); ++page) {
        updateWithKeys(KEY_SELECT);
        readPage();
    }
    ASSERT_FALSE(Game::moreDialogueText());
    ASSERT_GE(statics.dialogNextInstance, 0) << "the sign is up on the last page";
    updateWithKeys(KEY_LEFT);
    readPage();
    ASSERT_TRUE(Game::moreDialogueText());
    EXPECT_EQ(statics.dialogNextInstance, -1);
    Game::updateSpriteInstances(-1);
    Game::updateSpriteInstances(-1);
    EXPECT_EQ(statics.spriteInstanceCount, before + 4) << "only the page arrows are left";
    Game::popState();
}

std::vector<StateCall> g_paints;
int32_t g_bitsDuringPaint = -1;
int32_t g_arrow = -1;

// While the level below paints, what it lays out of the screen on top (here the scroll arrows) stays
// as the top left it; once the top is painting again, its arrows move with its list.
TEST_F(DialogBoxTest, PaintingTheLevelBelowRaisesTheDepthAndClearsTheBitsAfterwards) {
    makeMarkers();
    g_arrow = (*statics.references.markerInstances)[4];
    auto arrowAt = [] {
        return std::vector<int32_t>{(*statics.references.spriteInstanceX)[g_arrow],
                                    (*statics.references.spriteInstanceY)[g_arrow]};
    };
    Game::placeScrollArrows(12, 20, 6, 100, true, false, g_arrow, -1);
    (*statics.references.stateLayer)[0] = GUI_PAGE_OPTIONS;
    (*statics.references.guiRedrawMode)[GUI_PAGE_OPTIONS] = 0;
    g_paints.clear();
    Game::stateObserver = [](int32_t id, int32_t level, int32_t message) {
        g_paints.emplace_back(id, level, message);
        Game::placeScrollArrows(40, 60, 6, 100, true, false, g_arrow, -1);
        // Kept: which parts to draw again is the paint's input, seen nowhere but in what it draws.
        g_bitsDuringPaint = statics.redrawBits;
    };
    statics.redrawBits = 0;
    Game::paintLevelBelow(1, 3);
    Game::stateObserver = nullptr;
    EXPECT_EQ(g_paints, (std::vector<StateCall>{{STATE_LOCATION_VIEW, 0, MSG_PAINT}}));
    EXPECT_EQ(arrowAt(), (std::vector<int32_t>{12, 20})) << "the level below leaves the arrows";
    EXPECT_EQ(g_bitsDuringPaint, 3);
    Game::placeScrollArrows(40, 60, 6, 100, true, false, g_arrow, -1);
    EXPECT_EQ(arrowAt(), (std::vector<int32_t>{40, 60})) << "the top moves them again";
    EXPECT_EQ(statics.redrawBits, 0);
    EXPECT_EQ((*statics.references.guiRedrawMode)[GUI_PAGE_OPTIONS] & GUI_REDRAW_FULL, GUI_REDRAW_FULL);

    g_paints.clear();
    Game::stateObserver = [](int32_t id, int32_t level, int32_t message) { g_paints.emplace_back(id, level, message); };
    Game::paintLevelBelow(0, 15);
    Game::stateObserver = nullptr;
    EXPECT_TRUE(g_paints.empty()) << "level 0 has nothing below it";
    EXPECT_EQ(statics.redrawBits, 0);
}

// The speaker's portrait stands at its own place: per speaker (0 to 6; others as 0) an x offset from
// the box's side (from the left, from the right, or centred) and a height above the view's foot, or
// above the focus view's foot (388) over a focus view; on the left it is mirrored to face the panel.
// It plays the animation the box was opened with (none given, -1, is the first).
TEST_F(DialogBoxTest, EachSpeakersPortraitStandsInItsPlace) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    setTips(std::vector<std::vector<int16_t>>(8, {0, 0, kPortraitEntry}));
    statics.viewY = 50;
    statics.viewHeight = 324;
    struct Case {
        int32_t speaker;
        int32_t flags;  // the side
        int32_t focusLayer;
        int32_t x, y;
        int32_t animation = 0, played = 0;
    };
    const Case cases[] = {
        {0, 0x00, -1, 169, 374 - 189},         {1, 0x10, -1, 800 - 143, 374 - 201},
        {2, 0x20, -1, (800 - 213) / 2, 374 - 190}, {3, 0x00, -1, 192, 374 - 189},
        {4, 0x10, -1, 800 - 146, 374 - 185},   {5, 0x20, -1, (800 - 181) / 2, 374 - 195},
        {6, 0x00, -1, 167, 374 - 187},         {7, 0x00, -1, 169, 374 - 189},
        {1, 0x00, 3, 143, 388 - 201},          {6, 0x10, 3, 800 - 167, 388 - 187},
        {0, 0x00, -1, 169, 374 - 189, 2, 2},   {0, 0x00, -1, 169, 374 - 189, -1, 0},
    };
    for (const Case& c : cases) {
        statics.focusLayer = c.focusLayer;
        open(1, c.flags, c.speaker, 750, c.animation);
        updateAndPaint();
        const int32_t instance = statics.dialogPortraitInstance;
        ASSERT_NE(instance, -1) << "speaker " << c.speaker;
        EXPECT_EQ((std::vector<int32_t>{(*statics.references.spriteInstanceX)[instance],
                                        (*statics.references.spriteInstanceY)[instance],
                                        (*statics.references.spriteInstanceTransform)[instance],
                                        (*statics.references.spriteInstanceAnimation)[instance]}),
                  (std::vector<int32_t>{c.x, c.y, c.flags == 0x00 ? 1 : 0, c.played}))
            << "speaker " << c.speaker << ", side " << c.flags << ", focus layer " << c.focusLayer
            << ", animation " << c.animation;
        Game::popState();
    }
    statics.focusLayer = -1;
}

// While a witness is questioned the bar names the questions with their icon (5), and once the list
// is up its up and down buttons (page arrows 4 and 6, pressed looks 5 and 7) follow the stylus, and
// the stylus held on a row selects it.
TEST_F(DialogBoxTest, TheQuestionListsButtonsAndRowsFollowTheStylus) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    giveQuestions(kTwoQuestions);
    IntArray* layout = intArrayOf({300, 250, 400});  // the rows' first y, their x and width
    statics.references.interrogationLayout = layout;
    struct Case {
        const char* name;
        int32_t x, y;  // the stylus held there; -1 none
        std::vector<bool> shown;  // page arrows 4 to 7
        int32_t from, selection;  // the list's selection before and after
    };
    // Two rows: the down button lies at 172 + 57 * 2.
    const Case cases[] = {
        {"no stylus", -1, -1, {true, false, true, false}, 1, 1},
        {"on the up button", 158 + 40, 112 + 30, {false, true, true, false}, 1, 1},
        {"inside the up button's left edge", 159, 112 + 30, {false, true, true, false}, 1, 1},
        {"on the up button's left edge", 158, 112 + 30, {true, false, true, false}, 1, 1},
        {"inside the up button's right edge", 158 + 92, 112 + 30, {false, true, true, false}, 1, 1},
        {"on the up button's right edge", 158 + 93, 112 + 30, {true, false, true, false}, 1, 1},
        {"inside the down button's left edge", 159, 286 + 30, {true, false, false, true}, 1, 1},
        {"on the down button", 158 + 40, 286 + 30, {true, false, false, true}, 1, 1},
        {"on the down button's top line", 158 + 40, 286, {true, false, true, false}, 1, 1},
        {"on the down button's last inner line", 158 + 40, 286 + 59, {true, false, false, true}, 1, 1},
        {"on the up button's top line", 158 + 40, 112, {true, false, true, false}, 1, 1},
        {"on the up button's last inner line", 158 + 40, 112 + 59, {false, true, true, false}, 1, 1},
        {"on the second row", 400, 300 + 38 + 10, {true, false, true, false}, 0, 1},
        {"on the first row", 400, 300 + 10, {true, false, true, false}, 1, 0},
        {"on the first row near its left end", 252, 300 + 10, {true, false, true, false}, 1, 0},
        {"on the first row's first inner line", 400, 301, {true, false, true, false}, 1, 0},
        {"on the first row's last inner line, which the second overlaps", 400, 344, {true, false, true, false}, 1, 0},
        {"past the first row's last inner line", 400, 345, {true, false, true, false}, 0, 1},
    };
    for (const Case& c : cases) {
        questionWitness(false);
        open(1, 0x100, -1);
        update();
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE), 5) << c.name << ": the questions' icon";
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT), 0x150B) << c.name;
        readPage();
        m_clock.advance(500);
        update();
        ASSERT_EQ(statics.dialogQuestionsReady, 1) << c.name;
        (*statics.references.drawListSelection)[0] = c.from;
        if (c.x >= 0) {
            stylusAt(c.x, c.y, POINTER_PRESSED);
        }
        update();
        stylusUp();
        std::vector<bool> shown;
        for (int32_t arrow = 4; arrow < 8; ++arrow) {
            shown.push_back(pageArrowVisible(arrow));
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ((*statics.references.drawListSelection)[0], c.selection) << c.name;
        Game::popState();
    }
}

// Once the question list is up the up and down keys step its selection round the list; a step that
// changes it has the list drawn again.
TEST_F(DialogBoxTest, TheQuestionListsKeysStepItsSelectionRound) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    struct Case {
        const char* name;
        std::vector<int16_t> questions;
        int32_t from, keys, to;
        bool redrawn;
    };
    const std::vector<int16_t> two = kTwoQuestions;
    const Case cases[] = {
        {"down", two, 0, KEY_DOWN, 1, true},
        {"up", two, 1, KEY_UP, 0, true},
        {"down from the last", two, 1, KEY_DOWN, 0, true},
        {"up from the first", two, 0, KEY_UP, 1, true},
        {"up among three", {4, 1, ACTION_CLOSE, 0, 4, 2, ACTION_CLOSE, 0, 4, 3, ACTION_CLOSE, 0}, 1, KEY_UP, 0, true},
        {"a single question", {4, 1, ACTION_CLOSE, 0}, 0, KEY_DOWN, 0, false},
    };
    for (const Case& c : cases) {
        giveQuestions(c.questions);
        openWithTheQuestionsUp();
        ASSERT_EQ(statics.dialogQuestionsReady, 1) << c.name;
        (*statics.references.drawListSelection)[0] = c.from;
        (*statics.references.guiRedrawMode)[GUI_LAYER_QUESTION] = 0;
        updateWithKeys(c.keys);
        EXPECT_EQ((*statics.references.drawListSelection)[0], c.to) << c.name;
        EXPECT_EQ(((*statics.references.guiRedrawMode)[GUI_LAYER_QUESTION] & GUI_REDRAW_FULL) != 0, c.redrawn)
            << c.name;
        Game::popState();
    }
}

// A tap on the question list's up button (x 158..251, y 112..172, edges included) steps its selection
// up, one on its down button (same x, from y 172 + 57 per row shown, 60 high) steps it down; a tap a
// pixel beside either does neither. At most three rows count, however long the list.
TEST_F(DialogBoxTest, TheQuestionListsButtonsAnswerTapsToTheirEdges) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    giveQuestions({4, 1, ACTION_CLOSE, 0, 4, 2, ACTION_CLOSE, 0, 4, 3, ACTION_CLOSE, 0, 4, 4, ACTION_CLOSE, 0});
    IntArray* layout = intArrayOf({300, 450, 300});  // the rows stand clear of the buttons
    statics.references.interrogationLayout = layout;
    struct Case {
        int32_t x, y;
        int32_t selection;  // from the middle row, 1
    };
    // Four questions, of which three rows are shown: the down button lies at 172 + 57 * 3 = 343.
    const Case cases[] = {
        {158, 112, 0}, {251, 172, 0}, {251, 112, 0}, {158, 172, 0}, {157, 140, 1}, {252, 140, 1},
        {200, 111, 1}, {200, 173, 1}, {158, 343, 2}, {251, 403, 2}, {251, 343, 2}, {158, 403, 2},
        {157, 370, 1}, {252, 370, 1}, {200, 342, 1}, {200, 404, 1},
    };
    for (const Case& c : cases) {
        openWithTheQuestionsUp();
        ASSERT_EQ(statics.dialogQuestionsReady, 1);
        (*statics.references.drawListSelection)[0] = 1;
        stylusAt(c.x, c.y, POINTER_RELEASED);
        update();
        stylusUp();
        EXPECT_EQ((*statics.references.drawListSelection)[0], c.selection) << "a tap at " << c.x << ", " << c.y;
        ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX) << "a tap at " << c.x << ", " << c.y;
        Game::popState();
    }
}

// Until its list is up a question box offers no choice: the question layer's pair has no choose key
// on the left, even where the data gives the pair no left entry at all. Closed, it leaves the pair
// with the choose key for the questioning screen under it.
TEST_F(DialogBoxTest, AQuestionBoxOffersNoChoiceUntilItsListIsUp) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    auto* pair = static_cast<ShortArray*>((*statics.references.softkeyPairs)[GUI_LAYER_QUESTION]);
    ASSERT_EQ((*pair)[1], -1) << "the data's pair";
    questionWitness(false);
    open(1, 0x100, -1);
    update();
    EXPECT_EQ((*static_cast<ShortArray*>((*statics.references.softkeyPairs)[GUI_LAYER_QUESTION]))[1], 0);
    EXPECT_EQ(statics.leftSoftkey, 0) << "the left soft key is the first entry, not none";
    Game::popState();
    EXPECT_EQ((*static_cast<ShortArray*>((*statics.references.softkeyPairs)[GUI_LAYER_QUESTION]))[1], 5)
        << "closed, the box leaves the question layer its choose key";
}

// While the list is up the question layer's pair gives the soft keys on every frame, whatever set
// others meanwhile.
TEST_F(DialogBoxTest, WhileTheListIsUpItsPairKeepsTheSoftkeys) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    (*static_cast<ShortArray*>((*statics.references.softkeyPairs)[GUI_LAYER_QUESTION]))[0] = 12;
    questionWitness(false);
    open(1, 0x100, -1);
    readPage();
    m_clock.advance(500);
    update();
    ASSERT_EQ(statics.rightSoftkey, 12);
    Game::setSoftkeys(8, 0);  // as a page set up again would
    statics.fullRedrawFrames = 0;  // none of the frames that set every layer's soft keys anew
    update();
    EXPECT_EQ((std::vector<int32_t>{statics.rightSoftkey, statics.leftSoftkey}), (std::vector<int32_t>{12, 0}));
    Game::popState();
}

// Where the data gives the question layer no soft key pair at all, the list coming up shows no soft
// keys.
TEST_F(DialogBoxTest, AQuestionLayerWithoutASoftkeyPairShowsNoSoftkeys) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    (*statics.references.softkeyPairs)[GUI_LAYER_QUESTION] = nullptr;
    questionWitness(false);
    open(1, 0x100, -1);
    readPage();
    statics.fullRedrawFrames = 0;  // none of the frames that set every layer's soft keys anew
    m_clock.advance(500);
    update();
    ASSERT_EQ(statics.dialogQuestionsReady, 1);
    EXPECT_EQ((std::vector<int32_t>{statics.rightSoftkey, statics.leftSoftkey}), (std::vector<int32_t>{-1, -1}));
    Game::popState();
}

// In an interrogation the question layer is drawn over the box (on the right side shifted left) while
// the topic is open and its questions are ready, or while a question is highlighted; not before, and
// not once the topic is solved.
TEST_F(DialogBoxTest, TheQuestionLayerIsDrawnWhileTheTopicsQuestionsAreUp) {
    std::vector<GuiElementDefinition> layer(17);
    layer[5] = colourRect(0x0F0, 700, 20, 4, 2);
    setLayer(GUI_LAYER_QUESTION, layer);
    makeMarkers();
    struct Case {
        const char* name;
        bool solved;
        bool read;  // the last page read: the questions ready
        int8_t highlighted;
        bool drawn;
    };
    const Case cases[] = {
        {"the questions ready", false, true, 0, true},
        {"the page still being read", false, false, 0, false},
        {"a question highlighted meanwhile", false, false, 1, true},
        {"the topic solved", true, true, 0, false},
        {"the topic solved, a question highlighted", true, true, 1, false},
    };
    for (const Case& c : cases) {
        const Canvas screen = useBackBuffer();
        questionWitness(c.solved);
        statics.questionHighlighted = c.highlighted;
        open(1, 0x100 | 0x10, -1);  // on the right: the layer is shifted 394 to the left
        if (c.read) {
            readPage();
        }
        update();
        (*statics.references.guiRedrawMode)[GUI_LAYER_QUESTION] |= GUI_REDRAW_FULL;
        paint();
        EXPECT_EQ(row(screen, 21, 306, 4) == "GGGG", c.drawn) << c.name;
        Game::popState();
    }
    statics.questionHighlighted = 0;
}

// Painting the box changes the looks of no instance but its own.
TEST_F(DialogBoxTest, PaintingTheBoxLeavesOtherInstancesAsTheyWere) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    Sprite* marker = spriteOf(markerSprite(22, kRed));
    std::vector<int32_t> others;
    for (int32_t i = 0; i < 4; ++i) {
        others.push_back(Game::newSpriteInstance(marker, 0, 0, 0, 0, 0, END_HOLD, false));
        Game::setSpriteInstanceVisible(others.back(), i % 2 == 0);
    }
    ASSERT_NE(std::find(others.begin(), others.end(), 1), others.end()) << "slot 1 among them";
    setTips({{0, 0, kPortraitEntry}});
    open(1, 0, 0);
    update();
    statics.redrawBits = 15;
    paint();
    ASSERT_GE(statics.dialogPortraitInstance, 0) << "the box's own portrait";
    std::vector<bool> shown;
    for (int32_t slot : others) {
        shown.push_back(Game::isSpriteInstanceVisible(slot));
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
    Game::popState();
}

// On a later page a tap in the Back zone (x 0..133, y 90..195, edges included) goes back a page; a tap
// beside it, still in the scene band, turns the page on like Continue.
TEST_F(DialogBoxTest, TheBackZoneToItsEdges) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    struct Case {
        int32_t x, y;
        int32_t firstLine;  // after the tap, from line 3 (the next page starts at 5)
    };
    const Case cases[] = {
        {60, 150, 0}, {0, 90, 0}, {133, 195, 0}, {60, 196, 5}, {134, 150, 5}, {60, 89, 5},
    };
    for (const Case& c : cases) {
        open(2, 0, -1);
        readPage();
        updateWithKeys(KEY_SELECT);
        readPage();
        ASSERT_EQ(statics.dialogueFirstLine, 3);
        stylusAt(c.x, c.y, POINTER_RELEASED);
        update();
        stylusUp();
        EXPECT_EQ(statics.dialogueFirstLine, c.firstLine) << "a tap at " << c.x << ", " << c.y;
        Game::popState();
    }
}

// At the station the view turns to the speaker: speakers from 4 on stand 60 to the right of the
// middle, the others in it; a box without a speaker leaves the view where it was. In a scene smaller
// than the view that point lies past the far bounds, and the view takes them.
TEST_F(DialogBoxTest, AtTheStationTheViewTurnsToTheSpeaker) {
    setTips(std::vector<std::vector<int16_t>>(6, {0, 0, kPortraitEntry}));
    statics.stationOpen = 1;
    statics.viewWidth = 400;
    statics.viewHeight = 300;
    statics.scrollLeft = 0;
    struct Case {
        int32_t speaker;
        int32_t centreX;
        int32_t centreY;
        int32_t scrollRight = 2000, sceneHeight = 1000;  // room to move: the view comes to half its height down
    };
    const Case cases[] = {
        {3, 200, 150}, {4, 260, 150}, {5, 260, 150}, {0, 200, 150}, {-1, 123, 123},
        {3, 100, 50, 300, 200}, {4, 100, 50, 300, 200},
    };
    for (const Case& c : cases) {
        statics.scrollRight = c.scrollRight;
        statics.sceneHeight = c.sceneHeight;
        statics.viewCentreX = 123;
        statics.viewCentreY = 123;
        open(1, 0, c.speaker);
        EXPECT_EQ(statics.viewCentreX, c.centreX) << "speaker " << c.speaker;
        EXPECT_EQ(statics.viewCentreY, c.centreY) << "speaker " << c.speaker;
        Game::popState();
    }
    statics.stationOpen = 0;
}

// The box takes the scene's cursor away while it is up.
TEST_F(DialogBoxTest, TheBoxHidesTheCursor) {
    statics.cursorOff = 0;
    statics.hintWord &= ~HINT_CURSOR_HIDDEN;
    open(1, 0, -1);
    update();
    EXPECT_NE(statics.hintWord & HINT_CURSOR_HIDDEN, 0);
}

// Opening a box puts every font back on its first palette, whatever a screen before left them on.
TEST_F(DialogBoxTest, OpeningTheBoxPutsTheFontsOnTheirFirstPalette) {
    ObjectArray* fonts = statics.references.fonts;
    ASSERT_NE(fonts, nullptr);
    ASSERT_GE(fonts->length, 2);
    for (int32_t font = 0; font < fonts->length; ++font) {
        if (auto* sprite = static_cast<Sprite*>((*fonts)[font]); sprite != nullptr) {
            Sprite::setCurrentPalette(sprite, 1);
        }
    }
    open(1, 0, -1);
    for (int32_t font = 0; font < fonts->length; ++font) {
        if (auto* sprite = static_cast<Sprite*>((*fonts)[font]); sprite != nullptr) {
            EXPECT_EQ(Sprite::getCurrentPalette(sprite), 0) << font;
        }
    }
}

// The question list answers the stylus only once the whole half second has passed since the box
// opened, and again since it came back on top after another screen.
TEST_F(DialogBoxTest, TheQuestionListWaitsTheWholeHalfSecond) {
    for (const bool comesBack : {false, true}) {
        const std::string since = comesBack ? " after coming back" : " after opening";
        [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
        makeMarkers();
        questionWitness(false);
        open(1, 0x100, -1);
        readPage();
        if (comesBack) {
            update();
            m_clock.advance(2000);
            Game::pushState(STATE_UNHANDLED_9);
            Game::popState();
            readPage();  // back on top, the page set up again and read
        } else {
            update();
        }
        stylusAt(200, 200, POINTER_PRESSED);  // on the empty list's down button
        m_clock.advance(499);
        update();
        EXPECT_FALSE(pageArrowVisible(7)) << "499 ms" << since;
        m_clock.advance(1);
        update();
        EXPECT_TRUE(pageArrowVisible(7)) << "500 ms" << since;
        stylusUp();
        Game::popState();
    }
}

// Questioning on a topic: while it is open the list is up (element 0 of the question layer) and the
// last page has no next sign; once solved the list is hidden and the sign is up. A question chosen
// with an action that leaves the box up takes the list's frame and buttons away.
TEST_F(DialogBoxTest, TheTopicsStateGivesTheListOrTheNextSign) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    (*statics.references.uiSprites)[2] = spriteOf(markerSprite(22, kRed));
    for (bool solved : {false, true}) {
        questionWitness(solved);
        Game::hideElement(GUI_LAYER_QUESTION, 0);
        if (solved) {
            Game::showElement(GUI_LAYER_QUESTION, 0);
        }
        open(1, 0x100, -1);
        readPage();
        update();
        paint();
        EXPECT_EQ(Game::isElementVisible(GUI_LAYER_QUESTION, 0), !solved) << "solved " << solved;
        EXPECT_EQ(statics.dialogNextInstance >= 0, solved) << "solved " << solved;
        Game::popState();
    }

    giveQuestions({4, 1, -1, 0});
    questionWitness(false);
    open(1, 0x100, -1);
    readPage();
    m_clock.advance(500);
    update();
    ASSERT_TRUE(pageArrowVisible(4));
    ASSERT_TRUE(Game::isElementVisible(GUI_LAYER_QUESTION, 1));
    updateWithKeys(KEY_SELECT);
    ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
    EXPECT_EQ((std::vector<bool>{pageArrowVisible(4), pageArrowVisible(5), pageArrowVisible(6), pageArrowVisible(7)}),
              std::vector<bool>(4, false));
    EXPECT_FALSE(Game::isElementVisible(GUI_LAYER_QUESTION, 1)) << "the list's frame";
    Game::popState();
}

// A speaker whose portrait is data entry 0 still has it loaded and shown.
TEST_F(DialogBoxTest, APortraitOfTheFirstDataEntryIsShown) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    ByteArray* packs = statics.references.entryPack;
    IntArray* indices = statics.references.entryIndex;
    const int32_t pack = (*packs)[0];
    const int32_t index = (*indices)[0];
    (*packs)[0] = (*packs)[kPortraitEntry];
    (*indices)[0] = (*indices)[kPortraitEntry];  // entry 0 reads as the portrait
    setTips({{0, 0, 0}});
    open(1, 0, 0);
    (*packs)[0] = pack;
    (*indices)[0] = index;
    EXPECT_NE(statics.references.dialogPortrait, nullptr);
    EXPECT_EQ((*statics.references.portraitCacheIds)[0], 0);
    updateAndPaint();
    EXPECT_NE(statics.dialogPortraitInstance, -1);
    Game::popState();
}

// A portrait cache slot out of the cache's range reads as its first slot.
TEST_F(DialogBoxTest, APortraitCacheSlotOutOfRangeIsTheFirst) {
    setTips({{0, 0, kPortraitEntry}});
    statics.portraitCacheSlot = 3;
    open(1, 0, 0);
    EXPECT_NE(statics.references.dialogPortrait, nullptr);
    EXPECT_EQ((*statics.references.portraitCacheIds)[0], kPortraitEntry);
    EXPECT_EQ(statics.portraitCacheSlot, 0);
    Game::popState();
}

// The page arrows of a box with pages to turn go with the box: closing it leaves no instance behind.
TEST_F(DialogBoxTest, ClosingTheBoxEndsItsPageArrows) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    for (int32_t sprite = 0; sprite < statics.references.uiSprites->length; ++sprite) {
        if ((*statics.references.uiSprites)[sprite] == nullptr) {
            (*statics.references.uiSprites)[sprite] = spriteOf(markerSprite(22, kRed));
        }
    }
    Game::updateSpriteInstances(-1);
    Game::updateSpriteInstances(-1);
    const int32_t before = statics.spriteInstanceCount;
    open(2, 0, -1);
    readPage();
    updateWithKeys(KEY_SELECT);  // the second page: arrows both ways
    readPage();
    int32_t arrows = 0;
    for (int32_t i = 0; i < statics.references.dialogArrowInstances->length; ++i) {
        arrows += (*statics.references.dialogArrowInstances)[i] >= 0 ? 1 : 0;
    }
    ASSERT_GT(arrows, 0);
    Game::popState();
    Game::updateSpriteInstances(-1);
    Game::updateSpriteInstances(-1);
    EXPECT_EQ(statics.spriteInstanceCount, before);
}

// While the screen shakes the panel moves with it, and a box without a speaker still has no tail (the
// pointer's place, -1, moved by the shake would otherwise name a point).
TEST_F(DialogBoxTest, ABoxWithoutASpeakerHasNoTailWhileShaking) {
    SpriteDefinition tail = blockSprite(2, 0, {kRed});
    for (int16_t frame = 0; frame < 11; ++frame) {
        tail.frames.push_back({1, 0});
    }
    tail.steps = {{0, 1, 0, 0, 0}};
    for (int16_t animation = 0; animation < 22; ++animation) {
        tail.animations.push_back({1, 0});
    }
    (*statics.references.uiSprites)[5] = spriteOf(tail);
    statics.viewY = 50;
    statics.viewHeight = 324;
    const Canvas screen = useBackBuffer();
    open(1, 0x00, -1);
    update();
    statics.jitterX = 5;
    statics.jitterY = 3;
    statics.redrawBits = 15;
    paint();
    statics.jitterX = 0;
    statics.jitterY = 0;
    // The panel's top border, at the box's top less 1 when still, moves 3 down with the shake.
    EXPECT_EQ(row(screen, statics.dialogBoxY + 2, 400, 1), "?");
    EXPECT_EQ(row(screen, statics.dialogBoxY + 1, 400, 1), ".");
    const int32_t middle = statics.dialogBoxY + statics.dialogBoxHeight / 2;
    // The panel's left border, at 24 when still, moves 5 to the right with the shake.
    EXPECT_EQ(row(screen, middle, 10, 30), "...................?..........");
    // Left of the panel (which starts at 25 + 5), where such a tail would stand.
    int32_t red = 0;
    for (int32_t y = 0; y < kGameHeight; ++y) {
        for (int32_t x = 0; x < 25; ++x) {
            red += screen.pixel(x, y) == kRed565 ? 1 : 0;
        }
    }
    EXPECT_EQ(red, 0);
}

// A script's jitter (command 139 of 4 script units, 10 ticks, and amplitude 3) shakes the panel: on
// tick t, with step = t * 12 / 30, it stands step % 4 to the right and (step + 1) % 3 down; the tick
// after its duration puts it back and tells the scripts the jitter has ended.
TEST_F(DialogBoxTest, AScriptsJitterShakesThePanelForItsDurationByItsAmplitude) {
    statics.viewY = 50;
    statics.viewHeight = 324;
    Canvas screen = useBackBuffer();
    open(1, 0x00, -1);
    update();
    ScriptTrack track;
    track.keyframes = {{0, {scriptCommand(OP_START_JITTER, {4, 3})}}, {50, {}}};
    Game::loadScripts(byteArrayOf(buildScripts({{40, {track}}})));
    Game::runScript(40);
    Game::scriptTick();
    // Where the panel's left border (column 24 when still) and top border (the box's top less 1)
    // are drawn on the next tick, as "right,down".
    const int32_t middle = statics.dialogBoxY + statics.dialogBoxHeight / 2;
    auto nextTick = [&] {
        Game::updateJitter();
        screen.clear();
        statics.redrawBits = 15;
        paint();
        int32_t right = -1;
        for (int32_t x = 20; x < 40 && right < 0; ++x) {
            right = screen.pixel(x, middle) != 0 ? x - 24 : -1;
        }
        int32_t down = -1;
        for (int32_t y = statics.dialogBoxY - 5; y < statics.dialogBoxY + 10 && down < 0; ++y) {
            down = screen.pixel(400, y) != 0 ? y - (statics.dialogBoxY - 1) : -1;
        }
        return std::to_string(right) + "," + std::to_string(down);
    };
    std::vector<std::string> places;
    for (int32_t tick = 0; tick <= 10; ++tick) {
        places.push_back(nextTick());
    }
    EXPECT_EQ(places, (std::vector<std::string>{"0,1", "0,1", "0,1", "1,2", "1,2", "2,0", "2,0", "2,0", "3,1", "3,1",
                                                "0,2"}));
    EXPECT_EQ(Game::findEvent(EVENT_JITTER_ENDED), -1) << "still shaking on its last tick";
    EXPECT_EQ(nextTick(), "0,0") << "over";
    EXPECT_GE(Game::findEvent(EVENT_JITTER_ENDED), 0) << "over";
    Game::endAllScripts();
}

// The topic's solved bit is the questioned witness's own: witness 2 is case object 54; the bit of
// object 52 (witness 0) does not count for it.
TEST_F(DialogBoxTest, TheSolvedBitIsTheQuestionedWitnesssOwn) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    for (bool own : {false, true}) {
        questionWitness(false);
        statics.currentWitness = 2;
        std::vector<int16_t> objects(56 * 12, 0);
        objects[(own ? 54 : 52) * 12 + 7] = 1 << 1;
        ShortArray* caseObjects = shortArrayOf(objects);
        statics.references.caseObjects = caseObjects;
        open(1, 0x100, -1);
        readPage();
        updateWithKeys(KEY_SELECT);
        EXPECT_EQ(Game::topStateId(), own ? STATE_LOCATION_VIEW : STATE_DIALOG_BOX) << "own " << own;
        if (Game::topStateId() == STATE_DIALOG_BOX) {
            Game::popState();
        }
    }
    statics.currentWitness = -1;
}

// A topic's solved bit is bit (topic % 16) of the witness's word 7 + topic / 16, for topics 0 to 79
// (words 7 to 11); a later topic is never solved, nor is none chosen. A question box on a solved topic
// opens closed.
TEST_F(DialogBoxTest, EachTopicHasItsOwnSolvedBit) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    struct Case {
        int32_t topic;
        int32_t word, bit;  // the one bit set, in witness 0's case object (52)
        bool open;
        int32_t topicIndex = 0;  // -1: no topic chosen, whatever the first one is
    };
    const Case cases[] = {
        {0, 7, 0, false},  {15, 7, 15, false}, {16, 8, 0, false}, {15, 8, 0, true},
        {16, 7, 15, true}, {79, 11, 15, false}, {80, 12, 0, true}, {0, 7, 0, true, -1},
    };
    for (const Case& c : cases) {
        questionWitness(false);
        (*statics.references.topicIds)[0] = static_cast<int16_t>(c.topic);
        statics.topicIndex = c.topicIndex;
        std::vector<int16_t> objects(54 * 12, 0);
        objects[52 * 12 + c.word] = static_cast<int16_t>(1 << c.bit);
        ShortArray* caseObjects = shortArrayOf(objects);
        statics.references.caseObjects = caseObjects;
        open(1, 0x100, -1);
        EXPECT_EQ(statics.dialogTopicOpen, c.open ? 1 : 0) << "topic " << c.topic << " at " << c.topicIndex;
        Game::popState();
    }
    statics.currentWitness = -1;
}

// On the first page there is nothing to go back to: the left key leaves the read page as it is, and
// a tap in the Back zone turns the page on like any tap in the scene band.
TEST_F(DialogBoxTest, OnTheFirstPageBackDoesNothing) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    struct Case {
        const char* name;
        int32_t keys;
        int32_t tapX, tapY;  // -1: no tap
        int32_t firstLine;
    };
    const Case cases[] = {
        {"the left key", KEY_LEFT, -1, -1, 0},
        {"a tap in the Back zone", 0, 60, 150, 3},
    };
    for (const Case& c : cases) {
        open(2, 0, -1);
        readPage();
        if (c.tapX >= 0) {
            stylusAt(c.tapX, c.tapY, POINTER_RELEASED);
        }
        updateWithKeys(c.keys);
        stylusUp();
        paint();
        EXPECT_EQ(statics.dialogueFirstLine, c.firstLine) << c.name;
        EXPECT_EQ(statics.dialogPageComplete, c.firstLine == 0 ? 1 : 0) << c.name << ": the page as it was read";
        Game::popState();
    }
}

// The box hides the bar's buttons, but one a script shows meanwhile answers: its key opens the case
// file over the box. Each frame of the box drops the bar action the scene held.
TEST_F(DialogBoxTest, ABarButtonShownWhileTheBoxIsUpAnswers) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    statics.hudBarShown = 1;
    open(1, 0, -1);
    update();
    ASSERT_EQ(statics.rightBarButtonShown, 0);
    statics.hudButtonAction = ACTION_OPEN_CASE_FILE;
    update();
    EXPECT_EQ(statics.hudButtonAction, -1);
    ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
    statics.rightBarButtonShown = 1;  // as a script would show it
    updateWithKeys(KEY_RIGHT_BAR_BUTTON);
    EXPECT_EQ(Game::topStateId(), STATE_PAGED_BROWSER);
    EXPECT_EQ(statics.browserMode, 3) << "the case file";
}

// Back on top the box clears the bar's text, and in an interrogation with the question list up it
// shows the list's up and down buttons (page arrows 4 and 6) in their released looks.
TEST_F(DialogBoxTest, BackOnTopTheBoxClearsTheBarTextAndShowsTheQuestionButtons) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    struct Case {
        const char* name;
        int32_t flags;
        bool solved;
        std::vector<bool> buttons;  // page arrows 4 to 7
    };
    const Case cases[] = {
        {"a plain box", 0, false, {false, false, false, false}},
        {"the question list up", 0x100, false, {true, false, true, false}},
        {"the topic solved: no list", 0x100, true, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        questionWitness(c.solved);
        open(1, c.flags, -1);
        readPage();
        m_clock.advance(500);
        update();
        Game::dialogBoxState(level(), MSG_DEACTIVATE);
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, 77);
        Game::dialogBoxState(level(), MSG_ACTIVATE);
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT), -1) << c.name;
        std::vector<bool> buttons;
        for (int32_t arrow = 4; arrow < 8; ++arrow) {
            buttons.push_back(pageArrowVisible(arrow));
        }
        EXPECT_EQ(buttons, c.buttons) << c.name;
        Game::popState();
    }
    statics.currentWitness = -1;
}

// Back on top after a screen that had a list of its own (the evidence browser), the box takes up its
// question layer again: its list is the current one and its frame shows.
TEST_F(DialogBoxTest, BackOnTopTheBoxTakesUpItsQuestionLayerAgain) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    openWithTheQuestionsUp();
    ASSERT_EQ(statics.dialogQuestionsReady, 1);
    Game::dialogBoxState(level(), MSG_DEACTIVATE);
    statics.currentDrawList = 2;
    Game::hideElement(GUI_LAYER_QUESTION, 1);
    Game::dialogBoxState(level(), MSG_ACTIVATE);
    EXPECT_EQ(statics.currentDrawList, 0);
    EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_QUESTION, 1)) << "the list's frame";
    Game::popState();
}

// A box opened while a question is highlighted is a question box from its opening on: a script that
// clears the highlight before the box first comes up leaves it with its question layer and frame.
TEST_F(DialogBoxTest, ABoxOpenedOnAHighlightedQuestionKeepsItsQuestionLayer) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    struct Case {
        const char* name;
        int8_t highlighted;
        bool questionLayer;
    };
    const Case cases[] = {{"a highlighted question", 1, true}, {"none", 0, false}};
    for (const Case& c : cases) {
        Game::hideElement(GUI_LAYER_QUESTION, 1);
        statics.questionHighlighted = c.highlighted;
        open(1, 0, -1);
        statics.questionHighlighted = 0;  // as script command 150 would
        update();
        EXPECT_EQ((*statics.references.stateLayer)[level()] == GUI_LAYER_QUESTION, c.questionLayer) << c.name;
        EXPECT_EQ(Game::isElementVisible(GUI_LAYER_QUESTION, 1), c.questionLayer) << c.name << ": the frame";
        Game::popState();
    }
}

// A full paint of the box shows its portrait while it is on top, and hides it when the box is painted
// as the level under another screen.
TEST_F(DialogBoxTest, AFullPaintShowsThePortraitOnlyOnTop) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    setTips({{0, 0, kPortraitEntry}});
    open(1, 0, 0);
    updateAndPaint();
    const int32_t portrait = statics.dialogPortraitInstance;
    ASSERT_GE(portrait, 0);
    Game::setSpriteInstanceVisible(portrait, false);
    statics.redrawBits = kRedrawEverything;
    paint();
    EXPECT_TRUE(Game::isSpriteInstanceVisible(portrait)) << "on top";
    Game::pushState(STATE_UNHANDLED_9);
    Game::setSpriteInstanceVisible(portrait, true);
    Game::paintLevelBelow(statics.stateLevel, kRedrawEverything);
    EXPECT_FALSE(Game::isSpriteInstanceVisible(portrait)) << "under another screen";
    Game::popState();
    Game::popState();
}

// A box put under another screen hides its portrait and its next sign; activated again it shows them.
TEST_F(DialogBoxTest, ABoxUnderAnotherScreenHidesItsPortraitAndSign) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    (*statics.references.uiSprites)[2] = spriteOf(markerSprite(22, kRed));
    // A hidden instance made before the box, so that the box's own are not the first.
    const int32_t other = Game::newSpriteInstance(nullptr, 0, 0, 0, 0, 0, END_HOLD, false);
    ASSERT_GE(other, 0);
    Game::setSpriteInstanceVisible(other, false);
    setTips({{0, 0, kPortraitEntry}});
    open(1, 0, 0);
    readPage();
    paint();
    const int32_t portrait = statics.dialogPortraitInstance;
    const int32_t sign = statics.dialogNextInstance;
    ASSERT_GE(portrait, 0);
    ASSERT_GE(sign, 0);
    ASSERT_NE(portrait, other);
    Game::sendStateMessage(statics.stateLevel, MSG_DEACTIVATE);
    EXPECT_FALSE(Game::isSpriteInstanceVisible(portrait));
    EXPECT_FALSE(Game::isSpriteInstanceVisible(sign));
    EXPECT_FALSE(Game::isSpriteInstanceVisible(other));
    Game::sendStateMessage(statics.stateLevel, MSG_ACTIVATE);
    EXPECT_TRUE(Game::isSpriteInstanceVisible(portrait));
    EXPECT_TRUE(Game::isSpriteInstanceVisible(sign));
    EXPECT_FALSE(Game::isSpriteInstanceVisible(other));
    Game::popState();
    Game::endSpriteInstance(other);
}

// A panel as wide as the screen is drawn out to both its sides: a box 798 wide stands at x 1, its
// border in columns 0 and 799, whatever the level below drew there.
TEST_F(DialogBoxTest, AScreenWidePanelIsDrawnToBothSides) {
    const Canvas screen = useBackBuffer();
    statics.viewY = 50;
    statics.viewHeight = 324;
    open(1, 0, -1, 798);
    update();
    ASSERT_EQ(statics.dialogBoxX, 1);
    fill(screen, kBlue);
    statics.redrawBits = kRedrawEverything;
    paint();
    const int32_t middle = statics.dialogBoxY + statics.dialogBoxHeight / 2;
    EXPECT_EQ(row(screen, middle, 0, 2), "?.") << "the left border, then the fill";
    EXPECT_EQ(row(screen, middle, 798, 2), ".?") << "the fill, then the right border";
    Game::popState();
}

// A box opened over a box whose portrait is up (by a script of its frame) starts without that
// portrait's instance: with a speaker of its own it shows its own portrait in its own place, without
// one it shows none, and the portrait of the box below stays hidden under it.
TEST_F(DialogBoxTest, ABoxOverABoxShowsOnlyItsOwnPortrait) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    setTips({{0, 0, kPortraitEntry}, {0, 0, kOtherPortraitEntry}});
    statics.viewY = 50;
    statics.viewHeight = 324;
    for (const int32_t speaker : {-1, 1}) {
        open(1, 0, 0);
        updateAndPaint();
        const int32_t below = statics.dialogPortraitInstance;
        ASSERT_GE(below, 0) << "speaker " << speaker;
        open(1, 0x10, speaker);
        updateAndPaint();
        const int32_t own = statics.dialogPortraitInstance;
        EXPECT_FALSE(Game::isSpriteInstanceVisible(below)) << "speaker " << speaker << ": the portrait below";
        if (speaker == -1) {
            EXPECT_EQ(own, -1) << "no speaker, no portrait";
        } else {
            ASSERT_GE(own, 0);
            EXPECT_NE(own, below);
            EXPECT_TRUE(Game::isSpriteInstanceVisible(own));
            EXPECT_EQ(Game::getSpriteInstanceSprite(own), statics.references.dialogPortrait);
            EXPECT_EQ((std::vector<int32_t>{(*statics.references.spriteInstanceX)[own],
                                            (*statics.references.spriteInstanceY)[own]}),
                      (std::vector<int32_t>{800 - 143, 374 - 201}))
                << "speaker 1's place on the right";
        }
        Game::popState();
        Game::popState();
    }
}

// Back on top a question box (in an interrogation, or opened on a highlighted question) names the
// room in the HUD label, as plain text; a plain box leaves the label as it was.
TEST_F(DialogBoxTest, BackOnTopAQuestionBoxNamesTheRoom) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    struct Case {
        const char* name;
        int32_t flags;
        int8_t highlighted;
        bool named;
    };
    const Case cases[] = {
        {"a plain box", 0, 0, false},
        {"in an interrogation", 0x100, 0, true},
        {"on a highlighted question", 0, 1, true},
    };
    const int32_t title = world::backgroundWord(world::BackgroundWord::title);
    ASSERT_NE(title, 77);
    for (const Case& c : cases) {
        questionWitness(false);
        statics.questionHighlighted = c.highlighted;
        open(1, c.flags, -1);
        update();
        Game::dialogBoxState(level(), MSG_DEACTIVATE);
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, 77);
        Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TYPEWRITER);
        Game::dialogBoxState(level(), MSG_ACTIVATE);
        EXPECT_EQ((std::vector<int32_t>{Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL),
                                        drawing::elementField(drawing::guiLayer(GUI_LAYER_OVERLAY), GUI_OVERLAY_LABEL,
                                                              GuiElement::TYPE)}),
                  c.named ? (std::vector<int32_t>{title, GUI_TYPE_TEXT})
                          : (std::vector<int32_t>{77, GUI_TYPE_TYPEWRITER}))
            << c.name;
        Game::popState();
        statics.questionHighlighted = 0;
    }
    statics.currentWitness = -1;
}

// A box that comes back on top has its page read again before it answers: Continue in the update
// before its first paint does nothing, and in the one after it turns the page.
TEST_F(DialogBoxTest, BackOnTopTheBoxAnswersOnlyOnceItsPageIsPainted) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    open(2, 0, -1);
    readPage();
    ASSERT_EQ(statics.dialogPageComplete, 1);
    Game::dialogBoxState(level(), MSG_DEACTIVATE);
    Game::dialogBoxState(level(), MSG_ACTIVATE);
    updateWithKeys(KEY_SELECT);
    EXPECT_EQ(statics.dialogueFirstLine, 0) << "before its paint";
    readPage();
    updateWithKeys(KEY_SELECT);
    EXPECT_EQ(statics.dialogueFirstLine, 3) << "once painted";
    Game::popState();
}

// The question list stands over the panel: every paint of the box, which draws the panel again, draws
// the whole question layer over it again, frame after frame.
TEST_F(DialogBoxTest, EveryPaintDrawsTheQuestionLayerOverThePanel) {
    const Canvas screen = useBackBuffer();
    statics.viewY = 50;
    statics.viewHeight = 324;
    makeMarkers();
    questionWitness(false);
    open(1, 0x100, -1);  // on the left: the layer is not shifted
    readPage();
    update();
    const int32_t y = statics.dialogBoxY + 10;
    std::vector<GuiElementDefinition> layer(17);
    layer[5] = colourRect(0x0F0, 300, y, 4, 2);
    setLayer(GUI_LAYER_QUESTION, layer);
    (*statics.references.guiRedrawMode)[GUI_LAYER_QUESTION] |= GUI_REDRAW_FULL;
    for (int32_t frame = 0; frame < 3; ++frame) {
        updateAndPaint();
        EXPECT_EQ(row(screen, y + 1, 298, 8), "..GGGG..") << "frame " << frame;
    }
    Game::popState();
    statics.currentWitness = -1;
}

// The speaker's portrait is drawn: speaker 0's white square stands at its place on the left, (169,
// 374 - 189), mirrored, from the frame after the paint that made it on.
TEST_F(DialogBoxTest, TheSpeakersPortraitIsDrawn) {
    const Canvas screen = useBackBuffer();
    setTips({{0, 0, kPortraitEntry}});
    statics.viewY = 50;
    statics.viewHeight = 324;
    open(1, 0, 0);
    updateAndPaint();
    ASSERT_GE(statics.dialogPortraitInstance, 0);
    frame();
    EXPECT_EQ(row(screen, 374 - 189, 169 - 6, 8), "..WWWW..") << "mirrored to face the panel: left of its place";
    Game::popState();
}

}  // namespace

namespace {

class DialogBoxQuestionButtonsTest : public DialogBoxTest {
protected:
    void showAllQuestionButtons() {
        ShortArray* arrows = statics.references.pageArrowInstances;
        for (int32_t arrow = 4; arrow < 8; ++arrow) {
            Game::setSpriteInstanceVisible((*arrows)[arrow], true);
        }
    }
    std::vector<bool> questionButtons() const {
        std::vector<bool> shown;
        for (int32_t arrow = 4; arrow < 8; ++arrow) {
            shown.push_back(pageArrowVisible(arrow));
        }
        return shown;
    }
};

// Covered by another screen, the box hides the question list's buttons; back on top with the list
// up, it takes up its question layer with the buttons' released looks only: the pressed looks a
// screen above left up go.
TEST_F(DialogBoxQuestionButtonsTest, BackOnTopOnlyTheReleasedLooksOfTheQuestionButtonsShow) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    makeMarkers();
    questionWitness(false);
    open(1, 0x100, -1);
    readPage();
    m_clock.advance(500);
    update();
    ASSERT_EQ(questionButtons(), (std::vector<bool>{true, false, true, false}));
    Game::dialogBoxState(level(), MSG_DEACTIVATE);
    EXPECT_EQ(questionButtons(), std::vector<bool>(4, false)) << "covered";
    showAllQuestionButtons();  // the screen above pressed them
    Game::dialogBoxState(level(), MSG_ACTIVATE);
    EXPECT_EQ(questionButtons(), (std::vector<bool>{true, false, true, false})) << "back on top";
    Game::popState();
    statics.currentWitness = -1;
}

// Every paint of the box draws the soft key bar over it again, even when nothing else asked for it.
TEST_F(DialogBoxTest, EachPaintDrawsTheSoftkeyBarOverTheBox) {
    setLayer(GUI_LAYER_SOFTKEYS, {colourRect(0xF00, 300, 450, 4, 2)});  // red
    const Canvas screen = useCanvas(kGameWidth, kGameHeight);
    statics.references.currentGraphics = screen.g;
    open(1, 0, -1);
    readPage();
    ASSERT_EQ(Game::topStateId(), STATE_DIALOG_BOX);
    for (int32_t frame = 0; frame < 2; ++frame) {
        fill(screen, 0);
        statics.softkeyLayerActive = 0;
        statics.redrawBits = 0;  // the box alone, not the screen below
        paint();
        EXPECT_EQ(row(screen, 450, 298, 8), "..RRRR..") << "frame " << frame;
    }
    Game::popState();
}

// A box opened over one whose next sign is up keeps that sign while its own page is written, then takes
// it to its own lower right corner.
TEST_F(DialogBoxTest, ABoxOverABoxTakesTheNextSignToItsOwnCorner) {
    [[maybe_unused]] const Canvas backBuffer = useBackBuffer();
    (*statics.references.uiSprites)[2] = spriteOf(markerSprite(22, kRed));
    open(1, 0, -1, 750);
    readPage();
    paint();
    const int32_t sign = statics.dialogNextInstance;
    ASSERT_GE(sign, 0);
    open(1, 0, -1, 400);
    statics.frameDelta = 1;  // the typewriter shows no letter yet
    updateAndPaint();
    statics.frameDelta = 33;
    ASSERT_EQ(statics.dialogPageComplete, 0);
    EXPECT_EQ(statics.dialogNextInstance, sign) << "kept while the new page is written";
    readPage();
    paint();
    ASSERT_EQ(statics.dialogNextInstance, sign) << "the same instance";
    EXPECT_EQ((*statics.references.spriteInstanceX)[sign], statics.dialogBoxX + 400 - 61);
    EXPECT_EQ((*statics.references.spriteInstanceY)[sign], statics.dialogBoxY + statics.dialogBoxHeight - 35);
    EXPECT_TRUE(Game::isSpriteInstanceVisible(sign));
    Game::popState();
    Game::popState();
}

}  // namespace
