// The export run of "Go Export!": one call of the filter's entry per file,
// object, group or root, as the format's flags say, with the objects' states
// put back afterwards.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "batchout/logic/export_formats.h"

namespace batchout {

// The target file name of an object or group name: lower-cased, made one
// path component (separators and the like become '_'), with "." + ext
// appended unless its own extension already is ext.  Nothing when no usable
// name is left.
std::optional<std::string> MakeTargetName(std::string_view name, std::string_view ext);

struct tExportJob {
    sPlugin* plugin = nullptr;
    tExportFormat format;
    std::string folder;               // the target folder
    std::string mask;                 // group mode's name mask
    std::vector<tListEntry> entries;  // the list in its order, with the user's choice
};

struct tExportReport {
    int calls = 0;                    // entry calls made
    std::vector<std::string> failed;  // targets that could not be written
};

// Runs the export on params->objectSet.  The current folder is the target
// folder during the run and the one before it afterwards.
tExportReport RunExport(tProcParams* params, const tExportJob& job);

}  // namespace batchout
