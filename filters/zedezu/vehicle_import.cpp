/*
 * Loads a single mesh, or a vehicle description and the files it names, into the scene.
 * ImportVehicleFile picks the route by path. The vehicle route reads the text, then the physics
 * model, the materials, the three key meshes and at last the parts; wheels take their position
 * from the physics object and meshes need the materials, so this order matters. A VehicleContext
 * carries the folder, scene, engine, materials and log through the loaders. A missing or damaged
 * mesh is logged and loading goes on; only a vehicle that adds no object is undone.
 */
#include "zedezu/vehicle_import.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "filtercommon/readfile.h"
#include "filtercommon/scene_mark.h"
#include "zedezu/fff_reader.h"
#include "zedezu/physics_scene.h"
#include "zedezu/text.h"
#include "zedezu/vhx_bar.h"

namespace zedezu {
namespace {

constexpr DWORD kStop = 0x10;
// The exporter's GroupSceneObjects looks for the same tag to tell shadows from visible meshes, so
// the two must stay alike.
constexpr const char* kShadow = "{shadow}";
// ImportFff compares the error with this text to choose its message box, so ReadFffFile has to
// report exactly this constant.
constexpr const char* kDoesNotOpen = "the file does not open";

void LogMissing(const VehicleContext& v, const std::string& name) {
    if (v.log) v.log->Missing(name);
}

// A mesh name of a list: without folders and without ".geo" (or ".fff",
// which the lists this filter exports name).
std::string MeshTitle(std::string name) {
    name = std::string(GetFileNamePart(name));
    if (!ReplaceAndCut(name, ".geo", "")) {
        // Reached when there was no ".geo" to remove. ".fff" is dropped in either case but only at
        // the very end: "hood.FFF" gives "hood", "hood.fff.old" stays whole.
        const std::string lower = LowerCase(name);
        const size_t fff = lower.rfind(".fff");
        if (fff != std::string::npos && fff + 4 == lower.size()) name.resize(fff);
    }
    return name;
}

int LoadMeshFile(const VehicleContext& v, const std::string& path, const std::string& shown,
                 const PlaceOptions& place) {
    std::string error;
    const int index = ReadFffFile(path, *v.objects, *v.engine, v.materials, place, error);
    // A negative index with an empty error means the file held no mesh, which is not logged as
    // damage.
    if (index < 0 && !error.empty() && v.log) v.log->Damaged(shown, error);
    return index;
}

void LoadShadow(const VehicleContext& v, const GemLine& line, const tPOINT& offset, const float* angles,
                const char* part) {
    const std::string title = MeshTitle(line.shadow);
    tObjectSet& objects = *v.objects;
    for (int i = 0; i < objects.count; ++i) {
        const std::string name = objects.objects[i].name;
        if (name.find(title) != std::string::npos && name.find("{shadow}:") != std::string::npos) {
            objects.objects[i].SetName(FffObjectName(part, title, kShadow, line.lod).c_str());
            return;
        }
    }
    const std::optional<std::string> path = FindSideFile(v.folder, title + ".fff");
    if (!path) {
        LogMissing(v, title + ".fff");
        return;
    }
    const PlaceOptions place{&offset, angles, line.lod, kShadow, part};
    const int index = LoadMeshFile(v, *path, title + ".fff", place);
    // Shadows are hidden whatever their level, so they do not count towards the one visible mesh
    // of LoadGemList.
    if (index >= 0) objects.objects[index].Hide();
}

}  // namespace

// The error is set only when opening or reading fails and is not cleared first. Callers pass an
// empty string and take -1 with an empty error as "no mesh".
int ReadFffFile(const std::string& path, tObjectSet& objects, CDirect3D& engine, const PartMaterials& materials,
                const PlaceOptions& place, std::string& error) {
    filterkit::FileBytes bytes;  // not cleared before the read fills it
    if (!::ReadWholeFile(path, bytes)) {
        error = kDoesNotOpen;
        return -1;
    }
    const fff::ReadResult read = fff::ReadMesh(bytes);
    if (!read.ok) {
        error = read.error;
        return -1;
    }
    return AddFffObject(read.file, FileTitle(path), objects, engine, materials, place);
}

void LoadGemList(const VehicleContext& v, const std::string& gemName, const tPOINT& offset, const float* angles,
                 const char* part) {
    const std::optional<std::string> gemPath = FindSideFile(v.folder, gemName);
    const std::optional<std::string> text = gemPath ? ReadWholeFile(*gemPath) : std::nullopt;
    // A list that is not found and one that cannot be read are both logged as missing, and nothing
    // of it is loaded.
    if (!text) {
        LogMissing(v, gemName);
        return;
    }
    // Counts meshes loaded, not lines read. If the first line's file is missing, the mesh of the
    // second line is the one left visible.
    int opened = 0;
    for (const GemLine& line : ReadGemText(*text)) {
        // "null" stands for no mesh. The shadow of such a line is still loaded, as it is when the
        // mesh file is missing.
        if (line.mesh != "null") {
            const std::string file = MeshTitle(line.mesh) + ".fff";
            std::optional<std::string> path = FindSideFile(v.folder, file);
            // Parts whose kind contains "child" have a second place to look, the "child" folder
            // beside the vehicle's own. The test for a null part must come first, since a string
            // cannot be made from null.
            if (!path && part && std::string(part).find("child") != std::string::npos)
                path = FindSideFile(JoinPath(v.folder, "../child"), file);
            if (!path) {
                LogMissing(v, file);
            } else {
                const PlaceOptions place{&offset, angles, line.lod, nullptr, part};
                const int index = LoadMeshFile(v, *path, file, place);
                // Only the first level of detail loaded stays visible.
                if (index >= 0 && opened++ > 0) v.objects->objects[index].Hide();
            }
        }
        if (line.shadow != "null") LoadShadow(v, line, offset, angles, part);
    }
}

void LoadVehiclePart(const VehicleContext& v, const VehiclePart& part) {
    // Scales to scene units and flips x and z, undoing what PlacementLine does: an x of 0.5
    // becomes -0.5 * fff::kUnit.
    tPOINT p{-fff::kUnit * part.x, fff::kUnit * part.y, -fff::kUnit * part.z};
    float angles[3] = {part.angles[0], part.angles[1], part.angles[2]};
    if (IsWheelKind(part.kind)) {
        // Replaces the record's middle angle: i3 = 0 gives half of pi and i3 = 1 gives one and a
        // half pi, so the two face opposite ways.
        angles[1] = float((double(part.i3) + 0.5) * M_PI);
        const tObject* physics = v.physics >= 0 ? v.objects->GetObject(v.physics) : nullptr;
        // A wheel sits on the physics vertex numbered i1, used as it is without scaling. Without a
        // physics object or with an invalid number, the record's own position stays.
        if (physics && physics->vertices.Valid(part.i1)) p = physics->vertices.items[part.i1].position;
    }
    std::string name = LowerCase(part.name);
    if (name.find(".gem") != std::string::npos) {
        LoadGemList(v, name, p, angles, part.kind.c_str());
    } else if (ReplaceAndCut(name, ".geo", ".fff")) {
        const std::optional<std::string> path = FindSideFile(v.folder, name);
        if (!path) {
            LogMissing(v, name);
            return;
        }
        LoadMeshFile(v, *path, name, PlaceOptions{&p, angles, 127, nullptr, part.kind.c_str()});
    }
}

namespace {

DWORD ImportFff(const std::string& path, QWidget* frame, tObjectSet& objects, CDirect3D& engine) {
    std::string error;
    // Default materials and placement are passed, as there is no vehicle to supply them.
    const int index = ReadFffFile(path, objects, engine, PartMaterials{}, PlaceOptions{}, error);
    if (index >= 0) return 1;
    if (error == kDoesNotOpen)
        return DWORD(filterkit::ShowFilterMessage(frame, "Can not open specified file.", "Invalid file attributes",
                                                  kStop, filterkit::BoxAnswer::zeroForOk));
    // No error text here means the file was read but gave no object.
    if (error.empty()) error = "the file holds no mesh";
    return DWORD(filterkit::ShowFilterMessage(frame, "Can not read specified file.", error.c_str(), kStop,
                                              filterkit::BoxAnswer::zeroForOk));
}

int StockMaterial(CDirect3D& engine, const std::string& texture) {
    // The optional and the name string must outlive the CreateMaterial call, which gets pointers
    // into them. A texture that gives no path component leaves the material without a primary
    // texture.
    std::optional<std::string> file = MakePathComponent(texture);
    const std::string name = "[stock]" + texture;
    return engine.CreateMaterial({.specular = 1,
                                  .power = 80,
                                  .primary = file ? file->c_str() : nullptr,
                                  .reflection = "chrome.bmp",
                                  .name = name.c_str(),
                                  .flags = 3,
                                  .alphaKind = 1,
                                  .alphaFunc = D3DCMP_NEVER});
}

// The three meshes named by keys: a .gem list or a single .geo mesh.
void LoadKeyMesh(const VehicleContext& v, std::string value, const char* part) {
    // Key meshes stand at the origin without angles. The value must already be in lower case,
    // because the extension tests are case-sensitive; one with neither extension loads nothing and
    // is not logged.
    const tPOINT origin{0, 0, 0};
    if (value.find(".gem") != std::string::npos) {
        LoadGemList(v, value, origin, nullptr, part);
    } else if (ReplaceAndCut(value, ".geo", ".fff")) {
        const std::optional<std::string> path = FindSideFile(v.folder, value);
        if (!path) {
            LogMissing(v, value);
            return;
        }
        LoadMeshFile(v, *path, value, PlaceOptions{&origin, nullptr, 127, nullptr, part});
    }
}

// Writes the log; the reason when it could not be written and holds lines.
std::string WriteLog(const ImportLog& log) {
    std::string error;
    if (WriteImportLog(log, error) || log.text.empty()) return {};
    return error;
}

DWORD ImportVht(const std::string& path, QWidget* frame, tObjectSet& objects, CDirect3D& engine) {
    ImportLog log;
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        // The log is written on the early ways out too, although it holds no lines yet.
        WriteLog(log);
        return DWORD(filterkit::ShowFilterMessage(frame, "Can not open specified file.", "Invalid file attributes",
                                                  kStop, filterkit::BoxAnswer::zeroForOk));
    }
    VehicleRead read = ReadVehicleText(*text);
    if (!read.ok) {
        WriteLog(log);
        return DWORD(filterkit::ShowFilterMessage(
            frame, "Specified file is not decoded. Decode the file with TextCode.exe tool.",
            "Improperly decoded or not the VHT file.", kStop, filterkit::BoxAnswer::zeroForOk));
    }
    VehicleText& vht = read.file;
    // Lower case lets the later tests for ".gem", ".geo", ".vhx" and ".pcx" match however the file
    // spells them.
    for (std::string* value : {&vht.object, &vht.internal, &vht.cockpit, &vht.physics, &vht.texture, &vht.ctexture})
        *value = LowerCase(*value);
    ReplaceAndCut(vht.texture, ".pcx", ".png");
    ReplaceAndCut(vht.ctexture, ".pcx", ".png");

