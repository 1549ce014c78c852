// The default render-block and wire-block builders and renderers.
#include <gtest/gtest.h>
#include "core/builders/render_blocks.h"
#include "core/builders/wire_block.h"
#include "dravel/state.h"
#include "scene_fixtures.h"

using namespace fx;

namespace {

// The program installs the defaults at start-up; objects built here free
// their blocks through them.
struct InstallDefaults : ::testing::Environment {
    void SetUp() override { InstallDefaultVisualUpdaters(); }
};
// Registration happens during static initialisation, so the environment is in place before the
// test run starts. GoogleTest takes ownership of the object and deletes it, so nothing here may
// free it.
const auto* const kDefaults = ::testing::AddGlobalTestEnvironment(new InstallDefaults);

// GoogleTest makes a new fixture for each test, so the engine and the recorded prompts start
// afresh, while CurrentState is shared by the tests and has to be put back.
class Builders : public ::testing::Test {
protected:
    void SetUp() override {
        // The old pointer is saved before it is replaced. Without the restore in TearDown,
        // CurrentState would keep pointing at an engine that dies with this fixture.
        saved_ = CurrentState.params.engine;
        CurrentState.params.engine = &engine;
        level_ = CurrentState.GetLevel();
    }
    void TearDown() override {
        CurrentState.params.engine = saved_;
        CurrentState.SetLevel(level_);
    }

