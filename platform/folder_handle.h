// Host folders opened one name at a time from a root without following links, so that a link
// planted inside the device's tree can never carry a search, a deletion or a removal outside it.
#pragma once

#include <span>
#include <string>
#include <vector>

class FolderHandle {
public:
    FolderHandle() = default;
    explicit FolderHandle(int descriptor) : m_descriptor(descriptor) {}
    FolderHandle(FolderHandle&& other) noexcept : m_descriptor(other.m_descriptor) { other.m_descriptor = -1; }
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();

    // Opens `rootFolder` (which may itself be a link: it is configured, not found), then each of
    // `names` inside the previous one; closed when any of them is missing, not a folder or a link.
    static FolderHandle openBelow(const std::string& rootFolder, std::span<const std::string> names);

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }

    // The names of the folder's entries, without "." and "..".
    std::vector<std::string> entryNames() const;

private:
    int m_descriptor = -1;
};

// Removes the entry `name` of `folder`: a file or a link is unlinked (a link's target is left
// alone), a folder is emptied the same way and then removed. False when anything stays.
bool removeTree(const FolderHandle& folder, const std::string& name);
