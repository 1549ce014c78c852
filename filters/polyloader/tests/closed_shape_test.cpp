// A closed, lopsided box written in LightWave's own axes (left-handed) and
// imported through the filter: it comes in as the shape the file describes,
// facing out, with vertex normals that agree with its faces; libassimp's
// reading of the same file maps onto ours by a rotation.
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <array>
#include <cmath>
#include <vector>

#include "lwo_fixture.h"
#include "support/assimp_facing.h"
#include "support/filter_harness.h"
#include "support/mesh_facing.h"

using namespace lwotest;

namespace {

using Vec = qltest::Point3;

// The box's corners in the scene's axes (right-handed, y up): corner k has
// x, y and z from bits 0, 1 and 2 of k, each moved a little so that no turn
// or mirror of the axes maps the corners onto themselves.
std::vector<Vec> SceneCorners() {
    std::vector<Vec> corners;
    for (int k = 0; k < 8; ++k)
        corners.push_back({(k & 1 ? 2.0 : 0.0) + 0.03 * k, (k & 2 ? 1.0 : 0.0) + 0.011 * k * k,
                           (k & 4 ? 3.0 : 0.0) - 0.07 * k + 0.2});
    return corners;
}

// The file: points (x, y, -z) in LightWave's axes, every polygon's corners
// running clockwise seen from outside; five quads and two triangles.
Bytes LopsidedBox() {
    Bytes points;
    for (const Vec& p : SceneCorners()) points = Cat({points, BF(float(p[0])), BF(float(p[1])), BF(float(-p[2]))});
    const Bytes polygons =
        Cat({Id("FACE"), Polygon2({0, 2, 6, 4}), Polygon2({1, 5, 7, 3}), Polygon2({0, 4, 5, 1}), Polygon2({2, 3, 7, 6}),
             Polygon2({0, 1, 3, 2}), Polygon2({4, 6, 7}), Polygon2({4, 7, 5})});
    return Form("LWO2", Cat({Chunk("TAGS", Str("Default")),
                             Chunk("LAYR", Cat({B16(0), B16(0), BF(0), BF(0), BF(0), Str("Box")})),
                             Chunk("PNTS", points), Chunk("POLS", polygons),
                             Chunk("PTAG", Cat({Id("SURF"), B16(0), B16(0), B16(1), B16(0), B16(2), B16(0), B16(3),
                                                B16(0), B16(4), B16(0), B16(5), B16(0), B16(6), B16(0)})),
                             Chunk("SURF", Cat({Str("Default"), Str("")}))}));
}

struct Imported {
    qltest::TempFiles files;
    std::string path;
    qltest::FilterHost host{"polyloader.qlf"};
    const tObject* object = nullptr;
};

void Import(Imported& in) {
    in.path = in.files.write("box.lwo", LopsidedBox());
    ASSERT_EQ(in.host.importFile(in.path), 1u);
    ASSERT_EQ(in.host.scene().objects.count, 1);
    in.object = &in.host.scene().objects.objects[0];
    ASSERT_EQ(in.object->vertices.count, 8);
    ASSERT_EQ(in.object->faces.count, 12);
}

}  // namespace

TEST(LightWaveFacing, ALopsidedBoxComesInAsDescribedFacingOutWithNormals) {
    Imported in;
    Import(in);
    const tObject& o = *in.object;
    const std::vector<Vec> corners = SceneCorners();
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(qltest::NearPoint(
            {o.vertices.items[k].position.x, o.vertices.items[k].position.y, o.vertices.items[k].position.z},
            corners[size_t(k)]))
            << "corner " << k;
    // About 2 x 1 x 3, enclosed by faces that face out.
    EXPECT_GT(qltest::SignedVolume(o), 5.0);
    EXPECT_EQ(qltest::CornersAgainstTheirFaces(o), 0);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(VectLen(o.vertices.items[k].normal), 1.0f, 1e-5f) << k;
}

// assimp reads LightWave into its own right-handed axes with the front faces
// counter-clockwise: its points must map onto ours by a turn of the axes, not
// a mirror, and its faces must enclose the box facing out as well.
TEST(LightWaveFacing, AssimpsReadingMapsOntoOursByARotation) {
    Imported in;
    Import(in);
    const tObject& o = *in.object;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(in.path, 0);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    const qltest::ReaderFacing theirs = qltest::FacingOf(*scene);
    const double volume = theirs.volume;
    EXPECT_EQ(theirs.faces, 7u);
    EXPECT_GT(volume, 5.0);
    ASSERT_FALSE(theirs.points.empty());

    std::vector<Vec> ours;
    for (int k = 0; k < o.vertices.count; ++k)
        ours.push_back(
            {o.vertices.items[k].position.x, o.vertices.items[k].position.y, o.vertices.items[k].position.z});
    const std::vector<qltest::AxisMap> fits = qltest::AxisMapsOnto(theirs.points, ours);
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_EQ(fits[0].Determinant(), 1.0);
    // Our volume is theirs, but for the diagonals the two fans choose across
    // quads that are not quite flat.
    EXPECT_NEAR(qltest::SignedVolume(o), volume, 0.01 * volume);
}
