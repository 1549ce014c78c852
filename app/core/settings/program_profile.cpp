/*
 * Reads and writes profile entries through their descriptions, so that section, key, default and
 * size come from one place. The functions do not check the entry's type: the caller must pick the
 * pair that fits it.
 */
#include "core/settings/program_profile.h"

#include <array>

#include "platform/profile.h"

namespace qlm {

namespace {

namespace e = profile_entries;

// Kept by hand beside the declarations in the header: a new entry must be added here too, or
// ProgramProfileEntries leaves it out. The array's length follows from the list.
constexpr std::array kEntries = {e::kForceSoftware, e::kViewLayout,      e::kMaterialView, e::kEditor,
                                 e::kNormalsAuto,   e::kNormalsExtended, e::kKeptScene,    e::kWindowLeft,
                                 e::kWindowTop,     e::kWindowWidth,     e::kWindowHeight, e::kWindowMaximized};

}  // namespace

std::span<const tProfileEntry> ProgramProfileEntries() { return kEntries; }

int ReadProfileInt(const platform::Profile& profile, const tProfileEntry& entry) {
    return profile.GetProfileInt(entry.section, entry.key, entry.intDefault);
}

void WriteProfileInt(platform::Profile& profile, const tProfileEntry& entry, int value) {
    profile.WriteProfileInt(entry.section, entry.key, value);
}

std::string ReadProfileString(const platform::Profile& profile, const tProfileEntry& entry) {
    return profile.GetProfileString(entry.section, entry.key, entry.textDefault);
}

void WriteProfileString(platform::Profile& profile, const tProfileEntry& entry, const std::string& value) {
    profile.WriteProfileString(entry.section, entry.key, value.c_str());
}

// The profile may have filled `data` before the size test fails, hence the clear. For kViewLayout,
// 600 stored bytes instead of 608 give false and an empty vector.
bool ReadProfileBinary(const platform::Profile& profile, const tProfileEntry& entry, std::vector<BYTE>& data) {
    if (profile.GetProfileBinary(entry.section, entry.key, data) && data.size() == entry.binarySize) return true;
    data.clear();
    return false;
}

// `data` must point to at least entry.binarySize readable bytes.
void WriteProfileBinary(platform::Profile& profile, const tProfileEntry& entry, const void* data) {
    profile.WriteProfileBinary(entry.section, entry.key, data, entry.binarySize);
}

bool HasProfileEntry(const platform::Profile& profile, const tProfileEntry& entry) {
    return profile.HasEntry(entry.section, entry.key);
}

void DeleteProfileEntry(platform::Profile& profile, const tProfileEntry& entry) {
    profile.DeleteEntry(entry.section, entry.key);
}

}  // namespace qlm
