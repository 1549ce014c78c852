// The vehicle description (.vht) and level-of-detail list (.gem) texts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filtercommon/read_result.h"

namespace zedezu {

// Values and names hold at most this many characters (longer ones are cut).
constexpr size_t kValueLength = 31;
constexpr size_t kKindLength = 15;

// One placed part line of a .vht file.
struct VehiclePart {
    std::string name;
    std::string second;
    std::string kind;  // with its number when an earlier kind contains it
    float x = 0, y = 0, z = 0;
    float angles[3] = {0, 0, 0};  // a2, a1, a3
    float f7 = 0, f8 = 0;
    int32_t i1 = 0, i2 = 0, i3 = 0;
};

struct VehicleText {
    std::string object, internal, cockpit, physics, texture, ctexture;
    std::vector<VehiclePart> parts;
};

// A part record of a "wheel" line: the kind "wheel", with its number when
// it is not the first.
bool IsWheelKind(std::string_view kind);

using VehicleRead = filterkit::ReadResult<VehicleText>;  // not ok: the text does not begin with "name"

VehicleRead ReadVehicleText(std::string_view text);

// One line of a .gem list; "null" names no mesh.
struct GemLine {
    uint32_t lod = 0;
    std::string mesh;
    std::string shadow;
};

// The lines while the three fields read.
std::vector<GemLine> ReadGemText(std::string_view text);
// "%u %s %s\n" per line.
std::string WriteGemText(const std::vector<GemLine>& lines);

}  // namespace zedezu
