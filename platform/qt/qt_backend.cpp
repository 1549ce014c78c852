/*
 * Turns prompt requests into Qt dialogs and Qt's answers back into ids, paths and filter indices.
 * Message boxes and file dialogs run in three steps, build or configure, exec, then read the
 * result; the first and last are free functions that must be given the same style or request,
 * because the result is found by working out the same buttons or filters again. The backend itself
 * keeps the main window, the cursors made so far and the count of wait cursors it has pushed.
 * Cursor handles go through toQCursor to that store when this backend is current, and makeQCursor
 * does the drawing.
 */
#include "platform/qt_backend.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QToolTip>
#include <QUrl>
#include "platform/filefilter.h"
#include "platform/help.h"
#include "platform/keys.h"

namespace platform {

// file_dialog_help.cpp: F1 and the Help button of a dialog whose request
// asks for help.
void addFileDialogHelp(QFileDialog& dialog, const FileDialogRequest& request);

namespace {

// A null owner, or one that is no widget, gives null, and the prompt then has no parent.
QWidget* widgetOf(QObject* owner) { return qobject_cast<QWidget*>(owner); }

// Used in both directions: buildMessageBox turns ids into buttons, and messageBoxResult searches
// for the id whose button was clicked. That search needs each id to keep a button of its own.
QMessageBox::StandardButton qtButton(int id) {
    switch (id) {
        case IDOK: return QMessageBox::Ok;
        case IDCANCEL: return QMessageBox::Cancel;
        case IDABORT: return QMessageBox::Abort;
        case IDRETRY: return QMessageBox::Retry;
        case IDIGNORE: return QMessageBox::Ignore;
        case IDYES: return QMessageBox::Yes;
        case IDNO: return QMessageBox::No;
        default: return QMessageBox::NoButton;
    }
}

// The mask drops the button and default-button bits, which share the style word with the icon.
QMessageBox::Icon qtIcon(unsigned style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONHAND: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONASTERISK: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// Qt names the diagonals by slash: SizeFDiagCursor runs from top left to bottom right,
// SizeBDiagCursor from bottom left to top right. Image has no case here, as makeQCursor handles it
// before calling.
Qt::CursorShape qtShape(CursorShape shape) {
    switch (shape) {
        case CursorShape::IBeam: return Qt::IBeamCursor;
        case CursorShape::Wait: return Qt::WaitCursor;
        case CursorShape::Cross: return Qt::CrossCursor;
        case CursorShape::UpArrow: return Qt::UpArrowCursor;
        case CursorShape::SizeNWSE: return Qt::SizeFDiagCursor;
        case CursorShape::SizeNESW: return Qt::SizeBDiagCursor;
        case CursorShape::SizeWE: return Qt::SizeHorCursor;
        case CursorShape::SizeNS: return Qt::SizeVerCursor;
        case CursorShape::SizeAll: return Qt::SizeAllCursor;
        case CursorShape::No: return Qt::ForbiddenCursor;
        case CursorShape::Hand: return Qt::PointingHandCursor;
        case CursorShape::AppStarting: return Qt::BusyCursor;
        case CursorShape::Help: return Qt::WhatsThisCursor;
        default: return Qt::ArrowCursor;
    }
}

QString localPath(const std::string& path) { return QString::fromStdString(helpFileSystemPath(path)); }

// A box's text with places to break inside words too long for a line (a
// long file name or path): a zero-width space after each separator of such
// a word, and after every `kLongWord` characters of it that hold none, so
// that the box wraps it within the screen.
constexpr int kLongWord = 40;

// Each pass copies one word and the white space after it, so line breaks in the text survive. A
// word of up to 40 characters is copied unchanged; one of 100 without separators gets breaks after
// characters 40 and 80. The result can hold characters the request did not, so the box's text need
// not equal the request's.
QString wrappable(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace()) ++end;
        const QStringView word = QStringView(text).mid(start, end - start);
        if (word.size() <= kLongWord) {
            out += word;
        } else {
            int run = 0;
            for (const QChar c : word) {
                out += c;
                const bool separator = c == u'/' || c == u'\\' || c == u'_' || c == u'-' || c == u'.';
                // A separator restarts the count as well, so the 40 characters are counted from
                // the last break and not from the start of the word.
                if (separator || ++run >= kLongWord) {
                    out += QChar(0x200B);
                    run = 0;
                }
            }
        }
        while (end < text.size() && text[end].isSpace()) out += text[end++];
        start = end;
    }
    return out;
}

}  // namespace

QtBackend::QtBackend() = default;

// Override cursors are a stack of the whole application, so the ones still pushed here would
// outlive the backend and leave the wait cursor showing. Each call lowers `waitDepth_`, which ends
// the loop.
QtBackend::~QtBackend() {
    while (waitDepth_ > 0) setWaitCursor(false);
}

