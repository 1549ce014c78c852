// Scenes built in code are written to the bytes the file layout gives,
// compressed files hold the same payload, and reading gives the scene back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "scene_fixtures.h"

using namespace fx;

namespace {

// Spells out by hand the payload BuildTextured's scene must give, so the writer is checked against
// bytes made without it. Inner blocks are filled first and nested into chunks at the end. The
// differs words are all 0, so the shared values stand in the descriptors alone and no record
// stores a field of its own.
Bytes TexturedPayload() {
    Bytes colour;  // CreateMaterial(1, 1, 1, 1, 0.5, 50, ...)
    colour.f32(1).f32(1).f32(1).f32(1).f32(1).f32(1).f32(1).f32(1);
    colour.f32(0.5f).f32(0.5f).f32(0.5f).f32(1).f32(0).f32(0).f32(0).f32(1).f32(50);
    Bytes texture;
    // Four texture indices, a float, six words, four single bytes and two words make 56 bytes;
    // with 68 bytes of colour and two leading words the descriptor comes to 132. Index 0 names
    // wood.png, -1 an empty slot.
    texture.i32(0).i32(-1).i32(-1).i32(-1).f32(0.5f).u32(4).u32(1).u32(7).u32(1).u32(5).u32(6);
    texture.u8(0).u8(0x80).u8(8).u8(0).u32(0).u32(0);

    Bytes materialDesc;
    materialDesc.u32(1).u32(0).add(colour).add(texture);
    Bytes material;
    material.name(0x102, "<default>").name(0x102, "wood.png");
    Bytes meshes;
    meshes.u32(1).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);

    Bytes vertsDesc;
    vertsDesc.u32(3).u32(0).zeros(20);
    Bytes verts;
    verts.f32(1).f32(2).f32(3).f32(0).f32(0).f32(1);
    verts.f32(4).f32(5).f32(6).f32(0).f32(1).f32(0);
    verts.f32(7).f32(8).f32(9).f32(1).f32(0).f32(0);
    Bytes facesDesc;
    // The face descriptor is 84 bytes: count, differs word, flags, four misc words, material at
    // offset 28, six uv floats, the extra word at offset 56, then two groups of three words.
    facesDesc.u32(1).u32(0).u32(0).zeros(16).i32(0);
    facesDesc.f32(0).f32(1).f32(0).f32(0).f32(0).f32(0.5f);  // u0 u1 u2 v0 v1 v2
    facesDesc.u32(0xFFFFFFFF).zeros(12).zeros(12);
    Bytes faces;
    // With three vertices an index fits one byte, so a face takes three bytes plus its differs
    // word, 7 in all.
    faces.u8(0).u8(1).u8(2).u32(0);
    Bytes object;
    object.name(0x102, "tri")
        .chunk(0x121, vertsDesc)
        .chunk(0x122, verts)
        .chunk(0x131, facesDesc)
        .chunk(0x132, faces)
        .chunk(0x114, IdentityMatrix());

    Bytes p;
    p.name(0x150, "tex/").name(0x152, "wood.png");
    p.chunk(0x160, materialDesc).chunk(0x161, material);
    p.chunk(0x101, meshes).chunk(0x110, object);
    return p;
}

