// tourer.qlf: imports and exports the object files of V8 Challenge, STCC2
// and Rally Masters, one object a file, with a car body's damage overlay.
#include "filtercommon/probe.h"
#include "filtercommon/runner.h"
#include "tourer/filter_calls.h"

QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1, "V8C/STCC2/Rally Masters (*.xo)|*.xo|", "xo")

QL_FILTER_IMPORT(tourer::kImport)
QL_FILTER_EXPORT(tourer::kExport)
