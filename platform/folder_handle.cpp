/*
 * Walks, lists and deletes host folders through open descriptors instead of whole path strings.
 * Each step is relative to a folder already held open, so renaming a folder higher up cannot
 * redirect it. A handle owns its descriptor, with -1 for closed, and passes it on only by moving.
 * removeTree combines these parts, going down depth first.
 */
#include "platform/folder_handle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        if (m_descriptor >= 0) {
            close(m_descriptor);
        }
        m_descriptor = other.m_descriptor;
        // The source gives up the descriptor; otherwise its destructor would close the folder this
        // handle now owns.
        other.m_descriptor = -1;
    }
    return *this;
}

FolderHandle::~FolderHandle() {
    if (m_descriptor >= 0) {
        close(m_descriptor);
    }
}

FolderHandle FolderHandle::openBelow(const std::string& rootFolder, std::span<const std::string> names) {
    if (rootFolder.empty()) {
        return {};
    }
    FolderHandle folder(open(rootFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const std::string& name : names) {
        if (!folder.isOpen()) {
            break;
        }
        // openat runs before the assignment closes the previous folder, so the descriptor it
        // starts from is still valid. A failure stores -1, which stops the loop on the next name.
        folder = FolderHandle(openat(folder.descriptor(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return folder;
}

std::vector<std::string> FolderHandle::entryNames() const {
    std::vector<std::string> names;
    if (!isOpen()) {
        return names;
    }
    // A fresh open of the same folder, so the listing has its own position and closes on its own.
    const int listing = openat(m_descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return names;
    }
    DIR* directory = fdopendir(listing);
    if (directory == nullptr) {
        // fdopendir takes over the descriptor only when it succeeds; after that, closedir closes
        // it.
        close(listing);
        return names;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(directory);
    return names;
}

bool removeTree(const FolderHandle& folder, const std::string& name) {
    struct stat status {};
    if (!folder.isOpen() || fstatat(folder.descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    // The status describes the link itself, so a link to a folder is unlinked here and never
    // entered.
    if (!S_ISDIR(status.st_mode)) {
        return unlinkat(folder.descriptor(), name.c_str(), 0) == 0;
    }
    const FolderHandle inner(openat(folder.descriptor(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    bool removedAll = inner.isOpen();
    // The names are all collected before the first deletion, so removing entries cannot disturb
    // the listing.
    for (const std::string& innerName : inner.entryNames()) {
        // The call stands left of && so that the remaining entries are still removed after one has
        // failed.
        removedAll = removeTree(inner, innerName) && removedAll;
    }
    return removedAll && unlinkat(folder.descriptor(), name.c_str(), AT_REMOVEDIR) == 0;
}
