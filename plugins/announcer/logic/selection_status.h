// The selection notifier: after every selection change, the number of
// selected elements of the current level and how many of them are hidden,
// as status text.
#pragma once
#include <optional>
#include <string>
#include "sdk/procparams.h"

class tObjectSet;

namespace announcer {

inline constexpr const char* kProcName = "Selection Status Bar notificator";
inline constexpr const char* kProfileSection = "Plugins settings\\announcer";
inline constexpr const char* kProfileEntry = "Enabled";

// The status text for a level: "3 face(s) is selected. 1 is hidden among
// them."; nothing at the levels none, edges, splines and spline vertices.
std::optional<std::string> SelectionStatus(const tObjectSet* set, int level);

// The menu item's handlers and the resident procedure.
DWORD OnLoad(tProcParams* params);
DWORD Activate(tProcParams* params);
DWORD Deactivate(tProcParams* params);
DWORD Unload(tProcParams* params);
DWORD Notificator(tProcParams* params);

}  // namespace announcer