    platform::ScriptedBackend prompts;
    // Declared after prompts, so it is constructed later and destroyed earlier: the scope never
    // outlives the backend it points to.
    platform::BackendScope scope{&prompts};
    CDirect3D engine;
    CDirect3D* saved_ = nullptr;
    int level_ = 0;
};

// Four vertices, faces (0,1,2) and (0,2,3) with the given materials.
tObject Quad(int m0, int m1) {
    tObject o("quad");
    o.vertices.AddVertex(Vertex(0, 0, 0));
    o.vertices.AddVertex(Vertex(1, 0, 0));
    o.vertices.AddVertex(Vertex(1, 1, 0));
    o.vertices.AddVertex(Vertex(0, 1, 0));
    o.faces.AddFace(Face(0, 1, 2, m0));
    o.faces.AddFace(Face(0, 2, 3, m1));
    return o;
}

TEST_F(Builders, MaterialBlocksFollowFirstUseAndBoundTheirTriangles) {
    tObject o = Quad(3, 1);
    o.vertices.AddVertex(Vertex(9, 9, 9));  // used by no face: outside the block box
    BuildMaterialBlocks(o, tBuildMode::create);
    ASSERT_EQ(o.renderBlockCount, 2);
    // Material 3 comes first because face 0 uses it; sorting by material number would put 1 first.
    EXPECT_EQ(o.renderBlocks[0].material, 3);
    EXPECT_EQ(o.renderBlocks[1].material, 1);
    // Blocks hold three records per face and share none, so four vertices and two faces give 3 + 3
    // records.
    EXPECT_EQ(o.renderBlocks[0].vertexCount, 3);
    EXPECT_EQ(o.renderBlocks[1].vertexCount, 3);
    // The box keeps the object's own x direction, although the records negate x. Counting the
    // unused vertex would make this 9.
    EXPECT_EQ(o.blockMax.x, 1.0f);
    EXPECT_EQ(o.blockMin.x, 0.0f);
    EXPECT_EQ(o.blockMax.z, 0.0f);
}

TEST_F(Builders, VertexRecordNegatesX) {
    tObject o("one");
    o.vertices.AddVertex(Vertex(1, 2, 3, 0, 0, 1));
    o.vertices.AddVertex(Vertex(0, 0, 0));
    o.vertices.AddVertex(Vertex(0, 1, 0));
    tFace f = Face(0, 1, 2);
    f.u[0] = 0.25f;
    f.v[0] = 0.75f;
    o.faces.AddFace(f);
    BuildMaterialBlocks(o, tBuildMode::create);
    ASSERT_EQ(o.renderBlockCount, 1);
    const tBlockVertex& r = o.renderBlocks[0].vertices[0];
    EXPECT_EQ(r.position.x, -1.0f);
    EXPECT_EQ(r.position.y, 2.0f);
    EXPECT_EQ(r.position.z, 3.0f);
    // The normal's x is 0, and negating it gives -0.0f. That compares equal to 0.0f, so only the
    // sign bit shows that the negation took place.
    EXPECT_TRUE(std::signbit(r.normal.x));
    EXPECT_EQ(r.normal.z, 1.0f);
    EXPECT_EQ(r.u, 0.25f);
    EXPECT_EQ(r.v, 0.75f);
    EXPECT_EQ(r.reserved[0], 0u);
    EXPECT_EQ(r.reserved[1], 0u);
}

TEST_F(Builders, SplitBlocksGiveSpecialFacesABlockOfTheirOwn) {
    tObject o = Quad(0, 1);
    o.vertices.AddVertex(Vertex(2, 2, 0));
    tFace special = Face(1, 2, 4, 1);
    special.renderFlags = 2;
    o.faces.AddFace(special);
    tFace flagged = Face(1, 4, 2, 0);
    flagged.renderFlags = 32;
    o.faces.AddFace(flagged);
    BuildSplitBlocks(o, tBuildMode::create);
    // Two materials with two blocks each make four, and the face with renderFlags 2 adds a fifth
    // after them. The face with flag 32 adds none: it goes into block 1, the second block of
    // material 0.
    ASSERT_EQ(o.renderBlockCount, 5);
    EXPECT_EQ(o.renderBlocks[0].flags, 0u);
    EXPECT_EQ(o.renderBlocks[1].flags, 32u);
    EXPECT_EQ(o.renderBlocks[1].vertexCount, 3);
    // The second block of a material exists even when no face falls into it, which keeps the
    // positions of later blocks fixed.
    EXPECT_EQ(o.renderBlocks[3].vertexCount, 0);
    EXPECT_EQ(o.renderBlocks[4].material, 1);
    EXPECT_EQ(o.renderBlocks[4].flags, 2u);
    EXPECT_EQ(o.renderBlocks[4].vertexCount, 3);
    EXPECT_EQ(o.renderBlocks[4].vertices[0].position.x, -1.0f);
}

TEST_F(Builders, HiddenDisabledAndMapperObjectsGetNoSolidBlocks) {
    struct Case {
        const char* name;
        DWORD flags;
    };
    // The third case has no flags set, so its name alone must keep it from getting blocks.
    for (const Case c : {Case{"hidden", EF_HIDDEN}, Case{"disabled", EF_DISABLED}, Case{UV_MAPPER_NAME, 0}}) {
        tObject o = Quad(0, 0);
        o.SetName(c.name);
        o.flags = c.flags;
        BuildMaterialBlocks(o, tBuildMode::create);
        EXPECT_EQ(o.renderBlockCount, 0) << c.name;
        BuildSplitBlocks(o, tBuildMode::create);
        EXPECT_EQ(o.renderBlocks, nullptr) << c.name;
    }
}

TEST_F(Builders, HiddenFacesAndFacesOfHiddenVerticesAreNotDrawn) {
    tObject o = Quad(0, 0);
    o.faces.items[0].Hide();
    o.vertices.AddVertex(Vertex(5, 5, 5));
    o.vertices.items[4].Hide();
    o.faces.AddFace(Face(0, 1, 4));
    o.faces.AddFace(Face(0, 1, 7));  // names no vertex
    BuildMaterialBlocks(o, tBuildMode::create);
    ASSERT_EQ(o.renderBlockCount, 1);
    // Of four faces only (0,2,3) is left: face 0 is hidden, vertex 4 is hidden, and index 7 lies
    // past the five vertices.
    EXPECT_EQ(o.renderBlocks[0].vertexCount, 3);
}

TEST_F(Builders, UpdateRefillsInPlaceAndRebuildsWhenTheFacesOutgrowTheBlocks) {
    tObject o = Quad(0, 0);
    BuildMaterialBlocks(o, tBuildMode::create);
    // Kept to compare addresses: an update that still fits must write into the same array, not
    // allocate another.
    tBlockVertex* kept = o.renderBlocks[0].vertices;
    o.vertices.items[1].position.x = 4;
    BuildMaterialBlocks(o, tBuildMode::update);
    EXPECT_EQ(o.renderBlocks[0].vertices, kept);
    EXPECT_EQ(o.renderBlocks[0].vertices[1].position.x, -4.0f);
    // New faces and a new material: the update makes the blocks anew
    // instead of writing past them.
    for (int i = 0; i < 10; ++i) o.faces.AddFace(Face(1, 2, 3, i % 2 ? 5 : 0));
    BuildMaterialBlocks(o, tBuildMode::update);
    ASSERT_EQ(o.renderBlockCount, 2);
    // The loop adds five faces of material 0 to the quad's two, which makes 7, and five of
    // material 5.
    EXPECT_EQ(o.renderBlocks[0].vertexCount, 3 * 7);
    EXPECT_EQ(o.renderBlocks[1].vertexCount, 3 * 5);
}

TEST_F(Builders, SplitUpdateReportsMissingBlocksAndFacesBeyondThem) {
    tObject o = Quad(0, 0);
    BuildSplitBlocks(o, tBuildMode::update);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "No Render Blocks for update Scene. Save and Exit!");

