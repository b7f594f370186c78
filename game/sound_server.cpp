// SoundServer: a sound is a data entry whose first byte names its content type; it plays through a
// media player held in a one-slot cache, so loading another sound replaces the cached player.
#include "device/media.h"
#include "game/game.h"
#include "game/sound_server.h"
#include "runtime/application.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"

namespace {

constexpr int32_t kSlotCount = 1;
constexpr int32_t kTypeCount = 4;
// The index found in kTypeBytes is added to this, so 'R' at index 1 takes string constant 2.
// Reordering the type bytes without the strings would pair sounds with the wrong content type.
constexpr int32_t kFirstContentType = 1;  // string constants 1..4, in the order of the type bytes
constexpr int32_t kStartThrottleMilliseconds = 50;
constexpr int32_t kSoundPack = 16;
constexpr int32_t kFirstPreloaded = 102;
constexpr int32_t kLastPreloaded = 123;
constexpr int8_t kTypeBytes[kTypeCount] = {'M', 'R', '#', 'I'};

// Also false while the players array is null, so callers can index players after this check alone.
bool validSlot(int32_t slot) {
    return SoundServer::statics.references.players != nullptr && slot >= 0 &&
           slot < SoundServer::statics.references.players->length;
}

Object* playerAt(int32_t slot) { return validSlot(slot) ? (*SoundServer::statics.references.players)[slot] : nullptr; }

// After a reset the stored id is -1, so asking for id -1 matches an empty slot. That is why the
// callers that load or play also test playerAt.
bool slotHolds(int32_t slot, int32_t id) {
    return validSlot(slot) && SoundServer::statics.references.playerSoundIds != nullptr &&
           (*SoundServer::statics.references.playerSoundIds)[slot] == id;
}

}  // namespace

const ObjectVirtualTable& SoundServer::virtualTable = Object::virtualTable;
SoundServer::Statics SoundServer::statics;

// Sound starts disabled, so play and stop requests do nothing until soundEnabled is set. Loading
// does not look at that flag.
void SoundServer::_clinit_() {
    ReferenceStatics& references = statics.references;
    references.instance = newObject<SoundServer>();
    statics.currentSound = -1;
    statics.soundEnabled = 0;
    initCache();
    references.soundTypeBytes = newByteArray(kTypeCount);
    for (int32_t i = 0; references.soundTypeBytes != nullptr && i < kTypeCount; ++i) {
        (*references.soundTypeBytes)[i] = kTypeBytes[i];
    }
    references.contentTypes = newObjectArray(0, kTypeCount);
    for (int32_t i = 0; references.contentTypes != nullptr && i < kTypeCount; ++i) {
        String* type = StaticClass::getStringConstant(kFirstContentType + i);
        (*statics.references.contentTypes)[i] = type;
    }
    statics.lastStartTime = 0;
}

void SoundServer::initCache() {
    ReferenceStatics& references = statics.references;
    references.players = newObjectArray(0, kSlotCount);
    references.playerSoundIds = newShortArray(kSlotCount);
    references.playerTypes = newByteArray(kSlotCount);
    references.playerLoops = newByteArray(kSlotCount);
    resetCache();
}

// Forgets which sound the slot holds but leaves the player object in place; the next successful
// loadSound stops and replaces it.
void SoundServer::resetCache() {
    ReferenceStatics& references = statics.references;
    if (references.playerSoundIds != nullptr && references.playerSoundIds->length > 0) {
        (*references.playerSoundIds)[0] = -1;
    }
    if (references.playerTypes != nullptr && references.playerTypes->length > 0) {
        (*references.playerTypes)[0] = static_cast<int8_t>(255);
    }
    statics.nextSlot = 0;
}

