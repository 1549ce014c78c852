// Between .prm meshes and the scene.  File units are 33.3 model units and
// the file's x and y axes point the other way.  An imported object is named
// after its file and its mesh number ("body.prm1": the trailing number is its
// level of detail); on export objects regroup by that name into one file per
// base name, every object of a group written, levels in order.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "rcracer/prm.h"
#include "rcracer/side_file.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace rcracer {

// The materials of each texture page, shared by every file of one import:
// entry 2p is page p's plain material, 2p + 1 its lightmap one; -1 = none
// yet (material 0 is a material like any other).
struct PageMaterialMap {
    std::array<int, 2 * prm::PAGE_COUNT> index;
    PageMaterialMap() { index.fill(-1); }
};

struct PrmPart {
    std::string fileName;         // the file's name, its extension included
    std::string texture;          // the texture family's name, "" for the file's own
    float offset[3] = {0, 0, 0};  // file units
    std::vector<prm::Mesh> meshes;
};

// Adds every mesh of the part as an object placed at the part's offset.  A
// mesh without polygons adds no object (the others keep their numbers); the
// names it would have had are added to `leftOut`.
void AddPrmPart(const PrmPart& part, bool suffixes, PageMaterialMap& pages, tObjectSet& objects, CDirect3D& engine,
                std::vector<std::string>& leftOut);

// One file of an export: its name, the side-file entry and the bytes.
struct ExportFile {
    std::string name;  // one path component
    std::string backup;
    SideEntry entry;
    std::vector<uint8_t> bytes;
};

struct ExportPlan {
    std::vector<ExportFile> files;
    std::vector<std::string> unknownLevels;  // names of group heads without a level
    std::vector<std::string> renamed;        // file and texture names made one side-file token
    std::vector<std::string> faceless;       // objects without faces, left out
};

// Groups the objects into files, leaving out objects without faces (a group
// of them alone has no file).  False with `error` when an object does not
// fit the format or holds a number that is not finite.
bool PlanExport(const tObjectSet& objects, const CDirect3D& engine, bool suffixes, ExportPlan& plan,
                std::string& error);

// The object's group and level: the name without the part from its last dot
// (whole when the dot is first or missing), the decimal number the name ends
// in (0 when it ends in none; `known` tells which).
std::string BaseName(const std::string& name);
int LevelOf(const std::string& name, bool* known = nullptr);

}  // namespace rcracer
