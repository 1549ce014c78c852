// The Qt backend's pieces, built but never shown (offscreen platform).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include "platform/help.h"
#include "platform/keys.h"
#include "platform/qt_backend.h"
#include "platform/scripted.h"
#include "support/qt_app.h"

namespace {

// Widgets may only be made once a QApplication exists, so every test here goes through this
// fixture, whose set-up runs once before the first of them.
class QtBackendTest : public ::testing::Test {
protected:
    // The application ends before the program's exit: the keyboard the
    // synthetic key events make does not outlive it.
    static void SetUpTestSuite() { qltest::EnsureQtApp(); }
};

// The line break and the angle brackets are there for the text checks: read as rich text, "<not
// html>" would vanish as an unknown tag.
platform::MessageRequest request(unsigned style) {
    platform::MessageRequest r;
    r.text = "Are you sure you want to replace texture?\n<not html>";
    r.caption = "Replacement confirmation";
    r.style = style;
    return r;
}

// Checks the translation from a style word to a box: one part of it picks the button set, one the
// icon and one the default button.
TEST_F(QtBackendTest, MessageBoxesGetTheStyleButtonsAndIcon) {
    struct Case {
        unsigned style;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton defaultButton;
    };
    // MB_DEFBUTTON2 counts in the order of the style's name: for Abort, Retry, Ignore it means
    // Retry, for Yes, No it means No. Without it the first button is the default.
    const Case cases[] = {
        {MB_OK, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok},
        {MB_OKCANCEL | MB_ICONHAND, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Critical, QMessageBox::Ok},
        {MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION | MB_DEFBUTTON2,
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Warning, QMessageBox::Retry},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Question, QMessageBox::Yes},
        {MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2, QMessageBox::Yes | QMessageBox::No, QMessageBox::Information,
         QMessageBox::No},
        {MB_RETRYCANCEL, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::NoIcon, QMessageBox::Retry},
    };
    for (const Case& c : cases) {
        // Adds the style to each failure message, since all rows share the same checks.
        SCOPED_TRACE(c.style);
        auto box = platform::buildMessageBox(request(c.style), nullptr);
        EXPECT_EQ(box->standardButtons(), c.buttons);
        EXPECT_EQ(box->icon(), c.icon);
        // Must stop the test when null, because the next line looks the button up.
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
        EXPECT_EQ(box->windowTitle(), "Replacement confirmation");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), QString::fromStdString(request(c.style).text));
    }
}

// A failure naming a long file (a name of 250 characters in a deep folder)
// wraps inside the path: no line is wider than the box, and the box fits
// the screen.  Short words are left as they are.
TEST_F(QtBackendTest, AMessageNamingALongPathWrapsWithinTheScreen) {
    // The two long names have 120 and 250 characters without a space, so wrapping at words alone
    // could not break them.
    platform::MessageRequest r;
    r.text = "The scene was not saved to \"/home/user/" + std::string(120, 'x') + "/" + std::string(250, 'y') +
             ".qlm\".\nFile name too long";
    r.style = MB_OK | MB_ICONEXCLAMATION;
    auto box = platform::buildMessageBox(r, nullptr);
    // The label gets its final size only once the box is shown and the pending layout events have
    // run; the widths read below depend on both steps.
    box->show();
    QApplication::processEvents();
    // Qt gives the text label of a message box this object name.
    const QLabel* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    // The minimum width of a wrapped label follows its widest piece that cannot be broken. Were it
    // larger than the label, a line would be cut off.
    EXPECT_LE(label->minimumSizeHint().width(), label->width());
    EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width());
    // The places to break are marked with zero-width spaces (U+200B). With those taken out, the
    // text must equal the request's, so nothing visible was added or lost.
    EXPECT_EQ(box->text().remove(QChar(0x200B)), QString::fromStdString(r.text));
    box->hide();
}

