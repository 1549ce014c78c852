// testdrive.qlf: imports and exports Test Drive 6 models, one object a file,
// and writes one file per object in a multiple-file export.
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "sdk/multiexport.h"
#include "testdrive/filter_calls.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "Test Drive 6 (*.dat)|*.dat|", "dat")

QL_FILTER_IMPORT(testdrive::kImport)
QL_FILTER_EXPORT(testdrive::kExport)

QL_EXPORT DWORD MultipleExportInfo(DWORD i) {
    return i == 0 ? ME_OPEN_FILE | ME_PER_OBJECT | ME_USE_SELECTION | ME_HIDE_OTHERS : 0;
}
QL_EXPORT const char* MultipleExportTitle(DWORD i) { return i == 0 ? "Test Drive 6 DAT" : nullptr; }
QL_EXPORT const char* MultipleExportHint(DWORD) { return "Select object(s) for exporting."; }
// The entry has no result; the word returned is 0.
QL_EXPORT DWORD MultipleExportTestDrive6DAT(CFile* file, tObject* object, CDirect3D*) {
    testdrive::WriteToOpenFile(file, object);
    return 0;
}
