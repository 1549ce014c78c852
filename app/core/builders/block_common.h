// What the default block builders share: the engine and editor settings they
// read, the build mode, the test for a face that is drawn, and the 40-byte
// vertex record.
#pragma once
#include "dravel/object.h"
#include "fennick/blocks.h"
#include "fennick/direct3d.h"
#include "sdk/types.h"

enum class tBuildMode { create, update };

// The switches a build depends on, taken from the engine and the editor state
// once per call so that the builders themselves are plain functions.
struct tBlockBuildSettings {
    DWORD deviceFlags = 0;  // CDirect3D.deviceFlags (ENG_MATERIAL_BLOCKS)
    DWORD pointMarks = 0;   // CDirect3D.pointMarks
    DWORD normalMarks = 0;  // CDirect3D.normalMarks
    int level = 0;          // the current editing level
    int selectedMode = 0;   // tState::IsSelectedMode
    bool operator==(const tBlockBuildSettings&) const = default;
};

// The settings of the engine in CurrentState.params and of CurrentState
// (without an engine: no device flags and no markers).
tBlockBuildSettings CurrentBlockSettings();

// A face is drawn when it and its three vertices are visible.  A face whose
// corner names no vertex of the object is never drawn.
inline bool FaceCornersValid(const tObject& o, const tFace& f) {
    for (int c = 0; c < 3; ++c)
        if (f.vertexIndex[c] < 0 || f.vertexIndex[c] >= o.vertices.count) return false;
    return true;
}
inline bool IsDrawnFace(const tObject& o, const tFace& f) {
    if (f.Hidden() || !FaceCornersValid(o, f)) return false;
    for (int c = 0; c < 3; ++c)
        if (o.vertices.items[f.vertexIndex[c]].Hidden()) return false;
    return true;
}

// The engine's vertex record: x of position and normal negated.
inline tBlockVertex MakeBlockVertex(const tPOINT& p, const tPOINT& n, float u, float v) {
    tBlockVertex r;
    r.position = {-p.x, p.y, p.z};
    r.normal = {-n.x, n.y, n.z};
    r.u = u;
    r.v = v;
    r.reserved[0] = 0;
    r.reserved[1] = 0;
    return r;
}
