/*
 * Serialises a Car into the file's byte layout: a fixed header, then fourteen tables back to back.
 * WriteCarFile checks the car, totals its vertices and triangles, and lets Header compute the
 * table offsets from those totals alone. The tables are then appended in Table order, and nothing
 * compares them with the offsets, so the sizes in Header and the sequence of writes must be
 * changed together. Parts are walked in the same order everywhere, which makes the first-vertex
 * and first-triangle numbers in the header fit the tables.
 */
#include "highstakes/fce_writer.h"

#include <cstring>

#include "dravel/bytes.h"
#include "highstakes/fce_layout.h"

namespace fce {
namespace {

using namespace layout;

constexpr uint8_t kFillerNfs4[12] = {0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF};
constexpr uint8_t kFillerMco[12] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Writes the low byte first whatever the machine's byte order: 0x00101014 becomes 14 10 10 00. The
// header must already be large enough.
void Put32(std::vector<uint8_t>& h, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void PutF(std::vector<uint8_t>& h, size_t at, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Put32(h, at, bits);
}
void PutVec(std::vector<uint8_t>& h, size_t at, const Vec3& v) {
    PutF(h, at, v.x);
    PutF(h, at + 4, v.y);
    PutF(h, at + 8, v.z);
}
void PutName(std::vector<uint8_t>& h, size_t at, const std::string& name) {
    // At most 63 characters are copied. The header starts zero-filled, so the slot's last byte
    // stays zero and ends the name.
    const size_t n = std::min(name.size(), NAME_SIZE - 1);
    std::memcpy(h.data() + at, name.data(), n);
}

// `error` must be empty on entry, because its emptiness is the result. If several checks fail, the
// last message stands.
bool Check(const Car& car, std::string& error) {
    if (car.parts.size() > MAX_PARTS)
        error = "too many parts: 64 is maximum.";
    else if (car.dummies.size() > MAX_DUMMIES)
        error = "too many dummies: 16 is maximum.";
    for (const Part& p : car.parts) {
        const size_t n = p.vertices.size();
        // The tables share one vertex count in the file, so a part with one shorter list would
        // shift the data of every part after it.
        if (p.normals.size() != n || p.damagedVertices.size() != n || p.damagedNormals.size() != n ||
            p.vertexFlags.size() != n)
            error = "the tables of part " + p.name + " differ in length";
    }
    return error.empty();
}

// The header with every count, offset and slot; V and T the totals.
std::vector<uint8_t> Header(const Car& car, uint32_t V, uint32_t T) {
    std::vector<uint8_t> h(HEADER_SIZE, 0);
    Put32(h, VERSION, car.version);
    Put32(h, TRIANGLE_COUNT, T);
    Put32(h, VERTEX_COUNT, V);
    Put32(h, ONE_WORD, 1);
    const uint32_t sizes[TABLE_COUNT] = {12 * V, 12 * V, 56 * T, 32 * V, 12 * V, 12 * V, 12 * V,
                                         12 * V, 12 * V, 12 * V, 4 * V,  4 * V,  4 * V,  12 * V};
    // Offsets count from the end of the header. With V = 100 and T = 50 the normals start at 1200,
    // the triangles at 2400 and the next table at 2400 + 2800 = 5200. WriteCarFile's size limit
    // keeps these sums within 32 bits.
    uint32_t offset = 0;
    for (size_t t = 0; t < TABLE_COUNT; ++t) {
        Put32(h, TABLE_OFFSETS + 4 * t, offset);
        offset += sizes[t];
    }
    PutVec(h, HALF_SIZE, car.halfSize);
    Put32(h, DUMMY_COUNT, uint32_t(car.dummies.size()));
    for (size_t d = 0; d < car.dummies.size(); ++d) {
        PutVec(h, DUMMY_POSITIONS + 12 * d, car.dummies[d].position);
        PutName(h, DUMMY_NAMES + NAME_SIZE * d, car.dummies[d].name);
    }
    Put32(h, PART_COUNT, uint32_t(car.parts.size()));
    // Running totals: parts of 10 and 20 vertices start at 0 and 10. An empty part gets the same
    // start as the part after it.
    uint32_t firstV = 0, firstT = 0;
    for (size_t p = 0; p < car.parts.size(); ++p) {
        const Part& part = car.parts[p];
        PutVec(h, PART_POSITIONS + 12 * p, part.position);
        Put32(h, PART_FIRST_VERTEX + 4 * p, firstV);
        Put32(h, PART_VERTEX_COUNT + 4 * p, uint32_t(part.vertices.size()));
        Put32(h, PART_FIRST_TRIANGLE + 4 * p, firstT);
        Put32(h, PART_TRIANGLE_COUNT + 4 * p, uint32_t(part.triangles.size()));
        PutName(h, PART_NAMES + NAME_SIZE * p, part.name);
        firstV += uint32_t(part.vertices.size());
        firstT += uint32_t(part.triangles.size());
    }
    Put32(h, COLOUR_COUNT, car.colours[0]);
    for (size_t n = 0; n < MAX_COLOURS; ++n)
        for (size_t t = 0; t < 4; ++t)
            for (size_t k = 0; k < 4; ++k) h[ColourHeaderByte(n, t, k)] = car.colours[ColourRecordByte(n, t, k)];
    return h;
}

// Picks the table through a pointer to member, so one loop serves all four vector lists and keeps
// the part order the same in each.
void WriteVecs(ByteWriter& w, const Car& car, std::vector<Vec3> Part::*table) {
    for (const Part& p : car.parts)
        for (const Vec3& v : p.*table) {
            w.WriteF32LE(v.x);
            w.WriteF32LE(v.y);
            w.WriteF32LE(v.z);
        }
}

void WriteTriangles(ByteWriter& w, const Car& car) {
    const uint8_t* filler = car.version == FCE_VERSION_NFS4 ? kFillerNfs4 : kFillerMco;
    for (const Part& p : car.parts)
        for (const FceTriangle& t : p.triangles) {
            w.WriteU32LE(t.page);
            // Corners stay relative to their part; the reader expects them so, and the part's
            // first vertex is not added.
            for (uint32_t c : t.corner) w.WriteU32LE(c);
            w.WriteBytes(filler, 12);
            w.WriteU32LE(t.flags & ~DROPPED_FACE_FLAG);
            for (float u : t.u) w.WriteF32LE(u);
            for (float v : t.v) w.WriteF32LE(v);
        }
}

}  // namespace

bool WriteCarFile(const Car& car, std::vector<uint8_t>& bytes, std::string& error) {
    if (!Check(car, error)) return false;
    uint64_t V = 0, T = 0;
    for (const Part& p : car.parts) {
        V += p.vertices.size();
        T += p.triangles.size();
    }
    // Each vertex costs 152 bytes over all the tables and each triangle 56. This test must come
    // before the totals are narrowed to 32 bits for the header.
    if (HEADER_SIZE + 152 * V + 56 * T > 0xFFFFFFFFull) {
        error = "the car is too large for the file's offsets";
        return false;
    }
    ByteWriter w;
    w.Reserve(size_t(HEADER_SIZE + 152 * V + 56 * T));
    w.WriteBytes(Header(car, uint32_t(V), uint32_t(T)));
    const size_t vertices = w.Position();
    WriteVecs(w, car, &Part::vertices);
    const size_t normals = w.Position();
    WriteVecs(w, car, &Part::normals);
    WriteTriangles(w, car);
    // The reserved and undamaged tables repeat the vertex and normal tables.
    const std::vector<uint8_t> head(w.Data().begin() + long(vertices), w.Data().begin() + long(normals));
    // Copied out of the writer, not viewed in place, because the writer goes on growing while
    // these bytes are appended to it.
    const std::vector<uint8_t> normalBytes(w.Data().begin() + long(normals), w.Data().begin() + long(normals + 12 * V));
    const std::span<const uint8_t> vt(head);
    // The first reserved table has 32 bytes per vertex, made of the vertex table twice and its
    // first 8 * V bytes: 12 + 12 + 8. The three full copies after it are the two other reserved
    // tables and the undamaged vertices.
    w.WriteBytes(vt);
    w.WriteBytes(vt);
    w.WriteBytes(vt.first(size_t(8 * V)));
    w.WriteBytes(vt);
    w.WriteBytes(vt);
    w.WriteBytes(vt);
    w.WriteBytes(normalBytes);
    WriteVecs(w, car, &Part::damagedVertices);
    WriteVecs(w, car, &Part::damagedNormals);
    // The blocks on either side of the vertex flags have 4 bytes per vertex, so only the first
    // third of the vertex table goes into each.
    w.WriteBytes(vt.first(size_t(4 * V)));
    for (const Part& p : car.parts)
        for (uint32_t f : p.vertexFlags) w.WriteU32LE(f);
    w.WriteBytes(vt.first(size_t(4 * V)));
    w.WriteBytes(vt);
    // The output is assigned only here, so a refused car leaves the caller's `bytes` as they were.
    bytes = w.Take();
    return true;
}

}  // namespace fce
