// The Remapper dialog driven through its controls without being shown: the
// material lists, the sources preselected from the faces worked on, the
// canvas taking mouse events, "Remap" and the refusal when nothing is chosen.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "dravel/state.h"
#include "dravel/undo.h"
#include "sdk/results.h"
#include "texwrap/logic/remap_canvas.h"
#include "texwrap/logic/remapper_dlg.h"
#include "texwrap_fixture.h"

namespace {

using texwrap::CRemapperDlg;

// Delivers the event synchronously, so the view can be checked on the next line and the dialog
// need not be shown. The button argument is the one that changed and held is what is down
// afterwards: a press names its button in both, a release holds none, and a move changes none
// while the left button is held.
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int x, int y) {
    QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Four materials and two meshes shared by the tests. Mesh a has one triangle of material 1 and one
// of material 2, mesh b has one of material 3, and no face uses material 0. Nothing is selected
// here, so each test chooses its own faces.
class RemapperDialogTest : public twtest::TexwrapTest {
protected:
    void SetUp() override {
        twtest::AddMaterials(engine, {"default", "wheel", "body", "glass"});
        SetLevel(LV_OBJECTS);
        a_ = AddMesh("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}}, {1, 2});
        b_ = AddMesh("b", {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {3});
    }
    int a_ = 0, b_ = 0;
};

TEST_F(RemapperDialogTest, ControlsListsAndTheSourcesInUse) {
    // Only a is selected, so material 3, used by b alone, must start unlisted.
    Obj(a_).Select();
    CRemapperDlg dlg(Params(), nullptr);
    ASSERT_TRUE(dlg.Start());
    EXPECT_EQ(dlg.objectName(), "30000");
    EXPECT_EQ(dlg.windowTitle(), "UV Remapper");
    // Ids 1 and 2 are the standard IDOK and IDCANCEL of the Remap and Cancel buttons.
    for (int id : {30002, 30003, 30004, 30005, 30006, 30007, 1, 2}) EXPECT_NE(dlg.Control(id), nullptr) << id;
    EXPECT_EQ(dlg.ControlAs<QPushButton>(1)->text(), "Remap");
    EXPECT_EQ(dlg.ControlAs<QPushButton>(30005)->text(), "Zoom In");
    EXPECT_EQ(dlg.ControlAs<QPushButton>(30006)->text(), "Zoom Out");
    EXPECT_TRUE(dlg.ControlAs<QPushButton>(30007)->isCheckable());
    // The canvas fills the frame.
    QWidget* canvas = dlg.Control(30002)->findChild<QWidget*>("128");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->geometry(), dlg.Control(30002)->contentsRect());

    auto* combo = dlg.ControlAs<QComboBox>(30003);
    auto* list = dlg.ControlAs<QListWidget>(30004);
    ASSERT_EQ(combo->count(), 4);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(combo->itemText(2), "body");
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::MultiSelection);
    // The selected object's faces use materials 1 and 2.
    EXPECT_EQ(dlg.Listed(), (std::vector<bool>{false, true, true, false}));
    // A reference to the view's own vector, so the later checks see changes without fetching it
    // again.
    const auto& items = dlg.Canvas().View().items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].visible, 0);
    EXPECT_EQ(items[1].visible, 1);
    // Listing a material shows its rectangle; the target combo sets the target.
    list->item(3)->setSelected(true);
    // Selecting the row emits itemSelectionChanged, which runs SourcesChanged; this fails if Start
    // did not connect the list.
    EXPECT_EQ(items[3].visible, 1);
    combo->setCurrentIndex(2);
    EXPECT_EQ(dlg.Canvas().TargetMaterial(), 2);
    // Zoom buttons and the scroll mode.
    dlg.ControlAs<QPushButton>(30005)->click();
    EXPECT_FLOAT_EQ(dlg.Canvas().View().zoom, 256.0f * 1.2f);
    dlg.ControlAs<QPushButton>(30006)->click();
    // Zooming in and then out does not return to the start: 256 * 1.2 = 307.2, then * 0.75 =
    // 230.4.
    EXPECT_FLOAT_EQ(dlg.Canvas().View().zoom, 256.0f * 1.2f * 0.75f);
    dlg.ControlAs<QPushButton>(30007)->click();
    EXPECT_EQ(dlg.Canvas().View().dragMode, texwrap::DRAG_SCROLL);
    dlg.ControlAs<QPushButton>(30007)->click();
    EXPECT_EQ(dlg.Canvas().View().dragMode, texwrap::DRAG_NONE);
}

