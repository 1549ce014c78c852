// Tool activation: installing a tool's handler set into the sets in force.
//
// CurrentState holds two handler sets in force, toolSet for normal input and
// altToolSet while IsAlternateMode().  A set is installed group by group (left
// button, right button, key, move), so one tool may own the left group while
// another owns the right one.  The group owners (procedure ids, 0 = none) form
// the owner list that toolbars and the side toolbox compare their buttons with.
#pragma once
#include <cstdint>
#include "sdk/procsset.h"

class CScene;

// Group owners: left, right, key and move group of toolSet, then the same four
// of altToolSet.
enum : int { OWNER_LEFT = 0, OWNER_RIGHT = 1, OWNER_KEY = 2, OWNER_MOVE = 3, OWNER_ALT = 4 };
constexpr int OWNER_SLOTS = 8;

struct tOwnerList {
    int count = 0;  // 8 once the procedure loader has started
    intptr_t owners[OWNER_SLOTS] = {};
};

namespace qlm {

class CToolActivator {
public:
    explicit CToolActivator(CScene& scene) : scene_(scene) {}

    // Installs `set` into toolSet, or altToolSet when set->alternate is
    // non-zero: the replaced tool's PostMode, then the groups the set has,
    // then its PreMode.  A set with PreMode or PostMode but no mouse or key
    // handler is a one-shot procedure: both run and nothing is installed.
    // NULL releases every tool (no PostMode runs).
    void ActivateProc(const qlmProcsSet* set);
    // Clears, in the set in force chosen by `alternate`, every group whose
    // owner is ownerId.
    void ReleaseProcSlots(intptr_t ownerId, intptr_t alternate);

    const tOwnerList& Owners() const { return owners_; }
    intptr_t Owner(int slot) const { return (slot >= 0 && slot < OWNER_SLOTS) ? owners_.owners[slot] : 0; }
    // The procedure loader sets the count to 8.
    void SetOwnerCount(int count) { owners_.count = count; }

private:
    // One mouse button's group of `set` (left or right) into `target`.
    void InstallButton(qlmProcsSet& target, const qlmProcsSet& set, int base, bool left);

    CScene& scene_;
    tOwnerList owners_;
};

}  // namespace qlm

// 1 when the set has a mouse handler (any of the seven) or a key handler.
int HasInputHandlers(const qlmProcsSet& set);
int HasLeftHandlers(const qlmProcsSet& set);
int HasRightHandlers(const qlmProcsSet& set);

// The cursor a view shows from the set in force: the left triple while the
// left button is held, else the right triple while the right button is held,
// else the idle triple; within the triple Shift picks the second, else Ctrl
// the third, else the first.
QLCursor ChooseCursor(const qlmProcsSet& set, bool leftHeld, bool rightHeld, bool shift, bool ctrl);
