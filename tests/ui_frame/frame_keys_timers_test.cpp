// The frame's accelerator table, what a timer tick redraws, the debug log
// of creating and closing the frame, the Force Software check, the Edit
// menu's texts, the Help menu's commands and F6 between the split views.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "core/document/document_commands.h"
#include "core/language/language_table.h"
#include "core/startup/quillon_app.h"
#include "dravel/log.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "frame_app.h"
#include "platform/profile.h"
#include "sdk/levels.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "sdk/viewdesc.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/frame/main_frame.h"
#include "ui/settings/about_page.h"
#include "ui/settings/property_sheet.h"
#include "ui/view/qlm_view.h"

using qlm::CPropertySheet;

namespace {

// Checks the frame by calling its commands and timer directly and comparing redraw counts, menu
// texts, the log and scripted dialog answers. Make joins a frame to a document, with an engine of
// the test's choosing, and ShowReady brings the views and scene to the idle state that redrawing
// needs. Drop takes both apart and can be used between rounds of one test. The tick callback and
// its result are globals, as are CurrentState and the log path, so tests that change these put
// them back. A last test checks the About page's counters without a frame.
DWORD TickResult = 0;
// The callback list takes a plain function, which cannot capture, so the test passes the wanted
// result through the global.
DWORD Tick(tProcParams*) { return TickResult; }

class FrameKeysTimersTest : public ::testing::Test {
protected:
    FrameKeysTimersTest() {
        frametest::EnsureApp();
        CurrentState.options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;  // no autosave
        // An answer that is queued but not asked for would otherwise count as a mistake in the
        // test.
        prompts.allowUnusedAnswers();
    }
    ~FrameKeysTimersTest() override { Drop(); }

    // A given engine goes to both the frame and the document. Without one the frame gets null,
    // while the document still gets the fixture's engine.
    void Make(CDirect3D* frameEngine = nullptr) {
        frame = std::make_unique<CMainFrame>(profile.profile(), frameEngine);
        ASSERT_TRUE(frame->Create());
        doc = std::make_unique<CQlmDoc>();
        doc->SetEngine(frameEngine ? frameEngine : &engine);
        doc->SetFrame(frame.get());
        frame->SetDocument(doc.get());
        doc->OnNewDocument();
        frame->unloadPlugins = [] {};
    }
    // Cuts the links in both directions before destroying anything. The null checks let it run
    // again from the destructor after a test has called it.
    void Drop() {
        if (doc) doc->SetFrame(nullptr);
        if (frame) frame->SetDocument(nullptr);
        frame.reset();
        doc.reset();
    }
    // Shown, with the split views ready and the scene idle, as after start-up.
    void ShowReady() {
        frame->show();
        // The flag is set by hand because no event loop runs here to get the views ready.
        for (int pane = 0; pane < 4; ++pane) frame->View(pane)->ready = true;
        doc->Scene().ClearBusy();
    }
    // The counts run on over the whole life of a view, so tests compare two snapshots and not
    // absolute numbers.
    std::array<int, 4> Redraws() const {
        std::array<int, 4> n{};
        for (int pane = 0; pane < 4; ++pane) n[static_cast<size_t>(pane)] = frame->View(pane)->RedrawCount();
        return n;
    }
    // The command of the frame's accelerator for these keys; 0 when none.
    int AcceleratorCommand(const QKeySequence& keys) const {
        // Looks just at the frame's own actions that carry the accelerator property, so a menu
        // action with the same key would not be found here. With several matches the last one
        // counts.
        int id = 0;
        for (QAction* a : frame->actions())
            if (a->shortcut() == keys && a->property(kAcceleratorIdProperty).isValid())
                id = a->property(kAcceleratorIdProperty).toInt();
        return id;
    }

