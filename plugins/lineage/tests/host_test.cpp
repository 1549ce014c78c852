// lineage.qlp as the program runs it: found and started by the plug-in
// manager beside a filter that posts its codes, and carried through the
// document's New, Open, Save and Merge with the real scene file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <cstring>

#include <QTreeWidget>
#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "core/scenefile/chunk_plugins.h"
#include "core_document/doc_fixture.h"
#include "core_plugins/probe_fixtures.h"
#include "dravel/log.h"
#include "dravel/math.h"
#include "dravel/procslist.h"
#include "fixtures/hierfilter/hier_fixture.h"
#include "lineage/logic/requests.h"
#include "lineage_support.h"
#include "sdk/eventlists.h"
#include "sdk/plugin.h"
#include "sdk/results.h"

namespace {

CPluginManager* gManager = nullptr;

// PostSystemRequest as far as plug-ins' codes go; the merge's object list
// is answered with every object chosen.
uintptr_t Dispatch(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    if (code == SR_UNHIDE_OBJECTS && a2) {
        reinterpret_cast<tObjectSet*>(a2)->UnHideAll();
        return IDOK;
    }
    tSystemRequest handler = gManager ? gManager->FindSystemRequest(code) : nullptr;
    return handler ? handler(code, a2, a3, a4, a5) : 0;
}

uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class LineageHostTest : public docfx::DocumentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.valid());
        ASSERT_FALSE(folder_.copyPlugin("Plugins", "lineage.qlp").empty());
        ASSERT_FALSE(qltest::InstallFixture(folder_, "request_single.qlp", "Plugins/units.qlp").empty());
        const QString filter = QString::fromStdString(folder_.file("Filters/hierfilter.qlf"));
        QDir().mkpath(QString::fromStdString(folder_.file("Filters")));
        ASSERT_TRUE(QFile::copy(QString(QUILLON_BIN_DIR) + "/../fixtures/hierfilter/hierfilter.qlf", filter));
        SetLogPath(File("Quillon.log"));

        gManager = &manager_;
        doc.Scene().SetSystemRequest(&Dispatch);
        DiscoverPlugins(manager_, folder_.path(), nullptr, &CurrentState.params);
        ASSERT_EQ(manager_.Count(), 3);
        manager_.SafeLoadAll(&CurrentState.params);
        std::vector<sPlugin*> records;
        for (int i = 0; i < manager_.Count(); ++i)
            if (manager_.Plugin(i)->supports & SUP_CHUNKS) records.push_back(manager_.Plugin(i));
        chunks_ = std::make_unique<tPluginRecordChunks>(records);
        doc.SetChunkPlugins(chunks_.get());
    }
    void TearDown() override {
        manager_.UnloadAll(&CurrentState.params);
        doc.SetChunkPlugins(nullptr);
        doc.Scene().SetSystemRequest(nullptr);
        gManager = nullptr;
        SetLogPath("");
    }

    sPlugin& Filter() { return *manager_.Plugin(0); }

    void Set(const char* child, const char* parent) {
        Dispatch(SR_HIER_SET_PARENT, W(&Objects()), 0, W(child), W(parent));
    }
    // The parent through 0x8023: "(none)" for a root link, "(no link)".
    std::string Parent(const char* child) {
        char* out = nullptr;
        if (Dispatch(SR_HIER_GET_PARENT, W(&Objects()), 0, W(child), W(&out)) != 0) return "(no link)";
        const std::string text = out ? out : "(none)";
        std::free(out);
        return text;
    }
    std::vector<std::string> Roots() {
        std::vector<std::string> names;
        char* prev = nullptr;
        char* last = nullptr;
        while (Dispatch(SR_HIER_NEXT_CHILD, 0, 0, W(&prev), 0) == 0) names.emplace_back(last = prev);
        std::free(last);
        return names;
    }
    void AddObjects(std::initializer_list<const char*> names) {
        for (const char* n : names) AddTriangle(n, 0);
    }
    std::string Log() {
        const std::vector<uint8_t> bytes = docfx::ReadBytes(File("Quillon.log"));
        return std::string(bytes.begin(), bytes.end());
    }

    qltest::TempProgramFolder folder_;
    CPluginManager manager_;
    std::unique_ptr<tPluginRecordChunks> chunks_;
};

