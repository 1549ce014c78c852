// Every dialog the menus open shows its whole texts at the default font, no
// control over another and none past the dialog's edge: the menu bar walked
// as a user would, every item that opens a dialog ("...") picked in turn,
// the dialog read from the frame dump and closed with Escape.  The program
// runs on a scene with a selected object, so the commands that work on a
// selection open their dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/object.h"
#include "e2e/support/scene_files.h"
#include "e2e/support/session.h"
#include "e2e/support/text_checks.h"

namespace {

using namespace std::chrono_literals;
using e2e::FrameDump;
using e2e::Session;
using MenuPath = std::vector<std::string>;

// A selected square of two triangles in the z = 0 plane.
tObject MakeSquare() {
    tObject o("Square", 4, 2);
    o.SetFlag(AF_PRESET_EDITABLE);
    const tPOINT corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    for (int i = 0; i < 4; ++i) o.vertices.items[i].MakeVertex(corners[i], {0, 0, 0});
    o.faces.items[0].MakeFace(0, 2, 1);
    o.faces.items[1].MakeFace(0, 3, 2);
    o.vertices.MarkAll();
    o.CalculateNormals(1, 0, 0);
    o.vertices.UnMarkAll();
    o.DoWhatRequire(RQ_REBUILD);
    o.Select();
    return o;
}

std::string PathText(const MenuPath& path) {
    std::string text;
    for (const std::string& step : path) text += (text.empty() ? "" : " > ") + step;
    return text;
}

bool OpensDialog(const e2e::DumpItem& item) {
    return !item.submenu && item.text.size() > 3 && item.text.compare(item.text.size() - 3, 3, "...") == 0;
}

const e2e::DumpItem* ItemOf(const FrameDump& d, const std::string& menu, const std::string& text) {
    for (const e2e::DumpItem& item : d.menuItems)
        if (item.menu == menu && item.text == text) return &item;
    return nullptr;
}

bool MenuShown(const FrameDump& d, const std::string& menu) {
    return std::any_of(d.menuItems.begin(), d.menuItems.end(), [&](const auto& item) { return item.menu == menu; });
}

std::set<std::string> TopTitles(const FrameDump& d) {
    std::set<std::string> titles;
    for (const e2e::DumpTop& top : d.tops) titles.insert(top.title);
    return titles;
}

// A window title as a regular expression that matches only itself.
std::string WholeTitle(const std::string& title) {
    std::string regex = "^";
    for (char c : title) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) regex += '\\';
        regex += c;
    }
    return regex + "$";
}

class DialogTexts : public ::testing::Test {
protected:
    void CloseMenus() {
        for (int i = 0; i < 6 && !session.FreshDump().menuItems.empty(); ++i) session.Key("Escape");
    }

    // Opens the menus along `path` with clicks; each item is clicked once it
    // is shown.  The dump that shows the last menu opened (or the last item
    // clicked); false when a step is not there or not enabled.
    bool Open(const MenuPath& path, FrameDump& shown) {
        CloseMenus();
        session.Focus(session.MainWindow());
        shown = session.FreshDump();
        const e2e::DumpItem* title = shown.MenuTitle(path[0]);
        if (!title) return false;
        session.Click(title->rect.Centre().x, title->rect.Centre().y);
        for (size_t i = 1; i < path.size(); ++i) {
            shown = session.WaitForDump([&](const FrameDump& d) { return ItemOf(d, path[i - 1], path[i]); }, 10s);
            const e2e::DumpItem* item = ItemOf(shown, path[i - 1], path[i]);
            if (!item || !item->enabled) return false;
            session.Click(item->rect.Centre().x, item->rect.Centre().y);
        }
        return true;
    }

    // The enabled items under `path` that open a dialog, through every
    // sub-menu; `skipped` gets the disabled ones.
    void Discover(const MenuPath& path, std::vector<MenuPath>& dialogs, std::vector<MenuPath>& skipped) {
        FrameDump d;
        if (!Open(path, d)) {
            ADD_FAILURE() << "cannot open the menu " << PathText(path) << "\n" << session.Report();
            return;
        }
        // An empty sub-menu shows nothing.
        d = session.WaitForDump([&](const FrameDump& f) { return MenuShown(f, path.back()); }, 5s);
        std::vector<e2e::DumpItem> items;
        for (const e2e::DumpItem& item : d.menuItems)
            if (item.menu == path.back()) items.push_back(item);
        CloseMenus();
        for (const e2e::DumpItem& item : items) {
            MenuPath next = path;
            next.push_back(item.text);
            if (item.submenu && item.enabled)
                Discover(next, dialogs, skipped);
            else if (OpensDialog(item))
                (item.enabled ? dialogs : skipped).push_back(next);
        }
    }

