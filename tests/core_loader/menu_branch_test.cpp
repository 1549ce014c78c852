/*
 * Checks how a menu path is walked and how a command's check mark is flipped. The fixture builds a
 * fresh root menu for each test, and Branch passes paths to GetMenuBranch with "&Help" as the item
 * that new entries must precede. The tests compare both the returned handles and the item lists,
 * so a lookup that wrongly adds an entry shows up too.
 */
#include <gtest/gtest.h>

#include "core_loader/loader_fakes.h"

using qltest::FakeMenu;
using qltest::FakeMenuHost;

namespace {

class MenuBranchTest : public ::testing::Test {
protected:
    MenuBranchTest() {
        root.AddSub("&File");
        root.AddSub("&View")->Add(59393, "&Status Bar");
        root.AddSub("&Help");
    }
    // A null menu means the root here, so the test of a null menu has to call GetMenuBranch
    // directly.
    tMenuHandle Branch(const char* path, FakeMenu* menu = nullptr) {
        return GetMenuBranch(host, menu ? menu : &root, path, "&Help");
    }
    FakeMenuHost host;
    FakeMenu root;
};

TEST_F(MenuBranchTest, CreatesMissingLevelsBeforeHelpAndFindsThemAgain) {
    tMenuHandle pivot = Branch("&Tools\\Pivot");
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(root.Texts(), (std::vector<std::string>{"&File", "&View", "&Tools", "&Help"}));
    EXPECT_EQ(pivot, root.Sub("&Tools")->Sub("Pivot"));
    EXPECT_EQ(Branch("&Tools\\Pivot"), pivot);
    EXPECT_EQ(Branch("&Tools\\Pivot\\"), pivot);  // a trailing backslash ends the path
    // Three items from the constructor plus one "&Tools" make 4, so the repeated lookups added
    // nothing.
    EXPECT_EQ(root.items.size(), 4u);
    EXPECT_EQ(Branch("&View"), root.Sub("&View"));
}

TEST_F(MenuBranchTest, AppendsWhenTheLastItemIsNotHelp) {
    FakeMenu menu;
    menu.AddSub("&Edit");
    Branch("&Extra", &menu);
    EXPECT_EQ(menu.Texts(), (std::vector<std::string>{"&Edit", "&Extra"}));
    FakeMenu empty;
    EXPECT_NE(Branch("Only", &empty), nullptr);
    EXPECT_EQ(empty.Texts(), (std::vector<std::string>{"Only"}));
}

TEST_F(MenuBranchTest, EdgeCases) {
    EXPECT_EQ(GetMenuBranch(host, nullptr, "&Tools", "&Help"), nullptr);
    // A level that names a command item has no submenu.
    EXPECT_EQ(Branch("&View\\&Status Bar\\More"), nullptr);
    // A path that starts with a backslash is one level.
    Branch("\\Odd");
    EXPECT_NE(root.Sub("\\Odd"), nullptr);
    // Separators never match, even with an equal text.
    FakeMenu menu;
    menu.items.push_back(FakeMenu::MakeItem(MENU_ID_SEPARATOR, "Sep"));
    EXPECT_NE(Branch("Sep", &menu), nullptr);
    EXPECT_EQ(menu.items.size(), 2u);
}

TEST_F(MenuBranchTest, ToggleMenuCheckSearchesEverySubmenu) {
    FakeMenu* bars = root.Sub("&View")->AddSub("Tool Bars");
    bars->Add(3224, "Main ToolBar");
    // The result is the new state: 1 for checked, 0 for unchecked, -1 when no item has the id.
    EXPECT_EQ(ToggleMenuCheck(host, &root, 3224), 1);
    EXPECT_TRUE(bars->items[0].checked);
    EXPECT_EQ(ToggleMenuCheck(host, &root, 3224), 0);
    EXPECT_EQ(ToggleMenuCheck(host, &root, 9999), -1);
}

}  // namespace
