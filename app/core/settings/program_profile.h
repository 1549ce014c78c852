// The program's own profile entries, declared in one list: where each is
// kept (section and key), what it holds (an integer, a string or a binary
// record of one size) and what a missing entry reads as.  The program reads
// and writes these entries only through the functions below, so a new
// program option is one more line in the list (CONTRIBUTING, "Adding a
// program option").
//
// Families of entries whose keys are made at run time stay with their
// owners: the bars' sections ("Toolbars\\" and "Floating bars\\" + the bar's
// name, ui/frame/bar_layout.h), the recent files ("Recent File List",
// ui/frame/recent_files.h) and the plug-ins' own "Plugins settings\\" ones.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "sdk/types.h"

namespace platform {
class Profile;
}

namespace qlm {

enum class tProfileType { Int, String, Binary };

struct tProfileEntry {
    const char* section;
    const char* key;
    tProfileType type;
    // What a missing (or unreadable) Int entry reads as.
    int intDefault = 0;
    // What a missing String entry reads as.
    const char* textDefault = "";
    // A Binary entry is read back only when it has exactly this many bytes.
    size_t binarySize = 0;
};

namespace profile_entries {

constexpr tProfileEntry kForceSoftware{"Settings\\3DView\\", "Force Software", tProfileType::Int, 0};
constexpr tProfileEntry kViewLayout{"Settings\\Views\\", "Layout", tProfileType::Binary, 0, "", 608};
constexpr tProfileEntry kMaterialView{"Settings\\Views\\", "Material Editor", tProfileType::Binary, 0, "", 152};
constexpr tProfileEntry kEditor{"Settings\\Modes\\", "Editor", tProfileType::Int, 0};
constexpr tProfileEntry kNormalsAuto{"Settings\\Modes\\", "Normals: Auto", tProfileType::Int, 0};
constexpr tProfileEntry kNormalsExtended{"Settings\\Modes\\", "Normals: Extended", tProfileType::Int, 1};
constexpr tProfileEntry kKeptScene{"Settings\\Session\\", "Kept Scene", tProfileType::String};
constexpr tProfileEntry kWindowLeft{"Main Window", "Left", tProfileType::Int, 0};
constexpr tProfileEntry kWindowTop{"Main Window", "Top", tProfileType::Int, 0};
constexpr tProfileEntry kWindowWidth{"Main Window", "Width", tProfileType::Int, 0};
constexpr tProfileEntry kWindowHeight{"Main Window", "Height", tProfileType::Int, 0};
constexpr tProfileEntry kWindowMaximized{"Main Window", "Maximized", tProfileType::Int, 1};

}  // namespace profile_entries

// Every entry above, once.
std::span<const tProfileEntry> ProgramProfileEntries();

// An Int entry's value, its default when missing.
int ReadProfileInt(const platform::Profile& profile, const tProfileEntry& entry);
void WriteProfileInt(platform::Profile& profile, const tProfileEntry& entry, int value);
// A String entry's value, its default when missing.
std::string ReadProfileString(const platform::Profile& profile, const tProfileEntry& entry);
void WriteProfileString(platform::Profile& profile, const tProfileEntry& entry, const std::string& value);
// A Binary entry's bytes; false (and `data` emptied) when missing or of
// another size than the entry's.
bool ReadProfileBinary(const platform::Profile& profile, const tProfileEntry& entry, std::vector<BYTE>& data);
// Writes the entry's size of bytes from `data`.
void WriteProfileBinary(platform::Profile& profile, const tProfileEntry& entry, const void* data);

bool HasProfileEntry(const platform::Profile& profile, const tProfileEntry& entry);
void DeleteProfileEntry(platform::Profile& profile, const tProfileEntry& entry);

}  // namespace qlm
