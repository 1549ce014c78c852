// The "Object Settings..." procedure: its exports and the dialog, answered
// by script.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "dravel/state.h"
#include "lostheaven/fourds_codec.h"
#include "lostheaven_fixture.h"
#include "platform/module.h"

using namespace lhtest;

namespace {

using Activate = DWORD (*)(tProcParams*);

template <class T>
T* Find(QObject* dialog, int id) {
    // Controls are looked up by object name, the decimal text of their id, so an id that is absent
    // or of another widget type gives null.
    return dialog->findChild<T*>(QString::number(id));
}

// Loads the filter, fills the host's scene with one triangle per name and kind, and points the
// global CurrentState at that scene for as long as the fixture lives.
struct Settings {
    qltest::FilterHost host{"lostheaven.qlf"};
    Activate activate = platform::moduleExportAs<Activate>(host.filter().module(), "ObjectSettingsActivate");
    explicit Settings(std::initializer_list<std::pair<const char*, DWORD>> objects) {
        for (const auto& [name, kind] : objects) {
            tObject o = Triangle(name, {0, 0, 0}, 0, kind);
            host.scene().objects.AddObject(&o);
        }
        CurrentState.params.objectSet = &host.scene().objects;
    }
    // CurrentState outlives the fixture, so its pointer is cleared here, before the host member is
    // destroyed.
    ~Settings() { CurrentState.params.objectSet = nullptr; }
    DWORD Kind(int i) { return host.scene().objects.objects[i].GetMiscFlag(0); }
    // The scripted answer is queued before the procedure is called, because the dialog is opened
    // and closed inside that call.
    void Run(std::function<int(QObject*)> respond) {
        host.prompts().answerDialog({"IDD_OBJECT_SETTINGS", IDOK, std::move(respond)});
        tProcParams params{};
        params.objectSet = &host.scene().objects;
        ASSERT_NE(activate, nullptr);
        EXPECT_EQ(activate(&params), 0u);
    }
};

}  // namespace

TEST(LostHeavenSettings, ProcedureExports) {
    qltest::FilterModule filter("lostheaven.qlf");
    using Word = DWORD (*)(DWORD);
    using Text = const char* (*)(DWORD);
    EXPECT_EQ(filter.entry<Word>("GetProcsAmount")(0), 1u);
    EXPECT_EQ(filter.entry<Word>("PlaceType")(0), 0x200000u);
    EXPECT_STREQ(filter.entry<Text>("GetProcName")(0), "Object Settings...");
    // Index 1 lies just past the one procedure announced above, and the null name marks the end.
    EXPECT_EQ(filter.entry<Text>("GetProcName")(1), nullptr);
    EXPECT_STREQ(filter.entry<Text>("GetProgrammingProcName")(0), "Object Settings...");
    EXPECT_STREQ(filter.entry<Text>("GetProcComment")(0), "Mafia 4DS filter object's settings\n");
    EXPECT_STREQ(filter.entry<Text>("GetMenuFolder")(0), "&Tools\\Filters\\Mafia");
    EXPECT_EQ(filter.entry<Text>("GetMenuFolder")(1), nullptr);
}

TEST(LostHeavenSettings, KindsShownChangedAndKeptByOk) {
    Settings s({{"zeta", 7}, {"UVMapperDATA", 0}, {"alpha", 5}});
    s.Run([](QObject* dialog) {
        auto* list = Find<QListWidget>(dialog, 1000);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentItem()->text(), "alpha");  // sorted, the first selected
        EXPECT_TRUE(Find<QRadioButton>(dialog, 1005)->isChecked());
        // Rows are in sorted order while Kind() counts in scene order: row 1 is "zeta", which is
        // object 0.
        list->setCurrentRow(1);
        EXPECT_TRUE(Find<QRadioButton>(dialog, 1002)->isChecked()) << "kind 7 shows as Default";
        Find<QRadioButton>(dialog, 1003)->click();
        Find<QPushButton>(dialog, IDOK)->click();
        return IDOK;
    });
    EXPECT_EQ(s.Kind(0), 3u);
    EXPECT_EQ(s.Kind(1), 0u) << "the UV mapper object is left alone";
    EXPECT_EQ(s.Kind(2), 5u);

    // The kind reaches the file: Body gives "[DEFORM BODY]", read back as kind 3.
    qltest::TempFiles files;
    // The scene is exported after the dialog has closed, so this checks the stored flag and not
    // the button's state.
    s.host.exportFile(files.path("x.4ds"));
    const fourds::ReadResult r = fourds::ReadFile(files.read("x.4ds"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.file.frames[0].parameters, "[DEFORM BODY]");
}

// The first pass presses Cancel; the second returns IDCANCEL without pressing it. Both must leave
// the scene as it was.
TEST(LostHeavenSettings, CancelPutsEveryValueBack) {
    for (bool button : {true, false}) {
        Settings s({{"zeta", 7}, {"alpha", 0}});
        s.Run([button](QObject* dialog) {
            // The click changes the selected object, "alpha". The 7 of "zeta" matters too: no
            // button stands for it alone, so writing back the shown choice would lose it.
            Find<QRadioButton>(dialog, 1001)->click();
            if (button) Find<QPushButton>(dialog, IDCANCEL)->click();
            return IDCANCEL;
        });
        EXPECT_EQ(s.Kind(0), 7u);
        EXPECT_EQ(s.Kind(1), 0u);
    }
}

// The scene's one object is the UV mapper's, which the list leaves out, so the dialog has nothing
// to select.
TEST(LostHeavenSettings, EmptySceneGivesADisabledList) {
    Settings s({{"UVMapperDATA", 0}});
    s.Run([](QObject* dialog) {
        EXPECT_FALSE(Find<QListWidget>(dialog, 1000)->isEnabled());
        for (int id = 1001; id <= 1006; ++id) EXPECT_FALSE(Find<QRadioButton>(dialog, id)->isEnabled());
        return IDOK;
    });
}
