/*
 * Builds 3D Studio chunks in memory from the inside out. The table builders put a 16-bit count
 * before their records, Object wraps such sub-chunks in a mesh chunk behind its name, and MainFile
 * sets the result inside the editor and main chunks. Headers come from Chunk, so a length matches
 * its body unless a test spoils it.
 */
#include "chunkmesh_fixture.h"

namespace chunktest {
namespace {

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

}  // namespace

// The length counts the 6 header bytes: a 2-byte body gives 8.
Bytes Chunk(uint16_t id, const Bytes& body) { return Cat({U16(id), U32(uint32_t(body.size() + 6)), body}); }
Bytes Chunk(uint16_t id, std::initializer_list<Bytes> parts) { return Chunk(id, Cat(parts)); }

Bytes MainFile(const Bytes& editor, uint8_t version) {
    return Chunk(0x4D4D, {Chunk(0x0002, U32(version)), Chunk(0x3D3D, {Chunk(0x3D3E, U32(version)), editor})});
}
Bytes Object(const std::string& name, std::initializer_list<Bytes> meshParts) {
    return Chunk(0x4000, {Text(name), Chunk(0x4100, Cat(meshParts))});
}
Bytes Vertices(std::initializer_list<std::initializer_list<float>> xyz) {
    Bytes body = U16(uint16_t(xyz.size()));
    for (auto& v : xyz)
        for (float f : v) Append(body, F32(f));
    return Chunk(0x4110, body);
}
Bytes Faces(std::initializer_list<std::initializer_list<uint16_t>> abc, const Bytes& subChunks) {
    Bytes body = U16(uint16_t(abc.size()));
    for (auto& f : abc) {
        for (uint16_t i : f) Append(body, U16(i));
        // A fourth 16-bit word, the face's flags, follows the corners.
        Append(body, U16(0));
    }
    Append(body, subChunks);
    return Chunk(0x4120, body);
}
Bytes Uvs(std::initializer_list<std::initializer_list<float>> uv) {
    Bytes body = U16(uint16_t(uv.size()));
    for (auto& v : uv)
        for (float f : v) Append(body, F32(f));
    return Chunk(0x4140, body);
}

}  // namespace chunktest
