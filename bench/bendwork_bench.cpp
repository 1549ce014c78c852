// bendwork's work that grows with the mesh, each beside a plain standard
// routine over the same data in the same run:
//   - the Faces Reorder order of 1,000,000 face keys (the selection-sort
//     order through the segment tree) beside std::stable_sort of the keys;
//   - the Auto Vertex Uniter's groups of 1,000,000 vertices (a sheet with a
//     twin at every other vertex) beside std::sort of the same vertices'
//     grid cell keys (three 64-bit cell numbers each, cells as wide as the
//     uniter makes them).
// After the runs the ratios are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bendwork/logic/faces_reorder.h"
#include "bendwork/logic/uniter.h"
#include "ratio_reporter.h"

namespace {

constexpr int kCount = 1000000;

const std::vector<float>& Keys() {
    static const std::vector<float> keys = [] {
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(0, 5);
        std::vector<float> k(kCount);
        for (float& v : k) v = u(rng);
        return k;
    }();
    return keys;
}

const tVertexTable& Sheet() {
    static const tVertexTable table = [] {
        tVertexTable t;
        const int side = 1000;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                // Pairs: an even vertex and its odd neighbour 0.001 away.
                const float x = float(i / 2) * 0.02f + float(i % 2) * 0.001f;
                t.AddVertex(tPOINT{x, float(j) * 0.02f, 0}, tPOINT{0, 0, 1});
            }
        return t;
    }();
    return table;
}

void BM_StableSortKeys(benchmark::State& state) {
    Keys();  // built before the timing starts
    for (auto _ : state) {
        std::vector<int> order(kCount);
        std::iota(order.begin(), order.end(), 0);
        const std::vector<float>& k = Keys();
        std::stable_sort(order.begin(), order.end(), [&k](int a, int b) { return k[size_t(a)] < k[size_t(b)]; });
        benchmark::DoNotOptimize(order.data());
    }
}

void BM_ReorderOrder(benchmark::State& state) {
    Keys();
    for (auto _ : state) {
        std::vector<int> order = bendwork::SelectionSortOrder(Keys());
        benchmark::DoNotOptimize(order.data());
    }
}

constexpr float kDistance = 0.005095f;

struct CellKey {
    int64_t x, y, z;
    bool operator<(const CellKey& o) const { return x != o.x ? x < o.x : y != o.y ? y < o.y : z < o.z; }
};

// The sheet's cell keys as the uniter's grid numbers its cells.
const std::vector<CellKey>& CellKeys() {
    static const std::vector<CellKey> keys = [] {
        const tVertexTable& t = Sheet();
        const double cell = double(kDistance) * 1.0001;
        auto of = [cell](float c) { return int64_t(std::floor(double(c) / cell)); };
        std::vector<CellKey> k(size_t(t.count));
        for (int i = 0; i < t.count; ++i)
            k[size_t(i)] = {of(t.items[i].position.x), of(t.items[i].position.y), of(t.items[i].position.z)};
        return k;
    }();
    return keys;
}

void BM_SortCellKeys(benchmark::State& state) {
    CellKeys();
    for (auto _ : state) {
        std::vector<CellKey> k = CellKeys();
        std::sort(k.begin(), k.end());
        benchmark::DoNotOptimize(k.data());
    }
}

void BM_UniterGroups(benchmark::State& state) {
    Sheet();
    for (auto _ : state) {
        bendwork::tUniterGroups g = bendwork::FindUniterGroups(Sheet(), kDistance, 15);
        benchmark::DoNotOptimize(g.group.data());
    }
}

BENCHMARK(BM_StableSortKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReorderOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCellKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniterGroups)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsteady::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::pair<const char*, const char*> pairs[] = {{"BM_ReorderOrder", "BM_StableSortKeys"},
                                                         {"BM_UniterGroups", "BM_SortCellKeys"}};
    for (const auto& [tool, base] : pairs)
        reporter.PrintRatios(base, {tool}, 16,
                             std::string(base) + " over the same " + std::to_string(kCount) + " items");
    benchmark::Shutdown();
    return 0;
}
