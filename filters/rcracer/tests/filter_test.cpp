// rcracer.qlf through the filter kit: import and export of
// vehicles through "ql_model.inf", the damage sweep.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "dravel/math.h"
#include "rcracer/side_file.h"
#include "rcracer_fixture.h"
#include "support/filter_sweep.h"

using namespace rctest;

namespace {

// The bytes go into the string unchanged, so tests can match "\r\n" line ends and the exact end of
// the text.
std::string SideText(const Files& files) {
    const Bytes b = files.read(rcracer::SIDE_FILE_NAME);
    return std::string(b.begin(), b.end());
}

void WriteSide(const Files& files, const std::string& body) {
    files.write(rcracer::SIDE_FILE_NAME, Bytes(body.begin(), body.end()));
}

// A linear search for the exact name; the first match wins. The result points into the set's own
// array, so use it only while the set stays as it is, and check it for null before use.
const tObject* Find(const tObjectSet& set, const std::string& name) {
    for (int i = 0; i < set.count; ++i)
        if (name == set.objects[i].name) return &set.objects[i];
    return nullptr;
}

// The tolerance is absolute, 1e-4 scene units on each axis, which leaves room for float rounding
// in the scale between file and scene.
void ExpectNear(const tPOINT& p, float x, float y, float z) {
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
    EXPECT_NEAR(p.z, z, 1e-4f);
}

// Compares what a trip through import and export must keep. The ASSERTs stop this helper alone,
// not the calling test; they come before each loop so that no index runs past the shorter list.
// Only the first three corners of a polygon are compared, and its colours not at all.
void ExpectSameMeshes(const prm::ReadResult& a, const prm::ReadResult& b, const std::string& what) {
    ASSERT_EQ(a.file.size(), b.file.size()) << what;
    for (size_t m = 0; m < a.file.size(); ++m) {
        const prm::Mesh &x = a.file[m], &y = b.file[m];
        ASSERT_EQ(x.vertices.size(), y.vertices.size()) << what;
        for (size_t i = 0; i < x.vertices.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                // Positions are scaled by 0.03003003 on import and by 33.3 on export, so they come
                // back rounded; hence a tolerance here, where the other fields must match exactly.
                EXPECT_NEAR(x.vertices[i].position[k], y.vertices[i].position[k], 1e-3f) << what;
                // Normals change sign but take no scale, so they must come back exact. A zero that
                // comes back as -0.0f still passes, since the two compare equal.
                EXPECT_EQ(x.vertices[i].normal[k], y.vertices[i].normal[k]) << what;
            }
        ASSERT_EQ(x.polygons.size(), y.polygons.size()) << what;
        for (size_t i = 0; i < x.polygons.size(); ++i) {
            EXPECT_EQ(x.polygons[i].type, y.polygons[i].type) << what;
            EXPECT_EQ(x.polygons[i].page, y.polygons[i].page) << what;
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(x.polygons[i].corner[k], y.polygons[i].corner[k]) << what;
                EXPECT_EQ(x.polygons[i].u[k], y.polygons[i].u[k]) << what;
                EXPECT_EQ(x.polygons[i].v[k], y.polygons[i].v[k]) << what;
            }
        }
    }
}

// Triangles only (quads are never written), all four corners coloured alike.
Bytes TriangleMesh(float shift, uint16_t page, uint16_t type = prm::POLY_TWO_SIDED) {
    // Corners 0, 1, 2 and 0, 2, 3 split a four-cornered patch along its diagonal. The shift moves
    // the patch along x, so that meshes built with different shifts can be told apart after a
    // round trip.
    return Mesh(
        {Polygon(type, page, {0, 1, 2}, 0xFF808080), Polygon(prm::POLY_BIT400 | type, page, {0, 2, 3}, 0xFF808080)},
        {Vertex(shift, 0, 0), Vertex(shift + 10, 0, 0), Vertex(shift + 10, 20, 0, 0, 1, 0),
         Vertex(shift, 20, 5, 1, 0, 0)});
}

