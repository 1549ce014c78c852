/*
 * Renders one test body through the engine, copies the pixels into shown_ and paints the widget
 * from that copy. Redraw loads this view's camera, draws the block and the caption, and ends in
 * PresentFrame; paintEvent itself renders nothing. Left-button presses and moves restore the
 * camera state before the engine handles them and save it afterwards, so the next Redraw uses the
 * turned camera.
 */
#include "ui/view/material_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstring>

#include "core/language/language_table.h"
#include "fennick/d3ddevice.h"
#include "fennick/direct3d.h"
#include "fennick/gl_backend.h"
#include "platform/keys.h"
#include "platform/profile.h"
#include "sdk/levels.h"
#include "ui/frame/view_layout.h"
#include "ui/view/view_descriptor.h"
#include "ui/viewdraw/view_drawing.h"

namespace {

constexpr DWORD kShadingBit = 0x200;
constexpr const char* kMaterialViewCaption = "Material View";
constexpr const char* kPopupBranch = "Pop-up Menu";

POINT PointOf(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

DWORD FlagsOf(QMouseEvent* event) {
    return static_cast<DWORD>(platform::mouseKeyFlags(event->buttons(), event->modifiers()));
}

}  // namespace

CMaterialView::CMaterialView(CDirect3D* engine, platform::Profile* profile, CLanguageTable* language, QWidget* parent,
                             IViewHost* menus)
    : CQLMView(engine, nullptr, parent), profile_(profile), menuHost_(menus) {
    UseHost(&menuHost_);
    qlmViewDescriptor& d = *DescriptorPointer();
    // These flags serve when no descriptor was stored; a stored one is applied after them, just
    // below.
    d.engineState.deviceFlags = MATERIAL_VIEW_DEVICE_FLAGS;
    std::vector<BYTE> saved;
    if (profile_ && qlm::ReadProfileBinary(*profile_, qlm::profile_entries::kMaterialView, saved)) {
        qlmViewDescriptor read;
        std::memcpy(&read, saved.data(), sizeof read);
        SetDescriptor(read);
    }
    ready = active = input = true;
    // Set after the stored descriptor is applied, so the mode, caption and flags hold whatever was
    // saved.
    d.viewMode = VM_3D;
    const char* kept = language ? language->AddCachedTranslation(kPopupBranch, kMaterialViewCaption) : nullptr;
    SetCaption(d, kept ? kept : kMaterialViewCaption);
    d.flags = 0;
    for (int body = 0; body < MATERIAL_BODIES; ++body) {
        vertices_[size_t(body)] = qlm::BuildMaterialBody(body);
        tRenderBlock& b = bodies[size_t(body)];
        // The blocks point into vertices_ without owning the data, so those vectors must not be
        // resized or reassigned while the view lives.
        b.vertices = vertices_[size_t(body)].data();
        b.vertexCount = static_cast<int32_t>(vertices_[size_t(body)].size());
    }
    PlaceAtOrigin();
}

CMaterialView::~CMaterialView() {
    if (profile_) qlm::WriteProfileBinary(*profile_, qlm::profile_entries::kMaterialView, &Descriptor());
}

void CMaterialView::PlaceAtOrigin() { DescriptorPointer()->rect = {0, 0, width(), height()}; }

void CMaterialView::ShowMaterial(int body, int material) {
    if (body < 0 || body >= MATERIAL_BODIES) return;
    shape = body;
    bodies[size_t(body)].material = material;
    Redraw();
}

void CMaterialView::Redraw() {
    CDirect3D* engine = Engine();
    if (shape < 0 || shape >= MATERIAL_BODIES || !engine) return;
    PlaceAtOrigin();
    qlmViewDescriptor& d = *DescriptorPointer();
    // The engine's colour1 is noted before this view's state is loaded and put back once the body
    // is drawn.
    const DWORD keptColour = engine->renderState.colour1;
    RestoreCameraState();
    engine->renderState.colour2 = 0;
    const RECT rect = d.rect;
    if (tRenderDevice* device = engine->device) {
        RECT viewport = device->GetViewport();
        viewport.right = viewport.left + (rect.right - rect.left);
        viewport.bottom = viewport.top + (rect.bottom - rect.top);
        device->SetViewport(viewport);
    }
    engine->ChangeViewPosition();
    // Bit 0x200 is cleared and the fixed flags are added for this drawing: a stored 0x370645
    // becomes 0x370445.
    engine->deviceFlags = (d.engineState.deviceFlags & ~kShadingBit) | MATERIAL_VIEW_DEVICE_FLAGS;
    engine->Prepare3DEnvironment(1, 1, &rect);
    tRenderDevice* device = engine->device;
    // The bodies' triangles turn clockwise towards the camera in the
    // engine's axes, as the scene's blocks do: the device's culling serves.
    if (device) device->SetRenderState(D3DRENDERSTATE_AMBIENT, MATERIAL_VIEW_AMBIENT);
    engine->RenderBlocks(&bodies[size_t(shape)], 1);
    engine->renderState.colour1 = keptColour;
    tViewDrawInput in;
    in.view = &d;
    in.engine = engine;
    in.ready = in.frameReady = true;
    in.enabled = enabled;
    in.active = active;
    // The caption must be in the back buffer before PresentFrame copies it, or it would be missing
    // from the shown image.
    DrawCaption(in);
    PresentFrame();
}

void CMaterialView::PresentFrame() {
    CDirect3D* engine = Engine();
    // With another backend the cast gives null and the last image stays.
    auto* gl = engine ? dynamic_cast<tGLBackend*>(&engine->Backend()) : nullptr;
    if (!gl) return;
    const RECT& r = Descriptor().rect;
    shown_ = gl->GrabBackBuffer(&r);
    update();
}

void CMaterialView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (shown_.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(0, 0, shown_);
}

void CMaterialView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Redraw also places the view, but it returns early when no body is selected, so the rectangle
    // is updated here first.
    PlaceAtOrigin();
    Redraw();
}

