/*
 * Lets the user describe the parts of a vehicle and writes them out as files. The scene's objects
 * are grouped into parts held by ExportConfig, which also keeps the chosen part and slot. User
 * actions in the dialog go to the config's setters, and the controls are filled back from it
 * through PartChosen, ShowSlot and Refresh, in that order. Export hands the config's parts to the
 * vehicle export; until then the edits stay in memory.
 */
#include "zedezu/export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "dravel/objectset.h"
#include "dravel_ui/plugin_dialog.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "zedezu/vht.h"

namespace zedezu {

std::vector<int> ExportConfig::ListOrder() const {
    // The values are indices into parts_, not rows: three parts give 2, 1, 0.
    std::vector<int> order;
    for (int i = int(parts_.size()) - 1; i >= 0; --i) order.push_back(i);
    return order;
}

// An index out of range leaves no part chosen: Current() is then null and the setters below do
// nothing.
void ExportConfig::ChoosePart(int index) {
    part_ = index >= 0 && index < int(parts_.size()) ? index : -1;
    slot_ = 0;
}

// Falls back to slot 0, so slot_ stays below kSlots and can index a part's levels without a
// further check.
void ExportConfig::ChooseSlot(int slot) { slot_ = slot >= 0 && slot < kSlots ? slot : 0; }

// The kind is also the row of the kind list, so a value outside the three kinds is dropped here
// instead of being stored.
void ExportConfig::SetKind(int kind) {
    if (Current() && kind >= KIND_FFF && kind <= KIND_VHD) Current()->kind = kind;
}

void ExportConfig::SetAvailable(bool on) {
    if (Current()) Current()->available = on ? 1 : 0;
}

void ExportConfig::SetFileName(const std::string& text) {
    if (Current()) Current()->fileName = text.substr(0, kValueLength);
}

void ExportConfig::SetInstance(int listIndex) {
    // The stored field has 16 bits; a larger index would wrap around and name another object.
    if (Current() && listIndex >= 0 && listIndex <= 0xFFFF)
        Current()->levels[size_t(slot_)].instance = uint16_t(listIndex);
}

void ExportConfig::SetShadow(int listIndex) {
    if (Current() && listIndex >= 0 && listIndex <= 0xFFFF)
        Current()->levels[size_t(slot_)].shadow = uint16_t(listIndex);
}

// Growing parts_ may move its elements, so a pointer taken from Current() before this call must
// not be used after it.
int ExportConfig::AddPart(const std::string& name) {
    parts_.push_back(NewFffPart(name));
    ChoosePart(int(parts_.size()) - 1);
    return part_;
}

ExportEnabling ExportConfig::Enabling(bool lodBoxTicked) const {
    ExportEnabling e;
    if (part_ < 0) return e;
    const ExportPart& p = parts_[size_t(part_)];
    const bool available = p.available != 0, gem = p.kind == KIND_GEM;
    e.fileName = available;
    e.lod = e.lodAvailable = available && gem;
    // Only a GEM part has levels of detail, so the box decides just for that kind. An available
    // FFF or VHD part gets the file name and the instance but no shadow; a part that is not
    // available gets nothing.
    if (available && gem) {
        e.instance = e.shadow = lodBoxTicked;
    } else {
        e.instance = available && !gem;
    }
    return e;
}

namespace {

class CZedezuExportDialog : public CPluginDialog {
public:
    CZedezuExportDialog(QWidget* parent, const std::string& chosenPath, tObjectSet& objects, CDirect3D& engine,
                        tSystemRequest request)
        : CPluginDialog(parent, IDD_ZEDEZU_EXPORT, "IDD_ZEDEZU_EXPORT", "Filters\\Zedezu"),
          config_(GroupSceneObjects(objects)),
          chosenPath_(chosenPath),
          objects_(objects),
          engine_(engine),
          request_(request) {
        setWindowTitle("Zedezu Export configuration:");
        // The controls must exist before Fill adds their rows, and the rows before PartChosen
        // selects among them.
        Build();
        Fill();
        Translate(request);
        // With no parts there is no row 0, and PartChosen would report missing part data.
        if (part_->count() > 0) PartChosen(0);
    }

private:
    template <class T>
    T* Add(QFormLayout* form, int id, const char* label, T* control) {
        SetId(control, id);
        form->addRow(label, control);
        return control;
    }

