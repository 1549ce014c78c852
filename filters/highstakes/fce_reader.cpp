/*
 * Decodes a car file held in memory into a Car, checking each range before it is used. ReadCarFile
 * first makes sure of the full header, since the later fixed-offset reads depend on it, then
 * checks the version and the counts. OpenTables next places a bounded reader on each table that is
 * used, and ReadPart cuts every part's share out of those common tables. The first failure returns
 * with its reason, and `ok` is set only after everything has passed.
 */
#include "highstakes/fce_reader.h"

#include "dravel/bytes.h"
#include "highstakes/fce_layout.h"

namespace fce {
namespace {

using namespace layout;

// The caller must make sure that four bytes exist at `at`: subspan does not check. The header
// offsets used here are covered by the size test in ReadCarFile.
uint32_t U32At(std::span<const uint8_t> b, size_t at) {
    ByteReader r(b.subspan(at, 4));
    return r.ReadU32LE();
}

Vec3 ReadVec(ByteReader& r) {
    Vec3 v;
    v.x = r.ReadF32LE();
    v.y = r.ReadF32LE();
    v.z = r.ReadF32LE();
    return v;
}

// A table of `count` elements of `size` bytes, at header offset `table`:
// a reader over exactly its bytes, or an error.
bool TableReader(std::span<const uint8_t> b, size_t table, uint64_t count, uint64_t size, ByteReader& out,
                 std::string& error) {
    // Table offsets count from the end of the header, so offset 0 means file position 0x2038. The
    // sum is made in 64 bits because a large offset word would wrap in 32.
    const uint64_t start = uint64_t(HEADER_SIZE) + U32At(b, TABLE_OFFSETS + 4 * table);
    if (start > b.size() || !FitsCount(count, size, b.size() - start)) {
        error = "a table lies outside the file";
        return false;
    }
    out = ByteReader(b.subspan(size_t(start), size_t(count * size)));
    return true;
}

// The reader is taken by value, so seeking moves a copy and the shared table reader stays at its
// start for the next part. The caller has already checked `first` and `count` against the table.
std::vector<Vec3> ReadVecs(ByteReader r, uint32_t first, uint32_t count) {
    r.Seek(size_t(first) * 12);
    std::vector<Vec3> v;
    v.reserve(count);
    for (uint32_t i = 0; i < count; ++i) v.push_back(ReadVec(r));
    return v;
}

// Readers over whole tables, each positioned at its first element; parts work on copies of them.
struct Tables {
    ByteReader vertices, normals, triangles, damagedVertices, damagedNormals, flags;
};

// Every table the header names, the unused ones too, must lie inside the file.
bool AllTablesInside(std::span<const uint8_t> b, uint32_t V, uint32_t T, std::string& error) {
    // Element sizes in the order of the Table enum. Only TRIANGLES is counted by T, the others by
    // V: with V = 100 the first reserved table needs 3200 bytes.
    static constexpr uint64_t kSize[TABLE_COUNT] = {12, 12, TRIANGLE_SIZE, 32, 12, 12, 12, 12, 12, 12, 4, 4, 4, 12};
    ByteReader unused;
    for (size_t t = 0; t < TABLE_COUNT; ++t)
        if (!TableReader(b, t, t == TRIANGLES ? T : V, kSize[t], unused, error)) return false;
    return true;
}

bool OpenTables(std::span<const uint8_t> b, uint32_t V, uint32_t T, Tables& t, std::string& error) {
    return AllTablesInside(b, V, T, error) && TableReader(b, VERTICES, V, 12, t.vertices, error) &&
           TableReader(b, NORMALS, V, 12, t.normals, error) &&
           TableReader(b, TRIANGLES, T, TRIANGLE_SIZE, t.triangles, error) &&
           TableReader(b, DAMAGED_VERTICES, V, 12, t.damagedVertices, error) &&
           TableReader(b, DAMAGED_NORMALS, V, 12, t.damagedNormals, error) &&
           TableReader(b, VERTEX_FLAGS, V, 4, t.flags, error);
}

FceTriangle ReadTriangle(ByteReader& r) {
    FceTriangle t;
    t.page = r.ReadU32LE();
    for (uint32_t& c : t.corner) c = r.ReadU32LE();
    // These 12 bytes are not kept, but they must be stepped over to reach the flags: 4 + 12 + 12 +
    // 4 + 12 + 12 makes the 56 bytes of a triangle.
    r.Skip(12);
    t.flags = r.ReadU32LE() & ~DROPPED_FACE_FLAG;
    for (float& u : t.u) u = r.ReadF32LE();
    for (float& v : t.v) v = r.ReadF32LE();
    return t;
}

bool ReadPart(std::span<const uint8_t> b, const Tables& t, uint32_t V, uint32_t T, size_t p, Part& part,
              std::string& error) {
    const uint32_t firstV = U32At(b, PART_FIRST_VERTEX + 4 * p), countV = U32At(b, PART_VERTEX_COUNT + 4 * p);
    const uint32_t firstT = U32At(b, PART_FIRST_TRIANGLE + 4 * p), countT = U32At(b, PART_TRIANGLE_COUNT + 4 * p);
    // Adding in 64 bits keeps a huge start from wrapping past the test: 0xFFFFFFFF + 2 would be 1
    // in 32 bits. An empty range at the very end of a table passes.
    if (uint64_t(firstV) + countV > V || uint64_t(firstT) + countT > T) {
        error = "a part lies outside the vertex or triangle table";
        return false;
    }
    ByteReader name(b.subspan(PART_NAMES + NAME_SIZE * p, NAME_SIZE));
    part.name = name.ReadFixedString(NAME_SIZE);
    ByteReader pos(b.subspan(PART_POSITIONS + 12 * p, 12));
    part.position = ReadVec(pos);
    part.vertices = ReadVecs(t.vertices, firstV, countV);
    part.normals = ReadVecs(t.normals, firstV, countV);
    part.damagedVertices = ReadVecs(t.damagedVertices, firstV, countV);
    part.damagedNormals = ReadVecs(t.damagedNormals, firstV, countV);
    ByteReader flags = t.flags;
    flags.Seek(size_t(firstV) * 4);
    part.vertexFlags.resize(countV);
    for (uint32_t& f : part.vertexFlags) f = flags.ReadU32LE();
    ByteReader tris = t.triangles;
    tris.Seek(size_t(firstT) * TRIANGLE_SIZE);
    part.triangles.resize(countT);
    for (FceTriangle& tri : part.triangles) {
        tri = ReadTriangle(tris);
        // Corners count from the part's own first vertex, so the limit is countV and not V. A part
        // without vertices can therefore have no triangles.
        for (uint32_t c : tri.corner)
            if (c >= countV) {
                error = "a triangle corner lies outside its part";
                return false;
            }
    }
    return true;
}

void ReadColours(std::span<const uint8_t> b, FceColourRecord& record) {
    record.fill(0);
    record[0] = b[COLOUR_COUNT];  // the count word's low byte, as it stands
    // The header groups colours by table, the record groups tables by colour. Colour 2 of table 1
    // moves from header byte 0x824 + 64 + 8 = 0x86C to record byte 1 + 32 + 4 = 37. All 16 colours
    // are copied whatever the count says.
    for (size_t n = 0; n < MAX_COLOURS; ++n)
        for (size_t t = 0; t < 4; ++t)
            for (size_t k = 0; k < 4; ++k) record[ColourRecordByte(n, t, k)] = b[ColourHeaderByte(n, t, k)];
}

// `error` must be empty on entry, since its emptiness is the result. The limits also keep the
// later slot reads inside the header.
bool ReadHeaderCounts(std::span<const uint8_t> b, uint32_t& D, uint32_t& P, std::string& error) {
    D = U32At(b, DUMMY_COUNT);
    P = U32At(b, PART_COUNT);
    if (D > MAX_DUMMIES)
        error = "more dummies than the header holds";
    else if (P > MAX_PARTS)
        error = "more parts than the header holds";
    return error.empty();
}

}  // namespace

ReadResult ReadCarFile(std::span<const uint8_t> b) {
    ReadResult r;
    if (b.size() < HEADER_SIZE) {
        r.error = b.size() < 4 ? "the file is too short" : "the header is cut short";
        // Fewer than four bytes cannot hold a version word, so such a file counts as a wrong
        // version; a longer but incomplete header keeps the plain kind.
        if (b.size() < 4) r.kind = ReadKind::wrongVersion;
        return r;
    }
    Car& car = r.file;
    car.version = U32At(b, VERSION);
    if (car.version != FCE_VERSION_NFS4 && car.version != FCE_VERSION_MCO) {
        r.kind = ReadKind::wrongVersion;
        r.error = "Not a NFS4 or MCO file format";
        return r;
    }
    uint32_t D = 0, P = 0;
    if (!ReadHeaderCounts(b, D, P, r.error)) return r;
    const uint32_t T = U32At(b, TRIANGLE_COUNT), V = U32At(b, VERTEX_COUNT);
    Tables tables;
    // Has to come before the parts are read: ReadPart checks its ranges only against V and T,
    // which mean something only once the tables are known to hold that many elements.
    if (!OpenTables(b, V, T, tables, r.error)) return r;
    ByteReader half(b.subspan(HALF_SIZE, 12));
    car.halfSize = ReadVec(half);
    car.dummies.resize(D);
    for (size_t d = 0; d < D; ++d) {
        ByteReader pos(b.subspan(DUMMY_POSITIONS + 12 * d, 12));
        car.dummies[d].position = ReadVec(pos);
        ByteReader name(b.subspan(DUMMY_NAMES + NAME_SIZE * d, NAME_SIZE));
        car.dummies[d].name = name.ReadFixedString(NAME_SIZE);
    }
    car.parts.resize(P);
    for (size_t p = 0; p < P; ++p)
        if (!ReadPart(b, tables, V, T, p, car.parts[p], r.error)) return r;
    ReadColours(b, car.colours);
    r.ok = true;
    return r;
}

}  // namespace fce
