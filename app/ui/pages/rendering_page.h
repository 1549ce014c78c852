// CRenderingPage: the "Rendering" page of the attributes sheet over
// CRenderingLogic; the descriptors' own settings windows live in frame 1208
// while the page runs.
#pragma once
#include <array>

#include "dravel_ui/property_page.h"
#include "ui/pages/page_sources.h"
#include "ui/pages/rendering_logic.h"

class QComboBox;
class QLabel;
class QVBoxLayout;

class CRenderingPage : public CPropertyPage {
    Q_OBJECT
public:
    CRenderingPage();

    tPageSourcesFn sources;
    qlm::CRenderingLogic& Logic() { return logic_; }
    QWidget* SettingsFrame() const { return frame_; }

    void OnInitDialog() override;
    void OnOK() override;
    void OnReset() override;

private:
    void CreateSettingsWindows(CLanguageTable* language);
    void PropertyChanged(int index);
    void MethodChanged(int property, int index);
    // The method lists and the settings window as the logic has them.
    void ShowChoice();

    qlm::CRenderingLogic logic_;
    QLabel* propertyLabel_;
    QComboBox* property_;
    QLabel* methodLabel_;
    std::array<QComboBox*, kRenderPropertyCount> methods_{};
    QWidget* frame_;
    QVBoxLayout* frameLayout_;
    bool filling_ = false;
};
