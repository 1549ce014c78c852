#include "dravel_ui/control_ids.h"

#include <QWidget>

void SetControlId(QWidget* control, int id) {
    if (control) control->setObjectName(QString::number(id));
}

QWidget* FindControl(const QWidget* root, int id) {
    if (!root) return nullptr;
    return root->findChild<QWidget*>(QString::number(id));
}
