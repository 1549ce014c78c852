/*
 * Ties one undo block to the lifetime of an object. The constructors put a block on the stack and
 * note the undo count afterwards; a later count equal to it means the block is still on top.
 * Keeping, abandoning or taking back closes the recording, and the destructor abandons one that is
 * still open.
 */
#include "core/scene/undo_protocol.h"

#include "dravel/state.h"

using qlm::CUndoRecording;

int UndoRecordingAllowed(tUndoPolicy policy) { return policy == tUndoPolicy::Always || CurrentState.undoDepth > 0; }

CUndoRecording::CUndoRecording(tProcParams* params, sBackupType type, const char* name, int flag, tUndoPolicy policy)
    : params_(params) {
    if (!params_ || !params_->undoStack || !UndoRecordingAllowed(policy)) return;
    const int before = params_->undoStack->UndoCount();
    Backup(type, name, flag, params_);
    depthAfter_ = params_->undoStack->UndoCount();
    // Only a grown count opens the recording: 2 before and 3 after does, 2 and 2 leaves nothing to
    // drop later.
    recorded_ = open_ = depthAfter_ > before;
}

CUndoRecording::CUndoRecording(tProcParams* params, const char* name, tUndoProc undo, tUndoReleaseProc release,
                               tCreateRedoProc createRedo, tDefaultUndoBlock* block, tUndoPolicy policy)
    : params_(params) {
    if (!params_ || !params_->undoStack || !UndoRecordingAllowed(policy)) {
        if (block && release) release(block);
        return;
    }
    params_->undoStack->Add(name, undo, release, createRedo, block);
    depthAfter_ = params_->undoStack->UndoCount();
    recorded_ = open_ = true;
}

CUndoRecording::~CUndoRecording() {
    if (open_) Abandon();
}

// Needs a stack, so callers test open_ first: it is set only when there was one.
bool CUndoRecording::OnTop() const { return params_->undoStack->UndoCount() == depthAfter_; }

void CUndoRecording::Abandon() {
    if (!open_) return;
    open_ = false;
    if (OnTop()) params_->undoStack->ReleaseTopBlock();
}

DWORD CUndoRecording::TakeBack() {
    if (!open_) return 0;
    open_ = false;
    if (!OnTop()) return 0;
    tUndoStack* stack = params_->undoStack;
    const DWORD r = stack->PerformUndo(params_);
    stack->Add(nullptr, nullptr, nullptr, nullptr, nullptr);
    return r;
}
