// The state of one numeric input bar, without its widgets.
//
// A bar shows a label (on static 1181, or on push button 3 in button mode),
// the value (static 1139) with up/down arrows (1194, range -100..100) and is
// disabled, with the label " <N/A>", while no tool uses it.  Tools read
// `Value()`; the arrows write it; a value set from outside the arrows' range
// is kept as it is (the arrows stop at the range).
//
// The push button acts through `buttonAction`: the frame sets it to a call
// that hands the active editing view's tool a click directly (see
// bar_click.h); with no action set the button does nothing.
#pragma once
#include <functional>
#include <string>

// Resource ids of the bar's dialog (205) and controls.
constexpr int IDD_NUMERIC_BAR = 205;
constexpr int IDC_BAR_VALUE = 1139;
constexpr int IDC_BAR_SPIN = 1194;
constexpr int IDC_BAR_LABEL = 1181;
constexpr int IDC_BAR_BUTTON = 3;
constexpr int NUMERIC_BAR_SPIN_MIN = -100;
constexpr int NUMERIC_BAR_SPIN_MAX = 100;
// The label of a bar no tool uses.
constexpr const char* NUMERIC_BAR_NA_TEXT = " <N/A>";

namespace qlm {

class CNumericBarModel {
public:
    // As after creation: label on the static, value 0, disabled.
    CNumericBarModel();

    // The label (NULL: " <N/A>") on the button in button mode, else on the static.
    void SetLabel(const char* text);
    // Stores v, moves the arrows to v (held to their range) and enables the bar.
    void SetValue(int v);
    // Shows the label on the button (flag != 0) or on the static.
    void SetLabelOnButton(int flag);
    // Enables or disables value, arrows and button; disabling also sets the
    // label " <N/A>" and keeps the value.
    void Enable(int flag);

    // The arrows moved to `position` (held to the range).
    void OnSpin(int position);
    // One step of the arrows (+1 up, -1 down).
    void StepSpin(int delta);
    // Push button 3: runs buttonAction while the bar is enabled.
    void PressButton();

    int Value() const { return value_; }
    int ButtonMode() const { return buttonMode_; }
    bool Enabled() const { return enabled_; }
    int SpinPosition() const { return spinPosition_; }
    // Text of static 1139.
    std::string ValueText() const;
    const std::string& LabelText() const { return labelText_; }    // static 1181
    const std::string& ButtonText() const { return buttonText_; }  // button 3
    bool LabelShown() const { return buttonMode_ == 0; }
    bool ButtonShown() const { return buttonMode_ != 0; }

    // Called after every change (the widget shows the new state).
    std::function<void()> changed;
    // What push button 3 does.
    std::function<void()> buttonAction;

private:
    void Changed();

    int value_ = 0;
    int buttonMode_ = 0;
    bool enabled_ = false;
    int spinPosition_ = 0;
    std::string labelText_;
    std::string buttonText_;
};

}  // namespace qlm
