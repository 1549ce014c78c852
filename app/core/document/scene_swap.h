// Reading a file in place of the scene or beside it without losing the scene
// the user had when memory runs out on the way.
//
// CSceneSwap holds the whole scene aside (objects, splines, unrecognized
// data, undo stack, materials and textures, camera, views layout) while the
// file's scene is built in its place: Keep() then frees the old scene,
// Restore() frees what was built and puts the old scene back as it was.
// CSceneAppend marks what a merge or an import appends to the scene (objects,
// materials, textures, search paths) so that Undo() removes it all again.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "core/scene/scene.h"
#include "core/scenefile/messages.h"
#include "core/scenefile/scene_file.h"
#include "fennick/direct3d.h"

namespace qlm {

// What the user is told when memory ran out (the reader's own text).
constexpr const char* kNotEnoughMemory = msg::kNoMemory;
void ShowNotEnoughMemory();

class CSceneSwap {
public:
    // Takes the scene's data aside and leaves it empty, as a new scene; when
    // that cannot be done (std::bad_alloc), nothing has changed.
    CSceneSwap(CScene& scene, tViewLayout* views);
    ~CSceneSwap();
    CSceneSwap(const CSceneSwap&) = delete;
    CSceneSwap& operator=(const CSceneSwap&) = delete;

    // The new scene stays; the old one is freed.
    void Keep();
    // The new scene goes; the old one is back.
    void Restore();

private:
    CScene& scene_;
    CDirect3D* engine_;
    tViewLayout* views_;
    CScene::tContent content_;
    tMaterials materials_;
    tPOINT camera_[3] = {};
    qlmViewDescriptor layout_[4] = {};
    bool hasLayout_ = false;
    bool open_ = true;
};

class CSceneAppend {
public:
    explicit CSceneAppend(CScene& scene);
    // Removes every object, material, texture and search path added since.
    void Undo();

private:
    CScene& scene_;
    int objects_ = 0;
    int materials_ = 0;
    int textures_ = 0;
    std::vector<std::string> paths_;
};

// After a failed merge or import: every object is built again for drawing
// (a rebuild that ran out of memory may have left some without blocks), as
// far as memory allows.
void RebuildAfterFailure(CScene& scene);

}  // namespace qlm
