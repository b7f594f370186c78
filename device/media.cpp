/*
 * Plays sound clips as a single waveOut buffer holding the whole clip. Initialising copies the
 * clip bytes; realize turns them into PCM and opens the stream, prefetch prepares a copy of the
 * PCM as the buffer, and start writes it. The state word gates each step, moving UNREALIZED,
 * REALIZED, PREFETCHED, STARTED and finally CLOSED, and the sound thread moves it back to
 * PREFETCHED when the buffer ends. Wav and Ogg players share these operations and differ in their
 * virtual table, which reads the format and samples, and in their close and content type slots.
 * The manager picks the kind from the given type or from the first bytes.
 */
#include "device/media.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"

using media::Player;

// Raised by OggPlayer::_init_ and lowered by closeOgg, whose CLOSED test keeps a second close from
// lowering it again.
int32_t OggPlayer::liveCount = 0;

namespace {

// A header's sample count is not trusted: more than this (about three minutes of 44.1 kHz stereo)
// is taken for a corrupt header rather than allocated.
constexpr int32_t kMaximumSampleBytes = 32 * 1024 * 1024;
// Rates and tempos count in hundred-thousandths of normal speed: 50000 is half speed, 100000
// normal and 200000 double.
constexpr int32_t kMinimumRate = 50000;
constexpr int32_t kMaximumRate = 200000;
// Both the size asked of each ov_read and the free space readSamples keeps ahead of it, so the two
// must stay equal.
constexpr uint32_t kOggReadBytes = 4096;
// Serves as the mask for the low half of the volume word and as the value that level 100 stands
// for.
constexpr uint32_t kFullVolumeWord = 0xFFFF;

// Distance of each interface field from the start of the object. An interface pointer is the
// address of such a field, so a table slot needs the offset of its own field to get back to the
// WavPlayer.
constexpr std::size_t kPlayerOffset = offsetof(WavPlayer, m_playerInterface);
constexpr std::size_t kControllableOffset = offsetof(WavPlayer, m_controllableInterface);
constexpr std::size_t kVolumeControlOffset = offsetof(WavPlayer, m_volumeControlInterface);
constexpr std::size_t kTempoControlOffset = offsetof(WavPlayer, m_tempoControlInterface);
constexpr std::size_t kRateControlOffset = offsetof(WavPlayer, m_rateControlInterface);

// The state word is shared with the sound thread's callback.
int32_t loadState(WavPlayer* player) { return std::atomic_ref<int32_t>(player->m_state).load(); }
// Overwrites whatever state is there. Where the sound thread may change the state at the same
// moment, moveState is the one to use.
void storeState(WavPlayer* player, int32_t state) { std::atomic_ref<int32_t>(player->m_state).store(state); }
// Succeeds only if the state is still the expected one, so of two threads leaving the same state
// just one wins and the other changes nothing.
bool moveState(WavPlayer* player, int32_t from, int32_t to) {
    return std::atomic_ref<int32_t>(player->m_state).compare_exchange_strong(from, to);
}

// Reading through the object's own table is what lets the shared realize reach the Wav or the Ogg
// readers.
const WavPlayer::VirtualTable* objectTable(WavPlayer* player) {
    return static_cast<const WavPlayer::VirtualTable*>(player->m_vtable);
}
const void** playerInterface(WavPlayer* player) { return &player->m_playerInterface; }
// Operations call each other through this table rather than directly, so the functions installed
// for this kind of player are the ones that run.
const javax_microedition_media_Player_Interface* playerTable(WavPlayer* player) {
    return Player::table(playerInterface(player));
}

// Little-endian whatever the host's byte order: bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t readU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }
uint32_t readU32(const uint8_t* bytes) { return readU16(bytes) | (static_cast<uint32_t>(readU16(bytes + 2)) << 16); }

// ---------------------------------------------------------------------------------------------
// Player operations
// ---------------------------------------------------------------------------------------------

Object* getControl(WavPlayer* player, String* name) {
    // The player is its own control for all three names; queryInterface then supplies the matching
    // interface pointer.
    for (const char* control : {"VolumeControl", "RateControl", "TempoControl"}) {
        if (String::equalsIgnoreCaseText(name, control)) {
            return player;
        }
    }
    return nullptr;
}

ObjectArray* getControls(WavPlayer*) { return nullptr; }

// Reports no error: a failure leaves the state at UNREALIZED, and prefetch and start look at the
// state afterwards to find out.
void realize(WavPlayer* player) {
    if (loadState(player) != Player::UNREALIZED) {
        return;
    }
    // The format has to come first: for a Wav clip it sets the sample size that readSamples
    // allocates, for an Ogg clip it opens the decoder that readSamples drains.
    if (!objectTable(player)->readFormat(player)) {
        return;
    }
    if (objectTable(player)->readSamples(player, &player->m_samples) == -1) {
        return;
    }
    // The PCM is now in a buffer of its own and the Ogg decoder, which reads from this copy, has
    // been cleared, so the encoded clip can go.
    std::free(player->m_data);
    player->m_data = nullptr;
    if (waveOutDeviceCount() == 0) {
        return;
    }
    // The player is passed as the callback's instance value, which is how waveOutProc finds the
    // state word to change.
    if (waveOutOpen(&player->m_waveOut, 0, player->m_format, WavPlayer::waveOutProc, player) == WaveOutResult::Ok) {
        storeState(player, Player::REALIZED);
    }
    // Asked of device 0 rather than of the stream, so m_hasVolume does not tell whether the open
    // above worked.
    WaveOutCapabilities capabilities{};
    if (waveOutGetDeviceCapabilities(0, &capabilities) == WaveOutResult::Ok && (capabilities.support & kWaveCapsVolume) != 0) {
        player->m_hasVolume = 1;
    }
}

void prefetch(WavPlayer* player) {
    if (loadState(player) == Player::UNREALIZED) {
        playerTable(player)->realize(playerInterface(player));
    }
    // Turns away a failed realize as well as a player that is already prefetched, started or
    // closed, so a prepared header is not overwritten.
    if (loadState(player) != Player::REALIZED) {
        return;
    }
    // The whole clip, every loop included, is one buffer.
    WaveHeader& header = player->m_waveHeader;
    std::memset(&header, 0, sizeof header);
    // The device gets its own copy, so m_samples survives deallocate and a later prefetch can
    // build the buffer again.
    header.data = static_cast<uint8_t*>(std::malloc(static_cast<std::size_t>(player->m_sampleBytes)));
    if (header.data != nullptr) {
        std::memcpy(header.data, player->m_samples, static_cast<std::size_t>(player->m_sampleBytes));
    }
    header.bufferLength = static_cast<uint32_t>(player->m_sampleBytes);
    // With both flags on one header the loop begins and ends in this same buffer, so the device
    // repeats it by itself without further writes.
    header.flags = kWaveHeaderBeginLoop | kWaveHeaderEndLoop;
    header.loops = static_cast<uint32_t>(player->m_loopCount);
    // The count is used up here: a setLoopCount made after this point waits for the next prefetch,
    // and without one that prefetch plays the clip once.
    player->m_loopCount = 1;
    // On failure the state stays REALIZED, so the move from PREFETCHED in start fails and the
    // unprepared header is not written.
    if (waveOutPrepareHeader(player->m_waveOut, &header) != WaveOutResult::Ok) {
        std::free(header.data);
        header.data = nullptr;
        return;
    }
    // The whole word is kept for closePlayer to put back, while the level comes from its low 16
    // bits: 0x8000 gives 32768 * 100 / 65535, which is 50.
    if (player->m_hasVolume != 0 && waveOutGetVolume(player->m_waveOut, &player->m_savedVolume) == WaveOutResult::Ok) {
        player->m_level = static_cast<int32_t>((player->m_savedVolume & kFullVolumeWord) * 100 / kFullVolumeWord);
    }
    storeState(player, Player::PREFETCHED);
}

void start(WavPlayer* player) {
    if (loadState(player) == Player::UNREALIZED) {
        playerTable(player)->realize(playerInterface(player));
        if (loadState(player) != Player::REALIZED) {
            return;
        }
    }
    if (loadState(player) == Player::REALIZED) {
        playerTable(player)->prefetch(playerInterface(player));
    }
    // Tested after the preparation, so a muted player still ends up prefetched and a start after
    // unmuting has just the write left to do.
    if (player->m_muted != 0) {
        return;
    }
    // STARTED goes in before the write, so the end of a short buffer cannot be overwritten by it.
    if (moveState(player, Player::PREFETCHED, Player::STARTED) &&
        waveOutWrite(player->m_waveOut, &player->m_waveHeader) != WaveOutResult::Ok) {
        // Takes back the early STARTED, but not if another thread has changed the state in the
        // meantime.
        moveState(player, Player::STARTED, Player::PREFETCHED);
    }
}

void stop(WavPlayer* player) {
    if (loadState(player) != Player::STARTED) {
        return;
    }
    // The reset reports the buffer's end before it returns, so no stale end reaches a later start.
    waveOutReset(player->m_waveOut);
    // A plain store is enough: if the callback ran during the reset it has already set this same
    // value.
    storeState(player, Player::PREFETCHED);
}

// A playing clip is left alone, so stop has to come first to bring the player down to PREFETCHED.
void deallocate(WavPlayer* player) {
    if (loadState(player) != Player::PREFETCHED) {
        return;
    }
    // The header is unprepared while its data still exists, because the device may refer to the
    // buffer until then.
    waveOutUnprepareHeader(player->m_waveOut, &player->m_waveHeader);
    std::free(player->m_waveHeader.data);
    player->m_waveHeader.data = nullptr;
    storeState(player, Player::REALIZED);
}

// Works from any state, since stop and deallocate return at once where they do not apply, and a
// second close does nothing.
void closePlayer(WavPlayer* player) {
    if (loadState(player) == Player::CLOSED) {
        return;
    }
    playerTable(player)->stop(playerInterface(player));
    // Only a player with a stream of its own puts a volume back, and only on that stream: a failed
    // open must not hand its never-read saved volume of 0 to the device.
    if (player->m_hasVolume != 0 && player->m_waveOut != 0) {
        waveOutSetVolume(player->m_waveOut, player->m_savedVolume);
    }
    // Needs the stop above, which turns STARTED into PREFETCHED, and must come before waveOutClose
    // because unpreparing the header uses the open stream.
    playerTable(player)->deallocate(playerInterface(player));
    if (player->m_waveOut != 0) {
        waveOutClose(player->m_waveOut);
    }
    std::free(player->m_data);
    player->m_data = nullptr;
    std::free(player->m_samples);
    player->m_samples = nullptr;
    player->m_sampleBytes = 0;
    storeState(player, Player::CLOSED);
}

void closeOgg(WavPlayer* player) {
    if (loadState(player) == Player::CLOSED) {
        return;
    }
    auto* ogg = static_cast<OggPlayer*>(player);
    --OggPlayer::liveCount;
    // The decoder reads from m_data, which closePlayer frees, so it has to be cleared first. The
    // flag is already 0 when readSamples has run, as that clears the decoder itself.
    if (ogg->m_decoderOpen != 0) {
        ov_clear(&ogg->m_vorbisFile);
        ogg->m_decoderOpen = 0;
    }
    closePlayer(player);
}

// Returns the requested time as it came, not a position read back from the device.
int64_t setMediaTime(WavPlayer* player, int64_t now) {
    if (now <= 0) {
        waveOutRestart(player->m_waveOut);
    } else {
        debugPrint("%s", "WARNING: setMediaTime(long64 now) not implemented for now > 0\n");
    }
    return now;
}

int64_t getMediaTime(WavPlayer* player) {
    if (loadState(player) == Player::CLOSED) {
        throwNewException(ClassId::java_lang_IllegalStateException);
        return 0;
    }
    uint32_t milliseconds = 0;
    if (waveOutGetPosition(player->m_waveOut, &milliseconds) != WaveOutResult::Ok) {
        return -1;
    }
    // Milliseconds to microseconds, widened first: in 32 bits the product would wrap beyond
    // 4294967 ms, a little over 71 minutes.
    return static_cast<int64_t>(milliseconds) * 1000;
}

int32_t getState(WavPlayer* player) { return loadState(player); }

int64_t getDuration(WavPlayer* player) {
    if (loadState(player) == Player::CLOSED) {
        throwNewException(ClassId::java_lang_IllegalStateException);
        return 0;
    }
    // In microseconds, and 0 until realize has read the format.
    return player->m_duration;
}

String* contentTypeOf(WavPlayer* player, const char* type) {
    int32_t state = loadState(player);
    // The type is fixed from creation, yet it is given out only between a successful realize and
    // close.
    if (state == Player::CLOSED || state == Player::UNREALIZED) {
        throwNewException(ClassId::java_lang_IllegalStateException);
        return nullptr;
    }
    return String::fromCString(type);
}

String* getContentTypeWav(WavPlayer* player) { return contentTypeOf(player, "audio/x-wav"); }
String* getContentTypeOgg(WavPlayer* player) { return contentTypeOf(player, "audio/ogg"); }

void setLoopCount(WavPlayer* player, int32_t count) {
    // Negative means practically endless, 2147483647 rounds, and 0 is taken as a single one. The
    // value reaches the device at the next prefetch.
    player->m_loopCount = count < 0 ? 0x7FFFFFFF : count == 0 ? 1 : count;
}

// ---------------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------------

int32_t getLevel(WavPlayer* player) { return player->m_level; }

bool isMuted(WavPlayer* player) { return player->m_muted != 0; }

int32_t setLevel(WavPlayer* player, int32_t level) {
    int32_t previous = player->m_level;
    level = std::clamp(level, 0, 100);
    // Kept even when the device has no volume control, so getLevel still returns what was set.
    player->m_level = level;
    if (player->m_hasVolume != 0) {
        // Multiplying before dividing keeps the precision, and the result rounds down: 50 gives
        // 3276750 / 100 = 32767, which prefetch would read back as level 49.
        waveOutSetVolume(player->m_waveOut, static_cast<uint32_t>(level) * kFullVolumeWord / 100);
    }
    return previous;
}

// A muted player does not start; a sound already playing goes on.
void setMute(WavPlayer* player, bool mute) { player->m_muted = mute ? 1 : 0; }

int32_t getMinRate(const void**) { return kMinimumRate; }
int32_t getMaxRate(const void**) { return kMaximumRate; }

// Also valid for a tempo interface pointer, because the tempo table begins with the same four rate
// slots in the same order.
const javax_microedition_media_control_RateControl_Interface* rateTable(const void** self) {
    return static_cast<const javax_microedition_media_control_RateControl_Interface*>(*self);
}

// The bounds in single precision, read through the table's own slots.
float clampRate(const void** self, float rate) {
    float minimum = static_cast<float>(rateTable(self)->getMinRate(self)) * 1e-5f;
    float maximum = static_cast<float>(rateTable(self)->getMaxRate(self)) * 1e-5f;
    return std::clamp(rate, minimum, maximum);
}

// Instantiated once for the rate field and once for the tempo field: the body is the same, but the
// way back from the interface pointer to the player differs.
template <std::size_t Offset>
int32_t getRate(const void** self) {
    WavPlayer* player = objectFromInterface<WavPlayer>(self, Offset);
    if (player->m_waveOut == 0) {
        return -1;
    }
    uint32_t rate = 0;
    if (waveOutGetPlaybackRate(player->m_waveOut, &rate) != WaveOutResult::Ok) {
        return -1;
    }
    // The device's rate is fixed point with 16 fraction bits: 0x18000 is 98304 / 65536 = 1.5,
    // returned as 150000.
    auto speed = static_cast<float>(static_cast<double>(rate) / 65536.0);
    speed = clampRate(self, speed);
    return static_cast<int32_t>(speed * 100000.0);
}

template <std::size_t Offset>
int32_t setRate(const void** self, int32_t rate) {
    WavPlayer* player = objectFromInterface<WavPlayer>(self, Offset);
    // Without a stream there is nothing to set. A rate of 0 does pass and is raised to the minimum
    // by the clamp.
    if (player->m_waveOut == 0 || rate < 0) {
        return -1;
    }
    uint32_t previous = 0;
    waveOutGetPlaybackRate(player->m_waveOut, &previous);
    float speed = clampRate(self, static_cast<float>(rate) * 1e-5f);
    // Adding 0.5 rounds to the nearest fixed-point step. A rate of 300000 becomes 3.0, is clamped
    // to 2.0 and is sent as 131072, or 0x20000.
    if (waveOutSetPlaybackRate(player->m_waveOut, static_cast<uint32_t>(static_cast<int32_t>(speed * 65536.0 + 0.5))) !=
        WaveOutResult::Ok) {
        return -1;
    }
    // The rate from before the call, unclamped, so 65536 comes back as 100000. If the query above
    // failed without writing a value, this is 0.
    return static_cast<int32_t>(static_cast<double>(previous) / 65536.0 * 100000.0);
}

// Tempo has no state of its own: it goes to the rate slots of the same table and so shares the
// rate's units, limits and -1 on failure.
int32_t setTempo(const void** self, int32_t tempo) { return rateTable(self)->setRate(self, tempo); }
int32_t getTempo(const void** self) { return rateTable(self)->getRate(self); }

// ---------------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------------

// An operation on the player reached through the interface pointer at Offset.
template <std::size_t Offset, auto Operation>
struct Through;

// Takes the result and argument types from the operation itself, so call has the signature its
// table slot needs and no adapter is written by hand.
template <std::size_t Offset, class Result, class... Arguments, Result (*Operation)(WavPlayer*, Arguments...)>
struct Through<Offset, Operation> {
    static Result call(const void** self, Arguments... arguments) {
        return Operation(objectFromInterface<WavPlayer>(self, Offset), arguments...);
    }
};

template <auto Operation>
constexpr auto viaPlayer = Through<kPlayerOffset, Operation>::call;

// Order matters and the compiler cannot guard all of it: realize, prefetch, start, stop,
// deallocate and close share one signature, so swapping two of them would still build.
template <auto CloseOperation, auto ContentTypeOperation>
constexpr javax_microedition_media_Player_Interface playerTableWith = {
    viaPlayer<getControl>,  viaPlayer<getControls>,  viaPlayer<realize>,      viaPlayer<prefetch>,
    viaPlayer<start>,       viaPlayer<stop>,         viaPlayer<deallocate>,   viaPlayer<CloseOperation>,
    viaPlayer<setMediaTime>, viaPlayer<getMediaTime>, viaPlayer<getState>,    viaPlayer<getDuration>,
    viaPlayer<ContentTypeOperation>, viaPlayer<setLoopCount>,
};

const javax_microedition_media_Player_Interface wavPlayerTable = playerTableWith<closePlayer, getContentTypeWav>;
const javax_microedition_media_Player_Interface oggPlayerTable = playerTableWith<closeOgg, getContentTypeOgg>;

// The same two operations as in the player table, but entered from another field and therefore
// with another offset.
const javax_microedition_media_Controllable_Interface controllableTable = {
    Through<kControllableOffset, getControl>::call,
    Through<kControllableOffset, getControls>::call,
};

const javax_microedition_media_control_VolumeControl_Interface volumeControlTable = {
    Through<kVolumeControlOffset, getLevel>::call,
    Through<kVolumeControlOffset, isMuted>::call,
    Through<kVolumeControlOffset, setLevel>::call,
    Through<kVolumeControlOffset, setMute>::call,
};

// The inner braces fill the rate part at the front of the table, which rateTable relies on when it
// is given a tempo pointer.
const javax_microedition_media_control_TempoControl_Interface tempoControlTable = {
    {getMinRate, getMaxRate, getRate<kTempoControlOffset>, setRate<kTempoControlOffset>},
    setTempo,
    getTempo,
};

const javax_microedition_media_control_RateControl_Interface rateControlTable = {
    getMinRate,
    getMaxRate,
    getRate<kRateControlOffset>,
    setRate<kRateControlOffset>,
};

// Each table must go into the field whose offset its functions were built with; in another field
// they would compute a wrong player address.
void writeTables(WavPlayer* player, const javax_microedition_media_Player_Interface* table) {
    player->m_playerInterface = table;
    player->m_controllableInterface = &controllableTable;
    player->m_volumeControlInterface = &volumeControlTable;
    player->m_tempoControlInterface = &tempoControlTable;
    player->m_rateControlInterface = &rateControlTable;
}

// ---------------------------------------------------------------------------------------------
// Tremor over the clip copy
// ---------------------------------------------------------------------------------------------

size_t readClip(void* destination, size_t size, size_t count, void* source) {
    auto* clip = static_cast<OggClipSource*>(source);
    // Avoids the remainder and division by zero below.
    if (size == 0) {
        return 0;
    }
    auto remaining = static_cast<size_t>(clip->size - clip->position);
    // Like fread, it delivers whole items only: with 10 bytes left and items of 4, remaining -
    // remaining % size is 8, so 8 bytes are copied and 2 is returned.
    size_t bytes = std::min(size * count, remaining - remaining % size);
    std::memcpy(destination, clip->data + clip->position, bytes);
    clip->position += static_cast<int64_t>(bytes);
    return bytes / size;
}

int seekClip(void* source, ogg_int64_t offset, int whence) {
    auto* clip = static_cast<OggClipSource*>(source);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? clip->position : clip->size;
    int64_t target = base + offset;
    // The end itself is a valid position, where the next read returns 0. A refused seek leaves the
    // position unchanged.
    if (target < 0 || target > clip->size) {
        return -1;
    }
    clip->position = target;
    return 0;
}

long tellClip(void* source) { return static_cast<long>(static_cast<OggClipSource*>(source)->position); }

// There is no close function because the decoder does not own the clip; the player frees it. The
// seek and tell functions make the source seekable, which ov_pcm_total and ov_time_total need.
const ov_callbacks clipCallbacks = {readClip, seekClip, nullptr, tellClip};

}  // namespace

