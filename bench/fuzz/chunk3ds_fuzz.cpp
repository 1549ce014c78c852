// The 3D Studio reader of chunkmesh.qlf under the reader fuzz driver.  The
// version question is answered by the lowest bit of the first byte.
#include "chunkmesh/chunk3ds_reader.h"
#include "chunkmesh/chunk3ds_writer.h"
#include "reader_fuzz.h"

namespace {

// A read the answer stopped at the version brings nothing to write.
chunk3ds::ReadResult Read(std::span<const uint8_t> bytes) {
    const bool goOn = !bytes.empty() && (bytes[0] & 1);
    chunk3ds::ReadResult r = chunk3ds::ReadChunkFile(bytes, [goOn](int) { return goOn; });
    if (r.kind == chunk3ds::ReadKind::stoppedAtVersion) r.ok = false;
    return r;
}

}  // namespace

QL_READER_FUZZ(Read, chunk3ds::WriteChunkFile)
