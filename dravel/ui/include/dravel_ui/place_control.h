// Controls of the dialogs built in code: each placed in dialog units and
// carrying its resource id, as the dialog templates lay them out.
#pragma once
#include <QComboBox>
#include <QPushButton>
#include <QWidget>
#include <type_traits>

#include "dravel_ui/control_ids.h"
#include "dravel_ui/dialog_units.h"

// A new control of `parent` at (x, y), `w` x `h` dialog units, named by
// `id` (0: no id).  A combo box's height in a template is that of its
// dropped-down list: the box itself is as high as its font needs.
template <class T>
T* PlaceControl(QWidget* parent, int id, int x, int y, int w, int h) {
    auto* control = new T(parent);
    if (id) SetControlId(control, id);
    QRect area = DialogRect(x, y, w, h);
    if constexpr (std::is_base_of_v<QComboBox, T>) area.setHeight(control->sizeHint().height());
    control->setGeometry(area);
    return control;
}

// A push button with `text`, `w` units wide and 14 high.
inline QPushButton* PlaceButton(QWidget* parent, int id, const char* text, int x, int y, int w) {
    auto* b = PlaceControl<QPushButton>(parent, id, x, y, w, 14);
    b->setText(text);
    return b;
}
