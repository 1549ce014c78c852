// The Hierarchy Browser: the tree it shows, drags scripted on the tree
// model, and one drag done with the mouse on the dialog (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include "dravel/state.h"
#include "lineage/logic/browser_dialog.h"
#include "lineage/logic/validation.h"
#include "lineage_support.h"
#include "sdk/results.h"
#include "support/scripted_prompts.h"

namespace lineage {
namespace {

using test::AddNamed;
using test::Dump;

// car { body { door }, wheel }, lamp
tLinkStore CarStore() {
    tLinkStore s;
    s.PushBack({std::nullopt, "car"});
    s.PushBack({"car", "body"});
    s.PushBack({"car", "wheel"});
    s.PushBack({"body", "door"});
    s.PushBack({std::nullopt, "lamp"});
    return s;
}

struct BrowserDragTest : ::testing::Test {
    void SetUp() override { tree.Build(store); }
    void Drag(const char* from, const char* onto) {
        drag.Begin(tree.Find(from));
        drag.Hover(onto ? tree.Find(onto) : nullptr);
        drag.Release(store, tree);
    }
    tLinkStore store = CarStore();
    tHierarchyTree tree;
    tBrowserDrag drag;
};

TEST_F(BrowserDragTest, TreeShowsTheStore) {
    EXPECT_EQ(tree.Outline(), "car\n  body\n    door\n  wheel\nlamp\n");
    EXPECT_EQ(tree.Find("car")->image, kImageParent);
    EXPECT_EQ(tree.Find("door")->image, kImageLeaf);
}

TEST_F(BrowserDragTest, LeafOntoLeafReparentsAndFixesImages) {
    Drag("door", "lamp");
    EXPECT_EQ(store.Links()[store.FindChild("door")].parent, tName("lamp"));
    EXPECT_EQ(tree.Outline(), "car\n  body\n  wheel\nlamp\n  door\n");
    EXPECT_EQ(tree.Find("lamp")->image, kImageParent);
    EXPECT_EQ(tree.Find("body")->image, kImageLeaf);
}

TEST_F(BrowserDragTest, ParentOntoLeafRebuildsFromTheStore) {
    Drag("body", "lamp");
    EXPECT_EQ(tree.Outline(), "car\n  wheel\nlamp\n  body\n    door\n");
}

TEST_F(BrowserDragTest, RefusedDropsChangeNothing) {
    const std::string links = Dump(store);
    const std::string outline = tree.Outline();
    Drag("car", "door");   // onto its own subtree
    Drag("body", "body");  // onto itself
    EXPECT_EQ(Dump(store), links);
    EXPECT_EQ(tree.Outline(), outline);
}

TEST_F(BrowserDragTest, EmptySpaceMakesARoot) {
    Drag("wheel", nullptr);
    EXPECT_EQ(store.Links()[store.FindChild("wheel")].parent, std::nullopt);
    EXPECT_EQ(tree.Outline(), "car\n  body\n    door\nlamp\nwheel\n");
}

TEST_F(BrowserDragTest, LoopsAndDuplicatesShowEachNameOnce) {
    store.PushBack({"door", "car"});  // a second link of car, closing a loop
    tree.Build(store);
    EXPECT_EQ(tree.Outline(), "car\n  body\n    door\n  wheel\nlamp\n");
}

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Points of a shown dialog's tree: on an item's label, on its row right of
// the label, on its +/- button; and the mouse on the tree.
struct BrowserPoints {
    tBrowserDialog& dialog;
    QTreeWidget* tree = dialog.Tree();
    QTreeWidgetItem* Item(const char* name) const { return dialog.ViewItem(dialog.Model().Find(name)); }
    QPoint Label(const char* name) const {
        const QRect r = tree->visualItemRect(Item(name));
        return {r.left() + 16 + 6, r.center().y()};  // on the text, after the 16 pixels of the image
    }
    QPoint Row(const char* name) const { return tree->visualItemRect(Item(name)).center(); }
    QPoint RightOfLabel(const char* name) const {
        const QRect r = tree->visualItemRect(Item(name));
        return {r.right() - 4, r.center().y()};
    }
    QPoint Button(const char* name) const {
        const QRect r = tree->visualItemRect(Item(name));
        return {r.left() - tree->indentation() / 2, r.center().y()};
    }
    QPoint Empty() const { return {20, tree->viewport()->height() - 5}; }
    void Press(QPoint at) const { Mouse(tree->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void MoveTo(QPoint at) const { Mouse(tree->viewport(), QEvent::MouseMove, at, Qt::LeftButton); }
    void Release(QPoint at) const { Mouse(tree->viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void Drag(QPoint from, QPoint to) const {
        Press(from);
        MoveTo(from + QPoint(0, 20));
        MoveTo(to);
        Release(to);
    }
};

TEST(BrowserDialog, ShowsTheStoreAndAMouseDragReparents) {
    test::EnsureApp();
    tLinkStore store = CarStore();
    tBrowserDialog dialog(store);
    dialog.resize(300, 400);
    dialog.show();
    QTreeWidget* tree = dialog.findChild<QTreeWidget*>(kBrowserTreeName);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Hierarchy Browser");
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "car");
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->child(0)->text(0), "door");

    const BrowserPoints at{dialog};
    EXPECT_FALSE(dialog.Changed());
    at.Drag(at.Label("wheel"), at.Row("lamp"));
    EXPECT_EQ(store.Links()[store.FindChild("wheel")].parent, tName("lamp"));
    EXPECT_TRUE(dialog.Changed());
    ASSERT_EQ(tree->topLevelItem(1)->text(0), "lamp");
    ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "wheel");
}

// The +/- button of a branch folds and unfolds it; a press there or right
// of a label begins no drag.
TEST(BrowserDialog, BranchButtonFoldsAndUnfoldsAndDragsOnlyFromALabel) {
    test::EnsureApp();
    tLinkStore store = CarStore();
    tBrowserDialog dialog(store);
    dialog.resize(300, 400);
    dialog.show();
    const BrowserPoints at{dialog};
    QTreeWidgetItem* car = at.Item("car");
    ASSERT_TRUE(car->isExpanded());
    const QPoint button = at.Button("car");
    at.Press(button);
    at.Release(button);
    EXPECT_FALSE(car->isExpanded());
    at.Press(button);
    at.Release(button);
    EXPECT_TRUE(car->isExpanded());

    for (const QPoint from : {at.Button("body"), at.RightOfLabel("wheel")}) {
        at.Drag(from, at.Row("lamp"));
        EXPECT_EQ(Dump(store), Dump(CarStore()));
        EXPECT_FALSE(dialog.Changed());
    }
}

// While dragging, the drop highlight is on the item under the pointer, and
// on none over empty space, where the drop makes a root.
TEST(BrowserDialog, DropHighlightFollowsThePointerAndLeavesItOverEmptySpace) {
    test::EnsureApp();
    tLinkStore store = CarStore();
    tBrowserDialog dialog(store);
    dialog.resize(300, 400);
    dialog.show();
    const BrowserPoints at{dialog};
    QTreeWidget* tree = dialog.Tree();
    const QPoint from = at.Label("door");
    at.Press(from);
    at.MoveTo(from + QPoint(0, 20));
    at.MoveTo(at.Label("lamp"));
    ASSERT_EQ(tree->selectedItems().size(), 1);
    EXPECT_EQ(tree->selectedItems()[0]->text(0), "lamp");
    at.MoveTo(at.Empty());
    ASSERT_EQ(tree->itemAt(at.Empty()), nullptr);
    EXPECT_TRUE(tree->selectedItems().empty());
    EXPECT_EQ(tree->currentItem(), nullptr);
    at.Release(at.Empty());
    EXPECT_EQ(store.Links()[store.FindChild("door")].parent, std::nullopt);
    EXPECT_TRUE(dialog.Changed());
}

// BrowserActivate reports a drop that changed the links, so that the host
// counts the document as modified; looking or a refused drop is no change.
TEST(BrowserDialog, ActivateReportsADropThatChangedTheLinks) {
    test::EnsureApp();
    struct Case {
        const char* from;
        const char* onto;  // NULL: no drag
        DWORD result;
    };
    const Case cases[] = {
        {"wheel", "lamp", PR_MISC_CHANGED},
        {"car", "door", 0},   // onto its own subtree: refused
        {"wheel", "car", 0},  // onto its own parent: the links stay as they are
        {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from ? c.from : "no drag");
        qltest::ScriptedPrompts prompts;
        tObjectSet scene;
        AddNamed(scene, {"car", "body", "wheel", "door", "lamp"});
        tLinkStore store = CarStore();
        prompts.answerDialog({kBrowserDialogName, IDCANCEL, [&c](QObject* object) {
                                  auto* dialog = dynamic_cast<tBrowserDialog*>(object);
                                  if (!dialog) return IDCANCEL;
                                  dialog->resize(300, 400);
                                  dialog->show();
                                  const BrowserPoints at{*dialog};
                                  if (c.from) at.Drag(at.Label(c.from), at.Row(c.onto));
                                  return IDCANCEL;
                              }});
        EXPECT_EQ(RunBrowser(store, &scene), c.result);
    }
}

TEST(BrowserDialog, ValidationFailureKeepsItClosed) {
    qltest::ScriptedPrompts prompts;
    tObjectSet scene;
    AddNamed(scene, {"a", "a"});
    tLinkStore store;
    EXPECT_EQ(RunBrowser(store, &scene), PR_STATUS_TEXT);
    EXPECT_STREQ(CurrentState.GetMessageA(), kDuplicateNamesText);
    ASSERT_EQ(prompts.texts(), std::vector<std::string>{kDuplicateNamesText});
}

}  // namespace
}  // namespace lineage
