// The reshaper's per-drag work on a million vertices, each beside a plain
// routine over the same data in the same run:
//   - one Move drag event over 1,000,000 picked vertices, beside a bare loop
//     over the same vertex array;
//   - the soft-selection weights of 1,000,000 vertices with 100,000 selected
//     (selected mode: the nearest selected vertex of each, through the grid),
//     beside a plain nearest-point search over the same points (the
//     selected vertices bucketed into square cells, each other vertex's
//     nearest within the outer radius found ring by ring around its cell);
//   - Break at vertex level of every vertex of a grid of 500 x 500 quads
//     (a million triangles), beside the plain Break of the same tables (its
//     result checked against the tool's byte for byte before it is timed),
//     each on a copy of the mesh made with the clock stopped, and beside a
//     bare copy of the same mesh, a floor.
// After the runs the ratios (tool time / bare loop time) are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dravel/big_block.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/table_room.h"
#include "dravel/view.h"
#include "ratio_reporter.h"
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
    reshaper::MovePress(reshaper::ReadEvent(&p));  // the press, without its undo step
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

// The plain nearest-point search: the selected vertices' (x, y) bucketed
// into square cells (about two points a cell, compressed rows), then for
// every other vertex the nearest of them within the outer radius, found
// ring by ring of cells around its own until no nearer point can follow.
void BM_NearestSearch(benchmark::State& state) {
    const tObject& o = Sheet().objects[0];
    const float reach = 40.0f / 100.0f;  // the outer radius in scene units (100 pixels per unit)
    for (auto _ : state) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        int selected = 0;
        for (int i = 0; i < o.vertices.count; ++i) {
            const tNormalVertex& v = o.vertices.items[i];
            if (!v.Selected()) continue;
            ++selected;
            lo[0] = std::min(lo[0], v.position.x), lo[1] = std::min(lo[1], v.position.y);
            hi[0] = std::max(hi[0], v.position.x), hi[1] = std::max(hi[1], v.position.y);
        }
        const float side = std::max(
            1e-6f, std::sqrt(2.0f * (hi[0] - lo[0] + 1e-6f) * (hi[1] - lo[1] + 1e-6f) / float(std::max(selected, 1))));
        const int w = int((hi[0] - lo[0]) / side) + 1, h = int((hi[1] - lo[1]) / side) + 1;
        auto column = [&](float x) { return std::clamp(int(std::floor((x - lo[0]) / side)), 0, w - 1); };
        auto row = [&](float y) { return std::clamp(int(std::floor((y - lo[1]) / side)), 0, h - 1); };
        std::vector<int> start(size_t(w) * size_t(h) + 1, 0);
        for (int i = 0; i < o.vertices.count; ++i) {
            const tNormalVertex& v = o.vertices.items[i];
            if (v.Selected()) ++start[size_t(row(v.position.y)) * size_t(w) + size_t(column(v.position.x)) + 1];
        }
        for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        std::vector<int> fill(start.begin(), start.end() - 1);
        std::vector<tPOINT> points(size_t(start.back()));
        for (int i = 0; i < o.vertices.count; ++i) {
            const tNormalVertex& v = o.vertices.items[i];
            if (v.Selected())
                points[size_t(fill[size_t(row(v.position.y)) * size_t(w) + size_t(column(v.position.x))]++)] =
                    v.position;
        }
        std::vector<float> distance(size_t(o.vertices.count), 0.0f);
        const int rings = int(reach / side) + 1;
        for (int i = 0; i < o.vertices.count; ++i) {
            const tNormalVertex& v = o.vertices.items[i];
            if (v.Selected()) continue;
            const int cx = column(v.position.x), cy = row(v.position.y);
            float best = reach * reach;
            bool found = false;
            for (int r = 0; r <= rings; ++r) {
                for (int y = cy - r; y <= cy + r; ++y) {
                    if (y < 0 || y >= h) continue;
                    const bool edge = y == cy - r || y == cy + r;
                    for (int x = cx - r; x <= cx + r; x += edge ? 1 : 2 * r) {
                        if (x >= 0 && x < w) {
                            const size_t k = size_t(y) * size_t(w) + size_t(x);
                            for (int m = start[k]; m < start[k + 1]; ++m) {
                                const float dx = points[size_t(m)].x - v.position.x;
                                const float dy = points[size_t(m)].y - v.position.y;
                                const float d = dx * dx + dy * dy;
                                if (d < best) best = d, found = true;
                            }
                        }
                        if (r == 0) break;
                    }
                }
                // Every cell of the next ring lies at least r cells away.
                const float beyond = float(r) * side;
                if (found && best <= beyond * beyond) break;
            }
            distance[size_t(i)] = found ? std::sqrt(best) : -1.0f;
        }
        benchmark::DoNotOptimize(distance.data());
    }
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

