/*
 * Builds the remapper dialog, fills its two material lists from the engine and hands the chosen
 * sources and rectangles to the remapping. RunRemapper constructs the dialog and calls Start, and
 * shows it modally only if Start finds a material in use. The list's selection is the one record
 * of the sources: SourcesChanged copies it into the view's visible flags, and Remap reads it
 * again. The rectangles and the target are kept by the canvas, so Remap takes both from there.
 */
#include "texwrap/logic/remapper_dlg.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel_ui/control_ids.h"
#include "dravel_ui/dialog_units.h"
#include "dravel_ui/place_control.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "sdk/results.h"
#include "texwrap/logic/remap_canvas.h"
#include "texwrap/logic/remap_scene.h"

namespace texwrap {

namespace {

QLabel* Label(QWidget* parent, const char* text, int x, int y, int w, int h = 10) {
    auto* label = PlaceControl<QLabel>(parent, 0, x, y, w, h);
    label->setText(text);
    return label;
}

}  // namespace

CRemapperDlg::CRemapperDlg(tProcParams* params, QWidget* parent)
    : CPluginDialog(parent, IDD_UV_REMAPPER, kDialogName, kDialogBranch), params_(params) {
    setWindowTitle("UV Remapper");
    setFixedSize(DialogUnits(372, 212));
    auto* frame = PlaceControl<QFrame>(this, IDC_CANVAS_FRAME, 7, 7, 220, 198);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The canvas is a child of the frame, so Qt destroys it with the frame and canvas_ is never
    // deleted here.
    canvas_ = new CRemapCanvas(frame);
    SetControlId(canvas_, kCanvasId);
    // contentsRect leaves the frame's border uncovered. The size is set here because the view is
    // laid out from a client size once Start initialises the canvas.
    canvas_->setGeometry(frame->contentsRect());

    Label(this, "Remap to:", 234, 7, 131);
    target_ = PlaceControl<QComboBox>(this, IDC_TARGET, 234, 18, 131, 100);
    // Two lines under the box, the list below them.
    Label(this, "Selected items in the list will be remapped.", 234, 35, 131, 18)->setWordWrap(true);
    sources_ = PlaceControl<QListWidget>(this, IDC_SOURCES, 234, 54, 131, 82);
    sources_->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* zoomIn = PlaceButton(this, IDC_ZOOM_IN, "Zoom In", 234, 140, 64);
    auto* zoomOut = PlaceButton(this, IDC_ZOOM_OUT, "Zoom Out", 301, 140, 64);
    auto* scroll = PlaceButton(this, IDC_SCROLL_MODE, "Scroll Mode", 234, 158, 131);
    scroll->setCheckable(true);
    Label(this, "Right-click to select a rectangle.", 234, 176, 131);
    auto* ok = PlaceButton(this, IDOK, "Remap", 234, 191, 64);
    auto* cancel = PlaceButton(this, IDCANCEL, "Cancel", 301, 191, 64);
    ok->setDefault(true);

    connect(zoomIn, &QPushButton::clicked, this, &CRemapperDlg::ZoomIn);
    connect(zoomOut, &QPushButton::clicked, this, &CRemapperDlg::ZoomOut);
    connect(scroll, &QPushButton::toggled, this, &CRemapperDlg::ScrollModeToggled);
    connect(ok, &QPushButton::clicked, this, &CRemapperDlg::Remap);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool CRemapperDlg::Start() {
    canvas_->Init(params_);
    const CDirect3D* engine = params_ ? params_->engine : nullptr;
    // Without parameters or an engine the count is 0 and both lists stay empty.
    const int count = engine ? engine->materials.count() : 0;
    for (int i = 0; i < count; ++i) {
        // Both widgets get one row per material in engine order, so a row number is a material
        // index. Sorting or skipping rows would break Listed and TargetChanged.
        const char* name = engine->materials.GetMaterialName(i);
        sources_->addItem(QString::fromUtf8(name ? name : ""));
        target_->addItem(QString::fromUtf8(name ? name : ""));
    }
    target_->setCurrentIndex(count > 0 ? 0 : -1);

    const std::vector<bool> used = params_ && params_->objectSet
                                       ? MaterialsInUse(*params_->objectSet, CurrentState.GetLevel(), count)
                                       : std::vector<bool>{};
    bool any = false;
    for (size_t i = 0; i < used.size(); ++i) {
        // item() returns null past the last row, so there must be no more flags than rows.
        sources_->item(static_cast<int>(i))->setSelected(used[i]);
        any = any || used[i];
    }
    if (!any) return false;

    // The signals are connected only after this first setup, so filling and preselecting the lists
    // does not redraw the canvas row by row.
    canvas_->SetTargetMaterial(0);
    SourcesChanged();
    connect(target_, &QComboBox::currentIndexChanged, this, &CRemapperDlg::TargetChanged);
    connect(sources_, &QListWidget::itemSelectionChanged, this, &CRemapperDlg::SourcesChanged);
    return true;
}

std::vector<bool> CRemapperDlg::Listed() const {
    std::vector<bool> listed(static_cast<size_t>(sources_->count()), false);
    for (int i = 0; i < sources_->count(); ++i) listed[static_cast<size_t>(i)] = sources_->item(i)->isSelected();
    return listed;
}

void CRemapperDlg::ZoomIn() { canvas_->ZoomBy(kZoomIn); }
void CRemapperDlg::ZoomOut() { canvas_->ZoomBy(kZoomOut); }
void CRemapperDlg::ScrollModeToggled(bool on) { canvas_->SetScrollMode(on); }

void CRemapperDlg::TargetChanged(int index) {
    // A combo box reports -1 when it has no current item, which is no material index.
    if (index >= 0) canvas_->SetTargetMaterial(index);
}

void CRemapperDlg::SourcesChanged() {
    canvas_->View().ShowListed(Listed());
    // ShowListed only changes flags in the view, so the drawing has to be asked for separately.
    canvas_->DrawItems();
}

void CRemapperDlg::Remap() {
    const std::vector<bool> listed = Listed();
    if (params_ && params_->objectSet) {
        // The undo block must be recorded before RemapFaces overwrites the coordinates and
        // material indices.
        Backup(BT_UV_REMAP, kUndoName, 1, params_);
        RemapFaces(*params_->objectSet, CurrentState.GetLevel(), listed, canvas_->View().items,
                   canvas_->TargetMaterial());
    }
    // The dialog ends with OK even when there was no object set to remap.
    done(IDOK);
}

DWORD RunRemapper(tProcParams* params) {
    // If the main window is not a QWidget the cast gives null and the dialog has no parent.
    CRemapperDlg dialog(params, qobject_cast<QWidget*>(platform::mainWindow()));
    if (!dialog.Start()) {
        platform::appMessageBox(kNothingChosenText, MB_OK);
        return PR_REDRAW;
    }
    dialog.DoModal();
    return PR_REDRAW;
}

}  // namespace texwrap
