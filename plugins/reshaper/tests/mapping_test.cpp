// The texture-mapping tools: the corner permutations, the User-view mapper
// (layout, links, material, the old mapper dropped first, a damaged mapper
// refused), Assign UV and Reset UV through the library in the other views,
// the level switch, the refusals, and exact undo of every change.
#include <cmath>
#include <vector>

#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "platform/keys.h"
#include "reshaper/logic/mapping_tools.h"
#include "reshaper_fixture.h"
#include "sdk/results.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;
using rstest::Near;

// Builds small scenes of single-triangle objects, runs the mapping tools on them and compares
// snapshots taken before and after. Some tests call the logic functions directly, while the click
// tests go through procs, the handlers of the tool picked with Activate. A mapper is an object
// named UV_MAPPER_NAME whose vertices carry links: misc flag 0 holds the index of the object a
// vertex stands for, misc flag 1 the index of the face. Removing an object shifts the indices
// after it, so several expectations depend on whether the old mapper was added before or after the
// triangles.
constexpr const char* kBrokenMapper =
    "The mapping object refers to objects or faces that do not exist. Nothing is mapped.";

// The corners get (0.1, -0.1), (0.2, -0.2) and (0.3, -0.3). As all six numbers differ, a test can
// tell from one value which corner it came from, and the sign shows whether u and v were mixed up.
tFace FaceWithUV() {
    tFace f;
    f.MakeFace(0, 1, 2);
    for (int c = 0; c < 3; ++c) {
        f.u[c] = 0.1f * float(c + 1);
        f.v[c] = -0.1f * float(c + 1);
    }
    return f;
}

// Flip exchanges corners 0 and 1 and leaves corner 2, so a second flip gives the start back.
// Rotate hands each corner the pair of the next one: u goes from 0.1, 0.2, 0.3 to 0.2, 0.3, 0.1.
TEST(UVPermutations, FlipSwapsTwoCornersAndRotateShiftsAllThree) {
    tFace f = FaceWithUV();
    reshaper::FlipFaceUV(f);
    EXPECT_FLOAT_EQ(f.u[0], 0.2f);
    EXPECT_FLOAT_EQ(f.v[1], -0.1f);
    EXPECT_FLOAT_EQ(f.u[2], 0.3f);
    reshaper::FlipFaceUV(f);
    EXPECT_FLOAT_EQ(f.u[0], 0.1f);

    reshaper::RotateFaceUV(f);
    EXPECT_FLOAT_EQ(f.u[0], 0.2f);
    EXPECT_FLOAT_EQ(f.u[1], 0.3f);
    EXPECT_FLOAT_EQ(f.v[2], -0.1f);
    reshaper::RotateFaceUV(f);
    reshaper::RotateFaceUV(f);
    // The third rotation closes the cycle. Values are only moved, never computed, so exact
    // equality holds here, and the vertex indices must not have moved along with them.
    const tFace start = FaceWithUV();
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(f.u[c], start.u[c]);
        EXPECT_EQ(f.v[c], start.v[c]);
        EXPECT_EQ(f.vertexIndex[c], start.vertexIndex[c]);
    }
}

// The arguments are the sum of the material indices and the number of faces. 5 / 2 = 2.5 goes down
// to 2, 8 / 3 = 2.67 goes up to 3, and 7 / 4 = 1.75 goes up to 2.
TEST(UVMapperMaterial, TheMeanRoundsToTheNearestAndAHalfDown) {
    EXPECT_EQ(reshaper::MeanMaterial(2 + 3, 2), 2);
    EXPECT_EQ(reshaper::MeanMaterial(2 + 3 + 3, 3), 3);
    EXPECT_EQ(reshaper::MeanMaterial(7, 1), 7);
    EXPECT_EQ(reshaper::MeanMaterial(1 + 2 + 2 + 2, 4), 2);
}

