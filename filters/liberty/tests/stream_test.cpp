// The model stream as written and read: a small scene's exact bytes in both
// modes, the name and string layouts, and the reader's cases.
#include <cmath>

#include "liberty/rwstream_reader.h"
#include "liberty/rwstream_writer.h"
#include "liberty_fixture.h"
#include "sdk/requests.h"

using namespace libtest;

namespace {

uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The scene: "car", a root of two faces (matte paint; glass with a texture
// and a reflection map), and "light", a dummy under car at (1, 2, 3).
void BuildCarScene(qltest::FilterHost& host) {
    // The materials are added in the order of the faces, so face f can simply use f as its
    // material index.
    CDirect3D& engine = host.scene().engine;
    AddMaterial(engine, "Paint", 1, 0, 0, 1);
    AddMaterial(engine, "Glass", 0.2f, 0.4f, 0.6f, 0.5f, "whitea128.tga", "env.bmp");
    tObject car("car");
    const tPOINT up{0, 1, 0};
    car.vertices.AddVertex(tPOINT{0, 0, 0}, up);
    car.vertices.AddVertex(tPOINT{1, 0, 0}, up);
    car.vertices.AddVertex(tPOINT{0, 0, 1}, up);
    car.vertices.AddVertex(tPOINT{1, 0, 1}, up);
    const int corners[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (int f = 0; f < 2; ++f) {
        tFace face;
        face.MakeFace(corners[f][0], corners[f][1], corners[f][2]);
        for (int c = 0; c < 3; ++c) {
            // u and v are taken from the vertex's x and z, so vertex 1 at (1, 0, 0) gets (1, 0).
            // Since the file holds 1 - v, CarFile expects 1, 1 for it.
            const tPOINT& p = car.vertices.items[corners[f][c]].position;
            face.u[c] = p.x;
            face.v[c] = p.z;
        }
        face.materialIndex = f;
        car.faces.AddFace(face);
    }
    host.scene().objects.AddObject(&car);
    tObject light("light", 0, 0);
    light.SetFlag(AF_MISC1);
    // In the file this becomes (-1, 3, 2): x changes its sign, and y and z trade places. The car's
    // vertices and normals are expected with the same change of axes.
    SetMatrixPosition(light.matrix, tPOINT{1, 2, 3});
    host.scene().objects.AddObject(&light);
    host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W("light"), W("car"));
}

// The same scene written from the layout tables.
Bytes CarFile(bool vc) {
    // The expected bytes come from the fixture's chunk builders and literal numbers. Nothing here
    // calls the writer under test, so a mistake of the writer cannot slip into its own
    // expectation.
    const uint32_t s = vc ? kViceCity : kGta3;
    const uint32_t textureFlags = vc ? 0x1106 : 0x11102;
    // The payload size is given by the caller because the strings are not all rounded alike:
    // "whitea128" takes 12 bytes for 9 characters, but the mask "enva" takes 8 for 4.
    auto string = [s](const std::string& text, size_t payload) {
        return Chunk(kString, s, {Chars(text), Zeros(payload - text.size())});
    };
    auto texture = [&](const std::string& name, size_t size, const std::string& mask, size_t maskSize) {
        return Chunk(kTexture, s,
                     {Chunk(kData, s, {U32(textureFlags)}), string(name, size), string(mask, maskSize),
                      Chunk(kExtension, s, {})});
    };
    // The four vertices span a unit square, so the sphere around its middle has half the diagonal
    // as its radius.
    const float radius = std::sqrt(2.0f) * 0.5f;
    // The surface floats 1, 1, 1 are there in both modes, as both stamps lie below 0x10000000. Of
    // the four u16 of a triangle the third is 0 for both faces, although the second face uses
    // material 1; the material of a face shows in the split further down.
    const Bytes geometryData =
        Cat({U32s({0x10074, 2, 4, 1}), F32s({1, 1, 1}), F32s({0, 1, 1, 1, 0, 0, 1, 0}),  // u, 1 - v
             U32s({0x00010000, 0x00020000, 0x00030001, 0x00020000}),                     // (0 1 0 2), (1 3 0 2)
             F32s({-0.5f, 0.5f, 0, radius}), U32s({1, 1}), F32s({0, 0, 0, -1, 0, 0, 0, 1, 0, -1, 1, 0}),
             F32s({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1})});
    const Bytes paint = Chunk(kMaterial, s,
                              {Chunk(kData, s, {U32(0), Bytes{255, 0, 0, 255}, F32(0.1f), U32(0), F32s({1, 0, 1})}),
                               Chunk(kExtension, s, {})});
    // The reflection map appears only in the Vice City file. In the other mode the empty bytes
    // leave glass with an empty Extension, and env.bmp leaves no trace.
    const Bytes glassEffects =
        vc ? Chunk(kMaterialEffects, s, {U32s({2, 2}), F32(0.82f), U32s({0, 1}), texture("env", 4, "enva", 8), U32(0)})
           : Bytes{};
    // Colour parts are cut to whole numbers, not rounded: an alpha of 0.5 * 255 = 127.5 is written
    // as 127. The mask expected beside whitea128 is crackedglass128a and not the texture's own
    // name with an "a" added, as it is for env.
    const Bytes glass =
        Chunk(kMaterial, s,
              {Chunk(kData, s, {U32(0), Bytes{51, 102, 153, 127}, F32(0.1f), U32(1), F32s({1, 0.4f, 1})}),
               texture("whitea128", 12, "crackedglass128a", 20), Chunk(kExtension, s, {glassEffects})});
    // After 0 come two splits and six indices in total. Then each split gives its index count, its
    // material and its corners: 3, 0 and 1 0 2, then 3, 1 and 3 1 2. The first two corners are
    // swapped against the faces (0, 1, 2) and (1, 3, 2).
    const Bytes split = Chunk(kMaterialSplit, s, {U32s({0, 2, 6, 3, 0, 1, 0, 2, 3, 1, 3, 1, 2})});
    const Bytes geometry =
        Chunk(kGeometry, s,
              {Chunk(kData, s, {geometryData}),
               Chunk(kMaterialList, s, {Chunk(kData, s, {U32s({2, 0xFFFFFFFF, 0xFFFFFFFF})}), paint, glass}),
               Chunk(kExtension, s, {split, vc ? Chunk(kMorph, s, {U32(0)}) : Bytes{}})});
    // The light is a second frame with car's index 0 as its parent. It has a name like any other
    // frame, but no atomic below refers to it.
    const Bytes frames = Chunk(kFrameList, s,
                               {Chunk(kData, s, {U32(2), FrameRecord(0, 0, 0, -1), FrameRecord(-1, 3, 2, 0)}),
                                Chunk(kExtension, s, {Chunk(kFrameName, s, {Chars("car")})}),
                                Chunk(kExtension, s, {Chunk(kFrameName, s, {Chars("light")})})});
    const Bytes atomic = Chunk(
        kAtomic, s,
        {Chunk(kData, s, {U32s({0, 0, 5, 0})}), Chunk(kExtension, s, {Chunk(kMaterialEffects, s, {U32(vc ? 1 : 0)})})});
    // The clump's data is one number, the atomic count, in the GTA3 mode and three numbers in the
    // Vice City mode.
    const Bytes clump =
        Chunk(kClump, s,
              {Chunk(kData, s, {vc ? U32s({1, 0, 0}) : U32(1)}), frames,
               Chunk(kGeometryList, s, {Chunk(kData, s, {U32(1)}), geometry}), atomic, Chunk(kExtension, s, {})});
    // Zeros follow until the payload plus 64 is a multiple of 2048. A payload of 1000 gets 2048 -
    // 1064 % 2048 = 984 of them, which makes a file of 1996 bytes. There is at least one zero, and
    // a payload that already fits gets a full 2048.
    const size_t payload = clump.size() - 12;
    return Cat({clump, Zeros(2048 - (payload + 64) % 2048)});
}

}  // namespace

TEST(ModelStream, SmallSceneIsWrittenAsTheLayoutSaysInBothModes) {
    for (const bool vc : {false, true}) {
        qltest::FilterHost host("liberty.qlf");
        Files files;
        BuildCarScene(host);
        host.prompts().answerDialog(PressMode(vc ? 1001 : 1000));
        EXPECT_EQ(host.exportFile(files.path("car.dff")), 3u);
        EXPECT_TRUE(host.prompts().messages().empty());
        const Bytes expected = CarFile(vc);
        const Bytes written = files.read("car.dff");
        // The sizes have to match before the loop, which uses the index of written for expected
        // too. The bytes are compared as int so that a failure prints numbers and not characters.
        ASSERT_EQ(written.size(), expected.size()) << (vc ? "Vice City" : "GTA3");
        for (size_t i = 0; i < written.size(); ++i)
            ASSERT_EQ(int(written[i]), int(expected[i])) << (vc ? "Vice City" : "GTA3") << ", byte " << i;
    }
}

TEST(ModelStream, NamesAndStringsHaveTheirLayouts) {
    rwstream::Clump clump;
    rwstream::Frame body;
    body.nameKind = rwstream::NameKind::Named;
    body.name = "Body::Panel";
    clump.frames.push_back(body);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(rwstream::WriteModelStream(clump, bytes, error)) << error;
    // The name is split at "::" into two strings, each stored with its terminator and a length
    // that counts it: 5 for "Body" and 6 for "Panel". The payload is 8 + 5 + 12 + 6 = 31 bytes.
    const Bytes userData =
        Chunk(kUserData, kGta3, {U32s({1, 5}), Chars("Body"), Zeros(1), U32s({3, 1, 6}), Chars("Panel"), Zeros(1)});
    EXPECT_EQ(userData.size(), 12u + 31u);
    // The chunk is searched for instead of being read at a fixed offset, so the test does not
    // depend on what the writer puts before it.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), userData.begin(), userData.end()), bytes.end());
    const rwstream::ReadResult read = rwstream::ReadModelStream(bytes);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.file.frames.size(), 1u);
    EXPECT_EQ(read.file.frames[0].name, "Body::Panel");

