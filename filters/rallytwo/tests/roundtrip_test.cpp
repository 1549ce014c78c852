// Export and import through the built filter: what a round trip keeps, what
// an export leaves of the scene, and the parent translation rule.
#include <map>

#include "dravel/math.h"
#include "filtercommon/marker.h"
#include "rallytwo_fixture.h"

using namespace rallytest;

namespace {

struct Placed {
    const char* name;
    const char* parent;  // NULL: a root
    tPOINT at;
};

// A root, a body, two front wheels, a hood under the left wheel (written
// before its parent) and a wiper under the half-turned right wheel, with
// flags on the faces; markers and objects that are no parts beside them.
const Placed kParts[] = {
    {"#ROOT#", nullptr, {0, 0.5f, 0}},    {"Body", "#ROOT#", {0, 0, 0}}, {"LFWhl", "Body", {1, 0.25f, 1.5f}},
    {"RFWhl", "Body", {-1, 0.25f, 1.5f}}, {"Hood", "LFWhl", {0, 0, 0}},  {"LWiper", "RFWhl", {0.25f, 1, 0.75f}},
};

void BuildScene(qltest::FilterHost& host) {
    auto& scene = host.scene();
    qltest::AddMaterial(scene.engine, "paint.tga", 1, 1, 1, 1, "paint.tga");
    qltest::AddMaterial(scene.engine, "glass.tga", 1, 1, 1, 1, "glass.tga");
    int k = 0;
    for (const Placed& p : kParts) {
        if (std::string(p.name) == "#ROOT#") {
            Add(scene.objects, *MakeMarkerObject(p.at.x, p.at.y, p.at.z, 0.05f, p.name, 0, 0));
            continue;
        }
        tObject o = qltest::MakeGrid(p.name, 2, 0);
        MoveObject(o, {p.at.x - 0.5f, p.at.y, p.at.z - 0.25f});
        SetMatrixPosition(o.matrix, p.at);
        for (int j = 0; j < o.faces.count; ++j) {
            tFace& f = o.faces.items[j];
            f.materialIndex = (j + k) % 2;
            f.SetMiscFlag(0, DWORD(0x7FF & (j * 37 + k)));
            f.renderFlags = j % 3 == 0 ? 0x20 : 0;
        }
        ++k;
        Add(scene.objects, o);
        if (p.parent) host.links().push_back({p.name, std::string(p.parent)});
    }
    Add(scene.objects, *MakeMarkerObject(0.5f, 0.25f, -1, 0.1f, "Dummy:LB", 1, 0));
    Add(scene.objects, *MakeMarkerObject(0, 1, -2, 0.05f, "Camera:HO", 1, 0));
    Add(scene.objects, qltest::MakeQuad("Spoiler"));
    tObject off = qltest::MakeQuad("Trunk");
    off.Disable();
    Add(scene.objects, off);
}

const tObject* Find(const tObjectSet& set, const char* name) {
    const int i = set.FindObject(name);
    return i >= 0 ? &set.objects[i] : nullptr;
}

std::string MaterialName(const CDirect3D& engine, int index) {
    const auto* r = engine.materials.Get(index);
    return r ? r->name : "(none)";
}

std::optional<std::string> ParentIn(qltest::FilterHost& host, const std::string& child) {
    for (const auto& l : host.links())
        if (l.child == child) return l.parent;
    return std::string("(no link)");
}

}  // namespace