// Runs each test with a Direct3D engine attached to the scene, Assign UV chosen and the level at
// faces; tests that need another tool or level set it themselves.
class MappingTest : public rstest::ReshaperTest {
protected:
    void SetUp() override {
        scene.SetEngine(&engine);
        Activate("AssignUV");
        SetLevel(LV_FACES);
    }
    // The engine is a member of this fixture and dies with it, so the scene has to let go of it
    // first.
    void TearDown() override { scene.SetEngine(nullptr); }
    // A triangle as its own object, its face marked, the object marked.
    int AddTriangle(const char* name, std::initializer_list<tPOINT> corners, int material) {
        const int i = Add(rstest::MakeMesh(name, corners));
        Obj(i).Mark();
        Obj(i).faces.items[0].Mark();
        Obj(i).faces.items[0].materialIndex = material;
        return i;
    }
    // The mapper and its face are marked like a source triangle, so a tool that failed to pass
    // over mappers would pick this face up as well.
    int AddOldMapper() {
        tObject m = rstest::MakeMesh(UV_MAPPER_NAME, {{0.1f, 0.1f, 0}, {0.9f, 0.1f, 0}, {0.5f, 0.9f, 0}});
        for (int c = 0; c < 3; ++c) m.vertices.items[c].SetMiscFlag(0, 5);  // stale: names a missing object
        m.Mark();
        m.faces.items[0].Mark();
        return Add(m);
    }
    // Direct takes the addresses of the mouse and key state, so both are fields that outlive this
    // call. A second call overwrites the keys of the first.
    tProcParams* Params(qlmViewDescriptor* view, int keys = 0) {
        keys_ = keys;
        return Direct(view, &mouse_, &keys_);
    }
    // Gives -1 when the scene holds no mapper. The index is good only until an object is added or
    // removed.
    int Mapper() { return scene.Objects()->FindMapperObject(); }
    // Needs a snapshot taken before the tool ran and a stack holding just that tool's entry. It
    // checks that the scene changed at all, since otherwise the undo comparison would prove
    // nothing. It ends after the redo, so the tool's change is in place again when it returns.
    void ExpectUndoable(const qltest::SceneSnapshot& before, const char* name) {
        ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
        EXPECT_STREQ(scene.UndoStack()->GetUndoName(), name);
        const qltest::SceneSnapshot after = qltest::SnapshotScene(scene);
        EXPECT_FALSE(qltest::SameScene(before, after)) << "nothing changed";
        scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        scene.UndoStack()->PerformRedo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(after, qltest::SnapshotScene(scene)));
    }

    CDirect3D engine;
    POINT mouse_ = {0, 0};
    int keys_ = 0;
};

