// CScene: the document's scene controller.
//
// It owns the scene data (objects, splines, unrecognized data, undo stack) and
// the 27 resident event lists, keeps the 3D points and drag cells that
// procedures reach through the parameter block, dispatches every editing-view
// event to the resident lists, the float-bar hooks and the active tool, drives
// the render passes, converts the selection between levels and post-processes
// every result word.  One exists per document.
//
// Everything it needs from the outside comes through small interfaces that
// may be set later (and default to doing nothing): the frame (ISceneFrame),
// the float-bar hooks (ISceneHooks), the render engine and its device states
// (CRenderStates).  The shared parameter block is CurrentState.params.
#pragma once
#include <memory>

#include "core/scene/render_states.h"
#include "core/scene/scene_frame.h"
#include "core/scene/scene_hooks.h"
#include "core/scene/tool_activation.h"
#include "dravel/objectset.h"
#include "dravel/procslist.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "dravel/undo.h"
#include "fennick/direct3d.h"
#include "sdk/procparams.h"

class CScene {
public:
    // Busy from creation until start-up (or the first new document) ends.
    CScene();
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // ---- collaborators (any may be NULL: nothing is called then) ----
    void SetFrame(ISceneFrame* frame);
    void SetHooks(ISceneHooks* hooks) { hooks_ = hooks; }
    // The program's render engine; also put into the parameter block.
    void SetEngine(CDirect3D* engine);
    void SetRenderStates(qlm::CRenderStates* states);
    // The application object handed to procedures (profile access).
    void SetApplication(void* app);
    // The program's PostSystemRequest; put into the block at every dispatch.
    void SetSystemRequest(tSystemRequest request);

    ISceneFrame& Frame() { return *frame_; }
    CDirect3D* Engine() const { return engine_; }
    tSystemRequest SystemRequest() const { return systemRequest_; }

    // ---- scene data ----
    tObjectSet* Objects() const { return objects_.get(); }
    tSplines* Splines() const { return splines_.get(); }
    tUnDataSet* Unrecognized() const { return unrecognized_.get(); }
    tUndoStack* UndoStack() const { return undoStack_.get(); }
    CProcsListSet* Lists() const { return lists_.get(); }
    tProcParams& Params() const;

    // The points behind cursorPoint, previousPoint and pressPoint, and the drag
    // cells behind dragValue1 and dragValue2.  The view writes the cursor
    // point before each mouse dispatch.
    tPOINT cursorPoint = {0, 0, 0};
    tPOINT previousPoint = {0, 0, 0};
    tPOINT pressPoint = {0, 0, 0};
    float dragValue1 = 0;
    float dragValue2 = 0;
    // Bounds over the objects' block bounds (UpdateScene).
    tPOINT boundsMin;
    tPOINT boundsMax;

    // New document and before a file is read: new splines, objects and
    // unrecognized data, an empty undo stack, cleared drag cells and undo
    // slots.  The lists and the busy flag stay.
    void Reset();

    // The scene's data as one value: what a document holds aside while it
    // builds another scene in its place, and puts back when that fails.
    struct tContent {
        std::unique_ptr<tSplines> splines;
        std::unique_ptr<tObjectSet> objects;
        std::unique_ptr<tUnDataSet> unrecognized;
        std::unique_ptr<tUndoStack> undoStack;
    };
    // Reset, handing the data over instead of deleting it.  When the empty
    // data cannot be made, nothing has changed.
    tContent TakeContent();
    // Puts data taken before back in place and returns what it replaces.
    tContent PutBackContent(tContent content);

    // ---- busy flag ----
    // Set while a dispatch, a render or start-up runs: events, renders,
    // updates and timers are refused then.  PostSystemRequest clears it.
    int IsBusy() const { return busy_; }
    void SetBusy(int busy) { busy_ = busy ? 1 : 0; }
    void ClearBusy() { busy_ = 0; }

