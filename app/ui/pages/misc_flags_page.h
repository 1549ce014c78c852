// CMiscFlagsPage: the "Misc." page of the attributes sheet over
// CMiscFlagsLogic.
#pragma once
#include <array>

#include "dravel_ui/property_page.h"
#include "ui/pages/misc_flags_logic.h"
#include "ui/pages/page_sources.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CMiscFlagsPage : public CPropertyPage {
    Q_OBJECT
public:
    CMiscFlagsPage();

    tPageSourcesFn sources;
    CMiscFlagsLogic& Logic() { return logic_; }

    void OnInitDialog() override;
    void OnOK() override;
    void OnReset() override;

private:
    // The boxes as the user left them.
    tMiscFlagsView Edits() const;
    void ShowValues();
    void ValueIndexChanged(int index);
    void FilterLongInt();

    CMiscFlagsLogic logic_;
    QComboBox* valueIndex_;
    QComboBox* treatAs_;
    std::array<QCheckBox*, 32> bits_{};
    QLineEdit* longInt_;
    QComboBox* cull_;
    std::array<QCheckBox*, 4> renderFlags_{};
    bool filtering_ = false;
    bool filling_ = false;
};
