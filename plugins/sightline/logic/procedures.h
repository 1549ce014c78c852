// The procedure table of sightline: twelve tool-box tools and three resident
// procedures, with their places, folders, press types, hints and help texts.
#pragma once
#include "sdk/types.h"

namespace sightline {

constexpr int kProcCount = 15;
constexpr DWORD kCapabilities = 0x106E107A;

const char* ProcName(DWORD i);      // NULL past the table
const char* ProcComment(DWORD i);   // NULL past the table or for a resident procedure
const char* ProcFolder(DWORD i);    // NULL for a resident procedure
DWORD ProcPlaceType(DWORD i);
DWORD ProcPressType(DWORD i);

struct HelpText {
    const char* proc;  // the export prefix
    const char* caption;
    const char* text;
};
const HelpText* FindHelpText(const char* proc);

}  // namespace sightline
