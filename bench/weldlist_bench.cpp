// The welded-vertex list filling a million corners of a mesh (a quarter
// million distinct vertices), beside a bare copy of the same keys into an
// array in the same run.  The ratio (list time / copy time) is printed after
// the runs; the list stays linear, so the ratio does not grow with the mesh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "filtercommon/weldlist.h"
#include "ratio_reporter.h"

namespace {

constexpr int kCorners = 1000000, kVertices = 250000;

const std::vector<sWeldKey>& Corners() {
    static const std::vector<sWeldKey> corners = [] {
        std::vector<sWeldKey> c(kCorners);
        for (int i = 0; i < kCorners; ++i) {
            const float v = static_cast<float>((static_cast<long long>(i) * 7919) % kVertices);
            c[i] = {{v * 0.01f, -v, 3.0f, 0, 1, 0, v / kVertices, 1.0f - v / kVertices}};
        }
        return c;
    }();
    return corners;
}

void BM_WeldCorners(benchmark::State& state) {
    const std::vector<sWeldKey>& corners = Corners();
    for (auto _ : state) {
        CVertexWeldList list;
        for (const sWeldKey& k : corners) {
            const float* f = k.value;
            if (list.Find(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]) < 0)
                list.Add(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
        }
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_WeldCorners)->Unit(benchmark::kMillisecond);

void BM_CopyCorners(benchmark::State& state) {
    const std::vector<sWeldKey>& corners = Corners();
    for (auto _ : state) {
        std::vector<sWeldKey> copy;
        for (const sWeldKey& k : corners) copy.push_back(k);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyCorners)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsteady::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double weld = reporter.seconds["BM_WeldCorners"], copy = reporter.seconds["BM_CopyCorners"];
    if (weld > 0 && copy > 0)
        std::printf("weld list / copy: %.1f%s\n", weld / copy,
                    reporter.Note("BM_WeldCorners", "BM_CopyCorners").c_str());
    benchmark::Shutdown();
    return 0;
}
