// tObject: copies, blocks through the visual table, geometry helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "dravel/math.h"
#include "dravel/object.h"
#include "dravel/vertex_normals.h"
#include "dravel/view.h"
#include "model_scene.h"
#include "support/random_mesh.h"

namespace {

// Fake block procedures that count calls and own a heap allocation, so
// that ASan reports a double release or a leak.
int gCreated = 0, gReleased = 0, gUpdated = 0, gWireCreated = 0, gWireUpdated = 0;
DWORD Create(tObject* o) {
    if (o->renderBlocks) delete[] reinterpret_cast<char*>(o->renderBlocks);
    o->renderBlocks = reinterpret_cast<tRenderBlock*>(new char[16]);
    o->renderBlockCount = 1;
    ++gCreated;
    return 0;
}
DWORD Release(tObject* o) {
    delete[] reinterpret_cast<char*>(o->renderBlocks);
    o->renderBlocks = nullptr;
    o->renderBlockCount = 0;
    ++gReleased;
    return 0;
}
DWORD Update(tObject*) {
    ++gUpdated;
    return 0;
}
DWORD WireCreate(tObject*) {
    ++gWireCreated;
    return 0;
}
DWORD WireUpdate(tObject*) {
    ++gWireUpdated;
    return 0;
}

class ObjectBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = stdVisual;
        stdVisual = {};
        stdVisual.createBlocks = Create;
        stdVisual.releaseBlocks = Release;
        stdVisual.updateBlocks = Update;
        stdVisual.createWire = WireCreate;
        stdVisual.updateWire = WireUpdate;
        gCreated = gReleased = gUpdated = gWireCreated = gWireUpdated = 0;
    }
    void TearDown() override { stdVisual = saved_; }
    qlmVisualUpdaters saved_;
};

TEST_F(ObjectBlocks, RequireFlagsDriveTheDefaultProcedures) {
    {
        tObject o = model::Quad("A", 0);
        EXPECT_EQ(o.requireFlags, RQ_REBUILD);  // new objects ask to be built
        o.DoWhatRequire(RQ_NONE);
        EXPECT_EQ(gCreated, 1);
        EXPECT_EQ(gWireCreated, 1);
        EXPECT_EQ(o.requireFlags, RQ_NONE);
        o.requireFlags = RQ_UPDATE | RQ_REFRESH;
        o.DoWhatRequire(RQ_NONE);
        EXPECT_EQ(gUpdated, 1);
        EXPECT_EQ(gWireUpdated, 0);  // no wire block exists yet: created instead
        EXPECT_EQ(gWireCreated, 2);
        o.DoWhatRequire(RQ_REBUILD);
        EXPECT_EQ(gReleased, 1);
        EXPECT_EQ(gCreated, 2);

        // A copy has no blocks of its own; releasing both is clean.
        tObject copy(o);
        EXPECT_EQ(copy.renderBlocks, nullptr);
        EXPECT_TRUE(HasAny(copy.requireFlags, RQ_REBUILD));
        tObject* heap = o.GetCopy();
        heap->DoWhatRequire(RQ_NONE);
        delete heap;
        EXPECT_EQ(gReleased, 2);
    }
    EXPECT_EQ(gReleased, 3);  // o's blocks freed by its destructor
}

TEST_F(ObjectBlocks, OwnSlotsTakePrecedence) {
    tObject o = model::Quad("A", 0);
    o.visual.updateBlocks = [](tObject*) -> DWORD { return 0; };
    o.DoWhatRequire(RQ_NONE);
    o.DoWhatRequire(RQ_UPDATE);
    EXPECT_EQ(gUpdated, 0);
}

TEST_F(ObjectBlocks, TakeAwayMovesEverything) {
    tObject a = model::Quad("A", 0);
    a.DoWhatRequire(RQ_NONE);
    tObject b;
    b.TakeAway(&a);
    EXPECT_STREQ(b.name, "A");
    EXPECT_EQ(b.faces.count, 2);
    EXPECT_NE(b.renderBlocks, nullptr);
    EXPECT_EQ(a.renderBlocks, nullptr);
    EXPECT_EQ(a.vertices.count, 0);
}

