// com.samsung.util.AudioClip: a translated class that wraps one player of the Manager and forwards
// to its Player interface.
#include "device/media.h"

#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"

namespace {

// These are numbers for StaticClass::getStringConstant, not texts: the first three select a
// content type, the last three the start of an error message.
constexpr int32_t kType1ContentTypeConstant = 196;
constexpr int32_t kType2ContentTypeConstant = 4;
constexpr int32_t kType3ContentTypeConstant = 1;
constexpr int32_t kBadTypeMessageConstant = 197;
constexpr int32_t kBadLoopMessageConstant = 198;
constexpr int32_t kBadVolumeMessageConstant = 199;

// new IllegalArgumentException(constant + value)
void throwIllegalArgument(int32_t messageConstant, int32_t value) {
    StringBuffer* text = StringBuffer::make(16);
    StringBuffer::append(text, StaticClass::getStringConstant(messageConstant));
    StringBuffer::append(text, value);
    String* message = StringBuffer::toString(text);
    // The callers return right after this call, so nothing behind a failed check runs.
    throwNewException(ClassId::java_lang_IllegalArgumentException, message);
}

// Every call on the player goes through its interface lookup.
const void** playerOf(com_samsung_util_AudioClip* self) { return javax_microedition_media_Player::of(self->player); }

}  // namespace

// Both _init_ overloads call this first, so player is already null if construction ends early.
void com_samsung_util_AudioClip::initFields(com_samsung_util_AudioClip* self) {
    self->player = nullptr;
    registerFields(self);
}

void com_samsung_util_AudioClip::registerFields(com_samsung_util_AudioClip* self) {
    Object** const fields[] = {&self->player};
    // The count must equal the length of the array above; another reference field needs both
    // changed.
    registerReferenceFields(self, fields, 1);
}

// Only types 1 to 3 are accepted. Any other raises the exception before the data is touched and
// leaves player null.
void com_samsung_util_AudioClip::_init_(com_samsung_util_AudioClip* self, int32_t type, ByteArray* data, int32_t offset,
                                        int32_t length) {
    initFields(self);
    String* contentType;
    switch (type) {
    case 1:
        contentType = StaticClass::getStringConstant(kType1ContentTypeConstant);
        break;
    case 2:
        contentType = StaticClass::getStringConstant(kType2ContentTypeConstant);
        break;
    case 3:
        contentType = StaticClass::getStringConstant(kType3ContentTypeConstant);
        break;
    default:
        throwIllegalArgument(kBadTypeMessageConstant, type);
        return;
    }
    // The player reads from its own slice, so later changes to the caller's array do not reach it.
    // With offset 10 and length 100, bytes 10 to 109 become 0 to 99 of the copy.
    ByteArray* copy = newByteArray(length);
    java_lang_System::arraycopy(data, offset, copy, 0, length);
    java_io_ByteArrayInputStream* stream = java_io_ByteArrayInputStream::make(copy);
    Object* player = javax_microedition_media_Manager::createPlayer(stream, contentType);
    // The result is stored without a test; play, pause, resume and stop each check for null before
    // using it.
    self->player = player;
}

// The type argument is ignored here, so no value of it is refused, and createPlayer gets the file
// name alone.
void com_samsung_util_AudioClip::_init_(com_samsung_util_AudioClip* self, int32_t, String* fileName) {
    initFields(self);
    Object* player = javax_microedition_media_Manager::createPlayer(fileName);
    self->player = player;
}

bool com_samsung_util_AudioClip::isSupported() { return true; }

// The volume is checked and then used nowhere.
void com_samsung_util_AudioClip::play(com_samsung_util_AudioClip* self, int32_t loop, int32_t volume) {
    // Both ranges are checked before the player, so a bad argument raises the exception even on a
    // clip that has none.
    if (loop < 0 || loop > 255) {
        throwIllegalArgument(kBadLoopMessageConstant, loop);
        return;
    }
    if (volume < 0 || volume > 5) {
        throwIllegalArgument(kBadVolumeMessageConstant, volume);
        return;
    }
    if (self->player == nullptr) {
        return;
    }
    // Loop values 0 and 1 make no setLoopCount call; 2 to 255 are passed on unchanged. The count
    // goes in before start because a Player that is already started refuses it.
    if (loop > 1) {
        javax_microedition_media_Player::setLoopCount(playerOf(self), loop);
    }
    javax_microedition_media_Player::start(playerOf(self));
}

void com_samsung_util_AudioClip::pause(com_samsung_util_AudioClip* self) {
    if (self->player != nullptr) {
        javax_microedition_media_Player::stop(playerOf(self));
    }
}

// Starts the player without touching the loop count, which stays as play left it.
void com_samsung_util_AudioClip::resume(com_samsung_util_AudioClip* self) {
    if (self->player != nullptr) {
        javax_microedition_media_Player::start(playerOf(self));
    }
}

// Makes the same player call as pause; the player is kept, so resume or play can start it again.
void com_samsung_util_AudioClip::stop(com_samsung_util_AudioClip* self) {
    if (self->player != nullptr) {
        javax_microedition_media_Player::stop(playerOf(self));
    }
}
