// The MIDP connection classes, present only as API surface: Connector opens nothing, so every open
// answers null. And the platform request of the MIDlet, which opens a URL in the browser.
#pragma once

#include <cstdint>

#include "runtime/java_lang.h"

class BrowserLauncher;
struct java_io_InputStream;
struct java_io_OutputStream;
struct java_io_DataInputStream;
struct java_io_DataOutputStream;

struct javax_microedition_io_ConnectionNotFoundException
    : ThrowableClass<ClassId::javax_microedition_io_ConnectionNotFoundException> {};

// The tables behind the InputConnection (71) and OutputConnection (72) interface pointers, the
// Connection operation first. No class of the runtime implements them.
struct javax_microedition_io_InputConnection_Interface {
    void (*close)(const void** self);
    java_io_InputStream* (*openInputStream)(const void** self);
    java_io_DataInputStream* (*openDataInputStream)(const void** self);
};

struct javax_microedition_io_OutputConnection_Interface {
    void (*close)(const void** self);
    java_io_OutputStream* (*openOutputStream)(const void** self);
    java_io_DataOutputStream* (*openDataOutputStream)(const void** self);
};

struct javax_microedition_io_Connector {
    static constexpr int32_t READ = 1;
    static constexpr int32_t WRITE = 2;
    static constexpr int32_t READ_WRITE = 3;

    // Always null: no protocol is served, whatever the name or mode.
    static Object* open(String* name, int32_t mode);
    static Object* open(String* name);
    // Null when there is no connection, or when it does not offer the stream.
    static java_io_InputStream* openInputStream(String* name);
    static java_io_OutputStream* openOutputStream(String* name);
    static java_io_DataInputStream* openDataInputStream(String* name);
    static java_io_DataOutputStream* openDataOutputStream(String* name);
};

// javax_microedition_midlet_MIDlet::platformRequest (declared with the MIDlet) starts the browser
// on the URL, then closes the shell and ends the process. It answers false, and the game goes on,
// when the browser cannot be started, or for a null URL, one that does not fit the device's
// command line, or one that starts with "-" (the opener would take it for an option).
//
// The longest URL a platform request passes on: the device's command line held 200 units with
// its terminating zero.
inline constexpr int32_t kPlatformRequestUrlCapacity = 200;

// What a platform request needs from the system: the browser, and the end of the process once the
// browser has been started. The program's own are the defaults; tests install fakes.
struct PlatformRequestServices {
    BrowserLauncher* browser;
    void (*endProcess)(int status);
};
void setPlatformRequestServices(const PlatformRequestServices& services);
// Back to the desktop's browser opener and the real end of the process.
void resetPlatformRequestServices();

// Short names for the classes above.
namespace io {
using Connector = javax_microedition_io_Connector;
}  // namespace io
