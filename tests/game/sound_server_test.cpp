// SoundServer on real WAV players over the manual sound output, with the fake clock: the start
// throttle, sound off, the one-slot cache, unknown types, stops and ids out of range.
#include "device/media.h"
#include "game/drawing/gui.h"
#include "game/input.h"
#include "game/script/actions.h"
#include "game/script/script.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "tests/game/actor_records.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"
#include "tests/game/sounds_heard.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

namespace {

constexpr int32_t kSoundA = 0;
constexpr int32_t kSoundB = 1;
constexpr int32_t kUnknownType = 2;
constexpr int32_t kMidi = 3;

using media::Player;

// The current slot's background actor, with the music given (-1 none).
void setBackgroundMusic(int32_t music) {
    CActor* background = ActorRecord(kBackgroundWords)
                             .with(ActorWord::id, 1)
                             .with(BackgroundWord::title, -1)
                             .with(BackgroundWord::music, music)
                             .build();
    ObjectArray* slots = newObjectArray(0, 4);
    Game::statics.references.backgroundActors = slots;
    (*slots)[Game::statics.sceneSlot] = background;
}

class SoundServerTest : public WithSoundsHeard<GameTest> {
protected:
    std::vector<int32_t> soundEntries() const override { return {kSoundA, kSoundB}; }
    void nameContentTypes(std::vector<std::string>& constants) const override {
        WithSoundsHeard::nameContentTypes(constants);
        constants[1] = "audio/midi";
        constants[3] = "audio/amr";
        constants[4] = "audio/mpeg";
    }
    // Sound B at the other sign of A, an entry of a type no player takes and a MIDI header.
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = WithSoundsHeard::gameData();
        packs[0].resize(kMidi + 1);
        packs[0][kSoundB] = shortWave(-1000);
        packs[0][kUnknownType] = Bytes{'X', 'Y', 'Z'};
        packs[0][kMidi] = Bytes{'M', 'T', 'h', 'd'};
        return packs;
    }

    Object* cached() const { return (*sound.references.players)[0]; }
    int32_t cachedId() const { return (*sound.references.playerSoundIds)[0]; }
    static int32_t stateOf(Object* player) { return player != nullptr ? Player::getState(Player::of(player)) : -1; }
    // The last start was `elapsed` milliseconds ago.
    void lastStartAgo(int64_t elapsed) { sound.lastStartTime = java_lang_System::currentTimeMillis() - elapsed; }

    SoundServer::Statics& sound = SoundServer::statics;
};

TEST_F(SoundServerTest, TheInitialiserMakesAnEmptyCache) {
    EXPECT_EQ(sound.currentSound, -1);
    EXPECT_EQ(cached(), nullptr);
    EXPECT_EQ(cachedId(), -1);
    EXPECT_EQ((*sound.references.playerTypes)[0], static_cast<int8_t>(255));
    ASSERT_EQ(sound.references.soundTypeBytes->length, 4);
    EXPECT_EQ((*sound.references.soundTypeBytes)[1], 'R');
    EXPECT_NE(sound.references.instance, nullptr);
}

// Each type byte has its content type, in the order of the constants.
TEST_F(SoundServerTest, EveryTypeByteHasItsContentType) {
    const std::vector<std::pair<char, std::string>> types = {
        {'M', "audio/midi"}, {'R', "audio/x-wav"}, {'#', "audio/amr"}, {'I', "audio/mpeg"}};
    ASSERT_EQ(sound.references.contentTypes->length, static_cast<int32_t>(types.size()));
    for (std::size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*sound.references.soundTypeBytes)[static_cast<int32_t>(i)], types[i].first);
        EXPECT_EQ(toUtf8(static_cast<String*>((*sound.references.contentTypes)[static_cast<int32_t>(i)])),
                  types[i].second);
    }
}

