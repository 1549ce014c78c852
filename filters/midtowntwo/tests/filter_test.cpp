// midtowntwo.qlf as the program uses it: export of a small car to the exact
// bytes of the format, the round trip through the package and its side
// files, damaged packages, and the export dialog.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <filesystem>

#include "dravel/math.h"
#include "dravel_ui/control_ids.h"
#include "midtowntwo/scene_adapter.h"
#include "midtowntwo_fixture.h"
#include "support/filter_sweep.h"
#include "support/write_failures.h"

using namespace mm2test;
namespace fs = std::filesystem;

namespace {

// One file vertex from a scene vertex of the quad (no pivot): x and z turned.
Bytes FileVertex(float x, float y, float z, float u, float v) {
    // The sign of zero matters because whole files are compared as bytes. Positions are
    // subtracted, so x = 0 gives +0, while the upward normal (0, 1, 0) is negated and gives -0 in
    // x and z. Writing -x for the position would change the expected bytes.
    return Cat({F32(0.0f - x), F32(y - 0.0f), F32(0.0f - z), F32(-0.0f), F32(1.0f), F32(-0.0f), F32(u), F32(v)});
}

// The pointer leads into the set itself and is null when no object has the name.
const tObject* Find(const tObjectSet& set, const char* name) {
    const int i = set.FindObject(name);
    return i >= 0 ? &set.objects[i] : nullptr;
}

}  // namespace

TEST(Midtowntwo, WritesASmallCarByteForByte) {
    qltest::TempFiles files;
    qltest::FilterHost host("midtowntwo.qlf");
    SmallCar(host.scene());
    // The answer has to be in place before exportFile, since the dialog opens and is answered
    // during that call.
    AnswerExport(host.prompts());
    EXPECT_EQ(host.exportFile(files.path("car.pkg")), 0u);
    EXPECT_TRUE(host.prompts().messages().empty());

    // Face (0, 1, 2) is written as corners 1, 0, 2 and face (0, 2, 3) as
    // 2, 0, 3: four vertices, the shared corners welded.
    const Bytes vertices = Cat({FileVertex(2, 0, 0, 1, 0), FileVertex(0, 0, 0, 0, 0), FileVertex(2, 0, 4, 1, 0.5f),
                                FileVertex(0, 1.5f, 4, 0, 0.5f)});
    // Welding numbers the vertices in order of first use, so scene vertices 1, 0, 2, 3 become file
    // vertices 0, 1, 2, 3. Corners 1, 0, 2 are then stored as 0, 1, 2, and corners 2, 0, 3 as 2,
    // 1, 3: six indices on four vertices.
    const Bytes primitive =
        Cat({U32(1), U32(0), U32(3), U32(4), vertices, U32(6), U16(0), U16(1), U16(2), U16(2), U16(1), U16(3)});
    const Bytes shader = Cat({U8s({255, 127, 0, 255, 255, 127, 0, 255, 0, 0, 0, 0}), F32(0.5f)});
    // The length byte in front of a shader name is one more than its letters: 10 for the nine of
    // "car_white".
    const Bytes expected =
        Cat({Bytes{'P', 'K', 'G', '3'}, Section("BODY_H", Cat({U32(1), U32(4), U32(6), U32(1), U32(274), primitive})),
             Section("shaders", Cat({U32(0x81), U32(1), U8s({10}), Text("car_white"), shader})),
             Section("offset", Cat({F32(0), F32(0), F32(0)}))});
    EXPECT_EQ(files.read("car.pkg"), expected);
    // No part with a pivot: the text copy holds its header only, no pivot file.
    const Bytes text = files.read("car.txt");
    EXPECT_EQ(std::string(text.begin(), text.end()), midtowntwo::TEXT_COPY_HEADER);
    EXPECT_EQ(files.names(), (std::vector<std::string>{"car.pkg", "car.txt"}));
}

