// The 3D Studio reader of chunkmesh.qlf under the reader fuzz driver.  The
// version question is answered by the lowest bit of the first byte.
#include <optional>
#include <string>

#include "chunkmesh/chunk3ds_reader.h"
#include "chunkmesh/chunk3ds_writer.h"
#include "reader_fuzz.h"

namespace {

std::optional<chunk3ds::File> Read(std::span<const uint8_t> bytes) {
    const bool goOn = !bytes.empty() && (bytes[0] & 1);
    chunk3ds::ReadResult r = chunk3ds::ReadChunkFile(bytes, [goOn](int) { return goOn; });
    if (!r.ok || r.kind == chunk3ds::ReadKind::stoppedAtVersion) return std::nullopt;
    return std::move(r.file);
}

bool Write(const chunk3ds::File& file, std::vector<uint8_t>& bytes) {
    std::string error;
    return chunk3ds::WriteChunkFile(file, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
