// The Auto Vertex Uniter: its groups against the plain pairwise rule, the
// runs with every answer of the question, its settings in the profile, its
// dialog, and the resident run after a left-button release.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bendwork/logic/dialogs.h"
#include "bendwork/logic/uniter.h"
#include "bendwork_fixture.h"
#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "platform/profile.h"
#include "sdk/eventlists.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/qt_app.h"
#include "support/temp_folders.h"

namespace {

using bendwork::tUniterSettings;
using bwtest::Near;

// The grouping rule written out pair by pair: vertex j joins the first
// record k <= j it matches; hidden and disabled vertices neither join nor
// anchor.
bendwork::tUniterGroups Pairwise(const tVertexTable& t, float distance, float angle) {
    bendwork::tUniterGroups g;
    const int n = t.count;
    g.group.resize(n);
    g.members.assign(n, 0);
    auto visible = [&](int i) { return !t.items[i].Hidden() && !t.items[i].Disabled(); };
    for (int j = 0; j < n; ++j) {
        // The starting value, and the final one for a vertex that joins nothing: its own index,
        // with members left at 0. Hidden and disabled vertices leave the loop with it.
        g.group[j] = j;
        if (!visible(j)) continue;
        // The loop runs up to j itself, so a visible vertex normally matches its own record and
        // counts as a member of its own group; a lone vertex then has members 1.
        for (int k = 0; k <= j; ++k) {
            if (!visible(k)) continue;
            if (bendwork::MatchUniterRecord(t.items[k].position, t.items[k].normal, t.items[j].position,
                                            t.items[j].normal, distance, angle)) {
                // Record k may itself have joined an earlier vertex; the link is not followed
                // further. At distance 0.01 with x = 0, 0.008 and 0.016 and equal normals, vertex
                // 1 joins 0, vertex 2 is too far from 0 and joins 1, and members becomes {2, 1,
                // 0}.
                g.group[j] = k;
                ++g.members[k];
                // Stopping here keeps the first match; without it the last match would win and the
                // vertex would be counted more than once.
                break;
            }
        }
    }
    return g;
}

TEST(UniterGroups, GridEqualsThePairwiseRuleOnRandomPoints) {
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        tVertexTable t;
        const int clusters = 1 + int(rng() % 30);
        // Points sit within 0.01 of a centre on each axis, about the size of the distances tried
        // below, so that some neighbours match and some do not.
        std::uniform_real_distribution<float> where(-2, 2), jitter(-0.01f, 0.01f), tilt(-0.3f, 0.3f);
        std::vector<tPOINT> centres;
        for (int c = 0; c < clusters; ++c) centres.push_back({where(rng), where(rng), where(rng)});
        const int n = 50 + int(rng() % 400);
        for (int i = 0; i < n; ++i) {
            const tPOINT c = centres[rng() % centres.size()];
            tNormalVertex v;
            v.position = {c.x + jitter(rng), c.y + jitter(rng), c.z + jitter(rng)};
            v.normal = {tilt(rng), tilt(rng), rng() % 5 == 0 ? -1.0f : 1.0f};
            if (rng() % 10 == 0) v.Hide();
            if (rng() % 13 == 0) v.Disable();
            t.AddVertex(v);
        }
        // The distance runs from 0.001 to 0.029 and the angle from 0 to 30 degrees. Their cycles
        // of 8 and 7 rounds share no factor, so no pair comes twice in 40 rounds.
        const float distance = 0.001f + 0.004f * float(round % 8);
        const float angle = float(5 * (round % 7));
        const bendwork::tUniterGroups grid = bendwork::FindUniterGroups(t, distance, angle);
        const bendwork::tUniterGroups plain = Pairwise(t, distance, angle);
        EXPECT_EQ(grid.group, plain.group) << "round " << round;
        EXPECT_EQ(grid.members, plain.members) << "round " << round;
    }
}

