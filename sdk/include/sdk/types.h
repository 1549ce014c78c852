// Basic value types shared by the program and every plug-in.
#pragma once
#include <cstddef>
#include <cstdint>

using DWORD = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;

// Integer pixel point and rectangle (client or screen coordinates).
struct POINT {
    int32_t x;
    int32_t y;
};
struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
static_assert(sizeof(POINT) == 8 && sizeof(RECT) == 16);

// Scene-space points and the 4x4 transform (row vectors: rows 0-2 axes, row 3 position).
struct tPOINT {
    float x;
    float y;
    float z;
};
struct tPOINT2D {
    float x;
    float y;
};
struct tMATRIX {
    float m[4][4];
};
static_assert(sizeof(tPOINT) == 12 && sizeof(tMATRIX) == 64);

// Opaque handles: a loaded module (the program or a plug-in) and a cursor.
using QLModule = void*;
using QLCursor = void*;

// Exported entry points of the program and of plug-ins.
#define QL_EXPORT extern "C" __attribute__((visibility("default")))
// Symbols of the shared libraries (dravel, fennick, platform).
#define QL_API __attribute__((visibility("default")))
