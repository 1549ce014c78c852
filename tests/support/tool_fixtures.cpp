/*
 * Builds what a tool test needs without the program's loader or a model file: a handler set looked
 * up by name in a module, small objects and a mode switch. The handler set is filled in a fixed
 * order, with the module's own procedures called last. The objects are made in two layers, the
 * mesh being the points object with faces added.
 */
#include "support/tool_fixtures.h"

#include "dravel/state.h"
#include "platform/module.h"
#include "sdk/plugin.h"

namespace qltest {

qlmProcsSet BindToolProcedure(QLModule module, const std::string& proc, intptr_t ownerId) {
    qlmProcsSet set = {};
    auto slot = [&](const char* suffix) {
        return reinterpret_cast<tProcedure>(platform::moduleExport(module, (proc + suffix).c_str()));
    };
    set.leftModule = set.rightModule = module;
    set.ownerId = ownerId;
    set.onLButtonDown = slot(ql_suffix::OnLButtonDown);
    set.onLButtonUp = slot(ql_suffix::OnLButtonUp);
    set.onMouseMove = slot(ql_suffix::OnMouseMove);
    set.onMouseMoveLBD = slot(ql_suffix::OnMouseMoveLBD);
    set.onMouseMoveRBD = slot(ql_suffix::OnMouseMoveRBD);
    set.onRButtonDown = slot(ql_suffix::OnRButtonDown);
    set.onRButtonUp = slot(ql_suffix::OnRButtonUp);
    set.preMode = slot(ql_suffix::PreMode);
    set.postMode = slot(ql_suffix::PostMode);
    set.onKey = slot(ql_suffix::OnKey);
    set.onHelp = slot(ql_suffix::OnHelp);
    // Called for its effect on the module, so the result is dropped; it has to run before the
    // cursor procedure below.
    if (auto amount = reinterpret_cast<tIndexWordProc>(platform::moduleExport(module, ql_export::GetProcsAmount)))
        amount(0);
    // This procedure gets the whole set by address once the handler slots are filled, so whatever
    // it changes there is in the returned copy.
    if (auto cursors = reinterpret_cast<tCustomCursorsProc>(
            platform::moduleExport(module, (proc + ql_suffix::CustomCursors).c_str())))
        cursors(&set);
    return set;
}

int BoundHandlerCount(const qlmProcsSet& set) {
    const tProcedure all[] = {set.onLButtonDown,  set.onLButtonUp,   set.onMouseMove, set.onMouseMoveLBD,
                              set.onMouseMoveRBD, set.onRButtonDown, set.onRButtonUp, set.preMode,
                              set.postMode,       set.onKey,         set.onHelp};
    int bound = 0;
    for (tProcedure p : all) bound += p ? 1 : 0;
    return bound;
}

tObject MakePointsObject(const char* name, std::initializer_list<tPOINT> points) {
    tObject o(name);
    for (const tPOINT& p : points) o.vertices.AddVertex(p, {0, 0, 1});
    return o;
}

tObject MakeMeshObject(const char* name, std::initializer_list<tPOINT> points) {
    tObject o = MakePointsObject(name, points);
    // Points left over after the last full triple stay vertices without a face: seven points give
    // the faces 0, 1, 2 and 3, 4, 5, and the loop ends at i = 6 because 8 < 7 fails.
    for (int i = 0; i + 2 < o.vertices.count; i += 3) o.faces.AddFace(i, i + 1, i + 2);
    return o;
}

void SetSelectedMode(bool on) {
    const DWORD mode = CurrentState.GetMode() & ~MODE_SELECTED;
    CurrentState.SetMode(on ? mode | MODE_SELECTED : mode);
}

}  // namespace qltest