void CMaterialView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    PlaceAtOrigin();
}

void CMaterialView::OnCameraButtonDown(DWORD flags, POINT point) {
    if (!Engine()) return;
    RestoreCameraState();
    Engine()->OnButtonDown(flags, point);
    SaveCameraState();
    // With the grab, moves and the release reach this view even when the pointer has left it.
    grabMouse();
}

void CMaterialView::OnCameraButtonUp(DWORD, POINT) {
    // A release can come without a grab, for instance after a double click, whose second press
    // takes none.
    if (QWidget::mouseGrabber() == this) releaseMouse();
}

void CMaterialView::OnCameraMouseMove(DWORD flags, POINT point) {
    if (!Engine()) return;
    RestoreCameraState();
    // Without a true result from the engine the camera is neither saved nor redrawn.
    if (Engine()->OnMouseMove(flags, point)) {
        SaveCameraState();
        Redraw();
    }
}

void CMaterialView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnCameraButtonDown(FlagsOf(event), PointOf(event));
    else
        CQLMView::mousePressEvent(event);
}

// Qt sends the second press of a double click here instead of to mousePressEvent; the empty body
// keeps it from the base class and from the camera.
void CMaterialView::mouseDoubleClickEvent(QMouseEvent*) {}

void CMaterialView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnCameraButtonUp(FlagsOf(event), PointOf(event));
    else
        CQLMView::mouseReleaseEvent(event);
}

void CMaterialView::mouseMoveEvent(QMouseEvent* event) {
    // In a move event button() reports no button, so the held ones are tested through buttons().
    if (event->buttons() & Qt::LeftButton)
        OnCameraMouseMove(FlagsOf(event), PointOf(event));
    else
        CQLMView::mouseMoveEvent(event);
}
