/*
 * Collects an object name and two step counts, leaving every decision about them to the logic
 * object. The constructor builds the controls and fills them from the logic's Init. OK and Replace
 * take the same path: read the edits into a fields record, pass it to the logic, then let Finish
 * close the dialog or return the user to the name.
 */
#include "ui/dialogs/object_name_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "platform/prompt.h"
#include "sdk/requests.h"

using qlm::CServiceDialog;

CObjectNameDlg::CObjectNameDlg(const tDialogContext& context, tObjectSet* objectSet, char* name, int* horizontalSteps,
                               int* verticalSteps, size_t nameSize, tObjectSet* suggestions)
    : CServiceDialog(context, IDD_OBJECT_NAME, "Define Object Name", nullptr),
      logic_(objectSet, name, horizontalSteps, verticalSteps, nameSize, suggestions) {
    setWindowTitle(QStringLiteral("Define Object Name"));
    auto* grid = new QGridLayout(this);
    auto* rule = new QLabel(QStringLiteral("Enter an object name below, according to the rule:\n"
                                           "Different objects can't have the same names."),
                            this);
    SetId(rule, IDC_STATIC_TEXT);
    grid->addWidget(rule, 0, 0, 1, 4);
    nameEdit_ = new QLineEdit(this);
    SetId(nameEdit_, IDC_OBJECT_NAME_EDIT);
    // Set before the name from Init is filled in, because QLineEdit also cuts text set by code to
    // this length.
    nameEdit_->setMaxLength(static_cast<int>(logic_.NameLimit()));
    grid->addWidget(nameEdit_, 1, 0, 1, 4);
    auto* steps = new QLabel(
        QStringLiteral("Creation of some surfaces requires a definition of\nHorisontal and Vertical steps"), this);
    SetId(steps, IDC_STATIC_TEXT);
    grid->addWidget(steps, 2, 0, 1, 4);

    // Lets only digits be typed, so no sign or decimal point, but an empty edit is accepted too.
    // Both edits share this validator; setValidator takes no ownership, so the dialog is its
    // parent.
    const auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // Each call fills two grid columns, the label in the given one and the edit in the next: 0 and
    // 1, then 2 and 3. That is why the other rows span four columns.
    auto stepEdit = [&](int id, const char* label, int column) {
        auto* text = new QLabel(QString::fromLatin1(label), this);
        SetId(text, IDC_STATIC_TEXT);
        auto* edit = new QLineEdit(this);
        SetId(edit, id);
        edit->setValidator(digits);
        grid->addWidget(text, 3, column);
        grid->addWidget(edit, 3, column + 1);
        return edit;
    };
    horizontalEdit_ = stepEdit(IDC_HORIZONTAL_STEPS, "Horisontal Steps:", 0);
    verticalEdit_ = stepEdit(IDC_VERTICAL_STEPS, "Vertical Steps:", 2);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetId(ok, IDC_OBJECT_NAME_OK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetId(cancel, IDCANCEL);
    auto* replace = new QPushButton(QStringLiteral("Replace Old Object"), this);
    SetId(replace, IDC_REPLACE_OLD_OBJECT);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(replace);
    grid->addLayout(buttons, 4, 0, 1, 4);
    connect(ok, &QPushButton::clicked, this, &CObjectNameDlg::OnOK);
    connect(replace, &QPushButton::clicked, this, &CObjectNameDlg::OnReplace);
    // Cancel goes straight to reject and does not ask the logic.
    connect(cancel, &QPushButton::clicked, this, &CObjectNameDlg::reject);

    Translate();
    // Init supplies both the starting texts and which edits can be changed. Its values go in after
    // Translate, so they are what the edits show at the start.
    const tObjectNameFields f = logic_.Init();
    nameEdit_->setText(ToQString(f.name));
    nameEdit_->setEnabled(f.nameEnabled);
    horizontalEdit_->setText(ToQString(f.horizontal));
    horizontalEdit_->setEnabled(f.horizontalEnabled);
    verticalEdit_->setText(ToQString(f.vertical));
    verticalEdit_->setEnabled(f.verticalEnabled);
}

// Copies the three texts only; the enabled flags keep the defaults of the record.
tObjectNameFields CObjectNameDlg::Fields() const {
    tObjectNameFields f;
    f.name = FromQString(nameEdit_->text());
    f.horizontal = FromQString(horizontalEdit_->text());
    f.vertical = FromQString(verticalEdit_->text());
    return f;
}

// For a result other than IDOK the dialog stays open, shows the name held in the fields and puts
// the focus there. The step edits keep what the user typed.
void CObjectNameDlg::Finish(int result, const tObjectNameFields& fields) {
    if (result == IDOK) {
        done(IDOK);
        return;
    }
    nameEdit_->setText(ToQString(fields.name));
    nameEdit_->setFocus();
}

void CObjectNameDlg::OnOK() {
    tObjectNameFields f = Fields();
    // Finish takes the record by reference, so it sees any change the logic makes to it, whichever
    // argument is evaluated first.
    Finish(logic_.OnOK(f), f);
}

void CObjectNameDlg::OnReplace() {
    tObjectNameFields f = Fields();
    Finish(logic_.OnReplace(f), f);
}

// The logic is given the caller's pointers themselves, so what they point to must outlive this
// modal call.
int RunObjectNameDialog(const tDialogContext& context, tObjectSet* objectSet, char* name, int* horizontalSteps,
                        int* verticalSteps, size_t nameSize, tObjectSet* suggestions) {
    CObjectNameDlg dialog(context, objectSet, name, horizontalSteps, verticalSteps, nameSize, suggestions);
    return platform::runDialog(OBJECT_NAME_DIALOG, &dialog, [&dialog] { return dialog.exec(); });
}
