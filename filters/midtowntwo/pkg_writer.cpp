/*
 * Serialises package records into one growing byte buffer. Each section is opened by BeginSection,
 * which leaves a zero for its size and returns where it stands; the body follows, and EndSection
 * patches the size in. Sizes and names are checked on the way, and a failure drops the buffer, so
 * the caller's bytes change only when the whole package was written.
 */
#include "midtowntwo/pkg_writer.h"

#include <bit>

#include "dravel/bytes.h"

namespace pkg {
namespace {

// A u16 index reaches 0 to 65535, which makes 65536 vertices the most one primitive can address.
constexpr size_t kMaxVertices = 0x10000;

bool WriteName(ByteWriter& out, const std::string& name, std::string& error) {
    if (name.empty()) {
        out.WriteU8(0);
        return true;
    }
    // The length byte counts the NUL, so 254 characters are the longest name. A NUL inside the
    // text is refused because ReadName would end the name there.
    if (name.size() + 1 > 0xFF || name.find('\0') != std::string::npos) {
        error = "the name " + name + " does not fit the package";
        return false;
    }
    out.WriteU8(uint8_t(name.size() + 1));
    out.WriteCString(name);
    return true;
}

// "FILE", the name and a size filled in once the body is written.
bool BeginSection(ByteWriter& out, const std::string& name, size_t& sizeAt, std::string& error) {
    out.WriteBytes("FILE", 4);
    if (name.empty()) {
        error = "a section without a name";
        return false;
    }
    if (!WriteName(out, name, error)) return false;
    sizeAt = out.Position();
    out.WriteU32LE(0);
    return true;
}

// Counts the bytes behind the size field, not the field itself. The "offset" section with its
// three floats gets 12.
void EndSection(ByteWriter& out, size_t sizeAt) { out.PatchU32LE(sizeAt, uint32_t(out.Position() - sizeAt - 4)); }

// The vertices as eight little-endian floats each, the indices as
// little-endian words: on a little-endian machine, the arrays' own bytes.
void WriteVertices(ByteWriter& out, const filterkit::List<Vertex>& vertices) {
    // Writing the array as it lies in memory works only while Vertex has no padding and its fields
    // keep the order of the file.
    static_assert(sizeof(Vertex) == 8 * sizeof(float));
    if constexpr (std::endian::native == std::endian::little) {
        out.WriteBytes(vertices.data(), vertices.size() * sizeof(Vertex));
    } else {
        for (const Vertex& v : vertices)
            for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v}) out.WriteF32LE(f);
    }
}

void WriteIndices(ByteWriter& out, const filterkit::List<uint16_t>& indices) {
    if constexpr (std::endian::native == std::endian::little) {
        out.WriteBytes(indices.data(), indices.size() * sizeof(uint16_t));
    } else {
        for (uint16_t i : indices) out.WriteU16LE(i);
    }
}

bool WriteGeometry(ByteWriter& out, const Geometry& g, std::string& error) {
    size_t sizeAt = 0;
    if (!BeginSection(out, g.name, sizeAt, error)) return false;
    uint64_t vertices = 0, indices = 0;
    for (const Primitive& p : g.primitives) {
        vertices += p.vertices.size();
        indices += p.indices.size();
        // Checked for all primitives before the header is written, as the header needs the totals
        // of the whole part.
        if (p.vertices.size() > kMaxVertices) {
            error = "part " + g.name + " has more than 65536 vertices of one material";
            return false;
        }
    }
    if (vertices > UINT32_MAX || indices > UINT32_MAX) {
        error = "part " + g.name + " is too large for the package";
        return false;
    }
    const uint32_t count = uint32_t(g.primitives.size());
    for (uint32_t w : {count, uint32_t(vertices), uint32_t(indices), count, GEOMETRY_CONSTANT}) out.WriteU32LE(w);
    for (const Primitive& p : g.primitives) {
        // ReadGeometry takes the second of these words as the shader and the fourth as the vertex
        // count, and skips the other two.
        for (uint32_t w : {1u, p.shader, 3u, uint32_t(p.vertices.size())}) out.WriteU32LE(w);
        WriteVertices(out, p.vertices);
        out.WriteU32LE(uint32_t(p.indices.size()));
        WriteIndices(out, p.indices);
    }
    EndSection(out, sizeAt);
    return true;
}

bool WriteShaders(ByteWriter& out, const Shaders& s, std::string& error) {
    size_t sizeAt = 0;
    if (!BeginSection(out, "shaders", sizeAt, error)) return false;
    out.WriteU32LE(s.type);
    out.WriteU32LE(s.perPaintjob);
    // Must be the same choice as in ReadShaders, as the record holds no size for its data and the
    // type alone tells a reader how far to go.
    const size_t dataSize = s.type == FLOAT_SHADERS ? FLOAT_SHADER_SIZE : BYTE_SHADER_SIZE;
    // Writes the records of all paintjobs, one paintjob after the other, while the count in the
    // section's header is that of a single one.
    for (const Shader& record : s.records) {
        if (record.data.size() != dataSize) {
            error = "a shader record of the wrong size";
            return false;
        }
        if (!WriteName(out, record.texture, error)) return false;
        out.WriteBytes(record.data.data(), record.data.size());
    }
    EndSection(out, sizeAt);
    return true;
}

}  // namespace

bool WritePackage(const File& file, std::vector<uint8_t>& bytes, std::string& error) {
    ByteWriter out;
    // Room for the geometry's records, taken once (names and shaders are small).
    size_t room = 4096 + file.shaders.records.size() * 512;
    for (const Geometry& g : file.geometries) {
        room += 512;
        for (const Primitive& p : g.primitives) room += 32 + p.vertices.size() * 32 + p.indices.size() * 2;
    }
    out.Reserve(room);
    out.WriteBytes("PKG3", 4);
    for (const Geometry& g : file.geometries)
        if (!WriteGeometry(out, g, error)) return false;
    if (file.hasShaders && !WriteShaders(out, file.shaders, error)) return false;
    size_t sizeAt = 0;
    // The result can be ignored, as this fixed name is neither empty nor too long.
    BeginSection(out, "offset", sizeAt, error);
    for (int i = 0; i < 3; ++i) out.WriteF32LE(0.0f);
    EndSection(out, sizeAt);
    bytes = out.Take();
    return true;
}

std::vector<uint8_t> WriteMtx(const Mtx& mtx) {
    ByteWriter out;
    for (float f : mtx) out.WriteF32LE(f);
    return out.Take();
}

}  // namespace pkg