TEST_F(QtBackendTest, ClickedButtonGivesItsResultAndClosingTheEscapeResult) {
    // The box is never run: the result is read from the button last clicked, and a click works on
    // a hidden box too.
    auto box = platform::buildMessageBox(request(MB_YESNOCANCEL), nullptr);
    EXPECT_EQ(platform::messageBoxResult(*box, MB_YESNOCANCEL), IDCANCEL);  // closed without a click
    box->button(QMessageBox::No)->click();
    EXPECT_EQ(platform::messageBoxResult(*box, MB_YESNOCANCEL), IDNO);

    auto abort = platform::buildMessageBox(request(MB_ABORTRETRYIGNORE), nullptr);
    abort->button(QMessageBox::Ignore)->click();
    EXPECT_EQ(platform::messageBoxResult(*abort, MB_ABORTRETRYIGNORE), IDIGNORE);

    // Yes/No has no Cancel button, so No has to take the part of the escape button.
    auto yesno = platform::buildMessageBox(request(MB_YESNO), nullptr);
    ASSERT_NE(yesno->escapeButton(), nullptr);
    EXPECT_EQ(yesno->standardButton(qobject_cast<QAbstractButton*>(yesno->escapeButton())), QMessageBox::No);
}

TEST_F(QtBackendTest, FileDialogFiltersMapBackByIndex) {
    platform::FileDialogRequest r;
    r.filter = "All supported formats|*.geo;*.c3d|Midtown (*.geo)|*.geo|Rally (*.c3d)|*.c3d||";
    // The index counts from zero, so 1 is the "Midtown (*.geo)" entry.
    r.filterIndex = 1;
    r.multiSelect = true;
    r.title = "Import";
    QFileDialog dialog;
    // Qt asks for this option to be set before other properties of the dialog, so it comes ahead
    // of configureFileDialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    platform::configureFileDialog(dialog, r);
    EXPECT_EQ(dialog.nameFilters().size(), 3);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.windowTitle(), "Import");
    EXPECT_EQ(platform::fileDialogResult(dialog, r).filterIndex, 1);

    // Starting from 1, the selection moves to 2 and then to 0, so every step changes it and a
    // result that merely repeated the requested index would fail.
    for (int i : {2, 0}) {
        dialog.selectNameFilter(dialog.nameFilters().at(i));
        EXPECT_EQ(platform::fileDialogResult(dialog, r).filterIndex, i);
    }

    platform::FileDialogRequest save;
    save.save = true;
    save.overwritePrompt = true;
    save.defaultExtension = "qlm";
    // A single closing bar, unlike the double one in the open request above.
    save.filter = "Varnholt Modeler files (*.qlm)|*.qlm|";
    QFileDialog saveDialog;
    saveDialog.setOption(QFileDialog::DontUseNativeDialog, true);
    platform::configureFileDialog(saveDialog, save);
    EXPECT_EQ(saveDialog.acceptMode(), QFileDialog::AcceptSave);
    // The request and the Qt option have opposite senses: asking for the overwrite prompt means
    // DontConfirmOverwrite stays off.
    EXPECT_FALSE(saveDialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(saveDialog.defaultSuffix(), "qlm");
    // The request has no title, so the save dialog gets the default one.
    EXPECT_EQ(saveDialog.windowTitle(), "Save As");
}

// The Import and Export dialogs' help: F1 over a control gives the pop-up
// text of its common-dialog id from the pop-up file; the Export dialog's
// Help button its own; a control without an id gets none.
TEST_F(QtBackendTest, FileDialogHelpShowsThePopupOfTheControlWithTheFocus) {
    // Declared before the scope, so that the scope ends first and the backend outlives its use.
    platform::ScriptedBackend scripted;
    platform::BackendScope scope(&scripted);
    platform::FileDialogRequest r;
    r.save = true;
    r.filter = "Rally (*.c3d)|*.c3d||";
    r.helpFile = "/opt/quillon/Help/Quillon.chm";
    r.helpTopic = "::/popups/impexpdlg.txt";
    r.helpButton = true;
    QFileDialog dialog;
    platform::configureFileDialog(dialog, r);
    // The test did not set this option itself; configuring a dialog with help does. The controls
    // looked up below exist only in Qt's own dialog.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // sendEvent delivers the key at once, so the help request is already recorded when it returns.
    // The accepted flag tells whether the key was taken.
    const auto pressF1 = [](QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        return press.isAccepted();
    };
    // Qt's own file dialog gives its child widgets these object names.
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_TRUE(name && types);
    EXPECT_EQ(platform::fileDialogControlId(name), platform::kFileNameEditId);
    EXPECT_EQ(platform::fileDialogControlId(types), platform::kFileTypeListId);
    EXPECT_TRUE(pressF1(name));
    EXPECT_TRUE(pressF1(types));
    QPushButton* help = dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Help);
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_TRUE(pressF1(&dialog));  // the dialog itself has no id: taken, no help
    const std::vector<platform::HelpRequest>& shown = scripted.helpRequests();
    // Name box, type list and Help button make three; F1 on the dialog itself was accepted but
    // must not add a fourth.
    ASSERT_EQ(shown.size(), 3u);
    // In the order of the presses above, as the requests are recorded in turn.
    const int ids[] = {platform::kFileNameEditId, platform::kFileTypeListId, platform::kHelpButtonId};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(shown[i].popup);
        EXPECT_EQ(shown[i].file, r.helpFile);
        EXPECT_EQ(shown[i].topic, "::/popups/impexpdlg.txt");
        EXPECT_EQ(shown[i].helpId, ids[i]);
    }

    // Without a help topic a dialog has no Help button.
    platform::FileDialogRequest plain;
    plain.filter = r.filter;
    QFileDialog other;
    other.setOption(QFileDialog::DontUseNativeDialog, true);
    platform::configureFileDialog(other, plain);
    EXPECT_EQ(other.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Help), nullptr);
}

