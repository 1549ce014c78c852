// The .crp reader of unleashed.qlf under the reader fuzz driver, with every
// report switch on so the report's own reads run too.
#include "reader_fuzz.h"
#include "unleashed/crp_reader.h"

namespace {

crp::ReadResult Read(std::span<const uint8_t> bytes) {
    crp::Dump dump(0xFFFFFFFF);
    return crp::ReadCrp(bytes, "fuzz.crp", dump);
}

}  // namespace

QL_READER_FUZZ(Read)
