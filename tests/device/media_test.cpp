// The Manager, the WAV and Ogg players and AudioClip, played through the manual sound output at
// 8000 Hz: a clip at that rate plays one of its frames per rendered frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device/media.h"
#include "platform/wave_out.h"
#include "runtime/arrays.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"
#include "tests/support/runtime_host.h"

namespace {

using media::Player;
using media::RateControl;
using media::TempoControl;
using media::VolumeControl;

constexpr uint32_t kRate = 8000;

// Samples 10, 20, 30 and so on: no two are equal and none is 0, so a skipped, repeated or silent
// frame shows at once. Keep frames at 3276 or below, because 3277 * 10 no longer fits in 16 bits.
std::vector<int16_t> ramp(int frames) {
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(static_cast<int16_t>((i + 1) * 10));
    }
    return samples;
}

Bytes rampClip(int frames) { return buildWav(1, kRate, 16, pcm16(ramp(frames))); }

// Encoded once and shared by the tests. The reference stays valid for the whole run, which lets
// case tables keep its address. The clip has 800 frames, 100 ms at 8000 Hz.
const Bytes& oggClip() {
    static const Bytes clip = buildOggVorbis(1, kRate, 800);
    return clip;
}

// Copies the clip into a Java byte array and wraps that in a stream, the way a game passes its
// sounds. A null type becomes a null String, which makes the Manager look at the data instead; an
// empty clip becomes a stream without bytes.
Object* createPlayer(const Bytes& clip, const char* type) {
    ByteArray* bytes = newByteArray(static_cast<int32_t>(clip.size()));
    for (std::size_t i = 0; i < clip.size(); ++i) {
        (*bytes)[static_cast<int32_t>(i)] = static_cast<int8_t>(clip[i]);
    }
    java_io_InputStream* stream = java_io_ByteArrayInputStream::make(bytes);
    String* contentType = type != nullptr ? String::fromCString(type) : nullptr;
    return javax_microedition_media_Manager::createPlayer(stream, contentType);
}

// The cast is unchecked, so the caller must know that the player was made as a WAV player.
WavPlayer* native(Object* player) { return static_cast<WavPlayer*>(player); }
int32_t stateOf(Object* player) { return Player::getState(Player::of(player)); }

// Gets one interface of a player. The pointer that the query returns leads to a slot holding the
// function table, so reading through it twice gives the table. The pointer itself is stored in
// self and has to be passed as the first argument to the table's functions.
template <class Table>
const Table* control(Object* player, int32_t classId, const void*** self) {
    *self = callQueryInterface(player, classId);
    // There is no null check: classId must be one that the player answers, since the query returns
    // null for others.
    return static_cast<const Table*>(**self);
}

// The left channel of the next frames; the right one must match it (mono clips).
std::vector<int16_t> renderLeft(int frames) {
    // Sound advances by exactly the frames asked for here, so a test can stop one frame before the
    // end of a clip, check the state, and then render the last frame.
    std::vector<int16_t> out = renderManualSoundOutput(static_cast<uint32_t>(frames));
    std::vector<int16_t> left;
    // Left and right samples alternate, two entries to a frame.
    for (std::size_t i = 0; i < out.size(); i += 2) {
        EXPECT_EQ(out[i], out[i + 1]);
        left.push_back(out[i]);
    }
    return left;
}

class MediaTest : public RuntimeTest {
protected:
    void SetUp() override {
        // The output and its rate are chosen before the runtime starts, so nothing can open a
        // stream on another output.
        chooseSoundOutput(SoundOutputChoice::Manual, kRate);
        // The master volume outlives a player, and one test below changes it. Full volume is set
        // again here so that rendered samples can be compared with the clip's own.
        waveOutSetMasterVolume(0xFFFFFFFFu);
        RuntimeTest::SetUp();
        ASSERT_TRUE(m_started);
    }
    void TearDown() override {
        // The runtime goes down first because many tests leave players open. The counts of streams
        // and Ogg players must be 0 after that, and the sound output is shut down last, once
        // nothing uses it.
        RuntimeTest::TearDown();
        EXPECT_EQ(waveOutOpenStreamCount(), 0u);
        EXPECT_EQ(OggPlayer::liveCount, 0);
        shutdownSoundOutput();
    }
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        // The media code finds its type names and message beginnings by index in this pool. The
        // texts set here are the ones the tests compare with, for example index 198 in "Bad loop:
        // 256".
        std::vector<std::string> constants = defaultTestConstants();
        constants[1] = "audio/x-wav";
        constants[4] = "audio/ogg";
        constants[196] = "audio/midi";
        constants[197] = "Bad type: ";
        constants[198] = "Bad loop: ";
        constants[199] = "Bad volume: ";
        resources["constants.bin"] = buildConstantsPool(constants);
    }
    // "class id: message" of the pending exception, which is cleared; "" when none is pending.
    std::string takeException() {
        // Clearing the pending exception keeps it from showing up in the next check. An exception
        // with an empty message still gives text, such as "36: ", and so differs from no exception
        // at all.
        java_lang_Throwable* pending = m_application.m_pendingException;
        m_application.m_pendingException = nullptr;
        if (pending == nullptr) {
            return "";
        }
        return std::to_string(pending->m_classId) + ": " + toUtf8(pending->message);
    }
};

