// The scene adapter of tocathree on records built in code.
#include <gtest/gtest.h>

#include "dravel/math.h"
#include "dravel/object.h"
#include "tocathree/scene_adapter.h"

namespace {

p3d::Mesh Strip(std::vector<uint16_t> indices, std::vector<p3d::StripGroup> groups) {
    p3d::Mesh mesh;
    mesh.flags = 0xABCDEF10;
    SetIdentityMatrix(mesh.world);
    mesh.vertices.resize(4);
    mesh.indices = std::move(indices);
    mesh.groups = std::move(groups);
    return mesh;
}

}  // namespace

TEST(TocathreeAdapter, GroupsFindTheirMaterialByTextureNameOrUseMaterialZero) {
    const std::vector<std::string> textures = {"wheel", "body"};
    const std::vector<int> materials = {4, 7};
    const p3d::Mesh mesh =
        Strip({0, 1, 2, 3, 0, 1, 2, 0, 1}, {{"body", 0, 3}, {"glass", 3, 3}, {"", 6, 3}, {"wheel", 0, 2}});
    const tObject o = tocathree::BuildMeshObject(mesh, textures, materials);
    EXPECT_STREQ(o.name, "ABCDEF10");
    EXPECT_FALSE(o.Hidden());  // neither of the flags' two low bits
    // A group of two indices makes no triangle.
    ASSERT_EQ(o.faces.count, 3);
    EXPECT_EQ(o.faces.items[0].materialIndex, 7);
    EXPECT_EQ(o.faces.items[1].materialIndex, 0);  // a name the directory does not hold
    EXPECT_EQ(o.faces.items[2].materialIndex, 0);  // untextured
    EXPECT_EQ(o.faces.items[1].vertexIndex[0], 3);
}
