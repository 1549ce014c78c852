/*
 * Shows the material names in a list and ends with the code the logic object returns for the
 * chosen row. The constructor creates the controls with their ids, translates them, then applies
 * the logic's fields on top. The OK button and a double click both go through accept, while Cancel
 * takes the base class's reject.
 */
#include "ui/dialogs/select_material_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/prompt.h"
#include "sdk/requests.h"

using qlm::CServiceDialog;

CSelectMaterialDlg::CSelectMaterialDlg(const tDialogContext& context, const CDirect3D* engine, int* index,
                                       const char* prompt, const char* okText)
    : CServiceDialog(context, IDD_SELECT_MATERIAL, "Material Selector", nullptr),
      logic_(engine, index, prompt, okText) {
    setWindowTitle(QStringLiteral("Select Material"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromLatin1(kSelectMaterialPrompt), this);
    SetId(text, IDC_SELECT_MATERIAL_PROMPT);
    layout->addWidget(text);
    list_ = new QListWidget(this);
    SetId(list_, IDC_SELECT_MATERIAL_LIST);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetId(ok, IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetId(cancel, IDCANCEL);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CSelectMaterialDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelectMaterialDlg::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &CSelectMaterialDlg::accept);

    // Must follow the SetId calls, because controls are found by id. It must also precede the
    // caller's texts, which would otherwise be open to replacement, and the filling of the list,
    // so that material names are not offered for translation.
    Translate();
    const tSelectMaterialFields f = logic_.Init();
    if (!f.prompt.empty()) text->setText(ToQString(f.prompt));
    if (!f.okText.empty()) ok->setText(ToQString(f.okText));
    for (const std::string& name : f.names) list_->addItem(ToQString(name));
    // A selection of -1 leaves no row current.
    list_->setCurrentRow(f.selection);
}

// Replaces QDialog::accept, so the end code comes from the logic. With no current row, -1 is
// passed on.
void CSelectMaterialDlg::accept() { done(logic_.OnOK(list_->currentRow())); }

int RunSelectMaterialDialog(const tDialogContext& context, const CDirect3D* engine, int* index, const char* prompt,
                            const char* okText) {
    CSelectMaterialDlg dialog(context, engine, index, prompt, okText);
    return platform::runDialog(SELECT_MATERIAL_DIALOG, &dialog, [&dialog] { return dialog.exec(); });
}
