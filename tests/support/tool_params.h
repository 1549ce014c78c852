// The scene's parameter block pointed at the scene and at one event's view,
// mouse point and key flags, for calling a tool's handler directly.
#pragma once
#include "sdk/procparams.h"

class CScene;

namespace qltest {

tProcParams* PointParamsAtScene(CScene& scene, qlmViewDescriptor* view, POINT* mouse, int* keys);

}  // namespace qltest
