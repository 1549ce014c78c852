/*
 * Decodes the bytes of a scene file into records, and the text of a texture list into names.
 * ReadScx checks the magic and version, then hands one ByteReader to the loop for that version.
 * Each loop cuts a record or chunk out as a sub-reader of its declared size, so the main reader
 * stands at the next one however much of it was used. A fault travels up as a Refusal, and ReadScx
 * decides whether it refuses the file or only marks where the read stopped.
 */
#include "boxcanyon/scx_reader.h"

#include <algorithm>
#include <cstring>

#include "dravel/bytes.h"

namespace scx {
namespace {

constexpr const char* kCorrupted = "File corrupted";
// Version-3 material records, counted from the size word: the shortest
// holds the texture numbers, one above kShortRecord holds 64-byte vertices
// (up to kFullRecord, past which the vertices are 44 bytes again), one above
// kNameAt the material name.
constexpr size_t kShortRecord = 56;
constexpr size_t kNameAt = 104;
constexpr size_t kFullRecord = 136;
constexpr size_t kNameSize = 32;

using Refusal = Stop;

Refusal Corrupted(const char* why) { return {kCorrupted, why}; }

// The file states no vertex size, so it is deduced from the record's length. A wrong size here
// would also misplace the face count that follows the vertices.
size_t VertexSizeV3(size_t recordSize) { return recordSize > kShortRecord && recordSize <= kFullRecord ? 64 : 44; }

// The scene adapter indexes vertices with these numbers unchecked. With no vertices, only an empty
// list passes.
bool CheckIndices(const std::vector<Triangle>& triangles, size_t vertexCount) {
    for (const Triangle& t : triangles)
        if (t.a >= vertexCount || t.b >= vertexCount || t.c >= vertexCount) return false;
    return true;
}

// ---- version 3 ----

std::optional<Refusal> ReadMeshV3(ByteReader& r, uint32_t recordSize, MeshV3& mesh) {
    // The size word counts itself, so 4 bytes of the record are already read. Testing the minimum
    // first keeps the subtraction from wrapping.
    if (recordSize < kShortRecord || !r.CheckCount(recordSize - 4, 1)) return Corrupted("Cannot read material record");
    ByteReader record = r.ReadSub(recordSize - 4);  // counted from the size word
    // Offsets count from the size word but the sub-reader begins after it, hence the 4 taken off
    // each.
    record.Seek(44 - 4);
    mesh.primary = record.ReadI16LE();
    record.Seek(50 - 4);
    mesh.reflection = record.ReadI16LE();
    // A record of 120 bytes holds 16 bytes of the name, one of 136 or more all 32.
    if (recordSize > kNameAt) {
        record.Seek(kNameAt - 4);
        mesh.material = record.ReadFixedString(std::min(kNameSize, size_t(recordSize) - kNameAt));
    }
    const size_t vertexSize = VertexSizeV3(recordSize);
    const uint32_t vertexCount = r.ReadU32LE();
    // Checked before the resize, so a damaged count cannot ask for memory the file has no data
    // for.
    if (!r.CheckCount(vertexCount, vertexSize)) return Corrupted("Cannot read vertex data");
    mesh.vertices.resize(vertexCount);
    for (Vertex& v : mesh.vertices) {
        // Only the first 32 bytes are used; the sub-reader skips the other 12 or 32.
        ByteReader one = r.ReadSub(vertexSize);
        v.x = one.ReadF32LE(), v.y = one.ReadF32LE(), v.z = one.ReadF32LE();
        v.nx = one.ReadF32LE(), v.ny = one.ReadF32LE(), v.nz = one.ReadF32LE();
        v.u = one.ReadF32LE(), v.v = one.ReadF32LE();
    }
    const uint32_t faceCount = r.ReadU32LE();
    if (!r.CheckCount(faceCount, 12)) return Corrupted("Cannot read face data");
    mesh.triangles.resize(faceCount);
    // Braces evaluate their reads from left to right, which keeps a, b and c in file order; a
    // plain function call would not promise that.
    for (Triangle& t : mesh.triangles) t = {r.ReadU32LE(), r.ReadU32LE(), r.ReadU32LE()};
    if (!CheckIndices(mesh.triangles, vertexCount))
        return Corrupted("A face refers to a vertex the mesh does not have");
    return std::nullopt;
}

// A size word of zero ends the list. The reader's state is tested first, so a file that runs out
// of bytes is reported as damaged and not taken for a finished list.
std::optional<Refusal> ReadVersion3(ByteReader& r, File& file) {
    for (;;) {
        const uint32_t size = r.ReadU32LE();
        if (!r.Ok()) return Corrupted("The mesh list does not end");
        if (size == 0) return std::nullopt;
        MeshV3 mesh;
        if (auto refusal = ReadMeshV3(r, size, mesh)) return refusal;
        file.meshes.push_back(std::move(mesh));
    }
}

// ---- version 4 ----

// Length in words (code included) of a material record by its code.
size_t RecordWords(uint32_t code) {
    // Records carry no length of their own, so a wrong answer here would misread every record
    // after it. The class is the top byte: 0x6000003 is class 6, 8 words or 32 bytes.
    if (code >= 0x9000000u) return 1;
    switch (code >> 24) {
        case 2: return 3;
        case 3: return 4;
        case 4: return 5;
        case 5: return (code == 0x5000002u || code == 0x5000003u) ? 1 : 2;
        case 6: return 8;
        case 8: return 9;
        default: return 2;  // classes 0, 1 and 7
    }
}

bool ReadMaterialChunk(ByteReader payload, ChunkV4& chunk) {
    payload.Seek(8);
    const uint32_t count = payload.ReadU32LE();
    if (!payload.Ok()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // The code has to be read to learn the length; the reader then goes back so that the whole
        // record, code included, is checked and cut out at once.
        const size_t start = payload.Position();
        const uint32_t code = payload.ReadU32LE();
        const size_t words = RecordWords(code);
        if (!payload.Ok() || !payload.Seek(start) || !payload.CheckCount(words, 4)) return false;
        ByteReader record = payload.ReadSub(words * 4);
        record.Skip(4);
        // Set by a record of any class. A chunk with a count of zero still reads well but leaves
        // this false, and MaterialOf answers it with a warning.
        chunk.hasRecords = true;
        if (code >> 24 == 6) {
            const uint32_t number = record.ReadU32LE();
            if (code == 0x6000000u)
                chunk.primary = number;
            else if (code == 0x6000003u)
                chunk.reflection = number;
            else if (code == 0x6000001u)
                chunk.fourth = number;
            else
                ++chunk.unsupportedTextures;
        } else if (code == 0x8000000u) {
            // A class-8 record is 36 bytes: the code, then these 32.
            chunk.name = record.ReadFixedString(32);
        }
    }
    return true;
}

// Where the parts of one vertex lie, by the chunk's flags.
struct VertexLayout {
    size_t size = 0;
    std::optional<size_t> position, normal, coordinates;
};

// Each part starts at the size reached so far. Flags 0x641 put the position at 0, the normal at 12
// and the coordinates at 24, with a size of 40.
VertexLayout LayoutOf(uint32_t flags) {
    VertexLayout l;
    if (flags & 0x1) l.position = l.size, l.size += 12;
    // Flag 0x2 rules this part out; otherwise the lowest of the three flags set decides its
    // length.
    if (!(flags & 0x2)) {
        if (flags & 0x4)
            l.size += 4;
        else if (flags & 0x8)
            l.size += 8;
        else if (flags & 0x10)
            l.size += 12;
    }
    if (flags & 0x20) l.size += 4;
    if (flags & 0x40) l.normal = l.size, l.size += 12;
    if (flags & 0x80) l.size += 4;
    if (flags & 0x100) l.size += 4;
    for (int set = 0; set < 8; ++set)
        if (flags & (0x200u << set)) {
            // Only the first set is kept, but each further one still lengthens the vertex.
            if (!l.coordinates) l.coordinates = l.size;
            l.size += 8;
        }
    return l;
}

bool ReadVertexChunk(ByteReader payload, ChunkV4& chunk) {
    const uint32_t count = payload.ReadU32LE(), flags = payload.ReadU32LE();
    if (!payload.Ok()) return false;
    if (count == 0) return true;  // a mesh without vertices: nothing to divide
    // The stride comes from the bytes present, not from the flags: 120 bytes for 3 vertices give
    // 40. It may exceed the layout, and the surplus is skipped.
    const size_t stride = payload.Remaining() / count;
    const VertexLayout layout = LayoutOf(flags);
    // A count above the number of bytes left gives a stride of 0 and is refused before the resize.
    if (stride == 0 || stride < layout.size) return false;
    chunk.hasCoordinates = layout.coordinates.has_value();
    chunk.vertices.resize(count);
    for (Vertex& v : chunk.vertices) {
        ByteReader one = payload.ReadSub(stride);
        if (layout.position) {
            one.Seek(*layout.position);
            v.x = one.ReadF32LE(), v.y = one.ReadF32LE(), v.z = one.ReadF32LE();
        }
        if (layout.normal) {
            one.Seek(*layout.normal);
            v.nx = one.ReadF32LE(), v.ny = one.ReadF32LE(), v.nz = one.ReadF32LE();
        }
        if (layout.coordinates) {
            one.Seek(*layout.coordinates);
            v.u = one.ReadF32LE(), v.v = one.ReadF32LE();
        }
    }
    return payload.Ok();
}

bool ReadFaceChunk(ByteReader payload, ChunkV4& chunk) {
    // The file counts indices, not triangles: 7 give 2 triangles, and the last index is ignored.
    const uint32_t count = payload.ReadU32LE() / 3;
    if (!payload.Ok() || !payload.CheckCount(count, 6)) return false;
    chunk.triangles.resize(count);
    for (Triangle& t : chunk.triangles) t = {payload.ReadU16LE(), payload.ReadU16LE(), payload.ReadU16LE()};
    return true;
}

std::optional<Refusal> ReadVersion4(ByteReader& r, File& file) {
    const uint32_t count = r.ReadU32LE();
    if (!r.CheckCount(count, 8)) return Corrupted("Cannot read chunk directory");
    // The directory is passed over; chunks are found one after another by their own headers.
    r.Skip(size_t(count) * 8);
    // Kept apart because the chunk itself is moved into the file before its faces arrive.
    std::optional<size_t> vertexCount;  // of the latest vertex chunk
    for (uint32_t i = 0; i < count; ++i) {
        ChunkV4 chunk;
        chunk.type = r.ReadU32LE();
        const uint32_t size = r.ReadU32LE();
        // The size includes the 8 bytes of type and size, so a smaller one would wrap in the
        // subtraction.
        if (!r.Ok() || size < 8 || !r.CheckCount(size - 8, 1)) return Corrupted("Cannot read chunk data");
        ByteReader payload = r.ReadSub(size - 8);
        bool read = true;
        switch (chunk.type) {
            case 0: chunk.kind = ChunkV4::Material, read = ReadMaterialChunk(payload, chunk); break;
            case 4:
                chunk.kind = ChunkV4::Vertices, read = ReadVertexChunk(payload, chunk);
                vertexCount = chunk.vertices.size();
                break;
            case 5:
                chunk.kind = ChunkV4::Faces, read = ReadFaceChunk(payload, chunk);
                // Before any vertex chunk the count is 0, so only an empty face chunk passes.
                if (read && !CheckIndices(chunk.triangles, vertexCount.value_or(0)))
                    return Corrupted("A face refers to a vertex the mesh does not have");
                break;
            default:
                // Leaves the loop's turn without storing the chunk. Types above 10 are stored as
                // Unknown, which the import turns into a warning.
                if (chunk.type <= 10) continue;  // kinds the import does not use
                break;
        }
        if (!read) return Corrupted("Cannot read chunk data");
        file.chunks.push_back(std::move(chunk));
    }
    return std::nullopt;
}

}  // namespace

ReadResult ReadScx(std::span<const uint8_t> bytes) {
    ReadResult result;
    ByteReader r(bytes);
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "INVO", 4) != 0) {
        result.what = "Invalid file format", result.error = "Not a valid Invictus SCX file";
        return result;
    }
    r.Skip(4);
    result.file.version = r.ReadU32LE();
    if (!r.Ok() || (result.file.version != 3 && result.file.version != 4)) {
        result.what = "Unsupported file version", result.error = "Not an Invictus SCX v3 or v4 file";
        return result;
    }
    const auto refusal = result.file.version == 3 ? ReadVersion3(r, result.file) : ReadVersion4(r, result.file);
    // Any stored chunk counts, even a lone material, so such a file is accepted with `stopped`
    // set.
    const bool readSome = !result.file.meshes.empty() || !result.file.chunks.empty();
    if (refusal && !readSome) {
        result.what = refusal->what, result.error = refusal->why;
        result.file = File{};
        return result;
    }
    result.file.stopped = refusal;
    result.ok = true;
    return result;
}

// A blank line still yields an empty name, which keeps later numbers in place. A final line end
// adds no further name: "body.bmp", CRLF, "chrome.bmp", LF gives two.
std::vector<std::string> ParseTextureList(std::span<const uint8_t> text) {
    std::vector<std::string> names;
    size_t at = 0;
    while (at < text.size() && names.size() < kMaxTextureNames) {
        size_t end = at;
        while (end < text.size() && text[end] != '\n') ++end;
        size_t stop = end;
        if (stop > at && text[stop - 1] == '\r') --stop;
        std::string line(text.begin() + std::ptrdiff_t(at), text.begin() + std::ptrdiff_t(stop));
        if (line.size() > kMaxTextureNameLength) line.resize(kMaxTextureNameLength);
        names.push_back(std::move(line));
        at = end + 1;
    }
    return names;
}

}  // namespace scx
