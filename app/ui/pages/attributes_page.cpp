/*
 * Builds the widgets of a property page and carries values between them and the logic object.
 * OnInitDialog fetches the sources, runs the logic's Setup and fills the widgets from the view it
 * returns. OnOK reads the widgets into an edits struct and hands it to the logic, which works on
 * the objects and level stored by that Setup. The blocks of flag names live from set-up until OK
 * or reset, and choosing one only changes the text and enabling of the flag boxes, not their
 * states.
 */
#include "ui/pages/attributes_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/plugins/plugin_manager.h"
#include "dravel/global.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "ui/dialogs/qt_translation.h"
#include "ui/dialogs/service_dialog.h"
#include "ui/pages/page_help.h"
#include "ui/pages/page_widgets.h"
#include "ui/settings/property_sheet.h"

using qlm::CPropertySheet;

namespace {

QLineEdit* Field(int id, QWidget* parent, bool readOnly) {
    auto* e = new QLineEdit(parent);
    // The control id in decimal serves as the object name, so control 1037 is named "1037".
    e->setObjectName(QString::number(id));
    e->setReadOnly(readOnly);
    return e;
}

}  // namespace

CAttributesPage::CAttributesPage() : CPropertyPage(IDD_ATTRIBUTES_PAGE, "Attributes") {
    auto* grid = new QGridLayout(this);
    grid->addWidget(PageStatic("Name:", this), 0, 0);
    name_ = Field(IDC_ATTR_NAME, this, false);
    // Matches the length at which the logic cuts the name on OK.
    name_->setMaxLength(63);
    grid->addWidget(name_, 0, 1, 1, 3);
    grid->addWidget(PageStatic("Vertices:", this), 1, 0);
    vertices_ = Field(IDC_ATTR_VERTICES, this, true);
    grid->addWidget(vertices_, 1, 1);
    grid->addWidget(PageStatic("Faces:", this), 1, 2);
    faces_ = Field(IDC_ATTR_FACES, this, true);
    grid->addWidget(faces_, 1, 3);
    hide_ = PageThreeStateBox(IDC_ATTR_HIDE, "Hide", this);
    disable_ = PageThreeStateBox(IDC_ATTR_DISABLE, "Disable", this);
    grid->addWidget(hide_, 2, 0);
    grid->addWidget(disable_, 2, 1);
    grid->addWidget(PageStatic("Material:", this), 3, 0);
    material_ = new QComboBox(this);
    material_->setObjectName(QString::number(IDC_ATTR_MATERIAL));
    grid->addWidget(material_, 3, 1, 1, 3);
    grid->addWidget(PageStatic("Meaningful for:", this), 4, 0);
    meaning_ = new QComboBox(this);
    meaning_->setObjectName(QString::number(IDC_ATTR_MEANING));
    grid->addWidget(meaning_, 4, 1, 1, 3);
    const char* flagNames[4] = {"Flag1", "Flag2", "Flag3", "Flag4"};
    for (size_t i = 0; i < flags_.size(); ++i) {
        flags_[i] = PageThreeStateBox(kAttributeFlagIds[i], flagNames[i], this);
        // Two rows of two boxes, each two columns wide: i = 3 lands in row 6, column 2.
        grid->addWidget(flags_[i], 5 + int(i) / 2, int(i % 2) * 2, 1, 2);
    }
    const char* dimensionNames[3] = {"Width (X)", "Height (Y)", "Length (Z)"};
    const int dimensionIds[3] = {IDC_ATTR_WIDTH, IDC_ATTR_HEIGHT, IDC_ATTR_LENGTH};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(PageStatic(dimensionNames[i], this), 7 + i, 0);
        dimensions_[size_t(i)] = Field(dimensionIds[i], this, true);
        grid->addWidget(dimensions_[size_t(i)], 7 + i, 1);
    }
    // Row 10 lies below the last dimension row, 9, and takes the spare height.
    grid->setRowStretch(10, 1);
    connect(meaning_, &QComboBox::currentIndexChanged, this, &CAttributesPage::MeaningChanged);
}