// The pointer is a QPointer: it turns null when the window is destroyed, and mainWindow() then
// searches again.
void QtBackend::setMainWindow(QWidget* window) { mainWindow_ = window; }

// Blocks until the box closes. The value of exec() is not used; the button is read from the box
// afterwards, so the box must still exist then.
int QtBackend::messageBox(const MessageRequest& request) {
    QWidget* parent = widgetOf(request.owner);
    std::unique_ptr<QMessageBox> box = buildMessageBox(request, parent);
    box->exec();
    return messageBoxResult(*box, request.style);
}

FileDialogResult QtBackend::fileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(widgetOf(request.owner));
    configureFileDialog(dialog, request);
    // A cancelled dialog gives the default result: not accepted, no paths, filter index 0 whatever
    // the request asked for.
    if (dialog.exec() != QDialog::Accepted) return {};
    return fileDialogResult(dialog, request);
}

FolderDialogResult QtBackend::folderDialog(const FolderDialogRequest& request) {
    const QString chosen = QFileDialog::getExistingDirectory(
        widgetOf(request.owner), QString::fromStdString(request.title), QString::fromStdString(request.folder));
    if (chosen.isEmpty()) return {};
    return {true, QFileInfo(chosen).absoluteFilePath().toStdString()};
}

bool QtBackend::openWithDesktop(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(localPath(path)));
}

// A request without a function to run counts as cancelled.
int QtBackend::runDialog(const DialogRequest& request) { return request.exec ? request.exec() : IDCANCEL; }

// A pop-up is shown as a tool tip at the given point, and one with empty text shows nothing. A
// topic request first checks that the help file can be used, then hands the file to the desktop;
// either failure is told in a message box.
void QtBackend::showHelp(const HelpRequest& request) {
    if (request.popup) {
        if (!request.text.empty())
            QToolTip::showText(QPoint(request.at.x, request.at.y), QString::fromStdString(request.text),
                               widgetOf(request.owner));
        return;
    }
    const QString file = localPath(request.file);
    // A missing help file is said, not passed over in silence.
    const std::string unavailable = helpUnavailableText(request.file);
    if (!unavailable.empty()) {
        QMessageBox::information(widgetOf(request.owner), QString::fromLatin1(kHelpUnavailableCaption),
                                 QString::fromStdString(unavailable));
        return;
    }
    // No program for the file: say so rather than nothing happening.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        QMessageBox::information(widgetOf(request.owner), QString::fromLatin1(kApplicationTitle),
                                 QString("No program is set up to open the help file \"%1\".").arg(file));
}

bool QtBackend::keyDown(int virtualKey) {
    // The modifiers are asked of the system at this moment, while the mouse buttons are those
    // known from the events Qt has handled so far.
    return keyDownFromState(virtualKey, QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
}

QObject* QtBackend::mainWindow() {
    if (mainWindow_) return mainWindow_.data();
    // Listing the top-level widgets goes over every widget; the window
    // found is kept (until it goes) for the many asks of the start-up.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w)) {
            mainWindow_ = w;
            return w;
        }
    return nullptr;
}

void QtBackend::moveCursorBy(int dx, int dy) {
    // A move by nothing leaves the pointer alone instead of setting it to the place it already
    // has.
    if (dx || dy) QCursor::setPos(QCursor::pos() + QPoint(dx, dy));
}

// Calls nest: after on, on, off the depth is 1 and the wait cursor still shows. An off without an
// on is ignored, since restoring then would take away an override cursor pushed by other code.
void QtBackend::setWaitCursor(bool on) {
    if (on) {
        ++waitDepth_;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (waitDepth_ > 0) {
        --waitDepth_;
        QGuiApplication::restoreOverrideCursor();
    }
}

QCursor QtBackend::cursor(QLCursor handle) {
    auto it = cursors_.find(handle);
    if (it != cursors_.end()) return it.value();
    const CursorDescription* d = cursorDescription(handle);
    const QCursor made = d ? makeQCursor(*d) : QCursor(Qt::ArrowCursor);
    // Only known handles are kept. An arrow stored for an unknown handle would go on being
    // returned even if the handle gained a description later.
    if (d) cursors_.insert(handle, made);
    return made;
}

// The caller owns the backend, while setBackend gets a bare pointer. Dropping the returned value
// uninstalls the backend at once, so it has to be held as long as prompts are wanted.
std::unique_ptr<QtBackend> installQtBackend() {
    auto backend = std::make_unique<QtBackend>();
    setBackend(backend.get());
    return backend;
}

// The caller owns the box although it may have a parent; it must be released before the parent
// goes, because a Qt parent deletes its children.
std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest& request, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QString::fromStdString(request.caption));
    // Plain text keeps file names or messages with "<" or "&" from being read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(wrappable(QString::fromStdString(request.text)));
    box->setIcon(qtIcon(request.style));
    // The buttons come first: the default and escape buttons below are looked up among those the
    // box already has.
    for (int id : messageButtons(request.style)) box->addButton(qtButton(id));
    box->setDefaultButton(qtButton(messageDefaultResult(request.style)));
    box->setEscapeButton(box->button(qtButton(messageEscapeResult(request.style))));
    return box;
}