TEST(RcracerImport, WithoutSideFileReadsTheFileAndListsIt) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    const std::string path = files.write("body.prm", Cat({SmallMesh(), SmallMesh(100, 1)}));
    // The answer is queued before the call because the notice about the missing side file comes up
    // inside it.
    host.prompts().answer(IDOK);
    ASSERT_EQ(host.importFile(path), 1u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].caption, "Importing...");
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 2);
    EXPECT_STREQ(set.objects[0].name, "body.prm0");
    EXPECT_STREQ(set.objects[1].name, "body.prm1");
    // A quad gives two faces sharing corners 0 and 2; file x and y point the other way.
    const tObject& o = set.objects[0];
    // The quad gives faces 0 and 1, with corners 0, 1, 2 and 0, 2, 3; the mesh's triangle is face
    // 2, which makes three.
    ASSERT_EQ(o.faces.count, 3);
    EXPECT_EQ(o.faces.items[1].vertexIndex[0], 0);
    EXPECT_EQ(o.faces.items[1].vertexIndex[1], 2);
    EXPECT_EQ(o.faces.items[1].vertexIndex[2], 3);
    // Face 1 has the quad's corner 3 at its place 2, so its texture coordinate there must be the
    // one of the quad's fourth corner.
    EXPECT_EQ(o.faces.items[1].u[2], 0.75f);
    // One scene unit is 33.3 file units: y = 20 becomes about -0.6006 and z = 5 about 0.1502. Only
    // x and y change sign.
    ExpectNear(o.vertices.items[3].position, 0, 20 * -0.03003003f, 5 * 0.03003003f);
    // The normal takes the same change of sign but no scale, so it keeps its length of 1.
    ExpectNear(o.vertices.items[3].normal, -1, 0, 1 * 0);
    EXPECT_EQ(o.faces.items[0].renderFlags, 2u);
    EXPECT_EQ(o.faces.items[2].renderFlags, 0x20u);
    // With suffixes off every polygon takes page 0's texture, the file's name.
    const tMaterialRecord* m = host.scene().engine.materials.Get(o.faces.items[2].materialIndex);
    ASSERT_NE(m, nullptr);
    // The texture name is the file name less its last three characters, plus "BMP": "body.prm"
    // gives "body." and then "body.BMP".
    EXPECT_STREQ(m->name, "Textured: body.BMP");
    // The second mesh is on page 1, yet it shares the material of page 0 because the suffixes are
    // off.
    EXPECT_EQ(set.objects[1].faces.items[0].materialIndex, o.faces.items[0].materialIndex);
    const std::string side = SideText(files);
    EXPECT_NE(side.find("USE_THIS_FILE       YES\r\n"), std::string::npos);
    EXPECT_NE(side.find("TEXTURES_SUFFIXES   NO\r\n"), std::string::npos);
    // The entry as the import writes it, and the empty line after it.
    const std::string tail =
        "FILES               1\r\nbody.prm   { TPage: body.BMP   Offset:  0.000000  0.000000  0.000000 }\r\n\r\n";
    // Without this check a side file shorter than the tail would wrap the unsigned subtraction
    // below, and substr would throw instead of the test failing with a message.
    ASSERT_GE(side.size(), tail.size());
    EXPECT_EQ(side.substr(side.size() - tail.size()), tail);
    // The created text must also be whole to the filter's own parser, or the next import of this
    // vehicle would report it as damaged.
    const rcracer::SideFile back = rcracer::ParseSideFile(side);
    EXPECT_TRUE(back.damage.empty()) << back.damage;
    ASSERT_EQ(back.entries.size(), 1u);
    EXPECT_EQ(back.entries[0].texture, "body.BMP");
}

// Without a side file, its notice comes first, before the message of a
// chosen file that can't be opened; no side file is made for it.
TEST(RcracerImport, WithoutSideFileTheNoticeComesBeforeTheOpenFailure) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    // path() only builds the name and nothing is written there. A chosen file that can't be opened
    // answers 0, whereas a side file whose listed files are all absent answers 1 with an empty
    // scene.
    EXPECT_EQ(host.importFile(files.path("missing.prm")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 2u);
    EXPECT_EQ(host.prompts().messages()[0].caption, "Importing...");
    EXPECT_NE(host.prompts().texts()[0].find("file was not found. Creating newer one."), std::string::npos);
    EXPECT_NE(host.prompts().texts()[1].find("Can not open the file"), std::string::npos) << host.prompts().texts()[1];
    EXPECT_EQ(host.scene().objects.count, 0);
    EXPECT_FALSE(std::filesystem::exists(files.path(rcracer::SIDE_FILE_NAME)));
}

// "USE_THIS_FILE NO" reads the chosen file with the suffix setting read
// so far: a "TEXTURES_SUFFIXES" line after it does not count.
TEST(RcracerImport, UseThisFileNoTakesTheSuffixSettingReadBeforeIt) {
    const struct Case {
        const char* side;
        const char* material;
    } cases[] = {
        {"TEXTURES_SUFFIXES YES\nUSE_THIS_FILE NO\n", "Textured: wheelb.BMP"},
        {"USE_THIS_FILE NO\nTEXTURES_SUFFIXES YES\n", "Textured: wheel.BMP"},
    };
    // Page 1 stands for the suffix "b". In the first case the setting is already on when "NO" is
    // read, so "wheel" becomes "wheelb"; in the second it is still off at that point and the name
    // stays "wheel".
    for (const Case& c : cases) {
        qltest::FilterHost host(kFilterFile);
        Files files;
        WriteSide(files, c.side);
        const std::string wheel = files.write("wheel.prm", SmallMesh(0, 1));
        ASSERT_EQ(host.importFile(wheel), 1u) << c.side;
        ASSERT_EQ(host.scene().objects.count, 1) << c.side;
        const tFace& f = host.scene().objects.objects[0].faces.items[0];
        EXPECT_STREQ(host.scene().engine.materials.Get(f.materialIndex)->name, c.material) << c.side;
    }
}

