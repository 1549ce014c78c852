// The Direct3D 7 material structure and the enumeration numbers that material
// records keep.  Records store these numbers as they stand; the drawing backend
// translates them into its own state.
#pragma once
#include "sdk/types.h"

struct D3DCOLORVALUE {
    float r;
    float g;
    float b;
    float a;
};

// Four colours of 16 bytes put power at offset 64 and the total at 68. Reordering fields of the
// same size would pass the size checks below and still change the layout.
struct D3DMATERIAL7 {
    D3DCOLORVALUE diffuse;
    D3DCOLORVALUE ambient;
    D3DCOLORVALUE specular;
    D3DCOLORVALUE emissive;
    float power;
};
static_assert(sizeof(D3DCOLORVALUE) == 16);
static_assert(sizeof(D3DMATERIAL7) == 68);

// Texture stage operations (D3DTEXTUREOP).
constexpr DWORD D3DTOP_DISABLE = 1;
constexpr DWORD D3DTOP_SELECTARG1 = 2;
constexpr DWORD D3DTOP_SELECTARG2 = 3;
constexpr DWORD D3DTOP_MODULATE = 4;
// The product is doubled, so two arguments of 0.5 give 0.5 where plain MODULATE gives 0.25.
constexpr DWORD D3DTOP_MODULATE2X = 5;
constexpr DWORD D3DTOP_MODULATE4X = 6;
constexpr DWORD D3DTOP_ADD = 7;
// One argument acts as an offset around 0.5: 0.75 and 0.5 give 0.75, and values below 0.5 darken.
constexpr DWORD D3DTOP_ADDSIGNED = 8;
constexpr DWORD D3DTOP_ADDSIGNED2X = 9;
constexpr DWORD D3DTOP_SUBTRACT = 10;
// Sum less product, so 0.5 and 0.5 give 0.75 and inputs within 0..1 never pass 1.
constexpr DWORD D3DTOP_ADDSMOOTH = 11;
constexpr DWORD D3DTOP_BLENDDIFFUSEALPHA = 12;
constexpr DWORD D3DTOP_BLENDTEXTUREALPHA = 13;
constexpr DWORD D3DTOP_BLENDFACTORALPHA = 14;
// Expects a first argument already multiplied by its alpha, so only the second is weighted, by one
// minus the texture's alpha.
constexpr DWORD D3DTOP_BLENDTEXTUREALPHAPM = 15;
constexpr DWORD D3DTOP_BLENDCURRENTALPHA = 16;
constexpr DWORD D3DTOP_PREMODULATE = 17;
constexpr DWORD D3DTOP_MODULATEALPHA_ADDCOLOR = 18;
constexpr DWORD D3DTOP_MODULATECOLOR_ADDALPHA = 19;
constexpr DWORD D3DTOP_MODULATEINVALPHA_ADDCOLOR = 20;
constexpr DWORD D3DTOP_MODULATEINVCOLOR_ADDALPHA = 21;
constexpr DWORD D3DTOP_BUMPENVMAP = 22;
constexpr DWORD D3DTOP_BUMPENVMAPLUMINANCE = 23;
constexpr DWORD D3DTOP_DOTPRODUCT3 = 24;

// Blend factors (D3DBLEND).
constexpr DWORD D3DBLEND_ZERO = 1;
constexpr DWORD D3DBLEND_ONE = 2;
constexpr DWORD D3DBLEND_SRCCOLOR = 3;
constexpr DWORD D3DBLEND_INVSRCCOLOR = 4;
constexpr DWORD D3DBLEND_SRCALPHA = 5;
constexpr DWORD D3DBLEND_INVSRCALPHA = 6;
constexpr DWORD D3DBLEND_DESTALPHA = 7;
constexpr DWORD D3DBLEND_INVDESTALPHA = 8;
constexpr DWORD D3DBLEND_DESTCOLOR = 9;
constexpr DWORD D3DBLEND_INVDESTCOLOR = 10;
constexpr DWORD D3DBLEND_SRCALPHASAT = 11;
// Source blend only: it also sets the destination factor to inverse source alpha, overriding the
// one chosen.
constexpr DWORD D3DBLEND_BOTHSRCALPHA = 12;
constexpr DWORD D3DBLEND_BOTHINVSRCALPHA = 13;

// Comparison functions (D3DCMPFUNC).
constexpr DWORD D3DCMP_NEVER = 1;
constexpr DWORD D3DCMP_LESS = 2;
constexpr DWORD D3DCMP_EQUAL = 3;
// The new value stands on the left, so a depth test with this lets a surface redrawn at equal
// depth pass, where LESS rejects it.
constexpr DWORD D3DCMP_LESSEQUAL = 4;
constexpr DWORD D3DCMP_GREATER = 5;
constexpr DWORD D3DCMP_NOTEQUAL = 6;
constexpr DWORD D3DCMP_GREATEREQUAL = 7;
constexpr DWORD D3DCMP_ALWAYS = 8;
