// layoutmemo.qlp as the program runs it: its bar made by OnLoadFloatBar, its
// requests answered by a host with five views, its presets carried through
// the document's Save, New and Open with the real scene file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>

#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "core/scenefile/chunk_plugins.h"
#include "core_document/doc_fixture.h"
#include "dravel/names.h"
#include "layoutmemo/logic/preset_bar.h"
#include "layoutmemo_support.h"
#include "sdk/plugin.h"
#include "sdk/results.h"
#include "support/temp_folders.h"

namespace {

using namespace layoutmemo;

// The host's views 1-5; view 0 of a request is the active one.
qlmViewDescriptor gViews[6];
// Serves requests that name no view, or one outside 1 to 5. SetUp puts it back to 2, so "View 2"
// with scale 20 is what those requests see.
int gActive = 2;
std::string gName;    // the answer to the name prompt; empty: Cancel
std::string gPrompt;  // the prompt and start text of the last name request
std::string gStart;
int gRedraws = 0;

// A null a5 and a number outside 1 to 5 both fall back to gActive. With gActive at 2, a request
// for view 7 gets gViews[2], and so does a request for view 0. The result is a reference, so
// SR_SET_VIEW writes straight into the array the tests look at.
qlmViewDescriptor& ViewFor(uintptr_t a5) {
    const int n = a5 ? *reinterpret_cast<int*>(a5) : 0;
    return gViews[n >= 1 && n <= 5 ? n : gActive];
}

// Stands in for the program's request handler. The view requests copy whole descriptors through
// a4, which lets the tests compare the views with memcmp.
uintptr_t Dispatch(DWORD code, uintptr_t, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    switch (code) {
        case SR_GET_VIEW: std::memcpy(reinterpret_cast<void*>(a4), &ViewFor(a5), sizeof(qlmViewDescriptor)); return 1;
        case SR_SET_VIEW: std::memcpy(&ViewFor(a5), reinterpret_cast<void*>(a4), sizeof(qlmViewDescriptor)); return 1;
        case SR_INPUT_TEXT: {
            gPrompt = reinterpret_cast<const char*>(a3);
            char* buffer = reinterpret_cast<char*>(a4);
            // The buffer arrives holding the start text and also takes the answer, so it is read
            // before snprintf overwrites it. A cancelled prompt leaves it as it came.
            gStart = buffer;
            if (gName.empty()) return IDCANCEL;
            std::snprintf(buffer, 64, "%s", gName.c_str());
            return IDOK;
        }
        case SR_UPDATE:
            // Here a4 points at the update flags. Updates without PR_REDRAW are not counted, so
            // gRedraws tells how often a redraw was asked for.
            if (*reinterpret_cast<DWORD*>(a4) & PR_REDRAW) ++gRedraws;
            return 0;
        default: return 0;
    }
}

// Fills fields from several parts of the descriptor with values other than zero, so that a restore
// which skipped one of them would show up in a comparison.
qlmViewDescriptor MakeView(const char* caption, int mode, float scale) {
    qlmViewDescriptor v{};
    CopyName(v.caption, sizeof(v.caption), caption);
    v.viewMode = mode;
    v.scale = scale;
    v.offset[0] = -1.25f;
    v.offset[1] = 3.5f;
    v.engineState.cameraFrom = {1, 2, 3};
    v.engineState.fieldOfView = 45;
    v.engineState.backImageScale = 0.75f;
    return v;
}

class LayoutmemoHostTest : public docfx::DocumentTest {
protected:
    // The order matters: the application exists before the first widget, the plug-in file is in
    // the folder before discovery, and the request handler is set before the plug-in is loaded and
    // its bar made, so that its requests find an answer.
    void SetUp() override {
        layoutmemo::test::EnsureApp();
        frame_ = std::make_unique<QWidget>();
        ASSERT_TRUE(folder_.valid());
        ASSERT_FALSE(folder_.copyPlugin("Plugins", "layoutmemo.qlp").empty());
        // Each view can be told by its numbers: view 4 gets mode 104 and scale 40, view 2 gets
        // mode 102 and scale 20. Later tests recognise a preset's source view by them.
        for (int i = 1; i <= 5; ++i) gViews[i] = MakeView(("View " + std::to_string(i)).c_str(), 100 + i, 10.0f * i);
        gActive = 2;
        gName.clear();
        gRedraws = 0;
        doc.Scene().SetSystemRequest(&Dispatch);
        DiscoverPlugins(manager_, folder_.path(), nullptr, &CurrentState.params);
        ASSERT_EQ(manager_.Count(), 1);
        manager_.SafeLoadAll(&CurrentState.params);
        // The document gets only a raw pointer to this object, so the fixture owns it and TearDown
        // takes the pointer back.
        chunks_ = std::make_unique<tPluginRecordChunks>(std::vector<sPlugin*>{manager_.Plugin(0)});
        doc.SetChunkPlugins(chunks_.get());
        auto load = reinterpret_cast<tOnLoadFloatBarProc>(manager_.Plugin(0)->GetProc(ql_export::OnLoadFloatBar));
        ASSERT_NE(load, nullptr);
        QWidget* bar = nullptr;
        ASSERT_EQ(load(0, &bar, frame_.get(), nullptr, manager_.Plugin(0)->module), 1u);
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(bar->windowTitle(), kBarTitle);
        bar_ = bar;
    }
    // The bar comes from the plug-in, so it is deleted while the plug-in is still loaded. The
    // document belongs to the base class and outlives this fixture's members, so its pointer to
    // chunks_ is cleared before chunks_ is destroyed.
    void TearDown() override {
        delete bar_;
        manager_.UnloadAll(&CurrentState.params);
        doc.SetChunkPlugins(nullptr);
        doc.Scene().SetSystemRequest(nullptr);
    }

