// The undo stack: named blocks with three callbacks each.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "sdk/procparams.h"
#include "sdk/undo.h"

// Common head of a block a module builds itself: owner tag, a zero word, and
// three words of the owner's data (pointer-sized in memory).
struct tDefaultUndoBlock {
    WORD tag;
    WORD zero;
    uintptr_t data[3];
};

using tUndoProc = DWORD (*)(tDefaultUndoBlock* block, tProcParams* params);
using tUndoReleaseProc = DWORD (*)(tDefaultUndoBlock* block);
using tCreateRedoProc = tDefaultUndoBlock* (*)(tProcParams* params);

class QL_API tUndoStack {
public:
    tUndoStack();
    ~tUndoStack();
    tUndoStack(const tUndoStack&) = delete;
    tUndoStack& operator=(const tUndoStack&) = delete;

    // Puts a block the caller built on top; the stack owns it from now on and
    // frees it through `release`.  Every Add clears the Redo side, and the
    // oldest blocks beyond CurrentState.undoDepth are released.  Five NULLs
    // add no block: they only clear the Redo side (this settles the stack
    // after a change was withdrawn with PerformUndo).
    void Add(const char* name, tUndoProc undo, tUndoReleaseProc release, tCreateRedoProc createRedo,
             tDefaultUndoBlock* block);
    // Discards the most recent block without restoring anything.
    void ReleaseTopBlock();
    // Restores the most recent block; the block then serves Redo.
    DWORD PerformUndo(tProcParams* params);
    DWORD PerformRedo(tProcParams* params);
    // Name of the block Undo / Redo would act on, or NULL.
    const char* GetUndoName() const;
    const char* GetRedoName() const;
    // Discards every block.
    void ReleaseBuffers();

    int UndoCount() const;
    int RedoCount() const;

private:
    struct Entry;
    void ReleaseEntry(Entry& e);
    void ClearRedo();
    void TrimToDepth();
    DWORD Swap(std::vector<Entry>& from, std::vector<Entry>& to, tProcParams* params);
    std::vector<Entry>* undo_;
    std::vector<Entry>* redo_;
};

QL_API int IsValidUndoBlock(const tDefaultUndoBlock* block, DWORD tag);

// Tag of the blocks Backup makes.
constexpr WORD UB_SCENE_SNAPSHOT = 0xD5A1;

// Records on params->undoStack a block holding what `type` covers: a deep
// copy of the object set (every type but BT_SPLINES) and of the splines
// (BT_SPLINES and BT_CREATE).  `flag` is accepted for every type; the
// snapshot is always complete.
QL_API void Backup(sBackupType type, const char* name, int flag, tProcParams* params);
