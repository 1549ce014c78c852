// liberty.qlf through its entries: their names, what an import makes of
// frames, atomics, materials and collision models, the export's dialog and
// messages, and the multiple-file export.
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "dravel/math.h"
#include "dravel/state.h"
#include "liberty_fixture.h"
#include "platform/module.h"
#include "sdk/requests.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "support/write_failures.h"

using namespace libtest;

namespace {

// Request arguments are passed as integers, so a name travels as its address and must outlive the
// call. The string literals used here do.
uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Keeps the order of the scene, so a comparison checks the order of the objects as well as their
// names.
std::vector<std::string> Names(const tObjectSet& objects) {
    std::vector<std::string> names;
    for (int i = 0; i < objects.count; ++i) names.emplace_back(objects.objects[i].name);
    return names;
}

// A clump of one frame named hook, scaled by (2, 1, 4), and no geometry.
Bytes HookFile() {
    // The diagonal holds the lengths of the frame's three axes, and the parent index -1 makes the
    // frame a root.
    const float stretched[9] = {2, 0, 0, 0, 1, 0, 0, 0, 4};
    const Bytes frames = Chunk(kFrameList, kGta3,
                               {Chunk(kData, kGta3, {U32(1), FrameRecord(stretched, 0, 0, 0, -1)}),
                                Chunk(kExtension, kGta3, {FrameNamePayload("hook")})});
    // The clump counts 0 atomics and the geometry list 0 geometries, which leaves the frame as the
    // only thing an import can use.
    return Chunk(kClump, kGta3,
                 {Chunk(kData, kGta3, {U32(0)}), frames, Chunk(kGeometryList, kGta3, {Chunk(kData, kGta3, {U32(0)})})});
}

}  // namespace

TEST(LibertyFrame, NamesItsEntries) {
    Filter filter;
    // 0xDEAD stands for an entry that was not found, so a missing entry can't pass for one that
    // answers 0.
    auto word = [&](const char* name, DWORD i = 0) {
        auto f = filter.entry<tIndexWordProc>(name);
        return f ? f(i) : 0xDEADu;
    };
    // A missing entry and an entry that returns null give different texts, because null is a valid
    // answer past the last index.
    auto text = [&](const char* name, DWORD i = 0) {
        auto f = filter.entry<tIndexTextProc>(name);
        const char* t = f ? f(i) : "(missing)";
        return std::string(t ? t : "(null)");
    };
    // The two named lines belong to flags the import sets: AF_MISC1 on dummies and AF_MISC2 on
    // objects whose frame has no name.
    EXPECT_EQ(text("MiscellaneousFlagsMeaning"),
              "Grand Theft Auto DFF filter\n\n\n\n\n\n\n\n\nDummy object\nNameless geometry\n\n\n");
    EXPECT_EQ(text("MiscellaneousFlagsMeaning", 1), "(null)");
    EXPECT_EQ(word("MultipleExportInfo"), 0x400u);
    // Only index 0 describes an export. For index 1 the info is 0 and the title below is null.
    EXPECT_EQ(word("MultipleExportInfo", 1), 0u);
    EXPECT_EQ(text("MultipleExportTitle"), "Grand Theft Auto 3 DFF");
    EXPECT_EQ(text("MultipleExportTitle", 1), "(null)");
    EXPECT_EQ(text("MultipleExportHint", 3), "Select root-node(s) for exporting");
    // The entry's name is "MultipleExport" followed by the title without its spaces: "Grand Theft
    // Auto 3 DFF" gives GrandTheftAuto3DFF. A changed title needs a matching entry name.
    EXPECT_NE(filter.entry<tFilterProc>("MultipleExportGrandTheftAuto3DFF"), nullptr);
}

// The cases separate the name from the nameless flag. A frame without a name and one literally
// called "noname" both get the flag, while a frame with bone data and no name is called "noname"
// but stays unflagged.
TEST(LibertyImport, OneFrameAndAtomicGiveOneNamedObjectAndARootLink) {
    struct Case {
        Bytes extension;
        const char* name;
        bool nameless;
    } cases[] = {{FrameNamePayload("wheel"), "wheel", false},
                 {FrameNamePayload("noname"), "noname", true},
                 {Bytes{}, "noname", true},
                 {Chunk(kBoneData, kGta3, {Zeros(12)}), "noname", false}};
    for (const Case& c : cases) {
        qltest::FilterHost host("liberty.qlf");
        Files files;
        const std::string path = files.write("one.dff", ModelFile({{c.extension}}, {{}}, {{0, 0}}));
        ASSERT_EQ(host.importFile(path), 1u);
        EXPECT_TRUE(host.prompts().messages().empty());
        ASSERT_EQ(host.scene().objects.count, 1);
        const tObject& o = host.scene().objects.objects[0];
        EXPECT_STREQ(o.name, c.name);
        EXPECT_EQ(o.HasFlag(AF_MISC2), c.nameless) << c.name;
        EXPECT_FALSE(o.HasFlag(AF_MISC1));
        // A root is linked too, with no parent, so one object gives one link.
        ASSERT_EQ(host.links().size(), 1u);
        EXPECT_EQ(host.links()[0].child, c.name);
        EXPECT_FALSE(host.links()[0].parent.has_value());
        // The file's (x, y, z) is the scene's (-x, z, y); v turns to 1 - v.
        EXPECT_EQ(o.vertices.items[1].position.x, -1.0f);
        // Vertex 2 has y = 1 and z = 0 in the file, which become z = 1 and y = 0 in the scene.
        EXPECT_EQ(o.vertices.items[2].position.y, 0.0f);
        EXPECT_EQ(o.vertices.items[2].position.z, 1.0f);
        EXPECT_EQ(o.faces.items[0].v[2], 0.0f);
        EXPECT_EQ(o.faces.items[0].v[0], 1.0f);
        EXPECT_EQ(o.requireFlags, RQ_REBUILD);
    }
}

