#include "primitives/logic/settings.h"

#include <QCheckBox>
#include <QPushButton>

#include "dravel_ui/dialog_units.h"
#include "dravel_ui/plugin_dialog.h"

namespace primitives {

namespace {

const char* const kBoxTexts[kButtonSlots] = {"Cube",  "Sphere", "Cylinder", "Cone",
                                             "Torus", "Tube",   "Capsule",  "Patched Box"};

class CGeometryBarDialog : public CPluginDialog {
public:
    CGeometryBarDialog(QWidget* parent, DWORD mask, int count)
        : CPluginDialog(parent, IDD_GEOMETRY_BAR, kSettingsDialogName, "") {
        setWindowTitle("Geometry Bar Buttons:");
        setFixedSize(DialogUnits(112, 58));
        for (int i = 0; i < kButtonSlots; ++i) {
            auto* box = new QCheckBox(kBoxTexts[i], this);
            SetId(box, IDC_FIRST_BUTTON_BOX + i);
            box->setGeometry(DialogRect(7 + (i / 4) * 52, 7 + (i % 4) * 11, 50, 10));
            box->setEnabled(i < 6);
            box->setChecked(i < count && (mask & (1u << i)));
            boxes_[i] = box;
        }
        auto* ok = new QPushButton("OK", this);
        SetId(ok, IDOK);
        ok->setGeometry(DialogRect(7, 52 - 4, 45, 12));
        ok->setDefault(true);
        auto* cancel = new QPushButton("Cancel", this);
        SetId(cancel, IDCANCEL);
        cancel->setGeometry(DialogRect(60, 52 - 4, 45, 12));
        connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    }

    DWORD Mask() const {
        DWORD mask = 0;
        for (int i = 0; i < kButtonSlots; ++i)
            if (boxes_[i]->isChecked()) mask |= 1u << i;
        return mask;
    }

private:
    QCheckBox* boxes_[kButtonSlots] = {};
};

}  // namespace

tBarSettings& Settings() {
    static tBarSettings settings;
    return settings;
}

void LoadSettings(const platform::Profile& profile) {
    Settings().count = kButtonSlots;
    Settings().mask = static_cast<DWORD>(profile.GetProfileInt(kSettingsSection, kSettingsValue, kDefaultMask));
}

void SaveSettings(platform::Profile& profile) {
    profile.WriteProfileInt(kSettingsSection, kSettingsValue, static_cast<int>(Settings().mask));
}

int RunSettingsDialog(QWidget* parent, DWORD* mask, int count) {
    if (!mask) return IDCANCEL;
    CGeometryBarDialog dialog(parent, *mask, count);
    const int result = dialog.DoModal();
    if (result == IDOK) *mask = dialog.Mask();
    return result;
}

}  // namespace primitives
