// The exports of scenelist.qlp: the float bar "Objects" with its hooks,
// handing over to the logic library.
#include "common/floatbar_exports.h"
#include "scenelist/logic/plugin_state.h"

QL_FLOATBAR_EXPORTS(scenelist, Objects, "Objects", "&View\\Float Bars",
                    "Objects controller: visibility, selection and name\n", SUP_TOOLS, OnSceneRebuild(RefillBar),
                    Activate(RefillBar))
