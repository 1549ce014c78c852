// What a read Ultimate Ride file stands for: the objects it makes, in the
// order they are made, and the tree of its nodes with their matrices.
//
// The nodes' chunks are gathered as they come: the last position, normal
// and texture-coordinate lists, the material blocks, and the triangles that
// "GIND", "NIND" and "TIND" give to the material blocks by three counters
// of their own.  A "GFRG" turns what was gathered before it into an object
// of its own that stands for no node; a node's end turns what is left into
// the node's object.  A node that ends with nothing gathered is a dummy
// point, unless it is the top level with exactly one child (that child is
// the model's root); a node's name is used by the first object made after
// it was read.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "coaster/ride_chunks.h"

namespace ridefile {

// A material block with the triangles of its faces.
struct MaterialItem {
    MaterialBlock material;
    std::vector<Triangle> vertexTriangles, normalTriangles, textureTriangles;
    uint16_t textureWord = 0;
};

// Geometry that becomes one object.  Every triangle index lies inside its
// list, and each item has as many normal and texture triangles as vertex
// triangles.
struct Geometry {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> texCoords;
    std::vector<MaterialItem> items;  // the faces, item by item
};

struct ModelObject {
    std::optional<std::string> name;  // the node's name, if one was read
    bool dummy = false;               // a marker point, no geometry
    Geometry geometry;
};

struct ModelNode {
    Matrix matrix = IdentityMatrix();
    int object = -1;  // index into Model::objects, -1 when none stands for the node
    bool top = false;
    std::vector<ModelNode> children;
};

struct Model {
    std::vector<ModelObject> objects;  // in the order they are made
    ModelNode top;
    // What of the file was not read or not made into objects, a line each:
    // the file's own notes (File::leftOut), then each fragment and node the
    // file ends inside of that is left out.
    std::vector<std::string> leftOut;
};

// A fragment cut short is left out whole, and so is a node cut short with
// no geometry left and no child (it gives no dummy).
//
// The model of a file; false with `error` when a triangle names an entry
// outside its list, or an item's "NIND" or "TIND" count differs from its
// "GIND" count.  Given the file to keep, the model copies its lists;
// given it to take, it moves them (the file is left without them).
bool BuildRideModel(const File& file, Model& model, std::string& error);
bool BuildRideModel(File&& file, Model& model, std::string& error);

}  // namespace ridefile
