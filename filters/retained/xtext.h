// The records of a DirectX text mesh file as this filter writes them: the
// materials, then one frame holding a mesh per object.  Names are already
// identifiers of the text format.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace xtext {

// A coordinate no face corner has given yet.
constexpr float kUnassigned = 123456.0f;

struct Material {
    std::string name;
    float diffuse[4] = {1, 1, 1, 1};  // red, green, blue, alpha
    float power = 0;
    float specular[3] = {0, 0, 0};
    float emissive[3] = {0, 0, 0};
    std::optional<std::string> texture;  // the primary texture's file name
};

// One vertex entry: position, normal and texture coordinates.
struct Entry {
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 0, 0};
    float u = kUnassigned, v = kUnassigned;
};

struct Face {
    int corners[3] = {0, 0, 0};  // entry indices
    int material = 0;            // position in the mesh's material list
};

struct Mesh {
    std::string name;
    std::vector<Entry> entries;
    std::vector<Face> faces;
    std::vector<std::string> materials;  // names of the listed materials
};

struct File {
    std::vector<Material> materials;
    std::vector<Mesh> meshes;
};

}  // namespace xtext