TEST_F(QtBackendTest, CursorsAreMadeFromTheirDescriptions) {
    platform::QtBackend qt;
    platform::BackendScope scope(&qt);
    EXPECT_EQ(platform::toQCursor(platform::arrowCursor()).shape(), Qt::ArrowCursor);
    EXPECT_EQ(platform::toQCursor(platform::standardCursor(platform::CursorShape::Cross)).shape(), Qt::CrossCursor);
    // A null handle gives the arrow rather than an invalid cursor.
    EXPECT_EQ(platform::toQCursor(nullptr).shape(), Qt::ArrowCursor);

    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QLCursor fromImage = platform::imageCursor(image, 3, 5);
    const QCursor c = platform::toQCursor(fromImage);
    EXPECT_EQ(c.shape(), Qt::BitmapCursor);
    EXPECT_EQ(c.hotSpot(), QPoint(3, 5));
    EXPECT_EQ(c.pixmap().size(), QSize(16, 16));

    // Encodes the same picture in memory, to follow the second way to a bitmap cursor: from a
    // file's bytes instead of from an image.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QCursor encoded =
        platform::toQCursor(platform::imageCursor(std::vector<uint8_t>(png.begin(), png.end()), 1, 2));
    EXPECT_EQ(encoded.shape(), Qt::BitmapCursor);
    EXPECT_EQ(encoded.hotSpot(), QPoint(1, 2));

    // Undecodable bytes fall back to the arrow.
    EXPECT_EQ(platform::toQCursor(platform::imageCursor({1, 2, 3}, 0, 0)).shape(), Qt::ArrowCursor);
}

// Follows the backend through its life: current once installed, replaced and put back, and no
// longer current after its owner is destroyed.
TEST_F(QtBackendTest, InstalledBackendServesAndUninstallsItself) {
    platform::Backend* before = &platform::backend();
    platform::Backend* installed = nullptr;
    {
        // The returned pointer owns the backend; leaving this block destroys it, which also
        // uninstalls it.
        auto qt = platform::installQtBackend();
        installed = qt.get();
        EXPECT_EQ(&platform::backend(), qt.get());
        EXPECT_FALSE(platform::isKeyDown(VK_LBUTTON));
        // No dialog opens here: the value the callable returns comes back unchanged as the result.
        EXPECT_EQ(platform::runDialog("IDD_X", nullptr, [] { return IDRETRY; }), IDRETRY);
        QWidget frame;
        qt->setMainWindow(&frame);
        EXPECT_EQ(platform::mainWindow(), &frame);
        // Begin and end must be paired, as the wait cursor is Qt's override cursor for the whole
        // application; after the matching end none may be left.
        platform::beginWaitCursor();
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        platform::endWaitCursor();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // setBackend returns the backend it replaces. The Qt backend is then put back, so that it
        // is the current one when the block ends.
        platform::Backend* previous = platform::setBackend(before);
        EXPECT_EQ(previous, qt.get());
        platform::setBackend(qt.get());
    }
    // The object is gone by now, so its address is only compared, not followed.
    EXPECT_NE(&platform::backend(), installed);  // the stand-in answers again
}

}  // namespace