    // The profile, prompts and engine are declared first and so outlast the frame and document
    // that use them.
    qltest::TempProfile profile;
    qltest::ScriptedPrompts prompts;
    CDirect3D engine;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CQlmDoc> doc;
};

TEST_F(FrameKeysTimersTest, EveryKeyOfTheAcceleratorTableRunsItsCommand) {
    Make();
    // Two keys may share a command: F and the keypad asterisk both give 4511, Ctrl+Y and Ctrl+X
    // both give 4431. Shift+Tab is written with Key_Backtab, the key Qt reports for it.
    const std::vector<std::pair<QKeySequence, int>> table = {
        {QKeySequence(","), 4347},
        {QKeySequence("/"), 4328},
        {QKeySequence("`"), 4338},
        {QKeySequence("1"), 4339},
        {QKeySequence("2"), 4340},
        {QKeySequence("3"), 4341},
        {QKeySequence("4"), 4342},
        {QKeySequence("Space"), 4307},
        {QKeySequence("Tab"), 4308},
        {QKeySequence(Qt::SHIFT | Qt::Key_Backtab), 4309},
        {QKeySequence("E"), 4406},
        {QKeySequence("F"), 4511},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Asterisk), 4511},
        {QKeySequence("M"), 4330},
        {QKeySequence("F1"), 57670},
        {QKeySequence("Ctrl+F1"), 57667},
        {QKeySequence("F6"), 57680},
        {QKeySequence("Shift+F6"), 57681},
        {QKeySequence("Ctrl+A"), 4419},
        {QKeySequence("Ctrl+E"), 4412},
        {QKeySequence("Ctrl+I"), 4411},
        {QKeySequence("Ctrl+N"), 57600},
        {QKeySequence("Ctrl+O"), 57601},
        {QKeySequence("Ctrl+S"), 57603},
        {QKeySequence("Ctrl+Z"), 4430},
        {QKeySequence("Ctrl+Y"), 4431},
        {QKeySequence("Ctrl+X"), 4431},
        {QKeySequence("Ctrl+Shift+Z"), 4349},
        {QKeySequence("Alt+X"), 57665},
    };
    for (const auto& [keys, id] : table) EXPECT_EQ(AcceleratorCommand(keys), id) << keys.toString().toStdString();
    // Nothing else has a key: the menu items only show theirs.
    int keyed = 0;
    // findChildren goes through nested objects too, so keys on menu actions are counted. Qt treats
    // a key held by two active actions as ambiguous and triggers neither, which is why the menu
    // items must have none.
    for (QAction* a : frame->findChildren<QAction*>()) keyed += !a->shortcut().isEmpty();
    EXPECT_EQ(keyed, static_cast<int>(table.size()));
    EXPECT_EQ(AcceleratorCommand(QKeySequence("Ctrl+M")), 0);
    // The key in a menu text is plain text after the tab, so it can name Ctrl-M although no
    // accelerator exists for it.
    EXPECT_EQ(frame->FindAction(4510)->text(), "&Merge\tCtrl-M");
}

