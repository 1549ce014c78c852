/*
 * Puts together RenderWare model streams and collision files in memory, so that tests and fuzz
 * seeds can feed the readers bytes of a known layout. The builders work from the inside out: a
 * payload is finished first and then wrapped by Chunk, which takes the size from the bytes it is
 * given. ModelFile nests frames, geometries and atomics in a clump this way, while ColModel
 * follows a flat layout of its own. PressMode and Named serve the tests that run the filter
 * itself.
 */
#include "liberty_fixture.h"

#include <QPushButton>

namespace libtest {

// The size field counts the joined parts without the 12 header bytes. An empty part adds nothing,
// so callers pass Bytes{} for a child that is to be left out.
Bytes Chunk(uint32_t id, uint32_t stamp, const std::vector<Bytes>& parts) {
    Bytes body;
    for (const Bytes& p : parts) body.insert(body.end(), p.begin(), p.end());
    return Cat({U32(id), U32(uint32_t(body.size())), U32(stamp), body});
}
Bytes Chunk(uint32_t id, uint32_t stamp, std::initializer_list<Bytes> parts) {
    // The vector is spelled out because passing parts on as it is would choose this same overload
    // again and recurse without end.
    return Chunk(id, stamp, std::vector<Bytes>(parts));
}
Bytes F32s(std::initializer_list<float> values) {
    Bytes out;
    for (float f : values) out = Cat({out, F32(f)});
    return out;
}
Bytes U32s(std::initializer_list<uint32_t> values) {
    Bytes out;
    for (uint32_t v : values) out = Cat({out, U32(v)});
    return out;
}
Bytes Zeros(size_t n) { return Bytes(n, 0); }
Bytes Chars(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A record takes 56 bytes: 36 of rotation, 12 of position, 4 of parent and two u16 markers, which
// puts the parent at offset 48. A parent of -1 goes out as 0xFFFFFFFF.
Bytes FrameRecord(const float r[9], float x, float y, float z, int32_t parent) {
    Bytes out;
    for (int i = 0; i < 9; ++i) out = Cat({out, F32(r[i])});
    return Cat({out, F32s({x, y, z}), U32(uint32_t(parent)), U16(3), U16(parent < 0 ? 2 : 0)});
}
Bytes FrameRecord(float x, float y, float z, int32_t parent) {
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return FrameRecord(identity, x, y, z, parent);
}

Bytes FrameNamePayload(const std::string& name) { return Chunk(kFrameName, kGta3, {Chars(name)}); }

namespace {

// Pads with one to four zeros, so a terminator is there even after a length that is a multiple of
// four: "rim" takes 4 bytes, "abcd" 8, an empty text 4.
Bytes StringChunk(const std::string& text, uint32_t stamp) {
    return Chunk(kString, stamp, {Chars(text), Zeros(text.size() / 4 * 4 + 4 - text.size())});
}

}  // namespace

GeometrySpec Offset(float dx) {
    GeometrySpec g;
    g.dx = dx;
    return g;
}

Bytes GeometryChunk(const GeometrySpec& g, uint32_t stamp) {
    const float d = g.dx;
    // RenderWare 3.4 and later (stamps from 0x10000000 on) leave the three
    // surface floats out of the geometry's fixed part.
    const Bytes surface = stamp < 0x10000000u ? F32s({1, 1, 1}) : Bytes{};
    Bytes uvs;
    for (int k = 0; k < g.uvSets; ++k) {
        const float s = 10.0f * float(k);
        uvs = Cat({uvs, F32s({s, s, s + 1, s, s, s + 1})});  // u, v per vertex
    }
    Bytes data = Cat({U32s({g.flags, 1, 3, 1}), surface, uvs,  // fixed part, texture coordinates
                      U16(0), U16(1), U16(0), U16(2),          // one triangle
                      F32s({d, 0, 0, 1}), U32s({1, 1}),        // sphere, has positions, has normals
                      F32s({d, 0, 0, d + 1, 0, 0, d, 1, 0}),   // positions
                      F32s({0, 0, 1, 0, 0, 1, 0, 0, 1})});     // normals
    const bool textured = !g.texture.empty();
    Bytes materialData =
        Cat({U32(0), Bytes(g.colour, g.colour + 4), F32(0.1f), U32(textured ? 1 : 0), F32s({1.0f, g.specular, 1.0f})});
    std::vector<Bytes> material{Chunk(kData, stamp, {materialData})};
    // The mask is written even when empty, as four zeros, but an empty third string leaves no
    // chunk.
    if (textured)
        material.push_back(
            Chunk(kTexture, stamp,
                  {Chunk(kData, stamp, {U32(0x11102)}), StringChunk(g.texture, stamp), StringChunk(g.mask, stamp),
                   g.third.empty() ? Bytes{} : StringChunk(g.third, stamp), Chunk(kExtension, stamp, {})}));
    material.push_back(Chunk(kExtension, stamp, {}));
    // The split reads 0, one split, three indices in total, then three indices of material 0: 1,
    // 0, 2. Tests patch it by counting back from the geometry's end, so it has to stay last.
    return Chunk(
        kGeometry, stamp,
        {Chunk(kData, stamp, {data}),
         Chunk(kMaterialList, stamp, {Chunk(kData, stamp, {U32s({1, 0xFFFFFFFF})}), Chunk(kMaterial, stamp, material)}),
         Chunk(kExtension, stamp, {Chunk(kMaterialSplit, stamp, {U32s({0, 1, 3, 3, 0, 1, 0, 2})})})});
}

Bytes ModelFile(const std::vector<FrameSpec>& frames, const std::vector<GeometrySpec>& geometries,
                const std::vector<AtomicSpec>& atomics, uint32_t stamp) {
    Bytes records = U32(uint32_t(frames.size()));
    for (const FrameSpec& f : frames) records = Cat({records, FrameRecord(f.x, f.y, f.z, f.parent)});
    std::vector<Bytes> frameList{Chunk(kData, stamp, {records})};
    // One Extension per frame, in record order and even for an empty payload: nothing but its
    // position ties a name to its record.
    for (const FrameSpec& f : frames) frameList.push_back(Chunk(kExtension, stamp, {f.extensionPayload}));
    std::vector<Bytes> geometryList{Chunk(kData, stamp, {U32(uint32_t(geometries.size()))})};
    for (const GeometrySpec& g : geometries) geometryList.push_back(GeometryChunk(g, stamp));
    std::vector<Bytes> clump{Chunk(kData, stamp, {U32(uint32_t(atomics.size()))}), Chunk(kFrameList, stamp, frameList),
                             Chunk(kGeometryList, stamp, geometryList)};
    // Indices go in unchecked, so a test can ask for an atomic that points past the lists.
    for (const AtomicSpec& a : atomics)
        clump.push_back(Chunk(kAtomic, stamp,
                              {Chunk(kData, stamp, {U32s({a.frame, a.geometry, 5, 0})}),
                               Chunk(kExtension, stamp, {Chunk(kMaterialEffects, stamp, {U32(0)})})}));
    clump.push_back(Chunk(kExtension, stamp, {}));
    return Chunk(kClump, stamp, clump);
}

Bytes ColModel(const ColModelSpec& m) {
    Bytes name = Chars(m.name);
    name.resize(24, 0);
    Bytes body = Cat({name, Zeros(40), U32(uint32_t(m.spheres)), Zeros(20 * size_t(m.spheres)), U32(m.floodIn),
                      U32(uint32_t(m.boxes)), Zeros(28 * size_t(m.boxes)), U32(uint32_t(m.vertices.size()))});
    for (const auto& v : m.vertices) body = Cat({body, F32s({v[0], v[1], v[2]})});
    body = Cat({body, U32(uint32_t(m.faces.size()))});
    for (const auto& f : m.faces) body = Cat({body, U32s({f[0], f[1], f[2], f[3]})});
    // The size leaves out the COLL mark and itself. A model of 2 spheres, 3 boxes, 3 vertices and
    // 1 face has a body of 260 bytes and takes 268.
    return Cat({Chars("COLL"), U32(uint32_t(body.size())), body});
}

platform::ScriptedBackend::DialogAnswer PressMode(int buttonId) {
    // The button is looked up by its object name, the id in decimal. Without such a button nothing
    // is clicked and the answer is 2.
    return {"IDD_EXPORT_MODE", 1, [buttonId](QObject* dialog) {
                auto* button = dialog->findChild<QPushButton*>(QString::number(buttonId));
                if (!button) return 2;
                button->click();
                return 1;
            }};
}

const tObject* Named(const tObjectSet& objects, const char* name) {
    const int i = objects.FindObject(name);
    return i >= 0 ? &objects.objects[i] : nullptr;
}

}  // namespace libtest
