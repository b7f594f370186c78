// The runtime's string-constant pool served from memory, for benchmarks that start the runtime
// without an archive: install constantsFromMemory as the runtime's getResourceAsStream hook.
#pragma once

#include <cstring>

#include "runtime/arrays.h"
#include "runtime/java_io.h"
#include "runtime/string.h"
#include "tests/support/fixture_builder.h"

inline const Bytes& benchConstantsPool() {
    static const Bytes pool = buildConstantsPool(defaultTestConstants());
    return pool;
}

inline Object* constantsFromMemory(String* name) {
    if (!String::equalsText(name, "/constants.bin")) {
        return nullptr;
    }
    const Bytes& pool = benchConstantsPool();
    ByteArray* bytes = newByteArray(static_cast<int32_t>(pool.size()));
    if (bytes == nullptr) {
        return nullptr;
    }
    std::memcpy(bytes->m_data, pool.data(), pool.size());
    return java_io_ByteArrayInputStream::make(bytes);
}
