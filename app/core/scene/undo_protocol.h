// How commands, tools and plug-ins record their changes on the undo stack.
//
//   1. Before the change: record a block, either with Dravel's Backup (a
//      backup type and a block name) or a block of one's own with a
//      tDefaultUndoBlock head, an owner tag and three callbacks.
//   2. The operation ends without a change (cancelled, nothing qualified, a
//      file refused): drop the block again (Abandon).
//   3. The operation changed the scene but must be taken back (the user
//      cancels a question that follows the change): undo it and settle the
//      stack, so that the withdrawn change can be neither undone nor redone
//      (TakeBack).
//   4. The change's result word reports what changed, as always.
//
// CUndoRecording does this bookkeeping; a recording that is neither kept nor
// taken back is abandoned when it goes out of scope, so an early return leaves
// the stack as it was.
#pragma once
#include "dravel/undo.h"
#include "sdk/procparams.h"
#include "sdk/undo.h"

// Block names of the main program's own changes.
constexpr const char* UNDO_NAME_IMPORT = "Import";
constexpr const char* UNDO_NAME_MERGE = "Merge";
constexpr const char* UNDO_NAME_SELF_TEST = "Quillon self test";
constexpr const char* UNDO_NAME_ATTRIBUTES = "Change attributes";

// Some modules record only while CurrentState.undoDepth is above 0.
enum class tUndoPolicy : int { Always = 0, WithDepth = 1 };
// 1 when a module with this policy records now.
int UndoRecordingAllowed(tUndoPolicy policy);

// A new block of an owner's own: the head (tag, zero word) and the data words
// zeroed.  T is tDefaultUndoBlock or a struct that starts with one.  Free it
// with delete (its release callback does that).
template <class T = tDefaultUndoBlock>
T* NewUndoBlock(WORD tag) {
    T* block = new T{};
    reinterpret_cast<tDefaultUndoBlock*>(block)->tag = tag;
    reinterpret_cast<tDefaultUndoBlock*>(block)->zero = 0;
    return block;
}

namespace qlm {

class CUndoRecording {
public:
    // Records a Backup block of `type` named `name` (a string constant).
    CUndoRecording(tProcParams* params, sBackupType type, const char* name, int flag,
                   tUndoPolicy policy = tUndoPolicy::Always);
    // Puts an owner's block on the stack; the stack owns it from then on.
    // When the policy does not allow recording, the block is released at once
    // through `release`.
    CUndoRecording(tProcParams* params, const char* name, tUndoProc undo, tUndoReleaseProc release,
                   tCreateRedoProc createRedo, tDefaultUndoBlock* block, tUndoPolicy policy = tUndoPolicy::Always);
    ~CUndoRecording();
    CUndoRecording(const CUndoRecording&) = delete;
    CUndoRecording& operator=(const CUndoRecording&) = delete;

    // Whether a block was recorded (no stack or the policy: nothing).
    bool Recorded() const { return recorded_; }
    // The change stands: the block stays.
    void Keep() { open_ = false; }
    // The operation changed nothing: the block is dropped.  Nothing happens
    // when another block has been put on top of it meanwhile.
    void Abandon();
    // Undoes the change and settles the stack; returns the undo's result word
    // (0 when nothing was recorded or another block lies on top).  The undo
    // moves the block to the Redo side; the settling empties that side with
    // tUndoStack::Add and five NULLs.  (Releasing the top block after the
    // undo, as a settling, would drop an older block that has nothing to do
    // with the withdrawn change.)
    DWORD TakeBack();

private:
    bool OnTop() const;

    tProcParams* params_;
    bool recorded_ = false;
    bool open_ = false;
    int depthAfter_ = 0;
};

}  // namespace qlm
