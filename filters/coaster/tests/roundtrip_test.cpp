// Scenes through the Export and Import commands and back, with the
// harness's parent-link stubs: positions, normals, UVs, materials, names and
// parent links; trees of several levels; the choice of objects.
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "coaster_fixture.h"
#include "dravel/math.h"
#include "sdk/requests.h"

using namespace coastertest;

namespace {

// A quad with `matrix` as its frame: the vertices are placed by it.
tObject PlacedQuad(const char* name, const tMATRIX& matrix, int materialA = 0, int materialB = 0) {
    // The vertices are moved by the matrix and the same matrix is then stored as the object's
    // frame. Both steps are needed: the tests compare world positions and frames separately, and a
    // frame that did not match its vertices would spoil the child-to-parent matrices in a
    // hierarchy file.
    tObject quad = MakeQuad(name, materialA, materialB);
    quad.Transform(matrix);
    quad.SetTransform(matrix);
    return quad;
}

// A frame turned by `angle` about `axis` with its origin at `at`. The position goes in after the
// rotation, so `at` is the final world position and is not itself turned.
tMATRIX Turned(float angle, const tPOINT& axis, const tPOINT& at) {
    tMATRIX m;
    SetRotationMatrix(m, axis, angle);
    SetMatrixPosition(m, at);
    return m;
}

// Compares within 1e-4 per axis, because positions pass through products of float matrices on the
// way out and back. EXPECT rather than ASSERT lets one run report all three axes; `what` names the
// vertex or object in the message.
void ExpectNear(const tPOINT& a, const tPOINT& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// FindObject gives a negative index for a missing name, which becomes nullptr here, so callers
// assert on the result before using it. The pointer goes into the set's own array and should not
// be kept across a change to the set.
const tObject* Find(const tObjectSet& set, const char* name) {
    const int i = set.FindObject(name);
    return i >= 0 ? &set.objects[i] : nullptr;
}

// Parent links live in the harness, not in the objects, and are made through the same request
// function the filter is given. Both names travel as pointers cast to integers: the child in the
// third argument after the request code, the parent in the fourth.
void SetLink(qltest::FilterHost& host, const char* child, const char* parent) {
    host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, reinterpret_cast<uintptr_t>(child),
                           reinterpret_cast<uintptr_t>(parent));
}

}  // namespace

