// Controls of the dialogs built in code: each placed in dialog units and
// carrying its resource id, as the dialog templates lay them out.
#pragma once
#include <QPushButton>
#include <QWidget>

#include "dravel_ui/control_ids.h"
#include "dravel_ui/dialog_units.h"

// A new control of `parent` at (x, y), `w` x `h` dialog units, named by
// `id` (0: no id).
template <class T>
T* PlaceControl(QWidget* parent, int id, int x, int y, int w, int h) {
    auto* control = new T(parent);
    if (id) SetControlId(control, id);
    control->setGeometry(DialogRect(x, y, w, h));
    return control;
}

// A push button with `text`, `w` units wide and 14 high.
inline QPushButton* PlaceButton(QWidget* parent, int id, const char* text, int x, int y, int w) {
    auto* b = PlaceControl<QPushButton>(parent, id, x, y, w, 14);
    b->setText(text);
    return b;
}
