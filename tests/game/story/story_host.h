// A player on the sample story: the real shell and main loop run the game on the sample archive with a
// fake clock, and a list of stops plays it. Each stop is a screen the player waits for, a point of it
// that must not be black, checks of what the player sees there, and the gesture that leaves it: the
// player's hands (player_host.h) feed it to SDL's queue over the frames that follow.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/output_redirection.h"
#include "tests/support/device_host.h"

struct StoryStop {
    std::string name;
    // The stop is reached when this answers true for `frames` frames in a row (30 frames are about a
    // second) with no input queued.
    std::function<bool()> reached;
    // What the player does there: a touch or key through ScriptedInput. Empty: nothing.
    std::function<void()> act;
    // A point in game coordinates (800 x 480, as the game draws) that is lit when the stop is reached.
    int litX = -1;
    int litY = -1;
    // Checks made when the stop is reached, before the act (EXPECT_... of pixels and statics).
    std::function<void()> check = {};
    // The frames `reached` must hold before the stop counts as reached.
    int frames = 30;
};

struct StoryRun {
    std::vector<std::string> reached;  // the stops reached, in order
    std::vector<std::string> unlit;    // the stops whose lit point was black
    std::vector<std::string> unclean;  // the stops whose picture differed from a full redraw
    std::string debugText;             // everything the runtime printed
    bool stopped = false;              // the program ended (its main loop returned)
    int exitStatus = -1;               // the status the process ended with, when it ended itself
};

// The program's own redirection of its output into "stdout.txt", with the terminal it tells the
// user on kept in a file of the test's.
class OutputWithTerminal final : public OutputRedirection {
public:
    bool begin(const std::string& filePath) override { return m_output.begin(filePath); }
    std::FILE* userErrors() override { return m_terminal.userErrors(); }
    void end() override { m_output.end(); }
    std::string terminalText() { return m_terminal.userErrorText(); }

private:
    StandardStreamRedirection m_output;
    FakeOutputRedirection m_terminal;
};

class StoryTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // From the start to the Harbour Office: the logos, the sound question answered with a tap, the
    // title page tapped away, "New game" clicked in the main menu (the click's press arms it), the
    // first difficulty chosen, the loading screen tapped on, the notification the office's arrival
    // script raises tapped away, and the office view with its script ended.
    static std::vector<StoryStop> openingStops();
    // Deletes the saved game from the program folder, so that the next play starts afresh.
    void forgetSavedGame() const;
    // The stop names of a list, for comparing with StoryRun::reached.
    static std::vector<std::string> names(const std::vector<StoryStop>& stops);

    // Plays the stops on the program folder's archive (the sample's unless a test wrote another),
    // ending the program `settleFrames` frames after the last stop or after `limitMs` of play.
    StoryRun play(const std::vector<StoryStop>& stops, uint32_t limitMs = 180000, int settleFrames = 60);
    // Plays as play() does, on the program as the desktop starts it (runProgram: its paths, its log in
    // "stdout.txt", what it tells on standard error); userErrors gets what it told there.
    StoryRun playAsStarted(const std::vector<StoryStop>& stops, std::string& userErrors, uint32_t limitMs = 180000,
                           int settleFrames = 60);

    // Runs the program as the desktop starts it (runProgram) on the program folder, with no stops;
    // gives its status, and userErrors what it told on standard error.
    int runAsStarted(std::string& userErrors);

    // The shell the stops look at: the test's own, or the one the started program made.
    static const AppShell* playedShell();

    // At every stop, before its checks, the picture must equal a full redraw of the same state
    // (clean_picture.h); a difference fails the test. On unless a test turns it off.
    bool m_checkCleanPicture = true;

private:
    // play() and playAsStarted(): the stops played while runGame runs the game to its end.
    StoryRun playOn(const std::vector<StoryStop>& stops, uint32_t limitMs, int settleFrames,
                    const std::function<void(StoryRun&)>& runGame);

public:
    // What the player sees; public so that the chapters' stops, built outside a test, can look too.
    // The run reached every stop, each lit where it should be, printed no exception and ended.
    static void expectPlayedThrough(const StoryRun& run, const std::vector<StoryStop>& stops);

    // The colour (RGB 565) the player sees at game point (x, y): the screen shows the game turned.
    uint16_t shown(int x, int y) const;
    // How many pixels of the game rectangle (x, y, w, h) the player sees in the colour (RGB 565), and
    // how many in any other colour.
    int pixelsIn(int x, int y, int w, int h, uint16_t colour) const;
    int pixelsNotIn(int x, int y, int w, int h, uint16_t colour) const;
    // The whole picture the player sees, row by row in game coordinates.
    std::vector<uint16_t> shownScreen() const;
    // Saves what the player sees as a PPM picture to the folder TIDEWATCH_SCREEN_DUMPS names, if set. The
    // play saves one at every stop it reaches, and one more named "...-failed" when a stop's checks fail
    // or "...-not-reached" for the stop it waited for in vain.
    void dumpScreen(const std::string& name) const;
};

// The colour 0xRRGGBB as the screen (RGB 565) shows it.
constexpr uint16_t rgb565(uint32_t rgb) {
    return static_cast<uint16_t>((rgb >> 19 & 0x1F) << 11 | (rgb >> 10 & 0x3F) << 5 | (rgb >> 3 & 0x1F));
}

// What the stops look at: the state on top of the stack (top) and its GUI layer; a text of the loaded text
// packs (empty when there is none). A value of the statistics is the game's own statistic().
int top();
int topLayer();
std::string textOf(int id);
// What a stop waits for: the GUI page `page` on top.
bool onPage(int page);
// What a stop waits for: the location view of `location` with no script running; the hotspot `id`
// picked in the location view.
bool inViewAtRest(int location);
// The location view of `location`, scripts running or not; its loading screen done and waiting for a tap.
bool inView(int location);
bool loadingDone(int location);
bool onHotspot(int id);
// The loading screen of a location, tapped on when it is done.
StoryStop loadingStop(const std::string& name, int location);

// Shorthands for a stop's act, gestures of the player's hands (player_host.h): an ordinary click; the
// button held down, and let go (moved there first when it is more than 2 pixels off). Each one, when
// the act runs, checks that its point (a drag's start) lies on something the picture shows there, and
// a key that the screen names it (tap_targets.h): a touch on nothing fails the test.
std::function<void()> tapAt(int x, int y);
std::function<void()> pressAt(int x, int y);
std::function<void()> releaseAt(int x, int y);
// The stylus on a point of a scrolling scene: x in the scene (where the point is on the screen while
// the view is at the scene's left end), y on the screen; placed where the view shows it when acting.
std::function<void()> tapAtScene(int x, int y);
std::function<void()> pressAtScene(int x, int y);
std::function<void()> releaseAtScene(int x, int y);
// The stylus held at (x, y), moved to (toX, toY) over a third of a second and let go there.
std::function<void()> dragAt(int x, int y, int toX, int toY);
// A key held for a few frames.
std::function<void()> pressKey(SDLKey key);
// The act with its touches and keys unchecked (tap_targets.h): only where the player is stuck, each
// use marked "// stuck: <why>", or where a touch off every control is what its test is about.
std::function<void()> unchecked(std::function<void()> act);
// The window closed.
std::function<void()> closeWindow();
