// The render passes of the 3D view and of the editing views.
#include <cmath>
#include <cstring>

#include "core/scene/scene.h"
#include "dravel/object.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "dravel/visual.h"
#include "fennick/d3d.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"

namespace {

constexpr int kPasses = 5;
// Device flags a view carries for the engine.
constexpr DWORD kViewDeviceFlags = ENG_VIEW_MASK;
// View engine-state bits that ask for an update around the render.
constexpr DWORD kUpdateOnRender = 0x200;
constexpr DWORD kUpdateOnRenderSmooth = 0x400;
// Top bit of the wire colour word: the passes of a flat view.
constexpr DWORD kFlatWireBit = 0x80000000;

// Light direction of the shaded editing views; false for view types without one.
bool LightDirection(int viewMode, tPOINT& dir) {
    switch (viewMode) {
        case VM_TOP: dir = {0, 1, 0}; return true;
        case VM_BOTTOM: dir = {0, -1, 0}; return true;
        case VM_FRONT: dir = {0, 0, 1}; return true;
        case VM_BACK: dir = {0, 0, -1}; return true;
        case VM_RIGHT: dir = {1, 0, 0}; return true;
        case VM_LEFT: dir = {-1, 0, 0}; return true;
        default: return false;
    }
}

}  // namespace

// One set of five passes.  pre: the objects' pre-pass index and render (3D) or
// renderWire procedure; else the post-pass index and renderPost or
// renderWirePost.  onlyMapper: the mapper object alone, else every object but it.
void CScene::RenderPasses(bool pre, bool wire, qlmViewDescriptor* view, bool onlyMapper, bool zeroEngineColour) {
    for (int pass = 0; pass < kPasses; ++pass) {
        // The array may not change under the passes; a render procedure that
        // adds objects is a fault of its own, so the count is read each time.
        for (int i = 0; i < objects_->count; ++i) {
            tObject& o = objects_->objects[i];
            if ((o.IsMapperObject() != 0) != onlyMapper) continue;
            const intptr_t index = pre ? o.visual.prePass : o.visual.postPass;
            if (index != pass) continue;
            tRenderProc proc = wire ? (pre ? VisualRenderWire(o.visual) : VisualRenderWirePost(o.visual))
                                    : (pre ? VisualRender(o.visual) : VisualRenderPost(o.visual));
            if (!proc) continue;
            if (zeroEngineColour && engine_) {
                const DWORD saved = engine_->renderState.colour1;
                engine_->renderState.colour1 = 0;
                proc(&o, view);
                engine_->renderState.colour1 = saved;
            } else {
                proc(&o, view);
            }
        }
    }
}

void CScene::Render3D(CDirect3D* engine, qlmViewDescriptor* view) {
    if (!engine || !engine->device || !view || busy_) return;
    tProcParams* p = &Params();
    if ((lists_->ProcessPre(EL_SCENE_RENDER, p) | CallHooks(HM_SCENE_RENDER)) & PR_STOP) return;
    busy_ = 1;

    CDirect3D& program = engine_ ? *engine_ : *engine;
    const RECT& r = view->rect;
    program.Prepare3DEnvironment(1, 1, &r);
    states_->SetViewport(*engine, r.left, r.top, r.right - r.left, r.bottom - r.top);
    engine->ChangeViewPosition();
    engine->deviceFlags =
        (engine->deviceFlags & ~kViewDeviceFlags) | (view->engineState.deviceFlags & kViewDeviceFlags);

    if (objects_->count > 0)
        RenderPasses(true, false, view, false, false);
    else
        engine->Prepare3DEnvironment(1, 1, &r);

    // The post-passes draw unlit at full ambient; the ambient of the solid
    // passes comes back for the next frame, which would else be lit flat white.
    const DWORD ambient = states_->GetAmbient(*engine);
    states_->SetAmbient(*engine, 0xFFFFFF);
    states_->SetCulling(*engine, tCullMode::CounterClockwise);
    states_->DisableTextureStages(*engine, 3);
    RenderPasses(false, false, view, false, false);
    states_->SetAmbient(*engine, ambient);

    busy_ = 0;
    const DWORD dev = view->engineState.deviceFlags;
    if ((dev & kUpdateOnRender) && ((dev & kUpdateOnRenderSmooth) || (view->flags & VF_SHADED))) {
        const bool modified = frame_->IsModified();
        UpdateScene(PR_REFRESH_BLOCKS);
        frame_->SetModified(modified);
    }
    lists_->ProcessPost(EL_SCENE_RENDER, p);
    if (!(CallHooks(HM_SCENE_RENDERED) & PR_STOP)) lists_->ProcessPre(EL_SCENE_RENDERED, p);
}

