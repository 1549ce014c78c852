// The picker's procedure table: names, hints, button kinds, help texts and
// the cursors of each procedure.
#pragma once
#include "common/help_box.h"
#include "common/tool_module.h"
#include "sdk/procsset.h"

namespace picker {

constexpr int kProcCount = 9;
constexpr DWORD kCapabilities = 0x106E107A;
constexpr int kByMaterial = 7;  // the one push button

const char* ProcName(DWORD i);     // NULL past the table
const char* ProcComment(DWORD i);  // NULL past the table
const char* ProcFolder(DWORD i);   // "Select..." for every index
DWORD ButtonPressType(DWORD i);

using tHelpText = toolcommon::tHelpText;
// The help of a validated procedure name, NULL for none.
const tHelpText* FindHelpText(const char* proc);
// Shows it; the box's result, 0 for an unknown name or without a main window.
DWORD ShowHelp(const char* proc);

// The cursor resources 101 to 106, drawn in code.
const toolcommon::tToolCursorResource* CursorResources();
int CursorResourceCount();
// Fills the idle and right-button cursors of the procedure's set; nothing
// with a NULL set, an unknown name, or before the module is recorded.
// Returns 0.
DWORD FillProcCursors(const char* proc, qlmProcsSet* set);

}  // namespace picker
