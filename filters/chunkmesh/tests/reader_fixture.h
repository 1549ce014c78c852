// The files chunkmesh.qlf's reader tests build, shared with the fuzz seeds.
#pragma once
#include <random>

#include "chunkmesh/chunk3ds_reader.h"
#include "chunkmesh/scene_adapter.h"
#include "chunkmesh_fixture.h"
#include "support/scripted_prompts.h"

namespace chunkreadertest {

using namespace chunktest;

// Vertices without a face list; a test adds the faces it needs, or leaves them out to get a mesh
// without faces.
inline const Bytes kTriangle = Cat({Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})});

// Calls the reader directly, without the filter's message boxes; the callback gives a fixed answer
// to the old-version question whatever the version number.
inline chunk3ds::ReadResult Read(const Bytes& bytes, bool answerOldVersion = false) {
    return chunk3ds::ReadChunkFile(bytes, [answerOldVersion](int) { return answerOldVersion; });
}

inline Bytes Material(const std::string& name, std::initializer_list<Bytes> parts = {}) {
    Bytes body = Chunk(0xA000, Text(name));
    for (const Bytes& p : parts) body.insert(body.end(), p.begin(), p.end());
    return Chunk(0xAFFF, body);
}

// The import of `bytes` through the built filter.
struct Imported {
    DWORD result = 0;
    tObjectSet objects;
    CDirect3D engine;
};

// The file is called in.3ds, a name some expected messages repeat. Prompts must be scripted before
// this call, since the boxes appear during it.
inline void ImportBytes(const Bytes& bytes, Imported& out) {
    Filter filter;
    Files files;
    out.result = filter.Import(files.write("in.3ds", bytes), out.objects, out.engine);
}

// A written file with two objects and textured materials.
inline Bytes WrittenFile() {
    // The bytes come from the filter's own export, so the damage tests start from a file that is
    // known to be written successfully.
    Filter filter;
    Files files;
    tObjectSet scene;
    CDirect3D engine;
    AddMaterial(engine, "Body", 0.8f, 0.4f, 0.2f, 0.5f, "body.tga");
    AddMaterial(engine, "Chrome", 1, 1, 1, 1, nullptr, "env.bmp");
    tObject a = MakeQuad("Hood", 0, 1);
    tObject b = MakeGrid("Roof", 2, 1);
    scene.AddObject(&a);
    scene.AddObject(&b);
    EXPECT_EQ(filter.Export(files.path("w.3ds"), scene, engine), 1u);
    return files.read("w.3ds");
}

}  // namespace chunkreadertest
