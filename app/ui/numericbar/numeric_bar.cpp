#include "ui/numericbar/numeric_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "dravel_ui/dialog_units.h"

namespace {

constexpr QSize kBarSize = DialogUnits(74, 16);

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
        b->setFixedSize(14, 11);
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(down_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

CNumericBar::CNumericBar(QWidget* frame, int number)
    : CRollUpBar(frame, IDD_NUMERIC_BAR, QStringLiteral("Numeric Bar #") + QString::number(number), kBarSize),
      number_(number) {
    setObjectName(windowTitle());
    QWidget* area = Content();
    label_ = new QLabel(area);
    label_->setObjectName(QString::number(IDC_BAR_LABEL));
    label_->setGeometry(2, 4, 62, 18);
    button_ = new QPushButton(area);
    button_->setObjectName(QString::number(IDC_BAR_BUTTON));
    button_->setGeometry(2, 2, 62, 22);
    valueDisplay_ = new QLabel(QStringLiteral("0"), area);
    valueDisplay_->setObjectName(QString::number(IDC_BAR_VALUE));
    valueDisplay_->setGeometry(66, 3, 28, 20);
    valueDisplay_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueDisplay_->setFrameShape(QFrame::StyledPanel);
    spin_ = new CUpDownControl(area);
    spin_->setObjectName(QString::number(IDC_BAR_SPIN));
    spin_->setGeometry(95, 2, 14, 22);

    connect(spin_, &CUpDownControl::stepped, this, [this](int delta) { model_.StepSpin(delta); });
    connect(button_, &QPushButton::clicked, this, [this] { model_.PressButton(); });
    model_.changed = [this] { ShowModel(); };
    ShowModel();
}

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
