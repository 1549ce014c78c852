// The curvework procedure table: names, tool-box folders, hints, help texts
// and cursor groups of the seven spline procedures.
#pragma once
#include "common/help_box.h"
#include "common/tool_module.h"
#include "sdk/procsset.h"

namespace curvework {

constexpr int kProcCount = 7;
constexpr DWORD kCapabilities = 0x106E107A;

const char* ProcName(DWORD i);     // NULL past the table
const char* ProcComment(DWORD i);  // NULL past the table
const char* ProcFolder(DWORD i);   // never NULL

using tHelpText = toolcommon::tHelpText;
// The help text of a procedure name, NULL for none.
const tHelpText* FindHelpText(const char* proc);

// Cursor groups: 101 for Open, 102 for the other procedures.
constexpr int kCursorOpen = 101;
constexpr int kCursorCreate = 102;
const toolcommon::tToolCursorResource* CursorResources();
int CursorResourceCount();

}  // namespace curvework
