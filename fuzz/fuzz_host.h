// What every fuzz target shares. The runtime and the device layer start once per process, at the
// target's first input, on the heaps the target asks for, with a pool of 200 string constants that
// are all the empty text and the debug output discarded. After every input the host restarts the
// program on the same heaps (Application::restart): the statics zeroed, a full collection that frees
// whatever the input made, the eager initialisers again. So each input starts from the state right
// after start-up, and a crash an input finds is found again when that input is run alone.
//
// Adding a target for a new reader (a game parser, a device format):
// 1. fuzz/fuzz_<what it reads>.cpp defines LLVMFuzzerTestOneInput: it writes the files the reader
//    opens with writeProgramFile and calls the reader inside runInput(kRuntime, [&] { ... }), where
//    kRuntime names the heaps and, for the game's readers, registerGameClasses.
// 2. The reader checks every count it reads against the bytes left before it allocates, and refuses
//    a damaged count with a debug print. Only what the format cannot bound (a table the reader is
//    handed, a loop over ids the input names) is capped in the target.
// 3. Its seeds: a case in fuzz/make_seed_corpora.cpp that writes a few valid inputs with the fixture
//    builder (tests/support/), so that the fuzzer starts past the first checks. Where the format has
//    magic bytes, chunk names or fixed texts, a dictionary fuzz/<target>.dict.
// 4. Its name in the target list of fuzz/CMakeLists.txt; the short run of the test command and
//    scripts/fuzz-campaign.sh pick it up from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to a file in a private program folder and answers its path.
std::string writeProgramFile(const char* name, const uint8_t* data, std::size_t size);
// The private program folder, with its trailing '/'.
const std::string& fuzzProgramFolder();

// How a target's runtime is made: small heaps by default, so that a restart has little to sweep; a
// target that draws into screen-sized images asks for more. registerClasses registers the layers
// above the device layer that the target reads with (registerGameClasses), before start-up.
struct FuzzRuntime {
    int32_t objectHeapSize = 256 * 1024;
    int32_t bufferHeapSize = 512 * 1024;
    void (*registerClasses)() = nullptr;
};

// Starts the runtime when it is not up yet; stackBase bounds the collector's stack scan for the input.
void enterRuntime(const FuzzRuntime& runtime, const void* stackBase);
// Restarts the program on the same heaps for the next input.
void leaveRuntime();

// Runs body with the runtime up (device classes registered, the archive path set to the folder's
// "data.bar"), then restarts the program. The runtime gets its string constants from memory.
template <class Body>
void runInput(const FuzzRuntime& runtime, Body body) {
    enterRuntime(runtime, __builtin_frame_address(0));
    body();
    leaveRuntime();
}
