// The game's standard group names of a vehicle and the export modes that
// choose among them: bodies and wheels at three levels of detail, lights,
// shadows, dashboard parts and siren lights, and the hierarchy groups that
// list the facets of their member groups.
#pragma once
#include <string>
#include <vector>

namespace midtown {

constexpr int PART_COUNT = 79;
constexpr int HIERARCHY_COUNT = 18;  // entries 0-17 are the hierarchy groups
constexpr int PART_BODY = 78;        // "BODY" / "TRAILER"

struct ExportMode {
    bool dashboard = false;
    bool traffic = false;  // ambient traffic
    bool trailer = false;
    bool cop = false;
    bool track = false;
    bool rebuild = true;  // rebuild the hierarchy groups
};

// The name of standard entry `entry` (0-78); the trailer names replace the
// body and wheel names of entries 18-45 and 78.
std::string PartName(int entry, bool trailer);
// Whether the mode writes entry `entry`.
bool PartIncluded(int entry, const ExportMode& mode);
// Whether a missing object for the entry is worth a warning (the wheels 4 to
// 7, TLLIGHT2 to 4 and BODY are often absent).
bool MissingIsReported(int entry);

// A hierarchy group: its name as written and its member entries.
struct HierarchyGroup {
    std::string name;
    std::vector<int> members;
};
// The hierarchy groups the mode writes after the object groups, in entry
// order: those of entries 0-17 that the mode includes (the SLIGHT groups in
// ambient traffic only).  Empty without rebuild or for a dashboard.
std::vector<HierarchyGroup> HierarchyGroups(const ExportMode& mode);

// Whether an imported group of this name is a hierarchy group
// (exact, case-sensitive).
bool IsHierarchyName(const std::string& name);

// An object name as matched against the standard names: cut before its first
// '[' when that '[' is not the first character.
std::string MatchedName(const std::string& objectName);

}  // namespace midtown
