// The undo protocol: every backup type restores the exact saved scene and
// redoes the change; abandoned and withdrawn recordings leave the stack as it
// was; own blocks with owner tags.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "core/scene/undo_protocol.h"
#include "dravel/meshbackup.h"
#include "dravel/state.h"
#include "fennick/backup.h"
#include "fennick/direct3d.h"
#include "sdk/results.h"
#include "support/scene_bytes.h"
#include "trace.h"

using qlm::CUndoRecording;

namespace {

using qltest::SameScene;
using qltest::SnapshotScene;

// Starts each test with two squares and two splines that share a vertex, so that there are faces,
// UVs, matrices and spline links for a backup to restore.
class UndoTest : public SceneTest {
protected:
    UndoTest() {
        tObject a = MakeSquare("a");
        tObject b = MakeSquare("b", 2, 1);
        a.faces.items[0].u[1] = 0.5f;
        scene.Objects()->AddObject(&a);
        scene.Objects()->AddObject(&b);
        tVertReference* s = scene.Splines()->CreateNewSpline();
        s->AddVertex({0, 0, 0});
        s->AddVertex({1, 0, 0});
        tVertReference* t = scene.Splines()->CreateNewSpline();
        t->AddVertex(s->GetLast());  // shared with the first spline
        t->AddVertex({1, 1, 0});
    }
    tObject& Obj(int i) { return scene.Objects()->objects[i]; }
    tProcParams* P() { return &scene.Params(); }
    tUndoStack& Stack() { return *scene.UndoStack(); }
};

// One backup type and a change it has to cover. The change must stay within what that type saves,
// since undo puts back only that and anything else would show up against the first snapshot.
struct BackupCase {
    sBackupType type;
    const char* name;
    int flag;
    std::function<void(UndoTest&, CScene&)> change;
};

TEST_F(UndoTest, EachBackupTypeUndoesToTheSavedBytesAndRedoes) {
    // Goes through the scene because Obj is protected and cannot be called on the UndoTest
    // reference that the changes receive.
    auto obj = [](CScene& s, int i) -> tObject& { return s.Objects()->objects[i]; };
    const BackupCase cases[] = {
        {BT_NORMALS, "Flipping normals", 0, [&](UndoTest&, CScene& s) { obj(s, 0).vertices.items[0].normal.z = -1; }},
        {BT_ROTATE, "Rotate", 0,
         [&](UndoTest&, CScene& s) {
             RotateAround(obj(s, 1).vertices.items[2].position, {0, 0, 1}, 0.5f, nullptr);
         }},
        {BT_UV, "Assigning UV", 1, [&](UndoTest&, CScene& s) { obj(s, 0).faces.items[1].v[2] = 0.25f; }},
        {BT_UV_REMAP, "UV Remapper", 1, [&](UndoTest&, CScene& s) { obj(s, 1).faces.items[0].u[0] = -3; }},
        {BT_FLAGS, "Select All", 0,
         [&](UndoTest&, CScene& s) {
             s.Objects()->SelectAll();
             obj(s, 0).faces.SelectAll();
         }},
        {BT_ATTRIBUTES, "Change attributes", 0,
         [&](UndoTest&, CScene& s) {
             obj(s, 0).faces.items[0].materialIndex = 4;
             obj(s, 0).faces.items[1].renderFlags = 32;
             obj(s, 1).miscFlags[2] = 9;
         }},
        {BT_ALIGN, "Axis align", 0, [&](UndoTest&, CScene& s) { obj(s, 0).vertices.items[1].position.y = 0; }},
        {BT_FACE_ORDER, "Faces Reorder", 0,
         [&](UndoTest&, CScene& s) { std::swap(obj(s, 0).faces.items[0], obj(s, 0).faces.items[1]); }},
        {BT_MESH, "Break", 1, [&](UndoTest&, CScene& s) { obj(s, 0).DeleteVertex(0); }},
        {BT_TRANSFORM, "Move", 0,
         [&](UndoTest&, CScene& s) {
             // One vertex is moved further after the whole object, so merely reversing the offset
             // would not bring back the saved positions.
             const tPOINT d = {0.5f, 0, -1};
             obj(s, 1).MoveOffset(&d, 0, 0);
             obj(s, 1).vertices.items[0].position.x += 1;
         }},
        {BT_LOCAL_AXIS, "Axis Move", 0,
         [&](UndoTest&, CScene& s) {
             // Only the object's matrix changes here; its vertices keep their positions.
             SetMatrixPosition(obj(s, 0).matrix, {1, 2, 3});
         }},
        {BT_OBJECTS, "Delete", 0, [&](UndoTest&, CScene& s) { s.Objects()->DeleteObject(0); }},
        {BT_CREATE, "Create Cube", 0,
         [&](UndoTest&, CScene& s) {
             // Adds an object and a spline, so undoing a creation has to remove new entries from
             // both sets.
             tObject c = MakeSquare("cube", 5, 5);
             s.Objects()->AddObject(&c);
             s.Splines()->CreateNewSpline()->AddVertex({9, 9, 9});
         }},
        {BT_SPLINES, "Insert point", 0,
         [&](UndoTest&, CScene& s) {
             tVertReference* sp = s.Splines()->GetSpline(0);
             sp->InsertAfter(sp->GetFirst(), {0.5f, 0.5f, 0}, 1);
             // The last point of this spline is also the first point of the second one, so the
             // change reaches both splines.
             sp->GetLast()->position.z = 4;
         }},
    };
    for (const BackupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the stack so that the names checked below can only belong to this case's block.
        Stack().ReleaseBuffers();
        const qltest::SceneSnapshot before = SnapshotScene(scene);
        // Recording has to come before the change, because the block saves the state it finds at
        // this moment.
        CUndoRecording rec(P(), c.type, c.name, c.flag);
        ASSERT_TRUE(rec.Recorded());
        c.change(*this, scene);
        // Without Keep the recording would withdraw its block when it goes out of scope, and the
        // change could not be undone.
        rec.Keep();
        const qltest::SceneSnapshot after = SnapshotScene(scene);
        // If the change did not show in the snapshot, the comparisons below would pass even with
        // an undo that does nothing.
        ASSERT_FALSE(before == after) << "the change must show in the image";

        ASSERT_STREQ(Stack().GetUndoName(), c.name);
        Stack().PerformUndo(P());
        EXPECT_TRUE(SameScene(before, SnapshotScene(scene)));
        EXPECT_STREQ(Stack().GetRedoName(), c.name);
        Stack().PerformRedo(P());
        EXPECT_TRUE(SameScene(after, SnapshotScene(scene)));
        // Checks that redo left a usable block on the Undo side. It also returns the scene to its
        // first state, so each case starts from the same one.
        Stack().PerformUndo(P());
        EXPECT_TRUE(SameScene(before, SnapshotScene(scene))) << "undo after redo";
    }
}

TEST_F(UndoTest, MaterialBlocksRestoreTheMaterialList) {
    CDirect3D engine;
    // The engine is attached before the first snapshot, so that the snapshots can show a change in
    // its materials.
    scene.SetEngine(&engine);
    engine.CreateMaterial(1, 0, 0, 1, 0, 10, "wood.bmp", nullptr, nullptr, nullptr, "Wood", 0, 4, 1, 1, 1, 2, 1, 0, 0,
                          8, 0, 0, 0);
    const qltest::SceneSnapshot before = SnapshotScene(scene);
    BackupMaterials(P());
    // Edits the first entry and removes the last, so undo has to restore both the contents and the
    // length of the list.
    engine.materials.Get(0)->material.diffuse.g = 1;
    engine.materials.DeleteMaterial(engine.materials.count() - 1);
    const qltest::SceneSnapshot after = SnapshotScene(scene);
    ASSERT_FALSE(before == after);
    Stack().PerformUndo(P());
    EXPECT_TRUE(SameScene(before, SnapshotScene(scene)));
    Stack().PerformRedo(P());
    EXPECT_TRUE(SameScene(after, SnapshotScene(scene)));
    // The engine is a local and is destroyed before the fixture's scene, so the scene must not
    // keep pointing to it.
    scene.SetEngine(nullptr);
}

TEST_F(UndoTest, AnAbandonedRecordingLeavesTheStackAsItWas) {
    Backup(BT_TRANSFORM, "Move", 0, P());
    const qltest::SceneSnapshot scene0 = SnapshotScene(scene);
    {
        CUndoRecording rec(P(), BT_MESH, "Delete", 0);
        // The constructor already puts the block on the stack: "Move" and "Delete" make two.
        // Abandoning then takes one off.
        EXPECT_EQ(Stack().UndoCount(), 2);
        rec.Abandon();
    }
    EXPECT_EQ(Stack().UndoCount(), 1);
    EXPECT_STREQ(Stack().GetUndoName(), "Move");
    {
        // Leaving the scope without Keep does the same as Abandon, so code that records and then
        // returns early needs no cleanup of its own.
        CUndoRecording early(P(), BT_FLAGS, "Select All", 0);  // an early return: never kept
    }
    EXPECT_EQ(Stack().UndoCount(), 1);
    EXPECT_STREQ(Stack().GetUndoName(), "Move");
    {
        // Another block on top: abandoning leaves it alone.
        CUndoRecording rec(P(), BT_MESH, "Delete", 0);
        // "Flip UV" now lies above the recording's own block. Abandon withdraws that block only
        // from the top, so all three stay: "Move", "Delete" and "Flip UV".
        Backup(BT_UV, "Flip UV", 0, P());
        rec.Abandon();
        EXPECT_EQ(Stack().UndoCount(), 3);
        EXPECT_STREQ(Stack().GetUndoName(), "Flip UV");
    }
    // Abandoning drops a block without running its undo, so it suits only recordings whose change
    // has not been made.
    EXPECT_TRUE(SameScene(scene0, SnapshotScene(scene)));
}

TEST_F(UndoTest, TakingBackAChangeRestoresTheSceneAndDropsOnlyThatChange) {
    Backup(BT_TRANSFORM, "Move", 0, P());
    const qltest::SceneSnapshot before = SnapshotScene(scene);
    CUndoRecording rec(P(), BT_CREATE, "Copy objects", 0);
    // Selecting after the snapshot makes the selection part of the change, so taking it back must
    // undo this as well as remove the copy.
    Obj(0).Select();
    ASSERT_EQ(scene.Objects()->CopyObjects(0, 1, 0, 0, 0), 1);
    // Unlike Abandon, this first restores the scene from the block. It then leaves nothing on the
    // Redo side, where an ordinary undo would put the change.
    rec.TakeBack();
    EXPECT_TRUE(SameScene(before, SnapshotScene(scene)));
    EXPECT_EQ(Stack().UndoCount(), 1);
    EXPECT_STREQ(Stack().GetUndoName(), "Move") << "the older block stays";
    EXPECT_EQ(Stack().GetRedoName(), nullptr) << "the withdrawn change cannot be redone";
}

TEST_F(UndoTest, DepthBoundModulesRecordNothingAtDepthZero) {
    Backup(BT_TRANSFORM, "Move", 0, P());
    // Leaves "Move" waiting for redo. A new block would clear the Redo list, so finding the name
    // there later shows that no block was pushed.
    Stack().PerformUndo(P());
    CurrentState.undoDepth = 0;
    CUndoRecording rec(P(), BT_FLAGS, "Single selection", 0, tUndoPolicy::WithDepth);
    EXPECT_FALSE(rec.Recorded());
    EXPECT_STREQ(Stack().GetRedoName(), "Move") << "the stack is not touched at all";
    // Only the WithDepth policy looks at the undo depth; Always allows recording even at zero.
    EXPECT_EQ(UndoRecordingAllowed(tUndoPolicy::Always), 1);
    EXPECT_EQ(UndoRecordingAllowed(tUndoPolicy::WithDepth), 0);
    CurrentState.undoDepth = 32;
    EXPECT_EQ(UndoRecordingAllowed(tUndoPolicy::WithDepth), 1);
}

// An owner's own block: the face-creation tag with a mesh snapshot in its
// third data word.
int gReleases = 0;

// Its result becomes the result of PerformUndo, which tells the caller to rebuild and redraw after
// the mesh was replaced.
DWORD FaceUndo(tDefaultUndoBlock* block, tProcParams* params) {
    // The tag is checked before the data is read, since the third word is a mesh pointer only in
    // blocks of this kind.
    if (!IsValidUndoBlock(block, UB_CREATE_FACE)) return 0;
    RestoreObjectMesh(params, reinterpret_cast<MapperObject*>(block->data[2]));
    return PR_REBUILD | PR_REDRAW;
}
// The block owns its mesh snapshot, so both are freed here. The snapshot goes first, because its
// pointer is stored in the block.
DWORD FaceRelease(tDefaultUndoBlock* block) {
    if (!IsValidUndoBlock(block, UB_CREATE_FACE)) return 0;
    // Counted after the tag check, so a foreign block that is turned away does not count as
    // released.
    ++gReleases;
    FreeObjectMesh(reinterpret_cast<MapperObject*>(block->data[2]));
    delete block;
    return 0;
}
// Saves the mesh as it is now. That serves both uses in the test below: making the first block
// before the change, and making the opposite block when an undo or redo needs one.
tDefaultUndoBlock* FaceRedo(tProcParams* params) {
    tDefaultUndoBlock* b = NewUndoBlock(UB_CREATE_FACE);
    b->data[2] = reinterpret_cast<uintptr_t>(BackupObjectMesh(params, 0));
    return b;
}

TEST_F(UndoTest, AnOwnBlockCarriesItsTagAndCallbacks) {
    gReleases = 0;
    const qltest::SceneSnapshot before = SnapshotScene(scene);
    // Taken before the face is added, so the block holds the old mesh.
    tDefaultUndoBlock* block = FaceRedo(P());
    EXPECT_EQ(block->tag, UB_CREATE_FACE);
    EXPECT_EQ(block->zero, 0);
    {
        // From here on the recording, and after Keep the stack, is responsible for the block. The
        // test does not delete it; that is left to FaceRelease.
        CUndoRecording rec(P(), "Create face", FaceUndo, FaceRelease, FaceRedo, block);
        Obj(0).faces.AddFace(1, 2, 3);
        rec.Keep();
    }
    const qltest::SceneSnapshot after = SnapshotScene(scene);
    tDefaultUndoBlock* foreign = NewUndoBlock(UB_MATERIAL_ASSIGN);
    EXPECT_EQ(FaceUndo(foreign, P()), 0u) << "a foreign block";
    // This block never went onto the stack, and FaceRelease would turn it away by its tag, so it
    // is deleted directly.
    delete foreign;

    EXPECT_EQ(Stack().PerformUndo(P()), PR_REBUILD | PR_REDRAW);
    EXPECT_TRUE(SameScene(before, SnapshotScene(scene)));
    Stack().PerformRedo(P());
    EXPECT_TRUE(SameScene(after, SnapshotScene(scene)));
    // Undo and redo may already have released blocks on the way, so only the difference is
    // checked. One block is left after the redo, and emptying the stack must release it exactly
    // once.
    const int released = gReleases;
    Stack().ReleaseBuffers();
    EXPECT_EQ(gReleases, released + 1) << "every block is released once";

    // Abandoned: released at once through its own callback.
    gReleases = 0;
    { CUndoRecording rec(P(), "Create face", FaceUndo, FaceRelease, FaceRedo, FaceRedo(P())); }
    // The recording was never kept, so the end of its scope released the block and its mesh
    // snapshot through FaceRelease, without waiting for the stack to be emptied.
    EXPECT_EQ(gReleases, 1);
    EXPECT_EQ(Stack().UndoCount(), 0);
}

}  // namespace
