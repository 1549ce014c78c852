/*
 * Walks a collision file model by model, keeping names and meshes. The outer loop bounds each
 * model by its stated size and hands ReadModel a reader over just those bytes. ReadModel fills the
 * model, fails with a reason, or flags a non-empty second list, which ends the walk without
 * keeping that model.
 */
#include "liberty/colfile.h"

#include <algorithm>

#include "dravel/bytes.h"

namespace colfile {
namespace {

constexpr size_t kBoundsSize = 40, kSphereSize = 20, kBoxSize = 28, kVertexSize = 12, kFaceSize = 16;

ReadResult Refuse(std::string why) { return filterkit::Refuse<std::vector<Model>, ReadKind>(std::move(why)); }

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
    // The Ok test keeps a failed read from passing for a non-empty list. Returning true does not
    // mean the model is complete: the caller checks floodIn before it keeps one.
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
    // Without vertices the face count is read but its records are not, so the model keeps no
    // faces.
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
    // A damaged model refuses the file when it is the first; after whole
    // models it ends the reading, and they are kept.
    auto damaged = [&r](std::string why) {
        if (r.file.empty()) return Refuse(std::move(why));
        r.notes.push_back(std::move(why) + "; it and what follows were left out");
        r.ok = true;
        return std::move(r);
    };
    while (!in.AtEnd()) {
        const size_t at = in.Position();
        const std::span<const uint8_t> rest = bytes.subspan(at);
        // Zero padding is looked for only once a model is kept; zeros at the start are read as a
        // model.
        if (!r.file.empty() && std::all_of(rest.begin(), rest.end(), [](uint8_t c) { return c == 0; })) break;
        in.Skip(4);
        const uint32_t size = in.ReadU32LE();
        if (!in.Ok() || size > in.Remaining())
            return damaged("the collision model at offset " + std::to_string(at) + " runs past the end of the file");
        // Bytes the model leaves unread stay in its sub-reader, so the next tag is found by the
        // stated size alone.
        ByteReader body = in.ReadSub(size);
        Model m;
        std::string why;
        bool floodIn = false;
        if (!ReadModel(body, m, floodIn, why))
            return damaged("the collision model at offset " + std::to_string(at) + " is damaged (" + why + ")");
        if (floodIn) {
            r.kind = ReadKind::unknownFloodIn;
            break;
        }
        r.file.push_back(std::move(m));
    }
    // Only empty input gets here with neither a model nor a flood-in, since a damaged first model
    // has already returned.
    if (r.file.empty() && r.kind != ReadKind::unknownFloodIn) return Refuse("it holds no collision model");
    r.ok = true;
    return r;
}

}  // namespace colfile
