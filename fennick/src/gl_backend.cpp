// The OpenGL backend: back buffer, device and the engine's drawing calls.
#include "fennick/gl_backend.h"

#include <algorithm>
#include <cstring>

#include <QPainter>
#include <QRect>

#include "fennick/dc.h"
#include "fennick/direct3d.h"
#include "gl_camera.h"
#include "gl_device.h"
#include "gl_target.h"
#include "gl_transform.h"
#include "sdk/levels.h"

using fennick_gl::tDeviceState;
using fennick_gl::tGLDevice;
using fennick_gl::tGLTarget;

// Keeps an offscreen OpenGL target with a device drawing on it, and carries finished pictures to a
// software image that PaintFront draws from. CreateDevice makes the target first and the device on
// top of it; teardown runs the other way round. A frame passes through Prepare3DEnvironment, then
// the camera and drawing calls, and ShowFrame copies it from the target into the front image.
// Drawing calls change the device state under a StateGuard, while viewport and camera calls leave
// theirs in place for the draws that follow. Without a ready device the drawing calls return
// without effect.
struct tGLBackend::Drag {
    fennick_gl::tCameraDrag camera;
};

namespace {

constexpr int MAX_BUFFER_SIDE = 16384;
constexpr DWORD VK_HOME = 0x24;

// Forces the alpha byte to 255, since Draw takes the top byte of its colour as alpha: 0x404040
// becomes 0xFF404040.
DWORD Opaque(DWORD rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

int ClampSide(int v) { return std::clamp(v, 1, MAX_BUFFER_SIDE); }

// Empty and inverted rectangles fail the first two tests. The sides are measured in 64 bits
// because the difference can overflow an int: -2000000000 to 2000000000 spans 4000000000. The
// position is not checked.
bool ValidRect(const RECT& r) {
    return r.right > r.left && r.bottom > r.top && int64_t(r.right) - r.left <= MAX_BUFFER_SIDE &&
           int64_t(r.bottom) - r.top <= MAX_BUFFER_SIDE;
}

// Keeps the device state of the caller: engine calls put it back when done.
class StateGuard {
public:
    // Copies the whole state by value, so later changes to the device leave the saved one alone.
    // The destructor puts it back on early returns as well.
    explicit StateGuard(tGLDevice& device) : device_(device), saved_(device.State()) {}
    ~StateGuard() { device_.SetState(saved_); }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;
    const tDeviceState& Saved() const { return saved_; }

private:
    tGLDevice& device_;
    tDeviceState saved_;
};

}  // namespace

tGLBackend::tGLBackend(int width, int height)
    : target_(std::make_unique<tGLTarget>()),
      drag_(std::make_unique<Drag>()),
      width_(ClampSide(width)),
      height_(ClampSide(height)) {}

tGLBackend::~tGLBackend() {
    // The device goes first: its destructor deletes textures through the target it refers to.
    device_.reset();
    target_.reset();
}

bool tGLBackend::IsReady() const { return device_ && target_->IsReady(); }

tRenderDevice* tGLBackend::Device() { return IsReady() ? device_.get() : nullptr; }

// On failure error_ holds the target's message and engine.device is null. The target has to exist
// before the device, whose constructor reads the target's size and looks up a GL function through
// it.
bool tGLBackend::CreateDevice(CDirect3D& engine) {
    error_.clear();
    if (!target_->Create(width_, height_)) {
        error_ = target_->Error();
        engine.device = nullptr;
        return false;
    }
    device_ = std::make_unique<tGLDevice>(*target_);
    engine.device = device_.get();
    // The texture set's surfaces now belong to this device; new textures
    // get theirs when first drawn.
    engine.materials.textures.RestoreTextures(engine.device);
    return true;
}

// Resizes the front image, the recorded size and, once there is a device, the target. The old
// picture stays at the top left over white, so a grown window has something to show until the next
// frame. Before a device exists, recording the size is enough and counts as success.
bool tGLBackend::ResizeBackBuffer(int width, int height) {
    width = ClampSide(width);
    height = ClampSide(height);
    if (!front_.isNull() && (width != front_.width() || height != front_.height())) {
        QImage front(width, height, QImage::Format_RGB32);
        front.fill(Qt::white);
        QPainter painter(&front);
        painter.drawImage(0, 0, front_);
        painter.end();
        front_ = front;
    }
    width_ = width;
    height_ = height;
    if (!IsReady()) return true;
    if (!target_->Resize(width, height)) {
        error_ = target_->Error();
        return false;
    }
    return true;
}

// Height by which a pan is scaled: the device's viewport, or the buffer height while there is no
// device or the viewport is empty. The result is therefore at least 1.
int tGLBackend::ViewportHeight() const {
    if (!IsReady()) return height_;
    RECT v = device_->GetViewport();
    return v.bottom > v.top ? v.bottom - v.top : height_;
}

QImage tGLBackend::GrabBackBuffer(const RECT* source) {
    if (!IsReady()) return QImage();
    RECT all{0, 0, width_, height_};
    return target_->Read(source ? *source : all);
}

QImage& tGLBackend::Front() const {
    // White until the first frame is shown; made when first asked for, so
    // a buffer resized before anything is drawn is filled once.
    if (front_.isNull()) {
        front_ = QImage(width_, height_, QImage::Format_RGB32);
        front_.fill(Qt::white);
    }
    return front_;
}

void tGLBackend::PaintFront(QPainter& painter, const QRect& target, const RECT& source) const {
    QRect from(source.left, source.top, source.right - source.left, source.bottom - source.top);
    painter.drawImage(target, Front(), from);
}

// ---- life ----

int tGLBackend::Init(CDirect3D& engine, QWidget*) {
    if (IsReady()) {
        engine.device = device_.get();
        return 1;
    }
    return CreateDevice(engine) ? 1 : 0;
}

void tGLBackend::Enable(CDirect3D&, int) {}

int tGLBackend::SelectDevice(CDirect3D& engine) {
    if (IsReady()) {
        engine.device = device_.get();
        return 1;
    }
    return CreateDevice(engine) ? 1 : 0;
}

int tGLBackend::Prepare3DEnvironment(CDirect3D& engine, int clear, int, const RECT* rect) {
    // The order below matters: the viewport is set before the clear, because Clear is confined to
    // it. An invalid rectangle keeps the previous viewport, and 0 is returned when nothing can be
    // drawn.
    if (!IsReady() || !target_->MakeCurrent()) return 0;
    if (rect && ValidRect(*rect)) device_->SetViewport(*rect);
    // A 3D frame hides what lies behind whenever the device keeps a depth
    // buffer (cleared with each frame): what the editing views switched off
    // for their flat drawing does not carry over.
    device_->SetRenderState(D3DRENDERSTATE_ZENABLE, (engine.deviceFlags & ENG_CLEAR_DEPTH) ? 1 : 0);
    device_->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
    device_->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    // Lit faces start from the ambient the shaded views and the material
    // view light with, whatever an unlit pass before left.
    device_->SetRenderState(D3DRENDERSTATE_AMBIENT, 0x404040);
    if (clear) {
        DWORD what = D3DCLEAR_TARGET;
        if (engine.deviceFlags & ENG_CLEAR_DEPTH) what |= D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
        device_->Clear(nullptr, what, engine.renderState.background & 0xFFFFFFu, 1.0f, 0);
    }
    return 1;
}

void tGLBackend::Cleanup3DEnvironment(CDirect3D& engine) {
    // A lock still held is written back first; UnlockBackBuffer needs the device, which the next
    // line destroys.
    if (isLocked_) UnlockBackBuffer(engine);
    device_.reset();
    target_->Destroy();
    engine.device = nullptr;
}

// ---- drawing ----

void tGLBackend::RenderBlocks(CDirect3D& engine, tRenderBlock* blocks, int count) {
    if (!IsReady() || !blocks || count <= 0) return;
    StateGuard guard(*device_);
    tDeviceState state = device_->State();
    // Makes Draw push filled faces slightly back in depth, so that edges drawn later at the same
    // place pass the less-or-equal test. The guard puts the flag back.
    state.solidBehindLines = true;
    device_->SetState(state);
    const DWORD flags = engine.deviceFlags;
    const fennick_gl::tVertexLayout layout = fennick_gl::BlockLayout();
    for (int i = 0; i < count; ++i) {
        const tRenderBlock& b = blocks[i];
        if (!b.vertices || b.vertexCount < 3) continue;
        // A missing material falls back to number 0, and if that fails too, to a plain record
        // built here, so the block is still drawn.
        if (!engine.materials.SetCurrentMaterial(device_.get(), b.material, 0, flags) &&
            !engine.materials.SetCurrentMaterial(device_.get(), 0, 0, flags)) {
            // No material at all: plain white.
            tMaterialRecord plain{};
            plain.material.diffuse = plain.material.ambient = D3DCOLORVALUE{1, 1, 1, 1};
            for (int32_t& t : plain.textureIndex) t = NO_TEXTURE;
            device_->ApplyMaterial(plain, engine.materials.textures, 0, flags);
        }
        // Face render flags, bits 0-1: 0 the device's culling, 1 the other
        // side, 2 both sides.
        DWORD cull = guard.Saved().render[D3DRENDERSTATE_CULLMODE];
        // The culling starts from the saved state for each block, so one block's override does not
        // reach the next. The value 3 matches neither test and keeps the device's culling.
        if ((b.flags & 3) == 1)
            cull = D3DCULL_CW;
        else if ((b.flags & 3) == 2)
            cull = D3DCULL_NONE;
        device_->SetRenderState(D3DRENDERSTATE_CULLMODE, cull);
        // Rounds down to whole triangles: 7 vertices draw 6.
        device_->Draw(D3DPT_TRIANGLELIST, layout, b.vertices, DWORD(b.vertexCount / 3 * 3));
    }
}

void tGLBackend::Non3DWireDraw(CDirect3D&, tWireBlock* blocks, const RECT*, int seeThrough, int) {
    if (!IsReady() || !blocks) return;
    const tWireBlock& w = blocks[0];
    StateGuard guard(*device_);
    // Lighting has to be off for the flat colours passed to Draw below: a lit draw takes its
    // colour from the material instead.
    device_->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    device_->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
    device_->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_WIREFRAME);
    if (seeThrough) {
        device_->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
    } else if (device_->GetRenderState(D3DRENDERSTATE_ZENABLE)) {
        // The depth buffer hides the edges behind the solid faces; culling
        // the edges' triangles by their winding as well would drop the edges
        // of the faces turned to the viewer in the 3D view.
        device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    }
    for (int s = 0; s < D3D_TEXTURE_STAGES; ++s) {
        device_->SetTexture(DWORD(s), 0);
        device_->SetTextureStageState(DWORD(s), D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    const fennick_gl::tVertexLayout layout = fennick_gl::BlockLayout();

    if (w.triangles) {
        // The groups' triangles lie one after another in index order, three vertices a face. Face
        // counts 2, 0, 3 give the starts 0, 6, 6, and the next group begins at 15. A negative
        // count takes no room. The starts are worked out beforehand because the drawing order need
        // not be the storage order.
        int64_t start[WIRE_GROUPS];
        int64_t at = 0;
        for (int g = 0; g < WIRE_GROUPS; ++g) {
            start[g] = at;
            at += std::max(w.faceCount[g], 0) * int64_t(3);
        }
        // Later groups draw over earlier ones: the selection stays on top.
        const int order[WIRE_GROUPS] = {WG_DISABLED, WG_PLAIN, WG_MARKED, WG_SELECTED, WG_SELECTED_MARKED};
        for (int g : order) {
            int32_t faces = w.faceCount[g];
            if (faces <= 0) continue;
            device_->Draw(D3DPT_TRIANGLELIST, layout, w.triangles + start[g], DWORD(faces) * 3, true,
                          Opaque(wireColours.group[g]));
        }
    }
    if (w.points && w.pointCount > 0)
        device_->Draw(D3DPT_POINTLIST, layout, w.points, DWORD(w.pointCount), true, Opaque(wireColours.points),
                      wireColours.pointSize);
    if (w.lines && w.lineCount > 0)
        device_->Draw(D3DPT_LINELIST, layout, w.lines, DWORD(w.lineCount) * 2, true, Opaque(wireColours.normals));
}

void tGLBackend::SetWireView(CDirect3D&, const qlmViewDescriptor* view, const tPOINT* minimum, const tPOINT* maximum) {
    if (!IsReady() || !view || !ValidRect(view->rect)) return;
    const RECT& r = view->rect;
    int w = r.right - r.left, h = r.bottom - r.top;
    device_->SetViewport(r);
    D3DMATRIX viewMatrix, projection;
    if (view->viewMode == VM_3D || view->viewMode == VM_USER)
        fennick_gl::CameraMatrices(view->engineState, w, h, viewMatrix, projection);
    else
        fennick_gl::WireViewMatrices(*view, w, h, minimum, maximum, viewMatrix, projection);
    // The world matrix is reset, or the placement of an object drawn earlier would shift the
    // blocks.
    device_->SetTransform(D3DTRANSFORMSTATE_WORLD, fennick_gl::Identity());
    device_->SetTransform(D3DTRANSFORMSTATE_VIEW, viewMatrix);
    device_->SetTransform(D3DTRANSFORMSTATE_PROJECTION, projection);
}

void tGLBackend::ShowFrame(CDirect3D&, const RECT* source, const RECT* target) {
    if (!IsReady()) return;
    // A null source means the whole buffer, a null target the same place as the source. Where the
    // source sticks out of the buffer, just the part inside is read, and the matching part of the
    // target is written.
    RECT all{0, 0, width_, height_};
    RECT src = source ? *source : all;
    RECT dst = target ? *target : src;
    RECT clip;
    if (!ValidRect(src) || !ValidRect(dst) || !target_->Clip(src, clip)) return;
    QImage pixels = target_->Read(clip);
    if (pixels.isNull()) return;
    double sx = double(dst.right - dst.left) / double(src.right - src.left);
    double sy = double(dst.bottom - dst.top) / double(src.bottom - src.top);
    QPainter painter(&Front());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (sx == 1.0 && sy == 1.0) {
        painter.drawImage(QPoint(dst.left + clip.left - src.left, dst.top + clip.top - src.top), pixels);
    } else {
        // The clipped part lands where it would lie in the full scaled picture. With a source of 0
        // to 100 shown on 0 to 200 the scale is 2, so a clip that starts at 10 goes to 20.
        QRectF to(dst.left + (clip.left - src.left) * sx, dst.top + (clip.top - src.top) * sy,
                  (clip.right - clip.left) * sx, (clip.bottom - clip.top) * sy);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(to, pixels);
    }
    painter.end();
    // Called after the painter has ended, so a handler can paint from the front image at once.
    if (onPresent) onPresent(dst);
}

// Bypasses the front image: the top left part of the back buffer goes straight to the presenter
// or, without one, to dc. A null dc is accepted only when a presenter is set.
void tGLBackend::ShowFrame(CDirect3D&, CDC* dc, int width, int height) {
    if (!IsReady() || width <= 0 || height <= 0 || (!dcPresenter && !dc)) return;
    RECT r{0, 0, width, height};
    QImage image = GrabBackBuffer(&r);
    if (image.isNull()) return;
    if (dcPresenter)
        dcPresenter(dc, image);
    else
        dc->DrawImage(0, 0, image);
}

void tGLBackend::DrawTexturedRect(CDirect3D& engine, const RECT* viewport, int clear, int mode, int material,
                                  int texture, const RECT* placement) {
    if (!IsReady() || !target_->MakeCurrent()) return;
    StateGuard guard(*device_);
    if (viewport && ValidRect(*viewport)) device_->SetViewport(*viewport);
    // The clear comes before the texture lookup, so the background is wiped even when there is no
    // texture to draw.
    if (clear) device_->Clear(nullptr, D3DCLEAR_TARGET, engine.renderState.background & 0xFFFFFFu, 1.0f, 0);
    int index = texture;
    // A material number of 0 or more overrides the texture argument with that material's primary
    // texture.
    if (material >= 0) {
        const tMaterialRecord* record = engine.materials.Get(material);
        index = record ? record->textureIndex[TS_PRIMARY] : NO_TEXTURE;
    }
    uintptr_t surface = index >= 0 ? device_->TextureSurface(engine.materials.textures, index) : 0;
    if (!surface) return;
    // The placement is in target pixels and the viewport merely cuts it off; without a placement
    // the quad fills the viewport.
    RECT p = placement ? *placement : device_->GetViewport();
    if (!(p.right > p.left && p.bottom > p.top)) return;

    device_->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
    device_->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
    device_->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
    // Mode 1 shows colour over the background by its alpha, mode 2 the
    // alpha alone as grey, any other the colour.
    device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, mode == 1 ? 1 : 0);
    device_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTexture(0, surface);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE | (mode == 2 ? D3DTA_ALPHAREPLICATE : 0));
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    for (int s = 1; s < D3D_TEXTURE_STAGES; ++s) {
        device_->SetTexture(DWORD(s), 0);
        device_->SetTextureStageState(DWORD(s), D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    // Edges half a pixel before the centres: texels map one to one.
    float l = float(p.left) - 0.5f, t = float(p.top) - 0.5f;
    float r = float(p.right) - 0.5f, b = float(p.bottom) - 0.5f;
    const D3DTLVERTEX quad[4] = {
        {l, t, 0.0f, 1.0f, 0xFFFFFFFF, 0, 0.0f, 0.0f},
        {r, t, 0.0f, 1.0f, 0xFFFFFFFF, 0, 1.0f, 0.0f},
        {l, b, 0.0f, 1.0f, 0xFFFFFFFF, 0, 0.0f, 1.0f},
        {r, b, 0.0f, 1.0f, 0xFFFFFFFF, 0, 1.0f, 1.0f},
    };
    device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad, 4);
}

// ---- camera ----

void tGLBackend::ChangeViewPosition(CDirect3D& engine) {
    if (!IsReady()) return;
    RECT v = device_->GetViewport();
    D3DMATRIX view, projection;
    fennick_gl::CameraMatrices(engine.renderState, v.right - v.left, v.bottom - v.top, view, projection);
    device_->SetTransform(D3DTRANSFORMSTATE_VIEW, view);
    device_->SetTransform(D3DTRANSFORMSTATE_PROJECTION, projection);
    // The 3D camera carries its light: an editing view drawn before may
    // have pointed it along its own axis.
    device_->SetLightDirection(nullptr);
}

int tGLBackend::OnButtonDown(CDirect3D&, DWORD flags, POINT point) {
    fennick_gl::CameraButtonDown(drag_->camera, flags, point);
    return 0;
}

int tGLBackend::OnMouseMove(CDirect3D& engine, DWORD flags, POINT point) {
    return fennick_gl::CameraMouseMove(engine.renderState, drag_->camera, flags, point, ViewportHeight()) ? 1 : 0;
}

int tGLBackend::OnKeyDown(CDirect3D& engine, DWORD key, DWORD repeat, DWORD) {
    // Home goes through the engine's own reset, so the fixed start position in CameraKeyDown is
    // not used on this path. The result compares the whole render state, not just the camera.
    if (key == VK_HOME) {
        qlmEngineState before = engine.renderState;
        engine.ResetCamera();
        return std::memcmp(&before, &engine.renderState, sizeof(before)) != 0 ? 1 : 0;
    }
    return fennick_gl::CameraKeyDown(engine.renderState, key, repeat) ? 1 : 0;
}

// ---- overlay ----

QImage* tGLBackend::LockBackBuffer(CDirect3D&, const RECT* rect) {
    // One lock at a time: a second call returns null. The caller gets a copy to draw on, which
    // reaches the target only through UnlockBackBuffer. The pointer refers to a member whose
    // picture is dropped by the unlock.
    if (!IsReady() || isLocked_) return nullptr;
    RECT r = rect ? *rect : RECT{0, 0, width_, height_};
    RECT clip;
    if (!ValidRect(r) || !target_->Clip(r, clip)) return nullptr;
    // The image has the full size asked for, black where the rectangle leaves the buffer, so the
    // caller's coordinates need no shift.
    locked_ = QImage(r.right - r.left, r.bottom - r.top, QImage::Format_RGB32);
    locked_.fill(Qt::black);
    QImage pixels = target_->Read(clip);
    QPainter painter(&locked_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(clip.left - r.left, clip.top - r.top), pixels);
    painter.end();
    lockedRect_ = r;
    isLocked_ = true;
    return &locked_;
}

void tGLBackend::UnlockBackBuffer(CDirect3D&) {
    if (!isLocked_) return;
    isLocked_ = false;
    if (IsReady()) target_->Write(locked_, lockedRect_.left, lockedRect_.top);
    locked_ = QImage();
}

// The engine takes ownership, so the returned pointer is borrowed and lasts as long as the engine
// keeps this backend. It is read before the move, which empties the unique_ptr.
tGLBackend* InstallGLBackend(CDirect3D& engine, int width, int height) {
    auto backend = std::make_unique<tGLBackend>(width, height);
    tGLBackend* installed = backend.get();
    engine.SetBackend(std::move(backend));
    return installed;
}
