// The element visibility tools (Disable, Enable, Hide, UnHide) and the global
// axis tools (Place Axis, Reset Axis, Center Axis).  The editing tools are
// their change and nothing else: their rows (procedures.h) gate the levels
// and record the undo steps named here.
#pragma once
#include "common/tool_edit.h"
#include "sdk/procparams.h"

namespace sightline {

// The visibility tools act on the element levels, recording their flag step
// while undo is on (CurrentState.undoDepth above 0).
inline constexpr toolcommon::tEditLevels kVisibilityLevels =
    toolcommon::AtLevels(LV_OBJECTS, LV_FACES, LV_VERTICES, LV_EDGES);
inline constexpr toolcommon::tEditUndo kDisableUndo = {.name = "Disable", .type = BT_FLAGS, .withDepth = true};
inline constexpr toolcommon::tEditUndo kEnableUndo = {.name = "Enable", .type = BT_FLAGS, .withDepth = true};
inline constexpr toolcommon::tEditUndo kHideUndo = {.name = "Hide", .type = BT_FLAGS, .withDepth = true};
inline constexpr toolcommon::tEditUndo kUnHideUndo = {.name = "UnHide", .type = BT_FLAGS, .withDepth = true};

toolcommon::tEditResult DisableClick(const toolcommon::tToolEvent& ev);
// At the object level Enable and UnHide ask the host's objects dialog; its
// Cancel withdraws the step.
toolcommon::tEditResult EnableClick(const toolcommon::tToolEvent& ev);
toolcommon::tEditResult HideClick(const toolcommon::tToolEvent& ev);
toolcommon::tEditResult UnHideClick(const toolcommon::tToolEvent& ev);
// Activation of Enable and UnHide runs their click, at the object level only.
inline constexpr toolcommon::tEditLevels kActivationLevels = toolcommon::AtLevels(LV_OBJECTS);
DWORD PlaceAxisClick(tProcParams* p);
DWORD ResetAxisStart(tProcParams* p);
// Center Axis records no step.
toolcommon::tEditResult CenterAxisClick(const toolcommon::tToolEvent& ev);

}  // namespace sightline
