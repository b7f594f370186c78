// File search, file deletion and folder removal on device paths, as FindFirstFileW / FindNextFileW,
// DeleteFileW and RemoveDirectoryW do them on the device.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device_paths.h"

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The names of the entries of a folder that match the last name of `searchPattern`
    // ("\Games\*.*"): files, folders and links alike, without "." and "..". Empty when nothing
    // matches or the folder cannot be opened.
    virtual std::vector<std::u16string> findEntries(std::u16string_view searchPattern) = 0;

    // Deletes a file; a link is removed itself, never its target. A folder is not a file.
    virtual bool deleteFile(std::u16string_view path) = 0;

    // Removes a folder, which succeeds only while it is empty; a link is not a folder.
    virtual bool removeDirectory(std::u16string_view path) = 0;
};

// Linux: the device's tree under the root of `paths`. No link on the way to an entry is followed,
// so nothing outside the root is ever searched, deleted or removed. Host names that no device name
// can spell (not UTF-8, or holding '\') are not found.
class HostFileSystem final : public FileSystem {
public:
    explicit HostFileSystem(DevicePaths paths) : m_paths(std::move(paths)) {}

    std::vector<std::u16string> findEntries(std::u16string_view searchPattern) override;
    bool deleteFile(std::u16string_view path) override;
    bool removeDirectory(std::u16string_view path) override;

private:
    DevicePaths m_paths;
};

// The device's wildcards: '*' matches any run of characters, '?' exactly one, and a pattern ending
// in ".*" also matches without that ending, so that "*.*" matches every name, dotted or not.
bool matchesWildcard(std::u16string_view name, std::u16string_view pattern);
