/*
 * Turns an object's name into widget states and the widget states back into a name. The
 * constructor fills the lists, and Select sets them from the parsed name. From then on the widgets
 * hold all the state, which ChosenName reads to compose the new name. List rows and combo indices
 * are the very numbers the name functions use, so the item order must match theirs.
 */
#include "highstakes/change_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include "dravel_ui/control_ids.h"
#include "highstakes/scene_adapter.h"

namespace highstakes {

namespace {
constexpr const char* kFieldLabels[LF_COUNT] = {"Color:", "Flashing:", "Intencity:", "Blink at:", "Delay:"};
}  // namespace

CFceChangeObjectDlg::CFceChangeObjectDlg(QWidget* parent, const std::string& name) : QDialog(parent) {
    setWindowTitle("Change Object to:");
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Type:", this), 0, 0);
    type_ = new QComboBox(this);
    SetControlId(type_, IDC_CHANGE_TYPE);
    for (const Labelled& t : FcePartTypes) type_->addItem(t.label);
    layout->addWidget(type_, 0, 1);
    damages_ = new QCheckBox("Damages", this);
    SetControlId(damages_, IDC_CHANGE_DAMAGES);
    layout->addWidget(damages_, 1, 1);
    auto* group = new QGroupBox("Dummy object parameters:", this);
    auto* inner = new QGridLayout(group);
    kind_ = new QListWidget(group);
    SetControlId(kind_, IDC_CHANGE_KIND);
    for (const Labelled& k : FceDummyKinds) kind_->addItem(k.label);
    inner->addWidget(kind_, 0, 0, LF_COUNT * 2, 1);
    for (int f = 0; f < LF_COUNT; ++f) {
        // Each field takes two grid rows: field 2 has its label in row 4 and its box in row 5. The
        // kind list beside them spans all LF_COUNT * 2 rows.
        inner->addWidget(new QLabel(kFieldLabels[f], group), 2 * f, 1);
        fields_[f] = new QComboBox(group);
        SetControlId(fields_[f], kLightFieldIds[f]);
        const LightFieldEntries e = LightFieldChoices(LightField(f));
        for (int i = 0; i < e.count; ++i) fields_[f]->addItem(e.entries[i].label);
        inner->addWidget(fields_[f], 2 * f + 1, 1);
    }
    layout->addWidget(group, 2, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 3, 0, 1, 2);
    // Runs before the signal is connected, so the index changes inside Select do not call
    // EnableByType; Select calls it once at its end.
    Select(name);
    connect(type_, &QComboBox::currentIndexChanged, this, [this] { EnableByType(); });
}

void CFceChangeObjectDlg::Select(const std::string& name) {
    // A combo box selects its first item by itself when filled; -1 undoes that, so an unrecognised
    // name shows no choice.
    type_->setCurrentIndex(-1);
    kind_->setCurrentRow(-1);
    for (QComboBox* f : fields_) f->setCurrentIndex(-1);
    const int type = FindPartType(name);
    if (type >= 0) type_->setCurrentIndex(type);
    if (type >= 0 && type != kDummyPartType) damages_->setChecked(name.find(kDamagedMark) != std::string::npos);
    if (type == kDummyPartType) {
        // The settings begin right after the prefix, which a name of the dummy type is relied on
        // to contain.
        const size_t at = name.find(kDummyPrefix) + std::string(kDummyPrefix).size();
        const DummySettings s = ParseDummyName(name.substr(at));
        kind_->setCurrentRow(s.kind);
        for (int f = 0; f < LF_COUNT; ++f) fields_[f]->setCurrentIndex(s.field[f]);
    }
    EnableByType();
}

// Disabling a control keeps its value, so switching the type and back loses no choice.
void CFceChangeObjectDlg::EnableByType() {
    const int type = type_->currentIndex();
    damages_->setEnabled(type >= 0 && type != kDummyPartType);
    kind_->setEnabled(type == kDummyPartType);
    for (QComboBox* f : fields_) f->setEnabled(type == kDummyPartType);
}

std::string CFceChangeObjectDlg::ChosenName() const {
    const int type = type_->currentIndex();
    // With no type chosen, -1 takes this path too and is passed on as it is.
    if (type != kDummyPartType) return MakePartName(type, damages_->isChecked());
    DummySettings s;
    s.kind = kind_->currentRow();
    for (int f = 0; f < LF_COUNT; ++f) s.field[f] = fields_[f]->currentIndex();
    return MakeDummyName(s);
}

}  // namespace highstakes
