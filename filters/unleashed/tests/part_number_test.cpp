// The part numbers of an article: taken from its part markers' types, so
// that parts need not count from 1, and the parts with data that cannot be
// built, named in the file's notes.
#include <gtest/gtest.h>

#include "crp_fixture.h"
#include "unleashed/crp_reader.h"

using namespace crptest;

namespace {

crp::ReadResult Read(const Bytes& bytes) {
    crp::Dump dump;
    return crp::ReadCrp(bytes, "car.crp", dump);
}

Article Named(const std::string& name, const std::vector<std::vector<Entry>>& parts) {
    Article a;
    a.descriptors.push_back(Name(name));
    for (const std::vector<Entry>& part : parts) a.descriptors.insert(a.descriptors.end(), part.begin(), part.end());
    return a;
}

std::vector<std::string> Names(const crp::File& file) {
    std::vector<std::string> names;
    for (const crp::Mesh& m : file.meshes) names.push_back(m.name + (m.visible ? "" : " hidden"));
    return names;
}

}  // namespace

// Steer's markers are types 2, 3 and 4, a LODDriver's is 3 alone: each
// part is the data under its marker's number, named by that number's
// suffix; the article's first part is the one shown.
TEST(CrpPartNumbers, ComeFromTheMarkersAndNeedNotStartAtOne) {
    const std::vector<Entry> steer2 = SimplePart(2, 0, 3, {0, 1, 2});
    std::vector<Entry> steer3 = SimplePart(3, 0, 4, {0, 1, 2, 0, 2, 3});
    const std::vector<Entry> steer4 = SimplePart(4, 0, 5, {0, 1, 2, 2, 3, 4, 0, 2, 4});
    const crp::ReadResult r = Read(BuildCrp(
        {Named("Steer", {steer2, steer3, steer4}), Named("LODDriver1", {SimplePart(3, 0, 3, {2, 1, 0, 0, 1, 2})})}));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Names(r.file),
              (std::vector<std::string>{"Steer:vH", "Steer:H hidden", "Steer:M hidden", "LODDriver1:H"}));
    // Each part has its own data: 3, 4 and 5 vertices, 1, 2 and 3 faces.
    ASSERT_EQ(r.file.meshes.size(), 4u);
    EXPECT_EQ(r.file.meshes[0].positions.size(), 3u);
    EXPECT_EQ(r.file.meshes[1].positions.size(), 4u);
    EXPECT_EQ(r.file.meshes[2].positions.size(), 5u);
    EXPECT_EQ(r.file.meshes[2].faceCount, 3u);
    EXPECT_EQ(r.file.meshes[3].faces.at(0).corner[0], 2u);
    EXPECT_TRUE(r.file.leftOut.empty());
}

// A track's markers run 1, 2, ... in every article: the parts are those the
// marker order gives, as they always were.
TEST(CrpPartNumbers, ATrackOfMarkersOneToNReadsAsBefore) {
    Article first = Named("Road", {SimplePart(1, 0, 3, {0, 1, 2}), SimplePart(2, 0, 4, {0, 1, 2, 0, 2, 3}),
                                   SimplePart(3, 0, 3, {2, 1, 0})});
    // A second article without a name, its parts 1 and 2 in group 5.
    Article second;
    for (const std::vector<Entry>& part : {SimplePart(1, 5, 3, {0, 1, 2}), SimplePart(2, 5, 3, {0, 2, 1, 0, 1, 2})})
        second.descriptors.insert(second.descriptors.end(), part.begin(), part.end());
    const crp::ReadResult r = Read(BuildCrp({first, second}, {}, false));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.file.car);
    EXPECT_EQ(Names(r.file),
              (std::vector<std::string>{"Road:eH", "Road:vH hidden", "Road:H hidden", "Road:eH", "Road:vH hidden"}));
    EXPECT_EQ(r.file.meshes[1].faceCount, 2u);
    EXPECT_EQ(r.file.meshes[4].faces.at(0).corner[1], 2u);
    EXPECT_TRUE(r.file.leftOut.empty());
}

TEST(CrpPartNumbers, APartWithDataThatCannotBeBuiltIsNamed) {
    auto without = [](std::vector<Entry> d, std::initializer_list<const char*> ids) {
        for (const char* id : ids) std::erase_if(d, [&](const Entry& e) { return e.id == id; });
        return d;
    };
    // Index arrays are read (num above 3), and their count says 2.
    std::vector<Entry> halfTriangle = SimplePart(3, 0, 3, {0, 1, 2, 0});
    const Bytes two = U32(2);
    std::copy(two.begin(), two.end(), halfTriangle.back().data.begin() + 32 + 2 + 12);
    struct Case {
        const char* what;
        std::vector<Entry> part;
        std::vector<std::string> leftOut;
    } cases[] = {
        {"no UVs", without(SimplePart(2, 0, 3, {0, 1, 2}), {"vu"}), {"Steer:vH (no texture coordinates)"}},
        {"vertices alone",
         without(SimplePart(5, 0, 3, {0, 1, 2}), {"vu", "mn", "rp"}),
         {"Steer:L (no normals, no texture coordinates, no polygon blocks)"}},
        {"no whole triangle", halfTriangle, {"Steer:H (no whole triangle)"}},
        {"number without a suffix",
         SimplePart(11, 0, 3, {0, 1, 2}),
         {"part 11 of Steer (a part number without a name)"}},
        {"number 0", SimplePart(0, 0, 3, {0, 1, 2}), {"part 0 of Steer (a part number without a name)"}},
        {"a marker with no data", without(SimplePart(6, 0, 3, {0, 1, 2}), {"vu", "mn", "tv", "rp"}), {}},
    };
    for (const Case& c : cases) {
        // Beside a part that is built.
        const crp::ReadResult r = Read(BuildCrp({Named("Steer", {SimplePart(1, 0, 3, {0, 1, 2}), c.part})}));
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(Names(r.file), std::vector<std::string>{"Steer:eH"}) << c.what;
        EXPECT_EQ(r.file.leftOut, c.leftOut) << c.what;
    }
}

// Parts 1 to 11 of one article: the eleventh has no suffix and is left out,
// named; the ten before it come in (the whole file was refused before).
TEST(CrpPartNumbers, AnEleventhPartIsLeftOutNotTheWholeFile) {
    std::vector<std::vector<Entry>> parts;
    for (uint16_t p = 1; p <= 11; ++p) parts.push_back(SimplePart(p, 0, 3, {0, 1, 2}));
    const crp::ReadResult r = Read(BuildCrp({Named("Car", parts)}));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.file.meshes.size(), 10u);
    EXPECT_EQ(r.file.meshes[9].name, "Car:9");
    EXPECT_EQ(r.file.leftOut, std::vector<std::string>{"part 11 of Car (a part number without a name)"});
}
