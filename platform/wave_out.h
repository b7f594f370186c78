// Wave-out: the phone's PCM output service, stood in for by one mixer that plays every open stream
// at once and feeds one sound output (SDL audio, a null output, or a manual one for tests).
//
// A stream plays the buffers written to it one after another, each its loop count of times, at its
// own volume and playback rate; the mixer sums all streams, applies the master volume (device 0's
// volume) and clamps. When a buffer ends the stream's callback gets kWaveOutDone with the buffer's
// header as parameter 1. Callbacks run with the mixer locked, on the output's thread or inside
// waveOutReset: they must not call back into wave-out. After waveOutReset or waveOutClose returns,
// no callback for what they ended follows.
//
// The mixer keeps its own copy of a written header's fields and never writes to the header, so the
// header may live anywhere that stays put; the sample bytes must stay valid until their end is
// reported (or a reset returns).
#pragma once

#include <cstdint>
#include <vector>

enum class WaveOutResult : uint32_t {
    Ok = 0,
    BadDevice,
    InvalidHandle,
    InvalidParameter,
    BadFormat,
    StillPlaying,
    Unprepared,
    NoMemory,
};

// The stream format, as a WAVEFORMATEX carries it.
struct WaveFormat {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSecond;
    uint32_t averageBytesPerSecond;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
};
inline constexpr uint16_t kWaveFormatPcm = 1;

// One buffer of samples, as a WAVEHDR carries it.
struct WaveHeader {
    uint8_t* data;
    uint32_t bufferLength;
    uint32_t bytesRecorded;
    uintptr_t user;
    uint32_t flags;
    uint32_t loops;
    WaveHeader* next;
    uintptr_t reserved;
};
inline constexpr uint32_t kWaveHeaderPrepared = 0x2;
inline constexpr uint32_t kWaveHeaderBeginLoop = 0x4;
inline constexpr uint32_t kWaveHeaderEndLoop = 0x8;

// 0 is no stream; handles are never reused, so a stale one is only ever invalid.
using WaveOutHandle = uint32_t;

inline constexpr uint32_t kWaveOutDone = 0x3BD;
using WaveOutCallback = void (*)(WaveOutHandle stream, uint32_t message, void* instance, uintptr_t parameter1,
                                 uintptr_t parameter2);

inline constexpr uint32_t kWaveCapsPlaybackRate = 0x0002;
inline constexpr uint32_t kWaveCapsVolume = 0x0004;
inline constexpr uint32_t kWaveCapsLeftRightVolume = 0x0008;

struct WaveOutCapabilities {
    uint16_t channels;
    uint32_t support;  // kWaveCaps bits
};

// Always one device, 0: without an audio device the null output stands in.
uint32_t waveOutDeviceCount();
WaveOutResult waveOutGetDeviceCapabilities(uint32_t device, WaveOutCapabilities* capabilities);

// PCM, 8- or 16-bit, mono or stereo. The output starts with the first stream.
WaveOutResult waveOutOpen(WaveOutHandle* stream, uint32_t device, const WaveFormat& format, WaveOutCallback callback,
                          void* instance);
// Refused with StillPlaying while buffers are queued.
WaveOutResult waveOutClose(WaveOutHandle stream);

WaveOutResult waveOutPrepareHeader(WaveOutHandle stream, WaveHeader* header);
WaveOutResult waveOutUnprepareHeader(WaveOutHandle stream, WaveHeader* header);
// Queues a prepared header. With both loop flags it plays `loops` times (0 plays once, as 1 does).
WaveOutResult waveOutWrite(WaveOutHandle stream, WaveHeader* header);
// Ends every queued buffer now, reporting each to the callback before returning, and sets the
// position back to 0.
WaveOutResult waveOutReset(WaveOutHandle stream);
// Streams are never paused here, so there is nothing to resume; the handle is still checked.
WaveOutResult waveOutRestart(WaveOutHandle stream);
// Milliseconds of the stream's own samples played since it opened or was last reset.
WaveOutResult waveOutGetPosition(WaveOutHandle stream, uint32_t* milliseconds);

// Volume words hold the left channel in the low 16 bits and the right in the high 16 bits; the
// mixer has one volume for both channels and takes the low word (its capabilities say so).
WaveOutResult waveOutGetVolume(WaveOutHandle stream, uint32_t* volume);
WaveOutResult waveOutSetVolume(WaveOutHandle stream, uint32_t volume);
// 16.16 fixed point, 1.0 being normal speed; accepted up to 8.0.
WaveOutResult waveOutGetPlaybackRate(WaveOutHandle stream, uint32_t* rate);
WaveOutResult waveOutSetPlaybackRate(WaveOutHandle stream, uint32_t rate);

// Device 0's volume, which scales every stream: the volume keys change it. Full (0xFFFFFFFF) at start.
uint32_t waveOutMasterVolume();
void waveOutSetMasterVolume(uint32_t volume);

// ---------------------------------------------------------------------------------------------
// The sound output
// ---------------------------------------------------------------------------------------------

// The table of operations every output fills: start pulls mixed stereo 16-bit frames from the mixer
// (through mixSoundOutput) at the rate it reports, stop ends that and returns only when no pull is
// under way.
struct SoundOutput {
    const char* name;
    bool (*start)(uint32_t* sampleRate);
    void (*stop)();
};
extern const SoundOutput sdlSoundOutput;
extern const SoundOutput nullSoundOutput;
extern const SoundOutput manualSoundOutput;

// Mixes frameCount stereo frames into frames; what the outputs call.
void mixSoundOutput(int16_t* frames, uint32_t frameCount);

enum class SoundOutputChoice {
    Automatic,  // SDL audio, else the null output
    Null,
    Manual,
};
// Stops the running output, if any; the chosen one starts when next needed. The manual output runs
// at manualSampleRate.
void chooseSoundOutput(SoundOutputChoice choice, uint32_t manualSampleRate = 44100);
// The output that runs now, or null.
const SoundOutput* runningSoundOutput();
// Stops the output (the program's end). Streams still open fall silent.
void shutdownSoundOutput();

// Manual output only: mixes frameCount frames now, on the caller's thread (callbacks included), and
// returns them interleaved left, right. Empty when the manual output is not the chosen one.
std::vector<int16_t> renderManualSoundOutput(uint32_t frameCount);

uint32_t waveOutOpenStreamCount();
