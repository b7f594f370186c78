// The shell: start-up, surfaces, the frame's way to the window (plain, turned and scaled), painting
// the current displayable, and the debug print.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/desktop_view.h"
#include "device/lcdui.h"
#include "device/midlet.h"
#include "platform/output_redirection.h"
#include "runtime/object_manager.h"
#include "tests/support/device_host.h"

namespace {

// 5-6-5 pixels with red in the top bits and no alpha mask. The caller owns the surface and frees
// it.
SDL_Surface* surface16(int width, int height) {
    return SDL_CreateRGBSurface(0, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
}

// The pitch counts bytes and may include padding after a row, so the row's start is found in bytes
// before the cast to 16-bit pixels.
void fill(SDL_Surface* surface, int frame) {
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch)[x] =
                testPixel(frame, x, y);
        }
    }
}

// The digits of the format code are the bits of red, green and blue: 565 gives red five bits,
// green six and blue five. Odd sizes are rounded up to even ones, so 3 x 5 becomes 4 x 6, and even
// sizes stay.
TEST(CreateSurface, MasksFromTheFormatCodeAndEvenSizes) {
    struct Case {
        int32_t formatCode;
        int32_t width;
        int32_t height;
        Uint32 red;
        Uint32 green;
        Uint32 blue;
        int evenWidth;
        int evenHeight;
    };
    const Case cases[] = {
        {565, 480, 800, 0xF800, 0x07E0, 0x001F, 480, 800},
        {555, 3, 5, 0x7C00, 0x03E0, 0x001F, 4, 6},
        {444, 1, 1, 0x0F00, 0x00F0, 0x000F, 2, 2},
    };
    for (const Case& c : cases) {
        SDL_Surface* surface = AppShell::createSurface(c.formatCode, c.width, c.height, 16);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->format->Rmask, c.red) << c.formatCode;
        EXPECT_EQ(surface->format->Gmask, c.green) << c.formatCode;
        EXPECT_EQ(surface->format->Bmask, c.blue) << c.formatCode;
        EXPECT_EQ(surface->format->Amask, 0u);
        EXPECT_EQ(surface->w, c.evenWidth);
        EXPECT_EQ(surface->h, c.evenHeight);
        SDL_FreeSurface(surface);
    }
}

