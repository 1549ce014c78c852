// The package reader and writer of midtowntwo.qlf under the reader fuzz
// driver.
#include <optional>
#include <string>

#include "midtowntwo/pkg_reader.h"
#include "midtowntwo/pkg_writer.h"
#include "reader_fuzz.h"

namespace {

std::optional<pkg::File> Read(std::span<const uint8_t> bytes) {
    pkg::ReadResult r = pkg::ReadPackage(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const pkg::File& file, std::vector<uint8_t>& bytes) {
    std::string error;
    return pkg::WritePackage(file, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
