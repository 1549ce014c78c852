// retained.qlf as the program loads it; libassimp reads what it writes.
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <assimp/Importer.hpp>
#include <limits>

#include "support/filter_harness.h"

namespace {

// Even a file that begins with the format's own "xof" must give 0 and leave the scene without
// objects.
TEST(RetainedFilter, ImportsNothing) {
    qltest::FilterModule filter("retained.qlf");
    qltest::FilterScene scene;
    qltest::TempFiles files;
    EXPECT_EQ(filter.Import(files.write("a.x", qltest::Text("xof")), scene.objects, scene.engine), 0u);
    EXPECT_EQ(scene.objects.count, 0);
}

TEST(RetainedFilter, AssimpReadsTheSameMeshesFacesAndMaterials) {
    qltest::FilterHost host("retained.qlf");
    CDirect3D& engine = host.scene().engine;
    // The engine may already hold materials, and the export writes every one of them, so the later
    // check counts from here.
    const int before = engine.materials.count();
    const int body = qltest::AddMaterial(engine, "Body paint", 0.8f, 0.2f, 0.1f, 1.0f, "body.tga");
    // The spaces and the two-byte UTF-8 letters cannot stand in an identifier. This name is
    // written as Gl__s_f__r_Fenster, and libassimp must still accept the file.
    const int glass =
        qltest::AddMaterial(engine, "Gl\xC3\xA4s f\xC3\xBCr Fenster", 0.2f, 0.6f, 1.0f, 0.5f, "glass.bmp");
    const int tyre = qltest::AddMaterial(engine, "Tyre", 0.1f, 0.1f, 0.1f);
    tObject car = qltest::MakeGrid("Car body", 5, body);
    // A single face in another material is enough to give the car two materials, and so two meshes
    // on the reader's side.
    car.faces.items[0].materialIndex = glass;
    tObject wheel = qltest::MakeQuad("Wheel", tyre, glass);
    host.scene().objects.AddObject(&car);
    host.scene().objects.AddObject(&wheel);
    qltest::TempFiles files;
    const std::string path = files.path("car.x");
    ASSERT_EQ(host.exportFile(path), 1u);
    // The material names differ, both objects have faces and the numbers are finite, so there is
    // nothing to warn about.
    EXPECT_TRUE(host.prompts().messages().empty());

    Assimp::Importer importer;
    // Flags of 0 ask for no post-processing, so the counts below are those of the importer itself,
    // with no meshes joined or faces removed.
    const aiScene* s = importer.ReadFile(path, 0);
    ASSERT_NE(s, nullptr) << importer.GetErrorString();
    EXPECT_EQ(s->mNumMaterials, unsigned(before + 3));
    // The reader splits a mesh by material: the faces add up per object.
    unsigned faces = 0;
    for (unsigned i = 0; i < s->mNumMeshes; ++i) faces += s->mMeshes[i]->mNumFaces;
    EXPECT_EQ(faces, unsigned(car.faces.count + wheel.faces.count));
    ASSERT_NE(s->mRootNode, nullptr);
    const aiNode* main = s->mRootNode->FindNode("Main");
    ASSERT_NE(main, nullptr);
    // One mesh per object and material, in object order, all in frame Main:
    // the car's two materials, then the wheel's two.
    ASSERT_EQ(s->mNumMeshes, 4u);
    EXPECT_EQ(main->mNumMeshes, 4u);
    EXPECT_EQ(s->mMeshes[0]->mNumFaces + s->mMeshes[1]->mNumFaces, unsigned(car.faces.count));
    EXPECT_EQ(s->mMeshes[2]->mNumFaces + s->mMeshes[3]->mNumFaces, unsigned(wheel.faces.count));
    bool textured = false;
    // The position of the glass material in the list is not assumed: one material with this
    // texture as its diffuse map is enough.
    for (unsigned i = 0; i < s->mNumMaterials; ++i) {
        aiString texture;
        if (s->mMaterials[i]->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == aiReturn_SUCCESS &&
            std::string(texture.C_Str()) == "glass.bmp")
            textured = true;
    }
    EXPECT_TRUE(textured);
}

// Only the names are compared, so the second Paint is dropped although its colour differs. Two
// materials of one name make one repetition and therefore one message.
TEST(RetainedFilter, RepeatedMaterialNameWarnsOnce) {
    qltest::FilterHost host("retained.qlf");
    qltest::AddMaterial(host.scene().engine, "Paint", 1, 0, 0);
    qltest::AddMaterial(host.scene().engine, "Paint", 0, 1, 0);
    tObject quad = qltest::MakeQuad("Q");
    host.scene().objects.AddObject(&quad);
    qltest::TempFiles files;
    ASSERT_EQ(host.exportFile(files.path("q.x")), 1u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text, "Material Paint already exists, and will not be saved again.");
    EXPECT_EQ(host.prompts().messages()[0].caption, "Warning");
}

// NaN and infinities have no place in the text format: they are saved as 0,
// said once, and libassimp reads the file.
TEST(RetainedFilter, NonFiniteNumbersAreSavedAsZeroAndSaid) {
    // Bad values are put in four different places: a material colour, a vertex position, a vertex
    // normal and a face's texture coordinate. Each is converted once, which gives the 4 in the
    // message.
    qltest::FilterHost host("retained.qlf");
    const int paint = qltest::AddMaterial(host.scene().engine, "Paint", 1, 0, 0);
    host.scene().engine.materials.Get(paint)->material.diffuse.g = std::numeric_limits<float>::quiet_NaN();
    tObject quad = qltest::MakeQuad("Q", paint, paint);
    quad.vertices.items[0].position.x = std::numeric_limits<float>::quiet_NaN();
    quad.vertices.items[1].normal.y = std::numeric_limits<float>::infinity();
    quad.faces.items[0].u[1] = -std::numeric_limits<float>::infinity();
    host.scene().objects.AddObject(&quad);
    qltest::TempFiles files;
    const std::string path = files.path("q.x");
    ASSERT_EQ(host.exportFile(path), 1u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text, "4 numbers that were not finite (NaN or infinite) are saved as 0.");
    const qltest::Bytes bytes = files.read("q.x");
    const std::string text(bytes.begin(), bytes.end());
    // Printf-style formatting spells such values nan and inf. Neither Paint nor Q contains those
    // letters, so a match could not come from the names in the scene.
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    Assimp::Importer importer;
    const aiScene* s = importer.ReadFile(path, 0);
    ASSERT_NE(s, nullptr) << importer.GetErrorString();
    unsigned faces = 0;
    for (unsigned i = 0; i < s->mNumMeshes; ++i) faces += s->mMeshes[i]->mNumFaces;
    // Both triangles of the quad must survive, as a number that is not finite is replaced and does
    // not cost the face that uses it.
    EXPECT_EQ(faces, 2u);
}

// A visible object without faces is left out, and the message names it.
TEST(RetainedFilter, AVisibleObjectWithoutFacesIsLeftOutAndNamed) {
    qltest::FilterHost host("retained.qlf");
    tObject quad = qltest::MakeQuad("Q");
    // Three vertices and no faces. It is added before the quad, so the export has to skip it and
    // still go on to the next object.
    tObject points("Points", 3, 0);
    host.scene().objects.AddObject(&points);
    host.scene().objects.AddObject(&quad);
    qltest::TempFiles files;
    const std::string path = files.path("q.x");
    ASSERT_EQ(host.exportFile(path), 1u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text, "Objects without faces will not be saved:\nPoints");
    EXPECT_EQ(host.prompts().messages()[0].caption, "Warning");
    Assimp::Importer importer;
    const aiScene* s = importer.ReadFile(path, 0);
    ASSERT_NE(s, nullptr) << importer.GetErrorString();
    // Only Q is left, and its single material keeps it one mesh in the reader.
    EXPECT_EQ(s->mNumMeshes, 1u);
}

TEST(RetainedFilter, AMillionTrianglesExport) {
    qltest::FilterHost host("retained.qlf");
    tObject sheet = qltest::MakeGrid("Sheet", 708);  // 1,002,528 triangles in one mesh
    // The sheet is moved into the scene, which spares a copy of a large mesh. It must not be read
    // afterwards, so the expected number of faces is computed from the grid size instead.
    host.scene().objects.AddObjectMove(std::move(sheet));
    qltest::TempFiles files;
    const std::string path = files.path("big.x");
    ASSERT_EQ(host.exportFile(path), 1u);
    Assimp::Importer importer;
    const aiScene* s = importer.ReadFile(path, 0);
    ASSERT_NE(s, nullptr) << importer.GetErrorString();
    unsigned faces = 0;
    for (unsigned i = 0; i < s->mNumMeshes; ++i) faces += s->mMeshes[i]->mNumFaces;
    // Two triangles for each of the 708 x 708 cells, summed over the meshes so that the check does
    // not depend on how the reader divides them.
    EXPECT_EQ(faces, 2u * 708 * 708);
}

}  // namespace
