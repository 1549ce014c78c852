// Quadr and Circle: the rubber band while the right button is held, the
// region selection at its release.
#include "common/region_select.h"
#include "dravel/state.h"
#include "picker/logic/event.h"
#include "picker/logic/tools.h"
#include "sdk/levels.h"

namespace picker {

namespace {

bool MeshLevel(int level) {
    return level == LV_VERTICES || level == LV_EDGES || level == LV_FACES || level == LV_OBJECTS;
}

DWORD Band(tProcParams* p, toolcommon::tRegionShape shape) {
    if (!p || !p->view || !p->mousePoint || !p->pressPoint) return 0;
    if (!MeshLevel(CurrentState.GetLevel())) return 0;
    toolcommon::DrawRubberBand(p, shape);
    return kRubberBand;
}

DWORD Release(tProcParams* p, toolcommon::tRegionShape shape, const char* name) {
    tEvent ev;
    if (!ReadEvent(p, ev) || !MeshLevel(ev.level)) return 0;
    if (!p->view || !p->mousePoint || !p->pressPoint) return 0;
    Snapshot(p, name);
    const toolcommon::tRegion region = shape == toolcommon::tRegionShape::Rectangle
                                           ? toolcommon::RectangleRegion(*p->view, *p->pressPoint, *p->mousePoint)
                                           : toolcommon::EllipseRegion(*p->view, *p->pressPoint, *p->mousePoint);
    for (int i = 0; i < ev.set->count; ++i)
        toolcommon::SelectInRegion(ev.set->objects[i], region, ev.level, ev.keys, ev.Shift() ? 1 : 0,
                                   CurrentState.viewFlags);
    return kSelectionChanged;
}

}  // namespace

DWORD QuadrOnMouseMoveRBD(tProcParams* p) { return Band(p, toolcommon::tRegionShape::Rectangle); }
DWORD CircleOnMouseMoveRBD(tProcParams* p) { return Band(p, toolcommon::tRegionShape::Ellipse); }
DWORD QuadrOnRButtonUp(tProcParams* p) { return Release(p, toolcommon::tRegionShape::Rectangle, "Quadr selection"); }
DWORD CircleOnRButtonUp(tProcParams* p) { return Release(p, toolcommon::tRegionShape::Ellipse, "Circle selection"); }

}  // namespace picker
