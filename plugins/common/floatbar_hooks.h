// The names a float bar's exports are checked against when compiling: the
// entries the host looks up (sdk's kFloatBarHooks and the three bar
// entries), and the export prefix of a bar's name.
#pragma once
#include <string_view>
#include "sdk/eventlists.h"
#include "sdk/procsset.h"

namespace toolcommon {

// The bit of hook `suffix` ("OnSceneRebuild": HM_SCENE_REBUILD), 0 for a
// name that is no hook.
constexpr DWORD FloatBarHookBit(std::string_view suffix) {
    for (const qlmHookName& hook : kFloatBarHooks)
        if (suffix == hook.suffix) return hook.mask;
    return 0;
}

// A hook, or "Activate", "Deactivate" or "OnUnloadFloatBar".
constexpr bool IsFloatBarEntry(std::string_view suffix) {
    return FloatBarHookBit(suffix) != 0 || suffix == ql_suffix::Activate || suffix == ql_suffix::Deactivate ||
           suffix == ql_suffix::OnUnloadFloatBar;
}

// Whether `prefix` is `name` without its blanks (space, tab) and dots: the
// prefix the host puts before the entries' suffixes.
constexpr bool IsExportPrefixOf(std::string_view prefix, std::string_view name) {
    size_t at = 0;
    for (char c : name) {
        if (c == ' ' || c == '\t' || c == '.') continue;
        if (at == prefix.size() || prefix[at] != c) return false;
        ++at;
    }
    return at == prefix.size() && !prefix.empty();
}

}  // namespace toolcommon
