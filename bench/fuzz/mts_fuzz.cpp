// The .mts reader of paddock.qlf and paddockold.qlf under the reader fuzz
// driver, with its writer.  Bytes with the 4.10 tag are read as 4.10, all
// others as 4.01 (which refuses the 4.10 family); what was read is written
// in its generation, read again and written the same.
#include <optional>
#include <string>
#include <utility>

#include "paddock/mts_reader.h"
#include "paddock/mts_writer.h"
#include "reader_fuzz.h"

namespace {

using Records = std::pair<mts::Generation, mts::Model>;

std::optional<Records> Read(std::span<const uint8_t> bytes) {
    for (mts::Generation g : {mts::Generation::V410, mts::Generation::V401}) {
        mts::ReadResult r = mts::ReadModel(bytes, g);
        if (r.ok) return Records{g, std::move(r.file)};
        if (r.kind != mts::ReadKind::wrongGeneration) return std::nullopt;
    }
    return std::nullopt;
}

bool Write(const Records& records, std::vector<uint8_t>& bytes) {
    std::string error;
    return mts::WriteModel(records.second, records.first, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
