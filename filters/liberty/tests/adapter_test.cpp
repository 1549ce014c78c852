// The scene adapter on sets built in code: face kinds, mask names, the frame
// order, a root's geometry in the file's axes and the faces a material split
// names.
#include "fennick/direct3d.h"
#include "liberty/scene_export.h"
#include "liberty/scene_import.h"
#include "liberty_fixture.h"
#include "sdk/requests.h"

using namespace libtest;

namespace {

uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

TEST(LibertyAdapter, FacesOfBothKindsAreWrittenInTwoMeshes) {
    tObjectSet set;
    CDirect3D engine;
    AddMaterial(engine, "Paint", 1, 1, 1);
    tObject quad = qltest::MakeQuad("quad");
    quad.faces.items[0].renderFlags = 0x20 | 0x40;
    set.AddObject(&quad);
    rwstream::Clump clump;
    liberty::Faceless faceless;
    std::string error;
    ASSERT_TRUE(liberty::BuildExportClump(set, engine, nullptr, rwstream::Mode::Gta3, clump, faceless, error)) << error;
    ASSERT_EQ(clump.geometries.size(), 1u);
    const rwstream::Geometry& g = clump.geometries[0];
    ASSERT_EQ(g.split.size(), 3u);  // kind 0 (face 1), kind 1 and kind 2 (face 0)
    EXPECT_EQ(g.split[0].indices.size(), 3u);
    EXPECT_EQ(g.split[1].indices, g.split[2].indices);
    EXPECT_EQ(g.materials[1].specular, 0.0f);
    EXPECT_EQ(g.materials[2].specular, 1.0f);
    EXPECT_EQ(g.materials[0].specular, 0.0f);  // kind 0 without a reflection map
}

TEST(LibertyAdapter, MaskNamesFollowTheTextureAndItsAlpha) {
    struct Case {
        const char* texture;
        bool blended;
        float alpha;
        const char* mask;
    } cases[] = {{"whitea128", false, 1, "crackedglass128a"},
                 {"white64", false, 1, "scratcha64"},
                 {"black64", true, 0.1f, "scratcha64"},
                 {"glass", true, 0.5f, "glassa"},
                 {"glass", true, 0.95f, ""},
                 {"glass", false, 0.5f, ""}};
    for (const Case& c : cases) EXPECT_EQ(liberty::MaskName(c.texture, c.blended, c.alpha), c.mask) << c.texture;
}

TEST(LibertyAdapter, FrameOrderIsBreadthFirstFromTheRoots) {
    qltest::FilterHost host("liberty.qlf");
    tObjectSet& set = host.scene().objects;
    for (const char* name : {"hub", "wheel", "car", "door", "bike"}) {
        tObject o(name, 0, 0);
        set.AddObject(&o);
    }
    for (auto [child, parent] : {std::pair{"hub", "wheel"}, {"wheel", "car"}, {"door", "car"}, {"car", "nobody"}})
        host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W(child), W(parent));
    const liberty::FrameOrder order = liberty::MakeFrameOrder(set, host.requestFunction());
    EXPECT_EQ(order.objects, (std::vector<int>{2, 4, 1, 3, 0}));
    EXPECT_EQ(order.parents, (std::vector<int>{-1, -1, 0, 0, 2}));
}

TEST(LibertyAdapter, ARootIsAnIdentityFrameWithItsGeometryInFileAxes) {
    tObjectSet set;
    CDirect3D engine;
    tObject quad = qltest::MakeQuad("quad");
    SetMatrixPosition(quad.matrix, tPOINT{5, 5, 5});
    set.AddObject(&quad);
    rwstream::Clump clump;
    liberty::Faceless faceless;
    std::string error;
    ASSERT_TRUE(liberty::BuildExportClump(set, engine, nullptr, rwstream::Mode::ViceCity, clump, faceless, error))
        << error;
    const rwstream::Frame& f = clump.frames[0];
    EXPECT_EQ(f.position.x, 0.0f);
    EXPECT_EQ(f.rotation[0], 1.0f);
    EXPECT_EQ(f.rotation[4], 1.0f);
    // The quad's corner (2, 0, 4) is written as (-2, 4, 0), (0, 1.5, 4) as (0, 4, 1.5).
    const auto& p = clump.geometries[0].positions;
    EXPECT_EQ(p[2].x, -2.0f);
    EXPECT_EQ(p[2].y, 4.0f);
    EXPECT_EQ(p[2].z, 0.0f);
    EXPECT_EQ(p[3].z, 1.5f);
}

