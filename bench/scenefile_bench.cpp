// Saving and loading a scene of about one million triangles.  The compressed
// save runs beside single-thread compress2 at level 9 of the same payload
// (wall-clock and CPU time: the save deflates on worker threads), the
// compressed load beside uncompress alone and beside uncompress plus a plain
// copy of the payload into vertex and face arrays of the scene's element
// counts, and the plain-file rows beside that plain copy alone.  Opening the
// compressed file through the document runs beside reading the file and
// inflating its payload, the least any open of it does (wall-clock and CPU
// time: the open inflates on a worker thread); the peak memory of
// that open is printed beside the payload's size.  The ratios are printed at
// the end.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "core/document/document.h"
#include "core/document/scene_backup.h"
#include "core/scene/scene.h"
#include "core/scenefile/scene_file.h"
#include "dravel/atomic_file.h"
#include "dravel/big_block.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "platform/scripted.h"
#include "ratio_reporter.h"
#include "run_figures.h"
#include "sdk/levels.h"
#include "sdk/results.h"
#include "wavy_grid_scene.h"

namespace {

constexpr int kObjects = 16;
constexpr int kGrid = 180;  // 180 x 180 vertices, 2 x 179 x 179 faces per object

using Scene = WavyScene;

std::unique_ptr<Scene> MakeScene() { return MakeWavyGrids<Scene>(kObjects, kGrid); }

struct Fixture {
    std::unique_ptr<Scene> scene = MakeScene();
    std::vector<uint8_t> plainFile;
    std::vector<uint8_t> packedFile;
    std::vector<uint8_t> payload;  // the plain file without its header
    size_t faces = 0;
    size_t vertices = 0;
    size_t compress2Size = 0;  // what single-thread compress2 makes of the payload

    Fixture() {
        tSceneFileContext c;
        WriteSceneBytes(scene->Targets(), c, plainFile);
        c.options = OPT_COMPRESS;
        WriteSceneBytes(scene->Targets(), c, packedFile);
        payload.assign(plainFile.begin() + 12, plainFile.end());
        for (int i = 0; i < scene->objects.count; ++i) {
            faces += size_t(scene->objects.objects[i].faces.count);
            vertices += size_t(scene->objects.objects[i].vertices.count);
        }
        std::vector<uint8_t> out(compressBound(uLong(payload.size())));
        uLongf size = uLongf(out.size());
        compress2(out.data(), &size, payload.data(), uLong(payload.size()), 9);
        compress2Size = size;
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void Save(benchmark::State& state, DWORD options) {
    Fixture& f = Data();
    tSceneFileContext c;
    c.options = options;
    std::vector<uint8_t> file;
    for (auto _ : state) {
        WriteSceneBytes(f.scene->Targets(), c, file);
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["triangles"] = double(f.faces);
    state.counters["bytes"] = double(file.size());
}

void Load(benchmark::State& state, const std::vector<uint8_t>& file) {
    platform::ScriptedBackend prompts;
    platform::BackendScope scope(&prompts);
    for (auto _ : state) {
        state.PauseTiming();
        auto into = std::make_unique<Scene>();
        state.ResumeTiming();
        const tSceneFileResult r = ReadSceneBytes(file, into->Targets(), tSceneFileContext{});
        if (!r.ok) state.SkipWithError(r.error.c_str());
        state.PauseTiming();
        into.reset();
        state.ResumeTiming();
    }
}

void BM_SaveCompressed(benchmark::State& s) { Save(s, OPT_COMPRESS); }
void BM_LoadCompressed(benchmark::State& s) { Load(s, Data().packedFile); }
void BM_SavePlain(benchmark::State& s) { Save(s, 0); }
void BM_LoadPlain(benchmark::State& s) { Load(s, Data().plainFile); }

void BM_ZlibCompress2(benchmark::State& state) {
    const std::vector<uint8_t>& payload = Data().payload;
    std::vector<uint8_t> out(compressBound(uLong(payload.size())));
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        compress2(out.data(), &size, payload.data(), uLong(payload.size()), 9);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ZlibUncompress(benchmark::State& state) {
    const std::vector<uint8_t>& packed = Data().packedFile;
    std::vector<uint8_t> out(Data().payload.size());
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, packed.data() + 12, uLong(packed.size() - 12));
        benchmark::DoNotOptimize(out.data());
    }
}

// The least a load does beyond inflating: the payload's bytes copied and
// tables of the scene's element counts made.
void PlainCopy(const std::vector<uint8_t>& payload) {
    const Fixture& f = Data();
    std::vector<uint8_t> bytes(payload.begin(), payload.end());
    std::unique_ptr<tNormalVertex[]> vertices(new tNormalVertex[f.vertices]);
    std::unique_ptr<tFace[]> faces(new tFace[f.faces]);
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(vertices.get());
    benchmark::DoNotOptimize(faces.get());
}

void BM_PlainCopy(benchmark::State& state) {
    const std::vector<uint8_t>& payload = Data().payload;
    for (auto _ : state) PlainCopy(payload);
}

void BM_ZlibUncompressAndCopy(benchmark::State& state) {
    const std::vector<uint8_t>& packed = Data().packedFile;
    std::vector<uint8_t> out(Data().payload.size());
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, packed.data() + 12, uLong(packed.size() - 12));
        PlainCopy(out);
    }
}

// The compressed file on disk, for the document's open.
const std::string& PackedPath() {
    static const std::string path = [] {
        char folder[] = "/tmp/scenefile-bench-XXXXXX";
        const std::string made = ::mkdtemp(folder) ? std::string(folder) + "/scene.qlm" : std::string();
        std::string error;
        if (!made.empty() && !WriteFileAtomically(made, Data().packedFile, error))
            std::fprintf(stderr, "%s\n", error.c_str());
        return made;
    }();
    return path;
}

// A main window that has been shown: New empties the scene.
struct ShownFrame : IDocumentFrame {
    bool IsShown() override { return true; }
};

// The document's own open of the file: one parse, the old scene given up,
// the new one committed and updated.  New empties the scene between runs,
// outside the timing.
void BM_OpenDocument(benchmark::State& state) {
    platform::ScriptedBackend prompts;
    platform::BackendScope scope(&prompts);
    CDirect3D engine;
    ShownFrame frame;
    CQlmDoc doc;
    doc.SetFrame(&frame);
    doc.SetEngine(&engine);
    const std::string& path = PackedPath();
    for (auto _ : state) {
        state.PauseTiming();
        doc.OnNewDocument();
        state.ResumeTiming();
        if (!doc.OnOpenDocument(path)) state.SkipWithError("not opened");
    }
    doc.SetFrame(nullptr);
}

// The least an open of the same file does: the file read whole into memory
// and its payload inflated (single-thread uncompress) into fresh room of the
// payload's size, taken the fastest way there is here: a big block, faulted
// in by huge pages and not zeroed first.
void BM_ReadAndInflate(benchmark::State& state) {
    const std::string& path = PackedPath();
    const size_t length = Data().payload.size();
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadWholeFile(path, bytes, error) || bytes.size() < 12) {
            state.SkipWithError(error.c_str());
            break;
        }
        const std::unique_ptr<uint8_t, decltype(&FreeBigBlock)> payload(static_cast<uint8_t*>(AllocateBigBlock(length)),
                                                                        &FreeBigBlock);
        uLongf size = uLongf(length);
        if (uncompress(payload.get(), &size, bytes.data() + 12, uLong(bytes.size() - 12)) != Z_OK) {
            state.SkipWithError("not inflated");
            break;
        }
        benchmark::DoNotOptimize(payload.get());
    }
}

