// The face-corner check every export runs before it reads corners.
#include <gtest/gtest.h>

#include <vector>

#include "dravel/object.h"
#include "filtercommon/face_corners.h"

namespace {

// Plain signed numbers, so a case can give a face a negative corner as well as one past the end.
struct Corners {
    int a = 0, b = 0, c = 0;
};

// An object of three vertices and the given faces.
tObject Triangles(const std::vector<Corners>& faces) {
    tObject o("o");
    // The vertices lie at x = 0, 1 and 2, so the corners 0 to 2 are inside and 3 is the first one
    // past the end.
    for (int k = 0; k < 3; ++k) o.vertices.AddVertex(tPOINT{float(k), 0, 0}, tPOINT{0, 0, 1});
    for (const Corners& f : faces) o.faces.AddFace(f.a, f.b, f.c);
    return o;
}

TEST(FaceCorners, EachFaceIsCheckedAndTheFirstOutsideIsNamed) {
    const struct Case {
        const char* name;
        std::vector<Corners> faces;
        std::vector<bool> inside;  // per face
        // The index of the lowest face with a corner outside, or -1 when there is none, as for an
        // object without faces.
        int first;
    } cases[] = {
        {"no faces", {}, {}, -1},
        {"every corner inside", {{0, 1, 2}, {2, 1, 0}}, {true, true}, -1},
        {"the last vertex is inside", {{2, 2, 2}}, {true}, -1},
        {"one past the last vertex", {{0, 1, 2}, {0, 3, 1}}, {true, false}, 1},
        {"a negative corner", {{-1, 1, 2}}, {false}, 0},
        {"the third corner alone", {{0, 1, 2}, {0, 1, 2}, {0, 1, 7}}, {true, true, false}, 2},
        {"two faces outside", {{0, 1, 2}, {9, 1, 2}, {0, -5, 2}}, {true, false, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tObject o = Triangles(c.faces);
        EXPECT_EQ(filterkit::FirstFaceOutside(o), c.first);
        // The faces after the first bad one are asked about too: in "two faces outside" the search
        // names face 1, yet face 2 must also be found outside.
        for (int f = 0; f < o.faces.count; ++f)
            EXPECT_EQ(filterkit::CornersInside(o, o.faces.items[f]), c.inside[size_t(f)]) << f;
    }
}

}  // namespace
