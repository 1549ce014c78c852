/*
 * Answers the command's load call with PR_MENU_ENABLED, ignoring the parameters.
 */
#include "texwrap/logic/procedures.h"

#include "sdk/results.h"

namespace texwrap {

DWORD RemapperOnLoad(tProcParams*) { return PR_MENU_ENABLED; }

}  // namespace texwrap
