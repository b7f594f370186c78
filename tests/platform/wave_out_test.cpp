// The mixer behind wave-out, driven frame by frame through the manual output at 8000 Hz, so a stream
// at 8000 Hz and normal speed plays exactly one of its frames per output frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/wave_out.h"
#include "tests/support/fixture_builder.h"

namespace {

// Each test opens streams, queues buffers, pulls output frames and compares the samples, or the
// frame on which the end was reported, with numbers worked out by hand. TestStream keeps the
// handle, the sample bytes, the header and the end record together, and countEnd fills that record
// through the instance pointer given at open. The order is open, then volume or rate, then play,
// then render, then close. The fixture starts each test on the manual output at full master volume
// and afterwards expects no open stream, so a test has to close what it opened.
constexpr uint32_t kOutputRate = 8000;

// Filled by countEnd through a raw pointer, so it has to outlive the stream it was opened with.
struct Ends {
    int count = 0;
    std::vector<uintptr_t> headers;
};

void countEnd(WaveOutHandle, uint32_t message, void* instance, uintptr_t header, uintptr_t) {
    // Other messages are ignored, so the count stands for finished buffers alone.
    if (message == kWaveOutDone) {
        auto* ends = static_cast<Ends*>(instance);
        ++ends->count;
        ends->headers.push_back(header);
    }
}

WaveFormat pcmFormat(uint16_t channels, uint16_t bits, uint32_t rate = kOutputRate) {
    // Bytes per frame: 2 channels of 16 bits give 4, and so 32000 bytes per second at 8000 Hz. The
    // division drops a remainder, so 12-bit mono gives 1; such a format is still built, for the
    // open test to see refused.
    auto blockAlign = static_cast<uint16_t>(channels * bits / 8);
    return {kWaveFormatPcm, channels, rate, rate * blockAlign, blockAlign, bits, 0};
}

// A stream and one buffer of its own.
struct TestStream {
    WaveOutHandle handle = 0;
    Ends ends;
    // The header points into these bytes, so they must not be resized or replaced while the buffer
    // is queued.
    Bytes samples;
    // Written by address, and that address comes back in the end message, so the struct must stay
    // in place while queued.
    WaveHeader header{};

    // Hands out the addresses of two members, so a TestStream must not be copied or moved between
    // open and close.
    WaveOutResult open(const WaveFormat& format) { return waveOutOpen(&handle, 0, format, countEnd, &ends); }

    // Prepares and writes the samples.
    void play(const Bytes& bytes, uint32_t flags = 0, uint32_t loops = 0) {
        // The copy comes first, so that the header points at the member and not at the caller's
        // bytes, which are often a temporary.
        samples = bytes;
        header = WaveHeader{};
        header.data = samples.data();
        header.bufferLength = static_cast<uint32_t>(samples.size());
        header.flags = flags;
        header.loops = loops;
        // A failed ASSERT here leaves only play, not the calling test, which then runs on without
        // a queued buffer.
        ASSERT_EQ(waveOutPrepareHeader(handle, &header), WaveOutResult::Ok);
        ASSERT_EQ(waveOutWrite(handle, &header), WaveOutResult::Ok);
    }

    void close() {
        // Close is refused with StillPlaying while a buffer is queued, so the reset has to come
        // first. It ends a buffer that is still playing, which adds to the end count.
        waveOutReset(handle);
        EXPECT_EQ(waveOutClose(handle), WaveOutResult::Ok);
    }
};

// Makes one sample per frame, so the count is in frames for mono only; a stereo stream gets half
// as many frames from it.
Bytes constant16(int frames, int16_t value) { return pcm16(std::vector<int16_t>(static_cast<std::size_t>(frames), value)); }

// Output frames until the stream's buffer has ended, or -1 within limit frames.
int framesUntilEnd(const Ends& ends, int limit) {
    for (int frames = 1; frames <= limit; ++frames) {
        // One frame per call, so the result is the exact frame whose rendering reported the end:
        // 100 for a 100-frame buffer at normal speed. The count must be 0 on entry, or the answer
        // is 1 at once.
        renderManualSoundOutput(1);
        if (ends.count > 0) {
            return frames;
        }
    }
    return -1;
}

class WaveOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        chooseSoundOutput(SoundOutputChoice::Manual, kOutputRate);
        // The master volume belongs to no stream, so a value left by an earlier test would scale
        // the samples expected here.
        waveOutSetMasterVolume(0xFFFFFFFFu);
    }
    void TearDown() override {
        // Checked before the shutdown. TestStream has no destructor that closes, so a test left
        // early by a failed ASSERT can fail here as well.
        EXPECT_EQ(waveOutOpenStreamCount(), 0u);
        shutdownSoundOutput();
    }
};

