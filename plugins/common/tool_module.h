// What a tool plug-in's module keeps for its whole life.
//
// The host probes the procedures (GetProcsAmount) before it asks for any
// procedure's exports or cursors; the plug-in records itself then, handing
// over its cursor resources.  Until that record exists the cursor set-up
// loads nothing.  Each plug-in links this library statically and so has a
// record of its own.
//
// Cursor resources are drawn in code: an id, a hotspot and a drawing
// routine.  A resource is drawn once, on first use; the handle stays valid for
// the rest of the run (platform cursors outlive the module).
#pragma once
#include "common/cursor_canvas.h"
#include "sdk/procsset.h"

namespace toolcommon {

struct tToolCursorResource {
    int id;
    int hotX;
    int hotY;
    void (*draw)(tCursorCanvas& canvas);
};

// Records the module (once is enough; later calls keep the first table).
// The table must outlive the module's use of it (a static table).
void RecordToolModule(const tToolCursorResource* cursors, int count);
bool ToolModuleRecorded();
// Drops the record, so that the next RecordToolModule takes its table (a test
// starts each case unrecorded with it).  Cursors handed out stay valid.
void ForgetToolModule();

// The cursor of resource `id`, or NULL before the record or for an unknown id.
QLCursor LoadToolCursor(int id);

// The cursors of a tool for no key, Shift and Ctrl.
struct tModifierCursors {
    QLCursor plain;
    QLCursor shift;
    QLCursor ctrl;
};
// Loads resources `plain`, `shift` and `ctrl`; a 0 id for Shift or Ctrl
// means the plain cursor serves.
tModifierCursors LoadModifierCursors(int plain, int shift, int ctrl);

// The cursor set-up shared by the tool plug-ins: when the module is recorded,
// cursor resource `id` goes into the idle cursors (plain, Shift, Ctrl) and the
// cursors shown while the right button is held; the left-button cursors stay
// the host's.  Returns 0.
DWORD SetToolCursors(qlmProcsSet* set, int id = 101);

}  // namespace toolcommon
