// The side toolbox's button tree: folders, push and toggle buttons, layout,
// the accordion after a click, collapsing and tool help.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scene/scene.h"
#include "dravel/state.h"
#include "support/view_driver.h"
#include "ui/toolbox/button_tree.h"
#include "ui/toolbox/toolbox_button.h"
#include "ui/toolbox/toolbox_host.h"

using qlm::CActivatorToolboxHost;
using qlm::CToolActivator;

namespace {

using Calls = std::vector<std::string>;

// The tool procedures are plain functions with no object behind them, so their calls go to this
// global, which the fixture clears before each test.
std::vector<std::string> gProcCalls;
DWORD PreMode(tProcParams*) {
    gProcCalls.push_back("pre");
    return 0;
}
DWORD PostMode(tProcParams*) {
    gProcCalls.push_back("post");
    return 0;
}
DWORD Down(tProcParams*) { return 0; }
// The module seen while the help procedure runs; it has to be noted then, because the tree puts
// the old one back afterwards.
QLModule gHelpSawInstance = nullptr;
DWORD Help(tProcParams* p) {
    gHelpSawInstance = p->pluginInstance;
    gProcCalls.push_back("help");
    return 0;
}

// Real tool activation, with every call recorded.
class RecordingHost : public IToolboxHost {
public:
    explicit RecordingHost(CToolActivator& tools) : real_(tools) {}
    // The call is noted before it is passed on, and a null set is noted as 0 so that its owner is
    // never read.
    void ActivateProc(const qlmProcsSet* set) override {
        calls.push_back("activate " + std::to_string(set ? set->ownerId : 0));
        real_.ActivateProc(set);
    }
    void ReleaseProcSlots(intptr_t ownerId, intptr_t alternate) override {
        calls.push_back("release " + std::to_string(ownerId));
        real_.ReleaseProcSlots(ownerId, alternate);
    }
    tOwnerList Owners() const override { return real_.Owners(); }
    void ReleaseOtherToolButtons(const tOwnerList&) override { calls.push_back("toolbars"); }
    Calls calls;

private:
    CActivatorToolboxHost real_;
};

class ButtonTreeTest : public ::testing::Test {
protected:
    // The host takes the tools of the scene, so the scene is declared before it, and the guard
    // comes first so that it is destroyed last. 18 is the row height that the layout test counts
    // in.
    ButtonTreeTest() : host(scene.Tools()), tree(18) {
        scene.SetBusy(0);
        scene.Tools().SetOwnerCount(OWNER_SLOTS);
        gProcCalls.clear();
    }

    static tToolboxButton Button(const std::string& folder, const std::string& label, intptr_t id, bool toggle) {
        tToolboxButton b;
        b.folder = folder;
        b.label = label;
        b.hint = label + " hint";
        b.toggle = toggle;
        b.procs.ownerId = id;
        b.procs.onLButtonDown = Down;
        b.procs.preMode = PreMode;
        b.procs.postMode = PostMode;
        return b;
    }
    // Hover the node as the pointer would, then click.
    void Click(tButtonTreeNode* node) {
        // The tree clicks whatever is hovered, so the node is hovered first; a null node stands
        // for a click beside all rows.
        tree.SetHovered(node);
        tree.Click(host);
    }

    qltest::SceneStateGuard guard;
    CScene scene;
    RecordingHost host;
    CButtonTree tree;
};

TEST_F(ButtonTreeTest, PushButtonActivatesAndReleasesInOneClick) {
    tButtonTreeNode* push = AddToolboxButton(tree, Button("Create", "Merge", 7, false));
    Click(push);
    // A push button is released within the click that activated it, so its slot is free again at
    // the end; the post procedure does not run on this way.
    EXPECT_EQ(host.calls, (Calls{"activate 7", "toolbars", "release 7"}));
    EXPECT_EQ(push->item->selected, 0);
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), 0);
    EXPECT_EQ(gProcCalls, (Calls{"pre"}));
}

TEST_F(ButtonTreeTest, ToggleButtonIsPressedByOneClickAndReleasedByTheNext) {
    tButtonTreeNode* toggle = AddToolboxButton(tree, Button("Modify", "Move", 3, true));
    Click(toggle);
    EXPECT_EQ(host.calls, (Calls{"activate 3", "toolbars"}));
    EXPECT_EQ(toggle->item->selected, 1);
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), 3);

    host.calls.clear();
    Click(toggle);
    // The second click only gives the slot up: nothing new is activated, so the toolbars are not
    // told either.
    EXPECT_EQ(host.calls, (Calls{"release 3"}));
    EXPECT_EQ(toggle->item->selected, 0);
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), 0);
}

