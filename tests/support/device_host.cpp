/*
 * Runs the device shell against fake services, a temporary program folder and a small scripted
 * MIDlet, so that tests can watch a whole application life cycle. SetUp prepares the paths, clock,
 * debug sink and MIDlet factory; makeShell and startShell then build the shell on top of them. The
 * MIDlet shows a canvas whose callbacks append to the call log in the shared test script, and each
 * turn of the canvas either asks for a repaint or ends the program once the script's frame limit
 * is passed. Input reaches the shell as SDL events pushed into the real queue. main must store the
 * stack base before any test runs, because the shell and the runtime hooks both use it.
 */
#include "tests/support/device_host.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "device/input.h"
#include "device/lcdui.h"
#include "device/midlet.h"
#include "device/program_paths.h"
#include "runtime/arrays.h"
#include "runtime/java_io.h"
#include "runtime/string.h"
#include "runtime/debug.h"
#include "tests/support/fixture_builder.h"

namespace {

// Null until main sets it; it marks the outer end of the stack range that the collector scans for
// references.
const void* hostStackBase = nullptr;

void captureDebugText(const char* text) { capturedDebugText() += text; }

// Works depth first because rmdir removes only empty folders.
void removeTree(const std::string& path) {
    if (DIR* folder = opendir(path.c_str())) {
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            // Following these entries would lead back into the same folder or up into its parent.
            if (name == "." || name == "..") {
                continue;
            }
            const std::string child = path + "/" + name;
            struct stat status{};
            // lstat does not follow links, so a link to a folder is unlinked itself and the
            // contents of its target stay untouched.
            if (lstat(child.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
                removeTree(child);
            } else {
                unlink(child.c_str());
            }
        }
        closedir(folder);
    }
    rmdir(path.c_str());
}

void logCall(const std::string& call) { testGame().calls.push_back(call); }

// ---------------------------------------------------------------------------------------------
// The test MIDlet and canvas
// ---------------------------------------------------------------------------------------------

struct TestCanvas : javax_microedition_lcdui_Canvas {
    const void* m_runnable;  // the Runnable table pointer, first after the header
    int32_t m_frame;

    static constexpr int32_t kClassId = ClassId::Game;
    static const javax_microedition_lcdui_Canvas::VirtualTable virtualTable;
    static const RunnableInterfaceTable runnableTable;

    // Stores the table address inside the object, because an interface reference is the address of
    // this field rather than of the object.
    static void writeInterfaceTables(TestCanvas* self) { self->m_runnable = &runnableTable; }

    // Returns the address of the field, not the table it holds, so that run can work back from it
    // to the canvas.
    static const void** queryInterface(Object* self, int32_t classId) {
        return classId == ClassId::java_lang_Runnable ? &static_cast<TestCanvas*>(self)->m_runnable : nullptr;
    }
    static void keyPressed(javax_microedition_lcdui_Canvas*, int32_t code) { logCall("keyPressed " + std::to_string(code)); }
    static void keyReleased(javax_microedition_lcdui_Canvas*, int32_t code) {
        logCall("keyReleased " + std::to_string(code));
    }
    static void pointerPressed(javax_microedition_lcdui_Canvas*, int32_t x, int32_t y) {
        logCall("pointerPressed " + std::to_string(x) + " " + std::to_string(y));
    }
    static void pointerReleased(javax_microedition_lcdui_Canvas*, int32_t x, int32_t y) {
        logCall("pointerReleased " + std::to_string(x) + " " + std::to_string(y));
    }
    static void pointerDragged(javax_microedition_lcdui_Canvas*, int32_t x, int32_t y) {
        logCall("pointerDragged " + std::to_string(x) + " " + std::to_string(y));
    }
    static void showNotify(javax_microedition_lcdui_Canvas*) { logCall("showNotify"); }
    static void hideNotify(javax_microedition_lcdui_Canvas*) { logCall("hideNotify"); }

