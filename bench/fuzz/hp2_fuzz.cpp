// The index and geometry readers of interceptor.qlf under the reader fuzz
// driver: the input's bytes up to its first NUL are the index text, the
// rest the geometry file.
#include <algorithm>
#include <string_view>

#include "interceptor/hp2_geometry.h"
#include "interceptor/hp2_index.h"
#include "reader_fuzz.h"

namespace {

hp2::ReadResult Read(std::span<const uint8_t> bytes) {
    const auto nul = std::find(bytes.begin(), bytes.end(), uint8_t(0));
    const size_t split = size_t(nul - bytes.begin());
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), split);
    const std::span<const uint8_t> geometry = bytes.subspan(std::min(split + 1, bytes.size()));
    hp2::ReadResult r = hp2::ReadMeshes(geometry, hp2::ReadIndex(text));
    if (r.ok)
        for (const hp2::Mesh& mesh : r.file) (void)hp2::DecodeStrip(mesh.strip);
    return r;
}

}  // namespace

QL_READER_FUZZ(Read)
