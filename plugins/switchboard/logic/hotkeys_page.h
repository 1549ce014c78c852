// The "Hot Keys" page of the settings sheet (dialog 21000): pick a tool and
// one of its actions, set the action's key with up to two modifiers,
// whether the binding is enabled and whether it also selects the tool;
// "ACTIVE" switches all hot keys; "Summary" writes the list of bindings.
// Edits act on the table at once; Cancel does not take them back.
#pragma once
#include <vector>
#include "dravel_ui/property_page.h"
#include "switchboard/logic/hotkeys.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QCheckBox;
class QKeyEvent;

namespace switchboard {

inline constexpr int IDD_HOTKEYS_PAGE = 21000;
inline constexpr int IDC_HK_TOOLS = 1000;
inline constexpr int IDC_HK_MODIFIER1 = 1001;
inline constexpr int IDC_HK_MODIFIER2 = 1002;
inline constexpr int IDC_HK_KEY = 1003;
inline constexpr int IDC_HK_ACTIVE = 1005;
inline constexpr int IDC_HK_ACTIONS = 1006;
inline constexpr int IDC_HK_ENABLED = 1007;
inline constexpr int IDC_HK_SELECT = 1008;
inline constexpr int IDC_HK_SUMMARY = 1009;
inline constexpr int IDC_HK_HELP = 57670;
inline constexpr const char* kPageBranch = "Quillon\\Settings\\Hot Keys Page";

class CHotKeysPage : public CPropertyPage {
public:
    CHotKeysPage(tSwitchboard& board, tProcParams* params);

    void OnInitDialog() override;
    void OnOK() override;

    // The shown tool's binding entries, in the order of the action list.
    const std::vector<tHotKey*>& Shown() const { return shown_; }
    void SelectTool(int row);
    void SelectAction(int row);
    // "Summary": false when the file could not be written (a box says so).
    bool WriteSummaryFile();
    // "Help": the page's topic; F1 on a control: its pop-up text.
    void ShowHelp();
    void ShowControlHelp(QWidget* control);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowAction();
    void StoreKey();
    void SetEnabledCaption(bool enabled);
    tHotKey* Current();

    tSwitchboard& board_;
    tProcParams* params_;
    std::vector<tHotKey*> shown_;
    std::vector<std::string> actionNames_;  // translated, by the untranslated name's position
    bool filling_ = false;
    QListWidget* tools_;
    QListWidget* actions_;
    QComboBox* modifier1_;
    QComboBox* modifier2_;
    QComboBox* key_;
    QPushButton* active_;
    QPushButton* enabled_;
    QCheckBox* select_;
};

}  // namespace switchboard
