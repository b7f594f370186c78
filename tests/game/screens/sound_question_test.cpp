// The sound question: the highlight starts on the stored setting, keys and the stylus move it, and
// a confirmation two updates after the select key answers and opens the main menu for the title page.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "game/frame.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/location.h"
#include "tests/game/game_statics.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/support/fixture_builder.h"

namespace {

constexpr int32_t kSelect = 23;
constexpr int32_t kDown = 20;
constexpr int32_t kUp = 19;

class SoundQuestionTest : public ScreenTest {
protected:
    // Asks afresh. The answer before stamped its time as the last tap's, and a release within 100 ms
    // of that is no tap: the question comes up after that time has passed.
    void ask(bool soundOn) {
        m_clock.advance(100);
        SoundServer::statics.soundEnabled = soundOn ? 1 : 0;
        Game::switchState(STATE_SOUND_QUESTION, true);
        frame();
    }
    bool upperHighlighted() const { return statics.pageRow == 5; }
    // The question (text pack 21) and the two answers' labels (text pack 17, texts 9 and 4), each of
    // its own length.
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> data = ScreenTest::gameData();
        data[0][kQuestionPack] = buildTextPack({"QQQQQQQQQQ"});
        std::vector<std::string> labels(10, "");
        labels[9] = "UUUUUU";
        labels[4] = "LL";
        data[0][kLabelPack] = buildTextPack(labels);
        return data;
    }
    static constexpr int32_t kQuestionPack = 21;
    static constexpr int32_t kLabelPack = 17;
};

TEST_F(SoundQuestionTest, TheAnswerFollowsTheHighlight) {
    struct Case {
        const char* name;
        bool soundBefore;
        void (*input)(SoundQuestionTest&);
        bool soundAfter;
    };
    const Case cases[] = {
        {"select keeps sound on", true, [](SoundQuestionTest& t) { t.typeKey(kSelect); }, true},
        {"select keeps sound off", false, [](SoundQuestionTest& t) { t.typeKey(kSelect); }, false},
        {"down, then select, turns it off", true,
         [](SoundQuestionTest& t) {
             t.typeKey(kDown);
             t.frame();
             t.typeKey(kSelect);
         },
         false},
        {"up, then select, turns it on", false,
         [](SoundQuestionTest& t) {
             t.typeKey(kUp);
             t.frame();
             t.typeKey(kSelect);
         },
         true},
        {"a press on the upper button moves the highlight, its release confirms", false,
         [](SoundQuestionTest& t) {
             t.touch(400, 220);
             t.frame();
             EXPECT_EQ(statics.pageRow, 5) << "the highlight moved while the stylus is down";
             t.lift(400, 220);
             t.frame();  // the tap presses select
         },
         true},
    };
    for (const Case& c : cases) {
        ask(c.soundBefore);
        EXPECT_EQ(statics.pageRow, c.soundBefore ? 5 : 4) << c.name << ": the highlight starts on the setting";
        c.input(*this);
        frame();  // select latched: armed
        EXPECT_EQ(Game::topStateId(), STATE_SOUND_QUESTION) << c.name;
        statics.stateParamsPos = 7;  // where another screen's parameters left it
        frame();  // confirmed
        EXPECT_EQ(SoundServer::statics.soundEnabled != 0, c.soundAfter) << c.name;
        EXPECT_EQ(statics.pageRow, 0) << c.name;
        // The menu sits at the bottom and loads its graphics, then opens the title page (parameter 1).
        EXPECT_EQ((*statics.references.stateStack)[0] & ~kStateActivated, STATE_MAIN_MENU) << c.name;
        EXPECT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM) << c.name;
        EXPECT_EQ((*statics.references.loadingOps)[1], STEP_TITLE_PAGE) << c.name;
    }
}

TEST_F(SoundQuestionTest, ItPaintsOnlyWhileAsking) {
    Canvas canvas = useCanvas(kGameWidth, kGameHeight);
    ask(true);
    statics.references.currentGraphics = canvas.g;
    fill(canvas, kBlue);
    lcdui::Graphics::setClip(canvas.g, 0, 0, 16, 16);  // a clip left by what was drawn before
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(row(canvas, 5, 5, 2), "..") << "black behind the question";
    EXPECT_EQ(row(canvas, kGameHeight - 1, kGameWidth - 2, 2), "..") << "black to the lower right corner";
    statics.pageRow = 0;
    fill(canvas, kBlue);
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(row(canvas, 5, 5, 2), "BB") << "nothing painted once answered";
}

