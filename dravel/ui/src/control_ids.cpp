/*
 * Keeps a control's numeric id as decimal text in its Qt object name, so 1001 becomes "1001".
 * Lookup searches the root's descendants, not the root itself, and null widgets are ignored.
 */
#include "dravel_ui/control_ids.h"

#include <QWidget>

#include "sdk/requests.h"

void SetControlId(QWidget* control, int id) {
    if (control) control->setObjectName(QString::number(id));
}

QWidget* FindControl(const QWidget* root, int id) {
    if (!root) return nullptr;
    return root->findChild<QWidget*>(QString::number(id));
}

void TranslateControls(tSystemRequest request, const char* branch, QWidget* window) {
    if (!request || !branch || !window) return;
    request(SR_TRANSLATE_DIALOG, 0, reinterpret_cast<uintptr_t>(branch), reinterpret_cast<uintptr_t>(window), 0);
}
