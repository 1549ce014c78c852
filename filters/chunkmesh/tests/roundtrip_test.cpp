// Scenes written by chunkmesh.qlf and read back by it.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <algorithm>
#include <limits>
#include <string>

#include "chunkmesh/chunk3ds_reader.h"
#include "chunkmesh/chunk3ds_writer.h"
#include "chunkmesh/scene_adapter.h"
#include "chunkmesh_fixture.h"
#include "dravel/math.h"
#include "support/scripted_prompts.h"
#include "support/write_failures.h"

using namespace chunktest;

namespace {

// Separate sets and engines keep what is read apart from what was written, so nothing in `loaded`
// or `loadedEngine` can be left over from building the scene.
struct RoundTrip : ::testing::Test {
    Filter filter;
    Files files;
    qltest::ScriptedPrompts prompts;
    tObjectSet scene, loaded;
    CDirect3D engine, loadedEngine;

    // Writes the scene, reads it back into `loaded`.
    void WriteAndRead() {
        // A fatal assertion leaves only this helper and the calling test runs on, so callers must
        // assert loaded.count before they index loaded.objects.
        const std::string path = files.path("scene.3ds");
        ASSERT_EQ(filter.Export(path, scene, engine), 1u);
        ASSERT_EQ(filter.Import(path, loaded, loadedEngine), 1u);
    }
};

// Compares positions through the vertex indices and not the indices themselves, so vertices may be
// renumbered on the way through the file. The order of faces, and of corners within a face, must
// still match.
void ExpectSameCorners(const tObject& original, const tObject& read) {
    ASSERT_EQ(read.faces.count, original.faces.count) << original.name;
    for (int i = 0; i < original.faces.count; ++i) {
        const tFace& a = original.faces.items[i];
        const tFace& b = read.faces.items[i];
        for (int c = 0; c < 3; ++c) {
            const tPOINT& pa = original.vertices.items[a.vertexIndex[c]].position;
            const tPOINT& pb = read.vertices.items[b.vertexIndex[c]].position;
            EXPECT_EQ(pb.x, pa.x) << "face " << i << " corner " << c;
            EXPECT_EQ(pb.y, pa.y) << "face " << i << " corner " << c;
            EXPECT_EQ(pb.z, pa.z) << "face " << i << " corner " << c;
            EXPECT_EQ(b.u[c], a.u[c]) << "face " << i << " corner " << c;
            // The file holds 1 - v, and taking that twice can round, so v gets a small tolerance
            // while u is compared exactly.
            EXPECT_FLOAT_EQ(b.v[c], a.v[c]) << "face " << i << " corner " << c;
        }
        EXPECT_EQ(b.materialIndex, a.materialIndex) << "face " << i;
    }
}

}  // namespace

