// midtown.qlf: imports and exports Midtown Madness .geo models, each through
// its settings dialog.
#include <string>
#include <vector>

#include "filtercommon/message.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "midtown/export_dialog.h"
#include "midtown/import_dialog.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "Midtown Madness ARTS (*.geo)|*.geo|", "geo")

namespace {

using filterkit::Call;

// The import's result after a finished import: not 1, so a batch of
// several files stops after the first.
constexpr DWORD kImported = 0x80000;

// The dialogs read and write the file themselves, in their buttons'
// handlers.
DWORD ImportThroughTheDialog(const Call& call, filterkit::OwnFiles&) {
    midtown::CGeoImportDlg dialog(call);
    return dialog.DoModal() == IDOK ? kImported : 0;
}

bool ExportThroughTheDialog(const Call& call, std::vector<uint8_t>&, std::string&) {
    midtown::CGeoExportDlg dialog(call);
    dialog.DoModal();
    return true;
}

bool NoBytes(const Call&, const std::vector<uint8_t>&, std::vector<uint8_t>&, std::string&) { return true; }

const filterkit::ImportFormat<filterkit::OwnFiles> kImport{
    .needs = filterkit::Needs::nothing,
    .toScene = ImportThroughTheDialog,
};

const filterkit::ExportFormat<std::vector<uint8_t>> kExport{
    .needs = filterkit::Needs::nothing,
    .fromScene = ExportThroughTheDialog,
    .write = NoBytes,
    .writesFile = false,
};

}  // namespace

QL_FILTER_IMPORT(kImport)
QL_FILTER_EXPORT(kExport)