// The cases cover enlarging, shrinking, equal sizes and a source of a single row, with ratios that
// do and do not divide evenly.
TEST(BlitScaled, EveryPixelComesFromItsStepTablePosition) {
    struct Case {
        int sourceWidth;
        int sourceHeight;
        int destinationWidth;
        int destinationHeight;
    };
    const Case cases[] = {{4, 3, 7, 5}, {10, 6, 3, 2}, {480, 800, 600, 1000}, {480, 800, 240, 400}, {5, 5, 5, 5}, {3, 1, 8, 4}};
    for (const Case& c : cases) {
        SDL_Surface* source = surface16(c.sourceWidth, c.sourceHeight);
        SDL_Surface* destination = surface16(c.destinationWidth, c.destinationHeight);
        fill(source, 1);
        SDL_Rect sourceRect{0, 0, static_cast<Uint16>(c.sourceWidth), static_cast<Uint16>(c.sourceHeight)};
        SDL_Rect destinationRect{0, 0, static_cast<Uint16>(c.destinationWidth), static_cast<Uint16>(c.destinationHeight)};
        AppShell::blitScaled(source, &sourceRect, destination, &destinationRect);
        // Destination pixel k takes source pixel floor(k x step / 65536), the step truncated.
        const auto xStep = static_cast<uint64_t>(c.sourceWidth * 65536.0 / c.destinationWidth);
        // For 4 pixels shown on 7, the step is 4 x 65536 / 7 = 37449 once truncated. The last
        // pixel, 6, gives 224694 >> 16 = 3, the last source pixel. Truncating the step keeps the
        // position below the source size.
        const auto yStep = static_cast<uint64_t>(c.sourceHeight * 65536.0 / c.destinationHeight);
        // Mismatches are counted, so a fault gives one failure line per case and not one for each
        // of up to 600,000 pixels.
        int wrong = 0;
        for (int y = 0; y < c.destinationHeight; ++y) {
            for (int x = 0; x < c.destinationWidth; ++x) {
                const int sourceX = static_cast<int>(x * xStep >> 16);
                const int sourceY = static_cast<int>(y * yStep >> 16);
                if (surfacePixel(destination, x, y) != testPixel(1, sourceX, sourceY)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << c.sourceWidth << "x" << c.sourceHeight << " to " << c.destinationWidth << "x"
                            << c.destinationHeight;
        SDL_FreeSurface(source);
        SDL_FreeSurface(destination);
    }
}

// The picture and the pointer mapping are checked against each other: if they disagreed, a click
// would land on another screen pixel than the one shown under it.
TEST(DesktopView, TurnsTheScreenBackAndMapsWindowPointsToTheScreenPixelsShown) {
    SDL_Surface* screen = surface16(kScreenWidth, kScreenHeight);
    // Width and height are swapped, because the turned window lies on its side.
    SDL_Surface* window = surface16(kScreenHeight, kScreenWidth);
    fill(screen, 2);
    blitTurned(screen, window);
    int wrong = 0;
    for (int y = 0; y < window->h; ++y) {
        for (int x = 0; x < window->w; ++x) {
            // The mapping works in place: it takes the window point in these two variables and
            // leaves the screen point in them.
            int32_t screenX = x;
            int32_t screenY = y;
            screenPointOfWindowPoint(DesktopLayout::Turned, screenX, screenY);
            if (surfacePixel(window, x, y) != surfacePixel(screen, screenX, screenY)) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(screen);
    SDL_FreeSurface(window);

    struct Case {
        DesktopLayout layout;
        int32_t windowX;
        int32_t windowY;
        int32_t screenX;
        int32_t screenY;
    };
    // The game's picture point (x, y) lands on screen pixel (479 - y, x): the window shows it at (x, y).
    const Case cases[] = {
        {DesktopLayout::Turned, 0, 0, 479, 0},     {DesktopLayout::Turned, 799, 0, 479, 799},
        {DesktopLayout::Turned, 0, 479, 0, 0},     {DesktopLayout::Turned, 799, 479, 0, 799},
        {DesktopLayout::Turned, 100, 50, 429, 100}, {DesktopLayout::Portrait, 100, 50, 100, 50},
    };
    // For example, window point (100, 50) in the turned layout becomes (479 - 50, 100) = (429,
    // 100), while the portrait layout leaves it at (100, 50).
    for (const Case& c : cases) {
        int32_t x = c.windowX;
        int32_t y = c.windowY;
        screenPointOfWindowPoint(c.layout, x, y);
        EXPECT_EQ(x, c.screenX) << c.windowX << "," << c.windowY;
        EXPECT_EQ(y, c.screenY) << c.windowX << "," << c.windowY;
    }
    EXPECT_EQ(desktopWindowSize(DesktopLayout::Turned).width, 800);
    EXPECT_EQ(desktopWindowSize(DesktopLayout::Turned).height, 480);
    EXPECT_EQ(desktopWindowSize(DesktopLayout::Portrait).width, 480);
    EXPECT_EQ(desktopWindowSize(DesktopLayout::Portrait).height, 800);
}

class ShellTest : public DeviceTest {};

// Window pixels that do not show the test canvas's screen of the given frame.
int wrongWindowPixels(AppShell& shell, int frame) {
    int wrong = 0;
    for (int y = 0; y < shell.m_videoSurface->h; ++y) {
        for (int x = 0; x < shell.m_videoSurface->w; ++x) {
            int32_t screenX = x;
            int32_t screenY = y;
            // Each window pixel is traced back to the screen pixel it should show, so the same
            // loop serves both layouts.
            screenPointOfWindowPoint(shell.layout(), screenX, screenY);
            if (surfacePixel(shell.m_videoSurface, x, y) != testPixel(frame, screenX, screenY)) {
                ++wrong;
            }
        }
    }
    return wrong;
}

// A pixel of the window's surface that no screen of the test canvas shows there, so that it stays
// only while nothing is copied to the window's surface.
void markWindowSurface(AppShell& shell) {
    // Flipping all 16 bits gives a value that is sure to differ from the pixel it replaces. The
    // cast drops the upper bits that ~ adds by widening to int.
    reinterpret_cast<uint16_t*>(shell.m_videoSurface->pixels)[0] = static_cast<uint16_t>(~surfacePixel(shell.m_videoSurface, 0, 0));
}

// Compares with the flipped colour of the given frame, so the mark must have been set while the
// window showed that same frame. In the turned layout, window pixel (0, 0) stands for screen pixel
// (479, 0).
bool windowSurfaceMarked(AppShell& shell, int frame) {
    int32_t screenX = 0;
    int32_t screenY = 0;
    screenPointOfWindowPoint(shell.layout(), screenX, screenY);
    return surfacePixel(shell.m_videoSurface, 0, 0) == static_cast<uint16_t>(~testPixel(frame, screenX, screenY));
}

// The test canvas's next frame, painted with the next picture.
void presentChangedFrame(AppShell& shell) { callRunnable(shell.m_application->m_currentDisplayable); }

// The screen image has no pixels of its own: it wraps the back buffer's memory, so what the game
// draws is in the surface without a copy. The checks on stride, pitch and length hold that
// arrangement together.
TEST_F(ShellTest, InitMakesTheScreenOverTheBackBufferAndStartsTheMidlet) {
    AppShell& shell = startShell();
    Application* application = shell.m_application;
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(Application::getInstance(), application);
    EXPECT_EQ(AppShell::getInstance(), &shell);
    EXPECT_EQ(m_fakes.windows.m_gameWindowClassName, "QuorvexGame");
    EXPECT_EQ(shell.m_window, FakeWindowSystem::kGameWindow);
    EXPECT_EQ(shell.m_videoSurface->w, 800);
    EXPECT_EQ(shell.m_videoSurface->h, 480);
    EXPECT_EQ(shell.m_videoSurface->format->BitsPerPixel, 16);
    char* caption = nullptr;
    SDL_WM_GetCaption(&caption, nullptr);
    EXPECT_STREQ(caption, "Quorvex - Tidewatch");

    auto* screen = static_cast<javax_microedition_lcdui_Image*>(application->m_screenImage);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_classId, ClassId::javax_microedition_lcdui_Image);
    EXPECT_EQ(screen->m_width, 480);
    EXPECT_EQ(screen->m_height, 800);
    // 480 pixels of 2 bytes make 960. The pitch has to be the same, as padding in the surface
    // would shift each row of the image against it.
    EXPECT_EQ(screen->m_stride, 960);
    EXPECT_EQ(shell.m_backBuffer->pitch, 960);
    EXPECT_EQ(screen->m_mutable, 1);
    EXPECT_EQ(screen->m_pixelType, kPixelTypeRgb565);
    EXPECT_EQ(screen->m_pixels->m_data, shell.m_backBuffer->pixels);
    // The length counts 16-bit pixels, not bytes.
    EXPECT_EQ(screen->m_pixels->length, 480 * 800);
    auto* graphics = static_cast<javax_microedition_lcdui_Graphics*>(application->m_screenGraphics);
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(graphics->m_target, screen);
    EXPECT_EQ(javax_microedition_lcdui_Graphics::getClipWidth(graphics), 480);
    EXPECT_EQ(javax_microedition_lcdui_Graphics::getClipHeight(graphics), 800);

    EXPECT_NE(application->m_midlet, nullptr);
    EXPECT_EQ(application->m_midlet->m_classId, ClassId::QuorvTDWM);
    // Start-up has called startApp and nothing else on the game; no paint has happened yet.
    EXPECT_EQ(testGame().calls, std::vector<std::string>{"startApp"});
    EXPECT_NE(capturedDebugText().find("m_screenGraphics\nApplication::startApp\n"), std::string::npos);

    // The screen and its pixels outlive collections; the pixels are SDL's and never move.
    void* pixels = shell.m_backBuffer->pixels;
    application->m_objectManager->gc(ObjectManager::kGcFromPaint);
    EXPECT_EQ(application->m_screenImage, screen);
    EXPECT_EQ(screen->m_pixels->m_data, pixels);
    // Reading the class again shows that the collection did not free the image or reuse its
    // memory.
    EXPECT_EQ(screen->m_classId, ClassId::javax_microedition_lcdui_Image);
}

TEST_F(ShellTest, RuntimeHooksReachTheShellWhileItRuns) {
    AppShell& shell = startShell();
    // Start-up has already logged startApp, so the log is emptied to leave just the calls under
    // test.
    testGame().calls.clear();
    RuntimeHooks& hooks = runtimeHooks();
    EXPECT_EQ(hooks.availablePhysicalMemory(), int64_t{1} << 30);
    // The 64-bit type is needed: 2 << 30 is 2^31, one more than a 32-bit int can hold.
    EXPECT_EQ(hooks.totalPhysicalMemory(), int64_t{2} << 30);
    // Thread.sleep pumps the input and waits.
    ScriptedInput::tap(0, 0);
    const uint32_t before = m_clock.milliseconds();
    // One call does both jobs: it delivers the waiting tap to the game and lets 40 ms pass on the
    // test's clock.
    hooks.processEvents(40);
    EXPECT_EQ(m_clock.milliseconds() - before, 40u);
    // The tap at window point (0, 0) reaches the game as screen point (479, 0), because the
    // default layout is turned.
    EXPECT_EQ(testGame().calls, (std::vector<std::string>{"pointerPressed 479 0", "pointerReleased 479 0"}));
    // The scan of the stack ends at the shell's own address.
    EXPECT_EQ(hooks.stackBase(), shell.m_stackBase);
    shell.close();
    // This destroys the shell, so the reference must not be used from here on. The hooks have to
    // be cleared by then, or the runtime would call into an object that is gone.
    m_shell.reset();
    EXPECT_EQ(hooks.processEvents, nullptr);
    EXPECT_EQ(hooks.destroyMidlet, nullptr);
}

TEST_F(ShellTest, InitReportsAVideoThatCannotStart) {
    // SDL reads this variable when its video starts, and a driver name it does not know makes
    // SDL_Init fail.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    AppShell& shell = makeShell();
    const bool started = shell.init(kDeviceTestObjectHeapSize, kDeviceTestBufferHeapSize);
    // The dummy driver is set again before anything is checked, since the environment belongs to
    // the whole process and later tests need a video that starts without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_FALSE(started);
    // The video comes first, so a failure there leaves no application behind. Closing a shell in
    // that state must still work.
    EXPECT_EQ(shell.m_application, nullptr);
    EXPECT_NE(capturedDebugText().find("SDL_Init failed: "), std::string::npos);
    shell.close();
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(ShellTest, NoMidletClassLeavesTheLoopWithNothingToRun) {
    // This must come before startShell, because the class is looked up during start-up.
    unregisterTestMidlet();
    AppShell& shell = startShell();
    EXPECT_EQ(shell.m_application->m_midlet, nullptr);
    EXPECT_NE(capturedDebugText().find("Application::startApp: no MIDlet class 109\nstacktrace:"), std::string::npos);
    // With no MIDlet there is no picture to paint, and presenting a frame must cope with that.
    shell.presentFrame();
    shell.close();
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(ShellTest, PresentFrameShowsThePaintedScreenInEitherLayout) {
    for (DesktopLayout layout : {DesktopLayout::Turned, DesktopLayout::Portrait}) {
        AppShell& shell = startShell(layout);
        auto* canvas = ApplicationMidlet::currentCanvas();
        ASSERT_NE(canvas, nullptr);
        // No presentFrame follows: the repaint itself has to bring the picture as far as the
        // window's surface, which is checked at once.
        javax_microedition_lcdui_Canvas::repaint(canvas);
        int wrong = 0;
        for (int y = 0; y < shell.m_videoSurface->h; ++y) {
            for (int x = 0; x < shell.m_videoSurface->w; ++x) {
                int32_t screenX = x;
                int32_t screenY = y;
                screenPointOfWindowPoint(layout, screenX, screenY);
                if (surfacePixel(shell.m_videoSurface, x, y) != testPixel(0, screenX, screenY)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << (layout == DesktopLayout::Turned ? "turned" : "portrait");
        // Each layout gets a shell of its own, so this one is closed before the next pass starts
        // another.
        shell.close();
    }
}

TEST_F(ShellTest, FramesAreNotFlippedWithoutTheFocusAndStepAsideForAnotherWindow) {
    AppShell& shell = startShell();
    testGame().calls.clear();
    shell.m_active = 0;
    // Without the focus, the shell does not even ask which window is in front, hence no queries.
    shell.presentFrame();
    EXPECT_EQ(m_fakes.windows.m_foregroundQueries, 0);
    // Painted and blitted all the same.
    EXPECT_EQ(surfacePixel(shell.m_videoSurface, 0, 0), testPixel(0, 479, 0));
    EXPECT_EQ(testGame().calls, std::vector<std::string>{"paint 0"});

    shell.m_active = 1;
    shell.presentFrame();
    EXPECT_EQ(m_fakes.windows.m_foregroundQueries, 1);
    // The game's own window is in front, so the shell asks once and has no reason to step aside.
    EXPECT_EQ(m_fakes.windows.m_invalidations, 0);

    // Any handle other than the game window's would do; it stands for another window that has come
    // to the front.
    m_fakes.windows.m_foreground = reinterpret_cast<WindowHandle>(0x5000);
    testGame().calls.clear();
    shell.presentFrame();
    EXPECT_EQ(m_fakes.windows.m_invalidations, 1);
    // The frame is still painted, and the game is told that it is hidden after that.
    EXPECT_EQ(testGame().calls, (std::vector<std::string>{"paint 0", "hideNotify"}));
}

// Copying to the window's surface and sending it are followed separately: the marked pixel
// survives while nothing is copied, and m_framesSent counts what is sent.
TEST_F(ShellTest, AnUnchangedScreenIsNeitherCopiedNorSentAgainAndAChangedOneIs) {
    for (DesktopLayout layout : {DesktopLayout::Turned, DesktopLayout::Portrait}) {
        const char* name = layout == DesktopLayout::Turned ? "turned" : "portrait";
        AppShell& shell = startShell(layout);
        shell.m_active = 1;
        // The first frame is always shown.
        shell.presentFrame();
        EXPECT_EQ(shell.m_framesSent, 1u) << name;
        EXPECT_EQ(wrongWindowPixels(shell, 0), 0) << name;

        markWindowSurface(shell);
        for (int frame = 0; frame < 3; ++frame) {
            shell.presentFrame();
        }
        EXPECT_EQ(shell.m_framesSent, 1u) << name;
        // The count alone would miss a copy that was never sent; the mark would not survive one.
        EXPECT_TRUE(windowSurfaceMarked(shell, 0)) << name;
        // Another window in front is still noticed on an unchanged frame.
        EXPECT_EQ(m_fakes.windows.m_foregroundQueries, 4) << name;

        presentChangedFrame(shell);
        EXPECT_EQ(shell.m_framesSent, 2u) << name;
        EXPECT_EQ(wrongWindowPixels(shell, 1), 0) << name;

        // A frame that changed while the window had no focus is copied then, and sent once it has.
        shell.m_active = 0;
        presentChangedFrame(shell);
        // The new picture is on the window's surface but has not been sent, so the count stays at
        // 2.
        EXPECT_EQ(shell.m_framesSent, 2u) << name;
        EXPECT_EQ(wrongWindowPixels(shell, 2), 0) << name;
        shell.m_active = 1;
        // Nothing has changed since the last copy, yet this frame is sent, because the shell still
        // owes the window that picture. The next call owes nothing, and the count stays at 3.
        shell.presentFrame();
        EXPECT_EQ(shell.m_framesSent, 3u) << name;
        shell.presentFrame();
        EXPECT_EQ(shell.m_framesSent, 3u) << name;
        shell.close();
        // The fakes outlive the shell, so the count is set back for the next layout, which again
        // expects four queries.
        m_fakes.windows.m_foregroundQueries = 0;
    }
}

// Each case queues an event that means the window may have lost its picture. The same unchanged
// frame must then be copied and sent once more, and just once.
TEST_F(ShellTest, AWindowShownAgainIsSentItsUnchangedPictureAgain) {
    struct Case {
        const char* name;
        std::function<void()> showAgain;
    };
    const Case cases[] = {
        {"focus regained", [] { ScriptedInput::focus(true); }},
        {"shown again", [] { ScriptedInput::focus(true, SDL_APPACTIVE); }},
        {"picture lost",
         [] {
             SDL_Event event{};
             event.type = SDL_VIDEOEXPOSE;
             // SDL copies the event into its queue, so the local variable may go out of scope
             // here.
             SDL_PushEvent(&event);
         }},
    };
    for (const Case& c : cases) {
        AppShell& shell = startShell();
        shell.m_active = 1;
        shell.presentFrame();
        // The second, unchanged frame is not sent, which shows that the third would not be either
        // without the event.
        shell.presentFrame();
        ASSERT_EQ(shell.m_framesSent, 1u) << c.name;
        markWindowSurface(shell);
        c.showAgain();
        // A wait of 0 handles the queued event without letting time pass. The sending is left to
        // the next presentFrame.
        shell.processEvents(0);
        shell.presentFrame();
        EXPECT_EQ(shell.m_framesSent, 2u) << c.name;
        // This covers pixel (0, 0) too, so the mark must have been overwritten by a fresh copy.
        EXPECT_EQ(wrongWindowPixels(shell, 0), 0) << c.name;
        shell.presentFrame();
        EXPECT_EQ(shell.m_framesSent, 2u) << c.name;
        shell.close();
    }
}

TEST_F(ShellTest, PaintResetsTheScreenGraphicsAndCollectsEverySecondFrame) {
    AppShell& shell = startShell();
    Application* application = shell.m_application;
    auto* g = static_cast<javax_microedition_lcdui_Graphics*>(application->m_screenGraphics);
    // Leaves a shifted origin, a small clip and a colour on the screen graphics, which the next
    // paint must not inherit.
    javax_microedition_lcdui_Graphics::translate(g, 7, 9);
    javax_microedition_lcdui_Graphics::setClip(g, 1, 2, 3, 4);
    javax_microedition_lcdui_Graphics::setColor(g, 0x123456);
    // Start-up may have collected already, so the test counts from here.
    const int32_t collections = application->m_objectManager->m_collectionCount;
    for (int frame = 1; frame <= 5; ++frame) {
        ApplicationMidlet::paint();
        // The paint counter runs 1, 0, 1, 0, 1 over the five frames, and a collection comes each
        // time it returns to 0: 0, 1, 1, 2, 2 in total.
        EXPECT_EQ(application->m_paintCount, frame % 2) << frame;
        EXPECT_EQ(application->m_objectManager->m_collectionCount - collections, frame / 2) << frame;
    }
    EXPECT_EQ(javax_microedition_lcdui_Graphics::getTranslateX(g), 0);
    EXPECT_EQ(javax_microedition_lcdui_Graphics::getTranslateY(g), 0);
    // The colour is reset to all bits set, which is -1 as a signed number, hence the cast.
    EXPECT_EQ(javax_microedition_lcdui_Graphics::getColor(g), static_cast<int32_t>(0xFFFFFFFF));
    EXPECT_EQ(javax_microedition_lcdui_Graphics::getClipX(g), 0);
    EXPECT_EQ(javax_microedition_lcdui_Graphics::getClipWidth(g), 480);
    EXPECT_EQ(javax_microedition_lcdui_Graphics::getClipHeight(g), 800);

    // Without a displayable only the clip is reset, and nothing is collected.
    application->m_currentDisplayable = nullptr;
    javax_microedition_lcdui_Graphics::setClip(g, 1, 2, 3, 4);
    const int32_t before = application->m_objectManager->m_collectionCount;
    for (int frame = 0; frame < 4; ++frame) {
        ApplicationMidlet::paint();
    }
    EXPECT_EQ(application->m_objectManager->m_collectionCount, before);
    EXPECT_EQ(javax_microedition_lcdui_Graphics::getClipWidth(g), 480);
}

TEST_F(ShellTest, LongDebugLinesAreCut) {
    TemporaryProgramFolder folder;
    StandardStreamRedirection output;
    ASSERT_TRUE(output.begin(folder.file("stdout.txt")));
    // The shell is made but not started, as debugPrint needs neither a window nor an application.
    makeShell();
    // Sends the output to the shell's own print in place of the sink set before, so that it
    // reaches the redirected standard output.
    setDebugSink(AppShell::debugPrint);
    const std::string longLine(5000, 'x');
    debugPrint("%s", longLine.c_str());
    debugPrint("next");
    // The redirection ends before the file is read, so that what was printed is in it.
    output.end();
    const std::string text = folder.read("stdout.txt");
    const size_t lineEnd = text.find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    // The 5000 characters are cut to fewer than 1024, and the shortened line still gets its line
    // end.
    EXPECT_LT(lineEnd, 1024u);
    EXPECT_EQ(text.substr(0, lineEnd), std::string(lineEnd, 'x'));
    // The part that was cut off is dropped and not carried over, so the next message starts a line
    // of its own and is whole.
    EXPECT_EQ(text.substr(lineEnd + 1), "next\n");
}

}  // namespace
