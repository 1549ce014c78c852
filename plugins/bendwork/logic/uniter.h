// The Auto Vertex Uniter: its settings, the grouping of close vertices with
// similar normals, and one uniting run on the first marked object.
#pragma once
#include <functional>
#include <vector>

#include "dravel/elements.h"
#include "sdk/procparams.h"

namespace platform {
class Profile;
}

namespace bendwork {

inline constexpr const char* kUniterSection = "Plugins settings\\bendwork\\Auto Vertex Uniter\\";
inline constexpr const char* kUniterProcName = "Auto Vertex Uniter";
inline constexpr const char* kUniteUndoName = "Unite Vertices";
inline constexpr const char* kUniteQuestion =
    "The selected group of vertices will be united.\nDo you want this (and/or all other) group to be united?";

struct tUniterSettings {
    bool surpress = false;
    bool resident = false;
    bool calculate = false;
    int radius = 0;  // slider units, 0 to 100
    int angle = 0;   // degrees, 0 to 180
    // 0.0001 + (0.1 - 0.0001) x 0.01 x radius.
    float DistanceThreshold() const;
    float AngleThreshold() const { return static_cast<float>(angle); }
};

// The module's settings (all 0 until read).
tUniterSettings& UniterSettings();
// Reads the five values, each clamped to the dialog's range; a switch is on
// only for 1.
tUniterSettings ReadUniterSettings(const platform::Profile& profile);
void WriteUniterSettings(platform::Profile& profile, const tUniterSettings& settings);

// The scene length of a display-unit length: divided by Global's unit
// factor, a factor that is zero, negative or not finite counting as 1.
float SceneLength(float displayLength);

// Whether a vertex at (position, normal) joins the record at (rPosition,
// rNormal): closer than `distance` and less than `angle` degrees apart.
bool MatchUniterRecord(const tPOINT& rPosition, const tPOINT& rNormal, const tPOINT& position, const tPOINT& normal,
                       float distance, float angle);

// group[j]: the first vertex k <= j, in table order, whose record vertex j
// matches (j itself when none); hidden and disabled vertices neither join
// nor anchor a group.  members[k]: how many vertices joined record k.
struct tUniterGroups {
    std::vector<int> group;
    std::vector<int> members;
};
// Found in a grid of cells a little over `distance` wide: the vertices
// sorted by cell, each compared with those of its own and the neighbouring
// cells.
tUniterGroups FindUniterGroups(const tVertexTable& vertices, float distance, float angle);

// Answers a question of the run: 1 Yes to all, 2 Yes, 3 No, 4 No to all,
// 8 No, disable them.
using tUniterAsk = std::function<int(const char* text)>;
// One run on the first marked object with vertices, at the vertex and edge
// levels; returns the result word (0 when it did not run).
DWORD PerformUniting(tProcParams* params, const tUniterSettings& settings, const tUniterAsk& ask);

// The resident procedure in the left-button-up list (`proc` is the entry
// the list calls); nothing without the block, its lists or that list.
void RegisterResident(tProcParams* params, tProcedure proc);
void RemoveResident(tProcParams* params);

// The menu procedure's entries.
DWORD UniterOnLoad(tProcParams* params, tProcedure residentProc);
DWORD UniterUnload(tProcParams* params);
DWORD UniterActivate(tProcParams* params, tProcedure residentProc);
// The resident entry: a run inside event dispatch never opens a dialog;
// when confirmation is wanted the run is queued until dispatch is over.
DWORD UniterResident(tProcParams* params);
// Runs a queued resident run now (tests; the queue runs it from the event loop).
bool RunQueuedUniting();
// Drops a queued run (at unload).
void DropQueuedUniting();

}  // namespace bendwork
