// The registry of collectable objects and the mark-and-sweep collector.
//
// Objects live in heap 0 and never move; what they own (array elements, string characters) lives in
// heap 1, which may move any block inside any heap-1 allocation.
//
// Roots of a collection, marked in this order:
// 1. the reference statics of the StaticClass (each entry is the address of a static field);
// 2. the ObjectArray of string constants;
// 3. the first five fields of the Application (MIDlet, current displayable, screen image, screen
//    graphics, shared string buffer), and the pending exception;
// 4. the native stack, scanned conservatively from the scanning routine's frame up to the stack base
//    that the host registers (callee-saved registers are spilled into the frame first). Any word that
//    points into a registered heap-0 object, at its start or inside it, keeps that object alive. The
//    scan runs before the collector walks its registry, so the collector's own frames hold no object
//    addresses when it reads the stack;
// 5. with flag 8, the newest registered object (an allocation in progress).
// Anything else is collected: an object held only by native heap memory (a std::vector, a malloc'd
// list, another thread) is invisible to the collector and is freed.
//
// A collection can start inside any allocation, so native code keeps every object it still needs in
// a local (on the stack) and re-reads payload pointers after every call that can allocate. Destroy
// slots run during the sweep; an allocation they make never starts a nested collection.
#include "runtime/object_manager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "runtime/translated.h"
#include "runtime/virtual_memory_manager.h"

namespace {

constexpr int32_t kFirstRegistryCapacity = 512;

VirtualMemoryManager* objectHeap() {
    Application* application = Application::getInstance();
    return application != nullptr ? application->m_objectHeap : nullptr;
}

VirtualMemoryManager* bufferHeap() {
    Application* application = Application::getInstance();
    return application != nullptr ? application->m_bufferHeap : nullptr;
}

// The Class record of a live object's class id, indexed directly; null for ids outside the table.
Class* classRecordOf(const Object* object, const StaticClass* statics) {
    if (statics == nullptr || object->m_classId >= kClassCount) {
        return nullptr;
    }
    return const_cast<Class*>(&statics->m_classes[object->m_classId]);
}

}  // namespace

ObjectManager::ObjectManager(Application* application) : m_application(application) {
    std::memset(m_markStack, 0, sizeof m_markStack);
    VirtualMemoryManager* heap = application != nullptr ? application->m_objectHeap : nullptr;
    if (heap != nullptr && heap->m_heapSize > 0) {
        std::size_t words = static_cast<std::size_t>(heap->m_heapSize) / kWordSize;
        m_objectStartWords = (words + 63) / 64;
        m_objectStarts = static_cast<uint64_t*>(std::calloc(m_objectStartWords, sizeof(uint64_t)));
    }
}

ObjectManager::~ObjectManager() {
    std::free(m_objects);
    std::free(m_objectStarts);
    std::free(m_overflowFrames);
    std::free(m_stackCandidates);
}

void ObjectManager::setStartBit(const Object* object, bool set) {
    VirtualMemoryManager* heap = m_application != nullptr ? m_application->m_objectHeap : nullptr;
    if (m_objectStarts == nullptr || heap == nullptr || !heap->contains(object)) {
        return;
    }
    std::size_t word = static_cast<std::size_t>(reinterpret_cast<const char*>(object) - heap->m_base) / kWordSize;
    uint64_t bit = uint64_t{1} << (word % 64);
    if (set) {
        m_objectStarts[word / 64] |= bit;
    } else {
        m_objectStarts[word / 64] &= ~bit;
    }
}

void ObjectManager::registerObject(Object* object) {
    if (m_count + 1 > m_capacity) {
        int32_t capacity = m_capacity == 0 ? kFirstRegistryCapacity : m_capacity * 2;
        auto* grown = static_cast<Object**>(std::calloc(static_cast<std::size_t>(capacity), sizeof(Object*)));
        if (grown == nullptr) {
            debugPrint("Malloc returned null");
            fatalError();
            return;
        }
        if (m_objects != nullptr) {
            std::memcpy(grown, m_objects, static_cast<std::size_t>(m_count) * sizeof(Object*));
            std::free(m_objects);
        }
        m_objects = grown;
        m_capacity = capacity;
    }
    m_objects[m_count++] = object;
    setStartBit(object, true);
}

