// Helpers of the scene file tests: scenes built in code, the expected bytes
// written field by field, fake chunk plug-ins and a snapshot for "the scene
// did not change".
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/builders/default_visual.h"
#include "core/scenefile/chunk_plugins.h"
#include "core/scenefile/scene_file.h"
#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "platform/scripted.h"
#include "sdk/levels.h"

namespace fx {

// Little-endian bytes written the way the file layout tables list them.
struct Bytes {
    std::vector<uint8_t> b;

    Bytes& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    Bytes& i32(int32_t v) { return u32(uint32_t(v)); }
    Bytes& f32(float v) {
        uint32_t x;
        std::memcpy(&x, &v, 4);
        return u32(x);
    }
    Bytes& zeros(size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
    Bytes& raw(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& add(const Bytes& o) {
        b.insert(b.end(), o.b.begin(), o.b.end());
        return *this;
    }
    Bytes& chunk(uint32_t id, const Bytes& payload) { return u32(id).u32(uint32_t(payload.b.size())).add(payload); }
    Bytes& name(uint32_t id, const std::string& text) {
        Bytes p;
        p.raw(text).u8(0);
        return chunk(id, p);
    }
    // A fixed char field of n bytes.
    Bytes& fixed(const std::string& text, size_t n) {
        raw(text);
        return zeros(n - text.size());
    }
};

// Header of an uncompressed file around a payload.
inline std::vector<uint8_t> PlainFile(const Bytes& payload) {
    Bytes f;
    f.raw("QLMM").u32(0x3700).u32(uint32_t(payload.b.size())).add(payload);
    return f.b;
}

// The colour and texture-and-blend blocks of a record, as the tables list them.
inline Bytes ColourBlock(const tMaterialRecord& r) {
    Bytes b;
    for (const D3DCOLORVALUE* c :
         {&r.material.diffuse, &r.material.ambient, &r.material.specular, &r.material.emissive})
        b.f32(c->r).f32(c->g).f32(c->b).f32(c->a);
    return b.f32(r.material.power);
}
inline Bytes TextureBlendBlock(const tMaterialRecord& r) {
    Bytes b;
    for (int32_t t : r.textureIndex) b.i32(t);
    b.f32(r.shine);
    for (DWORD op : r.textureOp) b.u32(op);
    b.u32(r.blend.source).u32(r.blend.dest);
    b.u8(r.alpha.kind).u8(r.alpha.reference).u8(r.alpha.func).u8(r.alpha.pad);
    return b.u32(r.colorKey.low).u32(r.colorKey.high);
}

// The identity matrix as CH_OBJECT_MATRIX holds it.
inline Bytes IdentityMatrix() {
    Bytes b;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) b.f32(r == c ? 1.0f : 0.0f);
    return b;
}

inline tNormalVertex Vertex(float x, float y, float z, float nx = 0, float ny = 0, float nz = 1) {
    tNormalVertex v;
    v.position = {x, y, z};
    v.normal = {nx, ny, nz};
    return v;
}

inline tFace Face(int a, int b, int c, int material = 0) {
    tFace f;
    f.MakeFace(a, b, c);
    f.materialIndex = material;
    return f;
}

// An object of n vertices on a line and faces (i, i+1, i+2) for i < faces.
inline tObject Strip(const char* name, int vertices, int faces) {
    tObject o(name);
    for (int i = 0; i < vertices; ++i) o.vertices.AddVertex(Vertex(float(i), float(i % 7), 0.5f));
    for (int i = 0; i < faces; ++i) o.faces.AddFace(Face(i % vertices, (i + 1) % vertices, (i + 2) % vertices));
    return o;
}

// A plain material: the arguments a new document's default material gets.
inline int AddMaterial(CDirect3D& e, const char* name, float r = 1.0f, const char* primary = "", const char* bump = "",
                       const char* reflection = "", const char* fourth = "") {
    return e.CreateMaterial(
        {.r = r, .primary = primary, .bump = bump, .reflection = reflection, .fourth = fourth, .name = name});
}

// A chunk of a stream: its id and payload.
struct ChunkView {
    uint32_t id = 0;
    std::vector<uint8_t> payload;
};

inline uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The chunks of a stream of whole chunks, starting `skip` bytes in.
inline std::vector<ChunkView> Chunks(const std::vector<uint8_t>& bytes, size_t skip = 0) {
    std::vector<ChunkView> out;
    size_t at = skip;
    while (at + 8 <= bytes.size()) {
        const uint32_t id = GetU32(&bytes[at]);
        const uint32_t size = GetU32(&bytes[at + 4]);
        if (size > bytes.size() - at - 8) break;
        out.push_back({id, std::vector<uint8_t>(bytes.begin() + long(at + 8), bytes.begin() + long(at + 8 + size))});
        at += 8 + size;
    }
    return out;
}

// The n-th chunk with that id (an empty view with id 0 when there is none).
inline ChunkView Find(const std::vector<ChunkView>& chunks, uint32_t id, int n = 0) {
    for (const ChunkView& c : chunks)
        if (c.id == id && n-- == 0) return c;
    return {};
}
inline int CountOf(const std::vector<ChunkView>& chunks, uint32_t id) {
    int n = 0;
    for (const ChunkView& c : chunks) n += c.id == id;
    return n;
}

// The sub-chunks of an object chunk: its name, then (after `rawWords`
// stored flags and misc values) the rest.
inline std::vector<ChunkView> ObjectParts(const ChunkView& object, int rawWords = 0) {
    std::vector<ChunkView> name = Chunks(object.payload);
    std::vector<ChunkView> rest;
    if (name.empty()) return rest;
    rest.push_back(name[0]);
    for (ChunkView& c : Chunks(object.payload, 8 + name[0].payload.size() + 4 * size_t(rawWords)))
        rest.push_back(std::move(c));
    return rest;
}

// A scene: objects, splines, unrecognized data and an engine.
struct Scene {
    tObjectSet objects;
    tSplines splines;
    tUnDataSet data;
    CDirect3D engine;