    BuildSplitBlocks(o, tBuildMode::create);
    ASSERT_EQ(o.renderBlockCount, 2);
    // One material gives blocks 0 and 1. This value asks for a block of its own, which would be
    // index 2, and an update does not add it.
    o.faces.items[1].renderFlags = 7;
    BuildSplitBlocks(o, tBuildMode::update);
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].text,
              "Error: Attempt to write to RenderBlock #2 while there are only 2 blocks available!\n\tSave and Exit!");
    // Face 0 was written before face 1 failed, so its three records remain.
    EXPECT_EQ(o.renderBlocks[0].vertexCount, 3);  // what was filled so far stays
}

TEST_F(Builders, WireGroupsByLevel) {
    tObject o = Quad(0, 0);
    tFace& f = o.faces.items[0];  // corners 0, 1, 2
    struct Case {
        const char* what;
        int level;
        std::vector<int> selected, marked, disabled;
        DWORD faceFlags;
        int group;
    };
    // At vertex level one flagged corner is enough, and flags on different corners combine. At
    // edge level both ends of an edge must carry the flag: with 0 and 1 selected and 1 and 2
    // marked, two different edges qualify and marked wins; only the same edge having both gives
    // the combined group. The value -1 means the face belongs to no group.
    const Case cases[] = {
        {"face selected", LV_FACES, {}, {}, {}, EF_SELECTED, WG_SELECTED},
        {"face both", LV_FACES, {}, {}, {}, EF_SELECTED | EF_MARKED, WG_SELECTED_MARKED},
        {"face disabled wins", LV_FACES, {}, {}, {}, EF_DISABLED | EF_SELECTED, WG_DISABLED},
        {"vertex selected and another marked", LV_VERTICES, {0}, {2}, {}, 0, WG_SELECTED_MARKED},
        {"vertex marked", LV_VERTICES, {}, {1}, {}, 0, WG_MARKED},
        {"vertex disabled", LV_VERTICES, {0}, {}, {1}, 0, WG_DISABLED},
        {"edge selected, edge marked", LV_EDGES, {0, 1}, {1, 2}, {}, 0, WG_MARKED},
        {"edge selected", LV_EDGES, {0, 1}, {2}, {}, 0, WG_SELECTED},
        {"edge both", LV_EDGES, {0, 1}, {0, 1}, {}, 0, WG_SELECTED_MARKED},
        {"no edge from one vertex", LV_EDGES, {0}, {}, {0}, 0, WG_PLAIN},
        {"no faces at level none", LV_NONE, {}, {}, {}, 0, -1},
    };
    for (const Case& c : cases) {
        // All cases share one object, so flags left by the previous case must be cleared first.
        for (int i = 0; i < o.vertices.count; ++i) o.vertices.items[i].flags = 0;
        for (int i : c.selected) o.vertices.items[i].Select();
        for (int i : c.marked) o.vertices.items[i].Mark();
        for (int i : c.disabled) o.vertices.items[i].Disable();
        f.flags = c.faceFlags;
        EXPECT_EQ(WireGroupOf(o, f, c.level), c.group) << c.what;
    }
}

TEST_F(Builders, DisabledObjectKeepsAWireBlockWithItsFacesDisabled) {
    tObject o = Quad(0, 0);
    o.Disable();
    tBlockBuildSettings s;
    s.level = LV_OBJECTS;
    BuildWireBlock(o, tBuildMode::create, s);
    ASSERT_EQ(o.wireBlockCount, 1);
    // Neither face is disabled itself; the object's state puts both in this group. Solid blocks
    // differ: a disabled object gets none.
    EXPECT_EQ(o.wireBlocks[0].faceCount[WG_DISABLED], 2);
    EXPECT_EQ(o.wireBlocks[0].faceCount[WG_PLAIN], 0);
    o.Hide();
    BuildWireBlock(o, tBuildMode::create, s);
    // The object is now both disabled and hidden, and hidden decides: the earlier block goes and
    // none replaces it.
    EXPECT_EQ(o.wireBlockCount, 0);
}

