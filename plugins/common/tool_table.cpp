/*
 * Answers the host's questions about a plug-in's procedures from its constant table. OfferProcs
 * comes first, because it records the cursor resources that FillProcCursors needs later. The texts
 * are looked up by the host's index and stop at the offered rows, while cursors and help are
 * looked up by row index over the whole table.
 */
#include "common/tool_table.h"

#include "common/help_box.h"
#include "platform/prompt.h"

namespace toolcommon {

namespace {

// Both limits must hold: with 9 rows of which 7 are offered, index 7 is refused here although Row
// still finds it.
const tToolProc* Offered(const tToolTable& table, DWORD i) {
    return i < static_cast<DWORD>(table.offered) && static_cast<int>(i) < table.count ? &table.rows[i] : nullptr;
}

const tToolProc* Row(const tToolTable& table, int i) { return i >= 0 && i < table.count ? &table.rows[i] : nullptr; }

}  // namespace

DWORD OfferProcs(const tToolTable& table) {
    // A table without a cursor set leaves the module unrecorded, and FillProcCursors then returns
    // without touching the handler set.
    if (table.cursors) RecordToolModule(table.cursors->resources, table.cursors->count);
    return static_cast<DWORD>(table.offered);
}

const char* ProcName(const tToolTable& table, DWORD i) {
    const tToolProc* row = Offered(table, i);
    return row ? row->name : nullptr;
}

const char* ProcFolder(const tToolTable& table, DWORD i) {
    const tToolProc* row = Offered(table, i);
    return row ? row->folder : table.pastFolder;
}

const char* ProcComment(const tToolTable& table, DWORD i) {
    const tToolProc* row = Offered(table, i);
    return row ? row->comment : nullptr;
}

DWORD FillProcCursors(const tToolTable& table, int i, qlmProcsSet* set) {
    const tToolProc* row = Row(table, i);
    if (!set || !row || !ToolModuleRecorded()) return 0;
    const tProcCursors& c = row->cursors;
    switch (c.kind) {
        case tCursorKind::kNone: break;
        case tCursorKind::kLeft: {
            const tModifierCursors k = LoadModifierCursors(c.plain, c.shift, c.ctrl);
            set->cursorIdle = set->cursorLeft = k.plain;
            set->cursorIdleShift = set->cursorLeftShift = k.shift;
            set->cursorIdleCtrl = set->cursorLeftCtrl = k.ctrl;
            // Must follow the assignments above, which it overrides for one slot:
            // LeftCursorsFinishOnCtrl(109, 110) gives 109 everywhere except idle with Ctrl, which
            // shows 110.
            if (c.idleCtrl) set->cursorIdleCtrl = LoadToolCursor(c.idleCtrl);
            break;
        }
        case tCursorKind::kRight: {
            const tModifierCursors k = LoadModifierCursors(c.plain, c.shift, c.ctrl);
            set->cursorIdle = set->cursorRight = k.plain;
            set->cursorIdleShift = set->cursorRightShift = k.shift;
            set->cursorIdleCtrl = set->cursorRightCtrl = k.ctrl;
            break;
        }
        case tCursorKind::kTool: SetToolCursors(set, c.plain); break;
    }
    return 0;
}

DWORD ShowProcHelp(const tToolTable& table, int i) {
    const tToolProc* row = Row(table, i);
    if (!row || !row->help.title) return 0;
    if (table.helpBox == tHelpBox::kShownAlways) {
        platform::messageBox(platform::mainWindow(), row->help.text ? row->help.text : "", row->help.title,
                             MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    return static_cast<DWORD>(ShowHelpBox(row->help.title, row->help.text));
}

}  // namespace toolcommon