DWORD CScene::RenderWire(qlmViewDescriptor* view) {
    if (busy_ || !engine_ || !engine_->device || !view) return 0;
    busy_ = 1;
    CDirect3D& e = *engine_;
    tProcParams* p = &Params();
    const int mode = view->viewMode;
    const bool user = mode == VM_USER;
    const bool mapper = mode == VM_UVMAPPER;
    const bool seeThrough = (view->flags & VF_SEE_THROUGH) != 0;

    // Lift the drawing toward the viewer by 5 % of ten pixels.
    const float d = ScreenToDist(10.0f, view) * 0.05f;
    tMATRIX m = states_->GetViewTransform(e);
    if (user) {
        m.m[3][2] += d;
    } else {
        m.m[3][0] = -view->offset[0];
        m.m[3][1] = view->offset[1];
        m.m[3][2] = d;
        const int height = view->rect.bottom - view->rect.top;
        if (view->scale > 0 && std::isfinite(view->scale)) m.m[3][3] = static_cast<float>(height) * 0.5f / view->scale;
    }
    states_->SetViewTransform(e, m);

    const DWORD stop = lists_->ProcessPre(EL_WIRE_RENDER, p) | CallHooks(HM_WIRE_RENDER);
    if (stop & PR_STOP) {
        busy_ = 0;
        return stop;
    }

    const DWORD ambient = states_->GetAmbient(e);
    if ((view->flags & VF_SHADED) && !mapper) {
        states_->SetDepthTest(e, (view->flags & VF_ZBUFFER) != 0);
        if (!user) {
            tPOINT dir;
            if (LightDirection(mode, dir)) states_->SetLightDirection(e, dir);
            states_->SetLightPosition(e, {0, 0, 0});
            states_->UpdateLights(e);
        }
        states_->SetAmbient(e, 0x404040);
        states_->SetCulling(e, tCullMode::CounterClockwise);
        states_->SetDepthFunc(e, D3DCMP_LESS);
        RenderPasses(true, true, view, false, true);
        if (view->engineState.deviceFlags & kUpdateOnRender) {
            busy_ = 0;
            const bool modified = frame_->IsModified();
            UpdateScene(PR_REFRESH_BLOCKS);
            frame_->SetModified(modified);
            busy_ = 1;
        }
        states_->SetCulling(e, seeThrough ? tCullMode::None : tCullMode::CounterClockwise);
        states_->SetAmbient(e, 0xFFFFFF);
        states_->SetDepthFunc(e, D3DCMP_LESSEQUAL);
        m = states_->GetViewTransform(e);
        if (user)
            m.m[3][2] -= d;
        else
            m.m[3][2] = 0;
        states_->SetViewTransform(e, m);
        RenderPasses(false, true, view, false, false);
        states_->SetAmbient(e, ambient);
    } else {
        const int depth = states_->GetDepthTest(e);
        states_->SetAmbient(e, 0xFFFFFF);
        states_->SetDepthTest(e, 0);
        states_->SetCulling(e, (mapper || seeThrough) ? tCullMode::None : tCullMode::CounterClockwise);
        if (!user) {
            m = states_->GetViewTransform(e);
            m.m[3][2] = 0;
            states_->SetViewTransform(e, m);
        }
        const DWORD colour = view->engineState.colour1;
        view->engineState.colour1 |= kFlatWireBit;
        RenderPasses(false, true, view, mapper, false);
        view->engineState.colour1 = colour;
        states_->SetAmbient(e, ambient);
        states_->SetDepthTest(e, depth);
    }
    busy_ = 0;
    return 0;
}
