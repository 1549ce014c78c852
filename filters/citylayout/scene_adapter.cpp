/*
 * Builds the scene object from the reader's vertices and polygons while tallying the faces that
 * fail. BuildCityObject must place every vertex first, because the triangulation looks corners up
 * by index in the object and appends its faces there. LostFacesText then words the tally.
 * AddCityMaterials touches only the engine, so a caller can skip it for a city without faces.
 */
#include "citylayout/scene_adapter.h"

#include <cmath>
#include <string>
#include <vector>

#include "citylayout/triangulate.h"
#include "dravel/object.h"
#include "fennick/direct3d.h"

namespace citylayout {

namespace {

bool Finite(const tPOINT& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Indices outside the vertex list are skipped rather than read, so this can be asked about any
// polygon, even one the triangulation rejected.
bool HasNonFiniteCorner(const std::vector<int>& polygon, const tObject& object) {
    for (int i : polygon)
        if (i >= 0 && i < object.vertices.count && !Finite(object.vertices.items[i].position)) return true;
    return false;
}

}  // namespace

std::unique_ptr<tObject> BuildCityObject(const citypsd::CityFile& file, const std::string& name, LostFaces& lost) {
    // Clears counts left from an earlier city if the caller reuses the struct.
    lost = LostFaces{};
    auto object = std::make_unique<tObject>(name.c_str(), int(file.vertices.size()), 0);
    // File vertex i becomes object vertex i, so polygon indices need no translation. A coordinate
    // of 500 becomes 2.
    for (size_t i = 0; i < file.vertices.size(); ++i) {
        const auto& v = file.vertices[i];
        const tPOINT p{v[0] / kCityScale, v[1] / kCityScale, v[2] / kCityScale};
        object->vertices.items[i].MakeVertex(p, p);
    }
    for (const std::vector<int>& polygon : file.polygons) {
        // Tested before any cutting. 1025 distinct corners add 1023 to the lost faces.
        if (polygon.size() > kMaxPolygonCorners) {
            lost.faces += PolygonFaces(polygon, *object);
            ++lost.polygons;
            ++lost.tooManyCorners;
            continue;
        }
        // PolygonFaces expects two fewer faces than there are corners once neighbours at one place
        // are merged: corners 1, 4, 4, 5 should give 1. A quad that yields no face is 2 short;
        // faces already cut from a polygon stay in the object.
        const int missing = PolygonFaces(polygon, *object) - TriangulatePolygon(polygon, *object);
        if (missing <= 0) continue;
        lost.faces += missing;
        ++lost.polygons;
        if (HasNonFiniteCorner(polygon, *object)) ++lost.nonFinite;
    }
    // Normals come from the faces, so this has to follow the last polygon.
    object->vertices.MarkAll();
    object->UpdateNormals(1, 0);
    object->vertices.UnMarkAll();
    return object;
}

std::string LostFacesText(const LostFaces& lost) {
    // The empty string is the caller's sign that there is nothing to report.
    if (lost.faces == 0) return "";
    std::string text = std::to_string(lost.faces) + (lost.faces == 1 ? " face" : " faces") + " of " +
                       std::to_string(lost.polygons) + (lost.polygons == 1 ? " polygon" : " polygons") +
                       " could not be cut into triangles and " + (lost.faces == 1 ? "was" : "were") + " left out";
    // A polygon lost only because no further corner could be cut off has no reason here, so the
    // bracket may be missing or cover fewer polygons than the total.
    std::vector<std::string> why;
    if (lost.nonFinite > 0)
        why.push_back(std::to_string(lost.nonFinite) + (lost.nonFinite == 1 ? " polygon has" : " polygons have") +
                      " a corner whose position is not a number");
    if (lost.tooManyCorners > 0)
        why.push_back(std::to_string(lost.tooManyCorners) +
                      (lost.tooManyCorners == 1 ? " polygon has" : " polygons have") + " more than " +
                      std::to_string(kMaxPolygonCorners) + " corners");
    for (size_t i = 0; i < why.size(); ++i) text += (i == 0 ? " (" : "; ") + why[i];
    if (!why.empty()) text += ")";
    return text + ".";
}

void AddCityMaterials(const citypsd::CityFile& file, CDirect3D& engine) {
    for (const std::string& name : file.materials)
        engine.CreateMaterial({.specular = 1,
                               .power = 80,
                               .primary = name.c_str(),
                               .name = name.c_str(),
                               .flags = 3,
                               .alphaFunc = D3DCMP_NEVER});
}

}  // namespace citylayout
