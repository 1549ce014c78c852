/*
 * Builds coaster chunk files in memory, so the tests can compare exported bytes exactly or feed
 * hand-made input to the importer. Small builders return byte strings that nest by concatenation:
 * a payload is finished first, then Chunk measures and wraps it. Two helpers at the end read
 * object names and parent links back from a scene.
 */
#include "coaster_fixture.h"

#include <cstring>

#include "dravel/math.h"

namespace coastertest {

// The size leaves out the 10 header bytes: a 2-byte "GLMP" payload gives size 2 and a 12-byte
// chunk.
Bytes Chunk(const char* id, const Bytes& payload) {
    Bytes head(id, id + 4);
    return Cat({head, U32(uint32_t(payload.size())), U16(0), payload});
}
Bytes Chunk(const char* id, std::initializer_list<Bytes> parts) { return Chunk(id, Cat(parts)); }

Bytes Header(uint32_t kind, const char* magic) { return Cat({Bytes(magic, magic + 4), U32(kind)}); }

Bytes Floats(std::initializer_list<float> values) {
    Bytes out;
    for (float f : values) {
        Bytes b = F32(f);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

Bytes PointList(const char* id, std::initializer_list<std::array<float, 3>> points) {
    // The count is 16 bits wide, so a list must stay below 65536 points.
    Bytes body = U16(uint16_t(points.size()));
    for (const auto& p : points) body = Cat({body, Floats({p[0], p[1], p[2]})});
    return Chunk(id, body);
}

Bytes CoordList(std::initializer_list<std::array<float, 2>> coords) {
    Bytes body = U16(uint16_t(coords.size()));
    for (const auto& c : coords) body = Cat({body, Floats({c[0], c[1]})});
    return Chunk("TVER", body);
}

Bytes TriangleList(const char* id, std::initializer_list<std::array<uint16_t, 3>> triangles) {
    // The extra word precedes the count, so one triangle takes 10 payload bytes in "TIND" but 8 in
    // "GIND".
    Bytes body = std::strcmp(id, "TIND") == 0 ? U16(0) : Bytes{};
    body = Cat({body, U16(uint16_t(triangles.size()))});
    for (const auto& t : triangles) body = Cat({body, U16(t[0]), U16(t[1]), U16(t[2])});
    return Chunk(id, body);
}

Bytes Material(std::array<float, 4> diffuse, float power, std::initializer_list<std::string> textures) {
    // 17 floats, 68 bytes, with power last; the texture count byte follows directly.
    Bytes block = Floats({diffuse[0], diffuse[1], diffuse[2], diffuse[3], 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, power});
    Bytes body = Cat({block, U8s({uint8_t(textures.size())})});
    for (const std::string& t : textures) body = Cat({body, Text(t)});
    return Chunk("MATR", {Chunk("MBAS", body)});
}

Bytes Matrix(const tMATRIX& m) {
    float f[16];
    std::memcpy(f, &m, sizeof f);
    Bytes body;
    for (float v : f) body = Cat({body, F32(v)});
    return Chunk("HTRN", body);
}

tMATRIX TranslationMatrix(float x, float y, float z) {
    tMATRIX m;
    SetIdentityMatrix(m);
    SetMatrixPosition(m, {x, y, z});
    return m;
}

Bytes Translation(float x, float y, float z) { return Matrix(TranslationMatrix(x, y, z)); }

// "GLMP" must stay last at 12 bytes: the cut-file tests count back from the end.
Bytes TriangleFragment() {
    return Chunk(
        "GFRG",
        {PointList("GVER", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}), PointList("NVER", {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}),
         CoordList({{0, 0}, {1, 0}, {0, 1}}), Material({1, 1, 1, 1}, 0, {}), TriangleList("GIND", {{0, 1, 2}}),
         TriangleList("NIND", {{0, 1, 2}}), TriangleList("TIND", {{0, 1, 2}}), Chunk("GLMP", U16(256))});
}

std::vector<std::string> Names(const tObjectSet& set) {
    std::vector<std::string> names;
    for (int i = 0; i < set.count; ++i) names.emplace_back(set.objects[i].name);
    return names;
}

std::string ParentIn(qltest::FilterHost& host, const std::string& child) {
    // The first matching link decides.
    for (const auto& link : host.links())
        if (link.child == child) return link.parent ? *link.parent : "";
    return "";
}

}  // namespace coastertest
