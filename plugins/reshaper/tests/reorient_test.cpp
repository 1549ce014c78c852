// Reorient: face winding at face and object level, spline order, and the
// quad-diagonal turn at edge level with its two refusals; each change undoes
// exactly.
#include "dravel/state.h"
#include "reshaper/logic/reorient_tool.h"
#include "reshaper_fixture.h"
#include "sdk/results.h"
#include "support/tool_fixtures.h"

namespace {

using qltest::Left;
using rstest::Near;

// The tests compare the shown prompt with this text letter for letter, spelling included. They
// expect it when one vertex is chosen as well as for three or four, so it stands for anything
// other than exactly two chosen vertices.
constexpr const char* kMultiple =
    "Multiple edjes are marked (selected): Can not perform operation on multiple selection!";
constexpr const char* kTwoFaces = "Can not perform operation: The edge must be used by TWO and only TWO faces!";

// The unit square at the front view's centre pixels (150..250, 50..150):
// A = (0, 2, 3) and B = (2, 0, 1) share the diagonal 0-2.
tObject MakeQuad() {
    tObject o = rstest::MakePoints("quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    o.faces.AddFace(0, 2, 3);
    o.faces.AddFace(2, 0, 1);
    tFace& a = o.faces.items[0];
    tFace& b = o.faces.items[1];
    // The six corners get different values, so a test can tell which corner a UV came from: A
    // holds 0.1, 0.2, 0.3 for vertices 0, 2, 3 and B holds 0.4, 0.5, 0.6 for vertices 2, 0, 1. In
    // both faces v is the negative of u.
    for (int c = 0; c < 3; ++c) {
        a.u[c] = 0.1f * static_cast<float>(c + 1);
        a.v[c] = -a.u[c];
        b.u[c] = 0.4f + 0.1f * static_cast<float>(c);
        b.v[c] = -b.u[c];
    }
    // Set on A alone, so that the turn can be seen to leave the material with its face.
    a.materialIndex = 5;
    return o;
}

class ReorientTest : public rstest::ReshaperTest {
protected:
    void SetUp() override { Activate("Reorient"); }
    void Choose(tObject& o, std::initializer_list<int> vertices, bool selected) {
        // Sets one of two flags on each vertex. The flag has to agree with the mode given to
        // ModePick, or with SetSelectedMode for clicks, or the tool would look for its edge under
        // the other flag.
        for (int i : vertices) selected ? o.vertices.items[i].Select() : o.vertices.items[i].Mark();
    }
    std::vector<int> Corners(const tFace& f) { return {f.vertexIndex[0], f.vertexIndex[1], f.vertexIndex[2]}; }
};

TEST_F(ReorientTest, EdgeTurnJoinsTheOppositeCornersAndCarriesTheirUVs) {
    // Both picking modes must give the same result. The scene is reset for each pass, since the
    // first one has already turned its quad.
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        scene.Reset();
        const int i = Add(MakeQuad());
        Obj(i).Mark();
        Choose(Obj(i), {0, 2}, selected);
        ASSERT_EQ(reshaper::TurnQuadEdge(*scene.Objects(), reshaper::ModePick(selected)), 1);
        const tFace& a = Obj(i).faces.items[0];
        const tFace& b = Obj(i).faces.items[1];
        // Each face gives up one end of the old diagonal for the far corner of the other face: A
        // swaps vertex 0 for 1 and B swaps vertex 2 for 3. They now share the edge 1-3, and both
        // keep their counter-clockwise winding.
        EXPECT_EQ(Corners(a), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(Corners(b), (std::vector<int>{3, 0, 1}));
        EXPECT_FLOAT_EQ(a.u[0], 0.6f);  // B's corner of vertex 1
        EXPECT_FLOAT_EQ(a.v[0], -0.6f);
        EXPECT_FLOAT_EQ(b.u[0], 0.3f);  // A's corner of vertex 3
        EXPECT_FLOAT_EQ(a.u[1], 0.2f);  // untouched corners keep theirs
        EXPECT_EQ(a.materialIndex, 5);
        // One end state is expected for both passes: vertex 0 marked and vertex 2 not selected.
        // When the edge was chosen by selection, the turn therefore has to clear that selection.
        EXPECT_TRUE(Obj(i).vertices.items[0].Marked());
        EXPECT_FALSE(Obj(i).vertices.items[2].Selected());
        EXPECT_EQ(Obj(i).requireFlags, RQ_UPDATE | RQ_REFRESH);
        EXPECT_TRUE(prompts.texts().empty());
    }
}

// One refused choice: the vertices to mark on a fresh quad, how its faces differ from MakeQuad,
// and the message expected. The label only names the row in a failure trace.
struct tRefusal {
    const char* what;
    std::vector<int> chosen;
    bool dropFace;   // B removed: the edge lies on the border
    bool thirdFace;  // a third face on the edge
    const char* message;
};

TEST_F(ReorientTest, EdgeTurnRefusalsShowTheMessageAndChangeNothing) {
    const tRefusal cases[] = {
        {"one vertex", {0}, false, false, kMultiple},           {"three vertices", {0, 1, 2}, false, false, kMultiple},
        {"border edge", {0, 2}, true, false, kTwoFaces},        {"edge of three faces", {0, 2}, false, true, kTwoFaces},
        {"not a shared edge", {1, 3}, false, false, kTwoFaces},
    };
    for (const tRefusal& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        tObject quad = MakeQuad();
        // Lowering the count hides B, which leaves A as the one face using the edge 0-2.
        if (c.dropFace) quad.faces.count = 1;
        if (c.thirdFace) quad.faces.AddFace(0, 2, 1);
        const int i = Add(quad);
        Obj(i).Mark();
        // Two vertices are not enough by themselves: 1 and 3 lie in different faces, so no face
        // uses that pair and the face count refuses it.
        for (int v : c.chosen) Obj(i).vertices.items[v].Mark();
        const auto before = qltest::SnapshotScene(scene);
        // Messages are counted from here, so each row has to add exactly one, whatever earlier
        // rows left in the list.
        const size_t shown = prompts.texts().size();
        // The answer is given beforehand because the message is shown inside the call.
        prompts.answer(IDOK);
        EXPECT_EQ(reshaper::TurnQuadEdge(*scene.Objects(), reshaper::ModePick(false)), 0);
        ASSERT_EQ(prompts.texts().size(), shown + 1);
        EXPECT_EQ(prompts.texts().back(), c.message);
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    }
}

// Either quad alone would be turned, but together they carry four marked vertices. The count has
// to be complete before the first face is written, or the first quad would already be turned when
// the refusal comes.
TEST_F(ReorientTest, EdgeTurnChecksEveryObjectBeforeChangingAny) {
    const int first = Add(MakeQuad());
    const int second = Add(MakeQuad());
    for (int i : {first, second}) {
        Obj(i).Mark();
        Choose(Obj(i), {0, 2}, false);
    }
    const auto before = qltest::SnapshotScene(scene);
    prompts.answer(IDOK);
    EXPECT_EQ(reshaper::TurnQuadEdge(*scene.Objects(), reshaper::ModePick(false)), 0);
    EXPECT_EQ(prompts.texts().back(), kMultiple);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(ReorientTest, EdgeLevelClickTurnsAndUndoesExactly) {
    SetLevel(LV_EDGES);
    qltest::SetSelectedMode(true);
    const int i = Add(MakeQuad());
    Obj(i).Mark();
    Choose(Obj(i), {0, 2}, true);
    qltest::ViewDriver view(scene, qltest::FrontView());
    // Pixel (200, 100) is the centre of the square and lies on the diagonal from vertex 0 at (150,
    // 150) to vertex 2 at (250, 50).
    view.Hover(200, 100);
    // Marked again after the hover, so that the snapshot and the click start from a marked object
    // whatever the hover did to the mark. The snapshot has to come after this, as the undo is
    // compared with it exactly.
    Obj(i).Mark();
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(view.Click(Left, 200, 100), PR_REDRAW);
    EXPECT_EQ(Corners(Obj(i).faces.items[0]), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "Reorient");
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(ReorientTest, RefusedEdgeClickDropsItsUndoEntry) {
    SetLevel(LV_EDGES);
    qltest::SetSelectedMode(true);
    const int i = Add(MakeQuad());
    Obj(i).Mark();
    // A single chosen vertex is no edge, so the click is refused. It must then return 0 and leave
    // the undo count at 0, where the successful click above leaves 1.
    Choose(Obj(i), {0}, true);
    qltest::ViewDriver view(scene, qltest::FrontView());
    view.Hover(200, 100);
    Obj(i).Mark();
    prompts.answer(IDOK);
    EXPECT_EQ(view.Click(Left, 200, 100), 0u);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    EXPECT_EQ(prompts.texts().back(), kMultiple);
}

TEST_F(ReorientTest, FaceLevelReversesOnlyTheMarkedObjectsChosenFaces) {
    SetLevel(LV_FACES);
    qltest::SetSelectedMode(true);
    const int i = Add(MakeQuad());
    const int other = Add(MakeQuad());
    Obj(i).Mark();
    Obj(i).faces.items[1].Select();
    // A chosen face in an object that is not marked: it must stay as it is, which shows that the
    // object's mark is needed as well as the face's selection.
    Obj(other).faces.items[0].Select();
    qlmViewDescriptor view = qltest::FrontView();
    POINT mouse = {200, 100};
    int keys = 0;
    const auto before = qltest::SnapshotScene(scene);
    // The exported handler is called directly, without the view driver, so it works on the marks
    // exactly as they were set above.
    EXPECT_EQ(rstest::Export<DWORD (*)(tProcParams*)>("ReorientOnLButtonDown")(Direct(&view, &mouse, &keys)),
              PR_REDRAW);
    EXPECT_EQ(Corners(Obj(i).faces.items[0]), (std::vector<int>{0, 2, 3}));
    // Reversing keeps the first corner and swaps the other two: (2, 0, 1) becomes (2, 1, 0).
    EXPECT_EQ(Corners(Obj(i).faces.items[1]), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(Corners(Obj(other).faces.items[0]), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Obj(i).requireFlags, RQ_UPDATE | RQ_REFRESH);
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

// Without CTRL every face of the object under the click turns and every
// normal of it flips with them (faces and normals keep pointing one way);
// with CTRL only its chosen faces turn and no normal flips; with CTRL and no
// chosen face nothing changes and no step is recorded.  Another object stays.
TEST_F(ReorientTest, ObjectLevelReversesAndFlipsNormalsUnlessCtrl) {
    struct Case {
        bool ctrl;
        bool faceChosen;
        std::vector<int> first;  // corners of face 0 after the click
        // Factor on the starting normals: -1 expects (0.6, 0, 0.8) to become (-0.6, 0, -0.8), and
        // 1 expects it unchanged.
        float normalSign;
        // Undo entries expected after the click. A row with 0 also expects the click to return 0
        // instead of a redraw.
        int steps;
    };
    for (const Case& c : {Case{false, false, {0, 3, 2}, -1, 1}, Case{true, true, {0, 3, 2}, 1, 1},
                          Case{true, false, {0, 2, 3}, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "ctrl " << c.ctrl << " face chosen " << c.faceChosen);
        scene.Reset();
        SetLevel(LV_OBJECTS);
        const int i = Add(MakeQuad());
        const int other = Add(MakeQuad());
        for (const int k : {i, other}) {
            Obj(k).vertices.items[0].normal = {0.6f, 0, 0.8f};
            Obj(k).vertices.items[1].normal = {0, 1, 0};
        }
        for (int v = 0; v < 4; ++v) Obj(other).vertices.items[v].position.x += 5;  // away from the click
        qltest::ViewDriver view(scene, qltest::FrontView());
        view.Hover(200, 100);
        // The marks are set after the hover, so the click finds this object marked and the other
        // one not, whatever the hover picked.
        Obj(i).Mark();
        Obj(other).UnMark();
        if (c.faceChosen) Obj(i).faces.items[0].Mark();
        const auto before = qltest::SnapshotScene(scene);
        qltest::Keys keys;
        keys.ctrl = c.ctrl;
        EXPECT_EQ(view.Click(Left, 200, 100, keys), c.steps ? PR_REDRAW : 0u);
        EXPECT_EQ(Corners(Obj(i).faces.items[0]), c.first);
        EXPECT_TRUE(Near(tPOINT{0.6f, 0, 0.8f} * c.normalSign, Obj(i).vertices.items[0].normal));
        EXPECT_TRUE(Near(tPOINT{0, 1, 0} * c.normalSign, Obj(i).vertices.items[1].normal));
        EXPECT_EQ(Corners(Obj(other).faces.items[0]), (std::vector<int>{0, 2, 3}));
        EXPECT_TRUE(Near({0.6f, 0, 0.8f}, Obj(other).vertices.items[0].normal));
        EXPECT_EQ(scene.UndoStack()->UndoCount(), c.steps);
        // Undone only if a step was recorded. In the row without one, the scene has to equal the
        // snapshot as it stands.
        if (c.steps) scene.UndoStack()->PerformUndo(&scene.Params());
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    }
}

TEST_F(ReorientTest, SplineLevelReversesTheSplineHit) {
    SetLevel(LV_SPLINES);
    qltest::ViewDriver view(scene, qltest::FrontView());
    tVertReference* s = AddSpline({view.PointAt(60, 250), view.PointAt(100, 220), view.PointAt(140, 250)});
    // The end positions are copied now, because after the reversal GetFirst and GetLast lead to
    // the opposite ends.
    const tPOINT first = s->GetFirst()->position;
    const tPOINT last = s->GetLast()->position;
    // Halfway along the straight line between the first two points: (60 + 100) / 2 = 80 and (250 +
    // 220) / 2 = 235.
    view.Hover(80, 235);
    const auto before = qltest::SnapshotScene(scene);
    EXPECT_EQ(view.Click(Left, 80, 235), PR_REDRAW);
    EXPECT_TRUE(Near(last, s->GetFirst()->position));
    EXPECT_TRUE(Near(first, s->GetLast()->position));
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));

    // Beside every spline: the entry is recorded, nothing changes.
    const auto untouched = qltest::SnapshotScene(scene);
    EXPECT_EQ(view.Click(Left, 390, 20), PR_REDRAW);
    // The undo above took the first click's step off the count, so this 1 is the entry of the
    // second click alone.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_TRUE(qltest::SameScene(untouched, qltest::SnapshotScene(scene)));
}

TEST_F(ReorientTest, VertexLevelAndTheMapperViewAreIgnored) {
    const int i = Add(MakeQuad());
    Obj(i).Mark();
    // Pairs the vertex level with the front view and the object level with the UV view. Object
    // level does turn faces in the front view, so in the second pass it is the view that makes the
    // tool ignore the click.
    for (int level : {LV_VERTICES, LV_OBJECTS}) {
        SetLevel(level);
        qltest::ViewDriver view(scene, level == LV_VERTICES ? qltest::FrontView() : qltest::UVView());
        EXPECT_EQ(view.Click(Left, 200, 100), 0u);
        EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    }
    SetLevel(LV_SPLINE_VERTICES);
    qltest::ViewDriver view(scene, qltest::FrontView());
    EXPECT_EQ(view.Click(Left, 200, 100), 0u);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 1);  // the entry stays
}

}  // namespace
