// "Export GEO settings": the kind of vehicle written and how texture names
// are written; the export runs in its Export button's handler, which ends
// the dialog with IDOK after a written file and with IDCANCEL otherwise.
#pragma once
#include "dravel_ui/plugin_dialog.h"
#include "filtercommon/runner.h"
#include "midtown/scene_adapter.h"

class QCheckBox;
class QLineEdit;

namespace midtown {

constexpr int IDD_GEO_EXPORT = 102;
constexpr const char* GEO_EXPORT_DIALOG = "IDD_GEO_EXPORT";
constexpr const char* GEO_EXPORT_BRANCH = "Filters\\GEO\\Export";

constexpr int IDC_DASHBOARD = 1007;
constexpr int IDC_TRAFFIC = 1009;
constexpr int IDC_TRAILER = 1026;
constexpr int IDC_COP = 1029;
constexpr int IDC_TRACK = 1030;
constexpr int IDC_REBUILD = 1011;
constexpr int IDC_FORCE_PATH = 1013;
constexpr int IDC_PATH = 1017;
constexpr int IDC_FORCE_MATTE = 1031;
constexpr int IDC_MATTE = 1021;
constexpr int IDC_FORCE_EXTENSION = 1015;
constexpr int IDC_EXTENSION = 1019;
constexpr int IDC_COMMA = 1023;

constexpr const char* GEO_DEFAULT_TEXTURE_FOLDER = "C:\\MIDTOWN\\TEXTURES\\";

class CGeoExportDlg : public CPluginDialog {
public:
    explicit CGeoExportDlg(const filterkit::Call& args);

    // The Export button: writes the file.
    void OnExport();
    // The options as the controls show them.
    ExportOptions Options() const;

private:
    filterkit::Call args_;
    QCheckBox *dashboard_, *traffic_, *trailer_, *cop_, *track_, *rebuild_;
    QCheckBox *forcePath_, *forceMatte_, *forceExtension_, *comma_;
    QLineEdit *path_, *matte_, *extension_;

    bool Export();
};

}  // namespace midtown
