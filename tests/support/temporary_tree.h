// A temporary folder for a test's device tree and registry, and a manifest of everything in it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Every entry below a folder, links not followed: relative path -> "folder", "file:<contents>"
// or "link:<target>".
using Manifest = std::map<std::string, std::string>;
Manifest manifestOf(const std::filesystem::path& folder);

// Writes a file, making its folders first.
void writeFile(const std::filesystem::path& path, std::string_view contents);