TEST_F(SoundServerTest, AStartSoonerThan50MillisecondsAfterTheLastIsDropped) {
    const struct {
        int64_t elapsed;
        bool starts;
    } cases[] = {{0, true}, {30, false}, {49, false}, {50, true}, {-5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        SoundServer::playSound(kSoundA, 1);
        Object* first = cached();
        ASSERT_EQ(stateOf(first), Player::STARTED);
        lastStartAgo(c.elapsed);
        SoundServer::playSound(kSoundB, 1);
        EXPECT_EQ(cachedId(), c.starts ? kSoundB : kSoundA);
        EXPECT_EQ(SoundServer::isPlaying(kSoundB), c.starts);
        EXPECT_EQ(SoundServer::isPlaying(kSoundA), !c.starts);
        // The replaced player does not play on.
        EXPECT_EQ(stateOf(first) == Player::STARTED, !c.starts);
        SoundServer::stopSound();
        m_clock.advance(100);
    }
}

TEST_F(SoundServerTest, WithSoundOffNothingStartsOrStops) {
    SoundServer::playSound(kSoundA, 1);
    Object* player = cached();
    sound.soundEnabled = 0;
    m_clock.advance(100);
    SoundServer::playSound(kSoundB, 1);
    SoundServer::stopSound();
    SoundServer::playSoundNow(kSoundB, 1, 1);
    EXPECT_EQ(cached(), player);
    EXPECT_EQ(stateOf(player), Player::STARTED);
    EXPECT_FALSE(SoundServer::isPlaying(kSoundA));
}

TEST_F(SoundServerTest, OneSlotLoadsASoundAgainAfterAnother) {
    SoundServer::playSound(kSoundA, 1);
    Object* a = cached();
    m_clock.advance(50);
    SoundServer::playSound(kSoundA, 1);
    EXPECT_EQ(cached(), a);  // same id: the cached player starts again
    m_clock.advance(50);
    SoundServer::playSound(kSoundB, 1);
    Object* b = cached();
    EXPECT_NE(b, a);
    m_clock.advance(50);
    SoundServer::playSound(kSoundA, 1);
    EXPECT_NE(cached(), a);
    EXPECT_NE(cached(), b);
    EXPECT_EQ(stateOf(b), Player::PREFETCHED);
    EXPECT_TRUE(SoundServer::isPlaying(kSoundA));
    EXPECT_EQ(sound.currentSound, 0);
}

TEST_F(SoundServerTest, OnlyTheFirstSlotIsReplayedWithoutLoading) {
    // A cache of two slots: A in slot 0, B's stopped player in slot 1.
    ObjectArray* players = newObjectArray(0, 2);
    SoundServer::playSound(kSoundB, 1);
    (*players)[1] = cached();
    m_clock.advance(50);
    SoundServer::playSound(kSoundA, 1);
    (*players)[0] = cached();
    sound.references.players = players;
    ShortArray* ids = shortArrayOf({kSoundA, kSoundB});
    sound.references.playerSoundIds = ids;
    ByteArray* types = newByteArray(2);
    sound.references.playerTypes = types;
    ByteArray* loops = newByteArray(2);
    sound.references.playerLoops = loops;
    sound.nextSlot = 0;
    m_clock.advance(50);
    Object* a = cached();
    SoundServer::playSound(kSoundA, 1);
    EXPECT_EQ(cached(), a) << "slot 0's sound replays its player";
    EXPECT_EQ(sound.currentSound, 0);
    EXPECT_TRUE(SoundServer::isPlaying(kSoundA));
    m_clock.advance(50);
    SoundServer::playSound(kSoundB, 1);
    EXPECT_EQ(sound.currentSound, 0) << "B is loaded into the first slot";
    EXPECT_TRUE(SoundServer::isPlaying(kSoundB));
}

TEST_F(SoundServerTest, LoadingAnotherSoundStopsTheReplacedPlayer) {
    SoundServer::playSound(kSoundA, 1);
    Object* a = cached();
    EXPECT_EQ(SoundServer::loadSound(kSoundB), 0);
    EXPECT_NE(cached(), a);
    EXPECT_NE(stateOf(a), Player::STARTED);
}

TEST_F(SoundServerTest, AnUnknownTypeByteKeepsThePreviousPlayer) {
    SoundServer::playSound(kSoundA, 1);
    Object* a = cached();
    EXPECT_EQ(SoundServer::loadSound(kUnknownType), -1);
    EXPECT_EQ(cached(), a);
    EXPECT_EQ(cachedId(), kSoundA);
    // A type the device cannot play leaves the slot empty.
    EXPECT_EQ(SoundServer::loadSound(kMidi), 0);
    EXPECT_EQ(cached(), nullptr);
    EXPECT_EQ((*sound.references.playerTypes)[0], 0);
}

// A sound asked for stops the one playing, also when it cannot be played itself.
TEST_F(SoundServerTest, ASoundAskedForStopsTheOnePlaying) {
    SoundServer::playSound(kSoundA, 1);
    Object* a = cached();
    ASSERT_EQ(stateOf(a), Player::STARTED);
    m_clock.advance(100);
    SoundServer::playSound(kUnknownType, 1);
    EXPECT_NE(stateOf(a), Player::STARTED);
    EXPECT_EQ(sound.currentSound, -1);
}

TEST_F(SoundServerTest, StopOnAnEmptySlotStillForgetsTheCurrentSound) {
    sound.currentSound = 0;
    SoundServer::stop(0);
    EXPECT_EQ(sound.currentSound, -1);
    sound.currentSound = 0;
    SoundServer::stop(5);
    EXPECT_EQ(sound.currentSound, -1);
}

TEST_F(SoundServerTest, AnIdOutsideTheEntriesIsIgnored) {
    for (int32_t id : {-1, 4, 1000}) {
        SoundServer::playSound(id, 1);
        EXPECT_EQ(cached(), nullptr);
        EXPECT_EQ(sound.lastStartTime, 0);
    }
}

// Nor does it stop what plays.
TEST_F(SoundServerTest, AnIdOutsideTheEntriesLeavesTheSoundPlaying) {
    SoundServer::playSound(kSoundA, 1);
    const int64_t started = sound.lastStartTime;
    for (int32_t id : {-1, 4, 1000}) {
        SCOPED_TRACE(id);
        m_clock.advance(100);
        SoundServer::playSound(id, 1);
        EXPECT_TRUE(SoundServer::isPlaying(kSoundA));
        EXPECT_EQ(sound.lastStartTime, started);
    }
}

// A sound listed in the index whose pack is missing is not loaded: nothing starts, and the throttle
// is not armed, so a sound asked for at once still plays.
TEST_F(SoundServerTest, ASoundWhosePackIsMissingDoesNotStart) {
    m_clock.advance(1000);
    (*Game::statics.references.entryPack)[kSoundB] = 9;
    EXPECT_EQ(SoundServer::loadSound(kSoundB), -1);
    SoundServer::playSound(kSoundB, 1);
    EXPECT_EQ(sound.currentSound, -1);
    EXPECT_EQ(sound.lastStartTime, 0);
    SoundServer::playSound(kSoundA, 1);
    EXPECT_TRUE(SoundServer::isPlaying(kSoundA));
}

// A start is the one the throttle counts from: a second sound asked for 10 ms later is dropped.
TEST_F(SoundServerTest, TheThrottleCountsFromTheLastStart) {
    m_clock.advance(1000);
    SoundServer::playSound(kSoundA, 1);
    m_clock.advance(10);
    SoundServer::playSound(kSoundB, 1);
    EXPECT_TRUE(SoundServer::isPlaying(kSoundA));
    EXPECT_FALSE(SoundServer::isPlaying(kSoundB));
}

// A resume outside the main menu starts the location's music again, whatever played before the
// pause; a location without music stays silent, and so does a resume under a raised menu or into the
// loading state.
TEST_F(SoundServerTest, AResumeStartsTheLocationsMusicAgain) {
    startGame();
    statics.inMainMenu = 0;
    const struct {
        const char* name;
        int32_t music;
        int8_t raisedMenu;
        bool loading;
        bool heard;
    } cases[] = {
        {"the location's music", kSoundA, 0, false, true},
        {"no music", -1, 0, false, false},
        {"under a raised menu", kSoundA, 1, false, false},
        {"into the loading state", kSoundA, 0, true, false},
    };
    for (const auto& c : cases) {
        Game::switchState(STATE_STARTUP, true);
        if (c.loading) {
            Game::pushState(STATE_LOADING_PROGRAM);
        }
        setBackgroundMusic(c.music);
        statics.raisedMenu = c.raisedMenu;
        m_clock.advance(100);
        SoundServer::playSound(kSoundB);
        Game::sendStateMessage(statics.stateLevel, MSG_PAUSE);
        m_clock.advance(100);
        Game::sendStateMessage(statics.stateLevel, MSG_RESUME);
        EXPECT_EQ(SoundServer::isPlaying(kSoundA), c.heard) << c.name;
        if (c.heard) {
            EXPECT_EQ((*sound.references.playerLoops)[0], 1);
        }
        EXPECT_FALSE(SoundServer::isPlaying(kSoundB)) << c.name;
    }
    statics.raisedMenu = 0;
}

// The in-game menu opens in silence.
TEST_F(SoundServerTest, TheInGameMenuStopsTheSound) {
    startGame();
    SoundServer::playSound(kSoundA);
    ASSERT_TRUE(SoundServer::isPlaying(kSoundA));
    Game::doAction(ACTION_OPEN_WITNESS_MENU, 0);
    EXPECT_FALSE(SoundServer::isPlaying(kSoundA));
}

// Switching the sound option off silences what plays: it stops while the sound is still on.
TEST_F(SoundServerTest, TheSoundOptionSwitchedOffStopsWhatPlays) {
    startGame();
    // The options page's elements, the sound row showing "on" (text 0x1109).
    ObjectArray* layers = newObjectArray(0, kGuiLayerCount);
    Game::statics.references.guiLayers = layers;
    ShortArray* options = newShortArray(16 * GuiElement::SIZE);
    (*Game::statics.references.guiLayers)[GUI_PAGE_OPTIONS] = options;
    Game::setElementParam(GUI_PAGE_OPTIONS, 12, 0x1109);
    Game::statics.pageRow = 0;
    SoundServer::playSound(kSoundA);
    ASSERT_TRUE(SoundServer::isPlaying(kSoundA));
    Game::doAction(ACTION_TOGGLE_OPTION, 0);
    sound.soundEnabled = 1;
    EXPECT_FALSE(SoundServer::isPlaying(kSoundA)) << "stopped while the sound was still on";
}

TEST_F(SoundServerTest, TheSoundCommandOfAScriptPlaysItsSoundOutsideFastForward) {
    ScriptTrack track;
    track.keyframes = {{0, {scriptCommand(OP_PLAY_SOUND, {kSoundB})}}, {50, {}}};
    for (const bool fastForward : {false, true}) {
        SCOPED_TRACE(fastForward ? "fast-forward" : "played");
        Game::loadScripts(byteArrayOf(buildScripts({{40, {track}}})));
        Game::runScript(40);
        statics.scriptFastForward = fastForward ? 1 : 0;
        Game::scriptTick();
        statics.scriptFastForward = 0;
        EXPECT_EQ(SoundServer::isPlaying(kSoundB), !fastForward);
        SoundServer::stopSound();
        Game::endAllScripts();
        m_clock.advance(100);
    }
}

}  // namespace

