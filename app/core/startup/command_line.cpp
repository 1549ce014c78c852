/*
 * Sorts command line elements into flags and file names and acts on each at once, from left to
 * right. ParseCommandLine classifies an element, strips the flag's leading character and calls
 * ParseParam, which sets mode bits in CurrentState, changes the profile or shows the usage text.
 * Order can matter: "-software" writes nothing if an earlier reset removed its section.
 */
#include "core/startup/command_line.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/settings/program_profile.h"
#include "dravel/state.h"
#include "platform/profile.h"
#include "platform/prompt.h"

const char* const kUsageCaption = "Supported Command Line parameters:";

const char* const kUsageText =
    "Quillon custom command line parameters usage:\n"
    "\tQuillon.exe filename.qlm <parameters>\n"
    "where <parameters> is a combination of following arguments:\n"
    "-programming   \t:switches Quillon to programming mode that will take effent in\n"
    "\t\t      dialog boxes, number of custom options and/or naming of that options\n"
    "-software      \t:forces Direct3D using software driver only\n"
    "-resetall      \t:resets all profile configuration (3DView settings, plugins config and bars settings)\n"
    "-resetconvig   \t:resets 3DView configuration\n"
    "-resetplugs    \t:resets plugins info\n"
    "-resetbars     \t:resets toolbars and floatbars info\n"
    "-debugall      \t:switches debug of everything\n"
    "-debugd3d      \t:switches debug of Direct3D and DirectDraw\n"
    "-debugquillon \t:switches debug of Quillon' procs\n"
    "-debugplugs    \t:switches debug of plugins\n"
    "-? or -help    \t:displays this help screen.";

namespace {

struct ModeFlag {
    const char* word;
    DWORD bit;
};
// The words must be lower case, since ParseParam lowers the flag before comparing.
constexpr ModeFlag kModeFlags[] = {
    {"programming", MODE_PROGRAMMING}, {"debugall", MODE_DEBUG_ALL},       {"debugquillon", MODE_DEBUG_MAIN},
    {"debugd3d", MODE_DEBUG_D3D},      {"debugplugs", MODE_DEBUG_PLUGINS},
};

// A null text gives an empty string. The cast to unsigned char is needed because tolower is
// undefined for negative char values other than EOF.
std::string Lower(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Deletes the sections that exist; the profile is only written when one did.
void DeleteSections(platform::Profile& profile, std::initializer_list<const char*> sections) {
    bool changed = false;
    for (const char* section : sections) {
        if (!profile.HasSection(section)) continue;
        profile.DeleteSection(section);
        changed = true;
    }
    if (changed) profile.Flush();
}

}  // namespace

void CQuillonCommandLineInfo::ShowUsage() {
    platform::messageBox(platform::mainWindow(), kUsageText, kUsageCaption, MB_OK | MB_ICONINFORMATION);
}

void CQuillonCommandLineInfo::ParseParam(const char* text, bool isFlag, bool isLast) {
    if (!isFlag) {
        // The first file name wins and later ones are ignored.
        if (fileName.empty() && text) fileName = text;
        return;
    }
    const std::string flag = Lower(text);
    for (const ModeFlag& m : kModeFlags) {
        if (flag == m.word) {
            // The bit is added to the current mode, so several mode flags can be combined.
            CurrentState.SetMode(CurrentState.GetMode() | m.bit);
            return;
        }
    }
    if (flag == "software") {
        // Only an existing section gets the value.
        constexpr const qlm::tProfileEntry& entry = qlm::profile_entries::kForceSoftware;
        if (profile_ && profile_->HasSection(entry.section)) {
            qlm::WriteProfileInt(*profile_, entry, 1);
            profile_->Flush();
        }
        return;
    }
    if (flag == "resetall") {
        if (profile_ && profile_->HasSection("")) {
            profile_->Clear();
            profile_->Flush();
        }
        return;
    }
    if (flag == "resetconfig") {
        if (profile_) DeleteSections(*profile_, {"Settings"});
        return;
    }
    if (flag == "resetplugs") {
        if (profile_) DeleteSections(*profile_, {"Plugins settings"});
        return;
    }
    if (flag == "resetbars") {
        if (profile_) DeleteSections(*profile_, {"Floating bars", "Toolbars"});
        return;
    }
    // An unknown flag shows the usage only in last place: "car.qlm -foo" shows it, "-foo car.qlm"
    // passes silently. Known flags have returned by now, even those that found no profile to
    // change.
    if (flag == "?" || flag == "help" || isLast) ShowUsage();
}

// A leading dash always makes a flag, even if a file of that name exists; "./-car.qlm" still names
// a file.
bool IsCommandLineFlag(const std::string& element) {
    if (element.empty()) return false;
    if (element.front() == '-') return true;
    if (element.front() != '/') return false;
    // "/help" is a flag, "/home/user/car.qlm" or an existing "/car.qlm" a file.
    if (element.find('/', 1) != std::string::npos) return false;
    // With the error code, exists does not throw; a failed check gives false, so the element
    // counts as a flag.
    std::error_code ec;
    return !std::filesystem::exists(element, ec);
}

// `elements` must not include the program's own name, or it would be taken as the file name.
void ParseCommandLine(const std::vector<std::string>& elements, CQuillonCommandLineInfo& info) {
    for (size_t i = 0; i < elements.size(); ++i) {
        const std::string& e = elements[i];
        const bool isFlag = IsCommandLineFlag(e);
        // An empty element is never a flag, so there is always a character to skip. Only one is
        // skipped: "--help" arrives as "-help" and matches no known word.
        info.ParseParam(isFlag ? e.c_str() + 1 : e.c_str(), isFlag, i + 1 == elements.size());
    }
}
