/*
 * Decodes a byte span into meshes and encodes one mesh at a time back into bytes. ReadPrm calls
 * ReadMesh until the reader is at its end, and ReadMesh fills the polygons and vertices before it
 * checks the corners and pages. WritePrmMesh runs the same CheckPolygon before it encodes, so both
 * directions refuse the same polygons.
 */
#include "rcracer/prm.h"

#include "dravel/bytes.h"

namespace prm {
namespace {

bool ReadPolygon(ByteReader& r, Polygon& p) {
    p.type = r.ReadU16LE();
    p.page = r.ReadU16LE();
    for (uint16_t& c : p.corner) c = r.ReadU16LE();
    for (uint32_t& c : p.colour) c = r.ReadU32LE();
    for (int i = 0; i < 4; ++i) {
        p.u[i] = r.ReadF32LE();
        p.v[i] = r.ReadF32LE();
    }
    return r.Ok();
}

std::string CheckPolygon(const Polygon& p, size_t vertexCount) {
    // A triangle's fourth corner is not looked at, so it may hold any value.
    const int corners = (p.type & POLY_QUAD) ? 4 : 3;
    for (int c = 0; c < corners; ++c)
        if (p.corner[c] >= vertexCount) return "a polygon corner past the vertex count";
    // The importer indexes its 256-entry map with 2 * page + 1, so page 127 reaches entry 255 and
    // page 128 would run past the end.
    if (p.page != UNTEXTURED_PAGE && p.page >= PAGE_COUNT) return "a texture page outside the page map";
    return {};
}

bool ReadMesh(ByteReader& r, Mesh& mesh, std::string& error) {
    const uint16_t polygons = r.ReadU16LE();
    const uint16_t vertices = r.ReadU16LE();
    // Two polygons and three vertices need 2 * 60 + 3 * 24 = 192 bytes; the test comes before the
    // resizes so that a short file cannot cause a large allocation.
    if (!r.Ok() || !FitsCount(uint64_t(polygons) * POLYGON_SIZE + uint64_t(vertices) * VERTEX_SIZE, 1, r.Remaining())) {
        error = "a mesh cut short";
        return false;
    }
    mesh.polygons.resize(polygons);
    for (Polygon& p : mesh.polygons) ReadPolygon(r, p);
    mesh.vertices.resize(vertices);
    for (Vertex& v : mesh.vertices) {
        for (float& f : v.position) f = r.ReadF32LE();
        for (float& f : v.normal) f = r.ReadF32LE();
    }
    if (!r.Ok()) {
        error = "a mesh cut short";
        return false;
    }
    for (const Polygon& p : mesh.polygons) {
        error = CheckPolygon(p, vertices);
        if (!error.empty()) return false;
    }
    return true;
}

}  // namespace

ReadResult ReadPrm(std::span<const uint8_t> bytes) {
    ReadResult result;
    if (bytes.empty()) {
        result.error = "the file holds no mesh";
        return result;
    }
    ByteReader r(bytes);
    while (!r.AtEnd()) {
        Mesh mesh;
        if (!ReadMesh(r, mesh, result.error)) {
            // One bad mesh discards those already read: the caller gets the whole file or none of
            // it.
            result.file.clear();
            return result;
        }
        result.file.push_back(std::move(mesh));
    }
    result.ok = true;
    return result;
}

bool WritePrmMesh(const Mesh& mesh, std::vector<uint8_t>& bytes, std::string& error) {
    // The 16-bit casts below would turn a count of 65536 into 0.
    if (mesh.polygons.size() > 0xFFFF || mesh.vertices.size() > 0xFFFF) {
        error = "more than 65535 faces or vertices in one object";
        return false;
    }
    for (const Polygon& p : mesh.polygons) {
        error = CheckPolygon(p, mesh.vertices.size());
        if (!error.empty()) return false;
    }
    ByteWriter w;
    w.WriteU16LE(uint16_t(mesh.polygons.size()));
    w.WriteU16LE(uint16_t(mesh.vertices.size()));
    for (const Polygon& p : mesh.polygons) {
        w.WriteU16LE(p.type);
        w.WriteU16LE(p.page);
        for (uint16_t c : p.corner) w.WriteU16LE(c);
        for (uint32_t c : p.colour) w.WriteU32LE(c);
        for (int i = 0; i < 4; ++i) {
            w.WriteF32LE(p.u[i]);
            w.WriteF32LE(p.v[i]);
        }
    }
    for (const Vertex& v : mesh.vertices) {
        for (float f : v.position) w.WriteF32LE(f);
        for (float f : v.normal) w.WriteF32LE(f);
    }
    bytes.insert(bytes.end(), w.Data().begin(), w.Data().end());
    return true;
}

}  // namespace prm