TEST(UniterGroups, HiddenVerticesNeverAnchorAndStrangeInputMatchesNothing) {
    tVertexTable t;
    t.AddVertex(tPOINT{0, 0, 0}, tPOINT{0, 0, 1});
    t.items[0].Hide();
    // Vertices 1 and 2 both lie within 0.01 of the hidden vertex 0, yet 1 becomes the anchor.
    t.AddVertex(tPOINT{0, 0, 0.001f}, tPOINT{0, 0, 1});
    t.AddVertex(tPOINT{0, 0, 0.002f}, tPOINT{0, 0, 1});
    // Ordered comparisons with NaN are false, and infinity minus infinity is NaN, so these three
    // do not match even their own records; 4 and 5 hold the same position and still stay apart.
    t.AddVertex(tPOINT{NAN, 0, 0}, tPOINT{0, 0, 1});
    t.AddVertex(tPOINT{INFINITY, 0, 0}, tPOINT{0, 0, 1});
    t.AddVertex(tPOINT{INFINITY, 0, 0}, tPOINT{0, 0, 1});
    const bendwork::tUniterGroups g = bendwork::FindUniterGroups(t, 0.01f, 15);
    EXPECT_EQ(g.group, (std::vector<int>{0, 1, 1, 3, 4, 5}));
    EXPECT_EQ(g.members, (std::vector<int>{0, 2, 0, 0, 0, 0}));
    // At distance 0 a vertex is not matched by its own record either, hence zeros where 1 would
    // otherwise stand.
    EXPECT_EQ(bendwork::FindUniterGroups(t, 0, 15).members, std::vector<int>(6, 0));
}

// The distance reads as the status bar's coordinates do on a German
// desktop: "0.005", not "0,005".
TEST(UniterDialogText, TheDistanceShowsInTheCLocalesFormOnAGermanDesktop) {
    // Copied into a string, because the next setlocale call may overwrite the text the returned
    // pointer shows.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    const std::string label = bendwork::DistanceLabel(0.005f, "m");
    // Restored before the check, so the German format is not carried into the tests that follow.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(label, "0.005 m");
}

TEST(UniterSettingsTest, ThresholdsUnitsAndProfileRanges) {
    tUniterSettings s;
    s.radius = 5;
    // The two values fit 0.0001 + radius * 0.000999: radius 5 gives 0.0001 + 0.004995 = 0.005095.
    // Radius 0 still leaves a small distance and so can unite.
    EXPECT_NEAR(s.DistanceThreshold(), 0.005095f, 1e-7f);
    s.radius = 0;
    EXPECT_NEAR(s.DistanceThreshold(), 0.0001f, 1e-9f);
    const float savedFactor = Global.unitFactor;
    Global.unitFactor = 2;
    // The length is divided by the unit factor: 0.5 / 2 = 0.25. A factor that cannot be used,
    // being zero, negative, NaN or infinite, counts as 1.
    EXPECT_FLOAT_EQ(bendwork::SceneLength(0.5f), 0.25f);
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
        Global.unitFactor = bad;
        EXPECT_FLOAT_EQ(bendwork::SceneLength(0.5f), 0.5f);
    }
    Global.unitFactor = savedFactor;

    qltest::TempProfile temp;
    EXPECT_EQ(bendwork::ReadUniterSettings(temp.profile()).radius, 5);  // defaults
    EXPECT_EQ(bendwork::ReadUniterSettings(temp.profile()).angle, 15);
    // Numbers out of range are pulled to the nearest limit, 500 to 100 and -3 to 0, whereas a
    // switch holding 2 is read as off.
    temp.profile().WriteProfileInt(bendwork::kUniterSection, "Radius", 500);
    temp.profile().WriteProfileInt(bendwork::kUniterSection, "Angle", -3);
    temp.profile().WriteProfileInt(bendwork::kUniterSection, "Surpress", 2);
    temp.profile().WriteProfileInt(bendwork::kUniterSection, "Calculate", 1);
    const tUniterSettings r = bendwork::ReadUniterSettings(temp.profile());
    EXPECT_EQ(r.radius, 100);
    EXPECT_EQ(r.angle, 0);
    EXPECT_FALSE(r.surpress);
    EXPECT_TRUE(r.calculate);
}

// ---- runs ----

