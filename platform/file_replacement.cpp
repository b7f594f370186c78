#include "platform/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

bool syncFileToDisk(std::FILE* file) {
    if (file == nullptr || std::fflush(file) != 0) {
        return false;
    }
    return fsync(fileno(file)) == 0;
}

bool replaceFile(const char* temporaryPath, const char* path) {
    if (std::rename(temporaryPath, path) != 0) {
        return false;
    }
    // The rename lives in the folder's own data: without this a power cut can still undo it.
    std::string folder(path);
    std::size_t separator = folder.find_last_of('/');
    folder = separator == std::string::npos ? std::string(".") : folder.substr(0, separator + 1);
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
    return true;
}

void removeFile(const char* path) { std::remove(path); }
