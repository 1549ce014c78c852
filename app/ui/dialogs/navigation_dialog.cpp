/*
 * Connects list and button widgets to the navigation logic, which does the filtering, sorting and
 * acting. The constructor builds empty controls, gives the setup to the logic, and then fills the
 * widgets from the logic's rows and the setup's texts. After that, marks pass between the two
 * sides by row index alone, so the list must not be re-sorted or changed on its own.
 */
#include "ui/dialogs/navigation_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/prompt.h"

using qlm::CServiceDialog;

CObjectsNavigationDlg::CObjectsNavigationDlg(const tDialogContext& context, tObjectSet* objectSet,
                                             const tNavigationSetup& setup)
    : CServiceDialog(context, IDD_OBJECTS_NAVIGATION, "Objects Navigation Dialog", nullptr), logic_(objectSet) {
    setWindowTitle(QStringLiteral("Object Dialog: (Dinamic Title)"));
    auto* layout = new QVBoxLayout(this);
    auto* description = new QLabel(this);
    SetId(description, IDC_NAV_DESCRIPTION);
    description->setWordWrap(true);
    layout->addWidget(description);
    list_ = new QListWidget(this);
    SetId(list_, IDC_NAV_LIST);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(list_);

    // Left to right: 1021, 1023, 1024, 1022.
    auto* row = new QHBoxLayout;
    QPushButton* buttons[4] = {};
    // The value i is the button's member index and picks its id, text and action, while the loop
    // order only sets the place on screen. Button 1 comes last, so a request's buttons read OK,
    // All, None, Cancel.
    for (int i : {0, 2, 3, 1}) {
        auto* b = new QPushButton(this);
        SetId(b, IDC_NAV_BUTTON1 + i);
        if (i == 0) b->setDefault(true);
        connect(b, &QPushButton::clicked, this, [this, i] { OnButton(i); });
        row->addWidget(b);
        buttons[i] = b;
    }
    layout->addLayout(row);

    Translate();
    // Setup has to come before Init, which takes the filter and the preselection from it.
    logic_.Setup(setup);
    logic_.Init();
    for (const tNavigationRow& r : logic_.Rows()) list_->addItem(ToQString(r.name));
    ShowMarks();
    description->setText(ToQString(setup.description));
    setWindowTitle(ToQString(setup.caption));
    for (size_t i = 0; i < 4; ++i) buttons[i]->setText(ToQString(setup.buttonTexts[i]));
}

void CObjectsNavigationDlg::ShowMarks() {
    const auto& rows = logic_.Rows();
    for (int i = 0; i < list_->count() && static_cast<size_t>(i) < rows.size(); ++i)
        list_->item(i)->setSelected(rows[static_cast<size_t>(i)].marked);
}

void CObjectsNavigationDlg::OnButton(int button) {
    // The logic is not told of clicks in the list, so the whole selection is copied over before
    // the button acts.
    for (int i = 0; i < list_->count(); ++i) logic_.SetMarked(static_cast<size_t>(i), list_->item(i)->isSelected());
    const int result = logic_.Press(button);
    // Result 0 means All or None changed the logic's marks, which must now be shown. Another
    // result is the end code.
    if (result == 0)
        ShowMarks();
    else
        done(result);
}

int RunObjectsNavigationDialog(const tDialogContext& context, tObjectSet* objectSet, const tNavigationSetup& setup) {
    CObjectsNavigationDlg dialog(context, objectSet, setup);
    return platform::runDialog(OBJECTS_NAVIGATION_DIALOG, &dialog, [&dialog] { return dialog.exec(); });
}
