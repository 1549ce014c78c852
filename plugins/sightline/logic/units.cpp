/*
 * Holds the display units in memory and moves them to and from the profile. Registered and loaded
 * units end up in UnitTable, and both ways in check the factor with ValidUnitFactor. The profile
 * stores a factor as a whole number of ten-thousandths, so a save and a load round it to four
 * decimals. ApplyDisplayUnit copies one unit into Global, and DisplayedCoordinate reads the factor
 * from there, not from the table.
 */
#include "sightline/logic/units.h"

#include <cmath>
#include <cstdio>

#include "dravel/global.h"
#include "dravel/numbers.h"
#include "platform/profile.h"

namespace sightline {

namespace {

constexpr const char* kBuiltInFullName = "Generic Quillon unit";
constexpr const char* kBuiltInShortName = "unit";
// A unit saved without its coefficient reads with the factor 10.6535.
constexpr int kMissingCoefficient = 106535;

std::string CutName(std::string name) {
    if (name.size() > kUnitNameMax) name.resize(kUnitNameMax);
    return name;
}

std::string UnitSection(long i) {
    char key[96];
    std::snprintf(key, sizeof key, kUnitSectionFormat, i);
    return key;
}

}  // namespace

// isfinite also turns away NaN. Zero is refused because the factor serves as a divisor for
// displayed values.
bool ValidUnitFactor(double factor) { return std::isfinite(factor) && factor > 0.0; }

// Units sit behind unique_ptr, so the pointer stays good while the table grows; it ends with
// Remove or Clear.
MeasurementUnit* UnitTable::At(int index) {
    return index >= 0 && index < Count() ? units_[static_cast<size_t>(index)].get() : nullptr;
}

const MeasurementUnit* UnitTable::At(int index) const {
    return index >= 0 && index < Count() ? units_[static_cast<size_t>(index)].get() : nullptr;
}

// Returns the first exact match. Names may repeat, since Append does not compare them.
int UnitTable::Find(const std::string& fullName) const {
    for (int i = 0; i < Count(); ++i)
        if (units_[static_cast<size_t>(i)]->fullName == fullName) return i;
    return -1;
}

int UnitTable::Append(const MeasurementUnit& unit) {
    if (!ValidUnitFactor(unit.factor)) return -1;
    units_.push_back(std::make_unique<MeasurementUnit>(unit));
    return Count() - 1;
}

int UnitTable::Register(const char* shortName, const char* fullName, double factor, DWORD flags) {
    const std::string full = fullName ? fullName : "";
    const int existing = Find(full);
    // Decided before the factor is looked at, so the new factor, short name and flags are ignored
    // here. Without UF_PERSISTENT on the existing unit, a second entry of the same name is
    // appended.
    if (existing >= 0 && (At(existing)->flags & UF_PERSISTENT)) return existing;
    MeasurementUnit unit;
    unit.fullName = full;
    unit.shortName = shortName ? shortName : "";
    unit.factor = factor;
    unit.flags = flags;
    return Append(unit);
}

bool UnitTable::Remove(int index) {
    if (!At(index)) return false;
    // Later units move down one index: after removing 1 of 0 to 2, the old 2 is found at 1.
    units_.erase(units_.begin() + index);
    return true;
}

int CoefficientOf(double factor) {
    const double scaled = std::nearbyint(factor * 10000.0);
    // Limits the value before the cast, because converting an out-of-range double to int is
    // undefined. Written as a negation so that NaN is caught here too. A factor of 1.06 gives
    // 10600.
    if (!(scaled < 2147483647.0)) return 2147483647;
    if (!(scaled > 0.0)) return 0;
    return static_cast<int>(scaled);
}

double FactorOfCoefficient(int coefficient) { return coefficient * 0.0001; }

void ApplyDisplayUnit(const MeasurementUnit& unit) {
    Global.unitFactor = static_cast<float>(unit.factor);
    SetUnitName(unit.shortName.c_str());
}

std::string DisplayedCoordinate(const char* prefix, float sceneValue) {
    // A display factor of 0 counts as 1 to keep the division valid. With a factor of 2, a scene
    // value of 5 shows as 2.5000.
    const float unit = Global.unitFactor != 0 ? Global.unitFactor : 1.0f;
    // The C locale's form, as the status bar shows every other number.
    return std::string(prefix ? prefix : "") + FormatFixed(static_cast<double>(sceneValue / unit), 4);
}

void LoadUnits(UnitTable& table, const platform::Profile& profile) {
    const int total = profile.GetProfileInt(kUnitsSection, "Total Units", 0);
    for (long i = 0; i < total; ++i) {
        const std::string section = UnitSection(i);
        MeasurementUnit unit;
        unit.fullName = CutName(profile.GetProfileString(section.c_str(), "FullName", ""));
        unit.shortName = CutName(profile.GetProfileString(section.c_str(), "ShortName", ""));
        unit.factor = FactorOfCoefficient(profile.GetProfileInt(section.c_str(), "coefficient", kMissingCoefficient));
        unit.flags = static_cast<DWORD>(profile.GetProfileInt(section.c_str(), "flags", 0));
        if (!ValidUnitFactor(unit.factor)) continue;
        // Overwriting in place keeps the unit's index, and of two sections with the same full name
        // the later one wins.
        const int at = table.Find(unit.fullName);
        if (at >= 0)
            *table.At(at) = unit;
        else
            table.Append(unit);
        // Runs for each default in turn, so the last one read stays in Global.
        if (unit.flags & UF_DEFAULT) ApplyDisplayUnit(unit);
    }
    // Flags of 0 keep the built-in unit out of SaveUnits. If nothing else is persistent, the
    // stored count is 0 and the next start registers it again.
    if (total <= 0) table.Register(kBuiltInShortName, kBuiltInFullName, 1.0, 0);
}

int SaveUnits(const UnitTable& table, platform::Profile& profile) {
    int written = 0;
    for (int i = 0; i < table.Count(); ++i) {
        const MeasurementUnit& unit = *table.At(i);
        if (!(unit.flags & UF_PERSISTENT)) continue;
        // Numbered by units written, not by table index, so LoadUnits finds no gaps: persistent
        // units at 0 and 2 become Unit0 and Unit1.
        const std::string section = UnitSection(written);
        profile.WriteProfileString(section.c_str(), "FullName", unit.fullName.c_str());
        profile.WriteProfileString(section.c_str(), "ShortName", unit.shortName.c_str());
        profile.WriteProfileInt(section.c_str(), "coefficient", CoefficientOf(unit.factor));
        profile.WriteProfileInt(section.c_str(), "flags", static_cast<int>(unit.flags));
        ++written;
    }
    // LoadUnits reads only up to this count, so sections left from a longer list are ignored.
    profile.WriteProfileInt(kUnitsSection, "Total Units", written);
    return written;
}

}  // namespace sightline
