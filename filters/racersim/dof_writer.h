#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "racersim/dof.h"

namespace dof {

// The whole file: "DOF1" with "MATS", "GEOB" and "EDOF".  False with `error`
// for a block the format cannot hold (more than 65535 vertices, an index or
// material outside its table, a string longer than 65535 bytes).
bool WriteFile(const File& file, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace dof
