/*
 * Edits the part kind of the scene's objects in place, with a list to pick an object and radio
 * buttons for its kind. ObjectSettings notes each listed object's index and old value when it is
 * built; the dialog then addresses objects by entry number, which it stores in the list items. A
 * clicked kind is written to the object at once, so OK has nothing left to write and reject has to
 * put the old values back. The object set must keep its order while the dialog lives, as the
 * entries hold plain indices.
 */
#include "lostheaven/object_settings.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dravel/objectset.h"
#include "lostheaven/scene_adapter.h"

namespace lostheaven {
namespace {

constexpr const char* kMapperName = "UVMapperDATA";
const char* const kKindTexts[KIND_COUNT] = {"Dummy", "Default", "Body", "Bumper", "Glass", "Lamp (foglamp)"};
constexpr int kEntryRole = Qt::UserRole;

}  // namespace

ObjectSettings::ObjectSettings(tObjectSet* objects) : objects_(objects) {
    if (!objects_) return;
    for (int i = 0; i < objects_->count; ++i) {
        tObject& object = objects_->objects[i];
        if (std::string(object.name) == kMapperName) continue;
        // Remembered before the correction below, so Cancel also brings back a value outside 1 to
        // 6, such as 0.
        entries_.push_back(Entry{i, object.name, object.GetMiscFlag(0)});
        const DWORD kind = object.GetMiscFlag(0);
        if (kind == 0 || kind > DWORD(KIND_COUNT)) object.SetMiscFlag(0, KIND_DEFAULT);
    }
}

DWORD ObjectSettings::KindOf(size_t entry) const {
    // With no row selected the entry is size_t(-1), which fails this test and gives 0, no kind.
    return entry < entries_.size() ? objects_->objects[entries_[entry].object].GetMiscFlag(0) : 0;
}

void ObjectSettings::SetKind(size_t entry, DWORD kind) {
    if (entry < entries_.size() && kind >= 1 && kind <= DWORD(KIND_COUNT))
        objects_->objects[entries_[entry].object].SetMiscFlag(0, kind);
}

void ObjectSettings::Cancel() {
    for (const Entry& e : entries_) objects_->objects[e.object].SetMiscFlag(0, e.remembered);
}

CObjectSettingsDlg::CObjectSettingsDlg(QWidget* parent, tObjectSet* objects, tSystemRequest request)
    : CPluginDialog(parent, IDD_OBJECT_SETTINGS, "IDD_OBJECT_SETTINGS", kObjectSettingsBranch), settings_(objects) {
    setWindowTitle("Object Settings");
    auto* layout = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    SetId(list_, IDC_OBJECT_LIST);
    layout->addWidget(list_);
    auto* side = new QVBoxLayout;
    auto* group = new QGroupBox("Object kind", this);
    auto* groupLayout = new QVBoxLayout(group);
    for (int k = 0; k < KIND_COUNT; ++k) {
        kinds_[k] = new QRadioButton(kKindTexts[k], group);
        SetId(kinds_[k], IDC_KIND_FIRST + k);
        groupLayout->addWidget(kinds_[k]);
        connect(kinds_[k], &QRadioButton::clicked, this, [this, k] { KindClicked(k + 1); });
    }
    side->addWidget(group);
    auto* ok = new QPushButton("OK", this);
    SetId(ok, IDOK);
    auto* cancel = new QPushButton("Cancel", this);
    SetId(cancel, IDCANCEL);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CObjectSettingsDlg::reject);
    side->addWidget(ok);
    side->addWidget(cancel);
    layout->addLayout(side);

    Translate(request);
    const auto& entries = settings_.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromUtf8(entries[i].name.c_str()));
        // Sorting moves the rows, so an item carries its entry number instead of relying on its
        // row.
        item->setData(kEntryRole, qulonglong(i));
        list_->addItem(item);
    }
    list_->setSortingEnabled(true);
    list_->sortItems();
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) { ShowSelected(); });
    if (entries.empty()) {
        list_->setEnabled(false);
        for (QRadioButton* b : kinds_) b->setEnabled(false);
    } else {
        list_->setCurrentRow(0);
        // Called directly as well, because currentRowChanged is sent only when the row really
        // changes.
        ShowSelected();
    }
}

size_t CObjectSettingsDlg::SelectedEntry() const {
    const QListWidgetItem* item = list_->currentItem();
    return item ? size_t(item->data(kEntryRole).toULongLong()) : size_t(-1);
}

void CObjectSettingsDlg::ShowSelected() {
    const DWORD kind = settings_.KindOf(SelectedEntry());
    // setChecked does not send clicked, so showing a kind does not write it back.
    if (kind >= 1 && kind <= DWORD(KIND_COUNT)) kinds_[kind - 1]->setChecked(true);
}

void CObjectSettingsDlg::KindClicked(int kind) { settings_.SetKind(SelectedEntry(), DWORD(kind)); }

void CObjectSettingsDlg::reject() {
    // QDialog also sends Escape here, so that key restores the old kinds too.
    settings_.Cancel();
    CPluginDialog::reject();
}

}  // namespace lostheaven
