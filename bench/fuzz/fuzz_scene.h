// The scene the scene-file fuzz targets read their inputs into: a material
// and a triangle already there, so that a refused file can be seen to leave
// it unchanged.
#pragma once
#include <cstdint>
#include <vector>
#include "core/scenefile/scene_file.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "sdk/levels.h"

namespace fuzzscene {

// Every optional chunk switched on.
constexpr DWORD kAll = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_SAVE_VIEWS;

struct Scene {
    tObjectSet objects;
    tSplines splines;
    tUnDataSet data;
    CDirect3D engine;

    Scene() {
        engine.CreateMaterial({.primary = "old.png", .name = "m", .flags = 0});
        tObject o("existing");
        o.vertices.AddVertex(tPOINT{0, 0, 0}, tPOINT{0, 0, 1});
        o.vertices.AddVertex(tPOINT{1, 0, 0}, tPOINT{0, 0, 1});
        o.vertices.AddVertex(tPOINT{0, 1, 0}, tPOINT{0, 0, 1});
        o.faces.AddFace(0, 1, 2);
        objects.AddObject(&o);
    }
    tSceneTargets Targets() { return {&objects, &splines, &data, &engine}; }
    // The scene as a file, to compare before and after a read.
    std::vector<uint8_t> Bytes() {
        std::vector<uint8_t> out;
        tSceneFileContext c;
        c.options = kAll;
        WriteSceneBytes(Targets(), c, out);
        return out;
    }
};

}  // namespace fuzzscene
