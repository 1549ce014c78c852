// The compressed save of scenes from ten thousand to about a million
// triangles, each beside single-thread compress2 at level 9 of the same
// payload in the same run.  The save deflates on worker threads, so both
// sides measure the process's CPU time beside the wall-clock time: the
// ratios, one line a size, give both (the CPU one compares the work done).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/scenefile/scene_file.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "ratio_reporter.h"
#include "sdk/levels.h"
#include "wavy_grid_scene.h"

namespace {

using Scene = WavyScene;

std::unique_ptr<Scene> MakeScene(int objects, int grid) { return MakeWavyGrids<Scene>(objects, grid); }

// The sizes: objects and grid side, about 10k, 30k, 100k, 300k and 1M faces.
struct Size {
    int objects, grid;
};
constexpr Size kSizes[] = {{1, 72}, {2, 88}, {4, 113}, {8, 138}, {16, 180}};

struct Fixture {
    std::unique_ptr<Scene> scene;
    std::vector<uint8_t> payload;  // the plain file without its header
    size_t faces = 0;
    size_t packedSize = 0;
};

Fixture& Data(size_t index) {
    static std::map<size_t, Fixture> fixtures;
    Fixture& f = fixtures[index];
    if (!f.scene) {
        f.scene = MakeScene(kSizes[index].objects, kSizes[index].grid);
        std::vector<uint8_t> plain;
        WriteSceneBytes(f.scene->Targets(), tSceneFileContext{}, plain);
        f.payload.assign(plain.begin() + 12, plain.end());
        for (int i = 0; i < f.scene->objects.count; ++i) f.faces += size_t(f.scene->objects.objects[i].faces.count);
    }
    return f;
}

void BM_SaveCompressed(benchmark::State& state) {
    Fixture& f = Data(size_t(state.range(0)));
    tSceneFileContext c;
    c.options = OPT_COMPRESS;
    std::vector<uint8_t> file;
    for (auto _ : state) {
        WriteSceneBytes(f.scene->Targets(), c, file);
        benchmark::DoNotOptimize(file.data());
    }
    f.packedSize = file.size();
    state.counters["triangles"] = double(f.faces);
    state.counters["bytes"] = double(file.size());
}

void BM_ZlibCompress2(benchmark::State& state) {
    const Fixture& f = Data(size_t(state.range(0)));
    std::vector<uint8_t> out(compressBound(uLong(f.payload.size())));
    uLongf size = 0;
    for (auto _ : state) {
        size = uLongf(out.size());
        compress2(out.data(), &size, f.payload.data(), uLong(f.payload.size()), 9);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["triangles"] = double(f.faces);
    state.counters["bytes"] = double(size + 12);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (size_t i = 0; i < std::size(kSizes); ++i) b->Arg(int64_t(i));
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(0.3);
}

BENCHMARK(BM_SaveCompressed)->Apply(Sizes);
BENCHMARK(BM_ZlibCompress2)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    benchsteady::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%u hardware threads\n", std::thread::hardware_concurrency());
    for (size_t i = 0; i < std::size(kSizes); ++i) {
        const Fixture& f = Data(i);
        const std::string arg = "/" + std::to_string(i);
        const std::string ours = "BM_SaveCompressed" + arg, base = "BM_ZlibCompress2" + arg;
        const auto ratio = [&](const std::map<std::string, double>& t) {
            const auto a = t.find(ours), b = t.find(base);
            return a != t.end() && b != t.end() && b->second > 0 ? a->second / b->second : -1.0;
        };
        const double wallRatio = ratio(reporter.seconds), cpuRatio = ratio(reporter.cpuSeconds);
        if (wallRatio < 0) continue;
        std::printf(
            "%-22s %8.2f x wall, %6.2f x CPU, single-thread compress2 level 9 of the same %zu bytes (%zu "
            "triangles)%s\n",
            ours.c_str(), wallRatio, cpuRatio, f.payload.size(), f.faces, reporter.Note(ours, base).c_str());
    }
    benchmark::Shutdown();
    return 0;
}
