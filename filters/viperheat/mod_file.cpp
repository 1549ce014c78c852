/*
 * Turns the bytes of a MOD file into an Image and an Image back into bytes. Reading goes front to
 * back: header, count block, a check of the counts against the bytes left, then the records, and
 * last the ranges of the parts, which need the vertices and triangles loaded. Writing puts out the
 * same layout in the same order, so a change to a record has to be made on both sides and in the
 * size constants. Neither side changes coordinates; the scene adapter mirrors them.
 */
#include "viperheat/mod_file.h"

#include <bit>

#include "dravel/bytes.h"

namespace modfile {
namespace {

constexpr char kMagic0[] = "0SER", kMagic1[] = "FNIM", kMagic2[] = "!IGM";
// The header is three 4-byte marks and two words, 5 * 4 = 20 bytes. The count block is four counts
// with a word after each, 4 * 8 = 32, and 8 more bytes.
constexpr size_t kHeaderSize = 20, kCountSize = 40;
// A part is 12 + 4 + 1 + 1 + 2 + 2 + 2 + 4 * 2 = 32 bytes, a triangle 3 * 2 + 2 = 8, a marker 32 +
// 9 * 4 + 3 * 4 = 80. The size check before reading relies on these sums matching what the read
// loops consume.
constexpr size_t kVertexSize = 32, kPartSize = 32, kTriangleSize = 8, kMarkerSize = 80;

constexpr const char* kBadHeader = "Invalid file header.";
constexpr const char* kBadHeaderWhy = "wrong version or unknown resource in the file";
constexpr const char* kBadMesh = kDamagedMesh;
constexpr const char* kBadMeshWhy = " unknown resourrce in MOD file or not the car MOD file.";

ReadResult Refuse(const char* what, std::string why) {
    ReadResult r;
    r.what = what;
    r.error = std::move(why);
    return r;
}

// Moves the reader on by four bytes whether or not they match, so the calls have to follow the
// file's order.
bool Magic(ByteReader& in, const char* text) {
    uint8_t b[4];
    return in.ReadBytes(b, 4) && std::memcmp(b, text, 4) == 0;
}

std::array<float, 3> ReadTriple(ByteReader& in) {
    std::array<float, 3> t;
    for (float& f : t) f = in.ReadF32LE();
    return t;
}

void WriteTriple(ByteWriter& out, const std::array<float, 3>& t) {
    for (float f : t) out.WriteF32LE(f);
}

Part ReadPart(ByteReader& in) {
    Part p;
    p.texture = in.ReadFixedString(kTextureField);
    in.Skip(4);
    p.faceBits = in.ReadU8();
    p.alphaBits = in.ReadU8();
    in.Skip(2);
    p.group = in.ReadU16LE();
    in.Skip(2);
    p.firstVertex = in.ReadU16LE();
    p.vertexEnd = in.ReadU16LE();
    p.firstTriangle = in.ReadU16LE();
    p.triangleEnd = in.ReadU16LE();
    return p;
}

// A part's ranges inside the arrays and its triangles inside its vertices.
std::string CheckPart(const Part& p, size_t index, const Image& image) {
    const std::string name = "part " + std::to_string(index);
    if (p.group >= kGroupLimit) return name + " has a group number above 99";
    // The ranges are half open, so an empty one (first equal to end) passes.
    if (p.firstVertex > p.vertexEnd || p.vertexEnd > image.vertices.size())
        return name + " names vertices the file does not hold";
    if (p.firstTriangle > p.triangleEnd || p.triangleEnd > image.triangles.size())
        return name + " names triangles the file does not hold";
    // Comes after the two range checks, which keep t inside image.triangles. The scene adapter
    // subtracts firstVertex from these indices and reads the vertices without a check of its own.
    for (size_t t = p.firstTriangle; t < p.triangleEnd; ++t)
        for (uint16_t i : image.triangles[t].index)
            if (i < p.firstVertex || i >= p.vertexEnd) return name + " has a triangle outside its vertices";
    return {};
}

}  // namespace

uint8_t FaceBitsOf(uint32_t renderFlags) {
    switch (renderFlags & 0x30) {
        case 0x00: return 1;
        case 0x20: return 0;
        default: return 5;  // 0x10 and 0x30
    }
}

// Bit 0 wins over bit 2: 5 gives 0, while 4 gives 0x30 and 0 gives 0x20.
uint32_t RenderFlagsOf(uint8_t faceBits) {
    if (faceBits & 1) return 0;
    return (faceBits & 4) ? 0x30u : 0x20u;
}

ReadResult ReadModFile(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    if (bytes.size() < kHeaderSize) return Refuse(kBadHeader, kBadHeaderWhy);
    const bool m0 = Magic(in, kMagic0), m1 = Magic(in, kMagic1);
    const uint32_t version = in.ReadU32LE();
    const uint32_t headerWord = in.ReadU32LE();
    // The third mark is read inside the condition, at offset 16 behind the two words; once it
    // matches, the reader stands at the count block.
    if (!m0 || !m1 || version != 1 || !Magic(in, kMagic2)) return Refuse(kBadHeader, kBadHeaderWhy);
    if (in.Remaining() < kCountSize) return Refuse(kBadMesh, kBadMeshWhy);
    // Vertices, parts, triangles and markers, each followed by a zero word;
    // then two more zero words.
    int32_t counts[4];
    for (int32_t& c : counts) {
        c = in.ReadI32LE();
        in.Skip(4);
    }
    in.Skip(8);
    const int32_t vertexCount = counts[0], partCount = counts[1], triangleCount = counts[2], markerCount = counts[3];
    if (vertexCount < 0 || vertexCount >= kMaxVertices || triangleCount < 0 || triangleCount >= kMaxTriangles ||
        partCount < 0 || partCount >= kMaxParts)
        return Refuse(kBadMesh, kBadMeshWhy);
    if (markerCount < 0) return Refuse(kBadMesh, "a negative marker count");
    // Summed in 64 bits and compared before the arrays are sized, so a count the file cannot back
    // allocates nothing. arrays is tested against the remaining bytes first; otherwise the
    // subtraction for the markers would wrap. Markers have no limit but the file's length.
    const uint64_t arrays =
        uint64_t(vertexCount) * kVertexSize + uint64_t(partCount) * kPartSize + uint64_t(triangleCount) * kTriangleSize;
    if (arrays > in.Remaining() || !FitsCount(uint64_t(markerCount), kMarkerSize, in.Remaining() - arrays))
        return Refuse(kBadMesh, "the file ends inside its vertex, part, triangle or marker records");

    ReadResult r;
    Image& image = r.file;
    image.headerWord = headerWord;
    image.vertices.resize(size_t(vertexCount));
    for (Vertex& v : image.vertices) {
        v.position = ReadTriple(in);
        v.normal = ReadTriple(in);
        v.u = in.ReadF32LE();
        v.v = in.ReadF32LE();
    }
    image.parts.reserve(size_t(partCount));
    for (int32_t i = 0; i < partCount; ++i) image.parts.push_back(ReadPart(in));
    image.triangles.resize(size_t(triangleCount));
    for (Triangle& t : image.triangles) {
        for (uint16_t& i : t.index) i = in.ReadU16LE();
        in.Skip(2);
    }
    image.markers.resize(size_t(markerCount));
    for (Marker& m : image.markers) {
        m.name = in.ReadFixedString(kMarkerNameField);
        // A name that fills all 32 bytes of its field loses its last character, which keeps the 31
        // that Marker promises.
        if (m.name.size() >= kMarkerNameField) m.name.resize(kMarkerNameField - 1);
        for (auto& axis : m.axes) axis = ReadTriple(in);
        m.position = ReadTriple(in);
    }
    if (!in.Ok()) return Refuse(kBadMesh, in.Error());
    // Done last because the triangles stand behind the parts in the file.
    for (size_t i = 0; i < image.parts.size(); ++i)
        if (std::string why = CheckPart(image.parts[i], i, image); !why.empty()) return Refuse(kBadMesh, why);
    r.ok = true;
    return r;
}

bool WriteModImage(const Image& image, std::vector<uint8_t>& bytes, std::string& error) {
    // The same bounds as in ReadModFile, so 31999 vertices pass and 32000 do not. Nothing has been
    // added to bytes when this fails.
    if (image.vertices.size() >= size_t(kMaxVertices) || image.triangles.size() >= size_t(kMaxTriangles) ||
        image.parts.size() >= size_t(kMaxParts)) {
        error = "more than " + std::to_string(kMaxVertices - 1) + " vertices, " + std::to_string(kMaxTriangles - 1) +
                " triangles or " + std::to_string(kMaxParts - 1) + " parts in one car";
        return false;
    }
    ByteWriter out;
    out.Reserve(kHeaderSize + kCountSize + image.vertices.size() * kVertexSize + image.parts.size() * kPartSize +
                image.triangles.size() * kTriangleSize + image.markers.size() * kMarkerSize);
    out.WriteBytes(kMagic0, 4);
    out.WriteBytes(kMagic1, 4);
    out.WriteU32LE(1);
    out.WriteU32LE(image.headerWord);
    out.WriteBytes(kMagic2, 4);
    for (size_t count : {image.vertices.size(), image.parts.size(), image.triangles.size(), image.markers.size()}) {
        out.WriteU32LE(uint32_t(count));
        out.WriteU32LE(0);
    }
    out.WriteZeros(8);
    // A vertex record is the struct's eight floats as they stand in memory.
    static_assert(sizeof(Vertex) == kVertexSize && std::endian::native == std::endian::little);
    out.WriteBytes(image.vertices.data(), image.vertices.size() * kVertexSize);
    for (const Part& p : image.parts) {
        // A texture may fill its 12 characters, so the field is written one byte wider; with the
        // three zeros that makes 16 bytes and puts faceBits at byte 16, where ReadPart expects it.
        out.WriteFixedString(p.texture.substr(0, kTextureField), kTextureField + 1);
        out.WriteZeros(3);
        out.WriteU8(p.faceBits);
        out.WriteU8(p.alphaBits);
        out.WriteU16LE(0);
        out.WriteU16LE(p.group);
        out.WriteU16LE(0);
        for (uint16_t w : {p.firstVertex, p.vertexEnd, p.firstTriangle, p.triangleEnd}) out.WriteU16LE(w);
    }
    for (const Triangle& t : image.triangles) {
        for (uint16_t i : t.index) out.WriteU16LE(i);
        out.WriteU16LE(0);
    }
    for (const Marker& m : image.markers) {
        out.WriteFixedString(m.name, kMarkerNameField);
        for (const auto& axis : m.axes) WriteTriple(out, axis);
        WriteTriple(out, m.position);
    }
    // The first image is moved in whole. Later ones go behind it, as when several cars are
    // selected; ReadModFile reads the first of them.
    if (bytes.empty()) {
        bytes = out.Take();
    } else {
        const std::vector<uint8_t>& data = out.Data();
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    return true;
}

}  // namespace modfile
