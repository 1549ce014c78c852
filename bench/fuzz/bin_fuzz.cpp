// The BIN mesh reader of rawmesh.qlf, with its writer.
#include <optional>

#include "rawmesh/bin_reader.h"
#include "rawmesh/bin_writer.h"
#include "reader_fuzz.h"

namespace {

std::optional<binmesh::File> Read(std::span<const uint8_t> bytes) {
    binmesh::ReadResult read = binmesh::ReadBinFile(bytes);
    if (!read.ok) return std::nullopt;
    return std::move(read.file);
}

bool Write(const binmesh::File& file, std::vector<uint8_t>& bytes) {
    bytes = binmesh::WriteBinFile(file);
    return true;
}

}  // namespace

QL_READER_FUZZ(Read, Write)
