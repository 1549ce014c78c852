// The states of the pages' three-state boxes, with the value Qt gives them.
#pragma once
#include "sdk/types.h"

enum tThreeState : int { TS_UNCHECKED = 0, TS_MIXED = 1, TS_CHECKED = 2 };

// Checked when every one of `total` has it, mixed when some have it.
inline tThreeState ThreeStateOf(int count, int total) {
    if (count <= 0) return TS_UNCHECKED;
    return count >= total ? TS_CHECKED : TS_MIXED;
}

// Sets (checked) or clears (unchecked) `bits` of `word`; mixed leaves it.
inline void ApplyThreeState(tThreeState state, DWORD bits, DWORD& word) {
    if (state == TS_CHECKED)
        word |= bits;
    else if (state == TS_UNCHECKED)
        word &= ~bits;
}
