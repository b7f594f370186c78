// The mixer behind wave-out and its three outputs.
//
// Two locks: the output lock orders starting and stopping the output; the mixer lock guards the
// streams and is what a pull of the output takes. The output is never started or stopped under the
// mixer lock, since stopping waits for a pull that may be waiting for that lock.
//
// Positions are 32.32 fixed point in frames of the stream's own rate; each output frame advances a
// stream by step = stream rate x playback rate / output rate, reading between two frames linearly.
#include "platform/wave_out.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/clock.h"

namespace {

constexpr uint32_t kDeviceRate = 44100;
constexpr uint32_t kSdlBufferFrames = 1024;
// Frames mixed in one go. It sizes the mixer's accumulator and the null output's scratch buffer,
// so longer requests are split into pieces of this length.
constexpr uint32_t kMixChunkFrames = 256;
constexpr uint32_t kNullOutputPeriodMilliseconds = 10;
// Bounds that keep the step arithmetic inside 64 bits.
constexpr uint32_t kMaximumStreamRate = 1u << 20;
// Eight times normal speed in 16.16. With the highest stream rate the product in mixStream is 2^20
// x 2^19, shifted left by 16: 2^55.
constexpr uint32_t kMaximumPlaybackRate = 8u << 16;
constexpr uint32_t kNormalPlaybackRate = 1u << 16;
constexpr uint32_t kFullVolume = 0xFFFFFFFFu;

// One written header waiting its turn. The samples are not copied: data points into the caller's
// memory, which must stay valid until the buffer is reported done. loopsLeft counts the pass being
// played as well, so 1 means no repeat.
struct QueuedBuffer {
    const uint8_t* data;
    uint32_t frames;
    uint32_t loopsLeft;
    WaveHeader* header;  // only handed back to the callback
};

// One open wave-out stream, read and changed under the mixer lock once it is in the list.
// waveOutOpen admits just 1 or 2 channels, 8 or 16 bits and a rate above zero; the choice of
// mixing routine and the divisions by frameBytes and rate rely on that.
struct Stream {
    WaveOutHandle handle;
    uint16_t channels;
    uint16_t bitsPerSample;
    uint32_t frameBytes;
    uint32_t rate;
    WaveOutCallback callback;
    void* instance;
    uint32_t volume = kFullVolume;
    uint32_t playbackRate = kNormalPlaybackRate;
    std::deque<QueuedBuffer> queue;
    uint64_t position = 0;  // 32.32 frames into the front buffer
    // Unlike position, this runs on across buffers and loops, which is what waveOutGetPosition
    // needs.
    uint64_t played = 0;    // 32.32 frames since open or reset
};

// The state shared by callers and the output. The fields down to the accumulator belong to mutex,
// those after outputMutex to outputMutex. Where both locks are held, outputMutex is taken first;
// the opposite order could deadlock.
struct Mixer {
    std::mutex mutex;
    std::vector<std::unique_ptr<Stream>> streams;
    WaveOutHandle nextHandle = 1;
    uint32_t masterVolume = kFullVolume;
    uint32_t outputRate = 0;  // 0 while no output runs
    // Left and right sums in turn, in 32 bits, so that several loud streams can add up past the
    // 16-bit range before the total is clamped.
    int32_t accumulator[kMixChunkFrames * 2];

    std::mutex outputMutex;
    const SoundOutput* running = nullptr;
    SoundOutputChoice choice = SoundOutputChoice::Automatic;
    uint32_t manualRate = kDeviceRate;