TEST_F(MediaTest, CreatePlayerChoosesByTypeElseByTheFirstBytes) {
    enum Made { None, Wav, Ogg };
    const Bytes wav = rampClip(4);
    const Bytes other = {'A', 'B', 'C', 'D', 'E', 'F'};
    const Bytes shortRiff = {'R', 'I', 'F'};
    struct Case {
        const char* type;
        const Bytes* data;
        Made made;
    } cases[] = {
        {"audio/x-wav", &wav, Wav},   {"AUDIO/X-WAV", &wav, Wav},        {"audio/", &wav, Wav},
        {"", &wav, Wav},              {"audio/x-wav;codec=1", &wav, None}, {"audio/midi", &wav, None},
        {"audio/ogg", &oggClip(), Ogg}, {"audio/o", &oggClip(), Ogg},      {"audio/x-wav", &oggClip(), Wav},
        {nullptr, &wav, Wav},         {nullptr, &oggClip(), Ogg},        {nullptr, &other, None},
        {nullptr, &shortRiff, None},  {"audio/x-wav", nullptr, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type != nullptr ? c.type : "(null)");
        Object* player = createPlayer(c.data != nullptr ? *c.data : Bytes{}, c.type);
        if (c.made == None) {
            EXPECT_EQ(player, nullptr);
            continue;
        }
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->m_classId, ClassId::javax_microedition_media_Player);
        // Both kinds carry the same class id, so the virtual table is what tells them apart.
        EXPECT_EQ(player->m_vtable, c.made == Wav ? &WavPlayer::virtualTable : &OggPlayer::virtualTable);
        EXPECT_EQ(stateOf(player), Player::UNREALIZED);
        Player::close(Player::of(player));
    }
    // A null stream and a locator string both give a null player.
    EXPECT_EQ(javax_microedition_media_Manager::createPlayer(nullptr, nullptr), nullptr);
    EXPECT_EQ(javax_microedition_media_Manager::createPlayer(String::fromCString("file:///a.wav")), nullptr);
}

TEST_F(MediaTest, TheSupportedTypesAndProtocolsAreFixed) {
    // The list is fixed and says nothing about whether a player can be made: "audio/midi" is in
    // it, yet createPlayer answers null for that type.
    ObjectArray* types = javax_microedition_media_Manager::getSupportedContentTypes(nullptr);
    ASSERT_EQ(types->length, 3);
    EXPECT_EQ(toUtf8(static_cast<String*>((*types)[0])), "audio/x-wav");
    EXPECT_EQ(toUtf8(static_cast<String*>((*types)[1])), "audio/ogg");
    EXPECT_EQ(toUtf8(static_cast<String*>((*types)[2])), "audio/midi");
    ObjectArray* protocols = javax_microedition_media_Manager::getSupportedProtocols(nullptr);
    ASSERT_EQ(protocols->length, 1);
    EXPECT_EQ(toUtf8(static_cast<String*>((*protocols)[0])), "file");
}

TEST_F(MediaTest, WavTypeOverOggDataNeverRealizes) {
    Object* player = createPlayer(oggClip(), "audio/x-wav");
    // The mismatch is noticed at realize, not at creation. The player stays unrealized, and start,
    // which realizes first, gets no further and opens no stream.
    Player::realize(Player::of(player));
    EXPECT_EQ(stateOf(player), Player::UNREALIZED);
    Player::start(Player::of(player));
    EXPECT_EQ(stateOf(player), Player::UNREALIZED);
    EXPECT_EQ(waveOutOpenStreamCount(), 0u);
}

