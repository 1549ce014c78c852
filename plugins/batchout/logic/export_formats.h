// The multiple-export formats offered by the loaded format filters, and the
// objects (or hierarchy roots) a format lists for choosing.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "dravel/plugin.h"
#include "sdk/multiexport.h"

class tObjectSet;

namespace batchout {

struct tExportFormat {
    int pluginIndex = 0;
    DWORD flags = 0;
    std::string title;
    std::optional<std::string> hint;
    std::optional<std::string> mask;
};

// The host's plug-in array as request SR_GET_PLUGINS hands it out.
struct tPluginArray {
    sPlugin* plugins = nullptr;
    int count = 0;
    sPlugin* At(int i) const { return (plugins && i >= 0 && i < count) ? &plugins[i] : nullptr; }
};

tPluginArray GetPluginArray(tSystemRequest request);

// Preloads every export filter and collects its formats: the last plug-in's
// last format first.
std::vector<tExportFormat> CollectExportFormats(const tPluginArray& plugins);
// Gives back what CollectExportFormats preloaded.
void ReleaseExportPlugins(const tPluginArray& plugins);

// One entry of the object list: the name shown and the object behind it.
struct tListEntry {
    std::string name;
    int objectIndex = 0;
    bool chosen = false;
};

// The objects a format lists (empty without ME_USE_SELECTION and
// ME_PER_ROOT): every object but the UV-mapper object, with ME_PER_ROOT only
// those without a parent (request SR_HIER_GET_PARENT), sorted by name
// ignoring case as the sorted list box shows them, each chosen as the
// format's flags and the object's states say.
std::vector<tListEntry> ListObjects(DWORD flags, tObjectSet* set, tSystemRequest request);

// The filter's first extension: the cached extension list or its
// GetFilterExtension(0), cut at the first ';'.
std::string FirstExtension(sPlugin& plugin);

// The export name of a format's entry: "MultipleExport" + the title without
// blanks and dots.
std::string EntryName(const std::string& title);

}  // namespace batchout