class UniterRun : public bwtest::BendworkTest {
protected:
    UniterRun() {
        settings.radius = 5;  // 0.005095
        settings.angle = 15;
        SetLevel(LV_VERTICES);
    }
    // Three groups: {0, 1, 2} around the origin, {3, 4} at x = 1, and 5 alone;
    // a face over each group.
    int AddClusters() {
        tObject o("clusters");
        // The limit is 0.005095: vertices 1 and 2 are 0.001 and 0.002 from vertex 0, and 4 is
        // 0.001 from 3. Vertex 5 is about 1 away from its nearest neighbour and stays alone.
        const tPOINT pts[] = {{0, 0, 0}, {0.001f, 0, 0}, {0, 0.002f, 0}, {1, 0, 0}, {1, 0.001f, 0}, {2, 0, 0}};
        for (const tPOINT& p : pts) o.vertices.AddVertex(p, tPOINT{0, 0, 1});
        // Each vertex carries its own number, so a test can tell whose data a united vertex ended
        // up with.
        for (int k = 0; k < 6; ++k) o.vertices.items[k].miscFlags[0] = 100 + k;
        o.vertices.items[1].normal = {0.05f, 0, 1};
        o.vertices.items[2].SetFlag(AF_MISC2);
        tFace f;
        f.MakeFace(0, 1, 2);
        o.faces.Add(f);
        f.MakeFace(3, 4, 5);
        o.faces.Add(f);
        const int i = Add(o);
        Obj(i).Mark();
        return i;
    }
    DWORD Run(std::vector<int> answers) {
        asked = 0;
        // The answers are handed out in order, and 2, Yes, stands in once they run out; asked
        // moves on with each scripted answer given.
        return bendwork::PerformUniting(&scene.Params(), settings, [this, answers](const char* text) {
            EXPECT_STREQ(text, bendwork::kUniteQuestion);
            return asked < int(answers.size()) ? answers[asked++] : 2;
        });
    }
    tUniterSettings settings;
    int asked = 0;
};

TEST_F(UniterRun, YesUnitesAtTheFirstVertexWithTheLastMembersData) {
    const int i = AddClusters();
    EXPECT_EQ(Run({2, 2}), PR_SELECTION_CHANGED);
    EXPECT_EQ(asked, 2);
    const tVertexTable& t = Obj(i).vertices;
    ASSERT_EQ(t.count, 3);
    EXPECT_TRUE(Near({0, 0, 0}, t.items[0].position, 0));
    EXPECT_TRUE(Near({0, 0, 1}, t.items[0].normal, 0));  // the first vertex's normal
    EXPECT_EQ(t.items[0].miscFlags[0], 102u);            // the last member's data
    EXPECT_TRUE(t.items[0].HasFlag(AF_MISC2));
    EXPECT_EQ(t.items[1].miscFlags[0], 104u);
    EXPECT_TRUE(Near({1, 0, 0}, t.items[1].position, 0));
    EXPECT_EQ(t.items[2].miscFlags[0], 105u);
    // Faces keep three corners, now on one vertex.
    EXPECT_EQ(Obj(i).faces.count, 2);
    const int* c = Obj(i).faces.items[0].vertexIndex;
    // The corners are renumbered with the vertices: 0, 1 and 2 become 0, then 3 and 4 become 1,
    // and 5 becomes 2.
    EXPECT_TRUE(c[0] == 0 && c[1] == 0 && c[2] == 0);
    c = Obj(i).faces.items[1].vertexIndex;
    EXPECT_TRUE(c[0] == 1 && c[1] == 1 && c[2] == 2);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), bendwork::kUniteUndoName);
    EXPECT_EQ(t.CountHasFlag(0, 1, 0, 0), 0);  // the selection shown is gone
}

