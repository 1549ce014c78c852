// Export and import again, each generation: positions, normals, UVs,
// materials, names and the flag bits come back.
#include <cctype>
#include <limits>

#include "paddock_fixture.h"

using namespace paddocktest;

namespace {

// Works byte by byte; the cast to unsigned char keeps bytes above 127 from reaching std::tolower
// as negative values, for which its behaviour is undefined.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A negative index and a null name both give the empty string, so a slot without a texture
// compares equal in both engines. Names are compared in lower case because a change of letter case
// is no loss here.
std::string TextureName(const CDirect3D& engine, int32_t index) {
    const char* name = index >= 0 ? engine.materials.textures.GetName(index) : nullptr;
    return name ? Lower(name) : std::string();
}

// Two materials, the second animated with frames 3..0, in faces ordered by
// material (and in 4.01 the reflection side first), as the file keeps them.
tObject Body(CDirect3D& engine, Generation g, int& paint, int& tyre) {
    paint = Material(engine, "Textured Material: PAINT", "paint.bmp", "env.bmp");
    tyre = Material(engine, "Textured Material: TYRE[4-]", "wheel03.bmp");
    tObject o = Sheet("Body", paint);
    tObject t = Sheet("Tyre", tyre);
    // Taken before the loop below adds vertices: it is the number of the tyre's first vertex in
    // the joined object. With the sheet's four corners it is 4, so the tyre's face (1,2,3) becomes
    // (5,6,7).
    const int base = o.vertices.count;
    for (int i = 0; i < t.vertices.count; ++i) {
        tNormalVertex v = t.vertices.items[i];
        // Moves the tyre away from the body, corner (1,2,3) to (1.5,-4,5), so that a face pointing
        // at the wrong sheet's vertices shows up in the comparison.
        v.position = v.position + tPOINT{0.5f, -6, 2};
        v.normal = tPOINT{0.6f, 0, -0.8f};
        o.vertices.AddVertex(v);
    }
    for (int i = 0; i < t.faces.count; ++i) {
        tFace f = t.faces.items[i];
        for (int& c : f.vertexIndex) c += base;
        // Texture coordinates belong to a face's corner here. Vertex 1 of each sheet now has u
        // 0.25 in the first face and 1 in the second, while a vertex record in the file has room
        // for one pair only.
        f.u[1] = 0.25f;
        o.faces.AddFace(f);
    }
    if (g == Generation::V401) o.faces.items[0].renderFlags = 0x20;
    return o;
}

// Compares what each corner refers to, not the vertex numbers, so vertices may be split, merged or
// renumbered on the way through the file. The order of the faces and of the corners within a face
// must stay the same.
void ExpectSameFaces(const tObject& a, const tObject& b) {
    ASSERT_EQ(a.faces.count, b.faces.count);
    for (int i = 0; i < a.faces.count; ++i) {
        const tFace &fa = a.faces.items[i], &fb = b.faces.items[i];
        EXPECT_EQ(fa.renderFlags, fb.renderFlags) << "face " << i;
        for (int c = 0; c < 3; ++c) {
            const tNormalVertex &va = a.vertices.items[fa.vertexIndex[c]], &vb = b.vertices.items[fb.vertexIndex[c]];
            EXPECT_EQ(va.position, vb.position) << "face " << i << " corner " << c;
            EXPECT_EQ(va.normal, vb.normal) << "face " << i << " corner " << c;
            EXPECT_EQ(fa.u[c], fb.u[c]) << "face " << i << " corner " << c;
            EXPECT_EQ(fa.v[c], fb.v[c]) << "face " << i << " corner " << c;
        }
    }
}

class PaddockRoundTrip : public ::testing::TestWithParam<Generation> {};

}  // namespace

