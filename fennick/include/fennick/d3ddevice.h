// The device-state vocabulary of the engine's device (tRenderDevice): the
// Direct3D 7 numbers of render states, texture stage states, transforms,
// primitives and vertex formats that the program and the plug-ins hand to it.
// The drawing backend translates them into its own state.
#pragma once
#include "fennick/d3d.h"
#include "sdk/types.h"

// A 4x4 transform in row-vector layout (v' = v * M), as tMATRIX.
using D3DMATRIX = tMATRIX;

// Render states (D3DRENDERSTATETYPE) the device keeps.
constexpr DWORD D3DRENDERSTATE_ZENABLE = 7;    // 0 off, 1 on
constexpr DWORD D3DRENDERSTATE_FILLMODE = 8;   // D3DFILL_
constexpr DWORD D3DRENDERSTATE_SHADEMODE = 9;  // D3DSHADE_
constexpr DWORD D3DRENDERSTATE_ZWRITEENABLE = 14;
constexpr DWORD D3DRENDERSTATE_ALPHATESTENABLE = 15;
constexpr DWORD D3DRENDERSTATE_SRCBLEND = 19;   // D3DBLEND_
constexpr DWORD D3DRENDERSTATE_DESTBLEND = 20;  // D3DBLEND_
constexpr DWORD D3DRENDERSTATE_CULLMODE = 22;   // D3DCULL_
constexpr DWORD D3DRENDERSTATE_ZFUNC = 23;      // D3DCMP_
constexpr DWORD D3DRENDERSTATE_ALPHAREF = 24;   // 0..255
constexpr DWORD D3DRENDERSTATE_ALPHAFUNC = 25;  // D3DCMP_
constexpr DWORD D3DRENDERSTATE_ALPHABLENDENABLE = 27;
constexpr DWORD D3DRENDERSTATE_SPECULARENABLE = 29;
constexpr DWORD D3DRENDERSTATE_TEXTUREFACTOR = 60;  // D3DCOLOR
constexpr DWORD D3DRENDERSTATE_LIGHTING = 137;
constexpr DWORD D3DRENDERSTATE_AMBIENT = 139;  // D3DCOLOR of the ambient light
constexpr DWORD D3DRENDERSTATE_COLORVERTEX = 141;
constexpr DWORD D3DRENDERSTATE_NORMALIZENORMALS = 143;
constexpr DWORD D3DRENDERSTATE_DIFFUSEMATERIALSOURCE = 145;  // D3DMCS_
constexpr DWORD D3DRENDERSTATE_SPECULARMATERIALSOURCE = 146;
constexpr DWORD D3DRENDERSTATE_AMBIENTMATERIALSOURCE = 147;
constexpr DWORD D3DRENDERSTATE_EMISSIVEMATERIALSOURCE = 148;

constexpr DWORD D3DFILL_POINT = 1;
constexpr DWORD D3DFILL_WIREFRAME = 2;
constexpr DWORD D3DFILL_SOLID = 3;
constexpr DWORD D3DSHADE_FLAT = 1;
constexpr DWORD D3DSHADE_GOURAUD = 2;
constexpr DWORD D3DSHADE_PHONG = 3;
// Culling: the program's front faces run clockwise as seen (GetNormal, their
// outward normal, toward the viewer); D3DCULL_CCW, the default, removes the
// others, D3DCULL_CW the front faces, D3DCULL_NONE none.
constexpr DWORD D3DCULL_NONE = 1;
constexpr DWORD D3DCULL_CW = 2;
constexpr DWORD D3DCULL_CCW = 3;
// Where a lit vertex takes a material colour from.
constexpr DWORD D3DMCS_MATERIAL = 0;
constexpr DWORD D3DMCS_COLOR1 = 1;  // the vertex's diffuse colour
constexpr DWORD D3DMCS_COLOR2 = 2;  // the vertex's specular colour

