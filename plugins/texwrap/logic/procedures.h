// The texwrap procedure: the command "Remapper..." of "&Tools\&UV Mapping",
// with the handlers it exports (see common/tool_exports.h).  The plug-in
// answers its name and folder for any index, so exports.cpp answers them.
#pragma once
#include "common/tool_exports.h"

#define TEXWRAP_NAME "Remapper..."
#define TEXWRAP_FOLDER "&Tools\\&UV Mapping"

// clang-format off
#define TEXWRAP_PROCS(ROW, NS)                                                                                         \
    ROW(NS, Remapper, TEXWRAP_NAME, TEXWRAP_FOLDER, nullptr, toolcommon::tProcHelp{}, {},                              \
        OnLoad(RemapperOnLoad), Activate(RunRemapper))
// clang-format on

namespace texwrap {

// The command is always enabled.
DWORD RemapperOnLoad(tProcParams* params);

}  // namespace texwrap
