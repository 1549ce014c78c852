// The Attributes and Misc. pages on scenes built in code: their logic
// directly, and the pages' widgets driven by their controls' ids.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "sdk/levels.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"
#include "support/tool_fixtures.h"
#include "ui/pages/attributes_page.h"
#include "ui/pages/misc_flags_page.h"
#include "ui/settings/property_sheet.h"

using qlm::CAttributesLogic;
using qlm::CMiscFlagsLogic;
using qlm::CPropertySheet;

namespace {

// Looks a control up by its id written in decimal, which is its object name, at any depth below
// the page. The result is null when no child has both that name and type T, so callers that use it
// at once rely on the control being there.
template <class T>
T* Find(QObject* page, int id) {
    return page->findChild<T*>(QString::number(id));
}

// One object of three faces (nine vertices), every face selected.
tObjectSet ThreeFaces() {
    // Only the faces get selected, not the object, so tests at the objects level must select it
    // themselves. The triangles lie side by side along x and together span 5 in x and 2 in y,
    // which the dimension checks rely on.
    tObjectSet set;
    tObject o = qltest::MakeMeshObject(
        "Tri", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}, {4, 0, 0}, {5, 0, 0}, {4, 2, 0}});
    for (int f = 0; f < o.faces.count; ++f) o.faces.items[f].Select();
    set.AddObjectMove(std::move(o));
    return set;
}

// The returned function copies the pointers, not the scene, so the set and the engine must outlive
// every call, and each call sees the scene as it then is.
tPageSourcesFn Sources(tObjectSet* set, int level, CDirect3D* engine = nullptr) {
    return [=] {
        tPageSources s;
        s.objects = set;
        s.level = level;
        s.engine = engine;
        return s;
    };
}

// Edits two of the values in turn and writes both back once at the end. Bits left mixed must keep
// what each face had.
TEST(MiscFlagsLogic, MixedBitsStayAndEditsOfEachValueAreKept) {
    tObjectSet set = ThreeFaces();
    tFace* faces = set.objects[0].faces.items;
    // One face of three has bit 5, so its box shows mixed. The next line sets bits 28 to 31 of
    // value 2 on another face only.
    faces[1].SetMiscFlag(0, 1u << 5);
    faces[2].SetMiscFlag(2, 0xF0000000u);
    CMiscFlagsLogic logic;
    logic.Setup(&set, LV_FACES);
    ASSERT_EQ(logic.ElementCount(), 3);
    tMiscFlagsView view = logic.Show();
    EXPECT_EQ(view.bits[5], TS_MIXED);
    EXPECT_EQ(view.bits[4], TS_UNCHECKED);
    view.bits[0] = TS_CHECKED;
    logic.Apply(view);
    // Turning to value 2 must not lose the pending edit of value 0; both reach the faces in the
    // single WriteBack below.
    logic.SetShown(2);
    tMiscFlagsView two = logic.Show();
    EXPECT_EQ(two.bits[31], TS_MIXED);
    two.bits[31] = TS_UNCHECKED;
    logic.Apply(two);
    logic.WriteBack();
    EXPECT_EQ(faces[0].GetMiscFlag(0), 1u);
    // Bit 5 was left mixed, so this face keeps its own and gains bit 0 like the others.
    EXPECT_EQ(faces[1].GetMiscFlag(0), 1u | (1u << 5));
    EXPECT_EQ(faces[2].GetMiscFlag(0), 1u);
    // Only bit 31 was cleared: 0xF0000000 becomes 0x70000000, and the mixed bits 28 to 30 stay.
    EXPECT_EQ(faces[2].GetMiscFlag(2), 0x70000000u);
}