    // The caller holds the mixer lock and must keep it while using the result, since waveOutClose
    // frees the stream.
    Stream* find(WaveOutHandle handle) {
        for (auto& stream : streams) {
            if (stream->handle == handle) {
                return stream.get();
            }
        }
        return nullptr;
    }
};

// Never destroyed: an output thread may still pull while the program's statics go away.
Mixer& mixer() {
    static Mixer* instance = new Mixer();
    return *instance;
}

// 0..0xFFFF to a 16.16 gain, 0xFFFF being exactly 1.0.
uint64_t gainOf(uint32_t volumeWord) {
    // Just the low word counts, and its gain serves both sides; the high word is stored and handed
    // back but not heard. Adding 32767 rounds to the nearest: 0x8000 gives 32769.
    uint64_t level = volumeWord & 0xFFFFu;
    return (level * 65536 + 32767) / 65535;
}

// Buffers are recognised by the address of their header, so a header can stand in a queue once at
// most.
bool isQueued(const Stream& stream, const WaveHeader* header) {
    return std::any_of(stream.queue.begin(), stream.queue.end(),
                       [header](const QueuedBuffer& buffer) { return buffer.header == header; });
}

// Ends the buffers the position has run past: another loop, or the end reported to the callback.
// False when nothing is left to play.
bool settle(Stream& stream) {
    while (!stream.queue.empty()) {
        QueuedBuffer& buffer = stream.queue.front();
        uint64_t end = static_cast<uint64_t>(buffer.frames) << 32;
        if (stream.position < end) {
            return true;
        }
        // The overshoot is carried over instead of dropped, so loops and following buffers join
        // without a jump: position 100.5 in a buffer of 100 frames continues at 0.5.
        stream.position -= end;
        // With loopsLeft at 3 the buffer is played three times. A buffer of no frames is reported
        // done at once, whatever its loop count, as repeating it would not move the position.
        if (buffer.loopsLeft > 1 && buffer.frames > 0) {
            --buffer.loopsLeft;
            continue;
        }
        // Saved first, because pop_front ends the life of what buffer refers to.
        WaveHeader* header = buffer.header;
        stream.queue.pop_front();
        if (stream.queue.empty()) {
            // With nothing to follow, the overshoot is discarded, so a buffer written later starts
            // at its first frame.
            stream.position = 0;
        }
        // The entry has left the queue by now, so the header no longer counts as queued. The
        // callback runs under the mixer lock, often on the output's thread: it must not call
        // wave-out functions that take this lock, and should return quickly.
        stream.callback(stream.handle, kWaveOutDone, stream.instance, reinterpret_cast<uintptr_t>(header), 0);
    }
    return false;
}

// One sample on the 16-bit scale. 8-bit samples are unsigned around 128, so 0 gives -32768, 128
// gives 0 and 255 gives 32512. 16-bit samples are put together from two bytes, low byte first,
// which needs neither alignment nor a particular host byte order.
template <int Bits>
int32_t sampleAt(const uint8_t* data, uint32_t index) {
    if constexpr (Bits == 8) {
        return (static_cast<int32_t>(data[index]) - 128) * 256;
    } else {
        return static_cast<int16_t>(static_cast<uint16_t>(data[2 * index] | (data[2 * index + 1] << 8)));
    }
}

// Adds up to the given number of frames of one stream to the accumulator, which holds two sums per
// frame. The outer loop moves from buffer to buffer through settle, the inner one stays within a
// buffer. If the queue runs dry early, the remaining sums are left as they are, so the stream is
// silent there. The template arguments keep format tests out of the inner loop.
template <int Bits, int Channels>
void mixFrames(Stream& stream, int32_t* accumulator, uint32_t frames, uint64_t step, int64_t gain) {
    uint32_t done = 0;
    while (done < frames && settle(stream)) {
        const QueuedBuffer& buffer = stream.queue.front();
        // Cannot wrap: settle returned true, so the position lies before the buffer's end and
        // there is at least one frame.
        const uint32_t last = buffer.frames - 1;
        while (done < frames) {
            auto index = static_cast<uint32_t>(stream.position >> 32);
            if (index > last) {
                break;
            }
            // The last frame is blended with itself, so nothing past the buffer is read.
            uint32_t next = index < last ? index + 1 : index;
            // The upper 16 bits of the fractional part. At position 1.25 this is 0x4000, and
            // samples 100 and 200 blend to 100 + (100 x 0x4000 >> 16) = 125.
            auto fraction = static_cast<int64_t>((stream.position >> 16) & 0xFFFF);
            int64_t left;
            int64_t right;
            if constexpr (Channels == 1) {
                int64_t a = sampleAt<Bits>(buffer.data, index);
                int64_t b = sampleAt<Bits>(buffer.data, next);
                left = right = a + (((b - a) * fraction) >> 16);
            } else {
                int64_t a = sampleAt<Bits>(buffer.data, 2 * index);
                int64_t b = sampleAt<Bits>(buffer.data, 2 * next);
                left = a + (((b - a) * fraction) >> 16);
                a = sampleAt<Bits>(buffer.data, 2 * index + 1);
                b = sampleAt<Bits>(buffer.data, 2 * next + 1);
                right = a + (((b - a) * fraction) >> 16);
            }
            // The gain is 16.16, so 65536 leaves the sample unchanged.
            accumulator[2 * done] += static_cast<int32_t>((left * gain) >> 16);
            accumulator[2 * done + 1] += static_cast<int32_t>((right * gain) >> 16);
            stream.position += step;
            stream.played += step;
            ++done;
        }
    }
    // An end that falls on the last frame mixed is reported now, not a pull later.
    settle(stream);
}

void mixStream(Stream& stream, int32_t* accumulator, uint32_t frames, uint32_t outputRate, uint32_t masterVolume) {
    // A 22050 Hz stream at normal speed on a 44100 Hz output gets 0x80000000, half a source frame
    // per output frame. The output rate must not be zero; mixSoundOutput checks that.
    uint64_t step = ((static_cast<uint64_t>(stream.rate) * stream.playbackRate) << 16) / outputRate;
    // Stream and master gain multiply, so half of each leaves about a quarter.
    auto gain = static_cast<int64_t>((gainOf(stream.volume) * gainOf(masterVolume)) >> 16);
    bool wide = stream.bitsPerSample == 16;
    if (stream.channels == 1) {
        wide ? mixFrames<16, 1>(stream, accumulator, frames, step, gain) : mixFrames<8, 1>(stream, accumulator, frames, step, gain);
    } else {
        wide ? mixFrames<16, 2>(stream, accumulator, frames, step, gain) : mixFrames<8, 2>(stream, accumulator, frames, step, gain);
    }
}

// ---------------------------------------------------------------------------------------------
// Outputs
// ---------------------------------------------------------------------------------------------

bool sdlInitialisedAudio = false;

void sdlPull(void*, Uint8* stream, int length) {
    // SDL counts in bytes; a frame is two 16-bit samples, so four bytes.
    mixSoundOutput(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4);
}

bool startSdl(uint32_t* sampleRate) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            return false;
        }
        // Remembers that the audio subsystem was started here. If the program had already started
        // it, it is left running when this output stops.
        sdlInitialisedAudio = true;
    }
    SDL_AudioSpec desired{};
    desired.freq = kDeviceRate;
    desired.format = AUDIO_S16SYS;
    desired.channels = 2;
    desired.samples = kSdlBufferFrames;
    desired.callback = sdlPull;
    // No obtained format: SDL converts to whatever the device takes.
    if (SDL_OpenAudio(&desired, nullptr) < 0) {
        if (sdlInitialisedAudio) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdlInitialisedAudio = false;
        }
        return false;
    }
    *sampleRate = kDeviceRate;
    // SDL opens the device paused, and pulls begin with this call. They may arrive before
    // outputRate is set and are then answered with silence.
    SDL_PauseAudio(0);
    return true;
}

