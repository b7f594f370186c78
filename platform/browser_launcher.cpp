#include "platform/browser_launcher.h"

#include <spawn.h>
#include <sys/types.h>

#include <optional>

#include "platform/utf16_text.h"

extern char** environ;

bool SpawnBrowserLauncher::openUrl(std::u16string_view url) {
    std::optional<std::string> argument = utf8FromUtf16(url);
    if (!argument) {
        return false;
    }
    posix_spawn_file_actions_t fileActions;
    if (posix_spawn_file_actions_init(&fileActions) != 0) {
        return false;
    }
    posix_spawn_file_actions_addclosefrom_np(&fileActions, 3);
    char* arguments[] = {m_program.data(), argument->data(), nullptr};
    pid_t process = 0;
    // glibc reports a program that cannot be found or run here, not as an exit status of the child.
    const int result = posix_spawnp(&process, m_program.c_str(), &fileActions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&fileActions);
    return result == 0;
}
