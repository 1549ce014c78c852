// The result word every procedure, hook, timer callback and menu handler returns.
#pragma once
#include "sdk/types.h"

constexpr DWORD PR_NONE = 0x0;
constexpr DWORD PR_REBUILD = 0x3;
constexpr DWORD PR_UPDATE_BLOCKS = 0x4;
constexpr DWORD PR_REFRESH_BLOCKS = 0x8;
constexpr DWORD PR_OVERLAY = 0x10;
constexpr DWORD PR_NO_HOVER = 0x20;
constexpr DWORD PR_LEVEL_CHANGED = 0x40;
constexpr DWORD PR_EDITMODE_CHANGED = 0x80;
constexpr DWORD PR_SELECTION_CHANGED = 0x100;
constexpr DWORD PR_MARKAGE_CHANGED = 0x200;
constexpr DWORD PR_VISIBILITY_CHANGED = 0x400;
constexpr DWORD PR_MISC_CHANGED = 0x800;
constexpr DWORD PR_STOP = 0x1000;
constexpr DWORD PR_MENU_ENABLED = 0x2000;
constexpr DWORD PR_MENU_CHECKED = 0x4000;
constexpr DWORD PR_END_TOOL = 0x8000;
constexpr DWORD PR_DEVICE_CHANGED = 0x10000;
constexpr DWORD PR_RESET_3D = 0x20000;
constexpr DWORD PR_REDRAW_3D = 0x40000;
constexpr DWORD PR_REDRAW = 0x80000;
constexpr DWORD PR_UPDATE_MASK = 0x80743;
constexpr DWORD PR_VIEW_ONLY = 0x20000000;
constexpr DWORD PR_CURSOR = 0x40000000;
constexpr DWORD PR_STATUS_TEXT = 0x80000000;