TEST(RallyRoundTrip, KeepsPositionsUvsMaterialsNamesOrderAndLinks) {
    Files files;
    const std::string path = files.path("rallyn.c3d");
    tObjectSet original;
    std::vector<std::string> originalMaterials;
    Bytes firstImage;
    {
        qltest::FilterHost host("rallytwo.qlf");
        BuildScene(host);
        ASSERT_EQ(host.exportFile(path), 1u);
        EXPECT_TRUE(host.prompts().messages().empty());
        original = host.scene().objects;
        for (const auto& r : host.scene().engine.materials.records) originalMaterials.push_back(r.name);
        firstImage = Inflate(files.read("rallyn.c3d"));
    }
    qltest::FilterHost host("rallytwo.qlf");
    ASSERT_EQ(host.importFile(path), 1u);
    EXPECT_TRUE(host.prompts().messages().empty());
    const tObjectSet& back = host.scene().objects;
    // Parts in the file's order (by parent part, then part), then the markers.
    const std::vector<std::string> order = {"#ROOT#", "Body",     "Hood",      "LWiper",    "LFWhl",
                                            "RFWhl",  "Dummy:LB", "Camera:HO", "Camera:BU", "Camera:RE"};
    ASSERT_EQ(back.count, int(order.size()));
    for (size_t i = 0; i < order.size(); ++i) EXPECT_STREQ(back.objects[i].name, order[i].c_str());

    for (const Placed& p : kParts) {
        SCOPED_TRACE(p.name);
        const tObject* a = Find(original, p.name);
        const tObject* b = Find(back, p.name);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(ParentIn(host, p.name), p.parent ? std::optional<std::string>(p.parent) : std::string("(no link)"));
        if (std::string(p.name) == "#ROOT#") {
            const tPOINT at = GetMatrixPosition(b->matrix);
            EXPECT_FLOAT_EQ(at.y, 0.5f);
            continue;
        }
        ASSERT_EQ(a->faces.count, b->faces.count);
        for (int j = 0; j < a->faces.count; ++j) {
            const tFace &fa = a->faces.items[j], &fb = b->faces.items[j];
            for (int c = 0; c < 3; ++c) {
                const tPOINT pa = a->vertices.items[fa.vertexIndex[c]].position;
                const tPOINT pb = b->vertices.items[fb.vertexIndex[c]].position;
                EXPECT_NEAR(pa.x, pb.x, 1e-5) << "face " << j;
                EXPECT_NEAR(pa.y, pb.y, 1e-5) << "face " << j;
                EXPECT_NEAR(pa.z, pb.z, 1e-5) << "face " << j;
                EXPECT_EQ(fa.u[c], fb.u[c]);
                EXPECT_EQ(fa.v[c], fb.v[c]);
            }
            EXPECT_EQ(originalMaterials.at(size_t(fa.materialIndex)),
                      MaterialName(host.scene().engine, fb.materialIndex));
            // The flag bits come back; bit 8 stands for the render flag 0x20
            // and bit 15 is always set.
            EXPECT_EQ(fb.GetMiscFlag(0), (fa.GetMiscFlag(0) & ~0x100u) | 0x8000u) << "face " << j;
            EXPECT_EQ(fb.renderFlags & 0x20, fa.renderFlags & 0x20) << "face " << j;
        }
    }
    // The markers of the companion file, linked to the root.
    const tObject* dummy = Find(back, "Dummy:LB");
    ASSERT_TRUE(dummy);
    const tPOINT d = GetMatrixPosition(dummy->matrix);
    EXPECT_NEAR(d.x, 0.5f, 1e-4);
    EXPECT_NEAR(d.y, 0.25f, 1e-4);
    EXPECT_NEAR(d.z, -1.0f, 1e-4);
    EXPECT_TRUE(dummy->Hidden());
    EXPECT_EQ(ParentIn(host, "Dummy:LB"), std::string("#ROOT#"));
    EXPECT_EQ(ParentIn(host, "Camera:RE"), std::string("#ROOT#"));

    // Exported again, the model is the same to the byte.
    ASSERT_EQ(host.exportFile(files.path("again.c3d")), 1u);
    EXPECT_EQ(Inflate(files.read("again.c3d")), firstImage);
}

// Every object the export does not write (markers, names that are no
// part's, disabled objects) is disabled and stays so; nothing else changes.
TEST(RallyExport, DisablesEveryObjectItDoesNotWrite) {
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    BuildScene(host);
    tObjectSet& set = host.scene().objects;
    set.objects[set.FindObject("Body")].Disable();
    const auto before = qltest::SnapshotFilterScene(host.scene());
    ASSERT_EQ(host.exportFile(files.path("car.c3d")), 1u);
    for (const char* name : {"Body", "Dummy:LB", "Camera:HO", "Spoiler", "Trunk"})
        EXPECT_TRUE(set.objects[set.FindObject(name)].Disabled()) << name;
    for (const char* name : {"#ROOT#", "LFWhl", "RFWhl", "Hood", "LWiper"})
        EXPECT_FALSE(set.objects[set.FindObject(name)].Disabled()) << name;
    // Enabled again as they were, the scene is the one before the export.
    for (const char* name : {"Dummy:LB", "Camera:HO", "Spoiler"}) set.objects[set.FindObject(name)].Enable();
    EXPECT_EQ(qltest::SnapshotFilterScene(host.scene()), before);
}

// An export that fails changes nothing of the scene.
TEST(RallyExport, FailedExportDisablesNothing) {
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    BuildScene(host);
    const auto before = qltest::SnapshotFilterScene(host.scene());
    EXPECT_EQ(host.exportFile(files.path("no/such/folder/car.c3d")), 0u);
    EXPECT_EQ(qltest::SnapshotFilterScene(host.scene()), before);
}

