// The result words of the selection tools.
#pragma once
#include "sdk/results.h"

namespace picker {

constexpr DWORD kSelectionChangedObjects = PR_SELECTION_CHANGED | PR_UPDATE_BLOCKS;
constexpr DWORD kSelectionRebuilt = PR_SELECTION_CHANGED | PR_REBUILD;
constexpr DWORD kSelectionChanged = PR_SELECTION_CHANGED;
constexpr DWORD kSelectionRedrawn = PR_REDRAW | PR_SELECTION_CHANGED;
constexpr DWORD kRubberBand = PR_OVERLAY | PR_NO_HOVER;

}  // namespace picker