TEST(CoasterRoundTrip, TreeKeepsGeometryMaterialsNamesAndLinks) {
    qltest::FilterHost host("coaster.qlf");
    qltest::FilterScene& scene = host.scene();
    // The order matters: "Paint" gets index 0 and "Plain" index 1, the numbers that PlacedQuad is
    // given below and that the name check at the end tests for.
    AddMaterial(scene.engine, "Paint", 0.25f, 0.5f, 0.75f, 1.0f, "road.bmp");
    AddMaterial(scene.engine, "Plain", 0.5f, 0.5f, 0.5f);
    // Three levels, every frame turned and moved.
    const tObject body = PlacedQuad("Body", Turned(0.5f, {0, 1, 0}, {5, 0, 0}), 0, 1);
    const tObject wheel = PlacedQuad("Wheel", Turned(1.2f, {1, 0, 0}, {6, -1, 2}));
    const tObject nut = PlacedQuad("Nut", Turned(-0.7f, {0, 0, 1}, {6.5f, -1, 2.5f}), 1, 1);
    for (const tObject* o : {&body, &wheel, &nut}) scene.objects.AddObject(o);
    // Only the root is selected. The wheel and the nut must reach the file through their links, so
    // this also shows that choosing a root brings its whole tree along.
    scene.objects.objects[0].Select();
    SetLink(host, "Wheel", "Body");
    SetLink(host, "Nut", "Wheel");

    Files files;
    ASSERT_EQ(host.exportFile(files.path("car.mhx")), kExported);
    // A successful export clears the selection of what it wrote; a refused one leaves it, as
    // OnlyMxAndMhxAreWritten checks.
    EXPECT_FALSE(scene.objects.objects[0].Selected());
    // Without this the links set above would still be there after the import, and the ParentIn
    // checks would pass even if the reader made none.
    host.links().clear();

    qltest::FilterScene back;
    // The import goes into a second scene, so the first stays available for comparison. The
    // request function is still the host's, so new links land in host.links().
    ASSERT_EQ(host.filter().Import(files.path("car.mhx"), back.objects, back.engine, nullptr, host.requestFunction()),
              kImported);
    EXPECT_TRUE(host.prompts().messages().empty());
    // Children are made before their parents.
    EXPECT_EQ(Names(back.objects), (std::vector<std::string>{"Nut", "Wheel", "Body"}));
    EXPECT_EQ(ParentIn(host, "Nut"), "Wheel");
    EXPECT_EQ(ParentIn(host, "Wheel"), "Body");
    // An empty name means no parent. A file with a single root gets no extra object above it,
    // unlike the files with several roots further down, which come back under "#ROOT#".
    EXPECT_EQ(ParentIn(host, "Body"), "");
    for (const tObject* original : {&body, &wheel, &nut}) {
        const tObject* read = Find(back.objects, original->name);
        ASSERT_NE(read, nullptr) << original->name;
        // ASSERT on both counts keeps the index loops below inside both objects' arrays.
        ASSERT_EQ(read->vertices.count, original->vertices.count);
        ASSERT_EQ(read->faces.count, original->faces.count);
        for (int i = 0; i < read->vertices.count; ++i) {
            const std::string what = std::string(original->name) + " vertex " + std::to_string(i);
            ExpectNear(read->vertices.items[i].position, original->vertices.items[i].position, what);
            ExpectNear(read->vertices.items[i].normal, original->vertices.items[i].normal, what);
        }
        for (int f = 0; f < read->faces.count; ++f) {
            const tFace& a = read->faces.items[f];
            const tFace& b = original->faces.items[f];
            for (int c = 0; c < 3; ++c) {
                // Corners are compared index by index, so the order of vertices, the order of
                // faces and the winding must all survive the round trip.
                EXPECT_EQ(a.vertexIndex[c], b.vertexIndex[c]) << original->name;
                EXPECT_FLOAT_EQ(a.u[c], b.u[c]) << original->name;
                EXPECT_FLOAT_EQ(a.v[c], b.v[c]) << original->name;
            }
            // A textured material comes back named after its texture, a plain one as the matte material.
            const tMaterialRecord* m = back.engine.materials.Get(a.materialIndex);
            ASSERT_NE(m, nullptr);
            // Each index is looked up in its own engine's list: the import fills a new list, so a
            // face's number there need not equal the original one.
            const tMaterialRecord* was = scene.engine.materials.Get(b.materialIndex);
            EXPECT_STREQ(m->name, b.materialIndex == 0 ? "road.bmp" : "Matte Material");
            // Blue tells the two materials apart, 0.75 for "Paint" and 0.5 for "Plain", so a swap
            // of materials shows here as well as in the name.
            EXPECT_FLOAT_EQ(m->material.diffuse.b, was->material.diffuse.b);
        }
        // `k` runs over the matrix row by row: k = 13 is m[3][1].
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(read->matrix.m[k / 4][k % 4], original->matrix.m[k / 4][k % 4], 1e-5)
                << original->name << " matrix " << k;
    }
}

// The bytes are built by hand instead of exported, so the reader is tested apart from the writer;
// an error made alike in both would cancel out in a round trip.
TEST(CoasterRoundTrip, ThreeLevelFileImportsWithItsLinks) {
    const Bytes file =
        Cat({Header(2),
             Chunk("MHIE",
                   {Chunk("HLEV", {Chunk("NNAM", Text("Car")), Translation(10, 0, 0), TriangleFragment(),
                                   Chunk("HLEV", {Chunk("NNAM", Text("Axle")), Translation(0, 1, 0), TriangleFragment(),
                                                  Chunk("HLEV", {Chunk("NNAM", Text("Wheel")), Translation(0, 0, 2),
                                                                 TriangleFragment()})})})})});
    qltest::FilterHost host("coaster.qlf");
    Files files;
    ASSERT_EQ(host.importFile(files.write("car.mhx", file)), kImported);
    const tObjectSet& set = host.scene().objects;
    // Each node's own name and triangle stand before its nested "HLEV" in the file, yet the
    // deepest object is made first.
    EXPECT_EQ(Names(set), (std::vector<std::string>{"Wheel", "Axle", "Car"}));
    EXPECT_EQ(ParentIn(host, "Wheel"), "Axle");
    EXPECT_EQ(ParentIn(host, "Axle"), "Car");
    // Three nodes give exactly two links; the root adds none.
    EXPECT_EQ(host.links().size(), 2u);
    // World frames: each node's matrix after its parent's.
    ExpectNear(set.objects[0].vertices.items[1].position, {11, 1, 2}, "Wheel");
    // The moves add up down the tree: (10, 0, 0) and (0, 1, 0) give (10, 1, 0). The wheel's own
    // (0, 0, 2) puts its origin at (10, 1, 2), and its vertex 1, at (1, 0, 0) in the fragment,
    // lands on (11, 1, 2) as checked above.
    ExpectNear(GetMatrixPosition(set.objects[1].matrix), {10, 1, 0}, "Axle");
    // The root takes only its own move, so vertex 2, at (0, 0, 1) in the fragment, lands on (10,
    // 0, 1). A child's matrix leaking upwards would show here.
    ExpectNear(set.objects[2].vertices.items[2].position, {10, 0, 1}, "Car");
}