// ---------------------------------------------------------------------------------------------
// WavPlayer
// ---------------------------------------------------------------------------------------------

const WavPlayer::VirtualTable WavPlayer::virtualTable = {
    {WavPlayer::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, WavPlayer::queryInterface},
    WavPlayer::readHeader,
    WavPlayer::readFormat,
    WavPlayer::readSamples,
};

void WavPlayer::writeInterfaceTables(WavPlayer* self) { writeTables(self, &wavPlayerTable); }

void WavPlayer::_init_(WavPlayer* self, const uint8_t* clip, int32_t length) {
    // The player needs its own copy because realize may come long after the caller's bytes are
    // gone or moved. If the allocation fails, m_data stays null and readHeader later refuses, so
    // realize fails.
    self->m_data = static_cast<uint8_t*>(std::malloc(static_cast<std::size_t>(length)));
    if (self->m_data != nullptr) {
        std::memcpy(self->m_data, clip, static_cast<std::size_t>(length));
    }
    self->m_dataLength = length;
    self->m_samples = nullptr;
    self->m_waveOut = 0;
    self->m_sampleBytes = 0;
    storeState(self, Player::UNREALIZED);
    self->m_loopCount = 0;
    self->m_level = 100;
    self->m_savedVolume = 0;
    self->m_hasVolume = 0;
    self->m_muted = 0;
    self->m_duration = 0;
}

