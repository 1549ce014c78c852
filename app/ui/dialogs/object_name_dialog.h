// CObjectNameDlg: the "Define Object Name" dialog over CObjectNameLogic.
#pragma once
#include "ui/dialogs/object_name_logic.h"
#include "ui/dialogs/service_dialog.h"

class QLineEdit;
class tObjectSet;

// The name the dialog runs under in the prompt service.
constexpr const char* OBJECT_NAME_DIALOG = "IDD_OBJECT_NAME";

class CObjectNameDlg : public qlm::CServiceDialog {
    Q_OBJECT
public:
    CObjectNameDlg(const tDialogContext& context, tObjectSet* objectSet, char* name, int* horizontalSteps,
                   int* verticalSteps, size_t nameSize = OBJECT_NAME_DIALOG_SIZE, tObjectSet* suggestions = nullptr);

    qlm::CObjectNameLogic& Logic() { return logic_; }
    QLineEdit* NameEdit() const { return nameEdit_; }
    // Buttons 1021 and 1022.
    void OnOK();
    void OnReplace();

private:
    tObjectNameFields Fields() const;
    void Finish(int result, const tObjectNameFields& fields);

    qlm::CObjectNameLogic logic_;
    QLineEdit* nameEdit_;
    QLineEdit* horizontalEdit_;
    QLineEdit* verticalEdit_;
};

// SR_NAME_OBJECT: runs the dialog through the prompt service; its end code.
int RunObjectNameDialog(const tDialogContext& context, tObjectSet* objectSet, char* name, int* horizontalSteps,
                        int* verticalSteps, size_t nameSize = OBJECT_NAME_DIALOG_SIZE,
                        tObjectSet* suggestions = nullptr);