// The question and both labels are painted in font 1 in the middle of the screen, each centred on its
// own line (y 160, 213 and 273); the label of the lower answer on the lower button.
TEST_F(SoundQuestionTest, TheQuestionAndBothLabelsAreCentred) {
    Canvas canvas = useCanvas(kGameWidth, kGameHeight);
    ask(true);
    Game::loadFonts();
    Game::loadTextPack(kQuestionPack);
    Game::loadTextPack(kLabelPack);
    statics.references.currentGraphics = canvas.g;
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    struct Case {
        const char* name;
        int32_t top, bottom;  // the rows that hold the line
        int32_t characters;
    };
    const Case cases[] = {
        {"the question", 140, 180, 10},
        {"the upper label", 190, 249, 6},
        {"the lower label", 250, 309, 2},
    };
    const int32_t middles[] = {160, 213, 273};  // each line's ink centred on its row
    std::vector<uint16_t> inks;  // each line's first ink: all three in font 1
    for (const Case& c : cases) {
        int32_t left = kGameWidth;
        int32_t right = -1;
        int32_t top = kGameHeight;
        int32_t bottom = -1;
        for (int32_t y = c.top; y <= c.bottom; ++y) {
            for (int32_t x = 0; x < kGameWidth; ++x) {
                if (canvas.pixel(x, y) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        const int32_t middle = middles[&c - cases];
        inks.push_back(canvas.pixel(left, top));
        EXPECT_EQ(top, middle - kTestGlyphHeight / 2) << c.name << ": centred on y " << middle;
        EXPECT_EQ(bottom, top + kTestGlyphHeight - 1) << c.name;
        ASSERT_GE(right, 0) << c.name << ": painted";
        EXPECT_LE(std::abs(left + right + 1 - kGameWidth), 1) << c.name << ": centred, from " << left << " to " << right;
        // Glyphs of 5 columns that may overlap by one: this line's text alone.
        EXPECT_GE(right - left + 1, c.characters * (kTestGlyphWidth - 1)) << c.name << ": the whole text";
        EXPECT_LE(right - left + 1, c.characters * kTestGlyphWidth) << c.name << ": no other text";
    }
    ASSERT_EQ(inks.size(), 3u);
    EXPECT_EQ(inks[1], inks[0]) << "the upper label in the question's font";
    EXPECT_EQ(inks[2], inks[0]) << "the lower label in the question's font";
}

// The stylus pressed strictly inside a button moves the highlight there: x 201 to 599, y 191 to 249
// for the upper one and 251 to 309 for the lower.
TEST_F(SoundQuestionTest, ThePressedButtonsAreaIsStrictlyInsideIt) {
    struct Case {
        int32_t x, y;
        bool soundBefore;
        int32_t row;  // after the press
    };
    const Case cases[] = {
        {201, 220, false, 5}, {599, 220, false, 5}, {200, 220, false, 4}, {600, 220, false, 4},
        {400, 191, false, 5}, {400, 249, false, 5}, {400, 190, false, 4},
        {201, 280, true, 4},  {599, 280, true, 4},  {200, 280, true, 5},  {600, 280, true, 5},
        {400, 251, true, 4},  {400, 309, true, 4},  {400, 310, true, 5},
    };
    for (const Case& c : cases) {
        ask(c.soundBefore);
        stylusAt(c.x, c.y, POINTER_PRESSED);
        update();
        EXPECT_EQ(statics.pageRow, c.row) << "pressed at " << c.x << ", " << c.y;
        stylusUp();
    }
}

// The buttons (frame 12 highlighted, 11 plain, at x 221) over the black screen: the highlighted one
// on the answer the highlight stands on, neither during the blink's off phase; the frame that shows
// the confirmation shows them still.
TEST_F(SoundQuestionTest, TheHighlightedButtonIsPaintedOnTheHighlightedAnswer) {
    SpriteDefinition buttons;
    buttons.palettes = {{0, kRed, kGreen}};
    buttons.modules = {solidModule(4, 2, 1), solidModule(4, 2, 2)};
    buttons.elements = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    buttons.frames.assign(11, {0, 0});
    buttons.frames.push_back({1, 0});  // 11: red
    buttons.frames.push_back({1, 1});  // 12: green
    (*statics.references.uiSprites)[0] = spriteOf(buttons);
    Canvas canvas = useCanvas(kGameWidth, kGameHeight);
    struct Case {
        const char* name;
        bool upper;
        int8_t blink;  // -1: as the select key, latched, leaves it
        std::string upperRow, lowerRow;  // from x 220, at y 190 and 250
    };
    const Case cases[] = {
        {"the upper answer", true, 0, ".GGGG.", ".RRRR."},
        {"the lower answer", false, 0, ".RRRR.", ".GGGG."},
        {"the blink's off phase", true, 1, "......", "......"},
        {"the confirmation", true, -1, ".GGGG.", ".RRRR."},
    };
    for (const Case& c : cases) {
        ask(c.upper);
        if (c.blink < 0) {
            typeKey(kSelect);
            frame();
            ASSERT_EQ(statics.confirmArmed, 1) << c.name;
        } else {
            statics.confirmBlink = c.blink;
        }
        statics.references.currentGraphics = canvas.g;
        fill(canvas, kBlue);
        Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
        statics.confirmBlink = 0;
        statics.confirmArmed = 0;
        statics.confirmCounter = 0;
        EXPECT_EQ(row(canvas, 190, 220, 6), c.upperRow) << c.name;
        EXPECT_EQ(row(canvas, 250, 220, 6), c.lowerRow) << c.name;
        EXPECT_EQ(row(canvas, 0, 0, 2), "..") << c.name << ": black from the screen's left edge";
    }
}

// Asking puts up the question's own soft keys (entry 0 both), and font 0 back on its first palette
// with that palette's spacing, for the screens after it.
TEST_F(SoundQuestionTest, AskingPutsTheFirstFontOnItsFirstPalette) {
    Game::loadFonts();
    auto* first = static_cast<Sprite*>((*statics.references.fonts)[0]);
    ASSERT_NE(first, nullptr);
    Sprite::setCurrentPalette(first, 2);
    first->charSpacing = 77;
    Game::setSoftkeys(7, 7);
    ask(true);
    EXPECT_EQ((std::vector<int32_t>{statics.rightSoftkey, statics.leftSoftkey}), (std::vector<int32_t>{0, 0}))
        << "the question's own soft keys";
    EXPECT_EQ(first->currentPalette, 0);
    ASSERT_NE(statics.references.fontSpacingFont0, nullptr);
    EXPECT_EQ(first->charSpacing, (*statics.references.fontSpacingFont0)[0]) << "with that palette's spacing";
}

// The question has no left soft key, yet a tap on that key's place (x 0 to 100, y 397 to 479: the
// place every screen's left soft key answers in, where its button is drawn) is spent: a tap on a
// button at once after it is no tap. A tap elsewhere on the bar is nothing to the question, and the
// button's tap after it still answers.
TEST_F(SoundQuestionTest, ATapOnTheLeftSoftkeysPlaceIsSpentEvenWithNoSoftkey) {
    struct Case {
        int32_t x, y;
        bool spent;
    };
    const Case cases[] = {
        {50, 465, true},  {0, 465, true},   {100, 465, true},  {101, 465, false}, {50, 397, true},
        {50, 396, false}, {50, 479, true},  {100, 479, true},  {101, 479, false}, {200, 460, false},
        {500, 465, false}, {500, 479, false},
    };
    for (const Case& c : cases) {
        ask(true);
        tap(c.x, c.y);
        frame();
        tap(400, 280);
        frame();
        EXPECT_EQ(statics.pendingPressed & KEY_SELECT, c.spent ? 0 : KEY_SELECT)
            << "after a tap at " << c.x << ", " << c.y;
        frames(3);  // the answer, if any, goes to the menu
    }
}

// A tap on the left soft key's place answers only while the question has a left soft key; the key
// alone, untouched, answers nothing.
TEST_F(SoundQuestionTest, TheLeftSoftkeysPlaceAnswersOnlyWithASoftkey) {
    struct Case {
        const char* name;
        int32_t leftSoftkey;
        bool tapped;
        bool answered;
    };
    const Case cases[] = {
        {"a tap with a soft key", 3, true, true},
        {"a tap without one", 0, true, false},
        {"a soft key, no tap", 3, false, false},
    };
    for (const Case& c : cases) {
        ask(false);
        statics.leftSoftkey = c.leftSoftkey;
        if (c.tapped) {
            tap(50, 465);
        }
        frames(3);
        EXPECT_EQ(Game::topStateId() != STATE_SOUND_QUESTION, c.answered) << c.name;
    }
}

// The answer stamps its time as the last tap's, so a tap at once on the next screen is no tap; and it
// forgets the stylus, still held on the answer, for the screens after it.
TEST_F(SoundQuestionTest, TheAnswerStampsItsTimeAsTheLastTaps) {
    ask(true);
    touch(400, 220);
    frame();
    typeKey(kSelect);
    frame();
    frame();
    ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    EXPECT_EQ(statics.pointerState, POINTER_NONE) << "the held stylus forgotten";
    EXPECT_EQ(statics.confirmBlink, 0) << "a question asked again shows its buttons";
    lift(400, 220);

    Game::switchState(STATE_SOUND_QUESTION, true);
    frame();
    tap(400, 220);
    frame();
    EXPECT_EQ(statics.pendingPressed & KEY_SELECT, 0) << "a tap within 100 ms of the answer";
}

}  // namespace