// Closing first stops the sound and closes the stream, so no callback outlives the object.
void WavPlayer::destroy(Object* self) {
    auto* player = static_cast<WavPlayer*>(self);
    // Called through the table, so an Ogg player runs closeOgg although both kinds share this
    // destroy.
    playerTable(player)->close(playerInterface(player));
}

// Each result is the address of the field inside the player, not of the object, and stays valid
// only as long as the player does.
const void** WavPlayer::queryInterface(Object* self, int32_t classId) {
    auto* player = static_cast<WavPlayer*>(self);
    switch (classId) {
    case ClassId::javax_microedition_media_Controllable:
        return &player->m_controllableInterface;
    case ClassId::javax_microedition_media_Player:
        return &player->m_playerInterface;
    case ClassId::javax_microedition_media_control_RateControl:
        return &player->m_rateControlInterface;
    case ClassId::javax_microedition_media_control_TempoControl:
        return &player->m_tempoControlInterface;
    case ClassId::javax_microedition_media_control_VolumeControl:
        return &player->m_volumeControlInterface;
    default:
        return nullptr;
    }
}

bool WavPlayer::readHeader(WavPlayer* self, uint8_t* header) {
    // The length test also protects later steps: readFormat can index the whole header, and
    // readSamples can subtract kHeaderBytes without going negative.
    if (self->m_data == nullptr || self->m_dataLength < kHeaderBytes) {
        return false;
    }
    std::memcpy(header, self->m_data, kHeaderBytes);
    return true;
}

