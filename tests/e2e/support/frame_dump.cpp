/*
 * Turns the tab-separated dump into a FrameDump in one pass, the first field of each line choosing
 * the record type and where it is stored. The lookups then search the lists in dump order and
 * return the first match or null. Their pointers lead into the dump's own vectors, so they hold
 * only while that FrameDump lives unchanged. Parsing does not fail as a whole; `valid` tells
 * whether a window record was read.
 */
#include "e2e/support/frame_dump.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace e2e {

namespace {

// Empty fields are kept so that field numbers stay fixed: "a\t\tb" gives "a", "" and "b". An empty
// line gives one empty field, which is why the parser can read f[0] unchecked.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

// Reads the leading number and ignores the rest, so "12px" gives 12. Text that starts with no
// number, or one too large for an int, gives 0, because from_chars then leaves `value` untouched.
int Number(const std::string& s) {
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

// Reads four fields with no bounds check: the caller's size test must cover i + 3, as n >= 5 does
// for RectAt(f, 1).
Rect RectAt(const std::vector<std::string>& f, size_t i) {
    return {Number(f[i]), Number(f[i + 1]), Number(f[i + 2]), Number(f[i + 3])};
}

template <class T>
const T* FindBy(const std::vector<T>& list, const std::string T::*field, const std::string& value) {
    for (const T& entry : list)
        if (entry.*field == value) return &entry;
    return nullptr;
}

}  // namespace

// Size comes first, then position: x 10, y 20, w 300, h 200 prints as 300x200+10+20.
std::string ToString(const Rect& r) {
    std::ostringstream out;
    out << r.w << 'x' << r.h << '+' << r.x << '+' << r.y;
    return out.str();
}

FrameDump ParseFrameDump(const std::string& text) {
    FrameDump dump;
    dump.text = text;
    // The answer line is cut off only when it comes first and ends in a newline. Two dumps of the
    // same frame then have equal bodies though their answer numbers differ.
    dump.body = text.rfind("answer\t", 0) == 0 && text.find('\n') != std::string::npos
                    ? text.substr(text.find('\n') + 1)
                    : text;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = SplitTabs(line);
        const std::string& kind = f[0];
        const size_t n = f.size();
        // The answer is a long long, so it does not go through Number, which would turn a value
        // beyond int into 0.
        if (kind == "answer" && n >= 2) {
            dump.answer = std::atoll(f[1].c_str());
        } else if (kind == "screen" && n >= 5) {
            dump.screen = RectAt(f, 1);
        } else if (kind == "window" && n >= 8) {
            dump.window = {f[1], RectAt(f, 2), f[6] == "1", f[7] == "1"};
            dump.valid = true;
        } else if (kind == "client" && n >= 5) {
            dump.client = RectAt(f, 1);
        } else if (kind == "view" && n >= 7) {
            dump.views.push_back({Number(f[1]), RectAt(f, 2), f[6] == "1"});
        } else if (kind == "toolbar" && n >= 7) {
            // The record has no field for floating or area, so each toolbar is entered as not
            // floating and at the top (3).
            dump.toolbars.push_back({f[1], RectAt(f, 2), f[6] == "1", false, 3, {}, {}});
        } else if (kind == "dock" && n >= 13) {
            // Fields 2 to 5 are the whole bar, 9 to 12 its content. The labels start empty and are
            // filled by later label records.
            dump.docks.push_back({f[1], RectAt(f, 2), f[6] == "1", f[7] == "1", Number(f[8]), RectAt(f, 9), {}});
        } else if (kind == "tab" && n >= 7) {
            dump.tabs.push_back({f[1], RectAt(f, 2), f[6] == "1", n >= 8 ? Number(f[7]) : 0});
        } else if (kind == "text" && n >= 12) {
            dump.texts.push_back(
                {f[1], f[2], f[3], RectAt(f, 4), Number(f[8]), Number(f[9]), Number(f[10]), Number(f[11])});
        } else if (kind == "control" && n >= 10) {
            // Fields 10 and 11 are optional; the length test stands before each index so that a
            // shorter record reads as false.
            DumpControl c{f[1],
                          f[2],
                          f[3],
                          RectAt(f, 4),
                          f[8] == "1",
                          f[9] == "1",
                          n >= 11 && f[10] == "1",
                          n >= 12 && f[11] == "1"};
            // This block is read whole or not at all. With 10 to 18 fields the id stays 0 and
            // `hit` stays empty, so ClickPoint falls back to the centre of `rect`.
            if (n >= 19) {
                c.id = Number(f[12]);
                c.checkable = f[13] == "1";
                c.checked = Number(f[14]);
                c.hit = RectAt(f, 15);
            }
            dump.controls.push_back(c);
        } else if (kind == "itemarea" && n >= 6) {
            dump.itemAreas.push_back({f[1], "", RectAt(f, 2), true});
        } else if (kind == "item" && n >= 7) {
            dump.items.push_back({f[1], f[2], RectAt(f, 3), true, n >= 8 && f[7] == "1"});
        } else if (kind == "toolbutton" && n >= 8) {
            dump.toolButtons.push_back({f[1], f[2], RectAt(f, 3), f[7] == "1"});
        } else if (kind == "list" && n >= 7) {
            dump.lists.push_back({f[1], RectAt(f, 2), Number(f[6])});
        } else if (kind == "entry" && n >= 8) {
            dump.entries.push_back({f[1], f[2], RectAt(f, 3), f[7] == "1"});
        } else if (kind == "menubar" && n >= 6) {
            dump.menuBar.push_back({"", f[1], RectAt(f, 2), true});
        } else if (kind == "menuitem" && n >= 7) {
            // Field 7 sets `submenu`, not `pressed`, which stays false for menu items.
            dump.menuItems.push_back(
                {"", f[1], RectAt(f, 2), f[6] == "1", false, n >= 8 && f[7] == "1", n >= 9 ? f[8] : ""});
        } else if (kind == "pagetab" && n >= 8) {
            dump.pageTabs.push_back({f[1], f[2], RectAt(f, 3), true, f[7] == "1"});
        } else if (kind == "statusbar" && n >= 6) {
            dump.statusBar = {"", RectAt(f, 1), f[5] == "1", false, 3, {}, {}};
        } else if (kind == "pane" && n >= 5) {
            dump.panes.push_back({Number(f[1]), f[2], Number(f[3]), Number(f[4])});
        } else if (kind == "top" && n >= 6) {
            dump.tops.push_back({f[1], RectAt(f, 2), {}});
        } else if (kind == "label" && n >= 3) {
            // A label names its owner by title and is added to each window and dock of that title
            // read so far. Its record must therefore follow the owner's, or the text is dropped.
            for (DumpTop& top : dump.tops)
                if (top.title == f[1]) top.labels.push_back(f[2]);
            for (DumpBar& dock : dump.docks)
                if (dock.title == f[1]) dock.labels.push_back(f[2]);
        }
    }
    return dump;
}

