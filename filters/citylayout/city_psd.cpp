/*
 * Reads a little-endian city layout into vertices, material names and polygons. ReadCityFile runs
 * the section readers in file order over one shared ByteReader, each starting where the last
 * stopped, so none can be moved or left out. A failure ends the chain, and the partly filled file
 * is cleared before the error is returned.
 */
#include "citylayout/city_psd.h"

#include "dravel/bytes.h"

namespace citypsd {
namespace {

bool ReadVertices(ByteReader& r, CityFile& f) {
    const uint32_t count = r.ReadU32LE();
    if (!r.CheckCount(count, 12, "vertex count")) return false;
    f.vertices.resize(count);
    for (auto& v : f.vertices)
        for (float& c : v) c = r.ReadF32LE();
    return r.Ok();
}

bool SkipWords(ByteReader& r) {
    const uint32_t count = r.ReadU32LE();
    return r.CheckCount(count, 4, "word count") && r.Skip(size_t(count) * 4);
}

bool ReadNames(ByteReader& r, CityFile& f) {
    const uint32_t m = r.ReadU32LE();
    if (!r.Ok()) return false;
    // The stored count is one more than the number of names: 4 means three, and both 0 and 1 mean
    // none.
    const uint32_t names = m > 0 ? m - 1 : 0;
    if (!r.CheckCount(names, 1, "material count")) return false;
    for (uint32_t i = 0; i < names && r.Ok(); ++i) {
        const uint8_t length = r.ReadU8();
        f.materials.push_back(r.ReadFixedString(length));
    }
    return r.Ok();
}

bool ReadPolygons(ByteReader& r, CityFile& f) {
    const uint32_t p = r.ReadU32LE();
    r.ReadU32LE();
    if (!r.Ok()) return false;
    const uint32_t polygons = p > 0 ? p - 1 : 0;
    if (!r.CheckCount(polygons, 8, "polygon count")) return false;
    f.polygons.reserve(polygons);
    for (uint32_t i = 0; i < polygons; ++i) {
        const uint32_t n = r.ReadU32LE();
        const uint32_t m = r.ReadU32LE();
        // Counted in 16-bit words: each corner takes two and m more follow, so n = 3 and m = 4
        // need 10 words. The 64-bit sum cannot wrap.
        if (!r.CheckCount(uint64_t(n) * 2 + m, 2, "corner count")) return false;
        std::vector<int> corners(n);
        for (int& c : corners) {
            c = r.ReadU16LE();
            r.ReadU16LE();
            // Needs the vertices to have been read already.
            if (size_t(c) >= f.vertices.size()) {
                r.Fail("a polygon corner names a vertex past the vertex list");
                return false;
            }
        }
        r.Skip(size_t(m) * 2);
        f.polygons.push_back(std::move(corners));
    }
    return r.Ok();
}

}  // namespace

ReadResult ReadCityFile(std::span<const uint8_t> bytes) {
    ReadResult result;
    ByteReader r(bytes);
    r.Skip(8);
    CityFile& f = result.file;
    if (ReadVertices(r, f) && SkipWords(r) && ReadNames(r, f) && ReadPolygons(r, f)) r.ReadU32LE();
    if (!r.Ok()) {
        result.error = r.Error();
        result.file = {};
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace citypsd
