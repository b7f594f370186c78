/*
 * Gives each test a fresh game to run and lets it read pixels, resources and state messages. Setup
 * makes a temporary folder and points the program's paths into it before the runtime starts, then
 * installs the state observer. Resources go from m_resources through writeArchive into data.bar.
 * The observer appends to one file-level list, which takeStateCalls hands over and empties.
 */
#include "tests/game/game_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "device/device_statics.h"
#include "device/program_paths.h"
#include "tests/game/game_statics.h"

namespace {

std::vector<StateCall> stateCalls;

void recordStateCall(int32_t id, int32_t level, int32_t message) { stateCalls.emplace_back(id, level, message); }

uint16_t& pixelOf(javax_microedition_lcdui_Image* image, int32_t x, int32_t y) {
    auto* pixels = static_cast<uint16_t*>(image->m_pixels->m_data);
    // The stride is in bytes and a pixel takes two: a stride of 960 gives rows of 480, so (3, 2)
    // is index 963. Bounds are not checked.
    return pixels[y * (image->m_stride / 2) + x];
}

}  // namespace

void GameTest::SetUp() {
    // mkdtemp overwrites the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/tidewatch-game-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = std::string(pattern) + "/";
    std::snprintf(programFolder, sizeof programFolder, "%s", m_folder.c_str());
    std::snprintf(recordStoreFolder, sizeof recordStoreFolder, "%s", m_folder.c_str());
    std::snprintf(archivePath, sizeof archivePath, "%sdata.bar", m_folder.c_str());
    registerGameClasses();
    RuntimeTest::SetUp();
    ASSERT_TRUE(m_started);
    // Rooted by the Application, as the device layer's screen is.
    ApplicationMidlet::setScreenImage(javax_microedition_lcdui_Image::createImage(480, 800));
    stateCalls.clear();
    Game::stateObserver = recordStateCall;
}

void GameTest::TearDown() {
    // Detached first, so state changes during the runtime's teardown are not recorded.
    Game::stateObserver = nullptr;
    RuntimeTest::TearDown();
    std::filesystem::remove_all(m_folder);
}

void GameTest::installResourceHook() {
    writeArchive();
    registerDeviceClasses();
}

void GameTest::writeArchive() const {
    std::vector<ArchiveEntry> entries;
    for (const auto& [name, bytes] : m_resources) {
        entries.push_back({name, bytes});
    }
    const Bytes archive = buildArchive(entries);
    // The stream closes on return, so publishResources indexes a complete file.
    std::ofstream out(m_folder + "data.bar", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
}

void GameTest::publishResources() {
    writeArchive();
    Class::loadResourceIndex();
}

void GameTest::prepareResources(std::map<std::string, Bytes>& resources) {
    resources["constants.bin"] = buildConstantsPool(gameTestConstants());
    for (const ArchiveEntry& entry : buildGameData(gameData())) {
        resources[entry.name] = entry.bytes;
    }
}

void GameTest::startGame() {
    ApplicationMidlet::startApp();
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_NE(game(), nullptr);
    ASSERT_NE(game()->backBuffer, nullptr);
}

uint16_t GameTest::screenPixel(int32_t x, int32_t y) const {
    return pixelOf(static_cast<javax_microedition_lcdui_Image*>(m_application.m_screenImage), x, y);
}

uint16_t& GameTest::backBufferPixel(int32_t x, int32_t y) const { return pixelOf(game()->backBuffer, x, y); }

uint16_t GameTest::imagePixel(javax_microedition_lcdui_Image* image, int32_t x, int32_t y) { return pixelOf(image, x, y); }

std::vector<StateCall> GameTest::takeStateCalls() {
    std::vector<StateCall> calls = std::move(stateCalls);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    stateCalls.clear();
    return calls;
}

void GameTest::switchToState(int32_t id) {
    Game::switchState(id, true);
    // Stops at level 0 even when the state was not found, without reporting a failure.
    while (statics.stateLevel > 0 && Game::topStateId() != id) {
        Game::popState();
    }
}
