/*
 * Hands out timer ids from a fixed array, where id minus one is the index and 0 means no timer.
 */
#include "ui/frame/timer_slots.h"

using qlm::CTimerSlots;

int CTimerSlots::Add(tTimerSlotCallback callback, int qtTimer) {
    if (count_ >= kSlotCount || !callback) return 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].used) continue;
        // The lowest free index wins, so a killed id is soon given out again: after Kill(3) with 1
        // and 2 in use, Add returns 3.
        slots_[i] = {std::move(callback), qtTimer, true};
        ++count_;
        return static_cast<int>(i) + 1;
    }
    return 0;
}

bool CTimerSlots::Kill(int id) {
    if (!Used(id)) return false;
    slots_[static_cast<size_t>(id - 1)] = {};
    --count_;
    return true;
}

const CTimerSlots::Slot* CTimerSlots::Used(int id) const {
    if (id < 1 || id > kSlotCount) return nullptr;
    const Slot& slot = slots_[static_cast<size_t>(id - 1)];
    return slot.used ? &slot : nullptr;
}

const tTimerSlotCallback* CTimerSlots::Callback(int id) const {
    const Slot* slot = Used(id);
    return slot && slot->callback ? &slot->callback : nullptr;
}

int CTimerSlots::QtTimer(int id) const {
    const Slot* slot = Used(id);
    return slot ? slot->qtTimer : 0;
}

int CTimerSlots::IdOfQtTimer(int qtTimer) const {
    // Zero is excluded because QtTimer also returns 0 for free slots.
    for (int id = 1; id <= kSlotCount; ++id)
        if (qtTimer != 0 && QtTimer(id) == qtTimer) return id;
    return 0;
}