// Pixel positions are asked from the view rather than written down, so the test does not depend on
// the canvas size.
TEST_F(RemapperDialogTest, TheCanvasPicksAndResizesWithTheMouse) {
    Obj(a_).Select();
    CRemapperDlg dlg(Params(), nullptr);
    ASSERT_TRUE(dlg.Start());
    QWidget* canvas = dlg.Control(30002)->findChild<QWidget*>("128");
    texwrap::tRemapView& view = dlg.Canvas().View();
    // Item 1 (top right): right-click inside it, then drag its bottom-right corner.
    const int x = view.PixelX(0.75), y = view.PixelY(0.25);
    // Four materials give a grid of 2 x 2, so item 1 covers u 0.5 to 1 and v 0 to 0.5, and this
    // point is its middle.
    Mouse(canvas, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, x, y);
    Mouse(canvas, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, x, y);
    ASSERT_EQ(view.currentItem, 1);
    // Copied before the drag, so r keeps the old pixel edges that the following mouse positions
    // are measured from.
    const texwrap::tPixelRect r = view.ItemRect(view.items[1]);
    // The press is exactly on the corner, well within kCornerReach, so it must start a resize and
    // not a move.
    Mouse(canvas, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, r.right, r.bottom);
    EXPECT_EQ(view.dragMode, texwrap::DRAG_BOTTOM_RIGHT);
    Mouse(canvas, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, r.right - 64, r.bottom - 32);
    Mouse(canvas, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, r.right - 64, r.bottom - 32);
    EXPECT_EQ(view.dragMode, texwrap::DRAG_NONE);
    // At zoom 256 a drag of 64 pixels is 0.25 and one of 32 pixels is 0.125, so the 0.5 x 0.5 item
    // becomes 0.25 wide and 0.375 high.
    EXPECT_FLOAT_EQ(view.items[1].width, 0.25f);
    EXPECT_FLOAT_EQ(view.items[1].height, 0.375f);
    // The work image shows the selected rectangle over the gray.
    const QImage& work = dlg.Canvas().WorkImage();
    EXPECT_EQ(work.size(), canvas->size());
    // Dragging the bottom-right corner leaves the left and top edges in place. The item is still
    // 0.375 * 256 = 96 pixels high, so 20 pixels below the old top is still on its left edge.
    EXPECT_NE(work.pixel(r.left, r.top + 20), QColor(0x80, 0x80, 0x80).rgb());
    EXPECT_EQ(work.pixel(2, 2), QColor(0x80, 0x80, 0x80).rgb());
}

TEST_F(RemapperDialogTest, RemapRecordsTheUndoBlockAndSqueezesTheFaces) {
    Obj(a_).Select();
    CRemapperDlg dlg(Params(), nullptr);
    ASSERT_TRUE(dlg.Start());
    // The combo's signal passes the target to the canvas, and Remap reads it back from there.
    dlg.ControlAs<QComboBox>(30003)->setCurrentIndex(3);
    dlg.ControlAs<QPushButton>(1)->click();
    EXPECT_EQ(dlg.result(), IDOK);
    ASSERT_EQ(scene.UndoStack()->UndoCount(), 1);
    EXPECT_STREQ(scene.UndoStack()->GetUndoName(), "UV Remapper");
    // Material 1's rectangle is (0.5, 0, 0.5, 0.5), material 2's (0, 0.5, 0.5, 0.5).
    const tFace& f0 = Obj(a_).faces.items[0];
    const tFace& f1 = Obj(a_).faces.items[1];
    EXPECT_EQ(f0.materialIndex, 3);
    EXPECT_EQ(f1.materialIndex, 3);
    // New coordinate = rectangle origin + size * old coordinate. For f0, u 1 gives 0.5 + 0.5 * 1 =
    // 1, u 0 gives 0.5, and v 1 gives 0 + 0.5 * 1 = 0.5. For f1, u 1 gives 0.5, v 0 gives 0.5 and
    // v 1 gives 1.
    EXPECT_FLOAT_EQ(f0.u[1], 1.0f);
    EXPECT_FLOAT_EQ(f0.u[0], 0.5f);
    EXPECT_FLOAT_EQ(f0.v[2], 0.5f);
    EXPECT_FLOAT_EQ(f1.u[1], 0.5f);
    EXPECT_FLOAT_EQ(f1.v[0], 0.5f);
    EXPECT_FLOAT_EQ(f1.v[2], 1.0f);
    // An exact comparison, so another flag set beside RQ_REBUILD would fail too.
    EXPECT_EQ(Obj(a_).requireFlags, RQ_REBUILD);
    EXPECT_EQ(Obj(b_).faces.items[0].materialIndex, 3);  // not chosen, already on the target
    EXPECT_FLOAT_EQ(Obj(b_).faces.items[0].u[1], 1.0f);
}

TEST_F(RemapperDialogTest, CancelAndNothingChosenChangeNothing) {
    const qltest::SceneSnapshot before = qltest::SnapshotScene(scene);
    {
        // The selection is undone at the end of this block, so the scene is compared in the state
        // in which the snapshot was taken.
        Obj(a_).Select();
        CRemapperDlg dlg(Params(), nullptr);
        ASSERT_TRUE(dlg.Start());
        dlg.ControlAs<QPushButton>(2)->click();
        EXPECT_EQ(dlg.result(), IDCANCEL);
        Obj(a_).UnSelect();
    }
    EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(scene)));
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
    // Nothing chosen: the box, no dialog, no change.
    struct tCase {
        // Each case is one way of having no face to work on: the objects level needs a selected
        // object, the faces level a marked object with a selected face.
        int level;
        bool selectObject, markObject, selectFace;
    } cases[] = {
        {LV_OBJECTS, false, true, true},  // marked is not selected
        {LV_FACES, true, false, true},    // no marked object
        {LV_FACES, false, true, false},   // marked, no selected face
        {LV_VERTICES, true, true, true},  // another level
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.level);
        SetLevel(c.level);
        // Flags from the case before would otherwise carry over, so they are zeroed before this
        // case sets its own.
        Obj(a_).flags = 0;
        Obj(a_).faces.items[0].flags = 0;
        if (c.selectObject) Obj(a_).Select();
        if (c.markObject) Obj(a_).Mark();
        if (c.selectFace) Obj(a_).faces.items[0].Select();
        // Emptied for each case, so the single text expected below belongs to this run.
        prompts.backend().clear();
        // No dialog answer is prepared, because RunRemapper must return before it reaches DoModal.
        EXPECT_EQ(texwrap::RunRemapper(Params()), PR_REDRAW);
        ASSERT_EQ(prompts.texts().size(), 1u);
        EXPECT_EQ(prompts.texts()[0], texwrap::kNothingChosenText);
        EXPECT_TRUE(prompts.backend().dialogs().empty());
    }
    // Covers the cancelled dialog and the refused runs together, as the undo stack is not reset
    // between them.
    EXPECT_EQ(scene.UndoStack()->UndoCount(), 0);
}

}  // namespace
