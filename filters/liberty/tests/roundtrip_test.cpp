// Scenes written by liberty.qlf and read back by it: positions, normals,
// UVs, materials, names, parent links and frame transforms survive, with the
// harness's link stubs and with the real lineage.qlp taking the links over.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "dravel/math.h"
#include "dravel/state.h"
#include "liberty/rwstream_reader.h"
#include "liberty_fixture.h"
#include "platform/module.h"
#include "sdk/requests.h"
#include "support/filter_sweep.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

using namespace libtest;

namespace {

// System requests take their arguments as integers, so names and out pointers are passed through
// this cast.
uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// An object of `grid` moved into the frame `m` (its vertices in scene
// coordinates, as the scene keeps them).
tObject Placed(const char* name, const tMATRIX& m, int material, DWORD renderFlags = 0) {
    // The matrix is used twice: Transform moves the vertices by it and the assignment records it
    // as the object's frame. The two have to agree, or the mesh would not lie where its frame
    // says.
    tObject o = qltest::MakeGrid(name, 2, material);
    o.Transform(m);
    o.matrix = m;
    // Only faces 0, 3, 6 and so on get the flags, so flags that move to a neighbouring face in the
    // file are noticed.
    for (int i = 0; i < o.faces.count; ++i) o.faces.items[i].renderFlags = i % 3 == 0 ? renderFlags : 0;
    return o;
}

tMATRIX Frame(float angle, tPOINT axis, tPOINT position) {
    tMATRIX m;
    SetRotationMatrix(m, axis, angle);
    SetMatrixPosition(m, position);
    return m;
}

// body (root) > door (turned, moved) > handle (turned again); light, a dummy
// under body; Body::Panel and a nameless part under body.
void BuildTree(qltest::FilterHost& host) {
    CDirect3D& engine = host.scene().engine;
    // Body becomes material 0 and Trim material 1, the indices handed to Placed below. Trim has no
    // texture, which makes it the one that is read back as a matte colour.
    AddMaterial(engine, "Body", 0.8f, 0.4f, 0.2f, 1.0f, "body.tga", "chrome.bmp");
    AddMaterial(engine, "Trim", 0.1f, 0.2f, 0.3f, 1.0f, nullptr, "chrome.bmp");
    tMATRIX identity;
    SetIdentityMatrix(identity);
    const tMATRIX door = Frame(0.5f, tPOINT{0, 1, 0}, tPOINT{1, 0.5f, 2});
    tMATRIX handle;
    // The turn and offset of handle are given relative to door and multiplied with door's matrix,
    // because objects hold their frames in scene coordinates.
    MatrixMultiply(handle, Frame(-0.3f, tPOINT{1, 0, 0}, tPOINT{0.25f, 0, 0}), door);
    tObject objects[] = {Placed("body", identity, 0), Placed("door", door, 1, 0x40), Placed("handle", handle, 0),
                         Placed("Body::Panel", Frame(0.1f, tPOINT{0, 0, 1}, tPOINT{0, 1, 0}), 1),
                         Placed("noname", Frame(0, tPOINT{0, 0, 1}, tPOINT{0, 0, 3}), 0)};
    // Index 4 is "noname", so this line depends on the order of the array above. The flag marks
    // the part as nameless although the scene object still carries a name.
    objects[4].SetFlag(AF_MISC2);
    for (tObject& o : objects) host.scene().objects.AddObject(&o);
    tObject light("light", 0, 0);
    light.SetFlag(AF_MISC1);
    light.matrix = Frame(0.2f, tPOINT{0, 1, 0}, tPOINT{0, 1, 4});
    host.scene().objects.AddObject(&light);
    // Links go by object name and are set once the objects are in the scene. Only body gets no
    // link here, which makes it the root. The first pair spells out its type so that the braced
    // ones after it can take it over.
    for (auto [child, parent] : {std::pair{"door", "body"},
                                 {"handle", "door"},
                                 {"light", "body"},
                                 {"Body::Panel", "body"},
                                 {"noname", "body"}})
        host.requestFunction()(SR_HIER_SET_PARENT, 0, 0, W(child), W(parent));
}

void ExpectNear(const tPOINT& a, const tPOINT& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Vertices are compared through the face corners, not by their index, so a reader may number or
// split vertices differently. The order of faces and of the corners within a face has to stay. A
// differing face count ends this helper only, and the calling test goes on with the next object.
void ExpectSameMesh(const tObject& original, const tObject& read) {
    const std::string name = original.name;
    ASSERT_EQ(read.faces.count, original.faces.count) << name;
    for (int i = 0; i < original.faces.count; ++i) {
        const tFace& a = original.faces.items[i];
        const tFace& b = read.faces.items[i];
        for (int c = 0; c < 3; ++c) {
            const std::string at = name + " face " + std::to_string(i) + " corner " + std::to_string(c);
            ExpectNear(read.vertices.items[b.vertexIndex[c]].position,
                       original.vertices.items[a.vertexIndex[c]].position, at);
            ExpectNear(read.vertices.items[b.vertexIndex[c]].normal, original.vertices.items[a.vertexIndex[c]].normal,
                       at);
            // u has to come back exactly, while v may differ by rounding: the file holds 1 - v, so
            // v goes through a subtraction on the way.
            EXPECT_EQ(b.u[c], a.u[c]) << at;
            EXPECT_FLOAT_EQ(b.v[c], a.v[c]) << at;
        }
        EXPECT_EQ(b.renderFlags, a.renderFlags) << name << " face " << i;
    }
}

// A root is shown as "-". Being a map, the result does not depend on the order of the links, and
// comparing it whole also catches a link too many.
std::map<std::string, std::string> ParentsOf(qltest::FilterHost& host) {
    std::map<std::string, std::string> parents;
    for (const auto& link : host.links()) parents[link.child] = link.parent ? *link.parent : "-";
    return parents;
}

}  // namespace

TEST(LibertyRoundTrip, KeepsMeshesMaterialsNamesLinksAndFrames) {
    Files files;
    tObjectSet original;
    std::vector<std::string> materials;
    for (const bool vc : {false, true}) {
        {
            // The writing host is gone before the reading one is made, so the import can draw on
            // nothing but the file. The objects are copied to original first, since the host's
            // scene ends with it.
            qltest::FilterHost host("liberty.qlf");
            BuildTree(host);
            original = host.scene().objects;
            host.prompts().answerDialog(PressMode(vc ? 1001 : 1000));
            ASSERT_EQ(host.exportFile(files.path("tree.dff")), 3u);
        }
        qltest::FilterHost host("liberty.qlf");
        ASSERT_EQ(host.importFile(files.path("tree.dff")), 1u);
        const tObjectSet& read = host.scene().objects;
        ASSERT_EQ(read.count, original.count);
        for (int i = 0; i < original.count; ++i) {
            const tObject& o = original.objects[i];
            // Objects are looked up by name because the file need not keep the scene's order. The
            // index i belongs to original, where 0 is body.
            const tObject* r = Named(read, o.name);
            ASSERT_NE(r, nullptr) << o.name;
            EXPECT_EQ(r->HasFlag(AF_MISC1), o.HasFlag(AF_MISC1)) << o.name;
            EXPECT_EQ(r->HasFlag(AF_MISC2), o.HasFlag(AF_MISC2)) << o.name;
            // The dummy was made with no vertices and no faces, so there is no mesh to compare.
            if (!o.HasFlag(AF_MISC1)) ExpectSameMesh(o, *r);
            // Frames below the root keep their transforms; the root's is the identity.
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col)
                    EXPECT_NEAR(r->matrix.m[row][col], i == 0 ? float(row == col) : o.matrix.m[row][col], 1e-5f)
                        << o.name << " [" << row << "][" << col << "]";
        }
        EXPECT_TRUE(Named(read, "light")->Hidden());
        EXPECT_EQ(ParentsOf(host), (std::map<std::string, std::string>{{"body", "-"},
                                                                       {"door", "body"},
                                                                       {"handle", "door"},
                                                                       {"light", "body"},
                                                                       {"Body::Panel", "body"},
                                                                       {"noname", "body"}}));
        const tMaterials& m = host.scene().engine.materials;
        // Five meshes come back sharing two materials, under names made from their content instead
        // of "Body" and "Trim". The matte name holds the colour as blue, green, red, each cut to a
        // whole number: 0.3 * 255 = 76.5 gives 4C, 0.2 gives 33 and 0.1 * 255 = 25.5 gives 19.
        ASSERT_EQ(m.count(), 2);
        EXPECT_STREQ(m.records[0].name, "Textured: body.tga ");
        EXPECT_STREQ(m.records[1].name, "Matte: 0x4C3319 ");
        EXPECT_EQ(Named(read, "door")->faces.items[1].materialIndex, 1);
        EXPECT_EQ(Named(read, "handle")->faces.items[1].materialIndex, 0);

        // Written again, the dummy is a frame without geometry.
        host.prompts().answerDialog(PressMode(vc ? 1001 : 1000));
        ASSERT_EQ(host.exportFile(files.path("again.dff")), 3u);
        const rwstream::ReadResult again = rwstream::ReadModelStream(files.read("again.dff"));
        ASSERT_TRUE(again.ok) << again.error;
        // The sixth frame is light's. It has no atomic, which leaves five.
        EXPECT_EQ(again.file.frames.size(), 6u);
        EXPECT_EQ(again.file.atomics.size(), 5u);
        EXPECT_EQ(again.file.mode, vc ? rwstream::Mode::ViceCity : rwstream::Mode::Gta3);
    }
}

