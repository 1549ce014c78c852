// libFuzzer entry over the 3D Studio reader: any bytes, version question
// answered both ways.  A file it accepts is written back and read again.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chunkmesh/chunk3ds_reader.h"
#include "chunkmesh/chunk3ds_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const bool goOn = size > 0 && (data[0] & 1);
    chunk3ds::ReadResult read = chunk3ds::ReadChunkFile(bytes, [goOn](int) { return goOn; });
    if (!read.ok || read.stoppedAtVersion) return 0;
    std::vector<uint8_t> written;
    std::string error;
    if (!chunk3ds::WriteChunkFile(read.file, written, error)) return 0;
    const chunk3ds::ReadResult again = chunk3ds::ReadChunkFile(written, [](int) { return true; });
    if (!again.ok) __builtin_trap();
    return 0;
}