TEST(MiscFlagsLogic, CullAndRenderFlagsAtTheFacesLevelOnly) {
    tObjectSet set = ThreeFaces();
    tFace* faces = set.objects[0].faces.items;
    // The low two bits hold the cull choice. Here they are 3 on one face and 0 on the others, so
    // no single mode fits and the view reports CULL_CURRENT.
    faces[0].renderFlags = 3 | RF_SEMI_TRANSPARENT;
    CMiscFlagsLogic logic;
    logic.Setup(&set, LV_FACES);
    tMiscFlagsView view = logic.Show();
    EXPECT_EQ(view.cull, CULL_CURRENT);
    EXPECT_EQ(view.renderFlags[0], TS_MIXED);
    // Choosing the default clears the low bits, so face 0 goes from 3 | RF_SEMI_TRANSPARENT to
    // RF_SEMI_TRANSPARENT. That flag's box was mixed and is left as it was, and high blending is
    // added to each face.
    view.cull = CULL_DEFAULT;
    view.renderFlags[3] = TS_CHECKED;  // high blending
    logic.Apply(view);
    logic.WriteBack();
    EXPECT_EQ(faces[0].renderFlags, RF_SEMI_TRANSPARENT | RF_HIGH_BLEND);
    EXPECT_EQ(faces[1].renderFlags, RF_HIGH_BLEND);

    struct Case {
        DWORD a, b;
        int cull;
    };
    // The first two faces take a and the last takes b. Equal values map to their mode, while 1
    // with 2 disagrees and gives CULL_CURRENT.
    for (const Case& c :
         {Case{0, 0, CULL_DEFAULT}, Case{1, 1, CULL_CW}, Case{2, 2, CULL_NONE}, Case{1, 2, CULL_CURRENT}}) {
        for (int f = 0; f < 3; ++f) faces[f].renderFlags = f == 2 ? c.b : c.a;
        logic.Setup(&set, LV_FACES);
        EXPECT_EQ(logic.Show().cull, c.cull) << c.a << " " << c.b;
    }

    // The objects level edits the object's values and leaves the faces' flags.
    set.objects[0].Select();
    // Nonzero flags, so that a stray write of the default cull mode would show.
    for (int f = 0; f < 3; ++f) faces[f].renderFlags = 7;
    logic.Setup(&set, LV_OBJECTS);
    EXPECT_FALSE(logic.FacesLevel());
    tMiscFlagsView objectView = logic.Show();
    objectView.cull = CULL_DEFAULT;
    objectView.bits[2] = TS_CHECKED;
    logic.Apply(objectView);
    logic.WriteBack();
    // Bit 2 alone gives the value 4.
    EXPECT_EQ(set.objects[0].GetMiscFlag(0), 4u);
    EXPECT_EQ(faces[0].renderFlags, 7u);
}

