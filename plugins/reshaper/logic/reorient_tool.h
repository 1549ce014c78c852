// Reorient (one click): reverses the visible side of faces or whole objects,
// reverses a spline, and at edge level turns the inner edge of a quad made of
// two triangles into the quad's other diagonal.
#pragma once
#include "common/tool_edit.h"
#include "reshaper/logic/context.h"

namespace reshaper {

// Reorient's row: refused at vertex level and in the UV Mapper view.  The
// step stays for every click but a refused edge turn.
constexpr toolcommon::tEditUndo kReorientUndo = {
    .name = "Reorient", .type = BT_MESH, .atSplines = BT_SPLINES, .flag = 1};
toolcommon::tEditResult ReorientClick(const tToolEvent& ev);

// The edge turn over the objects that are marked and allow low-level
// editing, with the vertices chosen by `pick`.  Every object is checked
// before any changes: exactly one object holds chosen vertices, exactly two
// of them, and exactly two of its faces have two corners on them.  Otherwise
// the matching message is shown, nothing changes and 0 is returned.  On
// success the two chosen vertices end up marked and unselected, the faces'
// shared edge joins the two opposite corners and 1 is returned.
int TurnQuadEdge(tObjectSet& set, tPick pick);

}  // namespace reshaper
