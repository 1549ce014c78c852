// CAttributesPage: the "Attributes" page of the attributes sheet over
// CAttributesLogic, with the "Meaningful for:" list naming the flag boxes.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "dravel_ui/property_page.h"
#include "ui/pages/attributes_logic.h"
#include "ui/pages/page_sources.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CAttributesPage : public CPropertyPage {
    Q_OBJECT
public:
    CAttributesPage();

    tPageSourcesFn sources;
    qlm::CAttributesLogic& Logic() { return logic_; }

    void OnInitDialog() override;
    void OnOK() override;
    void OnReset() override;
    // Context help for a control; whether help was shown.
    bool OnHelp(int controlId, POINT at);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MeaningChanged(int index);

    std::string helpFile_;
    qlm::CAttributesLogic logic_;
    std::vector<tMiscFlagNames> meanings_;
    QLineEdit* name_;
    QLineEdit* vertices_;
    QLineEdit* faces_;
    QCheckBox* hide_;
    QCheckBox* disable_;
    QComboBox* material_;
    std::array<QCheckBox*, 4> flags_{};
    std::array<QLineEdit*, 3> dimensions_{};
    QComboBox* meaning_;
};
