/*
 * Fills the scene's own parameter block, not a copy, so a later call overwrites it, and the view,
 * mouse point and key flags must outlive the handler call that reads them.
 */
#include "support/tool_params.h"

#include "core/scene/scene.h"

tProcParams* qltest::PointParamsAtScene(CScene& scene, qlmViewDescriptor* view, POINT* mouse, int* keys) {
    tProcParams& p = scene.Params();
    p.objectSet = scene.Objects();
    p.splines = scene.Splines();
    p.view = view;
    p.mousePoint = mouse;
    p.keyFlags = keys;
    p.cursorPoint = &scene.cursorPoint;
    p.previousPoint = &scene.previousPoint;
    p.pressPoint = &scene.pressPoint;
    p.dragValue1 = &scene.dragValue1;
    p.dragValue2 = &scene.dragValue2;
    p.undoStack = scene.UndoStack();
    p.systemRequest = scene.SystemRequest();
    return &p;
}
