// The MIDP media service: Manager's static natives, the native players WavPlayer (PCM WAV) and
// OggPlayer (Ogg Vorbis) with their controls, and com.samsung.util.AudioClip over them.
//
// A player turns its whole clip into one 16-bit PCM buffer at realize and plays it on a wave-out
// stream of its own. The stream's end-of-buffer callback runs on the sound thread and touches
// nothing of the player but its state word, which both threads reach only through atomic
// operations; closing the player closes the stream, after which no callback reaches it. The
// collector runs the destroy slot, which closes, before it frees a player.
#pragma once

#include <tremor/ivorbisfile.h>

#include <cstdint>

#include "platform/wave_out.h"
#include "runtime/object_model.h"

struct ByteArray;
struct ObjectArray;
struct java_io_InputStream;

// ---------------------------------------------------------------------------------------------
// Interface tables
// ---------------------------------------------------------------------------------------------

// Every operation takes the interface pointer (the address of the table pointer inside the object).
struct javax_microedition_media_Player_Interface {
    Object* (*getControl)(const void** self, String* name);
    ObjectArray* (*getControls)(const void** self);
    void (*realize)(const void** self);
    void (*prefetch)(const void** self);
    void (*start)(const void** self);
    void (*stop)(const void** self);
    void (*deallocate)(const void** self);
    void (*close)(const void** self);
    int64_t (*setMediaTime)(const void** self, int64_t now);
    int64_t (*getMediaTime)(const void** self);
    int32_t (*getState)(const void** self);
    int64_t (*getDuration)(const void** self);
    String* (*getContentType)(const void** self);
    void (*setLoopCount)(const void** self, int32_t count);
};

struct javax_microedition_media_Controllable_Interface {
    Object* (*getControl)(const void** self, String* name);
    ObjectArray* (*getControls)(const void** self);
};

struct javax_microedition_media_control_VolumeControl_Interface {
    int32_t (*getLevel)(const void** self);
    bool (*isMuted)(const void** self);
    int32_t (*setLevel)(const void** self, int32_t level);
    void (*setMute)(const void** self, bool mute);
};

// Rates in milli-percent: 100000 is normal speed.
struct javax_microedition_media_control_RateControl_Interface {
    int32_t (*getMinRate)(const void** self);
    int32_t (*getMaxRate)(const void** self);
    int32_t (*getRate)(const void** self);
    int32_t (*setRate)(const void** self, int32_t rate);
};

struct javax_microedition_media_control_TempoControl_Interface : javax_microedition_media_control_RateControl_Interface {
    int32_t (*setTempo)(const void** self, int32_t tempo);
    int32_t (*getTempo)(const void** self);
};

// Calls on a player through its javax_microedition_media_Player interface.
struct javax_microedition_media_Player {
    static constexpr int32_t kClassId = ClassId::javax_microedition_media_Player;

    static constexpr int32_t CLOSED = 0;
    static constexpr int32_t UNREALIZED = 100;
    static constexpr int32_t REALIZED = 200;
    static constexpr int32_t PREFETCHED = 300;
    static constexpr int32_t STARTED = 400;

    // The interface pointer of a player object, or null.
    static const void** of(Object* player) { return player != nullptr ? callQueryInterface(player, kClassId) : nullptr; }
    static const javax_microedition_media_Player_Interface* table(const void** self) {
        return static_cast<const javax_microedition_media_Player_Interface*>(*self);
    }

    static Object* getControl(const void** self, String* name) { return table(self)->getControl(self, name); }
    static ObjectArray* getControls(const void** self) { return table(self)->getControls(self); }
    static void realize(const void** self) { table(self)->realize(self); }
    static void prefetch(const void** self) { table(self)->prefetch(self); }
    static void start(const void** self) { table(self)->start(self); }
    static void stop(const void** self) { table(self)->stop(self); }
    static void deallocate(const void** self) { table(self)->deallocate(self); }
    static void close(const void** self) { table(self)->close(self); }
    static int64_t setMediaTime(const void** self, int64_t now) { return table(self)->setMediaTime(self, now); }
    static int64_t getMediaTime(const void** self) { return table(self)->getMediaTime(self); }
    static int32_t getState(const void** self) { return table(self)->getState(self); }
    static int64_t getDuration(const void** self) { return table(self)->getDuration(self); }
    static String* getContentType(const void** self) { return table(self)->getContentType(self); }
    static void setLoopCount(const void** self, int32_t count) { table(self)->setLoopCount(self, count); }
};

// ---------------------------------------------------------------------------------------------
// Manager
// ---------------------------------------------------------------------------------------------

struct javax_microedition_media_Manager {
    static constexpr int32_t kClassId = ClassId::javax_microedition_media_Manager;

