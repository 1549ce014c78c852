// The local frames drawn in the views: three lines per object from its
// origin along its axes (X red, Y green, Z blue), 40 pixels long at any zoom.
#pragma once
#include <vector>

#include "dravel/objectset.h"
#include "fennick/d3ddevice.h"
#include "sdk/procparams.h"

namespace sightline {

constexpr DWORD kAxisOriginColour = 0x404040;
constexpr DWORD kAxisColours[3] = {0xFF0000, 0x00FF00, 0x0000FF};

// The line list (two vertices per line, engine coordinates) of the objects
// that show their frames in the view at the current level.
std::vector<D3DLVERTEX> AxisLines(const tObjectSet& set, const qlmViewDescriptor& view);

// The resident procedure: draws the lines on the engine's device.
DWORD DrawLocalAxes(tProcParams* p);

}  // namespace sightline
