// Clicks a whole-program test makes as a user would, by what the program
// shows (read from a fresh frame dump).  Each returns false, with a test
// failure naming what was missing, when the thing to click is not there.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "e2e/support/session.h"

namespace e2e {

// A control (a toolbar button, a bar's button, a check box) by its text,
// where a click acts on it (a check box's indicator).
bool ClickControl(Session& session, const std::string& text);
// The same for the control of `owner` (a window's or bar's title) with that
// resource id.
bool ClickControl(Session& session, const std::string& owner, int id);
// A toolbox row by its text, with `button` (1 left, 3 right): the pointer
// moves onto the row first, since the toolbox acts on the row it hovers.
// The row is taken from a settled dump: a folder opened by the last click,
// or the pointer resting near the tree's foot, scrolls the rows.
bool ClickToolboxRow(Session& session, const std::string& text, int button = 1);
// The toolbox rows in turn (folders open as they are clicked); the last
// one with `button`.
bool ClickToolbox(Session& session, const std::vector<std::string>& rows, int button = 1);
// Brings a dock that shares a tab group to the front with a click on its
// tab; the dump that shows it (the settled one when the dock was shown
// already or is not there).
FrameDump ShowDock(Session& session, const std::string& title);
// Brings each docked bar that stands behind a tab of `dump` to the front in
// turn, with a click on its tab, and calls `check` with the settled dump and
// the tab's text; false, with a test failure, when a bar does not come to
// the front.
bool EachTabInFront(Session& session, const FrameDump& dump,
                    const std::function<void(const FrameDump&, const std::string&)>& check);
// Floats a docked bar as a user does, with a double click on its title (the
// bar brought to the front first); the dump that shows it floating, or the
// last one seen when it does not float (the caller checks).
FrameDump FloatDock(Session& session, const std::string& title);

// True when the docked bars `a` and `b` share a tab group.
bool Together(const FrameDump& dump, const std::string& a, const std::string& b);
// Drags the title of the docked bar `moved` onto the middle of the docked
// bar `onto`, where they go into one tab group (`moved` brought to the
// front first); the dump that shows the group, or the last one seen (the
// caller checks).
FrameDump DropDockOnto(Session& session, const std::string& moved, const std::string& onto);

}  // namespace e2e
