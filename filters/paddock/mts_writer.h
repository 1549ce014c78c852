// Writes plain records as an .mts file of one generation: the layout is
// contiguous, so every offset stored equals the running position counted
// from the first header byte.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "paddock/mts.h"

namespace mts {

// False with `error` when the records do not fit the format (a part with
// more vertices than its u16 numbers reach, or no material for a part).
bool WriteModel(const Model& model, Generation g, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace mts
