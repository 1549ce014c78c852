// The .xo reader of tourer.qlf under the reader fuzz driver, with its
// writer: what was read is written, read again and written the same.
#include <optional>
#include <string>

#include "reader_fuzz.h"
#include "tourer/xobj.h"

namespace {

std::optional<xobj::Object> Read(std::span<const uint8_t> bytes) {
    xobj::ReadResult r = xobj::ReadObject(bytes);
    if (!r.ok) return std::nullopt;
    return std::move(r.file);
}

bool Write(const xobj::Object& object, std::vector<uint8_t>& bytes) {
    std::string error;
    return xobj::WriteObject(object, bytes, error);
}

}  // namespace

QL_READER_FUZZ(Read, Write)