TEST(Midtowntwo, RoundTripKeepsPartsPivotsMaterialsAndCollision) {
    qltest::TempFiles files;
    // The package goes one folder down so that "Bound" is a sibling of its folder, and everything
    // stays inside the temporary directory.
    fs::create_directories(files.path("geometry"));
    fs::create_directories(files.path("Bound"));  // the exporter names it "bound"
    const std::string path = files.path("geometry/vpcar.pkg");
    // Declared outside the block because the exporting host ends with it, while its objects are
    // still needed for the comparison after the import.
    qltest::FilterScene source;
    int rubber = 0;
    {
        qltest::FilterHost host("midtowntwo.qlf");
        auto& scene = host.scene();
        const int paint = qltest::AddMaterial(scene.engine, "Paint", 0.2f, 0.4f, 0.6f, 1.0f, "car_white.tga");
        rubber = qltest::AddMaterial(scene.engine, "Rubber", 0.0f, 0.0f, 0.0f, 1.0f, "tyre.tga");
        // Listed out of the game's order; written BODY first.
        scene.objects.AddObjectMove(qltest::MakeQuad("WHL0_H", rubber, rubber));
        tObject body = qltest::MakeGrid("BODY_H:m", 3, paint);
        // One face in another material gives the body two materials, so its faces come back
        // grouped and in a different order from the source.
        body.faces.items[0].materialIndex = rubber;
        // The three coordinates differ in size and sign, so an exchanged axis or a lost sign would
        // show after the round trip.
        SetMatrixPosition(body.matrix, tPOINT{1.0f, 0.5f, -2.0f});
        scene.objects.AddObjectMove(std::move(body));
        tObject bound = qltest::MakeQuad("BOUND");
        scene.objects.AddObjectMove(std::move(bound));
        AnswerExport(host.prompts());
        EXPECT_EQ(host.exportFile(path), 0u);
        EXPECT_TRUE(host.prompts().messages().empty());
        for (int i = 0; i < scene.objects.count; ++i) source.objects.AddObject(&scene.objects.objects[i]);
    }
    // The pivot file is written in lower case, but the part is read as "BODY_H" and asks for
    // "vpcar_BODY.mtx". The import below finds it only by ignoring case.
    EXPECT_TRUE(fs::exists(files.path("geometry/vpcar_body.mtx")));
    EXPECT_TRUE(fs::exists(files.path("Bound/vpcar_BOUND.bnd")));

    // A fresh host starts with an empty scene, so all that is found below must come from the
    // files.
    qltest::FilterHost host("midtowntwo.qlf");
    ASSERT_EQ(host.importFile(path), 1u);
    // texts()[0] is evaluated only when the expectation fails, which is when at least one message
    // exists.
    EXPECT_TRUE(host.prompts().messages().empty()) << host.prompts().texts()[0];
    const tObjectSet& read = host.scene().objects;
    // The two geometry sections and the collision object, which comes last.
    ASSERT_EQ(read.count, 3);
    EXPECT_STREQ(read.objects[0].name, "BODY_H:m");  // the pivot file found despite its case
    EXPECT_STREQ(read.objects[1].name, "WHL0_H");
    EXPECT_STREQ(read.objects[2].name, "BOUND");
    const tPOINT pivot = GetMatrixPosition(read.objects[0].matrix);
    EXPECT_EQ(pivot.x, 1.0f);
    EXPECT_EQ(pivot.y, 0.5f);
    EXPECT_EQ(pivot.z, -2.0f);

    // Every face corner keeps its position, normal and UV; faces of one
    // material come together, so faces are matched by their corners.
    for (const char* name : {"BODY_H:m", "WHL0_H"}) {
        const tObject* a = Find(source.objects, name);
        const tObject* b = Find(read, name);
        ASSERT_TRUE(a && b) << name;
        ASSERT_EQ(a->faces.count, b->faces.count) << name;
        int matched = 0;
        for (int i = 0; i < a->faces.count; ++i) {
            const tFace& fa = a->faces.items[i];
            for (int j = 0; j < b->faces.count; ++j) {
                const tFace& fb = b->faces.items[j];
                bool same = true;
                // Corner c is compared with corner c and no rotation is tried: the exchange of the
                // first two corners on export is undone by the same exchange on import. Turning x
                // and z twice also restores the values, so the floats are compared exactly.
                for (int c = 0; c < 3 && same; ++c) {
                    const tNormalVertex& va = a->vertices.items[fa.vertexIndex[c]];
                    const tNormalVertex& vb = b->vertices.items[fb.vertexIndex[c]];
                    same = va.position.x == vb.position.x && va.position.y == vb.position.y &&
                           va.position.z == vb.position.z && va.normal.y == vb.normal.y && fa.u[c] == fb.u[c] &&
                           fa.v[c] == fb.v[c];
                }
                if (!same) continue;
                ++matched;
                // The index in `rubber` has meaning in the source scene alone, so the materials
                // are compared by name. An imported name has to start with the texture's name
                // without its extension, for example "tyre" for "tyre.tga".
                const std::string want = fa.materialIndex == rubber ? "tyre" : "car_white";
                const tMaterialRecord& mb = host.scene().engine.materials.records[size_t(fb.materialIndex)];
                EXPECT_EQ(std::string(mb.name).rfind(want, 0), 0u) << name << " face " << i;
                // Leaving at the first match counts a source face once at most, so `matched`
                // reaches the face count only if every source face was found.
                break;
            }
        }
        EXPECT_EQ(matched, a->faces.count) << name;
    }
    const tObject* bound = Find(read, "BOUND");
    ASSERT_NE(bound, nullptr);
    ASSERT_EQ(bound->vertices.count, 4);
    // The quad's one raised vertex and a vertex with z = 4 show that the collision file keeps
    // vertex order, height and the direction of z.
    EXPECT_EQ(bound->vertices.items[3].position.y, 1.5f);
    EXPECT_EQ(bound->vertices.items[2].position.z, 4.0f);
    EXPECT_EQ(bound->faces.items[1].vertexIndex[2], 3);
    // Two named shaders, one texture folder.
    EXPECT_EQ(host.scene().engine.materials.textures.GetPathCount(), 1);
}

