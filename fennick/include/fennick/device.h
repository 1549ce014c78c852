// The seams between the engine's data side and a drawing backend.
//
// tRenderDevice stands where the Parts name the engine's Direct3D device:
// plug-ins and the texture set hand it to texture and material calls.
// tRenderBackend carries the engine's drawing and camera calls.  The engine
// starts with the null backend (no device, nothing drawn), so everything
// here works without a GL context; the OpenGL backend replaces it.
#pragma once
#include "fennick/d3ddevice.h"
#include "fennick/material.h"
#include "sdk/procparams.h"
#include "sdk/types.h"
#include "sdk/viewdesc.h"

class CDirect3D;
class CDC;
class QImage;
class QWidget;
class tTextureSet;
struct tRenderBlock;
struct tWireBlock;

// Word order of the pixels handed to CreateSurface.
enum class tPixelOrder : int {
    RGBA = 0,  // R<<24 | G<<16 | B<<8 | A (texture loaders)
    ARGB = 1,  // A<<24 | R<<16 | G<<8 | B (raw resources)
};

class QL_API tRenderDevice {
public:
    virtual ~tRenderDevice();
    // A surface holding the pixels; 0 when none could be made.
    virtual uintptr_t CreateSurface(const DWORD* pixels, int width, int height, tPixelOrder order);
    virtual void ReleaseSurface(uintptr_t surface);
    // Puts the material into the device state for the next drawing.
    virtual void ApplyMaterial(const tMaterialRecord& record, tTextureSet& textures, DWORD mode, DWORD deviceFlags);

    // ---- device state and drawing, in the numbers of fennick/d3ddevice.h ----
    // Rectangles are back-buffer pixels, (0, 0) at the top left.  The
    // defaults (the null device) keep nothing and draw nothing.
    // Clears the rectangle (NULL: the viewport), cut to the viewport.
    virtual void Clear(const RECT* rect, DWORD flags, DWORD colour, float depth, DWORD stencil);
    virtual void SetViewport(const RECT& rect);
    virtual RECT GetViewport() const;
    virtual void SetRenderState(DWORD state, DWORD value);
    virtual DWORD GetRenderState(DWORD state) const;
    // A surface made by CreateSurface, 0 for none.
    virtual void SetTexture(DWORD stage, uintptr_t surface);
    virtual uintptr_t GetTexture(DWORD stage) const;
    virtual void SetTextureStageState(DWORD stage, DWORD type, DWORD value);
    virtual DWORD GetTextureStageState(DWORD stage, DWORD type) const;
    virtual void SetTransform(DWORD which, const D3DMATRIX& matrix);
    virtual D3DMATRIX GetTransform(DWORD which) const;
    // The engine's directional light travels along `direction` (world
    // coordinates as the vertices hold them); NULL: from the eye along the
    // line of sight, the default.
    virtual void SetLightDirection(const tPOINT* direction);
    // Draws `count` vertices of format `fvf` (D3DFVF_ bits) as primitives of
    // `type` (D3DPT_).
    virtual void DrawPrimitive(DWORD type, DWORD fvf, const void* vertices, DWORD count);
    // The status of a sphere (scene coordinates as vertices hold them) under
    // the current transforms: D3DSTATUS_ZNOTVISIBLE when the depth buffer
    // holds something nearer at the pixel of its centre than the sphere's
    // nearest point.  A sphere outside the viewport or reaching the eye is
    // not hidden.  The null device hides nothing.
    virtual DWORD ComputeSphereVisibility(const tPOINT& centre, float radius);
};

// Every call receives the engine; the defaults are the null backend's: they
// draw nothing and report no change.
class QL_API tRenderBackend {
public:
    virtual ~tRenderBackend();

    virtual int Init(CDirect3D& engine, QWidget* window);
    virtual void Enable(CDirect3D& engine, int on);
    virtual int SelectDevice(CDirect3D& engine);
    virtual int Prepare3DEnvironment(CDirect3D& engine, int clear, int begin, const RECT* rect);
    virtual void Cleanup3DEnvironment(CDirect3D& engine);
    virtual void DeviceFlagsChanged(CDirect3D& engine, DWORD previous);

    virtual void RenderBlocks(CDirect3D& engine, tRenderBlock* blocks, int count);
    virtual void Non3DWireDraw(CDirect3D& engine, tWireBlock* blocks, const RECT* rect, int seeThrough, int mode);
    virtual void SetWireView(CDirect3D& engine, const qlmViewDescriptor* view, const tPOINT* minimum,
                             const tPOINT* maximum);
    virtual void ShowFrame(CDirect3D& engine, const RECT* source, const RECT* target);
    virtual void ShowFrame(CDirect3D& engine, CDC* dc, int width, int height);
    virtual void DrawTexturedRect(CDirect3D& engine, const RECT* viewport, int clear, int mode, int material,
                                  int texture, const RECT* placement);

    virtual void ChangeViewPosition(CDirect3D& engine);
    virtual int OnButtonDown(CDirect3D& engine, DWORD flags, POINT point);
    virtual int OnMouseMove(CDirect3D& engine, DWORD flags, POINT point);
    virtual int OnKeyDown(CDirect3D& engine, DWORD key, DWORD repeat, DWORD flags);

    // An image of the back buffer's rectangle to paint over (the overlay of
    // a view); UnlockBackBuffer puts it back.  NULL when there is no back
    // buffer (the default).
    virtual QImage* LockBackBuffer(CDirect3D& engine, const RECT* rect);
    virtual void UnlockBackBuffer(CDirect3D& engine);
};
