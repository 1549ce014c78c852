// The program's version word (QL_VERSION, sdk/version.h) and its gate.
//
// A plug-in's Capabilities word W is refused only when the program's high half
// is above W's and at the same time the program's low half is below W's.
// The program uses the word its plug-ins are built against, QL_VERSION: the
// plug-ins' QL_VERSION, the older filters' 0x107A and 0x106F, a word 0 (no
// Capabilities) and a filter returning GetQLVersion() itself all pass.
#pragma once
#include "sdk/types.h"
#include "sdk/version.h"

QL_API DWORD GetQLVersion();

// The gate above: true when a library with Capabilities word `word` may be
// loaded by a program of version `program`.
inline bool IsVersionAccepted(DWORD word, DWORD program = QL_VERSION) {
    const bool newerGeneration = (program >> 16) > (word >> 16);
    const bool olderRevision = (program & 0xFFFF) < (word & 0xFFFF);
    return !(newerGeneration && olderRevision);
}
