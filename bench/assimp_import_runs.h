// The two runs of a filter's import beside libassimp's import of the same
// file: the filter loaded as the program loads it, assimp with no
// post-processing; each run counts the faces it read.
#pragma once

#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <assimp/Importer.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "platform/module.h"
#include "sdk/plugin.h"

namespace benchimport {

// Writes `bytes` to a file of the temporary folder named for the bench and
// this process; returns its path.
inline std::string WriteTempFile(const std::string& stem, const std::string& extension,
                                 const std::vector<uint8_t>& bytes) {
    const std::string path =
        (std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(getpid()) + extension)).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Imports `path` through Filters/<filter> in every iteration.
inline void RunFilterImport(benchmark::State& state, const std::string& filter, const std::string& path) {
    std::string error;
    QLModule module = platform::loadModule(std::string(QUILLON_BIN_DIR) + "/Filters/" + filter, error);
    auto import = module ? platform::moduleExportAs<tFilterProc>(module, ql_export::Import) : nullptr;
    if (!import) {
        state.SkipWithError((filter + ": " + error).c_str());
        return;
    }
    int64_t faces = 0;
    for (auto _ : state) {
        tObjectSet objects;
        CDirect3D engine;
        if (import(path.c_str(), nullptr, &objects, nullptr, &engine, nullptr, nullptr, module) != 1) {
            state.SkipWithError("import failed");
            break;
        }
        faces = 0;
        for (int i = 0; i < objects.count; ++i) faces += objects.objects[i].faces.count;
    }
    state.counters["faces"] = double(faces);
    platform::unloadModule(module);
}

// Imports `path` with libassimp in every iteration.
inline void RunAssimpImport(benchmark::State& state, const std::string& path) {
    int64_t faces = 0;
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        if (!scene) {
            state.SkipWithError(importer.GetErrorString());
            break;
        }
        faces = 0;
        for (unsigned i = 0; i < scene->mNumMeshes; ++i) faces += scene->mMeshes[i]->mNumFaces;
    }
    state.counters["faces"] = double(faces);
}

}  // namespace benchimport