    // The bar's controls carry their decimal control id as object name, which is how the helpers
    // here find them.
    QComboBox* Combo() { return bar_->findChild<QComboBox*>(QString::number(IDC_PRESETS)); }
    // Fails on a disabled button, because QPushButton::click would do nothing there and the test
    // would go on as if it had been pressed. A failed assertion leaves only this helper, not the
    // calling test.
    void Click(int id) {
        auto* b = bar_->findChild<QPushButton*>(QString::number(id));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << id;
        b->click();
    }
    bool Enabled(int id) { return bar_->findChild<QWidget*>(QString::number(id))->isEnabled(); }
    // Relies on the five radio buttons having consecutive ids: view 3 is IDC_VIEW_1 + 2.
    void ChooseView(int view) {
        bar_->findChild<QRadioButton*>(QString::number(IDC_VIEW_1 + view - 1))->setChecked(true);
    }
    // The name has to be in gName before the click, since Dispatch answers the prompt during it.
    void AddPreset(int view, const char* name) {
        ChooseView(view);
        gName = name;
        Click(IDC_ADD);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (int i = 0; i < Combo()->count(); ++i) out.push_back(Combo()->itemText(i).toStdString());
        return out;
    }

    // Members are destroyed in reverse order, so the folder with the plug-in file goes after the
    // manager that loaded from it.
    qltest::TempProgramFolder folder_;
    CPluginManager manager_;
    std::unique_ptr<tPluginRecordChunks> chunks_;
    std::unique_ptr<QWidget> frame_;
    QWidget* bar_ = nullptr;
};

// Store a view's state, change the view, put the state back: every byte but
// the caption, which names the preset, comes back.
TEST_F(LayoutmemoHostTest, RestoresAViewByteForByte) {
    // With no presets there is nothing to set, remove or choose.
    EXPECT_FALSE(Enabled(IDC_SET));
    EXPECT_FALSE(Enabled(IDC_REMOVE));
    EXPECT_FALSE(Enabled(IDC_PRESETS));
    AddPreset(3, "close up");
    EXPECT_EQ(gPrompt, kNamePrompt);
    EXPECT_EQ(gStart, "View 3");
    qlmViewDescriptor stored = gViews[3];
    // The memcmp below covers the whole caption field, so the bytes after the new name's
    // terminator must be zero too, not left over from "View 3".
    std::memset(stored.caption, 0, sizeof(stored.caption));
    std::strcpy(stored.caption, "close up");

    gViews[3] = MakeView("View 3", VM_USER, 999);
    gViews[3].engineState.cameraAt = {7, 8, 9};
    Click(IDC_SET);
    EXPECT_EQ(std::memcmp(&gViews[3], &stored, sizeof(stored)), 0);
    // SetUp zeroed the counter, so this also shows that adding a preset asks for no redraw and
    // that setting one asks exactly once.
    EXPECT_EQ(gRedraws, 1);

    ChooseView(1);
    Click(IDC_SET);
    EXPECT_EQ(std::memcmp(&gViews[1], &stored, sizeof(stored)), 0) << "any view takes a preset";
}

TEST_F(LayoutmemoHostTest, NamesAreCutAndCancelStoresNothing) {
    AddPreset(1, "A very long preset name");
    // An empty gName makes Dispatch answer IDCANCEL, so the second click must leave the list at
    // one entry. The first name was cut to its first 15 characters.
    gName.clear();
    Click(IDC_ADD);
    EXPECT_EQ(Names(), std::vector<std::string>{"A very long pre"});

    // No radio button on: the active view is stored and set.
    bar_->findChild<QRadioButton*>(QString::number(IDC_VIEW_1))->setAutoExclusive(false);
    // Qt does not let the checked button of an auto-exclusive group be unchecked, so the
    // exclusiveness has to be off before this call has an effect.
    bar_->findChild<QRadioButton*>(QString::number(IDC_VIEW_1))->setChecked(false);
    gName = "active";
    Click(IDC_ADD);
    // The start text is the caption of the view being stored, so it shows that view gActive was
    // taken.
    EXPECT_EQ(gStart, "View 2");
    EXPECT_EQ(Combo()->currentIndex(), 1);
    gViews[2].scale = 1;
    Click(IDC_SET);
    EXPECT_EQ(gViews[2].scale, 20.0f);

    // Click asserts that the button is enabled, so the second removal also shows that Remove stays
    // available while a preset is left.
    Click(IDC_REMOVE);
    Click(IDC_REMOVE);
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(Enabled(IDC_SET));
    EXPECT_TRUE(Enabled(IDC_ADD));
}

// Save writes chunk 0x1001, New drops the presets, Open brings them back.
TEST_F(LayoutmemoHostTest, PresetsSurviveSaveAndOpen) {
    CurrentState.options = 0;  // uncompressed, so the chunk's bytes can be seen
    AddTriangle("box", 0);
    AddPreset(1, "first");
    AddPreset(4, "second");
    ASSERT_TRUE(doc.OnSaveDocument(File("views.qlm")));
    const std::vector<uint8_t> file = docfx::ReadBytes(File("views.qlm"));
    ASSERT_GE(file.size(), 12 + 2 * sizeof(qlmViewDescriptor));
    // The chunk is expected at the very end of the file: 8 bytes of id and size, 4 bytes of count,
    // then the two descriptors. The expected head reads, low byte first, as id 0x1001, size 0x134
    // and count 2.
    const uint8_t* chunk = file.data() + file.size() - (12 + 2 * sizeof(qlmViewDescriptor));
    const std::vector<uint8_t> head = {0x01, 0x10, 0, 0, 0x34, 0x01, 0, 0, 2, 0, 0, 0};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), chunk));

    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(Names().empty());
    ASSERT_TRUE(doc.OnOpenDocument(File("views.qlm")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Combo()->currentIndex(), 0);
    EXPECT_TRUE(Enabled(IDC_SET));

    Combo()->setCurrentIndex(1);
    ChooseView(2);
    Click(IDC_SET);
    // "second" was taken from view 4, so its mode 104 and scale 40 must now be in view 2, together
    // with the preset's name as caption.
    EXPECT_EQ(gViews[2].viewMode, 104);
    EXPECT_EQ(gViews[2].scale, 40.0f);
    EXPECT_STREQ(gViews[2].caption, "second");

    // A scene saved without presets has no chunk; opening it clears them.
    ASSERT_TRUE(doc.OnNewDocument());
    AddTriangle("box", 0);
    ASSERT_TRUE(doc.OnSaveDocument(File("plain.qlm")));
    // Opening the file with presets first fills the list; otherwise an empty list after plain.qlm
    // would prove nothing.
    ASSERT_TRUE(doc.OnOpenDocument(File("views.qlm")));
    ASSERT_EQ(Names().size(), 2u);
    ASSERT_TRUE(doc.OnOpenDocument(File("plain.qlm")));
    EXPECT_TRUE(Names().empty());
}