TEST_F(RoundTrip, KeepsObjectsCornersUvsMaterialsAndSmoothing) {
    AddMaterial(engine, "Body", 0.8f, 0.4f, 0.2f, 0.5f, "body.tga");
    AddMaterial(engine, "Glass", 0.2f, 0.6f, 1.0f);
    AddMaterial(engine, "Chrome", 1.0f, 1.0f, 1.0f, 1.0f, nullptr, "env.bmp");
    tObject hood = MakeQuad("Hood", 0, 2);
    tObject roof = MakeGrid("Roof", 6, 1);
    roof.faces.items[3].SetMiscFlag(0, 7);
    scene.AddObject(&hood);
    scene.AddObject(&roof);
    WriteAndRead();

    ASSERT_EQ(loaded.count, 2);
    EXPECT_STREQ(loaded.objects[0].name, "Hood");
    EXPECT_STREQ(loaded.objects[1].name, "Roof");
    // Corners shared by position and UV stay one vertex each.
    EXPECT_EQ(loaded.objects[0].vertices.count, 4);
    // A grid of 6 by 6 cells has 7 * 7 = 49 points, so none was split or doubled.
    EXPECT_EQ(loaded.objects[1].vertices.count, 49);
    ExpectSameCorners(hood, loaded.objects[0]);
    ExpectSameCorners(roof, loaded.objects[1]);

    // Smoothing groups: the face's misc value 0, else its material + 1.
    EXPECT_EQ(loaded.objects[0].faces.items[0].GetMiscFlag(0), 1u);
    // Face 1 of the quad uses material 2, which gives group 2 + 1 = 3.
    EXPECT_EQ(loaded.objects[0].faces.items[1].GetMiscFlag(0), 3u);
    EXPECT_EQ(loaded.objects[1].faces.items[3].GetMiscFlag(0), 7u);
    EXPECT_EQ(loaded.objects[1].faces.items[4].GetMiscFlag(0), 2u);

    // Objects come in with normals, their centre as position and a rebuild asked for.
    const tObject& h = loaded.objects[0];
    const tPOINT centre = GetMatrixPosition(h.matrix);
    EXPECT_FLOAT_EQ(centre.x, 1.0f);
    EXPECT_FLOAT_EQ(centre.y, 0.75f);
    EXPECT_FLOAT_EQ(centre.z, 2.0f);
    EXPECT_NEAR(VectLen(h.vertices.items[1].normal), 1.0f, 1e-5f);
    EXPECT_TRUE(HasAny(h.requireFlags, RQ_REBUILD));
    EXPECT_EQ(h.vertices.CountHasFlag(0, 1, 0, 0), 0);

    ASSERT_EQ(loadedEngine.materials.count(), 3);
    const tMaterialRecord& body = loadedEngine.materials.records[0];
    // Material names are not kept: the file holds Material# and the index, so "Body" returns as
    // Material#0 and only the order identifies it.
    EXPECT_STREQ(body.name, "Material#0");
    EXPECT_STREQ(loadedEngine.materials.records[2].name, "Material#2");
    // Colours are stored as one byte a channel, so a channel may be off by up to 1/255. Alpha
    // travels as a whole percentage, and 0.5 is exactly 50 percent.
    EXPECT_NEAR(body.material.diffuse.r, 0.8f, 1.0f / 255);
    EXPECT_NEAR(body.material.diffuse.g, 0.4f, 1.0f / 255);
    EXPECT_NEAR(body.material.diffuse.b, 0.2f, 1.0f / 255);
    EXPECT_FLOAT_EQ(body.material.diffuse.a, 0.5f);
    EXPECT_STREQ(loadedEngine.materials.textures.GetName(body.textureIndex[TS_PRIMARY]), "body.tga");
    const tMaterialRecord& chrome = loadedEngine.materials.records[2];
    EXPECT_EQ(chrome.textureIndex[TS_PRIMARY], NO_TEXTURE);
    EXPECT_STREQ(loadedEngine.materials.textures.GetName(chrome.textureIndex[TS_REFLECTION]), "env.bmp");
    EXPECT_EQ(loadedEngine.materials.records[1].textureIndex[TS_REFLECTION], NO_TEXTURE);
    // The file's folder joins the texture search paths.
    EXPECT_EQ(loadedEngine.materials.textures.GetPathCount(), 1);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_TRUE(prompts.backend().dialogs().empty());
}

