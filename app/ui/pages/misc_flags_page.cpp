/*
 * Shows one of four 32-bit values of the selected elements as a grid of three-state boxes, with
 * the render flags beside them for faces. The logic object holds copies of the values:
 * OnInitDialog loads them, ValueIndexChanged stores the boxes and shows another value, and OnOK
 * stores the boxes a last time and writes the copies back. The filling_ and filtering_ flags keep
 * changes made by the code itself from being handled as the user's. The text fields for the other
 * number formats stay disabled.
 */
#include "ui/pages/misc_flags_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/dialogs/qt_translation.h"
#include "ui/dialogs/service_dialog.h"
#include "ui/pages/page_help.h"
#include "ui/pages/page_widgets.h"
#include "ui/settings/property_sheet.h"

namespace {

QComboBox* List(int id, std::initializer_list<const char*> items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::number(id));
    for (const char* item : items) c->addItem(QString::fromLatin1(item));
    return c;
}

}  // namespace

CMiscFlagsPage::CMiscFlagsPage() : CPropertyPage(IDD_MISC_FLAGS_PAGE, "Misc.") {
    setProperty(kPageHelpTopicProperty, QString::fromLatin1(kMiscFlagsTopic));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(PageStatic("FLAG:", this), 0, 0);
    valueIndex_ = List(IDC_MISC_VALUE_INDEX, {"0", "1", "2", "3"}, this);
    top->addWidget(valueIndex_, 0, 1);
    top->addWidget(PageStatic("Treat AS:", this), 0, 2);
    // The item order counts: the bit sequence must stay at position 5, the value of kTreatAsBits.
    treatAs_ =
        List(IDC_MISC_TREAT_AS,
             {"signed long", "unsigned long (DWORD)", "float", "2xWORD (hex)", "4xBYTE (hex)", "Sequence of bits (32)"},
             this);
    top->addWidget(treatAs_, 0, 3);
    layout->addLayout(top);

    auto* bitGrid = new QGridLayout;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 8; ++col) {
            // Bits run from left to right and down: row 2, column 3 is bit 19 with id 1120.
            const int j = row * 8 + col;
            bits_[size_t(j)] = PageThreeStateBox(IDC_MISC_FIRST_BIT + j, "", this);
            bitGrid->addWidget(bits_[size_t(j)], row, col);
        }
        // The label closing each row is the number of boxes so far: 8, 16, 24 and 32.
        bitGrid->addWidget(new QLabel(QString::number((row + 1) * 8), this), row, 8);
    }
    layout->addLayout(bitGrid);

    auto* values = new QGridLayout;
    // Each field takes two columns, the label and then the edit. A length of 0 sets no limit of
    // its own.
    auto field = [this, values](int id, const char* label, int length, int row, int col) {
        values->addWidget(PageStatic(label, this), row, col);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(id));
        if (length > 0) e->setMaxLength(length);
        e->setEnabled(false);
        values->addWidget(e, row, col + 1);
        return e;
    };
    longInt_ = field(IDC_MISC_LONG, "Long Int:", 0, 0, 0);
    field(IDC_MISC_DWORD, "DWord:", 8, 0, 2);
    field(IDC_MISC_FLOAT, "Float:", 0, 0, 4);
    field(IDC_MISC_WORD1, "Words:", 4, 1, 0);
    field(IDC_MISC_WORD2, "", 4, 1, 2);
    for (int b = 0; b < 4; ++b) {
        const std::string label = "Byte" + std::to_string(b + 1) + ": 0x";
        // Two characters hold one byte in hex; the fourth byte gets id 1136 and starts at column
        // 6.
        field(IDC_MISC_BYTE1 + b, label.c_str(), 2, 2, b * 2);
    }
    layout->addLayout(values);

    auto* custom = new QGroupBox(QStringLiteral("Custom Rendering Flags:"), this);
    custom->setObjectName(QString::number(IDC_STATIC_TEXT));
    auto* grid = new QGridLayout(custom);
    grid->addWidget(PageStatic("Cull:", custom), 0, 0);
    // The positions must follow tCullChoice, because the index is passed to the logic and back
    // unchanged.
    cull_ = List(IDC_MISC_CULL, {"Current", "Default", "CW", "NONE"}, custom);
    grid->addWidget(cull_, 0, 1);
    const char* names[4] = {"Semi-transparent", "No transparency", "Don't blend textures", "High blending"};
    const int ids[4] = {IDC_MISC_SEMI_TRANSPARENT, IDC_MISC_NO_TRANSPARENCY, IDC_MISC_NO_BLEND, IDC_MISC_HIGH_BLEND};
    for (int k = 0; k < 4; ++k) {
        renderFlags_[size_t(k)] = PageThreeStateBox(ids[k], names[k], custom);
        grid->addWidget(renderFlags_[size_t(k)], 1 + k / 2, k % 2);
    }
    grid->addWidget(PageStatic("Wrap X:", custom), 3, 0);
    QComboBox* wrapX = List(IDC_MISC_WRAP_X, {}, custom);
    grid->addWidget(wrapX, 3, 1);
    grid->addWidget(PageStatic("Y:", custom), 3, 2);
    QComboBox* wrapY = List(IDC_MISC_WRAP_Y, {}, custom);
    grid->addWidget(wrapY, 3, 3);
    layout->addWidget(custom);
    layout->addStretch(1);

    // Values are edited through the bit boxes only.
    treatAs_->setEnabled(false);
    wrapX->setEnabled(false);
    wrapY->setEnabled(false);
    // Connected after the lists are filled, since the first item added already changes the current
    // index.
    connect(valueIndex_, &QComboBox::currentIndexChanged, this, &CMiscFlagsPage::ValueIndexChanged);
    connect(longInt_, &QLineEdit::textChanged, this, &CMiscFlagsPage::FilterLongInt);
}

