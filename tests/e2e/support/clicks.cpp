/*
 * Each helper looks its target up in a frame dump and aims the mouse at the rectangle recorded
 * there, so a click lands right only while that dump matches the screen. Control clicks read a
 * fresh dump, toolbox and dock helpers a settled one, and EachTabInFront the caller's. FloatDock
 * and DropDockOnto go through ShowDock first. The dock helpers wait for the effect of their
 * gesture; the control and toolbox clicks return at once.
 */
#include "e2e/support/clicks.h"

#include <gtest/gtest.h>

namespace e2e {

bool ClickControl(Session& session, const std::string& text) {
    const FrameDump d = session.FreshDump();
    // Matches that are not exposed are passed over and the first exposed one gets the click, so a
    // text used twice needs the overload with owner and id.
    for (const DumpControl& c : d.controls)
        if (c.text == text && c.exposed) {
            session.Click(c.ClickPoint().x, c.ClickPoint().y);
            return true;
        }
    ADD_FAILURE() << "no control \"" << text << "\" to click\n" << session.Report();
    return false;
}

bool ClickControl(Session& session, const std::string& owner, int id) {
    const FrameDump d = session.FreshDump();
    for (const DumpControl& c : d.controls)
        if (c.owner == owner && c.id == id && c.exposed) {
            session.Click(c.ClickPoint().x, c.ClickPoint().y);
            return true;
        }
    ADD_FAILURE() << "no control " << id << " of \"" << owner << "\" to click\n" << session.Report();
    return false;
}

bool ClickToolboxRow(Session& session, const std::string& text, int button) {
    // The result is dropped: this wait only gives the row time to appear after its folder was
    // clicked. The position comes from the settled dump.
    session.WaitForDump([&](const FrameDump& f) { return f.ToolboxItem(text) != nullptr; });
    const FrameDump d = session.WaitForSettled();
    const DumpItem* row = d.ToolboxItem(text);
    if (!row) {
        ADD_FAILURE() << "no toolbox row \"" << text << "\"\n" << session.Report();
        return false;
    }
    session.MoveMouse(row->rect.Centre().x - 2, row->rect.Centre().y);
    session.Click(row->rect.Centre().x, row->rect.Centre().y, button);
    return true;
}

bool ClickToolbox(Session& session, const std::vector<std::string>& rows, int button) {
    // For three rows and button 3 the buttons are 1, 1, 3. A failed row ends the walk, as later
    // rows may lie in its folder.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!ClickToolboxRow(session, rows[i], i + 1 == rows.size() ? button : 1)) return false;
    return true;
}

FrameDump ShowDock(Session& session, const std::string& title) {
    FrameDump d = session.WaitForSettled();
    const DumpBar* dock = d.Dock(title);
    if (!dock || dock->shown) return d;
    // A hidden dock without a tab gets no click, so the returned dump may still not show it;
    // callers test `shown` again.
    for (const DumpTab& tab : d.tabs)
        if (tab.text == title) session.Click(tab.rect.Centre().x, tab.rect.Centre().y);
    return session.WaitForDump([&](const FrameDump& f) { return f.Dock(title) && f.Dock(title)->shown; });
}

bool EachTabInFront(Session& session, const FrameDump& dump,
                    const std::function<void(const FrameDump&, const std::string&)>& check) {
    for (const DumpTab& tab : dump.tabs) {
        const DumpBar* bar = dump.Dock(tab.text);
        // Both this test and the tab rectangles use the caller's dump, so `check` must not move
        // the tabs.
        if (!bar || bar->shown) continue;
        session.Click(tab.rect.Centre().x, tab.rect.Centre().y);
        const FrameDump d =
            session.WaitForDump([&](const FrameDump& f) { return f.Dock(tab.text) && f.Dock(tab.text)->shown; });
        if (!d.Dock(tab.text) || !d.Dock(tab.text)->shown) {
            ADD_FAILURE() << "\"" << tab.text << "\" does not come to the front\n" << session.Report();
            return false;
        }
        check(session.WaitForSettled(), tab.text);
    }
    return true;
}

FrameDump FloatDock(Session& session, const std::string& title) {
    const FrameDump d = ShowDock(session, title);
    const DumpBar* bar = d.Dock(title);
    if (!bar || !bar->shown || bar->floating) {
        ADD_FAILURE() << "\"" << title << "\" is not a shown docked bar";
        return d;
    }
    // Aims at the title strip above the content: rect.x 100 and content.y 60 give (120, 54).
    session.DoubleClick(bar->rect.x + 20, bar->content.y - 6);
    return session.WaitForDump([&](const FrameDump& f) { return f.Dock(title) && f.Dock(title)->floating; });
}

bool Together(const FrameDump& d, const std::string& a, const std::string& b) {
    const DumpTab* first = d.Tab(a);
    const DumpTab* second = d.Tab(b);
    // A tab record without a group field gets group 0, so two such tabs do not count as together.
    return first && second && first->group != 0 && first->group == second->group;
}

FrameDump DropDockOnto(Session& session, const std::string& moved, const std::string& onto) {
    FrameDump d = ShowDock(session, moved);
    const DumpBar* from = d.Dock(moved);
    const DumpBar* to = d.Dock(onto);
    // Bars already in one group fail here, since bringing `moved` to the front puts `onto` behind
    // it.
    if (!from || !to || !from->shown || !to->shown) {
        ADD_FAILURE() << moved << " or " << onto << " is not shown\n" << session.Report();
        return d;
    }
    const Point title{from->rect.x + 30, (from->rect.y + from->content.y) / 2};
    session.Drag(title, to->content.Centre(), 1, 30);
    return session.WaitForDump([&](const FrameDump& f) { return Together(f, moved, onto); });
}

}  // namespace e2e
