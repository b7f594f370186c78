#include "platform/wave_out_volume.h"

#include <atomic>

namespace {
// The mixer reads it on the audio thread.
std::atomic<uint32_t> level{0xFFFFFFFFu};
}  // namespace

uint32_t ProgramWaveOutVolume::volume() { return level.load(); }

void ProgramWaveOutVolume::setVolume(uint32_t volume) { level.store(volume); }

uint32_t programWaveOutVolume() { return level.load(); }
