/*
 * Searches, deletes and removes entries by opening the parent folder first and then acting on the
 * last name relative to that descriptor. All three operations share openEntry, so a bad path, the
 * root itself or a parent that cannot be opened ends each of them the same way, with no result or
 * false. A search treats the last name as a pattern and compares it in UTF-16 with the folder's
 * listing.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <span>

#include "platform/folder_handle.h"
#include "platform/utf16_text.h"

namespace {

bool matchesPlainWildcard(std::u16string_view name, std::u16string_view pattern) {
    // Greedy matching that returns to the last '*' on a mismatch: linear in practice, no recursion.
    size_t nameIndex = 0;
    size_t patternIndex = 0;
    size_t starPattern = std::u16string_view::npos;
    size_t starName = 0;
    while (nameIndex < name.size()) {
        // Tested before the literal comparison, because a host name may itself hold a '*', which
        // must not use up the pattern's wildcard.
        if (patternIndex < pattern.size() && pattern[patternIndex] == u'*') {
            starPattern = patternIndex++;
            starName = nameIndex;
        } else if (patternIndex < pattern.size() && (pattern[patternIndex] == u'?' || pattern[patternIndex] == name[nameIndex])) {
            ++nameIndex;
            ++patternIndex;
        } else if (starPattern != std::u16string_view::npos) {
            // Lets the last '*' swallow one more character and tries again: "aab" against "*ab"
            // fails at the second 'a', restarts there with starName 1 and then matches.
            patternIndex = starPattern + 1;
            nameIndex = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can match nothing, may remain in the pattern.
    while (patternIndex < pattern.size() && pattern[patternIndex] == u'*') {
        ++patternIndex;
    }
    return patternIndex == pattern.size();
}

// An entry's parent folder, opened without following links, and the entry's own name.
struct OpenedEntry {
    FolderHandle parent;
    std::string name;
};

std::optional<OpenedEntry> openEntry(const DevicePaths& paths, std::u16string_view devicePath) {
    std::optional<std::vector<std::string>> names = devicePathNames(devicePath);
    // The root has no name inside a parent folder, so it can be neither searched for nor removed.
    if (!names || names->empty()) {
        return std::nullopt;
    }
    const std::span<const std::string> parentNames(names->data(), names->size() - 1);
    FolderHandle parent = FolderHandle::openBelow(paths.rootFolder(), parentNames);
    if (!parent.isOpen()) {
        return std::nullopt;
    }
    return OpenedEntry{std::move(parent), names->back()};
}

}  // namespace

bool matchesWildcard(std::u16string_view name, std::u16string_view pattern) {
    if (matchesPlainWildcard(name, pattern)) {
        return true;
    }
    // "README" fails against "*.*" for want of a dot, but matches the shortened pattern "*".
    return pattern.ends_with(u".*") && matchesPlainWildcard(name, pattern.substr(0, pattern.size() - 2));
}

std::vector<std::u16string> HostFileSystem::findEntries(std::u16string_view searchPattern) {
    std::vector<std::u16string> found;
    // Wildcards are ordinary characters to the path splitter: "\Games\*.*" opens "Games" and
    // leaves "*.*" as the entry's name.
    std::optional<OpenedEntry> folder = openEntry(m_paths, searchPattern);
    if (!folder) {
        return found;
    }
    // Back to UTF-16, so that '?' stands for one UTF-16 unit and not for one byte of a longer
    // UTF-8 sequence.
    const std::optional<std::u16string> pattern = utf16FromUtf8(folder->name);
    if (!pattern) {
        return found;
    }
    for (const std::string& hostName : folder->parent.entryNames()) {
        std::optional<std::u16string> name = utf16FromUtf8(hostName);
        if (name && name->find(u'\\') == std::u16string::npos && matchesWildcard(*name, *pattern)) {
            found.push_back(std::move(*name));
        }
    }
    return found;
}

bool HostFileSystem::deleteFile(std::u16string_view path) {
    std::optional<OpenedEntry> entry = openEntry(m_paths, path);
    // unlink removes a link itself and refuses a folder (EISDIR).
    return entry && unlinkat(entry->parent.descriptor(), entry->name.c_str(), 0) == 0;
}

bool HostFileSystem::removeDirectory(std::u16string_view path) {
    std::optional<OpenedEntry> entry = openEntry(m_paths, path);
    // rmdir refuses a link (ENOTDIR), so the link's target is never reached.
    return entry && unlinkat(entry->parent.descriptor(), entry->name.c_str(), AT_REMOVEDIR) == 0;
}
