/*
 * Parses the bytes of a package into geometry and shader records and collects a note for what it
 * drops. ReadPackage skips the magic and lets ReadSections walk the sections; each body goes
 * through its own bounded reader to ReadGeometry or ReadShaders, so a bad body cannot disturb the
 * position of the next section. Shader numbers are compared with the shader count only after the
 * walk, since the shaders section may stand behind the parts that use it.
 */
#include "midtowntwo/pkg_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>

#include "dravel/bytes.h"

namespace pkg {
namespace {

constexpr size_t kVertexSize = 32;

// The name field: u8 length with the NUL, then the text; the text ends at
// its first NUL, which the field must hold.
bool ReadName(ByteReader& in, std::string& name) {
    // The length counts the NUL: "BODY" is stored as 5 and five bytes. Length 0 is valid and gives
    // an empty name, so the result is false only for a short read or a missing NUL.
    const uint8_t length = in.ReadU8();
    name.clear();
    if (!in.Ok() || length == 0) return in.Ok();
    const std::span<const uint8_t> field = in.ReadSpan(length);
    if (!in.Ok()) return false;
    const auto* text = reinterpret_cast<const char*>(field.data());
    const size_t end = std::string_view(text, field.size()).find('\0');
    if (end == std::string_view::npos) {
        in.Fail("a name without its terminating NUL");
        return false;
    }
    name.assign(text, end);
    return true;
}

// The primitives' lists come from `arena`; their records are copied whole
// where the machine holds them as the file does (little-endian).
bool ReadGeometry(ByteReader body, Geometry& g, const std::shared_ptr<filterkit::ListArena>& arena,
                  filterkit::FirstReason& r) {
    // The bulk copies below need Vertex to be eight packed floats in the order of the file; the
    // static_assert catches a change of its size, but not a change of the field order.
    constexpr bool kSameBytes = std::endian::native == std::endian::little;
    static_assert(sizeof(Vertex) == kVertexSize);
    const uint32_t primitives = body.ReadU32LE();
    const uint32_t vertexTotal = body.ReadU32LE();
    const uint32_t indexTotal = body.ReadU32LE();
    body.ReadU32LE();
    body.ReadU32LE();
    if (!body.Ok()) return r.Fail("the geometry header of part " + g.name + " is cut short");
    (void)primitives;
    // 64-bit sums, so that adding many 32-bit counts cannot wrap round and match the header by
    // accident.
    uint64_t vertices = 0, indices = 0;
    // The section's size ends this loop, not the primitive count of the header. A body with bytes
    // left over is therefore read as one more primitive and fails one of the checks.
    while (!body.AtEnd()) {
        Primitive p{0, filterkit::List<Vertex>(filterkit::ListAllocator<Vertex>(arena)),
                    filterkit::List<uint16_t>(filterkit::ListAllocator<uint16_t>(arena))};
        body.ReadU32LE();
        p.shader = body.ReadU32LE();
        body.ReadU32LE();
        const uint32_t n = body.ReadU32LE();
        // The count comes from the file, so it is checked against the size of its elements before
        // the resize takes memory for it.
        if (!body.CheckCount(n, kVertexSize, "vertices")) break;
        p.vertices.resize(n);
        if constexpr (kSameBytes) {
            body.ReadBytes(p.vertices.data(), size_t(n) * kVertexSize);
        } else {
            for (Vertex& v : p.vertices) {
                float* f[8] = {&v.x, &v.y, &v.z, &v.nx, &v.ny, &v.nz, &v.u, &v.v};
                for (float* x : f) *x = body.ReadF32LE();
            }
        }
        const uint32_t m = body.ReadU32LE();
        if (!body.CheckCount(m, 2, "indices")) break;
        if (m % 3 != 0) return r.Fail("a primitive of part " + g.name + " has an index count that is no multiple of 3");
        p.indices.resize(m);
        if constexpr (kSameBytes) body.ReadBytes(p.indices.data(), size_t(m) * 2);
        // This loop runs on either kind of machine: the indices may already be in place from the
        // bulk copy, but each must still be below n. With 4 vertices, 3 passes and 4 refuses the
        // part. BuildPart looks up vertices with these indices without a check of its own.
        for (uint16_t& i : p.indices) {
            if constexpr (!kSameBytes) i = body.ReadU16LE();
            if (i >= n) return r.Fail("a primitive of part " + g.name + " has an index beyond its vertices");
        }
        vertices += n;
        indices += m;
        if (vertices > vertexTotal || indices > indexTotal)
            return r.Fail("part " + g.name + " holds more vertices or indices than its header says");
        g.primitives.push_back(std::move(p));
    }
    if (!body.Ok()) return r.Fail("a primitive of part " + g.name + " runs past its section (" + body.Error() + ")");
    // Too many were refused inside the loop, so a difference here means too few.
    if (vertices != vertexTotal || indices != indexTotal)
        return r.Fail("part " + g.name + " holds fewer vertices or indices than its header says");
    return true;
}

bool ReadShaders(ByteReader body, Shaders& s, filterkit::FirstReason& r) {
    s.type = body.ReadU32LE();
    s.perPaintjob = body.ReadU32LE();
    if (!body.Ok()) return r.Fail("the shaders section is cut short");
    const size_t dataSize = s.type == FLOAT_SHADERS ? FLOAT_SHADER_SIZE : BYTE_SHADER_SIZE;
    // Only the first paintjob is read; each record takes at least a length
    // byte and its data.
    if (!body.CheckCount(s.perPaintjob, dataSize + 1, "shaders")) return r.Fail("the shaders section is cut short");
    s.records.resize(s.perPaintjob);
    for (Shader& record : s.records) {
        // A failed name leaves the loop early; the reader keeps its failed state, and the test
        // behind the loop turns it into the reason.
        if (!ReadName(body, record.texture)) break;
        record.data.resize(dataSize);
        body.ReadBytes(record.data.data(), dataSize);
    }
    if (!body.Ok()) return r.Fail("the shaders section is cut short (" + body.Error() + ")");
    return true;
}

void Note(ReadResult& r, const std::string& line) { r.notes.push_back(line); }

void ReadSections(ByteReader& in, ReadResult& r) {
    // The lists of every part, from one arena: many lists of a few hundred
    // kilobytes each lie on a few huge pages.
    const auto arena = std::make_shared<filterkit::ListArena>();
    // The length test comes first, as the comparison reads four bytes straight from the buffer.
    while (in.Remaining() >= 4 && std::memcmp(in.Data() + in.Position(), "FILE", 4) == 0) {
        const size_t at = in.Position();
        in.Skip(4);
        std::string name;
        if (!ReadName(in, name)) return Note(r, "the section name at offset " + std::to_string(at) + " is cut short");
        const uint32_t size = in.ReadU32LE();
        if (!in.Ok() || size > in.Remaining())
            return Note(r, "section " + name + " at offset " + std::to_string(at) + " runs past the end of the file");
        // The main reader moves past the whole body here, before the body is parsed. That is why
        // each continue below goes on at the next section, however much of this one was
        // understood.
        ByteReader body = in.ReadSub(size);
        filterkit::FirstReason section;
        if (name == "shaders") {
            Shaders shaders;
            if (!ReadShaders(body, shaders, section)) {
                Note(r, section.text);
                continue;
            }
            // The section is parsed into a local first, so a bad one leaves the shaders read
            // before it as they were, while a later good one replaces them.
            r.file.shaders = std::move(shaders);
            r.file.hasShaders = true;
        } else if (name == "offset" || size == 0) {
            continue;
        } else {
            Geometry g;
            g.name = name;
            if (!ReadGeometry(body, g, arena, section)) {
                Note(r, section.text + "; the part is left out");
                continue;
            }
            // A part of no triangle would be an object without faces.
            if (std::all_of(g.primitives.begin(), g.primitives.end(),
                            [](const Primitive& p) { return p.indices.empty(); })) {
                Note(r, "part " + name + " has no faces; the part is left out");
                continue;
            }
            r.file.geometries.push_back(std::move(g));
        }
    }
    // A tag cut short at the end is a cut file, not the end of the sections.
    const size_t rest = in.Remaining();
    // One to three bytes that match the start of the tag, such as "FI", count as a cut section.
    // Other trailing bytes end the reading without a note.
    if (rest > 0 && rest < 4 && std::memcmp(in.Data() + in.Position(), "FILE", rest) == 0)
        Note(r, "the section at offset " + std::to_string(in.Position()) + " is cut short");
}

}  // namespace

ReadResult ReadPackage(std::span<const uint8_t> bytes) {
    ReadResult r;
    ByteReader in(bytes);
    if (!in.Skip(4)) return filterkit::Refuse<File>("the file is too short for a package");
    ReadSections(in, r);
    // Without a shaders section the count is 0, so each part gets a note. The parts stay in the
    // result all the same; BuildPart gives such faces material 0.
    const uint32_t shaders = r.file.hasShaders ? r.file.shaders.perPaintjob : 0;
    for (const Geometry& g : r.file.geometries)
        for (const Primitive& p : g.primitives)
            if (p.shader >= shaders) {
                Note(r, "part " + g.name + " uses a shader the package does not hold");
                // Leaves only the loop over the primitives, which keeps it to one note per part.
                break;
            }
    r.ok = true;
    return r;
}

bool ReadMtx(std::span<const uint8_t> bytes, Mtx& mtx) {
    // Twelve floats of four bytes each.
    if (bytes.size() != 48) return false;
    ByteReader in(bytes);
    for (float& f : mtx) f = in.ReadF32LE();
    return in.Ok();
}

}  // namespace pkg
