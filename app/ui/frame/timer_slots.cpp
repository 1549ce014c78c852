#include "ui/frame/timer_slots.h"

int CTimerSlots::Add(tTimerSlotCallback callback, int qtTimer) {
    if (count_ >= kSlotCount || !callback) return 0;
    slots_[static_cast<size_t>(count_)] = {std::move(callback), qtTimer};
    return ++count_;
}

const tTimerSlotCallback* CTimerSlots::Callback(int id) const {
    if (id < 1 || id > count_) return nullptr;
    const Slot& slot = slots_[static_cast<size_t>(id - 1)];
    return slot.callback ? &slot.callback : nullptr;
}

int CTimerSlots::QtTimer(int id) const {
    return id < 1 || id > count_ ? 0 : slots_[static_cast<size_t>(id - 1)].qtTimer;
}

int CTimerSlots::IdOfQtTimer(int qtTimer) const {
    for (int i = 0; i < count_; ++i)
        if (qtTimer != 0 && slots_[static_cast<size_t>(i)].qtTimer == qtTimer) return i + 1;
    return 0;
}
