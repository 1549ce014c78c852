// "Object Settings": the part kind of every object of the scene.  The list
// logic is a plain class; CObjectSettingsDlg (dialog 101) shows it.
#pragma once
#include <string>
#include <vector>

#include "dravel_ui/plugin_dialog.h"
#include "sdk/types.h"

class QListWidget;
class QRadioButton;
class tObjectSet;

namespace lostheaven {

constexpr int IDD_OBJECT_SETTINGS = 101;
constexpr int IDC_OBJECT_LIST = 1000;
constexpr int IDC_KIND_FIRST = 1001;  // radio button 1000 + k stands for part kind k
constexpr int KIND_COUNT = 6;
constexpr const char* kObjectSettingsBranch = "Filters\\Mafia";

class ObjectSettings {
public:
    struct Entry {
        int object = 0;
        std::string name;
        DWORD remembered = 0;  // the value before the dialog
    };

    // Every object but the UV mapper's; kinds 0 and above 6 become Default.
    explicit ObjectSettings(tObjectSet* objects);

    const std::vector<Entry>& Entries() const { return entries_; }
    DWORD KindOf(size_t entry) const;
    void SetKind(size_t entry, DWORD kind);
    // Every remembered value goes back.
    void Cancel();

private:
    tObjectSet* objects_;
    std::vector<Entry> entries_;
};

class CObjectSettingsDlg : public CPluginDialog {
    Q_OBJECT
public:
    CObjectSettingsDlg(QWidget* parent, tObjectSet* objects, tSystemRequest request);
    void reject() override;
    // Every object gets its kind from before the dialog back.
    void Restore() { settings_.Cancel(); }

private:
    void ShowSelected();
    void KindClicked(int kind);
    size_t SelectedEntry() const;

    ObjectSettings settings_;
    QListWidget* list_ = nullptr;
    QRadioButton* kinds_[KIND_COUNT] = {};
};

}  // namespace lostheaven
