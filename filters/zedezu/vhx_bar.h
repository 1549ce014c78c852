// The float bar "Zedezu VHX Bar" (dialog bar 103): loads, saves and picks
// the physics object.  One bar exists per program run.
#pragma once
#include "sdk/procparams.h"
#include "sdk/types.h"

class QWidget;

namespace zedezu {

constexpr int IDD_ZEDEZU_VHX_BAR = 103;
constexpr int IDC_VHX_OPEN = 1001, IDC_VHX_SAVE = 1002, IDC_VHX_PICK = 1003, IDC_VHX_NAME = 1017;

// OnLoadFloatBar: for index 0 the bar, made hidden on the frame the first
// time (the same bar afterwards), handed out and 1; without module or frame
// the no-resources box and 0; other indices and no `out` 0.
DWORD LoadBar(DWORD index, QWidget** out, QWidget* frame, QLModule module);
// The bar's current physics object (0 without bar).
int VhxBarIndex();
// Makes `index` the bar's current object when the bar exists and the index
// is not negative.
void SetVhxBarIndex(int index);
// The scene-changed hook: an index out of range becomes 0; the name is
// shown (none without objects).  Answers 0.
DWORD BarSceneChanged(tProcParams* params);

}  // namespace zedezu