TEST_F(MediaTest, StartAloneRealizesPlaysAndTheEndReturnsToPrefetched) {
    Object* player = createPlayer(rampClip(100), "audio/x-wav");
    const void** self = Player::of(player);
    Player::start(self);
    EXPECT_EQ(stateOf(player), Player::STARTED);
    std::vector<int16_t> expected = ramp(100);
    // One frame of the hundred is held back, so the player must still be started here; rendering
    // that last frame is what ends it.
    EXPECT_EQ(renderLeft(99), std::vector<int16_t>(expected.begin(), expected.begin() + 99));
    EXPECT_EQ(stateOf(player), Player::STARTED);
    // The time is cut to whole milliseconds before it is turned into microseconds: 99 / 8 = 12.375
    // ms becomes 12, then 12000.
    EXPECT_EQ(Player::getMediaTime(self), 12000);  // 99 frames at 8000 Hz: 12 ms
    renderLeft(1);
    EXPECT_EQ(stateOf(player), Player::PREFETCHED);

    // Again from the beginning, and no stale end from a stop's reset ends the next start early.
    Player::start(self);
    EXPECT_EQ(renderLeft(3), std::vector<int16_t>(expected.begin(), expected.begin() + 3));
    Player::stop(self);
    EXPECT_EQ(stateOf(player), Player::PREFETCHED);
    EXPECT_EQ(renderLeft(2), std::vector<int16_t>(2, 0));
    Player::start(self);
    // Shows that stop went back to the beginning. Had the player gone on after the three frames
    // already played, 97 would be left and it would have ended before the 99th.
    renderLeft(99);
    EXPECT_EQ(stateOf(player), Player::STARTED);
    renderLeft(1);
    EXPECT_EQ(stateOf(player), Player::PREFETCHED);
}

TEST_F(MediaTest, StopDeallocateAndCloseActOnlyInTheirStates) {
    Object* player = createPlayer(rampClip(100), "audio/x-wav");
    const void** self = Player::of(player);
    // The steps run on one player, so each starts in the state that the step before left, and
    // their order must be kept. Deallocate does nothing while the player is started and needs a
    // stop first. Start passes through the states in between by itself, and after close no
    // operation changes the state.
    struct Step {
        void (*operation)(const void**);
        int32_t state;
    } steps[] = {
        {Player::stop, Player::UNREALIZED},      {Player::deallocate, Player::UNREALIZED},
        {Player::realize, Player::REALIZED},     {Player::stop, Player::REALIZED},
        {Player::deallocate, Player::REALIZED},  {Player::prefetch, Player::PREFETCHED},
        {Player::stop, Player::PREFETCHED},      {Player::start, Player::STARTED},
        {Player::deallocate, Player::STARTED},   {Player::start, Player::STARTED},
        {Player::stop, Player::PREFETCHED},      {Player::deallocate, Player::REALIZED},
        {Player::start, Player::STARTED},        {Player::close, Player::CLOSED},
        {Player::close, Player::CLOSED},         {Player::start, Player::CLOSED},
    };
    int index = 0;
    for (const Step& step : steps) {
        step.operation(self);
        EXPECT_EQ(stateOf(player), step.state) << "step " << index++;
    }
    EXPECT_EQ(waveOutOpenStreamCount(), 0u);
}

TEST_F(MediaTest, AMutedPlayerDoesNotStart) {
    Object* player = createPlayer(rampClip(10), "audio/x-wav");
    const void** volume = nullptr;
    // Muted before the player is realized, so the setting must hold without an open stream. Start
    // still realizes and prefetches, and stops short of playing.
    control<VolumeControl>(player, ClassId::javax_microedition_media_control_VolumeControl, &volume)->setMute(volume, true);
    EXPECT_TRUE(control<VolumeControl>(player, ClassId::javax_microedition_media_control_VolumeControl, &volume)->isMuted(volume));
    Player::start(Player::of(player));
    EXPECT_EQ(stateOf(player), Player::PREFETCHED);
}

