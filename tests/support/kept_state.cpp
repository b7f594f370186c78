/*
 * Walks the object graph breadth-first from the application's roots, copies the raw bytes of what
 * it finds, and writes those copies back in place. The list from reachableObjects() feeds
 * imagePixels(), which can name pixel arrays to leave out, and copyContents(), whose result runs
 * parallel to the list. Copying and restoring both ask contentsOf() for the address at that
 * moment. Statics records are copied separately and matched by registration index.
 */
#include "tests/support/kept_state.h"

#include <cstring>

#include "device/lcdui.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "runtime/virtual_memory_manager.h"

namespace {

// Relies on the array class ids forming one unbroken range from ObjectArray to DoubleArray.
bool isArray(const Object* object) {
    return object->m_classId >= ClassId::ObjectArray && object->m_classId <= ClassId::DoubleArray;
}

}  // namespace

std::vector<Object*> keptstate::reachableObjects() {
    Application* application = Application::getInstance();
    StaticClass* statics = application->m_staticClass;
    std::vector<Object*> found;
    std::unordered_set<Object*> seen;
    // An object is marked as seen when it is first found, not when it is scanned, so cycles end
    // and shared objects are listed once.
    auto visit = [&](Object* object) {
        if (object != nullptr && seen.insert(object).second) {
            found.push_back(object);
        }
    };
    for (int32_t i = 0; i < statics->m_referenceStaticCount; ++i) {
        visit(*statics->m_referenceStatics[i]);
    }
    visit(statics->m_stringConstants);
    // The casts give the braced list a single element type, Object*, which its deduction needs.
    for (Object* root : {application->m_midlet, application->m_currentDisplayable, application->m_screenImage,
                         application->m_screenGraphics, static_cast<Object*>(application->m_stringBuffer),
                         static_cast<Object*>(application->m_pendingException)}) {
        visit(root);
    }
    // The result doubles as the work queue. The loop goes by index because visit() may grow the
    // vector, which would invalidate iterators.
    for (std::size_t next = 0; next < found.size(); ++next) {
        Object* object = found[next];
        if (object->m_classId == ClassId::ObjectArray) {
            auto* array = static_cast<ObjectArray*>(object);
            for (int32_t i = 0; array->m_data != nullptr && i < array->length; ++i) {
                visit((*array)[i]);
            }
        } else if (object->m_classId < kClassCount) {
            // The class id indexes m_classes, hence the bound above; the reference offsets are in
            // bytes from the start of the object, header included.
            const Class& record = statics->m_classes[object->m_classId];
            for (int32_t i = 0; i < record.m_referenceCount; ++i) {
                visit(*reinterpret_cast<Object**>(reinterpret_cast<char*>(object) + record.m_referenceOffsets[i]));
            }
        }
    }
    return found;
}

std::pair<uint8_t*, std::size_t> keptstate::contentsOf(Object* object) {
    if (isArray(object)) {
        auto* array = static_cast<Array*>(object);
        // With 4-byte elements, a length of 3 gives 12 bytes; a length of zero or less gives 0.
        const std::size_t bytes =
            array->length > 0 ? static_cast<std::size_t>(array->length) * Array::elementSizeOf(object->m_classId) : 0;
        return {static_cast<uint8_t*>(array->m_data), array->m_data != nullptr ? bytes : 0};
    }
    const int32_t block = Application::getInstance()->m_objectHeap->blockSize(object);
    // Returning early for a block no larger than the header also keeps the unsigned subtraction
    // below from wrapping round.
    if (object->m_classId == ClassId::String || block <= static_cast<int32_t>(sizeof(Object))) {
        return {nullptr, 0};
    }
    return {reinterpret_cast<uint8_t*>(object) + sizeof(Object), static_cast<std::size_t>(block) - sizeof(Object)};
}

std::unordered_set<Object*> keptstate::imagePixels(const std::vector<Object*>& objects, bool drawnInto) {
    std::unordered_set<Object*> pixels;
    for (Object* object : objects) {
        if (object->m_classId == ClassId::javax_microedition_lcdui_Image) {
            auto* image = static_cast<javax_microedition_lcdui_Image*>(object);
            if ((image->m_mutable != 0) == drawnInto && image->m_pixels != nullptr) {
                pixels.insert(image->m_pixels);
            }
        }
    }
    return pixels;
}

std::vector<keptstate::Bytes> keptstate::copyContents(const std::vector<Object*>& objects,
                                                      const std::unordered_set<Object*>& left) {
    std::vector<Bytes> contents;
    contents.reserve(objects.size());
    for (Object* object : objects) {
        if (left.count(object) != 0) {
            // The empty entry keeps index i of the result belonging to object i, and
            // putContentsBack() then leaves that object untouched.
            contents.emplace_back();
            continue;
        }
        const auto [at, bytes] = contentsOf(object);
        contents.emplace_back(at, at + bytes);
    }
    return contents;
}

void keptstate::putContentsBack(Object* object, const Bytes& contents) {
    if (!contents.empty()) {
        // The length comes from the copy, so the object must still have at least that many bytes
        // of contents.
        std::memcpy(contentsOf(object).first, contents.data(), contents.size());
    }
}

std::vector<keptstate::Bytes> keptstate::copyStaticsRecords() {
    std::vector<Bytes> records;
    for (int32_t i = 0; i < registeredStaticsRecordCount(); ++i) {
        const StaticsRecord& record = registeredStaticsRecord(i);
        const auto* bytes = static_cast<const uint8_t*>(record.record);
        records.emplace_back(bytes, bytes + record.size);
    }
    return records;
}

void keptstate::putStaticsRecordsBack(const std::vector<Bytes>& records) {
    for (int32_t i = 0; i < registeredStaticsRecordCount(); ++i) {
        const StaticsRecord& record = registeredStaticsRecord(i);
        // Needs the same records registered in the same order as when they were copied, since the
        // index and the record's current size decide what is read.
        std::memcpy(record.record, records[static_cast<std::size_t>(i)].data(), record.size);
    }
}
