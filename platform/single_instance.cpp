#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

FileSingleInstanceLock::~FileSingleInstanceLock() {
    if (m_descriptor >= 0) {
        close(m_descriptor);
    }
}

// scripts/run-game.sh looks for a running copy at this same path: the two change together.
std::string FileSingleInstanceLock::defaultPath() {
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeFolder != nullptr && runtimeFolder[0] == '/') {
        return std::string(runtimeFolder) + "/tidewatch.lock";
    }
    return "/tmp/tidewatch-" + std::to_string(getuid()) + ".lock";
}

bool FileSingleInstanceLock::acquire() {
    if (m_descriptor >= 0) {
        return true;
    }
    // No links followed: in a shared /tmp another user could otherwise point the name elsewhere.
    const int descriptor = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        // Without a lock file nothing can tell a second copy; the program runs as the device would.
        return true;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    return true;
}