TEST_F(WaveOutTest, EightAndSixteenBitMonoAndStereoPlayAsStereo) {
    // 8-bit samples are unsigned around 0x80: 0xC0 gives (192 - 128) * 256 = 16384 and 0x40 gives
    // -16384. Mono goes to both sides.
    struct Case {
        uint16_t channels;
        uint16_t bits;
        Bytes frame;
        int16_t left;
        int16_t right;
    } cases[] = {
        {1, 8, {0xC0}, 16384, 16384},
        {2, 8, {0x40, 0xC0}, -16384, 16384},
        {1, 16, pcm16({1000}), 1000, 1000},
        {2, 16, pcm16({1000, -2000}), 1000, -2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        TestStream stream;
        ASSERT_EQ(stream.open(pcmFormat(c.channels, c.bits)), WaveOutResult::Ok);
        stream.play(c.frame);
        // One frame more than the buffer holds, to show that silence follows it.
        std::vector<int16_t> out = renderManualSoundOutput(2);
        EXPECT_EQ(out, (std::vector<int16_t>{c.left, c.right, 0, 0}));
        EXPECT_EQ(stream.ends.count, 1);
        EXPECT_EQ(stream.ends.headers[0], reinterpret_cast<uintptr_t>(&stream.header));
        stream.close();
    }
}

TEST_F(WaveOutTest, TwoStreamsSumAndClamp) {
    // 20000 + 20000 is 40000, which has to stop at 32767; wrapped to 16 bits it would come out as
    // -25536.
    struct Case {
        int16_t first;
        int16_t second;
        int16_t mixed;
    } cases[] = {{1000, -3000, -2000}, {20000, 20000, 32767}, {-20000, -20000, -32768}};
    for (const Case& c : cases) {
        TestStream a;
        TestStream b;
        ASSERT_EQ(a.open(pcmFormat(1, 16)), WaveOutResult::Ok);
        ASSERT_EQ(b.open(pcmFormat(1, 16)), WaveOutResult::Ok);
        a.play(constant16(4, c.first));
        b.play(constant16(4, c.second));
        EXPECT_EQ(renderManualSoundOutput(1), (std::vector<int16_t>{c.mixed, c.mixed}));
        a.close();
        b.close();
    }
}

// One volume for both channels: the low word is the volume, the high word is not looked at.
TEST_F(WaveOutTest, StreamVolumeScalesBothChannelsByItsLowWord) {
    WaveOutCapabilities capabilities{};
    ASSERT_EQ(waveOutGetDeviceCapabilities(0, &capabilities), WaveOutResult::Ok);
    EXPECT_NE(capabilities.support & kWaveCapsVolume, 0u);
    EXPECT_EQ(capabilities.support & kWaveCapsLeftRightVolume, 0u);

    // The scale is the low word over 65535, so 0x8000 turns 10000 into 5000. The last case has a
    // full high word and is still silent.
    struct Case {
        uint32_t volume;
        int16_t out;
    } cases[] = {{0xFFFFFFFFu, 10000}, {0x8000, 5000}, {0x4000, 2500}, {0, 0}, {0x0000FFFF, 10000}, {0xFFFF0000u, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        TestStream stream;
        ASSERT_EQ(stream.open(pcmFormat(1, 16)), WaveOutResult::Ok);
        ASSERT_EQ(waveOutSetVolume(stream.handle, c.volume), WaveOutResult::Ok);
        uint32_t read = 0;
        ASSERT_EQ(waveOutGetVolume(stream.handle, &read), WaveOutResult::Ok);
        // The whole value reads back as set, including the high word that does not affect the
        // sound.
        EXPECT_EQ(read, c.volume);
        stream.play(constant16(2, 10000));
        EXPECT_EQ(renderManualSoundOutput(1), (std::vector<int16_t>{c.out, c.out}));
        stream.close();
    }
}

// The volume keys move the master volume in steps of 6553; every stream follows it.
TEST_F(WaveOutTest, MasterVolumeStepsScaleEveryStream) {
    for (uint32_t step : {0u, 1u, 5u, 10u}) {
        // Ten steps make 65530, slightly below full volume, so 20000 comes out near 19998. The
        // tolerance of 1 leaves room for truncating or rounding.
        uint32_t channel = step * 6553;
        waveOutSetMasterVolume(channel | (channel << 16));
        EXPECT_EQ(waveOutMasterVolume(), channel | (channel << 16));
        TestStream stream;
        ASSERT_EQ(stream.open(pcmFormat(1, 16)), WaveOutResult::Ok);
        stream.play(constant16(2, 20000));
        std::vector<int16_t> out = renderManualSoundOutput(1);
        EXPECT_NEAR(out[0], 20000.0 * channel / 65535, 1.0) << step;
        EXPECT_EQ(out[1], out[0]);
        stream.close();
    }
}

TEST_F(WaveOutTest, PlaybackRateScalesThePlayingTime) {
    // The rate is 16.16 fixed point: 0x10000 is normal speed, 0x20000 uses up 100 frames in 50
    // output frames, and 0x8000 needs 200.
    struct Case {
        uint32_t rate;
        int frames;
    } cases[] = {{0x10000, 100}, {0x20000, 50}, {0x8000, 200}};
    for (const Case& c : cases) {
        TestStream stream;
        ASSERT_EQ(stream.open(pcmFormat(1, 16)), WaveOutResult::Ok);
        ASSERT_EQ(waveOutSetPlaybackRate(stream.handle, c.rate), WaveOutResult::Ok);
        stream.play(constant16(100, 1000));
        EXPECT_EQ(framesUntilEnd(stream.ends, 400), c.frames) << c.rate;
        stream.close();
    }
}

// At half speed every second output frame lies halfway between two frames, the last one included.
// The buffer is the start of a larger allocation whose next frame is loud: any of it in the output
// means the mixer read past the buffer's last frame.
TEST_F(WaveOutTest, HalfSpeedNeverReadsPastTheLastFrame) {
    constexpr int kFrames = 4;
    struct Case {
        uint16_t channels;
        uint16_t bits;
        Bytes frame;
        // Far enough from the frame to show up even when blended: halfway between 16384 and -32768
        // is -8192, not the expected 16384.
        Bytes loudFrame;
        int16_t left;
        int16_t right;
    } cases[] = {
        {1, 8, {0xC0}, {0x00}, 16384, 16384},
        {2, 8, {0xC0, 0x40}, {0x00, 0xFF}, 16384, -16384},
        {1, 16, pcm16({1000}), pcm16({-30000}), 1000, 1000},
        {2, 16, pcm16({1000, -1000}), pcm16({-30000, 30000}), 1000, -1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        TestStream stream;
        ASSERT_EQ(stream.open(pcmFormat(c.channels, c.bits)), WaveOutResult::Ok);
        ASSERT_EQ(waveOutSetPlaybackRate(stream.handle, 0x8000), WaveOutResult::Ok);
        // The header is filled by hand because play would set the length to all the bytes, the
        // loud frame included.
        for (int i = 0; i < kFrames; ++i) {
            stream.samples.insert(stream.samples.end(), c.frame.begin(), c.frame.end());
        }
        stream.samples.insert(stream.samples.end(), c.loudFrame.begin(), c.loudFrame.end());
        stream.header.data = stream.samples.data();
        stream.header.bufferLength = static_cast<uint32_t>(kFrames * c.frame.size());
        ASSERT_EQ(waveOutPrepareHeader(stream.handle, &stream.header), WaveOutResult::Ok);
        ASSERT_EQ(waveOutWrite(stream.handle, &stream.header), WaveOutResult::Ok);

        std::vector<int16_t> expected;
        for (int i = 0; i < 2 * kFrames; ++i) {
            expected.insert(expected.end(), {c.left, c.right});
        }
        // Two stereo frames of silence, matching the two frames rendered beyond the eight that the
        // buffer lasts.
        expected.resize(expected.size() + 4, 0);
        EXPECT_EQ(renderManualSoundOutput(2 * kFrames + 2), expected);
        EXPECT_EQ(stream.ends.count, 1);
        stream.close();
    }
}

TEST_F(WaveOutTest, ABufferPlaysItsLoopCountWithBothLoopFlags) {
    constexpr uint32_t kLoopFlags = kWaveHeaderBeginLoop | kWaveHeaderEndLoop;
    // The count is total passes, not extra ones: 3 gives 3 * 100 frames, and 0 plays once just
    // like 1. Without both flags the count has no effect.
    struct Case {
        uint32_t flags;
        uint32_t loops;
        int frames;
    } cases[] = {{kLoopFlags, 3, 300}, {kLoopFlags, 0, 100}, {kLoopFlags, 1, 100}, {kWaveHeaderBeginLoop, 3, 100}, {0, 3, 100}};
    for (const Case& c : cases) {
        TestStream stream;
        ASSERT_EQ(stream.open(pcmFormat(1, 16)), WaveOutResult::Ok);
        stream.play(constant16(100, 1000), c.flags, c.loops);
        EXPECT_EQ(framesUntilEnd(stream.ends, 400), c.frames) << c.flags << " " << c.loops;
        stream.close();
    }
}

TEST_F(WaveOutTest, ResetReportsTheEndBeforeReturningAndNothingFollows) {
    TestStream stream;
    ASSERT_EQ(stream.open(pcmFormat(1, 16)), WaveOutResult::Ok);
    stream.play(pcm16({1, 2, 3, 4, 5, 6, 7, 8}));
    renderManualSoundOutput(4);
    uint32_t milliseconds = 0;
    ASSERT_EQ(waveOutReset(stream.handle), WaveOutResult::Ok);
    // No frame is rendered between the reset and this check, so the end must have been reported
    // inside the reset call.
    EXPECT_EQ(stream.ends.count, 1);
    EXPECT_EQ(waveOutGetPosition(stream.handle, &milliseconds), WaveOutResult::Ok);
    EXPECT_EQ(milliseconds, 0u);
    EXPECT_EQ(renderManualSoundOutput(8), std::vector<int16_t>(16, 0));
    EXPECT_EQ(stream.ends.count, 1);

    // Written again, the buffer plays from its start.
    ASSERT_EQ(waveOutWrite(stream.handle, &stream.header), WaveOutResult::Ok);
    EXPECT_EQ(renderManualSoundOutput(2), (std::vector<int16_t>{1, 1, 2, 2}));
    stream.close();
}

TEST_F(WaveOutTest, PositionCountsTheStreamsOwnMilliseconds) {
    TestStream stream;
    ASSERT_EQ(stream.open(pcmFormat(1, 16)), WaveOutResult::Ok);
    stream.play(constant16(200, 1));
    // 40 frames at 8000 Hz are 5 ms; the buffer lasts 25 ms, so it is still playing when the
    // position is read.
    renderManualSoundOutput(40);
    uint32_t milliseconds = 0;
    ASSERT_EQ(waveOutGetPosition(stream.handle, &milliseconds), WaveOutResult::Ok);
    EXPECT_EQ(milliseconds, 5u);
    stream.close();
}

TEST_F(WaveOutTest, CloseIsRefusedWhileABufferIsQueuedAndEndsTheHandle) {
    TestStream stream;
    ASSERT_EQ(stream.open(pcmFormat(1, 16)), WaveOutResult::Ok);
    stream.play(constant16(10, 1));
    // All three refusals must leave the queue as it was; the single end counted at the bottom
    // comes from the reset in close.
    EXPECT_EQ(waveOutClose(stream.handle), WaveOutResult::StillPlaying);
    EXPECT_EQ(waveOutUnprepareHeader(stream.handle, &stream.header), WaveOutResult::StillPlaying);
    EXPECT_EQ(waveOutWrite(stream.handle, &stream.header), WaveOutResult::StillPlaying);
    stream.close();
    uint32_t value = 0;
    EXPECT_EQ(waveOutGetVolume(stream.handle, &value), WaveOutResult::InvalidHandle);
    EXPECT_EQ(waveOutWrite(stream.handle, &stream.header), WaveOutResult::InvalidHandle);
    EXPECT_EQ(waveOutClose(stream.handle), WaveOutResult::InvalidHandle);
    EXPECT_EQ(stream.ends.count, 1);
}

TEST_F(WaveOutTest, OpenTakesEightOrSixteenBitPcmInOneOrTwoChannelsOnDeviceZero) {
    // Each row has one thing wrong: a format tag other than PCM, three channels, 12 bits, a rate
    // of 0, and finally a good format on device 1. Nothing gets opened, so there is nothing to
    // close.
    struct Case {
        WaveFormat format;
        uint32_t device;
        WaveOutResult result;
    } cases[] = {
        {{2, 1, 8000, 16000, 2, 16, 0}, 0, WaveOutResult::BadFormat},
        {pcmFormat(3, 16), 0, WaveOutResult::BadFormat},
        {pcmFormat(1, 12), 0, WaveOutResult::BadFormat},
        {pcmFormat(1, 16, 0), 0, WaveOutResult::BadFormat},
        {pcmFormat(1, 16), 1, WaveOutResult::BadDevice},
    };
    for (const Case& c : cases) {
        WaveOutHandle handle = 0;
        Ends ends;
        EXPECT_EQ(waveOutOpen(&handle, c.device, c.format, countEnd, &ends), c.result);
    }
    TestStream stream;
    ASSERT_EQ(stream.open(pcmFormat(1, 16)), WaveOutResult::Ok);
    WaveHeader unprepared{};
    EXPECT_EQ(waveOutWrite(stream.handle, &unprepared), WaveOutResult::Unprepared);
    EXPECT_EQ(waveOutSetPlaybackRate(stream.handle, 0), WaveOutResult::InvalidParameter);
    stream.close();
}

// The outputs that run on a thread of their own open and close cleanly; nothing here waits on them.
TEST_F(WaveOutTest, ThreadedOutputsStartWithTheFirstStreamAndStop) {
    for (SoundOutputChoice choice : {SoundOutputChoice::Automatic, SoundOutputChoice::Null}) {
        chooseSoundOutput(choice);
        // Choosing an output does not start it; the first open does.
        EXPECT_EQ(runningSoundOutput(), nullptr);
        TestStream stream;
        ASSERT_EQ(stream.open(pcmFormat(2, 16, 22050)), WaveOutResult::Ok);
        const SoundOutput* running = runningSoundOutput();
        ASSERT_NE(running, nullptr);
        // Automatic only has to yield some running output, as which one it picks is not fixed
        // here.
        if (choice == SoundOutputChoice::Null) {
            EXPECT_EQ(running, &nullSoundOutput);
        }
        // Rendering by hand yields nothing while another output is running.
        EXPECT_TRUE(renderManualSoundOutput(1).empty());
        // 20000 samples are 10000 stereo frames, about 450 ms at 22050 Hz; close cuts them off
        // with its reset.
        stream.play(constant16(20000, 1));
        stream.close();
        // TearDown shuts down once more, so a shutdown with no output running has to be harmless.
        shutdownSoundOutput();
        EXPECT_EQ(runningSoundOutput(), nullptr);
    }
}

}  // namespace
