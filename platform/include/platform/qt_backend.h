// The Qt Widgets backend (libplatform_qt): message boxes, file dialogs, desktop
// services, help, key state and cursors for the running program.
#pragma once
#include <QCursor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include "platform/cursor.h"
#include "platform/prompt.h"

class QFileDialog;
class QMessageBox;

namespace platform {

class QL_API QtBackend : public Backend {
public:
    QtBackend();
    ~QtBackend() override;

    // The window that owns prompts without an owner and that plug-ins get as
    // the main window; unset, the first top-level QMainWindow is used.
    void setMainWindow(QWidget* window);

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

    // The cursor for a handle, made once and kept.
    QCursor cursor(QLCursor handle);

private:
    QPointer<QWidget> mainWindow_;
    QHash<QLCursor, QCursor> cursors_;
    int waitDepth_ = 0;
};

// Creates the Qt backend and makes it current; it uninstalls itself when
// destroyed. Call after the QApplication exists, keep it until before it ends.
QL_API std::unique_ptr<QtBackend> installQtBackend();

// The pieces of the backend, apart so they can be checked without showing anything.
// A message box with the style's buttons, icon, default and escape buttons.
QL_API std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest& request, QWidget* parent);
// The result id for the button clicked in such a box (none: the escape result).
QL_API int messageBoxResult(const QMessageBox& box, unsigned style);
// With a help topic or a Help button the dialog is Qt's own (a native one
// offers neither) and answers F1 and the button with pop-up help.
QL_API void configureFileDialog(QFileDialog& dialog, const FileDialogRequest& request);
// The common file dialog's id of a control of Qt's file dialog (or of the
// control it is part of): kFileNameEditId, kFileOkId, ...; 0 for a control
// that has none.
QL_API int fileDialogControlId(const QWidget* control);
QL_API FileDialogResult fileDialogResult(const QFileDialog& dialog, const FileDialogRequest& request);

// The Qt cursor for a handle (arrow for null or unknown handles).
QL_API QCursor toQCursor(QLCursor handle);
QL_API QCursor makeQCursor(const CursorDescription& description);
// A cursor handle from an image and its hotspot.
QL_API QLCursor imageCursor(const QImage& image, int hotX, int hotY);

}  // namespace platform
