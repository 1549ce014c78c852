// The core's bar host over a QMainWindow: a plug-in's toolbar is a QToolBar
// added to the frame, a float bar's widget goes into a dock widget of the
// frame.  Tool buttons are the toolbar's actions that carry QL_BUTTON_ID and
// QL_BUTTON_DATA (sdk/plugin.h).
#pragma once
#include <QPointer>
#include <QSize>
#include <functional>
#include <utility>

#include "core/loader/bar_host.h"

class QAction;
class QDockWidget;
class QObject;
class QString;
class QTabBar;
class QMainWindow;
class QToolBar;

// The property that keeps the tip the registry gave a tool button.
constexpr const char* kToolTipProperty = "qlToolTip";

namespace qlm {

class CQtToolBarWindow : public IToolBarWindow {
public:
    explicit CQtToolBarWindow(QToolBar* bar);
    ~CQtToolBarWindow() override;

    QToolBar* Widget() const override { return bar_; }
    bool Exists() const override { return !bar_.isNull(); }
    std::string Text() const override;
    void SetText(const std::string& text) override;
    int ButtonCount() const override;
    tToolButton Button(int index) const override;
    void SetButtonTip(int index, const std::string& tip) override;
    bool IsButtonChecked(int index) const override;
    void SetButtonChecked(int index, bool checked) override;
    bool ButtonContains(int index, POINT screen) const override;
    void SetClickHandler(std::function<void(int index)> handler) override;
    void Show(bool shown) override;
    bool IsShown() const override;
    void Destroy() override;

    // The tool button fields of an action.
    static tToolButton ButtonOf(const QAction* action);
    // The tip the registry gave a tool button (Qt's toolTip() falls back to
    // the text when it is empty; the button then shows no tip at all).
    static QString ToolTipOf(const QAction* action);

private:
    QAction* ActionAt(int index) const;

    QPointer<QToolBar> bar_;
    QObject* emptyTips_ = nullptr;  // child of the bar
    std::function<void(int)> click_;
    QMetaObject::Connection connection_;
};

// The width a dock widget needs to show its whole caption with its title
// button; a float bar's container is never narrower.
int DockTitleWidth(const QDockWidget& dock);
// Floats a docked dock widget beside the place it was docked (to its left,
// or its right at the screen's left edge), not over the bars docked with it.
void FloatBesideDock(QDockWidget& dock);

// Puts a roll-up bar's dialog area into a scroll area inside the bar: its
// dock may then be lower than the area, which scrolls, and asks for the
// area's whole height where there is room.  An area that may be lower than
// its whole size (its least height below its highest) follows the dock's
// height down to its least one before it scrolls, and counts as whole at
// that height where the docked bars are fitted.  Other widgets stay as they
// are.
void LetBarScroll(QWidget& bar);
// Makes the shown bars docked in `area` fit the frame's `room` (its height:
// the side's height; its width: what the side's bars may take of the
// frame's width, in pixels).  The bars `keepWhole` names stand first, one
// under the other, never in a tab group (those the side's height cannot
// hold under the first go first into the columns beside); of the others
// each that fits stands under them.  The rest go into further columns
// beside them, each bar into the first column with room for it (a new one
// while the side's width allows; a bar taller than the side has a column of
// its own and scrolls).  A bar that fits no column then stands whole in the
// column, or a new one, that widens the side least, up to a third more
// than its width.  What is left then shares one tab group, the first of
// them in front; one bar left over shares one with a bar placed beside as
// high as it (that one in front), or without one stands and scrolls.  Bars
// already in a tab group or floating are left alone.  The width the side's bars take
// then.
int FitDockedBars(QMainWindow& frame, Qt::DockWidgetArea area, QSize room,
                  const std::function<bool(const QDockWidget&)>& keepWhole);
// The tab bar that holds the tab of a dock in a tab group of the frame, and
// the tab's index; none for a dock in no group.
std::pair<const QTabBar*, int> TabOfDock(const QMainWindow& frame, const QDockWidget& dock);
// True for a tab bar whose tabs run down its side (a group in a column).
bool TabsRunDown(const QTabBar& bar);
// A docked bar of a fixed size takes no more than its height; in a tab
// group it may be higher, as the group is as high as its highest bar.
void LetGroupedBarGrow(QDockWidget& dock);
// Gives `dock`, or the tab group that holds it, the height it needs: its
// whole height (a group's: that of its highest bar and its tabs' whole
// titles), taken from the room below the column's last bar and the bars in
// its column that have more than their whole height (a list's bar).  Where
// the column cannot give that room, the bar or group goes to the foot of
// another column of its side that can (with `mayMove`); where none can, it
// stays as it is.  Runs for a bar docked again once the frame has put it
// in place.
void FitDockedBar(QMainWindow& frame, QDockWidget& dock, bool mayMove = true);
// The tab groups of the frame's docked bars, now and later, show every tab
// (shortened where they must) instead of scroll arrows with tabs behind them;
// the groups at the frame's sides have their tabs down their side.
void KeepDockTabsInView(QMainWindow& frame);

class CQtFloatBarWindow : public IFloatBarWindow {
public:
    // Puts `bar` into a new dock widget of `frame` (right side, hidden); a
    // roll-up bar leaves caption and docking to that dock widget.
    CQtFloatBarWindow(QMainWindow* frame, QWidget* bar);
    // Deletes the dock widget; the bar's widget is taken out of it first
    // unless it was destroyed.
    ~CQtFloatBarWindow() override;

    QWidget* Widget() const override { return bar_; }
    QWidget* Container() const override;
    QDockWidget* Dock() const { return dock_; }
    std::string Text() const override;
    void SetToolTip(const std::string& tip) override;
    ITranslatableWindow* Translatable() override;
    void Show(bool shown) override;
    bool IsShown() const override;
    void Destroy() override;

private:
    QPointer<QWidget> bar_;
    QPointer<QDockWidget> dock_;
    std::unique_ptr<ITranslatableWindow> translatable_;
};

class CQtBarHost : public IBarHost {
public:
    explicit CQtBarHost(QMainWindow* frame) : frame_(frame) {}

    QWidget* FrameWidget() override;
    std::unique_ptr<IToolBarWindow> AdoptToolBar(QToolBar* bar) override;
    std::unique_ptr<IFloatBarWindow> AdoptFloatBar(QWidget* bar) override;

private:
    QMainWindow* frame_;
};

}  // namespace qlm