TEST(LibertyRoundTrip, DamagedCopiesOfItsFilesAreKeptOrRefusedCleanly) {
    Files files;
    {
        qltest::FilterHost host("liberty.qlf");
        BuildTree(host);
        // A translucent material with both a texture and a reflection map, exported in the Vice
        // City mode, adds a mask and a nested effects texture to the chunks that the sweep
        // damages.
        AddMaterial(host.scene().engine, "Glass", 0.5f, 0.5f, 0.5f, 0.5f, "glass.tga", "env.bmp");
        tObject glass = qltest::MakeQuad("glass", 2, 2);
        host.scene().objects.AddObject(&glass);
        host.prompts().answerDialog(PressMode(1001));
        ASSERT_EQ(host.exportFile(files.path("tree.dff")), 3u);
    }
    // The clump without the padding that follows it.
    const Bytes file = files.read("tree.dff");
    ASSERT_GT(file.size(), 12u);
    // The size is little-endian at offset 4 and leaves out the 12 header bytes. Three of its bytes
    // are read, enough for a clump below 16 MB. With the padding left on, a cut inside it would
    // still hold the whole clump and could not count as damage.
    const Bytes clump(file.begin(), file.begin() + 12 + std::ptrdiff_t(file[4] | file[5] << 8 | file[6] << 16));
    Filter filter;
    const qltest::SweepResult dff = qltest::SweepImport(filter, clump, {.fileName = "sweep.dff", .mutations = 1500});
    EXPECT_TRUE(dff.Clean()) << dff.Report();
    // A prefix keeps what it completed: an eighth and more are still refused.
    EXPECT_GT(dff.refused, dff.runs / 8);
}

