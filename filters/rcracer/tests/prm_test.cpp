// The .prm codec: meshes back to back, every count and index checked.
#include "rcracer/side_file.h"
#include "rcracer_fixture.h"

using namespace rctest;

// Nothing in the file says how many meshes it holds, so the second is found only if the first was
// consumed to its exact end: 4 bytes of counts, 2 polygons of 60 bytes and 4 vertices of 24 make
// 220 bytes.
TEST(PrmReader, ReadsMeshesBackToBack) {
    const Bytes file = Cat({SmallMesh(), SmallMesh(100)});
    const prm::ReadResult r = prm::ReadPrm(file);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.file.size(), 2u);
    EXPECT_EQ(r.file[1].polygons.size(), 2u);
    // Vertex 1 sits at shift + 10, so the second mesh's shift of 100 gives 110, while the first
    // mesh would give 10.
    EXPECT_EQ(r.file[1].vertices[1].position[0], 110.0f);
    EXPECT_EQ(r.file[0].polygons[0].corner[3], 3);
    EXPECT_EQ(r.file[0].polygons[1].colour[2], 0x80FF0000u);
}

TEST(PrmReader, RefusesWhatTheFileDoesNotHold) {
    Bytes cut = SmallMesh();
    // One byte less leaves 219 of 220, so both counts are intact and only the last vertex's normal
    // is incomplete.
    cut.pop_back();
    struct Case {
        const char* what;
        Bytes file;
        const char* error;
    } cases[] = {
        {"empty", {}, "the file holds no mesh"},
        {"cut vertices", cut, "a mesh cut short"},
        {"counts only", Cat({U16(1), U16(0)}), "a mesh cut short"},
        {"corner past the vertices",
         Mesh({Polygon(0, 0, {0, 1, 3}, 0)}, {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0)}),
         "a polygon corner past the vertex count"},
        {"quad corner past the vertices",
         Mesh({Polygon(prm::POLY_QUAD, 0, {0, 1, 2, 3}, 0)}, {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0)}),
         "a polygon corner past the vertex count"},
        {"page outside the map", Mesh({Polygon(0, 128, {0, 0, 0}, 0)}, {Vertex(0, 0, 0)}),
         "a texture page outside the page map"},
    };
    // The error must match word for word, which shows that each file fails for its intended
    // reason. A refusal must also leave no meshes behind, not even ones read before the fault.
    for (const Case& c : cases) {
        const prm::ReadResult r = prm::ReadPrm(c.file);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_TRUE(r.file.empty()) << c.what;
    }
    // The last page of the map and an unused fourth corner are fine.
    EXPECT_TRUE(prm::ReadPrm(Mesh({Polygon(0, 127, {0, 0, 0, 9}, 0)}, {Vertex(0, 0, 0)})).ok);
}

TEST(PrmWriter, WritesTheReadMeshBackByteForByte) {
    // A shift and a page other than the defaults make sure that both are really carried through
    // the reader and the writer.
    const Bytes file = SmallMesh(3, 2);
    const prm::ReadResult r = prm::ReadPrm(file);
    ASSERT_TRUE(r.ok);
    Bytes written;
    std::string error;
    ASSERT_TRUE(prm::WritePrmMesh(r.file[0], written, error)) << error;
    EXPECT_EQ(written, file);
    prm::Mesh big;
    // The file stores its counts in 16 bits, so 65535 is the largest that fits and 65536 vertices
    // is the first count to be refused.
    big.vertices.resize(65536);
    EXPECT_FALSE(prm::WritePrmMesh(big, written, error));
    // The refused write must leave the output buffer as the earlier good write filled it.
    EXPECT_EQ(written, file);
}

TEST(SideFile, ReadsSettingsAndEntriesAndSkipsComments) {
    const std::string text =
        "; a comment FILES 9\r\nUSE_THIS_FILE YES\nTEXTURES_SUFFIXES  YES ; trailing\nOTHER words here\n"
        "FILES 3\nbody.prm { TPage: car.bmp Offset: 1.5 -2 0.25 }\n"
        "..\\..\\wheel.prm { TPage: NONE Offset: 0 0 0 }\nbroken.prm { TPage: x.bmp Offset: 1 2 }\n";
    // The text mixes CRLF and LF, hides a FILES 9 in a comment and has an unknown OTHER line, none
    // of which may disturb the settings.
    const rcracer::SideFile side = rcracer::ParseSideFile(text);
    EXPECT_TRUE(side.useThisFile);
    EXPECT_TRUE(side.suffixes);
    // FILES announces 3 entries, but broken.prm has only two offset numbers and is dropped, so 2
    // remain.
    ASSERT_EQ(side.entries.size(), 2u);
    EXPECT_EQ(side.entries[0].file, "body.prm");
    EXPECT_EQ(side.entries[0].texture, "car.bmp");
    EXPECT_EQ(side.entries[0].offset[1], -2.0f);
    // A name that climbs out of the vehicle's folder keeps only its last component.
    EXPECT_EQ(side.entries[1].file, "wheel.prm");
    // The word NONE stands for no texture and is read as an empty name.
    EXPECT_EQ(side.entries[1].texture, "");
    EXPECT_FALSE(rcracer::ParseSideFile("USE_THIS_FILE NO\nTEXTURES_SUFFIXES maybe").useThisFile);
}

TEST(SideFile, WritesTheTemplateWithCrlfAndReadsItBack) {
    rcracer::SideFile side;
    side.suffixes = true;
    side.entries.push_back({"body.prm", "car.bmp", {-1.5f, 0, 33}});
    const std::string text = rcracer::FormatSideFile(side);
    // Holds only if the first line feed directly follows a carriage return. With no line break at
    // all, the left side is npos and the right side wraps to 0, so that fails too.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    EXPECT_NE(text.find("\r\nUSE_THIS_FILE       YES\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nTEXTURES_SUFFIXES   YES\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nFILES               1       \r\n"
                        "body.prm { TPage: car.bmp   Offset:   -1.500000   0.000000   33.000000 }\r\n"),
              std::string::npos);
    const rcracer::SideFile back = rcracer::ParseSideFile(text);
    ASSERT_EQ(back.entries.size(), 1u);
    EXPECT_EQ(back.entries[0].offset[2], 33.0f);
    EXPECT_TRUE(back.suffixes);
}
