// The main-menu commands Normals Tuner and Faces Reorder.
#pragma once
#include "sdk/procparams.h"

namespace bendwork {

inline constexpr const char* kTunerLevelText = "Switch to vertices or obejcts level and try again.";
inline constexpr const char* kTunerEmptyText =
    "Can't apply this tool: the scen is empty or everything is either hidden or disabled.";
inline constexpr const char* kReorderLevelText = "Switch desired object(s) to FACES LEVEL and choose this tool again.";
inline constexpr const char* kReorderLevelCaption = "This tool works on faces level only";

DWORD MenuOnLoad(tProcParams* params);
// The tuner edits the scene live; Cancel puts every normal back and drops
// the undo block, OK keeps both.
DWORD NormalsTunerActivate(tProcParams* params);
DWORD FacesReorderActivate(tProcParams* params);

}  // namespace bendwork
