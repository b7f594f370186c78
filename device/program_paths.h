// The program's paths, filled once at start from the program file's own path: its folder, the
// resource archive "data.bar" in it, and the folder of the record-store files (the same folder).
#pragma once

#include <cstdint>

class ModulePath;

inline constexpr int32_t kPathCapacity = 256;

// The program's folder with its trailing separator, in UTF-16 units.
extern char16_t modulePath[kPathCapacity];
// The same folder as the host's 8-bit file name (UTF-8).
extern char programFolder[kPathCapacity];
extern char archivePath[kPathCapacity];
extern char recordStoreFolder[kPathCapacity];

inline constexpr char kArchiveName[] = "data.bar";

enum class ProgramPathsResult { Filled, Unknown, TooLong };

// Zeroes the four buffers, then fills them. When the program's path cannot be told, or a path with
// its terminating zero would not fit in its buffer, the buffers stay empty.
ProgramPathsResult initProgramPaths(ModulePath& source);
