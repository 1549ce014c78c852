// A fuzz target's entry point run without libFuzzer, for builds whose compiler
// has none: on every file named on the command line (to replay an input), or,
// with none, on a fixed set of inputs (no bytes, then seeded random buffers of
// up to 4 KiB), so that the test command compiles and runs every target.
// With --seeds <folder> (the seed corpus the build writes for the format) it
// also runs every file of the folder, each cut short and with seeded byte
// changes, and fails unless the reader accepted at least one of the files
// as they are: the good files reach the reader's whole path.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Defined by every target (accepted_inputs.h); a seed run without it fails.
extern "C" unsigned QuillonFuzzAcceptedInputs() __attribute__((weak));

namespace {

using Bytes = std::vector<uint8_t>;

bool ReadFile(const std::string& path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void Run(const Bytes& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); }

int RunFile(const char* path) {
    Bytes bytes;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    Run(bytes);
    return 0;
}

void RunSeeded() {
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::mt19937 random(20261216);
    Bytes bytes;
    for (int round = 0; round < 64; ++round) {
        bytes.resize(random() % 4097);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        Run(bytes);
    }
}

// A good file's neighbours: cut at seeded lengths, and one to four bytes
// changed (a bit flipped, a byte set to a boundary value or a random one).
void RunMutations(const Bytes& seed, std::mt19937& random) {
    if (seed.empty()) return;
    Bytes bytes;
    for (int round = 0; round < 32; ++round) {
        bytes.assign(seed.begin(), seed.begin() + long(random() % seed.size()));
        Run(bytes);
    }
    static constexpr uint8_t kBoundaries[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    for (int round = 0; round < 256; ++round) {
        bytes = seed;
        for (unsigned n = 1 + random() % 4; n > 0; --n) {
            uint8_t& b = bytes[random() % bytes.size()];
            switch (random() % 3) {
                case 0: b = uint8_t(b ^ (1u << (random() % 8))); break;
                case 1: b = kBoundaries[random() % std::size(kBoundaries)]; break;
                default: b = uint8_t(random()); break;
            }
        }
        Run(bytes);
    }
}

int RunSeedFolder(const char* folder) {
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file()) paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    if (paths.empty()) {
        std::fprintf(stderr, "no seed files in %s\n", folder);
        return 1;
    }
    if (!QuillonFuzzAcceptedInputs) {
        std::fputs("the target counts no accepted inputs (bench/fuzz/accepted_inputs.h)\n", stderr);
        return 1;
    }
    std::vector<Bytes> seeds(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!ReadFile(paths[i], seeds[i])) {
            std::fprintf(stderr, "cannot read %s\n", paths[i].c_str());
            return 1;
        }
    }
    const unsigned before = QuillonFuzzAcceptedInputs();
    for (const Bytes& seed : seeds) Run(seed);
    if (QuillonFuzzAcceptedInputs() == before) {
        std::fprintf(stderr, "the reader accepted none of the %zu seed files in %s\n", seeds.size(), folder);
        return 1;
    }
    std::mt19937 random(20261216);
    for (const Bytes& seed : seeds) RunMutations(seed, random);
    std::printf("ran %zu seed files and their changes\n", seeds.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        RunSeeded();
        std::puts("ran the fixed inputs");
        return 0;
    }
    if (std::strcmp(argv[1], "--seeds") == 0) {
        if (argc != 3) {
            std::fputs("usage: --seeds <folder>\n", stderr);
            return 2;
        }
        RunSeeded();
        return RunSeedFolder(argv[2]);
    }
    int failed = 0;
    for (int i = 1; i < argc; ++i) failed |= RunFile(argv[i]);
    return failed;
}
