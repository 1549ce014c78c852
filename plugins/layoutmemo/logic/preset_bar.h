// The float bar "Views Presets": a combo of stored view states, "Set",
// "Add" and "Remove", and four radio buttons laid out as the 2 x 2 grid of
// editing views choosing the view a command works on.
#pragma once
#include <vector>
#include "common/floatbar.h"
#include "sdk/viewdesc.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace layoutmemo {

enum : int {
    IDD_PRESETS_BAR = 103,
    IDC_PRESETS = 1000,
    IDC_ADD = 1001,
    IDC_REMOVE = 1002,
    IDC_SET = 1003,
    IDC_VIEW_1 = 1005,  // top left; 1006 top right, 1007 bottom left, 1008 bottom right
};

inline constexpr const char* kBarTitle = "Views Presets";
inline constexpr const char* kNamePrompt = "Type Preset name (16 characters max)";

class CPresetBar : public toolcommon::CFloatBar {
public:
    explicit CPresetBar(QWidget* frame);
    ~CPresetBar() override;

    // The view a command works on: the radio button that is on (1-4), 0 (the
    // active view) when none is.
    int ViewNumber() const;
    void SetViewNumber(int view);

    // "Add": the view's descriptor (SR_GET_VIEW) under a name asked for with
    // SR_INPUT_TEXT, cut to 15 characters; nothing on Cancel.
    void Add();
    // "Set": the selected preset into the view (SR_SET_VIEW), then a redraw.
    void Set();
    // "Remove": the selected preset goes.
    void Remove();
    // Every preset goes; the controls are disabled.
    void Clear();
    // Clear, then the presets given (a chunk's), item 0 selected.
    void Load(const std::vector<qlmViewDescriptor>& presets);

    const std::vector<qlmViewDescriptor>& Presets() const { return presets_; }
    int Selected() const;

private:
    void Append(const qlmViewDescriptor& preset);
    void EnableControls();

    std::vector<qlmViewDescriptor> presets_;  // in combo order
    QComboBox* combo_;
    QPushButton* buttons_[3];
    QRadioButton* views_[4];
};

}  // namespace layoutmemo
