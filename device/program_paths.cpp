/*
 * Derives the program's folder from its own file path and fills four fixed global buffers from it.
 * initProgramPaths clears them first and copies only after every check has passed, so any result
 * other than Filled leaves them all empty.
 */
#include "device/program_paths.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/system_status.h"
#include "platform/utf16_text.h"

char16_t modulePath[kPathCapacity];
char programFolder[kPathCapacity];
char archivePath[kPathCapacity];
char recordStoreFolder[kPathCapacity];

ProgramPathsResult initProgramPaths(ModulePath& source) {
    std::memset(modulePath, 0, sizeof modulePath);
    std::memset(programFolder, 0, sizeof programFolder);
    std::memset(archivePath, 0, sizeof archivePath);
    std::memset(recordStoreFolder, 0, sizeof recordStoreFolder);

    const std::optional<std::u16string> programFile = source.programFilePath();
    if (!programFile) {
        return ProgramPathsResult::Unknown;
    }
    // Accepts both kinds of slash and keeps the last one, so file names can be appended directly:
    // "/opt/game/run" gives "/opt/game/". A path without a slash gives an empty folder.
    const size_t lastSeparator = programFile->find_last_of(u"/\\");
    const std::u16string folder =
        lastSeparator == std::u16string::npos ? std::u16string() : programFile->substr(0, lastSeparator + 1);
    const std::optional<std::string> hostFolder = utf8FromUtf16(folder);
    if (!hostFolder) {
        return ProgramPathsResult::Unknown;
    }
    // The longest of the three byte paths is the archive's.
    if (folder.size() + 1 > kPathCapacity || hostFolder->size() + sizeof kArchiveName > kPathCapacity) {
        return ProgramPathsResult::TooLong;
    }
    std::memcpy(modulePath, folder.data(), folder.size() * sizeof(char16_t));
    std::memcpy(programFolder, hostFolder->data(), hostFolder->size());
    std::memcpy(archivePath, hostFolder->data(), hostFolder->size());
    // The size of kArchiveName includes its terminator; the other three copies rely on the zeros
    // written above.
    std::memcpy(archivePath + hostFolder->size(), kArchiveName, sizeof kArchiveName);
    std::memcpy(recordStoreFolder, hostFolder->data(), hostFolder->size());
    return ProgramPathsResult::Filled;
}
