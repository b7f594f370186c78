// The event queue through which animations, the camera, the actors, screens and scripts tell the
// scripts what happened: up to 20 int codes (events.h). The low byte of a code is the event id; bit
// 0x100 queues a code only when no code with that id is queued; bit 0x200 keeps a code from removal
// by id.
#include "game/events.h"
#include "game/game.h"

namespace {

constexpr int32_t kEventQueueSize = 20;

}  // namespace

void Game::postEvent(int32_t code) {
    IntArray* queue = statics.references.eventQueue;
    if ((code & kEventIdBits) == 0 || queue == nullptr || statics.eventCount >= kEventQueueSize) {
        return;
    }
    if ((code & EVENT_ONCE) != 0 && findEvent(code) != -1) {
        return;
    }
    (*queue)[statics.eventCount] = code;
    statics.eventCount += 1;
}

bool Game::removeEvent(int32_t code) {
    const int32_t index = findEvent(code);
    if (index == -1) {
        return false;
    }
    if (((*statics.references.eventQueue)[index] & EVENT_KEPT) == 0) {
        removeEventAt(index);
    }
    return true;
}

int32_t Game::findEvent(int32_t code) {
    IntArray* queue = statics.references.eventQueue;
    for (int32_t i = 0; queue != nullptr && i < statics.eventCount; ++i) {
        if (((*queue)[i] & kEventIdBits) == (code & kEventIdBits)) {
            return i;
        }
    }
    return -1;
}

void Game::removeEventAt(int32_t index) {
    IntArray* queue = statics.references.eventQueue;
    if (queue == nullptr || index < 0 || index >= statics.eventCount) {
        return;
    }
    for (int32_t i = index; i + 1 < statics.eventCount; ++i) {
        (*queue)[i] = (*queue)[i + 1];
    }
    statics.eventCount -= 1;
}