Object* ObjectManager::findObjectContaining(const void* address) const {
    VirtualMemoryManager* heap = m_application != nullptr ? m_application->m_objectHeap : nullptr;
    if (m_objectStarts == nullptr || heap == nullptr || !heap->contains(address)) {
        return nullptr;
    }
    std::size_t word = static_cast<std::size_t>(static_cast<const char*>(address) - heap->m_base) / kWordSize;
    std::size_t index = word / 64;
    // Bits at or below the word's own.
    uint64_t bits = m_objectStarts[index] & (~uint64_t{0} >> (63 - word % 64));
    while (bits == 0) {
        if (index == 0) {
            return nullptr;
        }
        bits = m_objectStarts[--index];
    }
    std::size_t startWord = index * 64 + (63 - static_cast<std::size_t>(__builtin_clzll(bits)));
    char* start = heap->m_base + startWord * kWordSize;
    if (static_cast<const char*>(address) >= start + heap->blockSize(start)) {
        return nullptr;
    }
    return reinterpret_cast<Object*>(start);
}

bool ObjectManager::pushMarkFrame(Object* object, int32_t nextIndex) {
    if (m_markDepth == kMarkStackDepth - 1 && !m_reportedDeepChain) {
        // A chain deeper than the inline stack: reported once, then marked on with more frames.
        m_reportedDeepChain = true;
        debugPrint("\n");
        fatalError();
    }
    MarkFrame* frame;
    if (m_markDepth < kMarkStackDepth) {
        frame = &m_markStack[m_markDepth];
    } else {
        int32_t overflowIndex = m_markDepth - kMarkStackDepth;
        if (overflowIndex >= m_overflowCapacity) {
            int32_t capacity = m_overflowCapacity == 0 ? kMarkStackDepth : m_overflowCapacity * 2;
            auto* grown = static_cast<MarkFrame*>(std::realloc(m_overflowFrames, static_cast<std::size_t>(capacity) * sizeof(MarkFrame)));
            if (grown == nullptr) {
                return false;
            }
            m_overflowFrames = grown;
            m_overflowCapacity = capacity;
        }
        frame = &m_overflowFrames[overflowIndex];
    }
    frame->object = object;
    frame->nextIndex = nextIndex;
    ++m_markDepth;
    return true;
}

void ObjectManager::mark(Object* object) {
    if (object == nullptr || object->m_marked != 0) {
        return;
    }
    object->m_marked = 1;
    const StaticClass* statics = m_application != nullptr ? m_application->m_staticClass : nullptr;
    auto hasReferences = [statics](const Object* candidate) {
        if (candidate->m_classId == ClassId::ObjectArray) {
            return true;
        }
        const Class* record = classRecordOf(candidate, statics);
        return record != nullptr && record->m_referenceCount > 0;
    };

    int32_t baseDepth = m_markDepth;
    Object* current = object;
    int32_t index = 0;
    for (;;) {
        Object* descendInto = nullptr;
        if (current->m_classId == ClassId::ObjectArray) {
            auto* array = static_cast<ObjectArray*>(current);
            Object** elements = array->elements();
            for (; elements != nullptr && index < array->length; ++index) {
                Object* child = elements[index];
                if (child != nullptr && child->m_marked == 0) {
                    child->m_marked = 1;
                    if (hasReferences(child)) {
                        descendInto = child;
                        break;
                    }
                }
            }
        } else if (const Class* record = classRecordOf(current, statics); record != nullptr) {
            for (; index < record->m_referenceCount; ++index) {
                Object* child = *reinterpret_cast<Object**>(reinterpret_cast<char*>(current) + record->m_referenceOffsets[index]);
                if (child != nullptr && child->m_marked == 0) {
                    child->m_marked = 1;
                    if (hasReferences(child)) {
                        descendInto = child;
                        break;
                    }
                }
            }
        }
        if (descendInto != nullptr && pushMarkFrame(current, index + 1)) {
            current = descendInto;
            index = 0;
            continue;
        }
        if (descendInto != nullptr) {
            // No memory for another frame: finish the child on its own before going on.
            mark(descendInto);
            ++index;
            continue;
        }
        if (m_markDepth == baseDepth) {
            return;
        }
        --m_markDepth;
        const MarkFrame& frame = m_markDepth < kMarkStackDepth ? m_markStack[m_markDepth] : m_overflowFrames[m_markDepth - kMarkStackDepth];
        current = frame.object;
        index = frame.nextIndex;
    }
}

