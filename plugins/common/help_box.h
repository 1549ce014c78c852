// The help message box of every tool plug-in.
#pragma once
#include "sdk/types.h"

namespace toolcommon {

// One procedure's help: its validated name, the box's caption and text.
struct tHelpText {
    const char* proc;
    const char* title;
    const char* text;
};

// The entry of `proc` in a plug-in's help table, NULL for none (or a NULL name).
const tHelpText* FindHelpText(const tHelpText* table, int count, const char* proc);
template <int N>
const tHelpText* FindHelpText(const tHelpText (&table)[N], const char* proc) {
    return FindHelpText(table, N, proc);
}

// Shows the help box of an entry; 0 for NULL or without a main window.
DWORD ShowHelpText(const tHelpText* help);

// Shows `text` with `caption` in a message box with an OK button and the
// information icon, owned by the application's main window; returns the
// box's result.  Without a main window nothing is shown and the result is 0.
int ShowHelpBox(const char* caption, const char* text);

}  // namespace toolcommon
