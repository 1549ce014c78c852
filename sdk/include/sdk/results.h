// The result word every procedure, hook, timer callback and menu handler returns.
//
// tResult is the word as a type of its own: it combines only with results,
// so a requirement flag or another flag word cannot stand in for one.  The
// exports return the plain word (DWORD); ResultWord and AsResult convert at
// that boundary, and the PR_ words below are the typed values' words.
#pragma once
#include "sdk/bitmask.h"
#include "sdk/types.h"

enum class tResult : DWORD {
    None = 0x0,
    Rebuild = 0x3,
    UpdateBlocks = 0x4,
    RefreshBlocks = 0x8,
    Overlay = 0x10,
    NoHover = 0x20,
    LevelChanged = 0x40,
    EditModeChanged = 0x80,
    SelectionChanged = 0x100,
    MarkageChanged = 0x200,
    VisibilityChanged = 0x400,
    MiscChanged = 0x800,
    Stop = 0x1000,
    MenuEnabled = 0x2000,
    MenuChecked = 0x4000,
    EndTool = 0x8000,
    DeviceChanged = 0x10000,
    Reset3D = 0x20000,
    Redraw3D = 0x40000,
    Redraw = 0x80000,
    ViewOnly = 0x20000000,
    Cursor = 0x40000000,
    StatusText = 0x80000000,
    // The bits after which the scene is updated and the views redrawn.
    UpdateMask = Redraw | VisibilityChanged | MarkageChanged | SelectionChanged | LevelChanged | Rebuild,
};
QL_FLAG_ENUM(tResult);

// The word an export returns, and the typed result of a word a procedure returned.
constexpr DWORD ResultWord(tResult r) { return FlagBits(r); }
constexpr tResult AsResult(DWORD word) { return tResult(word); }

constexpr DWORD PR_NONE = ResultWord(tResult::None);
constexpr DWORD PR_REBUILD = ResultWord(tResult::Rebuild);
constexpr DWORD PR_UPDATE_BLOCKS = ResultWord(tResult::UpdateBlocks);
constexpr DWORD PR_REFRESH_BLOCKS = ResultWord(tResult::RefreshBlocks);
constexpr DWORD PR_OVERLAY = ResultWord(tResult::Overlay);
constexpr DWORD PR_NO_HOVER = ResultWord(tResult::NoHover);
constexpr DWORD PR_LEVEL_CHANGED = ResultWord(tResult::LevelChanged);
constexpr DWORD PR_EDITMODE_CHANGED = ResultWord(tResult::EditModeChanged);
constexpr DWORD PR_SELECTION_CHANGED = ResultWord(tResult::SelectionChanged);
constexpr DWORD PR_MARKAGE_CHANGED = ResultWord(tResult::MarkageChanged);
constexpr DWORD PR_VISIBILITY_CHANGED = ResultWord(tResult::VisibilityChanged);
constexpr DWORD PR_MISC_CHANGED = ResultWord(tResult::MiscChanged);
constexpr DWORD PR_STOP = ResultWord(tResult::Stop);
constexpr DWORD PR_MENU_ENABLED = ResultWord(tResult::MenuEnabled);
constexpr DWORD PR_MENU_CHECKED = ResultWord(tResult::MenuChecked);
constexpr DWORD PR_END_TOOL = ResultWord(tResult::EndTool);
constexpr DWORD PR_DEVICE_CHANGED = ResultWord(tResult::DeviceChanged);
constexpr DWORD PR_RESET_3D = ResultWord(tResult::Reset3D);
constexpr DWORD PR_REDRAW_3D = ResultWord(tResult::Redraw3D);
constexpr DWORD PR_REDRAW = ResultWord(tResult::Redraw);
constexpr DWORD PR_UPDATE_MASK = ResultWord(tResult::UpdateMask);
constexpr DWORD PR_VIEW_ONLY = ResultWord(tResult::ViewOnly);
constexpr DWORD PR_CURSOR = ResultWord(tResult::Cursor);
constexpr DWORD PR_STATUS_TEXT = ResultWord(tResult::StatusText);
