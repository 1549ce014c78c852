// How an editing view paints itself into its rectangle of the engine's back
// buffer: background, background image, UV backdrop, grids, axes, the scene
// (3D or wire), splines and the tools' overlay, caption strip and corner
// button, then the presentation of the rectangle.
//
// The editing view fills a tViewDrawInput with its state and calls
// RedrawView; the functions keep no state of their own.
#pragma once

#include "sdk/procparams.h"
#include "sdk/viewdesc.h"

class CDirect3D;
class CScene;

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
};

// The whole drawing of one view (nothing unless in.ready).
void RedrawView(const tViewDrawInput& in);
// Presents the view's rectangle of the back buffer, or fills it white
// when there is no document or the view is not ready.
void ShowViewFrame(const tViewDrawInput& in);
