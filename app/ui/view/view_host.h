// What an editing view asks of the main window.  The main frame implements
// it; every call has a default, so a view also runs alone (tests, previews).
#pragma once
#include <string>

class CQLMView;
class CScene;
class QMenu;
class QPoint;

class IViewHost {
public:
    virtual ~IViewHost() = default;

    // The document's scene controller; NULL while there is no document.
    virtual CScene* Scene() { return nullptr; }
    // The document's "Editor" word (bit 0: editing views always active).
    virtual int EditorWord() { return 0; }
    // The main frame has finished its start-up (it was shown).
    virtual bool FrameReady() { return true; }

    // All editing views drawn again (through RedrawIfEnabled).
    virtual void RedrawViews() {}
    // The frame makes `view` its active view.  A frame that keeps one active
    // view calls SwitchActiveView(previous, view) for the notifications.
    virtual void ActivateView(CQLMView* /*view*/) {}
    // The other views that take part in the activation rules (the four split
    // views); may include the asking view.
    virtual int SplitViewCount() { return 0; }
    virtual CQLMView* SplitView(int /*index*/) { return nullptr; }

    // Status pane 0.
    virtual void SetStatusText(const char* /*text*/) {}
    // A text of the "Pop-up Menu" language branch.
    virtual std::string TranslatePopupText(const char* text) { return text; }

    // The view pop-up menu (NULL: none).  The view checks its own items
    // (a radio mark on the current view type); PreparePopupItems asks the
    // plug-ins' items for their states (the parameter block is already
    // filled for the view); ExecPopupMenu shows the menu right-aligned at
    // the screen point (qlm::PopupMenuPlace) and gives the chosen command id, 0
    // for none.
    virtual QMenu* PopupMenu() { return nullptr; }
    virtual void PreparePopupItems(CQLMView& /*view*/, QMenu* /*menu*/) {}
    virtual int ExecPopupMenu(QMenu* menu, const QPoint& screenPoint);
    // A plug-in pop-up item (2024-3023) was chosen in `view`; the parameter
    // block is filled for the view.
    virtual void RunPopupItem(CQLMView& /*view*/, int /*command*/) {}
};

namespace qlm {

// Where a pop-up menu opened at the screen point `click` puts its top left:
// its right edge at the point, its top at the point's height.
QPoint PopupMenuPlace(const QMenu& menu, const QPoint& click);

}  // namespace qlm
