// The one-click normals tools: Normalize, Flip, Calculate, Projection and By
// Gismo.  They set vertex normals and move nothing.
#pragma once
#include "dravel/object.h"
#include "dravel/objectset.h"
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

// The gismo index kept in the set's first scratch word; -1 when it names no
// object of the set.
long GismoIndex(const tObjectSet& set);
void SetGismoIndex(tObjectSet& set, long g);

DWORD NormalizeClick(tProcParams* params);
DWORD FlipClick(tProcParams* params);
DWORD CalculateClick(tProcParams* params);
DWORD ProjectionStart(tProcParams* params);
DWORD ProjectionClick(tProcParams* params);
DWORD ByGismoStart(tProcParams* params);
DWORD ByGismoLeave(tProcParams* params);
DWORD ByGismoClick(tProcParams* params);

}  // namespace reshaper
