// Speed of the media players and the mixer, read as ratios in the same run:
//   RealizeOggPlayer / TremorDecode: making a two-second stereo Ogg clip a player's PCM buffer
//     (construct, realize, close) against Tremor decoding the same clip from memory; target within 1.1x;
//   MixFourStreams: one second of 44.1 kHz output from four looping streams of mixed formats; its
//     audio_seconds_per_second counter is how many such seconds one core mixes in a second, so the
//     mixer's share of a core is its inverse; target under 1%.
// On a busy machine run with --benchmark_enable_random_interleaving=true --benchmark_repetitions=10,
// so that both sides of the ratio see the same load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_host.h"
#include "device/media.h"
#include "platform/wave_out.h"
#include "runtime/application.h"
#include "runtime/debug.h"
#include "tests/support/fixture_builder.h"

namespace {


constexpr int kClipRate = 44100;
constexpr int kClipFrames = 2 * kClipRate;

const Bytes& oggClip() {
    static const Bytes clip = buildOggVorbis(2, kClipRate, kClipFrames);
    return clip;
}

class RuntimeScope {
public:
    RuntimeScope() {
        std::memset(static_cast<void*>(&m_application), 0, sizeof m_application);
        Application::setInstance(&m_application);
        m_application.init();
        chooseSoundOutput(SoundOutputChoice::Manual, kClipRate);
    }
    ~RuntimeScope() {
        m_application.close();
        Application::setInstance(nullptr);
        shutdownSoundOutput();
    }
    Application m_application;
};

void RealizeOggPlayer(benchmark::State& state) {
    RuntimeScope runtime;
    const Bytes& clip = oggClip();
    for (auto _ : state) {
        auto* player = newObject<OggPlayer>();
        OggPlayer::_init_(player, clip.data(), static_cast<int32_t>(clip.size()));
        const void** self = javax_microedition_media_Player::of(player);
        javax_microedition_media_Player::realize(self);
        if (player->m_sampleBytes != kClipFrames * 4) {
            state.SkipWithError("the clip did not decode whole");
        }
        javax_microedition_media_Player::close(self);
    }
    state.SetBytesProcessed(state.iterations() * kClipFrames * 4);
}
BENCHMARK(RealizeOggPlayer)->Unit(benchmark::kMillisecond);

struct MemoryClip {
    const uint8_t* data;
    std::size_t size;
    std::size_t position;
};

size_t readMemory(void* destination, size_t size, size_t count, void* source) {
    auto* clip = static_cast<MemoryClip*>(source);
    size_t bytes = std::min(size * count, clip->size - clip->position);
    std::memcpy(destination, clip->data + clip->position, bytes);
    clip->position += bytes;
    return size != 0 ? bytes / size : 0;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* clip = static_cast<MemoryClip*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(clip->position) : static_cast<ogg_int64_t>(clip->size);
    if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(clip->size)) {
        return -1;
    }
    clip->position = static_cast<std::size_t>(base + offset);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryClip*>(source)->position); }

// Tremor alone: open over the bytes, read everything into one buffer of the right size.
void TremorDecode(benchmark::State& state) {
    const Bytes& clip = oggClip();
    std::vector<char> pcm(static_cast<std::size_t>(kClipFrames) * 4 + 4096);
    const ov_callbacks callbacks = {readMemory, seekMemory, nullptr, tellMemory};
    for (auto _ : state) {
        MemoryClip source = {clip.data(), clip.size(), 0};
        OggVorbis_File file;
        if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) < 0) {
            state.SkipWithError("Tremor did not open the clip");
            break;
        }
        std::size_t count = 0;
        int bitstream = 0;
        long read;
        while ((read = ov_read(&file, pcm.data() + count, 4096, &bitstream)) > 0) {
            count += static_cast<std::size_t>(read);
        }
        ov_clear(&file);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * kClipFrames * 4);
}
BENCHMARK(TremorDecode)->Unit(benchmark::kMillisecond);

void countNothing(WaveOutHandle, uint32_t, void*, uintptr_t, uintptr_t) {}

void MixFourStreams(benchmark::State& state) {
    chooseSoundOutput(SoundOutputChoice::Manual, kClipRate);
    struct Source {
        uint16_t channels;
        uint16_t bits;
        uint32_t rate;
    } sources[] = {{2, 16, 44100}, {1, 16, 22050}, {2, 8, 11025}, {1, 16, 44100}};
    std::vector<Bytes> buffers;
    std::vector<WaveHeader> headers(4);
    std::vector<WaveOutHandle> handles(4);
    for (std::size_t i = 0; i < 4; ++i) {
        const Source& source = sources[i];
        auto blockAlign = static_cast<uint16_t>(source.channels * source.bits / 8);
        WaveFormat format = {kWaveFormatPcm, source.channels, source.rate, source.rate * blockAlign, blockAlign, source.bits, 0};
        waveOutOpen(&handles[i], 0, format, countNothing, nullptr);
        Bytes samples(static_cast<std::size_t>(source.rate) * blockAlign / 3);
        for (std::size_t k = 0; k < samples.size(); ++k) {
            samples[k] = static_cast<uint8_t>(k * 37);
        }
        buffers.push_back(std::move(samples));
        headers[i] = WaveHeader{};
        headers[i].data = buffers[i].data();
        headers[i].bufferLength = static_cast<uint32_t>(buffers[i].size());
        headers[i].flags = kWaveHeaderBeginLoop | kWaveHeaderEndLoop;
        headers[i].loops = 0x7FFFFFFF;
        waveOutPrepareHeader(handles[i], &headers[i]);
        waveOutWrite(handles[i], &headers[i]);
    }
    waveOutSetPlaybackRate(handles[3], 0x18000);
    std::vector<int16_t> out(static_cast<std::size_t>(kClipRate) * 2);
    for (auto _ : state) {
        mixSoundOutput(out.data(), kClipRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["audio_seconds_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    for (WaveOutHandle handle : handles) {
        waveOutReset(handle);
        waveOutClose(handle);
    }
    shutdownSoundOutput();
}
BENCHMARK(MixFourStreams)->Unit(benchmark::kMillisecond);

}  // namespace
