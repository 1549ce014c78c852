// The "Hot Keys" page: its lists, editing a binding on it and what the
// profile then keeps; toolbar buttons in the catalogue.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <map>
#include <memory>

#include "dravel/plugin.h"
#include "platform/profile.h"
#include "platform/scripted.h"
#include "qt_app.h"
#include "sdk/requests.h"
#include "support/temp_folders.h"
#include "switchboard/logic/hotkeys_page.h"

namespace switchboard {
namespace {

// Tools: "Paint" in the toolbox with a left-button handler only, "Shapes"
// a toolbar whose bar holds two tool buttons and a separator.
DWORD Amount(DWORD) { return 2; }
// Index 0 is the toolbox tool; any other index is a toolbar.
DWORD Place(DWORD j) { return j == 0 ? PT_TOOLBOX : PT_TOOLBAR; }
const char* Name(DWORD j) { return j == 0 ? "Paint" : "Shapes"; }
const char* Folder(DWORD) { return "&Draw"; }
// One line for each tool button in bar order, with no line for the separator. The first test finds
// "Box; draws a box" and "Ball." again as the names Box and Ball, so the text after the semicolon
// and the full stop are not part of a name.
const char* Comment(DWORD j) { return j == 1 ? "Box; draws a box\nBall.\n" : ""; }
int gBallDown = 0;
DWORD PaintDown(tProcParams*) { return 0; }
DWORD BallDown(tProcParams*) { return ++gBallDown, 0; }

// Answers the catalogue's search for exports by name. A name that is not in the map gives null, so
// the left-button-down of Paint is the one handler found this way; the handlers of the toolbar
// buttons come from their procedure sets instead.
void* Lookup(const char* name) {
    static const std::map<std::string, void*> exports = {{"GetProcsAmount", reinterpret_cast<void*>(&Amount)},
                                                         {"PlaceType", reinterpret_cast<void*>(&Place)},
                                                         {"GetProcName", reinterpret_cast<void*>(&Name)},
                                                         {"GetMenuFolder", reinterpret_cast<void*>(&Folder)},
                                                         {"GetProcComment", reinterpret_cast<void*>(&Comment)},
                                                         {"PaintOnLButtonDown", reinterpret_cast<void*>(&PaintDown)}};
    const auto it = exports.find(name);
    return it == exports.end() ? nullptr : it->second;
}

sPlugin* gArray = reinterpret_cast<sPlugin*>(16);  // never read by the page
// Serves SR_GET_PLUGINS alone, writing the array through a4 and a count of 1 through a5. Other
// codes return 0 and leave the outputs untouched.
uintptr_t Request(DWORD code, uintptr_t, uintptr_t, uintptr_t a4, uintptr_t a5) {
    if (code == SR_GET_PLUGINS) {
        *reinterpret_cast<sPlugin**>(a4) = gArray;
        *reinterpret_cast<int*>(a5) = 1;
    }
    return 0;
}

class HotKeysPageTest : public ::testing::Test {
protected:
    // The application must exist before the first widget, and the bar and the handler sets must be
    // filled in before BuildCatalogue reads them. The page is left to each test, since the
    // catalogue can be checked without one.
    void SetUp() override {
        test::EnsureApp();
        bar = std::make_unique<QToolBar>("Shapes");
        for (int i = 0; i < 3; ++i) {
            // The separator takes index 1 on the bar but gets no button properties, so "ball" has
            // index 2 and the id TOOL_BUTTON_FIRST_ID + 2.
            QAction* a = i == 1 ? bar->addSeparator() : bar->addAction(i == 0 ? "box" : "ball");
            if (i == 1) continue;
            a->setProperty(QL_BUTTON_ID, TOOL_BUTTON_FIRST_ID + i);
            // The property carries the address of a fixture member as a number, so the sets have
            // to live as long as the bar is in use. boxSet stays without handlers.
            a->setProperty(QL_BUTTON_DATA, qulonglong(reinterpret_cast<uintptr_t>(i == 0 ? &boxSet : &ballSet)));
        }
        ballSet.onLButtonDown = &BallDown;
        // The bar is handed over under "Shapes", the same name that Name gives for index 1.
        BuildCatalogue(board, {{0, SUP_TOOLS, nullptr, "/p/draw.qlp", &Lookup}}, {{"Shapes", bar.get()}}, nullptr);
        params.systemRequest = &Request;
    }
    template <class T>
    T* Control(int id) {
        // The page's controls carry their decimal id as object name. A wrong id or a wrong widget
        // type gives null, and the tests use the result without checking it.
        return page->findChild<T*>(QString::number(id));
    }

