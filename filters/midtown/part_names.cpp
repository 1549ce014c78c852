/*
 * Ties the numbers of the export's part entries to object names and to the rules of each export
 * mode. One numbering runs through all of it: 0-17 are hierarchy groups, 18-21 bodies, 22-45
 * wheels, 46-77 fixed names and PART_BODY the plain body. PartName turns an entry into a name,
 * PartIncluded tells whether a mode uses it, and HierarchyGroups lists the part entries under each
 * group. The ranges are written out as plain numbers in several functions, so moving an entry
 * means changing them all.
 */
#include "midtown/part_names.h"

#include <array>

namespace midtown {
namespace {

// The position is the entry number, and HierarchyGroups lists its groups in the same order.
const std::array<const char*, HIERARCHY_COUNT> kHierarchy = {
    "H",       "WHL_H",   "M",        "WHL_M",     "L",         "WHL_L",    "VL",        "TLIGHT",    "RLIGHT",
    "SLIGHT0", "SLIGHT1", "HLIGHT_H", "HLIGHT0_H", "HLIGHT1_H", "HLIGHT_M", "HLIGHT0_M", "HLIGHT1_M", "HLIGHT_L"};

const char* const kFixed[] = {
    "SHADOW_H",        "SHADOW_M",          "TLLIGHT0",         "TLLIGHT1",      "TLLIGHT2",
    "TLLIGHT3",        "TLLIGHT4",          "RLIGHT0",          "RLIGHT1",       "HLIGHTBEAM0_H",
    "HLIGHTGLOW0_H",   "HLIGHTBEAM1_H",     "HLIGHTGLOW1_H",    "HLIGHTBEAM0_M", "HLIGHTGLOW0_M",
    "HLIGHTBEAM1_M",   "HLIGHTGLOW1_M",     "HLIGHTGLOW0_L",    "HLIGHTGLOW1_L", "SLIGHT_LEFTFRONT",
    "SLIGHT_LEFTREAR", "SLIGHT_RIGHTFRONT", "SLIGHT_RIGHTREAR", "DASH",          "ROOF",
    "WHEEL",           "DAMAGE_NEEDLE",     "SPEED_NEEDLE",     "TACH_NEEDLE",   "GEAR_INDICATOR",
    "BLUELIGHT",       "REDLIGHT"};  // entries 46-77
// Keeps the table in step with the numbering: 32 names from entry 46 on put PART_BODY at 78.
static_assert(sizeof(kFixed) / sizeof(kFixed[0]) == PART_BODY - 46);

const char* const kLevels[] = {"H", "M", "L", "VL"};

}  // namespace

std::string PartName(int entry, bool trailer) {
    if (entry < 0 || entry >= PART_COUNT) return {};
    if (entry < HIERARCHY_COUNT) return kHierarchy[size_t(entry)];
    if (entry < 22) return std::string(trailer ? "TRAILER_" : "BODY_") + kLevels[entry - 18];
    if (entry < 46) {
        // Three levels of eight wheels each: entry 35 gives 13, so level 1 and wheel 5, the name
        // "WHL5_M" or, for a trailer, "TWHL5_M".
        const int level = (entry - 22) / 8, wheel = (entry - 22) % 8;
        return std::string(trailer ? "TWHL" : "WHL") + std::to_string(wheel) + "_" + kLevels[level];
    }
    if (entry < PART_BODY) return kFixed[entry - 46];
    return trailer ? "TRAILER" : "BODY";
}

bool PartIncluded(int entry, const ExportMode& mode) {
    if (entry < 0 || entry >= PART_COUNT) return false;
    // Tested before the modes, so the two cop lights, BLUELIGHT and REDLIGHT, are also included
    // with a dashboard or traffic export.
    if (mode.cop && (entry == 76 || entry == 77)) return true;
    if (mode.dashboard) return entry >= 69 && entry <= 75;
    // Traffic adds entries 65-68, the four SLIGHT parts, to what the last line allows.
    if (mode.traffic) return entry <= 68 || entry == PART_BODY;
    return entry <= 64 || entry == PART_BODY;
}

bool MissingIsReported(int entry) {
    // Wheels 4 to 7 of each level: entry 26 is "WHL4_H" and entry 45 "WHL7_L". Their absence is
    // not reported, nor is that of TLLIGHT2 to TLLIGHT4 (50-52) or of the plain body.
    const bool spareWheel =
        (entry >= 26 && entry <= 29) || (entry >= 34 && entry <= 37) || (entry >= 42 && entry <= 45);
    return !spareWheel && !(entry >= 50 && entry <= 52) && entry != PART_BODY;
}

std::vector<HierarchyGroup> HierarchyGroups(const ExportMode& mode) {
    auto range = [](int first, int last) {
        std::vector<int> r;
        for (int i = first; i <= last; ++i) r.push_back(i);
        return r;
    };
    auto with = [](int first, std::vector<int> rest) {
        rest.insert(rest.begin(), first);
        return rest;
    };
    const std::string t = mode.trailer ? "T" : "";
    // Indexed by hierarchy entry, so the rows must keep the order of kHierarchy. "H" holds body 18
    // and its wheels 22-29, while the wheel group beside it holds the same wheels alone; a part
    // may thus belong to several groups. For a trailer only the wheel groups change their names.
    const HierarchyGroup all[HIERARCHY_COUNT] = {{"H", with(18, range(22, 29))},
                                                 {t + "WHL_H", range(22, 29)},
                                                 {"M", with(19, range(30, 37))},
                                                 {t + "WHL_M", range(30, 37)},
                                                 {"L", with(20, range(38, 45))},
                                                 {t + "WHL_L", range(38, 45)},
                                                 {"VL", {21}},
                                                 {"TLIGHT", range(48, 52)},
                                                 {"RLIGHT", {53, 54}},
                                                 {"SLIGHT0", {65, 66}},
                                                 {"SLIGHT1", {67, 68}},
                                                 {"HLIGHT_H", range(55, 58)},
                                                 {"HLIGHT0_H", {55, 56}},
                                                 {"HLIGHT1_H", {57, 58}},
                                                 {"HLIGHT_M", range(59, 62)},
                                                 {"HLIGHT0_M", {59, 60}},
                                                 {"HLIGHT1_M", {61, 62}},
                                                 {"HLIGHT_L", {63, 64}}};
    std::vector<HierarchyGroup> groups;
    if (!mode.rebuild || mode.dashboard) return groups;
    for (int entry = 0; entry < HIERARCHY_COUNT; ++entry) {
        if (!PartIncluded(entry, mode)) continue;
        // SLIGHT0 and SLIGHT1 consist of parts 65-68, which PartIncluded lets through for traffic
        // only; otherwise the groups would name parts that are not exported.
        if ((entry == 9 || entry == 10) && !mode.traffic) continue;
        groups.push_back(all[entry]);
    }
    return groups;
}

bool IsHierarchyName(const std::string& name) {
    for (const char* h : kHierarchy)
        if (name == h) return true;
    return false;
}

std::string MatchedName(const std::string& objectName) {
    const size_t bracket = objectName.find('[');
    // "BODY_H[2]" is matched as "BODY_H". A name that begins with '[' is kept whole, since cutting
    // it would leave nothing.
    if (bracket == std::string::npos || bracket == 0) return objectName;
    return objectName.substr(0, bracket);
}

}  // namespace midtown
