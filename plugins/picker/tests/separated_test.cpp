// Separated: the flood over touching and apart groups, consistent winding,
// Ctrl, and on random meshes the same result as the plain rule (grow over
// every face until a pass adds nothing; neighbours by a linear search).
#include <random>
#include <vector>

#include "dravel/face_adjacency.h"
#include "dravel/state.h"
#include "picker/logic/flood.h"
#include "picker_fixture.h"
#include "platform/keys.h"
#include "sdk/levels.h"

namespace {

using pktest::States;

bool Usable(const tAbstract& e) { return !e.Disabled() && !e.Hidden(); }

bool ValidFace(const tObject& o, const tFace& f) {
    for (int c : f.vertexIndex)
        if (c < 0 || c >= o.vertices.count) return false;
    return true;
}

// The plain rules, element by element.
void PlainVertexFlood(tObject& o, bool deselect, bool selectedMode) {
    // Ctrl works by flipping the selection, flooding, and flipping back. A selected vertex in the
    // group goes 1, 0, 1, 0 and ends deselected; one outside goes 1, 0, 1 and keeps its state.
    // Seeds are read after the first flip, so in selected mode with Ctrl, vertices unselected
    // before the call act as seeds.
    if (deselect) o.vertices.ToAllChangeFlag(0, 1, 0, 0);
    std::vector<char> in(static_cast<size_t>(o.vertices.count), 0);
    for (int i = 0; i < o.vertices.count; ++i) {
        tNormalVertex& v = o.vertices.items[i];
        if ((v.Marked() || (selectedMode && v.Selected())) && Usable(v)) {
            in[i] = 1;
            // A seed loses both flags, but the final pass selects it again, so only the mark is
            // lost. A hidden or disabled vertex is no seed and keeps its mark.
            v.UnMark();
            v.UnSelect();
        }
    }
    // Ends because a further pass needs at least one new entry and in is never cleared. Running to
    // a pass without growth makes the result independent of the order of faces.
    for (bool grew = true; grew;) {
        grew = false;
        for (int f = 0; f < o.faces.count; ++f) {
            const tFace& face = o.faces.items[f];
            // Only the corner range is tested: a hidden or disabled face still links its vertices.
            if (!ValidFace(o, face)) continue;
            for (int a : face.vertexIndex) {
                if (!in[a]) continue;
                for (int b : face.vertexIndex)
                    if (!in[b] && Usable(o.vertices.items[b])) in[b] = 1, grew = true;
            }
        }
    }
    for (int i = 0; i < o.vertices.count; ++i)
        if (in[i]) o.vertices.items[i].Select();
    if (deselect) o.vertices.ToAllChangeFlag(0, 1, 0, 0);
}

// Neighbours run a shared edge in opposite directions. For (0, 1, 2) and (2, 1, 3), i = 1 gives
// 1->2 and k = 0 gives 2->1, a match. The % 3 brings in the closing edge from corner 2 back to
// corner 0.
bool PlainNeighbours(const tFace& a, const tFace& b) {
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            if (a.vertexIndex[i] == b.vertexIndex[(k + 1) % 3] && a.vertexIndex[(i + 1) % 3] == b.vertexIndex[k])
                return true;
    return false;
}

void PlainFaceFlood(tObject& o, bool deselect, bool selectedMode) {
    if (deselect) o.faces.ToAllChangeFlag(0, 1, 0, 0);
    std::vector<int> group;
    std::vector<char> in(static_cast<size_t>(o.faces.count), 0);
    for (int i = 0; i < o.faces.count; ++i) {
        tFace& f = o.faces.items[i];
        if ((f.Marked() || (selectedMode && f.Selected())) && Usable(f)) {
            in[i] = 1;
            group.push_back(i);
            f.UnMark();
            f.UnSelect();
        }
    }
    // group is list and queue in one: push_back below grows it while it is walked, so it is
    // indexed and its size read anew each time; iterators could be invalidated. in keeps a face
    // from entering twice.
    for (size_t k = 0; k < group.size(); ++k) {
        const tFace& a = o.faces.items[group[k]];
        // A seed with a corner out of range does not spread, yet it stays in group and is selected
        // at the end.
        if (!ValidFace(o, a)) continue;
        for (int b = 0; b < o.faces.count; ++b) {
            const tFace& fb = o.faces.items[b];
            if (in[b] || !Usable(fb) || !ValidFace(o, fb) || !PlainNeighbours(a, fb)) continue;
            in[b] = 1;
            group.push_back(b);
        }
    }
    for (int i : group) o.faces.items[i].Select();
    if (deselect) o.faces.ToAllChangeFlag(0, 1, 0, 0);
}

// A random mesh: a few vertices, faces among them (a few with a corner out of
// range), random states everywhere.
tObject RandomMesh(std::mt19937& rng) {
    tObject o("r");
    const int vertices = 3 + static_cast<int>(rng() % 30);
    for (int i = 0; i < vertices; ++i) o.vertices.AddVertex({0, 0, 0}, {0, 0, 1});
    const int faces = static_cast<int>(rng() % 40);
    for (int i = 0; i < faces; ++i) {
        int c[3];
        // About one corner in twenty draws from a range three wider: with 10 vertices it spans 0
        // to 12, where 10 to 12 are invalid. Corners may also repeat within a face.
        for (int& k : c) k = static_cast<int>(rng() % static_cast<unsigned>(vertices + (rng() % 20 == 0 ? 3 : 0)));
        o.faces.AddFace(c[0], c[1], c[2]);
    }
    auto states = [&rng]() {
        DWORD s = 0;
        if (rng() % 4 == 0) s |= EF_MARKED;
        if (rng() % 4 == 0) s |= EF_SELECTED;
        if (rng() % 8 == 0) s |= EF_DISABLED;
        if (rng() % 8 == 0) s |= EF_HIDDEN;
        return s;
    };
    for (int i = 0; i < o.vertices.count; ++i) o.vertices.items[i].flags = states();
    for (int i = 0; i < o.faces.count; ++i) o.faces.items[i].flags = states();
    return o;
}

template <class T>
std::vector<DWORD> Flags(const T& table) {
    std::vector<DWORD> f;
    for (int i = 0; i < table.count; ++i) f.push_back(table.items[i].flags);
    return f;
}

TEST(SeparatedFlood, MatchesThePlainRuleOnRandomMeshes) {
    std::mt19937 rng(20261215);
    for (int round = 0; round < 400; ++round) {
        const tObject mesh = RandomMesh(rng);
        // Four rounds in a row cover the four combinations: neither, deselect, selected mode,
        // both; 400 rounds give each a hundred meshes.
        const bool deselect = round % 2 == 1;
        const bool selectedMode = round % 4 >= 2;
        SCOPED_TRACE(round);
        tObject fast = mesh, plain = mesh;
        picker::FloodVertices(fast, deselect, selectedMode);
        PlainVertexFlood(plain, deselect, selectedMode);
        EXPECT_EQ(Flags(fast.vertices), Flags(plain.vertices));
        fast = mesh;
        plain = mesh;
        picker::FloodFaces(fast, deselect, selectedMode);
        PlainFaceFlood(plain, deselect, selectedMode);
        EXPECT_EQ(Flags(fast.faces), Flags(plain.faces));
    }
}

TEST(SeparatedFlood, FaceAdjacencyListsTheConsistentlyWoundNeighbours) {
    std::mt19937 rng(7);
    for (int round = 0; round < 100; ++round) {
        const tObject o = RandomMesh(rng);
        const tMeshRows rows = BuildFaceAdjacency(o.faces, o.vertices.count);
        ASSERT_EQ(rows.Rows(), o.faces.count);
        for (int a = 0; a < o.faces.count; ++a) {
            std::vector<char> listed(static_cast<size_t>(o.faces.count), 0);
            for (const int* b = rows.Begin(a); b != rows.End(a); ++b) listed[*b] = 1;
            for (int b = 0; b < o.faces.count; ++b) {
                const tFace& fa = o.faces.items[a];
                const tFace& fb = o.faces.items[b];
                // a != b is needed because a face with a repeated corner, such as (4, 4, 7),
                // matches itself through its edge 4->4.
                const bool expected = a != b && ValidFace(o, fa) && ValidFace(o, fb) && PlainNeighbours(fa, fb);
                EXPECT_EQ(listed[b] != 0, expected) << a << " " << b;
            }
        }
    }
}

class SeparatedTest : public pktest::PickerTest {
protected:
    // Two strips of two triangles that share vertex 2 and edge 2-3 (touching)
    // and a third strip apart; each strip's faces share an edge.  Vertices
    // 0-3, 4-7 (4 and 5 lying on 2 and 3 of the first strip but separate
    // vertices), 8-11.
    int BuildStrips(bool secondReversed) {
        tObject o("strips");
        // No face below uses vertices 4 and 5, so they stay out of each group that grows from
        // another vertex.
        for (int i = 0; i < 12; ++i) o.vertices.AddVertex({static_cast<float>(i), 0, 0}, {0, 0, 1});
        o.faces.AddFace(0, 1, 2);
        o.faces.AddFace(2, 1, 3);
        // Touches the first strip along edge 2-3: 2->3 here against 3->2 of face
        // 1, or the same way when reversed.
        if (secondReversed) {
            // Face 2 now runs 3->2 like face 1 and 2->6 like face 3, so it is a neighbour of
            // neither.
            o.faces.AddFace(3, 2, 6);
        } else {
            o.faces.AddFace(2, 3, 6);
        }
        o.faces.AddFace(6, 7, 2);
        o.faces.AddFace(8, 9, 10);
        o.faces.AddFace(10, 9, 11);
        o.Mark();
        return Add(o);
    }
    std::string FaceSelection(int object) {
        std::string s;
        for (int i = 0; i < Obj(object).faces.count; ++i) s += Obj(object).faces.items[i].Selected() ? 'S' : '-';
        return s;
    }
    std::string VertexSelection(int object) {
        std::string s;
        for (int i = 0; i < Obj(object).vertices.count; ++i) s += Obj(object).vertices.items[i].Selected() ? 'S' : '-';
        return s;
    }
};

TEST_F(SeparatedTest, FacesTouchingAndApart) {
    SetLevel(LV_FACES);
    const int o = BuildStrips(false);
    Obj(o).faces.items[0].Mark();
    EXPECT_EQ(Call("SeparatedOnRButtonDown"), 0x103u);
    // Face 0 reaches 1 over edge 1-2, 1 reaches 2 over 2-3 and 2 reaches 3 over 2-6; faces 4 and 5
    // use only vertices 8 to 11.
    EXPECT_EQ(FaceSelection(o), "SSSS--") << "the touching strip joins, the one apart does not";
    EXPECT_EQ(States(Obj(o).faces.items[0]), "-S--") << "the seed loses its mark";
    EXPECT_EQ(Obj(o).requireFlags, RQ_UPDATE);

    // Marking a face of the strip apart selects only that strip.
    scene.Reset();
    const int p = BuildStrips(false);
    Obj(p).faces.items[5].Mark();
    Call("SeparatedOnRButtonDown");
    EXPECT_EQ(FaceSelection(p), "----SS");
}

TEST_F(SeparatedTest, InconsistentWindingSeparatesFaces) {
    SetLevel(LV_FACES);
    const int o = BuildStrips(true);
    Obj(o).faces.items[0].Mark();
    Call("SeparatedOnRButtonDown");
    EXPECT_EQ(FaceSelection(o), "SS----");
}

TEST_F(SeparatedTest, HiddenAndDisabledElementsStopTheGrowth) {
    SetLevel(LV_FACES);
    const int o = BuildStrips(false);
    Obj(o).faces.items[0].Mark();
    // Face 2 is the one link from face 1 to face 3, so face 3 stays out although it is usable
    // itself.
    Obj(o).faces.items[2].Disable();
    Call("SeparatedOnRButtonDown");
    EXPECT_EQ(FaceSelection(o), "SS----");

    SetLevel(LV_VERTICES);
    scene.Reset();
    const int p = BuildStrips(false);
    Obj(p).vertices.items[0].Mark();
    // The face (2, 3, 6) still carries the group from 2 to 6 with its corner 3 hidden.
    Obj(p).vertices.items[3].Hide();
    Call("SeparatedOnRButtonDown");
    // 0-1-2 and, through 2, the second strip's 6, 7; 3 is hidden.
    EXPECT_EQ(VertexSelection(p), "SSS---SS----");
}

TEST_F(SeparatedTest, VerticesWithCtrlDeselectOnlyTheGroup) {
    SetLevel(LV_VERTICES);
    const int o = BuildStrips(false);
    Obj(o).vertices.SelectAll();
    // Vertex 3 shows that an unselected vertex outside the group also survives the double flip.
    // After the first flip only 3 is selected; the flood from 9 adds 8 to 11, and the second flip
    // leaves 0-2 and 4-7.
    Obj(o).vertices.items[3].UnSelect();
    Obj(o).vertices.items[9].Mark();
    EXPECT_EQ(Call("SeparatedOnRButtonDown", MK_CONTROL), 0x103u);
    EXPECT_EQ(VertexSelection(o), "SSS-SSSS----") << "the group 8-11 ends deselected, the rest as it was";
    EXPECT_EQ(Obj(o).vertices.items[9].Marked(), 0);
}

TEST_F(SeparatedTest, SelectedSeedsInSelectedModeAndOtherLevels) {
    SetLevel(LV_VERTICES);
    CurrentState.SetMode(MODE_SELECTED);
    const int o = BuildStrips(false);
    // The vertex is selected, not marked, so it seeds only because of selected mode.
    Obj(o).vertices.items[11].Select();
    Call("SeparatedOnRButtonDown");
    EXPECT_EQ(VertexSelection(o), "--------SSSS");

    const int undo = scene.UndoStack()->UndoCount();
    SetLevel(LV_EDGES);
    EXPECT_EQ(Call("SeparatedOnRButtonDown"), 0u);
    EXPECT_EQ(scene.UndoStack()->UndoCount(), undo + 1) << "the snapshot comes first";
}

}  // namespace
