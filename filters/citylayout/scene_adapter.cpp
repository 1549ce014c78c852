#include "citylayout/scene_adapter.h"

#include "citylayout/triangulate.h"
#include "dravel/object.h"
#include "fennick/direct3d.h"

namespace citylayout {

std::unique_ptr<tObject> BuildCityObject(const citypsd::CityFile& file, const std::string& name) {
    auto object = std::make_unique<tObject>(name.c_str(), int(file.vertices.size()), 0);
    for (size_t i = 0; i < file.vertices.size(); ++i) {
        const auto& v = file.vertices[i];
        const tPOINT p{v[0] / kCityScale, v[1] / kCityScale, v[2] / kCityScale};
        object->vertices.items[i].MakeVertex(p, p);
    }
    for (const std::vector<int>& polygon : file.polygons) TriangulatePolygon(polygon, *object);
    object->vertices.MarkAll();
    object->UpdateNormals(1, 0);
    object->vertices.UnMarkAll();
    return object;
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
