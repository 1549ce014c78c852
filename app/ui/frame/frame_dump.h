// A text description of what the program shows, for the whole-program tests:
// the screen, the main window and its title, the views, every dock and
// toolbar with the controls on it, the status bar's panes and the other
// top-level windows with their labels.  Geometry is in screen pixels.
//
// With the environment variable QUILLON_FRAME_DUMP set to a file path, the
// program writes the description to that file after its main window is
// shown and again whenever it changes (checked a few times a second).
// Without the variable nothing is written and nothing runs.
//
// A reader that must know the description is current (written by the
// running event loop after some moment, not left over from before a busy
// spell) writes a number to the file "<dump path>.ask"; the next check
// writes the description again with that number in its answer record.
//
// One record a line, fields separated by tabs, numbers in decimal:
//   answer     number                       (the last number asked for; first, when asked)
//   screen     x y w h   (the available geometry of the window's screen: x y w h)
//   window     title  x y w h  maximized(0/1)  modified(0/1)
//   menubar    text  x y w h                (a title of the main menu bar)
//   menuitem   text  x y w h  enabled  submenu(0/1)  menu
//              (an item of an open menu; submenu: it opens one; menu: the
//               title of the menu it is in)
//   client     x y w h                      (the area the views share)
//   view       pane  x y w h  shown(0/1)
//   dock       title  x y w h  shown  floating  area  cx cy cw ch
//              (shown: visible and not behind a tab; c*: the bar inside it)
//   toolbar    title  x y w h  shown
//   toolbutton owner  text  x y w h  shown   (a button of a toolbar; shown: on the bar,
//              not behind its overflow arrow)
//   tab        text  x y w h  exposed  group (a tab of a group of docked bars; exposed:
//              whole in its tab bar, not under a scroll arrow, its title not
//              shortened; group: the group's number, the same for the tabs
//              of one group; its title follows as a text record of the bar
//              it brings to the front, class QTabBar, needw and roomw along
//              the tab)
//   control    owner  class  text  x y w h  exposed(0/1)  scrolled(0/1)  inside(0/1)  clipped(0/1)
//              id  checkable(0/1)  checked(0/1/2)  hx hy hw hh
//              (exposed: wholly visible, not clipped by its parents;
//               scrolled: inside a scroll area, reachable by scrolling;
//               a view inside a dialog, the material preview, is one with
//               its control id as text; inside: part of another control,
//               such as a list's scroll bar; clipped: reaching past the edge
//               of one of its parents; id: the control's resource id, 0 for
//               none; checkable: a button that can be checked; checked: it
//               is, 2 for a three-state box partly checked; h*: where a click
//               acts on it, a check box's or radio button's indicator, the
//               whole control otherwise)
//   text       owner  class  text  x y w h  needw roomw needh roomh
//              (a label's or button's text as shown: the width and height
//               it needs at the control's font, and the room the control
//               gives it)
//   list       owner  x y w h  entries       (a list control: the room it shows its entries
//              in, and how many entries it holds)
//   entry      owner  text  x y w h  highlighted (an entry of that list the room shows, in
//              list order; highlighted: selected in the list)
//   itemarea   owner  x y w h               (where a bar paints its entries; they are clipped to it)
//   item       owner  text  x y w h  pressed (a painted entry of a bar, e.g. a toolbox item;
//              pressed: an open folder or a pressed tool button)
//   statusbar  x y w h  shown(0/1)          (the status bar; shown: visible and not cut off)
//   pane       index  text  width  textwidth
//   top        title  x y w h               (another shown top-level window)
//   pagetab    owner  text  x y w h  current   (a page's tab in another top-level window)
//   label      title  text                  (a label of such a window, or of a shown dock:
//              its title, the label's text when it has one)
//              (and a control record for each control of such a window)
#pragma once
#include <string>

class CMainFrame;

// The description of `frame` and the other shown top-level windows.
std::string DescribeFrame(const CMainFrame& frame);

// Starts writing the description when QUILLON_FRAME_DUMP names a file.
void StartFrameDump(CMainFrame& frame);
