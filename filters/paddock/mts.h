// F1 model files (.mts) of two generations: "MTS 4.10" (F1 2002) and
// "MTS 4.01" (F1 2001), as plain records.
//
// Only the fields that carry information are kept; the writer fills in the
// tag, the header's constant words, every count and every offset, and lays
// the data out contiguously.  Vectors are kept as the file stores them (z
// mirrored, positions relative to the pivot); the scene adapter converts.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mts {

enum class Generation { V410, V401 };

constexpr size_t TAG_SIZE = 16;
constexpr size_t NAME_SIZE = 32;
constexpr size_t HEADER_SIZE_410 = 328;
constexpr size_t HEADER_SIZE_401 = 232;
constexpr size_t PART_SIZE = 64;
constexpr size_t FACE_SIZE = 36;
constexpr size_t FACE_NORMAL_SIZE = 16;
constexpr size_t VERTEX_SIZE = 48;
constexpr size_t EXTRA_VERTEX_SIZE = 20;  // 4.01: zeros after each part's vertices
// Index data are u16 part-local vertex numbers.
constexpr size_t MAX_PART_VERTICES = 65536;

constexpr const char* TAG_410 = "CUBE_MTS_4.10";
constexpr const char* TAG_401 = "CUBE_MTS_4.01";
constexpr const char* TAG_FAMILY = "CUBE_MTS";

constexpr uint32_t HEADER_TRIANGLE_LISTS = 0x8000;    // 4.10 headerFlags
constexpr uint32_t HEADER_STEERING_WHEEL = 0x400000;  // 4.01 headerFlags
constexpr uint32_t PART_TRIANGLE_LIST = 0x1;          // 4.01 partFlags
constexpr uint32_t PART_NOT_TRACK = 0x100;            // 4.01 partFlags of the first part
constexpr uint32_t PART_FLAGS = 386;
constexpr uint32_t PART_FLAGS_TRACK = 130;
constexpr uint32_t MAP_REFLECTION = 0x800000;
constexpr uint32_t MAP_DEFAULT = 0x100000;
constexpr uint32_t FRAME_WORD = 262;

size_t HeaderSize(Generation g);
const char* Tag(Generation g);

// 4.10: one texture record of a material.
struct Texture {
    std::string name;
    uint32_t textureFlags = 0;
    uint32_t frameCount = 1;  // above 1: an animated texture with the fields below
    uint32_t frameCount2 = 0;
    std::vector<uint32_t> frameOrder;
    uint32_t frameWord = FRAME_WORD;
    float frameFloat = 1.0f;
    uint32_t mapFlags = MAP_DEFAULT;
    uint32_t op = 4;
};

// 4.01: the animation fields of a material (present when animated).
struct Animation {
    std::string frameName, frameName2;
    uint32_t frameLimit = 0;
    std::vector<uint32_t> frameOrder;  // its length is the frame count
    uint32_t frameWord = FRAME_WORD;
    float frameFloat = 1.0f;
};

struct Material {
    std::string name;
    uint32_t materialFlags = 0;
    std::array<float, 17> colours{};  // 4.10: the 17th is the power field
    uint16_t srcBlend = 2, dstBlend = 1;
    // 4.10
    std::vector<Texture> textures;  // at least one
    // 4.01
    std::vector<std::string> nameSlots;  // the first: the primary texture
    bool animated = false;
    Animation animation;
    bool hasReflection = false;
    std::string reflectionName;
    uint32_t transparencyMark = 0;
};

struct Vertex {
    std::array<float, 3> position{0, 0, 0};  // relative to the pivot, z mirrored
    std::array<float, 3> normal{0, 0, 0};    // z mirrored
    uint32_t colour = 0x00FFFFFF;
    float u = 0, v = 0;  // v as stored (scene v - 1)
};

struct Part {
    uint32_t partFlags = PART_FLAGS;
    uint32_t partIndex = 0;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

// Written for each face; the reader skips them (but keeps what they hold).
struct FaceRecord {
    std::array<uint16_t, 3> corners{0, 0, 0};  // corner 0, corner 2, corner 1
    uint32_t partIndex = 0;
    uint32_t faceNumber = 0;
    float one = 1.0f;
};

struct FaceNormal {
    std::array<float, 3> normal{0, 0, 0};  // z mirrored
};

struct Model {
    std::vector<Material> materials;
    uint32_t headerFlags = 0;
    float headerValue1 = 1.0f;
    float headerValue2 = 10000.0f;
    uint32_t headerValue3 = 6;
    std::array<float, 3> pivot{0, 0, 0};  // z as stored (negated)
    std::vector<Part> parts;
    std::vector<FaceRecord> faces;
    std::vector<FaceNormal> normals;
};

// Whether a part's index data are triangle lists (else a strip).
bool IsTriangleList(const Model& model, const Part& part, Generation g);

// The triangles of a part's index data, as the three numbers of each: a
// list gives one per three numbers; a strip one per window of three
// consecutive numbers that all differ.  `reversed` tells which ones the
// reader turns around (every list triangle, strip windows at even places).
struct Triangle {
    std::array<uint16_t, 3> corners;
    bool reversed;
};
std::vector<Triangle> PartTriangles(const std::vector<uint16_t>& indices, bool triangleList);

}  // namespace mts
