// The filter's exports as the program calls them: the procedure of the float bar, and the messages of failed calls.
#include <QCheckBox>
#include <QDockWidget>
#include <QWidget>

#include "dravel/state.h"
#include "platform/module.h"
#include "rallytwo_fixture.h"
#include "support/write_failures.h"

using namespace rallytest;

namespace {
// Whole message of a failed open. The import and missing-scene tests compare it in full; the
// export to a missing folder checks it only as the start, because a line feed and the system's
// reason follow there.
const char* const kCannotOpen =
    "Error importing/exporting file: can not open the specified file.\nPossible caused by: invalid file attributes or "
    "share violation.";
}

TEST(RallyFrame, NamesItsProcedure) {
    qltest::FilterModule filter("rallytwo.qlf");
    // An export that is not found answers 0xDEAD, so it fails its comparison instead of being
    // called through a null pointer.
    auto word = [&](const char* name, DWORD index = 0) {
        auto f = filter.entry<tIndexWordProc>(name);
        return f ? f(index) : 0xDEADu;
    };
    // Keeps two cases apart: "(missing)" for an export that is not there and "(null)" for one that
    // returned null. A std::string must not be built from a null pointer, so the second case needs
    // its own text.
    auto text = [&](const char* name, DWORD index = 0) {
        auto f = filter.entry<tIndexTextProc>(name);
        const char* t = f ? f(index) : "(missing)";
        return std::string(t ? t : "(null)");
    };
    EXPECT_EQ(word("GetProcsAmount"), 1u);
    // There is one procedure, yet the place type is expected for index 3 as well, and the comment
    // below for index 2. The names and the menu folder do look at the index and give null from 1
    // on.
    EXPECT_EQ(word("PlaceType", 0), 0x400000u);
    EXPECT_EQ(word("PlaceType", 3), 0x400000u);
    for (const char* name : {"GetProcName", "GetProgrammingProcName"}) {
        EXPECT_EQ(text(name, 0), "C3D Faces Settings");
        EXPECT_EQ(text(name, 1), "(null)");
    }
    EXPECT_EQ(text("GetProcComment", 2),
              "Colin McRay Rally 2 cusrom setings for the faces. Select faces to apply this tool\n");
    EXPECT_EQ(text("GetMenuFolder", 0), "&Plugins");
    EXPECT_EQ(text("GetMenuFolder", 1), "(null)");
}

TEST(RallyFrame, FloatBarIsMadeHiddenOnTheFrameAndFollowsTheHooks) {
    qltest::FilterModule filter("rallytwo.qlf");
    auto load = platform::moduleExportAs<tOnLoadFloatBarProc>(filter.module(), "OnLoadFloatBar");
    ASSERT_TRUE(load);
    // Starts as null so that the check after the two refused loads can show that neither of them
    // wrote to it.
    QWidget* bar = nullptr;
    {
        qltest::ScriptedPrompts prompts;
        // The null third argument is the missing frame window: the load must answer 0 and say why
        // in one box.
        EXPECT_EQ(load(0, &bar, nullptr, nullptr, filter.module()), 0u);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text, "Resources not found or Editor window was not created!");
        EXPECT_EQ(prompts.messages()[0].caption, "Internal Error:");
        EXPECT_EQ(prompts.messages()[0].style, 0x30u);
        // An index past the one procedure is refused without a box, so the message count stays at
        // 1.
        EXPECT_EQ(load(1, &bar, nullptr, nullptr, filter.module()), 0u);
        EXPECT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(bar, nullptr);
    }
    // Declared outside the next block because CurrentState keeps a pointer to it, and one more
    // hook is called with that state after the frame is gone.
    tObjectSet objects;
    {
        // The frame owns the bar as its Qt parent and deletes it at the end of this block. From
        // then on `bar` dangles and must not be used.
        QWidget frame;
        ASSERT_EQ(load(0, &bar, &frame, nullptr, filter.module()), 1u);
        ASSERT_TRUE(bar);
        auto* dock = qobject_cast<QDockWidget*>(bar);
        ASSERT_TRUE(dock);
        EXPECT_TRUE(bar->isHidden());
        EXPECT_EQ(bar->parentWidget(), &frame);
        EXPECT_EQ(dock->windowTitle(), "C3D Faces Settings");
        EXPECT_EQ(dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        // Shown with a selection of faces: the hooks refresh it.
        tObject o = qltest::MakeQuad("Body");
        // One marked object with one selected face gives the count of 1 read below. The flag must
        // be set before Add, which stores the object handed to it.
        o.Mark();
        o.faces.items[0].Select();
        o.faces.items[0].SetMiscFlag(0, 0x20);
        Add(objects, o);
        // The hook gets its objects and level through this global state, so both are set before it
        // is called.
        CurrentState.params.objectSet = &objects;
        CurrentState.SetLevel(LV_FACES);
        auto activate = platform::moduleExportAs<tProcedure>(filter.module(), "C3DFacesSettingsActivate");
        ASSERT_TRUE(activate);
        EXPECT_EQ(activate(&CurrentState.params), 0u);
        // Child widgets are found by their Qt object names, which are numbers written as text. The
        // text is read as a property, so the test does not depend on the widget's class.
        auto* count = bar->findChild<QWidget*>("1027");
        ASSERT_TRUE(count);
        EXPECT_EQ(count->property("text").toString(), "1");
        auto* box = bar->findChild<QCheckBox*>("1011");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->checkState(), Qt::Checked);
        // These hooks are only looked up here; the misc one is called further down, once the bar
        // is gone.
        for (const char* hook :
             {"C3DFacesSettingsOnSceneChanged", "C3DFacesSettingsOnLevelChanged", "C3DFacesSettingsOnMiscChanged"})
            EXPECT_TRUE(platform::moduleExportAs<tProcedure>(filter.module(), hook)) << hook;
    }
    // With the frame gone the hooks find no bar and do nothing.
    EXPECT_EQ(
        platform::moduleExportAs<tProcedure>(filter.module(), "C3DFacesSettingsOnMiscChanged")(&CurrentState.params),
        0u);
    // CurrentState outlives the test while `objects` does not, so the pointer is cleared before
    // later tests in the same process can follow it.
    CurrentState.params.objectSet = nullptr;
    CurrentState.SetLevel(LV_OBJECTS);
}

