// The table of display units: the units format filters register, the ones the
// user keeps in the profile, and which of them the status bar shows.
//
// Factors are kept as doubles (scene units per display unit) so that a value
// typed or stored as 1.06 comes back as 1.06; the shared display unit in
// Global holds a float copy.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "sdk/types.h"

namespace platform {
class Profile;
}

namespace sightline {

constexpr DWORD UF_PERSISTENT = 0x1;
constexpr DWORD UF_DEFAULT = 0x2;

struct MeasurementUnit {
    std::string fullName;
    std::string shortName;
    double factor = 1.0;
    DWORD flags = 0;
};

// A factor the table accepts: finite and above 0.
bool ValidUnitFactor(double factor);

class UnitTable {
public:
    int Count() const { return static_cast<int>(units_.size()); }
    MeasurementUnit* At(int index);
    const MeasurementUnit* At(int index) const;
    int Find(const std::string& fullName) const;  // -1 when missing
    // Appends a copy; returns its index, -1 for a factor that is not valid.
    int Append(const MeasurementUnit& unit);
    // Registration by a plug-in: a persistent unit of that full name stays as
    // it is and its index is returned; otherwise a new unit is appended.
    // Flags other than UF_PERSISTENT and UF_DEFAULT are kept, UF_DEFAULT never
    // makes the unit current.  -1 (nothing added) for an invalid factor.
    int Register(const char* shortName, const char* fullName, double factor, DWORD flags);
    // False (nothing changed) for an index outside the table.
    bool Remove(int index);
    void Clear() { units_.clear(); }

private:
    std::vector<std::unique_ptr<MeasurementUnit>> units_;
};

// Profile keys.
constexpr const char* kUnitsSection = "Plugins settings\\sightline\\Units";
constexpr const char* kUnitSectionFormat = "Plugins settings\\sightline\\Unit%li";
// Names longer than this are cut when read from the profile.
constexpr size_t kUnitNameMax = 127;

// The start: the saved units are taken into the table (a unit of the same
// full name is overwritten); the one saved as default becomes the display
// unit.  With no saved unit the built-in "Generic Quillon unit" is registered.
// A saved unit whose factor is not valid is skipped.
void LoadUnits(UnitTable& table, const platform::Profile& profile);
// The close: every persistent unit in table order under keys 0, 1, ...,
// then "Total Units".  Returns the number written.
int SaveUnits(const UnitTable& table, platform::Profile& profile);

// The factor written as "coefficient" (factor x 10000, to the nearest whole
// number) and the factor read back from it.
int CoefficientOf(double factor);
double FactorOfCoefficient(int coefficient);

// Makes the unit the display unit: its factor and short name go into Global.
void ApplyDisplayUnit(const MeasurementUnit& unit);
// "X: " and the value in the display unit, as the status bar shows it.
std::string DisplayedCoordinate(const char* prefix, float sceneValue);

}  // namespace sightline
