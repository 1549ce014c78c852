/*
 * Opens pop-up help for a page's controls, taking the control's id from its object name.
 */
#include "ui/pages/page_help.h"

#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

#include "platform/help.h"

bool ShowPageHelp(QWidget* page, const std::string& helpFile, const char* popupTopic, int controlId, POINT at) {
    if (!popupTopic || controlId < 0 || controlId >= platform::kFirstNoHelpControlId) return false;
    platform::showContextHelp(page, helpFile, popupTopic, controlId, at);
    return true;
}

bool PageHelpKey(QWidget* page, QKeyEvent* event, const std::string& helpFile, const char* popupTopic) {
    if (event->key() != Qt::Key_F1) return false;
    bool ok = false;
    const QWidget* focus = page->focusWidget();
    const int id = focus ? focus->objectName().toInt(&ok) : -1;
    const QPoint at = QCursor::pos();
    // A missing focus or a name that is not a number becomes id -1, which ShowPageHelp turns down;
    // F1 is consumed all the same.
    ShowPageHelp(page, helpFile, popupTopic, ok ? id : -1, POINT{at.x(), at.y()});
    event->accept();
    return true;
}