// Frame names ending in _vlo and _dam arrive hidden. The fourth frame has no atomic, so it becomes
// a hidden dummy that keeps its place in the tree.
TEST(LibertyImport, HidesLowDetailAndDamagedPartsAndMakesDummiesOfBareFrames) {
    qltest::FilterHost host("liberty.qlf");
    Files files;
    FrameSpec car{FrameNamePayload("car")};
    FrameSpec vlo{FrameNamePayload("wheel_vlo"), 0, 1, 0, 0};
    FrameSpec dam{FrameNamePayload("door_dam"), 0, 0, 1, 0};
    // The numbers after the name are the parent's index and the position. This frame hangs under
    // car, 2 up the file's z axis.
    FrameSpec dummy{FrameNamePayload("exhaust"), 0, 0, 0, 2};
    const std::string path =
        files.write("car.dff", ModelFile({car, vlo, dam, dummy}, {{}, {}, {}}, {{0, 0}, {1, 1}, {2, 2}}));
    ASSERT_EQ(host.importFile(path), 1u);
    const tObjectSet& set = host.scene().objects;
    EXPECT_EQ(Names(set), (std::vector<std::string>{"car", "wheel_vlo", "door_dam", "exhaust"}));
    EXPECT_FALSE(set.objects[0].Hidden());
    EXPECT_TRUE(set.objects[1].Hidden());
    EXPECT_TRUE(set.objects[2].Hidden());
    const tObject& d = set.objects[3];
    EXPECT_TRUE(d.Hidden());
    EXPECT_TRUE(d.HasFlag(AF_MISC1));
    // The dummy shape is an octahedron: one corner at each end of the three axes makes 6, and one
    // face for each of the eight octants makes 8.
    ASSERT_EQ(d.vertices.count, 6);
    ASSERT_EQ(d.faces.count, 8);
    // An identity frame at file (0, 0, 2): the octahedron of 0.05 about scene (0, 2, 0).
    // Its corners lie along the frame's axes: file z is scene y.
    EXPECT_FLOAT_EQ(d.vertices.items[1].position.y, 2.05f);
    EXPECT_FLOAT_EQ(d.vertices.items[0].position.z, 0.05f);
    // This corner lies at +0.05 on the file's x axis, which the change of axes turns to -0.05.
    EXPECT_FLOAT_EQ(d.vertices.items[2].position.x, -0.05f);
    EXPECT_EQ(d.faces.items[4].vertexIndex[0], 5);
    // The vertices already stand at their scene positions, and the matrix carries the same place
    // again: corner 1 is at y 2.05 about a matrix at y 2.
    EXPECT_FLOAT_EQ(GetMatrixPosition(d.matrix).y, 2.0f);
    ASSERT_EQ(host.links().size(), 4u);  // new links first
    EXPECT_EQ(host.links()[0].child, "exhaust");
    EXPECT_EQ(*host.links()[0].parent, "car");
}

// An axis length counts twice, once in the size of the dummy and once in the frame's own scale.
// The axis of length 4 gives 0.05 x 4 x 4 = 0.8, that of length 2 gives 0.2, and that of length 1
// stays at 0.05.
TEST(LibertyImport, DummySizeFollowsTheFrameAxes) {
    qltest::FilterHost host("liberty.qlf");
    Files files;
    ASSERT_EQ(host.importFile(files.write("hook.dff", HookFile())), 1u);
    ASSERT_EQ(host.scene().objects.count, 1);
    const tObject& d = host.scene().objects.objects[0];
    // Sizes 0.05 x the axis lengths (2, 1, 4), then the frame's own scale.
    EXPECT_FLOAT_EQ(d.vertices.items[4].position.x, 0.2f);   // (-0.1, 0, 0) x 2, x turned to -x
    EXPECT_FLOAT_EQ(d.vertices.items[0].position.z, 0.05f);  // (0, 0.05, 0): file y is scene z
    EXPECT_FLOAT_EQ(d.vertices.items[1].position.y, 0.8f);   // (0, 0, 0.2) x 4: file z is scene y
}