// Materials belong to pages and colours of the whole import, not to single files: two listed files
// on page 1 share one material, and equal colours share another.
TEST(RcracerImport, SuffixesPickPageTexturesAndColoursShareMaterials) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    WriteSide(files,
              "TEXTURES_SUFFIXES YES\nFILES 2\na.prm { TPage: car.bmp Offset: 0 0 0 }\n"
              "b.prm { TPage: other.bmp Offset: 0 0 0 }\n");
    // Each polygon tests one choice of material: page 1 plain, page 1 with a lightmap, one colour
    // twice, then a different colour. All corners are vertex 0, so these faces have no area and
    // still have to come in, one face to each polygon.
    files.write("a.prm", Mesh({Polygon(0, 1, {0, 0, 0}, 0xFF808080), Polygon(prm::POLY_LIGHTMAP, 1, {0, 0, 0}, 0),
                               Polygon(0, prm::UNTEXTURED_PAGE, {0, 0, 0}, 0x80FF0000),
                               Polygon(0, prm::UNTEXTURED_PAGE, {0, 0, 0}, 0x80FF0000),
                               Polygon(0, prm::UNTEXTURED_PAGE, {0, 0, 0}, 0x8000FF00)},
                              {Vertex(0, 0, 0)}));
    const std::string b = files.write("b.prm", Mesh({Polygon(0, 1, {0, 0, 0}, 0)}, {Vertex(0, 0, 0)}));
    // The second file of the list is the chosen one, yet a.prm becomes object 0: objects come in
    // the list's order, whichever file was chosen.
    ASSERT_EQ(host.importFile(b), 1u);
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 2);
    const CDirect3D& engine = host.scene().engine;
    const tFace* f = set.objects[0].faces.items;
    // "car.bmp" loses its extension, takes "b" for page 1 and gets "BMP", which gives "carb.BMP".
    EXPECT_STREQ(engine.materials.Get(f[0].materialIndex)->name, "Textured: carb.BMP");
    EXPECT_STREQ(engine.materials.Get(f[1].materialIndex)->name, "Textured lightmap: carb.BMP");
    // The lightmap material of a page sits directly after its plain one; the two are told apart by
    // index as well as by name.
    EXPECT_EQ(f[1].materialIndex, f[0].materialIndex + 1);
    // The later file's texture name does not change the page's materials.
    EXPECT_EQ(set.objects[1].faces.items[0].materialIndex, f[0].materialIndex);
    // Polygons 2 and 3 both have colour 0x80FF0000 and share a material. Polygon 4 has 0x8000FF00,
    // so it needs its own, although the page and the alpha are the same.
    EXPECT_EQ(f[2].materialIndex, f[3].materialIndex);
    EXPECT_NE(f[2].materialIndex, f[4].materialIndex);
    const tMaterialRecord* rgba = engine.materials.Get(f[2].materialIndex);
    EXPECT_STREQ(rgba->name, "RGBA");
    // The factor is 1/768, and the channel is summed over the three corners: red is 3 * 255 = 765,
    // about 0.996, and alpha is 3 * 128 = 384, exactly 0.5. Full red therefore stays just below 1.
    EXPECT_FLOAT_EQ(rgba->material.ambient.r, 765 * 0.0013020834f);
    EXPECT_FLOAT_EQ(rgba->material.ambient.a, 384 * 0.0013020834f);
    EXPECT_EQ(engine.materials.Get(f[0].materialIndex)->textureIndex[TS_REFLECTION] >= 0, true);
}

TEST(RcracerImport, UseThisFileNoReadsTheChosenFileAlone) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    // The list is whole and body.prm exists, so only the "NO" can keep it out of the scene.
    WriteSide(files, "USE_THIS_FILE NO\nFILES 1\nbody.prm { TPage: NONE Offset: 0 0 0 }\n");
    files.write("body.prm", SmallMesh());
    const std::string wheel = files.write("wheel.prm", SmallMesh());
    ASSERT_EQ(host.importFile(wheel), 1u);
    ASSERT_EQ(host.scene().objects.count, 1);
    EXPECT_STREQ(host.scene().objects.objects[0].name, "wheel.prm0");
    // A side file that says "NO" is found and obeyed, so the notice of a missing one must not
    // appear.
    EXPECT_TRUE(host.prompts().messages().empty());
}

TEST(RcracerImport, ListedNamesStayInTheVehiclesFolder) {
    qltest::FilterHost host(kFilterFile);
    Files outer;
    std::filesystem::create_directory(outer.path("car"));
    // This file really exists one folder up, so a listed path that was followed as written would
    // bring an object in and fail the count below.
    outer.write("secret.prm", SmallMesh());
    outer.write("car/" + std::string(rcracer::SIDE_FILE_NAME),
                qltest::Text("FILES 2\n../secret.prm { TPage: NONE Offset: 0 0 0 }\n"
                             "missing.prm { TPage: NONE Offset: 0 0 0 }\n"));
    // The chosen file exists but is not in the list. As the list is whole, the file is not added
    // to it, and the first import leaves the scene empty while still answering 1.
    const std::string chosen = outer.write("car/body.prm", SmallMesh());
    // The listed name resolves to car/secret.prm, which is not there; missing files are skipped.
    EXPECT_EQ(host.importFile(chosen), 1u);
    EXPECT_EQ(host.scene().objects.count, 0);
    // With a file of that name inside the folder the same entry now opens, which shows that
    // "../secret.prm" was cut to its last component and not dropped.
    outer.write("car/secret.prm", SmallMesh());
    EXPECT_EQ(host.importFile(chosen), 1u);
    ASSERT_EQ(host.scene().objects.count, 1);
    EXPECT_STREQ(host.scene().objects.objects[0].name, "secret.prm0");
}