TEST_F(MediaTest, ContentTypeMediaTimeAndDurationRaiseIllegalStateWhereTheyMust) {
    Object* wav = createPlayer(rampClip(10), "audio/x-wav");
    Object* ogg = createPlayer(oggClip(), "audio/ogg");
    // An unrealized player answers null and leaves an exception of class 36 with an empty message.
    EXPECT_EQ(Player::getContentType(Player::of(wav)), nullptr);
    EXPECT_EQ(takeException(), "36: ");
    Player::realize(Player::of(wav));
    Player::realize(Player::of(ogg));
    EXPECT_EQ(toUtf8(Player::getContentType(Player::of(wav))), "audio/x-wav");
    EXPECT_EQ(toUtf8(Player::getContentType(Player::of(ogg))), "audio/ogg");
    EXPECT_EQ(takeException(), "");
    Player::close(Player::of(wav));
    // The plus sign turns each lambda into a plain function pointer. Without it the three would
    // have different types, and the list could not be looped over.
    for (auto operation : {+[](const void** self) { Player::getContentType(self); },
                           +[](const void** self) { Player::getMediaTime(self); },
                           +[](const void** self) { Player::getDuration(self); }}) {
        operation(Player::of(wav));
        EXPECT_EQ(takeException(), "36: ");
    }
}

TEST_F(MediaTest, SetMediaTimeRestartsAtZeroOrBelowAndOnlyWarnsAbove) {
    Object* player = createPlayer(rampClip(10), "audio/x-wav");
    Player::realize(Player::of(player));
    struct Case {
        int64_t now;
        bool warns;
    } cases[] = {{0, false}, {-5, false}, {5, true}};
    for (const Case& c : cases) {
        // Empties the debug output, so that the comparison below sees the text of this call alone.
        takeDebugOutput();
        // The answer is the value passed in, even -5; it is not the time that was reached.
        EXPECT_EQ(Player::setMediaTime(Player::of(player), c.now), c.now);
        EXPECT_EQ(takeDebugOutput() == "WARNING: setMediaTime(long64 now) not implemented for now > 0\n", c.warns) << c.now;
    }
}

TEST_F(MediaTest, GetControlAnswersTheThreeNamesIgnoringCaseAndPrefixes) {
    Object* player = createPlayer(rampClip(10), "audio/x-wav");
    struct Case {
        const char* name;
        // A name is found when it is the beginning of a control's name, ignoring case. "Rate" and
        // "" are therefore found, while "Volumes" runs past its match and the full package name
        // begins differently.
        bool found;
    } cases[] = {
        {"VolumeControl", true}, {"volumecontrol", true}, {"RateControl", true}, {"Rate", true},
        {"TEMPOCONTROL", true},  {"", true},              {"Volumes", false},    {"MIDIControl", false},
        {"javax.microedition.media.control.VolumeControl", false},
    };
    for (const Case& c : cases) {
        Object* found = Player::getControl(Player::of(player), String::fromCString(c.name));
        // The controls are not separate objects: the answer is the player itself.
        EXPECT_EQ(found, c.found ? player : nullptr) << c.name;
    }
    EXPECT_EQ(Player::getControls(Player::of(player)), nullptr);
    for (int32_t id : {86, 89, 92, 93, 94}) {
        EXPECT_NE(callQueryInterface(player, id), nullptr) << id;
    }
    // The ids around the answered ones must give null, as a caller would otherwise read a function
    // table that isn't there.
    for (int32_t id : {0, 85, 87, 90, 91}) {
        EXPECT_EQ(callQueryInterface(player, id), nullptr) << id;
    }
}

