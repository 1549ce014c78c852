/*
 * Finds the faces that the current level covers and moves their texture coordinates into the
 * rectangles of their materials. Both passes go through ForFacesWorkedOn, so the materials
 * reported as used and the faces remapped follow one selection rule. A face's material index is
 * also its index into the flags and the items.
 */
#include "texwrap/logic/remap_scene.h"

#include <cmath>

#include "dravel/objectset.h"
#include "sdk/levels.h"

namespace texwrap {

namespace {

bool ObjectWorkedOn(const tObject& o, int level) {
    return level == LV_OBJECTS ? o.Selected() != 0 : level == LV_FACES && o.Marked() != 0;
}

bool FaceWorkedOn(const tFace& f, int level) { return level == LV_OBJECTS || f.Selected() != 0; }

// Calls fn(object, face) for every face worked on.
template <class Set, class Fn>
void ForFacesWorkedOn(Set& set, int level, Fn fn) {
    if (level != LV_OBJECTS && level != LV_FACES) return;
    for (int i = 0; i < set.count; ++i) {
        auto& o = set.objects[i];
        if (!ObjectWorkedOn(o, level)) continue;
        for (int f = 0; f < o.faces.count; ++f)
            if (FaceWorkedOn(o.faces.items[f], level)) fn(o, o.faces.items[f]);
    }
}

// A rectangle with an infinite or undefined number, or without size, would destroy the face's
// coordinates, which are overwritten in place.
bool HasArea(const RemapItem& item) {
    return std::isfinite(item.x) && std::isfinite(item.y) && std::isfinite(item.width) && std::isfinite(item.height) &&
           item.width > 0.0f && item.height > 0.0f;
}

}  // namespace

std::vector<bool> MaterialsInUse(const tObjectSet& set, int level, int count) {
    // A negative count gives an empty list instead of turning into a huge size.
    std::vector<bool> used(count > 0 ? static_cast<size_t>(count) : 0, false);
    ForFacesWorkedOn(set, level, [&](const tObject&, const tFace& f) {
        if (f.materialIndex >= 0 && f.materialIndex < count) used[static_cast<size_t>(f.materialIndex)] = true;
    });
    return used;
}

// With x = 0.5 and width 0.25, u = 0.4 becomes 0.6. Coordinates beyond 0 to 1 are not wrapped: u =
// 2 becomes 1.0, outside the rectangle's 0.5 to 0.75.
void RemapFace(tFace& face, const RemapItem& item, int target) {
    for (int c = 0; c < 3; ++c) {
        face.u[c] = item.x + item.width * face.u[c];
        face.v[c] = item.y + item.height * face.v[c];
    }
    face.materialIndex = target;
}

int RemapFaces(tObjectSet& set, int level, const std::vector<bool>& listed, const std::vector<RemapItem>& items,
               int target) {
    int remapped = 0;
    ForFacesWorkedOn(set, level, [&](tObject& o, tFace& f) {
        const int m = f.materialIndex;
        if (m < 0 || static_cast<size_t>(m) >= listed.size() || static_cast<size_t>(m) >= items.size()) return;
        const RemapItem& item = items[static_cast<size_t>(m)];
        if (!listed[static_cast<size_t>(m)] || !HasArea(item)) return;
        RemapFace(f, item, target);
        o.requireFlags = RQ_REBUILD;
        ++remapped;
    });
    return remapped;
}

}  // namespace texwrap
