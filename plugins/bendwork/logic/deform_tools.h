// The toolbox tools: Perspective (tapers a mesh along one axis), Bend (wraps
// it around a circle) and Bound Gismo (pulls vertex normals toward those of a
// reference object).
#pragma once
#include "bendwork/logic/tool_event.h"
#include "common/tool_edit.h"
#include "dravel/object.h"
#include "sdk/procparams.h"

namespace bendwork {

// ---- Perspective ----
DWORD PerspectiveStart(tProcParams* params);
// The press: at vertex and object level, outside the User view and with the
// drag cells; the snapshot, then at object level the tool's marks, and the
// measure along the mode's axis.
bool PerspectiveReady(const tToolEvent& ev);
inline constexpr toolcommon::tEditLevels kPerspectiveLevels =
    toolcommon::AllLevelsBut(LV_FACES, LV_EDGES, LV_SPLINES, LV_SPLINE_VERTICES).When(PerspectiveReady);
inline constexpr toolcommon::tEditUndo kPerspectiveUndo = {.name = "Perspective", .type = BT_MESH};
toolcommon::tEditResult PerspectivePress(const tToolEvent& ev);
DWORD PerspectiveDrag(tProcParams* params);

// ---- Bend ----
// The bend map of q about `centre` with radius r; a1 is displaced, q is
// wrapped along a2.
tPOINT BendPoint(const tPOINT& q, const tPOINT& centre, float r, int a1, int a2);
DWORD BendStart(tProcParams* params);
DWORD BendButtonDown(tProcParams* params);
DWORD BendDrag(tProcParams* params);
DWORD BendButtonUp(tProcParams* params);
// How many bend records the current drag holds.
int BendRecordCount();

// ---- Bound Gismo ----
// Pulls the normals of the chosen vertices (marked with useMarked, selected
// with useSelected) of `o` toward the gismo's interpolated normal on the
// switched-on axes by the fraction x, keeping their lengths.
void BlendNormalsToGismo(tObject& o, const tObject& gismo, bool sx, bool sy, bool sz, bool useMarked, bool useSelected,
                         float x);
DWORD BoundGismoStart(tProcParams* params);
// Refused at face and spline levels and in the User view.  Ctrl chooses the
// first marked object as the gismo (none when nothing is marked); a plain
// press without a chosen gismo says so and changes nothing.
DWORD BoundGismoButtonDown(tProcParams* params);
// The chosen gismo's index in `set` (-1: none), and forgetting it (tests).
int ChosenGismo(const tObjectSet& set);
void ForgetGismo();

inline constexpr const char* kInvalidGismoText =
    "Invalid Bound Object selected. Hold CTRL and click to select a Bound-Gismo Object";

}  // namespace bendwork