// Builds the expected file by hand from nested chunks and compares the whole of it, which fixes
// the order of the chunks too. A round trip alone would miss an error that the writer and the
// reader share.
TEST_F(RoundTrip, WritesTheLayoutChunkByChunk) {
    AddMaterial(engine, "Paint", 1.0f, 0.5f, 0.0f, 0.75f);
    tObject tri("Tri");
    tri.vertices.AddVertex(tPOINT{1, 2, 3}, tPOINT{0, 0, 0});
    tri.vertices.AddVertex(tPOINT{4, 5, 6}, tPOINT{0, 0, 0});
    tri.vertices.AddVertex(tPOINT{7, 8, 9}, tPOINT{0, 0, 0});
    tri.faces.AddFace(0, 1, 2);
    // One u and one v differ from the rest, on different corners, so a swapped corner or an
    // unflipped v shows up in the bytes.
    tri.faces.items[0].u[1] = 0.5f;
    tri.faces.items[0].v[2] = 0.25f;
    scene.AddObject(&tri);
    ASSERT_EQ(filter.Export(files.path("tri.3ds"), scene, engine), 1u);

    // The outer chunk names the property and the inner one carries the value. With a 6-byte header
    // on each, a percentage takes 6 + 6 + 2 = 14 bytes and a colour 6 + 6 + 3 = 15.
    auto percent = [](uint16_t id, uint16_t v) { return Chunk(id, Chunk(0x0030, U16(v))); };
    auto colour = [](uint16_t id, uint8_t r, uint8_t g, uint8_t b) { return Chunk(id, Chunk(0x0011, U8s({r, g, b}))); };
    // The channel 0.5 becomes 127 because 0.5 * 255 = 127.5 is cut, not rounded. Alpha 0.75 is
    // written as its complement, (1 - 0.75) * 100 = 25.
    const Bytes material = Chunk(
        0xAFFF, {Chunk(0xA000, Text("Material#0")), colour(0xA010, 255, 127, 0), colour(0xA020, 255, 127, 0),
                 colour(0xA030, 127, 127, 127), percent(0xA040, 100), percent(0xA041, 100), percent(0xA050, 25),
                 percent(0xA052, 0), percent(0xA053, 0), Chunk(0xA100, U16(3)), percent(0xA084, 0),
                 Chunk(0xA08A, Bytes{}), Chunk(0xA08C, Bytes{}), Chunk(0xA087, F32(1.0f)), Chunk(0x0100, F32(1.0f))});
    // Scene (x, y, z) is file (x, -z, y); v is 1 - v; corners 0, 2, 1.
    const Bytes object =
        Object("Tri", {Vertices({{1, -3, 2}, {4, -6, 5}, {7, -9, 8}}), Uvs({{0, 1}, {0.5f, 1}, {0, 0.75f}}),
                       Chunk(0x4120, {U16(1), U16(0), U16(2), U16(1), U16(0x15),
                                      Chunk(0x4130, {Text("Material#0"), U16(1), U16(0)}), Chunk(0x4150, U32(1))})});
    const Bytes expected = MainFile(Cat({material, object}));
    EXPECT_EQ(files.read("tri.3ds"), expected);
    // Checks the hand-built block itself: 6 bytes of header, 17 for the name with its terminator,
    // 45 for three colours, 84 for six percentages, 8 for the 16-bit value, 12 for two empty
    // chunks and 20 for two floats make 192.
    EXPECT_EQ(material.size(), 192u);
}

// Texture stems are cut to eight characters and object names to ten. The stem carbody_paint has 13
// and is cut to carbody_, while the second material's stem has exactly eight and so adds no line.
TEST_F(RoundTrip, LongNamesAreCutAndListedInTheWarningDialog) {
    AddMaterial(engine, "Paint", 1, 1, 1, 1, "carbody_paint.tga");
    AddMaterial(engine, "Short", 1, 1, 1, 1, "carbody_.tga");
    tObject wheel = MakeQuad("LeftFrontWheel");
    tObject door = MakeQuad("Door");
    scene.AddObject(&wheel);
    scene.AddObject(&door);
    std::vector<std::string> listed;
    // Queued before the export because the dialog runs modally inside it. The callback must copy
    // the lines there and then, as the dialog is destroyed when ShowChunkWarnings returns. If no
    // list is found, `listed` stays empty and the comparison below fails.
    prompts.answerDialog({"IDD_CHUNK_WARNING", IDOK, [&listed](QObject* dialog) {
                              auto* list = dialog->findChild<QListWidget*>("1000");
                              for (int i = 0; list && i < list->count(); ++i)
                                  listed.push_back(list->item(i)->text().toStdString());
                              return IDOK;
                          }});
    WriteAndRead();

    EXPECT_EQ(listed, (std::vector<std::string>{"Texture name carbody_paint.tga was truncatinated to carbody_.tga",
                                                "Object name LeftFrontWheel was truncatinated to LeftFrontW"}));
    ASSERT_EQ(loaded.count, 2);
    EXPECT_STREQ(loaded.objects[0].name, "LeftFrontW");
    EXPECT_STREQ(loaded.objects[1].name, "Door");
    ASSERT_EQ(loadedEngine.materials.count(), 2);
    EXPECT_STREQ(loadedEngine.materials.textures.GetName(loadedEngine.materials.records[0].textureIndex[TS_PRIMARY]),
                 "carbody_.tga");
}

