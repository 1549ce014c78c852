// The object set's hover test: marks the element under the mouse.
//
// Which elements take part:
// - objects that belong to the view (the UV Mapper view shows only the
//   mapper object "UVMapperDATA", every other view everything else) and are
//   neither hidden nor disabled;
// - below object level, only in those objects that allow low-level editing
//   and are marked (or selected in selected mode), and only their elements
//   that are neither hidden nor disabled.
//
// What is under the mouse, by level:
// - LV_OBJECTS: an object with a vertex within `radius` pixels or a face
//   whose projected triangle holds the mouse point;
// - LV_VERTICES: a vertex within `radius` pixels;
// - LV_EDGES: a face edge within `radius` pixels (its two vertices are marked);
// - LV_FACES: a face whose projected triangle holds the mouse point and that
//   faces the viewer (any face in a see-through view).
// Without multi mode only the nearest element is marked (for faces: the one
// nearest to the viewer; ties go to the first); with it every element under
// the mouse.  All other elements that take part are unmarked.
#pragma once
#include "dravel/objectset.h"
#include "sdk/viewdesc.h"

// Returns 1 when the marking changed, else 0.  Other levels change nothing.
DWORD HoverTestObjects(tObjectSet& set, int level, POINT mouse, const qlmViewDescriptor& view, int multi, int radius,
                       int selectedMode);
