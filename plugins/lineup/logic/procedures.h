// The lineup procedure table: names, hints and help texts of the four
// alignment procedures, all in the tool-box folder "Modify...\Align...".
#pragma once
#include "sdk/types.h"

namespace lineup {

constexpr int kProcCount = 4;
constexpr DWORD kCapabilities = 0x106E107A;

const char* ProcName(DWORD i);     // NULL past the table
const char* ProcComment(DWORD i);  // NULL past the table
const char* ProcFolder(DWORD i);   // never NULL

// The help box of a procedure: owned by the application's main window (no
// owner without one), information icon.  Returns 0.
DWORD ShowHelp(const char* proc);

}  // namespace lineup