// The counterpart of BuildVaried, with differs bits set: a value that is not the same throughout
// is stored in each material, object or vertex, while a face stores just the fields its own
// differs word names.
Bytes VariedPayload() {
    Bytes materialDesc;
    materialDesc.u32(2).u32(0x1);
    Bytes m0colour;
    m0colour.f32(1).f32(1).f32(1).f32(1).f32(1).f32(1).f32(1).f32(1);
    m0colour.f32(0.5f).f32(0.5f).f32(0.5f).f32(1).f32(0).f32(0).f32(0).f32(1);
    // The copy has to come before the power is appended; taken later, the second block would hold
    // 18 floats instead of 17.
    Bytes m1colour = m0colour;
    m0colour.f32(50);
    m1colour.f32(20);
    Bytes texture;
    texture.i32(-1).i32(-1).i32(-1).i32(-1).f32(0.5f).u32(4).u32(1).u32(7).u32(1).u32(5).u32(6);
    texture.u8(0).u8(0x80).u8(8).u8(0).u32(0).u32(0);
    materialDesc.add(m0colour).add(texture);
    Bytes m0, m1;
    m0.name(0x102, "m0").add(m0colour);
    m1.name(0x102, "m1").add(m1colour);

    Bytes meshes;
    // Bit 0x8 says misc value 2 differs between objects. The descriptor still carries a 5, yet
    // both objects store their own word after the name: 5 for "a", 0 for "b".
    meshes.u32(2).u32(0x8).u32(0).u32(0).u32(0).u32(5).u32(0);

    Bytes aVertsDesc;
    aVertsDesc.u32(3).u32(0x1).zeros(20);
    Bytes aVerts;
    aVerts.f32(0).f32(0).f32(0).f32(0).f32(0).f32(1).u32(0);
    aVerts.f32(1).f32(0).f32(0).f32(0).f32(0).f32(1).u32(2);
    aVerts.f32(0).f32(1).f32(0).f32(0).f32(0).f32(1).u32(0);
    Bytes aFacesDesc;
    // 0x8800 joins the bits used by the faces below: 0x800 in the second (material 1) and 0x8000
    // in the fourth (three words ending in 9). The other two faces have a zero word and no fields.
    aFacesDesc.u32(4).u32(0x8800).u32(0).zeros(16).i32(0).zeros(24).u32(0xFFFFFFFF).zeros(24);
    Bytes aFaces;
    aFaces.u8(0).u8(1).u8(2).u32(0);
    aFaces.u8(2).u8(1).u8(0).u32(0x800).i32(1);
    aFaces.u8(0).u8(1).u8(2).u32(0);
    aFaces.u8(1).u8(2).u8(0).u32(0x8000).u32(0).u32(0).u32(9);
    Bytes aObject;
    aObject.name(0x102, "a").u32(5);
    aObject.chunk(0x121, aVertsDesc).chunk(0x122, aVerts).chunk(0x131, aFacesDesc).chunk(0x132, aFaces);
    aObject.chunk(0x114, IdentityMatrix());

    Bytes emptyVerts;
    // An object without geometry still gets full-size descriptors, 28 and 84 bytes, and data
    // chunks with no payload.
    emptyVerts.zeros(28);
    Bytes emptyFaces;
    emptyFaces.zeros(56).u32(0xFFFFFFFF).zeros(24);
    Bytes bm;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) bm.f32(r == c ? 1.0f : (r == 3 && c == 0 ? 2.0f : 0.0f));
    Bytes bObject;
    bObject.name(0x102, "b").u32(0);
    bObject.chunk(0x121, emptyVerts).chunk(0x122, Bytes{}).chunk(0x131, emptyFaces).chunk(0x132, Bytes{});
    bObject.chunk(0x114, bm);

    Bytes splines;
    // The first word is the number of splines plus one, because an empty record closes the list.
    // Then come the point count and the points; each record holds a 64-byte name, three words (the
    // second is the closed flag, the third the point count) and its point indices.
    splines.u32(2).u32(2).f32(1).f32(2).f32(3).f32(4).f32(5).f32(6);
    splines.fixed("S", 64).u32(0).u32(1).u32(2).u32(0).u32(1);
    splines.fixed("", 64).u32(0).u32(0).u32(0);

    Bytes undata;
    undata.u32(1).fixed("keep", 64).u32(7).u32(8).u32(3).u8(1).u8(2).u8(3);

    Bytes p;
    p.chunk(0x160, materialDesc).chunk(0x161, m0).chunk(0x161, m1);
    p.chunk(0x101, meshes).chunk(0x110, aObject).chunk(0x110, bObject);
    p.chunk(0x140, splines).chunk(0x300, undata);
    return p;
}

constexpr DWORD kKeepAll = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED;

// The scope points at the scripted backend, so it is declared second: members are destroyed in
// reverse order and the backend outlives it.
class SceneBytes : public ::testing::Test {
protected:
    platform::ScriptedBackend prompts;
    platform::BackendScope scope{&prompts};
};

TEST_F(SceneBytes, PlainFilesHoldExactlyTheLaidOutBytes) {
    struct Case {
        const char* what;
        void (*build)(Scene&);
        Bytes (*payload)();
    };
    for (const Case& c :
         {Case{"textured", BuildTextured, TexturedPayload}, Case{"varied", BuildVaried, VariedPayload}}) {
        Scene s;
        c.build(s);
        std::vector<uint8_t> file;
        const tSceneFileResult r = WriteSceneBytes(s.Targets(), Context(kKeepAll), file);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        // Comparing the whole file also pins the chunk order and the header, which a round trip
        // through the reader would not show.
        EXPECT_EQ(file, PlainFile(c.payload())) << c.what;
        EXPECT_TRUE(prompts.messages().empty()) << c.what;
    }
}

