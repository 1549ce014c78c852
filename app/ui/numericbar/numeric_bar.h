// CNumericBar: one of the frame's three numeric input bars ("Numeric Bar #n"),
// a roll-up bar over CNumericBarModel.
//
// Controls (object names = resource ids): static 1139 (the value), the
// up/down control 1194, static 1181 (the label) and push button 3 (the label
// in button mode).  Every change of the model is shown at once.
#pragma once
#include <QWidget>

#include "dravel_ui/rollup_bar.h"
#include "ui/numericbar/numeric_bar_model.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace qlm {

// Up/down arrows: each click moves the position by one within the range.
class CUpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit CUpDownControl(QWidget* parent);
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    void stepped(int delta);

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace qlm

class CNumericBar : public CRollUpBar {
    Q_OBJECT
public:
    // Creation: window text "Numeric Bar #" + number, label on the static,
    // value 0, disabled.
    CNumericBar(QWidget* frame, int number);
    ~CNumericBar() override;

    int Number() const { return number_; }
    qlm::CNumericBarModel& Model() { return model_; }
    const qlm::CNumericBarModel& Model() const { return model_; }

    void SetLabel(const char* text) { model_.SetLabel(text); }
    void SetValue(int v) { model_.SetValue(v); }
    void SetLabelOnButton(int flag) { model_.SetLabelOnButton(flag); }
    void Enable(int flag) { model_.Enable(flag); }
    int Value() const { return model_.Value(); }

    QLabel* ValueDisplay() const { return valueDisplay_; }
    qlm::CUpDownControl* Spin() const { return spin_; }
    QLabel* Label() const { return label_; }
    QPushButton* Button() const { return button_; }

private:
    void ShowModel();

    int number_;
    qlm::CNumericBarModel model_;
    QLabel* valueDisplay_;
    qlm::CUpDownControl* spin_;
    QLabel* label_;
    QPushButton* button_;
};