// A count that claims more presets than the chunk holds: the whole presets
// are kept, nothing is read past the chunk and the program says the chunk
// was damaged.
TEST_F(LayoutmemoHostTest, DamagedCountKeepsTheWholePresets) {
    CurrentState.options = 0;
    AddTriangle("box", 0);
    AddPreset(1, "only");
    ASSERT_TRUE(doc.OnSaveDocument(File("views.qlm")));
    std::vector<uint8_t> file = docfx::ReadBytes(File("views.qlm"));
    // One descriptor ends the file, so the 4-byte count lies just before it. Its low byte comes
    // first, and changing that from 1 to 7 makes the chunk claim seven presets while holding one.
    const size_t countAt = file.size() - sizeof(qlmViewDescriptor) - 4;
    ASSERT_EQ(file[countAt], 1);
    file[countAt] = 7;
    QFile out(QString::fromStdString(File("damaged.qlm")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(file.data()), qint64(file.size()));
    out.close();

    ASSERT_TRUE(doc.OnNewDocument());
    doc.OnOpenDocument(File("damaged.qlm"));
    EXPECT_EQ(Names(), std::vector<std::string>{"only"});
    const std::vector<std::string> texts = prompts.texts();
    // The text is compared letter for letter, spelling included, so it has to match the program's
    // message exactly.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Error: Chunk size and actually contaied data size mismatch."),
              texts.end());
}

// Without a module or a frame there is no bar, only the box.
TEST_F(LayoutmemoHostTest, NoFrameNoBar) {
    // The module is valid here and only the frame is null, which is enough for the call to return
    // 0 and leave the bar pointer untouched.
    auto load = reinterpret_cast<tOnLoadFloatBarProc>(manager_.Plugin(0)->GetProc(ql_export::OnLoadFloatBar));
    QWidget* bar = nullptr;
    EXPECT_EQ(load(0, &bar, nullptr, nullptr, manager_.Plugin(0)->module), 0u);
    EXPECT_EQ(bar, nullptr);
    EXPECT_EQ(prompts.texts().back(), "Resources not found or Editor window was not created!");
    EXPECT_EQ(prompts.last()->caption, "Internal Error:");
}

}  // namespace
