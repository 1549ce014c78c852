// Import of a LightWave object of about one million triangles (16 layers of
// 180 x 180 quads split into triangles, 1,036,800 polygons with their
// surface tags) by polyloader.qlf, loaded as the program loads it, beside
// libassimp's import of the same file (no post-processing).  First as a user
// meets it: rounds of one import each in a fresh process after the Qt GUI
// application is constructed (the benchmark runs itself as the runner), with
// the median and worst ratio polyloader / assimp; then how polyloader's time
// per triangle grows from that object to one three times as big (48
// layers), in fresh-process rounds of both; then both warm, many imports of
// the first in this process, and their ratio.
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <assimp/Importer.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assimp_import_runs.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "fresh_import_rounds.h"
#include "platform/module.h"
#include "ratio_reporter.h"
#include "sdk/plugin.h"

namespace {

constexpr int kLayers = 16;
constexpr int kGrownLayers = 3 * kLayers;  // the object of the growth rounds
constexpr int kSide = 180;                 // quads per side of each layer's sheet

constexpr long Triangles(int layers) { return long(layers) * kSide * kSide * 2; }

// Big-endian IFF writing.
struct Out {
    std::vector<uint8_t> bytes;
    void U16(uint32_t v) {
        bytes.push_back(uint8_t(v >> 8));
        bytes.push_back(uint8_t(v));
    }
    void U32(uint32_t v) {
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
    void F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Id(const char* id) { bytes.insert(bytes.end(), id, id + 4); }
    void Str(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
        if ((s.size() + 1) & 1) bytes.push_back(0);
    }
    // Starts a chunk; End fills in its size and pads it.
    size_t Begin(const char* id) {
        Id(id);
        U32(0);
        return bytes.size();
    }
    void End(size_t start) {
        const uint32_t size = uint32_t(bytes.size() - start);
        for (int k = 0; k < 4; ++k) bytes[start - 4 + size_t(k)] = uint8_t(size >> (24 - 8 * k));
        if (size & 1) bytes.push_back(0);
    }
};

std::vector<uint8_t> MakeFile(int layers) {
    Out o;
    const size_t form = o.Begin("FORM");
    o.Id("LWO2");
    size_t c = o.Begin("TAGS");
    for (int m = 0; m < 4; ++m) o.Str("Surface" + std::to_string(m));
    o.End(c);
    const int n = kSide + 1;
    for (int l = 0; l < layers; ++l) {
        c = o.Begin("LAYR");
        o.U16(uint32_t(l));
        o.U16(0);
        for (int k = 0; k < 3; ++k) o.F32(0);
        o.Str("Sheet" + std::to_string(l));
        o.End(c);
        c = o.Begin("PNTS");
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                o.F32(float(i) + float(l) * 200.0f);
                o.F32(float(j));
                o.F32(float((i * 7 + j * 3) % 11) * 0.1f);
            }
        o.End(c);
        c = o.Begin("POLS");
        o.Id("FACE");
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) {
                const uint32_t a = uint32_t(j * n + i), b = a + 1, d = a + uint32_t(n), e = d + 1;
                for (const uint32_t v : {3u, a, b, e, 3u, a, e, d}) o.U16(v);
            }
        o.End(c);
        c = o.Begin("PTAG");
        o.Id("SURF");
        for (uint32_t p = 0; p < uint32_t(kSide * kSide * 2); ++p) {
            o.U16(p);
            o.U16(uint32_t(l + (p % (kSide * 2) < kSide ? 0 : 1)) % 4);
        }
        o.End(c);
    }
    for (int m = 0; m < 4; ++m) {
        c = o.Begin("SURF");
        o.Str("Surface" + std::to_string(m));
        o.Str("");
        o.Id("COLR");
        o.U16(14);
        for (int k = 0; k < 3; ++k) o.F32(0.25f * float(m + 1));
        o.U16(0);
        o.End(c);
    }
    o.End(form);
    return std::move(o.bytes);
}

// The generated file of `layers` layers, written once for both readers.
std::string WriteFile(int layers) {
    return benchimport::WriteTempFile("bench_polyloader_" + std::to_string(layers), ".lwo", MakeFile(layers));
}
const std::string& FilePath() {
    static const std::string path = WriteFile(kLayers);
    return path;
}

void BM_PolyloaderImport(benchmark::State& state) { benchimport::RunFilterImport(state, "polyloader.qlf", FilePath()); }

void BM_AssimpImport(benchmark::State& state) { benchimport::RunAssimpImport(state, FilePath()); }

BENCHMARK(BM_PolyloaderImport)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AssimpImport)->Unit(benchmark::kMillisecond)->MinTime(2.0);

constexpr int kFreshRounds = 9;
constexpr int kGrowthRounds = 5;
constexpr unsigned kReportingPause = 3;  // seconds; the kernel reports memory free for 2 s

}  // namespace

int main(int argc, char** argv) {
    if (freshimport::RunIfAsked(argc, argv)) return 0;
    freshimport::PrintRounds("polyloader.qlf", FilePath(), kFreshRounds);
    const freshimport::SizedFile one{FilePath(), Triangles(kLayers)},
        three{WriteFile(kGrownLayers), Triangles(kGrownLayers)};
    for (const unsigned pause : {0u, kReportingPause})
        freshimport::PrintGrowth("polyloader.qlf", one, three, kGrowthRounds, pause);
    std::filesystem::remove(three.path);
    benchsteady::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(
        "BM_AssimpImport", {"BM_PolyloaderImport"}, 20,
        "the assimp import (warm, in one process) of the same " + std::to_string(Triangles(kLayers)) + " triangles",
        true);
    std::filesystem::remove(FilePath());
    benchmark::Shutdown();
    return 0;
}
