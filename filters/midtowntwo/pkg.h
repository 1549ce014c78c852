// The Midtown Madness 2 package as plain records, in the file's own axes.
// A package is the magic "PKG3" and a run of sections, each "FILE", a name
// (u8 length with its NUL, the NUL-terminated text), a u32 body size and the
// body.  Sections named "shaders" and "offset" hold the materials and a
// fixed offset; every other section is one part's geometry.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "filtercommon/list_arena.h"

namespace pkg {

constexpr uint32_t GEOMETRY_CONSTANT = 274;  // last word of a geometry header
constexpr uint32_t FLOAT_SHADERS = 9;        // shader type of float-form records
constexpr size_t BYTE_SHADER_SIZE = 16;
constexpr size_t FLOAT_SHADER_SIZE = 68;

struct Vertex {
    float x = 0, y = 0, z = 0, nx = 0, ny = 0, nz = 0, u = 0, v = 0;
};

// One material's triangles of a part: indices into its own vertices (lists
// an export takes from one arena).
struct Primitive {
    uint32_t shader = 0;
    filterkit::List<Vertex> vertices;
    filterkit::List<uint16_t> indices;  // three per triangle
};

struct Geometry {
    std::string name;
    std::vector<Primitive> primitives;
};

// A shader record: its texture name field (empty: the length 0 of "same as
// the record before") and its 16 or 68 data bytes as stored.
struct Shader {
    std::string texture;
    std::vector<uint8_t> data;
};

struct Shaders {
    uint32_t type = 0;
    uint32_t perPaintjob = 0;
    std::vector<Shader> records;  // paintjob 0 first, perPaintjob records each
};

struct File {
    std::vector<Geometry> geometries;  // in file order
    bool hasShaders = false;
    Shaders shaders;
};

// The colour of a shader record as the importer takes it: red, green, blue
// and alpha as bytes, and the shine (the float at byte 12 of the byte
// form, at byte 64 of the float form).
struct ShaderColour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float shine = 0;
};
ShaderColour ColourOf(const Shader& shader, uint32_t type);

// Data bytes of a shader: byte form from colours 0-1 (cut to bytes), float
// form with the material's specular colour; `opaqueAlpha` false writes the
// alphas as 0 (a first texture operation of 7).
struct ShaderSource {
    float ambient[4] = {0, 0, 0, 0};
    float diffuse[4] = {0, 0, 0, 0};
    float specular[4] = {0, 0, 0, 0};
    bool opaqueAlpha = true;
};
std::vector<uint8_t> ByteShaderData(const ShaderSource& s);
std::vector<uint8_t> FloatShaderData(const ShaderSource& s);

// The pivot file (.mtx): twelve floats.
using Mtx = std::array<float, 12>;

}  // namespace pkg