TEST(LibertyRoundTrip, DamagedCollisionFilesAreKeptOrRefusedCleanly) {
    Filter filter;
    ColModelSpec a{"ramp", 2, 3, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 7}}, 0};
    ColModelSpec b{"wall", 1, 1, {{0, 0, 0}, {0, 0, 5}, {2, 0, 0}, {2, 0, 5}}, {{0, 1, 2, 1}, {1, 3, 2, 9}}, 0};
    // The first model takes 268 bytes and the second 220, so of the cuts through these 488 bytes
    // the one at 268 leaves a whole file.
    const qltest::SweepResult col =
        qltest::SweepImport(filter, Cat({ColModel(a), ColModel(b)}),
                            // The models follow one another to the end of the file: one cut
                            // where a model ends is a whole file of fewer models.
                            {.fileName = "sweep.col", .mutations = 1500, .cutsMayBeWhole = true});
    EXPECT_TRUE(col.Clean()) << col.Report();
    // A prefix that ends inside the second model keeps the first.
    EXPECT_GT(col.refused, col.runs / 8);
}

// ---- with lineage.qlp ----

namespace {

// The handlers sit in a static because Dispatch is handed over as a plain function pointer and can
// carry no state of its own. They point into the loaded plugin and have to be cleared before it is
// unloaded.
std::map<DWORD, tSystemRequest>& Served() {
    static std::map<DWORD, tSystemRequest> served;
    return served;
}

uintptr_t Dispatch(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    // A code nobody serves answers 0. Looking it up with find keeps such a code from being entered
    // in the map with an empty handler.
    auto it = Served().find(code);
    return it == Served().end() ? 0 : it->second(code, a2, a3, a4, a5);
}

// A nonzero answer means that the child has no link. Otherwise the parent comes back as an
// allocated string that the caller owns, or as null for a root, so the text is copied before it is
// freed.
std::string LineageParent(const char* child) {
    char* parent = nullptr;
    if (Dispatch(SR_HIER_GET_PARENT, 0, 0, W(child), W(&parent)) != 0) return "(no link)";
    const std::string text = parent ? parent : "-";
    std::free(parent);
    return text;
}

}  // namespace

