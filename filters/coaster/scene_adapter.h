// Between the file's records and the scene.  Files keep each node's
// vertices in the node's own space with its matrix; a texture coordinate's
// w is 1 - V of the scene, and a file triangle winds the opposite way of a
// scene face (scene face a, b, c is file triangle a, c, b).
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "coaster/ride_chunks.h"
#include "coaster/ride_model.h"
#include "sdk/procparams.h"

class tObject;
class tObjectSet;
class CDirect3D;

namespace coaster {

// ---- reading ----

// Told each parent link of the model: child and parent object names as the
// set holds them.
using LinkParent = std::function<void(const char* child, const char* parent)>;

// Adds the model's objects to the set in the model's order (materials found
// by name or created in the engine), then places every node's object by its
// world matrix (the parent's world matrix first, the node's matrix second)
// and tells `link` of each node's object under its parent's.
void AddRideModel(const ridefile::Model& model, tObjectSet& objects, CDirect3D& engine, const LinkParent& link);

// ---- writing ----

struct ExportSettings {
    bool meshOnly = false;  // no names, matrices and children
    // The scene's objects, asked for children and parents; with no request
    // function (or none that answers) each node is written without children.
    const tObjectSet* objects = nullptr;
    tSystemRequest request = nullptr;
};

// What the writer has taken so far: the objects already in the file (each
// is written once), and the objects without faces it left out or wrote as
// dummies (one with children stands as a dummy above them), by name.
struct Written {
    std::set<const tObject*> objects;
    std::vector<std::string> leftOut;
    std::vector<std::string> asDummies;
};

// Appends the node of `object` to `node`'s steps as the file keeps it:
// name and matrix (hierarchy mode; the export root's own matrix, another
// object's relative to its parent), one fragment unless the object is a
// dummy (AF_MISC1), then, in hierarchy mode, a child record per child
// object found.  An object without faces adds nothing unless it has
// children to keep.  False with `error` when the
// object does not fit the format or holds a number that is not finite.
bool AppendRideNode(const tObject& object, bool exportRoot, const CDirect3D& engine, const ExportSettings& settings,
                    ridefile::Node& node, Written& written, std::string& error);

// The file of the export roots under one header: mesh only, their nodes one
// after the other at the top level; hierarchy, each root's node in an "HLEV"
// of its own inside the "MHIE" (a root already written as a descendant of
// an earlier one is not written again).  Roots after the first are not
// written at the top level: the reader would take their chunks for the top
// level's own, naming and placing them wrongly and hanging the first root
// below the last.  False with `error` when nothing would be written.
bool BuildRideFile(const std::vector<const tObject*>& roots, const CDirect3D& engine, const ExportSettings& settings,
                   ridefile::File& file, Written& written, std::string& error);

}  // namespace coaster
