/*
 * Checks the functions through which the program asks the user something or reaches the desktop,
 * all of which go to whichever backend is installed. A test queues answers on a scripted backend,
 * calls the platform functions and then reads the requests that were recorded. Once the queue is
 * empty, a message box answers with its default button and the other dialogs count as cancelled.
 * The current backend is shared by the whole process, so each test has to leave the previous one
 * in place.
 */
#include <gtest/gtest.h>

#include <QObject>
#include "platform/prompt.h"
#include "support/scripted_prompts.h"

namespace {

// A style with the three things derived from it: the buttons in order, the answer of the default
// button, and the answer when the box is dismissed with Escape.
struct StyleCase {
    unsigned style;
    std::vector<int> buttons;
    int defaultResult;
    int escapeResult;
};

// Boxes without a Cancel button still need an answer for Escape: MB_YESNO gives IDNO and
// MB_ABORTRETRYIGNORE gives IDABORT. The default bits count positions in the button list, so
// MB_DEFBUTTON2 on Yes, No, Cancel gives IDNO. A position past the end falls back to the first
// button.
TEST(Prompt, StyleBitsGiveButtonsDefaultAndEscape) {
    const StyleCase cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, IDABORT},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
        {MB_YESNO, {IDYES, IDNO}, IDYES, IDNO},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
        // icons and modality bits do not change the buttons
        {MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL, {IDYES, IDNO}, IDYES, IDNO},
        {MB_OK | MB_ICONERROR | MB_TOPMOST, {IDOK}, IDOK, IDOK},
        // default button bits
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}, IDNO, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON3, {IDOK, IDCANCEL}, IDOK, IDCANCEL},  // no third button
        // unknown button sets count as MB_OK
        {0x0F, {IDOK}, IDOK, IDOK},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(platform::messageButtons(c.style), c.buttons);
        EXPECT_EQ(platform::messageDefaultResult(c.style), c.defaultResult);
        EXPECT_EQ(platform::messageEscapeResult(c.style), c.escapeResult);
    }
}

