// The LightWave object loader of polyloader.qlf under the reader fuzz driver
// (a format that is only read).  Both of its reads run: the whole one and
// the import's read of the corners alone, which must accept and refuse the
// same bytes at the same place and keep the same points and corners.
#include <algorithm>
#include <cstring>
#include <memory>

#include "polyloader/lwo_reader.h"
#include "reader_fuzz.h"

namespace {

// Points compare bit for bit (NaN stays equal to itself); a layer with no
// points has no data to compare.
bool SamePoints(const filterkit::List<LwoPoint>& a, const filterkit::List<LwoPoint>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(LwoPoint)) == 0);
}

bool SameLayer(const LwoLayer& a, const LwoLayer& b) {
    return SamePoints(a.points, b.points) &&
           std::equal(a.corners.begin(), a.corners.end(), b.corners.begin(), b.corners.end()) &&
           std::equal(a.cornerCounts.begin(), a.cornerCounts.end(), b.cornerCounts.begin(), b.cornerCounts.end()) &&
           a.triangles == b.triangles;
}

std::unique_ptr<LwoObject> Read(std::span<const uint8_t> bytes) {
    uint32_t keptId = 0, keptAt = 0, slimId = 0, slimAt = 0;
    std::unique_ptr<LwoObject> kept = ReadLightWaveObject(bytes, &keptId, &keptAt);
    const std::unique_ptr<LwoObject> slim = ReadLightWaveObject(bytes, &slimId, &slimAt, LwoPolygons::CornersOnly);
    if (bool(kept) != bool(slim)) __builtin_trap();
    if (!kept) {
        if (keptId != slimId || keptAt != slimAt) __builtin_trap();
        return kept;
    }
    if (kept->layers.size() != slim->layers.size() || kept->tags != slim->tags) __builtin_trap();
    for (size_t i = 0; i < kept->layers.size(); ++i)
        if (!SameLayer(kept->layers[i], slim->layers[i])) __builtin_trap();
    return kept;
}

}  // namespace

QL_READER_FUZZ(Read)
