// Request codes served by PostSystemRequest(code, a2, a3, a4, a5).
//
// Each code below says what a2..a5 carry and what the call returns;
// arguments a code does not name are ignored (pass 0).  Arguments travel as
// pointer-sized words: a pointer goes as reinterpret_cast<uintptr_t>(p), and
// a number goes by address (an `int*`), never as the word itself.  "NULL"
// means a word of 0.
//
// The dialog requests are modal, owned by the main window, and return the
// dialog's end code: IDOK (1), IDCANCEL (2) or what the dialog ends with.
// Where a code says "2 when a4 is NULL" no dialog is shown then.  The
// requests that reach the main window, its bars or its views do nothing and
// return 0 while those do not exist.  A code a plug-in registered through
// its SystemRequestMap export (the service codes at the end, or a built-in
// code it takes over) goes to that plug-in's handler, whose result comes
// back unchanged.  Every request, answered by a plug-in or not, first clears
// the scene's busy flag.  A code that is neither registered nor built in
// does nothing and returns 0.
#pragma once
#include "sdk/types.h"

// The "Define Object Name" dialog: a name no object of the set has.  a2
// tObjectSet*; a3 char* the object name, edited in place (64 bytes, never
// written past); a4, a5 int* horizontal and vertical step counts, edited in
// place, each optional.  Returns the end code.
constexpr DWORD SR_NAME_OBJECT = 10;
// The "Objects Navigation Dialog".  a2 tObjectSet*; a3 the text above the
// list, NULL for the default; a4 const tObjectsDialogRecord* (sdk/navigation.h:
// the first button's text, its NAV_ action, the LF_ list filter and the LF_
// preselection, LF_ALL marking every listed object).  The buttons are the
// first button, "Cancel", "All" and "None".  Returns the end code; 2 when a4
// is NULL.
constexpr DWORD SR_OBJECTS_DIALOG = 11;
// The same dialog with the first button "OK", for one action on the marked
// objects.  a2 tObjectSet*; a3 the text above the list, NULL for the code's
// default.  Returns the end code.  Per code: its default text, the objects
// listed, and the objects marked when the dialog opens.
//   SR_SELECT_OBJECTS    "Mark Objects in the list below to Select them": visible; selected.
//   SR_DESELECT_OBJECTS  "Mark Objects in the list below to Deselect them": visible; selected.
//   SR_HIDE_OBJECTS      "Mark Objects in the list below to Hide them": visible; all.
//   SR_UNHIDE_OBJECTS    "Mark Objects in the list below to Unhide them": hidden; all.
//   SR_DISABLE_OBJECTS   "Mark Objects in the list below to Disable them": enabled; all.
//   SR_ENABLE_OBJECTS    "Mark Objects in the list below to Enable them": disabled; all.
constexpr DWORD SR_SELECT_OBJECTS = 20;
constexpr DWORD SR_DESELECT_OBJECTS = 21;
constexpr DWORD SR_HIDE_OBJECTS = 30;
constexpr DWORD SR_UNHIDE_OBJECTS = 31;
constexpr DWORD SR_DISABLE_OBJECTS = 40;
constexpr DWORD SR_ENABLE_OBJECTS = 41;
// The "Unsupported Data browser" dialog on the document's unrecognized data.
// a3 the caption; a4 int* the record type to list (8: all of them).  Returns
// the end code; 2 when a4 is NULL or no document is open.
constexpr DWORD SR_UNSUPPORTED_DATA_DIALOG = 50;
// The document's unrecognized data.  a4 tUnDataSet**: receives the set (NULL
// without a document), when a4 is given.  Returns 0.
constexpr DWORD SR_GET_UNSUPPORTED_DATA = 51;
// Runs the main window's Attributes command.  No arguments.  Returns 0.
constexpr DWORD SR_ATTRIBUTES_DIALOG = 60;
// Nothing.  Returns 0.
constexpr DWORD SR_NONE = 70;
// The host's toolbar records.  a4 qlmToolBarRecord** receives the first
// record (sdk/plugin.h), a5 int* their count; both are written only when both
// are given.  Returns 1.
constexpr DWORD SR_GET_TOOLBARS = 80;
// The host's float-bar records, a4 and a5 as SR_GET_TOOLBARS (the records'
// layout is the host's).  Returns 1.
constexpr DWORD SR_GET_FLOATBARS = 81;
// The table of main-menu procedures, a4 and a5 as SR_GET_TOOLBARS (the
// records' layout is the host's).  Returns 1.
constexpr DWORD SR_GET_MENU_PROCS = 82;
// The side tool box "Main ToolBox".  No arguments.  Returns the tool box's
// window; 0 without a main window.
constexpr DWORD SR_GET_TOOLBOX = 83;
// The plug-in records.  a4 sPlugin** receives the first record (NULL without
// plug-ins), a5 int* their count; both are written only when both are given.
// Returns 1.
constexpr DWORD SR_GET_PLUGINS = 84;
// The "Value Input dialog".  a3 the prompt; a4 int* the value, edited in
// place.  Returns the end code; 2 when a4 is NULL.
constexpr DWORD SR_INPUT_INT = 90;
// The "Edit dialog:" dialog.  a3 the prompt; a4 char* a text of up to 64
// bytes, edited in place (never written past them).  Returns the end code; 2
// when a4 is NULL.
constexpr DWORD SR_INPUT_TEXT = 91;
// Applies a result word as a procedure's result is applied.  a4 DWORD* the
// result word (sdk/results.h), in and out; nothing when NULL.  The scene adds
// what its hooks and event lists add.  A word with a bit of PR_UPDATE_MASK
// marks the scene changed, updates it with PR_REBUILD added, sets the bits
// PR_REBUILD (0x3) in *a4 and redraws the views; then, by the bits of *a4,
// PR_REDRAW_3D redraws the 3D views, PR_RESET_3D disables them, and
// PR_CURSOR makes the active view set its cursor again.  Returns 0.
constexpr DWORD SR_UPDATE = 100;
// Redraws every split view that shows the 3D view, or in full-screen mode
// the full-screen view when it shows it.  No arguments.  Returns 0.
constexpr DWORD SR_REDRAW_3D = 101;
// The "Textures browser" dialog on the engine's textures.  a3 the caption;
// a4 int* show flags (NULL: 1); a5 int* the texture index, in and out.
// Returns the end code; 2 without an engine.
constexpr DWORD SR_TEXTURE_BROWSER = 110;
constexpr DWORD SR_PICK_TEXTURE = 111;
// The "Material Editor" dialog.  a4 int* the material index it starts at, in
// and out.  Returns the end code; 2 when a4 is NULL or no scene is open.
constexpr DWORD SR_MATERIAL_EDITOR = 120;
// The "Select Material" dialog.  a3 the prompt; a4 int* the material index,
// in and out; a5 the text of the OK button.  Returns the end code; 2 when a4
// is NULL.
constexpr DWORD SR_PICK_MATERIAL = 121;
// Acts as if a plug-in procedure's control were used.  a3 QToolBar* or NULL;
// a4 int* the plug-in's index; a5 int* the procedure's index (with a
// toolbar: the button's index).  With a toolbar its button is pressed as a
// click would (0).  Without one, by the procedure's PlaceType: the tool box
// row of its name and folder is used (2); the float bar or toolbar of its
// name is shown or hidden (float bar 2; toolbar 0 when found, 2 otherwise);
// the main-menu items of its name in its folder run (2; 0 when the folder is
// no menu); any other place 2.  Returns 0 when the plug-in lacks
// GetProcName or PlaceType, 2 when a4 or a5 is NULL or the plug-in index is
// not below the number of plug-ins.
constexpr DWORD SR_INVOKE_PROC = 130;
// Starts a timer of the main window.  a4 tProcedure, the callback, run with
// the parameter block at each tick; a5 int* the period in milliseconds.
// Returns the slot 0 to 15; -1 when a4 or a5 is NULL or all 16 slots are in
// use.
constexpr DWORD SR_ADD_TIMER = 140;
// Stops a timer.  a4 int* its slot; a slot outside 0 to 15, or a free one,
// changes nothing.  Returns 0.
constexpr DWORD SR_KILL_TIMER = 141;
// A numeric input bar's value.  a4 int* the bar's index from 0; NULL or an
// index that is no bar's reads the first bar.  Returns the value (0 without
// bars).
constexpr DWORD SR_GET_BAR_VALUE = 150;
// Sets a numeric input bar.  a3 the label; a4 int* the value, or NULL; a5
// int* the bar's number from 1, its sign ignored (NULL, 0 or a number beyond
// the bars: the first bar).  With a4 NULL the bar is disabled.  Otherwise
// the value is set, the label goes on the bar's button for a negative value
// and on its static text otherwise, and the label is set.  Returns 0.
constexpr DWORD SR_SET_BAR = 151;
// Adds a periodic callback.  a2 tProcedure, the callback, run with the
// parameter block; a4 int* the delay, a5 int* the period, both in ticks of
// 30 ms, each optional (NULL: 0).  Returns the callback's id (0 when a2 is
// NULL or without a main window).
constexpr DWORD SR_ADD_PERIODIC = 172;
// Removes a periodic callback.  a4 int* its id; nothing when NULL.  Returns 0.
constexpr DWORD SR_REMOVE_PERIODIC = 173;
// A view's descriptor.  a4 a buffer of sizeof(qlmViewDescriptor) (152) bytes
// (sdk/viewdesc.h); a5 int* the view number: 1 to 4 the split views in the
// main window's order, 5 the full-screen view, 0 or NULL the active view,
// which must then be an editing view.  Copies that view's descriptor into a4
// (nothing when a4 is NULL or the number is no view's).  Returns 0.
constexpr DWORD SR_GET_VIEW = 180;
// Gives a view a descriptor.  a4 const qlmViewDescriptor*; a5 int* the view
// number as SR_GET_VIEW.  Nothing when a4 is NULL or the number is outside
// 0 to 5.  Returns 0.
constexpr DWORD SR_SET_VIEW = 181;
// a4, a5 as SR_SET_VIEW for a view number 1 to 5.  With 0 or NULL every one
// of the five views keeps the engine's current camera and device state.
// Returns 0.
constexpr DWORD SR_SET_VIEW_OR_SAVE_CAMERAS = 182;
// Sets the tool box's SEL, MUL and EXT check boxes from the editor state's
// selected, multiple and extended modes.  No arguments.  Returns 0.
constexpr DWORD SR_REFRESH_MODE_BUTTONS = 190;
// Appends a page to the program's settings sheet, which owns it from then
// on.  a4 QWidget* the page (a CPropertyPage of dravel_ui).  Returns the
// page's index; 0 without the main window, the sheet or a page.
constexpr DWORD SR_ADD_SETTINGS_PAGE = 200;
// Shows the program's settings sheet, modally.  a4 int* the page to open at
// (NULL: 0).  Returns the sheet's result; 0 without the main window or the
// sheet.
constexpr DWORD SR_SHOW_SETTINGS = 201;
// The language table's translations; nothing without the table.
// SR_TRANSLATE_MENU_PATH: a4 std::string* a menu path, replaced by its
// translation.  SR_TRANSLATE_TEXT: a4 const std::string* the branch, a5
// std::string* the text, replaced by its translation in that branch (the
// text is the key and the default).  SR_TRANSLATE_DIALOG: a3 the branch, a4
// QWidget* a window whose caption and controls are translated.
// SR_TRANSLATE_COMBO, SR_TRANSLATE_LIST: a3 the branch, a4 QWidget* a combo
// box (QComboBox) or a list box (QListWidget) whose items are translated;
// another window is left alone.  Each returns 0.
constexpr DWORD SR_TRANSLATE_MENU_PATH = 210;
constexpr DWORD SR_TRANSLATE_TEXT = 211;
constexpr DWORD SR_TRANSLATE_DIALOG = 212;
constexpr DWORD SR_TRANSLATE_COMBO = 213;
constexpr DWORD SR_TRANSLATE_LIST = 214;

