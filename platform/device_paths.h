// Windows CE paths ("\Quorvex\Tidewatch\TIDEWATCH.exe") on Linux: the device's file system lies
// under one root folder of the host, and no device path can name anything outside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The folder names of a device path, as host (UTF-8) names. Both '\' and '/' separate, repeated
// separators count once, and the path is taken from the root, as the device has no current
// folder. Nothing when a name is "." or ".." or holds a zero, or the text is not valid UTF-16.
std::optional<std::vector<std::string>> devicePathNames(std::u16string_view devicePath);

class DevicePaths {
public:
    explicit DevicePaths(std::string rootFolder) : m_rootFolder(std::move(rootFolder)) {}

    // The root from TIDEWATCH_DEVICE_ROOT, else "tidewatch/device" in the user's data folder.
    static DevicePaths fromEnvironment();

    const std::string& rootFolder() const { return m_rootFolder; }

    // The host path of a device path; nothing when the path is not a valid device path or there is
    // no root.
    std::optional<std::string> hostPath(std::u16string_view devicePath) const;

private:
    std::string m_rootFolder;
};

// A folder setting from the environment, else `name` in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share); empty when neither is known.
std::string folderFromEnvironment(const char* variable, std::string_view name);
