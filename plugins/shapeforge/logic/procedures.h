// The shapeforge procedure table: names, tool-box folders, hints, button
// types, help texts and the cursors of each procedure.
#pragma once
#include "common/help_box.h"
#include "common/tool_module.h"
#include "sdk/procsset.h"

namespace shapeforge {

constexpr int kProcCount = 15;
constexpr DWORD kCapabilities = 0x106E107A;

const char* ProcName(DWORD i);     // NULL past the table
const char* ProcComment(DWORD i);  // NULL past the table
const char* ProcFolder(DWORD i);   // never NULL
DWORD ProcButtonType(DWORD i);

using tHelpText = toolcommon::tHelpText;
// The help text of a validated procedure name, NULL for none.
const tHelpText* FindHelpText(const char* proc);
// Shows the procedure's help box; its result (0 without help or main window).
DWORD ShowProcHelp(const char* proc);

// Cursor groups: picking (104), creating (105), the finishing Ctrl click (106).
constexpr int kCursorPick = 104;
constexpr int kCursorCreate = 105;
constexpr int kCursorFinish = 106;
const toolcommon::tToolCursorResource* CursorResources();
int CursorResourceCount();
// Fills the six idle and left-button slots with the procedure's group; the
// face tools then get the finishing cursor for idle Ctrl.  Nothing with a
// NULL set or before the module is recorded.  Returns 0.
DWORD FillProcCursors(const char* proc, qlmProcsSet* set);

}  // namespace shapeforge
