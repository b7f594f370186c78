// An arbitrary "data.bar": the start-up check looks at it, its index is read, and every entry it
// names is read whole.
#include <cstddef>
#include <cstdint>

#include "device/device_statics.h"
#include "device/resource_archive.h"
#include "fuzz/fuzz_host.h"
#include "runtime/arrays.h"
#include "runtime/string.h"

namespace {

constexpr FuzzRuntime kRuntime{};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    checkArchiveFile(writeProgramFile("data.bar", data, size));
    runInput(kRuntime, [] {
        Class::loadResourceIndex();
        ObjectArray* names = deviceStatics().references.Class_entryNames;
        for (int32_t i = 0; names != nullptr && i < names->length && i < 64; ++i) {
            auto* name = static_cast<String*>((*names)[i]);
            if (name != nullptr) {
                readWholeStream(Class::openArchiveEntry(name));
            }
        }
    });
    return 0;
}