TEST_F(MediaTest, SetRateClampsToHalfAndDoubleSpeedAndAnswersThePreviousRate) {
    // A rate of 100000 is normal speed, and the stream holds it as a 16.16 fixed-point factor:
    // 150000 gives 0x18000, or 1.5. Rates are held between 50000 and 200000, so 300000 becomes
    // 0x20000. The answer is the rate before the call, always 100000 on a new player; -1 is
    // refused with -1 and changes nothing.
    struct Case {
        int32_t rate;
        int32_t answer;
        uint32_t streamRate;
        int32_t rateAfter;
    } cases[] = {
        {100000, 100000, 0x10000, 100000}, {300000, 100000, 0x20000, 200000}, {10000, 100000, 0x8000, 50000},
        {150000, 100000, 0x18000, 150000}, {-1, -1, 0x10000, 100000},
    };
    for (int32_t interfaceId : {ClassId::javax_microedition_media_control_RateControl,
                                ClassId::javax_microedition_media_control_TempoControl}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << interfaceId << ": " << c.rate);
            Object* player = createPlayer(rampClip(10), "audio/x-wav");
            const void** self = nullptr;
            const RateControl* rates = control<RateControl>(player, interfaceId, &self);
            EXPECT_EQ(rates->getRate(self), -1);  // no stream yet
            // Without a stream the rate is refused and not kept: after realize, the first setRate
            // still answers 100000 as the previous rate.
            EXPECT_EQ(rates->setRate(self, c.rate), -1);
            Player::realize(Player::of(player));
            EXPECT_EQ(rates->getMinRate(self), 50000);
            EXPECT_EQ(rates->getMaxRate(self), 200000);
            if (interfaceId == ClassId::javax_microedition_media_control_TempoControl) {
                // The tempo table extends the rate table, so one lookup as RateControl serves both
                // interfaces, and the cast is valid only for the tempo id tested above.
                const auto* tempo = static_cast<const TempoControl*>(rates);
                EXPECT_EQ(tempo->setTempo(self, c.rate), c.answer);
                EXPECT_EQ(tempo->getTempo(self), c.rateAfter);
            } else {
                EXPECT_EQ(rates->setRate(self, c.rate), c.answer);
                EXPECT_EQ(rates->getRate(self), c.rateAfter);
            }
            uint32_t streamRate = 0;
            waveOutGetPlaybackRate(native(player)->m_waveOut, &streamRate);
            EXPECT_EQ(streamRate, c.streamRate);
            Player::close(Player::of(player));
        }
    }
}

TEST_F(MediaTest, LoopCountsReachWaveOutAtPrefetch) {
    struct Case {
        bool set;
        int32_t count;
        uint32_t stored;
        int plays;  // 0: more than can be counted here
    } cases[] = {{false, 0, 0, 1}, {true, 0, 1, 1}, {true, 3, 3, 3}, {true, -1, 0x7FFFFFFF, 0}};
    // A count of 0 is stored as 1 and -1 as 0x7FFFFFFF, while a count that was never set stays 0
    // and still plays once.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set << " " << c.count);
        Object* player = createPlayer(rampClip(20), "audio/x-wav");
        const void** self = Player::of(player);
        if (c.set) {
            Player::setLoopCount(self, c.count);
        }
        EXPECT_EQ(static_cast<uint32_t>(native(player)->m_loopCount), c.stored);
        Player::prefetch(self);
        EXPECT_EQ(native(player)->m_waveHeader.loops, c.stored);
        // Prefetch hands the count to the wave header and puts the player's own count back to 1.
        EXPECT_EQ(native(player)->m_loopCount, 1);
        Player::start(self);
        // With a count of 3 the clip lasts 60 frames: it is still started after 59 and ended after
        // 60. The count without a practical end is followed for ten plays, 200 frames, and must
        // still be playing.
        int plays = c.plays > 0 ? c.plays : 10;
        renderLeft(20 * plays - 1);
        EXPECT_EQ(stateOf(player), Player::STARTED);
        renderLeft(1);
        EXPECT_EQ(stateOf(player), c.plays > 0 ? Player::PREFETCHED : Player::STARTED);
        Player::close(self);
    }
}

TEST_F(MediaTest, AWavShorterThanItsHeaderSaysIsPaddedWithSilence) {
    Object* player = createPlayer(buildWav(1, kRate, 16, pcm16(ramp(10)), 40), "audio/x-wav");
    Player::start(Player::of(player));
    // The header's 40 bytes count, not the 20 that are there. That makes 20 frames, the ramp and
    // then ten of silence, and the player ends only after the silence.
    EXPECT_EQ(native(player)->m_sampleBytes, 40);
    std::vector<int16_t> expected = ramp(10);
    expected.resize(20, 0);
    EXPECT_EQ(renderLeft(20), expected);
    EXPECT_EQ(stateOf(player), Player::PREFETCHED);
}

TEST_F(MediaTest, DurationCountsTheWholeClipAtTheHeadersBytesPerMillisecond) {
    // 22050 Hz, 16 bits: 44 bytes a millisecond; the channel count takes no part.
    Object* player = createPlayer(buildWav(2, 22050, 16, Bytes(44100, 0)), "audio/x-wav");
    Player::realize(Player::of(player));
    // The size includes the file's header: (44100 + 44) / 44 = 1003 whole milliseconds, given in
    // microseconds. The samples alone would give 1002.
    EXPECT_EQ(Player::getDuration(Player::of(player)), 1003000);
}