    // ---- editing-view events ----
    // Each takes the view's overlay context, the cell with the MK_ flags (or
    // the key code), the view's press pixel (unused here, passed as the view
    // passes it), the mouse pixel and the view descriptor; the view has set
    // cursorPoint.  Returns the result word (0 when refused).
    DWORD OnLButtonDown(CDC* dc, int* keyFlags, POINT* viewPress, POINT* mouse, qlmViewDescriptor* view);
    DWORD OnLButtonUp(CDC* dc, int* keyFlags, POINT* viewPress, POINT* mouse, qlmViewDescriptor* view);
    DWORD OnMouseMove(CDC* dc, int* keyFlags, POINT* viewPress, POINT* mouse, qlmViewDescriptor* view);
    DWORD OnKeyDown(CDC* dc, int* keyCode, POINT* viewPress, POINT* mouse, qlmViewDescriptor* view);
    DWORD OnRButtonDown(CDC* dc, int* keyFlags, POINT* viewPress, POINT* mouse, qlmViewDescriptor* view);
    DWORD OnRButtonUp(CDC* dc, int* keyFlags, POINT* viewPress, POINT* mouse, qlmViewDescriptor* view);

    // A window timer's callback: skipped (0) while busy; otherwise its result
    // goes through ApplyResultFlags and UpdateScene and is returned for the
    // frame's redraw (TimerRedraw).
    DWORD RunTimer(tProcedure callback);

    // ---- rendering ----
    // The 3D view's passes (nothing without engine or device, or while busy).
    void Render3D(CDirect3D* engine, qlmViewDescriptor* view);
    // An editing view's passes; the list-10 / hook result when they stopped
    // the drawing (the view then skips its own), else 0.
    DWORD RenderWire(qlmViewDescriptor* view);

    // ---- level switches (the level commands) ----
    void ConvertSelectionToFaces();
    void ConvertSelectionToVertices();

    // ---- result post-processing ----
    // Raises the follow-up events of the word's bits; returns the word with
    // what they added.
    DWORD ApplyResultFlags(DWORD word);
    // Rebuilds or updates the objects as the word and their require flags ask.
    void UpdateScene(DWORD word);
    // The scene changed: modified flag, change lists, unit pane, Edit menu.
    void NotifyChanged();
    // The Edit menu's Undo and Redo items as the undo stack stands.
    void ShowUndoState();
    // A procedure's result takes effect: its follow-up events raised
    // (ApplyResultFlags), and when the word they make asks for an update,
    // the objects updated with it and the views redrawn.  Returns that word.
    DWORD Commit(DWORD result);

    // Tool activation (handler sets in force, group owners).
    qlm::CToolActivator& Tools() { return tools_; }

    // The float-bar hooks for `bits` (0 without a registry).
    DWORD CallHooks(DWORD bits);

private:
    void PointParamsHere();
    // Reset's part beyond the data: drag cells, event fields and undo slots.
    void ResetWorkState();
    void FillParams(CDC* dc, int* keyFlags, POINT* mouse, qlmViewDescriptor* view);
    // Pre list | hooks, the handler unless stopped (or always), Post list.
    DWORD RunEvent(int list, DWORD hookBit, tProcedure qlmProcsSet::*slot, bool honourStop);
    DWORD FinishDispatch(DWORD r, bool clearBusyFirst);
    // The switch to the tool's level on a click at another level.
    int SwitchToToolLevel(int toolLevel, int viewMode);
    DWORD HoverObjectsAtLevel(const POINT* mouse, const qlmViewDescriptor* view);
    void RenderPasses(bool pre, bool wire, qlmViewDescriptor* view, bool onlyMapper, bool zeroEngineColour);

    int busy_ = 1;
    tSystemRequest systemRequest_ = nullptr;
    // Owned; the parameter block points at them (PointParamsHere).
    std::unique_ptr<tSplines> splines_;
    std::unique_ptr<tObjectSet> objects_;
    std::unique_ptr<tUnDataSet> unrecognized_;
    std::unique_ptr<tUndoStack> undoStack_;
    std::unique_ptr<CProcsListSet> lists_;

    ISceneFrame nullFrame_;
    ISceneFrame* frame_ = &nullFrame_;
    ISceneHooks* hooks_ = nullptr;
    CDirect3D* engine_ = nullptr;
    qlm::CDeviceRenderStates defaultStates_;
    qlm::CRenderStates* states_ = &defaultStates_;
    void* app_ = nullptr;
    qlm::CToolActivator tools_;
};
