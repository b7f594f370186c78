// The device registry. On Linux it is a small tree of files under its own root folder: a root key
// is a folder named like the key ("HKEY_LOCAL_MACHINE"), every key below it a folder, and a key's
// values the files in its folder.
#pragma once

#include <string>
#include <string_view>
#include <utility>

enum class RegistryRootKey { LocalMachine };

class Registry {
public:
    virtual ~Registry() = default;
    // Deletes a key ("Software\Quorvex\Tidewatch") with its values and every key below it, as
    // RegDeleteKeyW does on the device. False when the key does not exist or something stays.
    virtual bool deleteKey(RegistryRootKey root, std::u16string_view subKey) = 0;
};

class FileTreeRegistry final : public Registry {
public:
    explicit FileTreeRegistry(std::string rootFolder) : m_rootFolder(std::move(rootFolder)) {}

    // The root from TIDEWATCH_REGISTRY_ROOT, else "tidewatch/registry" in the user's data folder.
    static FileTreeRegistry fromEnvironment();

    // Links inside the tree are removed, never followed.
    bool deleteKey(RegistryRootKey root, std::u16string_view subKey) override;

private:
    std::string m_rootFolder;
};
