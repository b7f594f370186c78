// An arbitrary "app.jad" in a well-formed archive: the MIDlet reads its properties from it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/midlet.h"
#include "fuzz/fuzz_host.h"
#include "runtime/string.h"

namespace {

// Wraps each input as the sole entry of a freshly built archive, writes that out as "data.bar",
// then has a new MIDlet look up one property inside the runtime.
constexpr FuzzRuntime kRuntime{};

// An archive of one entry, "app.jad", holding the input.
std::vector<uint8_t> archiveOf(const uint8_t* data, std::size_t size) {
    const char name[] = "app.jad";
    // Entry count 1, then name length 7, both big-endian 16-bit; the name follows without its
    // terminating zero.
    std::vector<uint8_t> archive = {0, 1, 0, 7};
    archive.insert(archive.end(), name, name + 7);
    // The 8 bytes are the offset and size still to be written: 4 + 7 + 8 = 19, where the data
    // starts.
    auto offset = static_cast<uint32_t>(archive.size() + 8);
    auto length = static_cast<uint32_t>(size);
    for (uint32_t value : {offset, length}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            archive.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    archive.insert(archive.end(), data, data + size);
    return archive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> archive = archiveOf(data, size);
    // Must precede the run: the lambda captures nothing, so the input reaches the MIDlet only
    // through this file.
    writeProgramFile("data.bar", archive.data(), archive.size());
    runInput(kRuntime, [] {
        auto* midlet = newObject<javax_microedition_midlet_MIDlet>();
        if (midlet != nullptr) {
            javax_microedition_midlet_MIDlet::_init_(midlet);
            javax_microedition_midlet_MIDlet::getAppProperty(midlet, String::fromCString("MIDlet-Name"));
        }
    });
    return 0;
}
