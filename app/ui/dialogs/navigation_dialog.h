// CObjectsNavigationDlg: the "Objects Navigation Dialog" over
// CObjectsNavigationLogic.  List row i shows logic row i (the list is filled
// in the logic's sorted order); marking is the list's selection.
#pragma once
#include "ui/dialogs/navigation_logic.h"
#include "ui/dialogs/service_dialog.h"

class QLabel;
class QListWidget;
class QPushButton;

constexpr const char* OBJECTS_NAVIGATION_DIALOG = "IDD_OBJECTS_NAVIGATION";

class CObjectsNavigationDlg : public qlm::CServiceDialog {
    Q_OBJECT
public:
    CObjectsNavigationDlg(const tDialogContext& context, tObjectSet* objectSet, const tNavigationSetup& setup);

    qlm::CObjectsNavigationLogic& Logic() { return logic_; }
    QListWidget* List() const { return list_; }
    // Button 0-3 (1021-1024).
    void OnButton(int button);

private:
    void ShowMarks();

    qlm::CObjectsNavigationLogic logic_;
    QListWidget* list_;
};

// SR_OBJECTS_DIALOG and the six object-list requests: runs the dialog.
int RunObjectsNavigationDialog(const tDialogContext& context, tObjectSet* objectSet, const tNavigationSetup& setup);
