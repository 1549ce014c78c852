// evolution.qlf through the filter kit: the bytes of a small scene in both
// dialects, hand-made files, the round trip, the object's one material and
// its flags, names in their fields, damaged files and the version dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "dravel/objectset.h"
#include "evolution/scene_adapter.h"
#include "evolution/smf.h"
#include "evolution_fixture.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "support/filter_sweep.h"
#include "support/write_failures.h"

namespace {

using evotest::PressVersion;
using evotest::String;
using evotest::Text;
using qltest::Bytes;

constexpr const char* kFilter = "evolution.qlf";
// What a successful import returns; a refused one returns 0. An export returns 0 whether it worked
// or not, so export tests judge by the file and the messages instead.
constexpr DWORD kImported = 1;
constexpr smf::Dialect kDialects[] = {smf::kEvo1, smf::kEvo2};

// The answer is set before the export starts, because the version dialog opens while exportFile is
// running and the answer has to be there by then.
DWORD ExportIn(qltest::FilterHost& host, const std::string& path, smf::Dialect dialect) {
    host.prompts().answerDialog(PressVersion(evotest::ButtonOf(dialect)));
    return host.exportFile(path);
}

// The import counterpart of ExportIn, with the same order: first the answer, then the call that
// opens the dialog. It loads into the host's own scene.
DWORD ImportIn(qltest::FilterHost& host, const std::string& path, smf::Dialect dialect) {
    host.prompts().answerDialog(PressVersion(evotest::ButtonOf(dialect)));
    return host.importFile(path);
}

// The text of the one message box shown, "" when none or several.
std::string OnlyMessage(qltest::FilterHost& host) {
    // Several messages give "" just as none does, so a caller that searches the result for a
    // phrase also fails when a second box appears.
    const auto texts = host.prompts().texts();
    return texts.size() == 1 ? texts[0] : std::string();
}

// `b` is the expected point, and the tolerance scales with it: an expected 100 allows 2e-4, while
// anything up to 1 allows 2e-6. The slack is needed because the file keeps six decimals and
// scaling by 3.3 and back rounds in float.
bool Near(const tPOINT& a, const tPOINT& b, float tolerance = 2e-6f) {
    auto close = [tolerance](float x, float y) { return std::fabs(x - y) <= tolerance * std::max(1.0f, std::fabs(y)); };
    return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z);
}

}  // namespace

// The layout's lines, LF ended, with an object without faces written as
// opaque and single-sided in the first material.
TEST(EvolutionFilter, ExportWritesTheLayoutsBytes) {
    // Each dialect gets a new host, so the message and dialog lists checked at the end hold this
    // one export only.
    for (smf::Dialect dialect : kDialects) {
        qltest::FilterHost host(kFilter);
        evotest::BuildBoxScene(host.scene());
        qltest::TempFiles files;
        EXPECT_EQ(ExportIn(host, files.path("box.smf"), dialect), 0u);
        // The material fields show the conversion: diffuse 0.500000 is the mean of the colours
        // 0.25, 0.5 and 0.75, and power 10 is written as 0.100000, a hundredth.
        EXPECT_EQ(String(files.read("box.smf")), evotest::BoxFile(dialect)) << dialect;
        EXPECT_TRUE(host.prompts().messages().empty());
        // Comparing with a list of one name also proves that the version is asked for once and not
        // per object.
        EXPECT_EQ(host.prompts().backend().dialogs(), std::vector<std::string>{evolution::SMF_VERSION_DIALOG});
    }
}