TEST(LibertyImport, AClumpThatYieldsNothingIsRefusedWithAMessage) {
    qltest::FilterHost host("liberty.qlf");
    Files files;
    // A material that was there before shows that a refused import neither adds one nor clears the
    // list.
    AddMaterial(host.scene().engine, "Kept", 1, 1, 1);
    Bytes file = HookFile();
    // One bit at byte 29 turns the frame list (0x0E) into a chunk this
    // filter does not know (0x20E): the clump keeps no frame and no geometry.
    ASSERT_EQ(file[28] | file[29] << 8, int(kFrameList));
    // Byte 28 is where the frame list starts: 12 bytes of clump header, 12 of its data header and
    // one 4-byte word come before it. The id is stored low byte first, so this bit belongs to its
    // second byte.
    file[29] ^= 0x02;
    // Taken before the import, because a successful one adds a texture folder and a refused one
    // must not leave it behind.
    const int paths = host.scene().engine.materials.textures.GetPathCount();
    EXPECT_EQ(host.importFile(files.write("hook.dff", file)), 0u);
    EXPECT_EQ(host.scene().objects.count, 0);
    EXPECT_EQ(host.scene().engine.materials.count(), 1);
    EXPECT_EQ(host.scene().engine.materials.textures.GetPathCount(), paths);
    EXPECT_TRUE(host.links().empty());
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    const auto& box = host.prompts().messages()[0];
    EXPECT_EQ(box.caption, "Filter message:");
    EXPECT_EQ(box.text,
              "Error importing/exporting file: can not read the specified file.\nPossible caused by: hook.dff holds no "
              "frame and no geometry.");
}

