// Writes plain records as a RenderWare model stream in the GTA3 or Vice
// City layout, then the zero padding that ends the file at a 2048-byte step.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "liberty/rwstream.h"

namespace rwstream {

// Triangle corners of the format are 16-bit.
constexpr size_t MAX_VERTICES = 0xFFFF;

// The file's bytes in the clump's mode; false with `error` when a geometry
// has more than MAX_VERTICES vertices or a table does not match its counts.
bool WriteModelStream(const Clump& clump, std::vector<uint8_t>& bytes, std::string& error);

// Payload size of a String holding `text` and at least one zero byte: the
// length rounded down to a multiple of 4, plus 4.
size_t StringPayloadSize(size_t length);

// Payload size of a texture's mask name of `length` characters: the length,
// plus the remainder of (length - 1) divided by 4, plus 1 (an odd length
// gives an odd size); 4 for no mask.
size_t MaskPayloadSize(size_t length);

}  // namespace rwstream
