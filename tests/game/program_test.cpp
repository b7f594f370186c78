// The program end to end on the sample archive: the real shell and main loop run the game's MIDlet,
// the frame loop paints frames that reach the screen, and the game's quit ends the program cleanly.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "device/lcdui.h"
#include "game/game.h"
#include "game/states.h"
#include "tests/game/game_statics.h"
#include "tests/support/device_host.h"
#include "tests/support/fixture_builder.h"

namespace {

class ProgramTest : public DeviceTest {};

TEST_F(ProgramTest, TheGameRunsOnTheSampleArchiveAndQuitsCleanly) {
    const Bytes archive = buildSampleArchive();
    m_programFolder.write("data.bar", std::string(archive.begin(), archive.end()));
    registerGameClasses();
    ScriptedClock clock;
    setCurrentClock(&clock);

    int frames = 0;
    int32_t lastTick = -1;
    bool reachedScreen = false;
    uint32_t frameStart = 0;
    clock.onSleep = [&](uint32_t now) {
        Game* game = statics.references.instance;
        if (game == nullptr || game->backBuffer == nullptr) {
            return;
        }
        if (static_cast<uint32_t>(statics.frameStartTime) != frameStart) {
            // Frames start at least 33 ms apart (the first two starts are the resume's and the loop's).
            if (frames >= 2) {
                EXPECT_GE(static_cast<uint32_t>(statics.frameStartTime) - frameStart, 33u);
            }
            frameStart = static_cast<uint32_t>(statics.frameStartTime);
            ++frames;
        }
        lastTick = statics.gameTick;
        // What the game drew lands on the screen turned: game (x, y) is screen (479 - y, x). The
        // first screen shows a logo in the middle, so a cross through it tells the turn apart.
        const auto* pixels = static_cast<const uint16_t*>(game->backBuffer->m_pixels->m_data);
        const int32_t stride = game->backBuffer->m_stride / 2;
        if (SDL_Surface* screen = m_shell->m_backBuffer; screen != nullptr) {
            auto shown = [screen](int32_t x, int32_t y) {
                const auto* row = static_cast<const uint8_t*>(screen->pixels) + x * screen->pitch;
                return reinterpret_cast<const uint16_t*>(row)[479 - y];
            };
            const uint16_t centre = pixels[240 * stride + 400];
            bool varied = false;
            bool same = true;
            for (int32_t i = -120; i <= 120; i += 3) {
                for (auto [x, y] : {std::pair{400 + i, 240}, std::pair{400, 240 + i / 2}}) {
                    const uint16_t drawn = pixels[y * stride + x];
                    varied = varied || drawn != centre;
                    same = same && drawn == shown(x, y);
                }
            }
            reachedScreen = reachedScreen || (varied && same);
        }
        // The quit of the game's menu clears the thread after two seconds of play.
        if (now > 3000) {
            statics.references.gameThread = nullptr;
        }
    };

    AppShell& shell = makeShell();
    ASSERT_TRUE(shell.init(2 * 1024 * 1024, 4 * 1024 * 1024));
    ASSERT_NE(statics.references.instance, nullptr);
    EXPECT_EQ(shell.m_application->m_currentDisplayable, statics.references.instance);
    shell.run();

    EXPECT_TRUE(reachedScreen);
    // About one frame per 33 ms over two seconds, and a tick per 83 ms.
    EXPECT_GT(frames, 40);
    EXPECT_GT(lastTick, 15);
    EXPECT_EQ(shell.m_running, 0);
    EXPECT_EQ(shell.m_application, nullptr);
    setCurrentClock(&m_clock);
}

}  // namespace