// A hand-made file of each dialect, with CRLF line ends and blanks around
// the fields: scale and mirror undone, each corner's u and v from its vertex
// line, the material as the line gives it, render flag 0x20 without the
// solid flag.
TEST(EvolutionFilter, ReadsHandMadeFiles) {
    for (smf::Dialect dialect : kDialects) {
        const bool two = dialect == smf::kEvo2;
        // The line after the name holds 7 where the writer puts 1, and the file is still read. The
        // material line gives diffuse 0.6, specular 0.25, power 0.5, alpha flag 1 and solid flag
        // 0.
        const std::string file = std::string("C3DModel\r\n4\r\n1\r\n0,50\r\nwheel_fl\r\n7\r\n1\r\n3, 1, 1, 0\r\n") +
                                 (two ? "v1\r\n" : "") + "0.6,0.25,0.5,1,0,NULL" + (two ? "" : ".RAW") + "\r\n" +
                                 (two ? "\"null.tif\"\r\n" : "") +
                                 "3.3,0,0,1,0,0,0.25,0.75\r\n"
                                 "0,6.6,0,0,1,0,1,0\r\n"
                                 "0,0,-33,0,0,-1,0.5,0.5\r\n"
                                 "2,0,1\r\n";
        qltest::FilterHost host(kFilter);
        qltest::TempFiles files;
        ASSERT_EQ(ImportIn(host, files.write("wheel.smf", Text(file)), dialect), kImported) << OnlyMessage(host);
        tObjectSet& set = host.scene().objects;
        ASSERT_EQ(set.count, 1);
        const tObject& o = set.objects[0];
        EXPECT_STREQ(o.name, "wheel_fl");
        ASSERT_EQ(o.vertices.count, 3);
        ASSERT_EQ(o.faces.count, 1);
        // Import divides by 3.3 and turns the sign of x: 3.3 becomes -1, 6.6 becomes 2 and -33
        // becomes -10.
        EXPECT_TRUE(Near(o.vertices.items[0].position, {-1, 0, 0}));
        EXPECT_TRUE(Near(o.vertices.items[1].position, {0, 2, 0}));
        EXPECT_TRUE(Near(o.vertices.items[2].position, {0, 0, -10}));
        // Normals get the mirror without the scale, so 1 becomes -1 and an x of 0 becomes -0.
        EXPECT_EQ(o.vertices.items[0].normal, (tPOINT{-1, 0, 0}));
        EXPECT_EQ(o.vertices.items[2].normal, (tPOINT{-0.0f, 0, -1}));
        const tFace& f = o.faces.items[0];
        EXPECT_EQ(f.vertexIndex[0], 2);
        EXPECT_EQ(f.vertexIndex[1], 0);
        EXPECT_EQ(f.vertexIndex[2], 1);
        EXPECT_EQ(f.u[0], 0.5f);
        EXPECT_EQ(f.v[1], 0.75f);
        EXPECT_EQ(f.u[2], 1.0f);
        EXPECT_EQ(f.renderFlags, 0x20u);
        EXPECT_TRUE(HasAny(o.requireFlags, RQ_REBUILD));
        ASSERT_EQ(host.scene().engine.materials.count(), 1);
        const tMaterialRecord& m = *host.scene().engine.materials.Get(f.materialIndex);
        // The name is built from the texture token: EVO1 puts "..\ART\" before it and its token
        // carries ".RAW", while EVO2 takes the bare token.
        EXPECT_STREQ(m.name, two ? "Textured Material: NULL" : "Textured Material: ..\\ART\\NULL.RAW");
        // The one diffuse number fills the colour channels, and the colour's own alpha stays 1
        // although the alpha flag is set; the flag shows up in `alpha.kind` instead.
        EXPECT_FLOAT_EQ(m.material.diffuse.r, 0.6f);
        EXPECT_FLOAT_EQ(m.material.diffuse.b, 0.6f);
        EXPECT_EQ(m.material.diffuse.a, 1.0f);
        // The specular colour is 1 here, not the file's 0.25. Power is scaled by 100, so 0.5 comes
        // back as 50.
        EXPECT_EQ(m.material.specular.r, 1.0f);
        EXPECT_FLOAT_EQ(m.material.power, 50.0f);
        EXPECT_EQ(m.alpha.kind, 1);
        EXPECT_EQ(m.alpha.func, 8);
        // A "NULL" texture leaves the first slot empty in both dialects, while slot 2 gets the
        // chrome map.
        EXPECT_EQ(m.textureIndex[0], -1);
        EXPECT_STREQ(host.scene().engine.materials.textures.GetName(m.textureIndex[2]), "chrome.bmp");
        // "NULL.RAW" is converted like any texture: missing, with the warning.
        EXPECT_EQ(host.prompts().messages().size(), two ? 0u : 1u);
    }
}

