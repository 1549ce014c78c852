// The reshaper's per-drag work on a million vertices, each beside a bare loop
// over the same vertex array in the same run:
//   - one Move drag event over 1,000,000 picked vertices;
//   - the soft-selection weights of 1,000,000 vertices with 100,000 selected
//     (selected mode: the nearest selected vertex of each, through the grid).
// After the runs the ratios (tool time / bare loop time) are printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "ratio_reporter.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/view.h"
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

BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveDragEvent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftWeights)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.seconds["BM_BareLoop"];
    if (bare > 0) {
        for (const char* name : {"BM_MoveDragEvent", "BM_SoftWeights"})
            if (reporter.seconds.count(name))
                std::printf("%-18s %8.2f x the bare loop over the same %d vertices\n", name,
                            reporter.seconds[name] / bare, kSide * kSide);
    }
    benchmark::Shutdown();
    return 0;
}
