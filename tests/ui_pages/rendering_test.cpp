// The Rendering page: presets in the plain mode, builder and render slots in
// the expert mode, with descriptors made in the test, and the descriptors'
// own settings windows embedded in the page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <cstring>

#include "core/plugins/plugin_manager.h"
#include "dravel/objectset.h"
#include "sdk/levels.h"
#include "support/qt_app.h"
#include "support/tool_fixtures.h"
#include "ui/pages/rendering_page.h"

using qlm::CRenderingLogic;

namespace {

// Finds a control by its decimal id as object name; null when there is none of type T.
template <class T>
T* Find(QObject* page, int id) {
    return page->findChild<T*>(QString::number(id));
}

// Counts the Create calls, each of which returns a new nonzero number. A test must reset it before
// counting.
int gBuilt = 0;
DWORD Release(tObject*) { return 0; }
DWORD Create(tObject*) { return DWORD(++gBuilt); }
DWORD Update(tObject*) { return 0; }
// The two procedures differ in their return value, and the 77 turns up again as the number the
// expert mode passes to MakeSettings.
DWORD Draw(tObject*, qlmViewDescriptor*) { return 77; }
DWORD DrawOther(tObject*, qlmViewDescriptor*) { return 78; }

// The intArg of the latest MakeSettings call; tests set it to -1 first, so that value means nobody
// asked.
int gAskedWith = -1;
// The parent widget arrives through the file pointer. The label becomes its child, so Qt deletes
// it with the parent, and the fixed object name lets the tests find it.
QWidget* MakeSettings(tProcParams* params) {
    gAskedWith = params->intArg;
    auto* w = new QLabel("settings", reinterpret_cast<QWidget*>(params->file));
    w->setObjectName("4242");
    return w;
}

// Three selected objects and one descriptor set for each mode: presets for the plain mode, a
// builder and a render procedure for the expert mode. The descriptors are handed to the plugin
// manager and the fixture never deletes them.
class RenderingTest : public ::testing::Test {
protected:
    RenderingTest() {
        qltest::EnsureQtApp();
        for (const char* name : {"A", "B", "C"}) {
            tObject o = qltest::MakeMeshObject(name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
            o.Select();
            set.AddObjectMove(std::move(o));
        }
        auto* chrome = new qlmRenderPresetDescriptor("Chrome");
        chrome->flags = 1;
        chrome->visual.presetId = 40;
        chrome->visual.render = Draw;
        chrome->createSettings = MakeSettings;
        plugins.AddPreset(chrome);
        // Unlike Chrome it sets no flags, so objects using it allow no generic edit, and it has no
        // settings window.
        auto* locked = new qlmRenderPresetDescriptor("Locked");
        locked->visual.presetId = 41;
        plugins.AddPreset(locked);
        auto* wire = new qlmVisualUpdatersDescriptor("Thin wire");
        wire->id = 9;
        // The kind says which slot the descriptor is offered in: 1 is the wire slot here, and 4
        // below is the 3D view's render slot.
        wire->kind = 1;
        wire->release = Release;
        wire->create = Create;
        wire->update = Update;
        plugins.AddBuilder(wire);
        auto* glow = new qlmVisualRenderDescriptor("Glow");
        glow->kind = 4;
        glow->pass = 3;
        glow->render = Draw;
        glow->createSettings = MakeSettings;
        plugins.AddRender(glow);
    }
    // The function captures the fixture itself and hands out pointers to its members, so it may be
    // called only while the test is running.
    tPageSourcesFn Sources(int level, DWORD mode) {
        return [this, level, mode] {
            tPageSources s;
            s.objects = &set;
            s.level = level;
            s.mode = mode;
            s.plugins = &plugins;
            return s;
        };
    }

    tObjectSet set;
    CPluginManager plugins;
};

TEST_F(RenderingTest, PlainModeListsPresetsAndGivesTheChosenOne) {
    CRenderingLogic logic;
    // Newest first: Locked, Chrome, then the program's own.
    set.objects[0].visual.presetId = 40;
    set.objects[0].SetFlag(AF_PRESET_EDITABLE);
    set.objects[1].visual.presetId = 41;
    logic.Setup(&set, LV_OBJECTS, false, &plugins);
    // One entry for differing presets, then the two added here and the program's own.
    ASSERT_EQ(logic.Properties().size(), 4u);
    EXPECT_EQ(logic.Properties()[0].text, kDifferentPresets);
    EXPECT_EQ(logic.Properties()[2].text, "Chrome");
    // Object 1 uses a preset that allows no generic edit: it is left out.
    EXPECT_EQ(logic.PropertySelection(), 0);
    EXPECT_EQ(set.objects[0].visual.presetId, 40u);
    EXPECT_EQ(set.objects[2].visual.presetId, 0u);

    // The choice is written to the objects at once, with no separate OK. It skips object 1, which
    // keeps 41.
    logic.ChooseProperty(2);
    EXPECT_EQ(set.objects[2].visual.presetId, 40u);
    EXPECT_EQ(set.objects[2].visual.render, &Draw);
    EXPECT_TRUE(set.objects[2].HasFlag(AF_PRESET_EDITABLE));
    EXPECT_EQ(set.objects[2].requireFlags, RQ_REBUILD);
    EXPECT_EQ(set.objects[1].visual.presetId, 41u);
    EXPECT_EQ(logic.ShownSettings(), logic.Properties()[2].descriptor);

    // The program's own preset keeps the objects editable.
    logic.ChooseProperty(3);
    EXPECT_EQ(set.objects[2].visual.presetId, 1u);
    EXPECT_TRUE(set.objects[2].AllowGenericEdit());

    // An id no preset has counts as the last preset.
    set.objects[0].visual.presetId = 0;
    set.objects[1].UnSelect();
    set.objects[2].visual.presetId = 555;
    logic.Setup(&set, LV_OBJECTS, false, &plugins);
    EXPECT_EQ(logic.PropertySelection(), 3);
}

TEST_F(RenderingTest, ExpertModeSetsOnlyTheChosenSlots) {
    CRenderingLogic logic;
    logic.Setup(&set, LV_OBJECTS, true, &plugins);
    ASSERT_EQ(logic.Properties().size(), size_t(kRenderPropertyCount));
    EXPECT_EQ(logic.Properties()[1].text, "Wire data management (affects all views)");
    // Every object uses the program's builders (empty slots).
    EXPECT_EQ(logic.PropertySelection(), 0);
    EXPECT_EQ(logic.MethodSelection(0), 0);
    // The added builder comes first, followed by the program's own.
    ASSERT_EQ(logic.Methods(1).size(), 2u);
    EXPECT_EQ(logic.Methods(1)[0].text, "Thin wire");

    gBuilt = 0;
    // Only the wire procedures are replaced. The new ones run at once, one call for each object,
    // which is why no rebuild is requested.
    logic.ChooseMethod(1, 0);
    for (int i = 0; i < 3; ++i) {
        const qlmVisualUpdaters& v = set.objects[i].visual;
        EXPECT_EQ(v.createWire, &Create);
        EXPECT_EQ(v.releaseWire, &Release);
        EXPECT_EQ(v.createBlocks, nullptr);
        EXPECT_EQ(v.render, nullptr);
        EXPECT_EQ(set.objects[i].requireFlags, RQ_NONE);
    }
    EXPECT_EQ(gBuilt, 3);

    logic.ChooseMethod(4, 0);
    EXPECT_EQ(set.objects[0].visual.render, &Draw);
    // The descriptor's pass travels with its procedure into the slot.
    EXPECT_EQ(set.objects[0].visual.prePass, 3);
    EXPECT_EQ(set.objects[0].visual.renderPost, nullptr);

    // One object matching nothing is passed over at first; a later
    // different match disables the list.
    set.objects[0].visual.render = DrawOther;
    logic.ChooseProperty(4);
    EXPECT_TRUE(logic.MethodEnabled(4));
    EXPECT_EQ(logic.MethodSelection(4), 0);
    EXPECT_EQ(set.objects[0].visual.render, &Draw);
    // A null procedure stands for the program's own entry. It differs from the match already found
    // on the earlier objects, so no single choice can be shown.
    set.objects[2].visual.render = nullptr;
    logic.ChooseProperty(4);
    EXPECT_FALSE(logic.MethodEnabled(4));
}

TEST_F(RenderingTest, OtherLevelsAreInert) {
    CRenderingPage page;
    page.sources = Sources(LV_FACES, MODE_PROGRAMMING);
    // A copy taken before the page opens; the byte comparison below then shows that no slot was
    // touched.
    const qlmVisualUpdaters before = set.objects[0].visual;
    set.objects[0].requireFlags = RQ_NONE;
    page.OnInitDialog();
    QComboBox* property = Find<QComboBox>(&page, IDC_RENDER_PROPERTY);
    ASSERT_EQ(property->count(), 1);
    EXPECT_EQ(property->itemText(0), kRenderingOnlyObjects);
    EXPECT_EQ(set.objects[0].requireFlags, RQ_NONE);
    EXPECT_EQ(std::memcmp(&before, &set.objects[0].visual, sizeof before), 0);
    EXPECT_EQ(page.SettingsFrame()->findChildren<QWidget*>().size(), 0);
    page.OnReset();
}

TEST_F(RenderingTest, ThePageEmbedsAndReleasesTheSettingsWindows) {
    CRenderingPage page;
    page.sources = Sources(LV_OBJECTS, 0);
    gAskedWith = -1;
    page.OnInitDialog();
    // In the plain mode the settings are asked for with the preset's id, and already on opening,
    // before the preset is chosen.
    EXPECT_EQ(gAskedWith, 40);
    EXPECT_EQ(Find<QLabel>(&page, IDC_RENDER_PROPERTY_LABEL)->text(), kRenderModelLabel);
    EXPECT_TRUE(Find<QComboBox>(&page, kRenderMethodIds[0])->isHidden());
    QWidget* settings = page.SettingsFrame()->findChild<QWidget*>("4242");
    ASSERT_NE(settings, nullptr);
    // The window exists from the start but stays hidden until its descriptor is chosen.
    EXPECT_TRUE(settings->isHidden());
    // Three objects without a preset all count as the program's.
    QComboBox* property = Find<QComboBox>(&page, IDC_RENDER_PROPERTY);
    EXPECT_EQ(property->currentIndex(), 3);
    // Changing the index drives the page as a user would: it shows the settings and writes the
    // preset in one step.
    property->setCurrentIndex(2);
    EXPECT_FALSE(settings->isHidden());
    EXPECT_EQ(set.objects[1].visual.presetId, 40u);
    page.OnOK();
    EXPECT_EQ(page.SettingsFrame()->findChild<QWidget*>("4242"), nullptr);
    // The descriptors outlive the page, so their settings pointers must be cleared or they would
    // point to deleted windows.
    for (const auto& d : plugins.GetPresetList()) EXPECT_EQ(d->settings, nullptr);

    // The same page is opened again, now in the expert mode, which asks the render descriptors for
    // their windows instead.
    page.sources = Sources(LV_OBJECTS, MODE_PROGRAMMING);
    gAskedWith = -1;
    page.OnInitDialog();
    EXPECT_EQ(gAskedWith, 77);  // the render procedure's identity
    QComboBox* solid = Find<QComboBox>(&page, kRenderMethodIds[0]);
    EXPECT_FALSE(solid->isHidden());
    EXPECT_TRUE(Find<QComboBox>(&page, kRenderMethodIds[4])->isHidden());
    // Each slot has its own method list and only the list of the chosen property is visible, so
    // the solid list gives way to the 3D one.
    property->setCurrentIndex(4);
    EXPECT_TRUE(solid->isHidden());
    QComboBox* threeD = Find<QComboBox>(&page, kRenderMethodIds[4]);
    EXPECT_FALSE(threeD->isHidden());
    threeD->setCurrentIndex(0);
    EXPECT_EQ(set.objects[0].visual.render, &Draw);
    EXPECT_FALSE(page.SettingsFrame()->findChild<QWidget*>("4242")->isHidden());
    // Leaving through OnReset must release the windows just as OnOK does.
    page.OnReset();
    for (const auto& d : plugins.GetRenderList()) EXPECT_EQ(d->settings, nullptr);
}

}  // namespace
