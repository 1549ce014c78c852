// A LightWave object (LWO2 or the older LWOB form) as the loader keeps it:
// layers with their points and polygons, and the tag strings.  Surfaces,
// clips, envelopes and vertex maps are checked to lie inside their chunks
// and not kept.  The polygons of a layer share one corner array; the lists
// of every layer come from one arena (filtercommon/list_arena.h).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <memory>

#include "filtercommon/list_arena.h"

struct LwoPoint {
    float position[3] = {0, 0, 0};
};

struct LwoPolygon {
    uint32_t type = 0;   // the polygon chunk's type ID ("FACE" for LWOB)
    uint16_t flags = 0;  // upper six bits of the vertex count word
    // The polygon's corners: cornerCount point indices (a count word holds
    // at most 65,535) from firstCorner on in the layer's corner array.
    uint16_t cornerCount = 0;
    uint32_t firstCorner = 0;
    int32_t surface = -1;  // tag index (LWOB: surface number - 1); -1 none
    int32_t part = -1;     // tag index
    int32_t smoothingGroup = 0;
    float normal[3] = {0, 0, 0};
};

struct LwoLayer {
    uint16_t number = 0;
    uint16_t flags = 0;
    float pivot[3] = {0, 0, 0};
    std::string name;
    int32_t parent = -1;
    float bbox[6] = {0, 0, 0, 0, 0, 0};  // min x, y, z, max x, y, z
    filterkit::List<LwoPoint> points;
    // Every polygon with its tags and normal; empty when only the corners
    // were read (LwoPolygons::CornersOnly).
    filterkit::List<LwoPolygon> polygons;
    filterkit::List<uint32_t> corners;       // indices into the layer's points, polygon after polygon
    filterkit::List<uint16_t> cornerCounts;  // each polygon's corners in that array, in order
    long triangles = 0;                      // the polygons' fans: corners - 2 for each of three or more
    // Where the latest PNTS and POLS chunks began adding.
    uint32_t firstPoint = 0;
    uint32_t firstPolygon = 0;

    LwoLayer() = default;
    // A layer whose lists come from `arena`.
    explicit LwoLayer(const std::shared_ptr<filterkit::ListArena>& arena)
        : points(filterkit::ListAllocator<LwoPoint>(arena)),
          polygons(filterkit::ListAllocator<LwoPolygon>(arena)),
          corners(filterkit::ListAllocator<uint32_t>(arena)),
          cornerCounts(filterkit::ListAllocator<uint16_t>(arena)) {}

    // The polygons read, kept whole or not.
    size_t PolygonCount() const { return cornerCounts.size(); }

    // The point indices of one of the layer's polygons.
    std::span<const uint32_t> Corners(const LwoPolygon& polygon) const {
        return {corners.data() + polygon.firstCorner, polygon.cornerCount};
    }
};

struct LwoObject {
    std::vector<LwoLayer> layers;
    std::vector<std::string> tags;
};

constexpr uint32_t LwoId(const char (&id)[5]) {
    return uint32_t(uint8_t(id[0])) << 24 | uint32_t(uint8_t(id[1])) << 16 | uint32_t(uint8_t(id[2])) << 8 |
           uint32_t(uint8_t(id[3]));
}
