// The material dialogs as widgets (offscreen): run through the prompt
// service, controls found by their ids, translated, Cancel and OK from the
// buttons; the preview's descriptor in the profile; requests 120 and 121.
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <cstring>

#include "core/language/language_table.h"
#include "editor_fixture.h"
#include "sdk/requests.h"
#include "support/qt_app.h"
#include "support/temp_folders.h"
#include "ui/dialogs/material_editor_dialog.h"
#include "ui/dialogs/select_material_dialog.h"
#include "ui/frame/view_layout.h"
#include "ui/requests/system_request.h"
#include "ui/view/material_view.h"

using qlm::CMaterialEditorLogic;

namespace materials_test {
namespace {

// A control's object name is its id in decimal, so 1085 is looked up as "1085". A missing control,
// or one of another type than T, records a failure and gives null, which most callers here
// dereference at once.
template <class T>
T* Find(QObject* dialog, int id) {
    T* found = dialog->findChild<T*>(QString::number(id));
    EXPECT_NE(found, nullptr) << "control " << id;
    return found;
}
// click() runs the connected slots before it returns, so result() already holds the dialog's code
// when the button ended it. The cast is unchecked: the object has to be a QDialog.
int Click(QObject* dialog, int id) {
    if (QPushButton* b = Find<QPushButton>(dialog, id)) b->click();
    return static_cast<QDialog*>(dialog)->result();
}
// Pairs a dialog's name with the function that plays the user: it is handed the dialog, works its
// controls and returns the code the dialog ends with.
platform::ScriptedBackend::DialogAnswer Answer(const char* name, std::function<int(QObject*)> respond) {
    platform::ScriptedBackend::DialogAnswer a;
    a.name = name;
    a.respond = std::move(respond);
    return a;
}

class MaterialDialogsTest : public EditorTest {
protected:
    // Widgets need a QApplication, so it is made sure of here, before a test body builds one.
    MaterialDialogsTest() { qltest::EnsureQtApp(); }
    tDialogContext context;
};

TEST_F(MaterialDialogsTest, EditorControlsCarryTheirIdsAndCancelPutsEverythingBack) {
    // Starts at neither 0 nor -1, so that both the row shown at opening and the -1 left by Cancel
    // are seen to come from the editor.
    int index = 2;
    prompts.answerDialog(Answer(MATERIAL_EDITOR_DIALOG, [](QObject* d) {
        EXPECT_EQ(static_cast<QWidget*>(d)->windowTitle(), "Material Editor");
        QComboBox* list = Find<QComboBox>(d, IDC_MAT_LIST);
        EXPECT_EQ(list->count(), 5);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(Find<QLineEdit>(d, IDC_MAT_NAME)->text(), "<default material>");
        EXPECT_EQ(Find<QSlider>(d, IDC_MAT_RED)->value(), 77);
        EXPECT_TRUE(Find<QRadioButton>(d, IDC_MAT_SPHERE)->isChecked());
        EXPECT_NE(Find<CMaterialView>(d, IDC_MAT_PREVIEW), nullptr);
        EXPECT_EQ(Find<QComboBox>(d, IDC_MAT_SRC_BLEND)->currentText(), "Source Alpha");
        // isVisibleTo asks whether the control would show if the dialog did, so the answer does
        // not depend on the dialog being on the screen.
        EXPECT_FALSE(Find<QComboBox>(d, IDC_MAT_USE_ALPHA)->isVisibleTo(static_cast<QWidget*>(d)));
        // Choosing another material reloads the controls: the name and the map button's text now
        // come from record 1.
        list->setCurrentIndex(1);
        EXPECT_EQ(Find<QLineEdit>(d, IDC_MAT_NAME)->text(), "red");
        EXPECT_EQ(Find<QPushButton>(d, 1085)->text(), "wood");
        // From here on the answer makes changes for Cancel to take back: edits of the record
        // through three kinds of control, then an assignment to faces.
        Find<QSlider>(d, IDC_MAT_SHINE)->setValue(90);
        Find<QCheckBox>(d, 1090)->setChecked(false);
        Find<QComboBox>(d, IDC_MAT_ALPHA_TYPE)->setCurrentIndex(ALPHA_TEST);
        EXPECT_TRUE(Find<QLabel>(d, IDC_MAT_ALPHA_BAR)->isVisibleTo(static_cast<QWidget*>(d)));
        Click(d, IDC_MAT_ASSIGN);
        return Click(d, IDCANCEL);
    }));
    EXPECT_EQ(RunMaterialEditorDialog(context, Environment(), &index), IDCANCEL);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(RecordsAsOpened());
    // The assignment is undone too: the ten faces again use materials 0 to 4, twice over.
    EXPECT_EQ(FaceMaterials(), (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    // Cancel leaves one undo step, where OK in the next test leaves two.
    EXPECT_EQ(stack.UndoCount(), 1);
}

TEST_F(MaterialDialogsTest, EditorOKKeepsTheColourChosenInTheColourDialog) {
    int index = 0;
    prompts.answerDialog(Answer(MATERIAL_EDITOR_DIALOG, [](QObject* d) {
        Find<QComboBox>(d, IDC_MAT_LIST)->setCurrentIndex(3);
        // The colour dialog opens inside this click and takes the second queued answer, so the
        // sliders already show the new colour when Click returns.
        Click(d, IDC_MAT_COLOUR);
        EXPECT_EQ(Find<QSlider>(d, IDC_MAT_GREEN)->value(), 128);
        return Click(d, IDOK);
    }));
    // Both answers are queued before the editor runs, the outer dialog's first, because the colour
    // dialog is asked for while the editor's answer is still at work.
    prompts.answerDialog(Answer(COLOR_DIALOG, [](QObject* d) {
        static_cast<QColorDialog*>(d)->setCurrentColor(QColor(255, 128, 0));
        return IDOK;
    }));
    EXPECT_EQ(RunMaterialEditorDialog(context, Environment(), &index), IDOK);
    EXPECT_EQ(index, 3);
    // The chosen colour (255, 128, 0) is scaled to 0..1, giving 1.0, 128 / 255 (about 0.502) and
    // 0. It is checked partly in ambient and partly in diffuse, since the one button sets both.
    EXPECT_FLOAT_EQ(Record(3).material.ambient.r, 1.0f);
    EXPECT_FLOAT_EQ(Record(3).material.diffuse.g, 128 / 255.0f);
    EXPECT_EQ(Record(3).material.ambient.b, 0.0f);
    EXPECT_EQ(stack.UndoCount(), 2);
    EXPECT_STREQ(stack.GetUndoName(), "Materials");
}

TEST_F(MaterialDialogsTest, AnEditorEndedByThePromptServiceEndsAsCancel) {
    int index = 4;
    // The record is changed before the editor opens and the reference copy is taken again, so the
    // state to come back to includes the 0.9.
    Record(0).material.ambient.r = 0.9f;
    original = engine.materials.records;
    // No answer is queued for this dialog, so the prompt service ends it by itself, and that has
    // to count as Cancel, index included.
    EXPECT_EQ(RunMaterialEditorDialog(context, Environment(), &index), IDCANCEL);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(stack.UndoCount(), 1);
    EXPECT_TRUE(RecordsAsOpened());

    CMaterialEditorDlg dialog(context, Environment(), &index);
    // exec() blocks until the dialog ends, so the click is scheduled first and runs once the
    // dialog's event loop is going. OK without touching the list gives row 0, not the 4 passed in.
    QTimer::singleShot(0, &dialog, [&] { Click(&dialog, IDOK); });
    EXPECT_EQ(dialog.exec(), IDOK);
    EXPECT_EQ(index, 0);
}

TEST_F(MaterialDialogsTest, EditorTranslatesItsControlsAndTheMapButtons) {
    // The line after the branch is the translation of the dialog's title; the lines after it pair
    // an English text with its translation. The table is declared before the dialog, which
    // therefore goes first.
    CLanguageTable table;
    table.LoadText(
        "[branch]{Quillon\\Material Editor}\n"
        "{Materialien}\n"
        "{Delete}{Entfernen}\n"
        "{Load Map...}{Karte laden...}\n"
        "[end]\n");
    context.language = &table;
    context.helpFile = "/nowhere/Help/Quillon.chm";
    CMaterialEditorLogic::tEnvironment env = Environment();
    // A text without a translation comes back unchanged, so the logic can put the result on a
    // button without a check.
    env.translate = [&table](const char* text) -> std::string {
        const char* kept = table.AddCachedTranslation(kMaterialEditorBranch, text);
        return kept ? kept : text;
    };
    int index = 0;
    // Built but never run: the title and the controls have to be translated by the time the
    // constructor returns.
    CMaterialEditorDlg dialog(context, env, &index);
    EXPECT_EQ(dialog.windowTitle(), "Materialien");
    EXPECT_EQ(Find<QPushButton>(&dialog, IDC_MAT_DELETE)->text(), "Entfernen");
    EXPECT_EQ(Find<QPushButton>(&dialog, 1085)->text(), "Karte laden...");
    // Help on a known control asks for the pop-up text topic and returns true; an id the dialog
    // does not know returns false. The Help button asks for the dialog's full page instead.
    EXPECT_TRUE(dialog.OnHelp(IDC_MAT_DELETE, POINT{1, 2}));
    ASSERT_EQ(prompts.backend().helpRequests().size(), 1u);
    EXPECT_EQ(prompts.backend().helpRequests()[0].topic, "::/popups/mateditor.txt");
    EXPECT_FALSE(dialog.OnHelp(28673, POINT{1, 2}));
    Click(&dialog, IDC_MAT_HELP);
    EXPECT_EQ(prompts.backend().helpRequests().back().topic, "::/html/interface/dialogs/mateditor.htm");
    dialog.reject();
}

TEST_F(MaterialDialogsTest, SelectorPicksByNameAndCancelKeepsTheIndex) {
    // Unlike the editor, the selector opens on the row of the index it is given.
    int index = 2;
    prompts.answerDialog(Answer(SELECT_MATERIAL_DIALOG, [](QObject* d) {
        EXPECT_EQ(Find<QLabel>(d, IDC_SELECT_MATERIAL_PROMPT)->text(), "Material of the wheels:");
        EXPECT_EQ(Find<QPushButton>(d, IDOK)->text(), "Use");
        QListWidget* list = Find<QListWidget>(d, IDC_SELECT_MATERIAL_LIST);
        EXPECT_EQ(list->count(), 5);
        EXPECT_EQ(list->currentRow(), 2);
        EXPECT_EQ(list->item(4)->text(), "tyre");
        list->setCurrentRow(4);
        return Click(d, IDOK);
    }));
    EXPECT_EQ(RunSelectMaterialDialog(context, &engine, &index, "Material of the wheels:", "Use"), IDOK);
    EXPECT_EQ(index, 4);

    prompts.answerDialog(Answer(SELECT_MATERIAL_DIALOG, [](QObject* d) {
        EXPECT_EQ(Find<QLabel>(d, IDC_SELECT_MATERIAL_PROMPT)->text(), "Pick desired material:");
        EXPECT_EQ(Find<QPushButton>(d, IDOK)->text(), "OK");
        Find<QListWidget>(d, IDC_SELECT_MATERIAL_LIST)->setCurrentRow(1);
        return Click(d, IDCANCEL);
    }));
    // Null for the prompt and the button text selects the defaults checked above. The row was
    // moved to 1 before Cancel, so the index staying 4 shows that only OK writes it.
    EXPECT_EQ(RunSelectMaterialDialog(context, &engine, &index, nullptr, nullptr), IDCANCEL);
    EXPECT_EQ(index, 4);
}

TEST_F(MaterialDialogsTest, RequestsAnswerCancelWithoutAnIndexOrDocument) {
    // Only the dialog context is filled in, so the host has no document whose materials could be
    // edited.
    tRequestHost host;
    host.dialogs = context;
    int index = 0;
    // Without a place for the index both requests answer Cancel. The editor does so even with one,
    // as there is no document, while the picker then opens with an empty list.
    EXPECT_EQ(ServeSystemRequest(host, SR_MATERIAL_EDITOR, 0, 0, 0, 0), uintptr_t{IDCANCEL});
    EXPECT_EQ(ServeSystemRequest(host, SR_MATERIAL_EDITOR, 0, 0, reinterpret_cast<uintptr_t>(&index), 0),
              uintptr_t{IDCANCEL});
    EXPECT_EQ(ServeSystemRequest(host, SR_PICK_MATERIAL, 0, 0, 0, 0), uintptr_t{IDCANCEL});
    prompts.answerDialog(Answer(SELECT_MATERIAL_DIALOG, [](QObject* d) {
        EXPECT_EQ(Find<QListWidget>(d, IDC_SELECT_MATERIAL_LIST)->count(), 0);
        return Click(d, IDOK);
    }));
    EXPECT_EQ(ServeSystemRequest(host, SR_PICK_MATERIAL, 0, reinterpret_cast<uintptr_t>("Pick:"),
                                 reinterpret_cast<uintptr_t>(&index), 0),
              uintptr_t{IDOK});
    // OK on an empty list still answers IDOK but stores -1, so a caller has to look at the index
    // as well as the answer.
    EXPECT_EQ(index, -1);
    // A single dialog in the log shows that the three cancelled requests opened none.
    EXPECT_EQ(prompts.backend().dialogs(), (std::vector<std::string>{SELECT_MATERIAL_DIALOG}));
}

TEST_F(MaterialDialogsTest, PreviewKeepsItsDescriptorInTheProfileWhenItIsOneDescriptorLong) {
    qltest::TempProfile temp;
    platform::Profile& profile = temp.profile();
    {
        // The view lives in a block of its own, because its descriptor is looked for in the
        // profile once the view is destroyed.
        CMaterialView view(nullptr, &profile, nullptr);
        EXPECT_EQ(view.ViewMode(), VM_3D);
        EXPECT_EQ(view.Descriptor().engineState.deviceFlags, MATERIAL_VIEW_DEVICE_FLAGS);
        EXPECT_EQ(view.Caption(), "Material View");
        EXPECT_EQ(view.Descriptor().flags, 0u);
        EXPECT_TRUE(view.ready && view.active && view.input);
        EXPECT_EQ(view.shape, -1);
        // The sphere has 32 bands of 32 cells with 6 vertices each, 6144; the cylinder 32 sectors
        // of 12, 384; the cube 12 triangles of 3, 36.
        EXPECT_EQ(view.bodies[0].vertexCount, 6144);
        EXPECT_EQ(view.bodies[1].vertexCount, 384);
        EXPECT_EQ(view.bodies[2].vertexCount, 36);
        // shape is -1 until a body is shown, and a redraw in that state has to leave the picture
        // null.
        view.Redraw();  // no body: nothing drawn
        EXPECT_TRUE(view.Shown().isNull());
    }
    std::vector<BYTE> saved;
    ASSERT_TRUE(profile.GetProfileBinary(kViewsSection, kMaterialViewEntry, saved));
    ASSERT_EQ(saved.size(), sizeof(qlmViewDescriptor));
    qlmViewDescriptor d;
    std::memcpy(&d, saved.data(), sizeof d);
    // Two fields are changed in the stored value to tell them apart on loading: the camera is
    // taken over, but the view mode is set back to VM_3D, as the preview has no other.
    d.engineState.cameraFrom = {0, 0, 7};
    d.viewMode = VM_FRONT;
    profile.WriteProfileBinary(kViewsSection, kMaterialViewEntry, &d, sizeof d);
    {
        CMaterialView view(nullptr, &profile, nullptr);
        EXPECT_EQ(view.Descriptor().engineState.cameraFrom.z, 7.0f);
        EXPECT_EQ(view.ViewMode(), VM_3D);
    }
    // 151 bytes are not one whole descriptor, so the value is not used and the view starts with
    // its own defaults.
    const BYTE shortValue[151] = {};
    profile.WriteProfileBinary(kViewsSection, kMaterialViewEntry, shortValue, sizeof shortValue);
    CMaterialView view(nullptr, &profile, nullptr);
    EXPECT_NE(view.Descriptor().engineState.cameraFrom.z, 7.0f);
    EXPECT_EQ(view.ViewMode(), VM_3D);
    EXPECT_EQ(view.Descriptor().engineState.deviceFlags, MATERIAL_VIEW_DEVICE_FLAGS);
}

// Each time the editor opens, the preview starts from the camera it had
// when it last closed: showing a body moves no camera.
TEST_F(MaterialDialogsTest, PreviewShowsEveryBodyFromTheCameraSavedWhenItLastClosed) {
    qltest::TempProfile temp;
    platform::Profile& profile = temp.profile();
    qlmViewDescriptor saved;
    {
        CMaterialView view(nullptr, &profile, nullptr);
        qlmViewDescriptor& d = *view.DescriptorPointer();
        // Values unlike a plain start, with the target off the origin, so that a camera reset or
        // centred on the body would show.
        d.engineState.cameraFrom = {3, 4, 12};
        d.engineState.cameraAt = {0.5f, 0, 0};
        d.engineState.cameraUp = {0, 1, 0};
        d.engineState.fieldOfView = 30;
        // Copied while the view is alive; the end of the block destroys it and the next view has
        // to start from the same camera.
        saved = d;
    }
    CMaterialView view(nullptr, &profile, nullptr);
    for (int body : {MATERIAL_BODY_SPHERE, MATERIAL_BODY_CUBE, MATERIAL_BODY_CYLINDER}) {
        view.ShowMaterial(body, 0);
        const qlmEngineState& camera = view.Descriptor().engineState;
        // Compared byte by byte, so even a rounding difference from moving the camera and back
        // would fail.
        EXPECT_EQ(std::memcmp(&camera.cameraFrom, &saved.engineState.cameraFrom, sizeof(tPOINT)), 0) << body;
        EXPECT_EQ(std::memcmp(&camera.cameraAt, &saved.engineState.cameraAt, sizeof(tPOINT)), 0) << body;
        EXPECT_EQ(camera.fieldOfView, 30.0f);
    }
}

// A host whose pop-up menu counts its openings.
class CountingMenus : public IViewHost {
public:
    QMenu* PopupMenu() override { return &menu; }
    // Only records the call: running the menu for real would wait for a user. The 0 returned
    // stands for no command chosen.
    int ExecPopupMenu(QMenu*, const QPoint& at) override {
        ++opened;
        where = at;
        return 0;
    }
    // Held by value and handed out by address, so the host has to outlive the views using it; the
    // test below declares it before the dialog.
    QMenu menu;
    int opened = 0;
    QPoint where;
};

// sendEvent delivers at once, so the effects can be checked on return. The release follows so that
// no drag is left open for the next press, and it names no button as still held.
void SendPress(QWidget* view, Qt::MouseButton button, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(QPointF(at)), button, button, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(QPointF(at)), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

TEST_F(MaterialDialogsTest, PreviewsCornerButtonOpensTheViewMenuOnARightClick) {
    CountingMenus menus;
    int index = 0;
    CMaterialEditorDlg dialog(context, Environment(), &index, nullptr, &menus);
    auto* preview = Find<CMaterialView>(&dialog, IDC_MAT_PREVIEW);
    ASSERT_NE(preview, nullptr);
    // (5, 5) lies inside the corner square. The menu has to open at the same point in screen
    // coordinates, hence mapToGlobal in the comparison.
    SendPress(preview, Qt::RightButton, QPoint(5, 5));
    EXPECT_EQ(menus.opened, 1);
    EXPECT_EQ(preview->PopupCount(), 1);
    EXPECT_EQ(menus.where, preview->mapToGlobal(QPoint(5, 5)));
    // Outside the square the right button turns the camera; the left
    // button is the camera's everywhere.
    SendPress(preview, Qt::RightButton, QPoint(40, 40));
    // The same point with the other button: the count staying at 1 shows that both the place and
    // the button decide.
    SendPress(preview, Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(menus.opened, 1);
}

}  // namespace
}  // namespace materials_test
