/*
 * Passes message boxes, file and folder dialogs, custom dialogs and cursor requests to one
 * process-wide backend. The free functions pack their arguments into a request and hand it to
 * backend(), which picks the installed object or, with none set, a scripted fallback. BackendScope
 * and MessageSubjectScope swap in a backend or a file path and put the former value back on
 * destruction, so nested scopes must end in reverse order.
 */
#include "platform/prompt.h"

#include <atomic>
#include <string>
#include <utility>
#include "platform/scripted.h"

namespace platform {
namespace {

std::atomic<Backend*> g_current{nullptr};

// Answers defaults while no backend is set (a library used without a program).
Backend& standIn() {
    // Built on first use and shared by later callers, so what it records adds up until the process
    // ends.
    static ScriptedBackend fallback;
    return fallback;
}

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// The path of the file the current plug-in call is about; empty for none.
std::string& subject() {
    static std::string path;
    return path;
}

// The last component of a path split at both separators.
std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text of a box as the current subject names it.
std::string NamingTheSubject(std::string message, unsigned style) {
    const std::string& path = subject();
    // Boxes with other buttons than a plain OK keep their text. With the subject C:\maps\a.txt,
    // "Cannot read a.txt" stays as it is, while "Cannot read the file" gains a last line with the
    // full path.
    if (path.empty() || (style & MB_TYPEMASK) != MB_OK) return message;
    const std::string name = NameOf(path);
    if (!name.empty() && message.find(name) != std::string::npos) return message;
    return message + "\n\nFile: " + path;
}

}  // namespace

MessageSubjectScope::MessageSubjectScope(std::string path) : previous_(std::move(subject())) {
    subject() = std::move(path);
}
MessageSubjectScope::~MessageSubjectScope() { subject() = std::move(previous_); }

Backend::~Backend() {
    Backend* self = this;
    // Clears the pointer only if it still names this object, so destroying a backend that has been
    // replaced leaves its successor in place.
    g_current.compare_exchange_strong(self, nullptr);
}

Backend& backend() {
    Backend* b = g_current.load();
    return b ? *b : standIn();
}

// Returns the backend set before, null if there was none; nothing here deletes either one.
Backend* setBackend(Backend* b) { return g_current.exchange(b); }

BackendScope::BackendScope(Backend* b) : previous_(setBackend(b)) {}
BackendScope::~BackendScope() { setBackend(previous_); }

int messageBox(QObject* owner, const char* message, const char* caption, unsigned style) {
    MessageRequest r;
    r.owner = owner;
    r.text = NamingTheSubject(text(message), style);
    r.caption = text(caption);
    r.style = style;
    return backend().messageBox(r);
}

int appMessageBox(const char* message, unsigned style) {
    return messageBox(nullptr, message, kApplicationTitle, style);
}

FileDialogResult openFileDialog(const FileDialogRequest& request) {
    FileDialogRequest r = request;
    r.save = false;
    return backend().fileDialog(r);
}

FolderDialogResult chooseFolder(const FolderDialogRequest& request) { return backend().folderDialog(request); }

FileDialogResult saveFileDialog(const FileDialogRequest& request) {
    FileDialogRequest r = request;
    r.save = true;
    r.multiSelect = false;
    return backend().fileDialog(r);
}

bool openWithDesktop(const char* path) { return backend().openWithDesktop(text(path)); }

// The backend decides whether exec runs; ScriptedBackend answers without calling it.
int runDialog(const char* name, QObject* dialog, std::function<int()> exec) {
    DialogRequest r;
    r.name = text(name);
    r.dialog = dialog;
    r.exec = std::move(exec);
    return backend().runDialog(r);
}

QObject* mainWindow() { return backend().mainWindow(); }
void beginWaitCursor() { backend().setWaitCursor(true); }
void endWaitCursor() { backend().setWaitCursor(false); }
void moveCursorBy(int dx, int dy) { backend().moveCursorBy(dx, dy); }

// The order matters: messageDefaultResult uses the default-button number as an index into this
// list.
std::vector<int> messageButtons(unsigned style) {
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        default: return {IDOK};
    }
}

int messageDefaultResult(unsigned style) {
    const std::vector<int> buttons = messageButtons(style);
    // MB_DEFBUTTON2 is 0x100, so the shift gives index 1, which for MB_YESNO is IDNO. An index
    // past the last button falls back to the first.
    const size_t n = (style & MB_DEFMASK) >> 8;
    return n < buttons.size() ? buttons[n] : buttons.front();
}

int messageEscapeResult(unsigned style) {
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL: return IDCANCEL;
        case MB_ABORTRETRYIGNORE: return IDABORT;
        case MB_YESNO: return IDNO;
        default: return IDOK;
    }
}

}  // namespace platform