    // Fills the whole target image with a pattern that depends on the frame, so a test can tell
    // from the pixels which frame was shown.
    static void paint(javax_microedition_lcdui_Canvas* self, javax_microedition_lcdui_Graphics* g) {
        const int frame = static_cast<TestCanvas*>(self)->m_frame;
        logCall("paint " + std::to_string(frame));
        javax_microedition_lcdui_Image* image = g->m_target;
        auto* pixels = static_cast<uint16_t*>(image->m_pixels->m_data);
        // The stride is in bytes and a pixel takes two, so it is halved to index 16-bit pixels.
        const int32_t stride = image->m_stride / 2;
        for (int32_t y = 0; y < image->m_height; ++y) {
            for (int32_t x = 0; x < image->m_width; ++x) {
                pixels[y * stride + x] = testPixel(frame, x, y);
            }
        }
    }

    static void run(const void** runnable);
};

struct TestMidlet : javax_microedition_midlet_MIDlet {
    static constexpr int32_t kClassId = ClassId::QuorvTDWM;
    static const javax_microedition_midlet_MIDlet::VirtualTable virtualTable;

    // The test MIDlet adds no fields of its own, so registering those of the base class is enough.
    static void registerFields(TestMidlet* self) { javax_microedition_midlet_MIDlet::registerFields(self); }

    static void startApp(javax_microedition_midlet_MIDlet* self) {
        logCall("startApp");
        // If a displayable is already set, a further start keeps it, and with it the canvas's
        // frame count.
        if (Application::getInstance()->m_currentDisplayable != nullptr) {
            return;
        }
        TestCanvas* canvas = newObject<TestCanvas>();
        javax_microedition_lcdui_Display* display = javax_microedition_lcdui_Display::getDisplay(self);
        javax_microedition_lcdui_Display::setCurrent(display, canvas);
    }
    static void pauseApp(javax_microedition_midlet_MIDlet*) { logCall("pauseApp"); }
    // Takes the canvas off the display before announcing the end, in the order a MIDlet would when
    // closing itself.
    static void destroyApp(javax_microedition_midlet_MIDlet* self, bool unconditional) {
        logCall(std::string("destroyApp ") + (unconditional ? "1" : "0"));
        javax_microedition_lcdui_Display::setCurrent(javax_microedition_lcdui_Display::getDisplay(self), nullptr);
        javax_microedition_midlet_MIDlet::notifyDestroyed(self);
    }
};

// The entries are matched by position, so their order has to follow the table's declaration; the
// nested braces fill the tables of the base classes.
const javax_microedition_lcdui_Canvas::VirtualTable TestCanvas::virtualTable = {
    {
        {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, TestCanvas::queryInterface},
        javax_microedition_lcdui_Displayable::getWidth,
        javax_microedition_lcdui_Displayable::getHeight,
    },
    javax_microedition_lcdui_Canvas::emptyHook,
    TestCanvas::keyPressed,
    TestCanvas::keyReleased,
    TestCanvas::pointerPressed,
    TestCanvas::pointerReleased,
    TestCanvas::pointerDragged,
    TestCanvas::showNotify,
    TestCanvas::hideNotify,
    TestCanvas::paint,
};

const RunnableInterfaceTable TestCanvas::runnableTable = {TestCanvas::run};

const javax_microedition_midlet_MIDlet::VirtualTable TestMidlet::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    TestMidlet::startApp,
    TestMidlet::pauseApp,
    TestMidlet::destroyApp,
};

// One frame per turn of the shell's loop, so that the test sees every frame.
void TestCanvas::run(const void** runnable) {
    // The argument points at the m_runnable field, so the canvas has to be recovered from the
    // field's address.
    auto* canvas = objectFromInterface<TestCanvas>(runnable);
    const int frame = ++canvas->m_frame;
    TestGameScript& script = testGame();
    // The hook runs before the limit is tested, so it is also called on the final turn, which ends
    // the program instead of painting.
    if (script.beforeFrame) {
        script.beforeFrame(frame);
    }
    // A negative limit means the canvas keeps running. With a limit of 2, frames 1 and 2 ask for a
    // repaint and the turn numbered 3 calls destroyApp.
    if (script.frames >= 0 && frame > script.frames) {
        auto* midlet = static_cast<javax_microedition_midlet_MIDlet*>(Application::getInstance()->m_midlet);
        javax_microedition_midlet_MIDlet::tableOf(midlet).destroyApp(midlet, true);
        return;
    }
    javax_microedition_lcdui_Canvas::repaint(canvas);
}

