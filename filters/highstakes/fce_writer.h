// Writes records as a car file: the header, then the fourteen tables in
// their fixed order with no gaps (8248 + 152 V + 56 T bytes).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "highstakes/fce.h"

namespace fce {

// False with `error` when the car has more parts or dummies than the header
// holds, or a part's tables disagree with its vertex count.
bool WriteCarFile(const Car& car, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace fce
