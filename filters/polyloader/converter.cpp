/*
 * Sizes the scene object's vertex and face tables from the layers' totals, then fills them through
 * running pointers with no bounds check, so the totals must match what the loops write.
 */
#include "polyloader/converter.h"

#include <new>

#include "dravel/object.h"
#include "dravel/table_room.h"

namespace polyloader {

Counts CountLightWaveObject(const LwoObject& object) {
    Counts c;
    for (const LwoLayer& layer : object.layers) {
        c.vertices += long(layer.points.size());
        c.polygons += long(layer.PolygonCount());
        c.triangles += layer.triangles;
    }
    return c;
}

std::unique_ptr<tObject> BuildSceneObject(const LwoObject& object, const std::string& name) {
    const Counts counts = CountLightWaveObject(object);
    auto result = std::make_unique<tObject>(name.c_str());
    // Each element is written once, whole: a default one with its position
    // or corners.
    InitForOverwrite(result->vertices, int(counts.vertices));
    InitForOverwrite(result->faces, int(counts.triangles));
    tNormalVertex* vertex = result->vertices.items;
    tFace* face = result->faces.items;
    int first = 0;
    for (const LwoLayer& layer : object.layers) {
        for (const LwoPoint& p : layer.points)
            (new (vertex++) tNormalVertex)->position = tPOINT{p.position[0], p.position[1], -p.position[2]};
        // The polygons' corners lie one after the other in the array.
        const uint32_t* c = layer.corners.data();
        for (const uint16_t count : layer.cornerCounts) {
            // A count of 5 gives i = 1, 2, 3: corners (0,1,2), (0,2,3), (0,3,4). Counts below 3
            // give nothing, as in the reader's triangle tally.
            for (uint32_t i = 1; i + 1 < count; ++i)
                (new (face++) tFace)->MakeFace(first + int(c[0]), first + int(c[i]), first + int(c[i + 1]));
            // Points and lines are stepped over too, as their corners also lie in the array.
            c += count;
        }
        // Corner indices start at 0 in each layer; after a layer of 8 points, the next one's index
        // 0 becomes vertex 8.
        first += int(layer.points.size());
    }
    result->UpdateBox();
    result->UpdateNormals();
    return result;
}

}  // namespace polyloader
