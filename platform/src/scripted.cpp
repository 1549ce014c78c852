/*
 * Answers prompts from queues filled in advance, without showing a window, and records what was
 * asked. The answer functions append, and each prompt takes the oldest entry of its own kind, so
 * answers must be queued in the order the prompts will come. With an empty queue a prompt gets a
 * default result. Mismatches do not stop the run; they are collected in problems_, while
 * unusedAnswers() counts what was queued but not taken.
 */
#include "platform/scripted.h"

#include <algorithm>

namespace platform {

ScriptedBackend::ScriptedBackend() = default;
ScriptedBackend::~ScriptedBackend() = default;

void ScriptedBackend::answerMessage(int id) { messageAnswers_.push_back(id); }
void ScriptedBackend::answerFileDialog(FileDialogResult result) { fileAnswers_.push_back(std::move(result)); }
void ScriptedBackend::answerFolderDialog(FolderDialogResult result) { folderAnswers_.push_back(std::move(result)); }
void ScriptedBackend::answerDialog(DialogAnswer answer) { dialogAnswers_.push_back(std::move(answer)); }
void ScriptedBackend::setOpenResult(bool ok) { openResult_ = ok; }
void ScriptedBackend::setMainWindow(QObject* window) { mainWindow_ = window; }

void ScriptedBackend::setKeyDown(int virtualKey, bool down) {
    if (down)
        keysDown_.insert(virtualKey);
    else
        keysDown_.erase(virtualKey);
}

size_t ScriptedBackend::unusedAnswers() const {
    return messageAnswers_.size() + fileAnswers_.size() + folderAnswers_.size() + dialogAnswers_.size();
}

// Empties the queues and the records only; held keys, the open result, the main window and the
// wait depth stay as they are.
void ScriptedBackend::clear() {
    messageAnswers_.clear();
    fileAnswers_.clear();
    folderAnswers_.clear();
    dialogAnswers_.clear();
    messages_.clear();
    fileDialogs_.clear();
    folderDialogs_.clear();
    opened_.clear();
    dialogs_.clear();
    help_.clear();
    problems_.clear();
    cursorMoves_.clear();
}

int ScriptedBackend::messageBox(const MessageRequest& request) {
    int result = messageDefaultResult(request.style);
    if (!messageAnswers_.empty()) {
        result = messageAnswers_.front();
        messageAnswers_.pop_front();
        // An id the box does not offer is still returned, but it is noted as a problem, for
        // example IDYES for an MB_OKCANCEL box.
        const std::vector<int> buttons = messageButtons(request.style);
        if (std::find(buttons.begin(), buttons.end(), result) == buttons.end())
            problems_.push_back("answer " + std::to_string(result) + " is no button of the box \"" + request.text +
                                "\" (style " + std::to_string(request.style) + ")");
    }
    messages_.push_back({request.text, request.caption, request.style, result, request.owner});
    return result;
}

FileDialogResult ScriptedBackend::fileDialog(const FileDialogRequest& request) {
    fileDialogs_.push_back(request);
    if (fileAnswers_.empty()) return {};
    FileDialogResult result = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return result;
}

FolderDialogResult ScriptedBackend::folderDialog(const FolderDialogRequest& request) {
    folderDialogs_.push_back(request);
    if (folderAnswers_.empty()) return {};
    FolderDialogResult result = std::move(folderAnswers_.front());
    folderAnswers_.pop_front();
    return result;
}

bool ScriptedBackend::openWithDesktop(const std::string& path) {
    opened_.push_back(path);
    return openResult_;
}

int ScriptedBackend::runDialog(const DialogRequest& request) {
    dialogs_.push_back(request.name);
    if (dialogAnswers_.empty()) return IDCANCEL;
    DialogAnswer& next = dialogAnswers_.front();
    // An empty name fits any dialog. On a mismatch the answer stays queued: if "Options" is next
    // and "About" runs, "About" is cancelled and "Options" can still take its answer later.
    if (!next.name.empty() && next.name != request.name) {
        problems_.push_back("dialog \"" + request.name + "\" ran while the answer for \"" + next.name + "\" was next");
        return IDCANCEL;
    }
    // Taken off the queue before respond is called, because respond may run another dialog, which
    // must find the following answer at the front. The reference next is no longer valid after the
    // pop.
    DialogAnswer answer = std::move(next);
    dialogAnswers_.pop_front();
    return answer.respond ? answer.respond(request.dialog) : answer.result;
}

void ScriptedBackend::showHelp(const HelpRequest& request) { help_.push_back(request); }

bool ScriptedBackend::keyDown(int virtualKey) { return keysDown_.count(virtualKey) != 0; }

QObject* ScriptedBackend::mainWindow() { return mainWindow_; }

void ScriptedBackend::moveCursorBy(int dx, int dy) { cursorMoves_.push_back({dx, dy}); }

// Counts nested calls; an extra off at depth 0 is ignored, so it cannot cancel out a later on.
void ScriptedBackend::setWaitCursor(bool on) {
    if (on)
        ++waitDepth_;
    else if (waitDepth_ > 0)
        --waitDepth_;
}

}  // namespace platform
