// racersim.qlf: imports and exports Racer DOF object files, one object a
// file, writes one file per object in a multiple-file export and registers
// the simulator's unit at start-up.
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "racersim/filter_calls.h"
#include "sdk/multiexport.h"
#include "sdk/procparams.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "Racer DOF files |*.dof|", "dof")

namespace {
constexpr DWORD kUnitRegister = 0x8001;
}  // namespace

QL_FILTER_IMPORT(racersim::kImport)
QL_FILTER_EXPORT(racersim::kExport)

QL_EXPORT DWORD PluginSafeLoad(tProcParams* p) {
    static const float kFactor = 1.06f;
    if (p && p->systemRequest)
        p->systemRequest(kUnitRegister, uintptr_t("meters"), uintptr_t("RACER meters"), uintptr_t(&kFactor), 0);
    return 0;
}

QL_EXPORT DWORD MultipleExportInfo(DWORD i) {
    return i == 0 ? ME_OPEN_FILE | ME_PER_OBJECT | ME_USE_SELECTION | ME_HIDE_OTHERS : 0;
}
QL_EXPORT const char* MultipleExportTitle(DWORD i) { return i == 0 ? "Racer DOF" : nullptr; }
QL_EXPORT const char* MultipleExportHint(DWORD) { return "Select object(s) for exporting."; }
QL_EXPORT DWORD MultipleExportRacerDOF(CFile* file, tObject* object, CDirect3D* engine) {
    return racersim::WriteToOpenFile(file, object, engine);
}
