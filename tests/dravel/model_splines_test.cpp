// Splines: shared vertices, list edits and the flat storage round trip.
#include <gtest/gtest.h>

#include <cstring>

#include "dravel/splines.h"
#include "dravel/view.h"

namespace {

// Fills s with three splines: a closed outline of three vertices, a two-vertex spline that starts
// at the outline's second vertex, and an empty one. That makes five nodes on four distinct
// vertices, the numbers the tests below rely on.
void Build(tSplines& s) {
    tVertReference* a = s.CreateNewSpline();
    a->SetName("Outline");
    a->word = 0x1234;
    a->closed = 1;
    a->AddVertex({0, 0, 0});
    // The returned pointer is kept because sharing goes by vertex identity: adding the same
    // position again would not connect the splines.
    tSplineVertex* shared = a->AddVertex({1, 0, 0});
    a->AddVertex({1, 1, 0});
    tVertReference* b = s.CreateNewSpline();
    b->AddVertex(shared);  // connected to the outline
    b->AddVertex({2, 0, 0});
    s.CreateNewSpline();  // empty
}

// Lists positions by spline in node order. An empty spline still adds an empty list, so list i
// belongs to spline i. Sharing is not visible in the result and is checked separately.
std::vector<std::vector<tPOINT>> Points(const tSplines& s) {
    std::vector<std::vector<tPOINT>> out;
    for (int i = 0; i < s.Count(); ++i) {
        out.emplace_back();
        for (tSplineNode* n = s.GetSpline(i)->first; n; n = n->next) out.back().push_back(n->vertex->position);
    }
    return out;
}

TEST(Splines, StorageRoundTrip) {
    tSplines s;
    Build(s);
    tSplinesStorage* st = s.StoreSplines();
    ASSERT_EQ(st->count, 3u);
    ASSERT_EQ(st->records.size(), 4u);  // count + 1 records
    EXPECT_EQ(st->points.size(), 4u);   // the shared vertex is stored once
    // Equal indices in the two records are what carries the sharing through the flat form.
    EXPECT_EQ(st->records[1].indices[0], st->records[0].indices[1]);
    EXPECT_EQ(st->records[0].flag, 1u);
    EXPECT_EQ(st->records[3].indices.size(), 0u);

    tSplines t;
    t.RestoreSplines(st);
    // The storage is freed before t is examined, so the restored splines may not depend on its
    // memory.
    FreeSplinesStorage(st);
    ASSERT_EQ(t.Count(), 3);
    EXPECT_STREQ(t.GetSpline(0)->name, "Outline");
    EXPECT_EQ(t.GetSpline(0)->word, 0x1234u);
    EXPECT_EQ(t.GetSpline(0)->IsClosed(), 1);
    EXPECT_EQ(t.GetSpline(2)->IsEmpty(), 1);
    auto a = Points(s), b = Points(t);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].size(), b[i].size());
        for (size_t k = 0; k < a[i].size(); ++k) EXPECT_TRUE(a[i][k] == b[i][k]);
    }
    // Still shared after the restore.
    EXPECT_EQ(t.GetSpline(1)->GetFirst(), t.GetSpline(0)->first->next->vertex);
    // Creating one vertex per stored index would give five here.
    EXPECT_EQ(t.vertices.size(), 4u);
}

TEST(Splines, RestoreKeepsAFilledLastRecordAndSkipsBadIndices) {
    tSplinesStorage st;
    // The count says one spline, yet the extra record after it is filled as well and must be
    // restored as a second spline.
    st.count = 1;
    st.points = {{0, 0, 0}, {1, 1, 1}};
    st.records.resize(2);
    // There are two points, so index 99 has no vertex to refer to and is dropped, leaving two
    // nodes.
    st.records[0].indices = {0, 1, 99};
    st.records[1].indices = {1};
    std::strcpy(st.records[1].name, "Last");
    tSplines s;
    s.RestoreSplines(&st);
    ASSERT_EQ(s.Count(), 2);
    EXPECT_EQ(s.GetSpline(0)->Count(), 2);
    EXPECT_STREQ(s.GetSpline(1)->name, "Last");
    // A storage with fewer records than it claims is read as far as it goes.
    st.count = 5;
    // Restoring into a filled set replaces its contents: the two records give two splines again,
    // not four.
    s.RestoreSplines(&st);
    EXPECT_EQ(s.Count(), 2);
}