const DumpBar* FrameDump::Dock(const std::string& title) const { return FindBy(docks, &DumpBar::title, title); }
const DumpTop* FrameDump::Top(const std::string& title) const { return FindBy(tops, &DumpTop::title, title); }
const DumpItem* FrameDump::MenuTitle(const std::string& t) const { return FindBy(menuBar, &DumpItem::text, t); }
const DumpItem* FrameDump::MenuItem(const std::string& t) const { return FindBy(menuItems, &DumpItem::text, t); }
const DumpItem* FrameDump::ToolboxItem(const std::string& t) const { return FindBy(items, &DumpItem::text, t); }
const DumpTab* FrameDump::Tab(const std::string& t) const { return FindBy(tabs, &DumpTab::text, t); }

// `exposed` is not looked at, so the control returned may be covered; ClickControl does test it.
const DumpControl* FrameDump::Control(const std::string& owner, const std::string& t) const {
    for (const DumpControl& c : controls)
        if (c.owner == owner && c.text == t) return &c;
    return nullptr;
}

// Controls without a resource id have id 0, so asking for 0 returns the owner's first such
// control.
const DumpControl* FrameDump::Control(const std::string& owner, int id) const {
    for (const DumpControl& c : controls)
        if (c.owner == owner && c.id == id) return &c;
    return nullptr;
}

const DumpList* FrameDump::List(const std::string& owner) const { return FindBy(lists, &DumpList::owner, owner); }

// Only entries shown in the list's room are recorded, so null does not prove that the list lacks
// the text.
const DumpEntry* FrameDump::Entry(const std::string& owner, const std::string& t) const {
    for (const DumpEntry& e : entries)
        if (e.owner == owner && e.text == t) return &e;
    return nullptr;
}

}  // namespace e2e
