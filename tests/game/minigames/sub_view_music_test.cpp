// The sub-views' music: the comparison and the pair game start their background's music when it is
// due and it takes over from what plays; the slider has none of its own.
#include <iterator>
#include <vector>

#include "game/sound_server.h"
#include "game/states.h"
#include "tests/game/minigames/sub_view_test_support.h"
#include "tests/game/sounds_heard.h"

namespace {

class SubViewMusicDueTest : public SubViewTest {};

// The sub-views with two sounds among the data (entries 121 and 122) and a sound output the test
// drives itself.
class SubViewMusicTest : public WithSoundsHeard<SubViewTest> {
protected:
    static constexpr int16_t kMusic = 121;
    static constexpr int16_t kOther = 122;
    std::vector<int32_t> soundEntries() const override { return {kMusic, kOther}; }
};

// The comparison and the pair game start their background's music when it is due; the slider has
// none of its own, and a background without music leaves it due.
TEST_F(SubViewMusicDueTest, TheComparisonAndThePairGameStartTheirMusicWhenDue) {
    const bool starts[] = {true, true, false};
    static_assert(std::size(starts) == std::size(kSubViews));
    for (std::size_t i = 0; i < std::size(kSubViews); ++i) {
        for (const int16_t music : {int16_t{0}, int16_t{-1}}) {
            SCOPED_TRACE(testing::Message() << kSubViews[i].name << ", music " << music);
            statics.sceneSlot = 0;
            setBackground(music);
            statics.musicPending = 1;
            kSubViews[i].handler(level(), MSG_ACTIVATE);
            EXPECT_EQ(statics.musicPending, starts[i] && music != -1 ? 0 : 1);
        }
    }
}

// The comparison's and the pair game's music, when due, takes over from what plays and is played once;
// a sound started a moment before (too soon for another to start) is cut all the same.
TEST_F(SubViewMusicTest, TheGameSubViewsMusicTakesOverFromWhatPlays) {
    struct Case {
        const char* name;
        int32_t wait;  // milliseconds between the other sound's start and the activation
        bool musicHeard;
    };
    const Case cases[] = {{"a second after another sound", 1000, true}, {"20 ms after another sound", 20, false}};
    for (const SubView& view : {kSubViews[0], kSubViews[1]}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << view.name << ", " << c.name);
            SoundServer::stopSound();
            m_clock.advance(1000);
            SoundServer::playSound(kOther, 1);
            ASSERT_TRUE(SoundServer::isPlaying(kOther));
            m_clock.advance(c.wait);
            statics.sceneSlot = 0;
            setBackground(kMusic);
            statics.musicPending = 1;
            view.handler(level(), MSG_ACTIVATE);
            EXPECT_FALSE(SoundServer::isPlaying(kOther));
            EXPECT_EQ(SoundServer::isPlaying(kMusic), c.musicHeard);
            if (c.musicHeard) {
                EXPECT_EQ((*SoundServer::statics.references.playerLoops)[0], 1) << "played once";
            }
        }
    }
}

}  // namespace
