// qlmProcsSet: the 30-slot handler set of one tool, and the export-name suffixes.
#pragma once
#include "sdk/procparams.h"

// Gathers the modules, handlers, undo procedures and cursors of a tool in one flat record of
// pointer-sized slots. The handlers share the tProcedure signature, so each takes the parameter
// block and returns a result word. The suffixes below supply the export names; some, such as
// OnLoad and OnAdd, have no slot of their own in the record.
struct qlmProcsSet {
    QLModule leftModule;
    QLModule rightModule;
    intptr_t alternate;  // non-zero: installed as the Alt set
    intptr_t ownerId;    // procedure id, unique in the program run
    tProcedure onLButtonDown;
    tProcedure onLButtonUp;
    tProcedure onMouseMove;
    tProcedure onMouseMoveLBD;
    tProcedure onMouseMoveRBD;
    tProcedure onRButtonDown;
    tProcedure onRButtonUp;
    tProcedure preMode;
    tProcedure postMode;
    tProcedure onKey;
    tProcedure onHelp;
    tProcedure undo;
    tProcedure rbdUndo;
    tProcedure undoRelease;
    tProcedure rbdUndoRelease;
    tProcedure createRedo;
    tProcedure rbdCreateRedo;
    QLCursor cursorIdle;
    QLCursor cursorIdleShift;
    QLCursor cursorIdleCtrl;
    QLCursor cursorLeft;
    QLCursor cursorLeftShift;
    QLCursor cursorLeftCtrl;
    QLCursor cursorRight;
    QLCursor cursorRightShift;
    QLCursor cursorRightCtrl;
};
// Two modules, two integers, 17 procedures and nine cursors make 30. Since intptr_t is as wide as
// a pointer, no padding separates them; a new member must change this count.
static_assert(sizeof(qlmProcsSet) == 30 * sizeof(void*));

// Handler export suffixes (procedure's valid name + suffix).
namespace ql_suffix {
// For a procedure whose valid name is Move, this gives MoveOnLButtonDown.
constexpr const char* OnLButtonDown = "OnLButtonDown";
constexpr const char* OnLButtonUp = "OnLButtonUp";
// Also the start of the two longer names below, so a lookup has to compare whole names.
constexpr const char* OnMouseMove = "OnMouseMove";
constexpr const char* OnMouseMoveLBD = "OnMouseMoveLBD";
constexpr const char* OnMouseMoveRBD = "OnMouseMoveRBD";
constexpr const char* OnRButtonDown = "OnRButtonDown";
constexpr const char* OnRButtonUp = "OnRButtonUp";
constexpr const char* PreMode = "PreMode";
constexpr const char* PostMode = "PostMode";
constexpr const char* OnKey = "OnKey";
constexpr const char* OnHelp = "OnHelp";
constexpr const char* Undo = "Undo";
constexpr const char* UndoRelease = "UndoRelease";
constexpr const char* CreateRedo = "CreateRedo";
constexpr const char* CustomCursors = "CustomCursors";
constexpr const char* OnLoad = "OnLoad";
constexpr const char* Unload = "Unload";
constexpr const char* Activate = "Activate";
constexpr const char* Deactivate = "Deactivate";
constexpr const char* Pre = "Pre";
constexpr const char* Post = "Post";
constexpr const char* OnAdd = "OnAdd";
constexpr const char* OnUnloadFloatBar = "OnUnloadFloatBar";
}  // namespace ql_suffix
