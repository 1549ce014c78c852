// CSelectMaterialDlg: the "Select Material" dialog over CSelectMaterialLogic.
#pragma once
#include "ui/dialogs/select_material_logic.h"
#include "ui/dialogs/service_dialog.h"

class QListWidget;

constexpr const char* SELECT_MATERIAL_DIALOG = "IDD_SELECT_MATERIAL";

class CSelectMaterialDlg : public qlm::CServiceDialog {
    Q_OBJECT
public:
    CSelectMaterialDlg(const tDialogContext& context, const CDirect3D* engine, int* index, const char* prompt,
                       const char* okText);
    QListWidget* List() const { return list_; }
    void accept() override;

private:
    qlm::CSelectMaterialLogic logic_;
    QListWidget* list_;
};

// SR_PICK_MATERIAL: runs the dialog through the prompt service; its end code.
int RunSelectMaterialDialog(const tDialogContext& context, const CDirect3D* engine, int* index, const char* prompt,
                            const char* okText);
