// The version word: what the program answers and what a plug-in's
// Capabilities export returns.  High 16 bits: the interface generation, low
// 16 bits: the revision.
#pragma once
#include "sdk/types.h"

inline constexpr DWORD QL_VERSION_GENERATION = 0x106E;
inline constexpr DWORD QL_VERSION_REVISION = 0x107A;
inline constexpr DWORD QL_VERSION = (QL_VERSION_GENERATION << 16) | QL_VERSION_REVISION;
