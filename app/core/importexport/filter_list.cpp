/*
 * Turns the plug-ins' masks and extension lists into dialog filter strings, and dialog answers
 * back into filters. The entries from CollectFilters must be passed on in the same order to the
 * builders and to FilterOfPair, because a chosen type is recognised only by its position among the
 * concatenated masks.
 */
#include "core/importexport/filter_list.h"

#include <algorithm>
#include "core/plugins/plugin_manager.h"
#include "dravel/paths.h"

namespace {

constexpr std::string_view kListSeparator = ";*.";
// The longest extension an export replaces instead of keeping it as part of
// the file name.
constexpr size_t kReplacedExtensionLength = 4;

}  // namespace

std::vector<tFilterEntry> CollectFilters(CPluginManager& plugins, DWORD kind) {
    std::vector<tFilterEntry> filters;
    for (int i = 0; i < plugins.Count(); ++i) {
        const sPlugin* record = plugins.Plugin(i);
        if (!record || !(record->supports & kind)) continue;
        tFilterEntry entry;
        // Keeps the manager's index, which differs from the position in the result: if only
        // records 1 and 4 match, positions 0 and 1 hold them.
        entry.record = i;
        entry.mask = record->filterMask ? record->filterMask : "";
        entry.extensions = record->filterExtension ? record->filterExtension : "";
        filters.push_back(std::move(entry));
    }
    return filters;
}

// A list has no "*." before its first extension, so the opening text and the separator supply it:
// "abc;*.abd" and "xyz" join to "*.abc;*.abd;*.xyz". This leading pair takes index 0, so the
// filters' own pairs start at 1.
std::string BuildImportFilter(const std::vector<tFilterEntry>& filters) {
    if (filters.empty()) return {};
    std::string all = std::string(kAllFormatsDescription) + "|*.";
    std::string masks;
    for (size_t i = 0; i < filters.size(); ++i) {
        if (i > 0) all += kListSeparator;
        all += filters[i].extensions;
        masks += filters[i].mask;
    }
    return all + "|" + masks + "|";
}

std::string BuildExportFilter(const std::vector<tFilterEntry>& filters) {
    if (filters.empty()) return {};
    std::string masks;
    for (const tFilterEntry& f : filters) masks += f.mask;
    return masks + "|";
}

int MaskPairCount(std::string_view mask) { return static_cast<int>(std::count(mask.begin(), mask.end(), '|') / 2); }

// Walks the masks, giving each a range as long as its pair count. With firstPair 1 and masks of
// two and one pairs, the ranges are 1 to 2 and 3 to 3, so pair 3 yields position 1 and pair 0
// yields -1.
int FilterOfPair(const std::vector<tFilterEntry>& filters, int pair, int firstPair) {
    int first = firstPair;
    for (size_t i = 0; i < filters.size(); ++i) {
        const int count = MaskPairCount(filters[i].mask);
        if (pair >= first && pair < first + count) return static_cast<int>(i);
        first += count;
    }
    return -1;
}

std::vector<std::string> SplitExtensionList(std::string_view list) {
    std::vector<std::string> out;
    size_t start = 0;
    // After a trailing separator start equals the length; substr accepts that and gives an empty
    // item, which is dropped.
    while (start <= list.size()) {
        const size_t end = list.find(kListSeparator, start);
        const std::string_view item = list.substr(start, end == std::string_view::npos ? end : end - start);
        if (!item.empty()) out.emplace_back(item);
        if (end == std::string_view::npos) break;
        start = end + kListSeparator.size();
    }
    return out;
}

bool ListHasExtension(std::string_view list, std::string_view extension) {
    if (extension.empty()) return false;
    for (const std::string& item : SplitExtensionList(list))
        if (EqualsNoCase(item, extension)) return true;
    return false;
}

std::vector<int> FiltersForFiles(const std::vector<tFilterEntry>& filters, const std::vector<std::string>& paths) {
    std::vector<int> out;
    if (paths.empty()) return out;
    for (size_t i = 0; i < filters.size(); ++i) {
        // One filter must take the whole selection: files "a.abc" and "b.xyz" match only a filter
        // that lists both extensions.
        const bool all = std::all_of(paths.begin(), paths.end(), [&](const std::string& path) {
            return ListHasExtension(filters[i].extensions, GetExtension(path));
        });
        if (all) out.push_back(static_cast<int>(i));
    }
    return out;
}

std::string FixExportPath(std::string_view path, std::string_view list) {
    const std::string_view extension = GetExtension(path);
    if (ListHasExtension(list, extension)) return std::string(path);
    const std::vector<std::string> extensions = SplitExtensionList(list);
    // Without a file name there is nothing to extend; "folder/" would otherwise become
    // "folder/.abc".
    if (extensions.empty() || GetFileNamePart(path).empty()) return std::string(path);
    // A short unlisted ending counts as an extension even if meant as part of the name: with the
    // list "abc", "part.v2" becomes "part.abc".
    std::string fixed(extension.size() <= kReplacedExtensionLength ? RemoveExtension(path) : path);
    fixed += '.';
    fixed += extensions.front();
    return fixed;
}
