/*
 * Hands callers the QL_VERSION value this source was compiled with.
 */
#include "dravel/version.h"

DWORD GetQLVersion() { return QL_VERSION; }
