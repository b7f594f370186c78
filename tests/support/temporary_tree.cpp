/*
 * Makes a uniquely named folder that lives as long as its object, writes files, and flattens a
 * tree into a map that can be compared whole.
 */
#include "tests/support/temporary_tree.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "tidewatch-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real name only after this
    // succeeds.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the program.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

Manifest manifestOf(const fs::path& folder) {
    Manifest manifest;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        // Links are tested first because is_directory follows them: a link to a folder would be
        // recorded as "folder".
        if (entry.is_symlink()) {
            manifest[name] = "link:" + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            manifest[name] = "folder";
        } else {
            std::ifstream file(entry.path(), std::ios::binary);
            manifest[name] = "file:" + std::string(std::istreambuf_iterator<char>(file), {});
        }
    }
    return manifest;
}

void writeFile(const fs::path& path, std::string_view contents) {
    fs::create_directories(path.parent_path());
    // Opening truncates, so an existing file's contents are replaced.
    std::ofstream file(path, std::ios::binary);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}