TEST(LibertyWithLineage, ImportedLinksServeTheExportAndTheMultipleExport) {
    std::string error;
    QLModule lineage = platform::loadModule(qltest::builtProgramFolder() + "Plugins/lineage.qlp", error);
    ASSERT_NE(lineage, nullptr) << error;
    auto map = platform::moduleExportAs<tSystemRequestMapProc>(lineage, "SystemRequestMap");
    ASSERT_NE(map, nullptr);
    // Each call of map hands out one handler and puts its request code into code, and a null
    // handler ends the list.
    DWORD code = 0;
    while (tSystemRequest handler = map(&code)) Served()[code] = handler;
    // Dispatch answers 0 for a missing handler, so a request that lineage does not serve would go
    // unnoticed later on. This stops the test here instead.
    ASSERT_TRUE(Served().count(SR_HIER_SET_PARENT) && Served().count(SR_HIER_IS_ANCESTOR));

    Filter filter;
    Files files;
    qltest::ScriptedPrompts prompts;
    tObjectSet scene;
    CDirect3D engine;
    // A frame gives its name, its parent's index and its position relative to that parent. The
    // three atomics cover frames 0 to 2, so exhaust comes in as a frame without geometry.
    const std::string path =
        files.write("car.dff", ModelFile({{FrameNamePayload("car")},
                                          {FrameNamePayload("door"), 0, 1, 0, 0},
                                          {FrameNamePayload("handle"), 1, 0, 1, 0},
                                          {FrameNamePayload("exhaust"), 0, 0, 0, 2}},
                                         {Offset(0), Offset(1), Offset(2)}, {{0, 0}, {1, 1}, {2, 2}}));
    ASSERT_EQ(filter.Import(path, scene, engine, nullptr, &Dispatch), 1u);
    EXPECT_EQ(LineageParent("car"), "-");
    EXPECT_EQ(LineageParent("door"), "car");
    EXPECT_EQ(LineageParent("handle"), "door");
    EXPECT_EQ(LineageParent("exhaust"), "car");

    // The export asks lineage for the parents again.
    prompts.answerDialog(PressMode(1000));
    ASSERT_EQ(filter.Export(files.path("out.dff"), scene, engine, nullptr, &Dispatch), 3u);
    const rwstream::ReadResult out = rwstream::ReadModelStream(files.read("out.dff"));
    ASSERT_TRUE(out.ok) << out.error;
    ASSERT_EQ(out.file.frames.size(), 4u);
    std::vector<std::pair<std::string, int32_t>> frames;
    for (const rwstream::Frame& f : out.file.frames) frames.emplace_back(f.name, f.parent);
    // Parents are indices into the written list, and exhaust now stands before handle. So handle
    // moves from index 2 to 3, and its parent 1 is door.
    EXPECT_EQ(frames,
              (std::vector<std::pair<std::string, int32_t>>{{"car", -1}, {"door", 0}, {"exhaust", 0}, {"handle", 1}}));
    // The position is still relative to door, as in the imported file, although the scene in
    // between holds scene coordinates.
    EXPECT_FLOAT_EQ(out.file.frames[3].position.y, 1.0f);

    // The multiple export takes the subtree under door through lineage.
    const tSystemRequest saved = CurrentState.params.systemRequest;
    CurrentState.params.systemRequest = &Dispatch;
    auto entry = platform::moduleExportAs<DWORD (*)(const char*, tObjectSet*, CDirect3D*)>(
        filter.module(), "MultipleExportGrandTheftAuto3DFF");
    ASSERT_NE(entry, nullptr);
    // The entry is given a name and no folder, and door.dff appears in the current folder. That is
    // why the test moves into its temporary folder for the call and back again after it.
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(files.path(""));
    EXPECT_EQ(entry("door", &scene, &engine), 3u);
    std::filesystem::current_path(cwd);
    CurrentState.params.systemRequest = saved;
    const rwstream::ReadResult door = rwstream::ReadModelStream(files.read("door.dff"));
    ASSERT_TRUE(door.ok) << door.error;
    // Only door and what hangs below it are written: door becomes the root at index 0 and handle
    // its child, while car and exhaust stay out.
    ASSERT_EQ(door.file.frames.size(), 2u);
    EXPECT_EQ(door.file.frames[1].name, "handle");
    EXPECT_EQ(door.file.frames[1].parent, 0);

    // The order matters: the plugin's own unload entry, if it has one, runs while its code is
    // still loaded, then the handlers pointing into that code are dropped, and only then does the
    // module go.
    auto unload = platform::moduleExportAs<DWORD (*)(tProcParams*)>(lineage, "PluginUnload");
    if (unload) unload(&CurrentState.params);
    Served().clear();
    platform::unloadModule(lineage);
}
