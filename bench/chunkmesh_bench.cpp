// Import of a 3D Studio file of about one million triangles (16 objects of
// 180 x 180 quads, 1,036,800 faces) by chunkmesh.qlf, loaded as the program
// loads it, beside libassimp's import of the same file (no post-processing)
// in the same run.  First as a user meets it: rounds of one import each in a
// fresh process after the Qt GUI application is constructed (the benchmark
// runs itself as the runner), with the median and worst ratio chunkmesh /
// assimp; then both warm, many imports in this process, and their ratio.
// Beside the imports, the export of the same scene: chunkmesh.qlf writing
// the objects it imported from the file, beside libassimp's 3D Studio
// exporter writing the scene it imported from the file, each scene in
// memory before the timing.  assimp's rows are peer comparisons, not limits.
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <assimp/Exporter.hpp>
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

// Where an export writes its file, beside the generated one.
std::string ExportPath(const char* who) { return FilePath() + "." + who + ".3ds"; }

// Exports the objects chunkmesh.qlf imported from the file (read before the
// timing) through its Export in every iteration.
void BM_ChunkmeshExport(benchmark::State& state) {
    std::string error;
    QLModule module = platform::loadModule(std::string(QUILLON_BIN_DIR) + "/Filters/chunkmesh.qlf", error);
    auto import = module ? platform::moduleExportAs<tFilterProc>(module, ql_export::Import) : nullptr;
    auto exporter = module ? platform::moduleExportAs<tFilterProc>(module, ql_export::Export) : nullptr;
    if (!import || !exporter) {
        state.SkipWithError(("chunkmesh.qlf: " + error).c_str());
        return;
    }
    {
        tObjectSet objects;
        CDirect3D engine;
        const std::string out = ExportPath("chunkmesh");
        if (import(FilePath().c_str(), nullptr, &objects, nullptr, &engine, nullptr, nullptr, module) != 1) {
            state.SkipWithError("import failed");
        } else {
            for (auto _ : state) {
                if (exporter(out.c_str(), nullptr, &objects, nullptr, &engine, nullptr, nullptr, module) != 1) {
                    state.SkipWithError("export failed");
                    break;
                }
            }
            state.counters["bytes"] = double(std::filesystem::file_size(out));
        }
    }
    platform::unloadModule(module);
}

// Exports the scene assimp imported from the file (read before the timing)
// with its 3D Studio exporter in every iteration.
void BM_AssimpExport(benchmark::State& state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(FilePath(), 0);
    if (!scene) {
        state.SkipWithError(importer.GetErrorString());
        return;
    }
    const std::string out = ExportPath("assimp");
    for (auto _ : state) {
        Assimp::Exporter exporter;
        if (exporter.Export(scene, "3ds", out) != aiReturn_SUCCESS) {
            state.SkipWithError(exporter.GetErrorString());
            break;
        }
    }
    state.counters["bytes"] = double(std::filesystem::file_size(out));
}

BENCHMARK(BM_ChunkmeshExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpExport)->Unit(benchmark::kMillisecond);

constexpr int kFreshRounds = 9;

}  // namespace

int main(int argc, char** argv) {
    if (freshimport::RunIfAsked(argc, argv)) return 0;
    freshimport::PrintRounds("chunkmesh.qlf", FilePath(), kFreshRounds);
    benchsteady::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int triangles = kObjects * kSide * kSide * 2;
    const std::string imports = "the assimp import of the same " + std::to_string(triangles) + " triangles";
    reporter.PrintRatios("BM_AssimpImport", {"BM_ChunkmeshImport"}, 18, imports, true);
    const std::string exports = "the assimp export of the same " + std::to_string(triangles) + " triangles";
    reporter.PrintRatios("BM_AssimpExport", {"BM_ChunkmeshExport"}, 18, exports, true);
    for (const std::string& path : {FilePath(), ExportPath("chunkmesh"), ExportPath("assimp")})
        std::filesystem::remove(path);
    benchmark::Shutdown();
    return 0;
}
