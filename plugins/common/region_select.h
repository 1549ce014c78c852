// Selecting by a region dragged in an editing view: the rubber band drawn
// while the button is held, the region computed at the release, and the core
// that marks what lies inside one object and selects or deselects it.
// Shared by the selection tools and the easy selector.
#pragma once
#include "dravel/object.h"
#include "sdk/procparams.h"

namespace toolcommon {

enum class tRegionShape { Rectangle, Ellipse };

// A region in scene units, or in pixels in the User view.
struct tRegion {
    tRegionShape shape = tRegionShape::Rectangle;
    const qlmViewDescriptor* view = nullptr;
    // Rectangle: the box (one axis opened along the view's depth).  In the
    // User view min and max are the two corners, tested by their pixels.
    tPOINT min = {0, 0, 0};
    tPOINT max = {0, 0, 0};
    // Ellipse: the centre and the radii per axis (MAXFLOAT along the depth).
    // In the User view radii[0] and radii[1] are pixels.
    tPOINT centre = {0, 0, 0};
    float radii[3] = {0, 0, 0};

    bool UserView() const;
};

// The rectangle between the press point (brought onto the view plane) and
// the mouse pixel.
tRegion RectangleRegion(const qlmViewDescriptor& view, const tPOINT& press, POINT mouse);
// The ellipse centred at the press point's pixel through the mouse pixel.
tRegion EllipseRegion(const qlmViewDescriptor& view, const tPOINT& press, POINT mouse);

// The region core for one object at `level` (objects, vertices, edges or
// faces).  Objects that refuse the edit, the UV-mapper object outside the UV
// Mapper view (and every other object in it), and at element levels objects
// that are not marked, are left alone.  Inside elements are marked; when
// something counts, the usable marked elements are selected (deselected and
// cleared with Ctrl in `keys`); at object level the object and its vertices
// are.  `shift`: one vertex inside is enough for an object (otherwise all).
// Afterwards every mark of the object is cleared.  `viewFlags` decides
// see-through.
void SelectInRegion(tObject& o, const tRegion& region, int level, int keys, int shift, DWORD viewFlags);

// The rubber band of a drag from the press point to the mouse pixel, drawn
// on the block's overlay context with the rubber-band pen and no fill; the
// previous point becomes the mouse pixel's scene point.
void DrawRubberBand(tProcParams* p, tRegionShape shape);

}  // namespace toolcommon