TEST(Splines, ListEdits) {
    tSplines s;
    Build(s);
    tVertReference* a = s.GetSpline(0);
    tSplineVertex* mid = a->first->next->vertex;
    // The new vertex lands between (1, 0, 0) and (1, 1, 0), and the last argument of 1 is expected
    // to mark it.
    tSplineVertex* ins = a->InsertAfter(mid, {1, 0.5f, 0}, 1);
    ASSERT_NE(ins, nullptr);
    EXPECT_TRUE(ins->Marked());
    EXPECT_EQ(a->Count(), 4);
    EXPECT_EQ(a->GetNode(mid)->next->vertex, ins);
    // The outline now runs (1, 1), (1, 0.5), (1, 0), (0, 0), so the first y is 1.
    a->Reorient();
    EXPECT_FLOAT_EQ(a->GetFirst()->position.y, 1.0f);
    a->Indexate();
    EXPECT_EQ(a->GetLastIndex(), 3);
    // On this closed spline the start moves round the ring and no node is lost. The length below
    // includes the closing edge, so it does not depend on where the ring starts.
    a->SetFirst(a->GetNode(ins));
    EXPECT_EQ(a->GetFirst(), ins);
    EXPECT_EQ(a->Count(), 4);
    // Closed outline of the unit square's three corners + the inserted point.
    EXPECT_NEAR(a->GetReferenceLength(), 0.5f + 0.5f + 1.0f + 1.4142135f, 1e-5f);

    EXPECT_EQ(s.DeleteEmptySplines(), 1);
    EXPECT_EQ(s.Count(), 2);
    // Deleting the shared vertex takes it out of both splines.
    ins->UnMark();
    // The inserted vertex was marked on creation and had to be unmarked first, so that the shared
    // vertex is the one marked for deletion.
    mid->Mark();
    s.clickedVertex = mid;
    // The result counts removals per spline, so one vertex shared by two splines gives 2. The
    // clicked vertex must be reset too, or it would point at a deleted vertex.
    EXPECT_EQ(s.DeleteVertexFromSplines(1, 0), 2);
    EXPECT_EQ(s.clickedVertex, nullptr);
    EXPECT_EQ(s.GetSpline(1)->Count(), 1);
    s.SetOperands(0, s.GetSpline(1));
    EXPECT_EQ(s.IsValidOperands(1), 1);
    // The spline removed here is the one set as operand 0, so the operands must stop being valid.
    s.DeleteLastSpline();
    EXPECT_EQ(s.IsValidOperands(1), 0);
}

TEST(Splines, HitTestsInTheView) {
    tSplines s;
    Build(s);
    qlmViewDescriptor v;
    InitViewDescriptor(&v, VM_FRONT, "Front");
    // With this scale and offset, world (0.5, 0) falls on pixel (150, 200): (0.5 + 1) * 100 and (0
    // + 2) * 100. The click at (150, 202) is 2 pixels off, inside the tolerance of 5.
    v.scale = 100;
    v.offset[0] = -1;
    v.offset[1] = -2;
    POINT onEdge = {150, 202};  // near (0.5, 0) on the edge 0-1
    tVertReference* hit = nullptr;
    tSplineVertex* start = s.EdgeClick(hit, &onEdge, &v, 5);
    EXPECT_EQ(hit, s.GetSpline(0));
    EXPECT_EQ(start, s.GetSpline(0)->GetFirst());
    POINT far = {600, 600};
    // The variable still holds spline 0 from the hit above, so the null check after this call
    // shows that a miss overwrites it.
    EXPECT_EQ(s.EdgeClick(hit, &far, &v, 5), nullptr);
    EXPECT_EQ(hit, nullptr);
    POINT nearVertex = {301, 199};  // (2, 0)
    EXPECT_EQ(s.FindCloseMatch(hit, &nearVertex, &v, 0, 5), s.GetSpline(1)->GetLast());
    // The first test marks the vertex and reports a change. Repeating it at the same point alters
    // nothing and returns 0.
    EXPECT_EQ(s.HoverTest(&nearVertex, &v, 5), 1u);
    EXPECT_TRUE(s.GetSpline(1)->GetLast()->Marked());
    EXPECT_EQ(s.HoverTest(&nearVertex, &v, 5), 0u);
}

TEST(Splines, CopiesAreDeepAndKeepStates) {
    tSplines s;
    Build(s);
    s.GetSpline(0)->GetFirst()->Select();
    s.clickedSpline = s.GetSpline(1);
    tSplines c(s);
    EXPECT_NE(c.GetSpline(0), s.GetSpline(0));
    EXPECT_TRUE(c.GetSpline(0)->GetFirst()->Selected());
    // The clicked pointer has to be translated to the copy's own spline; copied as it is, it would
    // refer into s.
    EXPECT_EQ(c.clickedSpline, c.GetSpline(1));
    // The sharing is rebuilt inside the copy, so moving the joint there still moves both of its
    // splines.
    EXPECT_EQ(c.GetSpline(1)->GetFirst(), c.GetSpline(0)->first->next->vertex);
}

}  // namespace
