#include "liberty/colfile.h"

#include <algorithm>

#include "dravel/bytes.h"

namespace colfile {
namespace {

constexpr size_t kBoundsSize = 40, kSphereSize = 20, kBoxSize = 28, kVertexSize = 12, kFaceSize = 16;

bool Fail(ReadResult& r, std::string message) {
    r.error = std::move(message);
    r.models.clear();
    return false;
}

// Skips a u32 count and that many records of `size` bytes.
uint32_t SkipList(ByteReader& b, size_t size) {
    const uint32_t n = b.ReadU32LE();
    if (b.CheckCount(n, size, "record count")) b.Skip(size_t(n) * size);
    return n;
}

// One model's body (after its tag and size).  False with the reason.
bool ReadModel(ByteReader& b, Model& m, bool& floodIn, std::string& why) {
    m.name = b.ReadFixedString(NAME_SIZE);
    b.Skip(kBoundsSize);
    SkipList(b, kSphereSize);
    if (b.ReadU32LE() != 0 && b.Ok()) {
        floodIn = true;
        return true;
    }
    SkipList(b, kBoxSize);
    const uint32_t vertices = b.ReadU32LE();
    if (b.CheckCount(vertices, kVertexSize, "vertex count")) {
        m.vertices.resize(vertices);
        for (Vec3& v : m.vertices) v = Vec3{b.ReadF32LE(), b.ReadF32LE(), b.ReadF32LE()};
    }
    const uint32_t faces = b.ReadU32LE();
    if (vertices != 0 && b.CheckCount(faces, kFaceSize, "face count")) {
        m.faces.resize(faces);
        for (Face& f : m.faces) f = Face{b.ReadU32LE(), b.ReadU32LE(), b.ReadU32LE(), b.ReadU32LE()};
    }
    if (!b.Ok()) {
        why = b.Error();
        return false;
    }
    for (const Face& f : m.faces)
        if (f.a >= vertices || f.b >= vertices || f.c >= vertices) {
            why = "a face uses a vertex the model does not have";
            return false;
        }
    return true;
}

}  // namespace

ReadResult ReadCollisionFile(std::span<const uint8_t> bytes) {
    ReadResult r;
    ByteReader in(bytes);
    while (!in.AtEnd()) {
        const size_t at = in.Position();
        const std::span<const uint8_t> rest = bytes.subspan(at);
        if (!r.models.empty() && std::all_of(rest.begin(), rest.end(), [](uint8_t c) { return c == 0; })) break;
        in.Skip(4);
        const uint32_t size = in.ReadU32LE();
        if (!in.Ok() || size > in.Remaining())
            return Fail(r, "the collision model at offset " + std::to_string(at) + " runs past the end of the file"), r;
        ByteReader body = in.ReadSub(size);
        Model m;
        std::string why;
        if (!ReadModel(body, m, r.unknownFloodIn, why))
            return Fail(r, "the collision model at offset " + std::to_string(at) + " is damaged (" + why + ")"), r;
        if (r.unknownFloodIn) break;
        r.models.push_back(std::move(m));
    }
    if (r.models.empty() && !r.unknownFloodIn) return Fail(r, "it holds no collision model"), r;
    r.ok = true;
    return r;
}

}  // namespace colfile