// Several chosen objects in hierarchy mode: each root in a node of its own,
// a chosen object below another one only once, under its parent.
TEST(CoasterRoundTrip, SeveralObjectsInHierarchyModeKeepTheirPlaces) {
    qltest::FilterHost host("coaster.qlf");
    qltest::FilterScene& scene = host.scene();
    AddMaterial(scene.engine, "Plain", 0.5f, 0.5f, 0.5f);
    for (const char* name : {"Arm", "Bolt", "Door", "Roof", "Hidden"}) {
        // All five share one world frame. "Arm" therefore has no offset from its parent "Bolt",
        // and writing its world matrix in place of the relative one would apply the turn and the
        // move twice.
        tObject quad = PlacedQuad(name, Turned(0.3f, {0, 1, 0}, {1, 2, 3}));
        quad.Select();
        scene.objects.AddObject(&quad);
    }
    // Selected and hidden at once: it must stay out of the file, and since it was not written it
    // keeps its selection, which is checked after the export.
    scene.objects.objects[4].Hide();
    SetLink(host, "Arm", "Bolt");  // Bolt is the parent, after its child in set order

    Files files;
    ASSERT_EQ(host.exportFile(files.path("set.mhx")), kExported);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(scene.objects.objects[i].Selected()) << i;
    EXPECT_TRUE(scene.objects.objects[4].Selected());
    // Hierarchy file: one "MHIE" holding three "HLEV" roots.
    const Bytes bytes = files.read("set.mhx");
    // The file header takes 8 bytes and the first chunk's header 10 more. The ASSERT makes sure
    // that the read of bytes 8 to 11 below stays inside the file.
    ASSERT_GT(bytes.size(), 18u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "MHIE");
    host.links().clear();

    qltest::FilterScene back;
    ASSERT_EQ(host.filter().Import(files.path("set.mhx"), back.objects, back.engine, nullptr, host.requestFunction()),
              kImported);
    // Four objects come back as five: the three roots are gathered under an extra "#ROOT#", which
    // is made last because parents follow their children.
    EXPECT_EQ(Names(back.objects), (std::vector<std::string>{"Arm", "Bolt", "Door", "Roof", "#ROOT#"}));
    EXPECT_EQ(ParentIn(host, "Arm"), "Bolt");
    for (const char* root : {"Bolt", "Door", "Roof"}) EXPECT_EQ(ParentIn(host, root), "#ROOT#") << root;
    // Stops at 4 because "#ROOT#", at index 4, has no original to compare with.
    for (int i = 0; i < 4; ++i) {
        const tObject* original = Find(scene.objects, back.objects.objects[i].name);
        ASSERT_NE(original, nullptr);
        ExpectNear(back.objects.objects[i].vertices.items[2].position, original->vertices.items[2].position,
                   original->name);
    }
}

