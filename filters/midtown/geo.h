// The records of a Midtown Madness .geo text model, as the file holds them:
// a header of counts, then materials, textures, vertices, facets and groups.
// File axes and corner order are the file's own (the scene adapter turns
// them); vertex and facet numbers are 0-based here, 1-based in the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace geo {

// Facet flag bits, as read from "flags { ... }".
constexpr uint32_t FACET_SOLID = 0x01;
constexpr uint32_t FACET_CULL = 0x02;
constexpr uint32_t FACET_ZREAD = 0x04;
constexpr uint32_t FACET_ZWRITE = 0x08;
constexpr uint32_t FACET_ANTIALIAS = 0x10;
constexpr uint32_t FACET_SHADE = 0x20;

// Texture flag bits.
constexpr uint32_t TEXTURE_COLOR = 0x100;
constexpr uint32_t TEXTURE_SWRAP = 0x200;
constexpr uint32_t TEXTURE_TWRAP = 0x400;

// The characters of a name the reader keeps; the rest is cut.
constexpr size_t NAME_CHARS = 255;

// The largest vertex, element (facet) and group count a file may announce.
constexpr int32_t MAX_COUNT = 99999;

struct Vertex {
    float x = 0, y = 0, z = 0;
};

struct GeoMaterial {
    std::string name;
    float r = 1, g = 1, b = 1;
};

struct GeoTexture {
    std::string name;
    std::string source;  // the text between the quotes of "source"
    uint32_t flags = 0;
};

struct GeoFacet {
    int32_t res = 3, priority = 50, m1 = 1, m2 = 1;
    float t1 = 1, t2 = 1;
    std::string material;
    std::string texture;  // empty: none
    uint32_t flags = FACET_SOLID;
    bool userprops = false;                         // "userprops \"shade=false\""
    int32_t vertex[3] = {0, 0, 0};                  // corners a, b, c
    float s[3] = {0, 0, 0};                         // U per corner
    float t[3] = {0, 0, 0};                         // V per corner, as the game counts it
    float normal[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // of a, b, c
};

struct GeoGroup {
    std::string name;
    std::vector<int32_t> facets;
};

struct GeoHeader {
    int32_t vertices = 0, elements = 0, groups = 0, materials = 0, textures = 0;
};

struct GeoFile {
    GeoHeader header;  // as read; the writer counts the tables instead
    std::vector<GeoMaterial> materials;
    std::vector<GeoTexture> textures;
    std::vector<Vertex> vertices;
    std::vector<GeoFacet> facets;
    std::vector<GeoGroup> groups;
};

}  // namespace geo