TEST_F(UniterRun, AnswersOfTheQuestion) {
    // Declining the first group keeps its 3 vertices and unites the pair, so 3 + 1 + 1 = 5 remain.
    // Disabling it gives the same count but flags those 3. IDCANCEL has the value 2 in the Windows
    // headers, the same number as Yes.
    struct {
        std::vector<int> answers;
        int asked;
        int vertices;
        DWORD result;
        int disabled;
    } cases[] = {
        {{1}, 1, 3, PR_SELECTION_CHANGED, 0},                   // Yes to all: one question
        {{3, 2}, 2, 5, PR_SELECTION_CHANGED, 0},                // the first group declined
        {{3, 3}, 2, 6, PR_SELECTION_CHANGED, 0},                // every group declined
        {{2, 4}, 2, 6, PR_SELECTION_CHANGED | PR_REBUILD, 0},   // No to all undoes the Yes
        {{8, 2}, 2, 5, PR_SELECTION_CHANGED, 3},                // the first group disabled
        {{IDCANCEL, IDCANCEL}, 2, 3, PR_SELECTION_CHANGED, 0},  // closing is Yes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first answer " << c.answers[0]);
        // Each case starts from an empty scene, as the undo count checked at the end must come
        // from this run alone.
        scene.Reset();
        const int i = AddClusters();
        const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
        EXPECT_EQ(Run(c.answers), c.result);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(Obj(i).vertices.count, c.vertices);
        EXPECT_EQ(Obj(i).vertices.CountHasFlag(0, 0, 1, 0), c.disabled);
        EXPECT_EQ(Obj(i).vertices.CountHasFlag(0, 1, 0, 0), 0);
        if (c.vertices == 6 && c.disabled == 0) {
            EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
        }
        // Fewer than 6 vertices means something was united, and just then an entry is kept;
        // declining or undoing everything leaves none.
        EXPECT_EQ(scene.UndoStack()->UndoCount(), c.vertices < 6 ? 1 : 0);
    }
}

TEST_F(UniterRun, UndoAfterDisablingOneGroupAndUnitingAnotherKeepsTheGroupDisabled) {
    const int i = AddClusters();
    Obj(i).vertices.items[5].Select();  // the user's own selection comes back too
    EXPECT_EQ(Run({8, 2}), PR_SELECTION_CHANGED);
    ASSERT_EQ(Obj(i).vertices.count, 5);
    ASSERT_STREQ(scene.UndoStack()->GetUndoName(), bendwork::kUniteUndoName);
    scene.UndoStack()->PerformUndo(&scene.Params());
    const tVertexTable& t = Obj(i).vertices;
    ASSERT_EQ(t.count, 6);
    // The undo takes back the uniting, yet the first three vertices stay disabled: the answer 8
    // outlives the entry.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(t.items[k].Disabled(), k < 3) << "vertex " << k;
    EXPECT_TRUE(t.items[5].Selected());
    // Vertex 5 is the one selected vertex; the selection that showed a group during the question
    // must not come back with the undo.
    EXPECT_EQ(t.CountHasFlag(0, 1, 0, 0), 1);
}

TEST_F(UniterRun, EdgeCasesOfTheLimits) {
    // Angle 0: not even a vertex's own record matches.
    settings.angle = 0;
    int i = AddClusters();
    // Finding no group adds PR_REBUILD, which tells this outcome from a run whose groups were
    // declined one by one.
    EXPECT_EQ(Run({}), PR_SELECTION_CHANGED | PR_REBUILD);
    EXPECT_EQ(asked, 0);
    // Opposite normals at one point never unite, even at 180 degrees.
    scene.Reset();
    settings.angle = 180;
    i = Add(bwtest::MakeGrid("pair", 1, 1, 1, 2));
    Obj(i).Mark();
    Obj(i).vertices.items[1].position = Obj(i).vertices.items[0].position;
    Obj(i).vertices.items[1].normal = {0, 0, -1};
    EXPECT_EQ(Run({}), PR_SELECTION_CHANGED | PR_REBUILD);
    // Radius 0 is 0.0001 before the unit factor: 0.00005 apart unites.
    scene.Reset();
    settings.angle = 15;
    settings.radius = 0;
    i = Add(bwtest::MakeGrid("near", 1, 1, 1, 2));
    Obj(i).Mark();
    // Half the limit of 0.0001 away, so the pair unites and the 4 vertices of the one-cell grid
    // become 3.
    Obj(i).vertices.items[1].position = {0.00005f, 0, 0};
    EXPECT_EQ(Run({2}), PR_SELECTION_CHANGED);
    EXPECT_EQ(Obj(i).vertices.count, 3);
    // Everything hidden or disabled: no group.
    scene.Reset();
    settings.radius = 5;
    i = AddClusters();
    Obj(i).vertices.HideAll();
    EXPECT_EQ(Run({}), PR_SELECTION_CHANGED | PR_REBUILD);
    // Object level: the run does not start.
    SetLevel(LV_OBJECTS);
    EXPECT_EQ(Run({}), 0u);
}

