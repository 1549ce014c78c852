// The render procedures of the two effects and their drawing on the
// engine's device.  Called with (NULL, NULL) each returns its identity word.
#pragma once
#include "ambience/logic/effects.h"
#include "sdk/types.h"
#include "sdk/viewdesc.h"

class tObject;
class tRenderDevice;

namespace ambience {

inline constexpr DWORD kSmokeIdentity = 32;
inline constexpr DWORD kHighlightIdentity = 38;

DWORD SmokeRender(tObject* object, qlmViewDescriptor* view);
DWORD HighlightRender(tObject* object, qlmViewDescriptor* view);

// The drawing itself, on a given device (the procedures above use the
// editor's engine).  The descriptor is read only.
void DrawSmoke(tRenderDevice& device, const tEffects& effects, const tSmokeMachine& m, const tObject& object,
               const qlmViewDescriptor& view);
void DrawHighlight(tRenderDevice& device, const tEffects& effects, const tHighlight& h, const tObject& object,
                   const qlmViewDescriptor& view);

}  // namespace ambience
