/*
 * Sets up, resets and tears down the scene's data and keeps the shared parameter block pointing at
 * it. The block holds raw pointers to what the scene owns, so PointParamsHere or FillParams has to
 * run after an owned object is replaced and before a procedure reads the block. The engine,
 * application and system request are kept twice, in the scene and in the block, so that the block
 * can be refilled from the scene's copy.
 */
#include "core/scene/scene.h"

#include "dravel/state.h"

using qlm::CRenderStates;

namespace {

void ClearUndoSlots(tProcParams& p) {
    p.undoProc = nullptr;
    p.rbdUndoProc = nullptr;
    p.undoReleaseProc = nullptr;
    p.rbdUndoReleaseProc = nullptr;
    p.createRedoProc = nullptr;
    p.rbdCreateRedoProc = nullptr;
}

// An empty range: taking the minimum and maximum with a first point of x = 5 gives 5 for both,
// with no special case for the first point.
constexpr tPOINT kNoMinimum = {MAXFLOAT, MAXFLOAT, MAXFLOAT};
constexpr tPOINT kNoMaximum = {-MAXFLOAT, -MAXFLOAT, -MAXFLOAT};

}  // namespace

// tools_ is declared last in the class, so the data and collaborators it can reach through the
// scene reference are already initialised when it is built.
CScene::CScene()
    : boundsMin(kNoMinimum),
      boundsMax(kNoMaximum),
      splines_(std::make_unique<tSplines>()),
      objects_(std::make_unique<tObjectSet>()),
      unrecognized_(std::make_unique<tUnDataSet>()),
      undoStack_(std::make_unique<tUndoStack>()),
      lists_(std::make_unique<CProcsListSet>()),
      tools_(*this) {
    tProcParams& p = Params();
    p.size = sizeof(tProcParams);
    PointParamsHere();
    p.systemRequest = nullptr;
    ClearUndoSlots(p);
    p.pluginInstance = nullptr;
    p.hostResources = nullptr;
    p.app = app_;
}

CScene::~CScene() {
    tProcParams& p = Params();
    // Nothing in the shared block may point into a scene that is gone.
    const bool ownObjects = p.objectSet == objects_.get();
    // Compared before the resets, since get() returns null afterwards. A pointer that differs
    // belongs to another scene that has taken the block over, and it stays.
    const bool ownSplines = p.splines == splines_.get();
    const bool ownUndo = p.undoStack == undoStack_.get();
    const bool ownLists = p.procLists == lists_.get();
    splines_.reset();
    objects_.reset();
    unrecognized_.reset();
    undoStack_.reset();
    lists_.reset();
    systemRequest_ = nullptr;
    p.systemRequest = nullptr;
    if (ownObjects) p.objectSet = nullptr;
    if (ownSplines) p.splines = nullptr;
    if (ownUndo) p.undoStack = nullptr;
    if (ownLists) p.procLists = nullptr;
    // One test stands for all five cells, because PointParamsHere and FillParams set them
    // together.
    if (p.cursorPoint == &cursorPoint) {
        p.cursorPoint = nullptr;
        p.previousPoint = nullptr;
        p.pressPoint = nullptr;
        p.dragValue1 = nullptr;
        p.dragValue2 = nullptr;
    }
}

tProcParams& CScene::Params() const { return CurrentState.params; }

// Null selects the do-nothing frame, so frame_ can be called without a test.
void CScene::SetFrame(ISceneFrame* frame) { frame_ = frame ? frame : &nullFrame_; }

void CScene::SetEngine(CDirect3D* engine) {
    engine_ = engine;
    Params().engine = engine;
}

void CScene::SetRenderStates(CRenderStates* states) { states_ = states ? states : &defaultStates_; }

void CScene::SetApplication(void* app) {
    app_ = app;
    Params().app = app;
}

void CScene::SetSystemRequest(tSystemRequest request) {
    systemRequest_ = request;
    Params().systemRequest = request;
}

void CScene::PointParamsHere() {
    tProcParams& p = Params();
    p.procLists = lists_.get();
    p.engine = engine_;
    p.objectSet = objects_.get();
    p.splines = splines_.get();
    p.cursorPoint = &cursorPoint;
    p.previousPoint = &previousPoint;
    p.pressPoint = &pressPoint;
    p.dragValue1 = &dragValue1;
    p.dragValue2 = &dragValue2;
    p.undoStack = undoStack_.get();
}

void CScene::Reset() {
    // Each one gone before its successor is made, as a plain delete and new.
    splines_.reset();
    splines_ = std::make_unique<tSplines>();
    objects_.reset();
    objects_ = std::make_unique<tObjectSet>();
    unrecognized_.reset();
    unrecognized_ = std::make_unique<tUnDataSet>();
    // The stack object itself stays and only its buffers go. The block's pointers to the new
    // splines and objects are renewed in ResetWorkState.
    undoStack_->ReleaseBuffers();
    ResetWorkState();
}

// The event fields go to null because they point at cells of the last dispatch's caller.
// cursorPoint and pressPoint keep their values.
void CScene::ResetWorkState() {
    dragValue1 = 0;
    dragValue2 = 0;
    previousPoint = {0, 0, 0};

    tProcParams& p = Params();
    p.size = sizeof(tProcParams);
    p.dc = nullptr;
    p.keyFlags = nullptr;
    p.mousePoint = nullptr;
    p.view = nullptr;
    PointParamsHere();
    p.systemRequest = systemRequest_;
    ClearUndoSlots(p);
}

// Every pointer to scene data is written again at each dispatch, as the block is shared and may
// have been aimed elsewhere. The engine, the application and the undo slots are left as they are.
void CScene::FillParams(CDC* dc, int* keyFlags, POINT* mouse, qlmViewDescriptor* view) {
    tProcParams& p = Params();
    p.dc = dc;
    p.objectSet = objects_.get();
    p.splines = splines_.get();
    p.keyFlags = keyFlags;
    p.mousePoint = mouse;
    p.cursorPoint = &cursorPoint;
    p.previousPoint = &previousPoint;
    p.pressPoint = &pressPoint;
    p.dragValue1 = &dragValue1;
    p.dragValue2 = &dragValue2;
    p.view = view;
    p.systemRequest = systemRequest_;
    p.undoStack = undoStack_.get();
    p.file = nullptr;
    p.procLists = lists_.get();
}

DWORD CScene::CallHooks(DWORD bits) { return hooks_ ? hooks_->CallHooks(bits, &Params()) : 0; }

// The block is not refilled, so the callback finds the event fields as they were last set. The
// word returned is the callback's own, without what ApplyResultFlags adds.
DWORD CScene::RunTimer(tProcedure callback) {
    if (busy_ || !callback) return 0;
    const DWORD r = callback(&Params());
    ApplyResultFlags(r);
    UpdateScene(r);
    return r;
}
