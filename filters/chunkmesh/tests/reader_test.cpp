// Reading hand-made and damaged 3D Studio files.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "chunkmesh/chunk3ds_reader.h"
#include "chunkmesh/chunk3ds_writer.h"
#include "chunkmesh/scene_adapter.h"
#include "chunkmesh_fixture.h"
#include "reader_fixture.h"
#include "support/scripted_prompts.h"

using namespace chunktest;

using namespace chunkreadertest;

namespace {}  // namespace

TEST(ChunkReader, EditorDataWithoutMainChunkIsRead) {
    // The outermost chunk here is the editor chunk 0x3D3D, with no 0x4D4D around it and no version
    // chunk.
    const Bytes file = Chunk(0x3D3D, Object("Tri", {kTriangle, Faces({{0, 1, 2}})}));
    Imported in;
    ImportBytes(file, in);
    EXPECT_EQ(in.result, 1u);
    ASSERT_EQ(in.objects.count, 1);
    EXPECT_STREQ(in.objects.objects[0].name, "Tri");
    // File (x, y, z) is scene (x, z, -y); the corners come reversed.
    const tObject& o = in.objects.objects[0];
    // File vertex 2 is (0, 1, 0): its z of 0 becomes y, and its y of 1 becomes z -1.
    EXPECT_EQ(o.vertices.items[2].position.y, 0.0f);
    EXPECT_EQ(o.vertices.items[2].position.z, -1.0f);
    // Corner 0 stays first and the other two change places, so (0, 1, 2) arrives as (0, 2, 1).
    EXPECT_EQ(o.faces.items[0].vertexIndex[1], 2);
    EXPECT_EQ(o.faces.items[0].vertexIndex[2], 1);
}

TEST(ChunkReader, ColoursInByteFloatAndGammaForms) {
    auto colour24 = [](uint8_t r, uint8_t g, uint8_t b) { return Chunk(0x0011, U8s({r, g, b})); };
    auto colourF = [](uint16_t id, float r, float g, float b) { return Chunk(id, {F32(r), F32(g), F32(b)}); };
    const Bytes file = MainFile(Cat({
        Material("TwoBytes", {Chunk(0xA010, {colour24(200, 100, 0), Chunk(0x0012, U8s({100, 100, 100}))})}),
        Material("Float", {Chunk(0xA020, colourF(0x0010, 1.0f, 0.5f, 0.0f)),
                           Chunk(0xA030, {colourF(0x0013, 0.2f, 0.2f, 0.2f), colourF(0x0010, 0.6f, 0.6f, 0.6f)})}),
        Material("Odd", {Chunk(0xA010, Chunk(0x0020, U8s({1, 2, 3})))}),
    }));
    chunk3ds::ReadResult r = Read(file);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.file.materials.size(), 3u);
    const chunk3ds::Rgb two = r.file.materials[0].ambient;
    // Two colour records in one chunk come out as their mean: (200 + 100) / 2 = 150, (100 + 100) /
    // 2 = 100 and (0 + 100) / 2 = 50.
    EXPECT_EQ((std::vector<int>{two.r, two.g, two.b}), (std::vector<int>{150, 100, 50}));
    const chunk3ds::Rgb diffuse = r.file.materials[1].diffuse, specular = r.file.materials[1].specular;
    // Floats are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127.
    EXPECT_EQ((std::vector<int>{diffuse.r, diffuse.g, diffuse.b}), (std::vector<int>{255, 127, 0}));
    // The mean is also taken across two float records with different ids: 0.2 and 0.6 are 51 and
    // 153, which give 102.
    EXPECT_EQ((std::vector<int>{specular.r, specular.g, specular.b}), (std::vector<int>{102, 102, 102}));
    // An unknown colour record costs a note, not the file: the material "Odd" is still among the
    // three.
    EXPECT_EQ(r.notes, (std::vector<std::string>{"Unknown RGB-COLOR record in material"}));
}

