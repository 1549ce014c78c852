// CMiscFlagsPage: the "Misc." page of the attributes sheet over
// CMiscFlagsLogic.
#pragma once
#include <array>
#include <string>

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
    qlm::CMiscFlagsLogic& Logic() { return logic_; }

    void OnInitDialog() override;
    void OnOK() override;
    void OnReset() override;
    // Context help for a control; whether help was shown.
    bool OnHelp(int controlId, POINT at);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The boxes as the user left them.
    tMiscFlagsView Edits() const;
    void ShowValues();
    void ValueIndexChanged(int index);
    void FilterLongInt();

    std::string helpFile_;
    qlm::CMiscFlagsLogic logic_;
    QComboBox* valueIndex_;
    QComboBox* treatAs_;
    std::array<QCheckBox*, 32> bits_{};
    QLineEdit* longInt_;
    QComboBox* cull_;
    std::array<QCheckBox*, 4> renderFlags_{};
    bool filtering_ = false;
    bool filling_ = false;
};
