// The main frame's bars: the registries of toolbars and float bars, where
// they stand (their profile sections, read at start and written at
// closing), the fitting of the docked bars to the screen, and the main
// window's own placement on the screen.
#pragma once
#include <QElapsedTimer>
#include <QMargins>
#include <QRect>
#include <QTimer>
#include <optional>
#include <vector>

#include "core/loader/floatbar_set.h"
#include "core/loader/toolbar_set.h"

class QDockWidget;
class QMainWindow;
class QToolBar;
class QWidget;
struct tFrameServices;

namespace platform {
class Profile;
}

namespace qlm {

class CBarManager {
public:
    CBarManager(QMainWindow& frame, platform::Profile& profile, tFrameServices& services);

    CToolBarSet& ToolBars() { return toolBars_; }
    CFloatBarSet& FloatBars() { return floatBars_; }

    // The main toolbar, the toolbox and the numeric bars (each may be NULL)
    // into the registries; the toolbox and the numeric bars always stand
    // whole.
    void RegisterBuiltinBars(QToolBar* mainToolBar, QWidget* toolbox, const std::vector<QWidget*>& numericBars);
    // Toolbar places and visibility from the profile: stored bars in their
    // lines again, the others at the top in rows as wide as the window.
    void LoadToolBarLayout();
    // Float bar places, sizes and visibility from the profile, then the
    // docked bars of the sides the profile did not arrange fitted to the
    // screen; once (false when done before).
    bool RestoreFloatBars();
    bool FloatBarsPending() const { return floatBarsPending_; }
    void SaveBarLayouts();
    // Docks the bar's container when it floats, else floats it beside its dock.
    void ToggleDocking(const QWidget* bar);

    // Where the window fits on its screen (without a window manager's frame:
    // the one around it, or before it is first on the screen the one it
    // will get).
    QRect ScreenRoom() const;
    // Where ShowAtStart puts the window when it is shown (the screen's room
    // while it is maximized).
    QRect StartGeometry() const;
    // Shows the window for the first time where the profile's "Main Window"
    // section left it, inside the screen; maximized and filling the screen
    // when the profile says so or holds no placement.
    void ShowAtStart();
    void SaveWindowPlacement();
    // The window was just shown or restored from maximized: until a window
    // manager has settled it (a few seconds at most), its frame is kept on
    // the screen.
    void WatchFrameOnScreen();
    // The window moved or changed its size, or its frame changed: while
    // watched and not maximized, it is moved and shrunk the least that puts
    // its frame (title bar and borders) on the screen, once.
    void KeepFrameOnScreen();

private:
    // Asks the window manager, once before the first show, for the frame
    // it will put around the window.
    void ExpectFrame();
    // The screen's room inside the window's frame, or inside `coming` while
    // the window has none yet.
    QRect RoomInside(const std::optional<QMargins>& coming) const;
    bool IsOwnBar(const QDockWidget& dock) const;
    // The width of the widest bar docked at `area`, 0 without one.
    int SideWidth(Qt::DockWidgetArea area) const;
    // The bars docked at the sides fit the screen's height, and so does the
    // window (bars scroll or share tabs where they must); a side the profile
    // arranged keeps its bars as they are.
    void FitBarsToScreen(bool leftArranged, bool rightArranged);

    QMainWindow& frame_;
    platform::Profile& profile_;
    CToolBarSet toolBars_;
    CFloatBarSet floatBars_;
    std::vector<const QWidget*> ownBars_;
    bool floatBarsPending_ = true;
    bool frameAsked_ = false;
    // The frame the window will get, until it is first on the screen.
    std::optional<QMargins> comingFrame_;
    QElapsedTimer watchingFrame_;  // running while the frame is watched
    // A window manager may frame the window anew without moving it (back to
    // the rectangle it was first shown at): looked at again while watched.
    QTimer frameCheck_;
};

}  // namespace qlm
