// The format filters as the Import and Export dialogs see them: the type list
// built from the filters' masks, the filter behind a chosen type, the filter
// a file's extension names, and the export path with its extension fixed.
//
// A mask is one or more dialog pairs "description|pattern|"; an extension
// list holds lower-case extensions without the dot joined by ";*."
// ("abc;*.abd").  Extensions are matched whole and ignoring ASCII case: a
// file "model.ab" belongs to a list "ab", not to "abc".
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "sdk/types.h"

class CPluginManager;

// One filter of a dialog: its plug-in record and copies of its texts.
struct tFilterEntry {
    int record = -1;  // index in the plug-in manager
    std::string mask;
    std::string extensions;
};

// The first pair of the Import dialog's type list.
constexpr const char* kAllFormatsDescription = "All supported formats";

// The plug-ins whose kind bits include `kind` (SUP_IMPORT or SUP_EXPORT), in
// record order.
std::vector<tFilterEntry> CollectFilters(CPluginManager& plugins, DWORD kind);

// "All supported formats|*.<list 1>;*.<list 2>...|" followed by every mask
// and one more "|"; "" when there is no filter.
std::string BuildImportFilter(const std::vector<tFilterEntry>& filters);
// The masks one after another and one more "|"; "" when there is no filter.
std::string BuildExportFilter(const std::vector<tFilterEntry>& filters);

// The number of description/pattern pairs of a mask (its bars, halved).
int MaskPairCount(std::string_view mask);
// The position in `filters` of the filter whose mask holds dialog pair
// `pair`, the masks' pairs starting at `firstPair`; -1 when none does.
int FilterOfPair(const std::vector<tFilterEntry>& filters, int pair, int firstPair);

// The extensions of a list, in order, empty entries left out.
std::vector<std::string> SplitExtensionList(std::string_view list);
// Whether the list holds `extension` (no dot) as one whole entry.
bool ListHasExtension(std::string_view list, std::string_view extension);
// The positions in `filters` of the filters whose lists hold the extension
// of every path (none when a path has no extension).
std::vector<int> FiltersForFiles(const std::vector<tFilterEntry>& filters, const std::vector<std::string>& paths);

// The file an export to `path` writes: `path` itself when its extension is
// one of the list's; otherwise the path with the list's first extension put
// on its file name - replacing an extension of up to four characters
// ("scene.txt" -> "scene.abc"), else appended ("scene" -> "scene.abc",
// "scene.backup" -> "scene.backup.abc").  A dot in a folder name is never
// taken for an extension.  An empty list leaves the path as it is.
std::string FixExportPath(std::string_view path, std::string_view list);
