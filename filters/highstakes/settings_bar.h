// The float bar "FCE Custom Settings": at object level the selected object's
// part type and a rename dialog, at vertex level the rotatable flag of the
// selected vertices, at face level the named face flags of the selected
// faces.  It works on the scene of CurrentState's parameter block.
#pragma once
#include "dravel_ui/rollup_bar.h"
#include "sdk/procparams.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace highstakes {

inline constexpr const char* kBarTitle = "FCE Custom Settings";
inline constexpr int IDD_FCE_BAR = 103;
inline constexpr int IDC_OBJECT_COMBO = 1004;
inline constexpr int IDC_DEBUG = 1005;
inline constexpr int IDC_ROTATABLE = 1025;
inline constexpr int IDC_APPLY = 1026;
inline constexpr int IDC_CHANGE = 1028;
inline constexpr int IDC_PART_TYPE = 1031;
inline constexpr int IDC_COUNT = 1032;
inline constexpr int IDC_STATE = 1033;
constexpr int kFaceFlagCount = 18;
struct FaceFlagBox {
    int id;
    const char* label;
    int bit;
};
extern const FaceFlagBox kFaceFlagBoxes[kFaceFlagCount];

class CFceSettingsBar : public CRollUpBar {
public:
    explicit CFceSettingsBar(QWidget* frame);

    int ObjectIndex() const { return objectIndex; }
    int Count() const { return count; }
    bool Several() const { return several; }

    void OnSceneChanged();
    void OnLevelChanged();
    void OnMiscChanged();
    void RefreshSettings();
    // Button 1026 and button 1028.
    void Apply();
    void Change();

private:
    void AddObjectGroup(QWidget* content);
    void AddFaceGroup(QWidget* content);

    int objectIndex = -1;
    int count = 0;
    bool several = false;
    QGroupBox* objectGroup_;
    QGroupBox* vertexGroup_;
    QGroupBox* faceGroup_;
    QComboBox* objects_;
    QLabel* partType_;
    QCheckBox* rotatable_;
    QCheckBox* faceBoxes_[kFaceFlagCount];
    QLabel* countText_;
    QLabel* stateText_;
};

// OnLoadFloatBar: the hidden bar; j other than 0 gives 0, a missing frame or
// module a box and 0.
DWORD LoadSettingsBar(DWORD j, QWidget** out, QWidget* frame, QLModule host, QLModule module);
// The bar's hooks (nothing while there is no bar); each returns 0.
DWORD BarSceneChanged(tProcParams* params);
DWORD BarLevelChanged(tProcParams* params);
DWORD BarMiscChanged(tProcParams* params);
// The one bar, or null.
CFceSettingsBar* SettingsBar();

}  // namespace highstakes
