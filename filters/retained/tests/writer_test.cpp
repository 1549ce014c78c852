// The DirectX text writer and the scene adapter: corners that need their own
// vertex entries, material lists, names as identifiers, the exact text.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "retained/identifiers.h"
#include "retained/scene_adapter.h"
#include "retained/xtext_writer.h"
#include "support/filter_harness.h"

namespace {

// One triangle fan around vertex 0 whose corners at vertex 0 carry the
// given UV pairs in face order.
tObject Fan(const std::vector<std::pair<float, float>>& atCentre) {
    // A fan of n faces needs n + 2 vertices: the four UV pairs of the first test make 6 vertices
    // and 4 faces.
    tObject o("Fan", int(atCentre.size()) + 2, int(atCentre.size()));
    // The normals are all alike, so a corner can differ from its vertex only in its UV pair.
    for (int i = 0; i < o.vertices.count; ++i) o.vertices.items[i].MakeVertex({float(i), 0, float(i % 2)}, {0, 1, 0});
    for (int f = 0; f < o.faces.count; ++f) {
        o.faces.items[f].MakeFace(0, f + 1, f + 2);
        o.faces.items[f].u[0] = atCentre[size_t(f)].first;
        o.faces.items[f].v[0] = atCentre[size_t(f)].second;
        // An outer vertex is shared by neighbouring faces, and both corners there take its index
        // as u and v. They agree, so any extra entry in the result must come from vertex 0.
        for (int k = 1; k < 3; ++k)
            o.faces.items[f].u[k] = o.faces.items[f].v[k] = float(o.faces.items[f].vertexIndex[k]);
    }
    return o;
}

TEST(RetainedMesh, CornersDifferingFromTheirVertexGetCopiesOfTheirOwn) {
    // A, B, B, A at vertex 0: its own entry keeps A, each B gets a copy.
    const tObject fan = Fan({{0.1f, 0.2f}, {0.5f, 0.6f}, {0.5f, 0.6f}, {0.1f, 0.2f}});
    size_t replaced = 0;
    const xtext::Mesh mesh = retained::BuildMesh(fan, {"default"}, replaced);
    // Equal copies are not merged: the two B corners cost two entries, which makes 6 + 2 = 8.
    ASSERT_EQ(mesh.entries.size(), size_t(fan.vertices.count) + 2);
    EXPECT_FLOAT_EQ(mesh.entries[0].u, 0.1f);
    // Copies go behind the 6 vertex entries in face order, so face 1 gets entry 6 and face 2 gets
    // entry 7, while faces 0 and 3 stay on entry 0.
    const int corners[] = {0, 6, 7, 0};
    for (int f = 0; f < 4; ++f) EXPECT_EQ(mesh.faces[size_t(f)].corners[0], corners[f]) << f;
    EXPECT_FLOAT_EQ(mesh.entries[6].u, 0.5f);
    EXPECT_FLOAT_EQ(mesh.entries[7].v, 0.6f);
    EXPECT_FLOAT_EQ(mesh.entries[7].position[0], 0.0f);
}

TEST(RetainedMesh, MaterialListHoldsTheUsedMaterialsAscending) {
    tObject quad = qltest::MakeQuad("Q", 3, 3);
    size_t replaced = 0;
    xtext::Mesh mesh = retained::BuildMesh(quad, {"default", "a", "b", "c"}, replaced);
    // Both faces use engine material 3, so the list holds that one name and the faces store its
    // list position 0, not the engine index.
    ASSERT_EQ(mesh.materials, std::vector<std::string>{"c"});
    for (const auto& f : mesh.faces) EXPECT_EQ(f.material, 0);
    quad.faces.items[0].materialIndex = 2;
    quad.faces.items[1].materialIndex = 99;  // outside the engine's list: the default
    mesh = retained::BuildMesh(quad, {"default", "a", "b", "c"}, replaced);
    // Index 99 falls back to 0, so the used set is {0, 2}. The list is sorted by engine index, not
    // by first use: face 0 gets position 1 although it comes first.
    EXPECT_EQ(mesh.materials, (std::vector<std::string>{"default", "b"}));
    EXPECT_EQ(mesh.faces[0].material, 1);
    EXPECT_EQ(mesh.faces[1].material, 0);
    // A face with a corner outside the vertex table is left out.
    quad.faces.items[0].vertexIndex[2] = 40;
    // Index 40 is past the quad's vertices, which drops face 0 and leaves the other one.
    EXPECT_EQ(retained::BuildMesh(quad, {"default"}, replaced).faces.size(), 1u);
    EXPECT_EQ(replaced, 0u);
}

TEST(RetainedNames, IdentifiersAreValidAndGivenOnce) {
    EXPECT_EQ(xtext::ValidIdentifier("Body"), "Body");
    // The literal is split because a hex escape takes every hex digit after it: without the break,
    // "fe" would join \xA4. Each byte outside the identifier set becomes one underscore, so the
    // two-byte letter gives two.
    EXPECT_EQ(xtext::ValidIdentifier("Rot K\xC3\xA4"
                                     "fer #2"),
              "Rot_K__fer__2");
    EXPECT_EQ(xtext::ValidIdentifier("3door"), "_3door");
    EXPECT_EQ(xtext::ValidIdentifier(""), "_");
    // Every character here is valid, but the text format uses this word itself, so it is prefixed
    // like a leading digit.
    EXPECT_EQ(xtext::ValidIdentifier("Template"), "_Template");
    xtext::IdentifierSet set;
    // The writer gives its frame the fixed name Main, so an object called Main has to get another
    // one.
    set.Reserve("Main");
    EXPECT_EQ(set.Make("Main"), "Main_2");
    // Uniqueness is judged after the conversion: three different source names all turn into a_b,
    // and the later ones are numbered from 2.
    EXPECT_EQ(set.Make("a b"), "a_b");
    EXPECT_EQ(set.Make("a_b"), "a_b_2");
    EXPECT_EQ(set.Make("a-b"), "a_b_3");
}

TEST(RetainedExport, RepeatedMaterialWrittenOnceHiddenObjectLeftOut) {
    tObjectSet objects;
    CDirect3D engine;
    qltest::AddMaterial(engine, "<default material>", 1, 1, 1);
    qltest::AddMaterial(engine, "Paint", 1, 0, 0);
    qltest::AddMaterial(engine, "Paint", 0, 1, 0);
    tObject a = qltest::MakeQuad("Seen", 2, 2), b = qltest::MakeQuad("Gone", 0, 0);
    b.Hide();
    objects.AddObject(&a);
    objects.AddObject(&b);
    const retained::Export out = retained::BuildExport(objects, engine);
    ASSERT_EQ(out.repeatedMaterials, std::vector<std::string>{"Paint"});
    // The second Paint has another colour than the first, yet it gets no block: a repeat is
    // recognised by name alone.
    ASSERT_EQ(out.file.materials.size(), size_t(engine.materials.count()) - 1);
    EXPECT_EQ(out.file.materials[0].name, "default");
    ASSERT_EQ(out.file.meshes.size(), 1u);
    EXPECT_EQ(out.file.meshes[0].name, "Seen");
    // Faces of the repeated material refer to the first one by name.
    EXPECT_EQ(out.file.meshes[0].materials, std::vector<std::string>{"Paint"});
}

// Names compare as they stand: the default material (written "default")
// and one named "default" are two materials, each written.
TEST(RetainedExport, TheDefaultMaterialAndOneNamedDefaultAreBothWritten) {
    tObjectSet objects;
    CDirect3D engine;
    // The engine may hold materials from the start, so the expected positions below are counted
    // from here.
    const int before = engine.materials.count();
    qltest::AddMaterial(engine, "<default material>", 1, 1, 1);
    const int named = qltest::AddMaterial(engine, "default", 1, 0, 0);
    tObject quad = qltest::MakeQuad("Q", named, named);
    objects.AddObject(&quad);
    const retained::Export out = retained::BuildExport(objects, engine);
    EXPECT_TRUE(out.repeatedMaterials.empty());
    ASSERT_EQ(out.file.materials.size(), size_t(before) + 2);
    EXPECT_EQ(out.file.materials[size_t(before)].name, "default");
    // The first material has already taken the identifier "default", so this one gets a suffix,
    // without being reported as repeated.
    EXPECT_EQ(out.file.materials[size_t(before) + 1].name, "default_2");
    // Green 0 proves that this block is the red material and not the white default, whose green is
    // 1.
    EXPECT_FLOAT_EQ(out.file.materials[size_t(before) + 1].diffuse[1], 0.0f);
    ASSERT_EQ(out.file.meshes.size(), 1u);
    EXPECT_EQ(out.file.meshes[0].materials, std::vector<std::string>{"default_2"});
}

TEST(RetainedText, ExactLinesInTheCLocale) {
    // German writes a decimal comma, so a number formatted through the C locale would come out as
    // 1,500000. Where the locale is not installed, setlocale returns null and the test runs under
    // the one in force.
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    xtext::File file;
    xtext::Material m;
    m.name = "default";
    m.texture = "t.bmp";
    file.materials.push_back(m);
    xtext::Mesh mesh;
    mesh.name = "M";
    xtext::Entry e;
    e.position[0] = 1.5f;
    e.normal[1] = 1;
    mesh.entries = {e, e, e};
    // The other two entries keep kUnassigned, which the text below must show as 123456.000000.
    mesh.entries[0].u = 0.25f;
    mesh.entries[0].v = 0.5f;
    mesh.faces = {{{0, 1, 2}, 0}};
    mesh.materials = {"default"};
    file.meshes.push_back(mesh);
    const std::string text = xtext::WriteXText(file);
    // Reset before the comparison, so that later tests do not run with a decimal comma.
    if (old) std::setlocale(LC_NUMERIC, "C");
    const std::string want =
        "xof 0302txt 0032\r\n"
        "\r\nMaterial default {\r\n 1.000000, 1.000000, 1.000000, 1.000000;;\r\n 0.000000;\r\n"
        " 0.000000, 0.000000, 0.000000;;\r\n 0.000000, 0.000000, 0.000000;;\r\n"
        " TextureFilename {\r\n  \"t.bmp\";\r\n }\r\n}\r\n"
        "Frame Main {\r\n"
        " Mesh M {\r\n\r\n  3;\r\n"
        "   1.500000; 0.000000; 0.000000;,\r\n   1.500000; 0.000000; 0.000000;,\r\n"
        "   1.500000; 0.000000; 0.000000;;\r\n\r\n"
        "   1;\r\n   3;0,1,2;;\r\n"
        "  MeshNormals {\r\n\r\n  3;\r\n"
        "   0.000000;1.000000;0.000000;,\r\n   0.000000;1.000000;0.000000;,\r\n   0.000000;1.000000;0.000000;;\r\n"
        "   1;\r\n   3;0,1,2;;\r\n  }\r\n"
        "  MeshMaterialList {\r\n   1;\r\n   1;\r\n   0;\r\n   {default}\r\n  }\r\n"
        "  MeshTextureCoords {\r\n   3;\r\n   0.250000;0.500000;,\r\n"
        "   123456.000000;123456.000000;,\r\n   123456.000000;123456.000000;;\r\n  }\r\n"
        " }\r\n}";
    EXPECT_EQ(text, want);
}

}  // namespace
