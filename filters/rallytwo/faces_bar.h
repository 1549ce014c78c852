// The "C3D Faces Settings" float bar: three-state check boxes over the
// first eleven bits of the selected faces' first miscellaneous flag word,
// and an "Apply these settings" button that writes them back with an undo
// step.  It works on the editor's shared state (CurrentState).
#pragma once
#include <array>

#include "dravel_ui/rollup_bar.h"
#include "rallytwo/faces_settings.h"

class QCheckBox;
class QLabel;

namespace rallytwo {

constexpr int FACES_BAR_ID = 103;
constexpr int FACES_APPLY_ID = 1026;
constexpr int FACES_COUNT_ID = 1027;
constexpr int FACES_STATUS_ID = 1028;
// Control ids of bits 0 to 10.
constexpr std::array<int, FACE_BITS> kFaceBitIds = {1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1017};

class CFacesSettingsBar : public CRollUpBar {
public:
    explicit CFacesSettingsBar(QWidget* frame);

    // The hooks of the bar's procedure.
    void OnSceneChanged();
    void OnLevelChanged();
    void OnMiscChanged();
    // The Apply button.
    void Apply();

    QCheckBox* BitBox(int bit) const { return boxes_[size_t(bit)]; }
    int ShownObject() const { return shown_.object; }

private:
    void RefreshFaceChecks();

    ShownFaces shown_;
    std::array<QCheckBox*, FACE_BITS> boxes_{};
    QLabel* count_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace rallytwo
