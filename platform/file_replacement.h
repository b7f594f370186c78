// Replacing a file's contents so that a crash or a full disk at any moment leaves either the old
// file or the new one, never a mix: the new bytes go to a temporary file beside it, reach the disk,
// and only then does a rename put them in place.
#pragma once

#include <cstdio>

// Pushes the stream's buffered bytes and the file's data to the disk. False when either fails.
bool syncFileToDisk(std::FILE* file);

// Renames the finished temporary file over `path` in one step, then makes the rename itself last by
// syncing the folder. False, with `path` untouched, when the rename fails.
bool replaceFile(const char* temporaryPath, const char* path);

// Removes a file that is no longer wanted (a temporary file after a failed write).
void removeFile(const char* path);
