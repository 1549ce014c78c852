// Polygon blocks in the shape of the game's files: the usual block of two
// index rows, read by the fixed layout, and the block of one index row (a
// car's decal parts), read by the rows its control words name.
#include <gtest/gtest.h>

#include "crp_fixture.h"
#include "unleashed/crp_reader.h"

using namespace crptest;

namespace {

crp::ReadResult Read(const Bytes& bytes) {
    crp::Dump dump;
    return crp::ReadCrp(bytes, "car.crp", dump);
}

std::vector<uint32_t> Corners(const crp::Mesh& m) {
    std::vector<uint32_t> corners;
    for (const crp::Face& f : m.faces) corners.insert(corners.end(), f.corner, f.corner + 3);
    return corners;
}

// SimplePart's UV i is (i / 10, 1 - i / 10): the u of each corner, times 10.
std::vector<int> UvNumbers(const crp::Mesh& m) {
    std::vector<int> uvs;
    for (const crp::Face& f : m.faces)
        for (float u : f.u) uvs.push_back(int(u * 10 + 0.5f));
    return uvs;
}

}  // namespace

TEST(CrpBlockRows, TheUsualTwoRowBlockReadsItsTablesAndVertexBase) {
    // Vertex rows at byte 16: vertex base 1.
    const Entry block = TwoRowBlock(1, 0, 0, {0, 1, 2, 2, 1, 0}, {4, 3, 2, 1, 0, 0}, 16);
    ASSERT_EQ(block.data.size(), 128u + 12u);
    const crp::ReadResult r = Read(BuildCrp({Article{PartWithBlock(1, 0, 5, block)}}));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.file.meshes.size(), 1u);
    EXPECT_EQ(Corners(r.file.meshes[0]), (std::vector<uint32_t>{1, 2, 3, 3, 2, 1}));
    EXPECT_EQ(UvNumbers(r.file.meshes[0]), (std::vector<int>{4, 3, 2, 1, 0, 0}));
}

// The decal blocks of a real car: data length 126 for 6 indexes, four info
// rows, the one index row "uI".
TEST(CrpBlockRows, ABlockOfOneIndexRowIsReadByItsRows) {
    struct Case {
        const char* what;
        Entry block;
        std::vector<uint32_t> corners;
        std::vector<int> uvs;
    } cases[] = {
        {"vertices in order, UVs from the table",
         OneRowBlock(1, 0, 0, {5, 4, 3, 2, 1, 0}),
         {0, 1, 2, 3, 4, 5},
         {5, 4, 3, 2, 1, 0}},
        {"both from the table", OneRowBlock(1, 0, 0, {0, 2, 1, 0, 3, 2}, 0, 0), {0, 2, 1, 0, 3, 2}, {0, 2, 1, 0, 3, 2}},
        {"vertices from the table, UVs in order",
         OneRowBlock(1, 0, 0, {5, 4, 3, 2, 1, 0}, 0, kConsecutive),
         {5, 4, 3, 2, 1, 0},
         {0, 1, 2, 3, 4, 5}},
        {"a row named vI",
         OneRowBlock(1, 0, 0, {0, 1, 2, 0, 2, 3}, 0, 0, "vI"),
         {0, 1, 2, 0, 2, 3},
         {0, 1, 2, 0, 2, 3}},
        {"a row named Iu",
         OneRowBlock(1, 0, 0, {1, 2, 3, 4, 5, 0}, kConsecutive, 0, "Iu"),
         {0, 1, 2, 3, 4, 5},
         {1, 2, 3, 4, 5, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.block.data.size(), 126u) << c.what;
        ASSERT_EQ(c.block.num, 6u) << c.what;
        const crp::ReadResult r = Read(BuildCrp({Article{PartWithBlock(1, 0, 6, c.block)}}));
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        ASSERT_EQ(r.file.meshes.size(), 1u) << c.what;
        const crp::Mesh& m = r.file.meshes[0];
        EXPECT_EQ(m.positions.size(), 6u) << c.what;
        EXPECT_EQ(m.faceCount, 2u) << c.what;
        EXPECT_EQ(Corners(m), c.corners) << c.what;
        EXPECT_EQ(UvNumbers(m), c.uvs) << c.what;
    }
}

// A block of one row whose rows do not fit that shape is read by the fixed
// layout, which cannot read it: the part has no block and is named.
TEST(CrpBlockRows, AOneRowBlockThatDoesNotFitItsRowsIsNoBlock) {
    auto changed = [](size_t at, const Bytes& value) {
        Entry b = OneRowBlock(1, 0, 0, {5, 4, 3, 2, 1, 0});
        std::copy(value.begin(), value.end(), b.data.begin() + std::ptrdiff_t(at));
        return b;
    };
    struct Case {
        const char* what;
        Entry block;
    } cases[] = {
        {"UV row naming a second table", changed(48 + 2 * 16 + 14, U16(1))},
        {"no vertex row", changed(48 + 3 * 16 + 10, U16(7))},
        {"row of another name", changed(48 + 4 * 16 + 2, Bytes{'x', 'I'})},
        {"table offset past its start", changed(48 + 4 * 16 + 4, U32(1))},
        {"info rows counted one more", changed(40, U32(5))},
    };
    for (const Case& c : cases) {
        std::vector<Entry> d = PartWithBlock(4, 0, 6, c.block);
        d.insert(d.begin(), Name("DecalDoorL"));
        const crp::ReadResult r = Read(BuildCrp({Article{d}}));
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_TRUE(r.file.meshes.empty()) << c.what;
        EXPECT_EQ(r.file.leftOut, std::vector<std::string>{"DecalDoorL:M (no polygon blocks)"}) << c.what;
    }
}

TEST(CrpBlockRows, TheShapedCarBuildsEveryPart) {
    const crp::ReadResult r = Read(ShapedCar());
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<std::string> names;
    for (const crp::Mesh& m : r.file.meshes) names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Body:eH", "Body:vH", "Steer:vH", "Steer:H", "Steer:M", "LODDriver1:H",
                                               "DecalDoorL:eH", "DecalDoorL:M"}));
    EXPECT_TRUE(r.file.leftOut.empty());
    const crp::Mesh& decal = r.file.meshes.back();
    EXPECT_EQ(decal.positions.size(), 6u);
    EXPECT_EQ(Corners(decal), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(UvNumbers(decal), (std::vector<int>{5, 4, 3, 2, 1, 0}));
}
