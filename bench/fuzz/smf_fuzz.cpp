// The ".smf" reader of evolution.qlf under the reader fuzz driver, with its
// writer.  The input's first byte picks the dialect (odd: EVO2) and the rest
// is the file; the writer puts the same byte first, so what was read is
// written, read again in the same dialect and written the same.
#include <optional>
#include <string>

#include "evolution/smf.h"
#include "reader_fuzz.h"

namespace {

struct Records {
    smf::Dialect dialect = smf::kEvo1;
    smf::Model model;
};

std::optional<Records> Read(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    Records records;
    records.dialect = (bytes[0] & 1) ? smf::kEvo2 : smf::kEvo1;
    smf::ReadResult r = smf::ReadModel(bytes.subspan(1), records.dialect);
    if (!r.ok) return std::nullopt;
    records.model = std::move(r.file);
    return records;
}

bool Write(const Records& records, std::vector<uint8_t>& bytes) {
    std::string error;
    std::vector<uint8_t> file;
    if (!smf::WriteModel(records.model, records.dialect, file, error)) return false;
    bytes.assign(1, uint8_t(records.dialect == smf::kEvo2 ? 1 : 0));
    bytes.insert(bytes.end(), file.begin(), file.end());
    return true;
}

}  // namespace

QL_READER_FUZZ(Read, Write)