    void Build() {
        auto* form = new QFormLayout(this);
        part_ = Add(form, IDC_PART, "Part:", new QComboBox(this));
        kind_ = Add(form, IDC_KIND, "Kind:", new QComboBox(this));
        fileName_ = Add(form, IDC_FILE_NAME, "File name:", new QLineEdit(this));
        available_ = Add(form, IDC_AVAILABLE, "", new QCheckBox("Available", this));
        lod_ = Add(form, IDC_LOD, "LOD:", new QComboBox(this));
        lodAvailable_ = Add(form, IDC_LOD_AVAILABLE, "", new QCheckBox("This LOD is available", this));
        instance_ = Add(form, IDC_INSTANCE, "Object's instance:", new QComboBox(this));
        shadow_ = Add(form, IDC_SHADOW, "Object's shadow:", new QComboBox(this));
        auto* add = Add(form, IDC_ADD, "", new QPushButton("Add...", this));
        auto* ok = Add(form, IDOK, "", new QPushButton("Export", this));
        auto* cancel = Add(form, IDCANCEL, "", new QPushButton("Cancel", this));
        // The signals used here (activated, clicked, textEdited) come from the user's actions
        // only, not from setCurrentIndex, setChecked or setText. PartChosen and ShowSlot can
        // therefore fill the controls without writing back into the config.
        connect(part_, &QComboBox::activated, this, [this](int i) { PartChosen(i); });
        connect(kind_, &QComboBox::activated, this, [this](int k) {
            config_.SetKind(k);
            // The kind decides whether the LOD controls apply, so the enabling is worked out
            // again.
            Refresh();
        });
        connect(lod_, &QComboBox::activated, this, [this](int s) {
            config_.ChooseSlot(s);
            ShowSlot();
        });
        connect(lodAvailable_, &QCheckBox::clicked, this, [this] { Refresh(); });
        connect(available_, &QCheckBox::clicked, this, [this](bool on) {
            config_.SetAvailable(on);
            Refresh();
        });
        connect(fileName_, &QLineEdit::textEdited, this,
                [this](const QString& t) { config_.SetFileName(t.toStdString()); });
        connect(instance_, &QComboBox::activated, this, [this](int i) { config_.SetInstance(i); });
        connect(shadow_, &QComboBox::activated, this, [this](int i) { config_.SetShadow(i); });
        connect(add, &QPushButton::clicked, this, [this] { AddPart(); });
        connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
        connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    }

    void Fill() {
        // PartChosen selects a row by the stored kind and the slot number, so both lists must keep
        // the order of those values.
        for (const char* k : {"FFF", "GEM", "VHD"}) kind_->addItem(k);
        for (const char* l : {"Maximum", "High", "Middle", "Low", "Minimum"}) lod_->addItem(l);
        for (QComboBox* list : {instance_, shadow_}) {
            list->addItem("<none>");
            for (int i = 0; i < objects_.count; ++i)
                list->addItem(QString::fromStdString(DisplayName(objects_.objects[i].name)));
        }
        // The rows run opposite to the part indices, so each row carries its index as item data.
        for (int index : config_.ListOrder())
            part_->addItem(QString::fromStdString(config_.Parts()[size_t(index)].name), index);
    }

    void PartChosen(int row) {
        // Needed when the constructor or AddPart calls this, since no user action has moved the
        // list to the row then.
        part_->setCurrentIndex(row);
        const QVariant data = part_->itemData(row);
        if (!data.isValid()) {
            platform::appMessageBox("error - no part data.");
            return;
        }
        config_.ChoosePart(data.toInt());
        // Not null here, as the item data of a row is a valid index into the parts.
        ExportPart* p = config_.Current();
        kind_->setCurrentIndex(p->kind);
        available_->setChecked(p->available != 0);
        fileName_->setText(QString::fromStdString(p->fileName));
        // Matches ChoosePart, which has just gone back to slot 0.
        lod_->setCurrentIndex(0);
        ShowSlot();
    }

    void ShowSlot() {
        const ExportPart* p = config_.Current();
        if (!p) return;
        const ExportSlot& slot = p->levels[size_t(config_.Slot())];
        lodAvailable_->setChecked(slot.available != 0);
        instance_->setCurrentIndex(slot.instance <= objects_.count ? slot.instance : 0);
        shadow_->setCurrentIndex(slot.shadow <= objects_.count ? slot.shadow : 0);
        // Comes last because Refresh reads the tick that was set above.
        Refresh();
    }

    void Refresh() {
        const ExportEnabling e = config_.Enabling(lodAvailable_->isChecked());
        fileName_->setEnabled(e.fileName);
        lod_->setEnabled(e.lod);
        lodAvailable_->setEnabled(e.lodAvailable);
        instance_->setEnabled(e.instance);
        shadow_->setEnabled(e.shadow);
    }

    void AddPart() {
        char name[64] = "part";
        // The buffer passes the suggested name in and the typed name out. Without a request
        // function, or on cancel, no part is added.
        if (!request_ || request_(SR_INPUT_TEXT, 0, uintptr_t("Name of the part:"), uintptr_t(name), 0) == IDCANCEL)
            return;
        name[sizeof(name) - 1] = 0;
        const int index = config_.AddPart(name);
        // Row 0 keeps the newest part first, as ListOrder does. The other rows stay right because
        // their indices do not change when a part is appended.
        part_->insertItem(0, QString::fromStdString(config_.Parts()[size_t(index)].name), index);
        PartChosen(0);
    }

    void OnOK() {
        // All files are built in memory before the first one is written. The notes are shown while
        // the dialog is still open, and it then closes with IDOK whatever they say.
        ExportFiles files = BuildVehicleExport(config_.Parts(), objects_, engine_, chosenPath_);
        WriteExportFiles(chosenPath_, files);
        ShowExportNotes(this, files.notes, files.refused);
        done(IDOK);
    }

    ExportConfig config_;
    std::string chosenPath_;
    tObjectSet& objects_;
    CDirect3D& engine_;
    tSystemRequest request_;
    QComboBox *part_ = nullptr, *kind_ = nullptr, *lod_ = nullptr, *instance_ = nullptr, *shadow_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QCheckBox *available_ = nullptr, *lodAvailable_ = nullptr;
};

}  // namespace

void RunExportDialog(const std::string& chosenPath, QWidget* frame, tObjectSet& objects, CDirect3D& engine,
                     tSystemRequest request) {
    // The dialog keeps references to the scene and the engine; both need to live only until
    // DoModal returns.
    CZedezuExportDialog dialog(frame, chosenPath, objects, engine, request);
    dialog.DoModal();
}

}  // namespace zedezu
