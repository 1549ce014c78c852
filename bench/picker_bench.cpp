// Separated selection on a sheet of about a million triangles (one connected
// group, grown from one marked face or vertex), beside a plain adjacency
// build over the same faces in the same run (the faces of every vertex in
// compressed rows: counted, summed, filled), the least a flood over the mesh
// needs; the ratios are printed after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "dravel/object.h"
#include "picker/logic/flood.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 709;  // kSide x kSide vertices: 2 * 708^2 = 1,002,528 faces

tObject& Sheet() {
    static tObject o = [] {
        tObject s("sheet");
        s.vertices.Init(kSide * kSide, 0);
        for (int i = 0; i < s.vertices.count; ++i)
            s.vertices.items[i].position = {(i % kSide) * 0.01f, (i / kSide) * 0.01f, 0};
        s.faces.Init(2 * (kSide - 1) * (kSide - 1), 0);
        int f = 0;
        for (int y = 0; y + 1 < kSide; ++y) {
            for (int x = 0; x + 1 < kSide; ++x) {
                const int a = y * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
                s.faces.items[f++].MakeFace(a, b, c);
                s.faces.items[f++].MakeFace(c, b, d);
            }
        }
        return s;
    }();
    return o;
}

// The plain adjacency build: row v lists the faces with corner v.
void BM_AdjacencyBuild(benchmark::State& state) {
    const tObject& o = Sheet();
    for (auto _ : state) {
        const int n = o.vertices.count;
        std::vector<int> start(size_t(n) + 1, 0);
        for (int i = 0; i < o.faces.count; ++i)
            for (int c : o.faces.items[i].vertexIndex) ++start[size_t(c) + 1];
        for (int v = 0; v < n; ++v) start[size_t(v) + 1] += start[size_t(v)];
        std::vector<int> fill(start.begin(), start.end() - 1);
        std::vector<int> items(size_t(start.back()));
        for (int i = 0; i < o.faces.count; ++i)
            for (int c : o.faces.items[i].vertexIndex) items[size_t(fill[size_t(c)]++)] = i;
        benchmark::DoNotOptimize(items.data());
        benchmark::ClobberMemory();
    }
}

void BM_SeparatedFaces(benchmark::State& state) {
    tObject& o = Sheet();
    for (auto _ : state) {
        o.faces.items[o.faces.count / 2].Mark();
        picker::FloodFaces(o, false, false);
        benchmark::ClobberMemory();
    }
}

void BM_SeparatedVertices(benchmark::State& state) {
    tObject& o = Sheet();
    for (auto _ : state) {
        o.vertices.items[o.vertices.count / 2].Mark();
        picker::FloodVertices(o, false, false);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_AdjacencyBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeparatedFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeparatedVertices)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsteady::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(
        "BM_AdjacencyBuild", {"BM_SeparatedFaces", "BM_SeparatedVertices"}, 22,
        "the plain vertex-to-face adjacency build of the same " + std::to_string(Sheet().faces.count) + " faces");
    benchmark::Shutdown();
    return 0;
}