// The peak resident size one open of the file adds, beyond what the process
// held before (0 when the peak cannot be reset).
uint64_t OpenPeak() {
    platform::ScriptedBackend prompts;
    platform::BackendScope scope(&prompts);
    CDirect3D engine;
    CQlmDoc doc;
    doc.SetEngine(&engine);
    doc.OnNewDocument();
    const uint64_t before = 1024 * benchsteady::StatusKb("VmRSS:");
    FILE* reset = std::fopen("/proc/self/clear_refs", "w");
    if (!reset) return 0;
    const bool ok = std::fputs("5", reset) >= 0;
    if (std::fclose(reset) != 0 || !ok) return 0;
    doc.OnOpenDocument(PackedPath());
    const uint64_t peak = 1024 * benchsteady::StatusKb("VmHWM:");
    return peak > before ? peak - before : 0;
}

BENCHMARK(BM_SaveCompressed)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ZlibCompress2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_LoadCompressed)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ZlibUncompressAndCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LoadPlain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ReadAndInflate)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();

// "<what> <wall ratio>  (<ours> / <base>)", and the CPU-time ratio after it
// when `cpu` is set.
void PrintRatio(const RatioReporter& reporter, const char* what, const char* ours, const char* base, bool cpu = false) {
    const auto a = reporter.seconds.find(ours), b = reporter.seconds.find(base);
    if (a == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0) return;
    std::printf("%-44s %8.2f", what, a->second / b->second);
    const auto ca = reporter.cpuSeconds.find(ours), cb = reporter.cpuSeconds.find(base);
    if (cpu && ca != reporter.cpuSeconds.end() && cb != reporter.cpuSeconds.end() && cb->second > 0)
        std::printf(" wall, %.2f CPU", ca->second / cb->second);
    std::printf("  (%s / %s)%s\n", ours, base, reporter.Note(ours, base).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    benchsteady::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Fixture& f = Data();
    std::printf(
        "\nscene: %zu triangles, payload %zu bytes, compressed file %zu bytes (%.3f of the payload, "
        "%.4f of compress2's %zu bytes), %u hardware threads\n",
        f.faces, f.payload.size(), f.packedFile.size(), double(f.packedFile.size()) / double(f.payload.size()),
        double(f.packedFile.size() - 12) / double(f.compress2Size), f.compress2Size,
        std::thread::hardware_concurrency());
    PrintRatio(reporter, "save (compressed) vs compress2 level 9", "BM_SaveCompressed", "BM_ZlibCompress2", true);
    PrintRatio(reporter, "load (compressed) vs uncompress", "BM_LoadCompressed", "BM_ZlibUncompress");
    PrintRatio(reporter, "load (compressed) vs uncompress + plain copy", "BM_LoadCompressed",
               "BM_ZlibUncompressAndCopy");
    PrintRatio(reporter, "save (plain) vs plain copy", "BM_SavePlain", "BM_PlainCopy");
    PrintRatio(reporter, "load (plain) vs plain copy", "BM_LoadPlain", "BM_PlainCopy");
    PrintRatio(reporter, "document open vs reading + inflating the file", "BM_OpenDocument", "BM_ReadAndInflate", true);
    const uint64_t peak = OpenPeak();
    std::printf("document open peak: %.1f MB beyond the process before it, %.2fx the payload (%.1f MB)\n",
                double(peak) / 1e6, double(peak) / double(f.payload.size()), double(f.payload.size()) / 1e6);
    std::remove(PackedPath().c_str());
    ::rmdir(PackedPath().substr(0, PackedPath().rfind('/')).c_str());
    benchmark::Shutdown();
    return 0;
}
