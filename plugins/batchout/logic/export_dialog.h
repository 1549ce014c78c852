// Dialog 101 "Multiple files export:": the format, the objects (or roots)
// to export and the target folder.  Its logic runs without being shown:
// tests fill its controls and call GoExport as "Go Export!" does.
#pragma once
#include <string>
#include <vector>
#include "batchout/logic/export_run.h"
#include "dravel_ui/plugin_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace batchout {

inline constexpr const char* kDialogName = "IDD_MULTIPLE_EXPORT";
inline constexpr const char* kDialogBranch = "DedErovu\\batchout\\Export Dialog";
inline constexpr const char* kNoDescription = "No description available";

enum : int {
    IDC_FORMAT = 1000,
    IDC_HINT = 1001,
    IDC_OBJECTS = 1002,
    IDC_SELECT_ALL = 1003,
    IDC_CLEAR = 1004,
    IDC_MASK = 1005,
    IDC_BROWSE = 1007,
    IDC_PATH = 1009,
};

class CExportDialog : public CPluginDialog {
public:
    // Collects the formats (preloading the export filters) and shows the
    // current folder; the filters are released when the dialog goes.
    CExportDialog(tProcParams* params, QWidget* parent);
    ~CExportDialog() override;

    const std::vector<tExportFormat>& Formats() const { return formats_; }
    const std::string& Folder() const { return folder_; }
    void SetFolder(const std::string& folder);

    // The combo's selection changed.
    void FormatChanged(int index);
    void SelectAllShown();
    void ClearSelection();
    void Browse();
    // "Go Export!": the run with what the controls hold (nothing without a
    // format).
    tExportReport GoExport();

private:
    tExportJob Job() const;

    tProcParams* params_;
    tPluginArray plugins_;
    std::vector<tExportFormat> formats_;
    std::string folder_;
    QComboBox* format_;
    QLabel* hint_;
    QLineEdit* mask_;
    QListWidget* objects_;
    QLineEdit* path_;
};

// ExportActivate: runs the dialog and, on "Go Export!", the export; a box
// names the files that could not be written.
DWORD RunExportCommand(tProcParams* params);

}  // namespace batchout
