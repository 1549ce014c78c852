// midtown.qlf: imports and exports Midtown Madness .geo models, each through
// its settings dialog.
#include "filtercommon/handover.h"
#include "filtercommon/probe.h"
#include "midtown/export_dialog.h"
#include "midtown/import_dialog.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "Midtown Madness ARTS (*.geo)|*.geo|", "geo")

namespace {

// The import's result after a finished import: not 1, so a batch of
// several files stops after the first.
constexpr DWORD kImported = 0x80000;

midtown::FilterArgs Args(const char* path, QWidget* frame, tObjectSet* objects, tUnDataSet* unrecognized,
                         CDirect3D* engine, tSystemRequest request, QLModule host, QLModule module) {
    return midtown::FilterArgs{CopyFilterPath(path), frame, objects, unrecognized, engine, request, host, module};
}

}  // namespace

QL_EXPORT DWORD Import(const char* path, QWidget* frame, tObjectSet* objects, tUnDataSet* unrecognized,
                       CDirect3D* engine, tSystemRequest request, QLModule host, QLModule module) {
    midtown::CGeoImportDlg dialog(Args(path, frame, objects, unrecognized, engine, request, host, module));
    return dialog.DoModal() == IDOK ? kImported : 0;
}

QL_EXPORT DWORD Export(const char* path, QWidget* frame, tObjectSet* objects, tUnDataSet* unrecognized,
                       CDirect3D* engine, tSystemRequest request, QLModule host, QLModule module) {
    midtown::CGeoExportDlg dialog(Args(path, frame, objects, unrecognized, engine, request, host, module));
    dialog.DoModal();
    return 0;
}
