/*
 * Holds the fixed part-name table and turns names into table indices and texture numbers into
 * record labels.
 */
#include "rallytwo/c3d.h"

#include <cstring>

namespace c3d {

const std::array<const char*, PART_NAME_COUNT> kPartNames = {
    "#ROOT#",   "LFWhl",    "RFWhl",    "LRWhl",    "RRWhl",   "Front",   "Inter",   "Glass",   "Body",
    "Hood",     "RBump",    "Trunk",    "Tail",     "RSpoil",  "Lights",  "Under",   "Unknown", "Unknown",
    "Unknown",  "Unknown",  "Inter",    "Roof",     "LWiper",  "RWiper",  "Decails", "Glass",   "GearStick",
    "SteerWhl", "GearHand", "LeftHand", "SteerClm", "Unknown", "Unknown",
};

// Repeated names resolve to their lowest index: "Glass" stands at 7 and 25 and gives 7.
int FindPartIndex(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < PART_NAME_COUNT; ++i)
        if (std::strcmp(kPartNames[size_t(i)], name) == 0) return i;
    return -1;
}

// The prefix takes nine of the ten characters, so index 12 gives "Texture #1".
std::string TextureLabel(unsigned index) { return ("Texture #" + std::to_string(index)).substr(0, TEXTURE_LABEL_SIZE); }

}  // namespace c3d