// A side file cut short or damaged is named in a message; the chosen file
// comes in with what the whole entries list.  A whole list of files none of
// which opens imports nothing, and says why.
TEST(RcracerImport, ADamagedSideFileIsReportedAndTheChosenFileStillComesIn) {
    rcracer::SideFile vehicle;
    for (const char* name : {"a.prm", "b.prm"}) {
        rcracer::SideEntry entry;
        entry.file = name;
        vehicle.entries.push_back(entry);
    }
    // The first two cases cut this text, so they depend on the template's layout: 120 bytes must
    // end before the FILES line, and the last 20 bytes must belong to the second entry. A change
    // to the template may need new cut lengths.
    const std::string written = rcracer::FormatSideFile(vehicle);
    // The count says two but only one entry follows; a case adds the second one in the form it
    // wants to test.
    const std::string listing = "FILES 2\na.prm { TPage: NONE Offset: 0 0 0 }\n";
    const char* kDamaged = "Error importing/exporting file: ql_model.inf is damaged\nPossible caused by: ";
    // Entries read before the damage still count. When the second entry is cut, a.prm comes in
    // from the list and b.prm because it was chosen; when no entry is whole, b.prm comes in alone.
    // An undamaged list gets no such addition, so the last case imports nothing.
    const struct {
        const char* name;
        std::string side;
        std::vector<std::string> objects;
        std::string message;
    } cases[] = {
        {"cut to 120 bytes",
         written.substr(0, 120),
         {"b.prm0"},
         std::string(kDamaged) + "it has no FILES list; imported: b.prm"},
        {"cut in its second entry",
         written.substr(0, written.size() - 20),
         {"a.prm0", "b.prm0"},
         std::string(kDamaged) + "its entry 2 of 2 is damaged or missing; imported: a.prm, b.prm"},
        {"entry with a bad number",
         listing + "b.prm { TPage: NONE Offset: 0 x 0 }\n",
         {"a.prm0", "b.prm0"},
         std::string(kDamaged) + "its entry 2 of 2 is damaged or missing; imported: a.prm, b.prm"},
        {"count no number",
         "FILES two\n",
         {"b.prm0"},
         std::string(kDamaged) + "its FILES count is missing or no number; imported: b.prm"},
        {"empty list", "FILES 0\n", {"b.prm0"}, std::string(kDamaged) + "it lists no file; imported: b.prm"},
        {"whole list, no file there",
         "FILES 1\nc.prm { TPage: NONE Offset: 0 0 0 }\n",
         {},
         "Error importing/exporting file: None of the files ql_model.inf lists could be opened\nPossible caused by: "
         "b.prm is imported only when ql_model.inf lists it"},
    };
    for (const auto& c : cases) {
        qltest::FilterHost host(kFilterFile);
        Files files;
        WriteSide(files, c.side);
        files.write("a.prm", SmallMesh());
        const std::string chosen = files.write("b.prm", SmallMesh(100));
        host.prompts().answer(IDOK);
        // The answer is 1 in every case, even when no object came in, so the message is the only
        // sign that something was wrong.
        EXPECT_EQ(host.importFile(chosen), 1u) << c.name;
        std::vector<std::string> names;
        for (int i = 0; i < host.scene().objects.count; ++i) names.push_back(host.scene().objects.objects[i].name);
        EXPECT_EQ(names, c.objects) << c.name;
        // The whole list of texts is compared, so a second message would fail here just as a
        // different wording would.
        EXPECT_EQ(host.prompts().texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(SideText(files), c.side) << c.name;  // left as it was
    }
}

TEST(RcracerImport, ADamagedListedFileAddsNothing) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    WriteSide(files, "FILES 2\na.prm { TPage: NONE Offset: 0 0 0 }\nb.prm { TPage: NONE Offset: 0 0 0 }\n");
    // a.prm is whole and stands first in the list. Its object must still not remain in the scene
    // once b.prm is refused: an import adds everything or nothing.
    const std::string a = files.write("a.prm", SmallMesh());
    files.write("b.prm", Mesh({Polygon(0, 200, {0, 0, 0}, 0)}, {Vertex(0, 0, 0)}));
    host.prompts().answer(IDOK);
    EXPECT_EQ(host.importFile(a), 0u);
    EXPECT_EQ(host.scene().objects.count, 0);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    // The message has to name the listed file at fault, not the one the user chose.
    EXPECT_NE(host.prompts().messages()[0].text.find("a texture page outside the page map in b.prm"),
              std::string::npos);
}