// Closing the box without a click leaves no clicked button, so no id matches and the style's
// escape result is returned. `style` must be the one the box was built with.
int messageBoxResult(const QMessageBox& box, unsigned style) {
    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton which = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    for (int id : messageButtons(style))
        if (qtButton(id) == which) return id;
    return messageEscapeResult(style);
}

void configureFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    // Help needs Qt's own dialog, before anything is set on it.
    if (!request.helpTopic.empty() || request.helpButton) dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else
        dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setWindowTitle(!request.title.empty() ? QString::fromStdString(request.title)
                          : request.save         ? QStringLiteral("Save As")
                                                 : QStringLiteral("Open"));
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    // The option is a negative one: it is switched off, so that Qt asks before overwriting, only
    // for a save with overwritePrompt, and on in every other case.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.save && request.overwritePrompt));
    const QStringList filters = qtNameFilters(parseFileFilter(request.filter));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An index outside the list falls back to the first filter; with three filters, both 3 and
        // -1 select filter 0.
        const int index = request.filterIndex >= 0 && request.filterIndex < filters.size() ? request.filterIndex : 0;
        dialog.selectNameFilter(filters.at(index));
    }
    // The folder is set before the file name, because a relative name is taken within the dialog's
    // folder, and a name with a full path moves the dialog to its own folder.
    if (!request.folder.empty()) dialog.setDirectory(localPath(request.folder));
    if (!request.fileName.empty()) dialog.selectFile(localPath(request.fileName));
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    // This comes last because setting the accept mode rebuilds the button box's standard buttons
    // and would drop a Help button added earlier.
    addFileDialogHelp(dialog, request);
}

// Meant for a dialog that was accepted: `accepted` is set without asking the dialog.
FileDialogResult fileDialogResult(const QFileDialog& dialog, const FileDialogRequest& request) {
    FileDialogResult result;
    result.accepted = true;
    for (const QString& path : dialog.selectedFiles())
        result.paths.push_back(QFileInfo(path).absoluteFilePath().toStdString());
    // With the filter details hidden the dialog names the chosen filter by its
    // description only; a native dialog may give the whole name filter.
    const std::vector<FileFilter> filters = parseFileFilter(request.filter);
    const QString chosen = dialog.selectedNameFilter();
    // The requested index stands when no filter matches the chosen name, for example when the
    // request has no filters. Among filters with equal descriptions the first match wins.
    result.filterIndex = request.filterIndex;
    for (size_t i = 0; i < filters.size(); ++i) {
        if (chosen == qtNameFilter(filters[i]) || chosen == QString::fromStdString(filters[i].description).trimmed()) {
            result.filterIndex = static_cast<int>(i);
            break;
        }
    }
    return result;
}

// The Qt backend keeps the cursors it makes; under another backend, such as the scripted one, a
// new cursor is built on each call.
QCursor toQCursor(QLCursor handle) {
    if (auto* qt = dynamic_cast<QtBackend*>(&backend())) return qt->cursor(handle);
    const CursorDescription* d = cursorDescription(handle);
    return d ? makeQCursor(*d) : QCursor(Qt::ArrowCursor);
}

// Raw pixels are preferred to encoded image data when both are present. An image that cannot be
// decoded, or has no size, gives the arrow.
QCursor makeQCursor(const CursorDescription& d) {
    if (d.shape != CursorShape::Image) return QCursor(qtShape(d.shape));
    QImage image;
    if (!d.argb.empty()) {
        image = QImage(d.width, d.height, QImage::Format_ARGB32);
        // The pixels lie row by row from the top: with a width of 32, the pixel at x 5, y 2 is
        // element 2 * 32 + 5 = 69. `argb` must hold at least width times height values.
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
                image.setPixel(x, y,
                               d.argb[static_cast<size_t>(y) * static_cast<size_t>(d.width) + static_cast<size_t>(x)]);
    } else {
        image.loadFromData(d.encoded.data(), static_cast<int>(d.encoded.size()));
    }
    if (image.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(image), d.hotX, d.hotY);
}

// A null image gives a null handle, which toQCursor shows as the arrow. The pixels are gathered
// row by row, the order in which makeQCursor reads them.
QLCursor imageCursor(const QImage& image, int hotX, int hotY) {
    if (image.isNull()) return nullptr;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(argb.width()) * static_cast<size_t>(argb.height()));
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) pixels.push_back(argb.pixel(x, y));
    return pixelCursor(argb.width(), argb.height(), pixels.data(), hotX, hotY);
}

}  // namespace platform