    platform::ScriptedBackend prompts;
    // Declared after prompts, whose address it takes, so it is destroyed while the backend still
    // exists.
    platform::BackendScope scope{&prompts};
    qltest::TempProfile profile;
    qlmProcsSet boxSet{};
    qlmProcsSet ballSet{};
    // Declared before board, whose tools point to it, so it outlives them.
    std::unique_ptr<QToolBar> bar;
    tSwitchboard board;
    tProcParams params{};
    // The last member is destroyed first, while the board and the parameters handed to it are
    // still there.
    std::unique_ptr<CHotKeysPage> page;
};

TEST_F(HotKeysPageTest, ToolbarButtonsJoinTheCatalogue) {
    // Paint, Shapes as a whole and the two buttons; the separator adds no tool.
    ASSERT_EQ(board.tools.size(), 4u);
    // The menu marker of "&Draw" is not part of the path.
    EXPECT_EQ(board.tools[1]->path, "Draw\\Shapes");
    EXPECT_EQ(board.tools[1]->kind, PT_MAINMENU) << "the toolbar as a whole";
    EXPECT_EQ(board.tools[2]->path, "Shapes\\Box");
    EXPECT_EQ(board.tools[3]->path, "Shapes\\Ball");
    EXPECT_EQ(board.tools[3]->kind, PT_TOOLBAR);
    EXPECT_EQ(board.tools[3]->procedure, 2) << "the button's index on its bar";
    EXPECT_EQ(board.tools[3]->toolbar, bar.get());
    const std::vector<tHotKey*> actions = ShowTool(board, *board.tools[3]);
    ASSERT_EQ(actions.size(), 2u) << "select, and the one handler the set has";
    // This handler was reached through the address in QL_BUTTON_DATA, as Lookup knows nothing of
    // BallDown.
    EXPECT_EQ(actions[1]->handler, &BallDown);
}

// Follows one binding all the way: from the controls into the board, from there into the profile,
// and back into a second board.
TEST_F(HotKeysPageTest, PageEditsABindingThatTheProfileKeeps) {
    page = std::make_unique<CHotKeysPage>(board, &params);
    page->OnInitDialog();
    auto* tools = Control<QListWidget>(IDC_HK_TOOLS);
    auto* actions = Control<QListWidget>(IDC_HK_ACTIONS);
    // The rows follow board.tools, so row 0 is Paint and row 3, chosen further down, is the Ball
    // button.
    ASSERT_EQ(tools->count(), 4);
    EXPECT_EQ(tools->item(0)->text(), "Draw\\Paint");
    // Paint offers select and its one button handler.
    ASSERT_EQ(actions->count(), 2);
    EXPECT_EQ(actions->item(1)->text(), kLeftClick);
    auto* key = Control<QComboBox>(IDC_HK_KEY);
    EXPECT_EQ(key->findText("Help"), -1) << "programming-mode keys stay out";
    EXPECT_EQ(key->itemText(1), "F1");

    // The action is chosen before the controls are touched; the key, modifier and flags set below
    // are all found in its entry after reading back.
    page->SelectAction(1);
    Control<QComboBox>(IDC_HK_MODIFIER1)->setCurrentIndex(Control<QComboBox>(IDC_HK_MODIFIER1)->findText("Ctrl"));
    key->setCurrentIndex(key->findText("P"));
    auto* enabled = Control<QPushButton>(IDC_HK_ENABLED);
    // The button's text names the present state, not what a click would do.
    EXPECT_EQ(enabled->text(), "Disabled");
    enabled->click();
    EXPECT_EQ(enabled->text(), "Enabled");
    Control<QCheckBox>(IDC_HK_SELECT)->setChecked(false);
    Control<QPushButton>(IDC_HK_ACTIVE)->click();
    page->OnOK();
    EXPECT_TRUE(board.active);

    // Leaving the tool drops its unbound entries, keeps the bound one.
    tools->setCurrentRow(3);
    // One bound entry of Paint plus the two of Ball, select and its handler. The unbound select
    // entry of Paint is gone.
    EXPECT_EQ(board.table.size(), 3u);
    EXPECT_EQ(actions->count(), 2);

    WriteBindings(board, profile.profile());
    // A second board with the same catalogue takes its bindings from the profile, so nothing is
    // carried over in memory from the first.
    tSwitchboard back;
    BuildCatalogue(back, {{0, SUP_TOOLS, nullptr, "/p/draw.qlp", &Lookup}}, {{"Shapes", bar.get()}}, nullptr);
    ReadBindings(back, profile.profile());
    // Every entry is written, the unbound ones of the toolbar button too.
    ASSERT_EQ(back.table.size(), 3u);
    const tHotKey* bound = nullptr;
    // The bound entry is found by its nonzero key, so the test does not depend on the order in
    // which entries are read back.
    for (const tHotKey& e : back.table)
        if (e.key) bound = &e;
    ASSERT_NE(bound, nullptr);
    const tHotKey& k = *bound;
    EXPECT_EQ(k.tool->path, "Draw\\Paint");
    EXPECT_EQ(k.action, kLeftClick);
    EXPECT_EQ(k.key, uint32_t('P'));
    EXPECT_EQ(k.modifiers, uint32_t(VK_CONTROL_KEY));
    EXPECT_TRUE(k.enabled);
    EXPECT_FALSE(k.select);
    // Both boards use the same Lookup, so the handler has to be the very same function again.
    EXPECT_EQ(k.handler, &PaintDown);
    EXPECT_TRUE(back.active);
}

TEST_F(HotKeysPageTest, SummaryButtonWritesBesideTheProfileAndOpensIt) {
    page = std::make_unique<CHotKeysPage>(board, &params);
    page->OnInitDialog();
    Control<QPushButton>(IDC_HK_SUMMARY)->click();
    ASSERT_EQ(prompts.openedFiles().size(), 1u);
    EXPECT_EQ(prompts.openedFiles()[0], SummaryPath(profile.profile()));
    EXPECT_TRUE(prompts.messages().empty());

    // A folder standing where the file goes: the failure is said, nothing opened.
    QFile::remove(QString::fromStdString(SummaryPath(profile.profile())));
    // The removal has freed the path, so a folder can take the file's name and writing a file
    // there must fail.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(SummaryPath(profile.profile()))));
    // Called directly rather than through the button, to see the returned result.
    EXPECT_FALSE(page->WriteSummaryFile());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_NE(prompts.messages()[0].text.find("could not be written"), std::string::npos);
    // Still the one opening from the first click.
    EXPECT_EQ(prompts.openedFiles().size(), 1u);
}

TEST_F(HotKeysPageTest, SummaryThatNoProgramOpensIsSaidWithTheFilesPlace) {
    page = std::make_unique<CHotKeysPage>(board, &params);
    page->OnInitDialog();
    prompts.setOpenResult(false);  // no program is set up for text files
    Control<QPushButton>(IDC_HK_SUMMARY)->click();
    const std::string path = SummaryPath(profile.profile());
    // The backend records the attempt even though it reports failure.
    ASSERT_EQ(prompts.openedFiles().size(), 1u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    ASSERT_EQ(prompts.messages().size(), 1u);
    // The message has to quote the full path, so that the user can find the file by hand.
    EXPECT_NE(prompts.messages()[0].text.find("\"" + path + "\""), std::string::npos) << prompts.messages()[0].text;
    EXPECT_NE(prompts.messages()[0].text.find("No program is set up to open text files."), std::string::npos);
}

}  // namespace
}  // namespace switchboard

namespace switchboard {
namespace {

TEST_F(HotKeysPageTest, HelpButtonAndControlPopups) {
    page = std::make_unique<CHotKeysPage>(board, &params);
    page->OnInitDialog();
    Control<QPushButton>(IDC_HK_HELP)->click();
    page->ShowControlHelp(Control<QComboBox>(IDC_HK_KEY));
    page->ShowControlHelp(Control<QPushButton>(IDC_HK_HELP));  // no pop-up for the help button
    // Three calls but two requests, in order: the help page from the button, then the pop-up for
    // the key list.
    ASSERT_EQ(prompts.helpRequests().size(), 2u);
    EXPECT_EQ(prompts.helpRequests()[0].topic, "::/html/working/dialogs/hotkeys.htm");
    EXPECT_TRUE(prompts.helpRequests()[1].popup);
    EXPECT_EQ(prompts.helpRequests()[1].topic, "::/popups/hotkeys.txt");
    EXPECT_EQ(prompts.helpRequests()[1].helpId, IDC_HK_KEY);
}

}  // namespace
}  // namespace switchboard
