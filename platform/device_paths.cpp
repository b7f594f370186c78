/*
 * Turns device paths into host paths by cutting them into checked names and joining those under a
 * root folder. The cutting is the gate: one refused name voids the whole path, so hostPath never
 * returns a partly translated one. The root itself is settled from environment variables, and an
 * empty root makes hostPath refuse everything.
 */
#include "platform/device_paths.h"

#include <algorithm>
#include <cstdlib>

#include "platform/utf16_text.h"

std::optional<std::vector<std::string>> devicePathNames(std::u16string_view devicePath) {
    std::vector<std::string> names;
    size_t start = 0;
    // "\a\b" has size 4: the starts 0, 1 and 3 give "", "a" and "b", then start becomes 5 and the
    // loop ends.
    while (start <= devicePath.size()) {
        // With no separator left, find_first_of gives npos, the largest size_t, so min picks the
        // end of the text.
        const size_t end = std::min(devicePath.find_first_of(u"\\/", start), devicePath.size());
        const std::u16string_view name = devicePath.substr(start, end - start);
        if (name == u"." || name == u".." || name.find(u'\0') != std::u16string_view::npos) {
            return std::nullopt;
        }
        if (!name.empty()) {
            std::optional<std::string> hostName = utf8FromUtf16(name);
            if (!hostName) {
                return std::nullopt;
            }
            names.push_back(std::move(*hostName));
        }
        start = end + 1;
    }
    return names;
}

DevicePaths DevicePaths::fromEnvironment() { return DevicePaths(folderFromEnvironment("TIDEWATCH_DEVICE_ROOT", "device")); }

std::optional<std::string> DevicePaths::hostPath(std::u16string_view devicePath) const {
    std::optional<std::vector<std::string>> names = devicePathNames(devicePath);
    if (!names || m_rootFolder.empty()) {
        return std::nullopt;
    }
    std::string path = m_rootFolder;
    for (const std::string& name : *names) {
        path += '/';
        path += name;
    }
    return path;
}

std::string folderFromEnvironment(const char* variable, std::string_view name) {
    const char* configured = std::getenv(variable);
    // A variable that is set but empty counts as unset.
    if (configured != nullptr && *configured != '\0') {
        return configured;
    }
    std::string dataFolder;
    if (const char* xdgData = std::getenv("XDG_DATA_HOME"); xdgData != nullptr && *xdgData != '\0') {
        dataFolder = xdgData;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        dataFolder = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    return dataFolder + "/tidewatch/" + std::string(name);
}