TEST_F(ButtonTreeTest, FoldersOnlyOpenAndCloseAndEmptyFoldersActivateNothing) {
    tButtonTreeNode* folder = tree.AddFolderPath("Empty");
    // The procedures are copied out of the temporary button, so their address stays valid.
    // Activation bypasses the recording host, so an empty call list later means that folder clicks
    // reached no tool.
    const qlmProcsSet active = Button("", "", 9, true).procs;
    scene.Tools().ActivateProc(&active);
    Click(folder);
    EXPECT_EQ(folder->item->selected, 1);
    Click(folder);
    EXPECT_EQ(folder->item->selected, 0);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(scene.Tools().Owner(OWNER_LEFT), 9);  // the active tool stays
    Click(nullptr);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ButtonTreeTest, FolderPathsAreFoundByExactNameAndCreatedWhereMissing) {
    tButtonTreeNode* a = tree.AddFolderPath("Tools\\Modify");
    EXPECT_EQ(tree.AddFolderPath("Tools\\Modify"), a);
    EXPECT_EQ(a->item->selected, 0);  // AddFolder creates closed folders
    EXPECT_NE(tree.AddFolderPath("tools\\Modify"), a);
    // The empty part after the last backslash adds no folder, so the path ends at Tools.
    EXPECT_EQ(tree.AddFolderPath("Tools\\"), a->parent);
    EXPECT_EQ(tree.AddFolderPath(""), nullptr);

    // FindFolder: a missing path is created open...
    tButtonTreeNode* b = tree.OpenFolderPath("New\\Deep");
    EXPECT_EQ(b->item->selected, 1);
    EXPECT_EQ(b->parent->item->selected, 1);
    EXPECT_EQ(b->item->text, "Deep");
    // ...and an existing open folder on the path closes.
    EXPECT_EQ(tree.OpenFolderPath("New"), b->parent);
    EXPECT_EQ(b->parent->item->selected, 0);
}

TEST_F(ButtonTreeTest, LayoutIndentsOpenFoldersAndHidesClosedOnesUnpressingTheirButtons) {
    tButtonTreeNode* move = AddToolboxButton(tree, Button("Modify", "Move", 3, true));
    tButtonTreeNode* rotate = AddToolboxButton(tree, Button("Modify", "Rotate", 4, true));
    tButtonTreeNode* modify = move->parent;
    tButtonTreeNode* top = AddToolboxButton(tree, Button("", "Top level", 5, true));
    ASSERT_EQ(top->parent, nullptr);

    modify->item->Toggle();  // open
    tree.Layout();
    // Row n has its centre at -8 + 18n, so the four rows stand at 10, 28, 46 and 64. x is a centre
    // too: the nested row is 10 narrower than its folder and, at 58 with width 94, spans 11 to
    // 105.
    EXPECT_EQ(tree.contentHeight, 4 * 18);
    EXPECT_EQ(modify->item->y, -8 + 18);
    EXPECT_EQ(move->item->y, -8 + 36);
    EXPECT_EQ(rotate->item->y, -8 + 54);
    EXPECT_EQ(top->item->y, -8 + 72);
    EXPECT_EQ(move->item->x, 58);
    EXPECT_EQ(move->item->width, 94u);
    EXPECT_EQ(modify->item->width, 104u);

    tree.scroll = 10;
    tree.Layout();
    EXPECT_EQ(modify->item->y, -8 - 10 + 18);
    tree.scroll = 0;

    // A button is not left pressed where it cannot be seen: the layout after closing the folder
    // hides Rotate and unpresses it. Two rows remain, Top level moves up from 64 to 28, and a
    // point at 46 hits nothing.
    rotate->item->Toggle();  // pressed
    modify->item->Toggle();  // closed
    tree.Layout();
    EXPECT_EQ(tree.contentHeight, 2 * 18);
    EXPECT_EQ(rotate->item->visible, 0);
    EXPECT_EQ(rotate->item->selected, 0);
    EXPECT_EQ(top->item->y, -8 + 36);
    EXPECT_EQ(tree.HitTest(POINT{53, -8 + 36}), top);
    EXPECT_EQ(tree.HitTest(POINT{53, -8 + 54}), nullptr);
}

