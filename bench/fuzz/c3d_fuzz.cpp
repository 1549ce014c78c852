// The .c3d image reader of rallytwo.qlf under the reader fuzz driver, with
// its writer: what was read is written, read again and written the same.
#include <optional>
#include <string>

#include "rallytwo/c3d_reader.h"
#include "rallytwo/c3d_writer.h"
#include "reader_fuzz.h"

namespace {

std::optional<c3d::Model> Read(std::span<const uint8_t> bytes) {
    c3d::ReadResult r = c3d::ReadImage(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const c3d::Model& model, std::vector<uint8_t>& bytes) {
    std::string error;
    return c3d::WriteImage(model, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
