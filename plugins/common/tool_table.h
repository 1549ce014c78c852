// The procedure table of a tool plug-in: one row per procedure with the name
// the host shows, the prefix of its exports, its folder, hint, help box and
// cursors.  The host's GetProcsAmount, GetProcName, GetMenuFolder and
// GetProcComment and every procedure's OnHelp and CustomCursors answer from
// the row (tool_exports.h emits those exports).
#pragma once
#include "common/tool_module.h"
#include "sdk/procsset.h"

namespace toolcommon {

// The help box of a procedure; a NULL title means none.
struct tProcHelp {
    const char* title = nullptr;
    const char* text = nullptr;
};

// How CustomCursors fills the handler set.
enum class tCursorKind {
    kNone,
    kLeft,   // idle and left-button cursors: resources for no key, Shift, Ctrl
    kRight,  // idle and right-button cursors: resources for no key, Shift, Ctrl
    kTool,   // idle and right-button cursors: one resource (SetToolCursors)
};

struct tProcCursors {
    tCursorKind kind = tCursorKind::kNone;
    int plain = 0;
    int shift = 0;     // 0: the plain one serves
    int ctrl = 0;      // 0: the plain one serves
    int idleCtrl = 0;  // kLeft: the idle Ctrl slot alone gets this resource (0: as `ctrl`)
};
constexpr tProcCursors LeftCursors(int plain, int shift = 0, int ctrl = 0) {
    return {tCursorKind::kLeft, plain, shift, ctrl};
}
// Left-button cursors of one resource; idle with Ctrl held shows `idleCtrl`
// (the click that finishes).
constexpr tProcCursors LeftCursorsFinishOnCtrl(int plain, int idleCtrl) {
    return {tCursorKind::kLeft, plain, 0, 0, idleCtrl};
}
constexpr tProcCursors RightCursors(int plain, int shift = 0, int ctrl = 0) {
    return {tCursorKind::kRight, plain, shift, ctrl};
}
constexpr tProcCursors ToolCursors(int id) { return {tCursorKind::kTool, id, 0, 0}; }

struct tToolProc {
    const char* prefix;   // the validated name: the prefix of the procedure's exports
    const char* name;     // GetProcName
    const char* folder;   // GetMenuFolder
    const char* comment;  // GetProcComment
    tProcHelp help;
    tProcCursors cursors;
};

// A plug-in's cursor resources, drawn in code.
struct tToolCursorSet {
    const tToolCursorResource* resources;
    int count;
};

// How OnHelp shows the help box.
enum class tHelpBox {
    kOwned,        // owned by the main window, nothing without one; returns the box's result
    kShownAlways,  // owned by the main window when there is one; returns 0
};

struct tToolTable {
    const tToolProc* rows;
    int count;
    int offered;                    // the first `offered` rows are offered to the host
    const char* pastFolder;         // the folder answered past the offered rows (NULL: none)
    const tToolCursorSet* cursors;  // NULL: the plug-in has no cursors of its own
    tHelpBox helpBox = tHelpBox::kOwned;
};

// GetProcsAmount: records the module with the table's cursors (when it has
// any) and returns the number of procedures offered.
DWORD OfferProcs(const tToolTable& table);
// The row's texts; NULL past the offered rows (the folder: `pastFolder`).
const char* ProcName(const tToolTable& table, DWORD i);
const char* ProcFolder(const tToolTable& table, DWORD i);
const char* ProcComment(const tToolTable& table, DWORD i);

// CustomCursors of row `i`: fills `set` as its cursor kind says; nothing with
// a NULL set, before the module is recorded or for a row without cursors.
// Returns 0.
DWORD FillProcCursors(const tToolTable& table, int i, qlmProcsSet* set);
// OnHelp of row `i`: shows its help box; 0 without help or main window.
DWORD ShowProcHelp(const tToolTable& table, int i);

}  // namespace toolcommon
