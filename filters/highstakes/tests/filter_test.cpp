// highstakes.qlf as the program calls it: import of a hand-laid car, the
// exact bytes of an export, a round trip of a scene built in code, the
// export's questions and notes, and the damage sweep.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "dravel/objectset.h"
#include "dravel/undata.h"
#include "filtercommon/handover.h"
#include "highstakes/scene_adapter.h"
#include "highstakes_fixture.h"
#include "sdk/requests.h"
#include "support/filter_sweep.h"

namespace {

using namespace hstest;
using qltest::Bytes;

// The reference points into the host's scene, and i is used unchecked, so it must lie below
// objects.count.
const tObject& Obj(qltest::FilterHost& host, int i) { return host.scene().objects.objects[i]; }

void ExpectPoint(const tPOINT& p, float x, float y, float z, const std::string& what) {
    EXPECT_FLOAT_EQ(p.x, x) << what;
    EXPECT_FLOAT_EQ(p.y, y) << what;
    EXPECT_FLOAT_EQ(p.z, z) << what;
}

// The material holds an index into the engine's textures. A null name becomes an empty string,
// since a std::string may not be built from a null pointer.
std::string TextureOf(qltest::FilterHost& host, int material) {
    const CDirect3D& e = host.scene().engine;
    const char* name = EngineTextureName(e, e.materials.records[size_t(material)].textureIndex[TS_PRIMARY]);
    return name ? name : "";
}

TEST(HighstakesImport, PartsDummiesMaterialsAndColoursFollowTheFile) {
    qltest::FilterHost host(kFilterFile);
    qltest::TempFiles files;
    const std::filesystem::path folder = std::filesystem::path(files.path("cars.old"));
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "car.fce").string();
    const Bytes file = SmallCarFile();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the import opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), long(file.size()));

    host.prompts().answer(IDYES);  // damaged parts
    ASSERT_EQ(host.importFile(path), 1u);
    ASSERT_EQ(host.prompts().texts(), std::vector<std::string>{"Load Damaged Parts?"});
    // The dummy comes first, then the part, then its damaged copy; the indices below rely on that
    // order.
    ASSERT_EQ(host.scene().objects.count, 3);

    const tObject& dummy = Obj(host, 0);
    EXPECT_STREQ(dummy.name, "Dummy:HWYN900");
    EXPECT_TRUE(dummy.Hidden());
    EXPECT_EQ(dummy.vertices.count, 6);
    ExpectPoint(GetMatrixPosition(dummy.matrix), -4, 5, 6, "dummy");

    const tObject& body = Obj(host, 1);
    EXPECT_STREQ(body.name, "Body");
    EXPECT_FALSE(body.Hidden());
    ExpectPoint(GetMatrixPosition(body.matrix), -1, 2, 3, "part origin");
    ASSERT_EQ(body.vertices.count, 3);
    // Positions are in scene space with x mirrored: file vertex 1 is (1, 0, 0) in a part at (1, 2,
    // 3), so (2, 2, 3) becomes (-2, 2, 3).
    ExpectPoint(body.vertices.items[1].position, -2, 2, 3, "vertex 1");
    ExpectPoint(body.vertices.items[2].position, -1.25f, 3, 3.5f, "vertex 2");
    ExpectPoint(body.vertices.items[0].normal, -0.6f, 0, 0.8f, "normal");
    // The fixture's vertex flags are 4, 0, 4, and the sense is inverted on the way in: 4 leaves
    // AF_MISC1 clear, 0 sets it.
    EXPECT_EQ(body.vertices.items[0].flags & AF_MISC1, 0u);
    EXPECT_EQ(body.vertices.items[1].flags & AF_MISC1, AF_MISC1);
    ASSERT_EQ(body.faces.count, 1);
    const tFace& f = body.faces.items[0];
    // Mirroring x alone would turn the face inside out, so the second and third corners swap.
    // Their texture coordinates move with them: slot 1 now holds file corner 2 and its u of 0.3.
    EXPECT_EQ((std::vector<int>{f.vertexIndex[0], f.vertexIndex[1], f.vertexIndex[2]}), (std::vector<int>{0, 2, 1}));
    EXPECT_FLOAT_EQ(f.u[1], 0.3f);
    EXPECT_FLOAT_EQ(f.v[2], 0.5f);
    // The file's word is 0x01020015. Bits 0 and 2 become render flags, while bits 4 and 17 stay in
    // the misc word as 0x10 + 0x20000.
    EXPECT_EQ(f.renderFlags, 0x22u);        // "Don't chrome" and "No cull"
    EXPECT_EQ(f.GetMiscFlag(0), 0x20010u);  // bit 24 dropped
    EXPECT_EQ(TextureOf(host, f.materialIndex), (folder / "car03.tga").string());
    EXPECT_STREQ(host.scene().engine.materials.records[size_t(f.materialIndex)].name, "Textured Material: car03.tga");

    const tObject& damaged = Obj(host, 2);
    EXPECT_STREQ(damaged.name, "Body[D]");
    EXPECT_TRUE(damaged.Hidden());
    ExpectPoint(damaged.vertices.items[0].position, -1.5f, 2, 3.25f, "damaged vertex");
    // Vertex 1 carries the mark on the intact body, so this shows that the damaged copy does not
    // take it over.
    EXPECT_EQ(damaged.vertices.items[1].flags & AF_MISC1, 0u);
    EXPECT_EQ(damaged.faces.items[0].materialIndex, f.materialIndex);

    ASSERT_EQ(host.scene().unrecognized.GetCount(), 1);
    const tUnrecognizedData* rec = host.scene().unrecognized.GetRec(0);
    EXPECT_EQ(std::string(rec->name), ("Import: " + path).substr(0, UNDATA_NAME_SIZE - 1));
    EXPECT_EQ(rec->id, 2u);
    ASSERT_EQ(rec->GetSize(), 260u);
    const BYTE* c = rec->GetDataPtr();
    // The file keeps four tables of 16 colours, while the record groups the four entries of a
    // colour together after the count byte. Colour 1 starts at 1 + 16; its table 2 entry lies 4
    // bytes on and its table 4 entry 12, where byte 3 holds 33.
    EXPECT_EQ((std::vector<int>{c[0], c[1], c[1 + 16 + 4], c[1 + 16 + 12 + 3], c[257], c[259]}),
              (std::vector<int>{2, 11, 22, 33, 0, 0}));
}

