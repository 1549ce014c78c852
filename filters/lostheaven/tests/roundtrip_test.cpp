// Scene -> .4ds -> scene: positions, normals, UVs, materials, names, levels
// and parent links come back; frame rotations survive as quaternions.
#include <gtest/gtest.h>

#include <cmath>

#include "dravel/math.h"
#include "lostheaven/fourds_codec.h"
#include "lostheaven/scene_adapter.h"
#include "lostheaven_fixture.h"

using namespace lhtest;

namespace {

tMATRIX Placement(const tPOINT& axis, float angle, const tPOINT& at) {
    tMATRIX m;
    SetRotationMatrix(m, axis, angle);
    SetMatrixPosition(m, at);
    return m;
}

// The object in the frame `m`: its vertices carried from the origin frame.
void PlaceAt(tObject& o, const tMATRIX& m) {
    // Vertices are kept in scene coordinates, so placing an object takes both steps: setting the
    // matrix alone would leave the mesh where it was.
    o.Transform(m);
    o.matrix = m;
}

// The tolerance is for positions and normals that went through a frame's matrix and back in float.
void ExpectNear(const tPOINT& a, const tPOINT& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// Face by face, corner by corner: position, normal and UV.
void ExpectSameMesh(const tObject& a, const tObject& b) {
    // The ASSERT leaves only this helper, not the calling test; it keeps the loop from indexing
    // past the shorter face list. Corners are compared through their vertex indices, so the two
    // meshes may number or share their vertices differently. The order of faces and corners must
    // agree. UVs pass through no matrix and are compared exactly.
    ASSERT_EQ(a.faces.count, b.faces.count) << a.name;
    for (int i = 0; i < a.faces.count; ++i)
        for (int c = 0; c < 3; ++c) {
            const tFace &fa = a.faces.items[i], &fb = b.faces.items[i];
            const std::string what = std::string(a.name) + " face " + std::to_string(i);
            ExpectNear(a.vertices.items[fa.vertexIndex[c]].position, b.vertices.items[fb.vertexIndex[c]].position,
                       what);
            ExpectNear(a.vertices.items[fa.vertexIndex[c]].normal, b.vertices.items[fb.vertexIndex[c]].normal, what);
            EXPECT_EQ(fa.u[c], fb.u[c]) << what;
            EXPECT_EQ(fa.v[c], fb.v[c]) << what;
        }
}

// An unnamed texture gives "", so that a material without one can be compared like the others.
std::string TextureOf(const CDirect3D& engine, int material) {
    const char* name =
        engine.materials.textures.GetName(engine.materials.records[size_t(material)].textureIndex[TS_PRIMARY]);
    return name ? name : "";
}

}  // namespace

TEST(LostHeavenRoundTrip, SceneComesBackFromItsFile) {
    qltest::TempFiles files;
    const std::string path = files.path("car.4ds");
    // Kept outside the block as the reference for both checks: that the export left the scene
    // alone, and that the import brought it back.
    tObjectSet source;
    {
        qltest::FilterHost host("lostheaven.qlf");
        CDirect3D& engine = host.scene().engine;
        engine.CreateMaterial({.r = 0.6f,
                               .g = 0.4f,
                               .b = 0.2f,
                               .specular = 0.3f,
                               .power = 10,
                               .primary = "body.bmp",
                               .reflection = "chrome.bmp",
                               .name = "a",
                               .flags = 0});
        engine.CreateMaterial(
            {.r = 0.5f, .g = 0.5f, .b = 0.5f, .specular = 0.3f, .power = 10, .name = "b", .flags = 0});
        // One matrix for BODY and BODY:1, because the levels of a frame share that frame's matrix.
        const tMATRIX bodyAt = Placement({0, 1, 0}, 0.5f, {1, 2, 3});
        tObject body = qltest::MakeGrid("BODY", 3, 0);
        // Half of the faces ask for 0x40 and the rest for no flag. On import a face takes its
        // flags from its material's environment ratio, so this one scene material has to become
        // two in the file. Both halves are contiguous, so collecting the faces by material does
        // not change their order.
        for (int i = body.faces.count / 2; i < body.faces.count; ++i) body.faces.items[i].renderFlags = 0x40;
        body.SetMiscFlag(0, lostheaven::KIND_BODY);
        PlaceAt(body, bodyAt);
        // The suffix :1 makes this the second level of BODY and not a frame of its own.
        tObject level = qltest::MakeQuad("BODY:1", 1, 1);
        level.SetMiscFlag(0, lostheaven::KIND_BODY);
        PlaceAt(level, bodyAt);
        tObject wheel = qltest::MakeQuad("WHEEL", 0, 1);
        PlaceAt(wheel, Placement({1, 0, 0}, 1.5707964f, {4, 0, 1}));
        wheel.SetMiscFlag(0, lostheaven::KIND_DEFAULT);
        // The name is in lower case on purpose for the check below, which expects it back as HOOK.
        tObject dummy = Triangle("hook", {0, 0, -2}, 0, lostheaven::KIND_DUMMY);
        for (tObject* o : {&body, &level, &wheel, &dummy}) source.AddObject(o);
        host.scene().objects = source;
        // The links form a chain, hook under WHEEL under BODY, so a frame's placement has to be
        // worked out through more than one parent.
        host.links().push_back({"WHEEL", std::string("BODY")});
        host.links().push_back({"hook", std::string("WHEEL")});
        ASSERT_EQ(host.exportFile(path), 3u);
        EXPECT_EQ(host.scene().objects.objects[0].vertices.items[5].position,
                  source.objects[0].vertices.items[5].position)
            << "the export changed the scene";
    }
    qltest::FilterHost host("lostheaven.qlf");
    ASSERT_EQ(host.importFile(path), 3u);
    const tObjectSet& back = host.scene().objects;
    ASSERT_EQ(back.count, 4);
    const char* order[] = {"BODY", "BODY:1", "WHEEL", "HOOK"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(back.objects[i].name, order[i]);
    ExpectSameMesh(source.objects[0], back.objects[0]);
    ExpectSameMesh(source.objects[1], back.objects[1]);
    ExpectSameMesh(source.objects[2], back.objects[2]);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(back.objects[2].matrix.m[r][c], source.objects[2].matrix.m[r][c], 1e-5);
    EXPECT_EQ(back.objects[1].Hidden(), 1);
    EXPECT_EQ(back.objects[0].GetMiscFlag(0), lostheaven::KIND_BODY);
    // The dummy's faces are not compared, since a dummy frame stores a box and no mesh; its kind
    // and position are what must survive.
    EXPECT_EQ(back.objects[3].GetMiscFlag(0), lostheaven::KIND_DUMMY);
    ExpectNear(GetMatrixPosition(back.objects[3].matrix), {0, 0, -2}, "hook");

    // Material 0 in two variants, material 1 plain: three file materials.
    const CDirect3D& engine = host.scene().engine;
    ASSERT_EQ(engine.materials.count(), 3);
    const tObject& body = back.objects[0];
    // The first and last faces come from different halves of the grid, so they show both variants
    // of material 0: other flags, the same texture.
    const tFace& first = body.faces.items[0];
    const tFace& last = body.faces.items[body.faces.count - 1];
    EXPECT_EQ(first.renderFlags, 0u);
    EXPECT_EQ(last.renderFlags, 0x40u);
    EXPECT_EQ(TextureOf(engine, first.materialIndex), "../Maps/BODY.BMP");
    EXPECT_EQ(TextureOf(engine, last.materialIndex), "../Maps/BODY.BMP");
    EXPECT_NEAR(engine.materials.records[size_t(first.materialIndex)].material.diffuse.r, 0.6f, 1e-6);
    EXPECT_EQ(TextureOf(engine, back.objects[1].faces.items[0].materialIndex), "");

    std::vector<std::pair<std::string, std::string>> links;
    // Entries without a parent are passed over, and the sort below makes the check independent of
    // the order in which the links were set.
    for (const auto& l : host.links())
        if (l.parent) links.push_back({l.child, *l.parent});
    std::sort(links.begin(), links.end());
    EXPECT_EQ(links, (std::vector<std::pair<std::string, std::string>>{{"HOOK", "WHEEL"}, {"WHEEL", "BODY"}}));
}

// A frame with a scale (a Mafia barrel has 0.9025) and levels of detail,
// with a dummy and a two-level mesh under it: imported, exported and
// imported again, every object's faces lie where the first import put them,
// and every level of a frame keeps the matrix of its first level.  Without
// a foreign frame last the frame count is reached and the matrices get
// unit rows; with one the scale stays in them.
TEST(LostHeavenRoundTrip, ScaledFramesAndTheirLevelsComeBackWhereTheyWere) {
    for (const float scale : {0.9025f, 2.0f, 1.0f})
        for (const bool countReached : {true, false}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + (countReached ? "" : ", the count not reached"));
            Transform barrel;
            barrel.position[0] = 2;
            barrel.position[1] = 1;
            barrel.position[2] = -3;
            // The quaternion holds the half angle: cos 15 degrees = 0.9659258 in w and sin 15
            // degrees = 0.2588190 in y.
            barrel.rotation[0] = 0.9659258f;  // 30 degrees about y
            barrel.rotation[2] = 0.2588190f;
            barrel.scale = scale;
            Transform below;
            below.position[1] = 0.5f;
            below.scale = scale;
            // Three frames give six objects: three levels of the barrel, the dummy and two levels
            // of the lid. The triangles have the offsets 1 to 5, so levels that changed places
            // would be noticed. Both later frames name frame 1, the barrel, as their parent.
            const Bytes frames =
                Cat({MeshHead(0, barrel, "barel_s1", ""), U8s({0, 0, 3}), TriangleLevel(2000, 1, 1),
                     TriangleLevel(2000, 2, 1), TriangleLevel(0, 3, 1), DummyFrame(1, below, "DUMMY", ""),
                     MeshHead(1, below, "lid", ""), U8s({0, 0, 2}), TriangleLevel(4000, 4, 1), TriangleLevel(0, 5, 1)});
            // In the second variant the header promises 5 frames, but after the three known ones
            // comes a frame that starts with 5 and is followed by filler bytes. The import must
            // still succeed and give the same six objects.
            const Bytes model = Cat({Header(1), Material({}), U16(countReached ? 3 : 5), frames,
                                     countReached ? Bytes{} : Cat({U8s({5}), Bytes(60, 0x11)}), U16(0)});
            qltest::TempFiles files;
            tObjectSet first;
            {
                qltest::FilterHost host("lostheaven.qlf");
                ASSERT_EQ(host.importFile(files.write("barel_s1.4ds", model)), 3u);
                first = host.scene().objects;
                ASSERT_EQ(host.exportFile(files.path("again.4ds")), 3u);
            }
            ASSERT_EQ(first.count, 6);
            // Objects 1 and 2 are the barrel's lower levels. The comparison is exact because they
            // take the matrix of object 0, not one computed separately.
            for (int level : {1, 2})
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        EXPECT_EQ(first.objects[level].matrix.m[r][c], first.objects[0].matrix.m[r][c])
                            << first.objects[level].name;
            qltest::FilterHost host("lostheaven.qlf");
            ASSERT_EQ(host.importFile(files.path("again.4ds")), 3u);
            const tObjectSet& back = host.scene().objects;
            ASSERT_EQ(back.count, 6);
            for (int i = 0; i < 6; ++i) {
                // Case is ignored because names can come back in upper case, as hook does in the
                // test above.
                EXPECT_STRCASEEQ(back.objects[i].name, first.objects[i].name);
                // Only the faces are compared with the first import, not the matrices: the
                // vertices are in scene coordinates, so they must agree even where a scale has
                // moved out of the matrix.
                ExpectSameMesh(first.objects[i], back.objects[i]);
            }
        }
}

TEST(LostHeavenRoundTrip, QuaternionsGiveTheirMatricesBack) {
    const float pi = 3.14159265f;
    const tPOINT diagonal{1, 1, 1};
    // The half turns are the hard cases: there w is 0, so a conversion that divides by w alone
    // would fail. The last row comes close to it, with w about 0.00005. The negative angle and the
    // skew axes cover mixed signs.
    struct Case {
        tPOINT axis;
        float angle;
    } cases[] = {{{1, 0, 0}, 0},    {{1, 0, 0}, pi / 2}, {{0, 1, 0}, pi / 2},  {{0, 0, 1}, pi / 2},
                 {{1, 0, 0}, pi},   {{0, 1, 0}, pi},     {{0, 0, 1}, pi},      {diagonal, pi},
                 {{1, 2, 3}, 2.9f}, {{3, -1, 2}, -3.1f}, {{0.2f, 1, 0}, 1.0f}, {{1, 0, 1}, pi - 1e-4f}};
    for (const Case& c : cases) {
        tMATRIX m;
        SetRotationMatrix(m, c.axis, c.angle);
        fourds::Frame frame;
        const auto q = lostheaven::MatrixToQuaternion(m);
        // Both sides keep the order w, x, y, z.
        for (int i = 0; i < 4; ++i) frame.rotation[size_t(i)] = q[size_t(i)];
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-6);
        tMATRIX identity;
        SetIdentityMatrix(identity);
        // With the identity passed in and the frame's position and scale left at their defaults,
        // the upper 3x3 part must be the rotation alone.
        const tMATRIX back = lostheaven::FrameMatrix(frame, identity);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(back.m[r][k], m.m[r][k], 2e-6)
                    << "axis " << c.axis.x << "," << c.axis.y << "," << c.axis.z << " angle " << c.angle;
    }
    // Half a turn about (1, 1, 1): all diagonal terms -1/3.
    tMATRIX m;
    SetRotationMatrix(m, diagonal, pi);
    const auto q = lostheaven::MatrixToQuaternion(m);
    EXPECT_NEAR(q[0], 0, 1e-6);
    // The signs are left open because q and -q are the same rotation. With w = 0 the three equal
    // parts must each be 1/sqrt(3), about 0.577, for unit length.
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(std::fabs(q[size_t(i)]), 1 / std::sqrt(3.0f), 1e-6);
}

