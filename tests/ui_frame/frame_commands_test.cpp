// The frame's commands through its menus, toolbar and accelerators: full
// screen and back, the editing-views option, edit-mode and level buttons,
// the mode check boxes, the sheets, menu translation and the recent files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <cmath>
#include <memory>

#include "core/document/document.h"
#include "core/language/language_table.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "frame_app.h"
#include "sdk/levels.h"
#include "sdk/requests.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/bars/qt_bar_host.h"
#include "ui/commands/frame_commands.h"
#include "ui/frame/main_frame.h"
#include "ui/settings/property_sheet.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/view/qlm_view.h"

using qlm::CPropertySheet;

namespace {

// Drives a real CMainFrame with menu, toolbar and command calls, then reads the outcome back from
// the frame, the document and the global CurrentState. Make builds the frame first and joins it to
// a document; Show is added where a test needs views with a real size. Dialogs and message boxes
// are answered by the scripted prompts, so an answer has to be queued before the command that
// asks. CurrentState outlives the tests, so the fixture sets its mode and levels at both ends.
// Tests that need a bare frame skip Make and create one themselves.
class FrameCommandsTest : public ::testing::Test {
protected:
    FrameCommandsTest() {
        frametest::EnsureApp();
        CurrentState.options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;  // no autosave
        CurrentState.SetEditMode(EM_VIEW_PLANE);
        // The tool level is stored apart from the level, so both are set; the level tests start
        // from the two being equal.
        CurrentState.toolLevel = LV_OBJECTS;
        CurrentState.SetLevel(LV_OBJECTS);
    }
    // Document and frame point at each other, so both links are cut before the frame goes. Either
    // may be null here, as some tests build a frame without a document.
    ~FrameCommandsTest() override {
        if (doc) doc->SetFrame(nullptr);
        if (frame) frame->SetDocument(nullptr);
        frame.reset();
        // Switched only while the bit is set: a test that stopped in full screen would otherwise
        // hand the mode on to the next one.
        if (CurrentState.IsMode(MODE_FULLSCREEN)) CurrentState.SwitchMode(MODE_FULLSCREEN);
        CurrentState.SetEditMode(EM_VIEW_PLANE);
        CurrentState.toolLevel = LV_OBJECTS;
        CurrentState.SetLevel(LV_OBJECTS);
    }

    // The language goes in before Create, which builds the menus from it, and both links between
    // frame and document stand before OnNewDocument runs. A failed ASSERT here leaves Make, not
    // the calling test.
    void Make(CLanguageTable* language = nullptr) {
        frame = std::make_unique<CMainFrame>(profile.profile(), nullptr);
        frame->SetLanguage(language);
        ASSERT_TRUE(frame->Create());
        frame->CreateSettingsSheets();
        frame->CreateSideMenuBar();
        doc = std::make_unique<CQlmDoc>();
        doc->SetEngine(&engine);
        doc->SetFrame(frame.get());
        frame->SetDocument(doc.get());
        doc->OnNewDocument();
        // These tests load no plug-ins, so the frame's unload hook is an empty function.
        frame->unloadPlugins = [] {};
    }
    void Show() {
        frame->resize(800, 600);
        frame->show();
        // No event processing: the views are laid out when shown.
    }
    // Finds a toolbar action by its id property and gives null when no action has it. An action
    // without the property reads as 0, so 0 cannot serve as an id.
    QAction* Button(int id) {
        for (QAction* a : frame->MainToolBar()->actions())
            if (a->property(QL_BUTTON_ID).toInt() == id) return a;
        return nullptr;
    }
    // Adds three vertices and one face, a single triangle despite the name. The object goes in
    // unselected, which the attributes test relies on for its "No Objects Selected" message.
    void AddSquare() {
        tObject o("square");
        o.vertices.AddVertex({0, 0, 0}, {0, 0, 1});
        o.vertices.AddVertex({1, 0, 0}, {0, 0, 1});
        o.vertices.AddVertex({1, 1, 0}, {0, 0, 1});
        o.faces.AddFace(0, 1, 2);
        doc->Scene().Objects()->AddObject(&o);
    }

