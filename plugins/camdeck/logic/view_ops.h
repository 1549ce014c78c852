// What the view tools do to a view descriptor: zoom, centre, pan, fit,
// auto-scroll steps and the background image's place and size.  Plain
// functions; the tool handlers feed them the event.
//
// A view's offsets are the view-plane coordinates (Dravel's Make2D: across,
// down) of its top-left pixel, so centring and fitting go through Make2D
// and come out right for every view type.
#pragma once
#include <vector>
#include "sdk/viewdesc.h"

class tObjectSet;

namespace camdeck {

// Scales below MINFLOAT become MINFLOAT, above MAXFLOAT become MAXFLOAT.
float ClampScale(float scale);

// Puts the scene point at the middle of a view of width x height pixels
// (the halving on whole pixels); the 3D view only loses its offset to the
// size.
void CentreView(qlmViewDescriptor& view, const tPOINT& point, int width, int height);

// Zoom's left-button release: a rectangle from the press to the release
// pixel (either corner first).  Under 10 pixels wide or high: in by 1.2
// around the point under `mouse` (the larger corner); otherwise the
// rectangle fills the view.  Returns the larger corner.
POINT ZoomRectangle(qlmViewDescriptor& view, POINT press, POINT mouse);
// Zoom's right-button press: out by 0.8 around the point under the mouse,
// in a drawing area of width x height.
void ZoomOut(qlmViewDescriptor& view, POINT mouse, int width, int height);

// Pan in a plane view: the offsets move so that the scene point `anchor`
// lies under the mouse.
void PanTo(qlmViewDescriptor& view, const tPOINT& anchor, POINT mouse);
// Pan in the user view: eye and target move by previous - cursor.
void PanCamera(qlmViewDescriptor& view, const tPOINT& previous, const tPOINT& cursor);

// The objects Fit takes: all of them, or the marked ones and, in selection
// mode, the selected ones.  Their box is the union of the render-block
// extents (the vertices' box for an object without blocks).  False when
// nothing is taken.
bool TakenBox(const tObjectSet* set, bool all, bool selectedMode, tPOINT& min, tPOINT& max);
// Fits the box into the view with a 10 % margin; in the user view the camera
// moves back along its viewing direction until the box fills the field of
// view.
void FitBox(qlmViewDescriptor& view, const tPOINT& min, const tPOINT& max);

// The auto-scroller's direction (0 none, 1 top, 2 top-right, 3 right,
// 4 right-bottom, 5 bottom, 6 left-bottom, 7 left) for the mouse in a
// drawing area of right x bottom pixels, with the distance to the border.
int ScrollDirection(POINT mouse, int right, int bottom, int& distance);
// Pixels per timer tick at that distance: (24 - distance) / 4.
int ScrollStep(int distance);
// One tick of scrolling in a direction (1-8) by `step` pixels.
void ScrollView(qlmViewDescriptor& view, int direction, int step);

// The background image under a drag: left button moves it, right button
// scales it (at most 2.0).
void MoveBackImage(qlmViewDescriptor& view, POINT last, POINT mouse);
void ScaleBackImage(qlmViewDescriptor& view, POINT last, POINT mouse);

}  // namespace camdeck
