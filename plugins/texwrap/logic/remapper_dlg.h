// Dialog 30000 "UV Remapper": the target material over which the source
// materials' rectangles are moved and resized, and "Remap", which squeezes
// the texture coordinates of the faces worked on into their rectangles.
// Its controls carry their resource ids as object names; tests drive them
// without showing the dialog.
#pragma once
#include <vector>

#include "dravel_ui/plugin_dialog.h"
#include "sdk/procparams.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace texwrap {

class CRemapCanvas;

inline constexpr const char* kDialogName = "IDD_UV_REMAPPER";
inline constexpr const char* kDialogBranch = "DedErovu\\texwrap\\UV Remapper";
inline constexpr const char* kUndoName = "UV Remapper";
inline constexpr const char* kNothingChosenText =
    "    UVRemapper will NOT make any changes, since you HAVE TO select object(s) or face(s) you want to remap. "
    "Only used by selected objects or faces materials will be remaped.\n    So, select and try again.";

enum : int {
    IDD_UV_REMAPPER = 30000,
    IDC_CANVAS_FRAME = 30002,
    IDC_TARGET = 30003,
    IDC_SOURCES = 30004,
    IDC_ZOOM_IN = 30005,
    IDC_ZOOM_OUT = 30006,
    IDC_SCROLL_MODE = 30007,
};

class CRemapperDlg : public CPluginDialog {
public:
    CRemapperDlg(tProcParams* params, QWidget* parent);

    // The dialog's start: the canvas, the material lists, the materials in
    // use selected as sources.  False when no face is worked on (nothing
    // would change).
    bool Start();

    CRemapCanvas& Canvas() { return *canvas_; }
    // The list's selection, one flag per material.
    std::vector<bool> Listed() const;

    void ZoomIn();
    void ZoomOut();
    void ScrollModeToggled(bool on);
    void TargetChanged(int index);
    void SourcesChanged();
    // "Remap": records the undo block, remaps and ends the dialog with OK.
    void Remap();

private:
    tProcParams* params_;
    CRemapCanvas* canvas_;
    QComboBox* target_;
    QListWidget* sources_;
};

// RemapperActivate: runs the dialog; PR_REDRAW whatever the outcome.
DWORD RunRemapper(tProcParams* params);

}  // namespace texwrap
