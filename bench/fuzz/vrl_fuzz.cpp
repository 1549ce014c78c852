// The ".vrl" reader of sportscar.qlf under the reader fuzz driver, with its
// writer.  The first byte picks the header form; the rest is the file.
#include "reader_fuzz.h"
#include "sportscar/vrl_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const vrlfile::Game game = (data[0] & 1) ? vrlfile::kFormulaOne2000 : vrlfile::kSportsCarGT;
    auto read = [game](std::span<const uint8_t> bytes) { return vrlfile::ReadVrlFile(bytes, game); };
    return qlfuzz::Run(std::span<const uint8_t>(data + 1, size - 1), read, vrlfile::WriteVrlFile);
}
