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

// The faces the polygons would give that could not be cut: in how many
// polygons, and how many of those have a corner whose position is not a
// finite number.
struct LostFaces {
    int faces = 0;
    int polygons = 0;
    int nonFinite = 0;
    int tooManyCorners = 0;  // polygons of more than kMaxPolygonCorners
};

// A polygon of the format has at most this many corners; a longer one is
// left out (its faces counted), as cutting it would cost time that grows
// with the square of its corners.
inline constexpr size_t kMaxPolygonCorners = 1024;

std::unique_ptr<tObject> BuildCityObject(const citypsd::CityFile& file, const std::string& name, LostFaces& lost);

// The message's reason for faces left out ("" when none were).
std::string LostFacesText(const LostFaces& lost);
void AddCityMaterials(const citypsd::CityFile& file, CDirect3D& engine);

}  // namespace citylayout