namespace {

// The sample archive's sounds: entries 59..101 empty, 102..123 tones in pack 16.
class SampleSoundsTest : public SoundServerTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = {std::vector<Bytes>(59), {}};
        for (std::vector<Bytes>& pack : sampleSoundPacks()) {
            packs.push_back(std::move(pack));
        }
        return packs;
    }
};

TEST_F(SampleSoundsTest, PreloadingLeavesTheLastSoundCachedAndDropsThePack) {
    SoundServer::preloadSounds();
    EXPECT_EQ(cachedId(), 123);
    EXPECT_NE(cached(), nullptr);
    EXPECT_EQ((*statics.references.dataPacks)[16], nullptr);
}

// The preload holds the sounds' own pack while it reads them and drops only that one: another pack
// the game holds stays.
TEST_F(SampleSoundsTest, PreloadingDropsOnlyTheSoundPack) {
    Game::loadDataPack(15);
    ASSERT_NE((*statics.references.dataPacks)[15], nullptr);
    SoundServer::preloadSounds();
    EXPECT_NE((*statics.references.dataPacks)[15], nullptr);
    EXPECT_EQ((*statics.references.dataPacks)[16], nullptr);
    EXPECT_EQ(cachedId(), 123);
}

// The preload reads the sound pack whole before its sounds: a pack whose entry count is far more than
// it holds is reported as damaged there, and the sounds are still read one by one.
TEST_F(SampleSoundsTest, PreloadingReadsTheSoundPackWhole) {
    const std::string packName = gameDataPackName(16);
    Bytes pack = m_resources[packName];
    ASSERT_GE(pack.size(), 4u);
    pack[0] = 0x7F;
    m_resources[packName] = pack;
    publishResources();
    takeDebugOutput();
    SoundServer::preloadSounds();
    EXPECT_NE(takeDebugOutput().find("data pack: entry count"), std::string::npos);
    EXPECT_EQ(cachedId(), 123);
    EXPECT_NE(cached(), nullptr);
}

