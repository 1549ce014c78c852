// "Import GEO settings": the options of a .geo import, the file's header
// counts and running counters; the import runs in its Import button's
// handler, which ends the dialog with IDOK after a finished import and with
// IDCANCEL after a refused one.
#pragma once
#include "dravel_ui/plugin_dialog.h"
#include "filtercommon/runner.h"

class QCheckBox;
class QLabel;

namespace midtown {

constexpr int IDD_GEO_IMPORT = 101;
constexpr const char* GEO_IMPORT_DIALOG = "IDD_GEO_IMPORT";
constexpr const char* GEO_IMPORT_BRANCH = "Filters\\GEO\\Import";

constexpr int IDC_IGNORE_PATH = 1006;
constexpr int IDC_IGNORE_FLAGS = 1008;
constexpr int IDC_IGNORE_USERPROPS = 1010;
constexpr int IDC_IGNORE_HIERARCHY = 1012;
// Counters of vertices, elements, materials, textures, groups, and the
// "of" texts after each.
constexpr int IDC_COUNTERS[5] = {1024, 1027, 1030, 1032, 1033};
constexpr int IDC_TOTALS[5] = {1014, 1016, 1018, 1020, 1022};

class CGeoImportDlg : public CPluginDialog {
public:
    explicit CGeoImportDlg(const filterkit::Call& args);

    // The Import button: reads the file and adds its objects.
    void OnImport();

    // Counter `kind` (order of IDC_COUNTERS) and its "of" text.
    void SetCounter(int kind, size_t value);
    void SetTotal(int kind, int total);

private:
    filterkit::Call args_;
    QCheckBox* ignorePath_;
    QCheckBox* ignoreFlags_;
    QCheckBox* ignoreUserprops_;
    QCheckBox* ignoreHierarchy_;
    QLabel* counters_[5];
    QLabel* totals_[5];

    bool Import();
};

}  // namespace midtown
