// CUnsupportedDataDlg: the "Unsupported Data browser" over
// CUnsupportedDataLogic; its end code is the chosen record's index or -1.
#pragma once
#include "ui/dialogs/service_dialog.h"
#include "ui/dialogs/undata_logic.h"

class QComboBox;
class QLineEdit;
class QPushButton;

constexpr const char* UNSUPPORTED_DATA_DIALOG = "IDD_UNSUPPORTED_DATA";

class CUnsupportedDataDlg : public qlm::CServiceDialog {
    Q_OBJECT
public:
    CUnsupportedDataDlg(const tDialogContext& context, tUnDataSet* set, const char* caption, int typeFilter,
                        int browseMode = 1);

    qlm::CUnsupportedDataLogic& Logic() { return logic_; }
    QComboBox* List() const { return list_; }
    void OnSelChange(int entry);
    void OnDelete();
    void OnOK();

protected:
    int CancelCode() const override { return -1; }

private:
    void FillList();
    void ShowList();
    void ShowDetails();

    qlm::CUnsupportedDataLogic logic_;
    QComboBox* list_;
    QLineEdit* dataType_;
    QLineEdit* recordsType_;
    QLineEdit* total_;
    QPushButton* delete_;
};

// SR_UNSUPPORTED_DATA_DIALOG on the document's set: IDCANCEL without a type
// filter (no dialog), else the dialog's end code.
int RunUnsupportedDataDialog(const tDialogContext& context, tUnDataSet* set, const char* caption,
                             const int* typeFilter);