// Only the fixed offsets of a canonical header are read.
bool WavPlayer::readFormat(WavPlayer* self) {
    uint8_t header[kHeaderBytes];
    if (!objectTable(self)->readHeader(self, header) || std::memcmp(header, "RIFF", 4) != 0) {
        return false;
    }
    WaveFormat& format = self->m_format;
    format.formatTag = readU16(header + 20);
    format.channels = readU16(header + 22);
    format.samplesPerSecond = readU32(header + 24);
    format.averageBytesPerSecond = readU32(header + 28);
    format.blockAlign = readU16(header + 32);
    format.bitsPerSample = readU16(header + 34);
    // A size of 0x80000000 or more turns negative here and is refused by readSamples.
    self->m_sampleBytes = static_cast<int32_t>(readU32(header + 40));
    // The channel count takes no part, and the length is the whole clip's.
    uint32_t bytesPerMillisecond = ((format.samplesPerSecond / 1000) * format.bitsPerSample) / 8;
    // For 44100 Hz and 16 bits the divisor is 44 * 16 / 8 = 88, so 88000 bytes give 1000 ms,
    // stored as 1000000 microseconds. A sample rate below 1000 makes the divisor 0 and leaves the
    // duration at 0.
    if (bytesPerMillisecond != 0) {
        self->m_duration = static_cast<int64_t>(static_cast<uint32_t>(self->m_dataLength) / bytesPerMillisecond) * 1000;
    }
    return true;
}

