// The scene side of the Remapper as plain functions: which faces are worked
// on at each level, which materials they use, and the remap formula with the
// faces it must leave alone.
#include <gtest/gtest.h>

#include "dravel/objectset.h"
#include "sdk/levels.h"
#include "support/tool_fixtures.h"
#include "texwrap/logic/remap_scene.h"

namespace {

using texwrap::RemapItem;

// Two objects of two triangles each; face materials 0, 1 | 2, 7.
void TwoObjects(tObjectSet& set) {
    for (int o = 0; o < 2; ++o) {
        tObject m =
            qltest::MakeMeshObject(o ? "b" : "a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}});
        m.faces.items[0].materialIndex = o ? 2 : 0;
        m.faces.items[1].materialIndex = o ? 7 : 1;
        for (int f = 0; f < 2; ++f) {
            const float u[3] = {0, 1, 1}, v[3] = {0, 0, 1};
            for (int c = 0; c < 3; ++c) m.faces.items[f].u[c] = u[c], m.faces.items[f].v[c] = v[c];
        }
        set.AddObject(&m);
    }
}

std::vector<bool> Flags(std::initializer_list<int> on, int count) {
    std::vector<bool> f(size_t(count), false);
    for (int i : on) f[size_t(i)] = true;
    return f;
}

TEST(RemapScene, TheFacesWorkedOnAtEachLevel) {
    tObjectSet set;
    TwoObjects(set);
    // Objects level: every face of each selected object.
    set.objects[1].Select();
    EXPECT_EQ(texwrap::MaterialsInUse(set, LV_OBJECTS, 4), Flags({2}, 4));  // material 7 is out of range
    EXPECT_EQ(texwrap::MaterialsInUse(set, LV_OBJECTS, 8), Flags({2, 7}, 8));
    // Faces level: the selected faces of the marked object; a selected
    // object's faces do not count.
    EXPECT_EQ(texwrap::MaterialsInUse(set, LV_FACES, 4), Flags({}, 4));
    set.objects[0].Mark();
    set.objects[0].faces.items[1].Select();
    set.objects[1].faces.items[0].Select();
    EXPECT_EQ(texwrap::MaterialsInUse(set, LV_FACES, 4), Flags({1}, 4));
    // Any other level: nothing.
    for (int level : {LV_VERTICES, LV_EDGES, LV_SPLINES})
        EXPECT_EQ(texwrap::MaterialsInUse(set, level, 4), Flags({}, 4));
    EXPECT_TRUE(texwrap::MaterialsInUse(set, LV_OBJECTS, 0).empty());
}

TEST(RemapScene, CornersSqueezeIntoTheRectangle) {
    tFace f;
    f.u[0] = 1, f.v[0] = 1, f.u[1] = 0, f.v[1] = 0, f.u[2] = 0.5f, f.v[2] = 0.25f;
    f.materialIndex = 3;
    texwrap::RemapFace(f, {0.5f, 0.0f, 0.5f, 0.5f}, 1);
    EXPECT_FLOAT_EQ(f.u[0], 1.0f);
    EXPECT_FLOAT_EQ(f.v[0], 0.5f);
    EXPECT_FLOAT_EQ(f.u[1], 0.5f);
    EXPECT_FLOAT_EQ(f.v[1], 0.0f);
    EXPECT_FLOAT_EQ(f.u[2], 0.75f);
    EXPECT_FLOAT_EQ(f.v[2], 0.125f);
    EXPECT_EQ(f.materialIndex, 1);
}

TEST(RemapScene, OnlyListedMaterialsInRangeWithAnAreaAreRemapped) {
    tObjectSet set;
    TwoObjects(set);
    set.objects[0].Select();
    set.objects[1].Select();
    std::vector<RemapItem> items = texwrap::LayoutRemapItems(4);  // 0.5 x 0.5 each
    items[2].width = 0.0f;                                        // a rectangle of no area
    set.objects[0].requireFlags = RQ_NONE;
    set.objects[1].requireFlags = RQ_NONE;
    // Listed: 0 and 2 (no area); 1 not listed; 7 outside the lists.
    const int n = texwrap::RemapFaces(set, LV_OBJECTS, Flags({0, 2}, 4), items, 3);
    EXPECT_EQ(n, 1);
    const tFace& done = set.objects[0].faces.items[0];
    EXPECT_EQ(done.materialIndex, 3);
    EXPECT_FLOAT_EQ(done.u[1], 0.5f);
    EXPECT_FLOAT_EQ(done.v[2], 0.5f);
    EXPECT_EQ(set.objects[0].requireFlags, RQ_REBUILD);
    for (const tFace* f :
         {&set.objects[0].faces.items[1], &set.objects[1].faces.items[0], &set.objects[1].faces.items[1]}) {
        EXPECT_FLOAT_EQ(f->u[1], 1.0f);
        EXPECT_FLOAT_EQ(f->v[2], 1.0f);
    }
    EXPECT_EQ(set.objects[0].faces.items[1].materialIndex, 1);
    EXPECT_EQ(set.objects[1].faces.items[0].materialIndex, 2);
    EXPECT_EQ(set.objects[1].faces.items[1].materialIndex, 7);
    EXPECT_EQ(set.objects[1].requireFlags, RQ_NONE);
    // A negative material and lists shorter than the engine's are no reason to look outside them.
    set.objects[1].faces.items[0].materialIndex = -4;
    EXPECT_EQ(texwrap::RemapFaces(set, LV_OBJECTS, Flags({0}, 1), texwrap::LayoutRemapItems(1), 0), 0);
    EXPECT_EQ(texwrap::RemapFaces(set, LV_OBJECTS, {}, {}, 0), 0);
}

TEST(RemapScene, AtFacesLevelOnlyTheMarkedObjectsSelectedFaces) {
    tObjectSet set;
    TwoObjects(set);
    set.objects[0].Mark();
    set.objects[0].faces.items[1].Select();
    set.objects[1].Select();
    set.objects[1].faces.items[0].Select();
    const auto items = texwrap::LayoutRemapItems(4);
    EXPECT_EQ(texwrap::RemapFaces(set, LV_FACES, Flags({0, 1, 2}, 4), items, 0), 1);
    EXPECT_EQ(set.objects[0].faces.items[1].materialIndex, 0);
    EXPECT_EQ(set.objects[0].faces.items[0].materialIndex, 0);
    EXPECT_FLOAT_EQ(set.objects[0].faces.items[0].u[1], 1.0f);  // not selected: as it was
    EXPECT_EQ(set.objects[1].faces.items[0].materialIndex, 2);
}

}  // namespace