TEST_F(RoundTrip, TextureNamesAreTheFileNamesCutWithoutTheirFolders) {
    // Dropping the folder is not reported, so wheel.png gives no line. Only a cut stem does, and
    // its line shows the full original path.
    AddMaterial(engine, "Wheel", 1, 1, 1, 1, "/home/me/cars/wheel.png");
    AddMaterial(engine, "Paint", 1, 1, 1, 1, "/home/me/cars/longtexturename.bmp");
    tObject door = MakeQuad("Door");
    scene.AddObject(&door);
    std::vector<std::string> listed;
    prompts.answerDialog({"IDD_CHUNK_WARNING", IDOK, [&listed](QObject* dialog) {
                              auto* list = dialog->findChild<QListWidget*>("1000");
                              for (int i = 0; list && i < list->count(); ++i)
                                  listed.push_back(list->item(i)->text().toStdString());
                              return IDOK;
                          }});
    WriteAndRead();

    EXPECT_EQ(
        listed,
        (std::vector<std::string>{"Texture name /home/me/cars/longtexturename.bmp was truncatinated to longtext.bmp"}));
    ASSERT_EQ(loadedEngine.materials.count(), 2);
    const tTextureSet& textures = loadedEngine.materials.textures;
    EXPECT_STREQ(textures.GetName(loadedEngine.materials.records[0].textureIndex[TS_PRIMARY]), "wheel.png");
    EXPECT_STREQ(textures.GetName(loadedEngine.materials.records[1].textureIndex[TS_PRIMARY]), "longtext.bmp");
}

TEST_F(RoundTrip, NamesThatFitShowNoDialog) {
    // Exactly ten characters, the longest object name that is written whole.
    tObject door = MakeQuad("RearDoor10");
    scene.AddObject(&door);
    WriteAndRead();
    EXPECT_TRUE(prompts.backend().dialogs().empty());
    ASSERT_EQ(loaded.count, 1);
    EXPECT_STREQ(loaded.objects[0].name, "RearDoor10");
}

TEST_F(RoundTrip, ObjectBeyondTheFormatsCountsIsRefusedAndNothingWritten) {
    tObject big = MakeGrid("Big", 190);  // 72200 faces
    scene.AddObject(&big);
    // These bytes play an older file at the target, so the last check can tell a refusal made
    // before writing from one that had already emptied the file.
    const std::string path = files.write("big.3ds", Bytes{1, 2, 3});
    prompts.answer(IDOK);
    EXPECT_EQ(filter.Export(path, scene, engine), 0u);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].caption, "Filter message:");
    EXPECT_NE(prompts.messages()[0].text.find("Big has more than 65535"), std::string::npos);
    EXPECT_EQ(files.read("big.3ds"), (Bytes{1, 2, 3}));
}

// A position, normal or texture coordinate that is NaN or infinity is
// refused naming its object, and the older file stays as it was.
TEST_F(RoundTrip, ObjectWithANumberNotFiniteIsRefusedNamingIt) {
    tObject door = MakeQuad("Door"), hood = MakeQuad("Hood");
    hood.vertices.items[1].position.y = std::numeric_limits<float>::infinity();
    scene.AddObject(&door);
    scene.AddObject(&hood);
    const std::string path = files.write("car.3ds", Bytes{1, 2, 3});
    prompts.answer(IDOK);
    EXPECT_EQ(filter.Export(path, scene, engine), 0u);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_NE(prompts.messages()[0].text.find("the object \"Hood\" holds a number that is not finite"),
              std::string::npos)
        << prompts.messages()[0].text;
    EXPECT_EQ(files.read("car.3ds"), (Bytes{1, 2, 3}));
}