// Samples the header announces beyond the clip's end stay silent.
int32_t WavPlayer::readSamples(WavPlayer* self, uint8_t** samples) {
    if (self->m_data == nullptr || self->m_sampleBytes == 0) {
        return -1;
    }
    if (self->m_sampleBytes < 0 || self->m_sampleBytes > kMaximumSampleBytes) {
        return -1;
    }
    auto* buffer = static_cast<uint8_t*>(std::calloc(static_cast<std::size_t>(self->m_sampleBytes), 1));
    if (buffer == nullptr) {
        return -1;
    }
    // With 1000 bytes announced and 600 present after the header, 600 are copied and the other 400
    // keep the zeros from calloc.
    int32_t present = std::min(self->m_sampleBytes, self->m_dataLength - kHeaderBytes);
    std::memcpy(buffer, self->m_data + kHeaderBytes, static_cast<std::size_t>(present));
    *samples = buffer;
    return self->m_sampleBytes;
}

// Runs on the sound thread, so it makes one atomic change and no waveOut call, which could
// deadlock inside the callback.
void WavPlayer::waveOutProc(WaveOutHandle, uint32_t message, void* instance, uintptr_t, uintptr_t) {
    if (message == kWaveOutDone && instance != nullptr) {
        // Only a playing player: a stop, close or later start has already moved it on.
        moveState(static_cast<WavPlayer*>(instance), Player::STARTED, Player::PREFETCHED);
    }
}

