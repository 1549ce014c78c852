/*
 * Runs a floating panel that shows and edits the part name, the rotatable vertices and the face
 * flags of a single selected object. The free functions at the end pass scene, level and other
 * changes on to the bar. OnSceneChanged works out which object is meant and caches its index, the
 * number of chosen elements and whether several objects qualify; OnLevelChanged and
 * RefreshSettings set up the controls from these cached values. Apply and Change write to the
 * scene and then request an update through PostUpdate.
 */
#include "highstakes/settings_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "common/floatbar.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel_ui/control_ids.h"
#include "dravel_ui/dialog_units.h"
#include "highstakes/change_dialog.h"
#include "highstakes/face_flags.h"
#include "highstakes/part_names.h"
#include "highstakes/scene_adapter.h"
#include "platform/prompt.h"
#include "sdk/levels.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace highstakes {

// The last value is the bit number in the file's face flags. It skips 16 and 18, so it cannot be
// derived from the row. The row decides where AddFaceGroup puts the box.
const FaceFlagBox kFaceFlagBoxes[kFaceFlagCount] = {
    {1006, "Don't chrome", 0},
    {1007, "High chrome", 1},
    {1008, "No cull (doublesided)", 2},
    {1009, "Semi-transparent", 3},
    {1010, "Customised", 4},
    {1011, "Cracked", 5},
    {1013, "Front window", 6},
    {1014, "Left window", 7},
    {1015, "Rear window", 8},
    {1016, "Right window", 9},
    {1017, "Window (apply to all)", 10},
    {1018, "Hood (center)", 11},
    {1019, "Hood (sides)", 12},
    {1020, "Hood (innerside)", 13},
    {1021, "Front Bumper", 14},
    {1022, "Rear Bumper", 15},
    {1023, "Police Lights", 17},
    {1024, "Back (above wheels)", 19},
};

namespace {

constexpr const char* kTempName = "-FCE temp object-";

// The holder is created at the first call, so it does not depend on the order in which static
// objects of different files are initialised.
toolcommon::tSingleBar<CFceSettingsBar>& Bar() {
    static toolcommon::tSingleBar<CFceSettingsBar> bar;
    return bar;
}

tProcParams* Params() { return &CurrentState.params; }

// A selected element that is neither hidden nor disabled.
bool Chosen(const tAbstract& e) { return e.Selected() && !e.Hidden() && !e.Disabled(); }

template <class Table>
int CountChosen(const Table& table) {
    int n = 0;
    for (int i = 0; i < table.count; ++i) n += Chosen(table.items[i]) ? 1 : 0;
    return n;
}

// At vertex and face level an object counts when it is marked, at object level when it is
// selected. At other levels none qualifies.
bool Qualifies(const tObject& o, int level) {
    if (o.Hidden() || o.Disabled()) return false;
    if (level == LV_VERTICES || level == LV_FACES) return o.Marked();
    return level == LV_OBJECTS && o.Selected();
}

int ChosenCount(const tObject& o, int level) {
    if (level == LV_VERTICES) return CountChosen(o.vertices);
    if (level == LV_FACES) return CountChosen(o.faces);
    return 1;
}

// Zero is tested first, so 0 of 0 is unchecked. With 5 chosen elements, 3 that have the flag give
// the partial state and 5 give the checked one.
Qt::CheckState StateOf(int n, int all) {
    if (n == 0) return Qt::Unchecked;
    return n == all ? Qt::Checked : Qt::PartiallyChecked;
}

// The name itself when no object bears it, else the name followed by the
// first free "[n]": the digits of a dummy's name are its settings, and the
// car file cuts an object's name before a "[" anyway.
std::string FreeName(const tObjectSet& set, const std::string& name) {
    if (!set.ExistObjectName(name.c_str())) return name;
    // With ":HB" and ":HB[1]" taken, the result is ":HB[2]". The loop ends because a set holds a
    // finite number of names.
    for (int n = 1;; ++n) {
        const std::string candidate = name + "[" + std::to_string(n) + "]";
        if (!set.ExistObjectName(candidate.c_str())) return candidate;
    }
}

void PostUpdate(tObjectSet* objects, DWORD flags) {
    // The flags travel as the address of this function's own parameter, which is valid only until
    // the request returns.
    if (tSystemRequest request = Params()->systemRequest)
        request(SR_UPDATE, uintptr_t(objects), 0, uintptr_t(&flags), 0);
}

QCheckBox* TriState(const char* text, int id, QWidget* parent, QRect at) {
    auto* box = new QCheckBox(text, parent);
    // A tristate box can also be clicked back to the partial state, which Apply takes as leaving
    // that flag alone.
    box->setTristate(true);
    SetControlId(box, id);
    box->setGeometry(at);
    return box;
}

}  // namespace