// The object with a number that is not finite is named even where an object
// before it does not fit the format, and a texture coordinate counts as a
// position does.
TEST_F(RoundTrip, ObjectWithANumberNotFiniteIsNamedAheadOfAnEarlierObjectsFault) {
    // In the first case Big has too many faces, yet the message must name Hood, so the numbers of
    // later objects are checked before a size fault is reported.
    struct Case {
        const char* name;
        bool bigFirst;
        bool inCorner;
    } cases[] = {{"after an object too big", true, false}, {"in a corner's u", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tObjectSet set;
        tObject big = MakeGrid("Big", 190), hood = MakeQuad("Hood");  // 72200 faces
        if (c.inCorner)
            hood.faces.items[0].u[2] = std::numeric_limits<float>::quiet_NaN();
        else
            hood.vertices.items[1].position.y = std::numeric_limits<float>::infinity();
        if (c.bigFirst) set.AddObject(&big);
        set.AddObject(&hood);
        const std::string path = files.write("car.3ds", Bytes{1, 2, 3});
        prompts.answer(IDOK);
        EXPECT_EQ(filter.Export(path, set, engine), 0u);
        // Messages pile up over the cases, so the newest is the one to check.
        ASSERT_FALSE(prompts.messages().empty());
        EXPECT_NE(prompts.messages().back().text.find("the object \"Hood\" holds a number that is not finite"),
                  std::string::npos)
            << prompts.messages().back().text;
        EXPECT_EQ(files.read("car.3ds"), (Bytes{1, 2, 3}));
    }
}

// The folder is dropped first, at either kind of slash, and the last dot then splits stem from
// extension. So the dot in "me.d" does not count, "a.b.c" has the short stem "a.b", and the
// leading dot is one of the eight characters of ".hiddenf". A name without an extension is left
// whole: "noextensionatall" keeps its 16 characters.
TEST(ShortTextureName, CutsTheStemOnlyWhenItIsLongerThanEight) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"longtexturename.bmp", "longtext.bmp"},
                 {"carbody_.tga", "carbody_.tga"},
                 {"carbody_p.tga", "carbody_.tga"},
                 {"noextensionatall", "noextensionatall"},
                 {".hiddenfilename.png", ".hiddenf.png"},
                 {"a.b.c", "a.b.c"},
                 {"/home/me/cars/wheel.png", "wheel.png"},
                 {"/home/me/cars/longtexturename.bmp", "longtext.bmp"},
                 {"C:\\cars\\carbody_paint.tga", "carbody_.tga"},
                 {"/home/me.d/noextension", "noextension"},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(chunkmesh::ShortTextureName(c.in), c.out) << c.in;
}

TEST_F(RoundTrip, FailedExportsLeaveTheTargetAndNoTemporaryFile) {
    tObject door = MakeQuad("Door");
    scene.AddObject(&door);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(files.path("folder.3ds/inside"))));
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"a directory", files.path("folder.3ds")},
        {"a folder that does not exist", files.path("missing/car.3ds")},
    };
    for (const Case& c : cases) {
        prompts.answer(IDOK);
        EXPECT_EQ(filter.Export(c.path, scene, engine), 0u) << c.what;
        ASSERT_FALSE(prompts.messages().empty()) << c.what;
        // Searching back from position 0 can match only at the start, so this tests a prefix and
        // leaves room for text after it.
        EXPECT_EQ(
            prompts.messages().back().text.rfind(
                "Error importing/exporting file: Error rewriting file\nPossible caused by: Invalid Attributes?\n", 0),
            0u);
        EXPECT_EQ(prompts.messages().back().style, MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(prompts.messages().size(), 2u);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(files.path("folder.3ds/inside"))).isDir());
    // The single entry shows that no temporary file was left behind and that the absent folder was
    // not created.
    EXPECT_EQ(files.names(), (std::vector<std::string>{"folder.3ds"}));
}

TEST_F(RoundTrip, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    tObject door = MakeQuad("Door");
    scene.AddObject(&door);
    qltest::ExpectWriteFailuresReported(prompts, "car.3ds", "Invalid Attributes?",
                                        [&](const std::string& path) { return filter.Export(path, scene, engine); });
}