// ---------------------------------------------------------------------------------------------
// OggPlayer
// ---------------------------------------------------------------------------------------------

const WavPlayer::VirtualTable OggPlayer::virtualTable = {
    {WavPlayer::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, WavPlayer::queryInterface},
    OggPlayer::readHeader,
    OggPlayer::readFormat,
    OggPlayer::readSamples,
};

void OggPlayer::writeInterfaceTables(OggPlayer* self) { writeTables(self, &oggPlayerTable); }

void OggPlayer::_init_(OggPlayer* self, const uint8_t* clip, int32_t length) {
    // The base part sets the clip copy, its length and the state; the Ogg fields are added after
    // it.
    WavPlayer::_init_(self, clip, length);
    self->m_decoderOpen = 0;
    ++liveCount;
}

// Opens the decoder over the clip copy in memory; the buffer argument is not used.
bool OggPlayer::readHeader(WavPlayer* self, uint8_t*) {
    auto* ogg = static_cast<OggPlayer*>(self);
    if (ogg->m_data == nullptr) {
        return false;
    }
    // The decoder keeps this pointer for as long as it is open, so the source lives in the player
    // rather than on the stack.
    ogg->m_source = {ogg->m_data, ogg->m_dataLength, 0};
    if (ov_open_callbacks(&ogg->m_source, &ogg->m_vorbisFile, nullptr, 0, clipCallbacks) < 0) {
        ov_clear(&ogg->m_vorbisFile);
        return false;
    }
    ogg->m_decoderOpen = 1;
    // Copied by value because the returned structure belongs to the decoder and goes away with
    // ov_clear.
    ogg->m_info = *ov_info(&ogg->m_vorbisFile, -1);
    return true;
}

