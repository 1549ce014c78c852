// evolution.qlf: imports and exports the text models of 4x4 Evolution and
// 4x4 Evolution 2 (".smf"), turning the first game's paletted textures into
// Targa files on import.
#include "evolution/filter_calls.h"
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "4x4 Evolution 1,2 SMF files (*.smf)|*.smf|", "smf")

QL_FILTER_IMPORT(evolution::kImport)
QL_FILTER_EXPORT(evolution::kExport)