TEST_F(RoundTrip, ExportReplacesAnOldFileWhole) {
    // If these 5000 bytes were overwritten from the start without being cut off, a tail of them
    // would remain and the length in the header would not match the file's size.
    const std::string path = files.write("car.3ds", Bytes(5000, 0xAB));
    tObject door = MakeQuad("Door");
    scene.AddObject(&door);
    ASSERT_EQ(filter.Export(path, scene, engine), 1u);
    const Bytes written = files.read("car.3ds");
    ASSERT_GE(written.size(), 6u);
    // The header is a 16-bit id and a 32-bit length, low byte first. The main chunk's length
    // counts its own six header bytes, so it equals the size of the whole file.
    EXPECT_EQ(written[0] | (written[1] << 8), 0x4D4D);
    EXPECT_EQ(size_t(written[2] | (written[3] << 8) | (written[4] << 16) | (written[5] << 24)), written.size());
    EXPECT_EQ(files.names(), (std::vector<std::string>{"car.3ds"}));
}

TEST(ChunkWriter, MeshesWithoutSmoothingOrTextureCoordinatesReadBackAsWritten) {
    // A mesh as read from a file that had neither list.
    chunk3ds::File file;
    chunk3ds::Mesh mesh;
    mesh.name = "Bare";
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.faces = {{0, 1, 2, 0x15}};
    file.meshes.push_back(mesh);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(chunk3ds::WriteChunkFile(file, bytes, error)) << error;
    // Searches the raw bytes for the id instead of walking the chunks. No match proves the chunk
    // absent, but a match could also come from other data, so it suits only checks for absence.
    auto has = [&bytes](uint16_t id) {
        const Bytes tag = U16(id);
        return std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end()) != bytes.end();
    };
    EXPECT_FALSE(has(0x4150));
    EXPECT_FALSE(has(0x4140));
    const chunk3ds::ReadResult r = chunk3ds::ReadChunkFile(bytes, nullptr);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.notes.empty());
    EXPECT_TRUE(r.file.skipped.empty());
    ASSERT_EQ(r.file.meshes.size(), 1u);
    EXPECT_TRUE(r.file.meshes[0].smoothing.empty());
    EXPECT_TRUE(r.file.meshes[0].uvs.empty());
    EXPECT_EQ(r.file.meshes[0].faces.size(), 1u);

    // Smoothing for some faces only does not fit the format.
    file.meshes[0].smoothing = {1, 2};
    // The mesh has one face and the list two entries, so the lengths differ. The change is made in
    // file.meshes[0] because push_back stored a copy of `mesh`.
    EXPECT_FALSE(chunk3ds::WriteChunkFile(file, bytes, error));
    EXPECT_NE(error.find("smoothing groups for some faces only"), std::string::npos) << error;
}

TEST(ChunkReader, AnEmptySmoothingListMeansNoSmoothingGroups) {
    // The smoothing chunk is present but has no payload, so it holds no value for the one face.
    // The reader must take that as no smoothing and not drop the mesh over the mismatch.
    const Bytes file = MainFile(
        Object("Tri", {Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Faces({{0, 1, 2}}, Chunk(0x4150, Bytes{}))}));
    const chunk3ds::ReadResult r = chunk3ds::ReadChunkFile(file, nullptr);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.file.skipped.empty());
    ASSERT_EQ(r.file.meshes.size(), 1u);
    EXPECT_TRUE(r.file.meshes[0].smoothing.empty());
}

TEST_F(RoundTrip, ExportIntoAReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "mode bits do not stop root from writing";
    const std::string folder = files.path("locked");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string path = files.write("locked/car.3ds", Bytes{1, 2, 3});
    // Mode 0555 stops files from being created or renamed in the folder but leaves the old file's
    // own mode alone. The export is refused because it has to put a new file beside the old one.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    tObject door = MakeQuad("Door");
    scene.AddObject(&door);
    prompts.answer(IDOK);
    // The folder is unlocked straight after the export, ahead of the fatal assertions, since an
    // early return would leave it locked and its contents could not be removed.
    EXPECT_EQ(filter.Export(path, scene, engine), 0u);
    ::chmod(folder.c_str(), 0755);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_NE(prompts.messages()[0].text.find("Error rewriting file"), std::string::npos);
    EXPECT_EQ(files.read("locked/car.3ds"), (Bytes{1, 2, 3}));
    // Hidden files count too, so a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
