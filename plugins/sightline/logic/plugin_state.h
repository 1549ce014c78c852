// What sightline keeps from its start to its close: the unit table, the
// Dummy Light records and the glow texture.
#pragma once
#include "fennick/blocks.h"
#include "sightline/logic/dummy_lights.h"
#include "sightline/logic/units.h"

namespace sightline {

struct SightlineState {
    UnitTable units;
    DummyLightList lights;
    tTextureBlock glow = {0, 0, nullptr, 0};
};

SightlineState& State();

}  // namespace sightline
