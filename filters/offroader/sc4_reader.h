// Reads the side files one at a time, in the order of sc4::SideFile: the
// first two give the counts, every file must have exactly the length the
// counts ask for, and after the last one every vertex index and texture
// number is checked against the model.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "offroader/sc4.h"

namespace sc4 {

// Reads side file `which` into `model`; the message and cause when refused.
struct Refusal {
    std::string what, why;
};
std::optional<Refusal> ReadSideFile(SideFile which, std::span<const uint8_t> bytes, Model& model);

// After all six: vertex indices below the vertex count, texture numbers from 1.
std::optional<Refusal> CheckModel(const Model& model);

}  // namespace sc4
