/*
 * Plays the whole game inside a test, driven by a list of stops that each say when they are
 * reached, what to check there and what to do next. The game runs on the test's own thread, and
 * the scripted clock's sleep callback looks at the screen, acts through the scripted player and
 * ends the run. Two ways of starting share that callback: a bare shell, or the whole program with
 * fake services. The free functions below build the conditions and acts that stops are made of; an
 * act does nothing until its stop calls it.
 */
#include "tests/game/story/story_host.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "device/program.h"
#include "game/game.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "platform/ui_language.h"
#include "platform/utf16_text.h"
#include "tests/game/game_statics.h"
#include "tests/game/story/clean_picture.h"
#include "tests/game/story/controls_and_cues.h"
#include "tests/game/story/player_host.h"
#include "tests/game/story/tap_targets.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/sample_opening.h"

namespace {

// The failures the running test has reported so far.
int failureCount() {
    // Needs a running test, since GoogleTest has no current test info outside one. Passed and
    // skipped parts are not counted, so comparing two calls shows whether the code between them
    // reported a failure.
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int part = 0; part < result->total_part_count(); ++part) {
        failures += result->GetTestPartResult(part).failed() ? 1 : 0;
    }
    return failures;
}

}  // namespace

void StoryTest::SetUp() {
    DeviceTest::SetUp();
    // Keys come from SDL's queue, as on the desktop.
    m_fakes.useSdlKeys = true;
    const Bytes archive = buildSampleArchive();
    m_programFolder.write("data.bar", std::string(archive.begin(), archive.end()));
    registerGameClasses();
    captureDebugOutput();
}

void StoryTest::TearDown() {
    // The clock of a run is a local of playOn, so an exception that leaves playOn early would
    // leave the current clock pointing at a dead object. Setting it back comes before the base
    // class tears down.
    setCurrentClock(&m_clock);
    DeviceTest::TearDown();
}

std::vector<StoryStop> StoryTest::openingStops() {
    std::vector<StoryStop> stops;
    for (const SampleOpeningStep& step : sampleOpeningSteps()) {
        // A step without a tap gets an empty function, which playOn tests for before acting: such
        // a stop is looked at and checked, then passed.
        stops.push_back({.name = step.name,
                         .reached = step.reached,
                         .act = step.taps ? tapAt(step.tap.x, step.tap.y) : std::function<void()>{},
                         .litX = step.lit.x,
                         .litY = step.lit.y});
    }
    return stops;
}

void StoryTest::forgetSavedGame() const {
    // The record store's files: the index and its records.
    for (const auto& entry : std::filesystem::directory_iterator(m_programFolder.path())) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "rms_1" goes, while "old_rms_1" and data.bar stay.
        if (entry.path().filename().string().rfind("rms_", 0) == 0) {
            std::filesystem::remove(entry.path());
        }
    }
}

std::vector<std::string> StoryTest::names(const std::vector<StoryStop>& stops) {
    std::vector<std::string> list;
    for (const StoryStop& stop : stops) {
        list.push_back(stop.name);
    }
    return list;
}

StoryRun StoryTest::play(const std::vector<StoryStop>& stops, uint32_t limitMs, int settleFrames) {
    return playOn(stops, limitMs, settleFrames, [this](StoryRun& run) {
        AppShell& shell = makeShell();
        // A shell that does not start fails the test but still returns to playOn, which then
        // restores the clock and tries to dump the stop that was not reached.
        if (!shell.init(2 * 1024 * 1024, 4 * 1024 * 1024)) {
            ADD_FAILURE() << "the shell did not start";
            return;
        }
        try {
            shell.run();
        } catch (const ProcessEnded& ended) {
            // A quit that ends the process arrives here as an exception, so the test itself lives
            // on and the shell can still be asked whether it stopped.
            run.exitStatus = ended.status;
        }
        run.stopped = shell.m_running == 0;
    });
}