bool OggPlayer::readFormat(WavPlayer* self) {
    // This call opens the decoder, so m_info and the total time below are valid only after it
    // succeeds.
    if (!objectTable(self)->readHeader(self, nullptr)) {
        return false;
    }
    auto* ogg = static_cast<OggPlayer*>(self);
    auto channels = static_cast<uint16_t>(ogg->m_info.channels);
    auto rate = static_cast<uint32_t>(ogg->m_info.rate);
    WaveFormat& format = self->m_format;
    // Tremor delivers 16-bit PCM, so just the channels and rate come from the stream. For 44100 Hz
    // stereo the block is 4 bytes and the average 176400 bytes per second.
    format.formatTag = kWaveFormatPcm;
    format.channels = channels;
    format.samplesPerSecond = rate;
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<uint16_t>(2 * channels);
    format.averageBytesPerSecond = rate * format.blockAlign;
    format.extraSize = 18;
    // Tremor counts time in milliseconds.
    self->m_duration = ov_time_total(&ogg->m_vorbisFile, -1) * 1000;
    return true;
}

// The whole stream in one go, into a buffer sized from the stream's sample count when that is
// plausible, so a clip is decoded straight into its final place.
int32_t OggPlayer::readSamples(WavPlayer* self, uint8_t** samples) {
    auto* ogg = static_cast<OggPlayer*>(self);
    // Samples per channel times channels times 2 bytes: one second of 44100 Hz stereo is 176400.
    // An error from ov_pcm_total is negative and leaves the small starting capacity in use.
    int64_t expected = ov_pcm_total(&ogg->m_vorbisFile, -1) * ogg->m_info.channels * 2;
    std::size_t capacity = kOggReadBytes;
    if (expected > 0 && expected <= kMaximumSampleBytes) {
        // The extra room covers the last read, the one that reports the end: with exactly the
        // expected bytes decoded, 4096 are still free and the buffer need not grow.
        capacity = static_cast<std::size_t>(expected) + kOggReadBytes;
    }
    auto* buffer = static_cast<uint8_t*>(std::malloc(capacity));
    std::size_t count = 0;
    int bitstream = 0;
    // Ends at the end of the stream, on a decoding error or when memory runs out; what was decoded
    // up to then is kept.
    while (buffer != nullptr) {
        if (capacity - count < kOggReadBytes) {
            // Doubling leaves enough room for a read because the capacity is never below
            // kOggReadBytes. The result goes to a separate pointer since a failed realloc leaves
            // the old block valid.
            auto* grown = static_cast<uint8_t*>(std::realloc(buffer, capacity * 2));
            if (grown == nullptr) {
                break;
            }
            buffer = grown;
            capacity *= 2;
        }
        long read = ov_read(&ogg->m_vorbisFile, reinterpret_cast<char*>(buffer + count), static_cast<int>(kOggReadBytes), &bitstream);
        if (read <= 0) {
            break;
        }
        count += static_cast<std::size_t>(read);
    }
    ov_clear(&ogg->m_vorbisFile);
    ogg->m_decoderOpen = 0;
    if (buffer == nullptr || count == 0) {
        std::free(buffer);
        self->m_sampleBytes = 0;
        return -1;
    }
    // Gives back the unused tail; should that fail, the larger buffer is still good and is used as
    // it is.
    auto* fitted = static_cast<uint8_t*>(std::realloc(buffer, count));
    *samples = fitted != nullptr ? fitted : buffer;
    // The size actually decoded, not the expected one, since prefetch copies this many bytes.
    self->m_sampleBytes = static_cast<int32_t>(count);
    return self->m_sampleBytes;
}