TEST(Midtowntwo, MissingCollisionFileKeepsThePackagesObjects) {
    qltest::TempFiles files;
    {
        // The exporting host has its own block so that it is gone before the import starts with an
        // empty scene.
        qltest::FilterHost host("midtowntwo.qlf");
        SmallCar(host.scene());
        AnswerExport(host.prompts());
        host.exportFile(files.path("car.pkg"));
    }
    qltest::FilterHost host("midtowntwo.qlf");
    // The missing collision file costs one message but not the result: the import still answers 1
    // and the car's single part stays.
    EXPECT_EQ(host.importFile(files.path("car.pkg")), 1u);
    EXPECT_EQ(host.scene().objects.count, 1);
    EXPECT_EQ(host.prompts().texts(),
              (std::vector<std::string>{"Error importing/exporting file: Error opening ..\\Bound\\car_BOUND.bnd "
                                        "file\nPossible caused by: file missing"}));
}

// A BOUND object without faces would write a collision file its own import
// refuses ("polys:" below 1): the older file stays, and one message says why.
TEST(Midtowntwo, BoundWithoutFacesLeavesTheOlderCollisionFile) {
    qltest::TempFiles files;
    fs::create_directories(files.path("geometry"));
    fs::create_directories(files.path("bound"));
    // A complete collision file with one triangle, so the bytes compared below are worth keeping:
    // an import could still read them.
    const std::string older = "version: 1.01\nverts: 3\npolys: 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\ntri 0 1 2 0\n";
    const std::string bnd = files.write("bound/car_BOUND.bnd", Bytes(older.begin(), older.end()));
    qltest::FilterHost host("midtowntwo.qlf");
    SmallCar(host.scene());
    // Three vertices and no face: the object exists, so the exporter does reach the collision
    // step.
    tObject bound("BOUND", 3, 0);
    host.scene().objects.AddObjectMove(std::move(bound));
    AnswerExport(host.prompts());
    host.exportFile(files.path("geometry/car.pkg"));
    EXPECT_EQ(files.read("bound/car_BOUND.bnd"), Bytes(older.begin(), older.end()));
    EXPECT_EQ(host.prompts().texts(),
              (std::vector<std::string>{"Error importing/exporting file: The collision file was not written\nPossible "
                                        "caused by: the BOUND object has no faces"}));
    // Only the collision file is held back; the package of the same export is written.
    EXPECT_TRUE(fs::exists(files.path("geometry/car.pkg")));
}

TEST(Midtowntwo, DamagedPackagesAreRefusedCleanly) {
    const Bytes file = SmallCarPackage();
    // Guards the sweeps below, which would prove little on an empty or tiny package.
    ASSERT_GT(file.size(), 200u);
    qltest::FilterModule filter("midtowntwo.qlf");
    // With mutations, count changes and doubled runs at 0, this sweep tries cut files alone, so
    // the number refused can be stated exactly: lengths 0, 1, 2 and 3 lack the four-byte magic.
    const qltest::SweepResult prefixes =
        qltest::SweepImport(filter, file, {.fileName = "car.pkg", .mutations = 0, .countChanges = 0, .doubledRuns = 0});
    EXPECT_TRUE(prefixes.Clean()) << prefixes.Report();
    // Only bytes too few for the magic are refused; every longer prefix
    // brings its whole sections.
    EXPECT_EQ(prefixes.refused, 4u);
    // The second sweep leaves the prefixes out and changes bytes instead. The fixed seed repeats
    // the same 1500 changes on each run, so a failure can be reproduced.
    const qltest::SweepResult changed =
        qltest::SweepImport(filter, file, {.fileName = "car.pkg", .prefixes = false, .mutations = 1500, .seed = 11});
    EXPECT_TRUE(changed.Clean()) << changed.Report();
}

