// An editing handler as its procedure row states it: the levels (and views)
// it accepts, the undo step it records, and the tool's own change.
//
// The export that a row's `Edit(suffix, fn, levels, undo)` entry emits
// (tool_exports.h) runs RunEdit: it reads the event, returns 0 for a block
// without an object set or a level, view or event the row does not accept
// (before any snapshot), records the row's undo step, runs the tool, and
// drops the step again when the tool reports that it changed nothing.  The
// tool itself is its change and nothing else:
//
//   tEditResult MirrorClick(const tToolEvent& ev);
//
// The step is recorded before the tool runs, so that undo gives back the
// scene as it was before the click (also marks the tool sets first).
//
// A handler with one step in front of its gate is a `Press(suffix, prelude,
// fn, levels, undo)`: NS::prelude(event) runs for every event with an object
// set, before the gate.  A drag's button-down releases there what the last
// drag left, also when this press is refused (its motion and button-up stay
// handlers of the common shape: they change what the press recorded); a
// button that tells the user why it refuses a level says so there.
#pragma once
#include "common/tool_event.h"
#include "sdk/levels.h"
#include "sdk/procparams.h"
#include "sdk/undo.h"

namespace toolcommon {

// The levels a handler accepts, one bit per level; a level outside the
// host's list (LV_NONE, LV_RESERVED, any other value) counts as "other".
enum tLevelBit : unsigned {
    kVertexLevel = 1u << 0,
    kEdgeLevel = 1u << 1,
    kFaceLevel = 1u << 2,
    kSplineLevel = 1u << 3,
    kSplineVertexLevel = 1u << 4,
    kObjectLevel = 1u << 5,
    kOtherLevels = 1u << 6,
};
constexpr unsigned kAllLevelBits = (1u << 7) - 1;

constexpr unsigned LevelBit(int level) {
    switch (level) {
        case LV_VERTICES: return kVertexLevel;
        case LV_EDGES: return kEdgeLevel;
        case LV_FACES: return kFaceLevel;
        case LV_SPLINES: return kSplineLevel;
        case LV_SPLINE_VERTICES: return kSplineVertexLevel;
        case LV_OBJECTS: return kObjectLevel;
        default: return kOtherLevels;
    }
}

// A check of the event that its level and view cannot tell (another view
// the tool refuses, a point it needs, nothing there to change): false
// refuses the event as a level outside the row does, before any snapshot.
using tEditReady = bool (*)(const tToolEvent& ev);

// What a handler accepts: its levels, whether the UV Mapper view is one of
// its views, and the check of the event (NULL: none).
struct tEditLevels {
    unsigned levels = kAllLevelBits;
    bool uvMapper = true;
    tEditReady ready = nullptr;
    constexpr bool Accept(int level, int viewMode) const {
        return (levels & LevelBit(level)) != 0 && (uvMapper || viewMode != VM_UVMAPPER);
    }
    bool Accept(const tToolEvent& ev) const { return Accept(ev.level, ev.viewMode) && (!ready || ready(ev)); }
    // The same levels, refused in the UV Mapper view.
    constexpr tEditLevels OutsideUvMapper() const { return {levels, false, ready}; }
    // The same levels, refusing the events `check` is false for.
    constexpr tEditLevels When(tEditReady check) const { return {levels, uvMapper, check}; }
};
constexpr tEditLevels kAllLevels{};
template <class... Level>
constexpr tEditLevels AtLevels(Level... level) {
    return {(0u | ... | LevelBit(level)), true, nullptr};
}
template <class... Level>
constexpr tEditLevels AllLevelsBut(Level... level) {
    return {kAllLevelBits & ~(0u | ... | LevelBit(level)), true, nullptr};
}

// The undo step of a handler: a Backup named `name` (NULL: the handler
// records none), of `type`, or of the other types where the level or the
// mode asks for them (0: `type` serves).
struct tEditUndo {
    const char* name = nullptr;
    sBackupType type = BT_MESH;
    sBackupType atSplines{};  // LV_SPLINES, LV_SPLINE_VERTICES
    sBackupType atObjects{};  // LV_OBJECTS
    sBackupType extended{};   // in extended mode, below the spline levels
    int flag = 0;             // Backup's third argument
    bool withDepth = false;   // recorded only while CurrentState.undoDepth is above 0
    // The name at a level, in place of `name` (NULL: `name` everywhere).
    const char* (*nameAt)(int level) = nullptr;
};
// No undo step.
constexpr tEditUndo kNoUndo{};

// What the tool reports: its result word, and whether it changed the scene.
// A tool whose rules keep the step for a click that changed nothing reports
// `changed` (the default).  A tool whose change is cancelled (its dialog
// closed with Cancel) reports `withdraw`: the step is undone, so the scene is
// as it was before the click, and the entry closed (PerformUndo, then an
// empty Add, which leaves nothing for Redo).
struct tEditResult {
    DWORD result = 0;
    bool changed = true;
    bool withdraw = false;
};
constexpr tEditResult Unchanged(DWORD result = 0) { return {result, false, false}; }
constexpr tEditResult Withdrawn(DWORD result = 0) { return {result, false, true}; }

using tEditTool = tEditResult (*)(const tToolEvent& ev);
// What a press does before its gate.
using tEditPrelude = void (*)(const tToolEvent& ev);

// The type and the name the step gets for this event.
sBackupType EditUndoType(const tEditUndo& undo, const tToolEvent& ev);
const char* EditUndoName(const tEditUndo& undo, int level);

// The whole handler: gate, step, tool, and the step dropped when the tool
// changed nothing (restored first when it withdrew its change).  Returns
// the tool's result word (0 when refused).
DWORD RunEdit(tProcParams* params, const tEditLevels& levels, const tEditUndo& undo, tEditTool tool);
// The prelude, then as RunEdit.
DWORD RunPress(tProcParams* params, tEditPrelude prelude, const tEditLevels& levels, const tEditUndo& undo,
               tEditTool tool);

}  // namespace toolcommon