// Texture stage states (D3DTEXTURESTAGESTATETYPE).
constexpr DWORD D3DTSS_COLOROP = 1;
constexpr DWORD D3DTSS_COLORARG1 = 2;
constexpr DWORD D3DTSS_COLORARG2 = 3;
constexpr DWORD D3DTSS_ALPHAOP = 4;
constexpr DWORD D3DTSS_ALPHAARG1 = 5;
constexpr DWORD D3DTSS_ALPHAARG2 = 6;
constexpr DWORD D3DTSS_TEXCOORDINDEX = 11;
// Texture arguments and their modifiers.
constexpr DWORD D3DTA_DIFFUSE = 0;
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;
constexpr DWORD D3DTA_TFACTOR = 3;
constexpr DWORD D3DTA_SPECULAR = 4;
constexpr DWORD D3DTA_SELECTMASK = 0xF;
constexpr DWORD D3DTA_COMPLEMENT = 0x10;
constexpr DWORD D3DTA_ALPHAREPLICATE = 0x20;
// Generated texture coordinates (high word of D3DTSS_TEXCOORDINDEX).
constexpr DWORD D3DTSS_TCI_PASSTHRU = 0;
constexpr DWORD D3DTSS_TCI_CAMERASPACENORMAL = 0x10000;
constexpr DWORD D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000;
constexpr DWORD D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;
// Texture stages the device has.
constexpr int D3D_TEXTURE_STAGES = 4;

// Transforms.
constexpr DWORD D3DTRANSFORMSTATE_WORLD = 1;
constexpr DWORD D3DTRANSFORMSTATE_VIEW = 2;
constexpr DWORD D3DTRANSFORMSTATE_PROJECTION = 3;

// Clear flags.
constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
constexpr DWORD D3DCLEAR_STENCIL = 0x4;

// Status bits of a sphere visibility computation: the sphere is hidden by
// what the depth buffer holds.
constexpr DWORD D3DSTATUS_ZNOTVISIBLE = 0x01000000;

// Primitive types.
constexpr DWORD D3DPT_POINTLIST = 1;
constexpr DWORD D3DPT_LINELIST = 2;
constexpr DWORD D3DPT_LINESTRIP = 3;
constexpr DWORD D3DPT_TRIANGLELIST = 4;
constexpr DWORD D3DPT_TRIANGLESTRIP = 5;
constexpr DWORD D3DPT_TRIANGLEFAN = 6;

// Flexible vertex format bits: the fields of a vertex, in this order.
constexpr DWORD D3DFVF_XYZ = 0x002;     // 3 floats
constexpr DWORD D3DFVF_XYZRHW = 0x004;  // 4 floats: screen x, y, depth 0..1, 1/w
constexpr DWORD D3DFVF_POSITION_MASK = 0x00E;
constexpr DWORD D3DFVF_NORMAL = 0x010;     // 3 floats
constexpr DWORD D3DFVF_RESERVED1 = 0x020;  // 1 word
constexpr DWORD D3DFVF_DIFFUSE = 0x040;    // D3DCOLOR
constexpr DWORD D3DFVF_SPECULAR = 0x080;   // D3DCOLOR
constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;  // pairs of floats
constexpr DWORD D3DFVF_TEX1 = 0x100;
constexpr DWORD D3DFVF_VERTEX = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD D3DFVF_LVERTEX = D3DFVF_XYZ | D3DFVF_RESERVED1 | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
constexpr DWORD D3DFVF_TLVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// Pre-transformed, lit vertex: screen pixel position (pixel centres at whole
// numbers), depth 0..1, reciprocal w, colours 0xAARRGGBB, texture coordinates.
struct D3DTLVERTEX {
    float sx, sy, sz, rhw;
    DWORD color, specular;
    float tu, tv;
};
// Scene-space, lit vertex (drawn through the world, view and projection).
struct D3DLVERTEX {
    float x, y, z;
    DWORD reserved;
    DWORD color, specular;
    float tu, tv;
};
// Scene-space vertex with a normal, lit by the device.
struct D3DVERTEX {
    float x, y, z;
    float nx, ny, nz;
    float tu, tv;
};
static_assert(sizeof(D3DTLVERTEX) == 32 && sizeof(D3DLVERTEX) == 32 && sizeof(D3DVERTEX) == 32);

// Bytes of one vertex of the format; 0 for a format without a position.
constexpr int FvfStride(DWORD fvf) {
    int size = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ: size = 12; break;
        case D3DFVF_XYZRHW: size = 16; break;
        default: return 0;
    }
    if (fvf & D3DFVF_NORMAL) size += 12;
    if (fvf & D3DFVF_RESERVED1) size += 4;
    if (fvf & D3DFVF_DIFFUSE) size += 4;
    if (fvf & D3DFVF_SPECULAR) size += 4;
    size += int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT) * 8;
    return size;
}
static_assert(FvfStride(D3DFVF_TLVERTEX) == 32 && FvfStride(D3DFVF_LVERTEX) == 32 && FvfStride(D3DFVF_VERTEX) == 32);
