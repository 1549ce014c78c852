// Writes plain records as a package: "PKG3", the geometry sections in
// order, the "shaders" section and the "offset" section.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "midtowntwo/pkg.h"

namespace pkg {

// False with `error` when a primitive has more vertices than a u16 index
// reaches, a name does not fit its length byte, or a shader record's data
// is neither 16 nor 68 bytes.
bool WritePackage(const File& file, std::vector<uint8_t>& bytes, std::string& error);

std::vector<uint8_t> WriteMtx(const Mtx& mtx);

}  // namespace pkg
