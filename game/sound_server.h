// SoundServer: sounds are data entries, played through the media players over a one-slot cache
// (sound_server.cpp).
#pragma once

#include <cstdint>

#include "runtime/arrays.h"
#include "runtime/object_model.h"

inline constexpr int32_t kTitleMusic = 102;  // the title tune
inline constexpr int32_t kClickSound = 115;  // a button's click, a confirmation, leaving the map
// A mini-game's outcome: the round or the game won, and lost (a wrong answer, the time up).
inline constexpr int32_t SOUND_MINIGAME_WON = 108;
inline constexpr int32_t SOUND_MINIGAME_LOST = 109;

struct SoundServer : Object {
    static constexpr int32_t kClassId = ClassId::SoundServer;
    static const ObjectVirtualTable& virtualTable;

    struct ReferenceStatics {
        SoundServer* instance;
        ObjectArray* players;         // Object[1]: the cached Player
        ShortArray* playerSoundIds;   // short[1], -1: the sound id the slot holds
        ByteArray* playerTypes;       // byte[1], 255: content-type index of the slot
        ByteArray* playerLoops;       // byte[1]: loop count last asked for
        ByteArray* soundTypeBytes;    // byte[4]: 'M', 'R', '#', 'I'
        ObjectArray* contentTypes;    // String[4]: string constants 1 to 4
    };
    struct Statics {
        ReferenceStatics references;
        int32_t currentSound;         // -1
        int8_t soundEnabled;
        int32_t nextSlot;
        int64_t lastStartTime;
    };
    static Statics statics;

    static void _clinit_();
    static void initCache();
    static void resetCache();
    static int32_t loadSound(int32_t id);
    static void playSoundNow(int32_t id, int32_t second, int32_t loops);
    static void playSound(int32_t id, int32_t loops);
    static void playSound(int32_t id) { playSound(id, 1); }
    static void stop(int32_t slot);
    static void stopSound();
    static bool isPlaying(int32_t id);
    static void preloadSounds();
};
