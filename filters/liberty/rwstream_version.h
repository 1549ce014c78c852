// The RenderWare version a chunk header's library stamp names, and whether
// the reader knows the layout of that version's records.
#pragma once
#include <cstdint>
#include <string>

namespace rwstream {

// The version as 0xVJNBB (3.6.0.3 is 0x36003).  Stamps of versions before
// 3.2 hold the version alone, shifted right by 8 bits (0x310 for 3.1.0.0);
// later ones pack it with the build number (0x1803FFFF for 3.6.0.3).
uint32_t StampVersion(uint32_t stamp);

// "3.6.0.3".
std::string VersionText(uint32_t version);

// The reader takes the geometry of versions before 3.4 with its surface
// floats and the 0x1003 stamp family (3.4.0.3) without them; every other
// version lays its records out in ways it does not read.
bool ReadsStamp(uint32_t stamp);

}  // namespace rwstream