    // The size is the next multiple of four above the length, with a full four more when the
    // length already is one: 3 gives 4, 4 gives 8 and 16 gives 20.
    struct Case {
        size_t length, payload;
    } cases[] = {{4, 8}, {1, 4}, {0, 4}, {10, 12}, {16, 20}, {3, 4}};
    for (const Case& c : cases) EXPECT_EQ(rwstream::StringPayloadSize(c.length), c.payload) << c.length;
}

// A mask name of n characters takes n + (n - 1) % 4 + 1 bytes, so an odd n
// gives an odd size; the texture name beside it keeps its own rounding.
TEST(ModelStream, MaskNamesHaveTheirOwnStringSizes) {
    // Worked out for some masks: 3 characters take 3 + 2 + 1 = 6 bytes, 5 take 5 + 0 + 1 = 6, and
    // 16 take 16 + 3 + 1 = 20. So the size need not be a multiple of four. An empty mask still
    // takes 4.
    struct Case {
        const char* texture;
        size_t textureSize;
        const char* mask;
        size_t maskSize;
    } cases[] = {{"ab", 4, "aba", 6},       {"abcd", 8, "abcda", 6},          {"abcdef", 8, "abcdefa", 10},
                 {"glass", 8, "glassa", 8}, {"white64", 8, "scratcha64", 12}, {"whitea128", 12, "crackedglass128a", 20},
                 {"rim", 4, "", 4}};
    for (const Case& c : cases) {
        // One unnamed frame, one geometry without vertices and one atomic are enough for the
        // writer to reach the material, so the strings are tested with little around them.
        rwstream::Clump clump;
        clump.frames.emplace_back();
        rwstream::Geometry g;
        rwstream::Material m;
        m.texture = rwstream::Texture{c.texture, c.mask};
        g.materials.push_back(m);
        clump.geometries.push_back(g);
        clump.atomics.push_back(rwstream::Atomic{0, 0});
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(rwstream::WriteModelStream(clump, bytes, error)) << error;
        const std::string texture = c.texture, mask = c.mask;
        // Both strings and the empty Extension after them are searched for as one run, so their
        // order and the absence of bytes between them are checked along with the sizes.
        const Bytes strings =
            Cat({Chunk(kString, kGta3, {Chars(texture), Zeros(c.textureSize - texture.size())}),
                 Chunk(kString, kGta3, {Chars(mask), Zeros(c.maskSize - mask.size())}), Chunk(kExtension, kGta3, {})});
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), strings.begin(), strings.end()), bytes.end()) << c.mask;
        const rwstream::ReadResult read = rwstream::ReadModelStream(bytes);
        ASSERT_TRUE(read.ok) << read.error;
        ASSERT_TRUE(read.file.geometries[0].materials[0].texture.has_value());
        // The names come back without the zeros that padded them.
        EXPECT_EQ(read.file.geometries[0].materials[0].texture->name, texture);
        EXPECT_EQ(read.file.geometries[0].materials[0].texture->mask, mask);
    }
}