namespace {

// The ids of the chunks one after the other in bytes [at, end).
std::vector<std::string> ChunkIds(const Bytes& bytes, size_t at, size_t end) {
    std::vector<std::string> ids;
    // A chunk header is 10 bytes, a four-letter id, a 32-bit size and two bytes not looked at
    // here, so a header is read only when all of it lies before `end`.
    while (at + 10 <= end) {
        ids.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
        // The size is stored low byte first: 10 27 00 00 in hex reads as 0x2710, 10000. Each byte
        // is widened to uint32_t before the shift, since a high byte shifted by 24 as an int could
        // run into the sign bit.
        const uint32_t size = uint32_t(bytes[at + 4]) | uint32_t(bytes[at + 5]) << 8 | uint32_t(bytes[at + 6]) << 16 |
                              uint32_t(bytes[at + 7]) << 24;
        // The size counts the body without its header, so the step is both together. Nested chunks
        // are jumped over, not listed; to list them the caller passes the range of the body.
        at += 10 + size;
    }
    // A size that runs past `end`, or fewer than 10 bytes left over, makes this fail. The ids
    // found so far are still returned, so the caller's comparison reports them too.
    EXPECT_EQ(at, end);
    return ids;
}

}  // namespace

// Several roots in hierarchy mode each sit in an "HLEV" of their own inside
// the one "MHIE".  Written as the first root's "HLEV" followed by the other
// roots' chunks at the top level, the reader would take the later roots for
// the top level's own chunks: the last root's matrix would become the frame
// of the first root, a root's geometry would take the next root's name and
// the last one none, and the first root would hang below it.
TEST(CoasterRoundTrip, EachRootOfAHierarchyHasANodeOfItsOwn) {
    qltest::FilterHost host("coaster.qlf");
    qltest::FilterScene& scene = host.scene();
    AddMaterial(scene.engine, "Plain", 0.5f, 0.5f, 0.5f);
    // Each root is moved along a different axis by a different distance, so a matrix given to the
    // wrong root cannot produce the expected position by chance.
    const std::vector<std::pair<const char*, tPOINT>> roots = {{"A", {1, 0, 0}}, {"B", {0, 5, 0}}, {"C", {0, 0, 9}}};
    for (const auto& [name, at] : roots) {
        tObject quad = PlacedQuad(name, TranslationMatrix(at.x, at.y, at.z));
        quad.Select();
        scene.objects.AddObject(&quad);
    }
    Files files;
    ASSERT_EQ(host.exportFile(files.path("set.mhx")), kExported);
    const Bytes bytes = files.read("set.mhx");
    ASSERT_GT(bytes.size(), 18u);
    // The walk starts after the 8-byte file header. One chunk reaching exactly to the end of the
    // file is what allows the next check to treat everything from byte 18 on as the body of
    // "MHIE".
    EXPECT_EQ(ChunkIds(bytes, 8, bytes.size()), std::vector<std::string>{"MHIE"});
    EXPECT_EQ(ChunkIds(bytes, 18, bytes.size()), (std::vector<std::string>{"HLEV", "HLEV", "HLEV"}));
    host.links().clear();
    qltest::FilterScene back;
    ASSERT_EQ(host.filter().Import(files.path("set.mhx"), back.objects, back.engine, nullptr, host.requestFunction()),
              kImported);
    EXPECT_EQ(Names(back.objects), (std::vector<std::string>{"A", "B", "C", "#ROOT#"}));
    // The index fits both sets because the name check above has fixed the order A, B, C; "#ROOT#"
    // at index 3 is left out.
    for (int i = 0; i < 3; ++i)
        ExpectNear(back.objects.objects[i].vertices.items[2].position,
                   scene.objects.objects[i].vertices.items[2].position, roots[size_t(i)].first);

    // The same three nodes with the later roots at the top level.
    const Bytes flat =
        Cat({Header(2),
             Chunk("MHIE", {Chunk("HLEV", {Chunk("NNAM", Text("A")), Translation(1, 0, 0), TriangleFragment()})}),
             Chunk("NNAM", Text("B")), Translation(0, 5, 0), TriangleFragment(), Chunk("NNAM", Text("C")),
             Translation(0, 0, 9), TriangleFragment()});
    // Clears the links left by the import above, where "A" hung below "#ROOT#", so that the parent
    // found next comes from the flat file.
    host.links().clear();
    qltest::FilterScene misread;
    ASSERT_EQ(host.filter().Import(files.write("flat.mhx", flat), misread.objects, misread.engine, nullptr,
                                   host.requestFunction()),
              kImported);
    const tObjectSet& set = misread.objects;
    // The names have slipped by one: B's triangle is called "C" and C's triangle has no name left,
    // so it becomes "Untitled".
    EXPECT_EQ(Names(set), (std::vector<std::string>{"A", "C", "Untitled"}));
    EXPECT_EQ(ParentIn(host, "A"), "Untitled");
    // Vertex 1 of the fragment, (1, 0, 0), plus A's move (1, 0, 0), plus the last top-level matrix
    // (0, 0, 9), gives (2, 0, 9). B's (0, 5, 0) has no part in it.
    ExpectNear(set.objects[0].vertices.items[1].position, {2, 0, 9}, "A in C's frame");
    ExpectNear(set.objects[1].vertices.items[1].position, {1, 0, 0}, "B's geometry, unplaced");
}

