// Names of the four miscellaneous flag bits of vertices, faces and objects,
// as the format filters that give them a meaning explain them
// (MiscellaneousFlagsMeaning).  The attributes page lists one block per
// meaning and labels its flag boxes from the chosen block.
#pragma once
#include <vector>

#include "sdk/procparams.h"

class CPluginManager;

constexpr int kMiscFlagLines = 13;        // title, 4 vertex, 4 face, 4 object names
constexpr int kMiscFlagNameSize = 64;     // one line's slot (63 characters)
constexpr int kMiscFlagTextLimit = 1023;  // characters of a text that are read
constexpr const char* kStandardMiscFlagTitle = "Standard Quillon's meaning";

struct tMiscFlagNames {
    char lines[kMiscFlagLines][kMiscFlagNameSize] = {};

    const char* Title() const { return lines[0]; }
    // Bit i (0-3, for 0x10 << i); "" where the filter names none.
    const char* Vertex(int i) const { return lines[1 + i]; }
    const char* Face(int i) const { return lines[5 + i]; }
    const char* Object(int i) const { return lines[9 + i]; }
};
static_assert(sizeof(tMiscFlagNames) == 832);

// The first item: the title alone, no flag named.
tMiscFlagNames StandardMiscFlagNames();
// Parses one text: 13 lines each ended by "\n" (further lines ignored).
// False, leaving `out` alone, for NULL or a text with fewer ended lines.
bool ParseMiscFlagNames(const char* text, tMiscFlagNames& out);
// The standard block, then the blocks of every plug-in that explains the
// flags, in plug-in order: each such plug-in is loaded while its texts
// j = 0, 1, ... are read, up to the first one that is not a whole block.
std::vector<tMiscFlagNames> CollectMiscFlagNames(CPluginManager& plugins, tProcParams* params = nullptr);