TEST(RcracerExport, WritesTheLayoutsBytes) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    tObject o("body.prm0", 3, 1);
    o.vertices.items[0].MakeVertex(tPOINT{0, 0, 0}, tPOINT{0, 0, 1});
    o.vertices.items[1].MakeVertex(tPOINT{1, 0, 0}, tPOINT{0, 0, 1});
    o.vertices.items[2].MakeVertex(tPOINT{0, 2, 1}, tPOINT{1, 0, 0});
    tFace& f = o.faces.items[0];
    // The corners are out of order on purpose: an export that sorted or turned them would not give
    // 0, 2, 1 in the bytes below.
    f.MakeFace(0, 2, 1);
    // One u and one v at different corners show that the file holds the coordinates as pairs,
    // corner by corner: 0.5 ends up third and 0.25 sixth.
    f.u[1] = 0.5f;
    f.v[2] = 0.25f;
    // The two flags come out as the polygon type 0x006: the 2 stays and 0x80 turns into bit 4.
    f.renderFlags = 2 | 0x80;
    // The material has no texture, so its colour goes into the polygon: alpha 1 and red 1 give FF,
    // green 0.5 gives 80 and blue 0 gives 00, together 0xFFFF8000. The page is then 0xFFFF and the
    // side file names "NONE".
    f.materialIndex = qltest::AddMaterial(host.scene().engine, "paint", 1.0f, 0.5f, 0.0f, 1.0f);
    // The face reference above points into this object, so it must not be used after the move.
    host.scene().objects.AddObjectMove(std::move(o));
    // A finished export answers 0, where a finished import answers 1.
    EXPECT_EQ(host.exportFile(files.path("body.prm")), 0u);
    // One polygon and three vertices. A triangle still fills the places of a fourth corner: index
    // 0, the same colour and zero coordinates. The last vertex (0, 2, 1) becomes (-0, -66.6, 33.3)
    // and its normal (1, 0, 0) becomes (-1, -0, 0).
    const Bytes expected =
        Cat({U16(1), U16(3),
             // polygon: two-sided and bit 4, untextured, corners, colour, uv
             U16(0x006), U16(0xFFFF), U16(0), U16(2), U16(1), U16(0), U32(0xFFFF8000), U32(0xFFFF8000), U32(0xFFFF8000),
             U32(0xFFFF8000), F32(0), F32(0), F32(0.5f), F32(0), F32(0), F32(0.25f), F32(0), F32(0),
             // vertices: x and y negated, 33.3 file units to one
             F32(-0.0f), F32(-0.0f), F32(0), F32(-0.0f), F32(-0.0f), F32(1), F32(-33.3f), F32(-0.0f), F32(0),
             F32(-0.0f), F32(-0.0f), F32(1), F32(-0.0f), F32(2 * -33.3f), F32(33.3f), F32(-1), F32(-0.0f), F32(0)});
    // Bytes are compared, not numbers, so a negated zero has to be written as -0.0f with its sign
    // bit set; a plain 0 would fail.
    EXPECT_EQ(files.read("body.prm"), expected);
    // The export pads its lines differently from the side file an import creates: blanks follow
    // the count, and a single blank stands before the brace.
    EXPECT_NE(SideText(files).find("FILES               1       \r\n"
                                   "body.prm { TPage: NONE   Offset:   0.000000   0.000000   0.000000 }\r\n"),
              std::string::npos);
}

// A blank in an object's name would part its side-file entry: the file
// and its entry take '_' in its place, said once, and the import reads
// every object back.
TEST(RcracerExport, NamesWithBlanksWriteASideFileItsImportReadsWhole) {
    Files files;
    {
        qltest::FilterHost host(kFilterFile);
        for (const char* name : {"my car.prm0", "wheel.prm0"})
            host.scene().objects.AddObjectMove(qltest::MakeQuad(name));
        EXPECT_EQ(host.exportFile(files.path("wheel.prm")), 0u);
        // The message gives the name as written, with the '_', and lists only the file that was
        // changed; wheel.prm is not in it.
        EXPECT_EQ(host.prompts().texts(),
                  std::vector<std::string>{
                      "Names with blanks are written with '_' in their place in ql_model.inf:\nmy_car.prm"});
    }
    const rcracer::SideFile side = rcracer::ParseSideFile(SideText(files));
    EXPECT_TRUE(side.damage.empty()) << side.damage;
    ASSERT_EQ(side.entries.size(), 2u);
    EXPECT_EQ(side.entries[0].file, "my_car.prm");
    // A new host with an empty scene reads the files back, so every object it holds must come from
    // the disk.
    qltest::FilterHost back(kFilterFile);
    ASSERT_EQ(back.importFile(files.path("wheel.prm")), 1u);
    EXPECT_TRUE(back.prompts().messages().empty());
    ASSERT_EQ(back.scene().objects.count, 2);
    EXPECT_STREQ(back.scene().objects.objects[0].name, "my_car.prm0");
    EXPECT_EQ(back.scene().objects.objects[0].faces.count, 2);
}

TEST(RcracerExport, LevelsOfOneGroupGoToOneFileInLevelOrder) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    tObjectSet& set = host.scene().objects;
    // The groups are mixed on purpose: body's levels come as 2, 0, 1 with another group between
    // them, and spring has no level 1.
    for (const char* name : {"body.prm2", "wheel.prm0", "body.prm0", "body.prm1", "spring.prm0", "spring.prm2"}) {
        tObject q = qltest::MakeQuad(name);
        // The level, taken from the name's last character, is stored as an x position so that each
        // mesh can be recognised in the file. This works for one-digit levels only.
        q.vertices.items[0].position.x = float(name[std::strlen(name) - 1] - '0');
        set.AddObjectMove(std::move(q));
    }
    EXPECT_EQ(host.exportFile(files.path("body.prm")), 0u);
    const prm::ReadResult body = ReadPrmFile(files, "body.prm");
    ASSERT_EQ(body.file.size(), 3u);
    // Mesh n must hold x = n * -33.3, so 0, -33.3 and -66.6 in turn; the scene's order would give
    // -66.6 first.
    for (int level = 0; level < 3; ++level)
        EXPECT_NEAR(body.file[size_t(level)].vertices[0].position[0], level * -33.3f, 1e-3f);
    // The missing level gets no filler mesh: levels 0 and 2 are written next to each other as two
    // meshes.
    EXPECT_EQ(ReadPrmFile(files, "spring.prm").file.size(), 2u);
    const rcracer::SideFile side = rcracer::ParseSideFile(SideText(files));
    // Entries follow the first appearance of each group in the scene, whatever its level: body is
    // first because of body.prm2.
    ASSERT_EQ(side.entries.size(), 3u);
    EXPECT_EQ(side.entries[0].file, "body.prm");
    EXPECT_EQ(side.entries[1].file, "wheel.prm");
    EXPECT_EQ(side.entries[2].file, "spring.prm");
    EXPECT_TRUE(host.prompts().messages().empty());
}