TEST(MiscFlagsLogic, LongIntFieldKeepsDigitsAndASign) {
    // Characters that are neither digits nor a minus are dropped, and a minus found between digits
    // moves to the front: "4-5" becomes "-45". Text with nothing usable becomes empty.
    const std::pair<const char*, const char*> cases[] = {{"12a3", "123"}, {"4-5", "-45"}, {"", ""}, {"x", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(FilterLongIntText(in), out) << in;
}

// Plays the user on the real widgets: two values are edited through the same row of boxes, then OK
// writes them together.
TEST(MiscFlagsPage, TheBoxesDriveTheValuesAndSwitchingKeepsEdits) {
    qltest::EnsureQtApp();
    tObjectSet set = ThreeFaces();
    tFace* faces = set.objects[0].faces.items;
    faces[0].SetMiscFlag(0, 1u << 5);
    CMiscFlagsPage page;
    // The page reads its scene through this function, so it has to be set before OnInitDialog.
    page.sources = Sources(&set, LV_FACES);
    page.OnInitDialog();
    // The bit boxes have consecutive ids: bit n is IDC_MISC_FIRST_BIT + n.
    EXPECT_EQ(Find<QCheckBox>(&page, IDC_MISC_FIRST_BIT + 5)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Find<QComboBox>(&page, IDC_MISC_TREAT_AS)->currentText(), "Sequence of bits (32)");
    EXPECT_FALSE(Find<QComboBox>(&page, IDC_MISC_TREAT_AS)->isEnabled());
    EXPECT_TRUE(Find<QComboBox>(&page, IDC_MISC_CULL)->isEnabled());
    EXPECT_EQ(Find<QComboBox>(&page, IDC_MISC_CULL)->currentText(), "Default");
    Find<QCheckBox>(&page, IDC_MISC_FIRST_BIT + 3)->setCheckState(Qt::Checked);
    // The boxes now show value 2, which is zero on all faces, so box 3 appears unchecked although
    // its edit to value 0 is still pending.
    Find<QComboBox>(&page, IDC_MISC_VALUE_INDEX)->setCurrentIndex(2);
    EXPECT_EQ(Find<QCheckBox>(&page, IDC_MISC_FIRST_BIT + 3)->checkState(), Qt::Unchecked);
    Find<QCheckBox>(&page, IDC_MISC_FIRST_BIT + 1)->setCheckState(Qt::Checked);
    Find<QComboBox>(&page, IDC_MISC_CULL)->setCurrentIndex(CULL_NONE);
    QLineEdit* longInt = Find<QLineEdit>(&page, IDC_MISC_LONG);
    // The field rewrites its text as soon as it changes: the letter goes and the minus moves to
    // the front.
    longInt->setText("1-2b");
    EXPECT_EQ(longInt->text(), "-12");
    page.OnOK();
    for (int f = 0; f < 3; ++f) {
        // Face 0 had bit 5 and gains bit 3, giving 40; the other two end with 8.
        EXPECT_EQ(faces[f].GetMiscFlag(0), (f == 0 ? 1u << 5 : 0u) | 8u) << f;
        EXPECT_EQ(faces[f].GetMiscFlag(2), 2u) << f;
        // The cull choice is stored as its number in the low bits: CULL_NONE is 2.
        EXPECT_EQ(faces[f].renderFlags, 2u) << f;
    }

    // The same page is opened again at the objects level, where the controls for the faces' render
    // flags must be disabled.
    set.objects[0].Select();
    page.sources = Sources(&set, LV_OBJECTS);
    page.OnInitDialog();
    EXPECT_FALSE(Find<QComboBox>(&page, IDC_MISC_CULL)->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(&page, IDC_MISC_SEMI_TRANSPARENT)->isEnabled());
    page.OnReset();
}

// Goes through the cases in order on one growing scene: nothing selected, the whole scene, some
// objects, one object, then vertices. Later steps depend on what the earlier ones wrote.
TEST(AttributesLogic, SelectionsAtEachLevelAndWhatOkWrites) {
    tObjectSet set = ThreeFaces();
    tObject second = qltest::MakeMeshObject("Other", {{0, 0, 0}, {1, 0, 0}, {0, 0, 2}});
    // Only the second object carries this flag, which makes misc[1] mixed when both are selected.
    second.SetFlag(AF_MISC2);
    set.AddObjectMove(std::move(second));
    tObject& a = set.objects[0];
    tObject& b = set.objects[1];
    // The boxes are set by hand because the objects level takes its dimensions from them. Together
    // they span 5, 2 and 2, and the scale of 2 used below makes that 10, 4 and 4.
    a.blockMin = {0, 0, 0};
    a.blockMax = {5, 2, 0};
    b.blockMin = {0, 0, 0};
    b.blockMax = {1, 0, 2};
    CAttributesLogic logic;

    tAttributesView none = logic.Setup(&set, LV_OBJECTS, nullptr, 1.0f);
    EXPECT_EQ(none.error, "Invalid Selection: No Objects Selected.");

    a.Select();
    b.Select();
    tAttributesView both = logic.Setup(&set, LV_OBJECTS, nullptr, 2.0f);
    // The selection covers all objects of the set, so the view describes the scene and offers no
    // name to edit. The counts add up: 9 + 3 vertices and 3 + 1 faces.
    EXPECT_EQ(both.name, "SCENE INFORMATION:");
    EXPECT_FALSE(both.nameEditable);
    EXPECT_EQ(both.vertices, 12);
    EXPECT_EQ(both.faces, 4);
    EXPECT_EQ(both.misc[1], TS_MIXED);
    EXPECT_EQ(both.dimensions, (std::array<std::string, 3>{"10.000", "4.000", "4.000"}));
    tAttributesEdits edits;
    edits.name = "Renamed";
    edits.disable = TS_CHECKED;
    // Checked sets the flag on both objects, unchecked clears it, and mixed leaves each object its
    // own, so AF_MISC2 stays on the second object only.
    edits.misc = {TS_CHECKED, TS_MIXED, TS_UNCHECKED, TS_UNCHECKED};
    logic.OnOK(edits);
    // The new name is ignored because the name was not editable.
    EXPECT_STREQ(a.name, "Tri");
    EXPECT_TRUE(a.Disabled() && b.Disabled());
    EXPECT_TRUE(a.HasFlag(AF_MISC1) && !a.HasFlag(AF_MISC2) && b.HasFlag(AF_MISC2));
    EXPECT_EQ(a.requireFlags, RQ_REBUILD);

    // The third object is not selected, so the same two no longer make up the whole scene and the
    // heading changes.
    set.AddObjectMove(qltest::MakeMeshObject("Third", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(logic.Setup(&set, LV_OBJECTS, nullptr, 1.0f).name, "<Multiple Objects Selected>");
    b.UnSelect();
    tAttributesView one = logic.Setup(&set, LV_OBJECTS, nullptr, 1.0f);
    EXPECT_EQ(one.name, "Tri");
    EXPECT_TRUE(one.nameEditable);
    EXPECT_EQ(one.disable, TS_CHECKED);
    // Longer than a name may be: OK keeps the first 63 characters.
    edits.name = std::string(80, 'n');
    edits.disable = TS_UNCHECKED;
    logic.OnOK(edits);
    EXPECT_EQ(std::string(a.name), std::string(63, 'n'));
    EXPECT_FALSE(a.Disabled());

    // One vertex: no extent.  Hidden vertices never count.
    a.vertices.items[4].Select();
    a.vertices.items[5].Select();
    a.vertices.items[5].Hide();
    tAttributesView vertex = logic.Setup(&set, LV_VERTICES, nullptr, 1.0f);
    EXPECT_EQ(vertex.name, "<SubLevel: vertices>");
    EXPECT_EQ(vertex.vertices, 1);
    // Vertex 5 is selected and hidden, yet the box is not mixed, because hidden vertices are left
    // out of the states as well as the count.
    EXPECT_EQ(vertex.hide, TS_UNCHECKED);
    EXPECT_EQ(vertex.dimensions[0], "0.000");
    edits.hide = TS_CHECKED;
    logic.OnOK(edits);
    EXPECT_TRUE(a.vertices.items[4].Hidden());
    // Vertex 3 was not selected, so OK leaves it visible.
    EXPECT_FALSE(a.vertices.items[3].Hidden());
}

TEST(AttributesLogic, FacesWithTwoMaterialsKeepTheirsUnlessOneIsChosen) {
    CDirect3D engine;
    // Created in this order, Paint gets index 0 and Glass index 1, the numbers the faces store.
    for (const char* name : {"Paint", "Glass"})
        engine.CreateMaterial(1, 1, 1, 1, 0, 0, nullptr, nullptr, nullptr, nullptr, name, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0, 0, 0);
    tObjectSet set = ThreeFaces();
    tFace* faces = set.objects[0].faces.items;
    // Faces 0 and 1 stay on material 0, so the selection now uses two materials.
    faces[2].materialIndex = 1;
    CAttributesLogic logic;
    tAttributesView view = logic.Setup(&set, LV_FACES, &engine.materials, 1.0f);
    EXPECT_EQ(view.name, "<SubLevel: faces>");
    EXPECT_TRUE(view.materialsEnabled);
    // The two materials plus an extra last entry standing for several at once, which is the one
    // selected.
    ASSERT_EQ(view.materials.size(), 3u);
    EXPECT_EQ(view.materials[1].text, "Glass");
    EXPECT_EQ(view.materials[2].text, kMultipleMaterials);
    EXPECT_EQ(view.materialSelection, 2);
    EXPECT_EQ(view.dimensions[0], "5.000");
    EXPECT_EQ(view.dimensions[1], "2.000");
    tAttributesEdits edits;
    // Choosing the extra entry means no change, so each face keeps its index; a real index, as in
    // the second OnOK, goes to all selected faces.
    edits.materialData = kMultipleMaterialsData;
    logic.OnOK(edits);
    EXPECT_EQ(faces[0].materialIndex, 0);
    EXPECT_EQ(faces[2].materialIndex, 1);
    edits.materialData = 1;
    logic.OnOK(edits);
    EXPECT_EQ(faces[0].materialIndex, 1);

    tMiscFlagNames names{};
    // After the first line come three groups of four names, for vertices, faces and objects. The
    // second face name is empty on purpose.
    ASSERT_TRUE(ParseMiscFlagNames("T\nv1\nv2\nv3\nv4\nf1\n\nf3\nf4\no1\no2\no3\no4\n", names));
    // The group is picked by the level of the last Setup, here faces. The empty name gives the
    // unsupported text and a disabled box.
    const std::array<tFlagLabel, 4> labels = logic.FlagLabels(names);
    EXPECT_EQ(labels[0].text, "f1");
    EXPECT_TRUE(labels[0].enabled);
    EXPECT_EQ(labels[1].text, kUnsupportedFlag);
    EXPECT_FALSE(labels[1].enabled);
    for (int f = 0; f < 3; ++f) faces[f].UnSelect();
    EXPECT_EQ(logic.Setup(&set, LV_FACES, &engine.materials, 1.0f).error, "Invalid Selection: No Faces Selected.");
}

TEST(AttributesPage, AnEmptySelectionTellsAndEndsTheSheetWithCancel) {
    qltest::EnsureQtApp();
    qltest::ScriptedPrompts prompts;
    tObjectSet set = ThreeFaces();
    CAttributesSheet sheet(nullptr);
    sheet.SetSources(Sources(&set, LV_OBJECTS));
    // The message is given and the sheet ends by itself: no dialog reaches the scripted backend,
    // as the last check shows.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Invalid Selection: No Objects Selected."}));
    EXPECT_TRUE(prompts.backend().dialogs().empty());
}

TEST(AttributesPage, TheControlsShowTheSelectionAndOkWritesIt) {
    qltest::EnsureQtApp();
    qltest::ScriptedPrompts prompts;
    tObjectSet set = ThreeFaces();
    set.objects[0].Select();
    // Disabled beforehand so that the box starts checked and clearing it has a visible effect.
    set.objects[0].Disable();
    CAttributesSheet sheet(nullptr);
    sheet.SetSources(Sources(&set, LV_OBJECTS));
    platform::ScriptedBackend::DialogAnswer answer;
    answer.name = ATTRIBUTES_SHEET_DIALOG;
    // Runs inside DoModal in place of the user. The dialog handed in is the sheet itself, which
    // makes the cast valid, and page 0 holds the attributes.
    answer.respond = [](QObject* d) {
        QWidget* page = static_cast<CPropertySheet*>(d)->Page(0);
        QLineEdit* name = Find<QLineEdit>(page, IDC_ATTR_NAME);
        EXPECT_EQ(name->text(), "Tri");
        EXPECT_FALSE(name->isReadOnly());
        EXPECT_EQ(Find<QLineEdit>(page, IDC_ATTR_FACES)->text(), "3");
        EXPECT_EQ(Find<QCheckBox>(page, IDC_ATTR_DISABLE)->checkState(), Qt::Checked);
        EXPECT_FALSE(Find<QComboBox>(page, IDC_ATTR_MATERIAL)->isEnabled());
        EXPECT_EQ(Find<QComboBox>(page, IDC_ATTR_MEANING)->currentText(), kStandardMiscFlagTitle);
        QCheckBox* flag1 = Find<QCheckBox>(page, IDC_ATTR_FLAG1);
        EXPECT_EQ(flag1->text(), kUnsupportedFlag);
        EXPECT_FALSE(flag1->isEnabled());
        name->setText("Wing");
        Find<QCheckBox>(page, IDC_ATTR_DISABLE)->setCheckState(Qt::Unchecked);
        // This result ends the sheet as if OK had been pressed, so the edits above are written
        // before DoModal returns.
        return IDOK;
    };
    prompts.answerDialog(answer);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_STREQ(set.objects[0].name, "Wing");
    EXPECT_FALSE(set.objects[0].Disabled());
}

}  // namespace

namespace {

TEST(SheetPages, ContextHelpComesFromEachPagesPopups) {
    qltest::EnsureQtApp();
    qltest::ScriptedPrompts prompts;
    tObjectSet set = ThreeFaces();
    set.objects[0].Select();
    CAttributesPage attributes;
    CMiscFlagsPage misc;
    tPageSourcesFn sources = [&set] {
        tPageSources s;
        s.objects = &set;
        s.level = LV_OBJECTS;
        s.helpFile = "/nowhere/Help/Quillon.chm";
        return s;
    };
    // Both pages share one function, set before either is initialised; the help file name travels
    // with the other sources.
    attributes.sources = misc.sources = sources;
    attributes.OnInitDialog();
    misc.OnInitDialog();
    EXPECT_TRUE(attributes.OnHelp(IDC_ATTR_NAME, POINT{1, 2}));
    EXPECT_TRUE(misc.OnHelp(IDC_MISC_CULL, POINT{1, 2}));
    // An id without a popup is refused and records no request, so the list below holds just two.
    EXPECT_FALSE(misc.OnHelp(0x7001, POINT{1, 2}));
    // A reference to the backend's own list, so the request made later by the Help button shows up
    // in it too.
    const auto& help = prompts.backend().helpRequests();
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].topic, kAttributesPopups);
    EXPECT_EQ(help[0].helpId, IDC_ATTR_NAME);
    EXPECT_EQ(help[1].topic, kMiscFlagsPopups);
    EXPECT_EQ(help[1].file, "/nowhere/Help/Quillon.chm");
    misc.OnReset();

    // The sheet's Help button opens the topic of the page that has one.
    CAttributesSheet sheet(nullptr);
    QPushButton* button = Find<QPushButton>(&sheet, IDHELP_BUTTON);
    ASSERT_NE(button, nullptr);
    // The first page has no topic, so the button starts disabled and becomes usable only when page
    // 1 is active.
    EXPECT_FALSE(button->isEnabled());
    sheet.SetActivePage(1);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    ASSERT_EQ(help.size(), 3u);
    EXPECT_FALSE(help[2].popup);
    EXPECT_EQ(help[2].topic, kMiscFlagsTopic);
}

}  // namespace