void stopSdl() {
    SDL_CloseAudio();
    if (sdlInitialisedAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlInitialisedAudio = false;
    }
}

// The null output consumes what the streams play at the pace of the wall clock, so players still
// finish their clips when there is no audio device.
std::thread nullThread;
// Tells the null thread to go on. It is atomic because one thread writes it while the other polls
// it without a lock.
std::atomic<bool> nullRunning{false};

// Measures the time that really passed, as a sleep may last longer than asked, and mixes as many
// frames as that time is worth.
void runNullOutput() {
    SystemClock clock;
    int16_t discarded[kMixChunkFrames * 2];
    uint32_t last = clock.milliseconds();
    uint64_t remainder = 0;
    while (nullRunning.load()) {
        clock.sleep(kNullOutputPeriodMilliseconds);
        uint32_t now = clock.milliseconds();
        // Counted in thousandths of a frame, with the rest carried over so that rounding does not
        // add up to a drift: 11 ms owe 485100, so 485 frames now and 100 kept. The unsigned
        // difference stays right when the millisecond clock wraps.
        uint64_t owed = static_cast<uint64_t>(now - last) * kDeviceRate + remainder;
        last = now;
        remainder = owed % 1000;
        auto frames = static_cast<uint32_t>(owed / 1000);
        while (frames > 0) {
            uint32_t count = std::min(frames, kMixChunkFrames);
            mixSoundOutput(discarded, count);
            frames -= count;
        }
    }
}

bool startNull(uint32_t* sampleRate) {
    // Set before the thread starts, or its loop could see false and end at once.
    nullRunning.store(true);
    nullThread = std::thread(runNullOutput);
    *sampleRate = kDeviceRate;
    return true;
}

