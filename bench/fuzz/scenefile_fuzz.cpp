// libFuzzer entry over the scene file reader: any bytes, read with every
// optional chunk switched on into a scene that already holds something.
// A refused file must leave that scene unchanged.
#include <cstdint>
#include <cstdlib>
#include "core/scenefile/scene_file.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "platform/scripted.h"
#include "sdk/levels.h"

namespace {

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
    std::vector<uint8_t> Bytes() {
        std::vector<uint8_t> out;
        tSceneFileContext c;
        c.options = kAll;
        WriteSceneBytes(Targets(), c, out);
        return out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ScriptedBackend prompts;
    platform::BackendScope scope(&prompts);
    Scene scene;
    const std::vector<uint8_t> before = scene.Bytes();
    tSceneFileContext context;
    context.options = kAll;
    const tSceneFileResult r = ReadSceneBytes({data, size}, scene.Targets(), context);
    if (r.refused && scene.Bytes() != before) std::abort();
    return 0;
}