// The atomics are crossed on purpose: frame 0 names geometry 1 and frame 1 names geometry 0.
// Pairing by position in the file would put first at -10 instead of -20.
TEST(LibertyImport, AtomicsPairFramesWithTheGeometriesTheyName) {
    qltest::FilterHost host("liberty.qlf");
    Files files;
    const std::string path =
        files.write("pair.dff", ModelFile({{FrameNamePayload("first")}, {FrameNamePayload("second")}},
                                          {Offset(10), Offset(20)}, {{0, 1}, {1, 0}}));
    ASSERT_EQ(host.importFile(path), 1u);
    const tObject* first = Named(host.scene().objects, "first");
    const tObject* second = Named(host.scene().objects, "second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->vertices.items[0].position.x, -20.0f);
    EXPECT_EQ(second->vertices.items[0].position.x, -10.0f);
    // Both geometries are named by an atomic, so no loose object is added beside the two frames.
    EXPECT_EQ(host.scene().objects.count, 2);
}

TEST(LibertyImport, FacesTakeTheFirstOfTwoTextureCoordinateSets) {
    // Flag 0x80 without a count: two sets, the second the first plus 10.
    GeometrySpec g;
    // The reader has to take two sets from the flag alone. Assuming one would leave 3 vertices x 2
    // floats x 4 bytes = 24 bytes unread, and the data after them would be misread.
    g.flags = 0x000000F0;
    g.uvSets = 2;
    qltest::FilterHost host("liberty.qlf");
    Files files;
    const std::string path = files.write("two.dff", ModelFile({{FrameNamePayload("two")}}, {g}, {{0, 0}}));
    ASSERT_EQ(host.importFile(path), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    const tObject* two = Named(host.scene().objects, "two");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->faces.count, 1);
    const tFace& face = two->faces.items[0];
    // Expected values by vertex, not by corner. Had the second set been taken, u would read 10 to
    // 11.
    const float u[3] = {0, 1, 0}, v[3] = {1, 1, 0};  // v read as 1 - v
    for (int c = 0; c < 3; ++c) {
        // The test does not rely on the order of a face's corners: it looks up the vertex each
        // corner names and compares with that vertex's values.
        const int vertex = face.vertexIndex[c];
        ASSERT_TRUE(vertex >= 0 && vertex < 3);
        EXPECT_EQ(face.u[c], u[vertex]) << c;
        EXPECT_EQ(face.v[c], v[vertex]) << c;
    }
}

// Four geometries cover the two marker colours, a texture with a mask, and a repeat of the first.
// Names, colours, alpha kinds, render flags and the reuse of materials are then checked on one
// import.
TEST(LibertyImport, MaterialsFollowTheGameConventions) {
    qltest::FilterHost host("liberty.qlf");
    Files files;
    GeometrySpec prim{0, {0x3C, 0xFF, 0x00, 0x80}, 0.0f, "body", "", ""};
    GeometrySpec sec{0, {0xFF, 0x00, 0xAF, 0xFF}, 1.0f, "", "", ""};
    GeometrySpec masked{0, {1, 2, 3, 255}, 0.4f, "glass", "glassa", ""};
    // An exact copy of prim gives the same material name, which is what makes the import reuse
    // record 0.
    GeometrySpec again = prim;
    const std::string path = files.write(
        "m.dff",
        ModelFile({{FrameNamePayload("a")}, {FrameNamePayload("b")}, {FrameNamePayload("c")}, {FrameNamePayload("d")}},
                  {prim, sec, masked, again}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    ASSERT_EQ(host.importFile(path), 1u);
    const tMaterials& m = host.scene().engine.materials;
    ASSERT_EQ(m.count(), 3) << "a material of the same name is reused";
    EXPECT_STREQ(m.records[0].name, "Textured: body.tga [prim]");
    // The number in the name is the file's red, green, blue read with red lowest: FF, 00, AF gives
    // 0xAF00FF.
    EXPECT_STREQ(m.records[1].name, "Matte: 0xAF00FF [sec]");
    // Without a [prim] or [sec] mark the space after the texture name stays, so the comparison
    // must include it.
    EXPECT_STREQ(m.records[2].name, "Textured: glass.tga ");
    // The marker colour itself is not carried over: red reads 1 here though the file has 0x3C, and
    // blue reads 0 on the next material though the file has 0xAF. Alpha does come from the file.
    EXPECT_FLOAT_EQ(m.records[0].material.ambient.r, 1.0f);
    EXPECT_FLOAT_EQ(m.records[0].material.ambient.a, 0x80 / 255.0f);
    EXPECT_FLOAT_EQ(m.records[1].material.ambient.b, 0.0f);
    EXPECT_EQ(m.records[0].alpha.kind, 1);  // alpha below 0xFC
    EXPECT_EQ(m.records[1].alpha.kind, 0);
    EXPECT_EQ(m.records[2].alpha.kind, 1);  // a mask texture
    EXPECT_STREQ(m.textures.GetName(m.records[1].textureIndex[TS_REFLECTION]), "chrome.bmp");
    const tObjectSet& set = host.scene().objects;
    // The mark is also kept on the faces: 0x20 goes with [prim], 0x40 with [sec], and an ordinary
    // colour sets neither.
    EXPECT_EQ(set.objects[0].faces.items[0].renderFlags, 0x20u);
    EXPECT_EQ(set.objects[1].faces.items[0].renderFlags, 0x40u);
    EXPECT_EQ(set.objects[2].faces.items[0].renderFlags, 0u);
    EXPECT_EQ(set.objects[1].faces.items[0].materialIndex, 1);
    // The fourth object points at the first one's material, not at a fourth record.
    EXPECT_EQ(set.objects[3].faces.items[0].materialIndex, 0);
    // Textures are looked for in the folder named after the model.
    EXPECT_EQ(host.scene().engine.materials.textures.GetPathCount(), 1);
}

// The scene's own object keeps its name and both incoming frames give way, first door1, then
// door2.
TEST(LibertyImport, NamesAreMadeUniqueInTheScene) {
    qltest::FilterHost host("liberty.qlf");
    Files files;
    tObject kept = qltest::MakeQuad("door");
    host.scene().objects.AddObject(&kept);
    const std::string path = files.write(
        "u.dff", ModelFile({{FrameNamePayload("door")}, {FrameNamePayload("door"), 0}}, {{}, {}}, {{0, 0}, {1, 1}}));
    ASSERT_EQ(host.importFile(path), 1u);
    EXPECT_EQ(Names(host.scene().objects), (std::vector<std::string>{"door", "door1", "door2"}));
    ASSERT_EQ(host.links().size(), 2u);
    EXPECT_EQ(host.links()[0].child, "door2");
    // The link must use the new name. With the file's name, "door", door2 would hang under the
    // object that was in the scene already.
    EXPECT_EQ(*host.links()[0].parent, "door1");
}

TEST(LibertyImport, CollisionModelsBecomeOneObjectEach) {
    Files files;
    ColModelSpec a{"ramp", 2, 3, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 7}}, 0};
    // No vertices and no faces: this model is passed over without a message, and the reading goes
    // on behind it.
    ColModelSpec empty{"nothing", 1, 1, {}, {}, 0};
    // The name is 24 characters long and must come back whole.
    ColModelSpec b{"wall_with_a_long_name_24",   0, 2, {{0, 0, 0}, {0, 0, 5}, {2, 0, 0}, {2, 0, 5}},
                   {{0, 1, 2, 1}, {1, 3, 2, 9}}, 0};
    // The 100 zero bytes after the last model are taken as padding, so no message about a damaged
    // tail may appear.
    const std::string path = files.write("level.col", Cat({ColModel(a), ColModel(empty), ColModel(b), Zeros(100)}));
    {
        qltest::FilterHost host("liberty.qlf");
        ASSERT_EQ(host.importFile(path), 1u);
        EXPECT_TRUE(host.prompts().messages().empty());
        const tObjectSet& set = host.scene().objects;
        EXPECT_EQ(Names(set), (std::vector<std::string>{"ramp", "wall_with_a_long_name_24"}));
        EXPECT_EQ(set.objects[0].faces.count, 1);
        EXPECT_EQ(set.objects[1].faces.count, 2);
        // The fourth number of a face in the file arrives as the face's misc flag 0: 7 here, 9 on
        // the second face of the wall.
        EXPECT_EQ(set.objects[0].faces.items[0].GetMiscFlag(0), 7u);
        EXPECT_EQ(set.objects[1].faces.items[1].GetMiscFlag(0), 9u);
        EXPECT_EQ(set.objects[1].vertices.items[1].position.y, 5.0f);  // file z is scene y
        EXPECT_EQ(set.objects[1].vertices.items[2].position.x, -2.0f);
        // The wall's vertices all have y = 0 in the file, so it lies in the scene's plane z = 0
        // and its normal runs along z. The sign depends on the winding, hence fabs.
        EXPECT_GT(std::fabs(set.objects[1].vertices.items[0].normal.z), 0.99f);
    }

    // A second list that is not empty stops the reading after a message.
    qltest::FilterHost stopped("liberty.qlf");
    ColModelSpec odd{"odd", 0, 0, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}}, 2};
    // The odd model stands between two good ones. The ramp before it is kept and the answer stays
    // 1, but the wall behind it is never reached.
    ASSERT_EQ(stopped.importFile(files.write("odd.col", Cat({ColModel(a), ColModel(odd), ColModel(b)}))), 1u);
    EXPECT_EQ(Names(stopped.scene().objects), (std::vector<std::string>{"ramp"}));
    EXPECT_EQ(stopped.prompts().texts(), (std::vector<std::string>{"Unknwon flood-in type"}));
}

