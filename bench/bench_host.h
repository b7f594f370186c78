// The one main of every benchmark program: it records the stack base for the collector's scan,
// discards the runtime's debug output, picks SDL's headless drivers and runs the benchmarks. It ends
// with status 1 when a benchmark stopped with an error or none ran.
#pragma once

// An address in main's frame, below which every benchmark runs.
const void* benchStackBase();

// A debug sink that drops the text, for code that installs its own sink on the way.
void discardDebugText(const char* text);