// In the mesh-only format each chosen object is a bare fragment: the link set below is ignored and
// names are not kept. The upper-case file name also shows that the extension's case does not
// matter.
TEST(CoasterRoundTrip, MeshOnlyExportWritesEveryChosenObjectsFragment) {
    qltest::FilterHost host("coaster.qlf");
    AddMaterial(host.scene().engine, "Plain", 0.5f, 0.5f, 0.5f);
    for (const char* name : {"A", "B"}) {
        tObject quad = MakeQuad(name);
        quad.Select();
        host.scene().objects.AddObject(&quad);
    }
    SetLink(host, "B", "A");
    Files files;
    ASSERT_EQ(host.exportFile(files.path("CAR.MX")), kExported);
    // The export must not walk the hierarchy in this mode; asking for children could write "B" a
    // second time through its parent "A".
    EXPECT_TRUE(host.requests().CallsTo(SR_HIER_NEXT_CHILD).empty());
    qltest::FilterScene back;
    // No request function is passed, so this form also has to import without a host to keep links.
    ASSERT_EQ(host.filter().Import(files.path("CAR.MX"), back.objects, back.engine), kImported);
    EXPECT_EQ(Names(back.objects), (std::vector<std::string>{"Untitled", "Untitled"}));
    EXPECT_FLOAT_EQ(back.objects.objects[1].vertices.items[3].position.y, 1.5f);
}

TEST(CoasterRoundTrip, ExportAsksForTheObjectsAndKeepsTheFileWhenCancelled) {
    struct Case {
        const char* file;
        const char* prompt;
    } cases[] = {{"car.mx", "Select ONE object for exporting."}, {"car.mhx", "Select root of scene for exporting."}};
    for (const Case& c : cases) {
        qltest::FilterHost host("coaster.qlf");
        // The quad is left unselected, which is what makes the export ask for a choice.
        tObject quad = MakeQuad("Quad");
        host.scene().objects.AddObject(&quad);
        std::string prompt;
        // The check runs while the export's request is being handled: the second argument must be
        // the host's own object set, and the third is the prompt. The text is copied into a string
        // there, so nothing depends on the filter's pointer after the call.
        qltest::SelectOnExport(host, {.answer = IDCANCEL, .check = [&](const qltest::RequestCall& call) {
                                          EXPECT_EQ(call.a2, reinterpret_cast<uintptr_t>(&host.scene().objects));
                                          prompt = reinterpret_cast<const char*>(call.a3);
                                      }});
        Files files;
        const std::string path = files.write(c.file, Bytes{'o', 'l', 'd'});
        EXPECT_EQ(host.exportFile(path), 0u);
        EXPECT_EQ(prompt, c.prompt);
        EXPECT_EQ(files.read(c.file), (Bytes{'o', 'l', 'd'}));
        // Cancelling is the user's decision and not an error, so the export returns 0 without a
        // message box.
        EXPECT_TRUE(host.prompts().messages().empty());
    }
}

