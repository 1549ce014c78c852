/*
 * Holds the toolbar's button mask in one shared record, moves it to and from the application
 * profile, and lets the user edit it in a dialog. Loading fills the record, the dialog works on
 * its own check boxes and writes back through the caller's pointer on OK, and saving stores what
 * the record then holds. The toolbar reads the same record when it is built, so loading has to
 * come first.
 */
#include "primitives/logic/settings.h"

#include <QCheckBox>
#include <QPushButton>

#include "dravel_ui/dialog_units.h"
#include "dravel_ui/place_control.h"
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
        // In dialog units: two columns of four boxes, a line high each, the
        // right one wide enough for "Patched Box"; the buttons below them.
        for (int i = 0; i < kButtonSlots; ++i) {
            const bool right = i >= kButtonSlots / 2;
            auto* box = PlaceControl<QCheckBox>(this, IDC_FIRST_BUTTON_BOX + i, right ? 55 : 5, 3 + (i % 4) * 9,
                                                right ? 53 : 48, 8);
            box->setText(kBoxTexts[i]);
            // Boxes 6 and 7 can't be clicked but still take their tick from the mask, and Mask()
            // reads them back. Unticking Cube in a mask of 255 therefore gives 254, with bits 6
            // and 7 kept.
            box->setEnabled(i < 6);
            box->setChecked(i < count && (mask & (1u << i)));
            boxes_[i] = box;
        }
        auto* ok = PlaceButton(this, IDOK, "OK", 5, 41, 48);
        ok->setDefault(true);
        auto* cancel = PlaceButton(this, IDCANCEL, "Cancel", 55, 41, 48);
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
    // Until this runs the count is 0, and a toolbar built then shows no buttons.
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
    // Any other end code leaves the caller's mask as it was.
    if (result == IDOK) *mask = dialog.Mask();
    return result;
}

}  // namespace primitives