// Codes registered by service plug-ins.
constexpr DWORD SR_UNITS_FIRST = 0x8001;
constexpr DWORD SR_UNITS_LAST = 0x8004;
constexpr DWORD SR_GLOW_FIRST = 0x8010;
constexpr DWORD SR_GLOW_LAST = 0x8016;
constexpr DWORD SR_LINKS_FIRST = 0x8020;
constexpr DWORD SR_LINKS_LAST = 0x802D;
// 0x8001-0x8004, the display units, and 0x8010-0x8016, the dummy (glow)
// lights: served by the sightline plug-in, which names each code and its
// arguments (plugins/sightline/logic/service.h, dummy_lights.h).
//
// 0x8020-0x802D, the parent links between objects, kept by name: served by
// the lineage plug-in.  Names are C strings; a parent of NULL is no parent
// (a root).  Each child has at most one link that counts, its first.  Names
// handed out are strdup copies the caller frees with free.  a2 and a3 are
// ignored.
// SR_HIER_SET_PARENT: a4 the child, a5 the parent.  The child's link gets
// that parent (a new parent moves the link to the front).  Returns 0.
// SR_HIER_UNLINK: a4 the child, a5 the parent.  Removes that link.  Returns 0.
// SR_HIER_NEXT_CHILD: a4 char** the previous child (NULL to start), a5 the
// parent.  *a4 gets the next child (the old copy freed), or NULL after the
// last; returns 0 while a child came back, 1 at the end.
// SR_HIER_GET_PARENT: a4 the child; a5 char** receives its parent (NULL for a
// root).  Returns 0; 1 (and NULL) when the child has no link.
// SR_HIER_IS_LEAF: a5 a name.  Returns 1 when it is nobody's parent.
// SR_HIER_COUNT_CHILDREN, SR_HIER_COUNT_DESCENDANTS: a5 the parent (NULL:
// the roots).  Returns the number of its children, or of every generation
// below it, each name counted once.
// SR_HIER_RENAME_PARENT: a4 the old name, a5 the new one.  Every link with
// that parent gets the new one.  Returns 0.
// SR_HIER_RELINK: a4 the child, a5 the parent.  Every link of the child gets
// that parent, in place.  Returns 0.
// SR_HIER_RESERVED_FIRST..SR_HIER_RESERVED_LAST: nothing; return 0.
// SR_HIER_IS_PARENT: a4 the child, a5 the parent.  Returns 1 when that link
// exists.
// SR_HIER_IS_ANCESTOR: a4 the child, a5 the ancestor (NULL: a root).
// Returns 1 when following first links up from the child reaches it.
constexpr DWORD SR_HIER_SET_PARENT = 0x8020;
constexpr DWORD SR_HIER_UNLINK = 0x8021;
constexpr DWORD SR_HIER_NEXT_CHILD = 0x8022;
constexpr DWORD SR_HIER_GET_PARENT = 0x8023;
constexpr DWORD SR_HIER_IS_LEAF = 0x8024;
constexpr DWORD SR_HIER_COUNT_CHILDREN = 0x8025;
constexpr DWORD SR_HIER_COUNT_DESCENDANTS = 0x8026;
constexpr DWORD SR_HIER_RENAME_PARENT = 0x8027;
constexpr DWORD SR_HIER_RELINK = 0x8028;
constexpr DWORD SR_HIER_RESERVED_FIRST = 0x8029;
constexpr DWORD SR_HIER_RESERVED_LAST = 0x802B;
constexpr DWORD SR_HIER_IS_PARENT = 0x802C;
constexpr DWORD SR_HIER_IS_ANCESTOR = 0x802D;

// Modal results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