    // Members die in reverse order, so the profile and the engine outlast the frame and the
    // document that were given them.
    qltest::TempProfile profile;
    qltest::ScriptedPrompts prompts;
    CDirect3D engine;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CQlmDoc> doc;
};

// Compares with a tolerance because the centre goes through float scaling on the way into full
// screen and back.
void ExpectNear(tPOINT2D a, tPOINT2D b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(FrameCommandsTest, FullScreenAndBackKeepsTheCentreAndAViewTypeChangedThere) {
    Make();
    Show();
    CQLMView* top = frame->View(2);
    qlmViewDescriptor d = top->Descriptor();
    d.scale = 50.0f;
    d.offset[0] = 1.0f;
    d.offset[1] = -2.0f;
    top->SetDescriptor(d);
    frame->ActivateView(top);
    const tPOINT2D centre = top->GetViewCentre();
    const int splitWidth = top->width();
    // The width divides the expected scale further down, so a pane that was not laid out has to
    // stop the test here.
    ASSERT_GT(splitWidth, 10);

    // Full screen takes over the active view, hence the ActivateView call on pane 2 before it.
    frame->OnCommand(ID_FULL_SCREEN);

    CQLMView* full = frame->FullScreenView();
    ASSERT_TRUE(frame->IsFullScreen());
    EXPECT_TRUE(CurrentState.IsMode(MODE_FULLSCREEN));
    EXPECT_EQ(frame->FullScreenPane(), 2);
    EXPECT_TRUE(full->isVisible());
    EXPECT_FALSE(top->isVisible());
    EXPECT_EQ(frame->ActiveView(), full);
    EXPECT_TRUE(full->active && full->input && full->enabled);
    EXPECT_EQ(full->Caption(), "Top");
    // The scale grows with the width so that the same stretch of the scene fills the view: from a
    // pane 400 wide to a screen 800 wide, 50 would become 100.
    EXPECT_NEAR(full->Descriptor().scale, 50.0f * full->width() / splitWidth, 1e-3f);
    ExpectNear(full->GetViewCentre(), centre);

    // The view type is changed while in full screen.
    qlmViewDescriptor changed = full->Descriptor();
    changed.viewMode = VM_3D;
    std::snprintf(changed.caption, sizeof changed.caption, "%s", "3D");
    // Changes the full-screen view and not the pane; the pane must pick up the new mode and
    // caption when full screen ends.
    full->SetDescriptor(changed);

    frame->OnCommand(ID_FULL_SCREEN);

    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_FALSE(CurrentState.IsMode(MODE_FULLSCREEN));
    EXPECT_FALSE(full->isVisible());
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(top->ViewMode(), VM_3D);
    EXPECT_EQ(top->Caption(), "3D");
    // The width ratio is undone on the way back, so the scale is 50 again and not the enlarged
    // one.
    EXPECT_NEAR(top->Descriptor().scale, 50.0f, 1e-3f);
    ExpectNear(top->GetViewCentre(), centre);
    EXPECT_EQ(frame->ActiveView(), top);
    EXPECT_TRUE(top->active && top->input);
    // With the always-active option off, just the pane that returns from full screen is active and
    // takes input.
    for (int pane : {0, 1, 3}) EXPECT_FALSE(frame->View(pane)->active || frame->View(pane)->input) << pane;
}

// Built without Make, so that no view is active; the assertion below confirms that before the
// command runs. The mode bit must stay clear along with the frame's own state.
TEST_F(FrameCommandsTest, FullScreenWithoutAnActiveViewDoesNothing) {
    frame = std::make_unique<CMainFrame>(profile.profile(), nullptr);
    ASSERT_TRUE(frame->Create());
    ASSERT_EQ(frame->ActiveView(), nullptr);
    frame->OnCommand(ID_FULL_SCREEN);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_FALSE(CurrentState.IsMode(MODE_FULLSCREEN));
}

TEST_F(FrameCommandsTest, AlwaysActiveSetsTheEditorBitAndKeepsEverySplitViewTakingInput) {
    Make();
    Show();
    frame->OnCommand(ID_ALWAYS_ACTIVE);
    EXPECT_TRUE(frame->FindAction(ID_ALWAYS_ACTIVE)->isChecked());
    EXPECT_EQ(doc->EditorWord() & 1, 1);
    for (int pane = 0; pane < 4; ++pane) EXPECT_TRUE(frame->View(pane)->active && frame->View(pane)->input);

    // Leaving full screen normally leaves one pane active, so the round trip checks that the
    // option is applied again to all four.
    frame->OnCommand(ID_FULL_SCREEN);
    frame->OnCommand(ID_FULL_SCREEN);
    for (int pane = 0; pane < 4; ++pane) EXPECT_TRUE(frame->View(pane)->active && frame->View(pane)->input) << pane;

    // The menu item's own click toggles once, as the command does.
    frame->FindAction(ID_ALWAYS_ACTIVE)->trigger();
    EXPECT_FALSE(frame->FindAction(ID_ALWAYS_ACTIVE)->isChecked());
    EXPECT_EQ(doc->EditorWord() & 1, 0);
}

TEST_F(FrameCommandsTest, EditModeButtonsFollowTheModeAndSwitchSets) {
    Make();
    EXPECT_FALSE(frame->LocalAxesShown());
    // The view-axes and local-axes buttons share one toolbar and take turns being visible.
    // QAction::isVisible reads the action's own flag, so this works although the frame was never
    // shown.
    EXPECT_FALSE(Button(ID_EDITMODE_LOCAL_X)->isVisible());
    // The view-plane mode moves along both directions, so it shows as two pressed buttons.
    EXPECT_TRUE(Button(ID_EDITMODE_HORIZONTAL)->isChecked());
    EXPECT_TRUE(Button(ID_EDITMODE_VERTICAL)->isChecked());

    Button(ID_EDITMODE_HORIZONTAL)->trigger();  // 6 -> vertical only
    EXPECT_EQ(CurrentState.GetEditMode(), EM_VERTICAL);
    EXPECT_FALSE(Button(ID_EDITMODE_HORIZONTAL)->isChecked());
    EXPECT_TRUE(Button(ID_EDITMODE_VERTICAL)->isChecked());

    Button(ID_EDITMODE_VERTICAL)->trigger();  // pressed again alone: stays pressed
    EXPECT_EQ(CurrentState.GetEditMode(), EM_VERTICAL);
    EXPECT_TRUE(Button(ID_EDITMODE_VERTICAL)->isChecked());

    frame->OnCommand(ID_NEXT_EDIT_MODE);  // Tab: 4 -> 6
    EXPECT_EQ(CurrentState.GetEditMode(), EM_VIEW_PLANE);

    Button(ID_LOCAL_AXES)->trigger();
    EXPECT_TRUE(frame->LocalAxesShown());
    // Changing to the local set also changes the mode, since the view-plane mode has no button
    // there; local Z is the one chosen.
    EXPECT_EQ(CurrentState.GetEditMode(), EM_LOCAL_Z);
    EXPECT_TRUE(Button(ID_EDITMODE_LOCAL_Z)->isChecked());
    EXPECT_FALSE(Button(ID_EDITMODE_DEPTH)->isVisible());
    EXPECT_TRUE(Button(ID_VIEW_AXES)->isVisible());

    frame->OnCommand(ID_PREV_EDIT_MODE);  // Shift+Tab: 2 -> 1
    EXPECT_TRUE(Button(ID_EDITMODE_LOCAL_Y)->isChecked());
    Button(ID_VIEW_AXES)->trigger();
    EXPECT_EQ(CurrentState.GetEditMode(), EM_VIEW_PLANE);
    EXPECT_FALSE(frame->LocalAxesShown());
}

TEST_F(FrameCommandsTest, LevelButtonsChooseTheToolLevelAndShowIt) {
    Make();
    EXPECT_TRUE(Button(ID_LEVEL_OBJECTS)->isChecked());
    // The buttons write the tool level; whether the level follows depends on where it stands.
    Button(ID_LEVEL_VERTICES)->trigger();  // at the objects level only the tool level moves
    EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);
    EXPECT_EQ(CurrentState.toolLevel, LV_VERTICES);
    EXPECT_TRUE(Button(ID_LEVEL_VERTICES)->isChecked());

    // This press moves the level too, from objects to spline vertices, unlike the vertices button
    // before it.
    Button(ID_LEVEL_SPLINES)->trigger();  // vertices -> spline vertices
    EXPECT_EQ(CurrentState.GetLevel(), LV_SPLINE_VERTICES);
    EXPECT_TRUE(Button(ID_LEVEL_SPLINES)->isChecked());
    EXPECT_TRUE(Button(ID_LEVEL_VERTICES)->isChecked());

    Button(ID_LEVEL_SPLINES)->trigger();  // back to vertices, the level stays
    EXPECT_EQ(CurrentState.GetLevel(), LV_SPLINE_VERTICES);
    EXPECT_EQ(CurrentState.toolLevel, LV_VERTICES);
    // Level and tool level now differ, and the button is released although the level still says
    // spline vertices: the checks follow the tool level.
    EXPECT_FALSE(Button(ID_LEVEL_SPLINES)->isChecked());
}

TEST_F(FrameCommandsTest, ModeCommandsToggleTheBitsAndTheToolboxChecks) {
    Make();
    const DWORD before = CurrentState.IsMode(MODE_SELECTED);
    for (int id : {ID_SELECTED_MODE, ID_MULTY_MODE, ID_EXTENDED_MODE}) {
        const DWORD bit = id == ID_SELECTED_MODE ? MODE_SELECTED : id == ID_MULTY_MODE ? MODE_MULTY : MODE_EXTENDED;
        const bool was = CurrentState.IsMode(bit);
        frame->OnCommand(id);
        // The result is reduced to a bool before comparing, because IsMode may give the bit's own
        // value and not 1.
        EXPECT_EQ(CurrentState.IsMode(bit) != 0, !was) << id;
        EXPECT_EQ(frame->SideMenuBar()->CheckBox(id)->isChecked(), !was) << id;
        // The toolbox's own check box comes back through the frame.
        frame->SideMenuBar()->CheckBox(id)->click();
        // One click must flip the bit once. If setting the check box from the frame sent the
        // command again, the bit would flip twice and end where it began.
        EXPECT_EQ(CurrentState.IsMode(bit) != 0, was) << id;
        EXPECT_EQ(frame->SideMenuBar()->CheckBox(id)->isChecked(), was) << id;
    }
    EXPECT_EQ(CurrentState.IsMode(MODE_SELECTED), before);
}

TEST_F(FrameCommandsTest, AttributesAskOnlyWhereTheyApplyAndCancelDropsTheSnapshot) {
    Make();
    // At the edges level the command neither opens the sheet nor shows a message.
    CurrentState.toolLevel = LV_EDGES;
    CurrentState.SetLevel(LV_EDGES);
    frame->OnCommand(ID_ATTRIBUTES);
    EXPECT_TRUE(prompts.messages().empty());

    // The level moves to objects while the tool level still says edges, so the command has to
    // bring the two together itself.
    CurrentState.SetLevel(LV_OBJECTS);
    prompts.answer(IDOK);
    frame->OnCommand(ID_ATTRIBUTES);
    EXPECT_EQ(CurrentState.toolLevel, LV_OBJECTS);  // the tool level follows the level first
    // Compares the whole list, which also shows that no other message came before this one.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Can't get current selection's attributes: Is scene empty?"}));

    AddSquare();
    // The Attributes page shows what is selected: nothing ends the sheet at once.
    frame->OnCommand(ID_ATTRIBUTES);
    EXPECT_EQ(prompts.texts().back(), "Invalid Selection: No Objects Selected.");
    doc->Scene().Objects()->objects[0].Select();
    tUndoStack& undo = *doc->Scene().UndoStack();
    const int depth = undo.UndoCount();
    prompts.answerDialog({ATTRIBUTES_SHEET_DIALOG, IDCANCEL, {}});
    frame->OnCommand(ID_ATTRIBUTES);
    // A cancelled sheet must leave the undo count as it was, or Undo would offer a step that
    // changed nothing.
    EXPECT_EQ(undo.UndoCount(), depth);

    // Adding and selecting the object may have marked the document, so the flag is cleared to tie
    // the last check to the accepted sheet.
    doc->SetModifiedFlag(false);
    prompts.answerDialog({ATTRIBUTES_SHEET_DIALOG, IDOK, {}});
    frame->OnCommand(ID_ATTRIBUTES);
    EXPECT_EQ(undo.UndoCount(), depth + 1);
    EXPECT_STREQ(undo.GetUndoName(), "Change attributes");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(FrameCommandsTest, SettingsSheetRunsAtItsPageAndAnswersTwoWithoutOne) {
    frame = std::make_unique<CMainFrame>(profile.profile(), nullptr);
    ASSERT_TRUE(frame->Create());
    // Before CreateSettingsSheets there is no sheet to run, and the caller gets the same answer as
    // from a cancelled one.
    EXPECT_EQ(frame->ShowSettingsSheet(0), IDCANCEL);
    frame->CreateSettingsSheets();
    CGlobalSettingsSheet* sheet = frame->GlobalSettingsSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), "Quillon Global Settings");
    EXPECT_EQ(frame->AttributesSheet()->windowTitle(), "Attributes and custom properties");
    EXPECT_EQ(frame->AttributesSheet()->PageCount(), 3);
    sheet->AppendPage(MakePlaceholderPage(300, "Units"));
    // Starts at -1, so a callback that did not run cannot pass for a page number.
    int page = -1;
    // The callback sees the sheet while it is open, the moment when its active page can be read.
    prompts.answerDialog({GLOBAL_SETTINGS_DIALOG, IDOK, [&](QObject* d) {
                              page = static_cast<CPropertySheet*>(d)->ActivePage();
                              return IDOK;
                          }});
    EXPECT_EQ(frame->ShowSettingsSheet(1), IDOK);
    EXPECT_EQ(page, 1);
}

