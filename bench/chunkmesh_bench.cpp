// Import of a 3D Studio file of about one million triangles (16 objects of
// 180 x 180 quads, 1,036,800 faces) by chunkmesh.qlf, loaded as the program
// loads it, beside libassimp's import of the same file (no post-processing)
// in the same run.  First as a user meets it: rounds of one import each in a
// fresh process after the Qt GUI application is constructed (the benchmark
// runs itself as the runner), with the median and worst ratio chunkmesh /
// assimp; then both warm, many imports in this process, and their ratio.
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <assimp/Importer.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "assimp_import_runs.h"
#include "chunkmesh/chunk3ds_writer.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "fresh_import_rounds.h"
#include "platform/module.h"
#include "ratio_reporter.h"
#include "sdk/plugin.h"

namespace {

constexpr int kObjects = 16;
constexpr int kSide = 180;  // quads per side of each object's sheet

// The file's records, made directly in the file's layout.
chunk3ds::File MakeFile() {
    chunk3ds::File file;
    for (int m = 0; m < 4; ++m) {
        chunk3ds::Material mat;
        mat.name = "Material#" + std::to_string(m);
        mat.diffuse = {uint8_t(60 * m), 128, 200};
        mat.ambient = mat.diffuse;
        mat.textureMap = m == 0 ? "paint.tga" : "";
        file.materials.push_back(mat);
    }
    const int n = kSide + 1;
    for (int o = 0; o < kObjects; ++o) {
        chunk3ds::Mesh mesh;
        mesh.name = "Sheet" + std::to_string(o);
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                mesh.vertices.push_back({float(i) + float(o) * 200.0f, float(j), float((i * 7 + j * 3) % 11) * 0.1f});
                mesh.uvs.push_back({float(i) / kSide, float(j) / kSide});
            }
        }
        chunk3ds::MaterialGroup groups[2];
        groups[0].name = file.materials[size_t(o % 4)].name;
        groups[1].name = file.materials[size_t((o + 1) % 4)].name;
        for (int j = 0; j < kSide; ++j) {
            for (int i = 0; i < kSide; ++i) {
                const uint16_t a = uint16_t(j * n + i), b = uint16_t(a + 1);
                const uint16_t c = uint16_t(a + n + 1), d = uint16_t(a + n);
                for (const chunk3ds::Face& f : {chunk3ds::Face{a, b, c, 0x15}, chunk3ds::Face{a, c, d, 0x15}}) {
                    const uint16_t index = uint16_t(mesh.faces.size());
                    mesh.faces.push_back(f);
                    groups[i < kSide / 2 ? 0 : 1].faces.push_back(index);
                    mesh.smoothing.push_back(1);
                }
            }
        }
        mesh.groups = {groups[0], groups[1]};
        file.meshes.push_back(std::move(mesh));
    }
    return file;
}

// The generated file, written once for both readers.
const std::string& FilePath() {
    static const std::string path = [] {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!chunk3ds::WriteChunkFile(MakeFile(), bytes, error)) {
            std::fprintf(stderr, "cannot generate the file: %s\n", error.c_str());
            std::exit(1);
        }
        return benchimport::WriteTempFile("bench_chunkmesh", ".3ds", bytes);
    }();
    return path;
}

void BM_ChunkmeshImport(benchmark::State& state) { benchimport::RunFilterImport(state, "chunkmesh.qlf", FilePath()); }

void BM_AssimpImport(benchmark::State& state) { benchimport::RunAssimpImport(state, FilePath()); }

BENCHMARK(BM_ChunkmeshImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpImport)->Unit(benchmark::kMillisecond);

constexpr int kFreshRounds = 9;

}  // namespace

int main(int argc, char** argv) {
    if (freshimport::RunIfAsked(argc, argv)) return 0;
    freshimport::PrintRounds("chunkmesh.qlf", FilePath(), kFreshRounds);
    benchsteady::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.seconds["BM_ChunkmeshImport"], theirs = reporter.seconds["BM_AssimpImport"];
    if (ours > 0 && theirs > 0)
        std::printf("chunkmesh import %8.2f x the assimp import of the same %d triangles\n", ours / theirs,
                    kObjects * kSide * kSide * 2);
    std::filesystem::remove(FilePath());
    benchmark::Shutdown();
    return 0;
}