// Returns the slot that holds the sound, or -1 on failure. Every failure return comes before the
// slot is touched, so the sound cached earlier stays usable.
int32_t SoundServer::loadSound(int32_t id) {
    // A slot whose player could not be made loads again.
    if (slotHolds(0, id) && playerAt(0) != nullptr) {
        return 0;
    }
    ByteArray* data = Game::getDataEntry(id);
    if (data == nullptr || statics.references.soundTypeBytes == nullptr || statics.references.contentTypes == nullptr) {
        return -1;
    }
    java_io_ByteArrayInputStream* stream = java_io_ByteArrayInputStream::make(data);
    if (stream == nullptr) {
        return -1;
    }
    // Reading the type byte moves the stream on, so it is rewound for the player to get the entry
    // from its first byte. An empty entry reads as -1, which matches no type byte and ends in the
    // -1 return below.
    const int32_t first = java_io_InputStream::table(stream)->read(stream);
    java_io_InputStream::table(stream)->reset(stream);
    int32_t type = -1;
    for (int32_t i = 0; i < statics.references.soundTypeBytes->length; ++i) {
        if (static_cast<int8_t>(first) == (*statics.references.soundTypeBytes)[i]) {
            type = i;
            break;
        }
    }
    if (type < 0 || !validSlot(statics.nextSlot)) {
        return -1;
    }
    const int32_t slot = statics.nextSlot;
    // The player being replaced is stopped first: a dropped player would otherwise play on unheard of.
    if (const void** old = javax_microedition_media_Player::of(playerAt(slot)); old != nullptr) {
        // Calls the player directly because stop() does nothing while sound is disabled, and
        // loading can happen then.
        javax_microedition_media_Player::stop(old);
    }
    auto* contentType = static_cast<String*>((*statics.references.contentTypes)[type]);
    // A null player is still stored with its id, and the slot is still returned. The playerAt test
    // at the top makes the next request try again.
    Object* player = javax_microedition_media_Manager::createPlayer(stream, contentType);
    (*statics.references.players)[slot] = player;
    (*statics.references.playerSoundIds)[slot] = static_cast<int16_t>(id);
    (*statics.references.playerTypes)[slot] = static_cast<int8_t>(type);
    // With one slot this wraps to 0 each time: 0 + 1 >= 1.
    statics.nextSlot = slot + 1 >= kSlotCount ? 0 : slot + 1;
    return slot;
}

void SoundServer::playSoundNow(int32_t id, int32_t, int32_t loops) {
    const int64_t now = java_lang_System::currentTimeMillis();
    const int64_t elapsed = now - statics.lastStartTime;
    // A start 30 ms after the last one is dropped, not queued, and the current sound plays on; at
    // 50 ms it goes ahead. Zero or negative elapsed time passes, so a clock set back cannot block
    // sounds.
    if ((elapsed > 0 && elapsed < kStartThrottleMilliseconds) || statics.soundEnabled == 0) {
        return;
    }
    // Stopping comes before loading, so if the load fails the old sound is already silent and
    // currentSound is -1.
    stopSound();
    const int32_t slot = slotHolds(0, id) && playerAt(0) != nullptr ? 0 : loadSound(id);
    if (slot < 0) {
        return;
    }
    (*statics.references.playerLoops)[slot] = static_cast<int8_t>(loops);
    if (const void** player = javax_microedition_media_Player::of(playerAt(slot)); player != nullptr) {
        javax_microedition_media_Player::start(player);
    }
    statics.currentSound = slot;
    // Reached only once a slot was obtained, so a failed load does not start the throttle
    // interval.
    statics.lastStartTime = now;
}

// Ignores ids outside the entry pack, a check playSoundNow does not make itself.
void SoundServer::playSound(int32_t id, int32_t loops) {
    ByteArray* entries = Game::statics.references.entryPack;
    if (statics.soundEnabled != 0 && entries != nullptr && id >= 0 && id < entries->length) {
        playSoundNow(id, 1, loops);
    }
}

void SoundServer::stop(int32_t slot) {
    if (statics.soundEnabled == 0) {
        return;
    }
    if (const void** player = javax_microedition_media_Player::of(playerAt(slot)); player != nullptr) {
        javax_microedition_media_Player::stop(player);
    }
    statics.currentSound = -1;
}

void SoundServer::stopSound() {
    if (statics.soundEnabled != 0) {
        stop(0);
    }
}

bool SoundServer::isPlaying(int32_t id) {
    if (statics.soundEnabled == 0 || !slotHolds(0, id)) {
        return false;
    }
    const void** player = javax_microedition_media_Player::of(playerAt(0));
    return player != nullptr &&
           javax_microedition_media_Player::getState(player) == javax_microedition_media_Player::STARTED;
}

// The pack is held only while the loop builds players from its entries. Results are ignored, so
// one entry that fails does not stop the rest.
void SoundServer::preloadSounds() {
    Game::loadDataPack(kSoundPack);
    for (int32_t id = kFirstPreloaded; id <= kLastPreloaded; ++id) {
        loadSound(id);
    }
    Game::freeDataPack(kSoundPack);
}