void ObjectManager::markRoots(int32_t flags) {
    if (m_application == nullptr) {
        return;
    }
    if (StaticClass* statics = m_application->m_staticClass; statics != nullptr) {
        for (int32_t i = 0; i < statics->m_referenceStaticCount; ++i) {
            mark(*statics->m_referenceStatics[i]);
        }
        mark(statics->m_stringConstants);
    }
    mark(m_application->m_midlet);
    mark(m_application->m_currentDisplayable);
    mark(m_application->m_screenImage);
    mark(m_application->m_screenGraphics);
    mark(m_application->m_stringBuffer);
    // A thrown exception waits in the Application until a handler takes it; allocations can run
    // in between, so it must not be collected meanwhile.
    mark(m_application->m_pendingException);
    markStackCandidates();
    if ((flags & kGcKeepNewest) != 0 && m_count > 0) {
        mark(m_objects[m_count - 1]);
    }
}

namespace {

// Reads the stack words without the sanitizer's checks: the frames between here and the stack base
// hold redzones that no ordinary code may touch.
__attribute__((noinline, no_sanitize_address)) std::size_t copyStackWords(const uintptr_t* from, const uintptr_t* to,
                                                                           uintptr_t* out, std::size_t capacity) {
    std::size_t count = 0;
    for (const volatile uintptr_t* word = from; word <= to && count < capacity; ++word) {
        out[count++] = *word;
    }
    return count;
}

}  // namespace

// Records every stack word that points into heap 0. It runs first thing in a collection, before the
// collector's own frames hold any object address, so that nothing the collector itself touches is
// taken for a root.
__attribute__((noinline)) void ObjectManager::gatherStackCandidates() {
    m_candidateCount = 0;
    const void* (*stackBase)() = runtimeHooks().stackBase;
    VirtualMemoryManager* heap = m_application->m_objectHeap;
    if (stackBase == nullptr || heap == nullptr) {
        return;
    }
    // Spill the callee-saved registers into this frame so that references held only in registers
    // are on the stack below the base.
    __builtin_unwind_init();
    volatile uintptr_t here = 0;
    auto from = reinterpret_cast<uintptr_t>(&here) & ~(uintptr_t{kWordSize} - 1);
    auto to = reinterpret_cast<uintptr_t>(stackBase()) & ~(uintptr_t{kWordSize} - 1);
    if (to < from) {
        return;
    }
    constexpr std::size_t kSlice = 256;
    uintptr_t slice[kSlice];
    auto* word = reinterpret_cast<const uintptr_t*>(from);
    auto* last = reinterpret_cast<const uintptr_t*>(to);
    while (word <= last) {
        std::size_t count = copyStackWords(word, last, slice, kSlice);
        for (std::size_t i = 0; i < count; ++i) {
            if (heap->contains(reinterpret_cast<const void*>(slice[i]))) {
                addStackCandidate(slice[i]);
            }
        }
        word += count;
    }
}

void ObjectManager::addStackCandidate(uintptr_t word) {
    if (m_candidateCount == m_candidateCapacity) {
        int32_t capacity = m_candidateCapacity == 0 ? 256 : m_candidateCapacity * 2;
        auto* grown = static_cast<uintptr_t*>(std::realloc(m_stackCandidates, static_cast<std::size_t>(capacity) * sizeof(uintptr_t)));
        if (grown == nullptr) {
            debugPrint("stack scan: out of memory");
            fatalError();
            return;
        }
        m_stackCandidates = grown;
        m_candidateCapacity = capacity;
    }
    m_stackCandidates[m_candidateCount++] = word;
}

void ObjectManager::markStackCandidates() {
    for (int32_t i = 0; i < m_candidateCount; ++i) {
        Object* object = findObjectContaining(reinterpret_cast<const void*>(m_stackCandidates[i]));
        if (object != nullptr && object->m_marked == 0) {
            mark(object);
        }
    }
    m_candidateCount = 0;
}

