// Undo of material edits: a block holding the whole material list.
#pragma once
#include "sdk/procparams.h"
#include "sdk/types.h"

struct tDefaultUndoBlock;

// Name of the undo block BackupMaterials records.
constexpr const char* MATERIALS_UNDO_NAME = "Materials";

// Records on params->undoStack a UB_MATERIALS block holding every material
// of params->engine (records, creation data and the file names of the
// textures they use).  Nothing happens without a stack or an engine.
QL_API void BackupMaterials(tProcParams* params);

// The block's three callbacks.
// Puts the held list back into params->engine; texture slots are pointed at
// the held file names (added to the texture set when missing).  Returns
// PR_REBUILD | PR_REDRAW, or 0 for a foreign block or without an engine.
QL_API DWORD MaterialsUndo(tDefaultUndoBlock* block, tProcParams* params);
// Frees the block and the list it holds; 0.  A foreign block is left alone.
QL_API DWORD MaterialsUndoRelease(tDefaultUndoBlock* block);
// A new block holding the current list of params->engine (NULL without one).
QL_API tDefaultUndoBlock* MaterialsCreateRedo(tProcParams* params);