TEST_F(MediaTest, AnUntrustworthySampleCountFailsRealize) {
    // Refused are zero, sizes that turn negative as signed 32-bit numbers, and a size two bytes
    // above 32 MiB. Start must leave the player unrealized and without a sample buffer.
    for (uint32_t declared : {0u, 0x80000000u, 0xFFFFFFFFu, 32u * 1024 * 1024 + 2}) {
        Object* player = createPlayer(buildWav(1, kRate, 16, pcm16(ramp(10)), declared), "audio/x-wav");
        Player::start(Player::of(player));
        EXPECT_EQ(stateOf(player), Player::UNREALIZED) << declared;
        EXPECT_EQ(native(player)->m_samples, nullptr);
        Player::close(Player::of(player));
    }
}

TEST_F(MediaTest, OggClipsDecodeWholeToSixteenBitFrames) {
    struct Case {
        int channels;
        int rate;
        int frames;
    } cases[] = {{1, 22050, 5000}, {2, 44100, 12345}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Object* player = createPlayer(buildOggVorbis(c.channels, c.rate, c.frames), nullptr);
        ASSERT_NE(player, nullptr);
        Player::realize(Player::of(player));
        auto* ogg = static_cast<OggPlayer*>(player);
        EXPECT_EQ(stateOf(player), Player::REALIZED);
        // Two bytes for each channel of a frame: 12345 stereo frames make 49380 bytes.
        EXPECT_EQ(ogg->m_sampleBytes, c.frames * c.channels * 2);
        EXPECT_EQ(ogg->m_format.formatTag, kWaveFormatPcm);
        EXPECT_EQ(ogg->m_format.channels, c.channels);
        EXPECT_EQ(ogg->m_format.samplesPerSecond, static_cast<uint32_t>(c.rate));
        EXPECT_EQ(ogg->m_format.bitsPerSample, 16);
        EXPECT_EQ(ogg->m_format.blockAlign, 2 * c.channels);
        EXPECT_EQ(ogg->m_format.extraSize, 18);
        // The division comes before the last multiplication, so the result is whole milliseconds:
        // 12345 frames at 44100 Hz last 279.9 ms and give 279000.
        EXPECT_EQ(ogg->m_duration, static_cast<int64_t>(c.frames) * 1000 / c.rate * 1000);
        // Once the clip is decoded, realize keeps neither the compressed data nor an open decoder.
        EXPECT_EQ(ogg->m_data, nullptr);
        EXPECT_EQ(ogg->m_decoderOpen, 0);
        Player::close(Player::of(player));
    }
}

TEST_F(MediaTest, OggPlayersPlayAndAreCountedUntilClosedOnce) {
    Object* first = createPlayer(oggClip(), "audio/ogg");
    Object* second = createPlayer(oggClip(), "audio/ogg");
    // A player counts from its creation, before it is realized. Closing the first one twice below
    // must take away one, not two, or the count would no longer match the second player.
    EXPECT_EQ(OggPlayer::liveCount, 2);
    Player::start(Player::of(first));
    renderLeft(799);
    EXPECT_EQ(stateOf(first), Player::STARTED);
    renderLeft(1);
    EXPECT_EQ(stateOf(first), Player::PREFETCHED);
    Player::close(Player::of(first));
    Player::close(Player::of(first));
    EXPECT_EQ(OggPlayer::liveCount, 1);
    Player::close(Player::of(second));
    EXPECT_EQ(OggPlayer::liveCount, 0);
}

