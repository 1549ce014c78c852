// CEditStringDlg ("Edit dialog:") and CValueInputDlg ("Value Input dialog")
// over their logic classes.
#pragma once
#include "ui/dialogs/input_logic.h"
#include "ui/dialogs/service_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

constexpr const char* EDIT_STRING_DIALOG = "IDD_EDIT_STRING";
constexpr const char* VALUE_INPUT_DIALOG = "IDD_VALUE_INPUT";

class CEditStringDlg : public qlm::CServiceDialog {
    Q_OBJECT
public:
    CEditStringDlg(const tDialogContext& context, char* text, const char* prompt);
    qlm::CEditStringLogic& Logic() { return logic_; }
    QLineEdit* Edit() const { return edit_; }
    void OnOK();

private:
    qlm::CEditStringLogic logic_;
    QLineEdit* edit_;
};

class CValueInputDlg : public qlm::CServiceDialog {
    Q_OBJECT
public:
    CValueInputDlg(const tDialogContext& context, int* value, const char* prompt);
    qlm::CValueInputLogic& Logic() { return logic_; }
    QLineEdit* Edit() const { return edit_; }
    QCheckBox* Minus() const { return minus_; }
    void OnOK();

private:
    qlm::CValueInputLogic logic_;
    QLineEdit* edit_;
    QCheckBox* minus_;
};

// SR_INPUT_TEXT (a 64-byte buffer) and SR_INPUT_INT: IDCANCEL without a
// buffer (no dialog), else the dialog's end code.
int RunEditStringDialog(const tDialogContext& context, char* text, const char* prompt);
int RunValueInputDialog(const tDialogContext& context, int* value, const char* prompt);