CFceSettingsBar::CFceSettingsBar(QWidget* frame) : CRollUpBar(frame, IDD_FCE_BAR, kBarTitle, DialogUnits(165, 156)) {
    // The widgets made from here on have parents, and Qt deletes children with their parent, so
    // the bar does not delete them itself.
    QWidget* content = Content();
    AddObjectGroup(content);
    vertexGroup_ = new QGroupBox("Vertices:", content);
    vertexGroup_->setGeometry(DialogRect(1, 37, 163, 20));
    rotatable_ = TriState("Rotateable (:OD part only)", IDC_ROTATABLE, vertexGroup_, DialogRect(4, 9, 155, 9));
    vertexGroup_->setEnabled(false);
    AddFaceGroup(content);
    auto* debug = new QPushButton("Debug", content);
    SetControlId(debug, IDC_DEBUG);
    debug->setGeometry(DialogRect(1, 142, 36, 13));
    debug->setEnabled(false);
    auto* apply = new QPushButton("Apply", content);
    SetControlId(apply, IDC_APPLY);
    apply->setDefault(true);
    apply->setGeometry(DialogRect(128, 142, 36, 13));
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    countText_ = new QLabel("0", content);
    SetControlId(countText_, IDC_COUNT);
    countText_->setGeometry(DialogRect(39, 144, 18, 9));
    stateText_ = new QLabel("<No Selection>", content);
    SetControlId(stateText_, IDC_STATE);
    stateText_->setGeometry(DialogRect(58, 144, 68, 9));
}

void CFceSettingsBar::AddObjectGroup(QWidget* content) {
    objectGroup_ = new QGroupBox("Object:", content);
    objectGroup_->setGeometry(DialogRect(1, 1, 163, 35));
    objects_ = new QComboBox(objectGroup_);
    SetControlId(objects_, IDC_OBJECT_COMBO);
    objects_->setGeometry(DialogRect(4, 9, 112, 12));
    auto* change = new QPushButton("Change...", objectGroup_);
    SetControlId(change, IDC_CHANGE);
    change->setGeometry(DialogRect(118, 9, 42, 12));
    connect(change, &QPushButton::clicked, this, [this] { Change(); });
    auto* actually = new QLabel("Actually:", objectGroup_);
    actually->setGeometry(DialogRect(4, 23, 34, 9));
    partType_ = new QLabel(objectGroup_);
    SetControlId(partType_, IDC_PART_TYPE);
    partType_->setGeometry(DialogRect(40, 23, 120, 9));
}

void CFceSettingsBar::AddFaceGroup(QWidget* content) {
    faceGroup_ = new QGroupBox("Faces properties:", content);
    faceGroup_->setGeometry(DialogRect(1, 58, 163, 83));
    for (int i = 0; i < kFaceFlagCount; ++i) {
        // The quotient by 9 is the column and the remainder the row: box 10 falls in column 1, row
        // 1, at x 2 + 80 = 82 and y 9 + 8 = 17.
        const FaceFlagBox& f = kFaceFlagBoxes[i];
        // Two columns of nine, each as wide as half the group allows.
        faceBoxes_[i] = TriState(f.label, f.id, faceGroup_, DialogRect(2 + 80 * (i / 9), 9 + 8 * (i % 9), 80, 8));
    }
    faceGroup_->setEnabled(false);
}

