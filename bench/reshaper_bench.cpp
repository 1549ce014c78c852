// The reshaper's per-drag work on a million vertices, each beside a bare loop
// over the same vertex array in the same run:
//   - one Move drag event over 1,000,000 picked vertices;
//   - the soft-selection weights of 1,000,000 vertices with 100,000 selected
//     (selected mode: the nearest selected vertex of each, through the grid);
//   - Break at vertex level of every vertex of a grid of 500 x 500 quads
//     (a million triangles), beside a bare copy of the same mesh.
// After the runs the ratios (tool time / bare loop time) are printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "ratio_reporter.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "reshaper/logic/break_tool.h"
#include "reshaper/logic/drag_state.h"
#include "reshaper/logic/move_tool.h"
#include "reshaper/logic/soft_weights.h"

namespace {

constexpr int kSide = 1000;  // a kSide x kSide sheet of vertices
constexpr int kSelectEvery = 10;

// One object of kSide * kSide vertices, 0.01 apart (one pixel at the view's
// 100 pixels per unit), every vertex marked and every tenth selected.
tObjectSet& Sheet() {
    static tObjectSet set = [] {
        tObjectSet s;
        tObject o("sheet");
        o.vertices.Init(kSide * kSide, 0);
        for (int i = 0; i < o.vertices.count; ++i) {
            tNormalVertex& v = o.vertices.items[i];
            v.position = {(i % kSide) * 0.01f - 5.0f, (i / kSide) * 0.01f - 5.0f, 0.0f};
            v.normal = {0, 0, 1};
            v.Mark();
            if (i % kSelectEvery == 0) v.Select();
        }
        o.Mark();
        s.AddObject(&o);
        return s;
    }();
    return set;
}

qlmViewDescriptor FrontView() {
    qlmViewDescriptor v;
    InitViewDescriptor(&v, VM_FRONT, "Front");
    v.offset[0] = v.offset[1] = -5.0f;
    return v;
}

// The bare loop: every vertex of the sheet touched once.
void BM_BareLoop(benchmark::State& state) {
    tObject& o = Sheet().objects[0];
    const tPOINT d = {1e-6f, 0, 0};
    for (auto _ : state) {
        for (int i = 0; i < o.vertices.count; ++i) o.vertices.items[i].position += d;
        benchmark::ClobberMemory();
    }
}

void BM_MoveDragEvent(benchmark::State& state) {
    tObjectSet& set = Sheet();
    qlmViewDescriptor view = FrontView();
    tPOINT cursor = {0, 0, 0}, previous = {0, 0, 0}, press = {0, 0, 0};
    POINT mouse = {500, 500};
    int keys = 1;
    float cell1 = 0, cell2 = 0;
    tProcParams p = {};
    p.size = sizeof p;
    p.objectSet = &set;
    p.view = &view;
    p.mousePoint = &mouse;
    p.keyFlags = &keys;
    p.cursorPoint = &cursor;
    p.previousPoint = &previous;
    p.pressPoint = &press;
    p.dragValue1 = &cell1;
    p.dragValue2 = &cell2;
    CurrentState.SetLevel(LV_VERTICES);
    CurrentState.SetEditMode(EM_VIEW_PLANE);
    CurrentState.SetMode(0);
    reshaper::MoveButtonDown(&p);  // no undo stack: no snapshot
    for (auto _ : state) {
        cursor.x += 1e-6f;
        benchmark::DoNotOptimize(reshaper::MoveDrag(&p));
        previous = cursor;
    }
    reshaper::ReleaseDragState(&set);
}

void BM_SoftWeights(benchmark::State& state) {
    tObjectSet& set = Sheet();
    qlmViewDescriptor view = FrontView();
    reshaper::tSoftInput in;
    in.view = &view;
    in.innerRadius = 10;
    in.outerRadius = 40;
    in.selectedMode = true;
    in.level = LV_VERTICES;
    for (auto _ : state) benchmark::DoNotOptimize(reshaper::ComputeSoftWeightsFor(set, in));
}

constexpr int kGrid = 500;  // quads per side of the Break mesh

// Every vertex marked; every inner vertex is used by six corners.
const tObject& Grid() {
    static const tObject grid = [] {
        tObject o("grid");
        o.vertices.Init((kGrid + 1) * (kGrid + 1), 0);
        for (int i = 0; i < o.vertices.count; ++i) {
            o.vertices.items[i].position = {float(i % (kGrid + 1)), float(i / (kGrid + 1)), 0};
            o.vertices.items[i].Mark();
        }
        o.faces.Init(2 * kGrid * kGrid, 0);
        int f = 0;
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x) {
                const int a = y * (kGrid + 1) + x;
                o.faces.items[f++].MakeFace(a, a + 1, a + kGrid + 2);
                o.faces.items[f++].MakeFace(a, a + kGrid + 2, a + kGrid + 1);
            }
        return o;
    }();
    return grid;
}

void BM_GridCopy(benchmark::State& state) {
    for (auto _ : state) {
        tObject o = Grid();
        benchmark::DoNotOptimize(o.vertices.items);
    }
}

void BM_BreakVertices(benchmark::State& state) {
    for (auto _ : state) {
        tObject o = Grid();
        benchmark::DoNotOptimize(reshaper::BreakVertices(o, {1, 0}));
    }
}

BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveDragEvent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftWeights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakVertices)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("BM_BareLoop", {"BM_MoveDragEvent", "BM_SoftWeights"}, 18,
                         "the bare loop over the same " + std::to_string(kSide * kSide) + " vertices");
    reporter.PrintRatios("BM_GridCopy", {"BM_BreakVertices"}, 18,
                         "a bare copy of the same " + std::to_string(2 * kGrid * kGrid) + " triangles");
    benchmark::Shutdown();
    return 0;
}
