// How an editing view paints itself into its rectangle of the engine's back
// buffer: background, background image, UV backdrop, grids, axes, the scene
// (3D or wire), splines and the tools' overlay, caption strip and corner
// button, then the presentation of the rectangle.
//
// The editing view fills a tViewDrawInput with its state and calls
// RedrawView; the functions keep no state of their own.
#pragma once

#include <functional>

#include "sdk/procparams.h"
#include "sdk/viewdesc.h"

class CDirect3D;
class CScene;
class CDC;

struct tViewDrawInput {
    qlmViewDescriptor* view = nullptr;  // the view's descriptor; rect = its back-buffer rectangle
    CDirect3D* engine = nullptr;        // the shared render engine (may be NULL)
    CScene* scene = nullptr;            // the document's scene controller (NULL: no document)
    tProcParams* params = nullptr;      // the shared parameter block (view and dc are set here)
    bool ready = false;                 // the view exists and its window is visible
    bool enabled = true;                // the view is enabled ("<Disabled>" otherwise)
    bool active = false;                // the active view (active caption colour and frame pen)
    bool frameReady = false;            // the main frame finished its start-up
    bool editorBit = false;             // the document's "Editor" option bit
    bool cornerRaised = true;           // false while the pointer is over the corner button
    // Copies the view's engine state into the engine before the scene is
    // drawn (CQLMView::RestoreCameraState).  Empty: RedrawView does the
    // same copy itself (device flags only within ENG_VIEW_MASK).
    std::function<void()> restoreCameraState;
    // The window's device context of ShowViewFrame: when there is nothing
    // to present it is filled white over the view's size.  May be NULL.
    CDC* windowDc = nullptr;
};

// The whole drawing of one view (nothing unless in.ready).
void RedrawView(const tViewDrawInput& in);
// Presents the view's rectangle of the back buffer, or fills it white
// when there is no document or the view is not ready.
void ShowViewFrame(const tViewDrawInput& in);
// Clearing, background image, UV backdrop, texture stages, grids, axes and
// the axis cross (nothing without an engine device).
void DrawBackground(const tViewDrawInput& in);
// Caption text, frame, corner button and direction mark on the back buffer
// (nothing when the back buffer cannot be locked).
void DrawCaption(const tViewDrawInput& in);
// The engine-state copy RedrawView uses without restoreCameraState.
void RestoreViewEngineState(CDirect3D& engine, const qlmViewDescriptor& view);