TEST(ChunkReader, PercentagesInIntegerAndFloatForms) {
    const Bytes file =
        MainFile(Material("Glass", {Chunk(0xA050, Chunk(0x0031, F32(25.0f))), Chunk(0xA040, Chunk(0x0030, U16(40))),
                                    Chunk(0xA041, Chunk(0x0011, U8s({1, 2, 3})))}));
    Imported in;
    qltest::ScriptedPrompts prompts;
    ImportBytes(file, in);
    EXPECT_EQ(in.result, 1u);
    ASSERT_EQ(in.engine.materials.count(), 1);
    const tMaterialRecord& m = in.engine.materials.records[0];
    EXPECT_STREQ(m.name, "Glass");
    // A transparency of 25 per cent is an alpha of 1 - 0.25 = 0.75, while the 40 of the integer
    // form becomes the power unchanged.
    EXPECT_FLOAT_EQ(m.material.diffuse.a, 0.75f);
    EXPECT_FLOAT_EQ(m.material.power, 40.0f);
    // The 0xA041 chunk holds a colour where a percentage belongs. That gives one message, and the
    // material keeps the values read from its other chunks.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Invalid #AmountOf# chunk!"}));
}

TEST(ChunkReader, MaterialGroupsSmoothingAndUvs) {
    // "Red" lists faces 1 and 9 of a mesh with two faces, so the 9 must be ignored without losing
    // the 1. The 0x4150 table holds one 32-bit smoothing value per face, in face order.
    const Bytes groups = Cat({Chunk(0x4130, {Text("Red"), U16(2), U16(1), U16(9)}),
                              Chunk(0x4130, {Text("Missing"), U16(1), U16(0)}), Chunk(0x4150, {U32(4), U32(8)})});
    // The groups go in as sub-chunks of the face list, behind its records, not beside it in the
    // mesh.
    const Bytes file = MainFile(
        Cat({Material("Blue"), Material("Red"), Material(""),
             Object("Pair", {Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
                             Uvs({{0, 0}, {1, 0}, {0, 1}, {1, 0.25f}}), Faces({{0, 1, 2}, {1, 3, 2}}, groups)}),
             Object("", {kTriangle, Faces({{0, 1, 2}})})}));
    Imported in;
    ImportBytes(file, in);
    ASSERT_EQ(in.objects.count, 2);
    ASSERT_EQ(in.engine.materials.count(), 3);
    // An empty material name is replaced on import, so the record can still be found by a name.
    EXPECT_STREQ(in.engine.materials.records[2].name, "<Default Material>");
    const tObject& pair = in.objects.objects[0];
    EXPECT_EQ(pair.faces.items[0].materialIndex, 0);  // "Missing" is no material of the file
    EXPECT_EQ(pair.faces.items[1].materialIndex, 1);
    EXPECT_EQ(pair.faces.items[0].GetMiscFlag(0), 4u);
    EXPECT_EQ(pair.faces.items[1].GetMiscFlag(0), 8u);
    // Face 1 was (1, 3, 2), reversed to (1, 2, 3): v is 1 - v of the file.
    EXPECT_EQ(pair.faces.items[1].u[2], 1.0f);
    // Corner 2 is file vertex 3, whose v of 0.25 becomes 0.75.
    EXPECT_EQ(pair.faces.items[1].v[2], 0.75f);
    // An object with an empty name is kept under a made-up one, unlike an object chunk with no
    // name bytes, which counts as damaged.
    EXPECT_STREQ(in.objects.objects[1].name, "UnNamed#1");
}

