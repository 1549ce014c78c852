// The five exports the host asks while probing a format filter.  A filter
// writes one line:
//   QL_FILTER_PROBES(QL_VERSION, SUP_IMPORT | SUP_EXPORT, 1,
//                    "Game files (*.ext)|*.ext|", "ext")
// The mask is one or more "description|pattern|" pairs; the extension list is
// lower case without the first "*." ("a" or "a;*.b").  The texts are static:
// the host copies them.
#pragma once
#include "sdk/plugin.h"
#include "sdk/version.h"

#define QL_FILTER_PROBES(version, kinds, dynamic, mask, extensions) \
    QL_EXPORT DWORD Capabilities(DWORD) { return (version); }       \
    QL_EXPORT DWORD Supports(DWORD) { return (kinds); }             \
    QL_EXPORT DWORD DynamicLoading(DWORD) { return (dynamic); }     \
    QL_EXPORT const char* GetFilterMask(DWORD) { return (mask); }   \
    QL_EXPORT const char* GetFilterExtension(DWORD) { return (extensions); }
