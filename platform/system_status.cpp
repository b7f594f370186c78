/*
 * Answers questions about memory and the program's own path from Linux's /proc. The memory methods
 * read the whole of /proc/meminfo afresh at each call and pass the text to the free functions,
 * which pick out one line and work on any text given to them. What cannot be read or parsed comes
 * back as an empty optional, not as zero.
 */
#include "platform/system_status.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/utf16_text.h"

namespace {

// The kB value of a "Name:   1234 kB" line, if the text has that line.
std::optional<uint64_t> meminfoValue(std::string_view meminfo, std::string_view name) {
    size_t start = 0;
    while (start < meminfo.size()) {
        size_t end = meminfo.find('\n', start);
        if (end == std::string_view::npos) {
            end = meminfo.size();
        }
        const std::string_view line = meminfo.substr(start, end - start);
        start = end + 1;
        // The length test comes first, so that line[name.size()] exists. The colon must follow the
        // name directly, so a longer name with the same beginning does not match.
        if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ':') {
            continue;
        }
        uint64_t kilobytes = 0;
        bool digits = false;
        for (char character : line.substr(name.size() + 1)) {
            if (character >= '0' && character <= '9') {
                // Tested before the multiplication by ten, which would otherwise wrap on an
                // absurdly long number.
                if (kilobytes > UINT64_MAX / 10240) {
                    return std::nullopt;
                }
                kilobytes = kilobytes * 10 + static_cast<uint64_t>(character - '0');
                digits = true;
            } else if (digits) {
                // Blanks before the number are skipped; after it the first other character ends
                // it.
                break;
            }
        }
        if (!digits) {
            return std::nullopt;
        }
        // The kernel's kB is 1024 bytes: "MemFree:  2 kB" gives 2048.
        return kilobytes * 1024;
    }
    return std::nullopt;
}

}  // namespace

std::optional<uint64_t> availableBytesFromMeminfo(std::string_view meminfo) {
    if (std::optional<uint64_t> available = meminfoValue(meminfo, "MemAvailable")) {
        return available;
    }
    return meminfoValue(meminfo, "MemFree");
}

std::optional<uint64_t> totalBytesFromMeminfo(std::string_view meminfo) { return meminfoValue(meminfo, "MemTotal"); }

std::optional<uint64_t> ProcMemoryStatus::availablePhysicalBytes() {
    std::ifstream file("/proc/meminfo");
    std::ostringstream text;
    text << file.rdbuf();
    return availableBytesFromMeminfo(text.str());
}

std::optional<uint64_t> ProcMemoryStatus::totalPhysicalBytes() {
    std::ifstream file("/proc/meminfo");
    std::ostringstream text;
    text << file.rdbuf();
    return totalBytesFromMeminfo(text.str());
}

std::optional<std::u16string> ProcModulePath::programFilePath() {
    std::vector<char> buffer(1024);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return std::nullopt;
        }
        // readlink cuts a long path silently and writes no terminator, so a full buffer may hold
        // only part of the path and is tried again at twice the size, up to 65536.
        if (static_cast<size_t>(length) < buffer.size()) {
            return utf16FromUtf8(std::string_view(buffer.data(), static_cast<size_t>(length)));
        }
        if (buffer.size() >= 65536) {
            return std::nullopt;
        }
        buffer.resize(buffer.size() * 2);
    }
}
