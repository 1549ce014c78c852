// The controls the attributes sheet's pages build alike: static labels and
// three-state boxes named by their resource ids, and the boxes' states.
#pragma once
#include "ui/pages/three_state.h"

class QCheckBox;
class QLabel;
class QWidget;

// A label named IDC_STATIC_TEXT (translated as static text).
QLabel* PageStatic(const char* text, QWidget* parent);
// A three-state check box named by `id`.
QCheckBox* PageThreeStateBox(int id, const char* text, QWidget* parent);

tThreeState BoxState(const QCheckBox* box);
void SetBoxState(QCheckBox* box, tThreeState state);