// The import's tables, filled without defaults first: every vertex and
// face equals a default one given what the file gives it (position; the
// corners reversed, texture coordinates, material and smoothing group) and
// the normal computed, on an object small enough for the ordinary heap and
// one whose faces lie on big blocks (a sheet of 51,200 triangles).
TEST(ChunkReader, EveryElementIsWrittenWhole) {
    // The file's counts are 16-bit, and 160 stays within them: 161 * 161 = 25,921 vertices and 2 *
    // 160 * 160 = 51,200 faces.
    constexpr int kSide = 160;
    chunk3ds::File source;
    for (const char* name : {"Left", "Right"}) {
        chunk3ds::Material m;
        m.name = name;
        source.materials.push_back(m);
    }
    for (const int side : {3, kSide}) {
        chunk3ds::Mesh mesh;
        mesh.name = "Sheet" + std::to_string(side);
        const int n = side + 1;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Heights repeat from 0 to 2 in steps of 0.5, so the sheet is not flat and its
                // normals vary.
                mesh.vertices.push_back({float(i), float(j), float((i * 3 + j) % 5) * 0.5f});
                mesh.uvs.push_back({float(i) / float(side), float(j) / float(side)});
            }
        chunk3ds::MaterialGroup groups[2] = {{"Left", {}}, {"Right", {}}};
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                // The corners of one cell, counted in rows of n vertices. With side 3, n is 4, and
                // cell (1, 0) has a = 1, b = 2, c = 6, d = 5; its triangles share the edge from a
                // to c.
                const uint16_t a = uint16_t(j * n + i), b = uint16_t(a + 1), c = uint16_t(a + n + 1),
                               d = uint16_t(a + n);
                for (const chunk3ds::Face& f : {chunk3ds::Face{a, b, c, 0}, chunk3ds::Face{a, c, d, 0}}) {
                    // The size is the index of the face about to be added, so the group and
                    // smoothing entries must be made before the face is pushed.
                    groups[i < side / 2 ? 0 : 1].faces.push_back(uint16_t(mesh.faces.size()));
                    mesh.smoothing.push_back(uint32_t(1 + mesh.faces.size() % 3));
                    mesh.faces.push_back(f);
                }
            }
        mesh.groups = {groups[0], groups[1]};
        source.meshes.push_back(std::move(mesh));
    }
    Bytes bytes;
    std::string error;
    // The file is written straight from `source`, not through the export, so the expected values
    // below owe nothing to the filter's own conversion.
    ASSERT_TRUE(chunk3ds::WriteChunkFile(source, bytes, error)) << error;
    Imported in;
    ImportBytes(bytes, in);
    ASSERT_EQ(in.objects.count, 2);
    ASSERT_EQ(in.objects.objects[1].faces.count, 2 * kSide * kSide);
    // Looked up by name, so the test does not depend on the order in which the engine holds the
    // materials; -1 matches no valid index.
    auto material = [&](const std::string& name) {
        for (int m = 0; m < in.engine.materials.count(); ++m)
            if (name == in.engine.materials.records[size_t(m)].name) return m;
        return -1;
    };
    for (int k = 0; k < 2; ++k) {
        const chunk3ds::Mesh& mesh = source.meshes[size_t(k)];
        const tObject& o = in.objects.objects[k];
        ASSERT_EQ(o.vertices.count, int(mesh.vertices.size()));
        ASSERT_EQ(o.faces.count, int(mesh.faces.size()));
        int differing = 0;
        for (int i = 0; i < o.vertices.count; ++i) {
            const chunk3ds::Vec3& v = mesh.vertices[size_t(i)];
            tNormalVertex expected;
            // The normal is copied from the imported vertex, so this comparison checks the
            // position and the remaining bytes but says nothing about the normal.
            expected.MakeVertex({v.x, v.z, -v.y}, o.vertices.items[i].normal);
            // Comparing raw bytes also covers fields the file has no value for; one left without
            // its default would count as a difference.
            differing += std::memcmp(&expected, &o.vertices.items[i], sizeof expected) != 0;
        }
        // The loops above put each face in exactly one group, so each entry is set and none keeps
        // its starting 0 by accident.
        std::vector<int> materials(mesh.faces.size());
        for (const chunk3ds::MaterialGroup& group : mesh.groups)
            for (uint16_t f : group.faces) materials[f] = material(group.name);
        for (int i = 0; i < o.faces.count; ++i) {
            const chunk3ds::Face& f = mesh.faces[size_t(i)];
            tFace expected;
            expected.MakeFace(f.a, f.c, f.b);
            for (int c = 0; c < 3; ++c) {
                // The lookup goes through the reversed corners, so each texture coordinate stays
                // with its own vertex.
                const chunk3ds::Vec2& uv = mesh.uvs[size_t(expected.vertexIndex[c])];
                expected.u[c] = uv.u;
                expected.v[c] = 1.0f - uv.v;
            }
            expected.materialIndex = materials[size_t(i)];
            expected.SetMiscFlag(0, mesh.smoothing[size_t(i)]);
            // Differences are counted and checked once per object; a fault touching the whole
            // sheet then gives one failure line instead of 51,200.
            differing += std::memcmp(&expected, &o.faces.items[i], sizeof expected) != 0;
        }
        EXPECT_EQ(differing, 0) << o.name;
    }
    EXPECT_EQ(in.objects.objects[1].faces.items[0].materialIndex, material("Left"));
}