    // A WavPlayer, an OggPlayer or null, over a copy of everything the stream has available.
    static Object* createPlayer(java_io_InputStream* stream, String* type);
    // No locator is supported: always null.
    static Object* createPlayer(String* locator);
    static ObjectArray* getSupportedContentTypes(String* protocol);
    static ObjectArray* getSupportedProtocols(String* contentType);
};

// ---------------------------------------------------------------------------------------------
// The players
// ---------------------------------------------------------------------------------------------

struct WavPlayer : Object {
    const void* m_playerInterface;
    const void* m_controllableInterface;
    const void* m_volumeControlInterface;
    const void* m_tempoControlInterface;
    const void* m_rateControlInterface;
    uint8_t* m_samples;  // system heap, realize to close
    uint8_t* m_data;     // system heap, the clip copy: construction to realize
    WaveFormat m_format;
    WaveOutHandle m_waveOut;
    WaveHeader m_waveHeader;  // its buffer: prefetch to deallocate
    int32_t m_dataLength;
    int32_t m_sampleBytes;
    int32_t m_state;  // the sound thread stores into it too: reach it only through std::atomic_ref
    int32_t m_loopCount;
    int32_t m_level;
    uint32_t m_savedVolume;
    uint8_t m_hasVolume;
    uint8_t m_muted;
    int64_t m_duration;  // microseconds

    struct VirtualTable : ObjectVirtualTable {
        bool (*readHeader)(WavPlayer* self, uint8_t* header);
        bool (*readFormat)(WavPlayer* self);
        int32_t (*readSamples)(WavPlayer* self, uint8_t** samples);
    };

    static constexpr int32_t kClassId = ClassId::javax_microedition_media_Player;
    static constexpr int32_t kHeaderBytes = 44;
    static const VirtualTable virtualTable;

    static void writeInterfaceTables(WavPlayer* self);
    static void _init_(WavPlayer* self, const uint8_t* clip, int32_t length);

    static void destroy(Object* self);
    static const void** queryInterface(Object* self, int32_t classId);
    static bool readHeader(WavPlayer* self, uint8_t* header);
    static bool readFormat(WavPlayer* self);
    static int32_t readSamples(WavPlayer* self, uint8_t** samples);

    // The wave-out callback: the end of the player's buffer returns a STARTED player to PREFETCHED.
    static void waveOutProc(WaveOutHandle stream, uint32_t message, void* instance, uintptr_t parameter1,
                            uintptr_t parameter2);
};

// Tremor reads the clip copy through this cursor.
struct OggClipSource {
    const uint8_t* data;
    int64_t size;
    int64_t position;
};

struct OggPlayer : WavPlayer {
    vorbis_info m_info;
    OggVorbis_File m_vorbisFile;
    OggClipSource m_source;
    uint8_t m_decoderOpen;  // m_vorbisFile holds an open decoder: readHeader until the samples are read

    // Ogg players constructed and not yet closed.
    static int32_t liveCount;

    static const VirtualTable virtualTable;

    static void writeInterfaceTables(OggPlayer* self);
    static void _init_(OggPlayer* self, const uint8_t* clip, int32_t length);

    static bool readHeader(WavPlayer* self, uint8_t* header);
    static bool readFormat(WavPlayer* self);
    static int32_t readSamples(WavPlayer* self, uint8_t** samples);
};

// ---------------------------------------------------------------------------------------------
// AudioClip
// ---------------------------------------------------------------------------------------------

struct com_samsung_util_AudioClip : Object {
    Object* player;

    static constexpr int32_t kClassId = ClassId::com_samsung_util_AudioClip;
    static constexpr const ObjectVirtualTable& virtualTable = Object::virtualTable;

    static void initFields(com_samsung_util_AudioClip* self);
    static void registerFields(com_samsung_util_AudioClip* self);
    // (type, data, offset, length): types 1..3 choose the content type; others raise
    // IllegalArgumentException.
    static void _init_(com_samsung_util_AudioClip* self, int32_t type, ByteArray* data, int32_t offset, int32_t length);
    static void _init_(com_samsung_util_AudioClip* self, int32_t type, String* fileName);
    static bool isSupported();
    static void play(com_samsung_util_AudioClip* self, int32_t loop, int32_t volume);
    static void pause(com_samsung_util_AudioClip* self);
    static void resume(com_samsung_util_AudioClip* self);
    static void stop(com_samsung_util_AudioClip* self);
};

// Short names for the classes above.
namespace media {
using Player = javax_microedition_media_Player;
using VolumeControl = javax_microedition_media_control_VolumeControl_Interface;
using RateControl = javax_microedition_media_control_RateControl_Interface;
using TempoControl = javax_microedition_media_control_TempoControl_Interface;
}  // namespace media
