/*
 * Keeps one static record for the module, holding the cursor table it was given and the handles
 * drawn from it. Recording stores only the table; a lookup walks it by id, draws the matching
 * cursor the first time and returns the kept handle afterwards. The setters build on that lookup,
 * so recording has to come first.
 */
#include "common/tool_module.h"

namespace toolcommon {

namespace {

constexpr int kMaxCursors = 32;

// The module record: the cursor table and the handles drawn so far.
struct tToolModule {
    bool recorded = false;
    const tToolCursorResource* cursors = nullptr;
    int count = 0;
    QLCursor drawn[kMaxCursors] = {};
};

tToolModule& Module() {
    static tToolModule module;
    return module;
}

}  // namespace

void RecordToolModule(const tToolCursorResource* cursors, int count) {
    tToolModule& m = Module();
    if (m.recorded) return;
    m.recorded = true;
    m.cursors = cursors;
    // The limit is the size of `drawn`: a count of 40 becomes 32 and the entries past that are not
    // found, while a negative count or a NULL table gives 0.
    m.count = cursors ? (count < 0 ? 0 : (count > kMaxCursors ? kMaxCursors : count)) : 0;
}

bool ToolModuleRecorded() { return Module().recorded; }

void ForgetToolModule() { Module() = tToolModule{}; }

QLCursor LoadToolCursor(int id) {
    tToolModule& m = Module();
    if (!m.recorded) return nullptr;
    for (int i = 0; i < m.count; ++i) {
        const tToolCursorResource& r = m.cursors[i];
        if (r.id != id || !r.draw) continue;
        // NULL stands for "not drawn yet", so if MakeCursor gives NULL the next call draws again.
        if (!m.drawn[i]) {
            tCursorCanvas canvas;
            r.draw(canvas);
            m.drawn[i] = MakeCursor(canvas, r.hotX, r.hotY);
        }
        return m.drawn[i];
    }
    return nullptr;
}

tModifierCursors LoadModifierCursors(int plain, int shift, int ctrl) {
    tModifierCursors c;
    c.plain = LoadToolCursor(plain);
    c.shift = shift ? LoadToolCursor(shift) : c.plain;
    c.ctrl = ctrl ? LoadToolCursor(ctrl) : c.plain;
    return c;
}

DWORD SetToolCursors(qlmProcsSet* set, int id) {
    if (!set || !ToolModuleRecorded()) return 0;
    QLCursor c = LoadToolCursor(id);
    set->cursorIdle = set->cursorIdleShift = set->cursorIdleCtrl = c;
    set->cursorRight = set->cursorRightShift = set->cursorRightCtrl = c;
    return 0;
}

}  // namespace toolcommon
