// The text of a DirectX file ("xof 0302txt 0032") from its records: the
// Material blocks, then "Frame Main" with one Mesh (normals, material list,
// texture coordinates) per mesh.  Numbers are C-locale "%1.6f"; lines end in
// CRLF, as a Windows text-mode file.
#pragma once
#include <string>

#include "retained/xtext.h"

namespace xtext {

std::string WriteXText(const File& file);

}  // namespace xtext
