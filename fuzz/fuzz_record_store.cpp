// An arbitrary record store: the input is its index file and, cut into three, the files of records
// 1 to 3. The store is opened and every record it lists is read.
#include <cstddef>
#include <cstdint>

#include "device/device_statics.h"
#include "device/record_store.h"
#include "fuzz/fuzz_host.h"
#include "runtime/application.h"
#include "runtime/java_lang.h"
#include "runtime/java_util.h"
#include "runtime/string.h"

namespace {

constexpr FuzzRuntime kRuntime{};

// Every record read opens its file a few times, and the store's size opens every record's: an
// index may list a thousand ids, so only the first ones are read, and the size of a short store.
constexpr int32_t kMostRecordsRead = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Every string constant of the fuzz host is empty, so the files are the name and the name
    // followed by the record id.
    writeProgramFile("store", data, size);
    const std::size_t third = size / 3;
    writeProgramFile("store1", data, third);
    writeProgramFile("store2", data + third, third);
    writeProgramFile("store3", data + 2 * third, size - 2 * third);
    runInput(kRuntime, [] {
        using rms::RecordStore;
        RecordStore* store = RecordStore::openRecordStore(String::fromCString("store"), false);
        Application::getInstance()->m_pendingException = nullptr;
        if (store == nullptr) {
            return;
        }
        const int32_t count = RecordStore::getNumRecords(store);
        for (int32_t i = 0; i < count && i < kMostRecordsRead; ++i) {
            auto* id = static_cast<java_lang_Integer*>(java_util_Vector::elementAt(store->recordIds, i));
            RecordStore::getRecordSize(store, id->value);
            RecordStore::getRecord(store, id->value);
        }
        if (count <= kMostRecordsRead) {
            RecordStore::getSize(store);
        }
    });
    return 0;
}
