// A dialog button box whose standard buttons get their icons later: the
// style's icons for OK, Cancel and Help cost the first read of the icon
// theme, which a dialog made at start-up and shown much later need not pay
// before the main window is up.
#pragma once
#include <QDialogButtonBox>

namespace qlm {

// A box with the standard buttons `which`, as QDialogButtonBox makes them
// (same texts, roles and order) but without icons.
QDialogButtonBox* NewButtonBoxWithoutIcons(QDialogButtonBox::StandardButtons which, QWidget* parent);

// Gives the box's standard buttons the icons QDialogButtonBox gives them (none
// if the style shows no icons on such buttons).
void SetStandardButtonIcons(QDialogButtonBox* box);

}  // namespace qlm
