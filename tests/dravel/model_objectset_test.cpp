// tObjectSet: stored copies, names, copying and removing objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "dravel/objectflags.h"
#include "dravel/objectset.h"
#include "model_scene.h"

namespace {

// Builds small sets, mostly of quads with four vertices and two faces, and checks what each
// operation leaves in the public objects array and count. No test shares a set with another.
// Objects go in through AddObject, which copies them; mark and selection flags on objects or faces
// then choose what DeleteObjects, CopyObjects, Detach and UVMapping act on. The last test hands a
// set over inside tProcParams to save and restore the flag words.
TEST(ObjectSet, AddObjectStoresACopy) {
    tObjectSet set;
    tObject* mine = new tObject(model::Quad("Box", 0));
    tObject expected(*mine);
    EXPECT_EQ(set.AddObject(mine), 0);
    mine->vertices.items[0].position.x = 99;  // the set does not share the mesh
    delete mine;                              // and the caller frees its own
    ASSERT_EQ(set.count, 1);
    model::ExpectSameObject(set.objects[0], expected);
    EXPECT_EQ(set.AddObject(nullptr), -1);
}

TEST(ObjectSet, GrowsAndKeepsOrderThroughRemovals) {
    tObjectSet set;
    for (int i = 0; i < 50; ++i) {
        tObject o = model::Quad(("O" + std::to_string(i)).c_str(), static_cast<float>(i));
        if (i % 3 == 0) o.Mark();
        set.AddObject(&o);
    }
    // The argument points into the set's own array, so growing must not drop the old array before
    // this object is copied.
    set.AddObject(&set.objects[10]);  // adding one of its own objects is safe
    ASSERT_EQ(set.count, 51);
    EXPECT_STREQ(set.objects[50].name, "O10");
    // Marked are 0, 3, ... 48, which makes 17, so 51 - 17 = 34 remain. The appended copy of O10 is
    // unmarked and survives.
    EXPECT_EQ(set.DeleteObjects(1, 0, 0, 0), 17);
    ASSERT_EQ(set.count, 34);
    EXPECT_STREQ(set.objects[0].name, "O1");
    EXPECT_STREQ(set.objects[1].name, "O2");
    EXPECT_STREQ(set.objects[2].name, "O4");
    set.DeleteObject(0);
    EXPECT_STREQ(set.objects[0].name, "O2");
    // The set now starts O2, O4, O5; moving index 0 to 2 shifts the other two down and gives O4,
    // O5, O2.
    set.MoveObject(0, 2);
    EXPECT_STREQ(set.objects[2].name, "O2");
    set.DeleteSet();
    EXPECT_EQ(set.count, 0);
    EXPECT_EQ(set.objects, nullptr);
}

TEST(ObjectSet, AModuleMayPutItsOwnArrayInPlace) {
    tObjectSet set;
    for (int i = 0; i < 5; ++i) {
        tObject o = model::Quad(("O" + std::to_string(i)).c_str(), 0);
        set.AddObject(&o);
    }
    // The delete tool's way: survivors taken over into a new[] array.
    tObject* survivors = new tObject[2];
    // Has to come before DeleteSet, which destroys the objects that the survivors take their
    // contents from.
    survivors[0].TakeAway(&set.objects[1]);
    survivors[1].TakeAway(&set.objects[3]);
    set.DeleteSet();
    set.objects = survivors;
    // Assigning the array does not update count, so the two must be set together.
    set.count = 2;
    tObject extra = model::Quad("Extra", 0);
    // The adopted array has room for exactly two objects, so this add has to move O1 and O3 to
    // larger storage with their meshes intact.
    set.AddObject(&extra);
    ASSERT_EQ(set.count, 3);
    EXPECT_STREQ(set.objects[0].name, "O1");
    EXPECT_STREQ(set.objects[1].name, "O3");
    EXPECT_STREQ(set.objects[2].name, "Extra");
    EXPECT_EQ(set.objects[1].faces.count, 2);
}

TEST(ObjectSet, SequentialNames) {
    tObjectSet set;
    for (const char* n : {"Box1", "Box2", "Box4", "Union"}) {
        tObject o(n);
        set.AddObject(&o);
    }
    // The trailing 12 is dropped and the lowest free number is used: Box1 and Box2 are taken, so
    // Box3 comes before the gap after Box4. The caller frees the returned text with free().
    char* a = set.GetSequentalName("Box12");
    EXPECT_STREQ(a, "Box3");
    std::free(a);
    char* b = set.GetSequentalName("Union");
    EXPECT_STREQ(b, "Union1");
    std::free(b);
    EXPECT_TRUE(set.ExistObjectName("Box4"));
    EXPECT_FALSE(set.ExistObjectName("Box3"));
    std::string longName(1000, 'x');
    char* c = set.GetSequentalName(longName.c_str());
    EXPECT_LT(std::strlen(c), static_cast<size_t>(OBJECT_NAME_SIZE));
    std::free(c);
}

TEST(ObjectSet, NamesAreBounded) {
    std::string longName(1000, 'n');
    tObject o(longName.c_str());
    EXPECT_EQ(std::strlen(o.name), static_cast<size_t>(OBJECT_NAME_SIZE - 1));
}

TEST(ObjectSet, CopyObjectsOneByOneOrUnited) {
    tObjectSet set;
    tObject a = model::Quad("A", 0), b = model::Quad("B", 5), c = model::Quad("C", 9);
    a.Select();
    c.Select();
    set.AddObject(&a);
    set.AddObject(&b);
    set.AddObject(&c);
    EXPECT_EQ(set.CopyObjects(0, 0, 1, 0, 0), 0);  // nothing disabled
    // The selected A and C are copied to the end, to indices 3 and 4, in their old order.
    EXPECT_EQ(set.CopyObjects(0, 1, 0, 0, 0), 2);
    ASSERT_EQ(set.count, 5);
    EXPECT_STREQ(set.objects[4].name, "C");
    // Leaves only the original A and C selected. With the copies selected too, the union below
    // would hold more than 4 + 4 vertices.
    set.objects[3].UnSelect();
    set.objects[4].UnSelect();
    EXPECT_EQ(set.CopyObjects(0, 1, 0, 0, 1), 1);
    ASSERT_EQ(set.count, 6);
    const tObject& u = set.objects[5];
    EXPECT_STREQ(u.name, "Union1");
    EXPECT_EQ(u.vertices.count, 8);
    ASSERT_EQ(u.faces.count, 4);
    EXPECT_EQ(u.faces.items[2].vertexIndex[0], 4);  // C's corners renumbered
    EXPECT_FLOAT_EQ(u.vertices.items[4].position.x, 9.0f);
}

TEST(ObjectSet, DetachMovesOrCopiesChosenFaces) {
    // The first pass moves the marked face out of A, the second copies it and leaves A whole.
    for (int remove : {1, 0}) {
        tObjectSet set;
        tObject a = model::Quad("A", 0);
        a.faces.items[1].Mark();
        set.AddObject(&a);
        ASSERT_EQ(set.Detach(1, 0, 0, 0, remove), 1);
        ASSERT_EQ(set.count, 2);
        EXPECT_EQ(set.objects[0].faces.count, remove ? 1 : 2);
        // One corner of the quad is used by the marked face alone, so removing that face drops it:
        // 4 - 1 = 3.
        EXPECT_EQ(set.objects[0].vertices.count, remove ? 3 : 4);
        const tObject& d = set.objects[1];
        ASSERT_EQ(d.faces.count, 1);
        EXPECT_EQ(d.vertices.count, 3);
        EXPECT_EQ(d.faces.items[0].materialIndex, 1);
        EXPECT_EQ(set.Detach(0, 0, 1, 0, remove), 0);
    }
}

TEST(ObjectSet, CleanUpMarksEmptiedObjects) {
    tObjectSet set;
    tObject a = model::Quad("A", 0), b = model::Quad("B", 0);
    b.faces.items[0].MakeFace(0, 0, 1);   // degenerate
    b.faces.items[1].MakeFace(0, 1, 77);  // bad index
    set.AddObject(&a);
    set.AddObject(&b);
    long index = 1;
    // B loses both faces and then its unused vertices. It is marked but stays in the set, so
    // deleting it is left to the caller.
    EXPECT_EQ(set.CleanUpObjects(&index), 1);
    EXPECT_FALSE(set.objects[0].Marked());
    EXPECT_TRUE(set.objects[1].Marked());
    EXPECT_EQ(set.objects[1].vertices.count, 0);
}

TEST(ObjectSet, UVMapperRoundTrip) {
    tObjectSet set;
    tObject a = model::Quad("A", 0, 2);
    a.Mark();
    a.faces.items[0].Mark();
    a.faces.items[1].Mark();
    set.AddObject(&a);
    ASSERT_EQ(set.UVMapping(1, VM_FRONT, 0), 2);
    int m = set.FindMapperObject();
    ASSERT_EQ(m, 1);
    const tObject& mapper = set.objects[m];
    // Each face corner gets its own mapper vertex, 2 * 3 = 6, so corners shared in the mesh can be
    // moved apart in the texture.
    EXPECT_EQ(mapper.vertices.count, 6);
    EXPECT_EQ(set.GetMapperObjectMaterialIndex(), 3);  // round((2 + 3) / 2)
    // Front view: x across, y down the texture; the quad fills the unit square.
    const tFace& f0 = set.objects[0].faces.items[0];
    EXPECT_FLOAT_EQ(f0.u[1], 1.0f);
    EXPECT_FLOAT_EQ(f0.v[1], 1.0f);  // (1, 0) is the lower right corner
    EXPECT_FLOAT_EQ(f0.v[2], 0.0f);
    // Mapper vertex 4 is corner 1 of face 1, as 4 = 1 * 3 + 1. Its misc flags tie it to its
    // source.
    EXPECT_EQ(mapper.vertices.items[4].GetMiscFlag(0), 0u);
    EXPECT_EQ(mapper.vertices.items[4].GetMiscFlag(1), 1u);
    // Moving a mapper vertex moves the UV of its source corner.
    set.objects[m].vertices.items[4].position = {0.25f, 0.75f, 0};
    set.UpdateMapping(m);
    EXPECT_FLOAT_EQ(set.objects[0].faces.items[1].u[1], 0.25f);
    EXPECT_FLOAT_EQ(set.objects[0].faces.items[1].v[1], 0.75f);
    // A second mapping replaces the mapper; a reset removes it.
    ASSERT_EQ(set.UVMapping(1, VM_TOP, 0), 2);
    // Still the source and one mapper: the earlier mapper is gone rather than joined by a second.
    EXPECT_EQ(set.count, 2);
    EXPECT_EQ(set.UVMapping(0, VM_TOP, 0), 2);
    EXPECT_EQ(set.count, 1);
    EXPECT_FLOAT_EQ(set.objects[0].faces.items[1].u[1], 0.0f);
    EXPECT_EQ(set.GetMapperObjectMaterialIndex(), -1);
}

TEST(ObjectSet, CreateObjectsFlagsSavesEveryObjectsWordForTheCallerToFree) {
    tObjectSet set;
    for (const char* name : {"A", "B", "C"}) {
        const tObject quad = model::Quad(name, 0);
        set.AddObject(&quad);
    }
    set.objects[0].Select();
    set.objects[1].Hide();
    set.objects[2].Disable();
    set.objects[2].SetFlag(0x40);
    const DWORD before[3] = {set.objects[0].flags, set.objects[1].flags, set.objects[2].flags};

    tProcParams params{};
    params.objectSet = &set;
    // The result holds one word per object in set order, so saved[i] belongs to objects[i] only
    // while the order stays unchanged.
    DWORD* saved = CreateObjectsFlags(&params);
    ASSERT_NE(saved, nullptr);
    set.objects[0].UnSelect();  // the saved words are a copy
    set.objects[1].UnHide();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(saved[i], before[i]) << i;
    for (int i = 0; i < 3; ++i) set.objects[i].flags = saved[i];
    EXPECT_TRUE(set.objects[0].Selected());
    EXPECT_TRUE(set.objects[1].Hidden());
    std::free(saved);

    // An empty set, a null set and null params give nullptr alike, so callers must test the result
    // before indexing it.
    tObjectSet empty;
    params.objectSet = &empty;
    EXPECT_EQ(CreateObjectsFlags(&params), nullptr);
    params.objectSet = nullptr;
    EXPECT_EQ(CreateObjectsFlags(&params), nullptr);
    EXPECT_EQ(CreateObjectsFlags(nullptr), nullptr);
}

}  // namespace