TEST_F(MappingTest, UserViewMapperLaysTheFacesOutInTheUnitSquare) {
    const int old = AddOldMapper();  // first in the set: every source index moves down by one
    const int a = AddTriangle("a", {{0, 0, 0.5f}, {4, 0, 0.5f}, {0, 2, 0.5f}}, 2);
    const int b = AddTriangle("b", {{4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, 3);
    ASSERT_EQ(old, 0);
    qlmViewDescriptor user = qltest::UserView();
    reshaper::BuildUserViewMapper(Params(&user));

    // Three is also the count before the call (old mapper, a, b), so the number alone does not
    // show the exchange. The index does: with the old mapper gone a is 0 and b is 1, which puts
    // the new mapper at 2.
    ASSERT_EQ(scene.Objects()->count, 3) << "the old mapper went, the new one came";
    const int m = Mapper();
    ASSERT_EQ(m, 2);
    const tObject& mapper = Obj(m);
    ASSERT_EQ(mapper.vertices.count, 6);
    ASSERT_EQ(mapper.faces.count, 2);
    EXPECT_TRUE(Near({0.5f, 0.5f, 0}, GetMatrixPosition(mapper.matrix)));
    // Spans 4 across and 2 up: s = 0.25, mirrored left to right, up kept.
    const tPOINT expected[6] = {{1, 0, -0.5f}, {0, 0, -0.5f}, {1, 0.5f, -0.5f},
                                {0, 0, -1},    {0, 0.5f, -1}, {1, 0.5f, -1}};
    // Across, the expected value is (4 - x) * 0.25 and up it is y * 0.25: the corner (0, 2) of a
    // lands on (1, 0.5) and the corner (4, 0) on (0, 0). One scale serves both directions, so the
    // 4 by 2 layout fills only the lower half of the square.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near(expected[i], mapper.vertices.items[i].position)) << i;
    // The links name the objects as they stand now.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(mapper.faces.items[k].materialIndex, 2) << "2.5 rounds down";
        for (int c = 0; c < 3; ++c) {
            // Mapper faces share no vertices: face k owns vertices 3k to 3k + 2, and so each
            // vertex can carry the link of one single source corner.
            const tNormalVertex& v = mapper.vertices.items[3 * k + c];
            EXPECT_EQ(mapper.faces.items[k].vertexIndex[c], 3 * k + c);
            EXPECT_EQ(v.GetMiscFlag(0), static_cast<DWORD>(k == 0 ? a - 1 : b - 1));
            EXPECT_EQ(v.GetMiscFlag(1), 0u);
        }
    }
    // The source corners got the mapper's (x, y).
    const tFace& fa = Obj(0).faces.items[0];
    EXPECT_STREQ(Obj(0).name, "a");
    EXPECT_FLOAT_EQ(fa.u[0], 1);
    EXPECT_FLOAT_EQ(fa.u[1], 0);
    EXPECT_FLOAT_EQ(fa.v[2], 0.5f);
    // Moving a mapper vertex re-maps the face it stands for, in the right object.
    Obj(m).vertices.items[4].position = {0.25f, 0.75f, -1};
    // Vertex 4 is corner 1 of mapper face 1 (3 * 1 + 1), whose link names object 1. So only b's
    // corner 1 takes the new position, and a keeps its u of 0.
    scene.Objects()->UpdateMapping(m);
    EXPECT_FLOAT_EQ(Obj(1).faces.items[0].u[1], 0.25f);
    EXPECT_FLOAT_EQ(Obj(1).faces.items[0].v[1], 0.75f);
    EXPECT_FLOAT_EQ(Obj(0).faces.items[0].u[1], 0);
}

TEST_F(MappingTest, UserViewMaterialOfThreeFacesAndSelectedMode) {
    qltest::SetSelectedMode(true);
    const int a = AddTriangle("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 2);
    const int b = AddTriangle("b", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 3);
    const int c = AddTriangle("c", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 3);
    // AddTriangle marks, but in Selected mode the selection decides what is taken. The marks are
    // cleared so that a result can come from the selection alone.
    for (int i : {a, b, c}) {
        Obj(i).UnMark();
        Obj(i).Select();
        Obj(i).faces.items[0].UnMark();
        Obj(i).faces.items[0].Select();
    }
    const int hidden = AddTriangle("hidden", {{5, 5, 0}, {9, 5, 0}, {5, 9, 0}}, 40);
    Obj(hidden).faces.items[0].Select();
    Obj(hidden).faces.items[0].Hide();
    qlmViewDescriptor user = qltest::UserView();
    reshaper::BuildUserViewMapper(Params(&user));
    const int m = Mapper();
    ASSERT_GE(m, 0);
    ASSERT_EQ(Obj(m).faces.count, 3);
    // The materials 2, 3 and 3 add up to 8, and 8 / 3 = 2.67 rounds to 3.
    EXPECT_EQ(Obj(m).faces.items[0].materialIndex, 3);
    EXPECT_FLOAT_EQ(Obj(hidden).faces.items[0].u[1], 0) << "a hidden face is not taken";
}

// The old mapper is still there afterwards, so it may be dropped only once a face to map has been
// found. Its own marked face does not count as one.
TEST_F(MappingTest, UserViewWithNoFaceTakenChangesNothing) {
    AddOldMapper();
    const int a = AddTriangle("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 2);
    Obj(a).faces.items[0].UnMark();
    const auto before = qltest::SnapshotScene(scene);
    qlmViewDescriptor user = qltest::UserView();
    reshaper::BuildUserViewMapper(Params(&user));
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

// A mapper is checked as a whole before anything is written: each damaged copy must leave the
// scene as it was and bring up one message for the two calls together.
TEST_F(MappingTest, AMapperNamingMissingFacesIsRefused) {
    const int a = AddTriangle("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 2);
    const int old = AddOldMapper();
    // Builds a mapper outside the scene that is linked to face 0 of a. Each round damages a fresh
    // copy, so no damage carries over into the next case.
    auto good = [&] {
        tObject m(UV_MAPPER_NAME, 3, 1);
        m.faces.items[0].MakeFace(0, 1, 2);
        for (int c = 0; c < 3; ++c) {
            m.vertices.items[c].position = {0.5f * float(c), 0.25f, 0};
            m.vertices.items[c].SetMiscFlag(0, static_cast<DWORD>(a));
        }
        return m;
    };
    // The spoilers are plain function pointers, which only lambdas without captures convert to, so
    // the old mapper's index comes in as an argument.
    struct tDamage {
        const char* what;
        void (*spoil)(tObject& m, int old);
    } damages[] = {
        {"missing object",
         [](tObject& m, int) {
             // The scene holds two objects, the triangle and the old mapper, so index 9 is past
             // the end.
             for (int c = 0; c < 3; ++c) m.vertices.items[c].SetMiscFlag(0, 9);
         }},
        {"missing face",
         [](tObject& m, int) {
             // The triangle has a single face, number 0, which makes 1 the first index past the
             // end.
             for (int c = 0; c < 3; ++c) m.vertices.items[c].SetMiscFlag(1, 1);
         }},
        {"corners disagree", [](tObject& m, int) { m.vertices.items[2].SetMiscFlag(1, 7); }},
        {"a mapper's own face",
         [](tObject& m, int old) {
             for (int c = 0; c < 3; ++c) m.vertices.items[c].SetMiscFlag(0, static_cast<DWORD>(old));
         }},
        {"shared vertices", [](tObject& m, int) { m.faces.items[0].MakeFace(0, 1, 1); }},
        {"too few vertices", [](tObject& m, int) { m.vertices.count = 2; }},
    };
    for (const tDamage& d : damages) {
        SCOPED_TRACE(d.what);
        tObject m = good();
        d.spoil(m, old);
        const auto before = qltest::SnapshotScene(scene);
        const size_t shown = prompts.texts().size();
        EXPECT_FALSE(reshaper::MapperLinksValid(*scene.Objects(), m));
        EXPECT_FALSE(reshaper::ApplyMapper(*scene.Objects(), m));
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        ASSERT_EQ(prompts.texts().size(), shown + 1);
        EXPECT_EQ(prompts.texts().back(), kBrokenMapper);
        if (std::string(d.what) == "too few vertices") m.vertices.count = 3;  // give the table back its count
    }
    // The undamaged mapper shows that the refusals came from the damage. Its corner 2 is at x =
    // 0.5 * 2 = 1, which becomes u[2]. ApplyMapper adds the mapper without removing the old one,
    // so the count goes from 2 to 3.
    tObject m = good();
    EXPECT_TRUE(reshaper::ApplyMapper(*scene.Objects(), m));
    EXPECT_FLOAT_EQ(Obj(a).faces.items[0].u[2], 1.0f);
    EXPECT_EQ(scene.Objects()->count, 3);
}

TEST_F(MappingTest, AssignUVThroughThePlugInInEveryViewUndoesExactly) {
    struct {
        qlmViewDescriptor view;
        bool shift;
    } cases[] = {
        {qltest::UserView(), false}, {qltest::FrontView(), false}, {qltest::FrontView(), true},
        {qltest::TopView(), false},  {qltest::LeftView(), true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view.viewMode << " shift " << c.shift);
        scene.Reset();
        // A value that no material has, so the 6 checked below must have been set in this round.
        engine.uvMaterialIndex = -1;
        AddOldMapper();
        // The second corner lies at z = 1. Seen from the left, where z and y span the view, the
        // triangle would otherwise shrink to a line.
        const int a = AddTriangle("a", {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}}, 6);
        // The library's face-map mode (Shift) maps the selected faces of selected objects.
        Obj(a).Select();
        Obj(a).faces.items[0].Select();
        const auto before = qltest::SnapshotScene(scene);
        EXPECT_EQ(procs.onLButtonDown(Params(&c.view, c.shift ? MK_SHIFT : 0)), PR_REDRAW);
        const int m = Mapper();
        ASSERT_GE(m, 0);
        EXPECT_EQ(Obj(m).faces.count, 1);
        EXPECT_EQ(engine.uvMaterialIndex, 6);
        // The triangle was added at index 1, behind the old mapper. The links must hold 0, its
        // index after that mapper has been removed.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Obj(m).vertices.items[k].GetMiscFlag(0), 0u) << "object a";
        ExpectUndoable(before, "Assigning UV");
    }
}

TEST_F(MappingTest, ResetUVClearsTheChosenFacesAndRemovesTheMapper) {
    Activate("ResetUV");
    AddOldMapper();
    const int a = AddTriangle("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1);
    Obj(a).faces.items[0].u[1] = 0.7f;
    qlmViewDescriptor front = qltest::FrontView();
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(procs.onLButtonDown(Params(&front)), PR_REDRAW);
    EXPECT_EQ(Mapper(), -1);
    // With the mapper at index 0 removed, the triangle has moved from 1 to 0, so the index in a no
    // longer fits.
    EXPECT_FLOAT_EQ(Obj(0).faces.items[0].u[1], 0);
    ExpectUndoable(before, "Resetting UV");
}

// The first row has the right level but the mapper view, the others a usable view but the wrong
// level, so each condition is tested apart from the other. A refusal returns 0 and leaves no undo
// entry.
TEST_F(MappingTest, AssignAndResetOnlyAtFacesOutsideTheUVMapperView) {
    const int a = AddTriangle("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1);
    (void)a;
    qlmViewDescriptor uv = qltest::UVView(), front = qltest::FrontView();
    for (const char* proc : {"AssignUV", "ResetUV"}) {
        Activate(proc);
        struct {
            int level;
            qlmViewDescriptor* view;
        } refusals[] = {
            {LV_FACES, &uv}, {LV_OBJECTS, &front}, {LV_VERTICES, &front}, {LV_EDGES, &front}, {LV_SPLINES, &front}};
        for (auto& r : refusals) {
            SCOPED_TRACE(testing::Message() << proc << " level " << r.level << " view " << r.view->viewMode);
            CurrentState.SetLevel(r.level);
            const auto before = qltest::SnapshotScene(scene);
            EXPECT_EQ(procs.onLButtonDown(Params(r.view)), 0u);
            EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
            EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        }
    }
}

// From vertices and edges the current level itself becomes faces. From objects and splines it
// stays, and only toolLevel becomes faces, yet the handler still reports a level change. Both
// levels are set anew for each row, because the call before has altered them.
TEST_F(MappingTest, ChoosingTheToolSwitchesToFaces) {
    struct {
        int level;
        DWORD result;
        int after;
    } cases[] = {
        {LV_FACES, 0, LV_FACES},
        {LV_VERTICES, PR_LEVEL_CHANGED, LV_FACES},
        {LV_EDGES, PR_LEVEL_CHANGED, LV_FACES},
        {LV_OBJECTS, PR_LEVEL_CHANGED, LV_OBJECTS},
        {LV_SPLINES, PR_LEVEL_CHANGED, LV_SPLINES},
    };
    for (const char* proc : {"AssignUV", "ResetUV"}) {
        const qlmProcsSet set = rstest::BindProcedure(rstest::Reshaper(), proc);
        ASSERT_NE(set.preMode, nullptr);
        for (auto& c : cases) {
            SCOPED_TRACE(testing::Message() << proc << " level " << c.level);
            CurrentState.SetLevel(c.level);
            CurrentState.toolLevel = c.level;
            EXPECT_EQ(set.preMode(&scene.Params()), c.result);
            EXPECT_EQ(CurrentState.GetLevel(), c.after);
            EXPECT_EQ(CurrentState.toolLevel, LV_FACES);
        }
    }
}

TEST_F(MappingTest, FlipAndRotateUVAtFacesAndObjects) {
    const int a = AddTriangle("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1);
    const int b = AddTriangle("b", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1);
    for (int i : {a, b}) {
        tObject& o = Obj(i);
        // The added copy becomes face 1 and stays unmarked. Face 0 is overwritten after that,
        // which replaces its mark too, so it is marked again.
        o.faces.AddFace(FaceWithUV());
        o.faces.items[0] = FaceWithUV();
        o.faces.items[0].Mark();
    }
    Obj(b).UnMark();
    qlmViewDescriptor front = qltest::FrontView(), uv = qltest::UVView();
    // Both tools bring corner 1's 0.2 to corner 0, Flip by the swap and Rotate by the shift, so u0
    // is the same in both rows.
    struct {
        const char* proc;
        const char* undo;
        float u0;
    } tools[] = {{"FlipUV", "Flip UV", 0.2f}, {"RotateUV", "Rotate UV", 0.2f}};
    for (auto& t : tools) {
        SCOPED_TRACE(t.proc);
        Activate(t.proc);
        // Faces: only the chosen faces of the marked object.
        SetLevel(LV_FACES);
        qltest::SetSelectedMode(false);
        auto before = qltest::SnapshotScene(scene);
        EXPECT_EQ(procs.onLButtonDown(Params(&front)), PR_REDRAW);
        EXPECT_FLOAT_EQ(Obj(a).faces.items[0].u[0], t.u0);
        EXPECT_FLOAT_EQ(Obj(a).faces.items[1].u[0], 0.1f) << "not chosen";
        EXPECT_FLOAT_EQ(Obj(b).faces.items[0].u[0], 0.1f) << "object not marked";
        EXPECT_EQ(Obj(a).requireFlags, RQ_UPDATE | RQ_REFRESH);
        ExpectUndoable(before, t.undo);
        // ExpectUndoable has left the change redone. Undoing it brings u[0] back to 0.1 for the
        // next part, and emptying the stack lets that part count one entry again.
        scene.UndoStack()->PerformUndo(&scene.Params());
        scene.UndoStack()->ReleaseBuffers();

        // Objects in selected mode: every face of every selected object.
        SetLevel(LV_OBJECTS);
        qltest::SetSelectedMode(true);
        // Now b is selected but not marked, and a marked but not selected, the reverse of what the
        // face part used.
        Obj(b).Select();
        before = qltest::SnapshotScene(scene);
        EXPECT_EQ(procs.onLButtonDown(Params(&uv)), PR_REDRAW);  // in any view
        EXPECT_FLOAT_EQ(Obj(b).faces.items[0].u[0], t.u0);
        EXPECT_FLOAT_EQ(Obj(b).faces.items[1].u[0], t.u0);
        EXPECT_FLOAT_EQ(Obj(a).faces.items[0].u[0], 0.1f) << "not selected";
        ExpectUndoable(before, t.undo);
        scene.UndoStack()->PerformUndo(&scene.Params());
        scene.UndoStack()->ReleaseBuffers();
        Obj(b).UnSelect();

        // Other levels: refused without an entry.
        SetLevel(LV_VERTICES);
        EXPECT_EQ(procs.onLButtonDown(Params(&front)), 0u);
        EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    }
}

// With a depth of 0 the tools still have to do their work and ask for a redraw; only the entry is
// left out.
TEST_F(MappingTest, NoUndoEntryWhenUndoIsOff) {
    CurrentState.undoDepth = 0;
    AddTriangle("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1);
    qlmViewDescriptor front = qltest::FrontView();
    for (const char* proc : {"AssignUV", "FlipUV", "RotateUV", "ResetUV"}) {
        Activate(proc);
        SetLevel(LV_FACES);
        EXPECT_EQ(procs.onLButtonDown(Params(&front)), PR_REDRAW) << proc;
    }
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

TEST_F(MappingTest, AssignUVByClickingAFaceInTheFrontView) {
    const int a = AddTriangle("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 3);
    // Takes away the mark set by AddTriangle, so that the face can reach the tool only through the
    // hover.
    Obj(a).faces.items[0].UnMark();
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Hover(160, 140);  // inside the triangle: the hover marks its face
    EXPECT_EQ(view.Click(Left, 160, 140), PR_REDRAW);
    const int m = Mapper();
    ASSERT_GE(m, 0);
    EXPECT_EQ(Obj(m).faces.count, 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Assigning UV");
}

}  // namespace
