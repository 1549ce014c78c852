// The ".mod" car model file of Viper Racing and Nascar Heat: one image of a
// header, a count block and the vertex, part, triangle and marker arrays.
// The records hold the file's own values (coordinates not mirrored).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "filtercommon/read_result.h"

namespace modfile {

// Limits of the count block a reader accepts.
constexpr int32_t kMaxVertices = 32000;   // below
constexpr int32_t kMaxParts = 1000;       // below
constexpr int32_t kMaxTriangles = 32000;  // below
constexpr int kGroupLimit = 100;          // group numbers 0 to 99
constexpr size_t kTextureField = 12;
constexpr size_t kMarkerNameField = 32;
// The first line of the message for a file whose records cannot be a car.
constexpr const char* kDamagedMesh = "Invalid Mesh descriptor.";

struct Vertex {
    std::array<float, 3> position{};
    std::array<float, 3> normal{};
    float u = 0, v = 0;
};

struct Part {
    std::string texture;    // at most 12 characters
    uint8_t faceBits = 0;   // byte 16
    uint8_t alphaBits = 0;  // byte 17: bit 0 transparency
    uint16_t group = 0;
    uint16_t firstVertex = 0, vertexEnd = 0;
    uint16_t firstTriangle = 0, triangleEnd = 0;
};

struct Triangle {
    std::array<uint16_t, 3> index{};
};

struct Marker {
    std::string name;  // at most 31 characters
    std::array<std::array<float, 3>, 3> axes{};
    std::array<float, 3> position{};
};

struct Image {
    uint32_t headerWord = 0;  // offset 12, not compared
    std::vector<Vertex> vertices;
    std::vector<Part> parts;
    std::vector<Triangle> triangles;
    std::vector<Marker> markers;
};

// Face bits of byte 16 and the scene's render flags 0x10 and 0x20.  Read:
// bit 0 clear is 0x20, bit 2 set with bit 0 clear adds 0x10.  Written: 1
// for neither flag, 0 for 0x20, 5 for 0x10 and for both (so 0x10 does not
// come back).
uint8_t FaceBitsOf(uint32_t renderFlags);
uint32_t RenderFlagsOf(uint8_t faceBits);

using ReadResult = filterkit::ReadResult<Image>;  // a refusal has a headline (`what`) and its cause

// Reads the first image of the bytes.  Every count, range and index is
// checked against the file; bytes behind the image are not looked at.
ReadResult ReadModFile(std::span<const uint8_t> bytes);

// Appends one image; false (with the reason) for records the layout cannot
// hold: more vertices, parts or triangles than a reader accepts.
bool WriteModImage(const Image& image, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace modfile
