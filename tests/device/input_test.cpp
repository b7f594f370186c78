// The input pump: key codes, one key or the whole SDL queue per round, the keys acted on at
// release, the volume steps, stylus points turned to the display and the window, focus changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/input.h"
#include "device/midlet.h"
#include "runtime/application.h"
#include "tests/support/device_host.h"

namespace {

using Calls = std::vector<std::string>;

// Hands over the calls logged since the last take and empties the log. Several tests call it right
// after starting the shell and drop the result, so their expectations see nothing of the start-up
// calls.
std::vector<std::string> takeCalls() {
    std::vector<std::string> calls = testGame().calls;
    testGame().calls.clear();
    return calls;
}

// Keys 96, 101 and 105 become '0', '5' and '9' (48, 53 and 57), while 48 passes through unchanged,
// so a game gets the same code 48 from key 96 and from key 48.
TEST(KeyCodeMap, MapsTheDeviceKeysAndPassesTheRestOn) {
    const std::pair<int32_t, int32_t> cases[] = {
        {13, -5}, {37, -3}, {38, -1}, {39, -4}, {40, -2}, {96, '0'}, {101, '5'}, {105, '9'}, {112, -6},
        {113, -7}, {119, '*'}, {120, '#'}, {65, 65}, {90, 90}, {48, 48}, {114, 114}, {200, 200},
    };
    for (const auto& [virtualKey, midpCode] : cases) {
        EXPECT_EQ(AppShell::keyCodeMap(virtualKey), midpCode) << virtualKey;
    }
}

// One step is 6553 per 16-bit channel: 1 goes up to 6554, and 0xFFFF goes down to 58982. Near the
// top the step snaps to the end: 58980 gives 65533, but 58981 gives 0xFFFF and not 65534. At the
// bottom 6553 and less give 0, so a channel does not wrap around into a loud value.
TEST(WaveOutVolume, StepsEachChannelAndStopsAtTheEnds) {
    struct Case {
        uint32_t channel;
        uint32_t up;
        uint32_t down;
    };
    const Case cases[] = {
        {0, 6553, 0},         {1, 6554, 0},         {6553, 13106, 0},     {6554, 13107, 1},
        {58980, 65533, 52427}, {58981, 0xFFFF, 52428}, {0xFFFF, 0xFFFF, 58982},
    };
    for (const Case& c : cases) {
        // The left channel is the low half of the volume word and the right one the high half.
        // Each is tested with the other at 0, and the mask or shift leaves the other half out of
        // the comparison.
        EXPECT_EQ(raiseWaveOutVolume(c.channel) & 0xFFFF, c.up) << "left " << c.channel;
        EXPECT_EQ(lowerWaveOutVolume(c.channel) & 0xFFFF, c.down) << "left " << c.channel;
        EXPECT_EQ(raiseWaveOutVolume(c.channel << 16) >> 16, c.up) << "right " << c.channel;
        EXPECT_EQ(lowerWaveOutVolume(c.channel << 16) >> 16, c.down) << "right " << c.channel;
    }
    // The channels move independently.
    EXPECT_EQ(raiseWaveOutVolume(0xE6650000u | 100), 0xFFFF0000u | 6653);
}

class InputTest : public DeviceTest {};

// A round that finds a window key delivers that one key and leaves the rest of the queue. The five
// events queued here (a tap is two) therefore come out of order: the three keys in three rounds,
// passing over the tap, and then the tap in the fourth round, which finds no key and drains the
// queue.
TEST_F(InputTest, OneWindowKeyOrTheWholeSdlQueuePerRound) {
    m_fakes.useSdlKeys = true;
    AppShell& shell = startShell();
    takeCalls();
    ScriptedInput::key(SDLK_RETURN, true);
    ScriptedInput::tap(0, 0);
    ScriptedInput::key(SDLK_RETURN, false);
    ScriptedInput::key(SDLK_KP7, true);

    const uint32_t start = m_clock.milliseconds();
    shell.processEvents(5);
    EXPECT_EQ(takeCalls(), (Calls{"keyPressed -5"}));
    EXPECT_EQ(ScriptedInput::queuedEvents(), 4);
    shell.processEvents(5);
    EXPECT_EQ(takeCalls(), (Calls{"keyReleased -5"}));
    shell.processEvents(5);
    EXPECT_EQ(takeCalls(), (Calls{"keyPressed 55"}));
    shell.processEvents(5);
    // In the default layout a window point (x, y) reaches the game as (479 - y, x), so (0, 0)
    // arrives as (479, 0). The other tests on this layout follow the same rule.
    EXPECT_EQ(takeCalls(), (Calls{"pointerPressed 479 0", "pointerReleased 479 0"}));
    EXPECT_EQ(ScriptedInput::queuedEvents(), 0);
    // Four rounds of 5 ms each: a round lasts its full time whether it delivered a key or the
    // queue.
    EXPECT_EQ(m_clock.milliseconds() - start, 20u);
}

TEST_F(InputTest, BackspaceShiftAndBAreNeverDelivered) {
    m_fakes.useSdlKeys = true;
    AppShell& shell = startShell();
    takeCalls();
    for (SDLKey key : {SDLK_BACKSPACE, SDLK_LSHIFT, SDLK_b}) {
        ScriptedInput::key(key, true);
        ScriptedInput::key(key, false);
        KeyEventRecord record{};
        // Calling the pump directly shows its own answer, no key and a record left at "none",
        // before processEvents takes the events away.
        EXPECT_EQ(shell.pumpWindowKeys(record), kNoKey) << key;
        EXPECT_EQ(record.kind, kKeyNoneKind);
        // Left for the window; the round then drains SDL's queue, keys and all.
        shell.processEvents(5);
        EXPECT_EQ(ScriptedInput::queuedEvents(), 0) << key;
    }
    // The log is not emptied inside the loop, so this one check covers the three keys.
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(InputTest, WindowMessagesOtherThanKeys) {
    AppShell& shell = startShell();
    takeCalls();
    struct Case {
        WindowMessage message;
        int32_t delivered;
        // Whether the pump took the message off the list. A message can be taken without giving a
        // key, as the character message is, or left in place for others to handle.
        bool removed;
        Calls calls;
    };
    // The message number must match exactly: 0xC02E delivers its key, while its neighbour 0xC02F
    // is left on the list even with 13, a key that other messages deliver. The key then goes
    // through the same code map as an ordinary press, so 96 is logged as 48.
    const Case cases[] = {
        {{WindowMessageChar, 'a'}, kNoKey, true, {}},
        {{0xBFCE, 13}, -5, true, {"keyPressed -5"}},
        {{0xC02E, 96}, '0', true, {"keyPressed 48"}},
        {{0xC07A, 112}, -6, true, {"keyPressed -6"}},
        {{0xC081, 65}, 65, true, {"keyPressed 65"}},
        {{0xC02F, 13}, kNoKey, false, {}},
        {{0x0200, 0}, kNoKey, false, {}},
    };
    for (const Case& c : cases) {
        // Assigning the whole list also throws away a message that the case before left unremoved.
        m_fakes.fakeKeys.m_messages = {c.message};
        KeyEventRecord record{};
        EXPECT_EQ(shell.pumpWindowKeys(record), c.delivered) << c.message.message;
        EXPECT_EQ(m_fakes.fakeKeys.m_messages.empty(), c.removed) << c.message.message;
        EXPECT_EQ(takeCalls(), c.calls) << c.message.message;
        // The device's own key messages are presses that have no release.
        EXPECT_EQ(record.kind, c.delivered == kNoKey ? kKeyNoneKind : kKeyPressKind);
    }
}

TEST_F(InputTest, KeysActedOnAtRelease) {
    AppShell& shell = startShell();
    // The windows are registered by class name before any key arrives. In the tests that add no
    // task bar, the expected sequence has no task bar steps.
    const WindowHandle taskBar = m_fakes.windows.addWindow(u"HHTaskBar", u"");
    const WindowHandle inputButton = m_fakes.windows.addWindow(u"MS_SIPBUTTON", u"");
    // The order matters, since the log is compared as a list: the game window is minimised first,
    // then the input button is hidden and shown, then the task bar.
    const std::vector<ShownWindow> minimised = {
        {FakeWindowSystem::kGameWindow, ShowWindowMinimize}, {inputButton, ShowWindowHide}, {inputButton, ShowWindowShow},
        {taskBar, ShowWindowHide}, {taskBar, ShowWindowShow}};
    struct Case {
        uint32_t virtualKey;
        bool minimises;
        bool startsPhone;
        uint32_t volumeAfter;  // from 0x00010001
    };
    // The start value 0x00010001 puts 1 in each channel, so both directions show: 0x75 raises each
    // half to 1 + 6553 = 6554 = 0x199A, and 0x76 lowers both to 0. 0x72 is the one key that both
    // minimises and starts the phone program, and 0x0D stands for a key with no special effect.
    const Case cases[] = {
        {0x5B, true, false, 0x00010001}, {0x5C, true, false, 0x00010001}, {0x0C, true, false, 0x00010001},
        {0x1B, true, false, 0x00010001}, {0x24, true, false, 0x00010001}, {0x73, true, false, 0x00010001},
        {0xBF, true, false, 0x00010001}, {0x72, true, true, 0x00010001},  {0x75, false, false, 0x199A199A},
        {0x76, false, false, 0x00000000}, {0x0D, false, false, 0x00010001},
    };
    // The same shell serves all cases and is not resumed between them, so the full minimise
    // sequence is expected again even when the case before has already minimised the game.
    for (const Case& c : cases) {
        m_fakes.windows.m_shown.clear();
        m_fakes.phone.m_started.clear();
        m_fakes.volume.m_volume = 0x00010001;
        takeCalls();
        // The press does nothing special.
        m_fakes.fakeKeys.m_messages = {{WindowMessageKeyDown, c.virtualKey}};
        shell.processEvents(5);
        EXPECT_TRUE(m_fakes.windows.m_shown.empty()) << c.virtualKey;
        m_fakes.fakeKeys.m_messages = {{WindowMessageKeyUp, c.virtualKey}};
        shell.processEvents(5);
        const Calls calls = takeCalls();
        EXPECT_EQ(m_fakes.windows.m_shown, c.minimises ? minimised : std::vector<ShownWindow>{}) << c.virtualKey;
        // hideNotify must be the last call, after the calls for the key itself. Reading back()
        // relies on the two rounds having logged at least one call.
        EXPECT_EQ(calls.back() == "hideNotify", c.minimises) << c.virtualKey;
        EXPECT_EQ(m_fakes.phone.m_started, c.startsPhone ? std::vector<std::u16string>{u"\\windows\\cprog.exe"}
                                                         : std::vector<std::u16string>{})
            << c.virtualKey;
        EXPECT_EQ(m_fakes.volume.m_volume, c.volumeAfter) << c.virtualKey;
    }
}

TEST_F(InputTest, RotatePointerFollowsTheDisplayOrientation) {
    AppShell& shell = makeShell();
    struct Case {
        int32_t orientation;
        int32_t x;
        int32_t y;
    };
    // From (100, 200), orientation 1 gives (y, 800 - x) = (200, 700) and orientation 4 gives (480
    // - y, x) = (280, 100); 0 and 2 leave the point alone. These are the results of rotatePointer
    // by itself, so don't carry over the 479 - y of the taps sent through processEvents.
    const Case cases[] = {{0, 100, 200}, {1, 200, 700}, {4, 280, 100}, {2, 100, 200}};
    for (const Case& c : cases) {
        shell.m_orientation = c.orientation;
        int32_t x = 100;
        int32_t y = 200;
        shell.rotatePointer(x, y);
        EXPECT_EQ(x, c.x) << c.orientation;
        EXPECT_EQ(y, c.y) << c.orientation;
    }
}

TEST_F(InputTest, OrientationEventRereadsTheOrientationForLaterPoints) {
    AppShell& shell = startShell(DesktopLayout::Portrait);
    const WindowHandle inputButton = m_fakes.windows.addWindow(u"MS_SIPBUTTON", u"");
    takeCalls();
    // The orientation event and the tap wait in the same queue and are handled in one round. The
    // new orientation must be in force before the next event is read, or the tap would be turned
    // by the old one.
    ScriptedInput::orientation(m_fakes.orientation, 1);
    ScriptedInput::tap(100, 200);
    shell.processEvents(5);
    EXPECT_EQ(shell.m_orientation, 1);
    EXPECT_EQ(m_fakes.windows.m_shown, (std::vector<ShownWindow>{{inputButton, ShowWindowHide}}));
    EXPECT_EQ(takeCalls(), (Calls{"pointerPressed 200 700", "pointerReleased 200 700"}));
}

TEST_F(InputTest, StylusIsTheLeftButtonAndDragsOnlyWhileItIsDown) {
    AppShell& shell = startShell();
    takeCalls();
    ScriptedInput::move(10, 20, 0);
    // A move carries a mask of the buttons held, which SDL_BUTTON makes from a button number,
    // while a press or release carries the number itself. Swapping the two would test a different
    // button.
    ScriptedInput::move(10, 20, SDL_BUTTON(SDL_BUTTON_RIGHT));
    ScriptedInput::press(10, 20, SDL_BUTTON_RIGHT);
    ScriptedInput::press(10, 20, SDL_BUTTON_WHEELUP);
    ScriptedInput::release(10, 20, SDL_BUTTON_WHEELUP);
    ScriptedInput::press(10, 20);
    ScriptedInput::move(30, 40, SDL_BUTTON(SDL_BUTTON_LEFT));
    // Only the button's state counts, whichever event brings it.
    SDL_Event odd{};
    odd.button.type = SDL_MOUSEBUTTONDOWN;
    odd.button.button = SDL_BUTTON_LEFT;
    odd.button.state = SDL_RELEASED;
    // (799, 479) is the far corner of the 800 by 480 window, and it arrives as (479 - 479, 799) =
    // (0, 799).
    odd.button.x = 799;
    odd.button.y = 479;
    SDL_PushEvent(&odd);
    shell.processEvents(5);
    EXPECT_EQ(takeCalls(), (Calls{"pointerPressed 459 10", "pointerDragged 439 30", "pointerReleased 0 799"}));
}

TEST_F(InputTest, EventsWithoutADisplayableAreIgnored) {
    AppShell& shell = startShell();
    takeCalls();
    shell.m_application->m_currentDisplayable = nullptr;
    // With no displayable the messages must still be taken off the list, one per round, hence the
    // three rounds for three messages. Were they left there, they would reach whichever
    // displayable is set next.
    m_fakes.fakeKeys.m_messages = {{WindowMessageKeyDown, 13}, {WindowMessageKeyUp, 13}, {0xBFCE, 13}};
    for (int round = 0; round < 3; ++round) {
        shell.processEvents(5);
    }
    EXPECT_TRUE(m_fakes.fakeKeys.m_messages.empty());
    ScriptedInput::tap(5, 5);
    ScriptedInput::move(6, 6, SDL_BUTTON(SDL_BUTTON_LEFT));
    // Two losses are queued because the first after a start is let pass in any case; the second is
    // the one that would minimise the game.
    ScriptedInput::focus(false);
    ScriptedInput::focus(false);
    ScriptedInput::focus(true);
    // Two rounds are run because a first loss can end its round with later events still queued.
    shell.processEvents(5);
    shell.processEvents(5);
    EXPECT_EQ(takeCalls(), Calls{});
    // No displayable: no minimise sequence either.
    EXPECT_TRUE(m_fakes.windows.m_shown.empty());
}

TEST_F(InputTest, FocusSequence) {
    AppShell& shell = startShell();
    const WindowHandle inputButton = m_fakes.windows.addWindow(u"MS_SIPBUTTON", u"");
    takeCalls();
    // SDL starts with the focus, and says so only when it changes.
    EXPECT_EQ(shell.m_active, 1);

    // The first loss is let pass, and the round ends at once with later events still queued.
    ScriptedInput::focus(false);
    ScriptedInput::tap(0, 0);
    uint32_t before = m_clock.milliseconds();
    shell.processEvents(5);
    // The clock has not moved: the round that lets the first loss pass returns without waiting out
    // its 5 ms.
    EXPECT_EQ(m_clock.milliseconds(), before);
    EXPECT_EQ(shell.m_active, 1);
    // The flag is used up by the first loss, so the next one counts.
    EXPECT_EQ(shell.m_firstActivation, 0);
    EXPECT_EQ(ScriptedInput::queuedEvents(), 2);
    EXPECT_EQ(takeCalls(), Calls{});
    shell.processEvents(5);
    EXPECT_EQ(takeCalls(), (Calls{"pointerPressed 479 0", "pointerReleased 479 0"}));

    // The pointer leaving the window is no loss of focus.
    ScriptedInput::focus(false, SDL_APPMOUSEFOCUS);
    shell.processEvents(5);
    EXPECT_EQ(shell.m_active, 1);

    // Every later loss minimises the game.
    ScriptedInput::focus(false);
    before = m_clock.milliseconds();
    shell.processEvents(5);
    EXPECT_EQ(m_clock.milliseconds(), before + 5);
    EXPECT_EQ(shell.m_active, 0);
    EXPECT_EQ(takeCalls(), Calls{"hideNotify"});
    EXPECT_EQ(m_fakes.windows.m_shown,
              (std::vector<ShownWindow>{{FakeWindowSystem::kGameWindow, ShowWindowMinimize},
                                        {inputButton, ShowWindowHide},
                                        {inputButton, ShowWindowShow}}));

    m_fakes.windows.m_shown.clear();
    // Coming back through SDL_APPACTIVE also resumes the game. On the way back the input button is
    // hidden and not shown again.
    ScriptedInput::focus(true, SDL_APPACTIVE);
    shell.processEvents(5);
    EXPECT_EQ(shell.m_active, 1);
    EXPECT_EQ(takeCalls(), Calls{"showNotify"});
    EXPECT_EQ(m_fakes.windows.m_shown, (std::vector<ShownWindow>{{inputButton, ShowWindowHide}}));
}

// Without a window manager a minimised window stays on the screen and no change of focus comes: a
// click on it brings the paused game back, and that click is not a tap of the game's.
TEST_F(InputTest, AClickOnThePausedGamesWindowResumesItAndIsNoTap) {
    m_fakes.useSdlKeys = true;
    struct Case {
        const char* name;
        std::function<void(AppShell&)> pause;
    };
    // Makes a pause step that types one key. The key is captured by value because the returned
    // function outlives this call. Two rounds are needed, as a round delivers one key and these
    // keys act at their release.
    const auto typeAndRelease = [](SDLKey key) {
        return [key](AppShell& shell) {
            ScriptedInput::key(key, true);
            ScriptedInput::key(key, false);
            shell.processEvents(5);
            shell.processEvents(5);
        };
    };
    const Case cases[] = {
        {"Escape", typeAndRelease(SDLK_ESCAPE)},
        {"the call key", typeAndRelease(SDLK_F3)},
        {"the focus lost",
         [](AppShell& shell) {
             // The first loss after the start is let pass.
             ScriptedInput::focus(false);
             shell.processEvents(5);
             ScriptedInput::focus(false);
             shell.processEvents(5);
         }},
    };
    for (const Case& c : cases) {
        // A new shell for each case, so that the first loss of focus is let pass again in the last
        // one.
        AppShell& shell = startShell();
        // Replacing the fake windows drops the button and the log of the case before, so the
        // handle found is the one added on the next line.
        m_fakes.windows = FakeWindowSystem();
        const WindowHandle inputButton = m_fakes.windows.addWindow(u"MS_SIPBUTTON", u"");
        c.pause(shell);
        // The start-up calls are still in the log here, so only the last call is looked at.
        EXPECT_EQ(takeCalls().back(), "hideNotify") << c.name;
        m_fakes.windows.m_shown.clear();

        // A press held and moved a little before its release: all of it only resumes the game.
        ScriptedInput::press(100, 50);
        ScriptedInput::move(102, 51, SDL_BUTTON(SDL_BUTTON_LEFT));
        shell.processEvents(5);
        EXPECT_EQ(takeCalls(), Calls{"showNotify"}) << c.name;
        EXPECT_EQ(shell.m_active, 1) << c.name;
        EXPECT_EQ(m_fakes.windows.m_shown, (std::vector<ShownWindow>{{inputButton, ShowWindowHide}})) << c.name;
        // The release comes in a later round than the press, so the shell has to remember between
        // rounds that this click belongs to the resume. Otherwise the game would get a release
        // without a press.
        ScriptedInput::release(102, 51);
        shell.processEvents(5);
        EXPECT_EQ(takeCalls(), Calls{}) << c.name;

        // The game runs again: the next click is the game's.
        ScriptedInput::tap(100, 50);
        shell.processEvents(5);
        EXPECT_EQ(takeCalls(), (Calls{"pointerPressed 429 100", "pointerReleased 429 100"})) << c.name;
    }
}

TEST_F(InputTest, QuitClosesAndEndsTheProcess) {
    AppShell& shell = startShell();
    takeCalls();
    ScriptedInput::quit();
    // Queued behind the quit event. It must not be delivered, so destroyApp is the only call
    // expected below.
    ScriptedInput::tap(1, 1);
    // In the tests the end of the process arrives as a ProcessEnded exception. That lets the test
    // go on and examine the shell after the close.
    try {
        shell.processEvents(5);
        ADD_FAILURE() << "the process did not end";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.status, 0);
    }
    EXPECT_EQ(shell.m_running, 0);
    EXPECT_EQ(shell.m_application, nullptr);
    EXPECT_EQ(Application::getInstance(), nullptr);
    EXPECT_EQ(takeCalls(), Calls{"destroyApp 1"});
    EXPECT_NE(capturedDebugText().find("Application::close\nApplication::destoryMIDlet\n"), std::string::npos);
}

// The window destroyed by another program, or gone with the display's connection: the game ends as
// on close, with status 0, and the window is asked for nothing more. Another window-system message
// changes nothing.
TEST_F(InputTest, AWindowGoneEndsTheGameAsOnClose) {
    enum class Gone { Destroyed, DisplayLost };
    const std::pair<const char*, Gone> cases[] = {{"destroyed", Gone::Destroyed}, {"display lost", Gone::DisplayLost}};
    for (const auto& [name, gone] : cases) {
        // Cleared so that a handler found later was set by this case's shell and not by the one
        // before.
        m_fakes.windows.m_displayLost = nullptr;
        AppShell& shell = startShell();
        takeCalls();
        // Another window destroyed, and a property of the game window changed.
        ScriptedInput::windowMessage(m_fakes.windows.addWindow(u"Other", u"Another program"), true);
        ScriptedInput::windowMessage(FakeWindowSystem::kGameWindow, false);
        shell.processEvents(5);
        EXPECT_EQ(shell.m_running, 1) << name;
        EXPECT_EQ(takeCalls(), Calls{}) << name;
        const uint32_t framesBefore = shell.m_framesSent;
        try {
            if (gone == Gone::Destroyed) {
                // The two ways in differ: a destroyed window is an event that processEvents reads,
                // while a lost display calls the handler directly, with no round running.
                ScriptedInput::windowDestroyed();
                ScriptedInput::tap(1, 1);
                shell.processEvents(5);
            } else {
                ASSERT_NE(m_fakes.windows.m_displayLost, nullptr) << "the shell set no handler";
                m_fakes.windows.m_displayLost();
            }
            ADD_FAILURE() << name << ": the process did not end";
        } catch (const ProcessEnded& ended) {
            EXPECT_EQ(ended.status, 0) << name;
        }
        EXPECT_EQ(shell.m_running, 0) << name;
        EXPECT_EQ(shell.m_application, nullptr) << name;
        EXPECT_EQ(takeCalls(), Calls{"destroyApp 1"}) << name;
        // A frame presented after the end must be dropped before it is sent, so the counter stays
        // where it was.
        shell.presentFrame();
        EXPECT_EQ(shell.m_framesSent, framesBefore) << name << ": a frame went to the window that is gone";
    }
}

}  // namespace
