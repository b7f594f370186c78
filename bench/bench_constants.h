// The runtime's string-constant pool served from memory, for benchmarks that start the runtime
// without an archive, and the start of the game's runtime on the program's heaps.
#pragma once

#include <cstring>

#include "bench/bench_host.h"
#include "device/device_statics.h"
#include "game/game.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_io.h"
#include "runtime/string.h"
#include "tests/support/fixture_builder.h"

inline const Bytes& benchConstantsPool() {
    static const Bytes pool = buildConstantsPool(defaultTestConstants());
    return pool;
}

inline Object* constantsFromMemory(String* name) {
    if (!String::equalsText(name, "/constants.bin")) {
        return nullptr;
    }
    const Bytes& pool = benchConstantsPool();
    ByteArray* bytes = newByteArray(static_cast<int32_t>(pool.size()));
    if (bytes == nullptr) {
        return nullptr;
    }
    std::memcpy(bytes->m_data, pool.data(), pool.size());
    return java_io_ByteArrayInputStream::make(bytes);
}

// Starts the runtime in application with the device's and the game's classes, its string constants
// from memory and its debug output dropped; false when it did not start.
inline bool startGameRuntime(Application& application) {
    registerDeviceClasses();
    registerGameClasses();
    runtimeHooks().getResourceAsStream = constantsFromMemory;
    std::memset(static_cast<void*>(&application), 0, sizeof application);
    Application::setInstance(&application);
    const bool started = application.init();
    setDebugSink(discardDebugText);
    return started;
}

// A Game made and constructed as the MIDlet makes it; null when there was no room.
inline Game* makeGame() {
    Game* game = newObject<Game>();
    if (game != nullptr) {
        Game::_init_(game);
    }
    return game;
}