TEST_F(FrameCommandsTest, MenusAreTranslatedThroughTheLanguageTable) {
    CLanguageTable language;
    // In each branch the line after the name translates the menu's own title, and the pairs below
    // translate its items. A backslash in the name leads to a submenu, as in Options\Normals.
    language.LoadText(
        "[branch]{File}\n{&Datei}\n{Open...}{&Oeffnen...}\n[end]\n"
        "[branch]{Edit}\n{&Bearbeiten}\n{Undo}{&Zurueck}\n[end]\n"
        "[branch]{Options\\Normals}\n{Normalen}\n{Automatic Update}{Automatisch}\n[end]\n"
        "[branch]{Help}\n{&Hilfe}\n[end]\n");
    Make(&language);
    QStringList titles;
    for (QAction* a : frame->menuBar()->actions()) titles << a->text();
    // View and Options have no branch of their own in the table, so their titles stay English.
    EXPECT_EQ(titles, (QStringList{"&Datei", "&Bearbeiten", "&View", "&Options", "&Hilfe"}));
    EXPECT_EQ(frame->FindAction(57601)->text(), "&Oeffnen...");
    EXPECT_EQ(frame->FindAction(4401)->text(), "Automatisch");
    EXPECT_EQ(frame->FindAction(57603)->text(), "&Save\tCtrl+S");  // no key: the text stays
    EXPECT_EQ(frame->UndoLabel(), "&Zurueck");
    // The status bar item starts checked and hides the bar.
    QAction* statusItem = frame->FindAction(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(statusItem->isChecked());
    statusItem->trigger();
    EXPECT_FALSE(statusItem->isChecked());
    // The frame is not shown, so isVisible would be false in any case; isHidden tells that the bar
    // itself was hidden.
    EXPECT_TRUE(frame->statusBar()->isHidden());
    EXPECT_EQ(frame->Services().helpTitle, "&Hilfe");
    // Index 3 is the Options menu in the title order checked above.
    QMenu* options = frame->menuBar()->actions()[3]->menu();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->actions()[1]->text(), "Normalen");
}

