// The .dof reader of racersim.qlf under the reader fuzz driver, with its
// writer: what was read is written, read again and written the same.
#include <optional>
#include <string>

#include "racersim/dof_reader.h"
#include "racersim/dof_writer.h"
#include "reader_fuzz.h"

namespace {

std::optional<dof::File> Read(std::span<const uint8_t> bytes) {
    dof::ReadResult r = dof::ReadFile(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const dof::File& file, std::vector<uint8_t>& bytes) {
    std::string error;
    return dof::WriteFile(file, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
