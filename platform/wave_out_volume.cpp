#include "platform/wave_out_volume.h"

#include "platform/wave_out.h"

// Device 0's volume is the mixer's master volume, which scales every stream it plays.
uint32_t ProgramWaveOutVolume::volume() { return waveOutMasterVolume(); }

void ProgramWaveOutVolume::setVolume(uint32_t volume) { waveOutSetMasterVolume(volume); }