// A pause over the main menu stops the title music; a while after the resume it comes back, but only
// if it was playing at that pause: a later pause with something else playing leaves it silent. The
// while is 1000 ms of frames, each counting its own time up to 75 ms.
TEST_F(SampleSoundsTest, TheTitleMusicComesBackAfterAPauseOnlyIfItWasPlaying) {
    startGame();
    Game::pushState(STATE_UNHANDLED_9);  // a screen of no handler: its frames do the common work only
    statics.inMainMenu = 1;
    // The frames after the resume: the first one's time, the others', and how many.
    const auto pauseAndResume = [&](int32_t playing, int32_t first = 100, int32_t then = 100, int32_t frames = 15) {
        m_clock.advance(100);
        SoundServer::playSound(playing);
        Game::sendStateMessage(statics.stateLevel, MSG_PAUSE);
        EXPECT_FALSE(SoundServer::isPlaying(playing)) << "stopped by the pause";
        Game::sendStateMessage(statics.stateLevel, MSG_RESUME);
        m_clock.advance(100);
        std::vector<bool> heard;
        for (int32_t frame = 0; frame < frames; ++frame) {
            statics.frameDelta = frame == 0 ? first : then;
            Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
            heard.push_back(SoundServer::isPlaying(kTitleMusic));
        }
        return heard;
    };
    const auto heardFrom = [](std::size_t frame, std::size_t frames) {
        std::vector<bool> heard(frames, false);
        for (std::size_t f = frame; f < frames; ++f) {
            heard[f] = true;
        }
        return heard;
    };
    EXPECT_EQ(pauseAndResume(kTitleMusic), heardFrom(13, 15)) << "1000 ms in steps of 75";
    EXPECT_EQ(pauseAndResume(115), std::vector<bool>(15, false));
    const struct {
        const char* name;
        int32_t first, then;
        std::size_t back;  // the first frame that hears it
    } timings[] = {
        {"frames of 50: the 20th reaches 1000", 50, 50, 19},
        {"frames of 37: the 27th reaches 999, the 28th 1036", 37, 37, 27},
        {"20, then 75 a frame: 980 left after 13 more", 20, 100, 14},
        {"30, then 75 a frame: 970 left, gone after 13 more", 30, 100, 13},
    };
    for (const auto& t : timings) {
        EXPECT_EQ(pauseAndResume(kTitleMusic, t.first, t.then, 30), heardFrom(t.back, 30)) << t.name;
    }
}

