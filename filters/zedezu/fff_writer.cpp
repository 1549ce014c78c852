/*
 * Serialises a mesh into FFF chunks in memory. WriteMesh first has Check verify the indices, so
 * the functions after it can use them without a test, then writes two outer headers with a size of
 * 0, the tables and the triangle groups, and at the end patches the outer sizes. Inner chunk sizes
 * are computed before their content is written, so each size formula, and the total in MeshBytes,
 * must change together with the fields it counts.
 */
#include "zedezu/fff_writer.h"

#include <algorithm>

#include "dravel/bytes.h"

namespace fff {
namespace {

// The id must supply four bytes, which is why shorter names carry a NUL. The size leaves out these
// eight header bytes.
void Header(ByteWriter& w, const char* id, uint32_t size) {
    w.WriteBytes(id, 4);
    w.WriteU32LE(size);
}

void WriteVec3s(ByteWriter& w, const char* id, const std::vector<Vec3>& values) {
    Header(w, id, uint32_t(4 + 12 * values.size()));
    w.WriteU32LE(uint32_t(values.size()));
    for (const Vec3& v : values) {
        w.WriteF32LE(v.x);
        w.WriteF32LE(v.y);
        w.WriteF32LE(v.z);
    }
}

void WriteWordChunk(ByteWriter& w, const char* id, uint32_t value) {
    Header(w, id, 4);
    w.WriteU32LE(value);
}

void WriteTables(const Mesh& mesh, ByteWriter& w) {
    if (mesh.hasFlag) WriteWordChunk(w, "FLAG", mesh.flag);
    WriteVec3s(w, "POS\0", mesh.positions);
    WriteVec3s(w, "NRML", mesh.normals);
    Header(w, "ST_S", uint32_t(4 + 8 * mesh.uvs.size()));
    w.WriteU32LE(uint32_t(mesh.uvs.size()));
    for (const Vec2& t : mesh.uvs) {
        w.WriteF32LE(t.u);
        w.WriteF32LE(t.v);
    }
    Header(w, "COLS", uint32_t(4 + 4 * mesh.colours.size()));
    w.WriteU32LE(uint32_t(mesh.colours.size()));
    for (uint32_t c : mesh.colours) w.WriteU32LE(c);
    if (mesh.placements.empty()) return;
    Header(w, "RELP", uint32_t(4 + 28 * mesh.placements.size()));
    w.WriteU32LE(uint32_t(mesh.placements.size()));
    for (const Placement& p : mesh.placements) {
        w.WriteU32LE(p.a);
        w.WriteU32LE(p.b);
        w.WriteU32LE(p.c);
        w.WriteF32LE(p.s);
        w.WriteF32LE(p.t);
        w.WriteF32LE(p.w);
        w.WriteU32LE(p.vertex);
    }
}

// The "TEX" payload: mode word and name with its NUL.
uint32_t TexturePayload(const Texture& t) { return uint32_t(4 + t.name.size() + 1); }

void WriteStateChunks(const Mesh& mesh, const Run& run, ByteWriter& w) {
    if (run.texture >= 0) {
        const Texture& t = mesh.textures[size_t(run.texture)];
        Header(w, "TEX\0", TexturePayload(t));
        w.WriteU32LE(t.mode);
        w.WriteCString(t.name);
        WriteWordChunk(w, "TEXM", 0);
    }
    WriteWordChunk(w, "BLND", run.blend);
    WriteWordChunk(w, "ENV\0", run.env);
}

void WriteGroup(const Mesh& mesh, const Run& run, size_t first, size_t count, ByteWriter& w) {
    uint32_t stateBytes = 0;
    // BLND and ENV take 12 bytes each, 24 together. A texture adds the 8-byte TEX header, its
    // payload and 12 bytes of TEXM: for the name "L" that is 20 + 6 = 26.
    if (first == 0) stateBytes = 24 + (run.texture >= 0 ? 20 + TexturePayload(mesh.textures[size_t(run.texture)]) : 0);
    const uint32_t t = uint32_t(count);
    // The fixed 24 bytes are the headers and counts of VTXS and TRXS; a triangle takes 48 bytes of
    // corner entries and 12 of indices. One triangle in a first group without texture gives 24 +
    // 60 + 24 = 108.
    Header(w, "TRIS", stateBytes + 60 * t + 24);
    if (first == 0) WriteStateChunks(mesh, run, w);
    Header(w, "VTXS", 48 * t + 4);
    w.WriteU32LE(3 * t);
    for (size_t i = first; i < first + count; ++i) {
        const Triangle& tri = run.triangles[i];
        for (int c = 0; c < 3; ++c) {
            w.WriteU32LE(tri.position[c]);
            // The second index is the normal's; it equals the position's because Check demands
            // equally long tables when there are normals.
            w.WriteU32LE(tri.position[c]);
            w.WriteU32LE(tri.uv[c]);
            w.WriteU32LE(tri.word);
        }
    }
    Header(w, "TRXS", 12 * t + 4);
    w.WriteU32LE(3 * t);
    // Corner entries are not shared between triangles, so the indices simply count up, starting at
    // 0 again in each group.
    for (uint32_t i = 0; i < 3 * t; ++i) w.WriteU32LE(i);
}

// The bytes WriteMesh writes for the mesh.
size_t MeshBytes(const Mesh& mesh) {
    size_t n = 16 + (mesh.hasFlag ? 12 : 0) + 12 + 12 * mesh.positions.size() + 12 + 12 * mesh.normals.size() + 12 +
               8 * mesh.uvs.size() + 12 + 4 * mesh.colours.size();
    if (!mesh.placements.empty()) n += 12 + 28 * mesh.placements.size();
    for (const Run& run : mesh.runs) {
        // Rounds up: 250 triangles in groups of 100 make 3 groups, or 3 * 32 + 60 * 250 = 15096
        // bytes before the state chunks. A run without triangles has no group and so writes no
        // state either.
        const size_t groups = (run.triangles.size() + kGroupTriangles - 1) / kGroupTriangles;
        n += groups * 32 + 60 * run.triangles.size();
        if (groups > 0) n += 24 + (run.texture >= 0 ? 20 + TexturePayload(mesh.textures[size_t(run.texture)]) : 0);
    }
    return n;
}

bool Check(const Mesh& mesh, std::string& error) {
    if (!mesh.normals.empty() && mesh.normals.size() != mesh.positions.size()) {
        error = "the normals do not match the positions";
        return false;
    }
    bool textured = false;
    for (const Run& run : mesh.runs) {
        // The state of a read only goes from no texture to a texture.
        if (run.texture >= int(mesh.textures.size()) || run.texture < -1 || (textured && run.texture < 0)) {
            error = "a run names a texture the mesh does not have";
            return false;
        }
        textured = run.texture >= 0;
        for (const Triangle& t : run.triangles)
            for (int c = 0; c < 3; ++c)
                if (t.position[c] >= mesh.positions.size() || t.uv[c] >= mesh.uvs.size()) {
                    error = "a triangle names a vertex the mesh does not have";
                    return false;
                }
    }
    return true;
}

}  // namespace

bool WriteMesh(const Mesh& mesh, std::vector<uint8_t>& bytes, std::string& error) {
    if (!Check(mesh, error)) return false;
    ByteWriter w;
    w.Reserve(MeshBytes(mesh));
    Header(w, kFff, 0);
    Header(w, kLod, 0);
    WriteTables(mesh, w);
    for (const Run& run : mesh.runs)
        for (size_t first = 0; first < run.triangles.size(); first += kGroupTriangles)
            WriteGroup(mesh, run, first, std::min(kGroupTriangles, run.triangles.size() - first), w);
    // Inner sizes are smaller than the whole, so this one test covers their 32-bit casts as well.
    // The caller's bytes stay untouched on failure.
    const size_t length = w.Position();
    if (length > 0xFFFFFFFFu) {
        error = "the mesh is too big for the format";
        return false;
    }
    w.PatchU32LE(4, uint32_t(length - 8));
    w.PatchU32LE(12, uint32_t(length - 16));
    bytes = w.Take();
    return true;
}

}  // namespace fff