// In each case nothing usable is left, so the answer is 0 and scene, materials and links stay
// empty. Several cases are more than plain damage: tail.col holds a readable model without faces,
// and model.txt is a valid model under a suffix the import does not take.
TEST(LibertyImport, DamagedFilesAddNothingAndShowOneMessage) {
    Files files;
    // The face refers to vertex 1 and the model has only vertex 0.
    ColModelSpec bad{"bad", 0, 0, {{0, 0, 0}}, {{0, 0, 1, 0}}, 0};
    const Bytes model = ModelFile({{FrameNamePayload("a")}}, {{}}, {{0, 0}});
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"cut.dff", Bytes(model.begin(), model.begin() + 40)},  // inside its frame list: nothing completed
        {"corner.col", ColModel(bad)},
        {"tail.col", Cat({ColModel({"ok", 0, 0, {{0, 0, 0}}, {}, 0}), Bytes{1, 2, 3}})},
        {"empty.col", Bytes{}},
        {"model.txt", model},
    };
    for (const Case& c : cases) {
        // A new host for each case, so that messages and objects of one can't be counted for the
        // next.
        qltest::FilterHost host("liberty.qlf");
        EXPECT_EQ(host.importFile(files.write(c.name, c.bytes)), 0u) << c.name;
        EXPECT_EQ(host.scene().objects.count, 0) << c.name;
        EXPECT_EQ(host.scene().engine.materials.count(), 0) << c.name;
        EXPECT_TRUE(host.links().empty()) << c.name;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.name;
        EXPECT_EQ(host.prompts().messages()[0].caption, "Filter message:");
    }
    qltest::FilterHost host("liberty.qlf");
    EXPECT_EQ(host.importFile(files.path("missing.dff")), 0u);
    EXPECT_EQ(host.prompts().texts(),
              (std::vector<std::string>{"Error importing/exporting file: can not open the specified file.\nPossible "
                                        "caused by: invalid file attributes or share violation."}));
    EXPECT_EQ(host.prompts().messages()[0].style, 16u);
    // A .dfb name is answered with 1 although nothing is added, unlike model.txt above.
    EXPECT_EQ(host.importFile(files.write("x.dfb", Bytes{1, 2, 3})), 1u);
    EXPECT_EQ(host.scene().objects.count, 0);
}

TEST(LibertyImport, RenderWareVersionsItDoesNotReadAreRefusedByName) {
    // Each model laid out as its version writes it; "" where it is read.
    struct Case {
        uint32_t stamp;
        const char* refused;
    } cases[] = {
        {0x00000310, ""},
        {0x0401FFFF, ""},
        {kGta3, ""},
        {kViceCity, ""},
        {0x1003FFFF, ""},
        {0x1005FFFF, "3.4.0.5 (stamp 0x1005FFFF)"},
        {0x1400FFFF, "3.5.0.0 (stamp 0x1400FFFF)"},
        {0x1803FFFF, "3.6.0.3 (stamp 0x1803FFFF)"},
        {0x1C02FFFF, "3.7.0.2 (stamp 0x1C02FFFF)"},
    };
    Files files;
    for (const Case& c : cases) {
        qltest::FilterHost host("liberty.qlf");
        // The stamp goes into the builder because the layout depends on it; changing the stamp in
        // a finished file would not give a valid model of that version.
        const Bytes model = ModelFile({{FrameNamePayload("a")}}, {{}}, {{0, 0}}, c.stamp);
        const std::string path = files.write("v.dff", model);
        if (!*c.refused) {
            EXPECT_EQ(host.importFile(path), 1u) << std::hex << c.stamp;
            EXPECT_TRUE(host.prompts().messages().empty()) << std::hex << c.stamp;
            EXPECT_EQ(host.scene().objects.count, 1) << std::hex << c.stamp;
            continue;
        }
        // A refused version must leave the scene empty and name itself in the one message, with
        // the stamp in hex.
        EXPECT_EQ(host.importFile(path), 0u) << c.refused;
        EXPECT_EQ(host.scene().objects.count, 0) << c.refused;
        EXPECT_EQ(host.prompts().texts(),
                  (std::vector<std::string>{"Error importing/exporting file: can not read the specified file.\n"
                                            "Possible caused by: the file's RenderWare version " +
                                            std::string(c.refused) + " is not one this filter reads"}));
        EXPECT_EQ(host.prompts().messages()[0].style, 16u);
    }
}