// The title music playing at a pause outside the main menu does not come back after the resume.
TEST_F(SampleSoundsTest, TheTitleMusicComesBackOnlyIntoTheMainMenu) {
    startGame();
    statics.inMainMenu = 0;
    statics.frameDelta = 100;
    setBackgroundMusic(-1);
    SoundServer::playSound(kTitleMusic);
    Game::sendStateMessage(statics.stateLevel, MSG_PAUSE);
    Game::sendStateMessage(statics.stateLevel, MSG_RESUME);
    m_clock.advance(100);
    for (int32_t frame = 0; frame < 15; ++frame) {
        Game::sendStateMessage(statics.stateLevel, MSG_UPDATE);
        EXPECT_FALSE(SoundServer::isPlaying(kTitleMusic)) << frame;
    }
}

// A soft key's entry names the click it makes: kind 0 the soft key's own, 1 the button click,
// any other none.
TEST_F(SampleSoundsTest, ASoftkeyClicksAsItsEntrySays) {
    startGame();
    const int32_t heard[] = {116, 115, -1};
    for (int32_t kind = 0; kind < 3; ++kind) {
        statics.references.softkeyTable = newShortArray(6);
        (*statics.references.softkeyTable)[4] = ACTION_RUN_OPTIONS_LIST_ITEM;  // entry 1's action
        (*statics.references.softkeyTable)[5] = static_cast<int16_t>(kind);
        SoundServer::stopSound();
        m_clock.advance(100);
        statics.rightSoftkey = 1;
        statics.keysPressed = KEY_RIGHT_SOFTKEY;
        Game::updateSoftkeys();
        for (int32_t click : {115, 116}) {
            EXPECT_EQ(SoundServer::isPlaying(click), click == heard[kind]) << "kind " << kind << ", sound " << click;
        }
    }
}

