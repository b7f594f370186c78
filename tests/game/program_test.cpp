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

// A player's first minutes on the sample: the logos, the sound question answered with a tap, the
// title page tapped away, "New game" chosen in the main menu (its first tap only arms the menu),
// the loading screen tapped on, and the Harbour Office entered, where a script runs once and then
// the stylus picks the door.
TEST_F(ProgramTest, ANewGameOnTheSampleLeadsIntoTheHarbourOffice) {
    const Bytes archive = buildSampleArchive();
    m_programFolder.write("data.bar", std::string(archive.begin(), archive.end()));
    registerGameClasses();
    ScriptedClock clock;
    setCurrentClock(&clock);
    captureDebugOutput();

    GameStatics& s = Game::statics;
    // The screens in the order the player meets them (after the logos), each with the touch that
    // leaves it and a point where it draws something that is not black.
    enum class Touch { Tap, Press, Release };
    struct Stop {
        const char* name;
        std::function<bool()> reached;
        Touch touch;
        int x;
        int y;
        int litX;
        int litY;
    };
    auto top = [] { return Game::topStateId(); };
    auto loaded = [&s] { return s.loadingCount == 0; };
    const std::vector<Stop> stops = {
        {"sound question", [&] { return top() == STATE_SOUND_QUESTION; }, Touch::Tap, 400, 220, 300, 220},
        {"title page", [&] { return top() == STATE_GUI_PAGE; }, Touch::Tap, 400, 300, 400, 180},
        {"main menu", [&] { return top() == STATE_MAIN_MENU && loaded(); }, Touch::Tap, 400, 277, 400, 277},
        {"main menu armed", [&] { return top() == STATE_MAIN_MENU && s.menuTouchArmed != 0; }, Touch::Tap, 400, 277,
         400, 100},
        {"loading screen", [&] { return top() == STATE_LOADING_PROGRAM && s.currentLocation == 9; }, Touch::Tap, 400,
         450, 400, 220},
        // On arrival the office's script walks the clerk to the door and raises the clerk's flag
        // (0x107) once, which tells of it in a notification.
        {"notification", [&] { return top() == STATE_POPUP_MENU && Game::getFlagLevel(0x107) == 1; }, Touch::Tap, 400,
         200, 400, 200},
        // Then the stylus is held on the door, whose hotspot the view shows at (608, 192, 64, 96).
        {"harbour office",
         [&] { return top() == STATE_LOCATION_VIEW && !Game::isAnyScriptRunning() && Game::getFlagLevel(0x107) == 1; },
         Touch::Press, 640, 240, 100, 150},
        {"door picked", [&] { return top() == STATE_LOCATION_VIEW && s.selectedActor >= 0; }, Touch::Release, 640, 240,
         640, 240},
    };
    std::size_t next = 0;
    int settle = 0;
    std::vector<std::string> reached;
    std::vector<std::string> lit;
    clock.onSleep = [&](uint32_t now) {
        // A run that stops short of the last screen ends after two minutes of play.
        if (now > 120000) {
            s.references.gameThread = nullptr;
        }
        Game* game = s.references.instance;
        SDL_Surface* screen = m_shell->m_backBuffer;
        if (game == nullptr || game->backBuffer == nullptr || screen == nullptr || ScriptedInput::queuedEvents() > 0) {
            return;
        }
        if (next == stops.size()) {
            if (++settle > 60) {
                s.references.gameThread = nullptr;
            }
            return;
        }
        const Stop& stop = stops[next];
        if (!stop.reached()) {
            settle = 0;
            return;
        }
        // A few frames on the screen before the tap, so that it is drawn and takes input.
        if (++settle < 30) {
            return;
        }
        settle = 0;
        reached.push_back(stop.name);
        const auto* row = static_cast<const uint8_t*>(screen->pixels) + stop.litX * screen->pitch;
        if (reinterpret_cast<const uint16_t*>(row)[479 - stop.litY] != 0) {
            lit.push_back(stop.name);
        }
        // TIDEWATCH_SCREEN_DUMPS names a folder for a picture (PPM) of every screen as the player sees it.
        if (const char* folder = std::getenv("TIDEWATCH_SCREEN_DUMPS"); folder != nullptr) {
            const std::string path = std::string(folder) + "/" + std::to_string(next) + ".ppm";
            if (FILE* file = std::fopen(path.c_str(), "wb"); file != nullptr) {
                std::fprintf(file, "P6 800 480 255\n");
                for (int y = 0; y < 480; ++y) {
                    for (int x = 0; x < 800; ++x) {
                        const auto* line = static_cast<const uint8_t*>(screen->pixels) + x * screen->pitch;
                        const uint16_t p = reinterpret_cast<const uint16_t*>(line)[479 - y];
                        const unsigned char rgb[3] = {static_cast<unsigned char>((p >> 11) << 3),
                                                      static_cast<unsigned char>(((p >> 5) & 63) << 2),
                                                      static_cast<unsigned char>((p & 31) << 3)};
                        std::fwrite(rgb, 1, 3, file);
                    }
                }
                std::fclose(file);
            }
        }
        switch (stop.touch) {
            case Touch::Tap: ScriptedInput::tap(stop.x, stop.y); break;
            case Touch::Press: ScriptedInput::press(stop.x, stop.y); break;
            case Touch::Release: ScriptedInput::release(stop.x, stop.y); break;
        }
        ++next;
    };

    AppShell& shell = makeShell();
    ASSERT_TRUE(shell.init(2 * 1024 * 1024, 4 * 1024 * 1024));
    shell.run();

    std::vector<std::string> expected;
    for (const Stop& stop : stops) {
        expected.push_back(stop.name);
    }
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(lit, expected);
    EXPECT_EQ(s.currentLocation, 9);
    EXPECT_EQ(capturedDebugText().find("xception"), std::string::npos) << capturedDebugText();
    EXPECT_EQ(shell.m_running, 0);
    setCurrentClock(&m_clock);
}

}  // namespace
