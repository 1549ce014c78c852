#include "offroader/sc4_reader.h"

#include "dravel/bytes.h"

namespace sc4 {
namespace {

constexpr const char* kCorrupt = "Corrupt or unknown format";
// A material is made for every texture number up to the largest used, so a
// number is held to what the faces could use, with room for gaps in the
// numbering: beyond that two bytes of the file would make thousands.
constexpr size_t kTextureNumberGaps = 256;

Refusal InvalidLength(SideFile which) {
    return {std::string("File ") + kSideFileNames[which] + " - invalid length", kCorrupt};
}

Point ReadPoint(ByteReader& r) {
    Point p;
    p.x = r.ReadF32LE(), p.y = r.ReadF32LE(), p.z = r.ReadF32LE();
    return p;
}

// A 16-bit count, not 0, followed by exactly count records of `size` bytes.
bool CountedLength(ByteReader& r, size_t size, uint16_t& count) {
    count = r.ReadU16LE();
    return r.Ok() && count != 0 && r.Remaining() == size_t(count) * size;
}

}  // namespace

std::optional<Refusal> ReadSideFile(SideFile which, std::span<const uint8_t> bytes, Model& model) {
    ByteReader r(bytes);
    const size_t f = model.faces.size();
    static constexpr size_t kPerFace[kSideFileCount] = {0, 0, 12, 36, 24, 2};
    uint16_t count = 0;
    switch (which) {
        case kFaces:
            if (!CountedLength(r, 6, count)) return InvalidLength(which);
            model.faces.resize(count);
            for (Face& face : model.faces)
                for (uint16_t& v : face.vertex) v = r.ReadU16LE();
            return std::nullopt;
        case kVertices:
            if (!CountedLength(r, 12, count)) return InvalidLength(which);
            model.vertices.resize(count);
            for (Point& p : model.vertices) p = ReadPoint(r);
            return std::nullopt;
        default:
            if (bytes.size() != f * kPerFace[which]) return InvalidLength(which);
            break;
    }
    for (Face& face : model.faces) {
        if (which == kFaceNormals) face.normal = ReadPoint(r);
        if (which == kCornerNormals)
            for (Point& p : face.corner) p = ReadPoint(r);
        if (which == kMapCoords)
            for (float& value : face.mapping) value = r.ReadF32LE();
        if (which == kTextures) face.texture = r.ReadU16LE();
    }
    return std::nullopt;
}

std::optional<Refusal> CheckModel(const Model& model) {
    for (const Face& face : model.faces) {
        for (uint16_t v : face.vertex)
            if (v >= model.vertices.size()) return Refusal{"File faces.dat - invalid vertex index", kCorrupt};
        if (face.texture == 0 || face.texture > model.faces.size() + kTextureNumberGaps)
            return Refusal{"File textures.dat - invalid texture number", kCorrupt};
    }
    return std::nullopt;
}

}  // namespace sc4
