/*
 * Builds the fixed name tables that decide in which order an export writes the parts of a vehicle,
 * and hands out the one for a vehicle type. The position of a name in its table is its rank, and
 * an export pairs each name with the level suffixes in turn. The tables are built on first use and
 * then shared by reference.
 */
#include "midtowntwo/part_names.h"

namespace midtowntwo {
namespace {

std::vector<std::string> Numbered(const std::string& stem, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

std::vector<std::string> VehicleTable(bool trailer) {
    std::vector<std::string> t = {
        trailer ? "TRAILER" : "BODY", "SHADOW", "HLIGHT", "TLIGHT", "RLIGHT", "BLIGHT", "SLIGHT0", "SLIGHT1"};
    auto add = [&t](const std::vector<std::string>& more) { t.insert(t.end(), more.begin(), more.end()); };
    add(Numbered("SIREN", 0, 5));
    add(Numbered(trailer ? "TWHL" : "WHL", 0, 3));
    add(Numbered("BREAK", 0, 3));
    add({"BREAK01", "BREAK12", "BREAK23", "BREAK03", "TRAILER_HITCH"});
    add(Numbered("SRN", 0, 5));
    add({"HEADLIGHT0", "HEADLIGHT1", "EXHAUST0", "EXHAUST1"});
    add(Numbered(trailer ? "TWHL" : "WHL", 4, 9));
    add(Numbered("FNDR", 0, 5));
    // BOUND falls at position 49, the value of REMAINING_POSITION: 8 leading names, then 6, 4, 4,
    // 5, 6, 4, 6 and 6 added ones. A name put in or taken out above shifts it, and the constant
    // must then move with it.
    add({"BOUND", "H", "M", "L", "VL", ""});
    return t;
}

}  // namespace

const std::vector<std::string>& PartNames(VehicleType type) {
    static const std::vector<std::string> standard = VehicleTable(false);
    static const std::vector<std::string> trailer = VehicleTable(true);
    static const std::vector<std::string> dashboard = {"DAMAGE_NEEDLE", "DASH",        "GEAR_INDICATOR", "ROOF",
                                                       "SPEED_NEEDLE",  "TACH_NEEDLE", "WHEEL"};
    switch (type) {
        case VehicleType::Dashboard: return dashboard;
        case VehicleType::Trailer: return trailer;
        default: return standard;
    }
}

const std::vector<std::string>& LevelSuffixes() {
    static const std::vector<std::string> suffixes = {"_H", "_M", "_L", "_VL"};
    return suffixes;
}

}  // namespace midtowntwo
