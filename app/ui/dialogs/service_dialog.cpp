/*
 * Gives the service dialogs their shared behaviour: text conversion, control ids, translation, end
 * codes and F1 help. A derived constructor creates its controls, gives each an id and then calls
 * Translate, since both translation and help identify controls by that id. Closing without OK runs
 * through reject, which asks the virtual CancelCode for the result.
 */
#include "ui/dialogs/service_dialog.h"

#include <QCursor>
#include <QKeyEvent>

#include "core/startup/quillon_app.h"
#include "dravel_ui/control_ids.h"
#include "platform/help.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "ui/dialogs/qt_translation.h"

using qlm::CServiceDialog;

tDialogContext tDialogContext::FromApplication() {
    tDialogContext c;
    c.parent = qobject_cast<QWidget*>(platform::mainWindow());
    if (CQuillonApp* app = CQuillonApp::Instance()) {
        c.language = app->LanguageTable();
        c.helpFile = app->HelpFilePath();
    }
    return c;
}

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
QString ToQString(const char* text) { return text ? QString::fromUtf8(text) : QString(); }
std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

CServiceDialog::CServiceDialog(const tDialogContext& context, int templateId, const char* name, const char* popupTopic)
    : QDialog(context.parent), context_(context), name_(name ? name : ""), popupTopic_(popupTopic) {
    setObjectName(QString::number(templateId));
    setModal(true);
}

CServiceDialog::~CServiceDialog() = default;

QWidget* CServiceDialog::Control(int id) const { return FindControl(this, id); }

void CServiceDialog::SetId(QWidget* control, int id) { SetControlId(control, id); }

// The name "Material Selector" gives the branch "Quillon\Material Selector".
void CServiceDialog::Translate() { TranslateWidget(context_.language, this, "Quillon\\" + name_); }

int CServiceDialog::CancelCode() const { return IDCANCEL; }

// QDialog::reject would end with 0 whatever the dialog's own cancel code is.
void CServiceDialog::reject() { done(CancelCode()); }

bool CServiceDialog::OnHelp(int controlId, POINT at) {
    // The upper bound also keeps out static texts, whose shared id is 65535.
    if (!popupTopic_ || controlId < 0 || controlId >= platform::kFirstNoHelpControlId) return false;
    platform::showContextHelp(this, context_.helpFile, popupTopic_, controlId, at);
    return true;
}

void CServiceDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1) {
        QDialog::keyPressEvent(event);
        return;
    }
    bool ok = false;
    const QWidget* focus = focusWidget();
    // No focused widget, or one with a non-numeric name, leaves ok false, so OnHelp gets -1 and
    // shows nothing.
    const int id = focus ? focus->objectName().toInt(&ok) : -1;
    const QPoint at = QCursor::pos();
    OnHelp(ok ? id : -1, POINT{at.x(), at.y()});
    // Accepted even when no help was shown, so F1 does not travel on to the parent.
    event->accept();
}
