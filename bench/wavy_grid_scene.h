// The scene the scene-file benches save and load: wavy grids with normals,
// UVs and four materials, `objects` grids of grid x grid vertices and
// 2 (grid - 1)^2 faces each.  SceneT holds an `engine` and an `objects` set.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/scenefile/scene_file.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"

// What a scene file holds, apart from any document: the targets of a save
// and a load.
struct WavyScene {
    tObjectSet objects;
    tSplines splines;
    tUnDataSet data;
    CDirect3D engine;
    tSceneTargets Targets() { return {&objects, &splines, &data, &engine}; }
};

template <class SceneT>
std::unique_ptr<SceneT> MakeWavyGrids(int objects, int grid) {
    auto s = std::make_unique<SceneT>();
    for (int m = 0; m < 4; ++m) s->engine.CreateMaterial({.name = "material", .flags = 0});
    for (int k = 0; k < objects; ++k) {
        tObject o(("grid" + std::to_string(k)).c_str());
        for (int y = 0; y < grid; ++y)
            for (int x = 0; x < grid; ++x) {
                const float h = 0.1f * float((x * 7 + y * 13 + k) % 17);
                o.vertices.AddVertex(tPOINT{float(x), h, float(y) + 200.0f * float(k)}, tPOINT{0, 1, 0});
            }
        for (int y = 0; y + 1 < grid; ++y)
            for (int x = 0; x + 1 < grid; ++x) {
                const int a = y * grid + x, b = a + 1, c = a + grid, d = c + 1;
                for (int t = 0; t < 2; ++t) {
                    tFace f;
                    if (t == 0)
                        f.MakeFace(a, b, d);
                    else
                        f.MakeFace(a, d, c);
                    f.materialIndex = (x / 32 + y / 32) % 4;
                    for (int i = 0; i < 3; ++i) {
                        const int v = f.vertexIndex[i];
                        f.u[i] = float(v % grid) / float(grid - 1);
                        f.v[i] = float(v / grid) / float(grid - 1);
                    }
                    o.faces.AddFace(f);
                }
            }
        s->objects.AddObjectMove(std::move(o));
    }
    return s;
}
