/*
 * Puts a label or button, a value display and two arrows over a CNumericBarModel. Arrow and button
 * clicks go to the model, not straight to the other controls; when its state changes the model
 * calls its changed hook, and ShowModel copies the whole state back to the controls. Values set by
 * code take the same way, so the display has one source.
 */
#include "ui/numericbar/numeric_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "dravel_ui/dialog_units.h"
#include "ui/dialogs/dialog_units.h"

using qlm::CUpDownControl;

namespace {

constexpr QSize kBarSize = StandardDialogUnits(74, 16);

QString Text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

CUpDownControl::CUpDownControl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFixedSize(ScaleDialogSize(QSize(14, 11), DialogFontScale()));
        // Holding an arrow down repeats clicked, so each repeat is one more step.
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(down_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

CNumericBar::CNumericBar(QWidget* frame, int number)
    : CRollUpBar(frame, IDD_NUMERIC_BAR, QStringLiteral("Numeric Bar #") + QString::number(number),
                 ScaleDialogSize(kBarSize, DialogFontScale())),
      number_(number) {
    setObjectName(windowTitle());
    QWidget* area = Content();
    const QPointF scale = DialogFontScale();
    label_ = new QLabel(area);
    label_->setObjectName(QString::number(IDC_BAR_LABEL));
    label_->setGeometry(ScaleDialogRect(QRect(2, 4, 62, 18), scale));
    button_ = new QPushButton(area);
    button_->setObjectName(QString::number(IDC_BAR_BUTTON));
    // Lies over the label's place; the model shows just one of the two at a time.
    button_->setGeometry(ScaleDialogRect(QRect(2, 2, 62, 22), scale));
    valueDisplay_ = new QLabel(QStringLiteral("0"), area);
    valueDisplay_->setObjectName(QString::number(IDC_BAR_VALUE));
    valueDisplay_->setGeometry(ScaleDialogRect(QRect(66, 3, 28, 20), scale));
    valueDisplay_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueDisplay_->setFrameShape(QFrame::StyledPanel);
    spin_ = new CUpDownControl(area);
    spin_->setObjectName(QString::number(IDC_BAR_SPIN));
    spin_->setGeometry(ScaleDialogRect(QRect(95, 2, 14, 22), scale));

    connect(spin_, &CUpDownControl::stepped, this, [this](int delta) { model_.StepSpin(delta); });
    connect(button_, &QPushButton::clicked, this, [this] { model_.PressButton(); });
    // Hooked up after the controls exist, because ShowModel touches each of them. The model's
    // constructor ran before the hook was set, so the first state is shown by the call below.
    model_.changed = [this] { ShowModel(); };
    ShowModel();
}

// The hook captures this bar, so it is cleared before the members and the base class go.
CNumericBar::~CNumericBar() { model_.changed = nullptr; }

void CNumericBar::ShowModel() {
    label_->setText(Text(model_.LabelText()));
    button_->setText(Text(model_.ButtonText()));
    label_->setVisible(model_.LabelShown());
    button_->setVisible(model_.ButtonShown());
    valueDisplay_->setText(Text(model_.ValueText()));
    const bool on = model_.Enabled();
    valueDisplay_->setEnabled(on);
    spin_->setEnabled(on);
    button_->setEnabled(on);
}
