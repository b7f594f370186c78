// Writes the sample "data.bar", so that the program can be started and seen without the game's
// original data; its contents come from the shared fixture builder and grow with the game.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/fixture_builder.h"

namespace {

void printUsage(std::FILE* to) {
    std::fputs("usage: make_sample_archive OUTPUT\n"
               "Writes the sample resource archive to OUTPUT (normally a data.bar beside the tidewatch program),\n"
               "replacing what is there.\n",
               to);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return 0;
    }
    // A path starting with "-" is an option we do not know rather than a file to write.
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        printUsage(stderr);
        return 2;
    }
    const std::string output = argv[1];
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
