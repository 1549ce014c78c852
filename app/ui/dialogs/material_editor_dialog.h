// CMaterialEditorDlg: the "Material Editor" dialog over CMaterialEditorLogic,
// with the preview (CMaterialView) in its frame control.  Its colour
// choices run a colour dialog through the prompt service.
#pragma once
#include <array>
#include <map>

#include "ui/dialogs/material_editor_logic.h"
#include "ui/dialogs/service_dialog.h"

class CMaterialView;
class IViewHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
namespace platform {
class Profile;
}

// The names the dialogs run under in the prompt service.
constexpr const char* MATERIAL_EDITOR_DIALOG = "IDD_MATERIAL_EDITOR";
constexpr const char* COLOR_DIALOG = "IDD_COLOR";

class CMaterialEditorDlg : public qlm::CServiceDialog {
    Q_OBJECT
public:
    // `profile` keeps the preview's camera (may be NULL); `viewMenus` is the
    // host of the main window's views, whose pop-up menu the preview's
    // corner button opens (NULL: none).
    CMaterialEditorDlg(const tDialogContext& context, qlm::CMaterialEditorLogic::tEnvironment environment, int* result,
                       platform::Profile* profile = nullptr, IViewHost* viewMenus = nullptr);
    ~CMaterialEditorDlg() override;

    qlm::CMaterialEditorLogic& Logic() { return logic_; }
    CMaterialView* Preview() const { return preview_; }
    // Whether OK or Cancel ended the session.
    bool Finished() const { return finished_; }

    void accept() override;
    void reject() override;

private:
    void Build();
    QComboBox* AddList(int id);
    QSlider* AddSlider(int id, int maximum);
    void Connect();
    // Shows the logic's view in the controls (no signal goes back).
    void Sync();
    void RefreshPreview();
    void DrawIndicators();
    // Runs the colour dialog from `initial` (a COLORREF); false when cancelled.
    bool ChooseColour(DWORD initial, DWORD& chosen);
    void OnColourButton();
    void OnColorKey();
    template <class F>
    void Act(F&& action) {
        action();
        Sync();
        RefreshPreview();
    }

    qlm::CMaterialEditorLogic logic_;
    platform::Profile* profile_;
    std::string helpFile_;
    bool finished_ = false;
    bool syncing_ = false;
    CMaterialView* preview_ = nullptr;
    QComboBox* materials_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* colour_ = nullptr;
    QLabel* curve_ = nullptr;
    QLabel* alphaBar_ = nullptr;
    QLabel* keySwatch_ = nullptr;
    QPushButton* assign_ = nullptr;
    std::map<int, QSlider*> sliders_;
    std::map<int, QComboBox*> lists_;
    std::array<QCheckBox*, MATERIAL_MAPS> mapChecks_{};
    std::array<QPushButton*, MATERIAL_MAPS> mapButtons_{};
    std::array<QLabel*, MATERIAL_MAPS> blendLabels_{};
    std::array<QRadioButton*, 3> bodies_{};
    QLabel* sourceLabel_ = nullptr;
    QLabel* destLabel_ = nullptr;
    std::vector<QWidget*> keyControls_;      // 4575, 1176, 1177
    std::vector<QWidget*> keyHighControls_;  // 4580, 1178, 1179
};

// SR_MATERIAL_EDITOR: runs the editor through the prompt service; its end
// code.  A run the prompt service ends without the dialog's own OK or
// Cancel ends as Cancel does (or as OK for IDOK).
int RunMaterialEditorDialog(const tDialogContext& context, qlm::CMaterialEditorLogic::tEnvironment environment,
                            int* result, platform::Profile* profile = nullptr, IViewHost* viewMenus = nullptr);