TEST_F(FrameCommandsTest, RecentFilesKeepTheFiveNewestAndComeBackWithTheProfile) {
    Make();
    for (int k = 1; k <= 6; ++k) frame->AddRecentFile("/tmp/scene" + std::to_string(k) + ".qlm");
    // After six files the list is 6, 5, 4, 3, 2 and scene1 has dropped out. Adding scene4 again
    // moves it to the front without a second entry: 4, 6, 5, 3, 2.
    frame->AddRecentFile("/tmp/scene4.qlm");
    const std::vector<std::string> expected{"/tmp/scene4.qlm", "/tmp/scene6.qlm", "/tmp/scene5.qlm", "/tmp/scene3.qlm",
                                            "/tmp/scene2.qlm"};
    EXPECT_EQ(frame->RecentFiles(), expected);
    // Closing writes the list to the profile, from which the next frame reads it in Create.
    ASSERT_TRUE(frame->RunClose());
    doc->SetFrame(nullptr);
    frame->SetDocument(nullptr);
    // The new frame is constructed before the old one is destroyed, so the document links are cut
    // beforehand.
    frame = std::make_unique<CMainFrame>(profile.profile(), nullptr);
    ASSERT_TRUE(frame->Create());
    EXPECT_EQ(frame->RecentFiles(), expected);
    EXPECT_NE(frame->FindAction(ID_RECENT_FILE_FIRST + 4), nullptr);
}

// A file named relative to the current folder enters the list absolute, so
// that it opens from any folder the program starts in later.
TEST_F(FrameCommandsTest, RecentFilesHoldAbsolutePaths) {
    Make();
    const std::string here = QDir::currentPath().toStdString();
    frame->AddRecentFile("scene.qlm");
    frame->AddRecentFile("sub/../other.qlm");
    frame->AddRecentFile(here + "/scene.qlm");  // the same file as the first, once
    // The third call moves scene.qlm back to the front, so two entries remain; the "sub/.." part
    // is folded away.
    const std::vector<std::string> expected{here + "/scene.qlm", here + "/other.qlm"};
    EXPECT_EQ(frame->RecentFiles(), expected);
}

}  // namespace