TEST(ChunkReader, UvsAfterTheFacesAreRefused) {
    // The order of the sub-chunks is the point: the same table placed before the faces, as in the
    // "Pair" object above, is accepted.
    const Bytes file =
        MainFile(Object("Late", {kTriangle, Faces({{0, 1, 2}}), Uvs({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}})}));
    Imported in;
    qltest::ScriptedPrompts prompts;
    ImportBytes(file, in);
    EXPECT_EQ(in.result, 1u);
    ASSERT_EQ(in.objects.count, 1);
    // The late table says 0.5 for each coordinate, so a 0 here shows that none of it was used,
    // although the mesh itself was kept.
    EXPECT_EQ(in.objects.objects[0].faces.items[0].u[0], 0.0f);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"FACES MaterialUV block unexpected!"}));
}

TEST(ChunkReader, OldVersionAsksAndNoAddsNothing) {
    // The 2 goes into both version chunks, the main one and the mesh version inside the editor
    // data, yet the question is asked once.
    const Bytes file = MainFile(Object("Tri", {kTriangle, Faces({{0, 1, 2}})}), 2);
    for (int answer : {IDNO, IDYES}) {
        Imported in;
        qltest::ScriptedPrompts prompts;
        prompts.answer(answer);
        ImportBytes(file, in);
        // Answering no is the user's choice and not a failure, so the import reports 1 either way
        // and the object count tells the two apart.
        EXPECT_EQ(in.result, 1u);
        EXPECT_EQ(in.objects.count, answer == IDYES ? 1 : 0);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].style, MB_ICONQUESTION | MB_YESNO);
        EXPECT_NE(prompts.messages()[0].text.find("wrong version number"), std::string::npos);
    }
}

TEST(ChunkReader, BrokenFilesGiveTheFailureBoxAndAddNothing) {
    // Stands before the bad chunk in two of the cases, so a material already read must not reach
    // the engine when the file is refused.
    const Bytes material = Material("Kept?");
    // 82 bytes: editor data, an object "Tri", its mesh of one triangle; one
    // bit turns the mesh chunk into 0x4180, which the reader skips.
    Bytes meshless = Chunk(0x3D3D, Object("Tri", {kTriangle, Faces({{0, 1, 2}})}));
    ASSERT_EQ(meshless.size(), 82u);
    // The mesh id lies at 16: 6 bytes of editor header, 6 of object header and 4 for "Tri" with
    // its zero byte.
    ASSERT_EQ(meshless[16] | meshless[17] << 8, 0x4100);
    // Ids are stored low byte first, so this changes 0x4100 to 0x4180. The lengths stay correct,
    // and the file can still be walked to its end.
    meshless[16] ^= 0x80;
    struct Case {
        const char* what;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"not a 3D Studio file", Text("solid cube\nfacet normal 0 0 1\n"), "it is not a 3D Studio file"},
        {"empty file", Bytes{}, "it is not a 3D Studio file"},
        {"chunk of length 0",
         MainFile(Cat({material, U16(0x4000), U32(0), Object("Tri", {kTriangle, Faces({{0, 1, 2}})})})),
         "has length 0, less than its header"},
        {"main chunk past the end", Cat({U16(0x4D4D), U32(4000), Chunk(0x3D3D, material)}), "runs past the end"},
        // Files read whole that yield nothing.
        {"an object without a mesh", meshless, "in.3ds holds no triangle mesh with vertices and faces"},
        {"a mesh without faces", MainFile(Object("Tri", {kTriangle})),
         "in.3ds holds no triangle mesh with vertices and faces"},
        {"only damaged objects", MainFile(Object("Tri", {kTriangle, Faces({{0, 1, 3}})})),
         "a damaged object at offset 32 (face 0 of object Tri uses a vertex beyond its 3 vertices)"},
    };
    for (const Case& c : cases) {
        Imported in;
        qltest::ScriptedPrompts prompts;
        ImportBytes(c.file, in);
        EXPECT_EQ(in.result, 0u) << c.what;
        EXPECT_EQ(in.objects.count, 0) << c.what;
        // A refused import leaves the set and the engine as they were, materials and texture paths
        // included.
        EXPECT_EQ(in.engine.materials.count(), 0) << c.what;
        EXPECT_EQ(in.engine.materials.textures.GetPathCount(), 0) << c.what;
        ASSERT_EQ(prompts.messages().size(), 1u) << c.what;
        const auto& box = prompts.messages()[0];
        EXPECT_EQ(box.caption, "Filter message:");
        EXPECT_EQ(box.style, MB_ICONEXCLAMATION);
        const std::string head =
            "Error importing/exporting file: Can not read the specified file\nPossible caused by: ";
        // With position 0, rfind tests for a prefix; the reason is then looked for anywhere after
        // it, since file names and offsets may surround it.
        EXPECT_EQ(box.text.rfind(head, 0), 0u) << box.text;
        EXPECT_NE(box.text.find(c.reason), std::string::npos) << c.what << ": " << box.text;
    }
}

