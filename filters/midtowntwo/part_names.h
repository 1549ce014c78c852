// The order in which an export writes the parts of a vehicle: a table of
// part names per kind of vehicle, each tried with the four level suffixes.
#pragma once
#include <string>
#include <vector>

namespace midtowntwo {

enum class VehicleType { Standard = 0, Dashboard = 1, Trailer = 2 };

// Positions below this are matched by name; at this position every object
// not written before is written.
constexpr size_t REMAINING_POSITION = 49;

const std::vector<std::string>& PartNames(VehicleType type);
const std::vector<std::string>& LevelSuffixes();  // "_H", "_M", "_L", "_VL"

}  // namespace midtowntwo