TEST_F(UniterRun, SurpressedRunAsksNothingAndUndoRestoresTheBytes) {
    settings.surpress = true;
    settings.calculate = true;
    const int i = AddClusters();
    Obj(i).vertices.items[4].Select();
    const DWORD mode = CurrentState.GetMode();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    EXPECT_EQ(Run({}), PR_SELECTION_CHANGED);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(CurrentState.GetMode(), mode);
    EXPECT_EQ(Obj(i).vertices.count, 3);
    EXPECT_TRUE(host.CallsTo(SR_UPDATE).empty());
    scene.UndoStack()->PerformUndo(&scene.Params());
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
}

TEST_F(UniterRun, UnitFactorScalesTheDistance) {
    const float saved = Global.unitFactor;
    Global.unitFactor = 0.1f;  // 0.005095 display units = 0.05095 scene units
    const int i = Add(bwtest::MakeGrid("far", 1, 1, 1, 2));
    Obj(i).Mark();
    // A gap of 0.04 lies inside 0.05095 but far outside 0.005095, so the pair unites with the
    // factor 0.1 and not with 1.
    Obj(i).vertices.items[1].position = {0.04f, 0, 0};
    EXPECT_EQ(Run({2}), PR_SELECTION_CHANGED);
    EXPECT_EQ(Obj(i).vertices.count, 3);
    Global.unitFactor = 0;  // taken as 1: 0.04 is too far now
    scene.Reset();
    const int k = Add(bwtest::MakeGrid("far", 1, 1, 1, 2));
    Obj(k).Mark();
    Obj(k).vertices.items[1].position = {0.04f, 0, 0};
    EXPECT_EQ(Run({2}), PR_SELECTION_CHANGED | PR_REBUILD);
    Global.unitFactor = saved;
}

// ---- through the plug-in ----

class UniterPlugin : public bwtest::BendworkTest {
protected:
    void SetUp() override {
        qltest::EnsureQtApp();
        scene.Params().app = this;  // any application object
        procs = {};
    }
    void TearDown() override {
        // Runs after each test, so that a uniter left resident does not stay in the scene's event
        // list. The resident-setting test has already unloaded by then, so a second unload must be
        // accepted.
        bwtest::Export<tProcedure>("AutoVertexUniterUnload")(&scene.Params());
        scene.Params().app = nullptr;
    }
    DWORD Load() { return bwtest::Export<tProcedure>("AutoVertexUniterOnLoad")(&scene.Params()); }
    // Find gives a position, negative when the name is not in the list; the left-release list is
    // where the resident uniter waits.
    bool Registered() { return scene.Lists()->GetList(EL_LBUTTONUP)->Find(bendwork::kUniterProcName) >= 0; }
    void Write(const char* name, int value) { temp.profile().WriteProfileInt(bendwork::kUniterSection, name, value); }
    qltest::TempProfile temp;
};

TEST_F(UniterPlugin, ResidentSettingRegistersAndUnloadWritesBack) {
    EXPECT_EQ(Load(), PR_MENU_ENABLED);
    EXPECT_FALSE(Registered());
    Write("Resident", 1);
    Write("Radius", 300);
    temp.profile().Flush();
    EXPECT_EQ(Load(), PR_MENU_ENABLED);
    EXPECT_TRUE(Registered());
    bwtest::Export<tProcedure>("AutoVertexUniterUnload")(&scene.Params());
    EXPECT_FALSE(Registered());
    // A second Profile on the same path reads what is in the file and not what temp holds in
    // memory. The 300 comes back as 100, so the unload writes the limited value; -1 would mean a
    // missing entry.
    platform::Profile reread(temp.path());
    EXPECT_EQ(reread.GetProfileInt(bendwork::kUniterSection, "Radius", -1), 100);
    EXPECT_EQ(reread.GetProfileInt(bendwork::kUniterSection, "Resident", -1), 1);
    EXPECT_EQ(bwtest::Export<tProcedure>("AutoVertexUniterOnLoad")(nullptr), PR_MENU_ENABLED);
}