TEST(ChunkReader, DamagedEntriesAreLeftOutAndTheMeshesBesideThemKept) {
    const Bytes before = Object("Front", {kTriangle, Faces({{0, 1, 2}})});
    const Bytes after = Object("Rear", {kTriangle, Faces({{0, 2, 1}})});
    // In each case the damaged chunk's own length is true, so the reader can step over it and go
    // on with "Rear". Only its id or its contents are wrong.
    struct Case {
        const char* what;
        Bytes damaged;
        const char* reason;
        bool isMaterial;
    } cases[] = {
        {"corner beyond the vertices", Object("Tri", {kTriangle, Faces({{0, 1, 3}})}),
         "face 0 of object Tri uses a vertex beyond its 3 vertices", false},
        {"count beyond its chunk", Object("Tri", {Chunk(0x4110, U16(500)), Faces({})}), "cut short", false},
        {"sub-chunk past its object", Chunk(0x4000, {Text("Tri"), U16(0x4100), U32(90)}), "runs past the end", false},
        {"sub-chunk of length 0", Chunk(0x4000, {Text("Tri"), U16(0x4100), U32(0), kTriangle}), "less than its header",
         false},
        {"material group longer than its chunk",
         Object("Tri", {kTriangle, Faces({{0, 1, 2}}, Chunk(0x4130, {Text("Paint"), U16(9)}))}),
         "chunk 0x4130 is cut short", false},
        {"object without a name", Chunk(0x4000, Bytes{}), "has no name", false},
        // A bit of a chunk id: the face list skipped, the object skipped.
        {"face list id damaged",
         Object("Tri", {kTriangle, Chunk(0x4121, Cat({U16(1), U16(0), U16(1), U16(2), U16(0)}))}),
         "object Tri has 3 vertices but no faces", false},
        {"object id damaged", Chunk(0x4001, {Text("Tri"), Chunk(0x4100, {kTriangle, Faces({{0, 1, 2}})})}),
         "its chunk id 0x4001 is no object's", false},
        {"material entry cut inside", Chunk(0xAFFF, {U16(0xA000), U32(200)}), "runs past the end", true},
    };
    const Bytes material = Material("Paint");
    for (const Case& c : cases) {
        // A material, one good object, the damaged chunk, another good object.
        const Bytes file = MainFile(Cat({material, before, c.damaged, after}));
        // Before the entries come 32 bytes: the main header of 6, the version chunk of 10, the
        // editor header of 6 and the mesh version chunk of 10. The material adds 18 and "Front"
        // 78, so the damaged chunk starts at 128.
        const size_t offset = 32 + material.size() + before.size();
        const std::string entry =
            std::string(c.isMaterial ? "material entry" : "object") + " at offset " + std::to_string(offset) + " (";
        Imported in;
        qltest::ScriptedPrompts prompts;
        ImportBytes(file, in);
        // Leaving out a damaged entry still counts as a successful import; the message alone tells
        // the user about the loss.
        EXPECT_EQ(in.result, 1u) << c.what;
        ASSERT_EQ(in.objects.count, 2) << c.what;
        EXPECT_STREQ(in.objects.objects[0].name, "Front");
        EXPECT_STREQ(in.objects.objects[1].name, "Rear");
        EXPECT_EQ(in.objects.objects[1].faces.count, 1);
        // One material in each case: "Paint" comes in, and the entry cut inside adds no half-read
        // second one.
        EXPECT_EQ(in.engine.materials.count(), 1) << c.what;
        ASSERT_EQ(prompts.messages().size(), 1u) << c.what;
        const auto& box = prompts.messages()[0];
        EXPECT_EQ(box.caption, "Filter message:");
        EXPECT_EQ(box.style, MB_ICONEXCLAMATION);
        const std::string head =
            "Error importing/exporting file: Damaged parts of the file were left out\nPossible caused by: a damaged ";
        EXPECT_EQ(box.text.rfind(head + entry, 0), 0u) << box.text;
        EXPECT_NE(box.text.find(c.reason), std::string::npos) << c.what << ": " << box.text;
    }
}

