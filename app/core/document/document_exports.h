// The program's exports for plug-ins and its own timers: both take one word,
// which they ignore, and return a word.  The main window's autosave timer
// looks AutoSave up by name in the program's own module.
#pragma once
#include <string>
#include "sdk/types.h"

// Writes the current document's scene into the file whose path is
// CurrentState's message text: no backup, no event list, the modified flag
// untouched.  1 when the file was written completely, else 0 (the old file
// stays then).
QL_EXPORT DWORD Saver(DWORD unused);
// Saver into "autosave.qlm" in the program folder (the path is put into
// CurrentState's message text).  0 without writing when the path does not
// fit the message text.
QL_EXPORT DWORD AutoSave(DWORD unused);

// The path AutoSave writes.
std::string AutoSavePath();
