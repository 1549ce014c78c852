#include "filtercommon/finite.h"

#include <cmath>

#include "dravel/objectset.h"

namespace filterkit {
namespace {

bool Finite(const tPOINT& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

bool VerticesFinite(const tObject& object) {
    for (int i = 0; i < object.vertices.count; ++i) {
        const tNormalVertex& v = object.vertices.items[i];
        if (!Finite(v.position) || !Finite(v.normal)) return false;
    }
    return true;
}

bool AllFinite(const tObject& object) {
    if (!VerticesFinite(object)) return false;
    for (int i = 0; i < object.faces.count; ++i) {
        const tFace& f = object.faces.items[i];
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(f.u[c]) || !std::isfinite(f.v[c])) return false;
    }
    return true;
}

int FirstNotFinite(const tObjectSet& objects) {
    for (int i = 0; i < objects.count; ++i)
        if (!AllFinite(objects.objects[i])) return i;
    return -1;
}

std::string NotFiniteReason(const tObject& object) {
    return std::string("the object \"") + object.name + "\" holds a number that is not finite (NaN or infinity)";
}

std::string UnwritableMeshReason(const tObject& object) {
    if (object.faces.count <= 0) return "the object " + std::string(object.name) + " has no faces";
    if (!AllFinite(object)) return NotFiniteReason(object);
    return {};
}

}  // namespace filterkit
