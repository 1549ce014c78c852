// The .crp reader of unleashed.qlf under the reader fuzz driver, with every
// report switch on so the report's own reads run too.
#include <optional>
#include <string>

#include "reader_fuzz.h"
#include "unleashed/crp_reader.h"

namespace {

std::optional<crp::File> Read(std::span<const uint8_t> bytes) {
    crp::Dump dump(0xFFFFFFFF);
    crp::ReadResult r = crp::ReadCrp(bytes, "fuzz.crp", dump);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

}  // namespace

QL_READER_FUZZ(Read)