TEST(HighstakesImport, NoToDamagedPartsAddsNoCopies) {
    qltest::FilterHost host(kFilterFile);
    qltest::TempFiles files;
    host.prompts().answer(IDNO);
    ASSERT_EQ(host.importFile(files.write("car.fce", SmallCarFile(0x00101015))), 1u);
    ASSERT_EQ(host.scene().objects.count, 2);
    EXPECT_STREQ(Obj(host, 1).name, "Body");
}

// A part count raised past the parts that hold triangles: the part of no
// triangles adds no object, and the one message names it.
TEST(HighstakesImport, APartWithoutTrianglesIsLeftOutWithAMessage) {
    qltest::FilterHost host(kFilterFile);
    qltest::TempFiles files;
    Bytes file = SmallCarFile();
    // The second part's header entries are all zero in the fixture, so it has no vertices, no
    // triangles and an empty name, which the message shows as two quotes.
    Put32(file, 0x011C, 2);
    host.prompts().answer(IDYES);  // damaged parts
    ASSERT_EQ(host.importFile(files.write("car.fce", file)), 1u);
    ASSERT_EQ(host.scene().objects.count, 3);
    EXPECT_STREQ(Obj(host, 1).name, "Body");
    EXPECT_STREQ(Obj(host, 2).name, "Body[D]");
    ASSERT_EQ(host.prompts().messages().size(), 2u);
    EXPECT_EQ(host.prompts().messages()[1].text,
              "Error importing/exporting file: Parts without faces were left out\nPossible caused by: part \"\" has "
              "no triangles");
}

// A page word of 256 or more gives the face material 0 and makes no material.
TEST(HighstakesImport, APageBeyondTheByteGivesMaterialZero) {
    qltest::FilterHost host(kFilterFile);
    qltest::TempFiles files;
    Bytes file = SmallCarFile();
    // The low byte of 0x103 is 3, so cutting the word to a byte would pick page 3 instead of
    // material 0.
    Put32(file, 0x2038 + 72, 0x103);  // the one triangle's page
    const int before = host.scene().engine.materials.count();
    host.prompts().answer(IDNO);
    ASSERT_EQ(host.importFile(files.write("car.fce", file)), 1u);
    EXPECT_EQ(Obj(host, 1).faces.items[0].materialIndex, 0);
    EXPECT_EQ(host.scene().engine.materials.count(), before);
}

// The last case has a dot only in its folder, which must not be taken for the start of an
// extension. Page numbers are padded to two digits, so 3 gives 03.
TEST(HighstakesTextures, BaseNameEndsAtTheFileNamesLastDot) {
    const struct {
        const char* path;
        unsigned page;
        const char* texture;
    } cases[] = {
        {"C:\\cars.old\\car.fce", 0, "C:\\cars.old\\car00.tga"},
        {"/home/a.b/vw.fce", 3, "/home/a.b/vw03.tga"},
        {"/home/a.b/vw.x.fce", 12, "/home/a.b/vw.x12.tga"},
        {"/home/a.b/vw", 7, "/home/a.b/vw07.tga"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(highstakes::PageTextureName(highstakes::TextureBaseName(c.path), c.page), c.texture) << c.path;
}

}  // namespace
