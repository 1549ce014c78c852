// What the "Units" settings page does, apart from its widgets: the sorted
// list of units with the "(Default)" mark, the fields of the chosen unit and
// the four buttons.  The widget page calls these and shows the result.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sdk/procparams.h"
#include "sightline/logic/units.h"

namespace sightline {

struct UnitFields {
    std::string fullName;
    std::string shortName;
    std::string coefficient;  // as typed
    bool persistent = false;
};

struct UnitEntry {
    std::string text;
    MeasurementUnit* unit;
};

constexpr const char* kCantDeleteLastUnit = "Can't delete all units. At least one unit have to be available.";
constexpr const char* kBadCoefficient = "The coefficient must be a number above 0.";

class UnitsPageModel {
public:
    // `message` shows a message box text; `request` is the host's request
    // function (may be NULL).
    UnitsPageModel(UnitTable& table, tSystemRequest request, std::function<void(const char*)> message);

    // Fills the list from the table and selects entry 0.
    void Open();
    const std::vector<UnitEntry>& Entries() const { return entries_; }
    int Selection() const { return selection_; }
    // Selects an entry and shows its unit in the fields.
    void Select(int entry);
    const UnitFields& Fields() const { return fields_; }
    void SetFields(const UnitFields& fields) { fields_ = fields; }

    // The buttons; each returns false when it refused (a message was shown).
    bool Add();
    bool Remove();
    bool SetAsDefault();
    bool UpdateProperties();

private:
    int Insert(const std::string& text, MeasurementUnit* unit);
    bool ReadFactor(double& factor);
    void Redraw();

    UnitTable& table_;
    tSystemRequest request_;
    std::function<void(const char*)> message_;
    std::vector<UnitEntry> entries_;
    int selection_ = -1;
    UnitFields fields_;
};

// The list text of a unit: its full name, "<name> (Default)" for the current one.
std::string UnitEntryText(const MeasurementUnit& unit, bool current);
// Parses a coefficient as typed; false unless it is a number above 0.
bool ParseFactor(const std::string& text, double& factor);
// "%.4f" of the factor.
std::string FormatFactor(double factor);

}  // namespace sightline