TEST(LostHeavenExport, LevelsAndFramesFollowTheirNames) {
    // BODY:2 before BODY:1 is no level; WHEEL is BODY's child; a child of
    // a level object goes to the top level.
    qltest::FilterHost host("lostheaven.qlf");
    host.scene().engine.CreateMaterial({.specular = 0, .power = 10, .name = "m", .flags = 0});
    // The five objects become three frames: BODY:1 joins BODY as its second level, and BODY:2 gets
    // neither a frame nor a level.
    for (const char* name : {"BODY:2", "BODY", "BODY:1", "WHEEL", "ORPHAN"}) {
        tObject o = Triangle(name, {0, 0, 0}, 0);
        host.scene().objects.AddObject(&o);
    }
    host.links().push_back({"WHEEL", std::string("BODY")});
    host.links().push_back({"ORPHAN", std::string("BODY:1")});
    fourds::File file;
    std::vector<std::string> notes;
    // Called directly and not through exportFile, so that the frames and the notes can be
    // inspected without writing a file.
    lostheaven::BuildExportFile(host.scene().objects, host.scene().engine, host.requestFunction(), file, notes);
    ASSERT_EQ(file.frames.size(), 3u);
    EXPECT_EQ(file.frames[0].name, "BODY");
    EXPECT_EQ(file.frames[0].lods.size(), 2u);
    EXPECT_EQ(file.frames[0].lods[0].distance, 4000.0f);
    EXPECT_EQ(file.frames[0].lods[1].distance, 0.0f);
    EXPECT_EQ(file.frames[1].name, "WHEEL");
    // Frame numbers count from 1, so 1 is frames[0], BODY. ORPHAN's 0 below means no parent: its
    // link to the level object is dropped, and the single note tells of it.
    EXPECT_EQ(file.frames[1].parent, 1);
    EXPECT_EQ(file.frames[2].name, "ORPHAN");
    EXPECT_EQ(file.frames[2].parent, 0);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("ORPHAN"), std::string::npos);
    // A face with both variant flags marks two variants but lies in no group.
    host.scene().objects.objects[1].faces.items[0].renderFlags = 0x60;
    // The same file object is filled a second time; the checks below hold only if its earlier
    // contents are replaced. 0x60 is 0x20 and 0x40 together, so the one scene material yields
    // three in the file: a variant for each flag and the plain one for the other objects.
    lostheaven::BuildExportFile(host.scene().objects, host.scene().engine, host.requestFunction(), file, notes);
    EXPECT_EQ(file.materials.size(), 3u);
    EXPECT_TRUE(file.frames[0].lods[0].groups.empty());
    // The number behind the colon counts only if it is numeric. 0 stands for no level, whether the
    // suffix is unreadable or absent.
    EXPECT_EQ(lostheaven::LodSuffixNumber("A:12"), 12);
    EXPECT_EQ(lostheaven::LodSuffixNumber("A:x"), 0);
    EXPECT_EQ(lostheaven::LodSuffixNumber("A"), 0);
}

