/*
 * Shows the records held by the logic object in a combo box, with read-only details for the
 * selected one. The logic keeps the entries and the selection; the widgets are refilled from it. A
 * user's selection goes to logic_.Select and then refreshes the details, while a deletion
 * refreshes the whole list. OK ends the dialog with a record index, which is why cancelling gives
 * -1 here.
 */
#include "ui/dialogs/undata_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/prompt.h"
#include "sdk/requests.h"

using qlm::CServiceDialog;

CUnsupportedDataDlg::CUnsupportedDataDlg(const tDialogContext& context, tUnDataSet* set, const char* caption,
                                         int typeFilter, int browseMode)
    : CServiceDialog(context, IDD_UNSUPPORTED_DATA, "Unsupported Data Browser", "::/popups/undatabrowser.txt"),
      logic_(set, typeFilter, browseMode) {
    setWindowTitle(QStringLiteral("Unsupported Data browser"));
    auto* grid = new QGridLayout(this);
    list_ = new QComboBox(this);
    SetId(list_, IDC_UNDATA_LIST);
    grid->addWidget(list_, 0, 0, 1, 4);
    // Builds one label and read-only field per row. The labels share the static-text id, while
    // each field gets its own.
    auto field = [&](int id, const char* text, int row) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        SetId(label, IDC_STATIC_TEXT);
        auto* edit = new QLineEdit(this);
        SetId(edit, id);
        edit->setReadOnly(true);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    dataType_ = field(IDC_UNDATA_TYPE, "Data type:", 1);
    recordsType_ = field(IDC_UNDATA_RECORDS_TYPE, "Records type:", 2);
    total_ = field(IDC_UNDATA_TOTAL, "Total Records:", 3);
    delete_ = new QPushButton(QStringLiteral("Delete"), this);
    SetId(delete_, IDC_UNDATA_DELETE);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetId(ok, IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetId(cancel, IDCANCEL);
    grid->addWidget(delete_, 1, 3);
    grid->addWidget(ok, 2, 3);
    grid->addWidget(cancel, 3, 3);
    connect(list_, &QComboBox::currentIndexChanged, this, &CUnsupportedDataDlg::OnSelChange);
    connect(delete_, &QPushButton::clicked, this, &CUnsupportedDataDlg::OnDelete);
    connect(ok, &QPushButton::clicked, this, &CUnsupportedDataDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CUnsupportedDataDlg::reject);

    Translate();
    // Set after Translate, which may change the title, so the caller's caption wins. A null
    // caption gives an empty title.
    setWindowTitle(ToQString(caption));
    FillList();
}

void CUnsupportedDataDlg::FillList() {
    logic_.FillList();
    ShowList();
}

void CUnsupportedDataDlg::ShowList() {
    {
        // Refilling would otherwise emit currentIndexChanged: clear would reach OnSelChange with
        // -1 and the first addItem with 0, changing the logic's selection while it is being shown.
        const QSignalBlocker quiet(list_);
        list_->clear();
        for (const std::string& name : logic_.Entries()) list_->addItem(ToQString(name));
        list_->setCurrentIndex(logic_.Selection());
    }
    // The blocked signals did not refresh the details, so it is done here, also for an empty list.
    ShowDetails();
}

void CUnsupportedDataDlg::ShowDetails() {
    const tUnDataDetails d = logic_.Details();
    delete_->setEnabled(d.deleteEnabled);
    dataType_->setText(ToQString(d.dataType));
    recordsType_->setText(ToQString(d.recordsType));
    total_->setText(ToQString(d.totalRecords));
}

// An entry of -1, sent when the box has no current item, clears the selection and so empties the
// details.
void CUnsupportedDataDlg::OnSelChange(int entry) {
    logic_.Select(entry);
    ShowDetails();
}

void CUnsupportedDataDlg::OnDelete() {
    // The logic lists the records again itself and selects the first entry, so only the widgets
    // need refreshing.
    logic_.OnDelete();
    ShowList();
}

void CUnsupportedDataDlg::OnOK() { done(logic_.OnOK()); }

int RunUnsupportedDataDialog(const tDialogContext& context, tUnDataSet* set, const char* caption,
                             const int* typeFilter) {
    // The filter is read through the pointer below, so a null one ends here before a dialog is
    // built.
    if (!typeFilter) return IDCANCEL;
    CUnsupportedDataDlg dialog(context, set, caption, *typeFilter, 1);
    return platform::runDialog(UNSUPPORTED_DATA_DIALOG, &dialog, [&dialog] { return dialog.exec(); });
}
