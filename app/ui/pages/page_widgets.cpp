/*
 * Builds labels and three-state boxes whose object names carry their numeric ids, and reads and
 * sets the boxes' states.
 */
#include "ui/pages/page_widgets.h"

#include <QCheckBox>
#include <QLabel>

#include "ui/dialogs/service_dialog.h"

QLabel* PageStatic(const char* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::number(IDC_STATIC_TEXT));
    return l;
}

QCheckBox* PageThreeStateBox(int id, const char* text, QWidget* parent) {
    auto* b = new QCheckBox(QString::fromLatin1(text), parent);
    b->setObjectName(QString::number(id));
    b->setTristate(true);
    return b;
}

// Plain casts suffice because tThreeState numbers its states as Qt::CheckState does, with 1 for
// partially checked.
tThreeState BoxState(const QCheckBox* box) { return static_cast<tThreeState>(box->checkState()); }
void SetBoxState(QCheckBox* box, tThreeState state) { box->setCheckState(static_cast<Qt::CheckState>(state)); }
