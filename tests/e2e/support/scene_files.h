// Scenes a whole-program test starts the program on, written with the
// program's own scene file code, and the scenes it saved, read back the
// same way; with the small checks the tests make on them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/scenefile/scene_file.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "e2e/support/frame_dump.h"
#include "fennick/d3d.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "platform/scripted.h"

namespace e2e {

// What a scene file holds, with the document's default material.
struct SceneData {
    tObjectSet objects;
    tSplines splines;
    tUnDataSet data;
    CDirect3D engine;
    SceneData() { engine.CreateMaterial({.name = "<default material>"}); }
    tSceneTargets Targets() { return {&objects, &splines, &data, &engine}; }
};

inline tSceneFileContext SceneContext() {
    tSceneFileContext c;
    c.params.size = sizeof(tProcParams);
    return c;
}

// Writes a scene of `objects` to `path` (fails the test when it cannot).
inline void WriteSceneObjects(const std::string& path, const std::vector<tObject*>& objects) {
    platform::ScriptedBackend quiet;
    platform::BackendScope scope(&quiet);
    SceneData s;
    for (tObject* o : objects) s.objects.AddObject(o);
    const tSceneFileResult r = WriteSceneFile(path, s.Targets(), SceneContext());
    ASSERT_TRUE(r.ok) << r.error;
}

inline std::unique_ptr<SceneData> ReadScene(const std::string& path) {
    platform::ScriptedBackend quiet;
    platform::BackendScope scope(&quiet);
    auto s = std::make_unique<SceneData>();
    const tSceneFileResult r = ReadSceneFile(path, s->Targets(), SceneContext());
    EXPECT_TRUE(r.ok) << r.error;
    return s;
}

inline bool Near(const tPOINT& a, const tPOINT& b, float tolerance = 1e-3f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

inline std::string PointText(const tPOINT& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// The screen rectangle of the view in split pane `pane` (empty if not shown).
inline Rect ViewRect(const FrameDump& d, int pane) {
    for (const DumpView& v : d.views)
        if (v.pane == pane) return v.rect;
    return {};
}

}  // namespace e2e