int StoryTest::runAsStarted(std::string& userErrors) {
    FileSingleInstanceLock lock(m_programFolder.file("tidewatch.lock"));
    FakeModulePath modulePath(*utf16FromUtf8(m_programFolder.file("tidewatch")));
    FakeUserInterfaceLanguage language(EnglishUnitedStates);
    FakeMessageBoxes boxes{std::vector<int32_t>{}};
    OutputWithTerminal output;
    ProgramServices services{};
    services.instanceLock = &lock;
    services.modulePath = &modulePath;
    services.output = &output;
    services.language = &language;
    services.messageBoxes = &boxes;
    services.shell = m_fakes.services();
    services.layout = DesktopLayout::Turned;
    services.objectHeapSize = 2 * 1024 * 1024;
    services.bufferHeapSize = 4 * 1024 * 1024;
    // What the program told on standard error is kept whether it returns or a quit ends the process.
    struct KeepTerminalText {
        // Works through its destructor, which runs after the return value is computed and also
        // while an exception unwinds. It must stay declared after the output it refers to, so that
        // it is destroyed first.
        OutputWithTerminal& output;
        std::string& text;
        ~KeepTerminalText() {
            output.end();
            text = output.terminalText();
        }
    } keep{output, userErrors};
    return runProgram(services);
}

StoryRun StoryTest::playAsStarted(const std::vector<StoryStop>& stops, std::string& userErrors, uint32_t limitMs,
                                  int settleFrames) {
    return playOn(stops, limitMs, settleFrames, [this, &userErrors](StoryRun& run) {
        try {
            // The program returns when its main loop ends, unless a quit ends the process first.
            run.stopped = runAsStarted(userErrors) == 0;
        } catch (const ProcessEnded& ended) {
            run.exitStatus = ended.status;
            // The exception skips the assignment above, so an ended process has to be marked as
            // stopped here.
            run.stopped = true;
        }
    });
}

const AppShell* StoryTest::playedShell() { return AppShell::getInstance(); }