Object* makeTestMidlet() { return newObject<TestMidlet>(); }

void pushEvent(SDL_Event& event) { SDL_PushEvent(&event); }

}  // namespace

const void* deviceTestStackBase() { return hostStackBase; }

// A local static is created on first use, so the sink can append to it regardless of the order in
// which files are initialised.
std::string& capturedDebugText() {
    static std::string text;
    return text;
}

void captureDebugOutput() { setDebugSink(captureDebugText); }

// An unset or empty TMPDIR falls back to /tmp. If the folder cannot be created the path stays
// empty, which the destructor takes as nothing to remove.
TemporaryProgramFolder::TemporaryProgramFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/tidewatch-device-XXXXXX";
    // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer with its
    // own terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr) {
        m_path = std::string(buffer.data()) + "/";
    }
}

TemporaryProgramFolder::~TemporaryProgramFolder() {
    if (!m_path.empty()) {
        // The stored path ends in a slash for joining names; it is dropped here because removeTree
        // adds its own.
        removeTree(m_path.substr(0, m_path.size() - 1));
    }
}

void TemporaryProgramFolder::write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so use exists to tell a missing file from
// an empty one.
std::string TemporaryProgramFolder::read(const std::string& name) const {
    std::ifstream input(file(name), std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
}

bool TemporaryProgramFolder::exists(const std::string& name) const { return access(file(name).c_str(), F_OK) == 0; }

// Throws rather than ending the process, so a test can catch the status and carry on.
void throwProcessEnded(int status) { throw ProcessEnded{status}; }

namespace ScriptedInput {

// The members of SDL_Event form a union and each begins with the type, so setting it through the
// button member also sets event.type. Coordinates are unsigned 16-bit values: -1 would arrive as
// 65535.
void press(int x, int y, uint8_t button) {
    SDL_Event event{};
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    pushEvent(event);
}

void release(int x, int y, uint8_t button) {
    SDL_Event event{};
    event.button.type = SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    pushEvent(event);
}

void tap(int x, int y) {
    press(x, y);
    release(x, y);
}

// Only the absolute position is filled in; the relative movement stays 0.
void move(int x, int y, uint8_t buttonsHeld) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.state = buttonsHeld;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    pushEvent(event);
}

// Type and state are set to agree, as in a real event. Modifiers and the unicode value stay 0, so
// only the key symbol identifies the key.
void key(SDLKey key, bool down) {
    SDL_Event event{};
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    pushEvent(event);
}

// The state is SDL's mask of what was gained or lost, such as mouse focus, input focus or
// visibility.
void focus(bool gain, uint8_t state) {
    SDL_Event event{};
    event.active.type = SDL_ACTIVEEVENT;
    event.active.gain = gain ? 1 : 0;
    event.active.state = state;
    pushEvent(event);
}

void orientation(FakeDisplayOrientation& display, int32_t value) {
    // Set before the event is queued, because the event carries no orientation and a handler has
    // to ask the display for it.
    display.m_orientation = value;
    SDL_Event event{};
    event.type = kOrientationChangedEvent;
    pushEvent(event);
}

void quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    pushEvent(event);
}

void windowMessage(WindowHandle window, bool destroyed) {
    SDL_Event event{};
    event.type = SDL_SYSWMEVENT;
    // SDL's queue keeps a copy of the message.
    event.syswm.msg = const_cast<SDL_SysWMmsg*>(FakeWindowSystem::windowMessage(window, destroyed));
    pushEvent(event);
}

void windowDestroyed() { windowMessage(FakeWindowSystem::kGameWindow, true); }

