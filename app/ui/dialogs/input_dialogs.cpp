/*
 * Puts widgets on the two input logic classes. Each constructor builds the grid, translates it and
 * then fills in the caller's prompt and preset; OK hands the typed text to the logic, which writes
 * to the caller's buffer or int and returns the end code passed to done. The Run functions keep
 * the dialog on the stack and start exec through platform::runDialog, so the caller's pointer has
 * to stay valid until they return.
 */
#include "ui/dialogs/input_dialogs.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "platform/prompt.h"
#include "sdk/requests.h"

using qlm::CServiceDialog;

namespace {

// The OK (1, default) and Cancel (2) buttons in a row of the grid.
void AddOkCancel(CServiceDialog* dialog, QGridLayout* grid, int row, int column, const std::function<void()>& onOK) {
    // Only OK reaches the logic; Cancel goes straight to reject, so the caller's data stays as it
    // was.
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QString::number(IDCANCEL));
    grid->addWidget(ok, row, column);
    grid->addWidget(cancel, row, column + 1);
    QObject::connect(ok, &QPushButton::clicked, dialog, onOK);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace

CEditStringDlg::CEditStringDlg(const tDialogContext& context, char* text, const char* prompt)
    : CServiceDialog(context, IDD_EDIT_STRING, "Edit dialog:", "::/popups/streditdlg.txt"), logic_(text, prompt) {
    setWindowTitle(QStringLiteral("Edit dialog:"));
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("Edit string in the field:"), this);
    SetId(label, IDC_INPUT_PROMPT);
    grid->addWidget(label, 0, 0, 1, 3);
    edit_ = new QLineEdit(this);
    SetId(edit_, IDC_STRING_EDIT);
    grid->addWidget(edit_, 1, 0, 1, 3);
    AddOkCancel(this, grid, 2, 1, [this] { OnOK(); });

    Translate();
    // The prompt and preset come after Translate so that they are the last texts set; without a
    // buffer the default label and the empty field remain.
    if (!logic_.HasBuffer()) return;
    // This limit counts characters while the buffer counts bytes, so OK can still shorten the
    // text: 40 letters of two bytes each are cut to 31, which is 62 bytes.
    edit_->setMaxLength(EDIT_STRING_MAX_CHARS);
    edit_->setText(ToQString(logic_.InitialText()));
    if (logic_.Prompt()) label->setText(ToQString(logic_.Prompt()));
}

void CEditStringDlg::OnOK() { done(logic_.OnOK(FromQString(edit_->text()))); }

CValueInputDlg::CValueInputDlg(const tDialogContext& context, int* value, const char* prompt)
    : CServiceDialog(context, IDD_VALUE_INPUT, "Value Input dialog", "::/popups/valueeditdlg.txt"),
      logic_(value, prompt) {
    setWindowTitle(QStringLiteral("Value Input dialog"));
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("Enter the value"), this);
    SetId(label, IDC_INPUT_PROMPT);
    grid->addWidget(label, 0, 0);
    minus_ = new QCheckBox(QStringLiteral("-"), this);
    SetId(minus_, IDC_VALUE_MINUS);
    grid->addWidget(minus_, 0, 1);
    edit_ = new QLineEdit(this);
    SetId(edit_, IDC_VALUE_EDIT);
    // Typed text is digits (a preset keeps its sign).
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this));
    grid->addWidget(edit_, 0, 2);
    AddOkCancel(this, grid, 0, 3, [this] { OnOK(); });

    Translate();
    if (!logic_.HasValue()) return;
    // A preset longer than the limit (the most negative int) stays whole.
    const QString preset = ToQString(logic_.InitialText());
    // The limit has to be in place before setText, which cuts to it: -2147483648 has 11
    // characters, so the limit becomes 11 instead of 10.
    edit_->setMaxLength(std::max<int>(VALUE_INPUT_MAX_CHARS, static_cast<int>(preset.size())));
    edit_->setText(preset);
    if (logic_.Prompt()) label->setText(ToQString(logic_.Prompt()));
}

void CValueInputDlg::OnOK() { done(logic_.OnOK(FromQString(edit_->text()), minus_->isChecked())); }

int RunEditStringDialog(const tDialogContext& context, char* text, const char* prompt) {
    if (!text) return IDCANCEL;
    CEditStringDlg dialog(context, text, prompt);
    return platform::runDialog(EDIT_STRING_DIALOG, &dialog, [&dialog] { return dialog.exec(); });
}

int RunValueInputDialog(const tDialogContext& context, int* value, const char* prompt) {
    if (!value) return IDCANCEL;
    CValueInputDlg dialog(context, value, prompt);
    return platform::runDialog(VALUE_INPUT_DIALOG, &dialog, [&dialog] { return dialog.exec(); });
}