TEST_F(UniterPlugin, ResidentRunAfterALeftReleaseAsksOnlyOutsideDispatch) {
    Write("Resident", 1);
    temp.profile().Flush();
    Load();
    SetLevel(LV_VERTICES);
    tObject o("pair");
    o.vertices.AddVertex(tPOINT{0, 0, 0}, tPOINT{0, 0, 1});
    o.vertices.AddVertex(tPOINT{0.001f, 0, 0}, tPOINT{0, 0, 1});
    o.vertices.AddVertex(tPOINT{1, 1, 0}, tPOINT{0, 0, 1});
    tFace f;
    f.MakeFace(0, 1, 2);
    o.faces.Add(f);
    const int i = Add(o);
    Obj(i).Mark();
    qltest::ViewDriver view(scene, qltest::FrontView());
    int askedDuringDispatch = -1;
    // The answer is queued before the release, since the question comes up later from inside
    // processEvents.
    prompts.answerDialog({bendwork::kQuestionDialog, 2, [&](QObject*) { return 2; }});
    view.Release(qltest::Left, 300, 250);
    // Counted right after the release returns: the resident run must put its question off, as a
    // modal dialog inside mouse dispatch would run a nested event loop.
    askedDuringDispatch = int(prompts.backend().dialogs().size());
    EXPECT_EQ(askedDuringDispatch, 0);
    EXPECT_EQ(Obj(i).vertices.count, 3);
    // Delivers the postponed work; the question appears now and the answer 2 unites the pair,
    // taking 3 vertices to 2.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.backend().dialogs().size(), 1u);
    EXPECT_EQ(prompts.backend().dialogs()[0], bendwork::kQuestionDialog);
    EXPECT_EQ(Obj(i).vertices.count, 2);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), bendwork::kUniteUndoName);
}

TEST_F(UniterPlugin, DialogLabelsSwitchesPerformAndUndo) {
    Load();
    SetLevel(LV_VERTICES);
    const float savedFactor = Global.unitFactor;
    // Factor and unit name fix the label text checked below: radius 5 is 0.005095, shown as "0.005
    // m".
    Global.unitFactor = 1;
    SetUnitName("m");
    tObject o("pair");
    o.vertices.AddVertex(tPOINT{0, 0, 0}, tPOINT{0, 0, 1});
    o.vertices.AddVertex(tPOINT{0.001f, 0, 0}, tPOINT{0, 0, 1});
    const int i = Add(o);
    Obj(i).Mark();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    prompts.answerDialog({bendwork::kUniterDialog, IDOK, [&](QObject* d) {
                              EXPECT_TRUE(d->findChild<QWidget*>("18005")->isEnabled());
                              // Control 18011 is the dialog's undo button, disabled while the
                              // dialog has no uniting to take back.
                              EXPECT_FALSE(d->findChild<QWidget*>("18011")->isEnabled());
                              EXPECT_EQ(d->findChild<QLabel*>("18007")->text(), "0.005 m");
                              EXPECT_EQ(d->findChild<QLabel*>("18002")->text(), "15 degrees");
                              d->findChild<QSlider*>("18001")->setValue(30);
                              EXPECT_EQ(d->findChild<QLabel*>("18002")->text(), "30 degrees");
                              // The switch takes effect at the click, without waiting for OK.
                              d->findChild<QAbstractButton*>("18004")->click();  // Stay Residental
                              EXPECT_TRUE(Registered());
                              // No answer for the question dialog is scripted here, so the run
                              // must not ask.
                              d->findChild<QAbstractButton*>("18003")->click();  // Surpress: no question
                              d->findChild<QAbstractButton*>("18005")->click();  // Perform Uniting now
                              EXPECT_EQ(Obj(i).vertices.count, 1);
                              EXPECT_TRUE(d->findChild<QWidget*>("18011")->isEnabled());
                              // While a uniting stands, button 2, Cancel, is disabled; pressing
                              // undo enables it again and disables undo.
                              EXPECT_FALSE(d->findChild<QWidget*>("2")->isEnabled());
                              d->findChild<QAbstractButton*>("18011")->click();  // &Undo
                              EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
                              EXPECT_FALSE(d->findChild<QWidget*>("18011")->isEnabled());
                              EXPECT_TRUE(d->findChild<QWidget*>("2")->isEnabled());
                              d->findChild<QAbstractButton*>("18004")->click();
                              EXPECT_FALSE(Registered());
                              return IDOK;
                          }});
    EXPECT_EQ(bwtest::Export<tProcedure>("AutoVertexUniterActivate")(&scene.Params()), PR_REDRAW);
    EXPECT_EQ(prompts.backend().dialogs().size(), 1u);
    // At object level the button stays disabled.
    SetLevel(LV_OBJECTS);
    prompts.answerDialog({bendwork::kUniterDialog, IDOK, [&](QObject* d) {
                              EXPECT_FALSE(d->findChild<QWidget*>("18005")->isEnabled());
                              return IDOK;
                          }});
    bwtest::Export<tProcedure>("AutoVertexUniterActivate")(&scene.Params());
    Global.unitFactor = savedFactor;
    SetUnitName("");
}

