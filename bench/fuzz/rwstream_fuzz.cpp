// The model stream reader and writer of liberty.qlf under the reader fuzz
// driver: every stream read is written in its own mode and must read again.
#include <optional>
#include <string>

#include "liberty/rwstream_reader.h"
#include "liberty/rwstream_writer.h"
#include "reader_fuzz.h"

namespace {

std::optional<rwstream::Clump> Read(std::span<const uint8_t> bytes) {
    rwstream::ReadResult r = rwstream::ReadModelStream(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const rwstream::Clump& clump, std::vector<uint8_t>& bytes) {
    std::string error;
    return rwstream::WriteModelStream(clump, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