void stopNull() {
    nullRunning.store(false);
    if (nullThread.joinable()) {
        // Waits for the round in progress, which may need the mixer lock, so the caller must not
        // hold that lock.
        nullThread.join();
    }
}

// Starts no thread: frames are mixed when renderManualSoundOutput asks for them. The rate is read
// under the output lock that startOutputLocked's caller holds.
bool startManual(uint32_t* sampleRate) {
    *sampleRate = mixer().manualRate;
    return true;
}

void stopManual() {}

// Under the output lock.
void stopOutputLocked(Mixer& m) {
    if (m.running == nullptr) {
        return;
    }
    // Done before the mixer lock is taken, so a pull in progress can finish.
    m.running->stop();
    m.running = nullptr;
    std::lock_guard<std::mutex> lock(m.mutex);
    // From here a mix gives silence and leaves the streams where they are.
    m.outputRate = 0;
}

// Under the output lock.
bool startOutputLocked(Mixer& m) {
    if (m.running != nullptr) {
        return true;
    }
    // Tried in order. The automatic choice falls back to the null output when SDL cannot open a
    // device, so streams can still be opened and played to their end.
    const SoundOutput* candidates[2] = {nullptr, nullptr};
    switch (m.choice) {
    case SoundOutputChoice::Automatic:
        candidates[0] = &sdlSoundOutput;
        candidates[1] = &nullSoundOutput;
        break;
    case SoundOutputChoice::Null:
        candidates[0] = &nullSoundOutput;
        break;
    case SoundOutputChoice::Manual:
        candidates[0] = &manualSoundOutput;
        break;
    }
    for (const SoundOutput* output : candidates) {
        uint32_t rate = 0;
        // A rate of zero counts as a failed start, since mixStream divides by it. A manual output
        // chosen with rate 0 is therefore refused here.
        if (output != nullptr && output->start(&rate) && rate > 0) {
            // Whatever way the process ends, the output stops first at exit: a thread of its own
            // still joinable when the statics go would abort the process.
            static const bool stopsAtExit = std::atexit(shutdownSoundOutput) == 0;
            // Being static, the registration happens once, at the first successful start, however
            // often outputs change later.
            static_cast<void>(stopsAtExit);
            m.running = output;
            std::lock_guard<std::mutex> lock(m.mutex);
            m.outputRate = rate;
            return true;
        }
    }
    return false;
}

// Gives up the output lock on return, so waveOutOpen can then take the mixer lock by itself.
bool ensureOutputStarted() {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.outputMutex);
    return startOutputLocked(m);
}

}  // namespace

const SoundOutput sdlSoundOutput = {"sdl", startSdl, stopSdl};
const SoundOutput nullSoundOutput = {"null", startNull, stopNull};
const SoundOutput manualSoundOutput = {"manual", startManual, stopManual};

// The one way samples leave the mixer: the SDL callback, the null thread and the manual renderer
// all come through here. The lock is held for the whole request, so changes to a stream take
// effect between requests, not within one.
void mixSoundOutput(int16_t* frames, uint32_t frameCount) {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.mutex);
    while (frameCount > 0) {
        uint32_t count = std::min(frameCount, kMixChunkFrames);
        std::fill(m.accumulator, m.accumulator + 2 * count, 0);
        if (m.outputRate > 0) {
            for (auto& stream : m.streams) {
                mixStream(*stream, m.accumulator, count, m.outputRate, m.masterVolume);
            }
        }
        for (uint32_t i = 0; i < 2 * count; ++i) {
            // Limits the sum rather than letting it wrap: 30000 + 10000 becomes 32767.
            frames[i] = static_cast<int16_t>(std::clamp(m.accumulator[i], -32768, 32767));
        }
        frames += 2 * count;
        frameCount -= count;
    }
}

// Stops the running output but does not start the new one; the next waveOutOpen or manual render
// does. Open streams keep their queues and positions and stand still until then.
void chooseSoundOutput(SoundOutputChoice choice, uint32_t manualSampleRate) {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.outputMutex);
    stopOutputLocked(m);
    m.choice = choice;
    m.manualRate = manualSampleRate;
}

const SoundOutput* runningSoundOutput() {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.outputMutex);
    return m.running;
}

// Also the exit handler. Calling it with nothing running does no harm, and a later waveOutOpen
// starts an output again.
void shutdownSoundOutput() {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.outputMutex);
    stopOutputLocked(m);
}

