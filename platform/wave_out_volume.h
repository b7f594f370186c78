// The master volume of wave-out device 0, as waveOutGetVolume and waveOutSetVolume see it: the left
// channel in the low 16 bits, the right channel in the high 16 bits, 0xFFFF being full.
#pragma once

#include <cstdint>
#include <vector>

class WaveOutVolume {
public:
    virtual ~WaveOutVolume() = default;
    virtual uint32_t volume() = 0;
    virtual void setVolume(uint32_t volume) = 0;
};

// Linux: the master volume of the program's own sound mixer; the desktop's mixer is left alone. It
// starts full.
class ProgramWaveOutVolume final : public WaveOutVolume {
public:
    uint32_t volume() override;
    void setVolume(uint32_t volume) override;
};

class FakeWaveOutVolume final : public WaveOutVolume {
public:
    explicit FakeWaveOutVolume(uint32_t volume) : m_volume(volume) {}
    uint32_t volume() override { return m_volume; }
    void setVolume(uint32_t volume) override {
        m_volume = volume;
        m_written.push_back(volume);
    }

    uint32_t m_volume;
    std::vector<uint32_t> m_written;
};
