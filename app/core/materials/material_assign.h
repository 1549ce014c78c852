// Material assignment to the selection and its undo block ("Assign
// Material", tag UB_MATERIAL_ASSIGN).
//
// The block holds the material index of every face of every object at the
// time of recording, in object order and face order, and the face count of
// each object then.  Restoring walks the objects with those counts, so a
// face is only ever given back the material recorded for that same face: an
// object that has fewer faces now gets back as many as it has, one that has
// more keeps its extra faces as they are, and objects beyond the recorded
// ones are left alone.
//
// The three callbacks are exports of the program (looked up by name in its
// own module by whoever records such a block).
#pragma once
#include "dravel/undo.h"
#include "sdk/procparams.h"
#include "sdk/types.h"

class tObjectSet;

// Name of the block.
constexpr const char* MATERIAL_ASSIGN_UNDO_NAME = "Assign Material";
// Box of the callbacks when they are handed a block that is not theirs.
constexpr const char* kInvalidAssignBlockText = "Invalud Block in Undo stack!";

// Whether "Assign to selection" has something to act on: at the objects
// level a selected object, at the faces level a selected face of any object.
bool HasAssignableSelection(const tObjectSet& objects, int level);
// Gives `material` to every face of every selected object (objects level) or
// to every selected face of every marked object (faces level); other levels
// change nothing.  Returns the number of faces given the material.
int AssignMaterialToSelection(tObjectSet& objects, int level, int material);

// A block recording every face's material (nothing assigned); NULL for an
// empty or missing set.  Free it with MaterialAssignUndoRelease.
tDefaultUndoBlock* RecordFaceMaterials(const tObjectSet* objects);
// Puts the recorded materials back as described above; returns the number
// of faces written, -1 for a block that is not an assignment block.
int RestoreFaceMaterials(const tDefaultUndoBlock* block, tObjectSet& objects);

// The block's create-redo on the undo stack: records the faces' materials of
// params->objectSet and assigns nothing, so that Undo and Redo only put back
// what the blocks hold.  NULL without objects.
tDefaultUndoBlock* MaterialAssignSnapshot(tProcParams* params);

// Records the faces' materials, then assigns params->intArg to the selection
// at CurrentState's level.  NULL (nothing assigned) without objects, with an
// empty set or with an undo depth of 0 or less.
QL_EXPORT tDefaultUndoBlock* MaterialAssignCreateRedo(tProcParams* params);
// Restores the block into params->objectSet: PR_REDRAW | PR_REBUILD when it
// held faces, else 0.  A NULL block gives 0; a foreign block the box above
// and 0.
QL_EXPORT DWORD MaterialAssignUndo(tDefaultUndoBlock* block, tProcParams* params);
// Frees the block; a foreign block gets the box and stays.  0.
QL_EXPORT DWORD MaterialAssignUndoRelease(tDefaultUndoBlock* block);
