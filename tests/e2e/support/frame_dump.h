// The frame dump the program writes for these tests (app/ui/frame/frame_dump.h
// describes the records), read into plain structs.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int Right() const { return x + w; }   // one past the last column
    int Bottom() const { return y + h; }  // one past the last row
    Point Centre() const { return {x + w / 2, y + h / 2}; }
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Contains(const Rect& r) const {
        return r.x >= x && r.y >= y && r.Right() <= Right() && r.Bottom() <= Bottom();
    }
    bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x < Right() && p.y < Bottom(); }
    bool Intersects(const Rect& r) const {
        return !Empty() && !r.Empty() && r.x < Right() && x < r.Right() && r.y < Bottom() && y < r.Bottom();
    }
};
std::string ToString(const Rect& r);

struct DumpWindow {
    std::string title;
    Rect rect;
    bool maximized = false;
    bool modified = false;
};
struct DumpView {
    int pane = 0;
    Rect rect;
    bool shown = false;
};
struct DumpBar {  // a dock or a toolbar
    std::string title;
    Rect rect;
    bool shown = false;
    bool floating = false;
    int area = 0;                     // 1 left, 2 right, 3 top, 4 bottom, 0 none
    Rect content;                     // docks: the bar inside, below the title
    std::vector<std::string> labels;  // docks: the texts of the shown labels
};
struct DumpTab {  // a tab of a group of docked bars
    std::string text;
    Rect rect;
    bool exposed = false;  // whole and not under a scroll arrow
    int group = 0;         // the same for the tabs of one group
};
struct DumpControl {
    std::string owner;
    std::string className;
    std::string text;
    Rect rect;
    bool exposed = false;
    bool scrolled = false;
    bool inside = false;   // part of another control (a list's scroll bar)
    bool clipped = false;  // reaching past the edge of one of its parents
    int id = 0;            // the control's resource id, 0 for none
    bool checkable = false;
    int checked = 0;  // 1 checked, 2 a three-state box partly checked
    Rect hit{};       // where a click acts: a check box's indicator, the whole control otherwise
    Point ClickPoint() const { return hit.Empty() ? rect.Centre() : hit.Centre(); }
};
struct DumpText {  // a label's or button's text and the room its control gives it
    std::string owner;
    std::string className;
    std::string text;
    Rect rect;
    int needWidth = 0;
    int roomWidth = 0;
    int needHeight = 0;
    int roomHeight = 0;
};
struct DumpItem {  // a painted entry (toolbox row, menu title, menu item)
    std::string owner;
    std::string text;
    Rect rect;
    bool enabled = true;
    bool pressed = false;  // toolbox rows: an open folder or a pressed tool button
    bool submenu = false;  // menu items: the item opens a menu
    std::string menu{};    // menu items: the title of the menu they are in
};
struct DumpToolButton {  // a button of a toolbar
    std::string owner;
    std::string text;
    Rect rect;
    bool shown = false;  // on the bar, not behind its overflow arrow
};
struct DumpList {  // a list control: where it shows its entries and how many it holds
    std::string owner;
    Rect rect;
    int entries = 0;
};
struct DumpEntry {  // an entry of a list, shown in the list's room
    std::string owner;
    std::string text;
    Rect rect;
    bool highlighted = false;
};
struct DumpPane {
    int index = 0;
    std::string text;
    int width = 0;
    int textWidth = 0;
};
struct DumpTop {
    std::string title;
    Rect rect;
    std::vector<std::string> labels;
};

struct FrameDump {
    bool valid = false;     // a window record was read
    long long answer = -1;  // the number the dump answers (Session::FreshDump), -1 for none
    Rect screen;
    DumpWindow window;
    Rect client;
    std::vector<DumpView> views;
    std::vector<DumpBar> toolbars;
    std::vector<DumpBar> docks;
    std::vector<DumpTab> tabs;
    std::vector<DumpControl> controls;
    std::vector<DumpText> texts;
    std::vector<DumpItem> itemAreas;  // where a bar paints its rows (owner: the bar, no text)
    std::vector<DumpItem> items;      // toolbox rows (owner: the bar)
    std::vector<DumpToolButton> toolButtons;
    std::vector<DumpList> lists;
    std::vector<DumpEntry> entries;   // the shown entries of the lists, in list order
    std::vector<DumpItem> menuBar;    // titles of the main menu bar
    std::vector<DumpItem> menuItems;  // items of the open menus
    std::vector<DumpItem> pageTabs;   // page tabs of the other windows (owner: the window; pressed: current)
    DumpBar statusBar;                // the status bar (its title empty, not shown when the dump has none)
    std::vector<DumpPane> panes;
    std::vector<DumpTop> tops;
    std::string text;  // as read
    std::string body;  // as read, without the answer record

    const DumpBar* Dock(const std::string& title) const;
    const DumpTop* Top(const std::string& title) const;
    const DumpItem* MenuTitle(const std::string& text) const;
    const DumpItem* MenuItem(const std::string& text) const;
    const DumpItem* ToolboxItem(const std::string& text) const;
    const DumpTab* Tab(const std::string& text) const;  // a docked bar's tab, by the bar's title
    const DumpControl* Control(const std::string& owner, const std::string& text) const;
    const DumpControl* Control(const std::string& owner, int id) const;  // by its resource id
    const DumpList* List(const std::string& owner) const;
    const DumpEntry* Entry(const std::string& owner, const std::string& text) const;
};

// Reads the records; unknown or short records are skipped.
FrameDump ParseFrameDump(const std::string& text);

}  // namespace e2e
