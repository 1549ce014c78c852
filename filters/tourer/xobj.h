// The records of an .xo object file (V8 Challenge, STCC2, Rally Masters):
// a 76-byte header, face records, vertex positions, normals and a block of
// texture names; and the two side files of a car body's damage overlay.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dravel/big_block.h"
#include "filtercommon/read_result.h"

namespace xobj {

constexpr size_t kHeaderSize = 76;
constexpr size_t kFaceSize = 108;

struct Face {
    std::array<float, 3> normal{};  // as stored (x negated)
    std::array<uint32_t, 3> vertex{};
    std::array<uint32_t, 3> normalIndex{};
    uint32_t flags = 0;
    std::array<uint32_t, 3> colour{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};  // ARGB
    uint32_t texture = 0;                                                // 1-based into the names; 0: colour only
    std::array<float, 6> uv{};  // u, v of corners 0, 1, 2 as stored (v = 1 - the model's v)
};

// Face flags.
constexpr uint32_t kTextured = 0x1;
constexpr uint32_t kRenderFlag10 = 0x10000;
constexpr uint32_t kNoRenderFlag20 = 0x20000;

using Point = std::array<float, 3>;  // as stored (x negated)

// A list of the file's: sized once and filled whole, not cleared first (on
// huge pages from a megabyte on).
template <class T>
using List = std::vector<T, BigBlockRoomAllocator<T, BlockRoom::filled>>;

struct Object {
    List<Face> faces;
    List<Point> positions;
    List<Point> normals;
    std::vector<std::string> textures;
};

using ReadResult = filterkit::ReadResult<Object>;

// Refused: a file shorter than its header or a block its counts or sizes
// call for, a name block whose names are not ended within it, a corner's
// vertex or normal index or a face's texture number outside its table, no
// face or no vertex.
ReadResult ReadObject(std::span<const uint8_t> bytes);

bool WriteObject(const Object& object, std::vector<uint8_t>& bytes, std::string& error);

// The overlay's side files: V positions (x negated), F records of six floats
// (u, v of corners 0, 1, 2 as in the model).  False when a file is shorter
// than the counts call for.
struct Overlay {
    List<Point> positions;
    List<std::array<float, 6>> uvs;
};
bool ReadOverlay(std::span<const uint8_t> vertexFile, std::span<const uint8_t> uvFile, size_t vertices, size_t faces,
                 Overlay& overlay);
void WriteOverlay(const Overlay& overlay, std::vector<uint8_t>& vertexFile, std::vector<uint8_t>& uvFile);

// The name of the undamaged variant: a name longer than three characters
// whose character three places before the end is "A" or "a" loses it.
std::string OverlayName(const std::string& name);

}  // namespace xobj
