// The one-click normals tools: Normalize, Flip, Calculate, Projection and By
// Gismo.  They set vertex normals and move nothing.
#pragma once
#include "common/tool_edit.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "reshaper/logic/context.h"
#include "sdk/procparams.h"

namespace reshaper {

// Blends the switched components of the vertex normal toward the unit
// direction d by the fraction t, then normalises; a direction shorter than
// MINFLOAT leaves the vertex unchanged.
void BlendNormalToward(tNormalVertex* vertex, int x, int y, int z, float dx, float dy, float dz, float t);
// Points the chosen normals away from the global Axis (radial) or all along the
// mean offset of the chosen vertices from it (parallel), by `percent` %.
void ProjectNormalsFromAxis(tObject* object, int x, int y, int z, int marked, int selected, int parallel, int percent);
// Points the chosen normals away from the nearest vertex of the gismo.
void ProjectNormalsByGismo(tObject* object, const tObject* gismo, int x, int y, int z, int marked, int selected);
// The index of the gismo vertex nearest to p: the first one of the smallest
// distance; 0 for a gismo without vertices.
int NearestGismoVertex(const tObject& gismo, const tPOINT& p);

// The gismo chosen with Ctrl, kept by the plug-in (other tools' presses
// rewrite the set's scratch words): its index in `set`, -1 when none is
// chosen there; and forgetting it (tests).
int ChosenGismo(const tObjectSet& set);
void ForgetGismo();

// The five clicks' rows: refused at face and spline levels and in the UV
// Mapper view; each records its step (while undo is on) for every click.
// Normalize names its step by level.
constexpr toolcommon::tEditLevels kNormalsLevels =
    toolcommon::AllLevelsBut(LV_FACES, LV_SPLINES, LV_SPLINE_VERTICES).OutsideUvMapper();
const char* NormalizeUndoName(int level);
constexpr toolcommon::tEditUndo kNormalizeUndo = {.type = BT_NORMALS, .withDepth = true, .nameAt = NormalizeUndoName};
constexpr toolcommon::tEditUndo kFlipUndo = {.name = "Flipping normals", .type = BT_NORMALS, .withDepth = true};
constexpr toolcommon::tEditUndo kCalculateUndo = {.name = "Normals Calculation", .type = BT_NORMALS, .withDepth = true};
constexpr toolcommon::tEditUndo kProjectionUndo = {.name = "Normals Projection", .type = BT_NORMALS, .withDepth = true};
constexpr toolcommon::tEditUndo kByGismoUndo = {.name = "Normals By-Gismo", .type = BT_NORMALS, .withDepth = true};

toolcommon::tEditResult NormalizeClick(const tToolEvent& ev);
toolcommon::tEditResult FlipClick(const tToolEvent& ev);
toolcommon::tEditResult CalculateClick(const tToolEvent& ev);
DWORD ProjectionStart(tProcParams* params);
toolcommon::tEditResult ProjectionClick(const tToolEvent& ev);
DWORD ByGismoStart(tProcParams* params);
DWORD ByGismoLeave(tProcParams* params);
// A plain click without a chosen gismo says so (before the gate) and is
// refused: nothing changes and no step is recorded.
void ByGismoPrelude(const tToolEvent& ev);
bool ByGismoReady(const tToolEvent& ev);
constexpr toolcommon::tEditLevels kByGismoLevels = kNormalsLevels.When(ByGismoReady);
toolcommon::tEditResult ByGismoClick(const tToolEvent& ev);

}  // namespace reshaper