TEST(ModelStream, ReaderTakesFrameNamesAsTheExtensionsGiveThem) {
    const Bytes bone = Chunk(kBoneData, kGta3, {Zeros(12)});
    // A bare header with id 0 and size 0. The name chunk placed after it in the fourth frame must
    // not be read.
    const Bytes endMark = Cat({U32(0), U32(0), U32(kGta3)});
    // An extension with no chunk at all counts as Empty, while one that holds chunks but yields no
    // name counts as None. In the last frame the two strings have length 2, a letter and its
    // terminator, and are joined as "a::b".
    const Bytes file = ModelFile(
        {{Bytes{}},
         {bone},
         {FrameNamePayload("door")},
         {Cat({endMark, FrameNamePayload("x")})},
         {Chunk(kUserData, kGta3, {U32s({1, 2}), Chars("a"), Zeros(1), U32s({3, 1, 2}), Chars("b"), Zeros(1)})}},
        {}, {});
    const rwstream::ReadResult read = rwstream::ReadModelStream(file);
    ASSERT_TRUE(read.ok) << read.error;
    const auto& f = read.file.frames;
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].nameKind, rwstream::NameKind::Empty);
    EXPECT_EQ(f[1].nameKind, rwstream::NameKind::None);
    EXPECT_EQ(f[2].name, "door");
    EXPECT_EQ(f[3].nameKind, rwstream::NameKind::None) << "a header of id 0 ends the extension";
    EXPECT_EQ(f[4].name, "a::b");
}

