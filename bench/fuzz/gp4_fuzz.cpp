// The gp4 reader of pitwall.qlf, with its writer.
#include <optional>

#include "pitwall/gp4_reader.h"
#include "pitwall/gp4_writer.h"
#include "reader_fuzz.h"

namespace {

std::optional<gp4::File> Read(std::span<const uint8_t> bytes) {
    gp4::ReadResult read = gp4::ReadGp4File(bytes);
    if (!read.ok) return std::nullopt;
    return std::move(read.file);
}

bool Write(const gp4::File& file, std::vector<uint8_t>& bytes) {
    std::string error;
    return gp4::WriteGp4File(file, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