// Levels are the names' trailing numbers, past 5 and past 9 too: every
// object of a group is written, in level order whatever the scene's order.
TEST(RcracerExport, EveryLevelOfAGroupIsWrittenInNumericOrder) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    tObjectSet& set = host.scene().objects;
    // Levels 10 and 11 would come before 2 if names were sorted as text, and 3 to 5 are absent.
    // The -1 of wheel.prm0 only marks it as being outside the order checked below.
    const std::vector<std::pair<const char*, int>> objects = {{"body.prm11", 11}, {"body.prm6", 6},   {"body.prm0", 0},
                                                              {"wheel.prm0", -1}, {"body.prm10", 10}, {"body.prm2", 2},
                                                              {"body.prm7", 7},   {"body.prm1", 1}};
    for (const auto& [name, level] : objects) {
        tObject q = qltest::MakeQuad(name);
        q.vertices.items[0].position.x = float(level);
        set.AddObjectMove(std::move(q));
    }
    EXPECT_EQ(host.exportFile(files.path("body.prm")), 0u);
    const prm::ReadResult body = ReadPrmFile(files, "body.prm");
    const std::vector<int> order = {0, 1, 2, 6, 7, 10, 11};
    ASSERT_EQ(body.file.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_NEAR(body.file[i].vertices[0].position[0], float(order[i]) * -33.3f, 1e-3f) << order[i];
    EXPECT_EQ(ReadPrmFile(files, "wheel.prm").file.size(), 1u);
    EXPECT_EQ(rcracer::ParseSideFile(SideText(files)).entries.size(), 2u);
    EXPECT_TRUE(host.prompts().messages().empty());
}

TEST(RcracerExport, AGroupHeadWithoutLevelIsNamedOnceAndWrittenAsLevelZero) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    // The name has the group part "roof.prm" but no number after it, so the level can't be read;
    // the object must still be written.
    host.scene().objects.AddObjectMove(qltest::MakeQuad("roof.prmX"));
    host.prompts().answer(IDOK);
    EXPECT_EQ(host.exportFile(files.path("roof.prm")), 0u);
    EXPECT_EQ(host.prompts().texts(), std::vector<std::string>{"Unknown Level of detail in object: roof.prmX"});
    EXPECT_EQ(ReadPrmFile(files, "roof.prm").file.size(), 1u);
}

TEST(RcracerExport, KeepsTheOldFileAsBackupAndNamesStayInTheFolder) {
    qltest::FilterHost host(kFilterFile);
    Files outer;
    std::filesystem::create_directory(outer.path("car"));
    const Bytes old = SmallMesh(7);
    outer.write("car/body.prm", old);
    tObjectSet& set = host.scene().objects;
    set.AddObjectMove(qltest::MakeQuad("body.prm0"));
    // Each slash becomes '_', so the name turns into the single component ".._.._evil.prm" and the
    // file lands beside body.prm.
    set.AddObjectMove(qltest::MakeQuad("../../evil.prm0"));
    EXPECT_EQ(host.exportFile(outer.path("car/body.prm")), 0u);
    // The backup takes the place of the extension, "body.bak", and must hold the old file's bytes
    // unchanged.
    EXPECT_EQ(outer.read("car/body.bak"), old);
    EXPECT_EQ(outer.names(), std::vector<std::string>{"car"});
    std::vector<std::string> inside;
    for (const auto& e : std::filesystem::directory_iterator(outer.path("car")))
        inside.push_back(e.path().filename().string());
    // The order of a directory listing is not specified, so it is sorted before the comparison.
    // The list also shows that a file that replaced nothing gets no backup.
    std::sort(inside.begin(), inside.end());
    EXPECT_EQ(inside, (std::vector<std::string>{".._.._evil.prm", "body.bak", "body.prm", "ql_model.inf"}));
    const Bytes text = outer.read("car/ql_model.inf");
    const rcracer::SideFile side = rcracer::ParseSideFile(std::string(text.begin(), text.end()));
    ASSERT_EQ(side.entries.size(), 2u);
    EXPECT_EQ(side.entries[1].file, ".._.._evil.prm");
}

TEST(RcracerExport, SettingsAreKeptAndSuffixedTexturesListedByFamily) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    // The export reads the two settings from the side file already in the folder and carries them
    // over; the old entry for old.prm does not survive.
    WriteSide(files, "USE_THIS_FILE NO\nTEXTURES_SUFFIXES YES\nFILES 1\nold.prm { TPage: NONE Offset: 0 0 0 }\n");
    tObject q = qltest::MakeQuad("car.prm0");
    q.faces.items[0].materialIndex = q.faces.items[1].materialIndex =
        qltest::AddMaterial(host.scene().engine, "paint", 1, 1, 1, 1, "carc.bmp");
    host.scene().objects.AddObjectMove(std::move(q));
    EXPECT_EQ(host.exportFile(files.path("car.prm")), 0u);
    const rcracer::SideFile side = rcracer::ParseSideFile(SideText(files));
    EXPECT_FALSE(side.useThisFile);
    EXPECT_TRUE(side.suffixes);
    ASSERT_EQ(side.entries.size(), 1u);
    // With suffixes on, the page letter is taken off the texture name: "carc.bmp" is listed as
    // "car.bmp" and the "c" goes into the polygon as page 2, counting from "a" as 0.
    EXPECT_EQ(side.entries[0].texture, "car.bmp");
    EXPECT_EQ(ReadPrmFile(files, "car.prm").file[0].polygons[0].page, 2);
}

