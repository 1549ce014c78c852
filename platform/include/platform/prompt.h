// Message boxes, file dialogs, modal dialogs and desktop services, all served by
// the process-wide backend (the Qt one in the program, a scripted one in tests).
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/message_style.h"
#include "sdk/requests.h"
#include "sdk/types.h"

class QObject;

namespace platform {

// Caption of the application's standard message box.
constexpr const char* kApplicationTitle = "Quillon";

struct MessageRequest {
    QObject* owner = nullptr;  // a widget, or null for none
    std::string text;
    std::string caption;
    unsigned style = MB_OK;
};

// File dialog. The filter is in the "desc|pattern|desc|pattern||" form; patterns
// are ";"-separated ("*.a;*.b") and match case-insensitively.
struct FileDialogRequest {
    QObject* owner = nullptr;
    bool save = false;
    std::string title;  // empty: the backend's default title
    std::string filter;
    int filterIndex = 0;           // initially chosen pair, counted from 0
    std::string folder;            // initial folder, empty for the current one
    std::string fileName;          // initial file name
    std::string defaultExtension;  // without the dot; appended when the user types none
    bool multiSelect = false;      // open only
    bool overwritePrompt = false;  // save only
    // Context help: with a pop-up file (helpTopic, "::/popups/impexpdlg.txt")
    // of helpFile, F1 over a control of the dialog whose id (the common
    // file dialog's: kFileNameEditId, ...) is below kFirstNoHelpControlId
    // shows its pop-up text, the id as the help id; helpButton adds a Help
    // button, which shows its own (kHelpButtonId).
    std::string helpFile;
    std::string helpTopic;
    bool helpButton = false;
};

struct FileDialogResult {
    bool accepted = false;
    std::vector<std::string> paths;  // absolute paths, in the dialog's order
    int filterIndex = 0;             // the pair chosen at the end, counted from 0
};

// Folder picker: a caption and the folder it opens at.
struct FolderDialogRequest {
    QObject* owner = nullptr;
    std::string title;   // the caption shown
    std::string folder;  // initial folder, empty for the current one
};

struct FolderDialogResult {
    bool accepted = false;
    std::string path;  // the chosen folder, absolute
};

// A modal dialog the program built (a QDialog, handed over as its QObject).
// The Qt backend runs `exec`; the scripted backend answers instead.
struct DialogRequest {
    std::string name;  // the dialog's resource name or id, e.g. "IDD_ATTRIBUTES"
    QObject* dialog = nullptr;
    std::function<int()> exec;
};

// Help: a topic of a help file, or a context pop-up text at a screen point.
struct HelpRequest {
    QObject* owner = nullptr;
    bool popup = false;
    std::string file;   // help file path
    std::string topic;  // e.g. "::/html/working/dialogs/hotkeys.htm"
    int helpId = 0;     // pop-ups: the control's id
    std::string text;   // pop-ups: the text found for helpId (may be empty)
    POINT at{0, 0};     // pop-ups: screen point
};

// The services behind this header. Exactly one is current at a time.
class QL_API Backend {
public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    // A backend that is still current when destroyed uninstalls itself.
    virtual ~Backend();

    virtual int messageBox(const MessageRequest& request) = 0;
    virtual FileDialogResult fileDialog(const FileDialogRequest& request) = 0;
    virtual FolderDialogResult folderDialog(const FolderDialogRequest& request) = 0;
    // Opens a file with the program the desktop associates with it.
    virtual bool openWithDesktop(const std::string& path) = 0;
    virtual int runDialog(const DialogRequest& request) = 0;
    virtual void showHelp(const HelpRequest& request) = 0;
    // Whether a key (virtual-key code) or mouse button (VK_LBUTTON...) is down now.
    virtual bool keyDown(int virtualKey) = 0;
    // The application's main window, or null when there is none.
    virtual QObject* mainWindow() = 0;
    virtual void setWaitCursor(bool on) = 0;
    // Moves the screen pointer by (dx, dy) pixels.
    virtual void moveCursorBy(int dx, int dy) = 0;
};

// The current backend; never null (a scripted backend answering defaults stands
// in until one is set).
QL_API Backend& backend();
// Makes `b` current (null restores the stand-in) and returns the previous one.
QL_API Backend* setBackend(Backend* b);

// Sets a backend for the life of the scope, then restores the previous one.
class QL_API BackendScope {
public:
    explicit BackendScope(Backend* b);
    ~BackendScope();
    BackendScope(const BackendScope&) = delete;
    BackendScope& operator=(const BackendScope&) = delete;

private:
    Backend* previous_;
};

// The file a plug-in's import or export call is about.  While a scope is
// alive, a message box of an OK button alone (a refusal, or what an accepted
// file lost) whose text does not name the file's name gets a last line
// "File: " and the path, so that every refusal of a batch says which file it
// refused.  Scopes nest; the innermost names the file.
class QL_API MessageSubjectScope {
public:
    explicit MessageSubjectScope(std::string path);
    ~MessageSubjectScope();
    MessageSubjectScope(const MessageSubjectScope&) = delete;
    MessageSubjectScope& operator=(const MessageSubjectScope&) = delete;

private:
    std::string previous_;
};

// Shows a message box; returns the id of the button chosen (IDOK...IDNO).
QL_API int messageBox(QObject* owner, const char* text, const char* caption, unsigned style);
// The application's standard message box: caption kApplicationTitle, no owner.
QL_API int appMessageBox(const char* text, unsigned style = MB_OK);

QL_API FileDialogResult openFileDialog(const FileDialogRequest& request);
QL_API FileDialogResult saveFileDialog(const FileDialogRequest& request);
QL_API FolderDialogResult chooseFolder(const FolderDialogRequest& request);
QL_API bool openWithDesktop(const char* path);
QL_API int runDialog(const char* name, QObject* dialog, std::function<int()> exec);
QL_API QObject* mainWindow();
QL_API void beginWaitCursor();
QL_API void endWaitCursor();
// Moves the screen pointer by (dx, dy) pixels (snapping puts it on a vertex).
QL_API void moveCursorBy(int dx, int dy);

// What a style offers: the result ids of its buttons in order; the id the
// default button gives (MB_DEFBUTTONn, the first button when n is out of range);
// the id a close or Escape gives. Unknown button sets count as MB_OK.
QL_API std::vector<int> messageButtons(unsigned style);
QL_API int messageDefaultResult(unsigned style);
QL_API int messageEscapeResult(unsigned style);

}  // namespace platform
