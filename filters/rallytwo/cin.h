// The companion file of a .c3d model (.cin): the car's dummy points and its
// three camera points, as plain records of the uncompressed image.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "filtercommon/read_result.h"

namespace cin {

constexpr size_t HEADER_SIZE = 24;
constexpr size_t DUMMY_SIZE = 40;
constexpr size_t TAIL_SIZE = 308;
constexpr size_t OFFSET_BASE = 8;
constexpr size_t CAMERA_OFFSET_IN_TAIL = 200;

struct Dummy {
    std::array<int32_t, 3> centre{0, 0, 0};  // 16.16, file order (Z, Y, X)
    int32_t size = 0;                        // 16.16: the marker's mean extent
    bool inFront = false;                    // the centre's Z is above 0 (also below 16.16's step)
    uint16_t kind = 0;
};

enum Camera { CAMERA_HO, CAMERA_BU, CAMERA_RE, CAMERA_COUNT };

struct File {
    std::vector<Dummy> dummies;
    // 16.16 in scene order (X, Y, Z), not swapped.
    std::array<std::array<int32_t, 3>, CAMERA_COUNT> cameras{};
};

using ReadResult = filterkit::ReadResult<File>;

// The dummy count and the camera offset are checked against the image.
ReadResult ReadImage(std::span<const uint8_t> image);
// False with `error` when there are more dummies than the 16-bit offsets of
// the header can reach.
bool WriteImage(const File& file, std::vector<uint8_t>& image, std::string& error);

// The kinds of the game's dummies with their two-letter codes and the names
// of the materials their markers get.
struct KindInfo {
    uint16_t kind;
    const char* code;
    const char* material;
};
extern const std::array<KindInfo, 7> kKinds;
// The entry of a kind; NULL for a kind outside the table.
const KindInfo* FindKind(uint16_t kind);

}  // namespace cin
