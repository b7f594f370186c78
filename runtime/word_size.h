// Layout numbers of the runtime.
//
// The runtime was laid out for a 32-bit machine. Every number below that came from a 32-bit word
// (fragment header words, alignment, minimum fragment size, stack-scan step, element size of object
// arrays, operand-stack slots) is derived from kWordSize, so a 32-bit build still gets the original
// numbers and a 64-bit build gets the same layout in 8-byte words.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kWordSize = sizeof(void*);

// How many 32-bit words one machine word holds: 1 on a 32-bit build, 2 on a 64-bit build.
inline constexpr std::size_t kWordRatio = kWordSize / 4;

inline constexpr std::size_t alignUpToWord(std::size_t bytes) {
    return (bytes + kWordSize - 1) & ~(kWordSize - 1);
}

// Hash codes and printed addresses use the low 32 bits of an address.
inline std::int32_t addressLow32(const void* address) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address)));
}
