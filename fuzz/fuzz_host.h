// What every fuzz target shares. The runtime and the device layer start once per process, at the
// target's first input, on the heaps the target asks for, with a pool of 200 string constants that
// are all the empty text and the debug output discarded. A crash an input finds must be found again
// when that input is run alone, so every input starts from the same state, in one of two ways:
// - runInput: after every input the host restarts the program on the same heaps
//   (Application::restart): the statics zeroed, a full collection that frees whatever the input
//   made, the eager initialisers again. Each input starts from the state right after start-up.
// - runKeptInput, for targets whose every input would otherwise build the same costly start
//   (the game's instance with its back buffer, its fonts, tables that do not come from the input):
//   that start-up runs once, at the first input, and the host then keeps a copy of the state it
//   left (see KeptStart below). Before every input the statics and the contents of every object
//   the start-up left reachable are put back as they were, then a full collection frees whatever
//   the previous input made. Each input starts from the state right after the start-up.
//
// Adding a target for a new reader (a game parser, a device format):
// 1. fuzz/fuzz_<what it reads>.cpp defines LLVMFuzzerTestOneInput: it writes the files the reader
//    opens with writeProgramFile and calls the reader inside runInput(kRuntime, [&] { ... }), where
//    kRuntime names the heaps and, for the game's readers, registerGameClasses. A game target puts
//    what does not depend on the input in a start-up function and uses runKeptInput.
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

// The kept start-up. At the first input the host starts the runtime, restarts it as runInput
// would, runs startUp (with the input's files already written: the start-up may read the archive,
// but only entries that are the same for every input), forgets the archive's index (each input
// writes its own "data.bar", whose entries may lie elsewhere), and then copies:
// - every statics record, the runtime's reference statics and the Application's roots;
// - for every object reachable from them, its contents: an array's elements, an object's fields.
//   Texts are left as they are (a String never changes), and so are the pixels of an image that
//   can be drawn into (the back buffer): they are only drawn over and shown, nothing decides by
//   them, so what one input drew cannot change what the next one does.
// The reachable objects are held in an array that is itself a root of the collector, so that an
// input that drops one of them cannot have it freed while the copy still names it; the copies
// name only those objects, and they keep their addresses (heap 0 never moves).
// Before every input all of it is written back and a full collection frees the rest, and the free
// lists are rebuilt in address order, so that each input allocates as the first one did.
// The start-up must leave no stream open and no StringBuffer reachable: the host stops with a
// message when it finds one, as their contents live outside the object.
void enterKeptRuntime(const FuzzRuntime& runtime, void (*startUp)(), const void* stackBase);
// Ends the input's part; the next input's enterKeptRuntime puts the state back.
void leaveKeptRuntime();

template <class Body>
void runKeptInput(const FuzzRuntime& runtime, void (*startUp)(), Body body) {
    enterKeptRuntime(runtime, startUp, __builtin_frame_address(0));
    body();
    leaveKeptRuntime();
}