void ObjectManager::sweep() {
    int32_t freed = 0;
    for (int32_t i = m_count - 1; i >= 0; --i) {
        if (i >= m_count) {
            continue;
        }
        Object* object = m_objects[i];
        if (object->m_marked != 0 || object->m_collectable == 0) {
            continue;
        }
        m_objects[i] = m_objects[m_count - 1];
        m_objects[m_count - 1] = nullptr;
        --m_count;
        setStartBit(object, false);
        if (object->m_vtable != nullptr) {
            callDestroy(object);
        }
        object->m_classId = kFreedClassId;
        qxl_free(object);
        ++freed;
    }
    m_lastFreedCount = freed;
}

namespace {

// Zeroes the stack area below the caller's frame, where the collector's frames just ran, so that
// the addresses they handled do not linger and keep garbage alive through a later stack scan. Each
// word is written through the volatile array, which an optimiser may not drop as a dead store, and
// without the sanitizer's redzones, which would leave the words next to the caller's frame.
__attribute__((noinline, no_sanitize_address)) void clearCollectorFrames() {
    volatile uintptr_t area[1024];
    for (auto& word : area) {
        word = 0;
    }
}

}  // namespace

// The entry keeps no object address in its own frame: the stack is read first, and the walks over
// the registry run in frames below, which are cleared afterwards.
void ObjectManager::gc(int32_t flags) {
    if (m_collecting) {
        return;
    }
    m_collecting = true;
    pushCallName("ObjectManager::gc()");
    if ((flags & kGcFreeEverything) == 0) {
        gatherStackCandidates();
    }
    markAndSweep(flags);
    clearCollectorFrames();
    ++m_collectionCount;
    popCallName();
    m_collecting = false;
}

__attribute__((noinline)) void ObjectManager::markAndSweep(int32_t flags) {
    m_reportedDeepChain = false;
    for (int32_t i = 0; i < m_count; ++i) {
        m_objects[i]->m_marked = 0;
    }
    if ((flags & kGcFreeEverything) == 0) {
        markRoots(flags);
    } else {
        for (int32_t i = 0; i < m_count; ++i) {
            m_objects[i]->m_collectable = 1;
        }
    }
    sweep();
}

int ObjectManager::contains(Object* object) {
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_objects[i] == object) {
            return 1;
        }
    }
    debugPrint("object not found");
    fatalError();
    return 0;
}

namespace {

int64_t objectFootprint(Object* object, VirtualMemoryManager* heap) {
    int64_t bytes = heap != nullptr ? heap->blockSize(object) : 0;
    switch (object->m_classId) {
        case ClassId::String:
            bytes += static_cast<String*>(object)->m_count;
            break;
        case ClassId::StringBuffer:
            bytes += static_cast<StringBuffer*>(object)->m_length;
            break;
        default:
            if (object->m_classId >= ClassId::ObjectArray && object->m_classId <= ClassId::Long64Array) {
                auto* array = static_cast<Array*>(object);
                bytes += static_cast<int64_t>(array->length) * Array::elementSizeOf(object->m_classId);
            }
            break;
    }
    return bytes;
}

}  // namespace

int64_t ObjectManager::usedMemory() {
    int64_t total = static_cast<int64_t>(sizeof(StaticClass));
    for (int32_t i = 0; i < m_count; ++i) {
        total += objectFootprint(m_objects[i], objectHeap());
    }
    return total;
}

void ObjectManager::printMemoryStatistics() {
    int64_t bytesByClass[kClassCount] = {};
    int32_t countByClass[kClassCount] = {};
    for (int32_t i = 0; i < m_count; ++i) {
        Object* object = m_objects[i];
        if (object->m_classId < kClassCount) {
            bytesByClass[object->m_classId] += objectFootprint(object, objectHeap());
            ++countByClass[object->m_classId];
        }
    }
    debugPrint("Memory allocation:");
    int64_t total = static_cast<int64_t>(sizeof(StaticClass));
    for (int32_t id = 0; id < kClassCount; ++id) {
        if (countByClass[id] > 0) {
            debugPrint("\t%s: %d (%d)", classNameOf(id), static_cast<int>(bytesByClass[id]), countByClass[id]);
            total += bytesByClass[id];
        }
    }
    debugPrint("\tStaticClass: %d", static_cast<int>(sizeof(StaticClass)));
    debugPrint("\tTOTAL: %d (%d)", static_cast<int>(total), m_count);
}

