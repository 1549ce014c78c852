/*
 * Keeps request handlers in a vector sorted by code, where Add and Find share one binary search,
 * so the newest of equal codes is found first.
 */
#include "core/plugins/request_map.h"

#include <algorithm>

using qlm::CRequestMap;

namespace {
bool CodeLess(const CRequestMap::Entry& e, DWORD code) { return e.code < code; }
}  // namespace

void CRequestMap::Add(DWORD code, tSystemRequest handler) {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), code, CodeLess);
    entries_.insert(at, Entry{code, handler});
}

tSystemRequest CRequestMap::Find(DWORD code) const {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), code, CodeLess);
    // The search may stop at a larger code: with 3 and 7 stored, Find(5) lands on 7, hence the
    // comparison.
    return (at != entries_.end() && at->code == code) ? at->handler : nullptr;
}
