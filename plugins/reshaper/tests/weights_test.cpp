// Soft-selection weights: the falloff, the counting rules, the side effects,
// and the grid search against the pairwise rule on random scenes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dravel/objectset.h"
#include "dravel/view.h"
#include "reshaper/logic/soft_weights.h"
#include "support/view_driver.h"

namespace {

using reshaper::ComputeSoftWeightsFor;
using reshaper::SoftFalloff;
using reshaper::tNearestSearch;
using reshaper::tSoftInput;

// Front view: 100 pixels per unit, pixel (150, 150) is the origin.
tPOINT AtPixel(const qlmViewDescriptor& v, int x, int y) { return ConvertFromScreen(x, y, &v); }

// Common set-up: the cursor on the origin, radii of 10 and 40 pixels, vertex level, and distances
// measured from the cursor unless a case turns on selected mode. Objects are placed by pixel, so
// expected distances can be read from the coordinates.
class SoftWeights : public ::testing::Test {
protected:
    qlmViewDescriptor view = qltest::FrontView();
    tObjectSet set;
    tSoftInput in;

    void SetUp() override {
        // The input keeps the address of the fixture's view, so a case that changes the view in
        // place changes the input too.
        in.view = &view;
        in.cursor = AtPixel(view, 150, 150);
        in.innerRadius = 10;
        in.outerRadius = 40;
        in.level = LV_VERTICES;
    }
    // One object with a vertex at each pixel.
    void AddAtPixels(std::initializer_list<POINT> pixels, const char* name = "obj") {
        tObject o(name);
        for (POINT p : pixels) o.vertices.AddVertex(AtPixel(view, p.x, p.y), {0, 0, 1});
        set.AddObject(&o);
    }
    // Computing the weights also rewrites marks in the set, and at object level in selected mode
    // the vertex selection, so a case must read those flags after this call.
    std::vector<float> Weights() { return ComputeSoftWeightsFor(set, in)->Values(); }
    bool MarkedVertex(int object, int vertex) { return set.objects[object].vertices.items[vertex].Marked(); }
};

TEST(SoftFalloff, CurveFromOneToZero) {
    const float rIn = 0.1f, rOut = 0.4f;
    EXPECT_FLOAT_EQ(SoftFalloff(0, rIn, rOut), 1.0f);
    // The inner radius is where the two parts of the curve meet, at exactly 0.5; the outer part
    // then runs from there down to 0.
    EXPECT_EQ(SoftFalloff(rIn, rIn, rOut), 0.5f);
    EXPECT_EQ(SoftFalloff(rOut, rIn, rOut), 0.0f);
    EXPECT_EQ(SoftFalloff(0.5f, rIn, rOut), 0.0f);
    float last = 1.0f;
    // Walks the curve in steps of 0.01 and checks that it never rises; the small allowance covers
    // rounding.
    for (float d = 0; d <= rOut; d += 0.01f) {
        const float w = SoftFalloff(d, rIn, rOut);
        EXPECT_LE(w, last + 1e-6f) << d;
        last = w;
    }
    // Without an inner radius the outer ring starts at 0.5; without any radius nothing.
    EXPECT_FLOAT_EQ(SoftFalloff(0, 0, rOut), 0.5f);
    // With both radii 0 the result is 0 even at distance 0, where a division by the radius would
    // not give a usable number.
    EXPECT_EQ(SoftFalloff(0, 0, 0), 0.0f);
}

TEST_F(SoftWeights, RadiiZeroGiveNoWeightAndNoMark) {
    in.innerRadius = in.outerRadius = 0;
    // The first vertex lies right on the cursor, so even distance 0 earns no weight here.
    AddAtPixels({{150, 150}, {151, 150}, {170, 150}});
    for (float w : Weights()) EXPECT_EQ(w, 0.0f);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(MarkedVertex(0, k));
}

TEST_F(SoftWeights, CursorInnerAndOuterRadius) {
    // On the cursor, on the inner radius, between, on the outer radius, beyond.
    AddAtPixels({{150, 150}, {160, 150}, {150, 175}, {190, 150}, {150, 250}});
    set.objects[0].vertices.items[4].Mark();  // unmarked by the weights
    const std::vector<float> w = Weights();
    ASSERT_EQ(w.size(), 5u);
    EXPECT_FLOAT_EQ(w[0], 1.0f);
    EXPECT_EQ(w[1], 0.5f);
    EXPECT_GT(w[2], 0.0f);
    EXPECT_LT(w[2], 0.5f);
    EXPECT_EQ(w[3], 0.0f);
    EXPECT_EQ(w[4], 0.0f);
    // A mark goes with a weight above 0. The vertex on the outer radius has weight 0 and stays
    // unmarked, and the mark set by hand on the last one is removed.
    const bool marks[] = {true, true, true, false, false};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(MarkedVertex(0, k), marks[k]) << k;
}

TEST_F(SoftWeights, CountingSkipsHiddenDisabledMapperAndLockedObjects) {
    AddAtPixels({{150, 150}, {150, 150}, {150, 150}});
    set.objects[0].vertices.items[1].Hide();
    AddAtPixels({{150, 150}}, "UVMapperDATA");
    AddAtPixels({{150, 150}}, "preset");
    set.objects[2].visual.presetId = 7;  // a preset that is not editable
    // Three vertices less the hidden one leave 2; the mapper object and the locked preset add
    // nothing. The weights have one entry for each counted vertex, not for each vertex in the set.
    EXPECT_EQ(reshaper::CountWeightedVertices(set, VM_FRONT), 2);
    EXPECT_EQ(Weights().size(), 2u);

    // In the UV Mapper view only the mapper object counts.
    qlmViewDescriptor uv = qltest::UVView();
    in.view = &uv;
    // The cursor is put on the mapper's only vertex, so its distance is 0 and its weight 1.
    in.cursor = set.objects[1].vertices.items[0].position;
    const auto w = ComputeSoftWeightsFor(set, in);
    ASSERT_EQ(w->Count(), 1);
    EXPECT_FLOAT_EQ(w->At(0), 1.0f);
    EXPECT_EQ(w->At(1), 0.0f);  // past the end reads nothing
}

TEST_F(SoftWeights, EmptySceneGivesAnEmptyArray) {
    const auto w = ComputeSoftWeightsFor(set, in);
    ASSERT_NE(w, nullptr);
    // No vertices still give an object, not null, and its count of 0 fits the empty set.
    EXPECT_EQ(w->Count(), 0);
    EXPECT_TRUE(w->Fits(&set));
}

TEST_F(SoftWeights, SelectedModeMeasuresFromTheNearestSelectedVertex) {
    in.selectedMode = true;
    in.cursor = AtPixel(view, 0, 0);  // not used in selected mode
    AddAtPixels({{100, 100}, {110, 100}, {300, 300}});
    AddAtPixels({{100, 130}, {200, 200}});
    // Nothing selected: every weight is 0.
    for (float w : Weights()) EXPECT_EQ(w, 0.0f);

    set.objects[1].vertices.items[1].Select();  // at (200, 200)
    set.objects[0].vertices.items[0].Select();  // at (100, 100)
    // The weights run through the objects in order: entries 0 to 2 are the first object's
    // vertices, 3 and 4 the second's. Each is measured to the nearest selected vertex of any
    // object, so a selected vertex gets 1.
    const std::vector<float> w = Weights();
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[0], 1.0f);
    EXPECT_EQ(w[1], 0.5f);  // 10 pixels from (100, 100)
    EXPECT_EQ(w[2], 0.0f);  // far from both
    EXPECT_GT(w[3], 0.0f);  // 30 pixels from (100, 100)
    EXPECT_LT(w[3], 0.5f);
    EXPECT_EQ(w[4], 1.0f);
}

