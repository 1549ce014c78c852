// The reshaper's procedure table: names, tool-box folders and hints, the help
// texts and the cursors of each procedure.
//
// The table lists all eighteen procedures of the plug-in in their fixed
// order; the host is offered the first kProcsAvailable of them (all).  The
// folder of an index follows from the index alone (also past the table).
#pragma once
#include "common/help_box.h"
#include "common/tool_module.h"
#include "sdk/procsset.h"

namespace reshaper {

constexpr int kProcCount = 18;
constexpr int kProcsAvailable = kProcCount;

constexpr DWORD kCapabilities = 0x106E107A;

const char* ProcName(DWORD i);     // NULL past the offered procedures
const char* ProcComment(DWORD i);  // NULL past the offered procedures
const char* ProcFolder(DWORD i);   // never NULL

using tHelpText = toolcommon::tHelpText;
// The help text of a validated procedure name, NULL for none.
const tHelpText* FindHelpText(const char* proc);

// The cursor resources, drawn in code (ids 101, 102, 106 to 110).
const toolcommon::tToolCursorResource* CursorResources();
int CursorResourceCount();

// The cursors of a procedure: plain, Shift and Ctrl resource ids (0 = the
// plain one serves).
struct tProcCursors {
    const char* proc;
    int plain;
    int shift;
    int ctrl;
};
const tProcCursors* FindProcCursors(const char* proc);
// Fills the idle and left-button cursor slots of `set` for the procedure;
// nothing with a NULL set or before the module is recorded.  Returns 0.
DWORD FillProcCursors(const char* proc, qlmProcsSet* set);

}  // namespace reshaper
