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

    auto center = [&](const char* name) {
        return tree->visualItemRect(dialog.ViewItem(dialog.Model().Find(name))).center();
    };
    QWidget* viewport = tree->viewport();
    const QPoint from = center("wheel"), to = center("lamp");
    Mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(viewport, QEvent::MouseMove, from + QPoint(0, 20), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_EQ(store.Links()[store.FindChild("wheel")].parent, tName("lamp"));
    ASSERT_EQ(tree->topLevelItem(1)->text(0), "lamp");
    ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "wheel");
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
