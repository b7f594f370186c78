// What every fuzz target shares: an Application on small heaps brought up and taken down around
// each input, with a fixed string-constant pool, the debug output discarded, and the collector's
// stack scan bounded by the frame of the call that runs the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to a file in a private program folder and answers its path.
std::string writeProgramFile(const char* name, const uint8_t* data, std::size_t size);
// The private program folder, with its trailing '/'.
const std::string& fuzzProgramFolder();

// The heaps a target runs on: small by default, so that every input starts quickly; a target that
// draws into screen-sized images asks for more.
struct FuzzHeaps {
    int32_t objectHeapSize = 256 * 1024;
    int32_t bufferHeapSize = 512 * 1024;
};

// Runs body with the runtime up (device classes registered, the archive path set to the folder's
// "data.bar"). The runtime gets its string constants from memory, not from the archive.
template <class Body>
void withRuntime(Body body, FuzzHeaps heaps = {});

void startRuntime(const void* stackBase, FuzzHeaps heaps = {});
void stopRuntime();

template <class Body>
void withRuntime(Body body, FuzzHeaps heaps) {
    startRuntime(__builtin_frame_address(0), heaps);
    body();
    stopRuntime();
}