    // The materials come before the meshes that use them; a vehicle of which
    // nothing loads takes them back.
    const filterkit::SceneMark mark(objects, engine);
    VehicleContext v;
    v.folder = std::string(GetFolderPart(path));
    v.objects = &objects;
    v.engine = &engine;
    v.log = &log;
    // Must run before the parts are loaded, since LoadVehiclePart reads wheel positions through
    // v.physics.
    if (ReplaceAndCut(vht.physics, ".vhx", ".vhd")) {
        const std::optional<std::string> vhd = FindSideFile(v.folder, vht.physics);
        // When the lookup finds nothing, ReadVhdFile still gets the plain path in the folder, and
        // v.physics takes the index it returns.
        v.physics = ReadVhdFile(vhd ? *vhd : JoinPath(v.folder, GetFileNamePart(vht.physics)), objects, frame);
        SetVhxBarIndex(v.physics);
    }
    v.materials.stock = StockMaterial(engine, vht.texture);
    const int cockpitStock = StockMaterial(engine, vht.ctexture);
    v.materials.child = engine.CreateMaterial({.specular = 1,
                                               .power = 80,
                                               .primary = "child.png",
                                               .reflection = "chrome.bmp",
                                               .name = "[child]data\\vehicles\\child.png",
                                               .flags = 3,
                                               .alphaKind = 1,
                                               .alphaFunc = D3DCMP_NEVER});
    v.materials.lights = engine.CreateMaterial({.r = 0,
                                                .g = 0,
                                                .b = 0,
                                                .specular = 1,
                                                .power = 80,
                                                .primary = "lights.png",
                                                .name = "[child]data\\lights.png",
                                                .flags = 3,
                                                .ops = {D3DTOP_ADD, D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE},
                                                .srcBlend = D3DBLEND_ONE,
                                                .destBlend = D3DBLEND_ONE,
                                                .alphaKind = 1,
                                                .alphaFunc = D3DCMP_NEVER});
    LoadKeyMesh(v, vht.object, "body");
    LoadKeyMesh(v, vht.internal, "inter");
    // Copied once the child and lights materials are set, so the cockpit shares them. Only the
    // stock material differs; scene and log are the same objects through the pointers.
    VehicleContext cockpit = v;
    cockpit.materials.stock = cockpitStock;
    LoadKeyMesh(cockpit, vht.cockpit, "dash");
    for (const VehiclePart& part : vht.parts) LoadVehiclePart(v, part);
    // Written before the check for added objects because both messages below say where the missing
    // files are listed.
    const std::string logError = WriteLog(log);
    const std::string listed =
        logError.empty() ? std::string("listed in ") + kImportLogName : "not listed: " + logError;
    // The physics object counts as well, so a vehicle with nothing but its physics model is still
    // an import. Otherwise the materials made above are taken back.
    if (!mark.ObjectsAdded(objects)) {
        mark.TakeBack(objects, engine);
        const std::string why = "no mesh or physics model named by " + std::string(GetFileNamePart(path)) +
                                " could be loaded (missing and damaged files are " + listed + ")";
        return DWORD(filterkit::ShowFilterMessage(frame, "Can not read specified file.", why.c_str(), kStop,
                                                  filterkit::BoxAnswer::zeroForOk));
    }
    engine.RestoreMaterials();
    // Files left out bring up a box only when the log could not be written. The import still
    // counts as done.
    if (!logError.empty()) {
        const std::string why = "missing or damaged files were left out and are " + listed;
        filterkit::ShowFilterMessage(frame, "Some files of the vehicle were not loaded.", why.c_str(), 0x40);
    }
    return 1;
}

}  // namespace

DWORD ImportVehicleFile(const std::string& path, QWidget* frame, tObjectSet& objects, CDirect3D& engine) {
    const std::string lower = LowerCase(path);
    // The search starts at the second character and matches anywhere in the path: "car.fff" goes
    // to ImportFff, ".fff" alone to ImportVht.
    const size_t fffAt = lower.find(".fff", 1);
    if (fffAt != std::string::npos) return ImportFff(path, frame, objects, engine);
    return ImportVht(path, frame, objects, engine);
}

}  // namespace zedezu
