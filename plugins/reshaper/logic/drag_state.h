// The per-drag state of the transform tools, kept in the scratch words of the
// scene's object set from button-down to button-up:
//   word 0  the extended (soft) switch as it was at button-down;
//   word 1  the soft weights (a tSoftWeights owned by the drag);
//   word 2  word 1 XOR a constant, by which the tools know word 1 is theirs;
//   word 3  the drag's phase: none, dragging, or done by a typed value.
// A button-down first releases whatever a drag before it left; button-up
// releases everything.  Drag events act only while the phase is dragging, so
// a drag whose button-down refused the event uses nothing left by another.
#pragma once
#include <cstdint>
#include <memory>

#include "dravel/objectset.h"
#include "reshaper/logic/soft_weights.h"

namespace reshaper {

enum class tDragPhase : uintptr_t { None = 0, Dragging = 1, Typed = 2 };

tDragPhase DragPhase(const tObjectSet* set);
void SetDragPhase(tObjectSet* set, tDragPhase phase);

bool ExtendedSwitch(const tObjectSet* set);
void SetExtendedSwitch(tObjectSet* set, bool on);

// Takes ownership of the weights (replacing and freeing weights held before).
void HoldWeights(tObjectSet* set, std::unique_ptr<tSoftWeights> weights);
// The weights of this drag, or NULL unless the extended switch is on and
// the scratch words hold weights the tools put there.
const tSoftWeights* HeldWeights(const tObjectSet* set);

// Frees the held weights and clears the four words.
void ReleaseDragState(tObjectSet* set);

}  // namespace reshaper
