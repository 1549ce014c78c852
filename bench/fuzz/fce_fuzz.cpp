// The car file reader of highstakes.qlf under the reader fuzz driver, with
// its writer: every car read is written, read again and written the same.
#include <optional>
#include <string>

#include "highstakes/fce_reader.h"
#include "highstakes/fce_writer.h"
#include "reader_fuzz.h"

namespace {

std::optional<fce::Car> Read(std::span<const uint8_t> bytes) {
    fce::ReadResult r = fce::ReadCarFile(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const fce::Car& car, std::vector<uint8_t>& bytes) {
    std::string error;
    return fce::WriteCarFile(car, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
