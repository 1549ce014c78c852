// The "Zedezu VHX Bar" float bar and the PNG loader as the texture set uses
// them, through the built filter.
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <functional>

#include "dravel/objectset.h"
#include "dravel/state.h"
#include "platform/module.h"
#include "sdk/requests.h"
#include "zedezu_fixture.h"

using namespace zedtest;

namespace {

QString BarName(QWidget* bar) { return bar->findChild<QLabel*>("1017")->text(); }
void Click(QWidget* bar, int id) { bar->findChild<QPushButton*>(QString::number(id))->click(); }

// The paint events a widget and the children it has now receive.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* root) {
        root->installEventFilter(this);
        for (QWidget* child : root->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Runs the event loop for `ms` milliseconds and calls `tick` every 30 ms
// between, as the frame's timer runs the scene update.
void RunTicks(int ms, const std::function<void()>& tick) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        tick();
        QElapsedTimer step;
        step.start();
        while (step.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The bar's exports the frame calls: its loader and its scene-changed hook.
struct tBarExports {
    tOnLoadFloatBarProc load;
    DWORD (*sceneChanged)(tProcParams*);
};

tBarExports BarExports(qltest::FilterHost& host) {
    return {platform::moduleExportAs<tOnLoadFloatBarProc>(host.filter().module(), "OnLoadFloatBar"),
            platform::moduleExportAs<DWORD (*)(tProcParams*)>(host.filter().module(), "ZedezuVHXBarOnSceneChanged")};
}

}  // namespace

TEST(VhxBar, OpensSavesAndPicksThePhysicsObject) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files;
    {
        QMainWindow frame;
        const auto [load, sceneChanged] = BarExports(host);
        QWidget* bar = nullptr;
        ASSERT_EQ(load(0, &bar, &frame, nullptr, host.filter().module()), 1u);
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(bar->windowTitle(), "Zedezu VHX Bar");
        // Dialog 103: the group "VHX/VHD" around the three buttons and the name.
        const QList<QGroupBox*> groups = bar->findChildren<QGroupBox*>();
        ASSERT_EQ(groups.size(), 1);
        EXPECT_EQ(groups[0]->title(), "VHX/VHD");
        for (const char* id : {"1001", "1002", "1003", "1017"}) {
            QWidget* control = groups[0]->findChild<QWidget*>(id);
            ASSERT_NE(control, nullptr) << id;
            EXPECT_TRUE(groups[0]->rect().contains(control->geometry())) << id;
        }
        QWidget* again = nullptr;
        load(0, &again, &frame, nullptr, host.filter().module());
        EXPECT_EQ(again, bar);  // one bar per run

        tObjectSet& objects = host.scene().objects;
        for (const char* name : {"(body)car:2", "door", "wing"}) {
            tObject o = qltest::MakeQuad(name);
            objects.AddObject(&o);
        }
        CurrentState.params.objectSet = &objects;
        CurrentState.params.systemRequest = host.requestFunction();
        // The host reads the update's flags word through a4.
        std::vector<DWORD> updates;
        host.requests().Respond(SR_UPDATE, [&](const qltest::RequestCall& c) {
            updates.push_back(c.a4 ? *reinterpret_cast<const DWORD*>(c.a4) : 0xDEADu);
            return uintptr_t(0);
        });
        host.requests().Respond(SR_OBJECTS_DIALOG, [&](const qltest::RequestCall& c) {
            EXPECT_STREQ(reinterpret_cast<const char*>(c.a3), "Choose the object for Zedezu VHD usage:");
            objects.objects[2].Select();
            return uintptr_t(IDOK);
        });
        Click(bar, 1003);
        EXPECT_EQ(BarName(bar), "wing");
        EXPECT_EQ(objects.objects[2].Selected(), 0);

        // Save writes the current object, Open adds the pair and makes it current.
        host.prompts().answerFile({files.path("wing.vhd")});
        Click(bar, 1002);
        EXPECT_EQ(files.names(), (std::vector<std::string>{"wing.atf", "wing.vhd"}));
        host.prompts().answerFile({files.path("wing.vhd")});
        Click(bar, 1001);
        ASSERT_EQ(objects.count, 4);
        EXPECT_STREQ(objects.objects[3].name, "VHD");
        EXPECT_EQ(BarName(bar), "VHD");
        EXPECT_EQ(updates, (std::vector<DWORD>{0x100, 0x80000}));

        // Objects deleted below the current index: the bar goes back to object 0.
        objects.ToHasFlagSetFlag(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        objects.objects[2].Mark();
        objects.objects[3].Mark();
        objects.DeleteObjects(1, 0, 0, 0);
        ASSERT_EQ(objects.count, 2);
        EXPECT_EQ(sceneChanged(&CurrentState.params), 0u);
        EXPECT_EQ(BarName(bar), "(body)car:2");

        // A scene without objects (File > New) leaves no name of the old one.
        tObjectSet empty;
        CurrentState.params.objectSet = &empty;
        EXPECT_EQ(sceneChanged(&CurrentState.params), 0u);
        EXPECT_EQ(BarName(bar), "");
        CurrentState.params.objectSet = nullptr;
    }
}

// "Loaded" only with a bar: a load that makes none answers 0 and hands out
// nothing (the frame then shows no procedure for it), and where the frame or
// the module is missing it says so.
TEST(VhxBar, ALoadThatMakesNoBarAnswersZero) {
    struct Case {
        const char* what;
        DWORD index;
        bool frame, module, box;
    };
    const Case cases[] = {
        {"no frame", 0, false, true, true},
        {"no module", 0, true, false, true},
        {"a procedure the filter lacks", 1, true, true, false},
    };
    for (const Case& c : cases) {
        qltest::FilterHost host("zedezu.qlf");
        QMainWindow frame;
        const auto [load, sceneChanged] = BarExports(host);
        QWidget* bar = nullptr;
        EXPECT_EQ(load(c.index, &bar, c.frame ? &frame : nullptr, nullptr, c.module ? host.filter().module() : nullptr),
                  0u)
            << c.what;
        EXPECT_EQ(bar, nullptr) << c.what;
        EXPECT_EQ(host.prompts().messages().size(), c.box ? 1u : 0u) << c.what;
        EXPECT_TRUE(frame.findChildren<QDockWidget*>().isEmpty()) << c.what;
    }
}

// The frame's timer runs the scene-changed hook every 30 ms whether or not
// anything changed: the shown bar repaints its name only when the name changes.
TEST(VhxBar, TheSceneUpdateOfEveryTickRepaintsTheNameOnlyWhenItChanges) {
    qltest::FilterHost host("zedezu.qlf");
    QMainWindow frame;
    const auto [load, sceneChanged] = BarExports(host);
    QWidget* bar = nullptr;
    ASSERT_EQ(load(0, &bar, &frame, nullptr, host.filter().module()), 1u);
    auto* dock = qobject_cast<QDockWidget*>(bar);
    ASSERT_NE(dock, nullptr);
    frame.addDockWidget(Qt::RightDockWidgetArea, dock);
    frame.resize(480, 360);
    frame.show();
    dock->show();

    tObjectSet& objects = host.scene().objects;
    CurrentState.params.objectSet = &objects;
    const auto tick = [&] { sceneChanged(&CurrentState.params); };
    PaintCount count(bar);
    RunTicks(300, tick);
    ASSERT_GT(count.paints, 0) << "the shown bar was never painted";

    // Each step changes the scene (or not) and ticks on: the change is
    // painted, then a second of ticks paints nothing.
    struct Step {
        const char* scene;
        std::function<void()> change;
        const char* name;
        bool nameChanges;
    };
    const Step steps[] = {
        {"an empty scene", [] {}, "", false},
        {"an object added",
         [&] {
             tObject o = qltest::MakeQuad("wing");
             objects.AddObject(&o);
         },
         "wing", true},
        {"the objects deleted",
         [&] {
             objects.objects[0].Mark();
             objects.DeleteObjects(1, 0, 0, 0);
         },
         "", true},
    };
    for (const Step& step : steps) {
        step.change();
        count.paints = 0;
        RunTicks(300, tick);
        EXPECT_EQ(BarName(bar), step.name) << step.scene;
        if (step.nameChanges) {
            EXPECT_GT(count.paints, 0) << step.scene << ": the new name is not painted";
        }
        count.paints = 0;
        RunTicks(1000, tick);
        EXPECT_EQ(count.paints, 0) << step.scene << ": painted again while nothing changed";
    }
    CurrentState.params.objectSet = nullptr;
}

TEST(PngLoader, TheTextureSetLoadsThroughTheFilter) {
    qltest::FilterModule filter("zedezu.qlf");
    auto load = platform::moduleExportAs<tLoadTextureProc>(filter.module(), "LoadTexture");
    auto extensions = platform::moduleExportAs<tTextureExtensionsProc>(filter.module(), "GetTextureExtensions");
    ASSERT_TRUE(load && extensions);
    qltest::TempFiles files;
    files.write("grey.png", GreyPixelPng());
    tTextureSet textures;
    textures.AddPath(files.path("").c_str());
    textures.AddLoader(extensions(0), [load](const char* path) { return load(path); });
    const int index = textures.AddTexture("grey.png", 0);
    const tTextureImage* image = textures.GetImage(index);
    ASSERT_NE(image, nullptr) << textures.GetTexture(index)->loadError;
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->pixels, (std::vector<DWORD>{0x808080FF}));
}