// A package cut short anywhere keeps the parts whose sections it holds
// whole, still reads the collision file and answers 1; what was left out is
// said in one message.  A damaged part is left out, the parts behind it stay.
TEST(Midtowntwo, PackageCutShortKeepsItsWholeSectionsAndTheCollision) {
    // The wheel uses shader 1 and the body shader 0. That makes the wheel's material index tell
    // whether the shaders section was read: 1 when it was, 0 when the part fell back to the first
    // material.
    const std::vector<std::array<float, 8>> triangle = {
        {1, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0, 0, 1}};
    const Bytes shader = Cat({U8s({255, 128, 0, 255, 10, 20, 30, 255, 0, 0, 0, 0}), F32(0.5f)});
    const Bytes magic{'P', 'K', 'G', '3'};
    const Bytes body = Section("BODY_H", GeometryBody(1, 3, 3, Primitive(0, triangle, {0, 1, 2})));
    const Bytes wheel = Section("WHL0_H", GeometryBody(1, 3, 3, Primitive(1, triangle, {0, 1, 2})));
    const Bytes shaders = Section("shaders", ByteShaders({{"car", shader}, {"", shader}}));
    const Bytes offset = Section("offset", Cat({F32(0), F32(0), F32(0)}));
    const Bytes package = Cat({magic, body, wheel, shaders, offset});
    // These ends are the lengths at which a cut falls exactly between two sections; the loop
    // derives its expected parts, material and messages from them.
    const size_t bodyEnd = magic.size() + body.size(), wheelEnd = bodyEnd + wheel.size();
    const size_t shadersEnd = wheelEnd + shaders.size();

    qltest::TempFiles files;
    fs::create_directories(files.path("geometry"));
    fs::create_directories(files.path("Bound"));
    const std::string bnd =
        "version: 1.01\nverts: 3\nmaterials: 1\nedges: 0\npolys: 1\n\nv\t1\t0\t0\nv\t0\t1\t0\n"
        "v\t0\t0\t1\n\nmtl default {\n}\n\ntri\t0   1   2   0\n";
    files.write("Bound/car_BOUND.bnd", Bytes(bnd.begin(), bnd.end()));
    const std::string path = files.path("geometry/car.pkg");
    qltest::FilterModule filter("midtowntwo.qlf");
    // Each call overwrites the package and imports it into a new scene with new prompts, so
    // nothing carries over from one length to the next. The collision file written above stays the
    // same throughout. The second value returned is the material of the wheel's first face, or -1
    // when the wheel was not read.
    auto import = [&](const Bytes& bytes, std::vector<std::string>& names, std::vector<std::string>& texts) {
        files.write("geometry/car.pkg", bytes);
        qltest::FilterScene scene;
        qltest::ScriptedPrompts prompts;
        const DWORD result = filter.Import(path, scene.objects, scene.engine);
        names.clear();
        for (int i = 0; i < scene.objects.count; ++i) names.push_back(scene.objects.objects[i].name);
        texts = prompts.texts();
        const int wheelAt = scene.objects.FindObject("WHL0_H");
        return std::pair{result, wheelAt >= 0 ? scene.objects.objects[wheelAt].faces.items[0].materialIndex : -1};
    };

    std::vector<std::string> names, texts;
    // Starts at the four bytes of the magic, as shorter files are refused, and ends with the whole
    // package.
    for (size_t n = magic.size(); n <= package.size(); ++n) {
        SCOPED_TRACE("prefix of " + std::to_string(n) + " bytes");
        const auto [result, wheelMaterial] =
            import(Bytes(package.begin(), package.begin() + std::ptrdiff_t(n)), names, texts);
        EXPECT_EQ(result, 1u);
        std::vector<std::string> expected;
        if (n >= bodyEnd) expected.push_back("BODY_H");
        if (n >= wheelEnd) expected.push_back("WHL0_H");
        // The collision object is expected at every length, even when no part was read, because it
        // comes from its own file.
        expected.push_back("BOUND");
        EXPECT_EQ(names, expected);
        // The wheel's shader is its own material once the shaders are read.
        if (n >= wheelEnd) {
            EXPECT_EQ(wheelMaterial, n >= shadersEnd ? 1 : 0);
        }
        // A cut inside a section leaves an incomplete one to report. A cut between sections is
        // silent unless a part was read without its shaders. At bodyEnd and wheelEnd there is
        // therefore still a message, and the only silent lengths are the bare magic, the end of
        // the shaders and the whole package.
        const bool atBoundary =
            n == magic.size() || n == bodyEnd || n == wheelEnd || n == shadersEnd || n == package.size();
        const bool shadersMissing = n >= bodyEnd && n < shadersEnd;
        ASSERT_EQ(texts.size(), atBoundary && !shadersMissing ? 0u : 1u);
        if (!texts.empty()) {
            EXPECT_EQ(texts[0].rfind("Error importing/exporting file: Error reading the package", 0), 0u);
        }
    }

    Bytes damaged = package;
    // The sum is byte 156: 4 of magic, 16 of section header with the name, 20 of counts, 16 of
    // primitive header, 96 for three vertices and 4 for the index count. It is the low byte of the
    // first index, which changes from 0 to 3 while the vertices are 0 to 2.
    damaged[magic.size() + 4 + 1 + 7 + 4 + 20 + 16 + 3 * 32 + 4] = 3;  // BODY_H's first index beyond its vertices
    const auto [result, wheelMaterial] = import(damaged, names, texts);
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(names, (std::vector<std::string>{"WHL0_H", "BOUND"}));
    // The wheel keeps its own material, so leaving out the body did not shift the shaders.
    EXPECT_EQ(wheelMaterial, 1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("BODY_H"), std::string::npos) << texts[0];
}

