// Import of a 3D Studio file of about one million triangles (16 objects of
// 180 x 180 quads, 1,036,800 faces) by chunkmesh.qlf, loaded as the program
// loads it, beside libassimp's import of the same file (no post-processing)
// in the same run.  First as a user meets it: rounds of one import each in a
// fresh process after the Qt GUI application is constructed (the benchmark
// runs itself as the runner), with the median and worst ratio chunkmesh /
// assimp; then both warm, many imports in this process, and their ratio.
// Beside the imports, the export of the same scene: chunkmesh.qlf writing
// the objects it imported from the file, beside libassimp's 3D Studio
// exporter writing the same sheets built in its own scene in memory (a
// mesh per material of each sheet, its vertices shared by its faces), each
// scene made before the timing.  assimp's rows are peer comparisons, not
// limits.
#include <assimp/material.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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

// The sheets of the file as assimp holds a scene: per sheet a mesh for each
// of its two materials (its half of the quads, with the vertices they use,
// shared), the materials with the file's names, colours and texture.
std::unique_ptr<aiScene> MakeAssimpScene() {
    const chunk3ds::File file = MakeFile();
    auto scene = std::make_unique<aiScene>();
    scene->mNumMaterials = unsigned(file.materials.size());
    scene->mMaterials = new aiMaterial*[scene->mNumMaterials];
    for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
        const chunk3ds::Material& from = file.materials[m];
        auto* material = new aiMaterial;
        const aiString name(from.name);
        material->AddProperty(&name, AI_MATKEY_NAME);
        const aiColor3D diffuse(from.diffuse.r / 255.0f, from.diffuse.g / 255.0f, from.diffuse.b / 255.0f);
        material->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
        material->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_AMBIENT);
        if (!from.textureMap.empty()) {
            const aiString texture(from.textureMap);
            material->AddProperty(&texture, AI_MATKEY_TEXTURE_DIFFUSE(0));
        }
        scene->mMaterials[m] = material;
    }
    const int n = kSide + 1, half = kSide / 2;
    scene->mNumMeshes = unsigned(2 * file.meshes.size());
    scene->mMeshes = new aiMesh*[scene->mNumMeshes];
    scene->mRootNode = new aiNode("root");
    scene->mRootNode->mNumMeshes = scene->mNumMeshes;
    scene->mRootNode->mMeshes = new unsigned[scene->mNumMeshes];
    for (size_t o = 0; o < file.meshes.size(); ++o) {
        const chunk3ds::Mesh& sheet = file.meshes[o];
        for (int g = 0; g < 2; ++g) {
            const int first = g == 0 ? 0 : half, columns = (g == 0 ? half : kSide - half) + 1;
            auto* mesh = new aiMesh;
            mesh->mName = sheet.name + "_" + std::to_string(g);
            mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
            mesh->mMaterialIndex = unsigned((o + size_t(g)) % file.materials.size());
            mesh->mNumVertices = unsigned(columns * n);
            mesh->mVertices = new aiVector3D[mesh->mNumVertices];
            mesh->mTextureCoords[0] = new aiVector3D[mesh->mNumVertices];
            mesh->mNumUVComponents[0] = 2;
            for (int j = 0; j < n; ++j)
                for (int c = 0; c < columns; ++c) {
                    const size_t from = size_t(j * n + first + c), to = size_t(j * columns + c);
                    const chunk3ds::Vec3& v = sheet.vertices[from];
                    mesh->mVertices[to] = aiVector3D(v.x, v.y, v.z);
                    mesh->mTextureCoords[0][to] = aiVector3D(sheet.uvs[from].u, sheet.uvs[from].v, 0);
                }
            mesh->mNumFaces = unsigned(2 * (columns - 1) * kSide);
            mesh->mFaces = new aiFace[mesh->mNumFaces];
            unsigned f = 0;
            for (int j = 0; j < kSide; ++j)
                for (int c = 0; c + 1 < columns; ++c) {
                    const unsigned a = unsigned(j * columns + c), b = a + 1, d = a + unsigned(columns), e = d + 1;
                    const unsigned corners[2][3] = {{a, b, e}, {a, e, d}};
                    for (const auto& k : corners) {
                        aiFace& face = mesh->mFaces[f++];
                        face.mNumIndices = 3;
                        face.mIndices = new unsigned[3]{k[0], k[1], k[2]};
                    }
                }
            const unsigned index = unsigned(2 * o) + unsigned(g);
            scene->mMeshes[index] = mesh;
            scene->mRootNode->mMeshes[index] = index;
        }
    }
    return scene;
}

// Exports the sheets, built in assimp's scene before the timing, with its
// 3D Studio exporter in every iteration.
void BM_AssimpExport(benchmark::State& state) {
    const std::unique_ptr<aiScene> scene = MakeAssimpScene();
    const std::string out = ExportPath("assimp");
    for (auto _ : state) {
        Assimp::Exporter exporter;
        if (exporter.Export(scene.get(), "3ds", out) != aiReturn_SUCCESS) {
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
