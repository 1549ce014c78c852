#include "filtercommon/handover.h"

#include <cmath>

#include "dravel/file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "dravel/vertex_normals.h"
#include "fennick/direct3d.h"

std::string CopyFilterPath(const char* path) { return path ? std::string(path) : std::string(); }

std::string FilterFileFolder(const std::string& path) {
    size_t last = FindLastSeparator(path);
    if (last == std::string::npos || last == 0) return {};
    return path.substr(0, last);
}

void AddFileFolderToTexturePaths(CDirect3D* engine, const std::string& path) {
    if (!engine) return;
    std::string folder = FilterFileFolder(path);
    if (!folder.empty()) engine->materials.textures.AddPath(folder.c_str());
}

void CalculateImportedNormals(tObject& object) {
    // As selecting every vertex, CalculateNormals(0, 1, 1), NormalizeNormals
    // and clearing the selection give them, bit for bit: the normalised sum
    // normalised once more.
    SumFaceNormals(object, 1);
    bool numbers = true;
    for (int i = 0; i < object.vertices.count; ++i) {
        tNormalVertex& vertex = object.vertices.items[i];
        NormalizeVector(vertex.normal);
        NormalizeVector(vertex.normal);
        vertex.UnSelect();
        const tPOINT& n = vertex.normal;
        numbers = numbers && !std::isnan(n.x) && !std::isnan(n.y) && !std::isnan(n.z);
    }
    if (numbers) return;
    // Where two NaNs met, which one came out depends on the order the
    // instructions took them in: the editor's own steps give their bits.
    object.vertices.SelectAll();
    object.CalculateNormals(0, 1, 1);
    object.NormalizeNormals(0, 1);
    object.vertices.UnSelectAll();
}

int HandOverObject(tObjectSet* objects, std::unique_ptr<tObject> object) {
    if (!objects || !object) return -1;
    object->requireFlags = RQ_REBUILD;
    // The set takes the object's content over; the emptied object is then destroyed.
    return objects->AddObjectMove(std::move(*object));
}

const char* EngineTextureName(const CDirect3D& engine, int index) {
    return index >= 0 ? engine.materials.textures.GetName(index) : nullptr;
}
