// The requests 0x8020-0x802D that lineage serves over its link store.
//
// a2 and a3 are ignored; names are char* (NULL parent: none).  Strings
// handed out are strdup copies owned by the caller, who frees them with
// free() or hands them back where a request takes one.
#pragma once
#include <cstdint>
#include "sdk/procparams.h"

namespace lineage {

class tLinkStore;

constexpr DWORD SR_HIER_SET_PARENT = 0x8020;
constexpr DWORD SR_HIER_UNLINK = 0x8021;
constexpr DWORD SR_HIER_NEXT_CHILD = 0x8022;
constexpr DWORD SR_HIER_GET_PARENT = 0x8023;
constexpr DWORD SR_HIER_IS_LEAF = 0x8024;
constexpr DWORD SR_HIER_COUNT_CHILDREN = 0x8025;
constexpr DWORD SR_HIER_COUNT_DESCENDANTS = 0x8026;
constexpr DWORD SR_HIER_RENAME_PARENT = 0x8027;
constexpr DWORD SR_HIER_RELINK = 0x8028;
constexpr DWORD SR_HIER_RESERVED_FIRST = 0x8029;
constexpr DWORD SR_HIER_RESERVED_LAST = 0x802B;
constexpr DWORD SR_HIER_IS_PARENT = 0x802C;
constexpr DWORD SR_HIER_IS_ANCESTOR = 0x802D;

// Answers request `code` over `store` (0 for a code that is not lineage's).
uintptr_t Serve(tLinkStore& store, DWORD code, uintptr_t a4, uintptr_t a5);

// SystemRequestMap: 0 gives 0x8020, each code up to 0x802C the next one;
// *code is updated and the handler returned, NULL after 0x802D.
tSystemRequest NextRequest(DWORD* code);

}  // namespace lineage
