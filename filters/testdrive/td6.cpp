/*
 * Converts between the bytes of a model file and its lists of triangles and vertex records. The
 * reader uses three header fields, takes the indices from byte 96 and finds the vertex records by
 * their offset; the writer puts those records straight after the indices. Both refuse an index
 * that is not below the vertex count. After a refused read the lists may be partly filled, so `ok`
 * must be looked at first.
 */
#include "testdrive/td6.h"

#include <bit>

#include "dravel/bytes.h"

namespace td6 {
namespace {

constexpr size_t kMaxVertices = 0x10000;  // what 16-bit indices reach

// Header fields by offset.
constexpr size_t kVertexCountAt = 8;
// The writer puts this offset at byte 80 too, and the vertex count at 72 as well as 8; the reader
// goes by 48 and 8.
constexpr size_t kVertexOffsetAt = 48;
constexpr size_t kIndexCountAt = 76;

// Has a reader of its own, so the caller's position does not move. The caller must have checked
// that four bytes lie at `at`.
uint32_t U32At(std::span<const uint8_t> bytes, size_t at) {
    ByteReader in(bytes);
    in.Seek(at);
    return in.ReadU32LE();
}

}  // namespace

ReadResult ReadModel(std::span<const uint8_t> bytes) {
    ReadResult r;
    if (bytes.size() < kHeaderSize) {
        r.error = "the file is shorter than its header";
        return r;
    }
    const uint32_t vertices = U32At(bytes, kVertexCountAt);
    const uint32_t indices = U32At(bytes, kIndexCountAt);
    const uint32_t vertexOffset = U32At(bytes, kVertexOffsetAt);
    ByteReader in(bytes);
    in.Seek(kHeaderSize);
    // The count is held against the bytes left before any list is sized by it.
    if (!in.CheckCount(indices, 2, "index count")) {
        r.error = in.Error();
        return r;
    }
    // The sum is made in 64 bits so that a large count cannot wrap. With 6 indices the lowest
    // offset allowed is 96 + 12 = 108; a gap before the vertex block is accepted.
    if (vertexOffset < kHeaderSize + 2 * uint64_t(indices) || vertexOffset > bytes.size()) {
        r.error = "the vertex block's offset is outside the file";
        return r;
    }
    // One or two indices make no triangle either. Of 7 indices, the first 6 are read as two
    // triangles and the last is ignored.
    if (indices / 3 == 0 || vertices == 0) {
        r.error = "the file holds no triangle";
        return r;
    }
    // Little-endian words and floats one after another: on a little-endian
    // machine, the lists' bytes as they stand.
    constexpr bool kSameBytes = std::endian::native == std::endian::little;
    r.file.triangles.resize(indices / 3);
    if constexpr (kSameBytes) in.ReadBytes(r.file.triangles.data(), r.file.triangles.size() * sizeof(Triangle));
    for (Triangle& t : r.file.triangles)
        for (uint16_t& i : t) {
            if constexpr (!kSameBytes) i = in.ReadU16LE();
            if (i >= vertices) {
                r.error = "a face uses a vertex outside the file";
                return r;
            }
        }
    in.Seek(vertexOffset);
    if (!in.CheckCount(vertices, kVertexSize, "vertex count")) {
        r.error = in.Error();
        return r;
    }
    r.file.vertices.resize(vertices);
    if constexpr (kSameBytes)
        in.ReadBytes(r.file.vertices.data(), r.file.vertices.size() * sizeof(Vertex));
    else
        for (Vertex& v : r.file.vertices)
            for (float& f : v) f = in.ReadF32LE();
    // The one place where ok is set, after both blocks are read.
    r.ok = in.Ok();
    if (!r.ok) r.error = in.Error();
    return r;
}

bool WriteModel(const Model& model, std::vector<uint8_t>& bytes, std::string& error) {
    const size_t vertices = model.vertices.size();
    if (vertices > kMaxVertices) {
        error = "the object has more than 65536 different corners";
        return false;
    }
    // Checked before anything is written, so `bytes` keeps its old content on a refusal.
    for (const auto& t : model.triangles)
        for (uint16_t i : t)
            if (i >= vertices) {
                error = "a face uses a vertex outside the object";
                return false;
            }
    const uint32_t v = uint32_t(vertices);
    const uint32_t indices = uint32_t(3 * model.triangles.size());
    const uint32_t vertexOffset = uint32_t(kHeaderSize + 2 * size_t(indices));
    ByteWriter out;
    out.Reserve(vertexOffset + kVertexSize * vertices);
    // Each word's place in this list is its offset divided by 4: v is word 2 (byte 8),
    // vertexOffset word 12 (byte 48), indices word 19 (byte 76). The 24 words fill kHeaderSize
    // exactly, so one more or less would shift both blocks.
    for (uint32_t word : {260u,
                          1u,
                          v,
                          0x44336518u,
                          0u,
                          0u,
                          0u,
                          0u,
                          0u,
                          0u,
                          0u,
                          64u,
                          vertexOffset,
                          0u,
                          0u,
                          0u,
                          0x10000u,
                          0u,
                          v,
                          indices,
                          vertexOffset,
                          uint32_t(kHeaderSize),
                          0u,
                          0u})
        out.WriteU32LE(word);
    // Little-endian words and floats one after another: on a little-endian
    // machine, the lists' own bytes.
    static_assert(sizeof(Triangle) == 6 && sizeof(Vertex) == kVertexSize);
    if constexpr (std::endian::native == std::endian::little) {
        // Triangles go first, because vertexOffset was worked out for that order.
        out.WriteBytes(model.triangles.data(), model.triangles.size() * sizeof(Triangle));
        out.WriteBytes(model.vertices.data(), model.vertices.size() * sizeof(Vertex));
    } else {
        for (const auto& t : model.triangles)
            for (uint16_t i : t) out.WriteU16LE(i);
        for (const Vertex& vertex : model.vertices)
            for (float f : vertex) out.WriteF32LE(f);
    }
    bytes = out.Take();
    return true;
}

}  // namespace td6
