// A city layout as one object: the vertices scaled down by 250, every
// polygon triangulated in the top view, normals from the faces; the
// material names become engine materials that no face uses.
#pragma once
#include <memory>
#include <string>

#include "citylayout/city_psd.h"

class tObject;
class CDirect3D;

namespace citylayout {

constexpr float kCityScale = 250.0f;

std::unique_ptr<tObject> BuildCityObject(const citypsd::CityFile& file, const std::string& name);
void AddCityMaterials(const citypsd::CityFile& file, CDirect3D& engine);

}  // namespace citylayout