TEST_F(FrameKeysTimersTest, ATickRedrawsWhatItsResultNames) {
    Make();
    ShowReady();
    // Pane 3 is made the 3D view, pane 0 a flat one and pane 1 the active one, so the expected
    // counts tell the three kinds of redraw apart.
    frame->View(3)->Setup(VM_3D, "3D", nullptr);
    frame->View(0)->Setup(VM_FRONT, "Front", nullptr);
    frame->ActivateView(frame->View(1), false);
    frame->CallbackList().Add(Tick, 0, 0);
    struct Case {
        DWORD result;
        std::array<int, 4> redrawn;
    };
    // PR_VIEW_ONLY narrows a redraw to the active pane 1, even together with PR_REDRAW or
    // PR_REDRAW_3D. PR_REDRAW_3D alone reaches just pane 3, but with PR_REBUILD all four are
    // drawn.
    const Case cases[] = {
        {0, {0, 0, 0, 0}},
        {PR_MENU_ENABLED, {0, 0, 0, 0}},
        {PR_REDRAW, {1, 1, 1, 1}},
        {PR_REBUILD | PR_REDRAW_3D, {1, 1, 1, 1}},
        {PR_VIEW_ONLY, {0, 1, 0, 0}},
        {PR_REDRAW | PR_VIEW_ONLY, {0, 1, 0, 0}},
        {PR_REDRAW_3D | PR_VIEW_ONLY, {0, 1, 0, 0}},
        {PR_REDRAW_3D, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        TickResult = c.result;
        const std::array<int, 4> before = Redraws();
        // Called directly, so one tick happens per case, independent of the clock.
        frame->OnTimer(1);
        const std::array<int, 4> after = Redraws();
        for (size_t pane = 0; pane < 4; ++pane)
            EXPECT_EQ(after[pane] - before[pane], c.redrawn[pane])
                << "result " << std::hex << c.result << " pane " << pane;
    }
    // The global outlives the test, so it goes back to a result that asks for nothing.
    TickResult = 0;
    frame->hide();
}

TEST_F(FrameKeysTimersTest, DebugModesLogTheFramesCreationAndClosing) {
    qltest::TempProgramFolder folder;
    ASSERT_TRUE(folder.valid());
    const std::string log = folder.file("Quillon.log");
    const std::string previous = GetLogPath();
    SetLogPath(log);
    const DWORD mode = CurrentState.GetMode();
    // The debug bit is set before Make because the first expected lines are written while the
    // frame is being created.
    CurrentState.SetMode(mode | MODE_DEBUG_MAIN);
    // The engine is passed to the frame here, unlike in most tests, since the log has to contain
    // the 3D engine lines.
    Make(&engine);
    // These three calls follow the order of the expected log lines: menu bar, built-in bars, then
    // the stored layout.
    frame->CreateSideMenuBar();
    frame->RegisterBuiltinBars();
    frame->LoadToolBarLayout();
    ASSERT_TRUE(frame->RunClose());
    // Mode and log path are restored before the file is read, so the checks below cannot leave
    // logging switched on.
    CurrentState.SetMode(mode);
    SetLogPath(previous);

    QFile file(QString::fromStdString(log));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    // The engine without a drawing backend succeeds at once.
    const std::string expected =
        "\n Creating Window: "
        "\n  Creating Client subwindows."
        "\n  Client subwindows initialization passed."
        "\n>>>Creating 3D Engine object:"
        "\n>>>D3D Init OK."
        "\n  Client Data initialization PASSED"
        "\n Creating MenuBar..."
        "\n Adding Main ToolBar into set of toolbars"
        "\n Adding internal ToolBoxes into set of floatbars"
        "\n Loaded standart Settings."
        "\n ToolBars profile information read."
        "\nClosing Quillon:"
        "\n Saving Toobars Info...DONE"
        "\n Saving Floatbars Info...DONE"
        "\n Saving Configuration..."
        "\n Releasing Toolbars...DONE"
        "\n Releasing Floatbars...DONE..."
        "\n Destructing main window...DONE writing profiles records";
    // Searching for one long string allows other text before and after it, but no extra or
    // reordered line in between. The spelling has to match letter for letter.
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// The setting survives the views' drawing: each view gives its copy of the
// engine's flags back when it draws.
TEST_F(FrameKeysTimersTest, ForceSoftwareIsCheckedFromTheFirstShowWhenTheProfileAsksForIt) {
    QAction* item = nullptr;
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        // Each round has its own engine, which dies at the end of the loop body; Drop must
        // therefore come first, at the end of the round.
        CDirect3D frameEngine;
        // Stored before Make, because the frame takes the setting over while it is created: the
        // engine's flag is checked before anything is shown.
        profile.profile().WriteProfileInt("Settings\\3DView\\", "Force Software", stored);
        Make(&frameEngine);
        EXPECT_EQ((frameEngine.deviceFlags & ENG_SOFTWARE) != 0, stored == 1);
        item = frame->FindAction(ID_DOC_FORCE_SOFTWARE);
        ASSERT_NE(item, nullptr);
        ShowReady();
        EXPECT_EQ(item->isChecked(), stored == 1);
        frame->hide();
        frame->show();  // only the first show sets it
        // The second show must not read the setting again or flip the check.
        EXPECT_EQ(item->isChecked(), stored == 1);
        // Drawing the views (reset for the new document) keeps the setting,
        // and so does the command in both directions.
        frame->RedrawViews();
        EXPECT_EQ((frameEngine.deviceFlags & ENG_SOFTWARE) != 0, stored == 1);
        for (int round = 0; round < 2; ++round) {
            frame->OnCommand(ID_DOC_FORCE_SOFTWARE);
            frame->RedrawViews();
            // The first command inverts the stored setting and the second restores it. With 1
            // stored, round 0 gives off and round 1 on; with 0 stored, on and then off.
            const bool on = (stored == 1) == (round == 1);
            EXPECT_EQ(item->isChecked(), on);
            EXPECT_EQ((frameEngine.deviceFlags & ENG_SOFTWARE) != 0, on);
        }
        frame->hide();
        ASSERT_TRUE(frame->RunClose());
        // Two toggles cancel out, so closing must write the value the round began with. The
        // default of -1 would reveal a missing entry.
        EXPECT_EQ(profile.profile().GetProfileInt("Settings\\3DView\\", "Force Software", -1), stored);
        Drop();
    }
}

TEST_F(FrameKeysTimersTest, UndoAndRedoKeepTheirFormFromTheStart) {
    Make();
    QAction* undo = frame->FindAction(ID_EDIT_UNDO_ITEM);
    QAction* redo = frame->FindAction(ID_EDIT_REDO_ITEM);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_TRUE(undo->text().endsWith("\tCtrl-Z"));
    EXPECT_TRUE(redo->text().endsWith("\tCtrl-Y|X"));
    // The command may rewrite the two texts, and the part after the tab has to survive that.
    frame->OnCommand(ID_DOC_SELF_TEST);
    EXPECT_TRUE(undo->text().endsWith("\tCtrl-Z")) << undo->text().toStdString();
    EXPECT_TRUE(redo->text().endsWith("\tCtrl-Y|X")) << redo->text().toStdString();
    // Queued after the last command; allowUnusedAnswers in the constructor lets it stay unread.
    prompts.answer(IDNO);
}

TEST_F(FrameKeysTimersTest, AboutShowsTheCountersAndContextHelpSaysItIsUnavailable) {
    Make();
    // Without the sheets the About command would have no dialog to run and the callback below
    // would not be reached.
    frame->CreateSettingsSheets();
    ASSERT_NE(frame->FindAction(ID_APP_ABOUT), nullptr);
    int shownPage = -1;
    QString found;
    prompts.answerDialog({GLOBAL_SETTINGS_DIALOG, IDOK, [&](QObject* d) {
                              auto* sheet = static_cast<CPropertySheet*>(d);
                              shownPage = sheet->ActivePage();
                              // The cast gives null if page 0 is another kind of page; the text
                              // then stays empty and the check for "0" fails.
                              if (auto* about = dynamic_cast<CAboutPage*>(sheet->Page(0))) {
                                  about->Fill();
                                  found = about->CounterText(0);
                              }
                              return IDOK;
                          }});
    frame->FindAction(ID_APP_ABOUT)->trigger();
    EXPECT_EQ(shownPage, 0);
    EXPECT_EQ(found, "0");  // no plug-in manager here

    frame->OnCommand(ID_CONTEXT_HELP);
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_EQ(prompts.last()->text, "Context Help is unavailable.");
}

TEST_F(FrameKeysTimersTest, F6AndShiftF6MoveTheActiveViewAlongTheSplitViews) {
    Make();
    ShowReady();
    frame->ActivateView(frame->View(0), false);
    frame->OnCommand(ID_NEXT_PANE);
    EXPECT_EQ(frame->ActiveView(), frame->View(1));
    frame->OnCommand(ID_PREV_PANE);
    // The order is a ring: from pane 1 two steps back go over 0 to 3, and one step forward from 3
    // returns to 0.
    frame->OnCommand(ID_PREV_PANE);
    EXPECT_EQ(frame->ActiveView(), frame->View(3));
    frame->OnCommand(ID_NEXT_PANE);
    EXPECT_EQ(frame->ActiveView(), frame->View(0));
    frame->hide();
}

TEST_F(FrameKeysTimersTest, SelectDeviceSaysThereIsOnlyOneDevice) {
    Make();
    // Starts idle, so the last check shows that the command does not leave the scene busy.
    doc->Scene().ClearBusy();
    const size_t before = prompts.messages().size();
    frame->OnCommand(ID_DOC_SELECT_DEVICE);
    // Counting from the earlier size shows that exactly one message came, whatever the set-up had
    // reported.
    ASSERT_EQ(prompts.messages().size(), before + 1);
    EXPECT_STREQ(prompts.last()->text.c_str(), kOneDeviceText);
    EXPECT_FALSE(doc->Scene().IsBusy());
}

TEST_F(FrameKeysTimersTest, PopupTextsAndViewCaptionsComeFromThePopupMenuBranch) {
    CLanguageTable language;
    language.LoadText("[branch]{Pop-up Menu}\n{Pop-up Menu}\n{Front}{Vorne}\n{3D}{Raum}\n[end]\n");
    // Built without Make, which sets no language; the table has to be there before Create builds
    // the pop-up menus.
    frame = std::make_unique<CMainFrame>(profile.profile(), nullptr);
    frame->SetLanguage(&language);
    ASSERT_TRUE(frame->Create());
    QMenu* popup = frame->View(0)->Host().PopupMenu();
    ASSERT_NE(popup, nullptr);
    QStringList texts;
    for (QAction* a : popup->actions())
        if (!a->isSeparator()) texts << a->text();
    // Front and 3D have entries in the table and change; the other names have none and stay
    // English.
    EXPECT_EQ(texts, (QStringList{"Enabled", "See-Through", "Vorne", "Back", "Right", "Left", "Top", "Bottom",
                                  "UV Mapper", "User View", "Raum"}));
    // The command turns pane 1 into the front view, and its caption takes the translated name, not
    // the key.
    frame->View(1)->OnViewCommand(4434);
    EXPECT_EQ(frame->View(1)->Caption(), "Vorne");
    // The frame holds a pointer to the local language table, so it is destroyed before the table
    // goes out of scope.
    frame.reset();
}

}  // namespace

