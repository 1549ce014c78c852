// The Test Drive 6 .dat reader of testdrive.qlf under the reader fuzz driver,
// with its writer: what was read is written, read again and written the same.
#include <optional>
#include <string>

#include "reader_fuzz.h"
#include "testdrive/td6.h"

namespace {

std::optional<td6::Model> Read(std::span<const uint8_t> bytes) {
    td6::ReadResult r = td6::ReadModel(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const td6::Model& model, std::vector<uint8_t>& bytes) {
    std::string error;
    return td6::WriteModel(model, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
