// CSideMenuBar: the side toolbox "Main ToolBox", a roll-up bar (dialog 104)
// that draws the button tree itself between two scroll arrows, with the mode
// check buttons EXT (4347), SEL (4307) and MUL (4328) at the bottom and the
// dock/float button "<>" (1190) at the top left.  The tree area is the empty
// static 1174.  The pointer logic is CToolboxController's.
#pragma once
#include <QImage>
#include <QTimer>
#include <functional>
#include <string>

#include "dravel_ui/rollup_bar.h"
#include "ui/toolbox/toolbox_controller.h"

namespace qlm {
class CSideMenuBarArea;
}  // namespace qlm

class QAbstractButton;
class tState;

constexpr int IDD_SIDE_MENU_BAR = 104;
constexpr int IDC_TOOLBOX_DOCK = 1190;
constexpr int IDC_TOOLBOX_TREE = 1174;
constexpr int ID_MODE_SELECTED = 4307;
constexpr int ID_MODE_MULTY = 4328;
constexpr int ID_MODE_EXTENDED = 4347;

class CSideMenuBar : public CRollUpBar {
    Q_OBJECT
public:
    // `statusHint` receives (pane, text) for the frame's status bar.
    explicit CSideMenuBar(QWidget* frame, std::function<void(int pane, const std::string& text)> statusHint = {});
    ~CSideMenuBar() override;

    CButtonTree* GetTree() { return &controller_.Tree(); }
    qlm::CToolboxController& Controller() { return controller_; }
    // Tool activation for clicks on tool buttons.
    void SetHost(IToolboxHost* host) { controller_.SetHost(host); }
    // The window that gets the focus back after a check box or "<>".
    void SetFrame(QWidget* frame) { frame_ = frame; }

    // Lays out and redraws the tree.
    void Refresh();
    // Check box 4307, 4328 or 4347 to state != 0; the focus goes back to the frame.
    void SetCheck(int id, int state);
    // The three check boxes from the state's modes (SR_REFRESH_MODE_BUTTONS).
    void SyncModeChecks(const tState& state);
    QAbstractButton* CheckBox(int id) const;

    tButtonTreeNode* AddFolder(const std::string& path) { return controller_.Tree().AddFolderPath(path); }
    tButtonTreeNode* FindFolder(const std::string& path) { return controller_.Tree().OpenFolderPath(path); }

    // Commands 4307, 4328, 4347 and 1190 go to the frame; without a handler
    // "<>" switches between docked and floating here.
    std::function<void(int id)> onCommand;

    // The off-screen image of the tree area (after the first refresh).
    const QImage& Buffer() const { return buffer_; }

private:
    friend class qlm::CSideMenuBarArea;
    void OnRefreshed();
    void RepeatTick();
    void Command(int id);
    void PaintArea(QWidget& area);

    qlm::CToolboxController controller_;
    QWidget* frame_;
    QWidget* treeArea_ = nullptr;
    QImage buffer_;
    QTimer repeatTimer_;
};
