// The game on the runtime test host: the game's classes registered, heaps large enough for the
// 800 x 480 back buffer, the game's string constants and data served as resources, and a
// 480 x 800 screen image with its Graphics for the frames to land on.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "device/lcdui.h"
#include "device/midlet.h"
#include "game/game.h"
#include "game/midlet.h"
#include "tests/game/game_statics.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/runtime_host.h"

// The game's test constants with the parts of its record store's file name, so that a
// save can be stored.
inline std::vector<std::string> recordStoreTestConstants() {
    std::vector<std::string> constants = gameTestConstants();
    constants[7] = "rms_";
    constants[8] = ".db";
    constants[10] = "_";
    constants[61] = "tidewatch";
    return constants;
}

// Fills the object heap with empty byte arrays held in `held` until no other fits (or `held` is
// full), and answers how many it holds; `letGoOfHeap` lets them go again.
inline int32_t fillObjectHeap(ObjectArray* held) {
    int32_t count = 0;
    while (count < held->length) {
        ByteArray* array = newByteArray(0);
        if (array == nullptr) {
            break;
        }
        (*held)[count++] = array;
    }
    return count;
}

inline void letGoOfHeap(ObjectArray* held, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        (*held)[i] = nullptr;
    }
}

// One dispatched state message: (state id, level, message).
using StateCall = std::tuple<int32_t, int32_t, int32_t>;

class GameTest : public RuntimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    int32_t objectHeapSize() const override { return 1024 * 1024; }
    int32_t bufferHeapSize() const override { return 3 * 1024 * 1024; }

    // The resources live in a "data.bar" in a program folder of the test's own, read through the
    // device layer's archive as in the program.
    void prepareResources(std::map<std::string, Bytes>& resources) override;
    void installResourceHook() override;
    // Writes m_resources as the archive again and reads its index.
    void publishResources();
    // The game data a test serves: the packs of consecutive entries (index and packs are built).
    virtual std::vector<std::vector<Bytes>> gameData() const { return {{Bytes{}}}; }

    // Starts the MIDlet as the device layer does, which creates the Game.
    void startGame();
    Game* game() const { return statics.references.instance; }
    javax_microedition_midlet_MIDlet* midlet() const { return statics.references.midlet; }
    // One frame as the device layer paints it (the collector runs every second frame).
    void paintFrame() { ApplicationMidlet::paint(); }
    uint16_t screenPixel(int32_t x, int32_t y) const;
    uint16_t& backBufferPixel(int32_t x, int32_t y) const;
    static uint16_t imagePixel(javax_microedition_lcdui_Image* image, int32_t x, int32_t y);

    // Switches to the state, emptying the stack, and pops what its entry pushed over it (a location
    // view pushes its loading state), so that the state itself is on top.
    static void switchToState(int32_t id);

    // The state messages dispatched since the last take.
    std::vector<StateCall> takeStateCalls();

private:
    void writeArchive() const;
    std::string m_folder;
};
