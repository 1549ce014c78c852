// RedrawView and ShowViewFrame: the order of one view's drawing.
#include "ui/viewdraw/view_drawing.h"

#include <QImage>

#include "core/scene/scene.h"
#include "dravel/procslist.h"
#include "fennick/dc.h"
#include "fennick/direct3d.h"
#include "fennick/splinedraw.h"
#include "sdk/eventlists.h"
#include "sdk/levels.h"
#include "sdk/results.h"

namespace {

// The caller's block takes precedence over the scene's. With neither, the result is null and the
// steps that use it are skipped.
tProcParams* ParamsOf(const tViewDrawInput& in) {
    if (in.params) return in.params;
    return in.scene ? &in.scene->Params() : nullptr;
}

// Splines and the wire-render Post procedures on the view's rectangle of
// the back buffer; false when the back buffer could not be had.
bool DrawOverlay(const tViewDrawInput& in, tProcParams* params) {
    if (!in.engine) return false;
    qlmViewDescriptor& v = *in.view;
    const RECT r = v.rect;
    tRenderBackend& backend = in.engine->Backend();
    QImage* image = backend.LockBackBuffer(*in.engine, &r);
    if (!image) return false;
    {
        // The image starts at the rectangle's top-left: view pixels as they are.
        CDC dc(image);
        const RECT clip{0, 0, r.right - r.left, r.bottom - r.top};
        dc.SetClipRect(&clip);
        if (in.scene && in.scene->Splines()) {
            DrawSplines(dc, *in.scene->Splines(), v, 0);
            DrawSplines(dc, *in.scene->Splines(), v, 1);
        }
        if (params) {
            // The local context is lent only if the block has none. One that is already set stays
            // in use and is left in place afterwards.
            CDC* before = params->dc;
            if (!params->dc) params->dc = &dc;
            if (in.scene && in.scene->Lists()) in.scene->Lists()->ProcessPost(EL_WIRE_RENDER, params);
            // The context ends here: the block must not keep pointing at it.
            if (params->dc == &dc) params->dc = before;
        }
    }
    // The inner block has already destroyed the CDC, so no context still refers to the image when
    // it is unlocked.
    backend.UnlockBackBuffer(*in.engine);
    return true;
}

}  // namespace

void RestoreViewEngineState(CDirect3D& engine, const qlmViewDescriptor& view) {
    // Only the bits inside the mask come from the view. With a mask of 0x0F, engine flags 0xA3 and
    // view flags 0x5C would combine to 0xAC.
    const DWORD kept = engine.deviceFlags & ~ENG_VIEW_MASK;
    engine.renderState = view.engineState;
    engine.deviceFlags = kept | (view.engineState.deviceFlags & ENG_VIEW_MASK);
}

void RedrawView(const tViewDrawInput& in) {
    if (!in.ready || !in.view) return;
    if (!in.enabled) {
        DrawBackground(in);
        DrawCaption(in);
        ShowViewFrame(in);
        return;
    }
    // Tested after the disabled case, so a disabled view is painted even before start-up has
    // finished.
    if (!in.frameReady) return;

    qlmViewDescriptor* v = in.view;
    tProcParams* params = ParamsOf(in);
    if (params) params->view = v;
    if (in.restoreCameraState)
        in.restoreCameraState();
    else if (in.engine)
        RestoreViewEngineState(*in.engine, *v);
    // Clears a context left from an earlier drawing, so that DrawOverlay can lend its own.
    if (params) params->dc = nullptr;

    if (v->viewMode == VM_3D) {
        if (in.scene && in.engine) in.scene->Render3D(in.engine, v);
        DrawCaption(in);
    } else {
        if (in.engine) {
            if (in.scene)
                in.engine->SetWireView(v, &in.scene->boundsMin, &in.scene->boundsMax);
            else
                in.engine->SetWireView(v, nullptr, nullptr);
        }
        DrawBackground(in);
        const DWORD result = in.scene ? in.scene->RenderWire(v) : 0;
        DrawCaption(in);
        // A stop result or the UV Mapper skips splines and Post procedures, but the finished
        // picture is still presented. Without a scene the result is 0 and does not stop.
        if ((result & PR_STOP) || v->viewMode == VM_UVMAPPER) {
            ShowViewFrame(in);
            return;
        }
    }
    // If the back buffer cannot be locked, the frame is not presented either.
    if (!DrawOverlay(in, params)) return;
    ShowViewFrame(in);
}

void ShowViewFrame(const tViewDrawInput& in) {
    if (!in.view) return;
    const RECT r = in.view->rect;
    if (in.scene && in.ready && in.engine) {
        in.engine->ShowFrame(&r, &r);
        return;
    }
    // The window's context starts at its own corner, so only the size of the rectangle is used,
    // not its back-buffer position.
    if (in.windowDc) in.windowDc->FillSolidRect(RECT{0, 0, r.right - r.left, r.bottom - r.top}, 0xFFFFFF);
}