std::vector<int16_t> renderManualSoundOutput(uint32_t frameCount) {
    {
        // This block ends before the mixing, so the output lock is released and mixSoundOutput
        // holds the mixer lock alone.
        Mixer& m = mixer();
        std::lock_guard<std::mutex> lock(m.outputMutex);
        if (m.choice != SoundOutputChoice::Manual || !startOutputLocked(m)) {
            return {};
        }
    }
    std::vector<int16_t> frames(static_cast<std::size_t>(frameCount) * 2);
    mixSoundOutput(frames.data(), frameCount);
    return frames;
}

// ---------------------------------------------------------------------------------------------
// Wave-out
// ---------------------------------------------------------------------------------------------

uint32_t waveOutDeviceCount() { return 1; }

WaveOutResult waveOutGetDeviceCapabilities(uint32_t device, WaveOutCapabilities* capabilities) {
    if (device != 0) {
        return WaveOutResult::BadDevice;
    }
    if (capabilities == nullptr) {
        return WaveOutResult::InvalidParameter;
    }
    capabilities->channels = 2;
    capabilities->support = kWaveCapsVolume | kWaveCapsPlaybackRate;
    return WaveOutResult::Ok;
}

WaveOutResult waveOutOpen(WaveOutHandle* stream, uint32_t device, const WaveFormat& format, WaveOutCallback callback,
                          void* instance) {
    if (device != 0) {
        return WaveOutResult::BadDevice;
    }
    if (stream == nullptr || callback == nullptr) {
        return WaveOutResult::InvalidParameter;
    }
    // Checked before the output is started, so a refused format does not open the audio device.
    bool playable = format.formatTag == kWaveFormatPcm && (format.channels == 1 || format.channels == 2) &&
                    (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.samplesPerSecond > 0 &&
                    format.samplesPerSecond <= kMaximumStreamRate;
    if (!playable) {
        return WaveOutResult::BadFormat;
    }
    if (!ensureOutputStarted()) {
        return WaveOutResult::BadDevice;
    }
    auto opened = std::make_unique<Stream>();
    opened->channels = format.channels;
    opened->bitsPerSample = format.bitsPerSample;
    opened->frameBytes = format.channels * (format.bitsPerSample / 8u);
    opened->rate = format.samplesPerSecond;
    opened->callback = callback;
    opened->instance = instance;
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.mutex);
    opened->handle = m.nextHandle++;
    // Handle 0 is skipped when the counter wraps, so it is not given to a stream.
    if (m.nextHandle == 0) {
        m.nextHandle = 1;
    }
    *stream = opened->handle;
    m.streams.push_back(std::move(opened));
    return WaveOutResult::Ok;
}

// Refuses while buffers are queued: the caller lets them finish or calls waveOutReset first. The
// output keeps running after the last stream has closed.
WaveOutResult waveOutClose(WaveOutHandle handle) {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.mutex);
    auto found = std::find_if(m.streams.begin(), m.streams.end(), [handle](const auto& stream) { return stream->handle == handle; });
    if (found == m.streams.end()) {
        return WaveOutResult::InvalidHandle;
    }
    if (!(*found)->queue.empty()) {
        return WaveOutResult::StillPlaying;
    }
    m.streams.erase(found);
    return WaveOutResult::Ok;
}

namespace {

// Every per-stream call: under the mixer's lock, an unknown handle is refused, else the operation
// runs on its stream.
template <class Operation>
WaveOutResult onStream(WaveOutHandle handle, Operation operation) {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.mutex);
    Stream* stream = m.find(handle);
    return stream != nullptr ? operation(*stream) : WaveOutResult::InvalidHandle;
}

}  // namespace

WaveOutResult waveOutPrepareHeader(WaveOutHandle handle, WaveHeader* header) {
    return onStream(handle, [header](Stream&) {
        // A null data pointer is accepted for an empty buffer alone.
        if (header == nullptr || (header->data == nullptr && header->bufferLength > 0)) {
            return WaveOutResult::InvalidParameter;
        }
        header->flags |= kWaveHeaderPrepared;
        return WaveOutResult::Ok;
    });
}

WaveOutResult waveOutUnprepareHeader(WaveOutHandle handle, WaveHeader* header) {
    return onStream(handle, [header](Stream& stream) {
        if (header == nullptr) {
            return WaveOutResult::InvalidParameter;
        }
        // The mixer still holds the header's address and reads its samples until the buffer is
        // done.
        if (isQueued(stream, header)) {
            return WaveOutResult::StillPlaying;
        }
        header->flags &= ~kWaveHeaderPrepared;
        return WaveOutResult::Ok;
    });
}

