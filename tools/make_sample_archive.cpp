// Writes the sample "data.bar", so that the program can be started and seen without the game's
// original data; its contents come from the shared fixture builder and grow with the game.
//
//   make_sample_archive [output path]     (default: data.bar in the current folder)
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/fixture_builder.h"

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "data.bar";
    const Bytes archive = buildSampleArchive();
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "make_sample_archive: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