// The counters of the About page come from the plug-in manager.
#include "core/plugins/plugin_manager.h"

namespace {

TEST(AboutPage, CountersInThePagesOrder) {
    CPluginManager plugins;
    // A reference, so the values below land in the manager itself, which AboutCounters reads.
    tPluginCounters& c = plugins.counts;
    c.accepted = 5;
    c.rejected = 2;
    c.tools = 3;
    c.textureLoaders = 1;
    c.filters = 4;
    c.chunks = 6;
    c.mainMenuProcs = 7;
    c.popupProcs = 8;
    c.toolbars = 9;
    c.floatBarIds = 10;
    // Requests are not part of the counts structure; this one entry gives the 1 at the end of the
    // expected row.
    plugins.AddSystemRequest(5, nullptr);
    // The first number is the sum of accepted and rejected plug-ins, 5 + 2 = 7; the rejected ones
    // do not appear by themselves. The rest follow the order of the captions.
    const std::array<int, kAboutCounterCount> expected = {7, 5, 3, 1, 4, 6, 7, 8, 9, 10, 1};
    EXPECT_EQ(AboutCounters(plugins), expected);
    EXPECT_STREQ(kAboutCounterCaptions[0], "Found plug-ins:");
    EXPECT_STREQ(kAboutCounterCaptions[10], "System Request:");
}

}  // namespace
