#include "dravel_ui/rollup_bar.h"

#include "dravel_ui/control_ids.h"

namespace {

// The title bar of a bar sitting in the host's container: nothing at all.
// A plain widget has no size hint (-1, -1), which the dock's layout would
// count as a title of height -1.
class CNoTitleBar : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {0, 0}; }
    QSize minimumSizeHint() const override { return {0, 0}; }
};

}  // namespace

CRollUpBar::CRollUpBar(QWidget* parent, int barId, const QString& title, QSize contentSize)
    : CRollUpBar(parent, barId, title, new QWidget, contentSize) {}

CRollUpBar::CRollUpBar(QWidget* parent, int barId, const QString& title, QWidget* content, QSize contentSize)
    : QDockWidget(parent), barId_(barId), content_(content) {
    Setup(title, contentSize);
}

CRollUpBar::~CRollUpBar() = default;

void CRollUpBar::Setup(const QString& title, QSize contentSize) {
    setWindowTitle(title);
    SetControlId(content_, barId_);
    content_->setFixedSize(contentSize);
    setWidget(content_);
}

QWidget* CRollUpBar::Control(int id) const { return FindControl(content_, id); }

void CRollUpBar::ToggleDocking() { setFloating(!isFloating()); }

void CRollUpBar::SitInContainer() {
    setTitleBarWidget(new CNoTitleBar(this));
    setFeatures(QDockWidget::NoDockWidgetFeatures);
}