// Exported and imported in the same dialect: positions (to the six
// decimals), normals, each corner's u and v, the material's grey, power
// and texture, names and render flags come back; objects away from the
// origin stay where they were.
TEST(EvolutionFilter, RoundTripKeepsTheScene) {
    for (smf::Dialect dialect : kDialects) {
        qltest::FilterHost host(kFilter);
        CDirect3D& engine = host.scene().engine;
        // The three channels are equal on purpose: the file stores a single diffuse number, so
        // only a grey can come back unchanged.
        const int paint = qltest::AddMaterial(engine, "Paint", 0.5f, 0.5f, 0.5f, 1.0f, "paint.tga");
        engine.materials.Get(paint)->material.power = 20;
        tObject grid = qltest::MakeGrid("Hood", 4, paint);
        for (int i = 0; i < grid.vertices.count; ++i) {
            tNormalVertex& v = grid.vertices.items[i];
            // The grid is shifted on each axis and stretched in z, so a lost offset, a wrong scale
            // or a missing mirror would show. The normal below has length 1 and an x other than 0
            // for the same reason.
            v.position = {v.position.x + 12.5f, v.position.y - 3.0f, v.position.z * 0.75f + 100.0f};
            v.normal = {0.6f, 0.0f, -0.8f};
        }
        // The grid's faces all carry 0x20 and the quad's do not, so both values of the solid flag
        // make the trip.
        for (int k = 0; k < grid.faces.count; ++k) grid.faces.items[k].renderFlags = 0x20;
        // A seam: the same corner with two UVs.
        grid.faces.items[0].u[0] = 0.125f;
        tObject quad = qltest::MakeQuad("Door_L", paint, paint);
        host.scene().objects.AddObject(&grid);
        host.scene().objects.AddObject(&quad);
        qltest::TempFiles files;
        const std::string path = files.path("car.smf");
        // The return value says nothing about success here; a failed export shows at the import
        // below, which would find no file.
        ExportIn(host, path, dialect);
        // The import goes into a scene of its own, through the filter directly rather than through
        // host.importFile, so the original stays untouched for the comparison.
        qltest::FilterScene back;
        host.prompts().answerDialog(PressVersion(evotest::ButtonOf(dialect)));
        ASSERT_EQ(host.filter().Import(path, back.objects, back.engine), kImported);
        ASSERT_EQ(back.objects.count, 2);
        for (int i = 0; i < 2; ++i) {
            const tObject& was = host.scene().objects.objects[i];
            const tObject& got = back.objects.objects[i];
            EXPECT_STREQ(got.name, was.name);
            ASSERT_EQ(got.faces.count, was.faces.count);
            for (int k = 0; k < was.faces.count; ++k) {
                const tFace& a = was.faces.items[k];
                const tFace& b = got.faces.items[k];
                EXPECT_EQ(b.renderFlags, a.renderFlags);
                // Corners are compared through their vertex indices, not vertex by vertex, because
                // export welds equal corners and may number the vertices differently.
                for (int c = 0; c < 3; ++c) {
                    const tNormalVertex& va = was.vertices.items[a.vertexIndex[c]];
                    const tNormalVertex& vb = got.vertices.items[b.vertexIndex[c]];
                    EXPECT_TRUE(Near(vb.position, va.position)) << i << " " << k << " " << c;
                    EXPECT_TRUE(Near(vb.normal, va.normal, 1e-6f));
                    // u and v must match exactly, so the scene may only use values that six
                    // decimals hold without loss, such as 0.125.
                    EXPECT_EQ(b.u[c], a.u[c]);
                    EXPECT_EQ(b.v[c], a.v[c]);
                }
                const tMaterialRecord& m = *back.engine.materials.Get(b.materialIndex);
                EXPECT_FLOAT_EQ(m.material.diffuse.g, 0.5f);
                EXPECT_FLOAT_EQ(m.material.power, 20.0f);
                // The name comes back from the texture "paint.tga", not from the material's
                // "Paint", because the file has no field for a material name.
                EXPECT_STREQ(m.name, dialect == smf::kEvo2 ? "Textured Material: paint"
                                                           : "Textured Material: ..\\ART\\paint.RAW");
            }
        }
        // Corners equal in all eight values share a vertex line; the seam's
        // corner gets a line of its own.
        EXPECT_EQ(back.objects.objects[0].vertices.count, 26);
        // The quad's two triangles have six corners, and the two pairs they share fold into four
        // vertex lines. The 26 above is the grid's 5 by 5 vertices plus the seam's extra line.
        EXPECT_EQ(back.objects.objects[1].vertices.count, 4);
    }
}

