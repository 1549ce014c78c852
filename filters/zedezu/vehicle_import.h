// Import of Zedezu vehicles: a single FFF mesh, or a whole vehicle from its
// .vht description (meshes and .gem lists beside it, the physics pair, the
// placed parts).  Names the files give are looked up as one file name in the
// .vht's folder (ignoring case).  Files that are missing or damaged are noted
// in "Zedezu.log" in the current folder and left out.
#pragma once
#include <string>

#include "dravel/math.h"
#include "sdk/types.h"
#include "zedezu/fff_scene.h"
#include "zedezu/import_log.h"
#include "zedezu/vht.h"

class QWidget;
class tObjectSet;
class CDirect3D;

namespace zedezu {

// The import by path: 1 after an import, 0 (after the message box) when the
// file is refused or a vehicle yields no object (it then adds nothing).
DWORD ImportVehicleFile(const std::string& path, QWidget* frame, tObjectSet& objects, CDirect3D& engine);

// Reads one FFF file into an object (see AddFffObject): the object's index,
// -1 when nothing was added; `error` says why a file was refused ("" when it
// held no mesh).
int ReadFffFile(const std::string& path, tObjectSet& objects, CDirect3D& engine, const PartMaterials& materials,
                const PlaceOptions& place, std::string& error);

// What a vehicle's meshes are loaded with.
struct VehicleContext {
    std::string folder;  // of the .vht
    tObjectSet* objects = nullptr;
    CDirect3D* engine = nullptr;
    int physics = -1;  // index of the physics object, -1 without
    PartMaterials materials;
    ImportLog* log = nullptr;  // receives the files that are missing or damaged
};

// Loads the meshes of one .gem list (a file name in the folder): the first
// level of detail visible, the others and every shadow hidden.
void LoadGemList(const VehicleContext& vehicle, const std::string& gemName, const tPOINT& offset, const float* angles,
                 const char* part);
// Places and loads one part record.
void LoadVehiclePart(const VehicleContext& vehicle, const VehiclePart& part);

}  // namespace zedezu
