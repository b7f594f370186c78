// The program end to end on the sample archive: the real shell and main loop run the game's MIDlet,
// the frame loop paints frames that reach the screen, and the game's quit ends the program cleanly.
#include <functional>

#include "device/lcdui.h"
#include "game/game.h"
#include "tests/support/device_host.h"
#include "tests/support/fixture_builder.h"

namespace {

// The fake clock with a hook on every wait, which is where the frame loop pumps events.
class ScriptedClock final : public Clock {
public:
    uint32_t milliseconds() override { return m_now; }
    void sleep(uint32_t milliseconds) override {
        m_now += milliseconds;
        if (onSleep) {
            onSleep(m_now);
        }
    }
    std::function<void(uint32_t now)> onSleep;

private:
    uint32_t m_now = 1000;
};

class ProgramTest : public DeviceTest {};

TEST_F(ProgramTest, TheGameRunsOnTheSampleArchiveAndQuitsCleanly) {
    const Bytes archive = buildSampleArchive();
    m_programFolder.write("data.bar", std::string(archive.begin(), archive.end()));
    registerGameClasses();
    ScriptedClock clock;
    setCurrentClock(&clock);

    GameStatics& s = Game::statics;
    int frames = 0;
    int32_t lastTick = -1;
    bool reachedScreen = false;
    uint32_t frameStart = 0;
    clock.onSleep = [&](uint32_t now) {
        Game* game = s.references.instance;
        if (game == nullptr || game->backBuffer == nullptr) {
            return;
        }
        if (static_cast<uint32_t>(s.frameStartTime) != frameStart) {
            // Frames start at least 33 ms apart (the first two starts are the resume's and the loop's).
            if (frames >= 2) {
                EXPECT_GE(static_cast<uint32_t>(s.frameStartTime) - frameStart, 33u);
            }
            frameStart = static_cast<uint32_t>(s.frameStartTime);
            ++frames;
        }
        lastTick = s.gameTick;
        // A pixel the game drew lands on the screen turned: game (5, 7) is screen (472, 5).
        auto* pixels = static_cast<uint16_t*>(game->backBuffer->m_pixels->m_data);
        pixels[7 * (game->backBuffer->m_stride / 2) + 5] = 0x5A5A;
        if (m_shell->m_backBuffer != nullptr) {
            const auto* row = static_cast<const uint8_t*>(m_shell->m_backBuffer->pixels) + 5 * m_shell->m_backBuffer->pitch;
            reachedScreen = reachedScreen || reinterpret_cast<const uint16_t*>(row)[472] == 0x5A5A;
        }
        // The quit of the game's menu clears the thread after two seconds of play.
        if (now > 3000) {
            s.references.gameThread = nullptr;
        }
    };

    AppShell& shell = makeShell();
    ASSERT_TRUE(shell.init(2 * 1024 * 1024, 4 * 1024 * 1024));
    ASSERT_NE(s.references.instance, nullptr);
    EXPECT_EQ(shell.m_application->m_currentDisplayable, s.references.instance);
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