StoryRun StoryTest::playOn(const std::vector<StoryStop>& stops, uint32_t limitMs, int settleFrames,
                           const std::function<void(StoryRun&)>& runGame) {
    // The callback set below refers to this function's locals, which is sound because runGame
    // blocks until the game has ended. The settle count serves twice: for the frames a stop has
    // held, and after the last stop for the quiet frames before the end.
    player().reset();
    ScriptedClock clock;
    setCurrentClock(&clock);
    StoryRun run;
    std::size_t next = 0;
    int settle = 0;
    // Starts at -1 so that a frame start time of 0 already counts as a new frame.
    int64_t frameStart = -1;
    uint32_t lastLook = 0;
    clock.onSleep = [&](uint32_t now) {
        // Stands before the other conditions, so that a game that never gets as far as a back
        // buffer is ended too. The stops then missing from the run show up in expectPlayedThrough.
        if (now > limitMs) {
            statics.references.gameThread = nullptr;
        }
        Game* game = statics.references.instance;
        // While the game is starting there is nothing to look at, and while events are queued the
        // screen does not yet show their effect. Returning before the frame is noted lets a later
        // wait of the same frame still look at it.
        if (game == nullptr || game->backBuffer == nullptr || playedShell() == nullptr ||
            playedShell()->m_backBuffer == nullptr || ScriptedInput::queuedEvents() > 0) {
            return;
        }
        // The loop waits several times a frame: the stops count frames, so look once per frame. A
        // paused game starts no frames; it is looked at every 33 ms of waiting instead.
        if (statics.frameStartTime == frameStart && now - lastLook < 33) {
            return;
        }
        frameStart = statics.frameStartTime;
        lastLook = now;
        // The player's hands finish what they do before the player looks at the screen again.
        if (player().nextFrame()) {
            // Frames that pass during a drag or another lasting input do not count, so a stop's
            // frames are counted only from when the hands are still.
            settle = 0;
            return;
        }
        if (next == stops.size()) {
            // With settleFrames at 5, the first five quiet looks pass and the sixth ends the game,
            // which gives the last act time to show its effect.
            if (++settle > settleFrames) {
                statics.references.gameThread = nullptr;
            }
            return;
        }
        const StoryStop& stop = stops[next];
        // The frame that may reach the stop is also drawn in full, for the clean-picture check.
        auto armForTheNextFrame = [&] {
            // Arms one look ahead, because the picture compared at a stop is the one drawn before
            // that look. With 3 frames, the first look leaves settle at 1 and disarms, the second
            // leaves it at 2 and arms, and the third compares. With 1 frame it is armed even while
            // the stop is not yet reached.
            if (m_checkCleanPicture && settle + 1 >= stop.frames) {
                cleanpicture::arm();
            } else {
                cleanpicture::disarm();
            }
        };
        if (!stop.reached()) {
            // A condition that lapses starts the count again: the frames must follow one another.
            settle = 0;
            armForTheNextFrame();
            return;
        }
        // A few frames on the screen before acting, so that it is drawn and takes input.
        if (++settle < stop.frames) {
            armForTheNextFrame();
            return;
        }
        settle = 0;
        run.reached.push_back(stop.name);
        // A negative litX means the stop names no point to test. A pixel of 0 is black, so the
        // stop is noted as unlit and the run goes on.
        if (stop.litX >= 0 && shown(stop.litX, stop.litY) == 0) {
            run.unlit.push_back(stop.name);
        }
        // The number keeps the dumps in playing order and apart when names repeat: stop 3 called
        // "hall" gives "3-hall", and "3-hall-failed" if a check fails. The picture is taken before
        // the act changes it.
        const std::string dumpName = std::to_string(next) + "-" + stop.name;
        dumpScreen(dumpName);
        if (m_checkCleanPicture) {
            const std::string difference = cleanpicture::difference(dumpName);
            if (!difference.empty()) {
                run.unclean.push_back(difference);
                ADD_FAILURE() << difference;
            }
        }
        {
            // Counted after the clean-picture failure is added, so an unclean picture alone does
            // not cause a "-failed" dump.
            const int failuresBefore = failureCount();
            // What every stop must show, then the stop's own checks.
            controlsandcues::expectAt(*this, stop.name);
            if (stop.check) {
                stop.check();
            }
            if (failureCount() > failuresBefore) {
                dumpScreen(std::to_string(next) + "-" + stop.name + "-failed");
            }
        }
        if (stop.act) {
            // Each touch and key of the act is checked against what the picture shows now.
            const taptargets::Acting acting(*this, stop.name, dumpName);
            stop.act();
        }
        // Moves on even when a check failed, so one run can report the failures of several stops.
        ++next;
    };

    cleanpicture::install();
    // Returns when the game has ended; everything the player does happens inside this call, from
    // the clock's sleeps.
    runGame(run);
    cleanpicture::uninstall();
    if (next < stops.size()) {
        // The stop the player waited for in vain: its picture shows what the player saw instead.
        dumpScreen(std::to_string(next) + "-" + stops[next].name + "-not-reached");
    }
    run.debugText = capturedDebugText();
    setCurrentClock(&m_clock);
    return run;
}

void StoryTest::expectPlayedThrough(const StoryRun& run, const std::vector<StoryStop>& stops) {
    EXPECT_EQ(run.reached, names(stops));
    EXPECT_TRUE(run.unlit.empty()) << testing::PrintToString(run.unlit);
    // Leaves out the first letter to match both "Exception" and "exception". Unclean pictures need
    // no check here, as playOn has already failed the test for each.
    EXPECT_EQ(run.debugText.find("xception"), std::string::npos) << run.debugText;
    // The sample's data reads whole: no picture is cut short or made of an entry that is no picture.
    EXPECT_EQ(run.debugText.find("Sprite: "), std::string::npos) << run.debugText;
    EXPECT_TRUE(run.stopped);
}

int top() { return Game::topStateId(); }

int topLayer() { return (*statics.references.stateLayer)[statics.stateLevel]; }

std::string textOf(int id) {
    ByteArray* text = Game::getText(id);
    // Copies by the array's length, so a zero byte inside the text does not cut it short; a
    // missing text reads as empty.
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(text->elements()),
                                         static_cast<std::size_t>(text->length));
}

bool onPage(int page) { return top() == STATE_GUI_PAGE && topLayer() == page; }

bool inView(int location) { return top() == STATE_LOCATION_VIEW && statics.currentLocation == location; }

bool inViewAtRest(int location) { return inView(location) && !Game::isAnyScriptRunning(); }

bool loadingDone(int location) {
    return top() == STATE_LOADING_PROGRAM && statics.currentLocation == location && statics.loadingAwaitTap != 0;
}

