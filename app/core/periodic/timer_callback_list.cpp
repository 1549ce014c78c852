/*
 * Holds callbacks in a linked list and walks it once per tick, counting down each delay and then
 * counting up to each period. The lock keeps ticks from starting, while the ticking flag blocks
 * nested ticks and makes Remove mark nodes instead of erasing them.
 */
#include "core/periodic/timer_callback_list.h"

CTimerCallbackList::~CTimerCallbackList() {
    Lock();
    nodes_.clear();
}

uint32_t CTimerCallbackList::Add(const tTimerCallback& node) {
    // Keeps a lock the caller already holds in place on return.
    const bool wasLocked = locked_;
    Lock();
    Node n;
    n.data = node;
    n.data.counter = 0;
    // With idCounter_ at 1 the id is 2; at 65534 it is 65535 % 65535 = 0.
    n.data.id = (idCounter_ + 1) % kIdModulus;
    ++idCounter_;
    nodes_.push_front(n);
    if (!wasLocked) Unlock();
    return n.data.id;
}

uint32_t CTimerCallbackList::Add(tProcedure callback, uint32_t delay, uint32_t period) {
    tTimerCallback node;
    node.callback = callback;
    node.delay = delay;
    node.period = period;
    return Add(node);
}

bool CTimerCallbackList::Remove(uint32_t id) {
    const bool wasLocked = locked_;
    Lock();
    bool found = false;
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
        if (it->removed || it->data.id != id) continue;
        found = true;
        if (ticking_)
            it->removed = true;  // the running tick may stand on it
        else
            nodes_.erase(it);
        break;
    }
    if (!wasLocked) Unlock();
    return found;
}

DWORD CTimerCallbackList::OnTick(tProcParams* params) {
    // Checked only at the start: a callback that locks the list stops later ticks, not this walk.
    if (locked_ || ticking_) return 0;
    ticking_ = true;
    DWORD result = 0;
    // Nodes added during the walk go in front of `it`, so they wait for the
    // next tick; removed ones stay in the list (marked) until Purge.
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
        Node& node = *it;
        if (node.removed) continue;
        tTimerCallback& cb = node.data;
        if (cb.delay > 0) {
            --cb.delay;
            continue;
        }
        // With period 0 the counter stays 0 and the test below passes every tick. Delay 2 and
        // period 3 wait on ticks 1 and 2, count on 3 and 4, and call on 5, then on 8.
        if (cb.period > 0) ++cb.counter;
        if (cb.counter >= cb.period) {
            cb.counter = 0;
            if (cb.callback) result |= cb.callback(params);
        }
    }
    ticking_ = false;
    Purge();
    return result;
}

void CTimerCallbackList::Purge() {
    nodes_.remove_if([](const Node& n) { return n.removed; });
}

size_t CTimerCallbackList::Count() const {
    size_t n = 0;
    for (const Node& node : nodes_)
        if (!node.removed) ++n;
    return n;
}
