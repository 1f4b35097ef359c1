// Writes this build's seeds of every reader into its corpus folder, as
// seed-<n>: run by hand when a reader's format changes, then look at what
// changed before committing. Inputs that found faults are never touched.
//
//   fuzz_seed_writer <corpus folder>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ReaderEntries.h"
#include "platform/core/DataFolder.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];
    for (const fuzz::ReaderEntry& entry : fuzz::ReaderEntries()) {
        const std::vector<fuzz::Bytes> seeds = entry.seeds();
        const fs::path folder = corpus / entry.name;
        fs::create_directories(folder);
        for (size_t i = 0; i < seeds.size(); ++i) {
            const fs::path file = folder / ("seed-" + std::to_string(i + 1));
            if (!WriteFileBytes(file, seeds[i])) {
                std::fprintf(stderr, "cannot write %s\n", file.c_str());
                return 1;
            }
        }
        std::printf("%s: %zu seeds\n", entry.name, seeds.size());
    }
    return 0;
}
