// The frame's sixteen timer slots.  A slot's timer id is its index + 1;
// the first free slot is taken and the slots in use are counted by Count().
#pragma once
#include <array>
#include <functional>

#include "sdk/procparams.h"

using tTimerSlotCallback = std::function<DWORD(tProcParams*)>;

namespace qlm {

class CTimerSlots {
public:
    static constexpr int kSlotCount = 16;

    // Takes the next free slot; its id, or 0 when all are taken.
    int Add(tTimerSlotCallback callback, int qtTimer);
    int Count() const { return count_; }
    // Frees slot `id`; false (nothing changes) when it was free already.
    bool Kill(int id);
    // The callback of timer `id` (NULL when the id names no slot in use).
    const tTimerSlotCallback* Callback(int id) const;
    int QtTimer(int id) const;
    // The id of the slot holding this Qt timer (0: none).
    int IdOfQtTimer(int qtTimer) const;

private:
    struct Slot {
        tTimerSlotCallback callback;
        int qtTimer = 0;
        bool used = false;
    };
    const Slot* Used(int id) const;
    std::array<Slot, kSlotCount> slots_;
    int count_ = 0;
};

}  // namespace qlm
