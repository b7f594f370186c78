/*
 * Starts a program found under the device root and returns at once, reporting only whether the
 * start worked.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/types.h>

#include <optional>

extern char** environ;

bool SpawnProcessLauncher::startProcess(std::u16string_view programPath) {
    std::optional<std::string> hostPath = m_paths.hostPath(programPath);
    if (!hostPath) {
        return false;
    }
    posix_spawn_file_actions_t fileActions;
    if (posix_spawn_file_actions_init(&fileActions) != 0) {
        return false;
    }
    posix_spawn_file_actions_addclosefrom_np(&fileActions, 3);
    // The program sees its own host path as its only argument; the null ends the list.
    char* arguments[] = {hostPath->data(), nullptr};
    pid_t process = 0;
    // glibc reports a failed exec here, not as an exit status of the child.
    const int result = posix_spawn(&process, hostPath->c_str(), &fileActions, nullptr, arguments, environ);
    // The file actions are needed only during the spawn call and are freed whether it worked or
    // not.
    posix_spawn_file_actions_destroy(&fileActions);
    return result == 0;
}
