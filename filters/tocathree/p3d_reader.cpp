/*
 * Turns the bytes of a CP3D file into texture names and a flat list of meshes. ReadP3d tests the
 * signature and the room for both headers, reads the texture directory, then walks the node tree;
 * a node with mesh entries passes its world matrix to ReadEntries, which has ReadMesh fill one
 * Mesh per entry. Records is the shared gate to the bytes: its At compares a size with the file
 * before a vector is resized to it. The helpers answer false or a Fault, and the first failure
 * ends the import.
 */
#include "tocathree/p3d_reader.h"

#include <cstring>
#include <optional>
#include <unordered_set>

#include "dravel/bytes.h"
#include "dravel/math.h"

namespace p3d {
namespace {

constexpr const char* kMapping = "File's mapping is invalid.";
constexpr const char* kMappingWhy = "file was locked, or unknown file type";

// An empty optional of this type means success. ReadP3d puts `why` in place of the general cause,
// so the message tells which record failed.
struct Fault {
    std::string why;
};

// The file's bytes, read by absolute offsets; a record that does not lie
// wholly inside the file is a fault.
class Records {
public:
    // The bytes are borrowed, so the caller's buffer must outlive this object.
    explicit Records(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // A reader over `size` bytes at `offset`; false when they leave the file.
    bool At(uint64_t offset, uint64_t size, ByteReader& reader) const {
        // Subtracting, rather than adding offset and size, cannot wrap: in a file of 100 bytes,
        // offset 96 admits sizes up to 4. An empty record at offset 100 passes too.
        if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
        reader = ByteReader(bytes_.data() + offset, size_t(size));
        return true;
    }
    size_t Size() const { return bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
};

// The reader comes in by value, so seeking here leaves the caller's position alone. `at` counts
// from the start of the record, not of the file.
uint32_t WordAt(ByteReader r, size_t at) {
    r.Seek(at);
    return r.ReadU32LE();
}

// Eight characters, cut at the first NUL.
std::string NameAt(const Records& file, uint32_t offset, bool& ok) {
    ByteReader r;
    ok = file.At(offset, kTextureNameSize, r);
    return ok ? r.ReadFixedString(kTextureNameSize) : std::string();
}

bool ReadDirectory(const Records& file, uint32_t offset, std::vector<std::string>& names) {
    ByteReader dir;
    if (!file.At(offset, kDirectorySize, dir)) return false;
    const uint32_t nameTable = WordAt(dir, 20), count = WordAt(dir, 24);
    const uint32_t countB = WordAt(dir, 32), offsetB = WordAt(dir, 36);
    const uint32_t countA = WordAt(dir, 40), offsetA = WordAt(dir, 44);
    ByteReader a;
    // The product is taken in 64 bits; in 32 bits a count of 0x40000000 would become 0 bytes and
    // pass.
    if (countA == 0 || !file.At(offsetA, 4ull * countA, a)) return false;
    const uint32_t a0 = a.ReadU32LE(), a1 = countA > 1 ? a.ReadU32LE() : 0;
    // One of the first two words has to be 4. A list of a single word has 0 for the second, so
    // that word itself must be 4.
    if (a0 != 4 && a1 != 4) return false;
    ByteReader b, table;
    // The table of 8-byte entries only has to lie inside the file; its contents are not read. The
    // name table is checked before the reserve, which bounds `count` by the file's size.
    if (!file.At(offsetB, 8ull * countB, b) || !file.At(nameTable, 4ull * count, table)) return false;
    names.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        bool ok = false;
        names.push_back(NameAt(file, table.ReadU32LE(), ok));
        if (!ok) return false;
    }
    return true;
}

// The data offset of a vertex or index reference, or the header's default.
bool Referenced(const Records& file, uint32_t reference, uint32_t fallback, uint32_t& offset) {
    // The header's offset stands in two cases: no reference at all, or a reference whose first
    // word is 0. A reference that leaves the file is a fault, not a reason to fall back.
    offset = fallback;
    if (reference == 0) return true;
    ByteReader r;
    if (!file.At(reference, kReferenceSize, r)) return false;
    const uint32_t data = r.ReadU32LE();
    if (data != 0) offset = data;
    return true;
}

std::optional<Fault> ReadGroups(const Records& file, ByteReader header, uint32_t headerOffset, Mesh& mesh) {
    const uint32_t n = WordAt(header, 8);
    ByteReader groups;
    if (!file.At(uint64_t(headerOffset) + kMeshHeaderSize, uint64_t(kStripGroupSize) * n, groups))
        return Fault{"a strip group lies outside the file"};
    mesh.groups.resize(n);
    for (StripGroup& g : mesh.groups) {
        // WordAt does not advance `groups`, so the position is taken first and the whole record
        // skipped afterwards. The second group's material word thus lies at 208 + 20 = 228 from
        // the mesh header.
        const size_t at = groups.Position();
        const uint32_t materialOffset = WordAt(groups, at), rangeOffset = WordAt(groups, at + 8);
        groups.Skip(kStripGroupSize);
        ByteReader material, range;
        if (!file.At(materialOffset, kMaterialBlockSize, material) || !file.At(rangeOffset, kRangeBlockSize, range))
            return Fault{"a strip group's material or range lies outside the file"};
        const uint32_t nameOffset = WordAt(material, 436);
        if (nameOffset != 0) {
            bool ok = false;
            g.texture = NameAt(file, nameOffset, ok);
            if (!ok) return Fault{"a texture name lies outside the file"};
        }
        // The range is stored unchecked here; ReadMesh compares it with the index count once the
        // indices are loaded.
        g.first = range.ReadU32LE();
        g.count = range.ReadU32LE();
    }
    return std::nullopt;
}

std::optional<Fault> ReadMesh(const Records& file, uint32_t headerOffset, Mesh& mesh) {
    ByteReader header;
    if (!file.At(headerOffset, kMeshHeaderSize, header)) return Fault{"a mesh header lies outside the file"};
    if (auto fault = ReadGroups(file, header, headerOffset, mesh)) return fault;
    uint32_t vertexOffset = 0, indexOffset = 0;
    if (!Referenced(file, WordAt(header, 32), WordAt(header, 40), vertexOffset) ||
        !Referenced(file, WordAt(header, 36), WordAt(header, 44), indexOffset))
        return Fault{"a vertex or index reference lies outside the file"};
    const uint32_t indexCount = WordAt(header, 48), vertexCount = WordAt(header, 196);
    ByteReader vertices, indices;
    if (!file.At(vertexOffset, uint64_t(kVertexSize) * vertexCount, vertices) ||
        !file.At(indexOffset, 2ull * indexCount, indices))
        return Fault{"vertex or index data lies outside the file"};
    mesh.vertices.resize(vertexCount);
    for (Vertex& v : mesh.vertices) {
        v.x = vertices.ReadF32LE(), v.y = vertices.ReadF32LE(), v.z = vertices.ReadF32LE();
        v.nx = vertices.ReadF32LE(), v.ny = vertices.ReadF32LE(), v.nz = vertices.ReadF32LE();
        // Four bytes between normal and texture coordinates are passed over: 24 + 4 + 8 makes the
        // 36 of kVertexSize.
        vertices.Skip(4);
        v.u = vertices.ReadF32LE(), v.v = vertices.ReadF32LE();
    }
    mesh.indices.resize(indexCount);
    for (uint16_t& i : mesh.indices) i = indices.ReadU16LE();
    for (const StripGroup& g : mesh.groups) {
        // Testing `first` before subtracting keeps the difference from wrapping. With 9 indices,
        // first 5 and count 4 just fit. Only indices inside a group are compared with the vertex
        // count, so later code must reach the list through the groups, as the scene adapter does.
        if (g.first > indexCount || g.count > indexCount - g.first)
            return Fault{"a strip group lies outside its mesh's indices"};
        for (uint32_t l = g.first; l < g.first + g.count; ++l)
            if (mesh.indices[l] >= vertexCount) return Fault{"a strip index lies outside its mesh's vertices"};
    }
    return std::nullopt;
}

// Sixteen floats, row by row; the node's position ends up in the first three values of the last
// row.
tMATRIX MatrixAt(ByteReader r, size_t at) {
    r.Seek(at);
    tMATRIX m;
    for (auto& row : m.m)
        for (float& value : row) value = r.ReadF32LE();
    return m;
}

// The mesh entries that follow a node, back to back until one says no
// other follows.
std::optional<Fault> ReadEntries(const Records& file, uint64_t offset, const tMATRIX& world, File& out) {
    // The first entry is read unconditionally, so call this only for a node that announces
    // entries. Each turn moves on by 192 bytes, so a chain that never ends itself runs into the
    // file's end and is refused.
    for (;; offset += kMeshEntrySize) {
        ByteReader entry;
        if (!file.At(offset, kMeshEntrySize, entry)) return Fault{"a mesh entry lies outside the file"};
        const uint32_t more = entry.ReadU32LE(), header = entry.ReadU32LE();
        const uint32_t flags = entry.ReadU32LE(), mirror = entry.ReadU32LE();
        // An entry without a header adds no mesh, yet its first word still decides whether the
        // chain goes on.
        if (header != 0) {
            Mesh mesh;
            mesh.flags = flags;
            mesh.mirrored = (mirror & 0x80000000u) != 0;
            mesh.world = world;
            if (auto fault = ReadMesh(file, header, mesh)) return fault;
            out.meshes.push_back(std::move(mesh));
        }
        if (more == 0) return std::nullopt;
    }
}

// The walk from the root: a node's meshes, then its next sibling's whole
// subtree (placed by the common parent), then its children (placed by the
// node).  A stack of pending nodes stands in for recursion.
std::optional<Fault> WalkNodes(const Records& file, File& out) {
    struct Pending {
        uint32_t offset;
        bool hasParent;
        tMATRIX parent;
        int depth;
    };
    std::vector<Pending> pending{{uint32_t(kRootNodeOffset), false, {}, 0}};
    std::unordered_set<uint32_t> met;
    while (!pending.empty()) {
        // Taken as a copy, because the element is popped at once and the pushes below may move the
        // vector's storage.
        const Pending p = pending.back();
        pending.pop_back();
        if (!met.insert(p.offset).second) return Fault{"the node tree links back to a node met before"};
        // The root has depth 0, so depth 256 is still accepted and 257 refused. Siblings keep
        // their depth, which lets a row of any length through.
        if (p.depth > kMaxNodeDepth) return Fault{"the node tree is nested too deeply"};
        ByteReader node;
        if (!file.At(p.offset, kNodeSize, node)) return Fault{"a node lies outside the file"};
        const tMATRIX local = MatrixAt(node, 64);
        tMATRIX world = local;
        // Local comes first, then parent: a child at (0, 10, 0) under an unrotated root at (1, 2,
        // 3) lands at (1, 12, 3). Nodes without a parent, the root and its siblings, use their
        // local matrix alone.
        if (p.hasParent) MatrixMultiply(world, local, p.parent);
        if (WordAt(node, 128) != 0)
            if (auto fault = ReadEntries(file, uint64_t(p.offset) + kNodeSize, world, out)) return fault;
        const uint32_t child = WordAt(node, 136), sibling = WordAt(node, 140);
        // The last node pushed is the first popped, so the child goes in before the sibling.
        // Swapping the two lines would change the order of the meshes and so of the scene's
        // objects.
        if (child != 0) pending.push_back({child, true, world, p.depth + 1});
        if (sibling != 0) pending.push_back({sibling, p.hasParent, p.parent, p.depth});
    }
    return std::nullopt;
}

}  // namespace

ReadResult ReadP3d(std::span<const uint8_t> bytes) {
    ReadResult result;
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "CP3D", 4) != 0) {
        result.kind = ReadKind::badSignature;
        result.what = "File signature is invalid.";
        result.error = "file was improperly extracted, or unknown file type";
        return result;
    }
    // The refusal is filled in beforehand, so the early returns below carry it; only the end of
    // the function sets `ok` and clears both texts. Meshes read before a fault may remain in
    // result.file, so test `ok` before using it.
    result.what = kMapping;
    result.error = kMappingWhy;
    const Records file(bytes);
    ByteReader header;
    if (!file.At(0, kHeaderSize + kSecondHeaderSize, header)) return result;
    if (!ReadDirectory(file, WordAt(header, 8), result.file.textures)) return result;
    if (auto fault = WalkNodes(file, result.file)) {
        result.error = fault->why;
        return result;
    }
    result.ok = true;
    result.what.clear();
    result.error.clear();
    return result;
}

}  // namespace p3d