// However far a player got, closing it leaves the device's volume and the other streams alone.
TEST_F(MediaTest, ClosingNeverWritesASavedVolumeToTheDevice) {
    constexpr uint32_t kMaster = 0x9999AAAAu;
    waveOutSetMasterVolume(kMaster);
    Object* bystander = createPlayer(rampClip(10), "audio/x-wav");
    Player::realize(Player::of(bystander));
    enum Reach { OpenFailed, Realized, PrefetchedAtLevel30 };
    for (Reach reach : {OpenFailed, Realized, PrefetchedAtLevel30}) {
        SCOPED_TRACE(reach);
        // A 12-bit format is refused when the stream is opened, which gives a player that has to
        // be closed without ever having had one.
        Bytes clip = reach == OpenFailed ? buildWav(1, kRate, 12, Bytes(30, 0)) : rampClip(10);
        Object* player = createPlayer(clip, "audio/x-wav");
        const void** self = Player::of(player);
        Player::realize(self);
        EXPECT_EQ(stateOf(player), reach == OpenFailed ? Player::UNREALIZED : Player::REALIZED);
        // The flag is set even where the open failed, so it is no proof of a stream whose volume
        // could be written back.
        EXPECT_EQ(native(player)->m_hasVolume, 1);
        if (reach == PrefetchedAtLevel30) {
            Player::prefetch(self);
            const void** volume = nullptr;
            EXPECT_EQ(control<VolumeControl>(player, ClassId::javax_microedition_media_control_VolumeControl, &volume)
                          ->setLevel(volume, 30),
                      100);
        }
        Player::close(self);
        EXPECT_EQ(waveOutMasterVolume(), kMaster);
        // The other open player's stream must keep its full volume, as a write without a valid
        // stream of its own could reach more than this player.
        uint32_t bystanderVolume = 0;
        waveOutGetVolume(native(bystander)->m_waveOut, &bystanderVolume);
        EXPECT_EQ(bystanderVolume, 0xFFFFFFFFu);
    }
}

TEST_F(MediaTest, VolumeLevelsAreClampedAndSetTheStreamsVolume) {
    Object* player = createPlayer(rampClip(10), "audio/x-wav");
    Player::prefetch(Player::of(player));
    const void** self = nullptr;
    const VolumeControl* volume = control<VolumeControl>(player, ClassId::javax_microedition_media_control_VolumeControl, &self);
    EXPECT_EQ(volume->getLevel(self), 100);
    // setLevel answers the level before the call, and that level is already clamped: after 150 the
    // next answer is 100, and -4 is stored as 0.
    EXPECT_EQ(volume->setLevel(self, 150), 100);
    EXPECT_EQ(volume->setLevel(self, 50), 100);
    EXPECT_EQ(volume->setLevel(self, -4), 50);
    EXPECT_EQ(volume->getLevel(self), 0);
    volume->setLevel(self, 50);
    uint32_t word = 0;
    waveOutGetVolume(native(player)->m_waveOut, &word);
    // Level 50 gives 65535 * 50 / 100 = 32767, rounded down. It fills the low half of the volume
    // word, and the high half is 0.
    EXPECT_EQ(word, 32767u);
}

// A started player that nothing refers to any more: only its stream handle comes back.
__attribute__((noinline)) WaveOutHandle startForgottenPlayer() {
    // The pointer to the player lives only in this function. Keeping the call out of line
    // separates its frame from the test's, so the test itself holds nothing but the stream handle.
    Object* player = createPlayer(rampClip(100), "audio/x-wav");
    Player::start(Player::of(player));
    return native(player)->m_waveOut;
}

TEST_F(MediaTest, ACollectedPlayerIsClosedFirstAndNoCallbackReachesIt) {
    WaveOutHandle stream = startForgottenPlayer();
    ASSERT_NE(stream, 0u);
    renderManualSoundOutput(10);
    EXPECT_EQ(waveOutOpenStreamCount(), 1u);
    getObjectManager()->gc(0);
    EXPECT_EQ(waveOutOpenStreamCount(), 0u);
    uint32_t volume = 0;
    // The handle has to be invalid after the collection, not merely silent.
    EXPECT_EQ(waveOutGetVolume(stream, &volume), WaveOutResult::InvalidHandle);
    // Ninety frames of the clip were left. Rendering 200 goes past the point where its end would
    // have been reported to the player, which no longer exists.
    EXPECT_EQ(renderLeft(200), std::vector<int16_t>(200, 0));
}

// ---------------------------------------------------------------------------------------------
// AudioClip
// ---------------------------------------------------------------------------------------------

com_samsung_util_AudioClip* newClip(int32_t type, const Bytes& data) {
    // Three extra bytes stand before the data, and the clip is told to start at offset 3. If the
    // offset were ignored, the content would not begin with the clip's own header.
    ByteArray* bytes = newByteArray(static_cast<int32_t>(data.size() + 3));
    for (std::size_t i = 0; i < data.size(); ++i) {
        (*bytes)[static_cast<int32_t>(i + 3)] = static_cast<int8_t>(data[i]);
    }
    auto* clip = newObject<com_samsung_util_AudioClip>();
    com_samsung_util_AudioClip::_init_(clip, type, bytes, 3, static_cast<int32_t>(data.size()));
    return clip;
}