// Faces of a material the scene does not have (a scene of no materials)
// are written in a group of material 0, none, and come back.
TEST(LostHeavenExport, FacesOfAMaterialTheSceneLacksAreWrittenWithNone) {
    qltest::TempFiles files;
    {
        qltest::FilterHost host("lostheaven.qlf");
        // No material is created in this host, so index 0 is as much out of range as the 5 of the
        // other triangle.
        tObject a = Triangle("A", {0, 0, 0}, 0);
        tObject b = Triangle("B", {0, 0, 2}, 5);
        host.scene().objects.AddObject(&a);
        host.scene().objects.AddObject(&b);
        ASSERT_EQ(host.exportFile(files.path("bare.4ds")), 3u);
    }
    const fourds::ReadResult r = fourds::ReadFile(files.read("bare.4ds"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.file.materials.empty());
    ASSERT_EQ(r.file.frames.size(), 2u);
    for (const fourds::Frame& frame : r.file.frames) {
        ASSERT_EQ(frame.lods.size(), 1u);
        // The face must still lie in a group; a level without groups would lose it on the way
        // back.
        ASSERT_EQ(frame.lods[0].groups.size(), 1u) << frame.name;
        EXPECT_EQ(frame.lods[0].groups[0].material, 0);
        EXPECT_EQ(frame.lods[0].groups[0].faces.size(), 1u);
    }
    qltest::FilterHost host("lostheaven.qlf");
    ASSERT_EQ(host.importFile(files.path("bare.4ds")), 3u);
    // Material 0 is a regular value for the reader, so the import must not raise a message about
    // it.
    EXPECT_TRUE(host.prompts().messages().empty());
    ASSERT_EQ(host.scene().objects.count, 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(host.scene().objects.objects[i].faces.count, 1);
}
