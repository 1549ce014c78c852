// The objects dialog a plug-in opens through the request service
// (SR_OBJECTS_DIALOG): its button actions, list filters and the record that
// describes the caller's button.
#pragma once
#include <cstdint>

// Button actions.
enum : int {
    NAV_CANCEL = 1,
    NAV_ALL = 2,
    NAV_NONE = 3,
    NAV_HIDE = 4,
    NAV_UNHIDE = 5,
    NAV_SELECT = 6,
    NAV_DESELECT = 7,
    NAV_DISABLE = 8,
    NAV_ENABLE = 9,
};
// List filters and preselections.
enum : int {
    LF_ALL = 0,
    LF_SELECTED = 1,
    LF_MARKED = 2,
    LF_HIDDEN = 3,
    LF_DISABLED = 4,
    LF_ENABLED = 5,
    LF_VISIBLE = 6,
    LF_UNSELECTED = 7,
    LF_UNMARKED = 8,
};

// The request's record (argument a4): pointer-sized words.
struct tObjectsDialogRecord {
    const char* buttonText;
    intptr_t action;
    intptr_t listFilter;
    intptr_t preselection;
};
