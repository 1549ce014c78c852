// Between the scene and the records, without the module: textures and their
// variants, lights materials, neighbour records, part order and links.
#include <cstring>
#include <map>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "rallytwo/c3d_writer.h"
#include "rallytwo/scene_adapter.h"
#include "rallytwo_fixture.h"
#include "sdk/requests.h"

using namespace rallytest;

namespace {

std::map<std::string, std::string> gParents;
uintptr_t ParentRequest(DWORD code, uintptr_t, uintptr_t, uintptr_t a4, uintptr_t a5) {
    if (code != SR_HIER_GET_PARENT) return 0;
    auto it = gParents.find(reinterpret_cast<const char*>(a4));
    *reinterpret_cast<char**>(a5) = it == gParents.end() ? nullptr : strdup(it->second.c_str());
    return it == gParents.end() ? 1 : 0;
}

c3d::Model Export(const tObjectSet& objects, const CDirect3D& engine) {
    c3d::Model model;
    std::vector<std::string> notes;
    std::string error;
    EXPECT_TRUE(rallytwo::BuildExportModel(objects, engine, &ParentRequest, model, notes, error)) << error;
    return model;
}

}  // namespace

TEST(RallyTextures, DarkStemsFindTheirVariantsByName) {
    gParents.clear();
    tObjectSet objects;
    CDirect3D engine;
    for (const char* name : {"CARBODDF.TGA", "carbodbu.tga", "x CARBODD2.tga", "car carbdf.tga", "CARBODB4"})
        qltest::AddMaterial(engine, name, 1, 1, 1);
    Add(objects, Triangle("Body", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0));
    Add(objects, Triangle("Hood", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 3));
    const c3d::Model m = Export(objects, engine);
    // CARBODDF first, its variants BU, D2 and B4 next, then "car carbdf.tga".
    ASSERT_EQ(m.textures.size(), 5u);
    ASSERT_EQ(m.faces.size(), 2u);
    EXPECT_EQ(m.faces[0].texture, 0);
    const std::array<int32_t, 9> variants = {1, -1, 2, -1, -1, -1, -1, -1, 3};
    EXPECT_EQ(m.faces[0].variants, variants);
    EXPECT_EQ(m.faces[1].texture, 4);
    EXPECT_EQ(m.faces[1].variants, (std::array<int32_t, 9>{-1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(m.names,
              (std::vector<std::string>{"\\CARBODDF", "\\carbodbu", "\\x CARBODD2", "\\CARBODB4", "\\car carbdf"}));
    for (size_t t = 0; t < m.textures.size(); ++t) EXPECT_EQ(m.textures[t].nameIndex, t);
    EXPECT_EQ(rallytwo::FindMaterialContaining("BODD2", &engine), 2);
    EXPECT_EQ(rallytwo::FindMaterialContaining("BODD2", nullptr), -1);
}

TEST(RallyTextures, LightsTexturesGetGlowMaterials) {
    c3d::Model m;
    c3d::Part body, lights;
    body.nameIndex = 8;
    body.mesh = 0;
    lights.nameIndex = 14;
    lights.mesh = 288;
    m.parts = {body, lights};
    m.meshes = {c3d::Mesh{0, 3, 0, 1, 9821}, c3d::Mesh{0, 3, 1, 1, 9821}};
    c3d::Face f;
    f.texture = 0;
    c3d::Face lamp;
    lamp.texture = 1;
    lamp.variants[4] = 2;
    m.faces = {f, lamp};
    m.vertices.resize(3);
    m.textures = {c3d::Texture{0}, c3d::Texture{1}, c3d::Texture{2}};
    m.names = {"\\Paint", "\\maps\\LAMP", "\\../lampon.bmp"};
    tObjectSet objects;
    CDirect3D engine;
    std::vector<std::string> leftOut;
    EXPECT_EQ(rallytwo::AddImportedModel(m, "abcdefg.c3d", objects, engine, nullptr, leftOut), "Body");
    EXPECT_TRUE(leftOut.empty());
    ASSERT_EQ(engine.materials.count(), 3);
    const auto& paint = engine.materials.records[0];
    EXPECT_STREQ(paint.name, "paint.tga");
    EXPECT_STREQ(engine.materials.textures.GetName(paint.textureIndex[0]), "abcde\\paint.tga");
    EXPECT_EQ(paint.material.diffuse.r, 1.0f);
    EXPECT_EQ(paint.textureOp[0], 4u);
    EXPECT_EQ(paint.blend.source, 5u);
    EXPECT_GE(paint.textureIndex[2], 0);  // chrome.bmp
    for (int i : {1, 2}) {
        const auto& lamp = engine.materials.records[size_t(i)];
        EXPECT_EQ(lamp.material.diffuse.r, 0.0f) << i;
        EXPECT_EQ(lamp.textureOp[0], 7u);
        EXPECT_EQ(lamp.blend.source, 2u);
        EXPECT_EQ(lamp.blend.dest, 2u);
        EXPECT_LT(lamp.textureIndex[2], 0);
    }
    EXPECT_STREQ(engine.materials.records[1].name, "lamp.tga");
    // A name is one path component only.
    EXPECT_STREQ(engine.materials.records[2].name, "lampon.bmp");
    EXPECT_EQ(objects.objects[0].GetMiscFlag(0), 9821u);
}

TEST(RallyNeighbours, FacesSharingAnEdgePointAtEachOther) {
    gParents.clear();
    tObjectSet objects;
    CDirect3D engine;
    qltest::AddMaterial(engine, "paint.tga", 1, 1, 1);
    Add(objects, qltest::MakeQuad("Body"));
    const c3d::Model m = Export(objects, engine);
    ASSERT_EQ(m.links.size(), 2u);
    // Face 0 (0, 1, 2) meets face 1 (0, 2, 3) on its edge (0, 2), and face 1
    // meets face 0 on its edge (0, 2) too; other edges have none.
    EXPECT_EQ(m.links[0].face, (std::array<uint16_t, 3>{0, 1, 0}));
    EXPECT_EQ(m.links[0].present, (std::array<uint32_t, 3>{0, 1, 0}));
    EXPECT_EQ(m.links[1].face, (std::array<uint16_t, 3>{0, 0, 0}));
    EXPECT_EQ(m.links[1].present, (std::array<uint32_t, 3>{1, 0, 0}));
    // Four vertices shared by the two faces of the quad.
    EXPECT_EQ(m.vertices.size(), 4u);
}

TEST(RallyParts, OrderAndLinksFollowParentsAndTheFirstRecordOfAName) {
    gParents = {{"Hood", "Glass"}, {"Body", "Roof"}};
    tObjectSet objects;
    CDirect3D engine;
    qltest::AddMaterial(engine, "paint.tga", 1, 1, 1);
    // Two parts named Glass: the first under Body, the second a root.
    tObject glassA = qltest::MakeQuad("Glass");
    tObject glassB = Triangle("Glass", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    gParents["Glass"] = "Body";  // asked by name: both Glass objects answer Body
    Add(objects, glassA);
    Add(objects, qltest::MakeQuad("Hood"));
    Add(objects, qltest::MakeQuad("Body"));
    Add(objects, glassB);
    const c3d::Model m = Export(objects, engine);
    // By parent part index: Hood under Glass (7), the two Glass parts under
    // Body (8), Body under Roof (21), which is not exported: no parent.
    ASSERT_EQ(m.parts.size(), 4u);
    const uint8_t names[4] = {9, 7, 7, 8};
    const int32_t parents[4] = {396, 1188, 1188, -1};  // Hood: the first Glass record
    const int32_t siblings[4] = {-1, 792, -1, -1};
    const int32_t children[4] = {-1, 0, -1, 396};
    for (size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(m.parts[r].nameIndex, names[r]) << r;
        EXPECT_EQ(m.parts[r].parent, parents[r]) << r;
        EXPECT_EQ(m.parts[r].nextSibling, siblings[r]) << r;
        EXPECT_EQ(m.parts[r].firstChild, children[r]) << r;
        EXPECT_EQ(m.parts[r].mesh, int32_t(288 * r)) << r;
    }
    // Each record's mesh is its own object's: the quad, then the triangle.
    ASSERT_EQ(m.meshes.size(), 4u);
    EXPECT_EQ(m.meshes[1].faceCount, 2u);
    EXPECT_EQ(m.meshes[2].faceCount, 1u);
}

// Only the wheels, wipers, gear stick, steering wheel and hands keep their
// matrix position as a translation; any other part is written at 0 with its
// vertices where the scene has them, wherever its matrix puts it.
TEST(RallyParts, OnlyTranslatedPartsKeepTheirMatrixPosition) {
    struct Case {
        const char* name;
        bool translated;
    } cases[] = {{"Body", false},  {"Hood", false},     {"Glass", false},   {"LFWhl", true},
                 {"LWiper", true}, {"GearStick", true}, {"LeftHand", true}, {"SteerClm", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gParents.clear();
        tObjectSet objects;
        CDirect3D engine;
        qltest::AddMaterial(engine, "paint.tga", 1, 1, 1);
        tObject part = Triangle(c.name, {0.5f, 0.25f, 0.125f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        MoveObject(part, {3, 1, 2});
        Add(objects, part);
        const c3d::Model m = Export(objects, engine);
        ASSERT_EQ(m.parts.size(), 1u);
        ASSERT_EQ(m.vertices.size(), 3u);
        EXPECT_EQ(m.parts[0].translationWritten, c.translated);
        const int32_t one = 0x10000;
        const std::array<int32_t, 3> translation =
            c.translated ? std::array<int32_t, 3>{2 * one, one, 3 * one} : std::array<int32_t, 3>{0, 0, 0};
        EXPECT_EQ(m.parts[0].translation, translation);
        // The first corner, (Z, Y, X): relative to the translation.
        const std::array<float, 3> first =
            c.translated ? std::array<float, 3>{0.125f, 0.25f, 0.5f} : std::array<float, 3>{2.125f, 1.25f, 3.5f};
        EXPECT_EQ(m.vertices[0].position, first);
    }
}

TEST(RallyParts, TwelveTexturesAreLabelledAndObjectsOutsideTheTableLeftOut) {
    gParents.clear();
    tObjectSet objects;
    CDirect3D engine;
    tObject body = qltest::MakeGrid("Body", 3);
    for (int t = 0; t < 12; ++t) {
        qltest::AddMaterial(engine, ("tex" + std::to_string(t)).c_str(), 1, 1, 1);
        body.faces.items[t].materialIndex = t;
    }
    Add(objects, body);
    Add(objects, qltest::MakeQuad("dummy"));
    Add(objects, qltest::MakeQuad("camera"));
    Add(objects, qltest::MakeQuad("body"));
    const c3d::Model m = Export(objects, engine);
    EXPECT_EQ(m.parts.size(), 1u);
    EXPECT_EQ(m.textures.size(), 12u);
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(c3d::WriteImage(m, image, error));
    const size_t start = image.size() - 12 * (24 + 260);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[start + 9 * 24]), 10), "Texture #9");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[start + 11 * 24]), 10), "Texture #1");
}

// The root is written first and without parent, whatever link it has; a
// loop of links is cut where it closes, so every part's chain ends.
TEST(RallyParts, RootComesFirstAndLoopsAreCut) {
    gParents = {{"#ROOT#", "Body"}, {"Body", "Hood"}, {"Hood", "Body"}};
    tObjectSet objects;
    CDirect3D engine;
    qltest::AddMaterial(engine, "paint.tga", 1, 1, 1);
    Add(objects, qltest::MakeQuad("Body"));
    Add(objects, qltest::MakeQuad("Hood"));
    Add(objects, qltest::MakeQuad("#ROOT#"));
    const c3d::Model m = Export(objects, engine);
    ASSERT_EQ(m.parts.size(), 3u);
    EXPECT_EQ(m.parts[0].nameIndex, 0);
    EXPECT_EQ(m.parts[0].parent, -1);
    EXPECT_EQ(m.parts[0].mesh, -1);
    // Body (under Hood, 9) comes after Hood (under Body, 8).
    EXPECT_EQ(m.parts[1].nameIndex, 9);
    EXPECT_EQ(m.parts[2].nameIndex, 8);
    EXPECT_EQ(m.parts[1].mesh, 0);
    EXPECT_EQ(m.parts[2].mesh, 288);
    EXPECT_EQ(m.parts[1].parent, -1);  // the link that closed the loop
    EXPECT_EQ(m.parts[2].parent, 396);
    EXPECT_EQ(m.meshes.size(), 2u);
}