TEST_F(SceneBytes, CompressedFilesCarryTheSamePayload) {
    Scene s;
    BuildVaried(s);
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteSceneBytes(s.Targets(), Context(kKeepAll | OPT_COMPRESS), file).ok);
    const std::vector<uint8_t> payload = VariedPayload().b;
    // The slices below reach 12 bytes into the file, so the test must stop here if it is shorter.
    ASSERT_GT(file.size(), 12u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "QLMM");
    Bytes header;
    header.raw("QLMM").u32(0x3701).u32(uint32_t(payload.size()));
    EXPECT_TRUE(std::equal(header.b.begin(), header.b.end(), file.begin()));
    EXPECT_LT(file.size(), payload.size() + 12);

    // The buffer is exactly the payload's size, so a stream that inflates to more fails with
    // Z_BUF_ERROR instead of passing unnoticed.
    std::vector<uint8_t> inflated(payload.size());
    uLongf size = uLongf(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &size, file.data() + 12, uLong(file.size() - 12)), Z_OK);
    EXPECT_EQ(size, payload.size());
    EXPECT_EQ(inflated, payload);
}

TEST_F(SceneBytes, ReadingGivesTheSceneBack) {
    for (DWORD compress : {0u, OPT_COMPRESS}) {
        Scene s;
        BuildVaried(s);
        BuildTextured(s);  // a second texture-bearing material and object
        std::vector<uint8_t> file;
        ASSERT_TRUE(WriteSceneBytes(s.Targets(), Context(kKeepAll | compress), file).ok);

        Scene back;
        // The reader is not given OPT_COMPRESS: it has to recognise a compressed file from the
        // file itself.
        const tSceneFileResult r = ReadSceneBytes(file, back.Targets(), Context(kKeepAll));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(Snapshot(back), Snapshot(s));
        ASSERT_EQ(back.objects.count, 3);
        const tObject& a = back.objects.objects[0];
        EXPECT_STREQ(a.name, "a");
        EXPECT_EQ(a.miscFlags[2], 5u);
        EXPECT_EQ(a.faces.items[1].materialIndex, 1);
        EXPECT_EQ(a.faces.items[3].extra2[2], 9u);
        EXPECT_EQ(a.requireFlags, RQ_REBUILD);
        EXPECT_EQ(a.boxMax.y, 1.0f);  // the box is refreshed
        EXPECT_EQ(back.objects.objects[1].matrix.m[3][0], 2.0f);
        EXPECT_EQ(back.engine.materials.records[1].material.power, 20.0f);
        ASSERT_EQ(back.splines.Count(), 1);
        EXPECT_TRUE(back.splines.GetSpline(0)->IsClosed());
        ASSERT_EQ(back.data.GetCount(), 1);
        EXPECT_EQ(back.data.GetRec(0)->GetDataPtr()[2], 3);
        EXPECT_TRUE(r.messages.empty());
    }
}

TEST_F(SceneBytes, FilesOnDiskAreReplacedWhole) {
    Scene s;
    BuildVaried(s);
    // The process id keeps test runs side by side out of each other's folder.
    const std::string dir = ::testing::TempDir() + "qlm_disk_" + std::to_string(::getpid());
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    const std::string path = dir + "/scene.qlm";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("old", f);
        std::fclose(f);
        ::chmod(path.c_str(), 0640);
    }
    const tSceneFileResult w = WriteSceneFile(path, s.Targets(), Context(kKeepAll));
    ASSERT_TRUE(w.ok) << w.error;
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The replaced file keeps the 0640 set on the old one, so writing must carry the mode over.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    Scene back;
    ASSERT_TRUE(ReadSceneFile(path, back.Targets(), Context(kKeepAll)).ok);
    EXPECT_EQ(Snapshot(back), Snapshot(s));

    // A target that cannot be replaced (a folder that is not empty) stays,
    // the failure is reported and no temporary file is left behind.
    const std::string blocked = dir + "/blocked.qlm";
    ASSERT_EQ(std::system(("mkdir -p '" + blocked + "/inside'").c_str()), 0);
    const tSceneFileResult fail = WriteSceneFile(blocked, s.Targets(), Context(kKeepAll));
    EXPECT_FALSE(fail.ok);
    EXPECT_FALSE(fail.error.empty());
    EXPECT_EQ(::stat((blocked + "/inside").c_str(), &st), 0);
    // Two entries are expected, scene.qlm and the folder blocked.qlm. The -A switch also counts
    // dot files, so a hidden temporary would be noticed.
    const std::string count = "test $(ls -A '" + dir + "' | wc -l) -eq 2";
    EXPECT_EQ(std::system(count.c_str()), 0);
    std::system(("rm -rf '" + dir + "'").c_str());

    const tSceneFileResult missing = ReadSceneFile(dir + "/none.qlm", back.Targets(), Context());
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(prompts.messages().empty());
}

}  // namespace