// ---------------------------------------------------------------------------------------------
// Manager
// ---------------------------------------------------------------------------------------------

Object* javax_microedition_media_Manager::createPlayer(java_io_InputStream* stream, String* type) {
    if (stream == nullptr) {
        return nullptr;
    }
    // This count becomes the clip length, so the stream has to report the whole clip as available
    // at once.
    int32_t available = java_io_InputStream::table(stream)->available(stream);
    if (available <= 0) {
        return nullptr;
    }
    // One read; what the stream does not deliver stays 0.
    ByteArray* bytes = newByteArray(available);
    if (bytes == nullptr) {
        return nullptr;
    }
    streamRead(stream, bytes, 0, available);

    enum class Kind { None, Wav, Ogg } kind = Kind::None;
    // A given type that matches neither kind yields no player; the bytes are examined only when
    // the type is null.
    if (type != nullptr) {
        // The type alone decides: a case-insensitive leading part of a supported type matches.
        if (String::equalsIgnoreCaseText(type, "audio/x-wav")) {
            kind = Kind::Wav;
        } else if (String::equalsIgnoreCaseText(type, "audio/ogg")) {
            kind = Kind::Ogg;
        }
    } else if (available >= 4) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes->elements());
        if (std::memcmp(data, "RIFF", 4) == 0) {
            kind = Kind::Wav;
        } else if (std::memcmp(data, "OggS", 4) == 0) {
            kind = Kind::Ogg;
        }
    }
    if (kind == Kind::None) {
        return nullptr;
    }
    // Created before the clip address is taken, since this allocation can move the array's bytes.
    WavPlayer* player = kind == Kind::Wav ? newObject<WavPlayer>() : newObject<OggPlayer>();
    if (player == nullptr) {
        return nullptr;
    }
    // The allocation may have moved the bytes: reach them through the array only now.
    const auto* clip = reinterpret_cast<const uint8_t*>(bytes->elements());
    // The initialisers are static functions, so the right one is chosen here by kind.
    if (kind == Kind::Wav) {
        WavPlayer::_init_(player, clip, available);
    } else {
        OggPlayer::_init_(static_cast<OggPlayer*>(player), clip, available);
    }
    return player;
}

// Players come from streams alone: a locator gives null whatever it says.
Object* javax_microedition_media_Manager::createPlayer(String*) { return nullptr; }

namespace {

// Returns null if the array cannot be allocated.
ObjectArray* stringArrayOf(std::initializer_list<const char*> texts) {
    ObjectArray* array = newObjectArray(0, static_cast<int32_t>(texts.size()));
    if (array == nullptr) {
        return nullptr;
    }
    int32_t index = 0;
    for (const char* text : texts) {
        // Made before the element is addressed, because creating a string may allocate and move
        // the array's contents.
        String* string = String::fromCString(text);
        (*array)[index++] = string;
    }
    return array;
}

}  // namespace

// The protocol argument is ignored, so the list is the same for each caller, and each call builds
// a new array.
ObjectArray* javax_microedition_media_Manager::getSupportedContentTypes(String*) {
    return stringArrayOf({"audio/x-wav", "audio/ogg", "audio/midi"});
}

// Likewise ignores its argument, here the content type.
ObjectArray* javax_microedition_media_Manager::getSupportedProtocols(String*) { return stringArrayOf({"file"}); }