// A split names faces by their corners (lists as corners 1, 0, 2; strips in
// any order): each goes to the first face with them the split has not
// reached yet, else the first; a face no split names keeps its own
// material, a split face naming no face is passed over.
TEST(LibertyAdapter, SplitMeshesFindTheirFacesByTheirCorners) {
    struct Case {
        const char* name;
        uint32_t splitType;
        std::vector<std::vector<uint32_t>> meshes;  // indices of the split meshes of materials 1, 2, ...
        std::vector<int> materials;                 // of faces 0, 1, 2
    };
    const Case cases[] = {
        {"lists", 0, {{1, 0, 2}, {1, 0, 2, 1, 0, 2, 9, 8, 7}}, {2, 2, 0}},
        {"lists of reversed corners", 0, {{0, 1, 2}}, {0, 0, 0}},
        {"strips", 1, {{2, 0, 1}, {3, 1, 2, 2}}, {1, 0, 2}},
        {"strip of a corner past the file's", 1, {{70000, 1, 2}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        rwstream::Clump clump;
        clump.frames.emplace_back();
        rwstream::Geometry& g = clump.geometries.emplace_back();
        g.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        g.triangles = {{0, 1, 0, 2}, {0, 1, 0, 2}, {2, 1, 0, 3}};  // faces 0 and 1 share their corners
        for (int m = 0; m < 3; ++m) g.materials.emplace_back().colour[0] = uint8_t(40 * m);
        g.splitType = c.splitType;
        for (size_t m = 0; m < c.meshes.size(); ++m) g.split.push_back({uint32_t(m + 1), c.meshes[m]});
        clump.atomics.push_back({0, 0});
        tObjectSet objects;
        CDirect3D engine;
        liberty::AddImportedClump(clump, objects, engine, nullptr);
        ASSERT_EQ(objects.count, 1) << c.name;
        const tObject& o = objects.objects[0];
        ASSERT_EQ(o.faces.count, 3) << c.name;
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(o.faces.items[f].materialIndex, c.materials[size_t(f)]) << c.name << ", face " << f;
    }
}

// A geometry without triangles reads back as a dummy octahedron: an object
// without faces is left out, unless frames below it need it, when it is a
// frame without geometry; either way it is named.
TEST(LibertyAdapter, ObjectsWithoutFacesAreLeftOutOrKeptAsFramesAboveTheirChildren) {
    qltest::FilterHost host("liberty.qlf");
    tObjectSet& set = host.scene().objects;
    CDirect3D engine;
    AddMaterial(engine, "Paint", 1, 1, 1);
    for (tObject o : {qltest::MakeFaceless("frame"), qltest::MakeQuad("body"), qltest::MakeFaceless("empty"),
                      qltest::MakeFaceless("hollow"), qltest::MakeFaceless("inner")})
        set.AddObject(&o);
    // frame > body (kept as a dummy frame); hollow > inner (both left out).
    for (auto [child, parent] : {std::pair{"body", "frame"}, {"inner", "hollow"}})
        host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W(child), W(parent));
    rwstream::Clump clump;
    liberty::Faceless faceless;
    std::string error;
    ASSERT_TRUE(
        liberty::BuildExportClump(set, engine, host.requestFunction(), rwstream::Mode::Gta3, clump, faceless, error))
        << error;
    ASSERT_EQ(clump.frames.size(), 2u);
    EXPECT_EQ(clump.frames[0].name, "frame");
    EXPECT_EQ(clump.frames[1].name, "body");
    EXPECT_EQ(clump.frames[1].parent, 0);
    ASSERT_EQ(clump.atomics.size(), 1u);
    EXPECT_EQ(clump.atomics[0].frame, 1u);
    EXPECT_EQ(clump.geometries.size(), 1u);
    EXPECT_EQ(faceless.asDummies, std::vector<std::string>{"frame"});
    EXPECT_EQ(faceless.leftOut, (std::vector<std::string>{"empty", "hollow", "inner"}));

    // With nothing but objects without faces there is nothing to write.
    tObjectSet hollow;
    tObject empty = qltest::MakeFaceless("empty");
    hollow.AddObject(&empty);
    liberty::Faceless none;
    EXPECT_FALSE(liberty::BuildExportClump(hollow, engine, nullptr, rwstream::Mode::Gta3, clump, none, error));
    EXPECT_NE(error.find("nothing to export"), std::string::npos) << error;
}