TEST(CoasterRoundTrip, OnlyMxAndMhxAreWritten) {
    qltest::FilterHost host("coaster.qlf");
    tObject quad = MakeQuad("Quad");
    quad.Select();
    host.scene().objects.AddObject(&quad);
    Files files;
    EXPECT_EQ(host.exportFile(files.path("car.mha")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Unsupported export format. \".mx\" and \".mhx\" are the only "
              "supported.\nPossible caused by: Wrong file extenstion");
    EXPECT_EQ(host.prompts().messages()[0].style, MB_ICONHAND);
    // The extension is refused before a file is created, so the folder stays empty.
    EXPECT_TRUE(files.names().empty());
    EXPECT_TRUE(host.scene().objects.objects[0].Selected());
}

// An object beyond the format's 16-bit counts is refused, the file untouched.
TEST(CoasterRoundTrip, ObjectTooLargeForTheFormatIsRefused) {
    qltest::FilterHost host("coaster.qlf");
    tObject grid = qltest::MakeGrid("Big", 80);  // 12 800 faces: 38 400 texture coordinates
    grid.Select();
    host.scene().objects.AddObject(&grid);
    Files files;
    EXPECT_EQ(host.exportFile(files.path("big.mhx")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    // Only the part with the object's name and the limit is looked for, not the full text of the
    // message.
    EXPECT_NE(host.prompts().messages()[0].text.find("\"Big\" has more than 32767 vertices"), std::string::npos);
    EXPECT_TRUE(files.names().empty());
}

// With nothing to write the export refuses, and an older file stays whole.
TEST(CoasterRoundTrip, ExportWithNoObjectRefusesAndKeepsTheOlderFile) {
    for (const char* name : {"car.mx", "car.mhx"}) {
        qltest::FilterHost host("coaster.qlf");
        tObject hidden = MakeQuad("Hidden");
        hidden.Select();
        hidden.Hide();
        host.scene().objects.AddObject(&hidden);
        Files files;
        const std::string path = files.write(name, Bytes{'o', 'l', 'd'});
        EXPECT_EQ(host.exportFile(path), 0u) << name;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << name;
        EXPECT_EQ(host.prompts().messages()[0].text,
                  "Error importing/exporting file: Can't write file\nPossible caused by: no visible object is "
                  "selected for exporting")
            << name;
        EXPECT_EQ(files.read(name), (Bytes{'o', 'l', 'd'})) << name;
    }
}

// A fragment without triangles reads back as a dummy of eight faces: an
// object without faces is left out and said, in either mode.
TEST(CoasterRoundTrip, ObjectWithoutFacesIsLeftOutAndSaid) {
    const struct {
        const char* file;
        std::vector<std::string> back;
    } cases[] = {{"car.mx", {"Untitled"}}, {"car.mhx", {"Body"}}};
    for (const auto& c : cases) {
        qltest::FilterHost host("coaster.qlf");
        AddMaterial(host.scene().engine, "Plain", 0.5f, 0.5f, 0.5f);
        // The loop variable is a copy on purpose: elements of a braced list are const, and Select
        // has to change the object.
        for (tObject o : {MakeQuad("Body"), qltest::MakeFaceless("Empty")}) {
            o.Select();
            host.scene().objects.AddObject(&o);
        }
        Files files;
        ASSERT_EQ(host.exportFile(files.path(c.file)), kExported) << c.file;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.file;
        EXPECT_NE(host.prompts().messages()[0].text.find("left out: \"Empty\""), std::string::npos) << c.file;
        qltest::FilterScene back;
        ASSERT_EQ(host.filter().Import(files.path(c.file), back.objects, back.engine, nullptr, host.requestFunction()),
                  kImported);
        EXPECT_EQ(Names(back.objects), c.back) << c.file;
        ASSERT_EQ(back.objects.count, 1) << c.file;
        // Two faces are the quad's own; eight would mean that the dummy had come back in its
        // place.
        EXPECT_EQ(back.objects.objects[0].faces.count, 2) << c.file;
    }
}

// With no object of faces to write, the export refuses and the older file
// stays whole.
TEST(CoasterRoundTrip, OnlyObjectsWithoutFacesAreRefused) {
    for (const char* name : {"car.mx", "car.mhx"}) {
        qltest::FilterHost host("coaster.qlf");
        tObject empty = qltest::MakeFaceless("Empty");
        empty.Select();
        host.scene().objects.AddObject(&empty);
        Files files;
        const Bytes older = {1, 2, 3};
        files.write(name, older);
        EXPECT_EQ(host.exportFile(files.path(name)), 0u) << name;
        // Exactly one box: the refusal must not come with a separate note about left-out objects.
        ASSERT_EQ(host.prompts().messages().size(), 1u) << name;
        EXPECT_NE(host.prompts().messages()[0].text.find("nothing to export"), std::string::npos) << name;
        EXPECT_EQ(files.read(name), older) << name;
    }
}

// In a hierarchy an object without faces that has children stands above
// them as a dummy, and the box says so.
TEST(CoasterRoundTrip, ObjectWithoutFacesKeepsItsChildrenAsADummy) {
    qltest::FilterHost host("coaster.qlf");
    AddMaterial(host.scene().engine, "Plain", 0.5f, 0.5f, 0.5f);
    for (tObject o : {qltest::MakeFaceless("Frame"), MakeQuad("Body")}) {
        o.Select();
        host.scene().objects.AddObject(&o);
    }
    SetLink(host, "Body", "Frame");
    Files files;
    ASSERT_EQ(host.exportFile(files.path("car.mhx")), kExported);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("written as dummies to keep their children: \"Frame\""),
              std::string::npos);
    host.links().clear();
    qltest::FilterScene back;
    ASSERT_EQ(host.filter().Import(files.path("car.mhx"), back.objects, back.engine, nullptr, host.requestFunction()),
              kImported);
    EXPECT_EQ(Names(back.objects), (std::vector<std::string>{"Body", "Frame"}));
    // AF_MISC1 marks the object read back as a dummy; the test of foreign materials below checks
    // that a real mesh comes back without it.
    EXPECT_TRUE(back.objects.objects[1].HasFlag(AF_MISC1));
    EXPECT_EQ(ParentIn(host, "Body"), "Frame");
}

// A face whose material is not in the engine's list is drawn with the first
// material (plain white when there is none) and is written with it: every
// face comes back, with that material's colour, in either mode.
TEST(CoasterRoundTrip, FacesOfAMaterialNotInTheListAreWrittenWithTheFirst) {
    const struct {
        const char* what;
        bool withMaterial;
        // With one material in the list only index 0 is inside, so 7, 5 and -1 all fall outside.
        // In the last case the list is empty and even 0 names nothing.
        int materialA, materialB;
        float red;  // of both faces read back
    } cases[] = {
        {"one face outside the list", true, 0, 7, 0.25f},
        {"every face outside the list", true, 5, -1, 0.25f},
        {"no material at all", false, 0, 0, 1.0f},
    };
    for (const auto& c : cases)
        for (const char* name : {"car.mx", "car.mhx"}) {
            const std::string what = std::string(c.what) + ", " + name;
            qltest::FilterHost host("coaster.qlf");
            if (c.withMaterial) AddMaterial(host.scene().engine, "Plain", 0.25f, 0.5f, 0.5f);
            tObject quad = MakeQuad("Body", c.materialA, c.materialB);
            quad.Select();
            host.scene().objects.AddObject(&quad);
            Files files;
            ASSERT_EQ(host.exportFile(files.path(name)), kExported) << what;
            // Unlike a left-out object, the replaced material is not reported to the user.
            EXPECT_TRUE(host.prompts().messages().empty()) << what;
            qltest::FilterScene back;
            ASSERT_EQ(
                host.filter().Import(files.path(name), back.objects, back.engine, nullptr, host.requestFunction()),
                kImported)
                << what;
            ASSERT_EQ(back.objects.count, 1) << what;
            const tObject& body = back.objects.objects[0];
            EXPECT_FALSE(body.HasFlag(AF_MISC1)) << what;
            ASSERT_EQ(body.faces.count, 2) << what;
            for (int f = 0; f < 2; ++f) {
                const tMaterialRecord* m = back.engine.materials.Get(body.faces.items[f].materialIndex);
                ASSERT_NE(m, nullptr) << what;
                // Red alone separates the cases: 0.25 comes from "Plain", 1.0 from the white used
                // when the list is empty.
                EXPECT_FLOAT_EQ(m->material.diffuse.r, c.red) << what;
            }
        }
}

// A NaN is refused naming the object; the older file stays whole.
TEST(CoasterRoundTrip, NonFiniteNumberIsRefusedNamingTheObject) {
    for (const char* name : {"car.mx", "car.mhx"}) {
        qltest::FilterHost host("coaster.qlf");
        AddMaterial(host.scene().engine, "Plain", 0.5f, 0.5f, 0.5f);
        tObject quad = MakeQuad("Body");
        // One coordinate of one vertex is enough to refuse the whole export.
        quad.vertices.items[1].position.y = std::nanf("");
        quad.Select();
        host.scene().objects.AddObject(&quad);
        Files files;
        const Bytes older = {1, 2, 3};
        files.write(name, older);
        EXPECT_EQ(host.exportFile(files.path(name)), 0u) << name;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << name;
        EXPECT_NE(host.prompts().messages()[0].text.find("\"Body\" holds a number that is not finite"),
                  std::string::npos)
            << name;
        EXPECT_EQ(files.read(name), older) << name;
    }
}