TEST(LibertyExport, DialogCancelColAndUnwritableTargets) {
    qltest::FilterHost host("liberty.qlf");
    Files files;
    tObject quad = qltest::MakeQuad("quad");
    host.scene().objects.AddObject(&quad);

    // Leaving the dialog with 2 cancels. The export still answers 3, the same as a finished one,
    // so the empty folder is what proves that nothing was written.
    host.prompts().answerDialog({"IDD_EXPORT_MODE", 2, {}});
    EXPECT_EQ(host.exportFile(files.path("a.dff")), 3u);
    EXPECT_TRUE(files.names().empty());

    // For a .col name the mode is asked first and the refusal comes after, so an answer has to be
    // queued here too.
    host.prompts().answerDialog(PressMode(1000));
    EXPECT_EQ(host.exportFile(files.path("a.col")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Can't export COL file.\nPossible caused by: Export is unavailable or "
              "not supported yet.");
    // This refusal is shown with style 64, while the failed write below uses 16.
    EXPECT_EQ(host.prompts().messages()[0].style, 64u);
    EXPECT_TRUE(files.names().empty());

    host.prompts().answerDialog(PressMode(1000));
    // The folder does not exist, so opening the target fails after the dialog: the answer is 0,
    // and the second message in the list belongs to this call.
    EXPECT_EQ(host.exportFile(files.path("no/such/folder/a.dff")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 2u);
    EXPECT_EQ(host.prompts().messages()[1].style, 16u);

    // The dialog's default action exports in GTA3 mode.
    host.prompts().answerDialog({"IDD_EXPORT_MODE", 1, {}});
    EXPECT_EQ(host.exportFile(files.path("Mixed.DFF")), 3u);
    const Bytes written = files.read("Mixed.DFF");
    // Guards the slice below, which takes bytes 8 to 11, the stamp of the first chunk header.
    ASSERT_GT(written.size(), 12u);
    EXPECT_EQ(Bytes(written.begin() + 8, written.begin() + 12), U32(kGta3));
}

// The name's own suffix decides, in any case; a name the filter cannot
// write gets a message and 0, before the mode is asked.
TEST(LibertyExport, OnlyANameEndingInDffIsWritten) {
    qltest::FilterHost host("liberty.qlf");
    Files files;
    tObject quad = qltest::MakeQuad("quad");
    host.scene().objects.AddObject(&quad);
    // Near misses: dff without its dot, dff followed by another suffix, and one letter too many
    // after dff and col. No dialog answer is queued for them, since the refusal comes before the
    // dialog.
    for (const char* name : {"a.dfb", "a.dff.bak", "adff", "a.dffx", "a.txt", "a.colx"}) {
        SCOPED_TRACE(name);
        // Messages pile up on the shared host, so each name is checked for exactly one more.
        const size_t shown = host.prompts().messages().size();
        EXPECT_EQ(host.exportFile(files.path(name)), 0u);
        ASSERT_EQ(host.prompts().messages().size(), shown + 1);
        // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves
        // the reason after it open.
        EXPECT_EQ(host.prompts().messages().back().text.rfind(
                      "Error importing/exporting file: Can not write the specified file.\nPossible caused by: ", 0),
                  0u);
        EXPECT_TRUE(files.names().empty());
    }
    host.prompts().answerDialog(PressMode(1000));
    EXPECT_EQ(host.exportFile(files.path("B.Dff")), 3u);
    // The file keeps the spelling it was asked for; only the test of the suffix ignores case.
    EXPECT_EQ(files.names(), std::vector<std::string>{"B.Dff"});
    host.prompts().answerDialog(PressMode(1000));
    EXPECT_EQ(host.exportFile(files.path("level.CoL")), 0u);
    EXPECT_NE(host.prompts().messages().back().text.find("Can't export COL file."), std::string::npos);
}

TEST(LibertyExport, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    qltest::FilterHost host("liberty.qlf");
    tObject quad = qltest::MakeQuad("quad");
    host.scene().objects.AddObject(&quad);
    qltest::ExpectWriteFailuresReported(host.prompts(), "car.dff", "invalid file attributes or share violation.",
                                        [&](const std::string& path) {
                                            // Each export opens the mode dialog again, so its
                                            // answer is queued inside the callback, once per call.
                                            host.prompts().answerDialog(PressMode(1000));
                                            return host.exportFile(path);
                                        });
}

TEST(LibertyExport, LeavesTheSceneAsItWasAndSurvivesParentLoops) {
    qltest::FilterHost host("liberty.qlf");
    Files files;
    AddMaterial(host.scene().engine, "Paint", 0.5f, 0.5f, 0.5f);
    for (const char* name : {"a", "b", "c"}) {
        tObject o = qltest::MakeQuad(name);
        // A position other than the origin lets the snapshot show an export that changed a matrix
        // and did not put it back.
        SetMatrixPosition(o.matrix, tPOINT{1, 2, 3});
        host.scene().objects.AddObject(&o);
    }
    // b and c are each other's parents: the loop ends the order as a root.
    host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W("b"), W("c"));
    // This second request closes the loop. An export that climbed from parent to parent without a
    // stop would never return.
    host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W("c"), W("b"));
    // Taken once the links are set, so the only thing between the two snapshots is the export.
    const qltest::SceneSnapshot before = qltest::SnapshotFilterScene(host.scene());
    host.prompts().answerDialog(PressMode(1001));
    ASSERT_EQ(host.exportFile(files.path("loop.dff")), 3u);
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotFilterScene(host.scene())));
    // With three objects, more than two requests means the export did ask for parents and so met
    // the loop.
    EXPECT_GT(host.requests().Count(SR_HIER_GET_PARENT), 2);
}

