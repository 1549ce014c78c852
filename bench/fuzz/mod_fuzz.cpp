// The ".mod" reader of viperheat.qlf under the reader fuzz driver, with its
// writer: an image read is written again and must read back alike.
#include <optional>
#include <string>

#include "reader_fuzz.h"
#include "viperheat/mod_file.h"

namespace {

std::optional<modfile::Image> Read(std::span<const uint8_t> bytes) {
    modfile::ReadResult r = modfile::ReadModFile(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const modfile::Image& image, std::vector<uint8_t>& bytes) {
    std::string error;
    return modfile::WriteModImage(image, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