    // Ends the windows the program shows beyond `before`: Escape in each,
    // then its Cancel or Close button.  False when one stays.
    bool CloseNewWindows(const std::set<std::string>& before) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const FrameDump d = session.FreshDump();
            std::vector<std::string> open;
            for (const std::string& title : TopTitles(d))
                if (!before.count(title)) open.push_back(title);
            if (open.empty()) return true;
            for (const std::string& title : open) {
                session.Focus(session.WaitForWindow(WholeTitle(title), 5s));
                if (attempt < 2) {
                    session.Key("Escape");
                    continue;
                }
                for (const char* text : {"Cancel", "Close", "OK"})
                    if (const e2e::DumpControl* c = d.Control(title, text)) {
                        session.Click(c->rect.Centre().x, c->rect.Centre().y);
                        break;
                    }
            }
            session.WaitForDump([&](const FrameDump& f) { return TopTitles(f) == before; }, 5s);
        }
        return TopTitles(session.FreshDump()) == before;
    }

    // Checks the window `title` shows in `d`, then each other page of its
    // tabs, brought to the front with a click.
    void CheckPages(const std::string& name, const std::string& title, const FrameDump& d, std::ostringstream& faults) {
        const auto check = [&](const FrameDump& shown, const std::string& page) {
            const e2e::DumpTop* top = shown.Top(title);
            if (!top) return;
            const std::string wrong = e2e::CutTexts(shown, title) + e2e::MisplacedControls(shown, title, top->rect);
            if (!wrong.empty()) faults << name << page << ":\n" << wrong;
        };
        check(d, "");
        for (const e2e::DumpItem& tab : d.pageTabs) {
            if (tab.owner != title || tab.pressed) continue;
            const auto current = [&](const FrameDump& f) {
                for (const e2e::DumpItem& t : f.pageTabs)
                    if (t.owner == title && t.text == tab.text) return &t;
                return static_cast<const e2e::DumpItem*>(nullptr);
            };
            const FrameDump latest = session.FreshDump();
            const e2e::DumpItem* now = current(latest);
            if (!now) continue;
            session.Click(now->rect.Centre().x, now->rect.Centre().y);
            session.WaitForDump([&](const FrameDump& f) { return current(f) && current(f)->pressed; }, 10s);
            std::cout << name << ", page \"" << tab.text << "\"\n";
            check(session.WaitForSettled(), ", page \"" + tab.text + "\"");
        }
    }

    // Picks the item at `path` and checks each window it opens; what is
    // wrong goes to `faults`, the windows' titles to `checked`.
    bool Check(const MenuPath& path, std::ostringstream& faults, std::set<std::string>& checked) {
        const std::set<std::string> before = TopTitles(session.FreshDump());
        FrameDump d;
        if (!Open(path, d)) {
            faults << PathText(path) << ": cannot pick it\n";
            return CloseNewWindows(before);
        }
        const auto opened = [&](const FrameDump& f) { return TopTitles(f) != before && f.menuItems.empty(); };
        if (!opened(session.WaitForDump(opened, 20s))) {
            std::cout << PathText(path) << ": opens no window\n";
            return CloseNewWindows(before);
        }
        d = session.WaitForSettled();
        for (const e2e::DumpTop& top : d.tops) {
            if (before.count(top.title)) continue;
            checked.insert(top.title);
            std::cout << PathText(path) << ": \"" << top.title << "\" " << e2e::ToString(top.rect) << "\n";
            CheckPages(PathText(path) + " (\"" + top.title + "\")", top.title, d, faults);
        }
        const bool closed = CloseNewWindows(before);
        if (session.FreshDump().window.modified) std::cout << PathText(path) << ": the document is modified\n";
        return closed;
    }

    Session session{e2e::SessionOptions{{1280, 1024}}};
};

TEST_F(DialogTexts, EveryDialogTheMenusOpenShowsItsWholeTextsWithNoControlOverAnother) {
    const std::string scene = session.Folder() + "/square.qlm";
    tObject square = MakeSquare();
    e2e::WriteSceneObjects(scene, {&square});
    ASSERT_TRUE(session.Start({scene})) << session.Report();
    const FrameDump first = session.WaitForSettled();

    std::vector<MenuPath> dialogs, skipped;
    for (const e2e::DumpItem& title : first.menuBar) Discover({title.text}, dialogs, skipped);
    for (const MenuPath& path : skipped) std::cout << PathText(path) << ": disabled\n";
    ASSERT_FALSE(dialogs.empty()) << session.Report();

    std::ostringstream faults;
    std::set<std::string> checked;
    for (const MenuPath& path : dialogs)
        ASSERT_TRUE(Check(path, faults, checked)) << PathText(path) << " leaves a window open\n" << session.Report();
    EXPECT_TRUE(faults.str().empty()) << faults.str();
    // The walk reached the plug-ins' dialogs.
    EXPECT_TRUE(checked.count("Geometry Bar Buttons:")) << session.Report();
    EXPECT_TRUE(checked.count("UV Remapper")) << session.Report();
    // A scene the walk left modified is not saved.
    session.Focus(session.MainWindow());
    session.Key("alt+x");
    const auto asked = [](const FrameDump& d) { return d.Control("Quillon", "&No") != nullptr; };
    const FrameDump question = session.WaitForDump(asked, 10s);
    if (const e2e::DumpControl* no = question.Control("Quillon", "&No"))
        session.Click(no->rect.Centre().x, no->rect.Centre().y);
    ASSERT_TRUE(session.WaitForExit()) << session.Report();
}

}  // namespace