// A vehicle of body, four wheels and an axle, listed with their offsets.
TEST(RcracerVehicle, ImportsPlacedPartsAndExportsTheSameFiles) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    struct Part {
        const char* file;
        float offset[3];
    } parts[] = {{"body.prm", {0, 0, 0}},         {"wheelfl.prm", {-30, 12, 45}}, {"wheelfr.prm", {30, 12, 45}},
                 {"wheelbl.prm", {-30, 12, -40}}, {"wheelbr.prm", {30, 12, -40}}, {"axle.prm", {0, 15, 3}}};
    std::string side = "USE_THIS_FILE YES\nTEXTURES_SUFFIXES YES\nFILES 6\n";
    for (const Part& p : parts) {
        // Each mesh is shifted by a tenth of its part's x offset, so a vertex position shows both
        // the offset and the mesh's own place.
        files.write(p.file, TriangleMesh(p.offset[0] / 10, 1));
        side += std::string(p.file) + " { TPage: car.bmp Offset: " + rcracer::FormatOffset(p.offset[0]) + " " +
                rcracer::FormatOffset(p.offset[1]) + " " + rcracer::FormatOffset(p.offset[2]) + " }\n";
    }
    WriteSide(files, side);
    ASSERT_EQ(host.importFile(files.path("body.prm")), 1u);
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 6);
    for (const Part& p : parts) {
        const tObject* o = Find(set, std::string(p.file) + "0");
        ASSERT_NE(o, nullptr) << p.file;
        const float* d = p.offset;
        // The object's matrix is placed with a divisor of 33, while vertices use 33.3. For
        // wheelfl.prm, -30, 12, 45 gives about 0.909, -0.364, 1.364.
        ExpectNear(GetMatrixPosition(o->matrix), -d[0] / 33, -d[1] / 33, d[2] / 33);
        const float x = d[0] / 10;
        // The vertices contain the part's offset too. For wheelfl.prm the x shift is -3, so x is
        // (-30 - 3) * -0.03003003, about 0.991; the export has to take the offset out again to
        // match the old files.
        ExpectNear(o->vertices.items[3].position, (d[0] + x) * -0.03003003f, (d[1] + 20) * -0.03003003f,
                   (d[2] + 5) * 0.03003003f);
        EXPECT_STREQ(host.scene().engine.materials.Get(o->faces.items[0].materialIndex)->name, "Textured: carb.BMP");
    }
    // The files are read before the export, because it writes to the same names.
    std::vector<Bytes> before;
    for (const Part& p : parts) before.push_back(files.read(p.file));
    EXPECT_EQ(host.exportFile(files.path("body.prm")), 0u);
    for (size_t i = 0; i < std::size(parts); ++i) {
        ExpectSameMeshes(prm::ReadPrm(before[i]), ReadPrmFile(files, parts[i].file), parts[i].file);
        // Four characters, ".prm", are cut from the name to form the backup's name.
        const std::string backup = std::string(parts[i].file).substr(0, std::strlen(parts[i].file) - 4) + ".bak";
        EXPECT_EQ(files.read(backup), before[i]);
    }
    const rcracer::SideFile written = rcracer::ParseSideFile(SideText(files));
    ASSERT_EQ(written.entries.size(), std::size(parts));
    for (size_t i = 0; i < std::size(parts); ++i) {
        EXPECT_EQ(written.entries[i].file, parts[i].file);
        EXPECT_EQ(written.entries[i].texture, "car.BMP");  // the family of carb.BMP
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(written.entries[i].offset[k], parts[i].offset[k], 1e-3f);
    }
}

// A file of eight levels of detail imports as eight objects and exports back
// into one file holding all eight.
TEST(RcracerVehicle, EightMeshesExportAndReadBackWhole) {
    qltest::FilterHost host(kFilterFile);
    Files files;
    Bytes file;
    // A .prm file is simply its meshes one after the other, so appending makes a file with more
    // levels. The shift of 10 for each level would show any change in their order.
    for (int level = 0; level < 8; ++level) file = Cat({file, TriangleMesh(float(level) * 10, 0)});
    const std::string path = files.write("body.prm", file);
    host.prompts().answer(IDOK);
    ASSERT_EQ(host.importFile(path), 1u);
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 8);
    EXPECT_STREQ(set.objects[7].name, "body.prm7");
    EXPECT_EQ(host.exportFile(path), 0u);
    ExpectSameMeshes(prm::ReadPrm(file), ReadPrmFile(files, "body.prm"), "body.prm");
    // Exporting to the path that was just imported must leave the original bytes in the backup.
    EXPECT_EQ(files.read("body.bak"), file);
    EXPECT_EQ(rcracer::ParseSideFile(SideText(files)).entries.size(), 1u);
}

