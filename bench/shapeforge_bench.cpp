// Shapeforge's builders on a million faces, each beside a bare fill of the
// same arrays in the same run: Revolution (a closed 500-vertex spline in
// 1000 segments), Flat (a 706 x 706 step grid), and Unite Selection welding
// 500,000 selected vertex pairs.  The ratios (tool time / bare fill time)
// are printed after the runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/view.h"
#include "ratio_reporter.h"
#include "sdk/requests.h"
#include "shapeforge/logic/object_tools.h"
#include "shapeforge/logic/surfaces.h"

namespace {

// Every tool run has a twin that goes through BareFill with the tool's array sizes, so a change to
// a count here must reach both sides. Each round works on a fresh tObjectSet, and the tool runs
// end in an error if their result check fails. The reporter gathers the times while the benchmarks
// run, and main then looks them up by function name to divide them. A closed spline of 500
// vertices has 500 edges, so 1000 segments of two triangles per edge give 1,000,000 faces.
constexpr int kSplineVertices = 500, kSegments = 1000;  // 1,000,000 faces
constexpr int kGridSteps = 706;                         // 999,698 faces
constexpr int kPairs = 500000;

// The name dialog answered with OK and the step counts of the run.
uintptr_t Request(DWORD code, uintptr_t, uintptr_t, uintptr_t a4, uintptr_t a5) {
    if (code != SR_NAME_OBJECT) return 0;
    // One callback serves both builders: a request with only a4 gets 1000 segments, one that also
    // passes a5 gets 706 in both.
    if (a4) *reinterpret_cast<int*>(a4) = a5 ? kGridSteps : kSegments;
    if (a5) *reinterpret_cast<int*>(a5) = kGridSteps;
    return IDOK;
}

qlmViewDescriptor FrontView() {
    qlmViewDescriptor v = {};
    InitViewDescriptor(&v, VM_FRONT, "Front");
    // Set after InitViewDescriptor, so that call cannot overwrite the camera.
    v.engineState.cameraFrom = {0, 0, 3};
    v.engineState.cameraAt = {0, 0, 0};
    return v;
}

// The arrays of an object of that size written in plain loops.
void BareFill(tObjectSet& set, int vertices, int faces) {
    tObject o("bare", vertices, faces);
    for (int i = 0; i < vertices; ++i) o.vertices.items[i].MakeVertex({i * 0.001f, 1.0f, 0.5f}, {0, 0, 0});
    // The remainder keeps corners in range when faces outnumber vertices: with 500,000 vertices,
    // face 499,999 gets corners 499999, 0 and 1. The vertex count must not be zero if there are
    // faces.
    for (int f = 0; f < faces; ++f) o.faces.items[f].MakeFace(f % vertices, (f + 1) % vertices, (f + 2) % vertices);
    set.AddObjectMove(std::move(o));
}

void BM_Revolution(benchmark::State& state) {
    tSplines splines;
    tVertReference* s = splines.CreateNewSpline();
    for (int i = 0; i < kSplineVertices; ++i) {
        // The last point, i = 499, stops at 359.28 degrees, so no point repeats the first; the
        // closed flag supplies the joining edge.
        const double a = 2 * M_PI * i / kSplineVertices;
        s->AddVertex(tPOINT{static_cast<float>(2 + 0.5 * std::cos(a)), static_cast<float>(0.5 * std::sin(a)), 0});
    }
    s->closed = 1;
    const qlmViewDescriptor view = FrontView();
    for (auto _ : state) {
        tObjectSet set;
        const int i = shapeforge::BuildRevolutionSurface(&set, s, {0, 0, 0}, &view, Request);
        // The index is tested first, so a failed build never reaches into set.objects.
        if (i < 0 || set.objects[i].faces.count != 2 * kSplineVertices * kSegments) state.SkipWithError("not built");
        benchmark::DoNotOptimize(set.objects);
    }
}
BENCHMARK(BM_Revolution)->Unit(benchmark::kMillisecond);

void BM_RevolutionBareFill(benchmark::State& state) {
    for (auto _ : state) {
        tObjectSet set;
        BareFill(set, kSplineVertices * kSegments, 2 * kSplineVertices * kSegments);
        benchmark::DoNotOptimize(set.objects);
    }
}
BENCHMARK(BM_RevolutionBareFill)->Unit(benchmark::kMillisecond);

void BM_Flat(benchmark::State& state) {
    const qlmViewDescriptor view = FrontView();
    for (auto _ : state) {
        tObjectSet set;
        if (shapeforge::BuildFlatSurface(&set, {-1, 1, 0}, {1, -1, 0}, &view, Request) < 0)
            state.SkipWithError("not built");
        benchmark::DoNotOptimize(set.objects);
    }
}
BENCHMARK(BM_Flat)->Unit(benchmark::kMillisecond);

void BM_FlatBareFill(benchmark::State& state) {
    // 706 steps lie between the two borders, which gives 708 vertices and 707 cells a side:
    // 501,264 vertices and 2 * 707 * 707 = 999,698 faces.
    constexpr int side = kGridSteps + 2, cells = kGridSteps + 1;
    for (auto _ : state) {
        tObjectSet set;
        BareFill(set, side * side, 2 * cells * cells);
        benchmark::DoNotOptimize(set.objects);
    }
}
BENCHMARK(BM_FlatBareFill)->Unit(benchmark::kMillisecond);

// 2 * kPairs vertices, each pair at one position, every vertex selected;
// a strip of faces over them.
const tObject& PairedMesh() {
    // Built on the first call only and kept, so later calls cost nothing.
    static const tObject mesh = [] {
        tObject o("pairs", 2 * kPairs, kPairs - 2);
        for (int k = 0; k < kPairs; ++k) {
            // Pairs sit on a 1000 x 500 grid, pair 1234 at (234, 1, 0), so no two pairs share a
            // position and each can weld only within itself.
            const tPOINT p = {static_cast<float>(k % 1000), static_cast<float>(k / 1000), 0};
            for (int j = 0; j < 2; ++j) {
                o.vertices.items[2 * k + j].MakeVertex(p, {0, 0, 1});
                o.vertices.items[2 * k + j].Select();
            }
        }
        // Corners come from pairs f, f + 1 and f + 2 (face 0 uses vertices 1, 2 and 4), so they
        // stay three different vertices after the weld.
        for (int f = 0; f + 2 < kPairs; ++f) o.faces.items[f].MakeFace(2 * f + 1, 2 * f + 2, 2 * f + 4);
        o.Mark();
        return o;
    }();
    return mesh;
}

void BM_UniteWeld(benchmark::State& state) {
    const tObject& mesh = PairedMesh();
    for (auto _ : state) {
        // The weld uses up its input, so each round needs an unwelded mesh; adding it is kept off
        // the clock.
        state.PauseTiming();
        tObjectSet set;
        set.AddObject(&mesh);
        state.ResumeTiming();
        long target = 0;
        shapeforge::UniteSelectedVertices(set, target, nullptr, true);
        if (set.objects[0].vertices.count != kPairs) state.SkipWithError("not welded");
        benchmark::DoNotOptimize(set.objects);
    }
}
BENCHMARK(BM_UniteWeld)->Unit(benchmark::kMillisecond);

void BM_UniteBareFill(benchmark::State& state) {
    for (auto _ : state) {
        tObjectSet set;
        // Sized as the mesh before the weld, 1,000,000 vertices, not the 500,000 left after it.
        BareFill(set, 2 * kPairs, kPairs - 2);
        benchmark::DoNotOptimize(set.objects);
    }
}
BENCHMARK(BM_UniteBareFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsteady::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* what, const char* tool, const char* bare) {
        const double t = reporter.seconds[tool], b = reporter.seconds[bare];
        // Without a positive time for both names the line is left out, which also avoids dividing
        // by zero.
        if (t > 0 && b > 0) std::printf("%s / bare fill: %.1f%s\n", what, t / b, reporter.Note(tool, bare).c_str());
    };
    ratio("Revolution", "BM_Revolution", "BM_RevolutionBareFill");
    ratio("Flat", "BM_Flat", "BM_FlatBareFill");
    ratio("Unite Selection weld", "BM_UniteWeld", "BM_UniteBareFill");
    benchmark::Shutdown();
    return 0;
}