TEST_F(UniterPlugin, PerformWithQuestionsShowsTheDialogAgainAndItsUndoWorks) {
    // Surpress off and a main window: the dialog steps aside for the
    // questions and comes back, still running, with "&Undo" to press.
    Load();
    SetLevel(LV_VERTICES);
    QWidget mainWindow;
    prompts.backend().setMainWindow(&mainWindow);
    tObject o("pair");
    o.vertices.AddVertex(tPOINT{0, 0, 0}, tPOINT{0, 0, 1});
    o.vertices.AddVertex(tPOINT{0.001f, 0, 0}, tPOINT{0, 0, 1});
    o.vertices.AddVertex(tPOINT{1, 1, 0}, tPOINT{0, 0, 1});
    const int i = Add(o);
    Obj(i).Mark();
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    int ended = 0;
    bool hiddenWhileAsked = false, shownAgain = false, undoEnabled = false, undone = false;
    prompts.answerDialog({bendwork::kUniterDialog, IDOK, [&](QObject* d) {
                              auto* dialog = static_cast<QDialog*>(d);
                              // Scripted inside the outer handler, because the question's answer
                              // needs this dialog's pointer to look whether it is hidden.
                              prompts.answerDialog({bendwork::kQuestionDialog, 2, [&](QObject*) {
                                                        hiddenWhileAsked = !dialog->isVisible();
                                                        return 2;
                                                    }});
                              // A timer of 0 fires once exec below runs its event loop, so this
                              // click happens in the running dialog.
                              QTimer::singleShot(0, dialog, [&, dialog] {
                                  dialog->findChild<QAbstractButton*>("18005")->click();  // Perform Uniting now
                                  // One more turn of the loop after the click: the uniting and its
                                  // question are over, and the dialog has had its chance to come
                                  // back.
                                  QTimer::singleShot(0, dialog, [&, dialog] {
                                      shownAgain = dialog->isVisible();
                                      QAbstractButton* undo = dialog->findChild<QAbstractButton*>("18011");
                                      undoEnabled = undo->isEnabled();
                                      undo->click();
                                      undone = qltest::SameScene(before, qltest::SnapshotScene(scene));
                                      dialog->findChild<QAbstractButton*>("1")->click();  // OK
                                  });
                              });
                              QTimer::singleShot(20000, dialog, [dialog] { dialog->done(-1); });  // never hang
                              // Hiding a QDialog makes exec return in Qt, so a dialog that merely
                              // hid itself for the questions would end there; ended equal to IDOK
                              // shows that it went on until the OK click.
                              ended = dialog->exec();
                              return ended;
                          }});
    bwtest::Export<tProcedure>("AutoVertexUniterActivate")(&scene.Params());
    // The window is a local object and the prompts belong to the fixture, so the pointer is
    // cleared before the window goes.
    prompts.backend().setMainWindow(nullptr);
    EXPECT_TRUE(hiddenWhileAsked);
    EXPECT_EQ(ended, IDOK) << "the dialog ended with the uniting";
    EXPECT_TRUE(shownAgain);
    EXPECT_TRUE(undoEnabled);
    EXPECT_TRUE(undone);
}

}  // namespace
