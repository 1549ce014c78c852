// Hot keys over the tools of every tool plug-in: the catalogue of tools,
// the table of bindings, their packed profile form, the key procedure and
// the summary file.
#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>
#include "sdk/plugin.h"

class QToolBar;

namespace platform {
class Profile;
}

namespace switchboard {

// A tool plug-in as the catalogue sees it: its exports are found by name.
struct tToolSource {
    int index = 0;  // in the program's plug-in array
    DWORD supports = 0;
    QLModule module = nullptr;
    std::string path;
    std::function<void*(const char* name)> lookup;
};

struct tToolEntry {
    std::string path;    // display path, also the profile sub-key
    std::string prefix;  // export prefix of the handlers
    DWORD kind = 0;      // PT_TOOLBOX, PT_MAINMENU, PT_FLOATBAR, PT_POPUPMENU
    QLModule module = nullptr;
    int plugin = 0;
    int procedure = 0;                       // for a toolbar button: its index on the toolbar
    QToolBar* toolbar = nullptr;             // a toolbar button's toolbar
    const qlmProcsSet* buttonSet = nullptr;  // a toolbar button's handler set
    std::function<void*(const char* name)> lookup;
};

// The program's toolbars (request 80) by the names they were registered with.
struct tToolBarRef {
    std::string name;
    QToolBar* toolbar = nullptr;
};

struct tHotKey {
    const tToolEntry* tool = nullptr;
    std::string action;
    tProcedure handler = nullptr;
    uint32_t modifiers = 0;  // low 16 bits first modifier, high 16 bits second
    uint32_t key = 0;        // virtual-key code; 0 = not bound
    bool select = true;
    bool enabled = false;
};

inline constexpr const char* kBaseSection = "Plugins settings\\switchboard\\Hot Keys\\";
inline constexpr const char* kSummaryFile = "hotkeys_summary.txt";
inline constexpr int VK_SHIFT_KEY = 16, VK_CONTROL_KEY = 17, VK_MENU_KEY = 18;

// Action names, as the profile and the summary write them.
inline constexpr const char* kJustSelect = "Just select this tool";
inline constexpr const char* kToggle = "Enable/Disable tool (Show/Hide floatbar)";
inline constexpr const char* kLeftClick = "Left button click";
inline constexpr const char* kLeftRelease = "Left button release";
inline constexpr const char* kRightClick = "Right button click";
inline constexpr const char* kRightRelease = "Right button release";

// An action of a tool and the suffix of its handler ("" = none).
struct tAction {
    const char* name;
    const char* suffix;
};
std::vector<tAction> ActionsOf(DWORD kind);
// The handler of an action of the tool; NULL when it has none.
tProcedure HandlerOf(const tToolEntry& tool, const tAction& action);

struct tSwitchboard {
    std::vector<std::unique_ptr<tToolEntry>> tools;
    std::list<tHotKey> table;  // newest first
    bool active = false;
};

tSwitchboard& Board();

// Profile form: bits 0-7 key, 8-15 first modifier, 16-23 second modifier,
// bit 24 enabled, bit 25 select.
uint32_t PackBinding(const tHotKey& k);
void UnpackBinding(uint32_t packed, tHotKey& k);

// Start-up: the catalogue from the tool plug-ins, the bindings from the
// profile.  `request` serves the translation requests (may be NULL).
void BuildCatalogue(tSwitchboard& board, const std::vector<tToolSource>& sources,
                    const std::vector<tToolBarRef>& toolbars, tSystemRequest request);
void ReadBindings(tSwitchboard& board, const platform::Profile& profile);
// Close: the base section rebuilt from the table and the active flag.
void WriteBindings(const tSwitchboard& board, platform::Profile& profile);

// The key procedure: the first enabled binding of the key whose modifiers
// are down acts; returns the OR of the results.
DWORD ProcessKey(tSwitchboard& board, tProcParams* params);

// The summary's text (CR LF lines) and where it goes: beside the profile,
// in the user's configuration folder.
std::string SummaryText(const tSwitchboard& board);
std::string SummaryPath(const platform::Profile& profile);
// Writes the summary; false with `error` when it could not be written.
bool WriteSummary(const tSwitchboard& board, const std::string& path, std::string& error);
// Opens the written summary with the desktop's program for text files;
// false, with `notice` telling where the file is, when none opened it.
bool OpenSummary(const std::string& path, std::string& notice);

// The page's key list: name and virtual-key code, "N/A" 0 first; the
// programming-mode keys follow when asked for.
std::vector<std::pair<std::string, uint32_t>> KeyList(bool programming);
// The name the key list shows for a virtual-key code ("" when none).
std::string KeyName(uint32_t key);

// Showing a tool on the page: every binding entry without a key leaves the
// table, then each action the tool offers gets its entry (found, or made
// unbound with "Selection of this tool" on); the entries in action order.
// Button actions are offered only where a handler exists.
std::vector<tHotKey*> ShowTool(tSwitchboard& board, const tToolEntry& tool);

}  // namespace switchboard
