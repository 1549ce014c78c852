// "Exporting properties": the kind of vehicle and the paintjobs written.
#pragma once
#include <string>
#include <vector>

#include "dravel_ui/plugin_dialog.h"
#include "midtowntwo/part_names.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace midtowntwo {

constexpr int IDD_PKG_EXPORT = 101;
constexpr const char* PKG_EXPORT_DIALOG = "IDD_PKG_EXPORT";
constexpr const char* PKG_EXPORT_BRANCH = "Filters\\PKG";

// Each control is tagged with one of these numbers through SetControlId, so they must stay
// distinct within the dialog.
constexpr int IDC_STANDARD = 1004;
constexpr int IDC_DASHBOARD = 1001;
constexpr int IDC_TRAILER = 1002;
constexpr int IDC_PAINTJOBS = 1006;
constexpr int IDC_REPLACE = 1007;
constexpr int IDC_WITH = 1008;
constexpr int IDC_ADD = 1009;
constexpr int IDC_REMOVE = 1010;
constexpr int IDC_SUFFIXES = 1005;
// OnAdd enforces this limit; the "_blue" present from the start counts, which leaves room for nine
// more.
constexpr int MAX_PAINTJOBS = 10;

class CPkgExportDlg : public CPluginDialog {
public:
    CPkgExportDlg(QWidget* parent, tSystemRequest request);

    // What the dialog ended with.
    VehicleType type = VehicleType::Standard;
    // Filled by OnExport whether or not paintjobs are ticked; `type`, by contrast, changes with
    // each click, even if the dialog is cancelled later.
    std::string replaceSuffix;
    std::vector<std::string> paintjobs;  // empty when 1006 is not ticked

    void OnType(VehicleType chosen);
    void OnPaintjobs();
    void OnAdd();
    void OnRemove();
    void Refresh();
    void OnExport();

private:
    // Qt's parent widgets own the controls; these pointers are never deleted here.
    QRadioButton *standard_, *dashboard_, *trailer_;
    QCheckBox* paintjobs_;
    QLineEdit *replace_, *with_;
    QPushButton *add_, *remove_;
    QListWidget* list_;
};

}  // namespace midtowntwo
