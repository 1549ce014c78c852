// Between .geo records and the scene.  The file's X and Z axes point the
// other way (file (x, y, z) is scene (-x, y, -z), normals too), file V is
// 1 - V, and the file's corners (a, b, c) are the scene face's corners
// (1, 0, 2).
#pragma once
#include <string>
#include <vector>

#include "midtown/geo.h"
#include "midtown/part_names.h"

class tObjectSet;
class CDirect3D;

namespace midtown {

// ---- import ----

// The engine material of every facet: one per distinct pair of the facet's
// material (entry 0 "default", matched ignoring case) and texture (entry 0
// none), numbered in order of first use.
struct Correlation {
    std::vector<int> pairOfFacet;            // pair number of each facet
    std::vector<std::pair<int, int>> pairs;  // (material entry, texture entry); entries 1.. are the file's
};
// False with `badFacet` (0-based) when a facet names a material or texture
// the file does not define.
bool Correlate(const geo::GeoFile& file, Correlation& correlation, size_t& badFacet);

struct ImportOptions {
    bool dropPaths = true;      // texture sources cut to their file names
    bool skipHierarchy = true;  // groups of the hierarchy names left out
};

// The groups that become objects: those with a name and facets, hierarchy
// groups left out when asked.
size_t CountImportedGroups(const geo::GeoFile& file, const ImportOptions& options);

// Creates one engine material per pair and one object per group with
// facets (hierarchy groups left out when asked).  Returns the objects added.
int AddImportedScene(const geo::GeoFile& file, const Correlation& correlation, const ImportOptions& options,
                     tObjectSet& objects, CDirect3D& engine);

// ---- export ----

struct ExportOptions {
    ExportMode mode;
    bool forcePath = false;
    std::string folder;  // put before texture file names with forcePath
    bool forceMatte = false;
    std::string matte;  // texture of faces whose material has none
    bool forceExtension = false;
    std::string extension;  // put on texture names with forceExtension
};

// An entry of the export: the standard name, the object picked for it (-1
// none) and its first facet (0-based) in the file.
struct ExportEntry {
    int part = 0;  // the standard entry, or PART_COUNT and up for track entries
    std::string name;
    bool included = false;
    int object = -1;
    int firstFacet = 0;
};

struct ExportSelection {
    std::vector<ExportEntry> entries;
    std::vector<std::string> missing;  // names of included entries without an object, as warned
    long vertices = 0, facets = 0;
};

// Picks the objects for the mode's entries (from entry 18 on when the
// hierarchy is rebuilt): the first object whose matched name equals the
// entry's name ignoring case.  Track mode appends an entry for every object
// bearing a standard name, in object order.
ExportSelection PickObjects(const tObjectSet& objects, const ExportMode& mode);

// The question asked when objects are missing ("" when none is).
std::string MissingText(const ExportSelection& selection, const ExportMode& mode);

// The file's records.  False with `error` when a face uses a vertex its
// object does not have or the file would hold more than the format's
// vertices or elements.
bool BuildGeoFile(const tObjectSet& objects, const CDirect3D& engine, const ExportSelection& selection,
                  const ExportOptions& options, geo::GeoFile& file, std::string& error);

}  // namespace midtown
