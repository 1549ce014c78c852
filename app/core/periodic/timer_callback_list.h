// CTimerCallbackList: the periodic callbacks that plug-ins register, run from
// the main frame's 30 ms tick.
//
// A callback waits `delay` ticks, then runs every tick (period 0) or every
// `period` ticks.  Ids are (counter + 1) modulo 65535 with the counter
// starting at 1, so the first id is 2 and they wrap through 0.
//
// A callback may add or remove callbacks, itself included, while a tick runs:
// a removed node is only marked during the tick (it is not called again and
// no longer found) and deleted when the tick ends; a node added during a tick
// is first called by the next tick.
#pragma once
#include <cstdint>
#include <list>
#include "sdk/procparams.h"

struct tTimerCallback {
    uint32_t id = 0;
    tProcedure callback = nullptr;
    uint32_t delay = 0;   // ticks still to wait before the first call
    uint32_t period = 0;  // ticks between calls
    uint32_t counter = 0;
};

class CTimerCallbackList {
public:
    static constexpr uint32_t kIdModulus = 65535;

    CTimerCallbackList() = default;
    CTimerCallbackList(const CTimerCallbackList&) = delete;
    CTimerCallbackList& operator=(const CTimerCallbackList&) = delete;
    ~CTimerCallbackList();

    // Takes the node (callback, delay, period filled in; counter reset to 0),
    // puts it at the head and returns its id.
    uint32_t Add(const tTimerCallback& node);
    uint32_t Add(tProcedure callback, uint32_t delay, uint32_t period);
    // Removes the first node with the id; false when there is none.
    bool Remove(uint32_t id);

    void Lock() { locked_ = true; }
    void Unlock() { locked_ = false; }
    bool IsUnlocked() const { return !locked_; }

    // One tick: the OR of the results of the callbacks called; 0 while locked
    // or when called from inside a callback of the same tick.
    DWORD OnTick(tProcParams* params);

    // Number of callbacks registered (not removed).
    size_t Count() const;

private:
    struct Node {
        tTimerCallback data;
        bool removed = false;
    };
    void Purge();

    std::list<Node> nodes_;  // newest first
    uint32_t idCounter_ = 1;
    bool locked_ = false;
    bool ticking_ = false;
};