// An object of no face in the file adds no object and no material; the one
// message names it, and the other objects come in.
TEST(EvolutionFilter, ObjectsWithoutFacesAreLeftOutWithOneMessage) {
    for (smf::Dialect dialect : kDialects) {
        qltest::FilterHost host(kFilter);
        qltest::TempFiles files;
        host.prompts().answerDialog(PressVersion(evotest::ButtonOf(dialect)));
        ASSERT_EQ(host.importFile(files.write("box.smf", Text(evotest::BoxFile(dialect)))), kImported);
        ASSERT_EQ(host.scene().objects.count, 1) << dialect;
        EXPECT_STREQ(host.scene().objects.objects[0].name, "Box");
        // "Empty" has a material line of its own in the file, so a count of 1 proves that a
        // skipped object's material is not added either.
        EXPECT_EQ(host.scene().engine.materials.count(), 1) << dialect;
        const auto texts = host.prompts().texts();
        // EVO1 also warns once that the first object's texture is missing.
        ASSERT_FALSE(texts.empty());
        // The message about left-out objects has to be the last one, after any texture warning.
        EXPECT_EQ(texts.back(),
                  "Error importing/exporting file: Objects without faces were left out\nPossible caused by: object "
                  "Empty has no faces")
            << dialect;
    }
}

