// Line and Plane: picks kept between clicks in the object set's scratch
// words and the tool step, a Ctrl click that aligns, and the overlay that
// shows the picks (a post procedure of the wire-render list while the tool
// is active).
//
// Scratch words: Line - 0, 1 the picked vertices, 2 their object, 3 the
// overlay request of a mouse move; Plane - 0, 1, 2 the picked vertices, 3
// their object, 4 the overlay request.  All picks lie in one object: a pick
// in another object starts the picks again.  The words are checked against
// the object set before every use.
#pragma once
#include "sdk/procparams.h"

namespace lineup {

constexpr const char* kLineDrawingName = "Align line drawing";
constexpr const char* kPlaneDrawingName = "Align plane drawing";

DWORD LinePreMode(tProcParams* p);
DWORD LineClick(tProcParams* p);
DWORD LineMove(tProcParams* p);
DWORD LinePostMode(tProcParams* p);
DWORD LineDrawing(tProcParams* p);

DWORD PlanePreMode(tProcParams* p);
DWORD PlaneClick(tProcParams* p);
DWORD PlaneMove(tProcParams* p);
DWORD PlanePostMode(tProcParams* p);
DWORD PlaneDrawing(tProcParams* p);

}  // namespace lineup
