// Discovery of the plug-in libraries: "*.ql?" in DedErovu/, Filters/ and
// Plugins/ below the program folder, in that order, each folder's files in
// case-insensitive name order.  Only the program folder is searched (never
// the current folder), sub-folders are neither listed as plug-ins nor probed,
// and every library is opened by its absolute path.
#pragma once
#include <string>
#include <vector>
#include "sdk/procparams.h"

class CPluginManager;
class IPluginProgress;

// The plug-in folders, relative to the program folder, in search order.
extern const char* const kPluginFolders[3];

// Whether a file name matches "*.ql?" (any case: "x.QLF" too).
bool IsPluginFileName(const std::string& name);

// The plug-in files of a folder in probing order; false when the folder
// cannot be listed.
bool ListPluginFiles(const std::string& folder, std::vector<std::string>& files);

// Lists and probes the three folders below the program folder (absolute,
// ending in '/'), showing the progress in `progress` (may be NULL).  A
// relative program folder is refused: nothing is probed.
void DiscoverPlugins(CPluginManager& manager, const std::string& programFolder, IPluginProgress* progress,
                     tProcParams* params = nullptr);
