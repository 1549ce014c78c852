// A backend for tests: records every prompt and answers from queues, never blocks.
//
// Answers when a queue is empty:
//   message box  -> the default button's id (messageDefaultResult: IDOK for MB_OK
//                   and MB_OKCANCEL, IDABORT, IDYES, IDRETRY unless MB_DEFBUTTONn)
//   file dialog  -> cancelled
//   folder dialog -> cancelled
//   modal dialog -> IDCANCEL, the dialog's exec is not run
//   open with the desktop -> true (recorded only)
#pragma once
#include <deque>
#include <set>
#include <string>
#include <vector>
#include "platform/prompt.h"

namespace platform {

class QL_API ScriptedBackend : public Backend {
public:
    struct Message {
        std::string text;
        std::string caption;
        unsigned style = 0;
        int result = 0;
        QObject* owner = nullptr;
    };
    // A queued dialog answer. With a name it only answers that dialog. `respond`
    // may fill the dialog's controls and gives the result; without it `result`.
    struct DialogAnswer {
        std::string name;
        int result = IDOK;
        std::function<int(QObject* dialog)> respond;
    };

    ScriptedBackend();
    ~ScriptedBackend() override;

    // Answer queues, consumed in order.
    void answerMessage(int id);
    void answerFileDialog(FileDialogResult result);
    void answerFolderDialog(FolderDialogResult result);
    void answerDialog(DialogAnswer answer);
    void setOpenResult(bool ok);
    void setKeyDown(int virtualKey, bool down);
    void setMainWindow(QObject* window);

    // Records.
    const std::vector<Message>& messages() const { return messages_; }
    const std::vector<FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
    const std::vector<FolderDialogRequest>& folderDialogs() const { return folderDialogs_; }
    const std::vector<std::string>& openedFiles() const { return opened_; }
    const std::vector<std::string>& dialogs() const { return dialogs_; }
    const std::vector<HelpRequest>& helpRequests() const { return help_; }
    int waitCursorDepth() const { return waitDepth_; }
    // Every pointer move asked for, in order.
    const std::vector<POINT>& cursorMoves() const { return cursorMoves_; }
    // Queued answers nobody asked for.
    size_t unusedAnswers() const;
    // Misuse seen while answering: an answer that is no button of the box's
    // style, a dialog answer waiting for another dialog.
    const std::vector<std::string>& problems() const { return problems_; }
    // Forgets records, queues and problems.
    void clear();

    int messageBox(const MessageRequest& request) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;
    FolderDialogResult folderDialog(const FolderDialogRequest& request) override;
    bool openWithDesktop(const std::string& path) override;
    int runDialog(const DialogRequest& request) override;
    void showHelp(const HelpRequest& request) override;
    bool keyDown(int virtualKey) override;
    QObject* mainWindow() override;
    void setWaitCursor(bool on) override;
    void moveCursorBy(int dx, int dy) override;

private:
    std::deque<int> messageAnswers_;
    std::deque<FileDialogResult> fileAnswers_;
    std::deque<FolderDialogResult> folderAnswers_;
    std::deque<DialogAnswer> dialogAnswers_;
    std::set<int> keysDown_;
    QObject* mainWindow_ = nullptr;
    bool openResult_ = true;

    std::vector<Message> messages_;
    std::vector<FileDialogRequest> fileDialogs_;
    std::vector<FolderDialogRequest> folderDialogs_;
    std::vector<std::string> opened_;
    std::vector<std::string> dialogs_;
    std::vector<HelpRequest> help_;
    std::vector<std::string> problems_;
    int waitDepth_ = 0;
    std::vector<POINT> cursorMoves_;
};

}  // namespace platform
