/*
 * Holds the bar's value, label and enabled state, and reports changes through the changed hook.
 */
#include "ui/numericbar/numeric_bar_model.h"

#include <algorithm>

#include "dravel/textfile.h"

using qlm::CNumericBarModel;

namespace {
int ToSpinRange(int v) { return std::clamp(v, NUMERIC_BAR_SPIN_MIN, NUMERIC_BAR_SPIN_MAX); }
}  // namespace

CNumericBarModel::CNumericBarModel() {
    SetLabelOnButton(0);
    SetValue(0);
    // Comes last because SetValue enables the bar; disabling also writes the N/A label.
    Enable(0);
}

void CNumericBarModel::SetLabel(const char* text) {
    std::string& target = buttonMode_ ? buttonText_ : labelText_;
    target = text ? text : NUMERIC_BAR_NA_TEXT;
    Changed();
}

void CNumericBarModel::SetValue(int v) {
    // SetValue(250) keeps 250 as the value but puts the arrows at 100, so a step down then gives
    // 99.
    spinPosition_ = ToSpinRange(v);
    value_ = v;
    Enable(1);
}

void CNumericBarModel::SetLabelOnButton(int flag) {
    buttonMode_ = flag;
    Changed();
}

void CNumericBarModel::Enable(int flag) {
    enabled_ = flag != 0;
    // SetLabel reports the change itself, so the hook runs once either way.
    if (!enabled_)
        SetLabel(nullptr);
    else
        Changed();
}

void CNumericBarModel::OnSpin(int position) {
    spinPosition_ = ToSpinRange(position);
    value_ = spinPosition_;
    Changed();
}

void CNumericBarModel::StepSpin(int delta) {
    if (!enabled_) return;
    OnSpin(spinPosition_ + delta);
}

void CNumericBarModel::PressButton() {
    if (enabled_ && buttonAction) buttonAction();
}

std::string CNumericBarModel::ValueText() const { return Int2String(value_); }

void CNumericBarModel::Changed() {
    if (changed) changed();
}
