// Colin McRae Rally 2 car models (.c3d): the records of the uncompressed
// image as plain structs, and the fixed table of part names.
//
// Vectors are kept in the file's order (scene Z, scene Y, scene X); the
// scene adapter swaps them.  Only the fields that carry information are
// kept; the constant words are the writer's.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace c3d {

constexpr size_t HEADER_SIZE = 56;
constexpr size_t PART_SIZE = 396;
constexpr size_t MESH_SIZE = 288;
constexpr size_t FACE_SIZE = 76;
constexpr size_t VERTEX_SIZE = 48;
constexpr size_t VERTEX_WORD_SIZE = 4;
constexpr size_t LINKS_SIZE = 20;
// Between the neighbour records and the texture records: 84 zero bytes,
// a zero word and a word 0xFFFFFFFF.
constexpr size_t GAP_SIZE = 84 + 4 + 4;
constexpr size_t TEXTURE_SIZE = 24;
constexpr size_t TEXTURE_NAME_SIZE = 260;
constexpr size_t TEXTURE_LABEL_SIZE = 10;
// Header offsets count from this byte of the image.
constexpr size_t OFFSET_BASE = 8;
constexpr int32_t NONE = -1;
constexpr int32_t FIXED_ONE = 0x10000;
constexpr int VARIANT_SLOTS = 9;

constexpr int PART_NAME_COUNT = 33;
extern const std::array<const char*, PART_NAME_COUNT> kPartNames;
// The first entry equal to name (case-sensitive), -1 when none or NULL.
int FindPartIndex(const char* name);

struct Part {
    int32_t nextSibling = NONE;  // byte offsets from the first part record
    int32_t firstChild = NONE;
    int32_t parent = NONE;
    int32_t mesh = NONE;    // byte offset from the first mesh record
    uint8_t nameIndex = 0;  // into kPartNames
    // Matrix A: its diagonal and translation, 16.16, in file order (Z, Y, X).
    std::array<int32_t, 3> diagonal{FIXED_ONE, FIXED_ONE, FIXED_ONE};
    std::array<int32_t, 3> translation{0, 0, 0};
    bool translationWritten = false;  // the word at 388 is 0
};

struct Mesh {
    uint32_t firstVertex = 0;  // index into the vertex records
    uint32_t vertexCount = 0;
    uint32_t firstFace = 0;  // index into the face records
    uint32_t faceCount = 0;
    uint32_t misc = 9821;  // the word at 48
};

struct Face {
    uint32_t flags = 0x8000;
    int32_t texture = 0;
    std::array<int32_t, VARIANT_SLOTS> variants{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<uint16_t, 3> corners{0, 0, 0};  // from the mesh's first vertex
};

// The neighbours of a face across its edges (0,1), (0,2), (2,1).
struct FaceLinks {
    std::array<uint16_t, 3> face{0, 0, 0};
    std::array<uint32_t, 3> present{0, 0, 0};
};

struct Vertex {
    std::array<float, 3> position{0, 0, 0};  // file order (Z, Y, X)
    std::array<float, 3> normal{0, 0, 0};
    float u = 0, v = 0;
};

struct Texture {
    uint16_t nameIndex = 0;  // into Model::names
};

struct Model {
    std::vector<Part> parts;
    std::vector<Mesh> meshes;
    std::vector<Face> faces;
    std::vector<Vertex> vertices;
    std::vector<FaceLinks> links;  // one per face in a written file
    std::vector<Texture> textures;
    std::vector<std::string> names;  // one per texture, at most 259 bytes each
};

// The label of texture record `index`: "Texture #" and the number, cut to
// ten characters.
std::string TextureLabel(unsigned index);

}  // namespace c3d