// One material per object: the ceiling of the faces' mean index, kept
// inside the table; the alpha and solid flags only when every face
// qualifies.
TEST(EvolutionFilter, OneMaterialPerObjectAndItsFlags) {
    // The index is averaged, rounded up and then clamped to 0 to 2: 7, 9, 9 averages 8.33, goes up
    // to 9 and ends at 2, and -5, -5, 0 averages -3.33, goes up to -3 and ends at 0. A single face
    // with 0x20, as in the third case, is enough to clear the solid flag.
    struct Case {
        const char* name;
        std::vector<int> materials;  // per face
        std::vector<DWORD> renderFlags;
        int chosen;
        uint32_t alpha, solid;
    } cases[] = {
        {"mean 2/3 goes up", {0, 1, 1}, {0, 0, 0}, 1, 0, 1},
        {"whole mean", {2, 2, 2}, {0, 0, 0}, 2, 0, 1},
        {"mean 1/3 goes up", {0, 0, 1}, {0, 0x20, 0}, 1, 0, 0},
        {"past the table", {7, 9, 9}, {0x20, 0x20, 0x20}, 2, 0, 0},
        {"below the table", {-5, -5, 0}, {0, 0, 0}, 0, 0, 1},
        {"all alpha", {0, 0, 0}, {0, 0, 0}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        qltest::FilterScene scene;
        CDirect3D& engine = scene.engine;
        const char* textures[3] = {"zero.tga", "one.tga", "two.tga"};
        for (int m = 0; m < 3; ++m) {
            // Each material has its own texture and its own red of 0.1, 0.2 or 0.3, so the token
            // and the diffuse value both tell which one was chosen.
            const int index = qltest::AddMaterial(engine, textures[m], 0.1f * float(m + 1), 0, 0, 1.0f, textures[m]);
            engine.materials.Get(index)->alpha.kind = m == 0 ? 1 : 0;  // only the first is transparent
        }
        tObject o = qltest::MakeGrid("Part", 1);
        // The grid supplies vertices and one valid face as a pattern. The face is copied before
        // Init empties the list, then added once per entry with the case's material and render
        // flags.
        tFace face = o.faces.items[0];
        o.faces.Init(0, 0);
        for (size_t k = 0; k < c.materials.size(); ++k) {
            face.materialIndex = c.materials[k];
            face.renderFlags = c.renderFlags[k];
            o.faces.AddFace(face);
        }
        smf::Object file;
        std::string error;
        ASSERT_TRUE(evolution::BuildFileObject(o, 0, engine, smf::kEvo1, file, error)) << error;
        const char* tokens[3] = {"zero.RAW", "one.RAW", "two.RAW"};
        EXPECT_EQ(file.material.texture, tokens[c.chosen]) << c.name;
        // Green and blue are 0, so the grey is a third of the red: material 2 with 0.3 gives 0.1.
        EXPECT_FLOAT_EQ(file.material.diffuse, 0.1f * float(c.chosen + 1) * 0.33333334f) << c.name;
        EXPECT_EQ(file.material.alphaFlag, c.alpha) << c.name;
        EXPECT_EQ(file.material.solidFlag, c.solid) << c.name;
    }
}

// An object without faces takes the first material, opaque and
// single-sided; with no material at all it is written white without a
// texture.
TEST(EvolutionFilter, ObjectsWithoutFacesOrMaterials) {
    qltest::FilterScene scene;
    tObject empty("Empty");
    smf::Object file;
    std::string error;
    // No material was added, so there is no first material to fall back on. The 3 is the object's
    // index, which matters only when a name has to be made up.
    ASSERT_TRUE(evolution::BuildFileObject(empty, 3, scene.engine, smf::kEvo2, file, error));
    EXPECT_EQ(file.material.texture, "NULL");
    EXPECT_EQ(file.textureLine, "\"null.tif\"");
    EXPECT_EQ(file.material.diffuse, 1.0f);
    EXPECT_EQ(file.material.alphaFlag, 0u);
    EXPECT_EQ(file.material.solidFlag, 1u);
    // An empty name would be refused by the writer, so "Object" and the index stand in for it.
    // `file` is reused from the EVO2 call, so the EVO1 call has to replace its name and texture.
    tObject unnamed("");
    ASSERT_TRUE(evolution::BuildFileObject(unnamed, 3, scene.engine, smf::kEvo1, file, error));
    EXPECT_EQ(file.name, "Object3");
    EXPECT_EQ(file.material.texture, "NULL.RAW");
}

// Names go into their 31-character fields as one word: blanks become '_',
// long names are cut, a texture keeps only its file name without extension,
// cut so that ".RAW" or the quoted ".TIF" line still fits.
TEST(EvolutionFilter, NamesAreBoundedToTheirFields) {
    const std::string longName = "A very long object name that goes past the field";
    // Both kinds of slash appear, and the folder has to be cut after the last of either. The bare
    // file name is 36 characters long, more than either dialect's field leaves room for.
    const std::string longTexture = "textures\\sub/abcdefghijklmnopqrstuvwxyz0123456789.tga";
    for (smf::Dialect dialect : kDialects) {
        qltest::FilterHost host(kFilter);
        const int m = qltest::AddMaterial(host.scene().engine, "Paint", 1, 1, 1, 1.0f, longTexture.c_str());
        tObject o = qltest::MakeQuad(longName.c_str(), m, m);
        host.scene().objects.AddObject(&o);
        qltest::TempFiles files;
        ExportIn(host, files.path("long.smf"), dialect);
        const smf::ReadResult read = smf::ReadModel(files.read("long.smf"), dialect);
        ASSERT_TRUE(read.ok) << read.error;
        const smf::Object& file = read.file.objects.at(0);
        EXPECT_EQ(file.name, "A_very_long_object_name_that_go");
        if (dialect == smf::kEvo1) {
            // ".RAW" takes 4 of the 31 characters, which leaves 27: the alphabet and the 0.
            EXPECT_EQ(file.material.texture, "abcdefghijklmnopqrstuvwxyz0.RAW");
        } else {
            // The quoted line needs 6 characters for two quotes and ".TIF", which leaves 25, so
            // the name stops at y. The bare token is cut to the same 25, so both fields name the
            // same texture.
            EXPECT_EQ(file.material.texture, "abcdefghijklmnopqrstuvwxy");
            EXPECT_EQ(file.textureLine, "\"abcdefghijklmnopqrstuvwxy.TIF\"");
        }
        EXPECT_LE(file.material.texture.size(), smf::kTokenField);
        EXPECT_LE(file.textureLine.size(), smf::kTokenField);
    }
}

TEST(EvolutionFilter, RefusesFilesOutsideTheLayout) {
    // The pieces set the line numbers in the expected messages: header 1 to 4, object 5 to 9 with
    // the material on 9, vertices 10 to 12 and the face on 13.
    const std::string header = "C3DModel\n4\n1\n0,50.0\n";
    const std::string object = "Body\n1\n1\n3,1,1,0\n1.0,0.0,0.0,0,1,NULL.RAW\n";
    const std::string vertices = "0,0,0,0,1,0,0,0\n1,0,0,0,1,0,1,0\n0,0,1,0,1,0,0,1\n";
    struct Case {
        const char* name;
        std::string file;
        const char* why;
    } cases[] = {
        {"empty", "", "line 1: the file ends before this line"},
        {"second header line", "C3DModel\n5\n1\n0,50.0\n", "line 2: \"4\" expected"},
        {"object count", "C3DModel\n4\n-1\n0,50.0\n", "line 3: a whole number expected"},
        {"too few objects", header, "line 5: the file ends before this line"},
        {"index outside", header + object + vertices + "0,1,3\n", "line 13: the face uses vertex 3 of 3"},
        {"line unended", "C3DModel\n4\n1\n0,50.0", "line 4: the line does not end"},
        {"more vertices than the file holds", header + "Body\n1\n1\n99,1,1,0\n1,0,0,0,1,NULL.RAW\n" + vertices,
         "the object counts more vertices than the file holds"},
        {"counts line", header + "Body\n1\n1\n3,2,1,0\n", "\"vertices,1,faces,0\" expected"},
        {"not a number", header + object + "0,0,0,0,1,0,0,x\n" + vertices, "line 10: a vertex line of eight"},
        {"not finite", header + object + "0,0,0,0,1,0,0,nan\n" + vertices, "line 10: a vertex line of eight"},
        {"comma decimals", header + object + "0,0,0,0,1,0,0,0,5\n" + vertices, "line 10: a vertex line of eight"},
        {"name with blanks", "C3DModel\n4\n1\n0,50.0\nmy body\n", "line 5: the object name is not one word"},
        {"signed index", header + object + vertices + "0,1,+2\n", "a face line of three vertex indices expected"},
        {"text after the objects", header + object + vertices + "0,1,2\nBody\n", "text after the last object"},
        {"EVO2 material in EVO1", header + "Body\n1\n1\n3,1,1,0\nv1\n", "a material line"},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host(kFilter);
        qltest::TempFiles files;
        // No version is pressed here, and the files are read as EVO1, which is why the last case
        // is refused at its "v1" line.
        EXPECT_EQ(host.importFile(files.write("bad.smf", Text(c.file))), 0u) << c.name;
        const std::string text = OnlyMessage(host);
        EXPECT_NE(text.find("Can not read the file"), std::string::npos) << c.name;
        EXPECT_NE(text.find(c.why), std::string::npos) << c.name << ": " << text;
        // A refused file must leave no trace in the scene: neither objects nor materials, even
        // when the fault sits on the last line after complete vertices.
        EXPECT_EQ(host.scene().objects.count, 0) << c.name;
        EXPECT_EQ(host.scene().engine.materials.count(), 0) << c.name;
    }
}

TEST(EvolutionFilter, DamagedFilesAreRefusedWithOneMessage) {
    qltest::FilterModule filter(kFilter);
    for (smf::Dialect dialect : kDialects) {
        const Bytes file = Text(evotest::BoxFile(dialect));
        const qltest::SweepResult r = qltest::SweepImport(
            filter, file,
            {.fileName = "box.smf", .mutations = 1500, .prepare = [dialect](platform::ScriptedBackend& b) {
                 // The version pressed is the one the file was built in, so a refusal comes from
                 // the damage and not from the wrong dialect.
                 b.answerDialog(PressVersion(evotest::ButtonOf(dialect)));
             }});
        EXPECT_TRUE(r.Clean()) << r.Report();
        // A sweep in which nearly every damaged copy was accepted could still be clean, so at
        // least as many refusals as the file has bytes are asked for too.
        EXPECT_GE(r.refused, file.size()) << dialect;
    }
}

TEST(EvolutionFilter, MissingFileIsReported) {
    qltest::FilterHost host(kFilter);
    qltest::TempFiles files;
    EXPECT_EQ(host.importFile(files.path("none.smf")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Can not open the file\nPossible caused by: Invalid file attributes");
    EXPECT_EQ(host.prompts().messages()[0].style, MB_ICONERROR);
    // The missing file is reported before the version is asked for, so no dialog may have opened.
    EXPECT_TRUE(host.prompts().backend().dialogs().empty());
}

// A file that cannot be written, or a scene the file cannot hold, leaves
// the target as it was, with one message.
TEST(EvolutionFilter, FailedExportLeavesTheTarget) {
    {
        qltest::FilterHost host(kFilter);
        evotest::BuildBoxScene(host.scene());
        qltest::TempFiles files;
        EXPECT_EQ(ExportIn(host, files.path("no/such/folder/box.smf"), smf::kEvo1), 0u);
        ASSERT_EQ(host.prompts().messages().size(), 1u);
        // rfind with position 0 tests for a prefix only, because the system's own reason follows
        // after the line break and differs between machines.
        EXPECT_EQ(
            host.prompts().messages()[0].text.rfind(
                "Error importing/exporting file: Error rewriting file\nPossible caused by: Invalid Attributes?\n", 0),
            0u)
            << host.prompts().messages()[0].text;
        EXPECT_EQ(host.prompts().messages()[0].style, MB_ICONQUESTION);
    }
    qltest::FilterHost host(kFilter);
    evotest::BuildBoxScene(host.scene());
    // The quad's corners are vertices 0 to 3, so 4 is the first index outside it.
    host.scene().objects.objects[0].faces.items[1].vertexIndex[2] = 4;
    qltest::TempFiles files;
    const std::string path = files.write("box.smf", Text("old"));
    EXPECT_EQ(ExportIn(host, path, smf::kEvo2), 0u);
    // The refusal must come before the target is touched, so the old text is still there, and the
    // folder listing below shows that no partial or temporary file stays behind.
    EXPECT_EQ(String(files.read("box.smf")), "old");
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("a face uses a vertex outside the object"), std::string::npos);
    EXPECT_EQ(files.names(), std::vector<std::string>{"box.smf"});
}

// The dialog's caption and buttons; closing it keeps EVO1, so an EVO2 file
// imported that way is refused at its "v1" line.
TEST(EvolutionFilter, VersionDialog) {
    qltest::FilterHost host(kFilter);
    qltest::TempFiles files;
    const std::string path = files.write("box.smf", Text(evotest::BoxFile(smf::kEvo2)));
    // The checks run inside the answer because the dialog exists only while it is shown. The
    // buttons are found by their control number as object name, the same way PressVersion finds
    // them.
    host.prompts().answerDialog({evolution::SMF_VERSION_DIALOG, IDCANCEL, [](QObject* d) {
                                     auto* dialog = static_cast<QDialog*>(d);
                                     EXPECT_EQ(dialog->windowTitle().toStdString(), "Choose version:");
                                     auto* evo1 = dialog->findChild<QAbstractButton*>("1000");
                                     auto* evo2 = dialog->findChild<QAbstractButton*>("1001");
                                     EXPECT_TRUE(evo1 && evo1->text() == "EVO1");
                                     EXPECT_TRUE(evo2 && evo2->text() == "EVO2");
                                     dialog->reject();
                                     return dialog->result();
                                 }});
    EXPECT_EQ(host.importFile(path), 0u);
    EXPECT_NE(OnlyMessage(host).find("line 9: a material line"), std::string::npos) << OnlyMessage(host);
    // The same file is read once EVO2 is pressed, which shows that the refusal came from the
    // dialect alone. The count of 1 also shows that the refused attempt added nothing.
    EXPECT_EQ(ImportIn(host, path, smf::kEvo2), kImported);
    // The file's object without faces is left out.
    EXPECT_EQ(host.scene().objects.count, 1);
}

TEST(EvolutionFilter, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    qltest::FilterHost host(kFilter);
    evotest::BuildBoxScene(host.scene());
    // The helper gets the export as a callback and supplies the path. ExportIn sets the dialog's
    // answer on each call, so repeated attempts each have one.
    qltest::ExpectWriteFailuresReported(host.prompts(), "box.smf", "Invalid Attributes?",
                                        [&](const std::string& path) { return ExportIn(host, path, smf::kEvo1); });
}