TEST(ModelStream, GeometryOfTheOldStampHasNoSurfaceFloats) {
    // The fixed part is 16 bytes: the three surface floats are left out.
    const uint32_t old = 0x1003FFFF;
    // The data is laid out by hand for this stamp: the texture coordinates follow directly after
    // flags and counts. GeometryChunk leaves the floats out by a rule of its own, which this test
    // does not lean on.
    const Bytes data =
        Cat({U32s({0x10014, 1, 3, 1}), F32s({0, 0, 1, 0, 0, 1}), U16(0), U16(1), U16(0), U16(2), F32s({0, 0, 0, 1}),
             U32s({1, 1}), F32s({7, 0, 0, 8, 0, 0, 7, 1, 0}), F32s({0, 0, 1, 0, 0, 1, 0, 0, 1})});
    // Neither the material list nor the extensions are written here, and the reader has to take
    // the file without them.
    const Bytes geometry = Chunk(kGeometry, old, {Chunk(kData, old, {data})});
    const Bytes file = Chunk(
        kClump, old,
        {Chunk(kData, old, {U32(1)}), Chunk(kFrameList, old, {Chunk(kData, old, {U32(1), FrameRecord(0, 0, 0, -1)})}),
         Chunk(kGeometryList, old, {Chunk(kData, old, {U32(1)}), geometry}),
         Chunk(kAtomic, old, {Chunk(kData, old, {U32s({0, 0, 5, 0})})})});
    const rwstream::ReadResult read = rwstream::ReadModelStream(file);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.file.mode, rwstream::Mode::ViceCity);
    ASSERT_EQ(read.file.geometries.size(), 1u);
    // The second vertex shows that the reader kept its place: had it skipped 12 bytes for surface
    // floats, everything after them would be shifted and this would not be 8.
    EXPECT_EQ(read.file.geometries[0].positions[1].x, 8.0f);
}

