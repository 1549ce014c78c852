/*
 * Turns the geometry bytes into one mesh per index line, or refuses the whole file at the first
 * mesh that fails. One reader serves all meshes, but each seeks to its own offset, so index lines
 * may come in any order. Strips stay undecoded here; DecodeStrip expands them later, and its
 * triangle count goes into FaceTableSize.
 */
#include "interceptor/hp2_geometry.h"

#include <algorithm>

#include "dravel/bytes.h"

namespace hp2 {
namespace {

constexpr size_t kVertexSize = 40;

bool ReadMesh(ByteReader& r, const IndexLine& line, Mesh& mesh) {
    mesh.name = line.name;
    mesh.faces = line.faces;
    if (!r.Seek(line.offset) || !r.CheckCount(line.vertices, kVertexSize, "vertex count")) return false;
    mesh.vertices.resize(line.vertices);
    for (Vertex& v : mesh.vertices) {
        for (float& c : v.position) c = r.ReadF32LE();
        r.ReadF32LE();
        for (float& c : v.normal) c = r.ReadF32LE();
        r.ReadF32LE();
        v.u = r.ReadF32LE();
        v.v = r.ReadF32LE();
    }
    // This word sits between the two lists: with 4 vertices the strip starts 4 x 40 + 4 = 164
    // bytes past the offset.
    r.ReadU32LE();
    if (!r.CheckCount(line.indices, 2, "index count")) return false;
    mesh.strip.resize(line.indices);
    for (uint16_t& i : mesh.strip) {
        i = r.ReadU16LE();
        // BuildMeshObject indexes the vertices by these values without a check of its own.
        if (i >= line.vertices) {
            r.Fail("mesh " + line.name + " names a vertex past its vertex list");
            return false;
        }
    }
    return r.Ok();
}

}  // namespace

ReadResult ReadMeshes(std::span<const uint8_t> geometry, const std::vector<IndexLine>& index) {
    ReadResult result;
    ByteReader r(geometry);
    for (const IndexLine& line : index) {
        Mesh mesh;
        if (!ReadMesh(r, line, mesh))
            return filterkit::Refuse<std::vector<Mesh>>(
                r.Ok() ? "mesh " + line.name + " lies past the end of the geometry file" : r.Error());
        result.file.push_back(std::move(mesh));
    }
    result.ok = true;
    return result;
}

std::vector<std::array<int, 3>> DecodeStrip(const std::vector<uint16_t>& strip) {
    std::vector<std::array<int, 3>> triangles;
    for (size_t j = 0; j + 2 < strip.size(); ++j) {
        const int a = strip[j], b = strip[j + 1], c = strip[j + 2];
        if (a == b || b == c || a == c) continue;
        // Parity follows the window's position, so skipped windows count too: 0 1 2 3 gives (0, 1,
        // 2), then (1, 3, 2).
        triangles.push_back(j % 2 ? std::array<int, 3>{a, c, b} : std::array<int, 3>{a, b, c});
    }
    return triangles;
}

size_t FaceTableSize(const Mesh& mesh, size_t triangles) {
    // The guard keeps the unsigned subtraction from wrapping on short strips. Five indices give 3
    // windows, so a face count of 0xffffffff is held to 3.
    const size_t windows = mesh.strip.size() >= 3 ? mesh.strip.size() - 2 : 0;
    return std::max(triangles, std::min(size_t(mesh.faces), windows));
}

}  // namespace hp2