bool ObjectManager::writeMemoryDump(const char* path) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        debugPrint("memdump: cannot write %s", path);
        return false;
    }
    std::fprintf(file, "classes\n");
    for (int32_t id = 0; id < kClassCount; ++id) {
        std::fprintf(file, "%d %s\n", id, classNameOf(id));
    }
    std::fprintf(file, "objects %d\n", m_count);
    for (int32_t i = 0; i < m_count; ++i) {
        Object* object = m_objects[i];
        std::fprintf(file, "0x%x %d %d\n", static_cast<unsigned>(addressLow32(object)), object->m_classId,
                     static_cast<int>(objectFootprint(object, objectHeap())));
    }
    VirtualMemoryManager* heaps[] = {objectHeap(), bufferHeap()};
    for (int h = 0; h < 2; ++h) {
        VirtualMemoryManager* heap = heaps[h];
        if (heap == nullptr || heap->m_base == nullptr) {
            continue;
        }
        std::fprintf(file, "heap %d size %d used %d fragments %d\n", h, heap->m_heapSize, heap->m_heapUsed, heap->m_fragmentCount);
        char* end = heap->m_base + heap->m_heapSize;
        for (char* fragment = heap->m_base; fragment < end;) {
            intptr_t size = *reinterpret_cast<intptr_t*>(fragment);
            if (size == 0) {
                break;
            }
            std::fprintf(file, "%s %ld\n", size > 0 ? "free" : "used", static_cast<long>(size > 0 ? size : -size));
            fragment += size > 0 ? size : -size;
        }
    }
    bool written = std::fflush(file) == 0;
    return std::fclose(file) == 0 && written;
}

Object* allocObject(int32_t size, int32_t flag) {
    if (flag != 0) {
        return static_cast<Object*>(qxl_malloc(size));
    }
    Application* application = Application::getInstance();
    VirtualMemoryManager* heap = application != nullptr ? application->m_objectHeap : nullptr;
    void* memory = heap != nullptr ? heap->malloc(size) : nullptr;
    if (memory == nullptr) {
        debugPrint("Malloc returned null");
        fatalError();
        return nullptr;
    }
    if (application->m_objectManager != nullptr) {
        application->m_objectManager->registerObject(static_cast<Object*>(memory));
    }
    return static_cast<Object*>(memory);
}

void* qxl_malloc(int32_t size) {
    VirtualMemoryManager* heap = bufferHeap();
    void* block = heap != nullptr ? heap->malloc(size) : nullptr;
    if (block == nullptr && size >= 0) {
        block = std::calloc(1, static_cast<std::size_t>(size > 0 ? size : 1));
    }
    if (block == nullptr) {
        debugPrint("qxl_malloc returned null");
        fatalError();
    }
    return block;
}

void qxl_free(void* block) {
    if (block == nullptr) {
        debugPrint("qxl_free null");
        fatalError();
        return;
    }
    VirtualMemoryManager* buffers = bufferHeap();
    if (buffers != nullptr && buffers->free(block) != 0) {
        return;
    }
    VirtualMemoryManager* objects = objectHeap();
    if (objects != nullptr && objects->free(block) != 0) {
        return;
    }
    std::free(block);
}

void deleteMemory(void* block) {
    if (block == nullptr) {
        debugPrint("deleteMemory null");
        fatalError();
        return;
    }
    qxl_free(block);
}

void setRelocOwner(void** field) {
    VirtualMemoryManager* heap = bufferHeap();
    if (*field != nullptr && heap != nullptr) {
        heap->setFragmentRelocPointer(*field, field);
    }
}

namespace {

void reportFailedNew() {
    std::fputs("ERROR: Operator new failed: out of store.\n", stdout);
    std::fflush(stdout);
    throw std::bad_alloc();
}

}  // namespace

void installOutOfMemoryHandler() { std::set_new_handler(reportFailedNew); }