// The loop is cut at b: it comes back as a root, its link to c is dropped, and c stays under b.
// The tree still holds each object once.
TEST(LibertyExport, ObjectsOfALoopComeBackAsALinkedTree) {
    Files files;
    {
        qltest::FilterHost host("liberty.qlf");
        for (const char* name : {"a", "b", "c"}) {
            tObject o = qltest::MakeQuad(name);
            host.scene().objects.AddObject(&o);
        }
        host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W("b"), W("c"));
        host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W("c"), W("b"));
        host.prompts().answerDialog(PressMode(1000));
        ASSERT_EQ(host.exportFile(files.path("loop.dff")), 3u);
    }
    // A fresh host, so its links can only come from the file.
    qltest::FilterHost back("liberty.qlf");
    ASSERT_EQ(back.importFile(files.path("loop.dff")), 1u);
    EXPECT_EQ(Names(back.scene().objects), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(back.links().size(), 3u);
    // New links stand first, so the last frame, c, is at index 0 and its parent b at index 1.
    EXPECT_EQ(back.links()[0].child, "c");
    EXPECT_EQ(*back.links()[0].parent, "b");
    EXPECT_FALSE(back.links()[1].parent.has_value());
}

// The entry is given a name and no path. It writes into the current folder, drops the _l0 ending
// (car_l0 gives car.dff) and turns a slash into an underscore (a/b gives a_b.dff).
TEST(LibertyMultipleExport, WritesEachRootWithItsSubtreeUnderItsName) {
    Files files;
    {
        qltest::FilterHost host("liberty.qlf");
        auto entry = platform::moduleExportAs<DWORD (*)(const char*, tObjectSet*, CDirect3D*)>(
            host.filter().module(), "MultipleExportGrandTheftAuto3DFF");
        ASSERT_NE(entry, nullptr);
        for (const char* name : {"car_l0", "wheel", "bike", "bike_wheel", "a/b"}) {
            tObject o = qltest::MakeQuad(name);
            host.scene().objects.AddObject(&o);
        }
        host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W("wheel"), W("car_l0"));
        host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W("bike_wheel"), W("bike"));
        // The entry has no parameter for the request function, so it is put into the shared state
        // for these calls. The old one is saved because that state outlives the test.
        const tSystemRequest saved = CurrentState.params.systemRequest;
        CurrentState.params.systemRequest = host.requestFunction();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // Moves into the temporary folder so the files land there. The calls below use EXPECT and
        // not ASSERT, so a failing one still reaches the lines that restore the folder and the
        // request function.
        ASSERT_EQ(chdir(files.path("").c_str()), 0);
        EXPECT_EQ(entry("car_l0", &host.scene().objects, &host.scene().engine), 3u);
        EXPECT_EQ(entry("bike", &host.scene().objects, &host.scene().engine), 3u);
        EXPECT_EQ(entry("a/b", &host.scene().objects, &host.scene().engine), 3u);
        ASSERT_EQ(chdir(cwd), 0);
        CurrentState.params.systemRequest = saved;
        EXPECT_EQ(files.names(), (std::vector<std::string>{"a_b.dff", "bike.dff", "car.dff"}));
        EXPECT_TRUE(host.prompts().messages().empty());
    }
    qltest::FilterHost back("liberty.qlf");
    ASSERT_EQ(back.importFile(files.path("car.dff")), 1u);
    // Only the root and its child are in the file; the bike and a/b were in the same scene and
    // stay out.
    EXPECT_EQ(Names(back.scene().objects), (std::vector<std::string>{"car_l0", "wheel"}));
    EXPECT_EQ(*back.links()[0].parent, "car_l0");
    // Written at the scene's positions: the quad's corner (2, 0, 4).
    EXPECT_EQ(back.scene().objects.objects[1].vertices.items[1].position.x, 2.0f);
}