TEST(Prompt, ScriptedBoxRecordsAndAnswersDefaultWhenQueueIsEmpty) {
    qltest::ScriptedPrompts prompts;
    QObject owner;
    EXPECT_EQ(platform::messageBox(&owner, "Load Damaged Parts?", "Loading...", MB_YESNO | MB_ICONQUESTION), IDYES);
    // Null owner, text and caption are all accepted, and the answer follows from the style alone.
    EXPECT_EQ(platform::messageBox(nullptr, nullptr, nullptr, MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(platform::appMessageBox("Nothing to break"), IDOK);

    // An assertion, because the lines below index into the list.
    ASSERT_EQ(prompts.messages().size(), 3u);
    const auto& first = prompts.messages()[0];
    EXPECT_EQ(first.text, "Load Damaged Parts?");
    EXPECT_EQ(first.caption, "Loading...");
    EXPECT_EQ(first.style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(first.result, IDYES);
    EXPECT_EQ(first.owner, &owner);
    EXPECT_EQ(prompts.messages()[1].text, "");
    // appMessageBox takes no caption here, so the application title is filled in before the
    // backend sees the box.
    EXPECT_EQ(prompts.last()->caption, platform::kApplicationTitle);
}

// While a plug-in's call is about a file, a box of an OK button alone
// names it unless its text does; questions and boxes outside stay as given.
TEST(Prompt, ABoxOfACallAboutAFileNamesTheFile) {
    qltest::ScriptedPrompts prompts;
    {
        // The scopes nest and the innermost one counts, so other.mts must not turn up in any of
        // the texts.
        const platform::MessageSubjectScope outer("/data/cars/other.mts");
        const platform::MessageSubjectScope subject("/data/cars/car.mts");
        // The icon bits do not matter for this rule. The box has an OK button alone, so the full
        // path is added below its text.
        platform::messageBox(nullptr, "damaged", "Filter message:", MB_OK | MB_ICONHAND);
        // The file name without its folder is enough to count as naming the file, and the text
        // stays as it is.
        platform::messageBox(nullptr, "car.mts is damaged", "Filter message:", MB_OK);
        platform::messageBox(nullptr, "Load Damaged Parts?", "Loading...", MB_YESNO);
    }
    // Both scopes have ended, so the same kind of box as the first now keeps its plain text.
    platform::messageBox(nullptr, "damaged", "Filter message:", MB_OK);
    ASSERT_EQ(prompts.messages().size(), 4u);
    EXPECT_EQ(prompts.messages()[0].text, "damaged\n\nFile: /data/cars/car.mts");
    EXPECT_EQ(prompts.messages()[1].text, "car.mts is damaged");
    EXPECT_EQ(prompts.messages()[2].text, "Load Damaged Parts?");
    EXPECT_EQ(prompts.messages()[3].text, "damaged");
}

// Answers are used in the order they were queued. The third box finds none left and gives its
// default, IDYES.
TEST(Prompt, ScriptedBoxAnswersFromQueueInOrder) {
    qltest::ScriptedPrompts prompts;
    prompts.answer(IDNO).answer(IDCANCEL);
    EXPECT_EQ(platform::messageBox(nullptr, "a", "c", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(platform::messageBox(nullptr, "b", "c", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(platform::messageBox(nullptr, "c", "c", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Prompt, AnswerThatIsNoButtonOfTheBoxIsReported) {
    platform::ScriptedBackend scripted;
    // Declared after the backend and so destroyed before it: the previous backend is back in place
    // by the time the scripted one goes away.
    platform::BackendScope scope(&scripted);
    scripted.answerMessage(IDYES);
    platform::messageBox(nullptr, "only OK here", "c", MB_OK);
    ASSERT_EQ(scripted.problems().size(), 1u);
    // The problem quotes the text of the box, which is how a wrongly scripted answer can be traced
    // to its call.
    EXPECT_NE(scripted.problems()[0].find("only OK here"), std::string::npos);
}

// The one queued answer goes to the open dialog, so the save dialog after it is cancelled. Both
// requests are recorded all the same, in the order they were made.
TEST(Prompt, FileDialogsRecordRequestsAndAnswerFromQueue) {
    qltest::ScriptedPrompts prompts;
    prompts.answerFile({"/tmp/a.geo", "/tmp/b.geo"}, 2);

    platform::FileDialogRequest open;
    open.filter = "All supported formats|*.geo|Midtown (*.geo)|*.geo||";
    open.multiSelect = true;
    const platform::FileDialogResult chosen = platform::openFileDialog(open);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.paths, (std::vector<std::string>{"/tmp/a.geo", "/tmp/b.geo"}));
    EXPECT_EQ(chosen.filterIndex, 2);

    platform::FileDialogRequest save;
    save.multiSelect = true;  // a save dialog never selects several files
    EXPECT_FALSE(platform::saveFileDialog(save).accepted);

    const auto& asked = prompts.backend().fileDialogs();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[0].save);
    EXPECT_EQ(asked[0].filter, open.filter);
    EXPECT_TRUE(asked[1].save);
    // The flag was set in the request, so it has to be cleared on the way to the record.
    EXPECT_FALSE(asked[1].multiSelect);
}

TEST(Prompt, FolderDialogsRecordCaptionAndAnswerFromQueueThenCancel) {
    qltest::ScriptedPrompts prompts;
    prompts.answerFolder("/tmp/out");

    platform::FolderDialogRequest request;
    request.title = "Select target folder";
    request.folder = "/tmp";
    const platform::FolderDialogResult first = platform::chooseFolder(request);
    EXPECT_TRUE(first.accepted);
    EXPECT_EQ(first.path, "/tmp/out");
    // The request is the same as before and only the queue has changed, so a cancel here comes
    // from the missing answer. It is recorded like the first.
    EXPECT_FALSE(platform::chooseFolder(request).accepted);

    const auto& asked = prompts.backend().folderDialogs();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Select target folder");
    EXPECT_EQ(asked[0].folder, "/tmp");
}

TEST(Prompt, DialogsAreAnsweredWithoutRunningThem) {
    qltest::ScriptedPrompts prompts;
    QObject dialog;
    dialog.setObjectName("1003");
    bool ran = false;
    // Stands in for running the real dialog. It sets a flag so that the test can show it was never
    // called.
    auto exec = [&] {
        ran = true;
        return IDOK;
    };
    QObject* seen = nullptr;
    // The callback gets the dialog object and can work on it as a user would. Its return value
    // wins over the fixed result beside it, so the call gives IDRETRY and not IDOK.
    prompts.answerDialog({"IDD_NAME", IDOK, [&](QObject* d) {
                              seen = d;
                              return IDRETRY;
                          }});
    // Without a callback the fixed result is returned.
    prompts.answerDialog({"", IDOK, {}});

    EXPECT_EQ(platform::runDialog("IDD_NAME", &dialog, exec), IDRETRY);
    EXPECT_EQ(seen, &dialog);
    EXPECT_EQ(platform::runDialog("IDD_OTHER", &dialog, exec), IDOK);
    EXPECT_EQ(platform::runDialog("IDD_OTHER", &dialog, exec), IDCANCEL);  // queue empty
    EXPECT_FALSE(ran);
    EXPECT_EQ(prompts.backend().dialogs(), (std::vector<std::string>{"IDD_NAME", "IDD_OTHER", "IDD_OTHER"}));
}

// An answer is not spent on a dialog it was not meant for. IDD_B is cancelled and noted as a
// problem, while the answer stays queued until IDD_A asks for it, which leaves no unused answers.
TEST(Prompt, DialogAnswerForAnotherDialogWaitsAndIsReported) {
    platform::ScriptedBackend scripted;
    platform::BackendScope scope(&scripted);
    scripted.answerDialog({"IDD_A", IDOK, {}});
    EXPECT_EQ(platform::runDialog("IDD_B", nullptr, {}), IDCANCEL);
    EXPECT_EQ(scripted.problems().size(), 1u);
    EXPECT_EQ(platform::runDialog("IDD_A", nullptr, {}), IDOK);
    EXPECT_EQ(scripted.unusedAnswers(), 0u);
}

// Scopes form a stack: a box goes to the innermost backend only, and leaving a scope brings back
// the one before it. That is why outer has one message at the end and not two.
TEST(Prompt, ScopeRestoresPreviousBackendAndDestroyedBackendUninstalls) {
    platform::Backend* before = &platform::backend();
    {
        platform::ScriptedBackend outer;
        platform::BackendScope a(&outer);
        {
            platform::ScriptedBackend inner;
            platform::BackendScope b(&inner);
            platform::appMessageBox("inner");
            EXPECT_EQ(inner.messages().size(), 1u);
        }
        EXPECT_EQ(&platform::backend(), &outer);
        platform::appMessageBox("outer");
        EXPECT_EQ(outer.messages().size(), 1u);
    }
    EXPECT_EQ(&platform::backend(), before);

    // No scope is used here, because the point is a backend destroyed while still installed. It
    // has to take itself out, or the next prompt would call into freed memory. Afterwards the
    // pointer serves only for comparing addresses.
    auto* dangling = new platform::ScriptedBackend;
    platform::Backend* previous = platform::setBackend(dangling);
    delete dangling;
    EXPECT_NE(&platform::backend(), dangling);
    // Puts back what setBackend returned, so that later tests in the same process start from the
    // usual backend.
    platform::setBackend(previous);
}

// With no backend there is nobody to ask, so the answers are fixed: the default button for a box
// and a cancel for dialogs. The function passed to runDialog would give IDOK, so IDCANCEL shows
// that its result is not used.
TEST(Prompt, WithoutABackendPromptsAnswerDefaults) {
    platform::Backend* previous = platform::setBackend(nullptr);
    EXPECT_EQ(platform::messageBox(nullptr, "t", "c", MB_OKCANCEL), IDOK);
    EXPECT_FALSE(platform::openFileDialog({}).accepted);
    EXPECT_EQ(platform::runDialog("IDD_X", nullptr, [] { return IDOK; }), IDCANCEL);
    platform::setBackend(previous);
}

TEST(Prompt, DesktopOpenWaitCursorAndMainWindowGoThroughTheBackend) {
    qltest::ScriptedPrompts prompts;
    EXPECT_TRUE(platform::openWithDesktop("/tmp/hotkeys_summary.txt"));
    // A failed open is still recorded, so both paths appear in the list below.
    prompts.backend().setOpenResult(false);
    EXPECT_FALSE(platform::openWithDesktop("/tmp/x.txt"));
    EXPECT_EQ(prompts.backend().openedFiles(), (std::vector<std::string>{"/tmp/hotkeys_summary.txt", "/tmp/x.txt"}));

    // Wait cursors are counted: two begins and one end leave a depth of 1. The count stops at 0,
    // because a negative depth would swallow the next begin.
    platform::beginWaitCursor();
    platform::beginWaitCursor();
    platform::endWaitCursor();
    EXPECT_EQ(prompts.backend().waitCursorDepth(), 1);
    platform::endWaitCursor();
    platform::endWaitCursor();  // unbalanced end is harmless
    EXPECT_EQ(prompts.backend().waitCursorDepth(), 0);

    // There is no main window until one is set on the backend, so callers have to expect null.
    EXPECT_EQ(platform::mainWindow(), nullptr);
    QObject frame;
    prompts.backend().setMainWindow(&frame);
    EXPECT_EQ(platform::mainWindow(), &frame);
}

}  // namespace
