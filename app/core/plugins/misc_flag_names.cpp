/*
 * Turns a plug-in's newline-separated text into fixed-size name lines and gathers such blocks from
 * the loaded plug-ins behind the standard one.
 */
#include "core/plugins/misc_flag_names.h"

#include <cstring>
#include <string_view>

#include "core/plugins/plugin_manager.h"
#include "sdk/plugin.h"

tMiscFlagNames StandardMiscFlagNames() {
    tMiscFlagNames names;
    std::strncpy(names.lines[0], kStandardMiscFlagTitle, kMiscFlagNameSize - 1);
    return names;
}

bool ParseMiscFlagNames(const char* text, tMiscFlagNames& out) {
    if (!text) return false;
    // Only this view is searched, so a line whose "\n" lies beyond the limit counts as not ended
    // and the text is refused.
    const std::string_view all(text, strnlen(text, kMiscFlagTextLimit));
    tMiscFlagNames names;
    size_t start = 0;
    for (int line = 0; line < kMiscFlagLines; ++line) {
        const size_t end = all.find('\n', start);
        if (end == std::string_view::npos) return false;
        // A 70-character line is cut to 63; the zeroed slot supplies the terminating NUL that copy
        // does not write.
        const std::string_view piece = all.substr(start, end - start).substr(0, kMiscFlagNameSize - 1);
        piece.copy(names.lines[line], piece.size());
        start = end + 1;
    }
    // Assigned only after all lines parsed, so a failure halfway leaves the caller's block
    // untouched.
    out = names;
    return true;
}

std::vector<tMiscFlagNames> CollectMiscFlagNames(CPluginManager& plugins, tProcParams* params) {
    std::vector<tMiscFlagNames> blocks{StandardMiscFlagNames()};
    plugins.ForEachLoaded(SUP_MISCFLAGS, params, [&blocks](sPlugin& record) {
        auto meaning = reinterpret_cast<tIndexTextProc>(record.GetProc(ql_export::MiscellaneousFlagsMeaning));
        if (!meaning) return true;
        tMiscFlagNames names;
        for (int j = 0; j < CPluginManager::kEnumerationLimit && ParseMiscFlagNames(meaning(DWORD(j)), names); ++j)
            blocks.push_back(names);
        return true;
    });
    return blocks;
}
