// One snapping mouse move over a million vertices, beside a bare pass over
// the same vertex and face arrays in the same run:
//   - the first move in a view (the cache of projected points is made);
//   - a move over the unchanged view and scene (the cache is checked and
//     used), for vertex and for edge snapping;
//   - for comparison, the vertex search done plainly: every corner of every
//     face projected on the move.
// After the runs the ratios (move time / bare pass time) are printed.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "dravel/objectset.h"
#include "dravel/view.h"
#include "magnet/logic/snap_target.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 1000;  // a kSide x kSide sheet of vertices

// One object of kSide * kSide vertices 0.01 apart (one pixel at 100 pixels
// per unit) and two triangles per square, all facing the Front view.
tObjectSet& Sheet() {
    static tObjectSet set = [] {
        tObjectSet s;
        tObject o("sheet", kSide * kSide, 2 * (kSide - 1) * (kSide - 1));
        for (int i = 0; i < o.vertices.count; ++i)
            o.vertices.items[i].MakeVertex({(i % kSide) * 0.01f - 5.0f, (i / kSide) * 0.01f - 5.0f, 0.0f}, {0, 0, 1});
        int f = 0;
        for (int y = 0; y + 1 < kSide; ++y)
            for (int x = 0; x + 1 < kSide; ++x) {
                const int a = y * kSide + x;
                o.faces.items[f++].MakeFace(a, a + kSide, a + 1);
                o.faces.items[f++].MakeFace(a + 1, a + kSide, a + kSide + 1);
            }
        s.AddObject(&o);
        return s;
    }();
    return set;
}

qlmViewDescriptor FrontView() {
    qlmViewDescriptor v;
    InitViewDescriptor(&v, VM_FRONT, "Front");
    v.scale = 100.0f;
    v.offset[0] = v.offset[1] = -5.0f;
    v.rect = {0, 0, 1000, 1000};
    return v;
}

magnet::tSnapEvent Move(tObjectSet& set, const qlmViewDescriptor& view) {
    magnet::tSnapEvent e;
    e.objects = &set;
    e.view = &view;
    e.mouse = {500, 500};
    e.cursor = ConvertFromScreenF(500.4f, 500.3f, &view);
    e.previous = e.cursor;
    e.radius = 5;
    return e;
}

magnet::tSnapFlags Kind(bool edge) {
    magnet::tSnapFlags f;
    f.vertex = !edge;
    f.edge = edge;
    return f;
}

// The bare pass: every vertex position and every face's corners read once.
void BM_BarePass(benchmark::State& state) {
    const tObject& o = Sheet().objects[0];
    for (auto _ : state) {
        float sum = 0;
        long long corners = 0;
        for (int i = 0; i < o.vertices.count; ++i) sum += o.vertices.items[i].position.x;
        for (int f = 0; f < o.faces.count; ++f) corners += o.faces.items[f].vertexIndex[0];
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(corners);
    }
}

// The first move of a drag: the cache is made afresh each time.
void SnapFirstMove(benchmark::State& state, bool edge) {
    tObjectSet& set = Sheet();
    const qlmViewDescriptor view = FrontView();
    magnet::tProjectionCache cache;
    tPOINT target;
    for (auto _ : state) {
        cache.Clear();
        benchmark::DoNotOptimize(magnet::FindSnapTarget(Move(set, view), Kind(edge), cache, &target));
    }
}
void BM_VertexSnapFirstMove(benchmark::State& state) { SnapFirstMove(state, false); }
void BM_EdgeSnapFirstMove(benchmark::State& state) { SnapFirstMove(state, true); }

void BM_PlainVertexMove(benchmark::State& state) {
    const tObject& o = Sheet().objects[0];
    const qlmViewDescriptor view = FrontView();
    const magnet::tSnapEvent e = Move(Sheet(), view);
    const tPOINT r = ConvertFromScreen(e.mouse.x, e.mouse.y, &view);
    for (auto _ : state) {
        float best = 20.0f;
        const tNormalVertex* found = nullptr;
        for (int f = 0; f < o.faces.count; ++f) {
            const int* c = o.faces.items[f].vertexIndex;
            const tVertexTable& vt = o.vertices;
            if (!IsFaceVisible(vt.items[c[0]].position, vt.items[c[1]].position, vt.items[c[2]].position, &view))
                continue;
            for (int k = 0; k < 3; ++k) {
                const tNormalVertex& v = vt.items[c[k]];
                if (v.Marked() || !magnet::VertexHitTest(v.position, e.mouse, view, e.radius)) continue;
                const float d = Dist3D(r, v.position);
                if (d * view.scale <= best * view.scale && d * view.scale <= e.radius) {
                    best = d;
                    found = &v;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

void SnapCachedMove(benchmark::State& state, bool edge) {
    tObjectSet& set = Sheet();
    const qlmViewDescriptor view = FrontView();
    magnet::tProjectionCache cache;
    tPOINT target;
    magnet::FindSnapTarget(Move(set, view), Kind(edge), cache, &target);
    for (auto _ : state) benchmark::DoNotOptimize(magnet::FindSnapTarget(Move(set, view), Kind(edge), cache, &target));
    if (cache.Builds() != 1) state.SkipWithError("the cache was made again");
}
void BM_VertexSnapCachedMove(benchmark::State& state) { SnapCachedMove(state, false); }
void BM_EdgeSnapCachedMove(benchmark::State& state) { SnapCachedMove(state, true); }

BENCHMARK(BM_BarePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexSnapFirstMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdgeSnapFirstMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainVertexMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexSnapCachedMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdgeSnapCachedMove)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsteady::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("BM_BarePass",
                         {"BM_VertexSnapFirstMove", "BM_EdgeSnapFirstMove", "BM_VertexSnapCachedMove",
                          "BM_EdgeSnapCachedMove", "BM_PlainVertexMove"},
                         24, "the bare pass over the same " + std::to_string(kSide * kSide) + " vertices");
    benchmark::Shutdown();
    return 0;
}