// The filter lies in Filters/, probed before Plugins/: its start-up posts
// still reach lineage and the units server.
TEST_F(LineageHostTest, FilterReachesLineageFromStartUpImportAndExport) {
    ASSERT_NE(std::strstr(Filter().path, "Filters/hierfilter.qlf"), nullptr);
    auto answer = reinterpret_cast<uintptr_t (*)(DWORD)>(Filter().GetProc("FixtureSafeLoadAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_NE(answer(0), 0u) << "the units code was not served";
    EXPECT_EQ(Parent(kSafeLoadChild), kSafeLoadParent);

    tObjectSet imported;
    ASSERT_NE(Filter().importProc, nullptr);
    EXPECT_EQ(Filter().importProc("x.hfx", nullptr, &imported, nullptr, nullptr, &Dispatch, nullptr, nullptr), 1u);
    EXPECT_EQ(Parent(kWheelName), kBodyName);

    const std::string out = File("out.hfx");
    Filter().exportProc(out.c_str(), nullptr, &imported, nullptr, nullptr, &Dispatch, nullptr, nullptr);
    const std::vector<uint8_t> bytes = docfx::ReadBytes(out);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Body\t-\nWheel\tBody\n");
}

TEST_F(LineageHostTest, TreeSurvivesSaveAndOpen) {
    CurrentState.options = 0;  // uncompressed, so the chunk's bytes can be seen
    AddObjects({"car", "wheel", "lamp"});
    Set("wheel", "car");
    ASSERT_TRUE(doc.OnSaveDocument(File("car.qlm")));

    // Validation put root links for car and lamp in front, the last first.
    const std::vector<uint8_t> chunk = {
        0x20, 0x80, 0,   0, 47, 0, 0, 0,   0,   0,   0, 0, 4, 0, 0,   0,   'l', 'a', 'm', 'p', 0, 0, 0, 0, 3, 0, 0, 0,
        'c',  'a',  'r', 3, 0,  0, 0, 'c', 'a', 'r', 5, 0, 0, 0, 'w', 'h', 'e', 'e', 'l', 0,   0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> file = docfx::ReadBytes(File("car.qlm"));
    ASSERT_GE(file.size(), chunk.size());
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), file.end() - std::ptrdiff_t(chunk.size())));

    Set("stale", "car");
    ASSERT_TRUE(doc.OnOpenDocument(File("car.qlm")));
    EXPECT_EQ(Parent("stale"), "(no link)");
    EXPECT_EQ(Parent("wheel"), "car");
    EXPECT_EQ(Roots(), (std::vector<std::string>{"lamp", "car"}));
    EXPECT_EQ(Dispatch(SR_HIER_IS_ANCESTOR, 0, 0, W("wheel"), 0), 1u);
    EXPECT_EQ(Dispatch(SR_HIER_IS_ANCESTOR, 0, 0, W("wheel"), W("car")), 1u);
}

TEST_F(LineageHostTest, NewDocumentStartsWithoutLinks) {
    Set("wheel", "car");
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(Parent("wheel"), "(no link)");
}

TEST_F(LineageHostTest, SavingDropsOnlyTheLinkThatClosesALoop) {
    AddObjects({"a", "b", "c", "d"});
    Set("a", "b");
    Set("b", "a");
    Set("d", "c");
    ASSERT_TRUE(doc.OnSaveDocument(File("loop.qlm")));
    EXPECT_NE(Log().find("closed a loop and was dropped"), std::string::npos);
    ASSERT_TRUE(doc.OnOpenDocument(File("loop.qlm")));
    EXPECT_EQ(Parent("d"), "c");
    const bool aUnderB = Parent("a") == "b", bUnderA = Parent("b") == "a";
    EXPECT_NE(aUnderB, bUnderA) << "exactly one link of the loop is kept";
}

TEST_F(LineageHostTest, SavingWithSharedNamesKeepsTheLinks) {
    AddObjects({"a", "b", "a"});
    Set("b", "a");
    ASSERT_TRUE(doc.OnSaveDocument(File("dup.qlm")));
    ASSERT_TRUE(doc.OnOpenDocument(File("dup.qlm")));
    EXPECT_EQ(Parent("b"), "a");
}

// A merged file's links join those of the scene.  Validation works on
// names: a merged object renamed afterwards gets a root link of its own and
// its children become roots.
TEST_F(LineageHostTest, MergedLinksJoinTheStore) {
    AddObjects({"trailer", "axle", "tyre"});
    Set("axle", "trailer");
    Set("tyre", "axle");
    ASSERT_TRUE(doc.OnSaveDocument(File("trailer.qlm")));

    ASSERT_TRUE(doc.OnNewDocument());
    AddObjects({"car", "wheel"});
    Set("wheel", "car");
    prompts.answerFile({File("trailer.qlm")});
    doc.OnMerge();
    ASSERT_EQ(Objects().count, 5);
    EXPECT_EQ(Parent("wheel"), "car");
    EXPECT_EQ(Parent("axle"), "trailer");
    EXPECT_EQ(Parent("tyre"), "axle");

    Objects().objects[Objects().FindObject("axle")].SetName("axle2");
    ASSERT_TRUE(doc.OnSaveDocument(File("merged.qlm")));
    ASSERT_TRUE(doc.OnOpenDocument(File("merged.qlm")));
    EXPECT_EQ(Parent("axle2"), "(none)");
    EXPECT_EQ(Parent("tyre"), "(none)");
    EXPECT_EQ(Parent("axle"), "(no link)");
    EXPECT_EQ(Parent("wheel"), "car");
}