TEST(ModelStream, EveryTextureCoordinateSetIsReadAndTheFirstKept) {
    // Set k of the fixture holds the first set's coordinates plus 10 k.
    struct Case {
        // The expected rule in short: a count in bits 16 to 23 decides when it is not zero,
        // otherwise flag 0x80 means two sets, flag 0x04 one, and neither none.
        const char* what;
        uint32_t flags;
        int sets;
    } cases[] = {
        {"flag 0x80: two sets", 0x000000F0, 2},
        {"a count of three in bits 16-23", 0x00030074, 3},
        {"a count of two beside flag 0x04", 0x00020074, 2},
        {"flag 0x04 alone: one set", 0x00000074, 1},
        {"a count of one, as written", 0x00010074, 1},
        {"neither flag nor count: none", 0x00000070, 0},
    };
    for (const Case& c : cases) {
        // An offset of 7 gives the positions values that occur nowhere in the coordinate sets. A
        // set is 24 bytes, so a wrong count shifts triangles and positions alike, and the checks
        // below fail.
        GeometrySpec g = Offset(7);
        g.flags = c.flags;
        g.uvSets = c.sets;
        const rwstream::ReadResult read = rwstream::ReadModelStream(ModelFile({{}}, {g}, {{0, 0}}));
        ASSERT_TRUE(read.ok) << c.what << ": " << read.error;
        ASSERT_EQ(read.file.geometries.size(), 1u) << c.what;
        const rwstream::Geometry& geometry = read.file.geometries[0];
        // The later sets start at 10 and 20, so keeping one of them instead of the first would
        // show.
        EXPECT_EQ(geometry.uvs, (c.sets ? std::vector<float>{0, 0, 1, 0, 0, 1} : std::vector<float>{})) << c.what;
        ASSERT_EQ(geometry.triangles.size(), 1u) << c.what;
        EXPECT_EQ(geometry.triangles[0].c, 2) << c.what;
        ASSERT_EQ(geometry.positions.size(), 3u) << c.what;
        EXPECT_EQ(geometry.positions[1].x, 8.0f) << c.what;
        EXPECT_EQ(geometry.normals.size(), 3u) << c.what;
    }
    // Sets counted beyond the data's bytes refuse the file.
    GeometrySpec counted = Offset(0);
    // Bits 16 to 23 now claim 255 sets, 255 * 24 = 6120 bytes for three vertices, while the
    // fixture writes a single set of 24.
    counted.flags = 0x00FF0074;
    const rwstream::ReadResult read = rwstream::ReadModelStream(ModelFile({{}}, {counted}, {{0, 0}}));
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("texture coordinates"), std::string::npos) << read.error;
}

TEST(ModelStream, DamageRefusesTheFileWithItsReason) {
    const Bytes good = ModelFile({{FrameNamePayload("a")}, {FrameNamePayload("b"), 0}}, {{}, {}}, {{0, 0}, {1, 1}});
    // The undamaged file has to be read first; otherwise the refusals below could have another
    // cause than the patch.
    ASSERT_TRUE(rwstream::ReadModelStream(good).ok) << rwstream::ReadModelStream(good).error;
    // The buffer is taken by value, so good stays as it is and the patches of one case do not
    // reach the next. patchedIn by itself serves the case that needs two patches.
    auto patchedIn = [](Bytes b, size_t at, Bytes value) {
        std::copy(value.begin(), value.end(), b.begin() + std::ptrdiff_t(at));
        return b;
    };
    auto patched = [&](size_t at, Bytes value) { return patchedIn(good, at, std::move(value)); };
    // Offsets in the file: clump header 0, clump data 12..27, frame list at 28.
    const size_t frameList = 28, frameData = frameList + 12, records = frameData + 16;
    struct Case {
        // For the loop, "a" gets "b" as its parent while "b" already has "a". In the case after it
        // "b" points to 9, so whoever follows the parents of "a" leaves the list at the second
        // step. Offset 24 is the clump's atomic count, set to 3 where 2 atomics follow.
        const char* what;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"a frame list larger than its clump", patched(frameList + 4, U32(uint32_t(good.size()))), "runs past the end"},
        {"frame count beyond its bytes", patched(frameData + 12, U32(1000)), "frame count"},
        {"parent beyond the list", patched(records + 56 + 48, U32(7)), "parent beyond"},
        {"parents in a loop", patched(records + 48, U32(1)), "loop"},
        {"a parent's parent beyond the list", patchedIn(patched(records + 48, U32(1)), records + 56 + 48, U32(9)),
         "parent beyond"},
        {"atomic count", patched(24, U32(3)), "counts 3 atomics"},
        {"no clump", Bytes(good.begin() + 12, good.begin() + 28), "no RenderWare clump"},
        {"empty", Bytes{}, "no RenderWare clump"},
    };
    for (const Case& c : cases) {
        const rwstream::ReadResult read = rwstream::ReadModelStream(c.file);
        EXPECT_FALSE(read.ok) << c.what;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.what << ": " << read.error;
        // A refused file must hand back no frames either, so a caller cannot mistake a half-read
        // model for a whole one.
        EXPECT_TRUE(read.file.frames.empty()) << c.what;
    }
}

