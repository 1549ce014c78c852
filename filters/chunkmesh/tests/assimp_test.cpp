// Files written by chunkmesh.qlf, read by an independent 3D Studio reader
// (libassimp).  The reader makes one mesh per object and material and gives
// every face its own three vertices; welding identical vertices brings back
// the file's vertex list.  Its exporter writes the float colour and
// percentage forms and no version chunk; the filter reads those files too.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>

#include <cstring>

#include "chunkmesh_fixture.h"
#include "support/scripted_prompts.h"

using namespace chunktest;

TEST(AssimpReadsWhatWeWrite, SameMeshesVerticesFacesAndMaterialNames) {
    Filter filter;
    Files files;
    qltest::ScriptedPrompts prompts;
    tObjectSet scene, loaded;
    CDirect3D engine, loadedEngine;
    AddMaterial(engine, "Body", 0.8f, 0.4f, 0.2f, 0.5f, "body.tga");
    AddMaterial(engine, "Glass", 0.2f, 0.6f, 1.0f);
    AddMaterial(engine, "Chrome", 1.0f, 1.0f, 1.0f, 1.0f, nullptr, "env.bmp");
    tObject roof = MakeGrid("Roof", 6, 1);
    tObject floor = MakeGrid("Floor", 11, 0);
    tObject hood = MakeQuad("Hood", 0, 2);  // two materials: two meshes for the reader
    scene.AddObject(&roof);
    scene.AddObject(&floor);
    scene.AddObject(&hood);
    const std::string path = files.path("scene.3ds");
    ASSERT_EQ(filter.Export(path, scene, engine), 1u);
    ASSERT_EQ(filter.Import(path, loaded, loadedEngine), 1u);
    ASSERT_EQ(loaded.count, 3);

    Assimp::Importer raw;
    const aiScene* s = raw.ReadFile(path, 0);
    ASSERT_NE(s, nullptr) << raw.GetErrorString();
    ASSERT_EQ(s->mNumMeshes, 4u);
    unsigned faces = 0;
    for (unsigned i = 0; i < s->mNumMeshes; ++i) faces += s->mMeshes[i]->mNumFaces;
    EXPECT_EQ(faces, unsigned(roof.faces.count + floor.faces.count + hood.faces.count));
    ASSERT_EQ(s->mNumMaterials, 3u);
    for (unsigned i = 0; i < s->mNumMaterials; ++i) {
        aiString name;
        ASSERT_EQ(s->mMaterials[i]->Get(AI_MATKEY_NAME, name), aiReturn_SUCCESS);
        EXPECT_STREQ(name.C_Str(), loadedEngine.materials.GetMaterialName(int(i)));
    }

    Assimp::Importer welded;
    s = welded.ReadFile(path, aiProcess_JoinIdenticalVertices);
    ASSERT_NE(s, nullptr) << welded.GetErrorString();
    ASSERT_EQ(s->mNumMeshes, 4u);
    // Meshes in object order; the one-material objects keep their vertex lists whole.
    EXPECT_EQ(s->mMeshes[0]->mNumVertices, unsigned(loaded.objects[0].vertices.count));
    EXPECT_EQ(s->mMeshes[0]->mNumFaces, unsigned(roof.faces.count));
    EXPECT_EQ(s->mMeshes[0]->mMaterialIndex, 1u);
    EXPECT_EQ(s->mMeshes[1]->mNumVertices, unsigned(loaded.objects[1].vertices.count));
    EXPECT_EQ(s->mMeshes[1]->mNumFaces, unsigned(floor.faces.count));
    EXPECT_EQ(s->mMeshes[1]->mMaterialIndex, 0u);
    EXPECT_EQ(s->mMeshes[2]->mNumFaces + s->mMeshes[3]->mNumFaces, 2u);
}

TEST(AssimpWritesWhatWeRead, FloatFormsAndNoVersionChunk) {
    const char* obj =
        "mtllib none.mtl\n"
        "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";
    Assimp::Importer importer;
    const aiScene* source = importer.ReadFileFromMemory(obj, std::strlen(obj), 0, "obj");
    ASSERT_NE(source, nullptr) << importer.GetErrorString();
    Files files;
    const std::string path = files.path("from_assimp.3ds");
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(source, "3ds", path), aiReturn_SUCCESS) << exporter.GetErrorString();
    const Bytes bytes = files.read("from_assimp.3ds");
    ASSERT_GT(bytes.size(), 12u);
    ASSERT_EQ(bytes[6] | (bytes[7] << 8), 0x3D3D);  // editor data straight inside the main chunk

    Filter filter;
    qltest::ScriptedPrompts prompts;
    tObjectSet objects;
    CDirect3D engine;
    ASSERT_EQ(filter.Import(path, objects, engine), 1u);
    EXPECT_TRUE(prompts.messages().empty()) << prompts.texts().front();
    ASSERT_EQ(objects.count, 1);
    const tObject& o = objects.objects[0];
    EXPECT_EQ(o.vertices.count, 4);
    ASSERT_EQ(o.faces.count, 2);
    tPOINT lo, hi;
    o.GetMaxMinPoints(&hi, &lo);
    EXPECT_FLOAT_EQ(hi.x - lo.x, 2.0f);
    ASSERT_GE(engine.materials.count(), 1);
    // The default material's diffuse grey (0.6) came in its float form.
    const tMaterialRecord& m = engine.materials.records[size_t(o.faces.items[0].materialIndex)];
    EXPECT_GT(m.material.diffuse.g, 0.2f) << m.name;
}
