// Speed of the object heap and the collector, read against glibc's malloc and free in the same run.
//   allocation: AllocObjectAndCollect / MallocFree per object, target within 3x;
//   FullCollection50k: one collection with 50,000 live small objects, target under 1.6 ms;
//   DefragmentBufferHeap: an allocation that has to defragment a badly fragmented heap 1.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_host.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/object_manager.h"
#include "runtime/virtual_memory_manager.h"

namespace {


// The object sizes of a typical frame: small records, boxes, strings and array headers.
constexpr int32_t kSizeMix[] = {16, 24, 32, 24, 48, 16, 64, 40, 24, 96, 32, 16};
constexpr int kBatch = 1000;

class RuntimeScope {
public:
    RuntimeScope() {
        std::memset(static_cast<void*>(&m_application), 0, sizeof m_application);
        Application::setInstance(&m_application);
        m_application.init();
    }
    ~RuntimeScope() {
        m_application.close();
        Application::setInstance(nullptr);
    }
    Application m_application;
};

void AllocObjectAndCollect(benchmark::State& state) {
    RuntimeScope runtime;
    ObjectManager* manager = runtime.m_application.m_objectManager;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            Object* object = newObjectOfClass(kSizeMix[i % std::size(kSizeMix)], &Object::virtualTable, ClassId::java_util_Random);
            benchmark::DoNotOptimize(object);
        }
        manager->gc(0);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(AllocObjectAndCollect);

void MallocFree(benchmark::State& state) {
    std::vector<void*> blocks(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            blocks[static_cast<std::size_t>(i)] = std::calloc(1, static_cast<std::size_t>(kSizeMix[i % std::size(kSizeMix)]));
            benchmark::DoNotOptimize(blocks[static_cast<std::size_t>(i)]);
        }
        for (void* block : blocks) {
            std::free(block);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(MallocFree);

// 50,000 live objects: 500 ObjectArrays of 99 small objects each, hung on the MIDlet root.
void FullCollection50k(benchmark::State& state) {
    RuntimeScope runtime;
    ObjectArray* top = newObjectArray(0, 500);
    runtime.m_application.m_midlet = top;
    for (int32_t i = 0; i < 500; ++i) {
        ObjectArray* group = newObjectArray(0, 99);
        (*top)[i] = group;
        for (int32_t j = 0; j < 99; ++j) {
            (*group)[j] = newObjectOfClass(24, &Object::virtualTable, ClassId::java_util_Random);
        }
    }
    ObjectManager* manager = runtime.m_application.m_objectManager;
    state.counters["live"] = manager->m_count;
    for (auto _ : state) {
        manager->gc(0);
    }
    if (manager->m_count < 50000) {
        state.SkipWithError("objects were lost");
    }
    runtime.m_application.m_midlet = nullptr;
}
BENCHMARK(FullCollection50k)->Unit(benchmark::kMillisecond);

// Heap 1 cut into 8-word holes between owned 4-word blocks, then one block larger than any hole.
void DefragmentBufferHeap(benchmark::State& state) {
    constexpr int32_t kHeapSize = 4 * 1024 * 1024;
    std::vector<void*> owners;
    for (auto _ : state) {
        state.PauseTiming();
        VirtualMemoryManager heap;
        heap.init(kHeapSize, true);
        owners.assign(20000, nullptr);
        std::vector<void*> holes;
        for (std::size_t i = 0; i < owners.size(); ++i) {
            holes.push_back(heap.malloc(static_cast<int32_t>(8 * kWordSize)));
            owners[i] = heap.malloc(static_cast<int32_t>(2 * kWordSize));
            heap.setFragmentRelocPointer(owners[i], &owners[i]);
        }
        for (void* hole : holes) {
            heap.free(hole);
        }
        // Leave only the holes: use up the tail.
        heap.malloc(heap.m_tail->size - heap.m_headerSize);
        state.ResumeTiming();
        void* large = heap.malloc(static_cast<int32_t>(64 * kWordSize));
        benchmark::DoNotOptimize(large);
        state.PauseTiming();
        if (large == nullptr) {
            state.SkipWithError("defragmentation found no room");
        }
        heap.destroy();
        state.ResumeTiming();
    }
}
BENCHMARK(DefragmentBufferHeap)->Unit(benchmark::kMicrosecond);

}  // namespace