// Peeking leaves the events in the queue. The buffer limits the count to 64, and SDL returns -1 on
// an error.
int queuedEvents() {
    SDL_Event events[64];
    return SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

}  // namespace ScriptedInput

// One script is shared by the canvas, the MIDlet and the tests; SetUp replaces it so that calls
// and limits do not carry over.
TestGameScript& testGame() {
    static TestGameScript script;
    return script;
}

// The sum is cut to 16 bits. Frame 1 at x 2, y 3 gives 62 + 21 + 1009 = 1092.
uint16_t testPixel(int frame, int x, int y) { return static_cast<uint16_t>(x * 31 + y * 7 + frame * 1009); }

void registerTestMidlet() { registerInstanceFactory(ClassId::QuorvTDWM, makeTestMidlet); }

void unregisterTestMidlet() { registerInstanceFactory(ClassId::QuorvTDWM, nullptr); }

// The pitch is in bytes, so the row is found with byte arithmetic before the cast. The surface
// must have 16-bit pixels.
uint16_t surfacePixel(SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const uint16_t*>(row)[x];
}

// The archive holds a single entry, an empty constants pool. Building the string from a range
// keeps zero bytes that a C string would end at.
std::string minimalArchive() {
    Bytes archive = buildArchive({{"constants.bin", buildConstantsPool({})}});
    return std::string(archive.begin(), archive.end());
}

void DeviceTest::SetUp() {
    // The shell reads its resources from the archive in the program's folder.
    m_programFolder.write("data.bar", minimalArchive());
    // All three paths lead into the temporary folder, so record stores written by a test are
    // removed along with it.
    std::snprintf(programFolder, sizeof programFolder, "%s", m_programFolder.path().c_str());
    std::snprintf(recordStoreFolder, sizeof recordStoreFolder, "%s", m_programFolder.path().c_str());
    std::snprintf(archivePath, sizeof archivePath, "%s", m_programFolder.file("data.bar").c_str());
    capturedDebugText().clear();
    captureDebugOutput();
    setCurrentClock(&m_clock);
    testGame() = TestGameScript{};
    registerTestMidlet();
}

void DeviceTest::TearDown() {
    // Closing comes first, while the script, clock and debug sink are still in place for any code
    // that runs during it.
    if (m_shell != nullptr && m_shell->m_application != nullptr) {
        m_shell->close();
    }
    m_shell.reset();
    runtimeHooks().stackBase = deviceTestStackBase;
    unregisterTestMidlet();
    // The clock is a member of the fixture, so the global pointer to it must be dropped before the
    // fixture is destroyed.
    setCurrentClock(nullptr);
    setDebugSink(nullptr);
}

AppShell& DeviceTest::makeShell(DesktopLayout layout) {
    if (m_shell != nullptr && m_shell->m_application != nullptr) {
        m_shell->close();
    }
    // Destroys the old shell first; assigning directly would construct the new one while the old
    // one still existed.
    m_shell.reset();
    m_shell = std::make_unique<AppShell>(m_fakes.services(), layout);
    m_shell->m_stackBase = deviceTestStackBase();
    // Installed again after construction, so that output is captured whatever sink was left by
    // closing the old shell or building the new one.
    captureDebugOutput();
    return *m_shell;
}

AppShell& DeviceTest::startShell(DesktopLayout layout) {
    AppShell& shell = makeShell(layout);
    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and this function
    // must return a reference.
    EXPECT_TRUE(shell.init(kDeviceTestObjectHeapSize, kDeviceTestBufferHeapSize));
    return shell;
}

// Locals must stay on the real stack, where the collector's conservative scan looks for them.
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=0"; }

int main(int argc, char** argv) {
    // The frame of main lies outside those of all the tests it runs, so a scan up to this address
    // covers their locals.
    hostStackBase = __builtin_frame_address(0);
    runtimeHooks().stackBase = deviceTestStackBase;
    // SDL reads these variables when it is initialised, so they are set before any test starts.
    // The dummy drivers need neither a screen nor a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
