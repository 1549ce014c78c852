// The engine's OpenGL drawing backend.
//
// It renders into an off-screen back buffer the size of the frame's client
// area (an OpenGL compatibility context on an off-screen surface with a
// framebuffer object); ShowFrame copies rectangles of it into the front
// image, which the views paint on screen.  Nothing touches OpenGL before
// CDirect3D::InitFennick runs with this backend installed, so the engine's
// data side keeps working without a display.  A QGuiApplication must exist
// for InitFennick to succeed.
//
// All rectangles are back-buffer pixels with (0, 0) at the top left.
#pragma once
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "fennick/blocks.h"
#include "fennick/device.h"
#include "sdk/types.h"

class QPainter;
class QRect;

namespace fennick_gl {
class tGLTarget;
class tGLDevice;
}  // namespace fennick_gl

// Colours (0xRRGGBB) and sizes of the wire drawing of the editing views.
struct tWireColours {
    DWORD group[WIRE_GROUPS] = {
        0x000000,  // plain
        0x0000C0,  // marked
        0xFF0000,  // selected
        0xFF00FF,  // selected and marked
        0xA0A0A0,  // disabled
    };
    DWORD points = 0xFFFF00;
    DWORD normals = 0x00C0C0;
    float pointSize = 3.0f;
};

class QL_API tGLBackend : public tRenderBackend {
public:
    // The back buffer starts at width x height; ResizeBackBuffer follows the
    // frame's client area.
    explicit tGLBackend(int width = 640, int height = 480);
    ~tGLBackend() override;

    // ---- the back buffer ----
    // A context and a back buffer exist (InitFennick succeeded).
    bool IsReady() const;
    // Why the last InitFennick or SelectDevice failed; empty otherwise.
    const std::string& LastError() const { return error_; }
    // Changes the back buffer's size (content cleared) and the front image's
    // (content kept where it fits); without a context only the sizes change.
    bool ResizeBackBuffer(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The device, NULL before InitFennick.
    tRenderDevice* Device();

    // ---- presentation ----
    // A copy of the back buffer's rectangle (NULL: all of it) as an opaque
    // RGB32 image; a null image when nothing of it is inside or no context.
    QImage GrabBackBuffer(const RECT* source = nullptr);
    // What ShowFrame presented so far: back-buffer sized, opaque (white
    // before the first frame).
    const QImage& FrontImage() const { return Front(); }
    // Paints the front image's source rectangle into the painter's target.
    void PaintFront(QPainter& painter, const QRect& target, const RECT& source) const;
    // Called after ShowFrame(source, target) with the target that changed;
    // the frame schedules the views' repaint from it.
    std::function<void(const RECT& target)> onPresent;
    // ShowFrame(dc, width, height) hands the back buffer's top-left
    // width x height pixels to this; without one they are painted into the
    // context at its (0, 0).
    std::function<void(CDC* dc, const QImage& image)> dcPresenter;

    // Colours of Non3DWireDraw.
    tWireColours wireColours;

    // ---- tRenderBackend ----
    // Init and SelectDevice make the context (once) and set engine.device;
    // the texture set's surfaces are then made on it.  Cleanup3DEnvironment
    // gives everything back; InitFennick makes it anew.
    // Prepare3DEnvironment sets the viewport to the rectangle, the depth test
    // on exactly when the device flags have ENG_CLEAR_DEPTH (with depth
    // writing and less-or-equal) and, with `clear`, clears the rectangle to
    // the low 24 bits of renderState.background (the depth buffer too with
    // ENG_CLEAR_DEPTH).
    // RenderBlocks applies each block's material (record 0, else white, for
    // an index out of range), culls by the block's flags (bits 0-1: 0 the
    // device's culling, 1 the other side, 2 none) and shades by the device
    // flags; the device state is as before afterwards.
    // Non3DWireDraw draws the first wire block in the current viewport and
    // transforms: the five groups as edges in wireColours, the marker points
    // and the normal lines; seeThrough switches the depth test off; with the
    // depth test on no edge is culled (the depth buffer hides those behind).
    // SetWireView sets the viewport to the view's rectangle and the view's
    // transforms: orthographic for the editing views (pixels as
    // ConvertToScreen gives them), the descriptor's camera for 3D and User.
    // ShowFrame copies the back buffer's source into the front image at the
    // target (scaled when the sizes differ) and calls onPresent.
    // DrawTexturedRect draws the texture (material >= 0: its primary one)
    // over the placement (NULL: the viewport) with texels one to one.
    // ChangeViewPosition sets the 3D camera of renderState on the current
    // viewport and puts the light back on the eye (the headlight).
    // The camera calls move renderState's eye, target and up: left drag
    // orbits, right drag zooms (up is closer), middle, Shift+left or both
    // buttons pan; arrows orbit, Page Up/Down and +/- zoom, Home resets.
    int Init(CDirect3D& engine, QWidget* window) override;
    void Enable(CDirect3D& engine, int on) override;
    int SelectDevice(CDirect3D& engine) override;
    int Prepare3DEnvironment(CDirect3D& engine, int clear, int begin, const RECT* rect) override;
    void Cleanup3DEnvironment(CDirect3D& engine) override;

    void RenderBlocks(CDirect3D& engine, tRenderBlock* blocks, int count) override;
    void Non3DWireDraw(CDirect3D& engine, tWireBlock* blocks, const RECT* rect, int seeThrough, int mode) override;
    void SetWireView(CDirect3D& engine, const qlmViewDescriptor* view, const tPOINT* minimum,
                     const tPOINT* maximum) override;
    void ShowFrame(CDirect3D& engine, const RECT* source, const RECT* target) override;
    void ShowFrame(CDirect3D& engine, CDC* dc, int width, int height) override;
    void DrawTexturedRect(CDirect3D& engine, const RECT* viewport, int clear, int mode, int material, int texture,
                          const RECT* placement) override;

    void ChangeViewPosition(CDirect3D& engine) override;
    int OnButtonDown(CDirect3D& engine, DWORD flags, POINT point) override;
    int OnMouseMove(CDirect3D& engine, DWORD flags, POINT point) override;
    int OnKeyDown(CDirect3D& engine, DWORD key, DWORD repeat, DWORD flags) override;

    QImage* LockBackBuffer(CDirect3D& engine, const RECT* rect) override;
    void UnlockBackBuffer(CDirect3D& engine) override;

private:
    struct Drag;
    bool CreateDevice(CDirect3D& engine);
    int ViewportHeight() const;
    // The front image, made at the buffer's size when first needed.
    QImage& Front() const;

    std::unique_ptr<fennick_gl::tGLTarget> target_;
    std::unique_ptr<fennick_gl::tGLDevice> device_;
    std::unique_ptr<Drag> drag_;
    int width_;
    int height_;
    std::string error_;
    mutable QImage front_;
    QImage locked_;
    RECT lockedRect_{0, 0, 0, 0};
    bool isLocked_ = false;
};

// Installs a new OpenGL backend on the engine (width x height back buffer)
// and returns it; the engine owns it.  InitFennick then creates the context.
QL_API tGLBackend* InstallGLBackend(CDirect3D& engine, int width = 640, int height = 480);
