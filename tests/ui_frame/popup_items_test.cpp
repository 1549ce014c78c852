// The plug-in items of the view pop-up menu before it opens: each item is
// enabled and checked as its "OnLoad" entry answers.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <ostream>

#include "frame_app.h"
#include "sdk/plugin.h"
#include "sdk/results.h"
#include "support/temp_folders.h"
#include "ui/bars/qt_menu_host.h"
#include "ui/frame/frame_parts.h"
#include "ui/frame/frame_view_host.h"
#include "ui/frame/main_frame.h"
#include "ui/view/qlm_view.h"

using qlm::CQtMenuHost;

namespace {

// The entry is a plain function pointer, so a test hands its reply over through this global and
// has to set it before each PreparePopupItems call.
DWORD Answer = 0;
DWORD AnswerOnLoad(tProcParams*) { return Answer; }

// The last two fields are the state expected after the first opening. With hasOnLoad false the
// item gets a null entry, and answer plays no part.
struct tPopupItemCase {
    const char* what;
    DWORD itemType;
    bool hasOnLoad;
    DWORD answer;
    bool enabled;
    bool checked;
};

// GoogleTest finds this overload by the argument's type and prints the case's words instead of the
// raw bytes of the struct.
void PrintTo(const tPopupItemCase& c, std::ostream* os) { *os << c.what; }

class FramePopupItems : public ::testing::TestWithParam<tPopupItemCase> {
protected:
    // One plug-in item on the pop-up menu, as the procedure loader places it.
    QAction* AddItem(DWORD itemType, bool hasOnLoad) {
        tMenuProc proc;
        proc.itemType = itemType;
        proc.onLoad = hasOnLoad ? &AnswerOnLoad : nullptr;
        proc.name = "Item";
        // The number is taken before Add and given to the menu item too, so the item and the
        // procedure stand for the same command and FindAction can look the action up by it.
        const int command = parts.popupProcs.NextCommand();
        parts.menuHost.AppendItem(CQtMenuHost::Handle(menu), command, "Item", itemType == MI_CHECK);
        parts.popupProcs.Add(proc);
        return CQtMenuHost::FindAction(CQtMenuHost::Handle(menu), command);
    }

    // The application comes before the first widget.
    struct tApp {
        tApp() { frametest::EnsureApp(); }
    } app;
    // Members are built in this order and destroyed in reverse: the profile precedes the parts and
    // the frame that take it, and the host precedes the view that points to it.
    qltest::TempProfile profile;
    QMainWindow window;
    qlm::FrameParts parts{window, profile.profile(), nullptr, [](int) {}};
    QMenu* menu = parts.menus.BuildPopupMenu(nullptr);
    CMainFrame frame{profile.profile(), nullptr};
    qlm::CFrameViewHost host{frame, parts};
    CQLMView view{nullptr, &host};
};

TEST_P(FramePopupItems, ItemStateFollowsTheOnLoadAnswer) {
    const tPopupItemCase& c = GetParam();
    QAction* action = AddItem(c.itemType, c.hasOnLoad);
    ASSERT_NE(action, nullptr);
    Answer = c.answer;
    host.PreparePopupItems(view, menu);
    EXPECT_EQ(action->isEnabled(), c.enabled) << c.what;
    EXPECT_EQ(action->isChecked(), c.checked) << c.what;
    // The next opening takes the next answer: a mark once set goes again.
    Answer = PR_MENU_ENABLED;
    host.PreparePopupItems(view, menu);
    EXPECT_TRUE(action->isEnabled()) << c.what;
    // An item without an entry is never asked, so the changed Answer leaves its mark as it was.
    // With an entry, the first case goes from checked to unchecked here.
    EXPECT_EQ(action->isChecked(), !c.hasOnLoad ? c.checked : false) << c.what;
}

// The two answer bits are separate: PR_MENU_CHECKED alone gives an item that is marked yet
// disabled, and 0 clears both.
INSTANTIATE_TEST_SUITE_P(
    Answers, FramePopupItems,
    ::testing::Values(tPopupItemCase{"command item answering enabled and checked", MI_COMMAND, true,
                                     PR_MENU_ENABLED | PR_MENU_CHECKED, true, true},
                      tPopupItemCase{"command item answering enabled", MI_COMMAND, true, PR_MENU_ENABLED, true, false},
                      tPopupItemCase{"check item answering checked only", MI_CHECK, true, PR_MENU_CHECKED, false, true},
                      tPopupItemCase{"check item answering nothing", MI_CHECK, true, 0, false, false},
                      tPopupItemCase{"command item without OnLoad", MI_COMMAND, false, 0, true, false}));

}  // namespace
