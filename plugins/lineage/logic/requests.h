// The requests 0x8020-0x802D (SR_HIER_*) that lineage serves over its link
// store.
//
// a2 and a3 are ignored; names are char* (NULL parent: none).  Strings
// handed out are strdup copies owned by the caller, who frees them with
// free() or hands them back where a request takes one.
#pragma once
#include <cstdint>
#include "sdk/procparams.h"
#include "sdk/requests.h"

namespace lineage {

class tLinkStore;

// Answers request `code` over `store` (0 for a code that is not lineage's).
uintptr_t Serve(tLinkStore& store, DWORD code, uintptr_t a4, uintptr_t a5);

// SystemRequestMap: 0 gives 0x8020, each code up to 0x802C the next one;
// *code is updated and the handler returned, NULL after 0x802D.
tSystemRequest NextRequest(DWORD* code);

}  // namespace lineage