// Both frames name geometry 0, so each gets an object of its own from it. Geometry 1 is named by
// no atomic and still arrives, as "noname".
TEST(LibertyImport, AGeometryNamedTwiceIsCopiedAndOneNamedByNoneStaysAlone) {
    qltest::FilterHost host("liberty.qlf");
    Files files;
    const std::string path =
        files.write("twice.dff", ModelFile({{FrameNamePayload("left")}, {FrameNamePayload("right"), 0, 5, 0, 0}},
                                           {Offset(10), Offset(20)}, {{0, 0}, {1, 0}}));
    ASSERT_EQ(host.importFile(path), 1u);
    const tObjectSet& set = host.scene().objects;
    EXPECT_EQ(Names(set), (std::vector<std::string>{"left", "noname", "right"}));
    EXPECT_EQ(set.objects[0].vertices.items[0].position.x, -10.0f);
    EXPECT_EQ(set.objects[1].vertices.items[0].position.x, -20.0f);
    // The name alone does not set the flag: AF_MISC2 is for a frame without a name, and this
    // object has no frame.
    EXPECT_FALSE(set.objects[1].HasFlag(AF_MISC2));
    // The copy is placed by its own frame: 10 from the geometry plus 5 from the frame is 15 in the
    // file, hence -15.
    EXPECT_EQ(set.objects[2].vertices.items[0].position.x, -15.0f);  // under left, moved 5 along file x
    // Three objects but two links: the object without a frame is given none.
    ASSERT_EQ(host.links().size(), 2u);
    EXPECT_EQ(host.links()[0].child, "right");
    EXPECT_EQ(*host.links()[0].parent, "left");
}

TEST(LibertyFrame, UnloadsAfterShowingItsDialog) {
    const std::string path = qltest::builtProgramFolder() + "Filters/liberty.qlf";
    {
        // Declared first in the block, so it is destroyed last, after the prompts, scene and
        // engine that the export used.
        Filter filter;
        Files files;
        qltest::ScriptedPrompts prompts;
        tObjectSet scene;
        CDirect3D engine;
        tObject quad = qltest::MakeQuad("quad");
        scene.AddObject(&quad);
        prompts.answerDialog(PressMode(1001));
        EXPECT_EQ(filter.Export(files.path("q.dff"), scene, engine), 3u);
        EXPECT_EQ(prompts.backend().dialogs(), (std::vector<std::string>{"IDD_EXPORT_MODE"}));
        // Loaded while the Filter lives, and gone once the block has ended: the check after the
        // block fails if the dialog left a reference to the module behind.
        EXPECT_TRUE(platform::isModuleLoaded(path));
    }
    EXPECT_FALSE(platform::isModuleLoaded(path));
}

// An object without faces is left out and said; the model reads back with
// the others only.
TEST(LibertyExport, ObjectWithoutFacesIsLeftOutAndSaid) {
    qltest::FilterHost host("liberty.qlf");
    AddMaterial(host.scene().engine, "Paint", 1, 1, 1);
    for (tObject o : {qltest::MakeQuad("body"), qltest::MakeFaceless("empty")}) host.scene().objects.AddObject(&o);
    Files files;
    host.prompts().answerDialog(PressMode(1000));
    // Leaving an object out does not make the export fail: it answers 3 and shows the message as
    // well.
    ASSERT_EQ(host.exportFile(files.path("car.dff")), 3u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("left out: \"empty\""), std::string::npos);
    // Read back into a separate scene, because the host's own scene still holds body and would
    // change the names and the count.
    qltest::FilterScene back;
    ASSERT_EQ(host.filter().Import(files.path("car.dff"), back.objects, back.engine, nullptr, host.requestFunction()),
              1u);
    ASSERT_EQ(back.objects.count, 1);
    EXPECT_STREQ(back.objects.objects[0].name, "body");
    // A quad is written as two triangles, so nothing of the remaining object was lost.
    EXPECT_EQ(back.objects.objects[0].faces.count, 2);
}

// A NaN is refused naming the object, and the older file stays whole.
TEST(LibertyExport, NonFiniteNumberIsRefusedNamingTheObject) {
    qltest::FilterHost host("liberty.qlf");
    AddMaterial(host.scene().engine, "Paint", 1, 1, 1);
    tObject quad = qltest::MakeQuad("body");
    // One bad coordinate in one vertex is enough to refuse the whole file.
    quad.vertices.items[2].position.x = std::nanf("");
    host.scene().objects.AddObject(&quad);
    Files files;
    // These bytes are no model, so any write to the file, even a partial one, would show in the
    // comparison at the end.
    const Bytes older = {1, 2, 3};
    files.write("car.dff", older);
    host.prompts().answerDialog(PressMode(1000));
    host.exportFile(files.path("car.dff"));
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("\"body\" holds a number that is not finite"), std::string::npos);
    EXPECT_EQ(files.read("car.dff"), older);
}
