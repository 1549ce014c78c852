// Backup types and undo block tags.
#pragma once
#include "sdk/types.h"

// Numbers the kinds of backup and the tags of undo blocks; the values are explicit, so inserting a
// kind does not renumber those that follow it.
enum sBackupType : int {
    BT_NORMALS = 0x11,
    BT_ROTATE = 0x12,
    BT_UV = 0x21,
    BT_UV_REMAP = 0x22,
    BT_FLAGS = 0x30,
    BT_ATTRIBUTES = 0x31,
    BT_ALIGN = 0x40,
    BT_FACE_ORDER = 0x50,
    BT_MESH = 0x60,
    BT_TRANSFORM = 0x61,
    BT_LOCAL_AXIS = 0x62,
    BT_OBJECTS = 0x70,
    BT_CREATE = 0x71,
    BT_SPLINES = 0x80,
};

constexpr WORD UB_MATERIAL_ASSIGN = 0x7101;
constexpr WORD UB_CREATE_FACE = 0x1075;
constexpr WORD UB_MATERIALS = 0x7102;  // Fennick's whole-material-list block