TEST(ModelStream, IndicesAreCheckedAgainstTheirTables) {
    const uint32_t s = kGta3;
    // Wraps a ready geometry chunk in the smallest clump that uses it, with one frame and one
    // atomic. The enclosing sizes are computed anew here, but the patches below change bytes in
    // place and so keep the geometry's own length.
    auto withGeometry = [s](const Bytes& geometry, uint32_t atomicGeometry) {
        return Chunk(
            kClump, s,
            {Chunk(kData, s, {U32(1)}), Chunk(kFrameList, s, {Chunk(kData, s, {U32(1), FrameRecord(0, 0, 0, -1)})}),
             Chunk(kGeometryList, s, {Chunk(kData, s, {U32(1)}), geometry}),
             Chunk(kAtomic, s, {Chunk(kData, s, {U32s({0, atomicGeometry, 5, 0})})})});
    };
    const Bytes geometry = GeometryChunk({}, s);
    ASSERT_TRUE(rwstream::ReadModelStream(withGeometry(geometry, 0)).ok);
    // Triangle corner 2 is the u16 at data offset 28 + 24 + 6; the split's
    // first index and its material follow the geometry's data and materials.
    Bytes corner = geometry;
    // 12 + 12 skips the headers of the geometry and of its data. The vertices are 0 to 2, so 3 is
    // the first index that is out of range; writing the low byte is enough, as the u16 is
    // little-endian and its high byte is 0.
    corner[12 + 12 + 28 + 24 + 6] = 3;
    Bytes splitMaterial = geometry;
    // The split ends the geometry, so its offsets are counted from the back: the last 16 bytes are
    // the material and the indices 1, 0, 2. With one material in the list, 1 is the first that
    // does not exist.
    splitMaterial[geometry.size() - 4 * 4] = 1;
    Bytes splitIndex = geometry;
    splitIndex[geometry.size() - 4] = 9;
    struct Case {
        const char* what;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"triangle corner", withGeometry(corner, 0), "uses a vertex"},
        {"split material", withGeometry(splitMaterial, 0), "names a material"},
        {"split index", withGeometry(splitIndex, 0), "uses a vertex"},
        {"atomic geometry", withGeometry(geometry, 1), "beyond the clump's lists"},
    };
    for (const Case& c : cases) {
        const rwstream::ReadResult read = rwstream::ReadModelStream(c.file);
        EXPECT_FALSE(read.ok) << c.what;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.what << ": " << read.error;
    }
}

TEST(ModelStream, WrittenRecordsReadBackTheSame) {
    // The atomics use the geometries crosswise, frame 0 with geometry 1 and frame 1 with geometry
    // 0, so an index that is lost or replaced by a running number shows up.
    const Bytes file =
        ModelFile({{FrameNamePayload("root")}, {FrameNamePayload("child"), 0, 1, 2, 3}},
                  {{0, {1, 2, 3, 4}, 0.0f, "paint", "painta", ""}, {5, {10, 20, 30, 255}, 0.4f, "", "", ""}},
                  {{0, 1}, {1, 0}}, kViceCity);
    const rwstream::ReadResult first = rwstream::ReadModelStream(file);
    ASSERT_TRUE(first.ok) << first.error;
    std::vector<uint8_t> written, again;
    std::string error;
    ASSERT_TRUE(rwstream::WriteModelStream(first.file, written, error)) << error;
    const rwstream::ReadResult second = rwstream::ReadModelStream(written);
    ASSERT_TRUE(second.ok) << second.error;
    ASSERT_TRUE(rwstream::WriteModelStream(second.file, again, error)) << error;
    // The two written files are compared with each other, not with the fixture's file, which has
    // no padding and need not match the writer byte for byte. Equal bytes show that a second pass
    // through reader and writer changes nothing.
    EXPECT_EQ(again, written);
    // Equal bytes alone would also result if the first read had lost something, so values from the
    // fixture are checked too. Geometry 1 lies at offset 5, which puts its second vertex at x = 6.
    const rwstream::Clump& c = second.file;
    ASSERT_EQ(c.atomics.size(), 2u);
    EXPECT_EQ(c.atomics[0].geometry, 1u);
    EXPECT_EQ(c.frames[1].position.z, 3.0f);
    ASSERT_TRUE(c.geometries[0].materials[0].texture.has_value());
    EXPECT_EQ(c.geometries[0].materials[0].texture->mask, "painta");
    EXPECT_EQ(c.geometries[1].positions[1].x, 6.0f);
}
