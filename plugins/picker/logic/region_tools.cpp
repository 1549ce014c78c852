// Quadr and Circle: the rubber band while the right button is held, the
// region selection at its release.
#include "common/region_select.h"
#include "dravel/state.h"
#include "picker/logic/results.h"
#include "picker/logic/tools.h"
#include "sdk/levels.h"

namespace picker {

namespace {

// The band shows at the levels the release selects at.
bool MeshLevel(int level) { return (kRegionLevels.levels & toolcommon::LevelBit(level)) != 0; }

// Only draws the band and leaves the selection alone; the change comes with the release.
DWORD Band(tProcParams* p, toolcommon::tRegionShape shape) {
    // The move handlers are exported as they are, without the level and readiness checks of an
    // Edit entry, so the band tests its own pointers.
    if (!p || !p->view || !p->mousePoint || !p->pressPoint) return 0;
    if (!MeshLevel(CurrentState.GetLevel())) return 0;
    toolcommon::DrawRubberBand(p, shape);
    return kRubberBand;
}

// Dereferences the view and both points unchecked, relying on RegionEventReady having accepted the
// event through kRegionLevels.
toolcommon::tEditResult Release(const toolcommon::tToolEvent& ev, toolcommon::tRegionShape shape) {
    const tProcParams& p = *ev.params;
    const toolcommon::tRegion region = shape == toolcommon::tRegionShape::Rectangle
                                           ? toolcommon::RectangleRegion(*p.view, *p.pressPoint, *p.mousePoint)
                                           : toolcommon::EllipseRegion(*p.view, *p.pressPoint, *p.mousePoint);
    // One region, built from the press and release points, serves every object in the set.
    for (int i = 0; i < ev.set->count; ++i)
        toolcommon::SelectInRegion(ev.set->objects[i], region, ev.level, ev.keys, ev.Shift() ? 1 : 0,
                                   CurrentState.viewFlags);
    // Reported even when the region met no element, as the loop keeps no record of hits.
    return {kSelectionChanged};
}

}  // namespace

DWORD QuadrOnMouseMoveRBD(tProcParams* p) { return Band(p, toolcommon::tRegionShape::Rectangle); }
DWORD CircleOnMouseMoveRBD(tProcParams* p) { return Band(p, toolcommon::tRegionShape::Ellipse); }
// Must cover each pointer that Release dereferences; a new one used there needs its test here.
bool RegionEventReady(const toolcommon::tToolEvent& ev) {
    return ev.params->view && ev.params->mousePoint && ev.params->pressPoint;
}
toolcommon::tEditResult QuadrRelease(const toolcommon::tToolEvent& ev) {
    return Release(ev, toolcommon::tRegionShape::Rectangle);
}
toolcommon::tEditResult CircleRelease(const toolcommon::tToolEvent& ev) {
    return Release(ev, toolcommon::tRegionShape::Ellipse);
}

}  // namespace picker
