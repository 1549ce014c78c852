// The main of a fuzz seed generator: a filter's tests/seeds/*.cpp hands the
// good files its tests' fixture code builds, each under the fuzz target's
// format name, and the build writes them into bench/seeds/<format>/ of the
// build folder (the seed corpus of fuzz_<format>):
//
//   int main(int argc, char** argv) {
//       return qlfuzz::WriteSeeds(argc, argv, {{"c3d", "one_part", OnePartImage(8)}});
//   }
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qlfuzz {

struct Seed {
    std::string format;  // the fuzz target's name: fuzz_<format>
    std::string name;    // the file's name in the corpus
    std::vector<uint8_t> bytes;
};

// Writes each seed into <argv[1]>/<format>/<name>, the folder of a format
// emptied first; answers main's exit code.
inline int WriteSeeds(int argc, char** argv, const std::vector<Seed>& seeds) {
    if (argc != 2) {
        std::fputs("usage: <seed folder>\n", stderr);
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    std::error_code error;
    for (const Seed& seed : seeds) std::filesystem::remove_all(root / seed.format, error);
    for (const Seed& seed : seeds) {
        if (seed.bytes.empty()) {
            std::fprintf(stderr, "the seed %s/%s is empty\n", seed.format.c_str(), seed.name.c_str());
            return 1;
        }
        std::filesystem::create_directories(root / seed.format, error);
        std::ofstream out(root / seed.format / seed.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write the seed %s/%s\n", seed.format.c_str(), seed.name.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace qlfuzz
