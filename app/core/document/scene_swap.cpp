/*
 * Keeps the user's scene recoverable while a file is read. A swap moves the old content and
 * materials into its own members, and open_ lets the first Keep or Restore settle the outcome,
 * later calls doing nothing. An append only records counts and search paths, and its Undo trims
 * the scene back to them.
 */
#include "core/document/scene_swap.h"

#include <new>
#include <utility>
#include "dravel/objectset.h"
#include "platform/prompt.h"

namespace qlm {

void ShowNotEnoughMemory() { platform::appMessageBox(kNotEnoughMemory, MB_OK | MB_ICONEXCLAMATION); }

CSceneSwap::CSceneSwap(CScene& scene, tViewLayout* views) : scene_(scene), engine_(scene.Engine()), views_(views) {
    hasLayout_ = views_ && views_->GetLayout(layout_);
    // Taken before the engine is touched: if this throws, the materials have not been swapped yet.
    content_ = scene_.TakeContent();
    if (engine_) {
        engine_->materials.Swap(materials_);
        camera_[0] = engine_->renderState.cameraFrom;
        camera_[1] = engine_->renderState.cameraAt;
        camera_[2] = engine_->renderState.cameraUp;
    }
}

CSceneSwap::~CSceneSwap() {
    // Leaving the scope without Keep, for instance by an exception, brings the old scene back.
    if (open_) Restore();
}

void CSceneSwap::Keep() {
    if (!open_) return;
    open_ = false;
    content_ = {};
    // The old textures' surfaces go back to the device.
    materials_.DeleteAll();
}

void CSceneSwap::Restore() {
    if (!open_) return;
    open_ = false;
    // What was built is freed before the old scene comes back.
    CScene::tContent built = scene_.PutBackContent(std::move(content_));
    built = {};
    if (engine_) {
        // The second swap returns the old materials to the engine and leaves the built ones in
        // materials_, where the next line deletes them.
        engine_->materials.Swap(materials_);
        materials_.DeleteAll();
        engine_->renderState.cameraFrom = camera_[0];
        engine_->renderState.cameraAt = camera_[1];
        engine_->renderState.cameraUp = camera_[2];
    }
    if (hasLayout_) views_->SetLayout(layout_);
}

CSceneAppend::CSceneAppend(CScene& scene) : scene_(scene) {
    objects_ = scene_.Objects()->count;
    if (CDirect3D* engine = scene_.Engine()) {
        materials_ = engine->materials.count();
        textures_ = engine->materials.textures.GetCount();
        for (int i = 0; i < engine->materials.textures.GetPathCount(); ++i)
            paths_.emplace_back(engine->materials.textures.GetPaths(i));
    }
}

// Deletes from the end, so the items that were there before keep their indices. With 5 objects
// marked and 8 present, objects 7, 6 and 5 go, in that order.
void CSceneAppend::Undo() {
    tObjectSet* objects = scene_.Objects();
    while (objects->count > objects_) objects->DeleteObject(objects->count - 1);
    CDirect3D* engine = scene_.Engine();
    if (!engine) return;
    tMaterials& materials = engine->materials;
    while (materials.count() > materials_) materials.DeleteMaterial(materials.count() - 1);
    tTextureSet& textures = materials.textures;
    while (textures.GetCount() > textures_) textures.DeleteTexture(textures.GetCount() - 1);
    // Search paths are not trimmed: when their number differs, the list is emptied and refilled
    // from the copies in the old order.
    if (textures.GetPathCount() != int(paths_.size())) {
        textures.ClearPaths();
        for (const std::string& path : paths_) textures.AddPath(path.c_str());
    }
}

void RebuildAfterFailure(CScene& scene) {
    tObjectSet* objects = scene.Objects();
    for (int i = 0; i < objects->count; ++i) objects->objects[i].requireFlags |= RQ_REBUILD;
    try {
        scene.UpdateScene(0);
    } catch (const std::bad_alloc&) {
        // Left to be built by the next change.
    }
}

}  // namespace qlm
