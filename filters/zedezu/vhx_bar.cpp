/*
 * A dockable panel that loads, saves and chooses the one scene object used for vehicle physics.
 * The panel keeps that object as an index into the scene's object set, not as a pointer, so the
 * index can go stale when objects are removed. The free functions at the end reach the single
 * panel through a shared holder and cope with its absence. The scene-changed hook brings the index
 * back into range and refreshes the label; the buttons work on the current state's parameters.
 */
#include "zedezu/vhx_bar.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "common/floatbar.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel_ui/dialog_units.h"
#include "filtercommon/choice.h"
#include "platform/prompt.h"
#include "sdk/navigation.h"
#include "sdk/requests.h"
#include "zedezu/physics_scene.h"

namespace zedezu {
namespace {

constexpr const char* kFilter = "Vehicle files (*.VHD)|*.vhd|";
constexpr DWORD kRedraw = 0x80000, kSelectionChanged = 0x100;

class CVhxBar : public toolcommon::CFloatBar {
public:
    explicit CVhxBar(QWidget* frame) : CFloatBar(frame, IDD_ZEDEZU_VHX_BAR, "Zedezu VHX Bar", DialogUnits(90, 78)) {
        // The group holds every control: the area keeps its height.
        SetLeastHeight(Content()->maximumHeight());
        // In dialog units: in the group "VHX/VHD", the buttons one below the
        // other, the name under them.
        group_ = new QGroupBox("VHX/VHD", Content());
        group_->setGeometry(DialogRect(1, 1, 88, 76));
        // Buttons are 14 units high and start 16 apart, leaving gaps of 2; the last ends at 56,
        // above the label at 60.
        AddButton(IDC_VHX_OPEN, "Open", 10, [this] { Open(); });
        AddButton(IDC_VHX_SAVE, "Save", 26, [this] { Save(); });
        AddButton(IDC_VHX_PICK, "Pick from scene", 42, [this] { Pick(); });
        name_ = new QLabel(group_);
        name_->setObjectName(QString::number(IDC_VHX_NAME));
        name_->setGeometry(DialogRect(3, 60, 82, 10));
    }

    // Position in the scene's object set. It may be out of range until the next scene-changed
    // call, so users of it check it first.
    int index = 0;

    // Leaves the old label standing when the index names no object, which is why an empty scene
    // needs ClearName.
    void ShowName(const tObjectSet* objects) {
        if (objects && index >= 0 && index < objects->count) SetName(objects->objects[index].name);
    }
    // No object to name (an emptied or new scene).
    void ClearName() { SetName(QString()); }

private:
    template <class F>
    void AddButton(int id, const char* text, int y, F action) {
        auto* button = new QPushButton(text, group_);
        button->setObjectName(QString::number(id));
        button->setGeometry(DialogRect(3, y, 82, 14));
        // With the bar as context object, Qt drops the connection when the bar is destroyed, so
        // the captured pointer is not used afterwards.
        connect(button, &QPushButton::clicked, this, action);
    }

    // The scene-changed hook runs on every tick of the frame's timer: the
    // label is set only when its text changes, as setting it repaints it.
    void SetName(const QString& text) {
        if (name_->text() != text) name_->setText(text);
    }

    // Fetched anew at each use, so the bar holds no copy of the parameters that could go out of
    // date.
    static tProcParams& Params() { return CurrentState.params; }
    platform::FileDialogRequest Request(bool save) const {
        platform::FileDialogRequest r;
        // The cast is needed because this method is const while the request takes a non-const
        // owner.
        r.owner = const_cast<CVhxBar*>(this);
        r.save = save;
        r.filter = kFilter;
        r.defaultExtension = "vhd";
        return r;
    }

    void Open() {
        const platform::FileDialogResult chosen = platform::openFileDialog(Request(false));
        if (!chosen.accepted || chosen.paths.empty() || !Params().objectSet) return;
        const int added = ReadVhdFile(chosen.paths.front(), *Params().objectSet, this);
        // A negative result means no new object: the former choice stays current.
        if (added >= 0) index = added;
        ShowName(Params().objectSet);
        toolcommon::Announce(&Params(), kRedraw);
    }

    void Save() {
        tObjectSet* objects = Params().objectSet;
        // Tested before the dialog opens, so the user is not asked for a file name when there is
        // nothing to write.
        if (!objects || index < 0 || index >= objects->count) return;
        const platform::FileDialogResult chosen = platform::saveFileDialog(Request(true));
        if (chosen.accepted && !chosen.paths.empty()) WriteVhdFile(objects->objects[index], chosen.paths.front(), this);
    }

    void Pick() {
        tObjectSet* objects = Params().objectSet;
        if (!objects || !Params().systemRequest) return;
        if (!filterkit::ChooseInObjectsDialog(Params().systemRequest, *objects,
                                              "Choose the object for Zedezu VHD usage:", "Choose"))
            return;
        // The dialog reports its choice through the selection flags. The first selected object
        // wins, and object 0 is taken if none is.
        index = 0;
        for (int i = 0; i < objects->count; ++i)
            if (objects->objects[i].Selected()) {
                index = i;
                break;
            }
        ShowName(objects);
        // Must come after the loop, which reads the flags cleared here.
        objects->UnSelectAll();
        toolcommon::Announce(&Params(), kSelectionChanged);
    }

    QGroupBox* group_ = nullptr;
    QLabel* name_ = nullptr;
};

toolcommon::tSingleBar<CVhxBar>& Holder() {
    // Created on first use and shared by all the functions below.
    static toolcommon::tSingleBar<CVhxBar> bar;
    return bar;
}

}  // namespace

DWORD LoadBar(DWORD index, QWidget** out, QWidget* frame, QLModule module) {
    // One bar per program run: a second load hands out the first bar.
    if (CVhxBar* bar = Holder().Get(); bar && index == 0 && out) {
        *out = bar;
        return 1;
    }
    // Handles the first load, and also a non-zero index or a null out.
    return Holder().Load(index, out, frame, module, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
}

int VhxBarIndex() { return Holder().Get() ? Holder().Get()->index : 0; }

void SetVhxBarIndex(int index) {
    // The upper bound is not tested here; with 3 objects an index of 5 is held until
    // BarSceneChanged turns it into 0.
    if (CVhxBar* bar = Holder().Get(); bar && index >= 0) bar->index = index;
}

DWORD BarSceneChanged(tProcParams* params) {
    CVhxBar* bar = Holder().Get();
    if (!bar || !params || !params->objectSet) return 0;
    const tObjectSet* objects = params->objectSet;
    // Done before naming, so that ShowName finds a valid index whenever the scene has objects.
    if (bar->index < 0 || bar->index >= objects->count) bar->index = 0;
    if (objects->count > 0)
        bar->ShowName(objects);
    else
        bar->ClearName();
    return 0;
}

}  // namespace zedezu