// Both objects lost to a damaged chunk id: the materials come in, and the
// message says what was left out.
TEST(ChunkReader, ObjectsLostToDamagedIdsAreNamedBesideTheMaterials) {
    Bytes faceless = Object("Front", {kTriangle, Faces({{0, 1, 2}})});
    Bytes renamed = Object("Rear", {kTriangle, Faces({{0, 2, 1}})});
    // Here 6 + 6 + 6 + 44 = 62, where the face list's id begins.
    const size_t faces = 6 + 6 + 6 + kTriangle.size();  // the object's header, its name, the mesh's header, vertices
    ASSERT_EQ(faceless[faces] | faceless[faces + 1] << 8, 0x4120);
    // Turns 0x4120 into 0x4121, an id the mesh reader skips, so "Front" is left with vertices and
    // no faces.
    faceless[faces] ^= 0x01;
    ASSERT_EQ(renamed[0] | renamed[1] << 8, 0x4000);
    renamed[0] ^= 0x01;
    const Bytes materials = Cat({Material("Paint"), Material("Chrome")});
    Imported in;
    qltest::ScriptedPrompts prompts;
    ImportBytes(MainFile(Cat({materials, faceless, renamed})), in);
    // The materials alone make the import a success. Without them, a file whose objects are all
    // damaged is refused, as in the failure cases above.
    EXPECT_EQ(in.result, 1u);
    EXPECT_EQ(in.objects.count, 0);
    EXPECT_EQ(in.engine.materials.count(), 2);
    // The start of "Rear", 32 + 37 + 78 = 147. The message gives this entry in full and counts
    // "Front" as the one more, although "Front" comes first in the file.
    const size_t rear = 32 + materials.size() + faceless.size();
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{
                                   "Error importing/exporting file: Damaged parts of the file were left out\nPossible "
                                   "caused by: a damaged object at offset " +
                                   std::to_string(rear) +
                                   " (its chunk id 0x4001 is no object's) and 1 more damaged "
                                   "entries"});
}

TEST(ChunkReader, SeveralDamagedEntriesGiveOneMessage) {
    // Corner 7 points beyond the three vertices. The same bytes are used three times, around one
    // good object.
    const Bytes bad = Object("Tri", {kTriangle, Faces({{0, 1, 7}})});
    const Bytes file = MainFile(Cat({bad, Object("Good", {kTriangle, Faces({{0, 1, 2}})}), bad, bad}));
    chunk3ds::ReadResult r = Read(file);
    ASSERT_TRUE(r.ok) << r.error;
    // Read directly, the result lists each skipped entry; the box further down sums them up as the
    // first one and 2 more.
    EXPECT_EQ(r.file.skipped.size(), 3u);
    Imported in;
    qltest::ScriptedPrompts prompts;
    ImportBytes(file, in);
    ASSERT_EQ(in.objects.count, 1);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_NE(prompts.messages()[0].text.find("and 2 more damaged entries"), std::string::npos)
        << prompts.messages()[0].text;
}

