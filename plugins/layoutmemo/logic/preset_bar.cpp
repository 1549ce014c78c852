/*
 * Keeps a list of named view descriptors and shows it in a combo, with buttons that fetch a view
 * from the host, send a stored one back or delete it. The vector and the combo run in parallel, so
 * an index in one is the same preset in the other, and every change touches both. EnableControls
 * follows each change. The radio buttons give the view number that goes with the requests.
 */
#include "layoutmemo/logic/preset_bar.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <cstring>
#include "dravel/state.h"
#include "dravel_ui/control_ids.h"
#include "dravel_ui/dialog_units.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace layoutmemo {

namespace {

uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Without a host callback the answer is 0, which is not IDOK, so Add then stores nothing.
uintptr_t Post(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
    tSystemRequest request = CurrentState.params.systemRequest;
    return request ? request(code, a2, a3, a4, a5) : 0;
}

// The length is bounded by the field, since a caption read from a file may have no terminating
// zero.
QString Caption(const qlmViewDescriptor& d) {
    return QString::fromLocal8Bit(d.caption, static_cast<int>(strnlen(d.caption, sizeof(d.caption))));
}

}  // namespace

CPresetBar::CPresetBar(QWidget* frame) : CFloatBar(frame, IDD_PRESETS_BAR, kBarTitle, DialogUnits(113, 27)) {
    // One row of buttons under the combo: the area keeps its height.
    SetLeastHeight(Content()->maximumHeight());
    QWidget* content = Content();
    combo_ = new QComboBox(content);
    SetControlId(combo_, IDC_PRESETS);
    combo_->setGeometry(DialogRect(2, 2, 80, 12));
    // Under the combo, each button as wide as its text asks, together as
    // wide as the combo.
    const struct {
        // In dialog units Set covers 2 to 24, Add 25 to 47 and Remove 48 to 82, which is also
        // where the combo ends (2 + 80).
        int id;
        const char* text;
        int x;
        int width;
    } buttons[3] = {{IDC_SET, "Set", 2, 22}, {IDC_ADD, "Add", 25, 22}, {IDC_REMOVE, "Remove", 48, 34}};
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(buttons[i].text, content);
        SetControlId(buttons_[i], buttons[i].id);
        buttons_[i]->setGeometry(DialogRect(buttons[i].x, 15, buttons[i].width, 11));
    }
    connect(buttons_[0], &QPushButton::clicked, this, [this] { Set(); });
    connect(buttons_[1], &QPushButton::clicked, this, [this] { Add(); });
    connect(buttons_[2], &QPushButton::clicked, this, [this] { Remove(); });
    for (int i = 0; i < 4; ++i) {
        views_[i] = new QRadioButton(content);
        SetControlId(views_[i], IDC_VIEW_1 + i);
        // Columns come from i % 2 and rows from i / 2: button 3 lands at (86 + 12, 2 + 12) = (98,
        // 14), bottom right.
        views_[i]->setGeometry(DialogRect(86 + (i % 2) * 12, 2 + (i / 2) * 12, 11, 11));
    }
    views_[0]->setChecked(true);
    EnableControls();
}

CPresetBar::~CPresetBar() = default;

int CPresetBar::ViewNumber() const {
    for (int i = 0; i < 4; ++i)
        if (views_[i]->isChecked()) return i + 1;
    return 0;
}

// Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is off
// during the change. That lets 0 leave all four buttons off.
void CPresetBar::SetViewNumber(int view) {
    for (QRadioButton* b : views_) b->setAutoExclusive(false);
    for (int i = 0; i < 4; ++i) views_[i]->setChecked(i + 1 == view);
    for (QRadioButton* b : views_) b->setAutoExclusive(true);
}

int CPresetBar::Selected() const { return combo_->currentIndex(); }

void CPresetBar::Add() {
    qlmViewDescriptor preset{};
    int view = ViewNumber();
    Post(SR_GET_VIEW, 0, 0, W(&preset), W(&view));
    char name[64] = {};
    // The view's present caption is offered as the name; the precision stops the read at the end
    // of the field.
    std::snprintf(name, sizeof(name), "%.*s", int(sizeof(preset.caption)), preset.caption);
    if (Post(SR_INPUT_TEXT, 0, W(kNamePrompt), W(name), 0) != IDOK) return;
    // The host has written into the buffer, so its end is terminated again before it is read as a
    // string.
    name[sizeof(name) - 1] = 0;
    // Descriptors are saved byte for byte, so the rest of a longer old caption must not stay
    // behind the new name.
    std::memset(preset.caption, 0, sizeof(preset.caption));
    std::snprintf(preset.caption, sizeof(preset.caption), "%.15s", name);
    Append(preset);
    combo_->setCurrentIndex(combo_->count() - 1);
    EnableControls();
}

void CPresetBar::Set() {
    const int i = Selected();
    // The combo's index is -1 when nothing is selected.
    if (i < 0 || size_t(i) >= presets_.size()) return;
    int view = ViewNumber();
    Post(SR_SET_VIEW, 0, 0, W(&presets_[size_t(i)]), W(&view));
    toolcommon::Announce(&CurrentState.params, PR_REDRAW);
}

void CPresetBar::Remove() {
    const int i = Selected();
    if (i < 0 || size_t(i) >= presets_.size()) return;
    presets_.erase(presets_.begin() + i);
    combo_->removeItem(i);
    // After a removal the first preset is selected, or none when the list is empty.
    combo_->setCurrentIndex(combo_->count() ? 0 : -1);
    EnableControls();
}

void CPresetBar::Clear() {
    presets_.clear();
    combo_->clear();
    EnableControls();
}

void CPresetBar::Load(const std::vector<qlmViewDescriptor>& presets) {
    Clear();
    for (const qlmViewDescriptor& p : presets) Append(p);
    combo_->setCurrentIndex(combo_->count() ? 0 : -1);
    EnableControls();
}

void CPresetBar::Append(const qlmViewDescriptor& preset) {
    presets_.push_back(preset);
    combo_->addItem(Caption(preset));
}

void CPresetBar::EnableControls() {
    const bool any = !presets_.empty();
    // "Add" stays usable: it is how the first preset comes.
    combo_->setEnabled(any);
    buttons_[0]->setEnabled(any);
    buttons_[2]->setEnabled(any);
}

}  // namespace layoutmemo