TEST_F(SoftWeights, SelectedModeAtObjectLevelTakesTheObjectsSelection) {
    in.selectedMode = true;
    in.level = LV_OBJECTS;
    AddAtPixels({{100, 100}, {105, 100}});
    AddAtPixels({{300, 300}});
    set.objects[0].Select();
    set.objects[1].vertices.items[0].Select();  // its object is not selected
    const std::vector<float> w = Weights();
    // At object level the computation writes the object's selection into its vertices. The second
    // object is not selected, so its vertex loses the selection it had.
    EXPECT_TRUE(set.objects[0].vertices.items[0].Selected());
    EXPECT_TRUE(set.objects[0].vertices.items[1].Selected());
    EXPECT_FALSE(set.objects[1].vertices.items[0].Selected());
    // The second vertex gets a full 1 although it is 5 pixels from the first, because it now
    // counts as selected itself.
    EXPECT_EQ(w, (std::vector<float>{1.0f, 1.0f, 0.0f}));
}

TEST_F(SoftWeights, WeightsFitOnlyTheSetAndCountTheyWereMadeFor) {
    AddAtPixels({{150, 150}, {152, 150}});
    const auto w = ComputeSoftWeightsFor(set, in);
    EXPECT_TRUE(w->Fits(&set));
    // The copy has the same contents and the same count, so only the identity of the set can tell
    // them apart.
    tObjectSet other(set);
    EXPECT_FALSE(w->Fits(&other));
    set.objects[0].vertices.AddVertex({0, 0, 0}, {0, 0, 1});
    EXPECT_FALSE(w->Fits(&set));
    // The higher index goes first so that the other one is still valid. The count drops from 3 to
    // 1, which again does not fit.
    set.objects[0].vertices.Remove(2);
    set.objects[0].vertices.Remove(1);
    EXPECT_FALSE(w->Fits(&set));
    // One hidden and two new vertices make 3 in the array but 2 counted. Fits compares the counted
    // number, so it can't notice that the vertices themselves were replaced.
    set.objects[0].vertices.items[0].Hide();
    set.objects[0].vertices.AddVertex({0, 0, 0}, {0, 0, 1});
    set.objects[0].vertices.AddVertex({0, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(w->Fits(&set));  // as many counted vertices again
}

// ---- the grid against the pairwise rule ----

struct tRandomScene {
    tObjectSet set;
    qlmViewDescriptor view;
    tSoftInput in;
};

// Builds one scene from the generator. Each draw moves the generator on, so adding, removing or
// reordering one changes this scene and those after it. The view pointer in the input is left for
// the caller to set, since it must point into the caller's own copy.
tRandomScene MakeRandomScene(std::mt19937& rng) {
    tRandomScene s;
    std::uniform_int_distribution<int> pick(0, 99);
    const int viewModes[] = {VM_FRONT, VM_TOP, VM_LEFT, VM_BACK};
    s.view = qltest::MakeView(viewModes[pick(rng) % 4]);
    s.view.scale = std::uniform_real_distribution<float>(20.0f, 400.0f)(rng);
    // Clustered or spread: the spread of the points in scene units.
    const float spread = pick(rng) < 30 ? 0.2f : std::uniform_real_distribution<float>(1.0f, 30.0f)(rng);
    std::normal_distribution<float> coord(0.0f, spread);
    // About 20 percent of scenes select no vertex by this draw, 40 percent select 2 in 100 and 40
    // percent select 40 in 100, so the search meets none, few and many targets.
    const int selectPercent = pick(rng) < 20 ? 0 : (pick(rng) < 50 ? 2 : 40);
    const int objects = 1 + pick(rng) % 4;
    for (int i = 0; i < objects; ++i) {
        tObject o(pick(rng) < 10 ? "UVMapperDATA" : "obj");
        if (pick(rng) < 15) o.Hide();
        if (pick(rng) < 10) o.Disable();
        if (pick(rng) < 30) o.Select();
        // From 0 to 396 vertices, so objects without vertices occur too.
        const int n = pick(rng) * 4;
        for (int k = 0; k < n; ++k) {
            // Some vertices share a spot exactly.
            const tPOINT p = (k > 0 && pick(rng) < 5) ? o.vertices.items[k - 1].position
                                                      : tPOINT{coord(rng), coord(rng), coord(rng)};
            o.vertices.AddVertex(p, {0, 0, 1});
            tNormalVertex& v = o.vertices.items[k];
            if (pick(rng) < selectPercent) v.Select();
            if (pick(rng) < 5) v.Hide();
            if (pick(rng) < 5) v.Disable();
            if (pick(rng) < 20) v.Mark();
        }
        s.set.AddObject(&o);
    }
    s.in.innerRadius = pick(rng) % 60;
    // In about 15 percent of scenes the outer radius is half the inner one, for example 41 gives
    // 20. Otherwise it is 0 to 119 larger, so equal radii can occur as well.
    s.in.outerRadius = pick(rng) < 15 ? s.in.innerRadius / 2 : s.in.innerRadius + pick(rng) % 120;
    s.in.selectedMode = true;
    s.in.level = pick(rng) < 50 ? LV_OBJECTS : LV_VERTICES;
    return s;
}

// Collects the flags of every vertex, hidden ones included, so the comparison also covers the
// marks and selection that the computation writes, which the weights alone would not show.
std::vector<DWORD> VertexFlags(const tObjectSet& set) {
    std::vector<DWORD> out;
    for (int i = 0; i < set.count; ++i)
        for (int k = 0; k < set.objects[i].vertices.count; ++k) out.push_back(set.objects[i].vertices.items[k].flags);
    return out;
}

TEST(SoftWeightsGrid, SameWeightsAndMarksAsThePairwiseRule) {
    // A fixed seed repeats the same scenes on each run with the same standard library; the
    // distributions may give other numbers with another one.
    std::mt19937 rng(20240611);
    int nonTrivial = 0;
    for (int round = 0; round < 150; ++round) {
        tRandomScene s = MakeRandomScene(rng);
        s.in.view = &s.view;
        // The copy is made before either run, because the first run changes flags in its set and
        // the second would start from a different scene.
        tObjectSet pairwiseSet(s.set);
        const auto grid = ComputeSoftWeightsFor(s.set, s.in, tNearestSearch::Grid);
        const auto pairwise = ComputeSoftWeightsFor(pairwiseSet, s.in, tNearestSearch::Pairwise);
        // The floats are compared exactly, without a tolerance: the grid has to arrive at the same
        // nearest distance as the pairwise search, not one close to it.
        ASSERT_EQ(grid->Values(), pairwise->Values()) << "round " << round;
        ASSERT_EQ(VertexFlags(s.set), VertexFlags(pairwiseSet)) << "round " << round;
        for (float w : grid->Values()) nonTrivial += (w > 0.0f && w < 1.0f) ? 1 : 0;
    }
    EXPECT_GT(nonTrivial, 1000);  // the scenes did exercise the falloff
}

}  // namespace
