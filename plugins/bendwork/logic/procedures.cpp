/*
 * Expands BENDWORK_PROCS into the table the host reads, and tells the host where each procedure is
 * placed. The help handlers of Bend and Bound Gismo build the path of the plug-in's own help file
 * from the program's help path and open one topic in it.
 */
#include "bendwork/logic/procedures.h"

#include <cctype>

#include "dravel/state.h"
#include "platform/help.h"
#include "platform/prompt.h"

namespace bendwork {

namespace {

constexpr toolcommon::tProcHelp kPerspectiveHelp = {
    "Perspective tool:",
    "   This tool adjusts mesh perspective factor. Mostly used in Z modify axis in UV Mapper\nto map the mesh on "
    "few-perspectived texture.\n   As it always happens, you create the mesh based on blue-prints and it properly "
    "matches\nit. When you start mapping this mesh on the photo, you get the mismatch of the mesh and\nthe photo: so, "
    "you cau avoid this by applying Perspective tool in UVMapper."};

constexpr toolcommon::tToolProc kRows[] = {BENDWORK_PROCS(QL_TOOL_ROW, bendwork)};
static_assert(sizeof kRows / sizeof kRows[0] == proc::kCount);

}  // namespace

constinit const toolcommon::tToolTable kProcTable = {kRows, proc::kCount, proc::kCount, BENDWORK_ADJUST_NORMALS,
                                                     &kCursorSet};

// Relies on the row order: the indices below AutoVertexUniter, 0 to 2, are the tools. A tool row
// added after it would land in the main menu.
DWORD ProcPlaceType(DWORD i) { return i < static_cast<DWORD>(proc::AutoVertexUniter) ? PT_TOOLBOX : PT_MAINMENU; }

DWORD FillGismoCursors(qlmProcsSet* set) {
    if (!set || !toolcommon::ToolModuleRecorded()) return 0;
    const toolcommon::tModifierCursors k = toolcommon::LoadModifierCursors(18017, 18017, 18017);
    set->cursorIdle = set->cursorLeft = k.plain;
    set->cursorIdleShift = set->cursorLeftShift = k.shift;
    set->cursorIdleCtrl = set->cursorLeftCtrl = k.ctrl;
    return 0;
}

std::string AppHelpFile() { return std::string(CurrentState.programFolder) + "Help/Quillon.chm"; }

std::string PluginHelpPath(const std::string& appHelpFile, const char* topic) {
    // Only the search uses the lower-case copy. Lowering works byte by byte and keeps the length,
    // so the offset found also fits the original path, whose folder keeps its case.
    std::string lower = appHelpFile;
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char first.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const size_t at = lower.find("quillon.chm");
    std::string path = at == std::string::npos ? std::string() : appHelpFile.substr(0, at);
    return path + "bendwork.chm" + (topic ? topic : "");
}

DWORD ShowPluginHelp(const char* topic) {
    platform::showHelpPath(platform::mainWindow(), PluginHelpPath(AppHelpFile(), topic));
    return 0;
}

DWORD BendHelp(tProcParams*) { return ShowPluginHelp(kBendTopic); }
DWORD BoundGismoHelp(tProcParams*) { return ShowPluginHelp(kBoundGismoTopic); }

}  // namespace bendwork
