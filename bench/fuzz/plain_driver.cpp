// A fuzz target's entry point run without libFuzzer, for builds whose compiler
// has none: on every file named on the command line (to replay an input), or,
// with none, on a fixed set of inputs (no bytes, then seeded random buffers of
// up to 4 KiB), so that the test command compiles and runs every target.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int RunFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 0;
}

void RunSeeded() {
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::mt19937 random(20261216);
    std::vector<uint8_t> bytes;
    for (int round = 0; round < 64; ++round) {
        bytes.resize(random() % 4097);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        RunSeeded();
        std::puts("ran the fixed inputs");
        return 0;
    }
    int failed = 0;
    for (int i = 1; i < argc; ++i) failed |= RunFile(argv[i]);
    return failed;
}