// Break of every marked vertex written the simplest fast way over the same
// tables: the corners of each vertex counted, the vertex table written once
// (its room not filled with defaults first) with each vertex's copies after
// the old vertices, vertex after vertex, and every corner after a vertex's
// first sent to the next of its copies.
void PlainBreak(tObject& o) {
    const int n = o.vertices.count;
    // Per vertex its corners; once the copies are placed, the index of its
    // next copy, negative until its first corner is met.
    std::vector<int, BigBlockAllocator<int>> slot(size_t(n), 0);
    for (int f = 0; f < o.faces.count; ++f)
        for (const int v : o.faces.items[f].vertexIndex) ++slot[size_t(v)];
    int extra = 0;
    for (const int c : slot) extra += c > 1 ? c - 1 : 0;
    tVertexTable fresh;
    InitForOverwrite(fresh, n + extra);
    int next = n;
    for (int i = 0; i < n; ++i) {
        tNormalVertex v = o.vertices.items[i];
        v.UnSelect();
        v.UnMark();
        new (&fresh.items[i]) tNormalVertex(v);
        const int copies = slot[size_t(i)] - 1;
        slot[size_t(i)] = -next;
        for (int k = 0; k < copies; ++k) new (&fresh.items[next++]) tNormalVertex(v);
    }
    for (int f = 0; f < o.faces.count; ++f)
        for (int& v : o.faces.items[f].vertexIndex) {
            int& copy = slot[size_t(v)];
            if (copy < 0)
                copy = -copy;
            else
                v = copy++;
        }
    o.vertices = std::move(fresh);
    o.requireFlags = RQ_REBUILD;
}

// The plain Break's tables and the tool's, byte for byte.
bool SameAsTool(const tObject& grid) {
    tObject tool = grid, plain = grid;
    reshaper::BreakVertices(tool, {1, 0});
    PlainBreak(plain);
    const auto same = [](const auto& a, const auto& b) {
        return a.count == b.count && std::memcmp(a.items, b.items, sizeof(*a.items) * size_t(a.count)) == 0;
    };
    return same(tool.vertices, plain.vertices) && same(tool.faces, plain.faces) &&
           tool.requireFlags == plain.requireFlags;
}

void BM_GridCopy(benchmark::State& state) {
    const tObject& grid = Grid();  // built before the timing starts
    for (auto _ : state) {
        tObject o = grid;
        benchmark::DoNotOptimize(o.vertices.items);
    }
}

// `work` over a fresh copy of the grid in every iteration; the copy is
// made, and the result freed, with the clock stopped.
template <class Work>
void OnCopies(benchmark::State& state, const tObject& grid, Work work) {
    for (auto _ : state) {
        state.PauseTiming();
        auto o = std::make_unique<tObject>(grid);
        state.ResumeTiming();
        work(*o);
        benchmark::DoNotOptimize(o->vertices.items);
        state.PauseTiming();
        o.reset();
        state.ResumeTiming();
    }
}

void BM_PlainBreak(benchmark::State& state) {
    const tObject& grid = Grid();
    if (!SameAsTool(grid)) {
        state.SkipWithError("the plain Break differs from the tool's");
        return;
    }
    OnCopies(state, grid, PlainBreak);
}

void BM_BreakVertices(benchmark::State& state) {
    OnCopies(state, Grid(), [](tObject& o) { benchmark::DoNotOptimize(reshaper::BreakVertices(o, {1, 0})); });
}

BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveDragEvent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftWeights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBreak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakVertices)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsteady::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("BM_NearestSearch", {"BM_SoftWeights"}, 18,
                         "the plain nearest-point search over the same " + std::to_string(kSide * kSide) +
                             " vertices (" + std::to_string(kSide * kSide / kSelectEvery) + " selected)");
    reporter.PrintRatios("BM_BareLoop", {"BM_MoveDragEvent"}, 18,
                         "the bare loop over the same " + std::to_string(kSide * kSide) + " vertices");
    reporter.PrintRatios("BM_PlainBreak", {"BM_BreakVertices"}, 18,
                         "the plain Break of the same " + std::to_string(2 * kGrid * kGrid) +
                             " triangles (checked against the tool's tables byte for byte)");
    reporter.PrintRatios("BM_GridCopy", {"BM_BreakVertices", "BM_PlainBreak"}, 18,
                         "a bare copy of the same mesh (a floor: Break writes more than it copies)");
    benchmark::Shutdown();
    return 0;
}
