// The scene file the big-table fuzz target patches (scenebig_fuzz.cpp), in
// which its seeds find the places they patch: one object of 90,000 vertices
// and 89,700 faces, so that its tables are past the big-block threshold.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "core/scenefile/scene_file.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "fuzz_scene.h"

namespace fuzzscene {

constexpr int kSide = 300;  // 90,000 vertices, 2 x 299 x 150 = 89,700 faces

// The file as the scene writer writes it, made once.
inline const std::vector<uint8_t>& BigFile() {
    static const std::vector<uint8_t> file = [] {
        tObjectSet objects;
        tObject grid("grid");
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i)
                grid.vertices.AddVertex(tPOINT{float(i), float(j), float((i * j) % 7)}, tPOINT{0, 0, 1});
        for (int j = 0; j + 1 < kSide; j += 2)
            for (int i = 0; i + 1 < kSide; ++i) {
                const int a = j * kSide + i;
                grid.faces.AddFace(a, a + kSide, a + 1);
                grid.faces.AddFace(a + 1, a + kSide, a + kSide + 1);
            }
        objects.AddObjectMove(std::move(grid));
        // The material its faces name, so that the file read whole has
        // nothing to say.
        CDirect3D engine;
        engine.CreateMaterial({.name = "grid", .flags = 0});
        tSceneFileContext c;
        c.options = kAll;
        std::vector<uint8_t> out;
        WriteSceneBytes({&objects, nullptr, nullptr, &engine}, c, out);
        return out;
    }();
    return file;
}

}  // namespace fuzzscene