bool onHotspot(int id) {
    // The selection is an index, not an id, so the id is looked up first. A negative selection
    // never matches, whatever the lookup returns.
    return Game::topStateId() == STATE_LOCATION_VIEW && statics.selectedActor >= 0 &&
           statics.selectedActor == CActor::findHotspotIndexById(id);
}

StoryStop loadingStop(const std::string& name, int location) {
    return {.name = name + " loading",
            .reached = [location] { return loadingDone(location); },
            .act = tapAt(400, 450),
            .litX = 400,
            .litY = 220};
}

uint16_t StoryTest::shown(int x, int y) const {
    SDL_Surface* screen = playedShell()->m_backBuffer;
    // The back buffer holds the picture turned: screen x picks the row and screen y counts back
    // from column 479. The point (400, 220) is row 400, column 259. The pitch is in bytes, hence
    // the step in bytes before the cast to 16-bit pixels.
    const auto* row = static_cast<const uint8_t*>(screen->pixels) + x * screen->pitch;
    return reinterpret_cast<const uint16_t*>(row)[479 - y];
}

int StoryTest::pixelsIn(int x, int y, int w, int h, uint16_t colour) const {
    int count = 0;
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) {
            count += shown(px, py) == colour ? 1 : 0;
        }
    }
    return count;
}

int StoryTest::pixelsNotIn(int x, int y, int w, int h, uint16_t colour) const {
    return w * h - pixelsIn(x, y, w, h, colour);
}

std::vector<uint16_t> StoryTest::shownScreen() const {
    std::vector<uint16_t> pixels;
    // Goes row by row, so the pixel (x, y) lands at y * 800 + x: (10, 2) is at 1610.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 800; ++x) {
            pixels.push_back(shown(x, y));
        }
    }
    return pixels;
}

void StoryTest::dumpScreen(const std::string& name) const {
    // Does nothing unless the environment variable is set; its value is not read. The shell is
    // tested as well because the "-not-reached" dump can come after a start that failed.
    if (std::getenv("TIDEWATCH_SCREEN_DUMPS") == nullptr || playedShell() == nullptr ||
        playedShell()->m_backBuffer == nullptr) {
        return;
    }
    cleanpicture::savePicture(shownScreen(), name);
}

std::function<void()> tapAt(int x, int y) {
    return [=] {
        taptargets::expectOnControl("a tap", x, y);
        player().click(x, y);
    };
}

std::function<void()> pressAt(int x, int y) {
    return [=] {
        taptargets::expectOnControl("a press", x, y);
        player().hold(x, y);
    };
}

std::function<void()> releaseAt(int x, int y) {
    return [=] {
        taptargets::expectOnControl("a release", x, y);
        player().letGoAt(x, y);
    };
}

namespace {

// The screen x of scene x under the view: the view's centre is at screen x 400.
int onScreen(int sceneX) { return sceneX - statics.viewCentreX + 400; }

}  // namespace

std::function<void()> tapAtScene(int x, int y) {
    // The conversion waits until the act runs, because the view may have scrolled since the stop
    // was built. Only x is converted; y is already a screen coordinate.
    return [=] { tapAt(onScreen(x), y)(); };
}

std::function<void()> pressAtScene(int x, int y) {
    return [=] { pressAt(onScreen(x), y)(); };
}

std::function<void()> releaseAtScene(int x, int y) {
    return [=] { releaseAt(onScreen(x), y)(); };
}

std::function<void()> dragAt(int x, int y, int toX, int toY) {
    constexpr int kDragFrames = 10;
    return [=] {
        // Only the point where the drag begins must lie on a control; the end point is not
        // checked.
        taptargets::expectOnControl("a drag", x, y);
        player().drag(x, y, toX, toY, kDragFrames);
    };
}

std::function<void()> pressKey(SDLKey key) {
    return [=] {
        taptargets::expectKeyNamed(key);
        player().pressKey(key);
    };
}

std::function<void()> unchecked(std::function<void()> act) {
    return [act = std::move(act)] {
        // Named so that it lasts through the act; an unnamed temporary would be gone before the
        // act began.
        const taptargets::Unchecked unchecked;
        act();
    };
}

std::function<void()> closeWindow() {
    return [] { player().closeWindow(); };
}
