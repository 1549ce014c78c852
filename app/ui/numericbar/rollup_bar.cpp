/*
 * Puts a fixed-size content widget into a dock widget and finds the controls inside it by their
 * numeric id, kept as the Qt object name.
 */
#include "ui/numericbar/rollup_bar.h"

CRollUpBar::CRollUpBar(QWidget* parent, int barId, const QString& title, QSize contentSize)
    : CRollUpBar(parent, barId, title, new QWidget, contentSize) {}

CRollUpBar::CRollUpBar(QWidget* parent, int barId, const QString& title, QWidget* content, QSize contentSize)
    : QDockWidget(parent), barId_(barId), content_(content) {
    Setup(title, contentSize);
}

CRollUpBar::~CRollUpBar() = default;

void CRollUpBar::Setup(const QString& title, QSize contentSize) {
    setWindowTitle(title);
    content_->setObjectName(QString::number(barId_));
    content_->setFixedSize(contentSize);
    // setWidget makes the dock the content's parent, so the content is deleted with it.
    setWidget(content_);
}

QWidget* CRollUpBar::Control(int id) const {
    const QString name = QString::number(id);
    // The search covers nested children too.
    for (QWidget* w : content_->findChildren<QWidget*>(name)) return w;
    return nullptr;
}

void CRollUpBar::ToggleDocking() { setFloating(!isFloating()); }
