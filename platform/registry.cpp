#include "platform/registry.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "platform/device_paths.h"
#include "platform/folder_handle.h"
#include "platform/utf16_text.h"

namespace {

const char* folderOfRootKey(RegistryRootKey root) {
    switch (root) {
        case RegistryRootKey::LocalMachine: return "HKEY_LOCAL_MACHINE";
    }
    return "";
}

// Key names are separated by '\' alone; a name that is no host folder name is refused.
std::optional<std::vector<std::string>> keyNames(std::u16string_view subKey) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= subKey.size()) {
        const size_t end = std::min(subKey.find(u'\\', start), subKey.size());
        const std::optional<std::string> name = utf8FromUtf16(subKey.substr(start, end - start));
        if (!name || name->empty() || *name == "." || *name == ".." ||
            name->find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
            return std::nullopt;
        }
        names.push_back(*name);
        start = end + 1;
    }
    return names;
}

}  // namespace

FileTreeRegistry FileTreeRegistry::fromEnvironment() {
    return FileTreeRegistry(folderFromEnvironment("TIDEWATCH_REGISTRY_ROOT", "registry"));
}

bool FileTreeRegistry::deleteKey(RegistryRootKey root, std::u16string_view subKey) {
    std::optional<std::vector<std::string>> names = keyNames(subKey);
    if (!names) {
        return false;
    }
    names->insert(names->begin(), folderOfRootKey(root));
    const FolderHandle parent =
        FolderHandle::openBelow(m_rootFolder, std::span<const std::string>(names->data(), names->size() - 1));
    // A key is a folder; a file of that name is a value and a link is no key at all.
    struct stat status {};
    if (!parent.isOpen() || fstatat(parent.descriptor(), names->back().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(status.st_mode)) {
        return false;
    }
    return removeTree(parent, names->back());
}