TEST(Midtowntwo, ExportDialogListsPaintjobs) {
    qltest::TempFiles files;
    qltest::FilterHost host("midtowntwo.qlf");
    SmallCar(host.scene());
    AnswerExport(host.prompts(), [](QDialog& d) {
        auto* standard = qobject_cast<QRadioButton*>(FindControl(&d, midtowntwo::IDC_STANDARD));
        auto* trailer = qobject_cast<QRadioButton*>(FindControl(&d, midtowntwo::IDC_TRAILER));
        auto* check = qobject_cast<QCheckBox*>(FindControl(&d, midtowntwo::IDC_PAINTJOBS));
        auto* with = qobject_cast<QLineEdit*>(FindControl(&d, midtowntwo::IDC_WITH));
        auto* add = qobject_cast<QAbstractButton*>(FindControl(&d, midtowntwo::IDC_ADD));
        auto* list = qobject_cast<QListWidget*>(FindControl(&d, midtowntwo::IDC_SUFFIXES));
        // A control that is missing or of another class gives null here. The assertion then leaves
        // this lambda only, and the export around it goes on.
        ASSERT_TRUE(standard && trailer && check && with && add && list);
        EXPECT_TRUE(standard->isChecked());
        // Adding is possible only once the paintjobs box is ticked.
        EXPECT_FALSE(add->isEnabled());
        trailer->click();
        EXPECT_FALSE(standard->isChecked());
        check->click();
        EXPECT_TRUE(add->isEnabled());
        EXPECT_EQ(with->text(), "_blue");
        // The list starts with "_blue", and a second click with the same suffix must not add it
        // again. That is why "_red" is expected at item 1 below.
        add->click();  // "_blue" is there already
        with->setText("_red");
        add->click();
        // Twelve more suffixes are offered but the list stops at ten: "_blue", "_red" and "_c0" to
        // "_c7". The clicks for "_c8" to "_c11" have no effect.
        for (int i = 0; i < 12; ++i) {
            with->setText(QString("_c%1").arg(i));
            add->click();
        }
        EXPECT_EQ(list->count(), 10);
        EXPECT_EQ(list->item(1)->text(), "_red");
    });
    EXPECT_EQ(host.exportFile(files.path("car.pkg")), 0u);
    // The ten paintjobs follow the base one: _blue, _red, _c0 .. _c7.
    const Bytes bytes = files.read("car.pkg");
    // Shader names are plain text in the package, so a search of the raw bytes is enough. Each
    // paintjob's suffix takes the place of "_white", as in "car_blue", and the missing "car_c8"
    // shows that the limit holds in the file as well as in the list.
    const std::string all(bytes.begin(), bytes.end());
    for (const char* name : {"car_white", "car_blue", "car_red", "car_c7"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
    EXPECT_EQ(all.find("car_c8"), std::string::npos);
}

TEST(Midtowntwo, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    qltest::FilterHost host("midtowntwo.qlf");
    SmallCar(host.scene());
    qltest::ExpectWriteFailuresReported(host.prompts(), "car.pkg", "already opened, or has invalid attributes",
                                        [&](const std::string& path) {
                                            // The answer is set again for every path tried,
                                            // because each export opens the dialog anew.
                                            AnswerExport(host.prompts());
                                            return host.exportFile(path);
                                        });
}
