// The records of a Mafia .4ds model file (version 29), as the file holds
// them: materials, then frames (mesh and dummy) that name their parent by
// its 1-based position.  Coordinates are the file's own (x not mirrored).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fourds {

constexpr uint16_t VERSION = 29;
constexpr size_t HEADER_SIZE = 16;
constexpr size_t MATERIAL_FIXED_SIZE = 44;
constexpr size_t VERTEX_SIZE = 32;

// Material flag bits.
constexpr uint32_t MF_DIFFUSE = 0x40000;
constexpr uint32_t MF_ENVIRONMENT = 0x80000;
constexpr uint32_t MF_ENV_OVERLAY = 0x100;
constexpr uint32_t MF_ALPHA = 0x8000;
constexpr uint32_t MF_ADDITIVE = 0x80000000;
constexpr uint32_t MF_ADDITIVE_LOW = 0x300;
constexpr uint32_t MF_ALPHA_TEXTURE = 0x40000000;
constexpr uint32_t MF_COLOUR_KEY = 0x20000000;
constexpr uint32_t MF_BASE = 0x801001;
constexpr uint32_t MF_NO_COLOUR_KEY_BIT = 0x800000;

constexpr uint8_t FRAME_MESH = 1;
constexpr uint8_t FRAME_DUMMY = 6;
constexpr uint8_t CULLING_FLAGS = 9;
constexpr uint16_t MESH_RENDER_FLAGS = 0x2A00;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Material {
    uint32_t flags = 0;
    Vec3 ambient, diffuse, emission;
    float last = 0;
    // Present with MF_ENVIRONMENT.
    float envRatio = 0;
    std::string envTexture;
    std::string diffuseTexture;
    // Present with MF_ALPHA_TEXTURE.
    std::string alphaTexture;
};

struct Vertex {
    Vec3 position, normal;
    float u = 0, v = 0;
};

struct FaceGroup {
    std::vector<std::array<uint16_t, 3>> faces;
    uint16_t material = 0;  // 1-based, 0 none
};

struct Lod {
    float distance = 0;
    std::vector<Vertex> vertices;
    std::vector<FaceGroup> groups;
};

struct Frame {
    uint8_t kind = FRAME_MESH;
    uint8_t visualKind = 0;                    // mesh only
    uint16_t renderFlags = MESH_RENDER_FLAGS;  // mesh only
    uint16_t parent = 0;                       // 1-based, 0 none
    Vec3 position;
    Vec3 scale{1, 1, 1};
    std::array<float, 4> rotation{1, 0, 0, 0};  // w, x, y, z
    uint8_t culling = CULLING_FLAGS;
    std::string name, parameters;
    // Mesh: a copy of frame `instance` (1-based) when not 0; else its levels.
    uint16_t instance = 0;
    uint8_t instanceHigh = 0;  // the unused high byte of a full mesh
    std::vector<Lod> lods;
    // Dummy: the object-local box.
    Vec3 boxMin, boxMax;
};

struct File {
    std::array<uint8_t, 8> stamp{};
    uint16_t version = VERSION;
    std::vector<Material> materials;
    std::vector<Frame> frames;
    // As read: the file's frame count, and whether the frame list ended at a
    // frame of a kind the reader does not know (the frames before it kept).
    // The writer counts `frames` instead.
    uint16_t frameCount = 0;
    bool endedAtForeignFrame = false;
    // Reading: the bytes after the frame list's end byte (the writer's file
    // closes with one more zero byte).
    size_t bytesAfterEnd = 0;
};

}  // namespace fourds
