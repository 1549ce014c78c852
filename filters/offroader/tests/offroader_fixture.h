// The side files offroader.qlf's tests build by hand, shared with the fuzz seeds.
#pragma once
#include <cmath>
#include "dravel/math.h"
#include "sdk/plugin.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "support/mesh_facing.h"

namespace offroadertest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;

inline Bytes Floats(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) b = Cat({b, F32(v)});
    return b;
}

struct SideFiles {
    Bytes faces = Cat({U16(2), U16(0), U16(1), U16(2), U16(0), U16(2), U16(3)});
    // In the file's axes: the square lies in its z = 0 plane.
    Bytes vertices = Cat({U16(4), Floats({0, 0, 0, 10, 0, 0, 10, 20, 0, 0, 20, 0})});
    // Face 0's stored normal points along the outward normal of its corner
    // order, face 1's against it.
    Bytes faceNormals = Floats({0, 1, 0, 0, -1, 0});
    Bytes cornerNormals = Floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 2, 0, 0, 2, 0, 0, 2});
    Bytes mapping = Floats({0.2f, 0.25f, 0.1f, 0.5f, 0.0f, 0.75f, 0, 0, 0, 0, 0, 0});
    Bytes textures = Cat({U16(1), U16(3)});

    std::vector<std::pair<std::string, Bytes>> Named(const char* const names[6]) const {
        return {{names[0], faces},         {names[1], vertices}, {names[2], faceNormals},
                {names[3], cornerNormals}, {names[4], mapping},  {names[5], textures}};
    }
};

inline const char* const kNames[6] = {"faces.dat", "verticle.dat", "fnorms.dat",
                                      "norms.dat", "mapcoord.dat", "textures.dat"};
inline const char* const kOddCase[6] = {"FACES.DAT", "Verticle.dat", "fnorms.DAT",
                                        "Norms.dat", "mapCoord.dat", "TEXTURES.dat"};
inline const Bytes kInfo = {'n', 'a', 'm', 'e', ' ', 't', 'r', 'u', 'c', 'k', '\n'};

}  // namespace offroadertest
