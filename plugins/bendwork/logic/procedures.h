// The bendwork procedure table: names, places, folders and hints, the
// cursors of each procedure and the help of the toolbox tools.
#pragma once
#include <string>

#include "common/tool_module.h"
#include "sdk/procsset.h"

namespace bendwork {

constexpr int kProcCount = 6;
constexpr DWORD kCapabilities = 0x106E107A;

const char* ProcName(DWORD i);     // NULL past the table
const char* ProcComment(DWORD i);  // NULL past the table
const char* ProcFolder(DWORD i);   // never NULL
DWORD ProcPlaceType(DWORD i);

// Cursor resources 18014 to 18019, drawn in code.
const toolcommon::tToolCursorResource* CursorResources();
int CursorResourceCount();
// Fills the idle and left-button cursors of a procedure ("Perspective",
// "Bend", "BoundGismo"); nothing with a NULL set or before the module is
// recorded.  Returns 0.
DWORD FillProcCursors(const char* proc, qlmProcsSet* set);
// Cursor 18017 in all six idle and left-button slots; same conditions.
DWORD FillGismoCursors(qlmProcsSet* set);

inline constexpr const char* kPerspectiveHelpTitle = "Perspective tool:";
extern const char* const kPerspectiveHelpText;
inline constexpr const char* kBendTopic = "::/html/Plugs/bendwork/Bend.html";
inline constexpr const char* kBoundGismoTopic = "::/html/Plugs/bendwork/BoundNorm.html";

// The program's help file ("<program folder>Help/Quillon.chm").
std::string AppHelpFile();
// The plug-in's help path for a topic: the application's help path up to
// its "quillon.chm" (found in any case, the folder kept as written; nothing
// when there is none), then "bendwork.chm" and the topic.
std::string PluginHelpPath(const std::string& appHelpFile, const char* topic);
// Opens the topic over the main window; returns 0.
DWORD ShowPluginHelp(const char* topic);

}  // namespace bendwork