    tSceneTargets Targets() { return {&objects, &splines, &data, &engine}; }
};

// One texture path, one texture, one material using it, one triangle.
inline void BuildTextured(Scene& s) {
    s.engine.materials.textures.AddPath("tex/");
    AddMaterial(s.engine, "<default>", 1.0f, "wood.png");
    tObject o("tri");
    o.vertices.AddVertex(Vertex(1, 2, 3, 0, 0, 1));
    o.vertices.AddVertex(Vertex(4, 5, 6, 0, 1, 0));
    o.vertices.AddVertex(Vertex(7, 8, 9, 1, 0, 0));
    tFace f = Face(0, 1, 2);
    f.u[1] = 1.0f;
    f.v[2] = 0.5f;
    o.faces.AddFace(f);
    s.objects.AddObject(&o);
}

// Two objects differing in misc value 2, vertices differing in flags,
// faces differing in material and in the third extra2 word, an empty
// object, two materials differing in power, a closed spline and a kept record.
inline void BuildVaried(Scene& s) {
    AddMaterial(s.engine, "m0");
    AddMaterial(s.engine, "m1");
    s.engine.materials.records[1].material.power = 20.0f;

    tObject a("a");
    a.miscFlags[2] = 5;
    a.vertices.AddVertex(Vertex(0, 0, 0));
    a.vertices.AddVertex(Vertex(1, 0, 0));
    a.vertices.AddVertex(Vertex(0, 1, 0));
    a.vertices.items[1].Select();
    a.faces.AddFace(Face(0, 1, 2, 0));
    a.faces.AddFace(Face(2, 1, 0, 1));
    a.faces.AddFace(Face(0, 1, 2, 0));
    tFace last = Face(1, 2, 0, 0);
    last.extra2[2] = 9;
    a.faces.AddFace(last);
    s.objects.AddObject(&a);

    tObject b("b");
    b.matrix.m[3][0] = 2.0f;
    s.objects.AddObject(&b);

    tVertReference* spline = s.splines.CreateNewSpline();
    spline->SetName("S");
    spline->closed = 1;
    spline->AddVertex(tPOINT{1, 2, 3});
    spline->AddVertex(tPOINT{4, 5, 6});

    const uint8_t kept[3] = {1, 2, 3};
    s.data.CreateRec("keep", 7, 8, kept, 3);
}

// A context with the given options and nothing else.
inline tSceneFileContext Context(DWORD options = 0, DWORD mode = 0) {
    tSceneFileContext c;
    c.options = options;
    c.mode = mode;
    c.params.size = sizeof(tProcParams);
    return c;
}

// Everything a scene holds, as bytes: the program's own writer over objects,
// splines, unrecognized data, materials and textures.
inline std::vector<uint8_t> Snapshot(Scene& s) {
    platform::ScriptedBackend quiet;
    platform::BackendScope scope(&quiet);
    std::vector<uint8_t> bytes;
    tSceneFileContext c = Context(OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED);
    WriteSceneBytes(s.Targets(), c, bytes);
    return bytes;
}

// Fake chunk plug-ins.  Each plug-in's module handle points at its Plugin
// record, so that its entry procedures find their state through
// tProcParams.pluginInstance (on reading) or a copy kept in `current`.
struct FakePlugins : tChunkPlugins {
    struct Plugin {
        tProcedure read = nullptr;
        tProcedure write = nullptr;
        int acquired = 0;
        int released = 0;
        bool loadable = true;
        // Data the procedures work with.
        DWORD chunkId = 0;
        std::vector<uint8_t> bytes;     // what WriteChunks writes / ReadChunk received
        size_t readBytes = 0;           // how many payload bytes ReadChunk reads (0: all)
        long reportDelta = 0;           // added to the count ReadChunk reports
        std::vector<DWORD> offeredIds;  // chunk ids ReadChunk was offered
        std::vector<tProcParams> seen;  // parameter blocks received
    };
    std::vector<Plugin> plugins;

    size_t Count() const override { return plugins.size(); }
    bool Acquire(size_t i) override {
        if (!plugins[i].loadable) return false;
        ++plugins[i].acquired;
        return true;
    }
    void Release(size_t i) override { ++plugins[i].released; }
    QLModule Module(size_t i) const override { return const_cast<Plugin*>(&plugins[i]); }
    tProcedure ReadChunk(size_t i) const override { return plugins[i].read; }
    tProcedure WriteChunks(size_t i) override {
        // Writing gets no module in the block: hand the record over here.
        writing = &plugins[i];
        return plugins[i].write;
    }
    Plugin* writing = nullptr;
};

}  // namespace fx
