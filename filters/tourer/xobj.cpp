/*
 * Converts an object file between its bytes and the lists of an Object, and does the same for the
 * two headerless overlay files. ReadObject takes the counts from fixed header places, then reads
 * faces, positions, normals and names one after another from a single reader, so the order of
 * these blocks matters. Check runs last when reading and first when writing, so both directions
 * hold an object to the same index rules. The overlay functions carry no counts in their bytes;
 * the caller passes them in.
 */
#include "tourer/xobj.h"

#include "dravel/bytes.h"

namespace xobj {
namespace {

// The braces matter: a braced list is evaluated left to right, so x, y and z come off the reader
// in file order.
Point ReadPoint(ByteReader& in) { return {in.ReadF32LE(), in.ReadF32LE(), in.ReadF32LE()}; }

void WritePoint(ByteWriter& out, const Point& p) {
    for (float f : p) out.WriteF32LE(f);
}

// Takes exactly kFaceSize bytes: 4 + 12 + 8 + 12 + 12 + 8 + 4 + 8 + 12 + 4 + 24 = 108. A field
// added or dropped here shifts every later record.
Face ReadFace(ByteReader& in) {
    Face f;
    in.ReadU32LE();
    f.normal = ReadPoint(in);
    in.Skip(8);  // 1.5, 0.3
    for (uint32_t& v : f.vertex) v = in.ReadU32LE();
    for (uint32_t& v : f.normalIndex) v = in.ReadU32LE();
    in.Skip(8);  // 1, 0
    f.flags = in.ReadU32LE();
    in.Skip(8);
    for (uint32_t& c : f.colour) c = in.ReadU32LE();
    f.texture = in.ReadU32LE();
    for (float& t : f.uv) t = in.ReadF32LE();
    return f;
}

// Mirrors ReadFace field by field. Values that Face does not keep are written as constants, so
// whatever a file held there is not carried through a read and a write.
void WriteFace(ByteWriter& out, const Face& f) {
    out.WriteU32LE(0);
    WritePoint(out, f.normal);
    out.WriteF32LE(1.5f);
    out.WriteF32LE(0.3f);
    for (uint32_t v : f.vertex) out.WriteU32LE(v);
    for (uint32_t v : f.normalIndex) out.WriteU32LE(v);
    out.WriteU32LE(1);
    out.WriteU32LE(0);
    out.WriteU32LE(f.flags);
    out.WriteU32LE(0);
    out.WriteU32LE(0);
    for (uint32_t c : f.colour) out.WriteU32LE(c);
    out.WriteU32LE(f.texture);
    for (float t : f.uv) out.WriteF32LE(t);
}

// Returns the first problem found, or an empty text when there is none. An empty normal table
// fails too, since the faces' normal indexes then have nothing to point at.
std::string Check(const Object& o) {
    if (o.faces.empty() || o.positions.empty()) return "the file holds no face";
    for (const Face& f : o.faces) {
        for (int c = 0; c < 3; ++c)
            if (f.vertex[size_t(c)] >= o.positions.size() || f.normalIndex[size_t(c)] >= o.normals.size())
                return "a face uses a vertex or normal outside the file";
        // The number is 1-based, hence > and not >=: with two textures 0, 1 and 2 pass and 3
        // fails.
        if (f.texture > o.textures.size()) return "a face uses a texture outside the file";
    }
    return {};
}

}  // namespace

ReadResult ReadObject(std::span<const uint8_t> bytes) {
    ReadResult r;
    ByteReader in(bytes);
    if (bytes.size() < kHeaderSize) {
        r.error = "the file is shorter than its header";
        return r;
    }
    // Only counts and the name block's size are taken from the header. The block offsets stored
    // beside them are not read; the blocks are expected back to back from kHeaderSize.
    in.Seek(28);
    const uint32_t faces = in.ReadU32LE();
    in.Seek(40);
    const uint32_t vertices = in.ReadU32LE();
    in.Seek(52);
    const uint32_t normals = in.ReadU32LE();
    in.Seek(64);
    const uint32_t textures = in.ReadU32LE();
    in.Seek(72);
    const uint32_t nameSize = in.ReadU32LE();
    in.Seek(kHeaderSize);
    Object& o = r.file;
    // The count is checked before it sizes the list, so a wild number does not reach reserve.
    if (in.CheckCount(faces, kFaceSize, "face count")) {
        o.faces.reserve(faces);
        for (uint32_t k = 0; k < faces; ++k) o.faces.push_back(ReadFace(in));
    }
    if (in.CheckCount(vertices, 12, "vertex count")) {
        o.positions.resize(vertices);
        for (Point& p : o.positions) p = ReadPoint(in);
    }
    if (in.CheckCount(normals, 12, "normal count")) {
        o.normals.resize(normals);
        for (Point& p : o.normals) p = ReadPoint(in);
    }
    // A name takes at least its ending zero, so the texture count is checked at one byte apiece.
    if (in.CheckCount(nameSize, 1, "name block size") && in.CheckCount(textures, 1, "texture count")) {
        // The names get a reader of their own, which keeps an unended name from running past the
        // block.
        ByteReader names = in.ReadSub(nameSize);
        for (uint32_t i = 0; i < textures && names.Ok(); ++i) {
            o.textures.push_back(names.ReadCString(names.Remaining()));
        }
        if (!names.Ok()) in.Fail("a texture name does not end within the name block");
    }
    r.error = in.Ok() ? Check(o) : in.Error();
    r.ok = r.error.empty();
    return r;
}

bool WriteObject(const Object& o, std::vector<uint8_t>& bytes, std::string& error) {
    error = Check(o);
    if (!error.empty()) return false;
    size_t nameSize = 0;
    // The extra byte is the ending zero: "a.tga" takes 6.
    for (const std::string& t : o.textures) nameSize += t.size() + 1;
    const uint32_t F = uint32_t(o.faces.size()), V = uint32_t(o.positions.size()), N = uint32_t(o.normals.size());
    // Two faces put the positions at 76 + 2 × 108 = 292; with four vertices the normals follow at
    // 292 + 48 = 340.
    const uint32_t vertexOffset = uint32_t(kHeaderSize + kFaceSize * F);
    const uint32_t normalOffset = vertexOffset + 12 * V;
    ByteWriter out;
    out.Reserve(size_t(normalOffset) + 12 * N + nameSize);
    out.WriteBytes("XOBJ", 4);
    out.WriteU32LE(0xFFFFFFFF);
    out.WriteU32LE(0xFFFFFFFF);
    for (float f : {3.0f, 0.1f, 1.0f, 0.5f}) out.WriteF32LE(f);
    // These words start at byte 28, after the tag, two words and four floats. Their order puts the
    // counts where ReadObject seeks them: faces at 28, vertices at 40, normals at 52, textures at
    // 64 and the name size at 72.
    for (uint32_t w : {F, uint32_t(kHeaderSize), uint32_t(kFaceSize) * F, V, vertexOffset, 12 * V, N, normalOffset,
                       12 * N, uint32_t(o.textures.size()), normalOffset + 12 * N, uint32_t(nameSize)})
        out.WriteU32LE(w);
    for (const Face& f : o.faces) WriteFace(out, f);
    for (const Point& p : o.positions) WritePoint(out, p);
    for (const Point& p : o.normals) WritePoint(out, p);
    for (const std::string& t : o.textures) out.WriteCString(t);
    bytes = out.Take();
    return true;
}

bool ReadOverlay(std::span<const uint8_t> vertexFile, std::span<const uint8_t> uvFile, size_t vertices, size_t faces,
                 Overlay& overlay) {
    // Dividing the file size avoids a product that could overflow. 50 bytes hold 4 whole
    // positions, and longer files pass. On this return the overlay is still untouched.
    if (vertexFile.size() / 12 < vertices || uvFile.size() / 24 < faces) return false;
    ByteReader v(vertexFile), t(uvFile);
    overlay.positions.resize(vertices);
    for (Point& p : overlay.positions) p = ReadPoint(v);
    overlay.uvs.resize(faces);
    for (auto& uv : overlay.uvs)
        for (float& f : uv) f = t.ReadF32LE();
    return v.Ok() && t.Ok();
}

void WriteOverlay(const Overlay& overlay, std::vector<uint8_t>& vertexFile, std::vector<uint8_t>& uvFile) {
    ByteWriter v, t;
    v.Reserve(12 * overlay.positions.size());
    t.Reserve(24 * overlay.uvs.size());
    for (const Point& p : overlay.positions) WritePoint(v, p);
    for (const auto& uv : overlay.uvs)
        for (float f : uv) t.WriteF32LE(f);
    vertexFile = v.Take();
    uvFile = t.Take();
}

std::string OverlayName(const std::string& name) {
    std::string out = name;
    // "bodyA01" becomes "body01"; "A01" is too short and stays.
    if (out.size() > 3 && (out[out.size() - 3] == 'A' || out[out.size() - 3] == 'a')) out.erase(out.size() - 3, 1);
    return out;
}

}  // namespace xobj