TEST(Object, BoxCentreAndTransform) {
    tObject o = model::Quad("A", 2);
    tPOINT hi, lo;
    o.GetMaxMinPoints(&hi, &lo);
    EXPECT_FLOAT_EQ(hi.x, 3);
    EXPECT_FLOAT_EQ(lo.x, 2);
    tPOINT c = o.GetCenterPoint();
    EXPECT_FLOAT_EQ(c.x, 2.5f);
    EXPECT_FLOAT_EQ(c.y, 0.5f);
    // UnTransform brings the vertices into the local frame (matrix at x = 2).
    tObject local(o);
    local.UnTransform();
    EXPECT_FLOAT_EQ(local.vertices.items[0].position.x, 0.0f);
    local.Transform(local.matrix);
    model::ExpectSameObject(local, o);
    tObject empty;
    empty.GetMaxMinPoints(&hi, &lo);
    EXPECT_FLOAT_EQ(hi.x, 0.0f);
}

TEST(Object, NormalsFromFaces) {
    // The quad's faces run counter-clockwise seen from +z: their outside is -z.
    tObject o = model::Quad("A", 0);
    for (int i = 0; i < 4; ++i) o.vertices.items[i].normal = {0, 0, 0};
    o.vertices.items[1].Mark();
    o.CalculateNormals(1, 0, 0);
    EXPECT_FLOAT_EQ(o.vertices.items[1].normal.z, -1.0f);
    EXPECT_FLOAT_EQ(o.vertices.items[0].normal.z, 0.0f);  // not chosen
    o.UpdateNormals();
    EXPECT_FLOAT_EQ(o.vertices.items[0].normal.z, -1.0f);
    EXPECT_TRUE(o.vertices.items[1].Marked());  // states kept
    EXPECT_FALSE(o.vertices.items[0].Marked());
    o.FlipNormals(0, 0, 1, 1, 1);  // nothing chosen
    EXPECT_FLOAT_EQ(o.vertices.items[0].normal.z, -1.0f);
}

// The sums of every vertex at once are bit for bit those CalculateNormals
// normalises over every vertex, plain and angle weighted, on meshes with
// faces without area, corners outside the table, tiny, huge, infinite and
// NaN positions, except that a sum that is no number may be another NaN;
// UpdateNormals gives CalculateNormals' bits everywhere, NaNs included, and
// keeps the states.
TEST(Object, NormalsOfEveryVertexAtOnceHaveTheBitsOfTheChosenOnes) {
    for (const bool nonFinite : {false, true})
        for (const int weighted : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "non-finite " << nonFinite << ", weighted " << weighted);
            const tObject mesh = qltest::RandomMesh(nonFinite ? 7u : 3u, 3000, 9000, nonFinite);
            tObject plain(mesh), fast(mesh), updated(mesh);
            for (int i = 0; i < plain.vertices.count; ++i) plain.vertices.items[i].flags |= EF_MARKED;
            plain.CalculateNormals(1, 0, weighted);
            for (int i = 0; i < plain.vertices.count; ++i) plain.vertices.items[i].flags = mesh.vertices.items[i].flags;
            SumFaceNormals(fast, weighted);
            int differing = 0, nans = 0;
            for (int i = 0; i < fast.vertices.count; ++i) {
                tPOINT& n = fast.vertices.items[i].normal;
                NormalizeVector(n);
                const tPOINT& e = plain.vertices.items[i].normal;
                const bool nan = std::isnan(e.x) || std::isnan(e.y) || std::isnan(e.z);
                nans += nan;
                differing +=
                    nan ? !(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z)) : std::memcmp(&n, &e, sizeof n) != 0;
            }
            EXPECT_EQ(differing, 0);
            if (nonFinite) {
                EXPECT_GT(nans, 0);  // the case the exception is for
            }
            if (!weighted) {
                updated.UpdateNormals();
                qltest::ExpectSameNormalsBitForBit(plain, updated);
            }
        }
    tObject empty;
    SumFaceNormals(empty, 1);
    EXPECT_EQ(empty.vertices.count, 0);
}