TEST(RcracerSweep, EveryPrefixAndSeededChangesAreRefusedCleanly) {
    qltest::FilterModule filter(kFilterFile);
    const Bytes file = SmallMesh(0, 3);
    // Every other kind of change is switched off, so the runs are nothing but the file cut short
    // at different lengths.
    const qltest::SweepResult prefixes = qltest::SweepImport(
        filter, file, {.fileName = "car.prm", .mutations = 0, .countChanges = 0, .doubledRuns = 0, .nonFinite = 0});
    EXPECT_TRUE(prefixes.Clean()) << prefixes.Report();
    // No shortened file may be taken for a whole one, not even where a cut falls between two parts
    // of the mesh.
    EXPECT_EQ(prefixes.refused, prefixes.runs);
    // Here refusal is not demanded: a changed byte may still leave a readable file, such as one
    // with another coordinate, so only clean behaviour is checked.
    const qltest::SweepResult changed =
        qltest::SweepImport(filter, file, {.fileName = "car.prm", .prefixes = false, .mutations = 3000});
    EXPECT_TRUE(changed.Clean()) << changed.Report();
}

// The side file and the other file it lists cut short or with a bit
// flipped, the chosen file whole: each import says what was wrong or
// refuses cleanly.
TEST(RcracerSweep, DamagedSideFilesAreReportedOrRefusedCleanly) {
    qltest::FilterModule filter(kFilterFile);
    const std::string side =
        "USE_THIS_FILE YES\nFILES 2\na.prm { TPage: NONE Offset: 0 0 0 }\ncar.prm { TPage: NONE Offset: 0 0 0 }\n";
    // All changes to the chosen file are switched off, so whatever goes wrong comes from the side
    // file or from a.prm.
    const qltest::SweepResult r =
        qltest::SweepImport(filter, SmallMesh(0, 3),
                            {.fileName = "car.prm",
                             .besides = {{"ql_model.inf", Bytes(side.begin(), side.end())}, {"a.prm", SmallMesh()}},
                             .prefixes = false,
                             .mutations = 0,
                             .countChanges = 0,
                             .doubledRuns = 0,
                             .sideChanges = 32,
                             .nonFinite = 0});
    EXPECT_TRUE(r.Clean()) << r.Report();
    // 32 changes to each of the two files beside the chosen one make 64 runs; any other number
    // would mean that one of them was not swept.
    EXPECT_EQ(r.runs, 64u);
}

}  // namespace

namespace {

// Meshes without polygons add no object: the others come in under their own
// mesh numbers, and one message names those left out.
TEST(RcracerImport, MeshesWithoutPolygonsAreLeftOutAndNamed) {
    // The two middle meshes cover both forms: one with a vertex but no polygon, and one with
    // neither.
    const Bytes file = Cat({SmallMesh(), Mesh({}, {Vertex(0, 0, 0)}), Mesh({}, {}), SmallMesh(5)});
    const std::string why =
        "Error importing/exporting file: Meshes without faces were left out\nPossible caused by: meshes "
        "\"car.prm1\", \"car.prm2\" have no polygons";
    for (const bool listed : {false, true}) {
        qltest::FilterHost host(kFilterFile);
        Files files;
        if (listed) WriteSide(files, "FILES 1\ncar.prm { TPage: NONE Offset: 0 0 0 }\n");
        const std::string path = files.write("car.prm", file);
        host.prompts().allowUnusedAnswers();
        EXPECT_EQ(host.importFile(path), 1u) << listed;
        const tObjectSet& set = host.scene().objects;
        ASSERT_EQ(set.count, 2) << listed;
        EXPECT_STREQ(set.objects[0].name, "car.prm0");
        // The object keeps the number of its mesh in the file, 3, although it is only the second
        // object in the scene.
        EXPECT_STREQ(set.objects[1].name, "car.prm3");
        const std::vector<std::string> texts = host.prompts().texts();
        // Without a side file the notice of the missing one comes first, so the message about the
        // meshes is the last of two; with a side file it is the only one.
        ASSERT_EQ(texts.size(), listed ? 1u : 2u);
        EXPECT_EQ(texts.back(), why) << listed;
    }
}

}  // namespace

TEST(RcracerExport, ObjectsWithoutFacesAreLeftOutAndSaid) {
    Files files;
    {
        qltest::FilterHost host(kFilterFile);
        host.scene().objects.AddObjectMove(qltest::MakeQuad("body.prm0"));
        host.scene().objects.AddObjectMove(qltest::MakeFaceless("body.prm1"));
        // body.prm keeps one object with faces, while the wheel group has none left at all; the
        // two cases end differently below.
        host.scene().objects.AddObjectMove(qltest::MakeFaceless("wheel.prm0"));
        EXPECT_EQ(host.exportFile(files.path("body.prm")), 0u);
        EXPECT_EQ(host.prompts().texts(),
                  std::vector<std::string>{"Objects without faces were left out:\nbody.prm1\nwheel.prm0"});
    }
    // A group with nothing to write gets neither a file nor an entry, so the list stays whole and
    // the import below has nothing to report.
    EXPECT_FALSE(std::filesystem::exists(files.path("wheel.prm")));
    const rcracer::SideFile side = rcracer::ParseSideFile(SideText(files));
    ASSERT_EQ(side.entries.size(), 1u);
    EXPECT_EQ(side.entries[0].file, "body.prm");
    qltest::FilterHost back(kFilterFile);
    ASSERT_EQ(back.importFile(files.path("body.prm")), 1u);
    EXPECT_TRUE(back.prompts().messages().empty());
    ASSERT_EQ(back.scene().objects.count, 1);
    EXPECT_EQ(back.scene().objects.objects[0].faces.count, 2);
}
