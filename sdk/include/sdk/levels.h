// Editing levels, edit modes, mode bits, tool steps, view types and view flags.
#pragma once
#include "sdk/types.h"

// Main levels are multiples of 16 and the low four bits tell variants apart: LV_SPLINE_VERTICES is
// 64 + 1. Compare whole values, since masking off the low bits would turn 65 into LV_SPLINES.
enum qlmLevels : int {
    LV_NONE = 0,
    LV_VERTICES = 16,
    LV_RESERVED = 17,
    LV_EDGES = 32,
    LV_FACES = 48,
    LV_SPLINES = 64,
    LV_SPLINE_VERTICES = 65,
    LV_OBJECTS = 80,
};

enum qlmEditMode : int {
    EM_LOCAL_X = 0,
    EM_LOCAL_Y = 1,
    EM_LOCAL_Z = 2,
    EM_HORIZONTAL = 3,
    EM_VERTICAL = 4,
    EM_DEPTH = 5,
    EM_VIEW_PLANE = 6,
};

constexpr DWORD MODE_SELECTED = 0x1;
constexpr DWORD MODE_MULTY = 0x2;
constexpr DWORD MODE_EXTENDED = 0x4;
constexpr DWORD MODE_NORMALS_AUTO = 0x8;
constexpr DWORD MODE_NORMALS_EXTENDED = 0x10;
constexpr DWORD MODE_UPDATE_DURING_ACTION = 0x20;
constexpr DWORD MODE_DRAW_AXIS = 0x40;
constexpr DWORD MODE_PROGRAMMING = 0x100;
constexpr DWORD MODE_DEBUG_MAIN = 0x1000;
constexpr DWORD MODE_DEBUG_PLUGINS = 0x2000;
constexpr DWORD MODE_DEBUG_D3D = 0x4000;
// A bit of its own, not the union of the three above: 0x8000 & 0x7000 is 0, so testing one of
// those does not notice it.
constexpr DWORD MODE_DEBUG_ALL = 0x8000;
constexpr DWORD MODE_FULLSCREEN = 0x10000;

enum qlmState : int {
    ST_IDLE = 0,
    ST_STEP1 = 1,
    ST_STEP2 = 2,
    ST_STEP3 = 3,
    // Not ST_STEP3 + 1: the value 4 has no name.
    ST_PENDING = 5,
    ST_LINE_OPEN = 6,
};

// Option bits of saving and autosave (tState::options).
constexpr DWORD OPT_AUTOSAVE = 0x1;  // autosave period in minutes in bits 24-31
// The flags stay below bit 24 to leave room for the minutes: 0x0A000003 means autosave every 10
// minutes, with splines saved.
constexpr DWORD OPT_SAVE_SPLINES = 0x2;
constexpr DWORD OPT_SAVE_UNRECOGNIZED = 0x8;
constexpr DWORD OPT_SAVE_VIEWS = 0x100;
constexpr DWORD OPT_COMPRESS = 0x80000;

enum qlmViewMode : int {
    VM_TOP = 101,
    VM_BOTTOM = 102,
    VM_LEFT = 103,
    VM_RIGHT = 104,
    VM_FRONT = 105,
    VM_BACK = 106,
    VM_UVMAPPER = 107,
    VM_3D = 108,
    VM_USER = 109,
};

constexpr DWORD VF_SEE_THROUGH = 0x1000000;
constexpr DWORD VF_NO_FINE_GRID = 0x2000000;
constexpr DWORD VF_NO_COARSE_GRID = 0x4000000;
constexpr DWORD VF_NO_AXES = 0x8000000;
constexpr DWORD VF_NO_BACK_IMAGE = 0x10000000;
constexpr DWORD VF_SHADED = 0x20000000;
constexpr DWORD VF_ZBUFFER = 0x40000000;
constexpr DWORD VF_OWN_BACKGROUND = 0x80000000;
// Equals VF_ZBUFFER | VF_SEE_THROUGH; with the VF_NO_ bits clear, nothing is switched off.
constexpr DWORD VF_DEFAULT = 0x41000000;
