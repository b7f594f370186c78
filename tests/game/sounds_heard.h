// The sounds heard over any game fixture: a sound output the test drives itself, the WAV content type
// among the constants and a short wave at each entry the test names.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/sound_server.h"
#include "platform/wave_out.h"
#include "tests/support/fixture_builder.h"

// A tenth of a second of one level at 8000 Hz: a sound that plays for a few frames.
inline Bytes shortWave(int16_t level = 1000) {
    return buildWav(1, 8000, 16, pcm16(std::vector<int16_t>(800, level)));
}

// Base with its sounds heard. The manual output is chosen before the base starts the runtime and
// shut down after it has stopped; between them the data index is read and the sound is on. The
// waves go into the first pack over what the base serves there, the entries it grows by holding
// empty text packs.
template <class Base>
class WithSoundsHeard : public Base {
protected:
    void SetUp() override {
        chooseSoundOutput(SoundOutputChoice::Manual, 8000);
        Base::SetUp();
        Game::loadDataIndex();
        SoundServer::statics.soundEnabled = 1;
    }
    void TearDown() override {
        Base::TearDown();
        shutdownSoundOutput();
    }

    // The entries that hold a short wave.
    virtual std::vector<int32_t> soundEntries() const = 0;
    // The content types among the game's test constants: the WAV one, for the waves.
    virtual void nameContentTypes(std::vector<std::string>& constants) const { constants[2] = "audio/x-wav"; }

    void prepareResources(std::map<std::string, Bytes>& resources) override {
        Base::prepareResources(resources);
        std::vector<std::string> constants = gameTestConstants();
        nameContentTypes(constants);
        resources["constants.bin"] = buildConstantsPool(constants);
    }
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = Base::gameData();
        std::vector<Bytes>& first = packs[0];
        for (const int32_t entry : soundEntries()) {
            const auto at = static_cast<std::size_t>(entry);
            if (first.size() <= at) {
                first.resize(at + 1, buildTextPack({}));
            }
            first[at] = shortWave();
        }
        return packs;
    }
};
