/*
 * Unpacks a library stamp into one comparable version number, on which the check for readable
 * layouts rests.
 */
#include "liberty/rwstream_version.h"

#include "liberty/rwstream.h"

namespace rwstream {

namespace {
constexpr uint32_t kFirstPackedVersion = 0x30000;
constexpr uint32_t kFirstVersionWithoutSurface = 0x34000;
}  // namespace

uint32_t StampVersion(uint32_t stamp) {
    if ((stamp & 0xFFFF0000u) == 0) return stamp << 8;
    // For 0x1803FFFF the shift and mask give 0x6000, the addition 0x36000, and the low six bits of
    // 0x1803 add the final 3.
    return (((stamp >> 14) & 0x3FF00u) + kFirstPackedVersion) | ((stamp >> 16) & 0x3Fu);
}

std::string VersionText(uint32_t version) {
    return std::to_string((version >> 16) & 0xF) + "." + std::to_string((version >> 12) & 0xF) + "." +
           std::to_string((version >> 8) & 0xF) + "." + std::to_string(version & 0xFF);
}

bool ReadsStamp(uint32_t stamp) {
    return StampVersion(stamp) < kFirstVersionWithoutSurface || (stamp >> 16) == STAMP_NO_SURFACE;
}

}  // namespace rwstream