// "Affect Editing" through the built plug-in's resident procedures: a
// press on the car marks its subtree, the tool moves every marked object,
// and at the release the grandchild keeps its own place beside the wheel.
TEST_F(LineageHostTest, AffectEditingKeepsEveryGenerationInPlace) {
    sPlugin& lineage = *manager_.Plugin(1);
    ASSERT_NE(std::strstr(lineage.path, "Plugins/lineage.qlp"), nullptr);
    auto activate = reinterpret_cast<tProcedure>(lineage.GetProc("AffectEditingActivate"));
    auto deactivate = reinterpret_cast<tProcedure>(lineage.GetProc("AffectEditingDeactivate"));
    ASSERT_NE(activate, nullptr);
    ASSERT_NE(deactivate, nullptr);
    AddObjects({"car", "wheel", "nut"});
    Set("wheel", "car");
    Set("nut", "wheel");
    auto at = [](float x, float y) {
        tMATRIX m;
        SetIdentityMatrix(m);
        SetMatrixPosition(m, {x, y, 0});
        return m;
    };
    for (int i = 0; i < 3; ++i) Objects().objects[i].matrix = at(float(i + 1), 0);
    CProcsListSet lists;
    tProcParams params = CurrentState.params;
    params.procLists = &lists;
    EXPECT_EQ(activate(&params), 0u);
    Objects().objects[Objects().FindObject("car")].Mark();
    EXPECT_EQ(lists.lists[EL_MOUSEMOVE].Get(0)->post(&params), PR_REDRAW);
    ASSERT_TRUE(Objects().objects[Objects().FindObject("nut")].Marked());
    lists.lists[EL_LBUTTONDOWN].Get(0)->pre(&params);
    for (int i = 0; i < 3; ++i) Objects().objects[i].matrix = at(11, 5);  // the tool moved them by (10, 5)
    lists.lists[EL_LBUTTONUP].Get(0)->pre(&params);
    const tPOINT wheel = GetMatrixPosition(Objects().objects[Objects().FindObject("wheel")].matrix);
    const tPOINT nut = GetMatrixPosition(Objects().objects[Objects().FindObject("nut")].matrix);
    EXPECT_FLOAT_EQ(wheel.x, 12.0f);
    EXPECT_FLOAT_EQ(nut.x, 13.0f);
    EXPECT_FLOAT_EQ(nut.y, 5.0f);
    EXPECT_EQ(deactivate(&params), 0u);
}

// The menu command as the host calls it: the store is validated (every
// object without a link becomes a root, the last first) and the dialog
// shows it; a scene the store cannot be checked against keeps it closed.
TEST_F(LineageHostTest, BrowserCommandValidatesAndShowsTheTree) {
    lineage::test::EnsureApp();
    sPlugin& lineage = *manager_.Plugin(1);  // Plugins/ in name order: lineage.qlp, units.qlp
    ASSERT_NE(std::strstr(lineage.path, "Plugins/lineage.qlp"), nullptr);
    auto activate = reinterpret_cast<tProcedure>(lineage.GetProc("BrowserActivate"));
    ASSERT_NE(activate, nullptr);
    AddObjects({"car", "wheel", "lamp"});
    Set("wheel", "car");
    std::vector<std::string> shown;
    prompts.answerDialog({"IDD_HIERARCHY_BROWSER", IDOK, [&shown](QObject* dialog) {
                              auto* tree = dialog->findChild<QTreeWidget*>("1000");
                              for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
                                  shown.push_back(tree->topLevelItem(i)->text(0).toStdString());
                              return IDOK;
                          }});
    EXPECT_EQ(activate(&CurrentState.params), 0u);
    EXPECT_EQ(shown, (std::vector<std::string>{"lamp", "car"}));
    EXPECT_EQ(Parent("lamp"), "(none)");

    AddObjects({"car"});
    EXPECT_EQ(activate(&CurrentState.params), PR_STATUS_TEXT);
    EXPECT_EQ(prompts.texts().back(), "Duplicate names found. Fix the problem and try again");
}

}  // namespace