TEST(ChunkReader, NotesOfARefusedFileAreNotShown) {
    // An unknown colour record (a note), then a chunk of length 0 in the
    // editor chunk list.
    const Bytes notes = Material("Odd", {Chunk(0xA010, Chunk(0x0020, U8s({1, 2, 3})))});
    // The material is read first, so its note already exists when the zero length stops the
    // reader. A length below 6 gives no place for the next chunk to start, and here it is in the
    // editor's own list, so the whole file is refused.
    const Bytes file = MainFile(Cat({notes, U16(0x1234), U32(0)}));
    Imported in;
    qltest::ScriptedPrompts prompts;
    ImportBytes(file, in);
    EXPECT_EQ(in.result, 0u);
    // One box in all: had the note been shown as well, there would be two.
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].caption, "Filter message:");
}

TEST(ChunkReader, MissingFileCannotBeOpened) {
    Filter filter;
    Files files;
    qltest::ScriptedPrompts prompts;
    tObjectSet objects;
    CDirect3D engine;
    // Nothing was written under this name, so the import fails at opening, with a message
    // different from that of an unreadable file.
    EXPECT_EQ(filter.Import(files.path("none.3ds"), objects, engine), 0u);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{
                                   "Error importing/exporting file: Can not open the specified file\nPossible caused "
                                   "by: invalid file attributes"}));
}

TEST(ChunkReader, EveryPrefixOfAWrittenFileIsRefused) {
    const Bytes file = WrittenFile();
    // The whole file must read first; otherwise the refusals below would prove nothing about the
    // cuts.
    ASSERT_TRUE(Read(file).ok);
    // The main chunk's length covers the whole file, so any cut leaves it running past the end,
    // and below 6 bytes not even its header is complete.
    for (size_t n = 0; n < file.size(); ++n) {
        chunk3ds::ReadResult r = Read(Bytes(file.begin(), file.begin() + std::ptrdiff_t(n)));
        EXPECT_FALSE(r.ok) << "prefix of " << n << " bytes";
        // A refused read hands back no meshes or materials, so a caller cannot pick up half a
        // file.
        EXPECT_TRUE(r.file.meshes.empty() && r.file.materials.empty());
    }
}

TEST(ChunkReader, MutatedFilesReadCleanlyOrAreRefused) {
    // Every byte changed in turn, then random multi-byte damage: the reader and
    // the scene builder must stay inside their bytes (the sanitizers watch).
    const Bytes file = WrittenFile();
    auto check = [](const Bytes& bytes) {
        // The old-version question is answered yes, so a changed version byte does not end the
        // read before the rest of the damage is reached.
        chunk3ds::ReadResult r = Read(bytes, true);
        if (!r.ok) return false;
        tObjectSet objects;
        CDirect3D engine;
        // Indices taken from damaged bytes are used again when the scene is built, so a file the
        // reader accepts goes through this step too.
        chunkmesh::AddImportedScene(r.file, objects, engine);
        return true;
    };
    int refused = 0;
    for (size_t i = 0; i < file.size(); ++i) {
        // Both extremes and a flipped top bit. Where the byte already has one of these values the
        // file is unchanged, and it then counts as read.
        for (uint8_t x : {uint8_t(0x00), uint8_t(0xFF), uint8_t(file[i] ^ 0x80)}) {
            Bytes m = file;
            m[i] = x;
            refused += check(m) ? 0 : 1;
        }
    }
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        Bytes m = file;
        // Positions are drawn independently and may coincide, so a round changes up to four bytes.
        for (int k = 0; k < 4; ++k) m[random() % m.size()] = uint8_t(random());
        refused += check(m) ? 0 : 1;
    }
    // Which files are refused is left open, since much damage falls on harmless values; the check
    // is that damage is noticed at all.
    EXPECT_GT(refused, 0);
}
