// Dialog 104 "Change Object to:": a new part type, or a dummy's kind and
// light fields, for one object's name.
#pragma once
#include <QDialog>
#include <string>

#include "highstakes/part_names.h"

class QCheckBox;
class QComboBox;
class QListWidget;

namespace highstakes {

constexpr const char* CHANGE_OBJECT_DIALOG = "IDD_FCE_CHANGE_OBJECT";
constexpr int IDC_CHANGE_TYPE = 1035;
constexpr int IDC_CHANGE_DAMAGES = 1040;
constexpr int IDC_CHANGE_KIND = 1034;
// The light field combo boxes, in field order (colour, flashing, intensity, blink, delay).
constexpr int kLightFieldIds[LF_COUNT] = {1036, 1037, 1038, 1041, 1039};

class CFceChangeObjectDlg : public QDialog {
public:
    // Filled and set from the object's current name.
    CFceChangeObjectDlg(QWidget* parent, const std::string& name);

    // The name the choices give (before the set makes it unique).
    std::string ChosenName() const;
    // Enables the controls that the chosen type uses.
    void EnableByType();

private:
    void Select(const std::string& name);

    QComboBox* type_;
    QCheckBox* damages_;
    QListWidget* kind_;
    QComboBox* fields_[LF_COUNT];
};

}  // namespace highstakes