void CFceSettingsBar::OnSceneChanged() {
    const tObjectSet* set = Params()->objectSet;
    const int level = CurrentState.GetLevel();
    int newIndex = -1, newCount = 0;
    bool newSeveral = false;
    // The search stops at the second qualifying object, as the settings are shown for one object
    // only; index and count remain those of the first.
    for (int i = 0; set && i < set->count; ++i) {
        if (!Qualifies(set->objects[i], level)) continue;
        if (newIndex >= 0) {
            newSeveral = true;
            break;
        }
        newIndex = i;
        newCount = ChosenCount(set->objects[i], level);
    }
    // The groups and the state text depend on whether anything, or more than one object, is
    // selected. OnLevelChanged reads the members, so they are set before the call.
    if (newSeveral != several || count == 0) {
        const bool wasZero = count == 0;
        several = newSeveral;
        count = newCount;
        OnLevelChanged();
        // The zero is put back so that the comparison below still sees a change. Otherwise, with
        // the same object and a count going from 0 to 5, it would return before the count and the
        // settings are shown.
        if (wasZero) count = 0;
    }
    if (newIndex == objectIndex && newCount == count) return;
    objectIndex = newIndex;
    count = newCount;
    several = newSeveral;
    countText_->setText(QString::number(count));
    if (level == LV_OBJECTS) {
        objects_->clear();
        // Each object gets an item, hidden ones too, so that a row of the combo box equals an
        // index in the set. The list must be filled before RefreshSettings, which reads the
        // current text.
        for (int i = 0; set && i < set->count; ++i) objects_->addItem(QString::fromLatin1(set->objects[i].name));
        objects_->setCurrentIndex(objectIndex);
    }
    if (!several) RefreshSettings();
}

void CFceSettingsBar::RefreshSettings() {
    const tObjectSet* set = Params()->objectSet;
    // The index is cached from an earlier scan and the set may have shrunk since, so it is checked
    // again before use.
    if (several || !set || objectIndex < 0 || objectIndex >= set->count) return;
    const tObject& o = set->objects[objectIndex];
    if (CurrentState.IsLevel(LV_OBJECTS)) {
        std::string name = objects_->currentText().toStdString();
        // The mark is cut off before the type is looked up and reported separately: ":HB[D]" shows
        // as "High detailed body (damages)".
        const size_t damaged = name.find(kDamagedMark);
        if (damaged != std::string::npos) name.resize(damaged);
        const int type = FindPartType(name);
        QString text = type < 0 ? QString("Unknown object type") : QString(FcePartTypes[size_t(type)].label);
        if (type >= 0 && damaged != std::string::npos) text += " (damages)";
        partType_->setText(text);
    } else if (CurrentState.IsLevel(LV_VERTICES)) {
        int n = 0;
        for (int i = 0; i < o.vertices.count; ++i)
            n += Chosen(o.vertices.items[i]) && o.vertices.items[i].HasFlag(AF_MISC1) ? 1 : 0;
        // The cached count was taken with the same Chosen test as n, so equality means that every
        // chosen vertex has the flag.
        rotatable_->setCheckState(StateOf(n, count));
    } else if (CurrentState.IsLevel(LV_FACES)) {
        for (int b = 0; b < kFaceFlagCount; ++b) {
            int n = 0;
            for (int i = 0; i < o.faces.count; ++i)
                n += Chosen(o.faces.items[i]) && FaceHasFileBit(o.faces.items[i], kFaceFlagBoxes[b].bit) ? 1 : 0;
            faceBoxes_[b]->setCheckState(StateOf(n, count));
        }
    }
}

void CFceSettingsBar::OnLevelChanged() {
    const int level = CurrentState.GetLevel();
    // Nothing is scanned here: the result is only as current as the cached count and selection
    // state.
    const bool usable = !several && count != 0;
    const bool vertices = usable && level == LV_VERTICES, faces = usable && level == LV_FACES,
               objects = usable && level == LV_OBJECTS;
    objectGroup_->setEnabled(objects);
    vertexGroup_->setEnabled(vertices);
    faceGroup_->setEnabled(faces);
    const char* text = vertices     ? "Vertices Selected"
                       : faces      ? "Faces Selected"
                       : objects    ? "Objects Selected"
                       : several    ? "Multiple Selection"
                       : count != 0 ? "<Unsupported>"
                                    : "<No Selection>";
    stateText_->setText(text);
}

void CFceSettingsBar::OnMiscChanged() {
    // No real count is -1, so OnSceneChanged cannot take its early return and reads the flags
    // again even if the selection is unchanged. Zero would force that too, but would also run
    // OnLevelChanged.
    count = -1;
    OnSceneChanged();
}

