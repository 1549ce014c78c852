/*
 * Turns a File into the nested chunks of the format, in memory. The nesting follows C++ scopes: a
 * ChunkScope writes a header when it is made and patches the length when it is destroyed, so
 * braces and declaration order decide which chunk holds which. WriteChunkFile runs CheckMesh over
 * the meshes first, because WriteMesh narrows its counts to 16 bits without testing them. It then
 * reserves room by FileBytes, whose sums mirror the writing functions and have to change along
 * with them.
 */
#include "chunkmesh/chunk3ds_writer.h"

#include <bit>
#include <cmath>

#include "dravel/bytes.h"

namespace chunk3ds {
namespace {

// A chunk whose length is patched in when it is closed.
class ChunkScope {
public:
    // The start is taken before the id goes out, so the length field lies two bytes after it.
    ChunkScope(ByteWriter& out, uint16_t id) : out_(out), start_(out.Position()) {
        out.WriteU16LE(id);
        out.WriteU32LE(0);
    }
    // The length counts the six header bytes and all chunks nested inside. A colour takes 6 + 3 =
    // 9 bytes in its inner chunk and 6 + 9 = 15 in the outer one.
    ~ChunkScope() { out_.PatchU32LE(start_ + 2, uint32_t(out_.Position() - start_)); }
    // A copy would patch the same header again when it dies, stretching the length over whatever
    // was written in between.
    ChunkScope(const ChunkScope&) = delete;
    ChunkScope& operator=(const ChunkScope&) = delete;

private:
    ByteWriter& out_;
    size_t start_;
};

// Drops the fraction, so 99.9 gives 99. The negated test also sends NaN to 0, and the upper bound
// keeps the cast in range, since converting a float that does not fit is undefined.
uint16_t PercentWord(float value) {
    if (!(value > 0)) return 0;
    if (value >= 65535.0f) return 0xFFFF;
    return static_cast<uint16_t>(value);
}

void WritePercentValue(ByteWriter& out, float value) {
    ChunkScope c(out, ID_PERCENT_I);
    out.WriteU16LE(PercentWord(value));
}

void WritePercent(ByteWriter& out, uint16_t id, float value) {
    ChunkScope c(out, id);
    WritePercentValue(out, value);
}

void WriteColour(ByteWriter& out, uint16_t id, const Rgb& colour) {
    ChunkScope c(out, id);
    ChunkScope s(out, ID_COLOR_24);
    out.WriteU8(colour.r);
    out.WriteU8(colour.g);
    out.WriteU8(colour.b);
}

void WriteMapName(ByteWriter& out, const std::string& name) {
    ChunkScope c(out, ID_MAT_MAP_NAME);
    out.WriteCString(name);
}

void WriteMaterial(ByteWriter& out, const Material& m) {
    ChunkScope entry(out, ID_MATERIAL);
    {
        ChunkScope c(out, ID_MAT_NAME);
        out.WriteCString(m.name);
    }
    WriteColour(out, ID_MAT_AMBIENT, m.ambient);
    WriteColour(out, ID_MAT_DIFFUSE, m.diffuse);
    WriteColour(out, ID_MAT_SPECULAR, m.specular);
    WritePercent(out, ID_MAT_SHININESS, m.shininess);
    WritePercent(out, ID_MAT_SHIN_STRENGTH, m.shinStrength);
    WritePercent(out, ID_MAT_TRANSPARENCY, m.transparency);
    WritePercent(out, ID_MAT_TRANS_FALLOFF, m.transFalloff);
    WritePercent(out, ID_MAT_REFLECT_BLUR, m.reflectBlur);
    {
        ChunkScope c(out, ID_MAT_SHADING);
        out.WriteU16LE(3);
    }
    WritePercent(out, ID_MAT_SELF_ILLUM, m.selfIllumination);
    { ChunkScope c(out, ID_MAT_TWO_SIDED_FLAG); }
    { ChunkScope c(out, ID_MAT_ADDITIVE_FLAG); }
    {
        ChunkScope c(out, ID_MAT_WIRE_SIZE);
        out.WriteF32LE(1.0f);
    }
    {
        ChunkScope c(out, ID_MASTER_SCALE);
        out.WriteF32LE(1.0f);
    }
    if (!m.textureMap.empty()) {
        ChunkScope map(out, ID_MAT_TEXTURE_MAP);
        WritePercentValue(out, 100);
        WriteMapName(out, m.textureMap);
        {
            ChunkScope c(out, ID_MAT_MAP_TILING);
            out.WriteU16LE(0);
        }
        // Needs no braces of its own: it is the last child, and being declared after `map` it
        // closes before it.
        ChunkScope c(out, ID_MAT_MAP_BLUR);
        out.WriteF32LE(0.0f);
    }
    if (!m.reflectionMap.empty()) {
        ChunkScope map(out, ID_MAT_REFLECTION_MAP);
        WritePercentValue(out, 100);
        WriteMapName(out, m.reflectionMap);
    }
}

// A list's records as the file lays them out, little-endian fields one
// after another: on a little-endian machine, the list's own bytes.
template <class T, class Fields>
void WriteRecords(ByteWriter& out, const List<T>& list, Fields fields) {
    if constexpr (std::endian::native == std::endian::little)
        out.WriteBytes(list.data(), list.size() * sizeof(T));
    else
        for (const T& record : list) fields(record);
}

// Sizes equal to the sum of the fields mean no padding, which the raw copy in WriteRecords depends
// on. MeshBytes counts with the same 12, 8 and 8.
static_assert(sizeof(Vec3) == 12 && sizeof(Vec2) == 8 && sizeof(Face) == 8);

void WriteMesh(ByteWriter& out, const Mesh& mesh) {
    ChunkScope object(out, ID_OBJECT);
    out.WriteCString(mesh.name);
    ChunkScope trimesh(out, ID_TRIMESH);
    {
        ChunkScope c(out, ID_VERTICES);
        // The cast relies on CheckMesh: 65536 vertices would be written as a count of 0.
        out.WriteU16LE(uint16_t(mesh.vertices.size()));
        WriteRecords(out, mesh.vertices, [&out](const Vec3& v) {
            out.WriteF32LE(v.x);
            out.WriteF32LE(v.y);
            out.WriteF32LE(v.z);
        });
    }
    // A mesh without texture coordinates has no list of them.
    if (mesh.uvs.size() == mesh.vertices.size()) {
        ChunkScope c(out, ID_MAP_COORDS);
        out.WriteU16LE(uint16_t(mesh.uvs.size()));
        WriteRecords(out, mesh.uvs, [&out](const Vec2& uv) {
            out.WriteF32LE(uv.u);
            out.WriteF32LE(uv.v);
        });
    }
    // Stays open to the end of the function, so the material groups and the smoothing list become
    // children of the face chunk. The early return below closes the open chunks too.
    ChunkScope faces(out, ID_FACES);
    out.WriteU16LE(uint16_t(mesh.faces.size()));
    WriteRecords(out, mesh.faces, [&out](const Face& f) {
        out.WriteU16LE(f.a);
        out.WriteU16LE(f.b);
        out.WriteU16LE(f.c);
        out.WriteU16LE(f.flags);
    });
    for (const MaterialGroup& group : mesh.groups) {
        ChunkScope c(out, ID_FACE_MATERIAL);
        out.WriteCString(group.name);
        out.WriteU16LE(uint16_t(group.faces.size()));
        WriteRecords(out, group.faces, [&out](uint16_t face) { out.WriteU16LE(face); });
    }
    // One group per face, or no smoothing chunk at all.
    if (mesh.smoothing.empty() || mesh.faces.empty()) return;
    // This list carries no count; its length follows from the face count, which is why CheckMesh
    // insists that the two sizes agree.
    ChunkScope c(out, ID_SMOOTHING);
    WriteRecords(out, mesh.smoothing, [&out](uint32_t group) { out.WriteU32LE(group); });
}

bool CheckMesh(const Mesh& mesh, std::string& error) {
    if (mesh.vertices.size() > MAX_COUNT || mesh.faces.size() > MAX_COUNT) {
        error = "object " + mesh.name + " has more than " + std::to_string(MAX_COUNT) + " vertices or faces";
        return false;
    }
    if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.vertices.size()) {
        error = "object " + mesh.name + " has texture coordinates for some vertices only";
        return false;
    }
    if (!mesh.smoothing.empty() && mesh.smoothing.size() != mesh.faces.size()) {
        error = "object " + mesh.name + " has smoothing groups for some faces only";
        return false;
    }
    for (const MaterialGroup& g : mesh.groups) {
        // As the face count is already within MAX_COUNT, this also keeps the group's own count
        // within 16 bits.
        if (g.faces.size() > mesh.faces.size()) {
            error = "object " + mesh.name + " lists more faces in a material group than it has";
            return false;
        }
    }
    return true;
}

// The bytes WriteMesh writes for the mesh.
size_t MeshBytes(const Mesh& mesh) {
    constexpr size_t kHeader = 6;  // a chunk's id and length
    // The three headers are those of the object, the triangle mesh and the face list; the 1 is the
    // name's closing zero. A mesh "A" with three vertices, one face and nothing else comes to 20 +
    // 44 + 10 = 74 bytes.
    size_t bytes = 3 * kHeader + mesh.name.size() + 1;
    bytes += kHeader + 2 + 12 * mesh.vertices.size();
    if (mesh.uvs.size() == mesh.vertices.size()) bytes += kHeader + 2 + 8 * mesh.uvs.size();
    bytes += 2 + 8 * mesh.faces.size();
    for (const MaterialGroup& group : mesh.groups)
        bytes += kHeader + group.name.size() + 1 + 2 + 2 * group.faces.size();
    if (!mesh.smoothing.empty() && !mesh.faces.empty()) bytes += kHeader + 4 * mesh.smoothing.size();
    return bytes;
}

// Room enough for the whole file: the meshes' bytes exactly, and a bound on
// the few a material entry writes beside its names.
size_t FileBytes(const File& file) {
    // With both maps present, the fixed part of an entry comes to 242 bytes, closing zeros
    // included. Chunks added to WriteMaterial count against this bound.
    constexpr size_t kMaterialChunks = 512;
    // Covers the main and editor headers and the two version chunks, 32 bytes together.
    size_t bytes = 64;
    for (const Material& m : file.materials)
        bytes += kMaterialChunks + m.name.size() + m.textureMap.size() + m.reflectionMap.size();
    for (const Mesh& mesh : file.meshes) bytes += MeshBytes(mesh);
    return bytes;
}

}  // namespace