// The Cube tool's cube: its faces run clockwise seen from outside and its
// corners carry normals out of the corner.  Face normals and the normals
// computed from the faces agree with that.
TEST(Object, AClockwiseWoundCubeHasOutwardNormals) {
    static const int kFaces[12][3] = {{0, 4, 1}, {4, 5, 1}, {1, 5, 2}, {5, 6, 2}, {2, 6, 3}, {6, 7, 3},
                                      {3, 7, 0}, {7, 4, 0}, {0, 1, 2}, {2, 3, 0}, {4, 6, 5}, {6, 4, 7}};
    static const float kSigns[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    tObject cube("Cube", 8, 12);
    for (int i = 0; i < 8; ++i)
        cube.vertices.items[i].MakeVertex({kSigns[i][0], kSigns[i][1], kSigns[i][2]}, {0, 0, 0});
    for (int f = 0; f < 12; ++f) cube.faces.items[f].MakeFace(kFaces[f][0], kFaces[f][1], kFaces[f][2]);
    cube.UpdateNormals();
    // Every corner's normal points out of the corner (its faces are not
    // spread evenly, so its components differ).
    for (int i = 0; i < 8; ++i) {
        const tPOINT n = cube.vertices.items[i].normal;
        EXPECT_GT(n.x * kSigns[i][0], 0.1f) << "vertex " << i;
        EXPECT_GT(n.y * kSigns[i][1], 0.1f) << "vertex " << i;
        EXPECT_GT(n.z * kSigns[i][2], 0.1f) << "vertex " << i;
        EXPECT_NEAR(VectLen(n), 1.0f, 1e-5f) << "vertex " << i;
    }
    // Each face's normal is its side's outward axis.
    struct tSide {
        int face;
        tPOINT out;
        int view, opposite;
    };
    for (const tSide& s : {tSide{10, {0, 0, 1}, VM_FRONT, VM_BACK}, tSide{8, {0, 0, -1}, VM_BACK, VM_FRONT},
                           tSide{4, {0, 1, 0}, VM_TOP, VM_BOTTOM}, tSide{0, {0, -1, 0}, VM_BOTTOM, VM_TOP},
                           tSide{2, {1, 0, 0}, VM_RIGHT, VM_LEFT}, tSide{6, {-1, 0, 0}, VM_LEFT, VM_RIGHT}}) {
        const int* c = cube.faces.items[s.face].vertexIndex;
        const tPOINT a = cube.vertices.items[c[0]].position, b = cube.vertices.items[c[1]].position,
                     d = cube.vertices.items[c[2]].position;
        const tPOINT n = GetNormal(a, b, d);
        EXPECT_NEAR(DotProduct(n, s.out), 1.0f, 1e-5f) << "face " << s.face;
    }
}

TEST(Object, UniteAndDeleteVertices) {
    tObject o("W", 6, 2);
    const tPOINT p[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 6; ++i) {
        o.vertices.items[i].MakeVertex(p[i], {0, 0, 1});
        o.vertices.items[i].Select();
    }
    o.faces.items[0].MakeFace(0, 1, 2);
    o.faces.items[1].MakeFace(3, 4, 5);
    EXPECT_EQ(o.UniteVertices(0, 1), 2);
    ASSERT_EQ(o.vertices.count, 4);
    EXPECT_EQ(o.faces.items[1].vertexIndex[0], 0);
    EXPECT_EQ(o.faces.items[1].vertexIndex[1], 2);
    EXPECT_EQ(o.faces.items[1].vertexIndex[2], 3);
    o.DeleteVertex(1);
    EXPECT_EQ(o.vertices.count, 3);
    ASSERT_EQ(o.faces.count, 1);
    EXPECT_EQ(o.faces.items[0].vertexIndex[2], 2);
}

TEST(Object, FaceReorientKeepsUVsWithTheirCorners) {
    tFace f;
    f.MakeFace(1, 2, 3);
    f.u[1] = 0.5f;
    f.Reorient();
    EXPECT_EQ(f.vertexIndex[0], 1);
    EXPECT_EQ(f.vertexIndex[2], 2);
    EXPECT_FLOAT_EQ(f.u[2], 0.5f);
    EXPECT_EQ(tFace().extra, 0xFFFFFFFFu);
}

}  // namespace

namespace {

TEST(Object, TablesAcceptAModulesOwnArray) {
    tObject o = model::Quad("A", 0);
    tNormalVertex* mine = new tNormalVertex[2];
    mine[1].position = {5, 6, 7};
    delete[] o.vertices.items;
    o.vertices.items = mine;
    o.vertices.count = 2;
    EXPECT_EQ(o.vertices.AddVertex({1, 1, 1}, {0, 0, 1}), 2);  // grows instead of overrunning
    EXPECT_FLOAT_EQ(o.vertices.items[1].position.z, 7.0f);
    o.faces.count = 0;  // lowering the count is allowed too
    EXPECT_EQ(o.faces.AddFace(0, 1, 2), 0);
}

TEST(Object, PresetsDecideGenericEdits) {
    tObject o("P");
    EXPECT_TRUE(o.AllowGenericEdit());
    o.visual.presetId = 48;
    EXPECT_FALSE(o.AllowGenericEdit());
    EXPECT_FALSE(o.AllowLowLevelEdit());
    o.SetFlag(AF_PRESET_EDITABLE);
    EXPECT_TRUE(o.AllowGenericEdit());
}

}  // namespace