// The flag sound (118) marks a case object given a state with bit 4 and a raised case flag at level
// 1: of table 1 always, of the other tables only outside fast-forward.
TEST_F(SampleSoundsTest, TheFlagSoundMarksNewsOfTheCase) {
    startGame();
    Game::statics.references.caseObjects = newShortArray(kCaseObjectCount * kCaseObjectWords);
    ObjectArray* tables = newObjectArray(0, 3);
    Game::statics.references.flagTables = tables;
    for (int32_t t = 0; t < 3; ++t) {
        ShortArray* table = newShortArray(2 * 12);
        (*Game::statics.references.flagTables)[t] = table;
    }
    const struct {
        const char* name;
        void (*change)();
        bool fastForward;
        bool heard;
    } cases[] = {
        {"an object given bit 4", [] { Game::setObjectState(9, 0x104); }, false, true},
        {"an object given a state without it", [] { Game::setObjectState(9, 0x103); }, false, false},
        {"a flag of table 1 at level 1", [] { Game::raiseCaseFlag(0x107, 1); }, false, true},
        {"and under fast-forward", [] { Game::raiseCaseFlag(0x108, 1); }, true, true},
        {"a flag of table 2 at level 1", [] { Game::raiseCaseFlag(0x207, 1); }, false, true},
        {"but not under fast-forward", [] { Game::raiseCaseFlag(0x208, 1); }, true, false},
        {"a flag of table 1 at level 2", [] { Game::raiseCaseFlag(0x109, 2); }, false, false},
    };
    for (const auto& c : cases) {
        SoundServer::stopSound();
        m_clock.advance(100);
        Game::statics.scriptFastForward = c.fastForward ? 1 : 0;
        c.change();
        Game::statics.scriptFastForward = 0;
        EXPECT_EQ(SoundServer::isPlaying(118), c.heard) << c.name;
        while (Game::statics.stateLevel > 0 && Game::topStateId() == STATE_POPUP_MENU) {
            Game::popState();
        }
    }
}

// A script's jitter sounds its rumble (120), except under fast-forward, which leaves the jitter out.
TEST_F(SampleSoundsTest, TheJitterRumbles) {
    startGame();
    ScriptTrack track;
    track.keyframes = {{0, {scriptCommand(OP_START_JITTER, {4, 3})}}, {50, {}}};
    for (const bool fastForward : {false, true}) {
        Game::loadScripts(byteArrayOf(buildScripts({{40, {track}}})));
        Game::runScript(40);
        Game::statics.scriptFastForward = fastForward ? 1 : 0;
        Game::scriptTick();
        Game::statics.scriptFastForward = 0;
        EXPECT_EQ(SoundServer::isPlaying(120), !fastForward) << (fastForward ? "fast-forward" : "played");
        SoundServer::stopSound();
        Game::endAllScripts();
        m_clock.advance(100);
    }
}

TEST_F(SampleSoundsTest, TheTitleMusicAndTheClicksPlay) {
    for (int32_t id : {102, 115, 116}) {
        m_clock.advance(50);
        SoundServer::playSound(id);
        EXPECT_TRUE(SoundServer::isPlaying(id)) << id;
    }
}

}  // namespace
