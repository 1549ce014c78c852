#include "bendwork/logic/procedures.h"

#include <cctype>
#include <cstring>

#include "dravel/state.h"
#include "platform/help.h"
#include "platform/prompt.h"
#include "sdk/plugin.h"

namespace bendwork {

namespace {

struct tProcEntry {
    const char* name;
    const char* comment;
};

constexpr tProcEntry kProcs[kProcCount] = {
    {"Perspective", "Click and drag mouse up/down to Change Perspective Factor."},
    {"Bend", "Right-click for detailed help! Click and drag mouse up/down to Bend geometry."},
    {"Bound Gismo",
     "Right-click for detailed help! Hold Ctrl and click to select a gismo; With Shift key performs 3D normals "
     "update."},
    {"Auto Vertex Uniter...", "Automatically unites nearest vertices, sepending on the normals angle."},
    {"Faces Reorder...", "Reorders faces to avoid different effects of rendering."},
    {"Normals Tuner...", "Adjusts normlas."},
};

struct tProcCursors {
    const char* proc;
    int plain, shift, ctrl;
};
constexpr tProcCursors kCursors[] = {
    {"Perspective", 18015, 18015, 18015},
    {"Bend", 18014, 18014, 18016},
    {"BoundGismo", 18017, 18019, 18018},
};

void FillSlots(qlmProcsSet* set, int plain, int shift, int ctrl) {
    const toolcommon::tModifierCursors k = toolcommon::LoadModifierCursors(plain, shift, ctrl);
    set->cursorIdle = set->cursorLeft = k.plain;
    set->cursorIdleShift = set->cursorLeftShift = k.shift;
    set->cursorIdleCtrl = set->cursorLeftCtrl = k.ctrl;
}

}  // namespace

const char* const kPerspectiveHelpText =
    "   This tool adjusts mesh perspective factor. Mostly used in Z modify axis in UV Mapper\nto map the mesh on "
    "few-perspectived texture.\n   As it always happens, you create the mesh based on blue-prints and it properly "
    "matches\nit. When you start mapping this mesh on the photo, you get the mismatch of the mesh and\nthe photo: so, "
    "you cau avoid this by applying Perspective tool in UVMapper.";

const char* ProcName(DWORD i) { return i < static_cast<DWORD>(kProcCount) ? kProcs[i].name : nullptr; }
const char* ProcComment(DWORD i) { return i < static_cast<DWORD>(kProcCount) ? kProcs[i].comment : nullptr; }

const char* ProcFolder(DWORD i) {
    if (i < 2) return "Modify...\\Extended...";
    if (i == 2) return "Surface...\\Normals...";
    if (i == 3 || i == 4) return "&Tools\\&Modify Mesh";
    return "&Tools\\&Adjust Normals";
}

DWORD ProcPlaceType(DWORD i) { return i < 3 ? PT_TOOLBOX : PT_MAINMENU; }

DWORD FillProcCursors(const char* proc, qlmProcsSet* set) {
    if (!set || !proc || !toolcommon::ToolModuleRecorded()) return 0;
    for (const tProcCursors& c : kCursors)
        if (std::strcmp(c.proc, proc) == 0) FillSlots(set, c.plain, c.shift, c.ctrl);
    return 0;
}

DWORD FillGismoCursors(qlmProcsSet* set) {
    if (set && toolcommon::ToolModuleRecorded()) FillSlots(set, 18017, 18017, 18017);
    return 0;
}

std::string AppHelpFile() { return std::string(CurrentState.programFolder) + "Help/Quillon.chm"; }

std::string PluginHelpPath(const std::string& appHelpFile, const char* topic) {
    std::string lower = appHelpFile;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const size_t at = lower.find("quillon.chm");
    std::string path = at == std::string::npos ? std::string() : appHelpFile.substr(0, at);
    return path + "bendwork.chm" + (topic ? topic : "");
}

DWORD ShowPluginHelp(const char* topic) {
    platform::showHelpPath(platform::mainWindow(), PluginHelpPath(AppHelpFile(), topic));
    return 0;
}

}  // namespace bendwork