void CAttributesPage::OnInitDialog() {
    platform::beginWaitCursor();
    const tPageSources s = sources ? sources() : tPageSources{};
    helpFile_ = s.helpFile;
    // A unit factor of zero or less is replaced by 1, which leaves the dimensions unscaled.
    const tAttributesView view = logic_.Setup(s.objects, s.level, s.engine ? &s.engine->materials : nullptr,
                                              Global.unitFactor > 0 ? Global.unitFactor : 1.0f);
    name_->setText(ToQString(view.name));
    name_->setReadOnly(!view.nameEditable);
    material_->clear();
    // The item data carries the material index that OnOK reads back.
    for (const tMaterialItem& item : view.materials) material_->addItem(ToQString(item.text), item.data);
    material_->setCurrentIndex(view.materialSelection);
    material_->setEnabled(view.materialsEnabled);
    SetBoxState(hide_, view.hide);
    SetBoxState(disable_, view.disable);
    for (size_t i = 0; i < flags_.size(); ++i) SetBoxState(flags_[i], view.misc[i]);
    for (size_t i = 0; i < dimensions_.size(); ++i) dimensions_[i]->setText(ToQString(view.dimensions[i]));
    meanings_ = s.plugins ? s.plugins->MiscFlagNames() : std::vector<tMiscFlagNames>{StandardMiscFlagNames()};
    {
        // Clearing and refilling the list changes its current index, which would run
        // MeaningChanged on a half-filled list. The signals are blocked and the slot is called
        // once by hand afterwards.
        const QSignalBlocker block(meaning_);
        meaning_->clear();
        for (const tMiscFlagNames& m : meanings_) meaning_->addItem(ToQString(m.Title()));
        meaning_->setCurrentIndex(meanings_.empty() ? -1 : 0);
    }
    MeaningChanged(meaning_->currentIndex());
    vertices_->setText(QString::number(view.vertices));
    faces_->setText(QString::number(view.faces));
    TranslateWidget(s.language, this, kAttributesBranch);
    // The wait cursor has to end before the message box below waits for the user.
    platform::endWaitCursor();
    if (view.error.empty()) return;
    platform::appMessageBox(view.error.c_str());
    // The cast gives null when the page's window is not a CPropertySheet; nothing is closed then.
    if (auto* sheet = qobject_cast<CPropertySheet*>(window())) sheet->EndSheet(IDCANCEL);
}

void CAttributesPage::MeaningChanged(int index) {
    // An index outside the list, such as -1 for an empty one, gets the standard names.
    const tMiscFlagNames names =
        index >= 0 && index < int(meanings_.size()) ? meanings_[size_t(index)] : StandardMiscFlagNames();
    const std::array<tFlagLabel, 4> labels = logic_.FlagLabels(names);
    for (size_t i = 0; i < flags_.size(); ++i) {
        flags_[i]->setText(ToQString(labels[i].text));
        flags_[i]->setEnabled(labels[i].enabled);
    }
}

void CAttributesPage::OnOK() {
    platform::beginWaitCursor();
    meanings_.clear();
    tAttributesEdits edits;
    edits.name = FromQString(name_->text());
    edits.hide = BoxState(hide_);
    edits.disable = BoxState(disable_);
    for (size_t i = 0; i < flags_.size(); ++i) edits.misc[i] = BoxState(flags_[i]);
    const QVariant data = material_->currentData();
    // Without a current item there is no data, and the mixed value then keeps each face's
    // material.
    edits.materialData = data.isValid() ? data.toInt() : kMultipleMaterialsData;
    logic_.OnOK(edits);
    platform::endWaitCursor();
}

// Nothing needs undoing here, as the page changes no element before OnOK.
void CAttributesPage::OnReset() { meanings_.clear(); }

bool CAttributesPage::OnHelp(int controlId, POINT at) {
    return ShowPageHelp(this, helpFile_, kAttributesPopups, controlId, at);
}

void CAttributesPage::keyPressEvent(QKeyEvent* event) {
    // Keys not taken as a help request must still reach the base class.
    if (!PageHelpKey(this, event, helpFile_, kAttributesPopups)) CPropertyPage::keyPressEvent(event);
}