bool WriteChunkFile(const File& file, std::vector<uint8_t>& bytes, std::string& error) {
    // All meshes are checked before the first byte is written, and `bytes` is assigned only at the
    // end, so a failure leaves the caller's vector as it was.
    for (const Mesh& mesh : file.meshes)
        if (!CheckMesh(mesh, error)) return false;
    ByteWriter out;
    out.Reserve(FileBytes(file));
    {
        // The enclosing block has to end before Take: the lengths of the main and editor chunks
        // are filled in only when these scopes are destroyed.
        ChunkScope main(out, ID_MAIN);
        {
            ChunkScope c(out, ID_VERSION);
            out.WriteU32LE(3);
        }
        ChunkScope editor(out, ID_EDITOR);
        {
            ChunkScope c(out, ID_MESH_VERSION);
            out.WriteU32LE(3);
        }
        for (const Material& m : file.materials) WriteMaterial(out, m);
        for (const Mesh& mesh : file.meshes) WriteMesh(out, mesh);
    }
    // Chunk lengths are 32 bits wide. Past that the patched lengths have wrapped, so the whole
    // output is dropped.
    if (out.Position() > 0xFFFFFFFFu) {
        error = "the file would exceed 4 GB";
        return false;
    }
    bytes = out.Take();
    return true;
}

}  // namespace chunk3ds