WaveOutResult waveOutWrite(WaveOutHandle handle, WaveHeader* header) {
    return onStream(handle, [header](Stream& stream) {
        if (header == nullptr) {
            return WaveOutResult::InvalidParameter;
        }
        if ((header->flags & kWaveHeaderPrepared) == 0) {
            return WaveOutResult::Unprepared;
        }
        if (isQueued(stream, header)) {
            return WaveOutResult::StillPlaying;
        }
        constexpr uint32_t kLoopFlags = kWaveHeaderBeginLoop | kWaveHeaderEndLoop;
        // A buffer repeats by itself when it carries both the begin and the end flag; with just
        // one of them it plays once. A loop count of 0 is taken as 1.
        uint32_t loops = (header->flags & kLoopFlags) == kLoopFlags ? std::max(header->loops, 1u) : 1u;
        // Division rounds down to whole frames: 10 bytes of 16-bit stereo make 2 frames, and the
        // last 2 bytes are not played.
        stream.queue.push_back({header->data, header->bufferLength / stream.frameBytes, loops, header});
        return WaveOutResult::Ok;
    });
}

// Hands back the queued buffers in the order they were written, finished or not, through the same
// callback as a normal end, and does so before returning. Volume and playback rate stay as set.
WaveOutResult waveOutReset(WaveOutHandle handle) {
    return onStream(handle, [](Stream& stream) {
        while (!stream.queue.empty()) {
            WaveHeader* header = stream.queue.front().header;
            stream.queue.pop_front();
            stream.callback(stream.handle, kWaveOutDone, stream.instance, reinterpret_cast<uintptr_t>(header), 0);
        }
        stream.position = 0;
        stream.played = 0;
        return WaveOutResult::Ok;
    });
}

WaveOutResult waveOutRestart(WaveOutHandle handle) {
    // Streams have no paused state and play as soon as something is queued, so there is nothing to
    // do beyond checking the handle.
    return onStream(handle, [](Stream&) { return WaveOutResult::Ok; });
}

WaveOutResult waveOutGetPosition(WaveOutHandle handle, uint32_t* milliseconds) {
    return onStream(handle, [milliseconds](Stream& stream) {
        if (milliseconds == nullptr) {
            return WaveOutResult::InvalidParameter;
        }
        *milliseconds = static_cast<uint32_t>((stream.played >> 32) * 1000 / stream.rate);
        return WaveOutResult::Ok;
    });
}

WaveOutResult waveOutGetVolume(WaveOutHandle handle, uint32_t* volume) {
    return onStream(handle, [volume](Stream& stream) {
        if (volume == nullptr) {
            return WaveOutResult::InvalidParameter;
        }
        *volume = stream.volume;
        return WaveOutResult::Ok;
    });
}

WaveOutResult waveOutSetVolume(WaveOutHandle handle, uint32_t volume) {
    return onStream(handle, [volume](Stream& stream) {
        stream.volume = volume;
        return WaveOutResult::Ok;
    });
}

WaveOutResult waveOutGetPlaybackRate(WaveOutHandle handle, uint32_t* rate) {
    return onStream(handle, [rate](Stream& stream) {
        if (rate == nullptr) {
            return WaveOutResult::InvalidParameter;
        }
        *rate = stream.playbackRate;
        return WaveOutResult::Ok;
    });
}

WaveOutResult waveOutSetPlaybackRate(WaveOutHandle handle, uint32_t rate) {
    return onStream(handle, [rate](Stream& stream) {
        // At rate 0 the step would be zero and a queued buffer would not end.
        if (rate == 0 || rate > kMaximumPlaybackRate) {
            return WaveOutResult::InvalidParameter;
        }
        stream.playbackRate = rate;
        return WaveOutResult::Ok;
    });
}

uint32_t waveOutMasterVolume() {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.mutex);
    return m.masterVolume;
}

void waveOutSetMasterVolume(uint32_t volume) {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.mutex);
    // Combined with the stream volumes while mixing, so it affects streams already open as well as
    // later ones, and their own settings stay untouched.
    m.masterVolume = volume;
}

uint32_t waveOutOpenStreamCount() {
    Mixer& m = mixer();
    std::lock_guard<std::mutex> lock(m.mutex);
    return static_cast<uint32_t>(m.streams.size());
}
