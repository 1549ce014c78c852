/*
 * Parses a model file in one forward pass over materials, header, part records, face records and
 * normals, then jumps to each part's vertices and indices. The passes share one ByteReader, whose
 * failure state is tested before counts are used and once more at the end. Part offsets count from
 * the header's first byte, which lies behind the materials, so the materials have to be read
 * first. A failure anywhere discards the whole model.
 */
#include "paddock/mts_reader.h"

#include <cstring>

#include "dravel/bytes.h"

namespace mts {
namespace {

// The smallest records, for counts checked before anything is sized by them.
constexpr size_t MIN_TEXTURE_410 = 80;
// The sum is 192 bytes: the fixed fields and one texture record without animation.
constexpr size_t MIN_MATERIAL_410 = NAME_SIZE + 4 + 64 + 2 + 2 + 4 + 4 + MIN_TEXTURE_410;
// The sum is 144 bytes: no name slots, no animation and no reflection name.
constexpr size_t MIN_MATERIAL_401 = NAME_SIZE + 4 + 4 + 4 + 4 + 68 + 8 + 8 + 2 + 2 + 4 + 4;

// Header offsets behind the zero block, counted from its end.
constexpr size_t FIELDS_410 = 248;
// ReadHeader adds these to the header's base: 20 tag bytes, two words and the zero block make 28 +
// 220 = 248 or 28 + 124 = 152.
constexpr size_t FIELDS_401 = 152;

bool StartsWith(std::span<const uint8_t> bytes, const char* text) {
    const size_t n = std::strlen(text);
    return bytes.size() >= n && std::memcmp(bytes.data(), text, n) == 0;
}

std::vector<uint32_t> ReadOrder(ByteReader& in, uint32_t count) {
    std::vector<uint32_t> order;
    // Checked before the resize, so a huge count in a short file cannot ask for gigabytes.
    if (!in.CheckCount(count, 4, "frame order")) return order;
    order.resize(count);
    for (uint32_t& n : order) n = in.ReadU32LE();
    return order;
}

Texture ReadTexture(ByteReader& in) {
    Texture t;
    t.name = in.ReadFixedString(NAME_SIZE);
    t.textureFlags = in.ReadU32LE();
    in.ReadU32LE();
    t.frameCount = in.ReadU32LE();
    // The four animation fields are in the file only for a count above 1; for 0 or 1 the map flags
    // follow at once.
    if (t.frameCount > 1) {
        t.frameCount2 = in.ReadU32LE();
        t.frameOrder = ReadOrder(in, t.frameCount);
        t.frameWord = in.ReadU32LE();
        t.frameFloat = in.ReadF32LE();
    }
    t.mapFlags = in.ReadU32LE();
    t.op = in.ReadU32LE();
    in.Skip(16 + 8 + 4);
    return t;
}

Material ReadMaterial410(ByteReader& in) {
    Material m;
    m.name = in.ReadFixedString(NAME_SIZE);
    m.materialFlags = in.ReadU32LE();
    for (size_t i = 0; i < 16; ++i) m.colours[i] = in.ReadF32LE();
    m.srcBlend = in.ReadU16LE();
    m.dstBlend = in.ReadU16LE();
    // The 17th value is stored behind the blend words, so it cannot join the loop above.
    m.colours[16] = in.ReadF32LE();
    const uint32_t count = in.ReadU32LE();
    // Tested before the count, so that a read past the end is not reported as a material without
    // textures.
    if (!in.Ok()) return m;
    if (count == 0) {
        in.Fail("a material without texture records");
        return m;
    }
    if (!in.CheckCount(count, MIN_TEXTURE_410, "texture records")) return m;
    for (uint32_t i = 0; i < count && in.Ok(); ++i) m.textures.push_back(ReadTexture(in));
    return m;
}

Material ReadMaterial401(ByteReader& in) {
    Material m;
    m.name = in.ReadFixedString(NAME_SIZE);
    const uint32_t slots = in.ReadU32LE();
    if (!in.CheckCount(slots, NAME_SIZE, "texture name slots")) return m;
    for (uint32_t i = 0; i < slots; ++i) m.nameSlots.push_back(in.ReadFixedString(NAME_SIZE));
    m.animated = in.ReadU32LE() != 0;
    if (m.animated) {
        Animation& a = m.animation;
        a.frameName = in.ReadFixedString(NAME_SIZE);
        a.frameName2 = in.ReadFixedString(NAME_SIZE);
        a.frameLimit = in.ReadU32LE();
        // The count is not kept by itself; the length of the order stands for it, and the writer
        // takes it from there.
        a.frameOrder = ReadOrder(in, in.ReadU32LE());
        a.frameWord = in.ReadU32LE();
        a.frameFloat = in.ReadF32LE();
    }
    m.hasReflection = in.ReadU32LE() != 0;
    if (m.hasReflection) m.reflectionName = in.ReadFixedString(NAME_SIZE);
    m.materialFlags = in.ReadU32LE();
    for (float& c : m.colours) c = in.ReadF32LE();
    in.Skip(16);
    m.srcBlend = in.ReadU16LE();
    m.dstBlend = in.ReadU16LE();
    in.ReadU32LE();
    m.transparencyMark = in.ReadU32LE();
    return m;
}

// Where one part's data lie, kept aside until the lists behind the part records are read. Offsets
// count from the header's base.
struct PartPlace {
    uint32_t vertexCount = 0, vertexOffset = 0, indexCount = 0, indexOffset = 0;
};

// The header from its first byte (the base); the counts of the lists that
// follow it come back in the arguments.
void ReadHeader(ByteReader& in, Generation g, Model& model, uint32_t& parts, uint32_t& faces, uint32_t& normals) {
    const size_t base = in.Position();
    in.Skip(20);
    model.headerFlags = in.ReadU32LE();
    model.headerValue1 = in.ReadF32LE();
    in.Seek(base + (g == Generation::V410 ? FIELDS_410 : FIELDS_401));
    model.headerValue2 = in.ReadF32LE();
    model.headerValue3 = in.ReadU32LE();
    for (float& p : model.pivot) p = in.ReadF32LE();
    in.Skip(12);
    parts = in.ReadU32LE();
    in.ReadU32LE();
    faces = in.ReadU32LE();
    in.ReadU32LE();
    normals = in.ReadU32LE();
    in.Skip(4 * 3 + 8 + 8);
}

// One part's vertices and index data, at their offsets from the base.
void ReadPartData(ByteReader& in, size_t base, const PartPlace& place, Part& part) {
    // The offset is relative to the header, so the reader goes to the base first and then moves on
    // by it. The count is checked there, before the resize.
    if (!in.Seek(base) || !in.Skip(place.vertexOffset) || !in.CheckCount(place.vertexCount, VERTEX_SIZE, "vertices"))
        return in.Fail("a part's vertices lie outside the file");
    part.vertices.resize(place.vertexCount);
    for (Vertex& v : part.vertices) {
        for (float& f : v.position) f = in.ReadF32LE();
        for (float& f : v.normal) f = in.ReadF32LE();
        v.colour = in.ReadU32LE();
        in.ReadU32LE();
        v.u = in.ReadF32LE();
        v.v = in.ReadF32LE();
        in.Skip(8);
    }
    if (!in.Seek(base) || !in.Skip(place.indexOffset) || !in.CheckCount(place.indexCount, 2, "index data"))
        return in.Fail("a part's index data lie outside the file");
    part.indices.resize(place.indexCount);
    for (uint16_t& i : part.indices) {
        i = in.ReadU16LE();
        // With 4 vertices only 0 to 3 pass. Code using the model can then index the vertices
        // without a test of its own.
        if (i >= place.vertexCount) return in.Fail("a face uses a vertex its part does not have");
    }
}

void ReadBody(ByteReader& in, Generation g, Model& model) {
    const uint32_t materials = in.ReadU32LE();
    // The smallest record size bounds the count, so 1920 remaining bytes allow at most ten 4.10
    // materials.
    if (!in.CheckCount(materials, g == Generation::V410 ? MIN_MATERIAL_410 : MIN_MATERIAL_401, "materials")) return;
    for (uint32_t k = 0; k < materials && in.Ok(); ++k)
        model.materials.push_back(g == Generation::V410 ? ReadMaterial410(in) : ReadMaterial401(in));
    const size_t base = in.Position();
    // The whole header has to fit, which is why ReadHeader does no checks of its own.
    if (!in.CheckCount(1, HeaderSize(g), "header")) return;
    uint32_t partCount = 0, faceCount = 0, normalCount = 0;
    ReadHeader(in, g, model, partCount, faceCount, normalCount);
    if (!in.CheckCount(partCount, PART_SIZE, "parts")) return;
    // Spare materials are accepted; only more parts than materials are refused.
    if (partCount > model.materials.size()) return in.Fail("a part has no material");
    std::vector<PartPlace> places(partCount);
    model.parts.resize(partCount);
    for (uint32_t k = 0; k < partCount; ++k) {
        Part& p = model.parts[k];
        PartPlace& place = places[k];
        p.partFlags = in.ReadU32LE();
        p.partIndex = in.ReadU32LE();
        place.vertexCount = in.ReadU32LE();
        place.vertexOffset = in.ReadU32LE();
        place.indexCount = in.ReadU32LE();
        place.indexOffset = in.ReadU32LE();
        in.Skip(PART_SIZE - 24);
    }
    if (!in.CheckCount(faceCount, FACE_SIZE, "face records")) return;
    // Each record made whole and put into room taken once.
    model.faces.reserve(faceCount);
    // The loop needs no check: each turn reads 6 + 2 + 12 + 16 = 36 bytes, the FACE_SIZE tested
    // above.
    for (uint32_t k = 0; k < faceCount; ++k) {
        FaceRecord f;
        for (uint16_t& c : f.corners) c = in.ReadU16LE();
        in.ReadU16LE();
        f.partIndex = in.ReadU32LE();
        f.faceNumber = in.ReadU32LE();
        f.one = in.ReadF32LE();
        in.Skip(16);
        model.faces.push_back(f);
    }
    if (!in.CheckCount(normalCount, FACE_NORMAL_SIZE, "face normals")) return;
    model.normals.reserve(normalCount);
    for (uint32_t k = 0; k < normalCount; ++k) {
        FaceNormal n;
        for (float& f : n.normal) f = in.ReadF32LE();
        in.Skip(4);
        model.normals.push_back(n);
    }
    // The parts' data are laid out one after the other: together they fit
    // in the file, so overlapping offsets cannot make a file read as more.
    uint64_t total = 0;
    // Summed in 64 bits, because 100 million vertices of 48 bytes already exceed 32 bits.
    for (const PartPlace& place : places)
        total += uint64_t(place.vertexCount) * VERTEX_SIZE + uint64_t(place.indexCount) * 2;
    if (in.Ok() && total > in.Size()) return in.Fail("the parts' data are larger than the file");
    // Left until last, because each call moves the reader away from the lists read in sequence
    // above.
    for (uint32_t k = 0; k < partCount && in.Ok(); ++k) ReadPartData(in, base, places[k], model.parts[k]);
}

}  // namespace

ReadResult ReadModel(std::span<const uint8_t> bytes, Generation g) {
    ReadResult r;
    const std::span<const uint8_t> tag = bytes.first(std::min(bytes.size(), TAG_SIZE));
    // A 4.10 file opens with its tag, so anything else is refused, even an empty file. A 4.01 file
    // opens with its material count and has its tag further in, so here a tag at the start marks
    // the wrong generation.
    if (g == Generation::V410 ? !StartsWith(tag, TAG_410) : StartsWith(tag, TAG_FAMILY)) {
        r.kind = ReadKind::wrongGeneration;
        r.error = "not a file of this generation";
        return r;
    }
    ByteReader in(bytes);
    if (g == Generation::V410) in.Skip(TAG_SIZE);
    ReadBody(in, g, r.file);
    if (!in.Ok()) {
        r.error = in.Error();
        // Drops what was read before the failure, so that no half-filled model leaves with the
        // error.
        r.file = Model();
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace mts
