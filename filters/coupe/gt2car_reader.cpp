/*
 * Turns the bytes of a car file into meshes, or into an error text and no meshes. ReadCarFile
 * finds the mesh count and walks the meshes in turn; ReadMesh and ReadPolygons advance the same
 * reader, so each block starts where the one before it ended and the order of the reads is the
 * file's layout.
 */
#include "coupe/gt2car_reader.h"

#include <algorithm>

#include "dravel/bytes.h"

namespace gt2car {
namespace {

template <size_t N>
bool ReadPolygons(ByteReader& r, int16_t count, size_t recordSize, size_t vertexCount,
                  std::vector<std::array<uint8_t, N>>& out) {
    // The sign is tested before the cast, as -1 would turn into a huge unsigned count, and the
    // size before the resize.
    if (count < 0 || !r.CheckCount(uint64_t(count), recordSize)) return false;
    out.resize(size_t(count));
    for (auto& polygon : out) {
        // The indices are the record's first N bytes; the sub-reader takes the whole record, so
        // the rest is passed over.
        ByteReader record = r.ReadSub(recordSize);
        for (uint8_t& index : polygon) index = record.ReadU8();
        // In a mesh of 10 vertices index 9 passes and 10 fails; without vertices any polygon
        // fails.
        if (std::any_of(polygon.begin(), polygon.end(), [&](uint8_t i) { return i >= vertexCount; })) return false;
    }
    return true;
}

bool ReadMesh(ByteReader& r, Mesh& mesh) {
    if (!r.CheckCount(1, kMeshHeaderSize)) return false;
    ByteReader header = r.ReadSub(kMeshHeaderSize);
    const int16_t vertices = header.ReadI16LE(), records = header.ReadI16LE();
    const int16_t plainTriangles = header.ReadI16LE(), plainQuads = header.ReadI16LE();
    // The four counts above end at byte 8; bytes 8 to 11 are not used.
    header.Seek(12);
    const int16_t texturedTriangles = header.ReadI16LE(), texturedQuads = header.ReadI16LE();
    if (vertices < 0 || records < 0 || !r.CheckCount(uint64_t(vertices), kVertexSize)) return false;
    mesh.vertices.resize(size_t(vertices));
    for (Vertex& v : mesh.vertices) {
        v.x = r.ReadI16LE(), v.y = r.ReadI16LE(), v.z = r.ReadI16LE();
        // Three 16-bit coordinates fill 6 of the 8 bytes of a vertex.
        r.Skip(2);
    }
    if (!r.CheckCount(uint64_t(records), kRecordSize)) return false;
    r.Skip(size_t(records) * kRecordSize);
    const size_t n = mesh.vertices.size();
    return ReadPolygons(r, plainTriangles, kPlainPolygonSize, n, mesh.plainTriangles) &&
           ReadPolygons(r, plainQuads, kPlainPolygonSize, n, mesh.plainQuads) &&
           ReadPolygons(r, texturedTriangles, kTexturedPolygonSize, n, mesh.texturedTriangles) &&
           ReadPolygons(r, texturedQuads, kTexturedPolygonSize, n, mesh.texturedQuads) && r.Ok();
}

}  // namespace

ReadResult ReadCarFile(std::span<const uint8_t> bytes) {
    ReadResult result;
    ByteReader r(bytes);
    r.Seek(std::min(kMeshCountOffset, bytes.size()));
    const uint32_t count = r.ReadU32LE();
    // The count word ends at byte 2156 but the meshes start at 2180: a file of 2160 bytes gives a
    // count and is still refused.
    if (!r.Ok() || bytes.size() < kMeshesOffset) {
        result.error = "the file ends before its mesh table";
        return result;
    }
    r.Seek(kMeshesOffset);
    // Every mesh takes at least its header: a count beyond that is damage.
    if (!r.CheckCount(count, kMeshHeaderSize)) {
        result.error = "the mesh count does not fit the file";
        return result;
    }
    // A car is made of meshes of polygons: a file of none, or a mesh without
    // a polygon, is a count word or a block gone wrong.
    if (count == 0) {
        result.error = "the file holds no mesh";
        return result;
    }
    result.file.meshes.resize(count);
    for (size_t i = 0; i < count; ++i) {
        Mesh& mesh = result.file.meshes[i];
        if (!ReadMesh(r, mesh)) {
            result.error = "a mesh's counts or vertex indices do not fit the file";
        } else if (FaceCount(mesh) == 0) {
            result.error = "mesh " + std::to_string(i + 1) + " has no polygon";
        } else {
            continue;
        }
        // Drops the meshes read so far, so a refused file hands on none.
        result.file = File{};
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace gt2car
