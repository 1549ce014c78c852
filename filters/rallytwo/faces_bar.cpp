/*
 * Keeps a dock bar of check boxes in step with the faces selected in the editor, and writes the
 * boxes back to those faces. The hooks share shown_, the last answer of FindShownFaces:
 * OnSceneChanged renews it, OnLevelChanged turns it into the status text and the boxes' enabled
 * state, and RefreshFaceChecks reads the flags of the object it names. Apply goes the other way,
 * from boxes to masks to faces, and relies on the object index left by the last scene change.
 */
#include "rallytwo/faces_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel_ui/dialog_units.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace rallytwo {
namespace {

constexpr const char* kCaption = "C3D Faces Settings";
constexpr const char* kLampLabels[3] = {"Right Front Lamp", "Left Front Lamp", "Left Rear Lamp"};
constexpr const char* kWheelLabels[3] = {"Wheel Disc Outer", "Wheel Disc Inner", "Wheel Tire Tread"};
// Labels of the bits; NULL for the boxes the bar does not show.
constexpr const char* kBitLabels[FACE_BITS] = {
    "Right Front Lamp", "Left Front Lamp", "Left Rear Lamp", "Right Rear Lamp", nullptr,       "Rear Window",
    "Left Window",      nullptr,           nullptr,          "Right Window",    "Front Window"};

// ToCheck and FromCheck are inverses, so a bit that differs between the faces comes back from an
// untouched box as BIT_SOME and Apply leaves it alone.
Qt::CheckState ToCheck(BitState s) {
    return s == BIT_ALL ? Qt::Checked : s == BIT_NONE ? Qt::Unchecked : Qt::PartiallyChecked;
}
BitState FromCheck(Qt::CheckState s) { return s == Qt::Checked ? BIT_ALL : s == Qt::Unchecked ? BIT_NONE : BIT_SOME; }

// The bar's layout in dialog units: one column of boxes, the status row
// below them, the button at the bottom; each as wide as the bar allows.
constexpr int kLeft = 2, kWidth = 69, kTop = 3, kRowHeight = 8;
constexpr int kStatusWidth = 54, kCountWidth = kWidth - kStatusWidth - 2;

}  // namespace

CFacesSettingsBar::CFacesSettingsBar(QWidget* frame) : CRollUpBar(frame, FACES_BAR_ID, kCaption, DialogUnits(73, 93)) {
    int row = 0;
    for (int bit = 0; bit < FACE_BITS; ++bit) {
        // A bit without a label gets a box too, because the other methods walk boxes_ without null
        // checks. The hidden box still carries its bit's state from RefreshFaceChecks to Apply.
        auto* box = new QCheckBox(kBitLabels[bit] ? kBitLabels[bit] : "", Content());
        box->setObjectName(QString::number(kFaceBitIds[size_t(bit)]));
        box->setTristate(true);
        if (kBitLabels[bit]) {
            box->setGeometry(DialogRect(kLeft, kTop + kRowHeight * row++, kWidth, kRowHeight));
        } else {
            box->hide();
            if (bit == 4) box->setEnabled(false);
        }
        boxes_[size_t(bit)] = box;
    }
    auto* apply = new QPushButton("Apply these settings", Content());
    apply->setObjectName(QString::number(FACES_APPLY_ID));
    // Eight labelled boxes put the status row at 3 + 8 * 8 + 1 = 68 and the button at 78 to 90,
    // within the bar's height of 93.
    const int statusTop = kTop + kRowHeight * row + 1;
    apply->setGeometry(DialogRect(kLeft, statusTop + 10, kWidth, 12));
    count_ = new QLabel("0", Content());
    count_->setObjectName(QString::number(FACES_COUNT_ID));
    count_->setGeometry(DialogRect(kLeft + kStatusWidth + 2, statusTop, kCountWidth, 9));
    status_ = new QLabel("<Select Faces>", Content());
    status_->setObjectName(QString::number(FACES_STATUS_ID));
    status_->setGeometry(DialogRect(kLeft, statusTop, kStatusWidth, 9));
    QObject::connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
}

// Works in two stages: a changed multiple state or a so far empty selection renews the status and
// the enabled state, then a changed object or face count renews the number and the checks.
void CFacesSettingsBar::OnSceneChanged() {
    const tObjectSet* objects = CurrentState.params.objectSet;
    const ShownFaces found = objects ? FindShownFaces(*objects, CurrentState.GetLevel()) : ShownFaces{};
    if (found.multiple != shown_.multiple || shown_.selected == 0) {
        const int before = shown_.selected;
        shown_.multiple = found.multiple;
        shown_.selected = found.selected;
        OnLevelChanged();
        // The found count was needed only for the status. With the 0 put back, going from 0 to 3
        // faces on the same object still differs in the comparison below; otherwise the number and
        // the checks would stay old.
        if (before == 0) shown_.selected = 0;
    }
    if (found.object == shown_.object && found.selected == shown_.selected) return;
    shown_ = found;
    count_->setText(QString::number(found.selected));
    // With several objects the checks keep their last states, and ViewForLevel has the boxes
    // disabled.
    if (!found.multiple) RefreshFaceChecks();
}

void CFacesSettingsBar::OnLevelChanged() {
    const LevelView view = ViewForLevel(CurrentState.GetLevel(), shown_.multiple, shown_.selected);
    for (QCheckBox* box : boxes_) box->setEnabled(view.enabled);
    status_->setText(QString::fromStdString(view.status));
}

void CFacesSettingsBar::OnMiscChanged() {
    // No found count is -1, so while the multiple state is unchanged OnSceneChanged passes its
    // early return and reads the flags again for the same selection.
    shown_.selected = -1;
    OnSceneChanged();
}

void CFacesSettingsBar::RefreshFaceChecks() {
    const tObjectSet* objects = CurrentState.params.objectSet;
    if (shown_.multiple || !objects || shown_.object < 0 || shown_.object >= objects->count) return;
    const tObject& object = objects->objects[shown_.object];
    if (CurrentState.GetLevel() == LV_FACES) {
        // The count must come from the same object and selection, since a bit is BIT_ALL only when
        // exactly that many faces have it.
        const auto states = FaceBitStates(object, shown_.selected);
        for (int bit = 0; bit < FACE_BITS; ++bit) boxes_[size_t(bit)]->setCheckState(ToCheck(states[size_t(bit)]));
    }
    const bool wheel = HasWheelLabels(object.name);
    for (int i = 0; i < 3; ++i) boxes_[size_t(i)]->setText(wheel ? kWheelLabels[i] : kLampLabels[i]);
}

void CFacesSettingsBar::Apply() {
    tProcParams& params = CurrentState.params;
    if (!params.objectSet || !params.systemRequest || CurrentState.GetLevel() != LV_FACES) return;
    DWORD result = PR_REDRAW | PR_MISC_CHANGED;
    // The undo step comes before ApplyFaceBits, while the faces still have their old flags.
    Backup(BT_FLAGS, "Change faces flags", 0, &params);
    std::array<BitState, FACE_BITS> states{};
    for (int bit = 0; bit < FACE_BITS; ++bit) states[size_t(bit)] = FromCheck(boxes_[size_t(bit)]->checkState());
    // The index dates from the last scene change, so it is checked against the present count; -1
    // means no object was shown.
    if (shown_.object >= 0 && shown_.object < params.objectSet->count)
        ApplyFaceBits(params.objectSet->objects[shown_.object], MasksOf(states));
    params.systemRequest(SR_UPDATE, reinterpret_cast<uintptr_t>(params.objectSet), 0,
                         reinterpret_cast<uintptr_t>(&result), 0);
}

}  // namespace rallytwo
