/*
 * Stores and reads the state of one drag in the object set's scratch words. The weights pointer is
 * written together with a check word, and each function that returns or frees weights goes through
 * OwnWeights, so a pointer without its matching check is neither used nor deleted. A null set
 * reads as no drag, and writes to it are ignored.
 */
#include "reshaper/logic/drag_state.h"

namespace reshaper {

namespace {

constexpr int kExtended = 0;
constexpr int kWeights = 1;
constexpr int kCheck = 2;
constexpr int kPhase = 3;
constexpr uintptr_t kCheckMask = static_cast<uintptr_t>(0x5EA5C0DE7A11F00Dull);

// The weights the words point to when they are ours, whatever word 0 says.
tSoftWeights* OwnWeights(const tObjectSet* set) {
    if (!set) return nullptr;
    const uintptr_t w = set->scratch[kWeights];
    if (!w || set->scratch[kCheck] != (w ^ kCheckMask)) return nullptr;
    return reinterpret_cast<tSoftWeights*>(w);
}

}  // namespace

tDragPhase DragPhase(const tObjectSet* set) {
    if (!set) return tDragPhase::None;
    // An unknown value in the word reads as None, so it cannot pass for a running drag.
    switch (set->scratch[kPhase]) {
        case static_cast<uintptr_t>(tDragPhase::Dragging): return tDragPhase::Dragging;
        case static_cast<uintptr_t>(tDragPhase::Typed): return tDragPhase::Typed;
        default: return tDragPhase::None;
    }
}

void SetDragPhase(tObjectSet* set, tDragPhase phase) {
    if (set) set->scratch[kPhase] = static_cast<uintptr_t>(phase);
}

bool ExtendedSwitch(const tObjectSet* set) { return set && set->scratch[kExtended] != 0; }

void SetExtendedSwitch(tObjectSet* set, bool on) {
    if (set) set->scratch[kExtended] = on ? 1 : 0;
}

void HoldWeights(tObjectSet* set, std::unique_ptr<tSoftWeights> weights) {
    if (!set) return;
    // The words hold the only pointer to the old weights, so these are freed before the words are
    // overwritten.
    delete OwnWeights(set);
    tSoftWeights* w = weights.release();
    set->scratch[kWeights] = reinterpret_cast<uintptr_t>(w);
    set->scratch[kCheck] = w ? reinterpret_cast<uintptr_t>(w) ^ kCheckMask : 0;
}

const tSoftWeights* HeldWeights(const tObjectSet* set) {
    if (!ExtendedSwitch(set)) return nullptr;
    return OwnWeights(set);
}

void ReleaseDragState(tObjectSet* set) {
    if (!set) return;
    // Frees the weights even with the extended switch off, when HeldWeights would report none.
    delete OwnWeights(set);
    for (int i = kExtended; i <= kPhase; ++i) set->scratch[i] = 0;
}

}  // namespace reshaper