void CFceSettingsBar::Apply() {
    tProcParams* p = Params();
    tObjectSet* set = p->objectSet;
    const bool vertices = CurrentState.IsLevel(LV_VERTICES), faces = CurrentState.IsLevel(LV_FACES);
    if (!set || !p->systemRequest || !(vertices || faces) || objectIndex < 0 || objectIndex >= set->count) return;
    const DWORD flags = PR_REBUILD | PR_MISC_CHANGED | PR_REDRAW;
    // The undo copy has to be taken before the first flag changes, or it would hold the new state.
    Backup(BT_FLAGS, "Change faces flags", 0, p);
    tObject& o = set->objects[objectIndex];
    if (vertices) {
        const Qt::CheckState state = rotatable_->checkState();
        // The partial state stands for a mixed selection, so the loop does not run and each vertex
        // keeps its own flag.
        for (int i = 0; state != Qt::PartiallyChecked && i < o.vertices.count; ++i) {
            tNormalVertex& v = o.vertices.items[i];
            if (!Chosen(v)) continue;
            if (state == Qt::Checked)
                v.SetFlag(AF_MISC1);
            else
                v.UnSetFlag(AF_MISC1);
        }
    } else {
        // Checked boxes go into one mask and unchecked ones into the other; partial ones go into
        // neither. With "High chrome" (bit 1) checked and "Cracked" (bit 5) unchecked, setMask
        // gets 2 and clearMask 32. A box has one state and a bit of its own, so the masks never
        // overlap.
        uint32_t setMask = 0, clearMask = 0;
        for (int b = 0; b < kFaceFlagCount; ++b) {
            const uint32_t bit = 1u << kFaceFlagBoxes[b].bit;
            if (faceBoxes_[b]->checkState() == Qt::Checked) setMask |= bit;
            if (faceBoxes_[b]->checkState() == Qt::Unchecked) clearMask |= bit;
        }
        for (int i = 0; i < o.faces.count; ++i)
            if (Chosen(o.faces.items[i])) ChangeFaceFileBits(o.faces.items[i], setMask, clearMask);
    }
    o.requireFlags = RQ_REBUILD;
    PostUpdate(set, flags);
}

void CFceSettingsBar::Change() {
    tObjectSet* set = Params()->objectSet;
    if (!set || objectIndex < 0 || objectIndex >= set->count) return;
    tObject& o = set->objects[objectIndex];
    CFceChangeObjectDlg dialog(qobject_cast<QWidget*>(platform::mainWindow()), o.name);
    // Leaving the dialog with anything but OK returns before the name is touched.
    if (platform::runDialog(CHANGE_OBJECT_DIALOG, &dialog, [&dialog] { return dialog.exec(); }) != IDOK) return;
    // The old name is no longer in use while the new one is sought.
    o.SetName(kTempName);
    o.SetName(FreeName(*set, dialog.ChosenName()).c_str());
    // Renaming alters neither index nor count, so OnSceneChanged would return early. A count of 0
    // makes it refill the combo box and show the new part type.
    count = 0;
    PostUpdate(set, PR_REDRAW | PR_LEVEL_CHANGED);
}

DWORD LoadSettingsBar(DWORD j, QWidget** out, QWidget* frame, QLModule, QLModule module) {
    // Docking is forbidden: the bar floats.
    return Bar().Load(j, out, frame, module, Qt::NoDockWidgetArea);
}

// The result is null while no bar exists, so the callers below test it.
CFceSettingsBar* SettingsBar() { return Bar().Get(); }

// Without a bar the notification is dropped, and the return value is 0 either way.
DWORD BarSceneChanged(tProcParams*) {
    if (CFceSettingsBar* bar = SettingsBar()) bar->OnSceneChanged();
    return 0;
}
DWORD BarLevelChanged(tProcParams*) {
    if (CFceSettingsBar* bar = SettingsBar()) bar->OnLevelChanged();
    return 0;
}
DWORD BarMiscChanged(tProcParams*) {
    if (CFceSettingsBar* bar = SettingsBar()) bar->OnMiscChanged();
    return 0;
}

}  // namespace highstakes
