#include "polyloader/converter.h"

#include "dravel/object.h"

namespace polyloader {

Counts CountLightWaveObject(const LwoObject& object) {
    Counts c;
    for (const LwoLayer& layer : object.layers) {
        c.vertices += long(layer.points.size());
        c.polygons += long(layer.polygons.size());
        for (const LwoPolygon& p : layer.polygons)
            if (p.points.size() >= 3) c.triangles += long(p.points.size()) - 2;
    }
    return c;
}

std::unique_ptr<tObject> BuildSceneObject(const LwoObject& object, const std::string& name) {
    const Counts counts = CountLightWaveObject(object);
    auto result = std::make_unique<tObject>(name.c_str(), int(counts.vertices), int(counts.triangles));
    int v = 0, f = 0;
    for (const LwoLayer& layer : object.layers) {
        const int first = v;
        for (const LwoPoint& p : layer.points) {
            tNormalVertex& vertex = result->vertices.items[v++];
            vertex.position = tPOINT{p.position[0], p.position[1], p.position[2]};
        }
        for (const LwoPolygon& polygon : layer.polygons)
            for (size_t i = 1; i + 1 < polygon.points.size(); ++i)
                result->faces.items[f++].MakeFace(first + int(polygon.points[0]), first + int(polygon.points[i]),
                                                  first + int(polygon.points[i + 1]));
    }
    tPOINT max{}, min{};
    result->GetMaxMinPoints(&max, &min);
    return result;
}

}  // namespace polyloader
