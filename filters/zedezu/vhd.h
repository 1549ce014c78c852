// The physics pair of a vehicle: the VHD text (points and springs) and the
// ATF text (triangles over the points), in file units.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filtercommon/read_result.h"

namespace zedezu {

struct PhysicsPoint {
    float x = 0, y = 0, z = 0;
    float w = 0;
    uint32_t k = 0;
};

struct PhysicsModel {
    std::vector<PhysicsPoint> points;
    std::vector<uint32_t> triangles;  // 3 point indices each, as stored
};

using PhysicsRead = filterkit::ReadResult<PhysicsModel>;

// The triangles of the ATF text and the points of the VHD text (its springs
// are not read).  A count the text cannot hold, or a value that does not
// read, refuses the pair.
PhysicsRead ReadPhysicsTexts(std::string_view atf, std::string_view vhd);

struct PhysicsTexts {
    std::string atf, vhd;
};
// Both texts; springs come from the triangle edges (each once, newest
// first) and tie every point used by no triangle to the first used one.
// Point indices above 32767 do not fit the format's edge list: false.
bool WritePhysicsTexts(const PhysicsModel& model, PhysicsTexts& texts, std::string& error);

// The ATF name of a VHD path: its last three letters replaced by "atf".
std::string AtfPathOf(const std::string& vhdPath);

}  // namespace zedezu
