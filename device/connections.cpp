#include "device/connections.h"

#include <string>

#include "device/app_shell.h"
#include "device/midlet.h"
#include "platform/browser_launcher.h"
#include "runtime/java_io.h"
#include "runtime/string.h"

namespace {

SpawnBrowserLauncher& desktopBrowser() {
    static SpawnBrowserLauncher browser;
    return browser;
}

PlatformRequestServices& services() {
    static PlatformRequestServices current{&desktopBrowser(), endProgramProcess};
    return current;
}

}  // namespace

void setPlatformRequestServices(const PlatformRequestServices& replacement) { services() = replacement; }

void resetPlatformRequestServices() { services() = {&desktopBrowser(), endProgramProcess}; }

// ---------------------------------------------------------------------------------------------
// Connector
// ---------------------------------------------------------------------------------------------

Object* javax_microedition_io_Connector::open(String*, int32_t) { return nullptr; }

Object* javax_microedition_io_Connector::open(String* name) { return open(name, READ_WRITE); }

java_io_InputStream* javax_microedition_io_Connector::openInputStream(String* name) {
    Object* connection = open(name, READ);
    const void** input =
        connection != nullptr ? callQueryInterface(connection, ClassId::javax_microedition_io_InputConnection) : nullptr;
    if (input == nullptr) {
        return nullptr;
    }
    return static_cast<const javax_microedition_io_InputConnection_Interface*>(*input)->openInputStream(input);
}

java_io_OutputStream* javax_microedition_io_Connector::openOutputStream(String* name) {
    Object* connection = open(name, WRITE);
    const void** output =
        connection != nullptr ? callQueryInterface(connection, ClassId::javax_microedition_io_OutputConnection) : nullptr;
    if (output == nullptr) {
        return nullptr;
    }
    return static_cast<const javax_microedition_io_OutputConnection_Interface*>(*output)->openOutputStream(output);
}

java_io_DataInputStream* javax_microedition_io_Connector::openDataInputStream(String* name) {
    java_io_InputStream* in = openInputStream(name);
    return in != nullptr ? java_io_DataInputStream::make(in) : nullptr;
}

java_io_DataOutputStream* javax_microedition_io_Connector::openDataOutputStream(String* name) {
    java_io_OutputStream* out = openOutputStream(name);
    return out != nullptr ? java_io_DataOutputStream::make(out) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The platform request
// ---------------------------------------------------------------------------------------------

bool javax_microedition_midlet_MIDlet::platformRequest(javax_microedition_midlet_MIDlet*, String* url) {
    // The device's command line held the URL and its zero in 200 units: a longer one would reach
    // the browser cut short, so it is refused whole.
    if (url == nullptr || url->length() >= kPlatformRequestUrlCapacity) {
        return false;
    }
    // Copied out now: the shell's close below takes the heaps down.
    // Like the command line, the URL ends at its first zero unit.
    std::u16string text(url->m_chars, static_cast<std::size_t>(url->length()));
    text = text.substr(0, text.find(u'\0'));
    // The opener would read a leading "-" as one of its own options.
    if (!text.empty() && text.front() == u'-') {
        return false;
    }
    const PlatformRequestServices current = services();
    if (!current.browser->openUrl(text)) {
        return false;
    }
    if (AppShell* shell = AppShell::getInstance()) {
        shell->close();
    }
    current.endProcess(0);
    return true;
}
