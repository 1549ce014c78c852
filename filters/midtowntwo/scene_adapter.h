// Between the package's records and the scene.  The file's x and z axes
// point the other way (file (x, y, z) is scene (-x, y, -z), normals alike)
// and a file triangle (a, b, c) is the scene face (b, a, c).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "midtowntwo/bound.h"
#include "midtowntwo/part_names.h"
#include "midtowntwo/pkg.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace midtowntwo {

constexpr const char* PIVOT_MARKER = ":m";
constexpr const char* BOUND_OBJECT = "BOUND";
constexpr const char* MATTE_MATERIAL = "Matte material";

// The pivot file of a part, when there is one.
using PivotLookup = std::function<std::optional<pkg::Mtx>(const std::string& part)>;

// Creates the first paintjob's materials in the engine, then adds one object
// per geometry section: named after the section (with ":m" when its pivot
// file was found), its matrix at the pivot.  `textureFolder` ("" for none)
// is added to the texture search paths once when a shader names a texture.
// Faces whose shader the package does not hold take material 0.
void AddImportedPackage(const pkg::File& file, const PivotLookup& pivots, const std::string& textureFolder,
                        tObjectSet& objects, CDirect3D& engine);

// The "BOUND" object of a collision file: normals point away from the origin.
tObject BuildBoundObject(const pkg::Bound& bound);

struct ExportOptions {
    VehicleType type = VehicleType::Standard;
    bool dashboardShaders = false;       // float-form shaders (export path with "_dash")
    std::string replaceSuffix;           // in texture names of the paintjobs
    std::vector<std::string> paintjobs;  // suffixes of paintjobs 1 .. n
};

struct PivotFile {
    std::string fileName;  // beside the package
    pkg::Mtx mtx{};
};

struct ExportPackage {
    pkg::File file;
    std::vector<PivotFile> pivots;
    std::string textCopy;             // the pivots as text
    std::optional<pkg::Bound> bound;  // from the object named BOUND
};

// The records of an export.  `base` is the package's file name without
// ".pkg".  False with `error` when a face uses a vertex its object lacks.
// With `allFinite`, a package built says there whether every position,
// normal and face corner (u, v) of the set is a finite number
// (filterkit::AllFinite of each object), checked as the parts are built.
bool BuildExportPackage(const tObjectSet& objects, const CDirect3D& engine, const ExportOptions& options,
                        const std::string& base, ExportPackage& out, std::string& error, bool* allFinite = nullptr);

// The pivot file name the writer gives an object: base + "_" + the lower-case
// name cut before its level suffix (or ":m") + ".mtx".
std::string WrittenPivotName(const std::string& base, const std::string& objectName);
// The pivot file name the reader looks for: "_" + the part name cut before
// its last "_" (unless that is its first character) + ".mtx", after the
// package's base name.
std::string ReadPivotName(const std::string& base, const std::string& part);

// The header of the text copy of the pivots.
extern const char* const TEXT_COPY_HEADER;

}  // namespace midtowntwo