TEST_P(PaddockRoundTrip, ObjectComesBackWithItsMaterialsAndFlags) {
    const Generation g = GetParam();
    Files files;
    qltest::FilterHost host(FilterFile(g));
    CDirect3D& engine = host.scene().engine;
    int paint = 0, tyre = 0;
    tObject body = Body(engine, g, paint, tyre);
    // 4.10 keeps the pivot at the centre; 4.01 the matrix position.
    if (g == Generation::V410)
        body.SetFlag(AF_MISC1);
    else {
        body.SetFlag(AF_MISC2);
        // The point lies outside the mesh, whose z runs from 3 to 5, so a pivot worked out from
        // the vertices could not pass for it.
        SetMatrixPosition(body.matrix, tPOINT{1, 0.5f, -2});
    }
    host.scene().objects.AddObject(&body);
    ChooseOnExport(host, 0);
    host.exportFile(files.path("Body.mts"));
    // A message would mean the export had refused or failed, and the import below would have no
    // good file to read.
    ASSERT_TRUE(host.prompts().messages().empty());

    // A second module and an empty scene do the import, so nothing left over from the exporting
    // engine can hide a loss.
    qltest::FilterModule backFilter(FilterFile(g));
    qltest::FilterScene back;
    ASSERT_EQ(backFilter.Import(files.path("Body.mts"), back.objects, back.engine), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    ASSERT_EQ(back.objects.count, 1);
    const tObject& read = back.objects.objects[0];
    EXPECT_STREQ(read.name, "Body");
    // The mask limits the check to the three bits in question; other flags may differ after an
    // import.
    EXPECT_EQ(read.flags & (AF_MISC1 | AF_MISC2 | AF_MISC3), body.flags & (AF_MISC1 | AF_MISC2 | AF_MISC3));
    if (g == Generation::V401)
        EXPECT_EQ(GetMatrixPosition(read.matrix), (tPOINT{1, 0.5f, -2}));
    else
        EXPECT_EQ(GetMatrixPosition(read.matrix), body.GetCenterPoint());
    ExpectSameFaces(body, read);

    const CDirect3D& readEngine = back.engine;
    for (int i = 0; i < read.faces.count; ++i) {
        // Material numbers may differ between the two engines, so materials are paired through
        // face i of each object, whose order ExpectSameFaces has compared.
        const tMaterialRecord* was = engine.materials.Get(body.faces.items[i].materialIndex);
        const tMaterialRecord* now = readEngine.materials.Get(read.faces.items[i].materialIndex);
        ASSERT_TRUE(was && now);
        EXPECT_STREQ(now->name, was->name);
        for (int slot : {TS_PRIMARY, TS_REFLECTION})
            EXPECT_EQ(TextureName(readEngine, now->textureIndex[slot]), TextureName(engine, was->textureIndex[slot]))
                << now->name << " slot " << slot;
        EXPECT_EQ(now->blend.source, was->blend.source);
        EXPECT_EQ(now->blend.dest, was->blend.dest);
    }
    // Materials made once per name, whatever the side.
    EXPECT_EQ(readEngine.materials.count(), 2);
}

// The object bits each generation stores, one object a file.
TEST_P(PaddockRoundTrip, ObjectFlagBitsSurvive) {
    const Generation g = GetParam();
    struct Case {
        DWORD flags;
        tPOINT matrix;
    };
    // For 4.01 the three bits are tried partly alone and then together, so a bit that is dropped
    // or stored in another's place changes the result.
    const std::vector<Case> cases = g == Generation::V410
                                        ? std::vector<Case>{{0, {0, 0, 0}}, {AF_MISC1, {0, 0, 0}}}
                                        : std::vector<Case>{{AF_MISC1, {0, 0, 0}},
                                                            {AF_MISC2, {1, 2, 3}},
                                                            {AF_MISC3, {1, 2, 3}},
                                                            {AF_MISC1 | AF_MISC2 | AF_MISC3, {1, 2, 3}}};
    for (const Case& c : cases) {
        Files files;
        // A fresh host for each case keeps the case's sheet at index 0, the one chosen for the
        // export.
        qltest::FilterHost host(FilterFile(g));
        tObject sheet = Sheet("Part", Material(host.scene().engine, "Textured Material: PART", "part.bmp"));
        sheet.SetFlag(c.flags);
        SetMatrixPosition(sheet.matrix, c.matrix);
        host.scene().objects.AddObject(&sheet);
        ChooseOnExport(host, 0);
        host.exportFile(files.path("part.mts"));
        qltest::FilterModule backFilter(FilterFile(g));
        qltest::FilterScene back;
        ASSERT_EQ(backFilter.Import(files.path("part.mts"), back.objects, back.engine), 1u);
        ASSERT_EQ(back.objects.count, 1);
        EXPECT_EQ(back.objects.objects[0].flags & (AF_MISC1 | AF_MISC2 | AF_MISC3), c.flags) << "flags " << c.flags;
        ExpectSameFaces(sheet, back.objects.objects[0]);
    }
}

// A NaN or infinity in a position, a normal or a texture coordinate is
// refused with one message naming the object; the older file stays whole.
TEST_P(PaddockRoundTrip, NumbersNotFiniteAreRefusedNamingTheObject) {
    const Generation g = GetParam();
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*spoil)(tObject&);
    } cases[] = {
        {"a position", [](tObject& o) { o.vertices.items[3].position.z = -std::numeric_limits<float>::infinity(); }},
        {"a normal", [](tObject& o) { o.vertices.items[1].normal.x = std::numeric_limits<float>::quiet_NaN(); }},
        {"a texture coordinate", [](tObject& o) { o.faces.items[0].v[2] = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files files;
        qltest::FilterHost host(FilterFile(g));
        tObject wing = Sheet("Wing", Material(host.scene().engine, "Textured Material: WING", "wing.bmp"));
        c.spoil(wing);
        host.scene().objects.AddObject(&wing);
        // Three bytes stand at the target path before the export. Had it opened the file for
        // writing before checking the numbers, they would be gone.
        const std::string path = files.write("wing.mts", Bytes{4, 5, 6});
        ChooseOnExport(host, 0);
        host.exportFile(path);
        ASSERT_EQ(host.prompts().messages().size(), 1u);
        EXPECT_NE(host.prompts().texts()[0].find("the object \"Wing\" holds a number that is not finite"),
                  std::string::npos)
            << host.prompts().texts()[0];
        EXPECT_EQ(files.read("wing.mts"), (Bytes{4, 5, 6}));
        // The older file is the only one in the folder, so the refused export left no temporary or
        // partial file beside it.
        EXPECT_EQ(files.names().size(), 1u);
    }
}

// The lambda ends the test names in Mts410 or Mts401 instead of a number, so a failure or a test
// filter names the generation.
INSTANTIATE_TEST_SUITE_P(Generations, PaddockRoundTrip, ::testing::Values(Generation::V410, Generation::V401),
                         [](const auto& info) { return info.param == Generation::V410 ? "Mts410" : "Mts401"; });