TEST_F(MediaTest, AudioClipTypesChooseTheContentType) {
    enum Made { None, Wav, Ogg };
    struct Case {
        int32_t type;
        const Bytes* data;
        Made made;
        const char* exception;
    } cases[] = {
        {1, &oggClip(), None, ""},  // constant 196: audio/midi
        {2, &oggClip(), Ogg, ""},   // constant 4
        {3, &oggClip(), Wav, ""},   // constant 1
        {4, &oggClip(), None, "35: Bad type: 4"},
        {0, &oggClip(), None, "35: Bad type: 0"},
    };
    for (const Case& c : cases) {
        com_samsung_util_AudioClip* clip = newClip(c.type, *c.data);
        // Type 1 gives no player and no exception, because its content type is known but not
        // playable; types 0 and 4 raise class 35 with the number in the message.
        EXPECT_EQ(takeException(), c.exception) << c.type;
        if (c.made == None) {
            EXPECT_EQ(clip->player, nullptr) << c.type;
        } else {
            ASSERT_NE(clip->player, nullptr);
            EXPECT_EQ(clip->player->m_vtable, c.made == Wav ? &WavPlayer::virtualTable : &OggPlayer::virtualTable);
            // Stop is called on a clip that was never played, and must cope with a player that is
            // still unrealized.
            com_samsung_util_AudioClip::stop(clip);
            Player::close(Player::of(clip->player));
        }
    }
    EXPECT_TRUE(com_samsung_util_AudioClip::isSupported());
}

TEST_F(MediaTest, AudioClipPlayChecksLoopThenVolumeAndSetsOnlyLoopsAboveOne) {
    struct Case {
        int32_t loop;
        int32_t volume;
        const char* exception;
        bool starts;
        uint32_t loops;
    } cases[] = {
        {256, 0, "35: Bad loop: 256", false, 0}, {0, 6, "35: Bad volume: 6", false, 0},
        {-1, 9, "35: Bad loop: -1", false, 0},   {1, 3, "", true, 0},
        {0, 3, "", true, 0},                     {3, 3, "", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loop << ", " << c.volume);
        com_samsung_util_AudioClip* clip = newClip(3, rampClip(10));
        com_samsung_util_AudioClip::play(clip, c.loop, c.volume);
        EXPECT_EQ(takeException(), c.exception);
        EXPECT_EQ(stateOf(clip->player), c.starts ? Player::STARTED : Player::UNREALIZED);
        EXPECT_EQ(native(clip->player)->m_waveHeader.loops, c.loops);
        if (c.starts) {
            // Pause and stop both leave the player prefetched, and resume starts it from there.
            com_samsung_util_AudioClip::pause(clip);
            EXPECT_EQ(stateOf(clip->player), Player::PREFETCHED);
            com_samsung_util_AudioClip::resume(clip);
            EXPECT_EQ(stateOf(clip->player), Player::STARTED);
            com_samsung_util_AudioClip::stop(clip);
            EXPECT_EQ(stateOf(clip->player), Player::PREFETCHED);
        }
        Player::close(Player::of(clip->player));
    }
}

TEST_F(MediaTest, AnAudioClipFromAFileNameHasNoPlayerAndOnlyChecksArguments) {
    auto* clip = newObject<com_samsung_util_AudioClip>();
    // Type 99 raises nothing here, unlike in the constructor that takes bytes: with a file name
    // the type is not checked.
    com_samsung_util_AudioClip::_init_(clip, 99, String::fromCString("/sound.wav"));
    EXPECT_EQ(clip->player, nullptr);
    com_samsung_util_AudioClip::play(clip, 0, 0);
    com_samsung_util_AudioClip::pause(clip);
    com_samsung_util_AudioClip::resume(clip);
    com_samsung_util_AudioClip::stop(clip);
    EXPECT_EQ(takeException(), "");
    // The arguments are checked before the missing player is noticed, so a wrong loop still raises
    // its exception.
    com_samsung_util_AudioClip::play(clip, 256, 0);
    EXPECT_EQ(takeException(), "35: Bad loop: 256");
    EXPECT_EQ(waveOutOpenStreamCount(), 0u);
}

}  // namespace
