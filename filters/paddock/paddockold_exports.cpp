// paddockold.qlf: imports and exports F1 2001 models (MTS 4.01), one object
// per file, and writes one file per object in a multiple-file export.
#include "dravel/file.h"
#include "filtercommon/probe.h"
#include "paddock/filter_calls.h"
#include "sdk/multiexport.h"

QL_FILTER_PROBES(0x106F, SUP_IMPORT | SUP_EXPORT | SUP_MISCFLAGS, 1, "F1 2001 (*.mts)|*.mts|", "mts")

namespace {
constexpr paddock::FilterValues kValues{mts::Generation::V401,
                                        "This file is not a MTS 4.01 file and you can't import it with this plugin.\n\n"
                                        "Only F1-2001 MTS 4.01 files are supported.",
                                        false};
}  // namespace

// Import and export take everything particular to 4.01 from kValues: the generation, the text
// shown for a file of another kind, and the trailing switch.
QL_FILTER_IMPORT(paddock::Formats<kValues>::kImport)
QL_FILTER_EXPORT(paddock::Formats<kValues>::kExport)

QL_EXPORT const char* MiscellaneousFlagsMeaning(DWORD j) {
    // The last three lines name the flags that scene_adapter.cpp handles for 4.01 as AF_MISC1
    // (pivot kept at the origin), AF_MISC2 (steering wheel) and AF_MISC3 (track object). Keep
    // their order and meaning in step with that code.
    return j == 0 ? "Formula 1 2001 MTS filter\n\n\n\n\n\n\n\n\n"
                    "Fixed (no local) coordinates (Pivot point is 0/0/0)\n"
                    "Steering wheel (No detail reduction)\n"
                    "Track object (Auto MIP mapping)\n\n"
                  : nullptr;
}

QL_EXPORT DWORD MultipleExportInfo(DWORD i) {
    // Entry 0 is the one entry offered; a flag word of 0 and a null title answer any other index.
    return i == 0 ? ME_OPEN_FILE | ME_PER_OBJECT | ME_USE_SELECTION | ME_HIDE_OTHERS : 0;
}
QL_EXPORT const char* MultipleExportTitle(DWORD i) { return i == 0 ? "Formula One 2001 MTS" : nullptr; }
QL_EXPORT const char* MultipleExportHint(DWORD) { return "Select object(s) for exporting."; }
QL_EXPORT DWORD MultipleExportFormulaOne2001MTS(CFile* file, tObject* object, CDirect3D* engine) {
    return paddock::WriteToOpenFile(mts::Generation::V401, file, object, engine);
}
