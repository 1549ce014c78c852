/*
 * Remembers the counts and texture paths of a scene and trims the lists back to them.
 */
#include "filtercommon/scene_mark.h"

#include "dravel/objectset.h"
#include "fennick/direct3d.h"

namespace filterkit {

SceneMark::SceneMark(const tObjectSet& objects, const CDirect3D& engine)
    : objects_(objects.count), materials_(engine.materials.count()), textures_(engine.materials.textures.GetCount()) {
    const tTextureSet& textures = engine.materials.textures;
    for (int i = 0; i < textures.GetPathCount(); ++i) paths_.emplace_back(textures.GetPaths(i));
}

bool SceneMark::ObjectsAdded(const tObjectSet& objects) const { return objects.count > objects_; }

// Deleting from the end leaves the indices of everything older than the mark unchanged. Objects go
// before the materials their faces refer to by index.
void SceneMark::TakeBack(tObjectSet& objects, CDirect3D& engine) const {
    while (objects.count > objects_) objects.DeleteObject(objects.count - 1);
    tMaterials& materials = engine.materials;
    while (materials.count() > materials_) materials.DeleteMaterial(materials.count() - 1);
    tTextureSet& textures = materials.textures;
    while (textures.GetCount() > textures_) textures.DeleteTexture(textures.GetCount() - 1);
    // Paths are compared by number alone; when it differs, the list is emptied and refilled in its
    // saved order.
    if (textures.GetPathCount() == int(paths_.size())) return;
    textures.ClearPaths();
    for (const std::string& path : paths_) textures.AddPath(path.c_str());
}

}  // namespace filterkit
