// The sound question: the highlight starts on the stored setting, keys and the stylus move it, and
// a confirmation two updates after the select key answers and opens the main menu for the title page.
#include <string>
#include <vector>

#include "game/frame.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/location.h"
#include "tests/game/game_statics.h"
#include "tests/game/screens/screen_test_support.h"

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

}  // namespace
