// The ".vrl" reader of sportscar.qlf under the reader fuzz driver, with its
// writer.  The first byte picks the header form; the rest is the file.
#include <optional>

#include "reader_fuzz.h"
#include "sportscar/vrl_file.h"

namespace {

vrlfile::Game gGame = vrlfile::kSportsCarGT;

std::optional<vrlfile::File> Read(std::span<const uint8_t> bytes) {
    vrlfile::ReadResult r = vrlfile::ReadVrlFile(bytes, gGame);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const vrlfile::File& file, std::vector<uint8_t>& bytes) {
    bytes = vrlfile::WriteVrlFile(file);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    gGame = (data[0] & 1) ? vrlfile::kFormulaOne2000 : vrlfile::kSportsCarGT;
    return qlfuzz::Run(std::span<const uint8_t>(data + 1, size - 1), Read, Write);
}
