// The records of a Need for Speed 5 mesh file (.crp) as the filter keeps
// them: one mesh per part (detail level) of every article, in file order,
// and the texture sets found among the miscellaneous entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace crp {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Face {
    uint32_t corner[3] = {0, 0, 0};
    float u[3] = {0, 0, 0};
    float v[3] = {0, 0, 0};
};

// One part of an article: positions already moved by the part's matrix,
// normals as stored.  `faces` holds the faces built from the polygon
// blocks; an object has `faceCount` faces, those past `faces` keep the
// values a new face has.
struct Mesh {
    std::string name;
    bool visible = true;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    size_t faceCount = 0;
    std::vector<Face> faces;
};

// A texture set, written to the current folder as FileName().
struct TextureSet {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    // The entry's type + 1 in decimal and ".fsh" (type 0 gives "1.fsh").
    std::string FileName() const { return std::to_string(uint64_t(type) + 1) + ".fsh"; }
};

struct File {
    bool car = false;
    uint32_t miscCount = 0;
    int64_t articleCount = 0;
    std::vector<Mesh> meshes;
    std::vector<TextureSet> textureSets;
    // The parts with data that could not be built, one line each: the
    // part's name and why.
    std::vector<std::string> leftOut;
};

}  // namespace crp