void CMiscFlagsPage::OnInitDialog() {
    const tPageSources s = sources ? sources() : tPageSources{};
    helpFile_ = s.helpFile;
    logic_.Setup(s.objects, s.level);
    // When the page was last left on another value, going back to 0 emits a change. Without the
    // flag the slot would apply the old boxes to the copies just loaded.
    filling_ = true;
    valueIndex_->setCurrentIndex(0);
    cull_->setCurrentIndex(CULL_CURRENT);
    treatAs_->setCurrentIndex(kTreatAsBits);
    filling_ = false;
    const bool faces = logic_.FacesLevel();
    // Only faces have render flags, so these controls are disabled at the other levels.
    cull_->setEnabled(faces);
    for (QCheckBox* box : renderFlags_) box->setEnabled(faces);
    TranslateWidget(s.language, this, kMiscFlagsBranch);
    ShowValues();
}

// Reads all boxes whatever the level; Apply decides which of them count.
tMiscFlagsView CMiscFlagsPage::Edits() const {
    tMiscFlagsView v;
    for (size_t j = 0; j < bits_.size(); ++j) v.bits[j] = BoxState(bits_[j]);
    for (size_t k = 0; k < renderFlags_.size(); ++k) v.renderFlags[k] = BoxState(renderFlags_[k]);
    v.cull = cull_->currentIndex();
    return v;
}

void CMiscFlagsPage::ShowValues() {
    const tMiscFlagsView v = logic_.Show();
    for (size_t j = 0; j < bits_.size(); ++j) SetBoxState(bits_[j], v.bits[j]);
    // At other levels the render controls keep what they show, and Apply ignores them.
    if (!logic_.FacesLevel()) return;
    for (size_t k = 0; k < renderFlags_.size(); ++k) SetBoxState(renderFlags_[k], v.renderFlags[k]);
    cull_->setCurrentIndex(v.cull);
}

void CMiscFlagsPage::ValueIndexChanged(int index) {
    if (filling_) return;
    // The boxes still show the previous value here, so they must be stored before SetShown moves
    // on. On a change from 0 to 2 the reverse order would put the bits of value 0 into value 2.
    logic_.Apply(Edits(), treatAs_->currentIndex());
    logic_.SetShown(index);
    ShowValues();
}

void CMiscFlagsPage::FilterLongInt() {
    // The setText below emits textChanged again, and this guard ends that nested call at once.
    if (filtering_) return;
    filtering_ = true;
    const std::string text = FromQString(longInt_->text());
    const std::string filtered = FilterLongIntText(text);
    // Text that is already clean is left alone, because setText would move the cursor to the end.
    if (filtered != text) longInt_->setText(ToQString(filtered));
    filtering_ = false;
}

void CMiscFlagsPage::OnOK() {
    // Takes in the boxes changed since the last switch of value; WriteBack alone would miss them.
    logic_.Apply(Edits(), treatAs_->currentIndex());
    logic_.WriteBack();
}

// Dropping the copies is enough to cancel, as the elements are written only by WriteBack.
void CMiscFlagsPage::OnReset() { logic_.Clear(); }

bool CMiscFlagsPage::OnHelp(int controlId, POINT at) {
    return ShowPageHelp(this, helpFile_, kMiscFlagsPopups, controlId, at);
}

void CMiscFlagsPage::keyPressEvent(QKeyEvent* event) {
    // Other keys go on to the base class, which would otherwise never see them.
    if (!PageHelpKey(this, event, helpFile_, kMiscFlagsPopups)) CPropertyPage::keyPressEvent(event);
}
