// The sound question: the highlight starts on the stored setting, keys and the stylus move it, and
// a confirmation two updates after the select key answers and opens the main menu for the title page.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(row(canvas, 5, 5, 2), "..") << "black behind the question";
    statics.pageRow = 0;
    fill(canvas, kBlue);
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(row(canvas, 5, 5, 2), "BB") << "nothing painted once answered";
}

// The question and both labels are painted in the middle of the screen, each on its own line; the
// label of the lower answer on the lower button.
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
    for (const Case& c : cases) {
        int32_t left = kGameWidth;
        int32_t right = -1;
        for (int32_t y = c.top; y <= c.bottom; ++y) {
            for (int32_t x = 0; x < kGameWidth; ++x) {
                if (canvas.pixel(x, y) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0) << c.name << ": painted";
        EXPECT_LE(std::abs(left + right + 1 - kGameWidth), 1) << c.name << ": centred, from " << left << " to " << right;
        // Glyphs of 5 columns that may overlap by one: this line's text alone.
        EXPECT_GE(right - left + 1, c.characters * (kTestGlyphWidth - 1)) << c.name << ": the whole text";
        EXPECT_LE(right - left + 1, c.characters * kTestGlyphWidth) << c.name << ": no other text";
    }
}

}  // namespace
