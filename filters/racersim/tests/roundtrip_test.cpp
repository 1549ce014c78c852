// A scene written by racersim.qlf and read back keeps its positions,
// normals, UVs, materials and names.
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "racersim_fixture.h"

using namespace racertest;

// Exports a two-material grid to grid.dof through one filter host, then imports that file into a
// fresh object set and engine and compares both models corner by corner. Import reorders the
// faces, so the test first works out the expected order and then looks up the original faces
// through it. Corners are compared by value through their vertex indices, which leaves the
// importer free to number vertices differently. The ASSERT checks on counts guard the indexing
// that follows them.
TEST(RacerRoundTrip, GridKeepsItsGeometryAndMaterials) {
    Files files;
    qltest::FilterHost host(kFilter);
    CDirect3D& engine = host.scene().engine;
    const int body = qltest::AddMaterial(engine, "Body::metal", 0.3f, 0.3f, 0.3f, 1.0f, "body.tga");
    const int glass = qltest::AddMaterial(engine, "Glass", 0.1f, 0.2f, 0.3f, 1.0f, "glass.tga");
    tObject grid = qltest::MakeGrid("Grid", 4, body);
    // Faces 0, 3, 6 and so on become glass, so the materials interleave and the regrouping on
    // import has something to reorder.
    for (int f = 0; f < grid.faces.count; f += 3) grid.faces.items[f].materialIndex = glass;
    for (int i = 0; i < grid.vertices.count; ++i) grid.vertices.items[i].normal = {0.6f, 0.8f, 0.0f};
    host.scene().objects.AddObject(&grid);
    ChooseOnExport(host, {0});
    ASSERT_EQ(host.exportFile(files.path("grid.dof")), 256u);

    qltest::FilterModule filter(kFilter);
    tObjectSet read;
    CDirect3D readEngine;
    ASSERT_EQ(filter.Import(files.path("grid.dof"), read, readEngine), 1u);
    ASSERT_EQ(read.count, 1);
    const tObject& o = read.objects[0];
    EXPECT_STREQ(o.name, "grid.dof");
    const tObject& original = host.scene().objects.objects[0];
    ASSERT_EQ(o.faces.count, original.faces.count);
    // Faces come back grouped by material in the order of first use: face 0
    // is of glass.
    std::vector<int> order;
    for (int material : {glass, body})
        for (int f = 0; f < original.faces.count; ++f)
            if (original.faces.items[f].materialIndex == material) order.push_back(f);
    ASSERT_EQ(int(order.size()), o.faces.count);
    for (int k = 0; k < o.faces.count; ++k) {
        const tFace& a = original.faces.items[order[size_t(k)]];
        const tFace& b = o.faces.items[k];
        for (int c = 0; c < 3; ++c) {
            const tNormalVertex& va = original.vertices.items[a.vertexIndex[c]];
            const tNormalVertex& vb = o.vertices.items[b.vertexIndex[c]];
            EXPECT_EQ(va.position.x, vb.position.x);
            EXPECT_EQ(va.position.y, vb.position.y);
            EXPECT_EQ(va.position.z, vb.position.z);
            EXPECT_EQ(vb.normal.x, 0.6f);
            EXPECT_EQ(vb.normal.y, 0.8f);
            EXPECT_EQ(a.u[c], b.u[c]);
            // V may differ by a few units of rounding, while U has to come back equal.
            EXPECT_FLOAT_EQ(a.v[c], b.v[c]);
        }
        const tMaterialRecord* m = readEngine.materials.Get(b.materialIndex);
        ASSERT_NE(m, nullptr);
        const bool isGlass = a.materialIndex == glass;
        // A name without "::" gains it on the way, so "Glass" is read back as "Glass::".
        EXPECT_STREQ(m->name, isGlass ? "Glass::" : "Body::metal");
        EXPECT_STREQ(EngineTextureName(readEngine, m->textureIndex[0]), isGlass ? "glass.tga" : "body.tga");
    }
    EXPECT_EQ(readEngine.materials.count(), 2);
}