TEST(RallyFrame, UnopenableFileIsReportedWithTheStopIcon) {
    Files files;
    qltest::FilterHost host("rallytwo.qlf");
    // files.path only gives a name in the temporary folder; nothing was written there, so the open
    // itself fails.
    EXPECT_EQ(host.importFile(files.path("missing.c3d")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text, kCannotOpen);
    EXPECT_EQ(host.prompts().messages()[0].caption, "Filter message:");
    EXPECT_EQ(host.prompts().messages()[0].style, 0x10u);
    EXPECT_EQ(host.scene().objects.count, 0);
}

TEST(RallyFrame, CallsWithoutTheSceneSayTheFileCannotBeOpenedAndLeaveNoWaitCursor) {
    Files files;
    const Bytes old = {'o', 'l', 'd'};
    const std::string path = files.write("car.c3d", old);
    qltest::FilterHost host("rallytwo.qlf");
    for (const char* name : {"Import", "Export"}) {
        const auto entry = host.filter().entry<tFilterProc>(name);
        ASSERT_NE(entry, nullptr) << name;
        // The entry is called directly, not through the host's importFile or exportFile, so that
        // the scene arguments can be null. The path is good and the file exists, yet the answer
        // must be the open failure.
        EXPECT_EQ(entry(path.c_str(), nullptr, &host.scene().objects, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
        EXPECT_EQ(host.prompts().backend().waitCursorDepth(), 0) << name;
    }
    // One message for each of the two calls in the loop.
    ASSERT_EQ(host.prompts().messages().size(), 2u);
    for (const auto& message : host.prompts().messages()) {
        EXPECT_EQ(message.text, kCannotOpen);
        EXPECT_EQ(message.style, 0x10u);
    }
    EXPECT_EQ(files.read("car.c3d"), old);
    // A damaged model: its one message, and no wait cursor left behind.
    EXPECT_EQ(host.importFile(path), 0u);
    // The three bytes "old" are no model. The count goes from 2 to exactly 3, so the damaged file
    // is reported once.
    EXPECT_EQ(host.prompts().messages().size(), 3u);
    EXPECT_EQ(host.prompts().backend().waitCursorDepth(), 0);
}

TEST(RallyFrame, FailedExportLeavesTheOldFile) {
    Files files;
    const Bytes old = {'o', 'l', 'd'};
    const std::string path = files.write("car.c3d", old);
    qltest::FilterHost host("rallytwo.qlf");
    qltest::AddMaterial(host.scene().engine, "paint.tga", 1, 1, 1);
    tObject body = Triangle("Body", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    body.faces.items[0].vertexIndex[2] = 7;  // a corner the object does not have
    Add(host.scene().objects, body);
    EXPECT_EQ(host.exportFile(path), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("uses a vertex it does not have"), std::string::npos);
    EXPECT_EQ(files.read("car.c3d"), old);
    // A folder that does not exist: the open-failure message, then the system's reason.
    host.scene().objects.objects[0].faces.items[0].vertexIndex[2] = 2;
    // The corner index is valid again, so the missing folder is the only reason left for this
    // export to fail.
    EXPECT_EQ(host.exportFile(files.path("none/car.c3d")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 2u);
    // rfind with position 0 finds only a match at the start. The system's own wording after the
    // line feed is left uncompared, as it differs between platforms.
    EXPECT_EQ(host.prompts().messages()[1].text.rfind(std::string(kCannotOpen) + "\n", 0), 0u)
        << host.prompts().messages()[1].text;
    // Neither failed export may leave a temporary file beside the old one.
    EXPECT_EQ(files.names(), std::vector<std::string>{"car.c3d"});
}

TEST(RallyFrame, WriteFailuresKeepTheMessageAndAddTheSystemsReason) {
    qltest::FilterHost host("rallytwo.qlf");
    qltest::AddMaterial(host.scene().engine, "paint.tga", 1, 1, 1);
    Add(host.scene().objects, Triangle("Body", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    // The scene above can be exported, so a failure seen by the helper comes from writing and not
    // from a refused model.
    qltest::ExpectWriteFailuresReported(host.prompts(), "car.c3d", "invalid file attributes or share violation.",
                                        [&](const std::string& path) { return host.exportFile(path); });
}