// A part without faces is written as a mesh without faces, which its import
// leaves out, its children coming back where they were but without a
// parent: the export's one message names it and its children.
TEST(RallyExport, PartWithoutFacesIsNamedWithTheChildrenThatLoseTheirParent) {
    const struct {
        const char* what;
        std::vector<Placed> parts;  // the first without faces
        std::string said;
    } cases[] = {
        {"a body above two wheels",
         {{"Body", "#ROOT#", {0, 0, 0}}, {"LFWhl", "Body", {1, 0.25f, 1.5f}}, {"RFWhl", "Body", {-1, 0.25f, 1.5f}}},
         "the part \"Body\" has no faces: its import leaves it out, and its children \"LFWhl\", \"RFWhl\" come "
         "back without a parent"},
        {"a placed wheel above a hood",
         {{"LFWhl", "#ROOT#", {1, 0.25f, 1.5f}}, {"Hood", "LFWhl", {0, 0, 0}}, {"Body", "#ROOT#", {0, 0, 0}}},
         "the part \"LFWhl\" has no faces: its import leaves it out, and its children \"Hood\" come back without "
         "a parent"},
        {"no children",
         {{"Trunk", "#ROOT#", {0, 0, 0}}, {"Body", "#ROOT#", {0, 0, 0}}},
         "the part \"Trunk\" has no faces: its import leaves it out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Files files;
        tObjectSet original;
        {
            qltest::FilterHost host("rallytwo.qlf");
            auto& scene = host.scene();
            qltest::AddMaterial(scene.engine, "paint.tga", 1, 1, 1, 1, "paint.tga");
            Add(scene.objects, *MakeMarkerObject(0, 0, 0, 0.05f, "#ROOT#", 0, 0));
            for (size_t i = 0; i < c.parts.size(); ++i) {
                const Placed& p = c.parts[i];
                tObject o = i == 0 ? qltest::MakeFaceless(p.name) : qltest::MakeGrid(p.name, 2, 0);
                MoveObject(o, {p.at.x - 0.5f, p.at.y, p.at.z - 0.25f});
                SetMatrixPosition(o.matrix, p.at);
                Add(scene.objects, o);
                host.links().push_back({p.name, std::string(p.parent)});
            }
            ASSERT_EQ(host.exportFile(files.path("car.c3d")), 1u);
            ASSERT_EQ(host.prompts().messages().size(), 1u);
            EXPECT_NE(host.prompts().messages()[0].text.find(c.said), std::string::npos)
                << host.prompts().messages()[0].text;
            original = host.scene().objects;
        }
        qltest::FilterHost host("rallytwo.qlf");
        ASSERT_EQ(host.importFile(files.path("car.c3d")), 1u);
        const tObjectSet& back = host.scene().objects;
        EXPECT_FALSE(Find(back, c.parts[0].name));
        for (size_t i = 1; i < c.parts.size(); ++i) {
            const Placed& p = c.parts[i];
            const tObject* a = Find(original, p.name);
            const tObject* b = Find(back, p.name);
            ASSERT_TRUE(a && b) << p.name;
            const bool orphan = std::string(p.parent) == c.parts[0].name;
            EXPECT_EQ(ParentIn(host, p.name), orphan ? std::string("(no link)") : std::string(p.parent)) << p.name;
            ASSERT_EQ(b->faces.count, a->faces.count) << p.name;
            for (int j = 0; j < a->faces.count; ++j)
                for (int k = 0; k < 3; ++k) {
                    const tPOINT pa = a->vertices.items[a->faces.items[j].vertexIndex[k]].position;
                    const tPOINT pb = b->vertices.items[b->faces.items[j].vertexIndex[k]].position;
                    EXPECT_NEAR(pb.x, pa.x, 1e-5) << p.name;
                    EXPECT_NEAR(pb.y, pa.y, 1e-5) << p.name;
                    EXPECT_NEAR(pb.z, pa.z, 1e-5) << p.name;
                }
        }
    }
}

// A part's translation is stored local to its parent, whichever comes
// first in the file: the reader adds the parent's translation times the
// parent's diagonal.  Here, stored by hand: a root at (0, 0, 1) (Z), a
// right wheel under it at local (X 2, Y 0, Z 1), and a wiper under the wheel
// at local X 1: the wheel's half turn flips the wheel's X for the wiper.
TEST(RallyImport, AddsParentTranslationsTimesTheParentsDiagonal) {
    constexpr int32_t one = 0x10000;
    PartFields root;
    root.child = 396;
    root.name = 0;
    root.translation = {one, 0, 0};
    root.translated = true;
    PartFields wheel;
    wheel.parent = 0;
    wheel.child = 792;
    wheel.mesh = 0;
    wheel.name = 2;
    wheel.diagonal = {-one, one, -one};
    wheel.translation = {one, 0, 2 * one};
    wheel.translated = true;
    PartFields wiper;
    wiper.parent = 396;
    wiper.mesh = 288;
    wiper.name = 22;
    wiper.translation = {0, 0, one};
    wiper.translated = true;
    const Bytes image = Cat({Header(3, 2, 2, 6, 1),
                             PartRecord(root),
                             PartRecord(wheel),
                             PartRecord(wiper),
                             MeshRecord("RFWhl", 0, 3, 0, 1),
                             MeshRecord("LWiper", 3, 3, 1, 1),
                             FaceRecord(0x8100, 0, {0, 1, 2}),
                             FaceRecord(0x8000, 0, {0, 1, 2}),
                             VertexRecord({0, 0, 0.5f}, {1, 0, 0}, 0, 0),
                             VertexRecord({0, 0, 0}, {1, 0, 0}, 1, 0),
                             VertexRecord({0, 1, 0}, {1, 0, 0}, 0, 1),
                             VertexRecord({0, 0, 0.5f}, {1, 0, 0}, 0, 0),
                             VertexRecord({0, 0, 0}, {1, 0, 0}, 1, 0),
                             VertexRecord({0, 1, 0}, {1, 0, 0}, 0, 1),
                             U32(0x4040),
                             U32(0x4040),
                             U32(0x4040),
                             U32(0x4040),
                             U32(0x4040),
                             U32(0x4040),
                             LinksRecord(),
                             LinksRecord(),
                             Gap(),
                             TextureRecord("Texture #0", 0),
                             TextureName("\\Wheel")});
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    WriteGzipFile(files.path("ab.c3d"), image);
    ASSERT_EQ(host.importFile(files.path("ab.c3d")), 1u);
    const tObjectSet& set = host.scene().objects;
    ASSERT_EQ(set.count, 3);  // root, wheel, wiper; the companion file is missing
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(
        host.prompts().messages()[0].text,
        "Error importing/exporting file: can not open an according CIN file.\nPossible caused by: file is missing.");
    const tPOINT wheelAt = GetMatrixPosition(set.objects[1].matrix);
    EXPECT_EQ(wheelAt.x, 2.0f);
    EXPECT_EQ(wheelAt.z, 2.0f);
    const tPOINT wiperAt = GetMatrixPosition(set.objects[2].matrix);
    EXPECT_EQ(wiperAt.x, 1.0f - 2.0f);
    EXPECT_EQ(wiperAt.z, -2.0f);
    // The wheel's vertex (stored X 0.5) is half turned: X -0.5 from the wheel.
    EXPECT_EQ(set.objects[1].vertices.items[0].position.x, 2.0f - 0.5f);
    EXPECT_EQ(set.objects[2].vertices.items[0].position.x, -1.0f + 0.5f);
    EXPECT_STREQ(set.objects[1].name, "RFWhl");
    // Materials: the lower-cased name with ".tga", in the folder named by
    // the model's first five characters.
    ASSERT_EQ(host.scene().engine.materials.count(), 1);
    EXPECT_STREQ(host.scene().engine.materials.records[0].name, "wheel.tga");
}

// Translations and diagonals at the ends of their range, chained: the sums
// stay 32-bit words as the records hold them.
TEST(RallyImport, ExtremeTranslationsStayWords) {
    std::vector<Bytes> parts;
    for (int i = 0; i < 4; ++i) {
        PartFields p;
        p.parent = i == 0 ? -1 : 396 * (i - 1);
        p.mesh = i == 0 ? -1 : 288 * (i - 1);
        p.name = uint8_t(i == 0 ? 0 : 21 + i);
        p.diagonal = {INT32_MAX, INT32_MIN, INT32_MAX};
        p.translation = {INT32_MAX, INT32_MIN, INT32_MAX};
        p.translated = true;
        parts.push_back(PartRecord(p));
    }
    Bytes meshes, faces, vertices;
    for (uint32_t k = 0; k < 3; ++k) {
        meshes = Cat({meshes, MeshRecord("x", k, 1, k, 1)});
        faces = Cat({faces, FaceRecord(0x8000, 0, {0, 0, 0})});
        vertices = Cat({vertices, VertexRecord({1e30f, -1e30f, 3}, {1, 0, 0}, 0, 0)});
    }
    const Bytes image = Cat({Header(4, 3, 3, 3, 1), parts[0], parts[1], parts[2], parts[3], meshes, faces, vertices,
                             U32(0x4040), U32(0x4040), U32(0x4040), LinksRecord(), LinksRecord(), LinksRecord(), Gap(),
                             TextureRecord("Texture #0", 0), TextureName("\\t")});
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    EXPECT_EQ(host.importFile(files.write("e.c3d", image)), 1u);
    EXPECT_EQ(host.scene().objects.count, 4);
}
