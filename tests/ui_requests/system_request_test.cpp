// The request service over a frame, a document and a plug-in manager of the
// test's own: plug-in handlers first, the busy flag, result words, timer
// slots, periodic callbacks, numeric bars, views and the text dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "core/language/language_table.h"
#include "core/plugins/plugin_manager.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "platform/cursor.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/dialogs/input_dialogs.h"
#include "ui/dialogs/input_logic.h"
#include "ui/dialogs/navigation_dialog.h"
#include "ui/dialogs/navigation_logic.h"
#include "ui/frame/main_frame.h"
#include "ui/numericbar/numeric_bar.h"
#include "ui/requests/system_request.h"
#include "ui/settings/property_sheet.h"
#include "ui/toolbox/side_menu_bar.h"
#include "ui/view/qlm_view.h"

using qlm::CPropertySheet;

namespace {

void EnsureApp() {
    if (QApplication::instance()) return;
    // The platform is read when the QApplication is made, so the variable has to be set before
    // that. A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_ui_requests";
    static char* argv[] = {name, nullptr};
    // A static inside the function: it is made at the first call and lives until the program
    // exits. argc and argv are static too, since QApplication goes on using them.
    static QApplication app(argc, argv);
}

// Turns a pointer into a request's argument word. It takes data, text and function pointers alike;
// a null argument is written as a plain 0 instead.
template <class T>
uintptr_t W(T* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

// What FakeHandler was last called with. busy starts as true, so a check that it is false can't
// pass when the handler never ran.
struct tHandlerCall {
    DWORD code = 0;
    uintptr_t a2 = 0, a3 = 0, a4 = 0, a5 = 0;
    bool busy = true;
    int calls = 0;
};
// The handler is a plain function without context, so it leaves its record in this global and
// finds the document through BusyProbe.
tHandlerCall LastCall;
CQlmDoc* BusyProbe = nullptr;

uintptr_t FakeHandler(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    // The braces are worked out before the assignment, so the new count is the old one plus one.
    // The busy flag is read here because the test can't otherwise see what it was during the call.
    LastCall = {code, a2, a3, a4, a5, BusyProbe && BusyProbe->Scene().IsBusy(), LastCall.calls + 1};
    // A value that no other request in these tests answers, so it can only have come from here.
    return 0xABCD1234u;
}

// The tests need only an address to register; the answer is of no interest.
DWORD NoTick(tProcParams*) { return 0; }

// The frame and the document are held by pointer because they are made in the constructor body,
// after EnsureApp; plain members would be built before there is an application.
class SystemRequestTest : public ::testing::Test {
protected:
    SystemRequestTest() {
        EnsureApp();
        // CurrentState is global and outlives each test, so the options are set again for every
        // one.
        CurrentState.options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;  // no autosave
        LastCall = {};
        frame = std::make_unique<CMainFrame>(profile.profile(), nullptr);
        EXPECT_TRUE(frame->Create());
        frame->CreateNumericBars();
        doc = std::make_unique<CQlmDoc>();
        doc->SetEngine(&engine);
        // Frame and document point to each other, and both links have to stand before the new
        // document is started.
        doc->SetFrame(frame.get());
        frame->SetDocument(doc.get());
        doc->OnNewDocument();
        BusyProbe = doc.get();
        host.plugins = &plugins;
        host.frame = frame.get();
        host.document = doc.get();
    }
    // Both links are cut before the members go. The document is destroyed before the frame, which
    // would otherwise be left with a pointer to it.
    ~SystemRequestTest() override {
        BusyProbe = nullptr;
        doc->SetFrame(nullptr);
        frame->SetDocument(nullptr);
    }

    // Arguments left out are 0, which the service reads as a missing pointer; many tests use this
    // to check the null case.
    uintptr_t Post(DWORD code, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0, uintptr_t a5 = 0) {
        return ServeSystemRequest(host, code, a2, a3, a4, a5);
    }
    // The service gets the address of the parameter, which ends with this call. The answer is a
    // full word, and going through intptr_t turns the refusal back into -1.
    int AddTimer(int period = 1000) {
        return static_cast<int>(static_cast<intptr_t>(Post(SR_ADD_TIMER, 0, 0, W(&NoTick), W(&period))));
    }
    void KillTimer(int slot) { EXPECT_EQ(Post(SR_KILL_TIMER, 0, 0, W(&slot)), 0u); }

    qltest::TempProfile profile;
    qltest::ScriptedPrompts prompts;
    CDirect3D engine;
    CPluginManager plugins;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CQlmDoc> doc;
    tRequestHost host;
};

TEST_F(SystemRequestTest, RegisteredHandlersComeFirstWithTheirArgumentsAndResult) {
    plugins.AddSystemRequest(SR_LINKS_FIRST, &FakeHandler);
    plugins.AddSystemRequest(SR_ADD_TIMER, &FakeHandler);  // a built-in code taken over
    // 0x12345678900 needs more than 32 bits. Cut to a DWORD it would arrive as 0x45678900 and the
    // check of a3 would fail.
    const uintptr_t big = uintptr_t{0x123456789} << 8;
    doc->Scene().SetBusy(1);
    EXPECT_EQ(Post(SR_LINKS_FIRST, 2, big, 4, 5), 0xABCD1234u);
    EXPECT_EQ(LastCall.code, SR_LINKS_FIRST);
    EXPECT_EQ(LastCall.a2, 2u);
    EXPECT_EQ(LastCall.a3, big);  // pointer-sized words pass whole
    EXPECT_EQ(LastCall.a4, 4u);
    EXPECT_EQ(LastCall.a5, 5u);
    EXPECT_FALSE(LastCall.busy);  // cleared before the handler runs

    int period = 10;
    EXPECT_EQ(Post(SR_ADD_TIMER, 0, 0, W(&NoTick), W(&period)), 0xABCD1234u);
    // Once for each of the two requests, so the second one really reached the handler.
    EXPECT_EQ(LastCall.calls, 2);
    EXPECT_EQ(frame->TimerSlots().Count(), 0);  // the built-in timer did not run
}

TEST_F(SystemRequestTest, APluginsRegisteredCodeReachesItsHandlerThroughTheMap) {
    // The fixture registers 0x8001 through SystemRequestMap; its handler
    // answers code + a2.
    const std::string folder = std::string(QUILLON_BIN_DIR) + "/../fixtures/probe/";
    ASSERT_TRUE(plugins.ProbePlugin(folder, "request_single.qlp"));
    // The probe alone is not relied on here: the plug-ins are loaded before the handler is looked
    // up.
    plugins.SafeLoadAll();
    ASSERT_NE(plugins.FindSystemRequest(SR_UNITS_FIRST), nullptr);
    doc->Scene().SetBusy(1);
    // With a2 = 5 the answer is the code plus 5, which shows that the handler was given both the
    // code and its first argument.
    EXPECT_EQ(Post(SR_UNITS_FIRST, 5, 6, 7, 8), SR_UNITS_FIRST + 5u);
    EXPECT_FALSE(doc->Scene().IsBusy());
    EXPECT_EQ(Post(SR_UNITS_FIRST + 1, 5), 0u);  // not registered, not built in
}

TEST_F(SystemRequestTest, EveryRequestClearsTheBusyFlagAndUnknownCodesAnswerZero) {
    // SR_LINKS_FIRST has no handler here, since each test has a plug-in manager of its own.
    for (DWORD code : {SR_NONE, DWORD{9999}, SR_LINKS_FIRST, DWORD{0}}) {
        doc->Scene().SetBusy(1);
        EXPECT_EQ(Post(code, 1, 2, 3, 4), 0u) << code;
        EXPECT_FALSE(doc->Scene().IsBusy()) << code;
    }
    EXPECT_EQ(PostSystemRequest(9999, 0, 0, 0, 0), 0u);
    // A host with no frame, document or plug-ins is answered with 0 as well.
    EXPECT_EQ(ServeSystemRequest(tRequestHost{}, SR_GET_TOOLBOX, 0, 0, 0, 0), 0u);
}

// A plug-in's request names no window: it reaches the main window the
// current document shows in, and no window while the document shows in none.
TEST_F(SystemRequestTest, TheProgramsEntryReachesTheWindowOfTheCurrentDocument) {
    int period = 1000;
    EXPECT_EQ(PostSystemRequest(SR_ADD_TIMER, 0, 0, W(&NoTick), W(&period)), 0u);
    EXPECT_EQ(frame->TimerSlots().Count(), 1);
    doc->SetFrame(nullptr);
    // The refusal is -1 widened to the whole word, so it is compared through intptr_t. The count
    // below stays at 1: the frame still exists but is no longer reached.
    EXPECT_EQ(PostSystemRequest(SR_ADD_TIMER, 0, 0, W(&NoTick), W(&period)), static_cast<uintptr_t>(intptr_t{-1}));
    EXPECT_EQ(frame->TimerSlots().Count(), 1);
}

TEST_F(SystemRequestTest, UpdateAppliesTheResultWord) {
    // One bit out of the update mask; the check below makes sure that the mask really contains it.
    DWORD word = PR_UPDATE_MASK & 0x40;
    ASSERT_NE(word, 0u);
    EXPECT_EQ(Post(SR_UPDATE, 0, 0, W(&word)), 0u);
    // The request changes the caller's word in place and sets its two lowest bits. A word of 0
    // comes back without them.
    EXPECT_EQ(word & 3u, 3u);
    DWORD quiet = 0;
    EXPECT_EQ(Post(SR_UPDATE, 0, 0, W(&quiet)), 0u);
    EXPECT_EQ(quiet & 3u, 0u);
    EXPECT_EQ(Post(SR_UPDATE), 0u);  // no word: nothing
}

TEST_F(SystemRequestTest, TimerSlotsFillKillAndRefill) {
    // There are sixteen slots, given out from 0 upwards; the seventeenth timer is refused with -1.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(AddTimer(), i);
    EXPECT_EQ(AddTimer(), -1);
    KillTimer(3);
    EXPECT_EQ(frame->TimerSlots().Count(), 15);
    KillTimer(3);  // already free: the count stays
    EXPECT_EQ(frame->TimerSlots().Count(), 15);
    for (int outside : {-1, 16}) KillTimer(outside);
    EXPECT_EQ(frame->TimerSlots().Count(), 15);
    // The freed slot is used again, so the numbers of the other timers don't move.
    EXPECT_EQ(AddTimer(), 3);
    EXPECT_EQ(frame->TimerSlots().Count(), 16);

    // One slot is freed first, so that the two refusals below come from the missing callback and
    // the missing period and not from a full table.
    KillTimer(0);
    int period = 5;
    EXPECT_EQ(Post(SR_ADD_TIMER, 0, 0, 0, W(&period)), static_cast<uintptr_t>(intptr_t{-1}));
    EXPECT_EQ(Post(SR_ADD_TIMER, 0, 0, W(&NoTick), 0), static_cast<uintptr_t>(intptr_t{-1}));
}

TEST_F(SystemRequestTest, PeriodicCallbacksAreAddedAndRemoved) {
    // The frame may have callbacks of its own, so the test counts from what it finds.
    const size_t before = frame->CallbackList().Count();
    int delay = 2, period = 3;
    const uintptr_t first = Post(SR_ADD_PERIODIC, W(&NoTick), 0, W(&delay), W(&period));
    const uintptr_t second = Post(SR_ADD_PERIODIC, W(&NoTick));  // delay and period optional
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(frame->CallbackList().Count(), before + 2);
    // The id is handed back by address, and a missing address removes nothing: of the two
    // callbacks added, one is left.
    int id = static_cast<int>(first);
    EXPECT_EQ(Post(SR_REMOVE_PERIODIC, 0, 0, W(&id)), 0u);
    EXPECT_EQ(Post(SR_REMOVE_PERIODIC), 0u);
    EXPECT_EQ(frame->CallbackList().Count(), before + 1);
}

TEST_F(SystemRequestTest, BarsAreSetAndRead) {
    // A bar number of -2 means the bar that is read back with index 1, as the next request shows.
    int value = 7, number = -2;
    EXPECT_EQ(Post(SR_SET_BAR, 0, W("Len"), W(&value), W(&number)), 0u);
    int index = 1;
    EXPECT_EQ(Post(SR_GET_BAR_VALUE, 0, 0, W(&index)), 7u);
    int first = -5, outside = 9;
    EXPECT_EQ(Post(SR_SET_BAR, 0, W("First"), W(&first), W(&outside)), 0u);  // beyond the bars: the first
    // Without an index the first bar is read. It holds -5, so the bar number 9 did fall back to
    // it. The cast brings the sign back from the unsigned word.
    EXPECT_EQ(static_cast<int>(Post(SR_GET_BAR_VALUE)), -5);
    // A null value switches the bar off instead of setting it.
    EXPECT_EQ(Post(SR_SET_BAR, 0, W("Off"), 0, W(&number)), 0u);
    EXPECT_FALSE(frame->NumericBar(1)->Model().Enabled());
}

TEST_F(SystemRequestTest, ViewsGiveAndTakeDescriptors) {
    // A sound descriptor of another type, caption and scale for view 2.
    qlmViewDescriptor given = frame->View(1)->Descriptor();
    std::strcpy(given.caption, "Given");
    given.viewMode = VM_BOTTOM;
    given.scale = 12.5f;
    // Requests count the views from 1 and the frame counts from 0, so view 2 is frame->View(1).
    int view = 2;
    EXPECT_EQ(Post(SR_SET_VIEW, 0, 0, W(&given), W(&view)), 0u);
    // Eight bytes longer than a descriptor and filled with zeros, so that a write past its end
    // would show in the byte checked below.
    std::array<unsigned char, sizeof(qlmViewDescriptor) + 8> buffer{};
    EXPECT_EQ(Post(SR_GET_VIEW, 0, 0, W(buffer.data()), W(&view)), 0u);
    EXPECT_EQ(std::memcmp(buffer.data(), &given, sizeof(given)), 0);
    EXPECT_EQ(buffer[sizeof(qlmViewDescriptor)], 0);

    // The numbers run from 1 to 5. With 6 the descriptor is dropped, and view 2 still holds what
    // it was given above.
    int outside = 6;
    qlmViewDescriptor other{};
    EXPECT_EQ(Post(SR_SET_VIEW_OR_SAVE_CAMERAS, 0, 0, W(&other), W(&outside)), 0u);
    EXPECT_EQ(std::memcmp(&frame->View(1)->Descriptor(), &given, sizeof(given)), 0);
}

TEST_F(SystemRequestTest, SaveCamerasWithoutAViewNumberKeepsTheEnginesStateInEveryView) {
    // The fixture's frame is made without an engine. This one gets the test's engine, so that
    // there is a state for its views to keep.
    CMainFrame engineFrame(profile.profile(), &engine);
    ASSERT_TRUE(engineFrame.Create());
    host.frame = &engineFrame;
    // All five views: the full-screen one and the four of the frame.
    std::vector<CQLMView*> views = {engineFrame.FullScreenView()};
    for (int i = 0; i < 4; ++i) views.push_back(engineFrame.View(i));
    // Whether a view's descriptor holds the engine's present state, byte for byte.
    auto keeps = [&](CQLMView* v) {
        return std::memcmp(&v->Descriptor().engineState, &engine.renderState, sizeof(qlmEngineState)) == 0;
    };
    const qlmEngineState before = engine.renderState;
    qlmEngineState moved = before;
    moved.cameraFrom = {7, 8, 9};
    moved.fieldOfView = 0.75f;
    moved.colour0 = 0x123456;
    int zero = 0, three = 3;
    // With a view number and no descriptor nothing is kept.
    engine.renderState = moved;
    EXPECT_EQ(Post(SR_SET_VIEW_OR_SAVE_CAMERAS, 0, 0, 0, W(&three)), 0u);
    for (CQLMView* v : views) EXPECT_FALSE(keeps(v));
    EXPECT_EQ(Post(SR_SET_VIEW_OR_SAVE_CAMERAS), 0u);  // NULL: all five views
    for (CQLMView* v : views) EXPECT_TRUE(keeps(v));
    // The state is changed again, because the views already hold the former one and the checks
    // after the next request would pass without it doing anything.
    moved.cameraAt = {1, 2, 3};
    engine.renderState = moved;
    EXPECT_EQ(Post(SR_SET_VIEW_OR_SAVE_CAMERAS, 0, 0, 0, W(&zero)), 0u);  // 0: the same
    for (CQLMView* v : views) EXPECT_TRUE(keeps(v));
    // engineFrame ends with this test while the host belongs to the fixture, so the host goes back
    // to the fixture's frame.
    host.frame = frame.get();
}

TEST_F(SystemRequestTest, UpdateWithTheCursorBitGivesTheActiveViewTheToolsCursor) {
    // The tool set is part of the global state, so it is put back at the end for the tests that
    // follow.
    const qlmProcsSet saved = CurrentState.toolSet;
    CurrentState.toolSet.cursorIdle = platform::standardCursor(platform::CursorShape::Cross);
    CQLMView* view = frame->View(2);
    frame->ActivateView(view);
    ASSERT_EQ(frame->ActiveView(), view);
    // Another cursor is set first, so the cross can only have come from the request.
    view->setCursor(Qt::WaitCursor);
    DWORD word = PR_CURSOR;
    EXPECT_EQ(Post(SR_UPDATE, 0, 0, W(&word)), 0u);
    EXPECT_TRUE(view->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    // A view that is not active is left alone.
    EXPECT_EQ(frame->View(1)->cursor().shape(), Qt::ArrowCursor);
    CurrentState.toolSet = saved;
}

TEST_F(SystemRequestTest, TextRequestStaysInsideItsBuffer) {
    // The guard lies directly behind the text, so a write beyond the buffer would change its
    // bytes.
    struct {
        char text[EDIT_STRING_SIZE] = "old";
        char guard[16];
    } block;
    std::memset(block.guard, 'G', sizeof(block.guard));
    platform::ScriptedBackend::DialogAnswer answer;
    answer.name = EDIT_STRING_DIALOG;
    answer.respond = [](QObject* d) {
        auto* edit = d->findChild<QLineEdit*>(QString::number(IDC_STRING_EDIT));
        EXPECT_EQ(edit->text(), "old");
        // 200 characters are more than the buffer can take; EDIT_STRING_SIZE - 1 of them and the
        // closing zero may come back.
        edit->setText(QString(200, QLatin1Char('w')));
        // The click closes the dialog as a user would, and only then is its result read.
        d->findChild<QPushButton*>(QString::number(IDOK))->click();
        return static_cast<QDialog*>(d)->result();
    };
    prompts.answerDialog(answer);
    EXPECT_EQ(Post(SR_INPUT_TEXT, 0, W("Name form:"), W(block.text)), static_cast<uintptr_t>(IDOK));
    EXPECT_EQ(std::strlen(block.text), EDIT_STRING_SIZE - 1);
    EXPECT_EQ(std::string(block.guard, sizeof(block.guard)), std::string(sizeof(block.guard), 'G'));

    EXPECT_EQ(Post(SR_INPUT_TEXT, 0, W("x")), static_cast<uintptr_t>(IDCANCEL));  // no buffer, no dialog
    EXPECT_EQ(Post(SR_INPUT_INT, 0, W("x")), static_cast<uintptr_t>(IDCANCEL));
    EXPECT_EQ(Post(SR_OBJECTS_DIALOG), static_cast<uintptr_t>(IDCANCEL));
    EXPECT_EQ(Post(SR_UNSUPPORTED_DATA_DIALOG, 0, W("c")), static_cast<uintptr_t>(IDCANCEL));
    // Only the first request opened a dialog. The four without a buffer or set were answered as
    // cancelled straight away.
    EXPECT_EQ(prompts.backend().dialogs().size(), 1u);
}

TEST_F(SystemRequestTest, ObjectListCodesOpenTheNavigationDialogWithTheirTexts) {
    const struct {
        DWORD code;
        const char* text;
    } cases[] = {
        {SR_SELECT_OBJECTS, "Mark Objects in the list below to Select them"},
        {SR_DESELECT_OBJECTS, "Mark Objects in the list below to Deselect them"},
        {SR_HIDE_OBJECTS, "Mark Objects in the list below to Hide them"},
        {SR_UNHIDE_OBJECTS, "Mark Objects in the list below to Unhide them"},
        {SR_DISABLE_OBJECTS, "Mark Objects in the list below to Disable them"},
        {SR_ENABLE_OBJECTS, "Mark Objects in the list below to Enable them"},
    };
    tObjectSet set;
    for (const auto& c : cases) {
        platform::ScriptedBackend::DialogAnswer answer;
        answer.name = OBJECTS_NAVIGATION_DIALOG;
        // The lambda is stored and runs later, inside the request, so it holds its own copy of the
        // expected text.
        const std::string expected = c.text;
        answer.respond = [expected](QObject* d) {
            EXPECT_EQ(d->findChild<QLabel*>(QString::number(IDC_NAV_DESCRIPTION))->text().toStdString(), expected);
            d->findChild<QPushButton*>(QString::number(IDC_NAV_BUTTON2))->click();  // Cancel
            return static_cast<QDialog*>(d)->result();
        };
        prompts.answerDialog(answer);
        // The set is empty, yet the dialog still opens and its Cancel is what the request answers.
        EXPECT_EQ(Post(c.code, W(&set)), static_cast<uintptr_t>(IDCANCEL)) << c.code;
    }
    EXPECT_EQ(prompts.backend().dialogs().size(), 6u);
}

TEST_F(SystemRequestTest, GettersStoreTheHostsRecords) {
    // The getters write through the address they are given: the caller passes a pointer to its own
    // pointer and gets the host's record, not a copy of it.
    tUnDataSet* set = nullptr;
    EXPECT_EQ(Post(SR_GET_UNSUPPORTED_DATA, 0, 0, W(&set)), 0u);
    EXPECT_EQ(set, doc->Scene().Unrecognized());
    sPlugin* records = nullptr;
    // Starts at a number that is no valid count, so the comparison below can't pass unless the
    // request writes it.
    int count = -1;
    EXPECT_EQ(Post(SR_GET_PLUGINS, 0, 0, W(&records), W(&count)), 1u);
    EXPECT_EQ(count, plugins.Count());
    EXPECT_EQ(Post(SR_GET_TOOLBOX), W(frame->SideMenuBar()));
}

}  // namespace

namespace {

TEST_F(SystemRequestTest, DialogsThatAreNotThereEndAsCancelledAndChangeNothing) {
    int shown = 1, texture = 7;
    for (DWORD code : {SR_TEXTURE_BROWSER, SR_PICK_TEXTURE}) {
        // 2 is the value of IDCANCEL, so a caller sees the same as when the user had closed the
        // dialog. The texture index keeps its 7.
        EXPECT_EQ(Post(code, 0, W("Textures"), W(&shown), W(&texture)), 2u) << code;
        EXPECT_EQ(texture, 7) << code;
    }
    // The material dialogs without an index pointer.
    EXPECT_EQ(Post(SR_PICK_MATERIAL, 0, W("Pick"), 0, W("Use")), 2u);
    EXPECT_EQ(Post(SR_MATERIAL_EDITOR), 2u);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(SystemRequestTest, AttributesRequestRunsTheFramesCommand) {
    // Without a frame there is no command to run: the answer is 0 and no message appears.
    host.frame = nullptr;
    EXPECT_EQ(Post(SR_ATTRIBUTES_DIALOG), 0u);
    EXPECT_TRUE(prompts.messages().empty());
    host.frame = frame.get();
    frame->CreateSettingsSheets();
    CurrentState.SetLevel(LV_OBJECTS);
    prompts.answer(IDOK);
    EXPECT_EQ(Post(SR_ATTRIBUTES_DIALOG), 0u);  // the scene is empty: the command says so
    // The request answers 0 in both cases, so the message is the proof that the frame's command
    // ran.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Can't get current selection's attributes: Is scene empty?"}));
}

TEST_F(SystemRequestTest, ThreeDRequestsReachOnlyTheThreeDViews) {
    frame->show();  // views are drawn only once the window has been shown
    CQLMView* front = frame->View(0);
    CQLMView* threeD = frame->View(3);
    ASSERT_EQ(threeD->ViewMode(), VM_3D);
    // Read after the window is shown, because showing it may draw the views. From here on only the
    // request should add to the counts.
    const int frontDraws = front->RedrawCount(), threeDDraws = threeD->RedrawCount();
    EXPECT_EQ(Post(SR_REDRAW_3D), 0u);
    EXPECT_EQ(front->RedrawCount(), frontDraws);
    EXPECT_EQ(threeD->RedrawCount(), threeDDraws + 1);

    // All three flags are set first, so that each has something to lose. The reset clears them in
    // the 3D view, while the front view stays enabled.
    threeD->enabled = threeD->active = threeD->input = true;
    DWORD word = PR_RESET_3D;
    EXPECT_EQ(Post(SR_UPDATE, 0, 0, W(&word)), 0u);
    EXPECT_FALSE(threeD->enabled || threeD->active || threeD->input);
    EXPECT_TRUE(front->enabled);
}

TEST_F(SystemRequestTest, ModeButtonsFollowTheState) {
    frame->CreateSideMenuBar();
    CurrentState.SwitchMode(MODE_MULTY);
    EXPECT_EQ(Post(SR_REFRESH_MODE_BUTTONS), 0u);
    CSideMenuBar* toolbox = frame->SideMenuBar();
    // The buttons are compared with CurrentState and not with fixed values, so the checks hold
    // whatever mode an earlier test left behind.
    EXPECT_EQ(toolbox->CheckBox(ID_MODE_MULTY)->isChecked(), CurrentState.IsMultyMode() != 0);
    EXPECT_EQ(toolbox->CheckBox(ID_MODE_SELECTED)->isChecked(), CurrentState.IsSelectedMode() != 0);
    EXPECT_EQ(toolbox->CheckBox(ID_MODE_EXTENDED)->isChecked(), CurrentState.IsExtendedMode() != 0);
    // A second switch, so that the button has to follow the state more than once.
    CurrentState.SwitchMode(MODE_MULTY);
    EXPECT_EQ(Post(SR_REFRESH_MODE_BUTTONS), 0u);
    EXPECT_EQ(toolbox->CheckBox(ID_MODE_MULTY)->isChecked(), CurrentState.IsMultyMode() != 0);
}

TEST_F(SystemRequestTest, SettingsPagesAreAppendedAndTheSheetShownAtAPage) {
    // The test owns the page as long as the request refuses it. Only the request that succeeds
    // gets the released pointer, and from then on the sheet has it.
    auto page = std::make_unique<QWidget>();
    EXPECT_EQ(Post(SR_ADD_SETTINGS_PAGE, 0, 0, W(page.get())), 0u);  // no sheet yet
    EXPECT_EQ(Post(SR_SHOW_SETTINGS), 0u);
    frame->CreateSettingsSheets();
    EXPECT_EQ(Post(SR_ADD_SETTINGS_PAGE), 0u);
    // The answer is the new page's index. Since the refused calls answer 0, a caller can tell them
    // apart only because the About page already has index 0.
    EXPECT_EQ(Post(SR_ADD_SETTINGS_PAGE, 0, 0, W(page.release())), 1u);  // after the About page

    int shownAt = -1;
    auto record = [&](QObject* d) {
        // The active page is read while the sheet is open, because that is when the request's
        // choice of page matters.
        shownAt = static_cast<CPropertySheet*>(d)->ActivePage();
        return IDCANCEL;
    };
    prompts.answerDialog({GLOBAL_SETTINGS_DIALOG, IDCANCEL, record});
    int one = 1;
    EXPECT_EQ(Post(SR_SHOW_SETTINGS, 0, 0, W(&one)), static_cast<uintptr_t>(IDCANCEL));
    EXPECT_EQ(shownAt, 1);
    prompts.answerDialog({GLOBAL_SETTINGS_DIALOG, IDOK, record});
    // The answer set above says IDOK but the callback returns IDCANCEL, and the callback's value
    // is the one that comes back.
    EXPECT_EQ(Post(SR_SHOW_SETTINGS), static_cast<uintptr_t>(IDCANCEL));
    // Without an index the sheet opens at its first page, although the run before ended on page 1.
    EXPECT_EQ(shownAt, 0);
}

TEST_F(SystemRequestTest, ComboAndListItemsAreTranslatedInTheirBranch) {
    CLanguageTable language;
    language.LoadText("[branch]{Units}\n{Metres}{Meter}\n{Feet}{Fuss}\n[end]\n");
    host.language = &language;
    QComboBox combo;
    // The numbers are item data. A translation has to change the text alone and keep the data and
    // the chosen item.
    combo.addItem("Metres", 11);
    combo.addItem("Inches", 12);
    combo.addItem("Feet", 13);
    combo.setCurrentIndex(2);
    QListWidget list;
    list.addItems({"Inches", "Metres"});

    EXPECT_EQ(Post(SR_TRANSLATE_COMBO, 0, W("Units"), W(&combo)), 0u);
    EXPECT_EQ(combo.itemText(0), "Meter");
    // A text the branch doesn't list stays as it is.
    EXPECT_EQ(combo.itemText(1), "Inches");
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.itemData(2).toInt(), 13);
    EXPECT_EQ(Post(SR_TRANSLATE_LIST, 0, W("Units"), W(&list)), 0u);
    EXPECT_EQ(list.item(1)->text(), "Meter");
    // The wrong kind of window, or no branch: nothing changes.
    EXPECT_EQ(Post(SR_TRANSLATE_LIST, 0, W("Units"), W(&combo)), 0u);
    EXPECT_EQ(Post(SR_TRANSLATE_COMBO, 0, 0, W(&combo)), 0u);
    // This is still the text from the first request: neither the list request on a combo box nor
    // the one without a branch touched it.
    EXPECT_EQ(combo.itemText(2), "Fuss");
}

TEST_F(SystemRequestTest, ViewFiveIsTheFullScreenViewAndZeroTheActiveOne) {
    frame->FullScreenView()->RefreshRect();
    qlmViewDescriptor given = frame->FullScreenView()->Descriptor();
    std::strcpy(given.caption, "Whole");
    given.scale = 3.0f;
    // Number 5 comes after the frame's four views and means the full-screen one.
    int five = 5;
    EXPECT_EQ(Post(SR_SET_VIEW, 0, 0, W(&given), W(&five)), 0u);
    EXPECT_EQ(std::memcmp(&frame->FullScreenView()->Descriptor(), &given, sizeof(given)), 0);

    frame->ActivateView(frame->View(2));
    qlmViewDescriptor active{};
    // Without a view number the active view is read, here the third, which was made active just
    // above.
    EXPECT_EQ(Post(SR_GET_VIEW, 0, 0, W(&active)), 0u);
    EXPECT_EQ(std::memcmp(&active, &frame->View(2)->Descriptor(), sizeof(active)), 0);
}

}  // namespace

namespace {

TEST_F(SystemRequestTest, ToolbarRecordsAreReadThroughTheSharedRecordLayout) {
    frame->RegisterBuiltinBars();
    qlmToolBarRecord* records = nullptr;
    int count = 0;
    EXPECT_EQ(Post(SR_GET_TOOLBARS, 0, 0, W(&records), W(&count)), 1u);
    ASSERT_GE(count, 1);
    ASSERT_NE(records, nullptr);
    // The records are reached by stepping through the array, so a record size that differs between
    // the two sides would show from the second record on.
    for (int i = 0; i < count; ++i) {
        ASSERT_NE(records[i].toolbar, nullptr) << i;
        EXPECT_EQ(records[i].toolbar, frame->ToolBars().Bar(i)->toolbar);
    }
    EXPECT_STREQ(records[0].name, "Main ToolBar");
}

}  // namespace

namespace {

// Two separate functions, so that a mix-up of the activate and deactivate fields would be noticed.
DWORD FirstActivate(tProcParams*) { return 0; }
DWORD SecondDeactivate(tProcParams*) { return 0; }

// The float-bar records and the main-menu procedures come as one array of C
// records each: every record of the count is there, one after the other.
TEST_F(SystemRequestTest, FloatBarAndMenuProcedureRecordsAreOneArrayEach) {
    frame->RegisterBuiltinBars();
    const qlmFloatBarRecord* bars = nullptr;
    int count = 0;
    EXPECT_EQ(Post(SR_GET_FLOATBARS, 0, 0, W(&bars), W(&count)), 1u);
    ASSERT_GE(count, 2);
    ASSERT_EQ(count, frame->FloatBars().Count());
    ASSERT_NE(bars, nullptr);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // The frame's own entry for the same index; each record has to agree with it field by
        // field.
        const DialogBars& bar = *frame->FloatBars().Bar(i);
        EXPECT_EQ(bars[i].bar, bar.bar);
        EXPECT_EQ(bars[i].module, bar.module);
        EXPECT_EQ(bars[i].visible, bar.visible);
        EXPECT_EQ(bars[i].menuIndex, bar.menuIndex);
        EXPECT_STREQ(bars[i].name, bar.name);
        EXPECT_EQ(bars[i].activate, bar.activate);
    }

    tMenuProc first;
    first.plugin = 3;
    first.itemType = MI_CHECK;
    first.activate = FirstActivate;
    first.name = "First";
    tMenuProc second;
    second.plugin = 4;
    second.itemType = MI_COMMAND;
    second.deactivate = SecondDeactivate;
    // A text this long does not fit into the in-place buffer of a string, so the name in the
    // record has to point to storage that is still alive after the request.
    second.name = "A procedure name longer than any short string keeps in place";
    // Emptied first, so that the count of 2 covers only the procedures added here.
    frame->MainMenuProcs().Clear();
    frame->MainMenuProcs().Add(first);
    frame->MainMenuProcs().Add(second);
    const qlmMenuProcRecord* procs = nullptr;
    count = 0;
    EXPECT_EQ(Post(SR_GET_MENU_PROCS, 0, 0, W(&procs), W(&count)), 1u);
    ASSERT_EQ(count, 2);
    ASSERT_NE(procs, nullptr);
    EXPECT_EQ(procs[0].plugin, 3);
    EXPECT_EQ(procs[0].itemType, MI_CHECK);
    EXPECT_EQ(procs[0].activate, &FirstActivate);
    EXPECT_STREQ(procs[0].name, "First");
    EXPECT_EQ(procs[1].plugin, 4);
    EXPECT_EQ(procs[1].itemType, MI_COMMAND);
    // A procedure that was not set arrives as null and does not take over the one from the record
    // before.
    EXPECT_EQ(procs[1].activate, nullptr);
    EXPECT_EQ(procs[1].deactivate, &SecondDeactivate);
    EXPECT_STREQ(procs[1].name, "A procedure name longer than any short string keeps in place");
}

}  // namespace