TEST_F(Builders, WireGroupsLieInOrderAndMarkersFollowTheLevel) {
    tObject o = Quad(0, 0);
    // Markers are built only for a marked object, as the UnMark step at the end shows.
    o.Mark();
    o.faces.items[0].Select();  // face 0 selected, face 1 plain
    tBlockBuildSettings s;
    s.level = LV_FACES;
    s.pointMarks = 0x80000000;
    BuildWireBlock(o, tBuildMode::create, s);
    tWireBlock& w = o.wireBlocks[0];
    EXPECT_EQ(w.faceCount[WG_PLAIN], 1);
    EXPECT_EQ(w.faceCount[WG_SELECTED], 1);
    // Plain group first: face 1 (0, 2, 3) then face 0 (0, 1, 2).
    EXPECT_EQ(w.triangles[2].position.y, 1.0f);
    // Index 4 is the second corner of the second triangle: vertex 1 of face 0, at x = 1, negated.
    EXPECT_EQ(w.triangles[4].position.x, -1.0f);
    ASSERT_EQ(w.pointCount, 2);
    // Each face has a point at its centre. Face 0 has corner x values 0, 1 and 1, so the result is
    // -2/3. Points follow face order, not group order: face 1, first among the triangles, would
    // give -1/3.
    EXPECT_FLOAT_EQ(w.points[0].position.x, -2.0f * 0.33333334f);
    EXPECT_EQ(w.lineCount, 0);

    // Vertex level with normal lines: lines for marked vertices, points for
    // every vertex that is not disabled.
    s.level = LV_VERTICES;
    s.normalMarks = 0x40000000;
    o.vertices.items[1].Mark();
    o.vertices.items[3].Disable();
    BuildWireBlock(o, tBuildMode::create, s);
    tWireBlock& v = o.wireBlocks[0];
    EXPECT_EQ(v.pointCount, 3);
    // lineCount counts lines, while the array holds two ends for each, so this single line fills
    // lines[0] and lines[1].
    ASSERT_EQ(v.lineCount, 1);
    EXPECT_EQ(v.lines[0].position.x, -1.0f);
    EXPECT_EQ(v.lines[1].position.z, 1.0f);  // position plus normal
    // Not marked: no markers at all.
    o.UnMark();
    BuildWireBlock(o, tBuildMode::update, s);
    EXPECT_EQ(o.wireBlocks[0].pointCount, 0);
    EXPECT_EQ(o.wireBlocks[0].lineCount, 0);
}

TEST_F(Builders, EngineFlagChoosesTheSolidLayout) {
    tObject o = Quad(0, 0);
    engine.deviceFlags |= ENG_MATERIAL_BLOCKS;
    // The call takes no engine; the flag is set on the one the fixture placed in CurrentState. One
    // material gives one block with the flag and a pair without it, and the second call replaces
    // the first call's blocks.
    CreateRenderBlocks(&o);
    EXPECT_EQ(o.renderBlockCount, 1);
    engine.deviceFlags &= ~ENG_MATERIAL_BLOCKS;
    CreateRenderBlocks(&o);
    EXPECT_EQ(o.renderBlockCount, 2);
    ReleaseRenderBlocks(&o);
    EXPECT_EQ(o.renderBlocks, nullptr);
}

TEST_F(Builders, RenderersAnswerTheirIdentityForNullArguments) {
    EXPECT_EQ(DrawSolidBlocks(nullptr, nullptr), 1u);
    EXPECT_EQ(Draw3DWireBlocks(nullptr, nullptr), 1u);
    EXPECT_EQ(DrawViewWireBlocks(nullptr, nullptr), 1u);
    tObject o = Quad(0, 0);
    qlmViewDescriptor view{};
    // This object has no blocks built, and the answer is 0 instead of the 1 given for null
    // arguments.
    EXPECT_EQ(DrawSolidBlocks(&o, &view), 0u);
    EXPECT_EQ(DrawViewWireBlocks(&o, &view), 0u);
}

DWORD PluginBuilder(tObject*) { return 0; }

TEST_F(Builders, InstallKeepsSlotsAPluginFilled) {
    // The table is global and other tests free their blocks through it, so it is copied here and
    // restored before the first expectation is checked.
    const qlmVisualUpdaters saved = stdVisual;
    stdVisual = {};
    stdVisual.createBlocks = &PluginBuilder;
    stdVisual.presetId = 77;
    stdVisual.prePass = 3;
    InstallDefaultVisualUpdaters();
    const qlmVisualUpdaters installed = stdVisual;
    stdVisual = saved;
    EXPECT_EQ(installed.createBlocks, &PluginBuilder);
    EXPECT_EQ(installed.releaseBlocks, &ReleaseRenderBlocks);
    EXPECT_EQ(installed.updateBlocks, &UpdateRenderBlocks);
    EXPECT_EQ(installed.releaseWire, &ReleaseWireBlocks);
    EXPECT_EQ(installed.createWire, &CreateWireBlocks);
    EXPECT_EQ(installed.updateWire, &UpdateWireBlocks);
    EXPECT_EQ(installed.render, &DrawSolidBlocks);
    // Both main slots share the solid renderer; the wire renderers sit in the two post slots.
    EXPECT_EQ(installed.renderWire, &DrawSolidBlocks);
    EXPECT_EQ(installed.renderPost, &Draw3DWireBlocks);
    EXPECT_EQ(installed.renderWirePost, &DrawViewWireBlocks);
    EXPECT_EQ(installed.presetId, 77u);
    EXPECT_EQ(installed.prePass, 3);
}

}  // namespace