TEST_F(ButtonTreeTest, ClickingAToolClosesTheFoldersThatLeadToNoActiveTool) {
    tButtonTreeNode* move = AddToolboxButton(tree, Button("Modify", "Move", 3, true));
    tButtonTreeNode* cube = AddToolboxButton(tree, Button("Create", "Cube", 4, true));
    move->parent->item->Toggle();
    cube->parent->item->Toggle();
    tree.Layout();

    // The click makes owner 4 active, so the folder of Cube is kept while the one of Move, opened
    // before, closes.
    Click(cube);
    EXPECT_EQ(cube->item->selected, 1);
    EXPECT_EQ(cube->parent->item->selected, 1);
    EXPECT_EQ(move->parent->item->selected, 0);

    // The owner list keeps the folder of the active tool open while another is opened.
    move->parent->item->Toggle();
    // Without a hovered row only the owner list decides which folders stay open.
    tree.SetHovered(nullptr);
    tree.HighlightActive(tree.GetRoot(), scene.Tools().Owners(), 1);
    EXPECT_EQ(cube->parent->item->selected, 1);
    EXPECT_EQ(move->parent->item->selected, 0);

    // No active owners (end of tool): everything but the hovered row closes.
    tree.HighlightActive(tree.GetRoot(), tOwnerList{}, 1);
    EXPECT_EQ(cube->parent->item->selected, 0);
}

TEST_F(ButtonTreeTest, CollapseExceptKeepsOnlyThePathToKeep) {
    tButtonTreeNode* deep = tree.OpenFolderPath("A\\B");
    tButtonTreeNode* other = tree.OpenFolderPath("C");
    // The kept path runs from the root to A and no deeper, so B below it closes, as does C beside
    // it.
    tree.CollapseExcept(tree.GetRoot(), deep->parent);
    EXPECT_EQ(deep->parent->item->selected, 1);
    EXPECT_EQ(deep->item->selected, 0);
    EXPECT_EQ(other->item->selected, 0);
    tree.CollapseExcept(tree.GetRoot(), nullptr);
    EXPECT_EQ(deep->parent->item->selected, 0);
}

TEST_F(ButtonTreeTest, RightClickCallsTheHoveredToolsHelpWithItsModule) {
    tToolboxButton b = Button("", "Helped", 3, true);
    // Made-up handles, only compared; the earlier module is set so that the test can see it come
    // back after the help call.
    QLModule module = reinterpret_cast<QLModule>(0x1234);
    b.procs.leftModule = module;
    b.procs.onHelp = Help;
    tButtonTreeNode* helped = AddToolboxButton(tree, b);
    tButtonTreeNode* plain = AddToolboxButton(tree, Button("", "Plain", 4, true));
    tButtonTreeNode* folder = tree.AddFolderPath("Folder");
    QLModule before = reinterpret_cast<QLModule>(0x99);
    CurrentState.params.pluginInstance = before;

    for (tButtonTreeNode* n : {plain, folder}) {
        tree.SetHovered(n);
        EXPECT_FALSE(tree.OnHelp());
    }
    tree.SetHovered(helped);
    EXPECT_TRUE(tree.OnHelp());
    EXPECT_EQ(gProcCalls, (Calls{"help"}));
    EXPECT_EQ(gHelpSawInstance, module);
    EXPECT_EQ(CurrentState.params.pluginInstance, before);
}

TEST(ButtonTreeItem, HitTestIsStrictAndHoverReportsChanges) {
    CButtonTreeItem item(50, 20, 20, 10, 0, "n", "t", "h", nullptr);
    // The item spans 40 to 60 across and 15 to 25 down around its centre at 50, 20. Points on the
    // border do not hit, so 59 is in and 60 is out.
    EXPECT_TRUE(item.HitTest(POINT{59, 24}));
    EXPECT_FALSE(item.HitTest(POINT{60, 20}));
    EXPECT_FALSE(item.HitTest(POINT{50, 15}));
    const RECT r = item.GetRect();
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.bottom, 25);
    EXPECT_EQ(item.Toggle(), 0);
    // 1 means that the hover state changed: entering and leaving give 1, moving inside gives 0. A
    // hidden item cannot be entered, so it reports no change.
    EXPECT_EQ(item.Hover(POINT{50, 20}), 1);
    EXPECT_EQ(item.Hover(POINT{51, 20}), 0);
    EXPECT_EQ(item.Hover(POINT{0, 0}), 1);
    item.visible = 0;
    EXPECT_EQ(item.Hover(POINT{50, 20}), 0);
}

}  // namespace
