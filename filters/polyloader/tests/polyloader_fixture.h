// The files polyloader.qlf's tests build by hand, shared with the fuzz seeds.
#pragma once
#include <filesystem>
#include <initializer_list>
#include "lwo_fixture.h"
#include "polyloader/converter.h"
#include "polyloader/lwo_reader.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"

namespace polyloadertest {

using namespace lwotest;

// A unit quad at height y and a pentagon beside it.
inline Bytes QuadAndPentagonPoints(float y) {
    // Points 0 to 3 are the quad and 4 to 8 the pentagon, whose points 6 and 7 set the largest x
    // (4.5) and z (2) of the box.
    return Points(
        {{0, y, 0}, {1, y, 0}, {1, y, 1}, {0, y, 1}, {3, y, 0}, {4, y, 0}, {4.5f, y, 1}, {3.5f, y, 2}, {2.5f, y, 1}});
}

// Each layer's corners count from its own PNTS, so the second quad's 0 to 3 become scene vertices
// 9 to 12. The last word of the second LAYR is its parent, layer 0. The fans give 2 + 3 + 2 = 7
// triangles on 13 vertices.
inline Bytes TwoLayerLwo2() {
    return Form("LWO2", Cat({Chunk("TAGS", Str("Default")),
                             Chunk("LAYR", Cat({B16(0), B16(0), BF(0), BF(0), BF(0), Str("L1")})),
                             Chunk("PNTS", QuadAndPentagonPoints(0)),
                             Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 2, 3}), Polygon2({4, 5, 6, 7, 8})})),
                             Chunk("PTAG", Cat({Id("SURF"), B16(0), B16(0), B16(1), B16(0)})),
                             Chunk("LAYR", Cat({B16(1), B16(0), BF(0), BF(0), BF(0), Str("L2"), B16(0)})),
                             Chunk("PNTS", Points({{0, 5, 0}, {1, 5, 0}, {1, 5, 1}, {0, 5, 1}})),
                             Chunk("POLS", Cat({Id("FACE"), Polygon2({0, 1, 2, 3}, true)})),
                             Chunk("PTAG", Cat({Id("SURF"), B16(0), B16(0)}))}));
}

// LWOB polygons: count, 2-byte indices, a signed surface number.
inline Bytes PolygonB(std::initializer_list<uint16_t> corners, int16_t surface) {
    Bytes out = B16(uint16_t(corners.size()));
    for (uint16_t c : corners) out = Cat({out, B16(c)});
    // The cast keeps the bits of a negative surface: -1 is written FF FF.
    return Cat({out, B16(uint16_t(surface))});
}

// Surface numbers count from 1. The pentagon's -1 means surface 1 with detail polygons after it,
// so the word B16(1) counts the one triangle that follows; the loader lists it as a third polygon.
inline Bytes QuadPentagonLwob() {
    return Form("LWOB", Cat({Chunk("PNTS", QuadAndPentagonPoints(2)), Chunk("SRFS", Str("Default")),
                             Chunk("POLS", Cat({PolygonB({0, 1, 2, 3}, 1), PolygonB({4, 5, 6, 7, 8}, -1), B16(1),
                                                PolygonB({0, 1, 2}, 1)})),
                             Chunk("SURF", Cat({Str("Default"), Id("COLR"), B16(4), Bytes{200, 200, 200, 0}}))}));
}

using Tri = std::array<int, 3>;
// Keeps the table's face order and each face's corner order, so a comparison also catches a
// changed winding.
inline std::vector<Tri> Faces(const tObject& o) {
    std::vector<Tri> out;
    for (int i = 0; i < o.faces.count; ++i)
        out.push_back(
            {o.faces.items[i].vertexIndex[0], o.faces.items[i].vertexIndex[1], o.faces.items[i].vertexIndex[2]});
    return out;
}

}  // namespace polyloadertest
