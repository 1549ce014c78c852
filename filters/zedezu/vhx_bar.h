// The float bar "Zedezu VHX Bar" (dialog bar 103): loads, saves and picks
// the physics object.  One bar exists per program run.
#pragma once
#include "sdk/procparams.h"

class QWidget;

namespace zedezu {

constexpr int IDD_ZEDEZU_VHX_BAR = 103;
constexpr int IDC_VHX_OPEN = 1001, IDC_VHX_SAVE = 1002, IDC_VHX_PICK = 1003, IDC_VHX_NAME = 1017;

// Creates the bar on the frame (hidden); the existing bar when there is one.
QWidget* CreateVhxBar(QWidget* frame);
// The bar's current physics object (0 without bar).
int VhxBarIndex();
// Makes `index` the bar's current object when the bar exists and the index
// is not negative.
void SetVhxBarIndex(int index);
// The scene changed: an index out of range becomes 0; the name is shown
// (none without objects).
void VhxBarSceneChanged(const tProcParams* params);

}  // namespace zedezu
