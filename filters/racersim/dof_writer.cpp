/*
 * Turns a dof::File into the bytes of a .dof file, in memory and in one pass. WriteFile first runs
 * Check, because the writers below it narrow sizes and index tables without testing them again.
 * Chunks that hold others get their size patched in by Close once the contents are out, GOB1
 * excepted; GOB1 and the leaf chunks state a size computed beforehand, so a change to a payload
 * must change its formula too. Everything goes through one ByteWriter, whose position is the only
 * state the steps share.
 */
#include "racersim/dof_writer.h"

#include <array>
#include <bit>
#include <vector>

#include "dravel/bytes.h"

namespace dof {
namespace {

void Tag(ByteWriter& out, const char* tag) { out.WriteBytes(tag, 4); }

// The length takes two bytes and no terminator follows. The cast loses nothing because Check has
// refused strings longer than 0xFFFF.
void String(ByteWriter& out, const std::string& s) {
    out.WriteU16LE(uint16_t(s.size()));
    out.WriteBytes(s.data(), s.size());
}

// A chunk with a size: the tag and a placeholder; returns where the size goes.
size_t Open(ByteWriter& out, const char* tag) {
    Tag(out, tag);
    const size_t at = out.Position();
    out.WriteU32LE(0);
    return at;
}

// The size counts what follows the size field.
void Close(ByteWriter& out, size_t at) { out.PatchU32LE(at, uint32_t(out.Position() - at - 4)); }

// For chunks whose size is known beforehand; nothing compares the size with what is written next.
void Sized(ByteWriter& out, const char* tag, uint32_t size) {
    Tag(out, tag);
    out.WriteU32LE(size);
}

void WriteMaterial(ByteWriter& out, const Material& m) {
    const size_t mat = Open(out, "MAT0");
    // The 4 is the two length fields of the strings: a name of 5 bytes and a class of 3 give 12.
    Sized(out, "MHDR", uint32_t(4 + m.name.size() + m.klass.size()));
    String(out, m.name);
    String(out, m.klass);
    Sized(out, "MCOL", 68);
    for (float c : m.colours) out.WriteF32LE(c);
    // Four floats and three integers, 7 x 4 = 28 bytes, the same for each material.
    Sized(out, "MUVW", 28);
    for (float f : {0.0f, 0.0f, 1.0f, 1.0f}) out.WriteF32LE(f);
    for (int i = 0; i < 3; ++i) out.WriteU32LE(0);
    Sized(out, "MTRA", 8);
    out.WriteU32LE(0);
    out.WriteU32LE(m.alphaKind);
    Sized(out, "MCFL", 4);
    out.WriteU32LE(m.flags);
    // A material without a texture gets no MTEX chunk at all, rather than one with an empty name.
    if (!m.texture.empty()) {
        // The size leaves out two bytes of the payload, as the game's files do.
        Sized(out, "MTEX", uint32_t(m.texture.size() + 4));
        out.WriteU32LE(1);
        String(out, m.texture);
    }
    Tag(out, "MEND");
    Close(out, mat);
}

// An array of little-endian numbers written as it stands in memory: each
// record's numbers in order, records one after another.
template <class T, size_t N>
void WriteRecords(ByteWriter& out, const std::vector<std::array<T, N>>& records) {
    // The records are copied as raw memory, so the arrays must have no padding and the host must
    // store numbers in the file's byte order.
    static_assert(sizeof(std::array<T, N>) == N * sizeof(T) && std::endian::native == std::endian::little);
    out.WriteBytes(records.data(), records.size() * sizeof(std::array<T, N>));
}

void WriteBlock(ByteWriter& out, const Block& b) {
    const uint32_t vertices = uint32_t(b.positions.size());
    const uint32_t faces = uint32_t(b.triangles.size());
    // The 100 is what does not grow: GHDR 20, INDI, VERT, TVER and NORM 12 each for tag, size and
    // count, BRST 28 and GEND 4. A vertex adds 12 + 8 + 12 = 32 bytes and a face 6, so 3 vertices
    // and 1 face give 202.
    Sized(out, "GOB1", 100 + 32 * vertices + 6 * faces);
    Sized(out, "GHDR", 12);
    out.WriteU32LE(0);
    out.WriteU32LE(0);
    out.WriteU32LE(b.material);
    // Unlike the vertex arrays below, this size includes the 4 bytes of the count.
    Sized(out, "INDI", 6 * faces + 4);
    out.WriteU32LE(3 * faces);
    WriteRecords(out, b.triangles);
    // The sizes of the three arrays leave out their count field.
    Sized(out, "VERT", 12 * vertices);
    out.WriteU32LE(vertices);
    WriteRecords(out, b.positions);
    Sized(out, "TVER", 8 * vertices);
    out.WriteU32LE(vertices);
    WriteRecords(out, b.uvs);
    Sized(out, "NORM", 12 * vertices);
    out.WriteU32LE(vertices);
    WriteRecords(out, b.normals);
    Sized(out, "BRST", 20);
    for (uint32_t v : {1u, 0u, 9 * faces, 0u, 3u}) out.WriteU32LE(v);
    Tag(out, "GEND");
}

// Stops at the first problem and words it without a full stop, which the callers add.
bool Check(const File& file, std::string& error) {
    for (const Material& m : file.materials)
        if (m.name.size() > 0xFFFF || m.klass.size() > 0xFFFF || m.texture.size() > 0xFFFF) {
            error = "a material name is too long";
            return false;
        }
    for (const Block& b : file.blocks) {
        const size_t n = b.positions.size();
        if (n > kMaxBlockVertices) {
            error = "a material holds more than 65535 vertices";
            return false;
        }
        // WriteBlock writes the three arrays under the one vertex count, so normals and texture
        // coordinates are required here, although a block that was read may lack them.
        if (b.normals.size() != n || b.uvs.size() != n || b.material >= file.materials.size()) {
            error = "a block is incomplete";
            return false;
        }
        for (const auto& t : b.triangles)
            for (uint16_t i : t)
                if (i >= n) {
                    error = "a face uses a vertex outside its block";
                    return false;
                }
    }
    return true;
}

}  // namespace

bool WriteFile(const File& file, std::vector<uint8_t>& bytes, std::string& error) {
    if (!Check(file, error)) return false;
    ByteWriter out;
    // Room for the blocks' records, taken once (materials are small).
    size_t room = 64 + file.materials.size() * 1024;
    for (const Block& b : file.blocks) room += 132 + 32 * b.positions.size() + 6 * b.triangles.size();
    out.Reserve(room);
    const size_t dof = Open(out, "DOF1");
    const size_t mats = Open(out, "MATS");
    out.WriteU32LE(uint32_t(file.materials.size()));
    for (const Material& m : file.materials) WriteMaterial(out, m);
    Close(out, mats);
    const size_t geob = Open(out, "GEOB");
    out.WriteU32LE(uint32_t(file.blocks.size()));
    for (const Block& b : file.blocks) WriteBlock(out, b);
    // This zero still belongs to GEOB and is counted in its size.
    out.WriteU32LE(0);
    Close(out, geob);
    // Written before DOF1 is closed, so the outer size covers the end tag: the file's length less
    // 8.
    Tag(out, "EDOF");
    Close(out, dof);
    // The caller's bytes are replaced only here; a refused file leaves them as they were.
    bytes = out.Take();
    return true;
}

}  // namespace dof
