/*
 * Drives a real CMainFrame over a temporary profile and checks its menus, views, splitter sizes,
 * stored layout, timers, close sequence and plug-in calls. A test first seeds the profile or
 * CurrentState if it needs to, then calls Make(), since the frame picks up its view layout and
 * autosave slot there. Plug-in procedures are plain functions without a context, so they report
 * through file-level variables that are reset before the step under test. Modified documents raise
 * a save prompt on close or File New, and the scripted prompts supply the answer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <cstring>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "core/document/document_commands.h"
#include "core/scene/scene.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "frame_app.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "sdk/levels.h"
#include "sdk/plugin.h"
#include "sdk/procsset.h"
#include "sdk/requests.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "support/view_driver.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/view_layout.h"
#include "ui/numericbar/numeric_bar.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/view/qlm_view.h"

namespace {

// Order log shared by the unload and activate recorders. The fixture's constructor clears it, so a
// test can compare the whole vector and catch missing, repeated or swapped calls.
std::vector<std::string> Events;
DWORD RecordUnload(tProcParams*) {
    Events.push_back("menu unload");
    return 0;
}
// Not reset by the fixture: a test that counts ticks sets it to 0 itself.
int Ticks = 0;
DWORD CountTick(tProcParams*) {
    ++Ticks;
    return 0;
}

// Members are destroyed in reverse order of declaration: the document, the frame, then the engine,
// prompts and profile. The engine and profile must stay declared above the frame and document that
// use them.
class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest() {
        frametest::EnsureApp();
        Events.clear();
        CurrentState.options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;  // no autosave
        prompts.allowUnusedAnswers();
    }
    ~MainFrameTest() override {
        // The document and frame point at each other, so both links are cut before either is
        // destroyed. When Create() fails, Make() returns at that assertion with doc still null,
        // hence the separate checks.
        if (doc) doc->SetFrame(nullptr);
        if (frame) frame->SetDocument(nullptr);
    }

    // The frame over the temporary profile, with a document on `engine`.
    void Make() {
        // On a second call the old frame is destroyed here while the old document still exists, so
        // the caller has to detach that document first.
        frame = std::make_unique<CMainFrame>(profile.profile(), nullptr);
        ASSERT_TRUE(frame->Create());
        doc = std::make_unique<CQlmDoc>();
        doc->SetEngine(&engine);
        doc->SetFrame(frame.get());
        frame->SetDocument(doc.get());
        doc->OnNewDocument();
        // Stands in for the real plug-in unload pass, so its place in the close sequence can be
        // seen without loading a plug-in.
        frame->unloadPlugins = [] { Events.push_back("plugins unload"); };
    }

    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (int i = 0; i < 4; ++i) captions.push_back(frame->View(i)->Caption().toStdString());
        return captions;
    }

    qltest::TempProfile profile;
    qltest::ScriptedPrompts prompts;
    CDirect3D engine;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CQlmDoc> doc;
};

TEST_F(MainFrameTest, BuildsMenusStatusPanesAndFourDefaultViews) {
    Make();
    // Menu titles are compared as a whole list, so order and count matter; the command ids below
    // only have to exist somewhere in the frame.
    QStringList titles;
    for (QAction* a : frame->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Options", "&Help"}));
    for (int id : {57600,
                   57601,
                   57603,
                   57604,
                   4510,
                   ID_APP_EXIT_ITEM,
                   4419,
                   ID_EDIT_UNDO_ITEM,
                   ID_EDIT_REDO_ITEM,
                   59393,
                   4420,
                   4405,
                   4406,
                   4511,
                   4416,
                   4425,
                   4417,
                   4418,
                   4401,
                   4403,
                   4515,
                   4516,
                   57670,
                   57667,
                   57664})
        EXPECT_NE(frame->FindAction(id), nullptr) << id;
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Front", "Right", "Top", "3D"}));
    const int modes[] = {VM_FRONT, VM_RIGHT, VM_TOP, VM_3D};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frame->View(i)->Descriptor().viewMode, modes[i]);

    frame->SetPaneText(0, "Ready");
    frame->SetPaneText(3, "z: 1.5");
    // This text must not land in pane 0 or 3, which are read only after this call.
    frame->SetPaneText(5, "ignored");
    EXPECT_EQ(frame->Pane(0)->text(), "Ready");
    EXPECT_EQ(frame->Pane(3)->text(), "z: 1.5");
}

// Closing a frame that found no saved layout still writes one, with the default view modes.
TEST_F(MainFrameTest, EmptyProfileGetsTheDefaultLayoutAtClose) {
    Make();
    ASSERT_TRUE(frame->RunClose());
    std::vector<BYTE> data;
    ASSERT_TRUE(profile.profile().GetProfileBinary(kViewsSection, kLayoutEntry, data));
    // Four view records of 152 bytes each: 4 * 152 = 608.
    ASSERT_EQ(data.size(), 608u);
    // Stored modes of the Front, Right, Top and 3D panes as literal numbers. Profiles already
    // written hold these values, so renumbering the VM_ constants would fail here.
    const int modes[] = {105, 104, 101, 108};
    for (size_t i = 0; i < 4; ++i) {
        int32_t mode = 0;
        // The mode is a 4-byte integer at offset 16 of its record, so pane 2 is read at 152 * 2 +
        // 16 = 320. Copying it out avoids any alignment demand on the byte buffer.
        std::memcpy(&mode, data.data() + 152 * i + 16, 4);
        EXPECT_EQ(mode, modes[i]);
    }
}

TEST_F(MainFrameTest, SavedLayoutComesBackByteForByte) {
    tViewDescriptors custom = DefaultViewDescriptors();
    for (size_t i = 0; i < custom.size(); ++i) {
        const std::string caption = "Pane " + std::to_string(i);
        // The extra byte copies the terminating zero; without it, the tail of a longer default
        // caption could remain.
        std::memcpy(custom[i].caption, caption.c_str(), caption.size() + 1);
        // Gives 0.25, 0.5, 0.75 and 1.0, which a float holds exactly and which tell the panes
        // apart if two were swapped.
        custom[i].scale = 0.25f * float(i + 1);
        custom[i].offset[1] = -3.5f;
        custom[i].engineState.backImageScale = 2.0f;
    }
    WriteViewLayout(profile.profile(), custom);
    std::vector<BYTE> before;
    ASSERT_TRUE(profile.profile().GetProfileBinary(kViewsSection, kLayoutEntry, before));

    Make();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Pane 0", "Pane 1", "Pane 2", "Pane 3"}));
    // The rectangle always comes from the view's window.
    auto withoutRect = [](qlmViewDescriptor view) {
        // The parameter is a copy, so the caller's descriptor keeps its rectangle.
        view.rect = RECT{};
        return view;
    };
    qlmViewDescriptor views[4];
    ASSERT_TRUE(frame->ViewLayout()->GetLayout(views));
    const qlmViewDescriptor shown = withoutRect(views[2]), saved = withoutRect(custom[2]);
    // Compares the whole structure, so a field this test never sets must survive the trip as well.
    EXPECT_EQ(std::memcmp(&shown, &saved, sizeof shown), 0);

    // Removes the seeded entry, so the layout read below can only have been written by RunClose().
    profile.profile().DeleteEntry(kViewsSection, kLayoutEntry);
    ASSERT_TRUE(frame->RunClose());
    tViewDescriptors after{};
    ASSERT_TRUE(ReadSavedViewLayout(profile.profile(), after));
    for (size_t i = 0; i < after.size(); ++i) {
        const qlmViewDescriptor a = withoutRect(after[i]), b = withoutRect(custom[i]);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "pane " << i;
    }
}

// A layout given to the views (a scene file's) sizes the splitter by the
// first view's window rectangle: row 0 its height, column 0 its width,
// neither below 0; the other row and column take the rest.
TEST_F(MainFrameTest, LayoutGivenToTheViewsSizesTheSplitterByTheFirstView) {
    Make();
    frame->resize(900, 700);
    frame->show();
    // Applies the pending layouts at once; no event loop runs here to do it before the splitter
    // sizes are read.
    frame->layout()->activate();
    frame->centralWidget()->layout()->activate();
    // Each view sits in a splitter for its row, and both row splitters sit in an outer one that
    // sets the row heights.
    auto* row = qobject_cast<QSplitter*>(frame->View(0)->parentWidget());
    ASSERT_NE(row, nullptr);
    auto* rows = qobject_cast<QSplitter*>(row->parentWidget());
    ASSERT_NE(rows, nullptr);
    // Sum of the two panes without the handle. It must stay the same wherever the handle moves,
    // which the checks below rely on.
    const auto total = [](const QSplitter* s) { return s->sizes()[0] + s->sizes()[1]; };
    const int height = total(rows), width = total(row);
    // The window has to exceed the largest ordinary case, 300 high and 400 wide, or that case
    // would be cut to the window and prove nothing.
    ASSERT_GT(height, 300);
    ASSERT_GT(width, 400);
    struct Case {
        RECT rect;
        int rowHeight, columnWidth;
    };
    // Rectangles are left, top, right, bottom: the first gives 220 - 20 = 200 high and 310 - 10 =
    // 300 wide. The third gives -10 both ways and ends at 0; the last exceeds the window and takes
    // all of it.
    const Case cases[] = {{{10, 20, 310, 220}, 200, 300},
                          {{0, 0, 400, 300}, 300, 400},
                          {{50, 90, 40, 80}, 0, 0},  // right and bottom before left and top
                          {{0, 0, 100000, 100000}, height, width}};
    for (const Case& c : cases) {
        qlmViewDescriptor views[4];
        ASSERT_TRUE(frame->ViewLayout()->GetLayout(views));
        views[0].rect = c.rect;
        views[1].rect = RECT{0, 0, 5, 5};  // only the first view counts
        frame->ViewLayout()->SetLayout(views);
        const std::string what = std::to_string(c.rect.right - c.rect.left);
        EXPECT_EQ(rows->sizes()[0], c.rowHeight) << what;
        EXPECT_EQ(total(rows), height) << what;
        // Each row has its own column splitter, so both must get the same width for the column
        // edges to line up.
        for (int r = 0; r < 2; ++r) {
            auto* columns = qobject_cast<QSplitter*>(rows->widget(r));
            ASSERT_NE(columns, nullptr);
            EXPECT_EQ(columns->sizes()[0], c.columnWidth) << what << " row " << r;
            EXPECT_EQ(total(columns), width) << what << " row " << r;
        }
    }
}

TEST_F(MainFrameTest, LayoutOfWrongLengthGivesTheDefaultViews) {
    // Nothing, a single record, one byte too few and one byte too many: only exactly 608 bytes
    // count as a layout.
    for (size_t size : {0u, 152u, 607u, 609u}) {
        // If such an entry were accepted, the caption would start with A's instead of reading
        // "Front".
        std::vector<BYTE> bytes(size, 'A');
        profile.profile().WriteProfileBinary(kViewsSection, kLayoutEntry, bytes.data(), bytes.size());
        const tViewDescriptors views = ReadViewLayout(profile.profile());
        EXPECT_STREQ(views[0].caption, "Front") << size;
        EXPECT_EQ(views[3].viewMode, VM_3D) << size;
    }
    // The 609-byte entry of the last round is still in the profile, so the frame itself must fall
    // back to the defaults too.
    Make();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Front", "Right", "Top", "3D"}));
}

TEST_F(MainFrameTest, FileNewAfterChangesLeavesOnlyTheDefaultMaterial) {
    Make();
    frame->show();  // a new document resets the scene only once the window is up
    // Adds a material of another name, so finding only the default one afterwards proves that the
    // engine's list was reset.
    engine.CreateMaterial(1, 0, 0, 1, 0, 10, "", "", "", "", "red", 0, 1, 1, 1, 1, 2, 1, 0, 0, 0, 0, 0, 0);
    frame->OnCommand(ID_DOC_SELF_TEST);
    ASSERT_TRUE(doc->IsModified());
    // Answers No to the save question, so the changes are dropped and the new document goes ahead.
    // The later check on the last prompt confirms that the question was really asked.
    prompts.answer(IDNO);
    frame->OnCommand(57600);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(engine.materials.count(), 1);
    EXPECT_STREQ(engine.materials.records[0].name, "<default material>");
    EXPECT_EQ(doc->Scene().Objects()->count, 0);
    ASSERT_NE(prompts.last(), nullptr);
    frame->hide();
}

// A menu procedure's unload function belongs to a plug-in, so it has to run before the pass that
// unloads the plug-ins.
TEST_F(MainFrameTest, CloseRunsMenuUnloadsThenThePluginUnloadPass) {
    Make();
    tMenuProc proc;
    proc.unload = RecordUnload;
    proc.name = "Probe";
    frame->MainMenuProcs().Add(proc);
    ASSERT_TRUE(frame->RunClose());
    EXPECT_EQ(Events, (std::vector<std::string>{"menu unload", "plugins unload"}));
    // A completed close also empties the toolbar list; a cancelled one leaves it filled.
    EXPECT_EQ(frame->ToolBars().Count(), 0);
}

// The frame's own float bars (the side toolbox, then the three numeric
// bars) are registered as owned by the frame, with the program's module.
TEST_F(MainFrameTest, BuiltinFloatBarsComeFromTheProgramsModule) {
    Make();
    // The bars must exist before RegisterBuiltinBars() records them: one side toolbox and three
    // numeric bars make the four records.
    frame->CreateSideMenuBar();
    frame->CreateNumericBars();
    frame->RegisterBuiltinBars();
    ASSERT_EQ(frame->FloatBars().Count(), 4);
    // Without this check, a null program module would match a null module in every record below.
    ASSERT_NE(platform::programModule(), nullptr);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const DialogBars* record = frame->FloatBars().Bar(k);
        // Record 0 is the toolbox, so record k holds numeric bar k - 1. The cast gives both
        // branches of the conditional a common pointer type.
        EXPECT_EQ(record->bar, k == 0 ? static_cast<QWidget*>(frame->SideMenuBar()) : frame->NumericBar(k - 1));
        EXPECT_EQ(record->module, platform::programModule());
        EXPECT_EQ(record->notOwned, 1);
    }
}

// Cancel has to stop the close before its first side effect: no unload procedure runs, no layout
// is written and no bar is dropped.
TEST_F(MainFrameTest, CancelAtTheSavePromptKeepsEverything) {
    Make();
    frame->RegisterBuiltinBars();
    doc->OnSelfTest();
    ASSERT_TRUE(doc->IsModified());
    prompts.answer(IDCANCEL);
    EXPECT_FALSE(frame->RunClose());
    EXPECT_TRUE(Events.empty());
    EXPECT_FALSE(profile.profile().HasEntry(kViewsSection, kLayoutEntry));
    EXPECT_EQ(frame->ToolBars().Count(), 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(MainFrameTest, TickRunsCallbacksOnlyWhenShownAndNotBusy) {
    Make();
    frame->CallbackList().Add(CountTick, 0, 0);
    Ticks = 0;
    frame->OnTimer(1);  // not shown yet: no tick slot, nothing runs
    EXPECT_EQ(Ticks, 0);
    frame->show();
    ASSERT_TRUE(frame->Shown());
    ASSERT_EQ(frame->TimerSlots().Count(), 1);  // autosave off: the tick has id 1

    // A busy scene holds the callbacks back, even though the window is shown and the timer id is
    // valid.
    doc->Scene().SetBusy(1);
    frame->OnTimer(1);
    EXPECT_EQ(Ticks, 0);
    doc->Scene().ClearBusy();
    frame->OnTimer(1);
    EXPECT_EQ(Ticks, 1);
    frame->OnTimer(2);  // beyond the slots in use
    EXPECT_EQ(Ticks, 1);
    frame->hide();
}

TEST_F(MainFrameTest, AutoSaveTimerWritesTheCopyWithoutTouchingTheDocument) {
    qltest::TempProgramFolder folder;
    ASSERT_TRUE(folder.valid());
    std::strncpy(CurrentState.programFolder, folder.path().c_str(), sizeof(CurrentState.programFolder) - 1);
    // Replaces the fixture's options before Make(), because the frame takes the autosave slot
    // while it is being built.
    CurrentState.options = OPT_AUTOSAVE | (5u << 24);
    Make();
    ASSERT_EQ(frame->TimerSlots().Count(), 1);  // the autosave timer is slot 1
    frame->show();
    ASSERT_EQ(frame->TimerSlots().Count(), 2);  // then the tick
    frame->OnCommand(ID_DOC_SELF_TEST);
    ASSERT_TRUE(doc->IsModified());

    doc->Scene().ClearBusy();  // the views have not drawn yet
    // Ids follow the order in which slots were taken, so 1 is the autosave here, whereas it is the
    // tick when autosave is off.
    frame->OnTimer(1);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder.file("autosave.qlm"))));
    // The autosave is only a copy: the document stays modified, so closing still asks to save, and
    // it gains no path, so a later save cannot go to the autosave file.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->PathName().empty());
    prompts.answer(IDNO);
    frame->hide();
    // CurrentState outlives the test, so the path of this temporary folder must not reach the next
    // one.
    CurrentState.programFolder[0] = 0;
}

}  // namespace

namespace {

TEST_F(MainFrameTest, ToolbarPlaceAndVisibilityGoThroughTheProfile) {
    Make();
    frame->RegisterBuiltinBars();
    frame->LoadToolBarLayout();  // empty profile: shown at its default place
    frame->show();
    EXPECT_TRUE(frame->MainToolBar()->isVisible());
    // Moves the bar away from its default place; otherwise a layout that was never saved would
    // look the same after reloading.
    frame->addToolBar(Qt::LeftToolBarArea, frame->MainToolBar());
    ASSERT_TRUE(frame->RunClose());
    frame->hide();
    // The stored 4 means the left side here and is not Qt's value: Qt::LeftToolBarArea is 1, and 4
    // is Qt's top area. The frame therefore has to translate both when saving and when loading.
    EXPECT_EQ(profile.profile().GetProfileInt("Toolbars\\Main ToolBar", "Dock Type", -1), 4);
    EXPECT_EQ(profile.profile().GetProfileInt("Toolbars\\Main ToolBar", "Visible", -1), 1);
    EXPECT_EQ(profile.profile().GetProfileInt("Floating bars\\Side MenuBar", "Visible", -1), -1);  // none built

    // Make() destroys the first frame while this document is still alive, so the document must let
    // go of it first.
    doc->SetFrame(nullptr);
    profile.profile().WriteProfileInt("Toolbars\\Main ToolBar", "Visible", 0);
    Make();
    frame->RegisterBuiltinBars();
    frame->LoadToolBarLayout();
    EXPECT_EQ(frame->toolBarArea(frame->MainToolBar()), Qt::LeftToolBarArea);
    EXPECT_EQ(frame->ToolBars().Bar(0)->visible, 0);
    // The second frame is never shown, so isVisible() would be false in any case; isHidden() is
    // true only if the bar itself was hidden.
    EXPECT_TRUE(frame->MainToolBar()->isHidden());
}

}  // namespace

namespace {

// Stays -1 if the procedure never ran or found no current document, which differs from both busy
// and not busy.
int BusyDuringCall = -1;
DWORD RecordActivate(tProcParams*) {
    Events.push_back("activate");
    if (CQlmDoc* document = CurrentDocument()) BusyDuringCall = document->Scene().IsBusy();
    return 0;
}

TEST_F(MainFrameTest, PluginMenuIdsRunTheirProcedureWithTheSceneBusy) {
    Make();
    doc->Scene().ClearBusy();
    tMenuProc proc;
    proc.itemType = MI_COMMAND;
    proc.activate = RecordActivate;
    proc.name = "Probe";
    // Add() returns the record's index, and the command id is that index counted from
    // MAINMENU_COMMAND_FIRST.
    const int id = MAINMENU_COMMAND_FIRST + frame->MainMenuProcs().Add(proc);
    frame->OnCommand(id);
    EXPECT_EQ(Events, (std::vector<std::string>{"activate"}));
    // The scene is marked busy only for the length of the call, which also keeps timer callbacks
    // from running inside it.
    EXPECT_EQ(BusyDuringCall, 1);
    EXPECT_FALSE(doc->Scene().IsBusy());
    frame->OnCommand(id + 1);  // in the range, no record: swallowed
    EXPECT_EQ(Events.size(), 1u);
}

// What a main-menu item finds in its block, read during the call.
struct tMenuCallSeen {
    // Set only by the procedure, so false after a command means that the item did not run.
    bool called = false;
    CDC* dc = nullptr;
    int* keyFlags = nullptr;
    qlmViewDescriptor* view = nullptr;
    bool hasMouse = false;
    // Starts at a value the test does not expect, so an unwritten point cannot pass for the
    // origin.
    POINT mouse{-1, -1};
    tObjectSet* objects = nullptr;
    tSplines* splines = nullptr;
    tUndoStack* undo = nullptr;
    tPOINT* cursor = nullptr;
    tPOINT* pressPoint = nullptr;
    float* drag = nullptr;
};
tMenuCallSeen MenuCallSeen;
DWORD SeeMenuCall(tProcParams* p) {
    // The values are matched to the fields by position, so a new field must be added in the same
    // place in both. The empty braces set the point to (0, 0), so only hasMouse tells a real
    // origin from a missing pointer.
    MenuCallSeen = {true,
                    p->dc,
                    p->keyFlags,
                    p->view,
                    p->mousePoint != nullptr,
                    {},
                    p->objectSet,
                    p->splines,
                    p->undoStack,
                    p->cursorPoint,
                    p->pressPoint,
                    p->dragValue1};
    if (p->mousePoint) {
        MenuCallSeen.mouse = *p->mousePoint;
        *p->mousePoint = {7, 9};  // the plug-in moves it: the next call starts at (0, 0) again
    }
    return 0;
}

// A main-menu item runs with the scene's data and points, no painter, key
// word or view, and a pointer point at (0, 0), whatever a view's event or
// the pop-up menu left in the block.
TEST_F(MainFrameTest, PluginMenuItemGetsTheScenesDataAndAPointerPointAtTheOrigin) {
    Make();
    doc->Scene().ClearBusy();
    CScene& scene = doc->Scene();
    for (int itemType : {MI_COMMAND, MI_CHECK}) {
        SCOPED_TRACE(itemType);
        tMenuProc proc;
        proc.itemType = itemType;
        proc.activate = SeeMenuCall;
        proc.name = "See";
        const int id = MAINMENU_COMMAND_FIRST + frame->MainMenuProcs().Add(proc);
        // The first call leaves the pointer point at (7, 9); the second shows that the frame sets
        // it back to (0, 0) each time.
        for (int call = 0; call < 2; ++call) {
            tProcParams& p = CurrentState.params;
            int staleKeys = 5;
            qlmViewDescriptor staleView{};
            // Leftovers of a view event: the frame must clear the key and view pointers and fill
            // in the ones set to null below.
            p.keyFlags = &staleKeys;
            p.view = &staleView;
            p.mousePoint = nullptr;
            p.objectSet = nullptr;
            p.undoStack = nullptr;
            MenuCallSeen = {};
            frame->OnCommand(id);
            ASSERT_TRUE(MenuCallSeen.called);
            EXPECT_EQ(MenuCallSeen.dc, nullptr);
            EXPECT_EQ(MenuCallSeen.keyFlags, nullptr);
            EXPECT_EQ(MenuCallSeen.view, nullptr);
            ASSERT_TRUE(MenuCallSeen.hasMouse);
            EXPECT_EQ(MenuCallSeen.mouse.x, 0);
            EXPECT_EQ(MenuCallSeen.mouse.y, 0);
            EXPECT_EQ(MenuCallSeen.objects, scene.Objects());
            EXPECT_EQ(MenuCallSeen.splines, scene.Splines());
            EXPECT_EQ(MenuCallSeen.undo, scene.UndoStack());
            EXPECT_EQ(MenuCallSeen.cursor, &scene.cursorPoint);
            EXPECT_EQ(MenuCallSeen.pressPoint, &scene.pressPoint);
            EXPECT_EQ(MenuCallSeen.drag, &scene.dragValue1);
            // A check item runs Activate only when it becomes checked. Without this second click,
            // the next round would uncheck it and the procedure would not be called.
            if (itemType == MI_CHECK) frame->OnCommand(id);  // unchecked again: Deactivate (none)
        }
    }
}

// Result that the menu procedure hands back; the test changes it for each case and returns it to 0
// at the end.
DWORD MenuAnswer = 0;
DWORD AnswerMenu(tProcParams*) { return MenuAnswer; }

// A main-menu item marks the document modified when its result reports a
// change; one that only shows something leaves it as it was.
TEST_F(MainFrameTest, PluginMenuItemMarksTheDocumentModifiedOnlyWhenItReportsAChange) {
    Make();
    doc->Scene().ClearBusy();
    tMenuProc proc;
    proc.itemType = MI_COMMAND;
    proc.activate = AnswerMenu;
    proc.name = "Answer";
    const int id = MAINMENU_COMMAND_FIRST + frame->MainMenuProcs().Add(proc);
    struct Case {
        DWORD result;
        bool modified;
    };
    const Case cases[] = {{0, false},
                          {PR_STATUS_TEXT, false},
                          {PR_MISC_CHANGED, true},  // links between objects changed (the Hierarchy Browser)
                          {PR_SELECTION_CHANGED, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Cleared for each case, so a change reported by an earlier one cannot carry over.
        doc->SetModifiedFlag(false);
        MenuAnswer = c.result;
        frame->OnCommand(id);
        EXPECT_EQ(doc->IsModified(), c.modified);
    }
    MenuAnswer = 0;
}

}  // namespace

namespace {

// A frame that could not start is replaced by a new one on the same engine:
// the engine must not keep the first one as its window.
TEST(MainFrameEngineTest, EngineForgetsAFrameThatIsDestroyed) {
    // This test does not use the fixture, which passes no engine to the frame's constructor, so it
    // has to set up the application itself.
    frametest::EnsureApp();
    qltest::TempProfile profile;
    CDirect3D engine;
    auto first = std::make_unique<CMainFrame>(profile.profile(), &engine);
    ASSERT_TRUE(first->Create());
    EXPECT_EQ(engine.window, first.get());
    // Destroys the frame while the engine lives on, the situation in which a kept window pointer
    // would dangle.
    first.reset();
    EXPECT_EQ(engine.window, nullptr);
    CMainFrame second(profile.profile(), &engine);
    EXPECT_TRUE(second.Create());
}

}  // namespace

namespace {
// Holds 'd' for a press and 'u' for a release, in the order received.
std::vector<char> BarClicks;
int BarClickFlags = -1;
DWORD RecordBarDown(tProcParams* p) {
    BarClicks.push_back('d');
    // Keeps -1 for a missing key word, so 0 proves that a pointer was passed and no key flag was
    // set.
    BarClickFlags = p->keyFlags ? *p->keyFlags : -1;
    return 0;
}
DWORD RecordBarUp(tProcParams*) {
    BarClicks.push_back('u');
    return 0;
}
}  // namespace

TEST_F(MainFrameTest, NumericBarPushButtonClicksTheActiveViewsTool) {
    qltest::SceneStateGuard guard;
    Make();
    frame->CreateNumericBars();
    CScene* scene = frame->Services().scene;
    ASSERT_NE(scene, nullptr);
    scene->SetBusy(0);
    scene->Tools().SetOwnerCount(OWNER_SLOTS);
    // Zeroed first, so the two handlers set below are the only ones this tool has.
    qlmProcsSet tool{};
    tool.ownerId = 5;
    tool.onLButtonDown = RecordBarDown;
    tool.onLButtonUp = RecordBarUp;
    scene->Tools().ActivateProc(&tool);
    BarClicks.clear();
    BarClickFlags = -1;
    // The frame is never shown here, so there may be no active view yet; the button needs one to
    // send its click to.
    if (!frame->ActiveView()) frame->View(0)->active = true;
    ASSERT_NE(frame->ActiveView(), nullptr);

    CNumericBar* bar = frame->NumericBar(0);
    ASSERT_NE(bar, nullptr);
    bar->SetValue(1);
    bar->SetLabelOnButton(1);
    bar->SetLabel("Apply");
    bar->Button()->click();

    // One click of the button must give exactly one press followed by one release, as a mouse
    // click in the view would.
    EXPECT_EQ(BarClicks, (std::vector<char>{'d', 'u'}));
    EXPECT_EQ(BarClickFlags, 0);
    // Ends the test's tool while its scene and frame still exist.
    scene->Tools().ActivateProc(nullptr);
}
