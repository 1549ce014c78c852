// Context help in Qt's file dialog: F1 over a control shows the pop-up text
// of its common-dialog id, the Help button its own.
#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <utility>

#include "platform/help.h"
#include "platform/qt_backend.h"

namespace platform {
namespace {

// The widgets of Qt's file dialog (by their object names) and the ids of
// the common dialog's controls they stand for.
constexpr std::pair<const char*, int> kControlIds[] = {
    {"fileNameEdit", kFileNameEditId},   {"fileTypeCombo", kFileTypeListId}, {"lookInCombo", kFolderListId},
    {"listView", kFileListId},           {"treeView", kFileListId},          {"fileNameLabel", kFileNameLabelId},
    {"fileTypeLabel", kFileTypeLabelId}, {"lookInLabel", kFolderLabelId},
};

// Finds the id by the button's role in its QDialogButtonBox, so Open and Save, both of the accept
// role, give kFileOkId alike. A button whose direct parent is no button box, such as a tool
// button, gives 0, and the caller goes on to match object names.
int ButtonId(const QAbstractButton* button) {
    const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget());
    if (!box) return 0;
    switch (box->buttonRole(const_cast<QAbstractButton*>(button))) {
        case QDialogButtonBox::AcceptRole: return kFileOkId;
        case QDialogButtonBox::RejectRole: return kFileCancelId;
        case QDialogButtonBox::HelpRole: return kHelpButtonId;
        default: return 0;
    }
}

// Watches the dialog and its controls for F1, which it always takes.
class FileDialogHelp : public QObject {
public:
    // Being a child of the dialog, the filter is deleted with it, so `dialog_` does not dangle. It
    // reaches just the widgets that exist now; a control added later is not watched, which is why
    // the Help button is added before this is built.
    FileDialogHelp(QFileDialog& dialog, std::string file, std::string topic)
        : QObject(&dialog), dialog_(dialog), file_(std::move(file)), topic_(std::move(topic)) {
        dialog.installEventFilter(this);
        for (QWidget* w : dialog.findChildren<QWidget*>()) w->installEventFilter(this);
    }

    // Ids outside 1 to kFirstNoHelpControlId - 1, and a request without a topic, show nothing;
    // callers pass 0 for a control without help.
    void Show(int id, QPoint at) const {
        if (id <= 0 || id >= kFirstNoHelpControlId || topic_.empty()) return;
        showContextHelp(&dialog_, file_, topic_, id, POINT{at.x(), at.y()});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return QObject::eventFilter(watched, event);
        event->accept();
        // Accepting the override makes Qt send F1 as a plain key press instead of firing a
        // shortcut bound to it.
        if (event->type() == QEvent::ShortcutOverride) return false;  // the press follows
        QWidget* focus = QApplication::focusWidget();
        // With the focus nowhere or outside the dialog, the widget that got the event stands in.
        // If that is no widget the cast gives null, whose id is 0, and nothing is shown.
        if (!focus || !dialog_.isAncestorOf(focus)) focus = qobject_cast<QWidget*>(watched);
        Show(fileDialogControlId(focus), QCursor::pos());
        // Taking the press keeps it from passing on to the parents, whose filters would show the
        // help again.
        return true;
    }

private:
    QFileDialog& dialog_;
    std::string file_;
    std::string topic_;
};

}  // namespace

// Climbs from the control to the file dialog and takes the first id met, so the viewport inside
// "listView" gives kFileListId. The climb stops at the dialog itself, which has no id; null gives
// 0 too.
int fileDialogControlId(const QWidget* control) {
    for (const QWidget* w = control; w && !qobject_cast<const QFileDialog*>(w); w = w->parentWidget()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            if (const int id = ButtonId(button)) return id;
        const QString name = w->objectName();
        for (const auto& [widget, id] : kControlIds)
            if (name == QLatin1String(widget)) return id;
    }
    return 0;
}

void addFileDialogHelp(QFileDialog& dialog, const FileDialogRequest& request) {
    if (request.helpTopic.empty() && !request.helpButton) return;
    // Qt's own widgets, the button box among them, are there to be found only once the native
    // dialog is ruled out.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (request.helpButton && buttons) buttons->addButton(QDialogButtonBox::Help);
    auto* help = new FileDialogHelp(dialog, request.helpFile, request.helpTopic);
    if (request.helpButton && buttons)
        QObject::connect(buttons, &QDialogButtonBox::helpRequested, help, [help, buttons] {
            // The pop-up goes to the button's centre, not the pointer, since the button can also
            // be pressed from the keyboard.
            QPushButton* button = buttons->button(QDialogButtonBox::Help);
            help->Show(kHelpButtonId, button ? button->mapToGlobal(button->rect().center()) : QCursor::pos());
        });
}

}  // namespace platform
